#include "KeskTest.h"

#include "GoalPageTestKit.h"
#include "engine/Engine.h"
#include "goals/GoalPage.h"
#include "project/History.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Limit for each single wait, not for a whole test. A wait ends as soon as its condition holds, so
// only a failing one spends the full 20 seconds.
constexpr int kGoalActionWaitMs = 20000;

// "title | detail | why not" of each act, "undoable" in place of why not for an act
// that can be taken back.
QStringList GoalActionActs(const History& history) {
  // Acts keep the order of the history, so index 0 is the Plan act and last() is the newest. The
  // three-argument arg() fills all places in one pass, so a "%2" inside a title would stay as it
  // is.
  QStringList acts;
  for (const History::Act& act : history.acts)
    acts << QStringLiteral("%1 | %2 | %3").arg(act.title, act.detail, act.undoable ? QStringLiteral("undoable") : act.whyNot);
  return acts;
}

// States stand in row order, so with the rows base, measure and finish "done,ready,ready" means
// that only base is done. This reads the page's latest show, which may be refreshed after
// `running` has cleared; tests that have just run something therefore poll it.
QString GoalActionStates(const GoalPage& page) {
  QStringList states;
  for (const GoalRowRead& row : page.show.rows) states << row.state;
  return states.join(u',');
}

// The arguments of every run the stand-in logged under `log` in the data folder, one
// list a run, "--json" left out.
QList<QStringList> GoalActionRuns(const QString& log) {
  // A log that cannot be opened gives an empty list, the same as no runs. Tests that expect
  // nothing to have run therefore delete their log first, so that lines left by an earlier test
  // cannot be counted.
  QList<QStringList> runs;
  QFile file(QDir(qEnvironmentVariable("KESK_HOME")).filePath(log));
  if (!file.open(QIODevice::ReadOnly)) return runs;
  for (const QByteArray& line : file.readAll().split('\n')) {
    // Splitting after a final newline leaves one empty piece, which would otherwise count as a run
    // without arguments.
    if (line.trimmed().isEmpty()) continue;
    QStringList args;
    for (const QJsonValue& arg : QJsonDocument::fromJson(line).object().value("args").toArray()) args << arg.toString();
    args.removeAll(QStringLiteral("--json"));
    runs << args;
  }
  return runs;
}

// The runs of `log` whose arguments begin with these words.
int GoalActionRunsOf(const QString& log, const QStringList& words) {
  // Compares only the leading words, so {"goal", "step"} counts a step run whatever options follow
  // it. mid() stops at the end of the list, so a run with fewer arguments than `words` never
  // matches.
  int count = 0;
  for (const QStringList& args : GoalActionRuns(log))
    if (args.mid(0, words.size()) == words) ++count;
  return count;
}

// A page on a fresh project of its own, with a history, the engine running there.
struct GoalActionFrame {
  // Declaration order matters, since members are destroyed in reverse: the page goes first, then
  // the history it points to, and the project folder is removed last.
  QTemporaryDir project;
  History history{nullptr};
  GoalPage page{nullptr};

  // The history is attached and the engine's root is set before SetProject, so both are in place
  // when the page takes up the project.
  GoalActionFrame() {
    Engine::SetProjectRoot(project.path());
    page.history = &history;
    page.SetProject(project.path());
  }

  // Proposes the stand-in's plan and waits until the page shows it.
  void Planned() {
    // The spy has to exist before Plan is called, or an answer could be missed. The spaces around
    // the intent are deliberate: PlanProposesAGoalAndOpensIt expects the recorded detail to be
    // "Hold a shelf" without them.
    QSignalSpy answered(&page, &GoalPage::PlanAnswered);
    page.Plan(QStringLiteral("  Hold a shelf "));
    QVERIFY(answered.wait(kGoalActionWaitMs));
    QCOMPARE(answered.at(0).at(0).toBool(), true);
    // The answer says that the proposal was written, not that the page has read it back, so the
    // three rows are waited for separately.
    QTRY_VERIFY_WITH_TIMEOUT(page.haveShow && page.show.rows.size() == 3, kGoalActionWaitMs);
  }

  // Brings the plan to revision 1. Afterwards the history holds exactly two acts, Plan and
  // Approve, which is why later tests take acts from index 2 or wait for a third one.
  void Approved() {
    Planned();
    page.Approve();
    QTRY_VERIFY_WITH_TIMEOUT(!page.running && page.show.revision == 1, kGoalActionWaitMs);
  }
};

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Tests share no frame, but they do share the process environment and
// KESK_HOME, so each run log has a file name of its own.
class GoalActionsTest : public QObject {
  Q_OBJECT

 private slots:
  void PlanProposesAGoalAndOpensIt() {
    GoalActionFrame frame;
    frame.Planned();
    QCOMPARE(frame.page.goalId, QStringLiteral("hold-a-shelf"));
    QCOMPARE(GoalActionActs(frame.history),
             QStringList({"Plan hold-a-shelf | Hold a shelf | a proposal is a file the engine keeps under goals/; it "
                          "runs nothing until it is approved"}));
    // The window's own reading of the engine's log agrees that it is whole.
    QVERIFY(frame.page.disk.chain.ok);
    QCOMPARE(frame.page.disk.chain.kinds, QStringList({"proposed"}));
    // Proposal 1 exists while revision is still -1, the value the page shows before any approval.
    QCOMPARE(frame.page.show.proposal, 1);
    QCOMPARE(frame.page.show.revision, -1);
  }

  // A plan belongs to the project it was started in. Its answer and its act still arrive after the
  // page has moved, but the page must not open the new goal in the other project: goalId stays
  // empty.
  void PlanForAProjectLeftMeanwhileStaysThere() {
    GoalActionFrame frame;
    QTemporaryDir other;
    QSignalSpy answered(&frame.page, &GoalPage::PlanAnswered);
    frame.page.Plan(QStringLiteral("Hold a shelf"));
    // Plan sets `running` before it returns, and no events are handled before SetProject, so the
    // project is sure to change while the plan is still unanswered.
    QVERIFY(frame.page.running);
    frame.page.SetProject(other.path());
    QVERIFY(answered.wait(kGoalActionWaitMs));
    QCOMPARE(answered.at(0), QVariantList({true, QStringLiteral("proposal written for hold-a-shelf")}));
    QCOMPARE(frame.history.acts.size(), 1);
    QVERIFY(frame.page.goalId.isEmpty());
    QCOMPARE(frame.page.projectDir, other.path());
  }

  void PlanRefusalsAreSaid() {
    GoalActionFrame frame;
    QSignalSpy answered(&frame.page, &GoalPage::PlanAnswered);
    QSignalSpy changed(&frame.page, &GoalPage::Changed);
    // A plan in a folder the engine does not know: its sentence comes back, nothing is recorded.
    frame.page.projectDir = frame.project.filePath(QStringLiteral("gone"));
    frame.page.Plan(QStringLiteral("Hold a shelf"));
    QVERIFY(answered.wait(kGoalActionWaitMs));
    QCOMPARE(answered.at(0),
             QVariantList({false, QStringLiteral("there is no project folder %1").arg(frame.page.projectDir)}));
    QVERIFY(!frame.page.running);
    QVERIFY(changed.size() >= 2);
    QVERIFY(frame.history.acts.isEmpty());

    // Without a project the page refuses by itself: the sentence is there as soon as Plan returns,
    // with no run to wait for. Neither this call nor the blank intent below emits PlanAnswered, so
    // the spy's count stays at 1.
    frame.page.projectDir.clear();
    frame.page.Plan(QStringLiteral("Hold a shelf"));
    QVERIFY(!frame.page.running);
    QCOMPARE(frame.page.answer, QStringLiteral("Open a project first. Plans are saved in it."));
    QVERIFY(frame.page.answerWarns);
    frame.page.Plan(QStringLiteral("   "));
    QCOMPARE(answered.size(), 1);
  }

  // Follows one handed row from start to finish: the page asks the engine for the row's command,
  // runs it, saves what it said and has the engine record the result. StepRan then carries the row
  // and the project folder it ran in.
  void ARunStepRunsTheHandedRowAndRecordsIt() {
    GoalActionFrame frame;
    frame.Approved();
    QCOMPARE(GoalActionActs(frame.history).last(),
             QStringLiteral("Approve hold-a-shelf | approved proposal 1 of hold-a-shelf as revision 1 | an approval "
                            "writes a revision and a log line the engine keeps; a later edit or revert is how a plan "
                            "moves on"));
    QSignalSpy ran(&frame.page, &GoalPage::StepRan);
    frame.page.RunStep();
    // Checked before any event is handled, so label and row must be set by RunStep itself and not
    // by a later signal.
    QVERIFY(frame.page.running);
    QCOMPARE(frame.page.runningLabel, QStringLiteral("step base"));
    QCOMPARE(frame.page.runningRow, QStringLiteral("base"));
    QVERIFY(ran.wait(kGoalActionWaitMs));
    QCOMPARE(ran.at(0).at(0).value<GoalRowRead>().id, QStringLiteral("base"));
    QCOMPARE(ran.at(0).at(1).toString(), frame.project.path());
    QVERIFY(!frame.page.running);
    QVERIFY(frame.page.runningRow.isEmpty() && frame.page.runningSince.isEmpty());
    QCOMPARE(frame.page.answer, QStringLiteral("base done: run by this window from goal step --argv-only (kesk version), "
                                               "exit 0, recorded by goal record-run"));
    QVERIFY(!frame.page.answerWarns);
    QCOMPARE(GoalActionActs(frame.history).last(),
             QStringLiteral("Run base | base: done | The operation was run and saved in the plan history. Undo cannot "
                            "reverse its files."));
    // The file name is built from goal id and row id: "hold-a-shelf" and "base" give
    // hold-a-shelf-base.said.txt.
    QFile said(QDir(GoalPage::DraftDir()).filePath(QStringLiteral("hold-a-shelf-base.said.txt")));
    QVERIFY(said.open(QIODevice::ReadOnly));
    QVERIFY(!said.readAll().trimmed().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(GoalActionStates(frame.page), QStringLiteral("done,ready,ready"), kGoalActionWaitMs);
  }

  // A failed run is still an act in the history and is still recorded with the engine, but StepRan
  // is not emitted for it. Code listening to StepRan hears of successful runs only.
  void AHandedRunThatFailsIsRecordedAsFailed() {
    const KeskTest::Env fail("KESK_STANDIN_GOAL_FAIL_ROW", "base");
    GoalActionFrame frame;
    frame.Approved();
    QSignalSpy ran(&frame.page, &GoalPage::StepRan);
    const qsizetype acts = frame.history.acts.size();
    frame.page.RunStep();
    QTRY_VERIFY_WITH_TIMEOUT(!frame.page.running && frame.history.acts.size() == acts + 1, kGoalActionWaitMs);
    // The match stops just before the exit code, so the test does not depend on which code the
    // failing command returns.
    QVERIFY(frame.page.answer.startsWith(
        QStringLiteral("base failed: run by this window from goal step --argv-only (kesk standin-no-such-verb), exit ")));
    QVERIFY(frame.page.answer.contains(QStringLiteral(", recorded by goal record-run: ")));
    QVERIFY(frame.page.answerWarns);
    QCOMPARE(frame.history.acts.last().detail, QStringLiteral("base: failed"));
    QVERIFY(ran.isEmpty());
  }

  void AHandedRunThatDidNotStartIsRecordedWithItsReason() {
    GoalActionFrame frame;
    // This folder lies inside the project but does not exist. It therefore gets past the refusal
    // of outside folders, and the failure comes from starting the command, reported as exit -1.
    const QString gone = frame.project.filePath(QStringLiteral("gone"));
    const KeskTest::Env cwd("KESK_STANDIN_GOAL_CWD", gone.toUtf8());
    frame.Approved();
    const qsizetype acts = frame.history.acts.size();
    frame.page.RunStep();
    QTRY_VERIFY_WITH_TIMEOUT(!frame.page.running && frame.history.acts.size() == acts + 1, kGoalActionWaitMs);
    QFile said(QDir(GoalPage::DraftDir()).filePath(QStringLiteral("hold-a-shelf-base.said.txt")));
    QVERIFY(said.open(QIODevice::ReadOnly));
    const QString reason = QString::fromUtf8(said.readAll()).trimmed();
    QVERIFY(reason.contains(gone));
    // section(u'\n', -1) takes the text after the last newline, so for "a\nb" it gives "b". The
    // answer quotes just that last line, while the file keeps the whole reason.
    QCOMPARE(frame.page.answer, QStringLiteral("base failed: run by this window from goal step --argv-only (kesk "
                                               "version), exit -1, recorded by goal record-run: %1")
                                    .arg(reason.section(u'\n', -1).trimmed()));
    QVERIFY(frame.page.answerWarns);
  }

  // RunToCheck runs rows up to and including the next one that carries a check, then runs the
  // check. Here that means base, measure and the check, while finish stays ready.
  void RunToCheckStepsToTheCheckedRowThenChecks() {
    GoalActionFrame frame;
    frame.Approved();
    frame.page.RunToCheck();
    QCOMPARE(frame.page.runningLabel, QStringLiteral("step base"));
    QTRY_VERIFY_WITH_TIMEOUT(frame.page.haveCheck && !frame.page.running, kGoalActionWaitMs);
    const QStringList acts = GoalActionActs(frame.history);
    // Skips Plan and Approve. The reason given for "Run base" differs from the one that RunStep
    // records for the same row, so the two texts have to be kept apart.
    QCOMPARE(acts.mid(2), QStringList({"Run base | base: done | The operation wrote files. Undo cannot reverse those files.",
                                       "Run measure | measure: done | The operation wrote files. Undo cannot reverse those files.",
                                       "Check hold-a-shelf | 0 failed, 0 not answered | Each check is added to the plan log."}));
    QVERIFY(frame.page.checkNote.startsWith(QStringLiteral("goal check, run from this window at ")));
    const QList<GoalCheckResult>* results = frame.page.check.ResultsFor(QStringLiteral("measure"));
    // ResultsFor returns a pointer; QVERIFY leaves the test on null, before the pointer is used
    // below.
    QVERIFY(results);
    QCOMPARE(results->at(0).PassWord(), QStringLiteral("held"));
    QCOMPARE(results->at(0).value, 96000.0);
    QTRY_COMPARE_WITH_TIMEOUT(GoalActionStates(frame.page), QStringLiteral("done,done,ready"), kGoalActionWaitMs);

    // No row from "finish" on carries a check: the door is shut and nothing runs.
    frame.page.RunToCheck();
    QVERIFY(!frame.page.running);
  }

  // Traces the states through a revert and back: "done,done,ready" becomes "done,ready,ready" on
  // reverting to base, returns on undo and falls again on redo. The row reverted to stays done;
  // those after it become ready again.
  void ARevertCanBeTakenBackThroughTheHistory() {
    GoalActionFrame frame;
    frame.Approved();
    // Runs two rows, base and measure, so that the revert has a finished row to take back.
    frame.page.Step(2, false);
    QTRY_COMPARE_WITH_TIMEOUT(GoalActionStates(frame.page), QStringLiteral("done,done,ready"), kGoalActionWaitMs);
    frame.page.Select(QStringLiteral("base"));
    frame.page.RevertToHere();
    QCOMPARE(frame.page.runningLabel, QStringLiteral("revert"));
    QTRY_COMPARE_WITH_TIMEOUT(GoalActionStates(frame.page), QStringLiteral("done,ready,ready"), kGoalActionWaitMs);
    QCOMPARE(GoalActionActs(frame.history).last(),
             QStringLiteral("Revert hold-a-shelf to base | reverted hold-a-shelf to base | undoable"));
    QTRY_VERIFY_WITH_TIMEOUT(frame.page.disk.chain.revertedTo == QStringList({"base"}), kGoalActionWaitMs);

    // Undo returns true once its run has started, not when it has finished; the label is set at
    // once, but the states must be waited for.
    QVERIFY(frame.history.Undo());
    QCOMPARE(frame.page.runningLabel, QStringLiteral("undo revert"));
    QTRY_COMPARE_WITH_TIMEOUT(GoalActionStates(frame.page), QStringLiteral("done,done,ready"), kGoalActionWaitMs);
    // Undo does not remove the first revert from the log. It adds a revert to the last row,
    // finish, which lifts the earlier one, so the list grows from {"base"} to {"base", "finish"}.
    QCOMPARE(frame.page.disk.chain.revertedTo, QStringList({"base", "finish"}));
    QVERIFY(frame.history.Redo());
    QCOMPARE(frame.page.runningLabel, QStringLiteral("redo revert"));
    QTRY_COMPARE_WITH_TIMEOUT(GoalActionStates(frame.page), QStringLiteral("done,ready,ready"), kGoalActionWaitMs);

    // A revert to a middle row is in force now: the next revert cannot be taken back.
    frame.page.Select(QStringLiteral("measure"));
    const qsizetype acts = frame.history.acts.size();
    frame.page.RevertToHere();
    QTRY_VERIFY_WITH_TIMEOUT(!frame.page.running && frame.history.acts.size() == acts + 1, kGoalActionWaitMs);
    QCOMPARE(frame.history.acts.last().whyNot,
             QStringLiteral("an earlier revert was in force, so a revert to the last row would not put the rows back "
                            "as they were; revert to the row wanted instead"));
  }

  void UndoOfARevertForAnotherGoalRunsNothing() {
    GoalActionFrame frame;
    frame.Approved();
    frame.page.Select(QStringLiteral("base"));
    frame.page.RevertToHere();
    QTRY_VERIFY_WITH_TIMEOUT(!frame.page.running && frame.history.UndoableCount() == 1, kGoalActionWaitMs);
    // Switches the goal under the recorded act. The act belongs to hold-a-shelf, so Undo must
    // return false and start nothing rather than revert a goal the page no longer shows.
    frame.page.goalId = QStringLiteral("another");
    QVERIFY(!frame.history.Undo());
    QVERIFY(!frame.page.running);
  }

  // A row whose `does` is "window" is carried out by the window, not by an engine command. RunStep
  // emits WindowPress with the action and the row id before it returns, hence no wait, and
  // `running` stays false.
  void AWindowRowIsPressedNotRun() {
    GoalActionFrame frame;
    GoalShowRead show;
    show.id = QStringLiteral("g");
    show.hasPlan = true;
    show.chainOk = true;
    show.revision = 1;
    GoalRowRead row;
    row.n = 1;
    row.id = QStringLiteral("place");
    row.does = QStringLiteral("window");
    row.action = QStringLiteral("view.fit");
    row.state = QStringLiteral("ready");
    show.rows << row;
    frame.page.ShowRead(show);
    QSignalSpy pressed(&frame.page, &GoalPage::WindowPress);
    frame.page.RunStep();
    QCOMPARE(pressed.size(), 1);
    QCOMPARE(pressed.at(0), QVariantList({QStringLiteral("view.fit"), QStringLiteral("place")}));
    QVERIFY(!frame.page.running);
  }

  // The engine has the last word on whether a step may run. Its refusal becomes the page's answer,
  // and the history keeps only the Plan act.
  void AStepTheEngineWillNotHandIsSaid() {
    GoalActionFrame frame;
    frame.Planned();
    // The page is told the plan is approved; the engine knows better.
    GoalShowRead show = frame.page.show;
    show.revision = 1;
    frame.page.show = show;
    frame.page.RunHandedStep();
    QTRY_VERIFY_WITH_TIMEOUT(!frame.page.running, kGoalActionWaitMs);
    QCOMPARE(frame.page.answer, QStringLiteral("hold-a-shelf has no approved revision to run"));
    QVERIFY(frame.page.answerWarns);
    QCOMPARE(frame.history.acts.size(), 1);
  }

  // Each act is a verb, a space and the operand. An intent is refused for its leading "-", even
  // when it reads like a quantity, as "-5.5 mm/s" does; ids are held to the narrower alphabet, so
  // "../x" fails on its dots and slash.
  void OperandsThatReadAsOptionsAreRefused_data() {
    QTest::addColumn<QString>("act");
    QTest::addColumn<QString>("sentence");
    const QString option = QStringLiteral("%1 was not handed to the engine: it begins with \"-\", so the engine would "
                                          "read it as an option");
    const QString id = QStringLiteral("%1 was not handed to the engine: a %2 id is 1 to 32 lower-case letters, digits "
                                      "and hyphens, not starting with a hyphen");
    QTest::newRow("an intent that is an option") << "plan --dir x" << option.arg("--dir x");
    QTest::newRow("an intent that looks like a path") << "plan -5.5 mm/s" << option.arg("-5.5 mm/s");
    QTest::newRow("a goal id out of the goals folder") << "open ../x" << id.arg("../x", "goal");
    QTest::newRow("a candidate that is an option") << "pick --all" << id.arg("--all", "candidate");
    QTest::newRow("a row that is an option") << "press -r" << id.arg("-r", "row");
  }
  void OperandsThatReadAsOptionsAreRefused() {
    QFETCH(QString, act);
    QFETCH(QString, sentence);
    const KeskTest::Env log("KESK_STANDIN_RUN_LOG", "operands.log");
    // The test body runs once for each data row with the same log name, so the file is removed
    // each time.
    QFile::remove(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("operands.log")));
    GoalActionFrame frame;
    // A made-up approved plan with one pick row gives Pick and PressRecorded a goal to act on
    // without any engine run, which would show up in the log.
    frame.page.ShowRead(GoalPageKit::Approved({GoalPageKit::Row(1, "choose", "pick", "pick")}));
    // Splits at the first space only: "plan --dir x" gives the verb "plan" and the operand "--dir
    // x", its inner space kept.
    const QString verb = act.section(u' ', 0, 0);
    const QString operand = act.section(u' ', 1);
    if (verb == QLatin1String("plan")) frame.page.Plan(operand);
    if (verb == QLatin1String("open")) frame.page.OpenGoal(operand);
    if (verb == QLatin1String("pick")) frame.page.Pick(QStringLiteral("choose"), operand);
    if (verb == QLatin1String("press")) frame.page.PressRecorded(operand, QString());
    QVERIFY(!frame.page.running);
    QCOMPARE(frame.page.answer, sentence);
    QVERIFY(frame.page.answerWarns);
    // Lets anything queued by the refused call happen before the log is read, so that a run
    // started late would still be caught.
    QCoreApplication::processEvents();
    QCOMPARE(GoalActionRuns(QStringLiteral("operands.log")), QList<QStringList>());
  }

  void TheHandedRunGetsOnlyTheSafeEnvironment() {
    const KeskTest::Env env("KESK_STANDIN_GOAL_ENV", "1");
    GoalActionFrame frame;
    frame.Approved();
    QSignalSpy ran(&frame.page, &GoalPage::StepRan);
    frame.page.RunStep();
    QVERIFY(ran.wait(kGoalActionWaitMs));
    // The handed run answered with what it was given, and that is what it said.
    const QString said = QDir(GoalPage::DraftDir()).filePath(QStringLiteral("hold-a-shelf-base.said.txt"));
    // Qt keeps owner and current user as separate bits: 0x4000 + 0x2000 is read and write for the
    // owner, 0x0400 + 0x0200 the same for the user. Any group or other bit would change the sum
    // and fail the comparison.
    QCOMPARE(int(QFileInfo(said).permissions()), 0x6600);  // mode 0600
    QFile file(said);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject echoed = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject seen = echoed.value("env").toObject();
    // Without this check the loop below could pass for the wrong reason: a file that does not
    // parse gives an empty object, which contains none of the dropped names.
    QVERIFY(!seen.isEmpty());
    for (const char* dropped : {"LD_PRELOAD", "NODE_OPTIONS", "OPENROUTER_API_KEY"})
      QVERIFY2(!seen.contains(QLatin1String(dropped)), dropped);
    QCOMPARE(seen.value("PATH").toString(), qEnvironmentVariable("PATH"));
    QCOMPARE(seen.value("KESK_PRIVACY").toString(), QStringLiteral("local"));
    QCOMPARE(seen.value("NODE_EXTRA_CA_CERTS").toString(), QStringLiteral("/nowhere/kesk-standin-ca.pem"));
    QCOMPARE(seen.value("KESK_GOAL_ROW").toString(), QStringLiteral("base"));
    // Compared in canonical form, since the temporary folder's path may itself lead through a
    // link.
    QCOMPARE(echoed.value("cwd").toString(), QFileInfo(frame.project.path()).canonicalFilePath());
  }

  void AWorkingFolderOutsideTheProjectIsRefused_data() {
    QTest::addColumn<bool>("throughALink");
    QTest::newRow("another folder") << false;
    QTest::newRow("a link in the project to another folder") << true;
  }
  void AWorkingFolderOutsideTheProjectIsRefused() {
    QFETCH(bool, throughALink);
    QTemporaryDir outside;
    GoalActionFrame frame;
    // In the link case the named path looks as if it were inside the project and only resolves to
    // a folder outside it, so comparing path text alone would let it through. The refusal quotes
    // the path as the engine named it, not the resolved one.
    const QString named = throughALink ? frame.project.filePath(QStringLiteral("out")) : outside.path();
    if (throughALink) QVERIFY(QFile::link(outside.path(), named));
    const KeskTest::Env cwd("KESK_STANDIN_GOAL_CWD", named.toUtf8());
    const KeskTest::Env log("KESK_STANDIN_RUN_LOG", "outside.log");
    QFile::remove(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("outside.log")));
    frame.Approved();
    const qsizetype acts = frame.history.acts.size();
    frame.page.RunStep();
    QTRY_VERIFY_WITH_TIMEOUT(!frame.page.running, kGoalActionWaitMs);
    QCOMPARE(frame.page.answer, QStringLiteral("base was not run: the engine named %1 as its working folder, which "
                                               "lies outside the project folder %2")
                                    .arg(named, frame.project.path()));
    QVERIFY(frame.page.answerWarns);
    // The engine was asked for the step once, but neither the row's own command, "version", nor
    // record-run followed. A refused step leaves no run behind and adds no act.
    QCOMPARE(GoalActionRunsOf(QStringLiteral("outside.log"), {"goal", "step"}), 1);
    QCOMPARE(GoalActionRunsOf(QStringLiteral("outside.log"), {"version"}), 0);
    QCOMPARE(GoalActionRunsOf(QStringLiteral("outside.log"), {"goal", "record-run"}), 0);
    QCOMPARE(frame.history.acts.size(), acts);
  }

  // Runs the same row twice, with the second run unable to save its words. Both runs use the same
  // file name, so the first run's text is still on disk and must not be handed to the engine as
  // the second run's.
  void AnOldSaidFileIsNeverRecordedAgain() {
    const KeskTest::Env fail("KESK_STANDIN_GOAL_FAIL_ROW", "base");
    const KeskTest::Env log("KESK_STANDIN_RUN_LOG", "stale.log");
    QFile::remove(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("stale.log")));
    GoalActionFrame frame;
    frame.Approved();
    frame.page.RunStep();
    // Three acts: Plan, Approve and the first failed run. The second run makes it four.
    QTRY_VERIFY_WITH_TIMEOUT(!frame.page.running && frame.history.acts.size() == 3, kGoalActionWaitMs);
    const QString said = QDir(GoalPage::DraftDir()).filePath(QStringLiteral("hold-a-shelf-base.said.txt"));
    QVERIFY(QFileInfo(said).size() > 0);
    QTRY_VERIFY_WITH_TIMEOUT(frame.page.RowById("base") && !frame.page.RowById("base")->said.isEmpty(), kGoalActionWaitMs);

    // The drafts folder is opened to others: the second run's words cannot be written.
    const QString dir = GoalPage::DraftDir();
    const QFileDevice::Permissions own = QFileInfo(dir).permissions();
    QVERIFY(QFile::setPermissions(dir, own | QFileDevice::ReadOther | QFileDevice::ExeOther));
    frame.page.RunStep();
    QTRY_VERIFY_WITH_TIMEOUT(!frame.page.running && frame.history.acts.size() == 4, kGoalActionWaitMs);
    // Put back before the comparisons below, since a failing one ends the test at once and would
    // leave the folder open.
    QVERIFY(QFile::setPermissions(dir, own));

    const QList<QStringList> runs = GoalActionRuns(QStringLiteral("stale.log"));
    // Collects the value after --said-file from each record-run, expecting the path first and an
    // empty value second. The flag must be present both times: if it were absent, indexOf would
    // give -1, the index would be 0 and the value "goal", which fails the comparison.
    QStringList records;
    for (const QStringList& args : runs)
      if (args.mid(0, 2) == QStringList({"goal", "record-run"})) records << args.value(args.indexOf("--said-file") + 1);
    QCOMPARE(records, QStringList({said, QString()}));
    QVERIFY(frame.page.answer.endsWith(QStringLiteral("\nwhat the run said could not be written to %1: the drafts "
                                                      "folder %2 is open to other users, so nothing was written to it")
                                           .arg(said, dir)));
    QVERIFY(frame.page.answerWarns);
    // The engine recorded the run with nothing said, not with the first run's words.
    QTRY_VERIFY_WITH_TIMEOUT(frame.page.RowById("base") && frame.page.RowById("base")->said.isEmpty(), kGoalActionWaitMs);
  }

  // While a step runs, pressing a row, saving a draft and undoing must all be turned away. The
  // setup first prepares a revert that can be undone and a changed draft, so that each attempt
  // would have had something to do.
  void NothingElseStartsWhileAStepRuns() {
    const KeskTest::Env log("KESK_STANDIN_RUN_LOG", "while.log");
    QFile::remove(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("while.log")));
    GoalActionFrame frame;
    frame.Approved();
    frame.page.Select(QStringLiteral("base"));
    frame.page.RevertToHere();
    QTRY_VERIFY_WITH_TIMEOUT(!frame.page.running && frame.history.UndoableCount() == 1, kGoalActionWaitMs);
    frame.page.Select(QStringLiteral("base"));
    QSignalSpy opened(&frame.page, &GoalPage::DraftOpened);
    frame.page.EditStep(QString());
    QCOMPARE(opened.count(), 1);
    const QString draft = opened.at(0).at(0).toString();
    QFile file(draft);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonObject changed = QJsonDocument::fromJson(file.readAll()).object();
    // A QFile cannot be opened again while it is open, so it is closed between reading and
    // writing.
    file.close();
    changed.insert("params", QJsonObject{{"width", 130}, {"height", 10}});
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(changed).toJson());
    file.close();

    QSignalSpy ran(&frame.page, &GoalPage::StepRan);
    QSignalSpy answered(&frame.page, &GoalPage::EditAnswered);
    frame.page.RunStep();
    QVERIFY(frame.page.running);
    // The sentence includes the elapsed time, so the comparisons that use it have to come within
    // the first second, before the event loop is entered again.
    const QString busy = QStringLiteral("running step base  0:00");
    frame.page.PressRecorded(QStringLiteral("finish"), QString());
    QCOMPARE(frame.page.answer, busy);
    // DraftSaved returns true although the edit is refused; the refusal is told through
    // EditAnswered, whose first argument is false.
    QVERIFY(frame.page.DraftSaved(draft));
    QCOMPARE(answered.size(), 1);
    QCOMPARE(answered.at(0).at(0).toBool(), false);
    QCOMPARE(frame.page.answer, busy);
    QVERIFY(!frame.history.Undo());
    QCOMPARE(frame.page.runningLabel, QStringLiteral("step base"));
    QVERIFY(ran.wait(kGoalActionWaitMs));
    QTRY_VERIFY_WITH_TIMEOUT(!frame.page.running, kGoalActionWaitMs);
    QCOMPARE(GoalActionRunsOf(QStringLiteral("while.log"), {"goal", "done"}), 0);
    QCOMPARE(GoalActionRunsOf(QStringLiteral("while.log"), {"goal", "edit"}), 0);
    // The one revert is from the setup. An undo is itself a revert run, so a second entry would
    // mean that the refused Undo had reached the engine.
    QCOMPARE(GoalActionRunsOf(QStringLiteral("while.log"), {"goal", "revert"}), 1);
    // The revert is still there to be taken back.
    QCOMPARE(frame.history.UndoableCount(), 1);
    QCOMPARE(frame.history.NextUndoTitle(), QStringLiteral("Revert hold-a-shelf to base"));
  }

  // The goal a run is recorded under is fixed when the step starts. Opening light-a-lamp halfway
  // changes what the page shows, yet record-run must still name hold-a-shelf.
  void AHandedRunIsRecordedForTheGoalItRanFor() {
    const KeskTest::Env log("KESK_STANDIN_RUN_LOG", "left.log");
    QFile::remove(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("left.log")));
    GoalActionFrame frame;
    frame.Planned();
    QSignalSpy answered(&frame.page, &GoalPage::PlanAnswered);
    frame.page.Plan(QStringLiteral("Light a lamp"));
    QVERIFY(answered.wait(kGoalActionWaitMs));
    // The second plan leaves two goals in the project, so the first is opened again and waited
    // for; otherwise Approve could act on the wrong one.
    frame.page.OpenGoal(QStringLiteral("hold-a-shelf"));
    QTRY_VERIFY_WITH_TIMEOUT(frame.page.haveShow && frame.page.show.id == QLatin1String("hold-a-shelf"),
                             kGoalActionWaitMs);
    frame.page.Approve();
    QTRY_VERIFY_WITH_TIMEOUT(!frame.page.running && frame.page.show.revision == 1, kGoalActionWaitMs);
    frame.page.RunStep();
    QVERIFY(frame.page.running);
    // The Assist page opens the other goal while the step runs.
    frame.page.OpenGoal(QStringLiteral("light-a-lamp"));
    QTRY_VERIFY_WITH_TIMEOUT(!frame.page.running, kGoalActionWaitMs);
    // The goal id is the argument right after "goal record-run", at index 2.
    QStringList recorded;
    for (const QStringList& args : GoalActionRuns(QStringLiteral("left.log")))
      if (args.mid(0, 2) == QStringList({"goal", "record-run"})) recorded << args.value(2);
    QCOMPARE(recorded, QStringList{QStringLiteral("hold-a-shelf")});
  }

  void ABrokenLogGreysEveryDoorButPlanThis() {
    // The engine calls its log whole; the window's own reading finds the break and rules.
    const KeskTest::Env broken("KESK_STANDIN_GOAL_BREAK_LOG", "1");
    GoalActionFrame frame;
    frame.Planned();
    QVERIFY(frame.page.show.chainOk);
    QVERIFY(!frame.page.disk.chain.ok);
    QCOMPARE(frame.page.disk.chain.brokenAt, 2);
    QCOMPARE(GoalPageKit::SaidOf(frame.page, QStringLiteral("chain")),
             QStringList{QStringLiteral("chain\tchain broken at event 2")});
    const QString damaged = QStringLiteral("The plan log is damaged. Nothing runs until it is repaired.");
    // One string for each door: its name, able or greyed, and the reason, separated by tabs. In
    // "\table\t" the escape is a tab followed by the word "able", and the reason after it is
    // empty.
    QCOMPARE(frame.page.DoorsSaid(),
             (QStringList{"Approve rev 1\tgreyed\t" + damaged, "Run Step\tgreyed\t" + damaged,
                          "Run to Check\tgreyed\t" + damaged, "Edit Step\tgreyed\t" + damaged,
                          "Revert to Here\tgreyed\t" + damaged, "Plan this...\table\t"}));
    // Calling Approve directly does not get past the greyed door: the act checks the log as well
    // and starts nothing.
    frame.page.Approve();
    QVERIFY(!frame.page.running);
  }

  void ARefusedSentenceVerbRecordsNothing() {
    GoalActionFrame frame;
    frame.Approved();
    const qsizetype acts = frame.history.acts.size();
    // Both ids are well formed, so the page hands them on and the refusal comes from the engine.
    // This is why a "pick" run starts here, unlike with the malformed operands, and the history
    // must still not grow.
    frame.page.Pick(QStringLiteral("base"), QStringLiteral("oak"));
    QCOMPARE(frame.page.runningLabel, QStringLiteral("pick"));
    QTRY_VERIFY_WITH_TIMEOUT(!frame.page.running, kGoalActionWaitMs);
    QCOMPARE(frame.page.answer, QStringLiteral("base is no pick row; there is nothing to pick"));
    QVERIFY(frame.page.answerWarns);
    QCOMPARE(frame.history.acts.size(), acts);

    // A blank second argument is accepted, and finish is recorded as done although base and
    // measure have not been run.
    frame.page.PressRecorded(QStringLiteral("finish"), QStringLiteral("  "));
    QCOMPARE(frame.page.runningLabel, QStringLiteral("done finish"));
    QTRY_VERIFY_WITH_TIMEOUT(!frame.page.running, kGoalActionWaitMs);
    QCOMPARE(frame.page.answer, QStringLiteral("recorded finish as done"));
    QCOMPARE(GoalActionActs(frame.history).last(),
             QStringLiteral("Press finish | finish: done | The completed action was saved in the plan history."));
  }
};

// The class uses Q_OBJECT inside a .cpp file, so its .moc file is included below, after the class
// is complete; without it the test's slots could not be found.
KESK_TEST(GoalActionsTest)
#include "GoalActionsTest.moc"
