// The plan page's actions through the engine's goal verbs are built by their own
// family (goals/GoalActions.cpp). Until that file joins this build, each action refuses
// in one sentence instead of running anything; this file goes when it arrives.

#include "engine/Engine.h"
#include "goals/GoalPage.h"

namespace {

// Answers an action of the plan page with a refusal that names it, passed to ShowAnswer. Plan
// reports through its own signals instead, and RunSentenceVerb also calls its caller back with a
// failure. Began and Ended refuse nothing: they set and clear the running state that Plan, Pick
// and the row drawing test.
void GoalActionNotBuilt(GoalPage* page, const QString& what) {
  page->ShowAnswer(QStringLiteral("%1 is not available: this build has no goal actions yet").arg(what), true);
}

}  // namespace

void GoalPage::Plan(const QString& intent) {
  // A blank intent, or a run in progress, is dropped without any signal, so PlanAnswered does not
  // follow every call.
  if (intent.trimmed().isEmpty() || running) return;
  const QString why = QStringLiteral("Planning is not available: this build has no goal actions yet");
  emit PlanAnswered(false, why);
  emit Changed();
}

void GoalPage::RunStep() {
  GoalActionNotBuilt(this, QStringLiteral("Run Step"));
}

void GoalPage::RunHandedStep() {
  GoalActionNotBuilt(this, QStringLiteral("Run Step"));
}

void GoalPage::RecordHandedRun(const GoalPreparedRead&, const EngineReply&) {
  GoalActionNotBuilt(this, QStringLiteral("Recording a run"));
}

void GoalPage::RunToCheck() {
  GoalActionNotBuilt(this, QStringLiteral("Run to Check"));
}

void GoalPage::Step(int, bool) {
  GoalActionNotBuilt(this, QStringLiteral("Run to Check"));
}

void GoalPage::Check() {
  GoalActionNotBuilt(this, QStringLiteral("Check"));
}

void GoalPage::Approve() {
  GoalActionNotBuilt(this, QStringLiteral("Approve"));
}

void GoalPage::Pick(const QString&, const QString&) {
  if (running || goalId.isEmpty()) return;
  GoalActionNotBuilt(this, QStringLiteral("Pick"));
}

void GoalPage::RevertToHere() {
  GoalActionNotBuilt(this, QStringLiteral("Revert to Here"));
}

void GoalPage::PressRecorded(const QString& row, const QString&) {
  GoalActionNotBuilt(this, QStringLiteral("Recording the press of %1").arg(row));
}

void GoalPage::RunSentenceVerb(const QStringList& arguments, const QString&,
                               std::function<void(bool ok, const QString& answer)> then) {
  // The first two words name the verb: "goal", "approve", "g1" gives "goal approve".
  const QString verb = arguments.mid(0, 2).join(QLatin1Char(' '));
  GoalActionNotBuilt(this, verb);
  // The callback may be empty. It gets the page's answer field, read after ShowAnswer has run.
  if (then) then(false, answer);
}

// The fields are set before Redraw because DrawRow reads them; a label of the form "step s3" is
// what marks row s3 as running.
void GoalPage::Began(const QString& label) {
  running = true;
  runningLabel = label;
  runningClock.restart();
  clock.start();
  Redraw();
  emit Changed();
}

// Unlike Began, this neither redraws nor emits Changed, so the caller has to see to both.
void GoalPage::Ended() {
  running = false;
  runningLabel.clear();
  runningSince.clear();
  runningRow.clear();
  clock.stop();
}
