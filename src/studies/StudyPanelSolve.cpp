// The stress panel's solve: the study spec written beside the part, the engine's stress
// verb streamed in the part's folder within the panel's time limit, and the answer read
// into one outcome that the window shows after Settled.

#include "studies/StudyPanel.h"

#include "common/EngineWords.h"
#include "common/Explain.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>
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
  SettleWith(Running, QStringLiteral("Solving..."));
  const int limitMs = givesUpAt ? givesUpAt->value() * 1000 : 900000;
  // The run goes in the part's folder; the window's project root stays where it is.
  studyRun = Engine::RunStreamingIn(
      this, folder, {QStringLiteral("cad"), QStringLiteral("stress"), operand, QStringLiteral("--json")},
      [this](const QString& line) { SayProgress(line); },
      [this, folder](const EngineReply& reply) { ReadWhatCameBack(reply, folder); }, limitMs);
  return true;
}

void StudyPanel::Stop() {
  if (meshRun.Alive()) meshRun.Stop();
  if (studyRun.Alive()) studyRun.Stop();
}

void StudyPanel::ReadWhatCameBack(const EngineReply& reply, const QString& folder) {
  Settlement settled;
  settled.engineLines = linesSaid;
  settled.runFolder = folder;
  if (reply.stopped) {
    settled.outcome = Stopped;
    settled.said = QStringLiteral("Study stopped");
  } else if (reply.ranOut) {
    settled.outcome = TimedOut;
    settled.said = QStringLiteral("This window stopped the study after %1 s").arg(givesUpAt ? givesUpAt->value() : 900);
  } else if (!reply.ran || reply.exitCode != 0) {
    settled.outcome = Failed;
    settled.said = reply.sentence();
  } else if (!QJsonDocument::fromJson(reply.out.toUtf8()).isObject()) {
    settled.outcome = Unreadable;
    settled.said = QStringLiteral("the engine's answer is not a JSON object");
  } else {
    QString why;
    if (!ReadStudyRecord(QJsonDocument::fromJson(reply.out.toUtf8()).object(), settled.record, why)) {
      settled.outcome = Unreadable;
      settled.said = QStringLiteral("the stress record could not be read: %1").arg(why);
    } else {
      settled.outcome = settled.record.solved ? Solved : SolveFailed;
      settled.said = settled.record.solved ? QStringLiteral("Solved %1").arg(settled.record.name)
                                           : QStringLiteral("%1 was not solved").arg(settled.record.name);
    }
  }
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
  const bool running = outcome == Running;
  elapsedLine->setVisible(running);
  if (!running) {
    const qint64 seconds = solveStarted > 0 ? (QDateTime::currentMSecsSinceEpoch() - solveStarted) / 1000 : 0;
    elapsedLine->setText(QStringLiteral("%1 after %2 s")
                             .arg(outcome == Solved || outcome == SolveFailed ? QStringLiteral("finished")
                                                                              : QStringLiteral("stopped"),
                                  QString::number(seconds)));
  } else {
    elapsedLine->setText(QStringLiteral("Elapsed: 0 s"));
  }
  emit Settled();
}
