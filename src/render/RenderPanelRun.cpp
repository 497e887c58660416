// Starting a render from the panel, the engine's render verb run in the subject's
// folder, and settling what became of it on the footer and the render page.
#include "render/RenderPanel.h"

#include "common/Sentences.h"

#include "render/BlenderDoor.h"
#include "render/RenderRunHere.h"
#include "sheets/SheetRows.h"
#include "common/KeptFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QSaveFile>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>

namespace {

const QColor kRenderRunLight{0xc0, 0xc0, 0xc0};
const QString kRenderStarting = QStringLiteral("Starting the renderer...");
const QColor kRenderRunSlate{0x8a, 0x8f, 0x98};

QString RenderRunInk(const QColor& colour) {
  return QStringLiteral("background: transparent; color: %1;%2").arg(colour.name(), QStringLiteral(" font-weight: bold;"));
}

}  // namespace

const QString RenderPanel::kRenderStoppedBeforeStart =
    QStringLiteral("The render was stopped from this window before it started; nothing was rendered.");

bool RenderPanel::StartRender(QString& why) {
  QString title;
  if (!CanRender(why, title)) return false;
  // The looks are taken from the cards as the specs hold them now, not as they held
  // them when the subject was taken.
  ReadCardsOfSubject();
  RenderAsk ask;
  if (!ComposeAsk(ask, why)) return false;
  specWritten = RenderSpecJson(ask);
  const QString specName = ask.name + QStringLiteral(".renderspec.json");
  // The spec is a file the person keeps beside the subject: a failed write leaves the
  // old one whole.
  QSaveFile spec(QDir(shown.folder).filePath(specName));
  if (!spec.open(QIODevice::WriteOnly)) {
    why = QStringLiteral("%1 could not be written beside the subject: %2").arg(specName, spec.errorString());
    return false;
  }
  const QByteArray bytes = QJsonDocument(specWritten).toJson(QJsonDocument::Indented);
  if (spec.write(bytes) != bytes.size() || !KeptFile::Commit(spec)) {
    why = QStringLiteral("%1 could not be written beside the subject: %2").arg(specName, spec.errorString());
    return false;
  }
  QStringList args{QStringLiteral("render"), specName, QStringLiteral("--json")};
  if (overwriteBox->isChecked()) args << QStringLiteral("--force");
  if (!OnServer()) args << QStringLiteral("--host") << QStringLiteral("local");
  lastArgv = args;
  shown.facts = RenderFacts();
  shown.recordPath.clear();
  shown.reason.clear();
  shown.verdict.clear();
  stoppedBeforeStart = false;
  progressLines.clear();
  clock.restart();
  ticker.start();
  clockLine->setText(QStringLiteral("Elapsed: 0 s"));
  // Blender takes some seconds to come up before it says anything; the line says what
  // is happening meanwhile rather than that nothing is.
  progressLine->setText(kRenderStarting);
  clockLine->show();
  progressLine->show();
  Settle(1, QStringLiteral("rendering %1").arg(ask.name));
  const QString recordPath = QDir(shown.folder).filePath(ask.name + QStringLiteral(".render.json"));
  runLimitSeconds = giveUpBox->value();
  running = BlenderDoor::Run(
      this, shown.folder, args, runLimitSeconds * giveUpMsPerSecond,
      [this](const QString& line) {
        progressLines << line;
        progressLine->setText(line);
      },
      [this, recordPath](BlenderDoor::Outcome outcome, const QJsonObject& reply, const QString& text) {
        Ended(outcome, reply, text, recordPath);
      });
  Note();
  emit Changed();
  return true;
}

QString RenderPanel::RenderedSaid(const RenderFacts& facts) {
  // A tenth of a second is as fine as a person reads a render's time; one under a second
  // keeps a second figure so that it never reads as nothing.
  const double seconds = facts.renderSeconds;
  const QString time = SheetRows::Trimmed(seconds, seconds < 1.0 ? 2 : 1);
  const QString size = facts.width > 0 && facts.height > 0
                           ? QStringLiteral(" %1 x %2").arg(QString::number(facts.width), QString::number(facts.height))
                           : QString();
  if (facts.ranOnWhere == QLatin1String("ssh"))
    return QStringLiteral("Rendered%1 in %2 s on %3").arg(size, time, facts.ranOnSaid);
  return QStringLiteral("Rendered%1 in %2 s").arg(size, time);
}

void RenderPanel::Ended(int outcome, const QJsonObject& reply, const QString& text, const QString& recordPath) {
  const qint64 seconds = clock.isValid() ? clock.elapsed() / 1000 : 0;
  switch (outcome) {
    case 2: {
      QString why;
      if (ReadRenderRecord(reply, shown.facts, why)) {
        shown.recordPath = recordPath;
        // A refusal settled while the render ran wrote nothing here, and a good picture
        // has no failure heading.
        shown.verdict.clear();
        shown.reason.clear();
        Settle(2, RenderedSaid(shown.facts));
      } else {
        shown.verdict = QStringLiteral("Record not readable");
        shown.reason = why;
        Settle(4, QStringLiteral("record not readable"));
      }
      return;
    }
    case 5:
      shown.verdict = QStringLiteral("Stopped");
      // A run still waiting for its turn never reached Blender: it is said as a render
      // stopped while Blender was looked for, not as one that ran for 0 s.
      shown.reason =
          stoppedBeforeStart
              ? kRenderStoppedBeforeStart
              : QStringLiteral("The render was stopped from this window after %1 s; nothing was kept.").arg(seconds);
      Settle(5, QStringLiteral("stopped"));
      return;
    case 6:
      shown.verdict = QStringLiteral("Clock ran out");
      shown.reason = QStringLiteral("This window gave up after %1 s, its own limit; nothing was kept.")
                         .arg(runLimitSeconds);
      Settle(6, QStringLiteral("clock ran out"));
      return;
    case 3:
      shown.verdict = QStringLiteral("Not rendered");
      shown.reason = text;
      Settle(3, QStringLiteral("not rendered"));
      return;
    default:
      shown.verdict = QStringLiteral("Not rendered");
      shown.reason = text;
      Settle(4, QStringLiteral("not rendered"));
      return;
  }
}

bool RenderPanel::Stoppable() const {
  return running.Alive() || property("renderOnAnswer").toBool();
}

void RenderPanel::Stop() {
  if (property("renderOnAnswer").toBool()) {
    // Lifting the flag abandons the wait: the lookup's answer then starts nothing.
    setProperty("renderOnAnswer", false);
    emit Changed();
    emit StoppedBeforeItStarted();
  }
  if (!running.Alive()) return;
  // Read before the stop: a run that has no child yet is answered inside it.
  stoppedBeforeStart = running.child && running.child->state() == QProcess::NotRunning;
  running.Stop();
}

void RenderPanel::Settle(int outcome, const QString& said) {
  // Alone on its line, a reason or a step opens as a sentence.
  const QString text = Sentences::StandingAlone(said);
  lastOutcome = outcome;
  // What a run settles is said over the earlier render's line, which is not put back.
  earlierOnLine = false;
  if (runHereButton) {
    const bool blamesServer = RunHere::FromTheServer(shown.reason) || RunHere::FromTheServer(text);
    runHereButton->setVisible(outcome == 3 && OnServer() && blamesServer);
  }
  if (outcome == 1) {
    // Told once the run is under way (StartRender), so that what can stop it hears it can.
    outcomeLine->setText(text);
    outcomeLine->setStyleSheet(RenderRunInk(kRenderRunLight));
    Note();
    return;
  }
  if (outcome == 3 && running.Alive()) {
    // A refusal while a render runs (a second start, a refused choice) is said on the
    // outcome line; the clock, the progress and the shown record stay the running one's.
    outcomeLine->setText(text);
    outcomeLine->setStyleSheet(RenderRunInk(kRenderRunSlate));
    Note();
    emit Changed();
    emit Settled();
    return;
  }
  // The ticker runs from a start to its end: a refusal settled without it is no run's
  // end, and the lines of an earlier run are not its news.
  const bool ranNow = ticker.isActive();
  ticker.stop();
  outcomeLine->setText(text);
  outcomeLine->setStyleSheet(RenderRunInk(outcome == 2 ? kRenderRunLight : kRenderRunSlate));
  // A finished render's outcome line already gives its time; a second clock beside it
  // would give another figure for the same render.
  clockLine->setText(outcome == 2 ? QString()
                                  : QStringLiteral("ended after %1 s").arg(clock.isValid() ? clock.elapsed() / 1000 : 0));
  // A landed render's outcome line says what it made, and one stopped or given up on here
  // ended by this window's hand, which the outcome line says. One that failed keeps the
  // last thing the engine said, which tells how far it got, told as past: that line was
  // written while the render ran and alone would read as if it still did.
  const bool engineEnded = outcome == 3 || outcome == 4;
  progressLine->setText(!engineEnded || !ranNow || progressLines.isEmpty()
                            ? QString()
                            : QStringLiteral("The engine last said: %1").arg(progressLines.last()));
  // A run stopped before its start never ran: no time is given for it.
  clockLine->setVisible(outcome != 2 && !(outcome == 5 && stoppedBeforeStart));
  progressLine->setVisible(!progressLine->text().isEmpty());
  if (outcome == 3) {
    if (shown.verdict.isEmpty()) shown.verdict = QStringLiteral("Not rendered");
    if (shown.reason.isEmpty()) shown.reason = said;
  }
  Note();
  emit Changed();
  emit Settled();
}
