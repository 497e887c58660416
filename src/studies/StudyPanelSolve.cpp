// The stress panel's solve: the study spec written beside the part, the engine's stress
// verb streamed in the part's folder within the panel's time limit, and the answer read
// into one outcome that the window shows after Settled.

#include "studies/StudyPanel.h"

#include "common/EngineWords.h"
#include "common/Explain.h"
#include "studies/PanelControls.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>
#include <QFileInfo>
#include <QSpinBox>

bool StudyPanel::Start(QString& why) {
  if (studyRun.Alive()) {
    why = QStringLiteral("A study is already solving.");
    return false;
  }
  why = PlanNow().WhyItCannotBeWritten();
  if (!why.isEmpty()) return false;
  if (meshRun.Alive()) {
    why = QStringLiteral("Meshing in progress. Solve uses this mesh when it finishes.");
    return false;
  }
  QString folder;
  QString fileName;
  QString operand;
  if (!WriteSpecBeside(folder, fileName, operand, why)) return false;
  linesSaid.clear();
  progress->setText(QStringLiteral("Solving %1...").arg(fileName));
  solveStarted = QDateTime::currentMSecsSinceEpoch();
  if (elapsed) elapsed->start();
  if (ticking) ticking->start();
  if (elapsedLine) elapsedLine->setText(QStringLiteral("Elapsed: 0 s"));
  SettleWith(Running, QStringLiteral("Solving..."));
  const int limitMs = givesUpAt ? givesUpAt->value() * 1000 : 900000;
  // The run goes in the part's folder; the window's project root stays where it is.
  studyRun = Engine::RunStreamingIn(
      this, folder, {QStringLiteral("cad"), QStringLiteral("stress"), operand, QStringLiteral("--json")},
      [this](const QString& line) { SayProgress(line); },
      [this, folder](const EngineReply& reply) { ReadWhatCameBack(reply, folder); }, limitMs);
  NoteWhatCanBeRun();
  return true;
}

void StudyPanel::Stop() {
  if (meshRun.Alive()) meshRun.Stop();
  if (studyRun.Alive()) studyRun.Stop();
}

// The solve's end is settled by the helper both study panels share, in its numbering.
static_assert(StudyPanel::Solved == PanelControls::kSolved && StudyPanel::SolveFailed == PanelControls::kNotSolved &&
              StudyPanel::Failed == PanelControls::kRefused && StudyPanel::Stopped == PanelControls::kStopped &&
              StudyPanel::TimedOut == PanelControls::kTimedOut && StudyPanel::Unreadable == PanelControls::kUnreadable);

void StudyPanel::ReadWhatCameBack(const EngineReply& reply, const QString& folder) {
  Settlement settled;
  settled.engineLines = linesSaid;
  settled.runFolder = folder;
  const PanelControls::SolveEnd end = PanelControls::SettleSolve(
      reply, givesUpAt ? givesUpAt->value() : 900, QStringLiteral("stress"),
      [&settled](const QJsonObject& answer, QString& why, bool& solved, QString& name) {
        if (!ReadStudyRecord(answer, settled.record, why)) return false;
        solved = settled.record.solved;
        name = settled.record.name;
        return true;
      });
  settled.outcome = end.outcome;
  settled.said = end.said;
  settlement = settled;
  SettleWith(settled.outcome, settled.said);
}

void StudyPanel::SettleWith(int outcome, const QString& text) {
  if (outcome != settlement.outcome || text != settlement.said) {
    Settlement next = outcome == settlement.outcome ? settlement : Settlement();
    if (outcome == Running || outcome == Failed) next.engineLines = linesSaid;
    next.outcome = outcome;
    next.said = text;
    settlement = next;
  }
  outcomeLine->setText(WindowWords(text));
  outcomeLine->setToolTip(PlainTip(WindowWords(text)));
  // The clock keeps the last figure it wrote once the run has ended.
  if (outcome != Running && ticking) ticking->stop();
  NoteWhatCanBeRun();
  emit Settled();
}

void StudyPanel::Settle(const Settlement& settled) {
  settlement = settled;
  emit Settled();
}
