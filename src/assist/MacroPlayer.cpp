#include "assist/MacroPlayer.h"
#include "common/Figures.h"

#include "projectfiles/MacroFile.h"
#include "common/Sidecar.h"
#include "common/ModelHand.h"

#include <QFileInfo>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kMacroPlayBusyTickMs = 100;

}  // namespace

MacroPlayer::MacroPlayer(ModelHand* hand, std::function<bool()> idle, QObject* parent)
    : QObject(parent), hand(hand), idle(std::move(idle)) {}

QString MacroPlayer::FileName() const { return QFileInfo(path).fileName(); }

bool MacroPlayer::Play(const QString& file, QString& why) {
  if (playing) {
    why = QStringLiteral("%1 is playing, at step %2 of %3")
              .arg(FileName(), QString::number(taken), QString::number(steps.size()));
    return false;
  }
  if (!hand) {
    why = QStringLiteral("this window has no hand to play a macro through");
    return false;
  }
  // Only a regular file of a bounded size is read, so that a FIFO or a device put in
  // the macros folder never holds the window up.
  QByteArray text;
  QString error;
  Sidecar::CapFault fault = Sidecar::CapFault::None;
  if (!Sidecar::ReadCapped(file, MacroFile::kMaxBytes, text, error, fault)) {
    why = QStringLiteral("%1 could not be read: %2").arg(file, error);
    return false;
  }
  const QString name = QFileInfo(file).fileName();
  QList<QJsonObject> read;
  int line = 0;
  if (!MacroFile::ReadSteps(text, read, line, error)) {
    why = QStringLiteral("Macro %1 line %2 is not valid (%3). Nothing played.")
              .arg(name, QString::number(line), error);
    return false;
  }
  if (read.isEmpty()) {
    why = QStringLiteral("%1 holds no request to play").arg(name);
    return false;
  }
  steps = read;
  path = file;
  taken = 0;
  playing = true;
  ++run;
  said = QStringLiteral("playing %1: step 0 of %2").arg(name, QString::number(steps.size()));
  runClock.start();
  stepClock.start();
  emit Changed();
  Later(0);
  return true;
}

void MacroPlayer::Later(int ms) {
  const quint64 mine = run;
  QTimer::singleShot(ms, this, [this, mine] {
    if (mine == run) Next();
  });
}

void MacroPlayer::Next() {
  if (!playing) return;
  if (taken >= steps.size()) {
    playing = false;
    runMs = runClock.elapsed();
    said = QStringLiteral("%1 played, %2 in %3 ms")
               .arg(FileName(), Count(steps.size(), QStringLiteral("step"), QString()), QString::number(runMs));
    emit Changed();
    emit Finished(true, said);
    return;
  }
  if (idle && !idle()) {
    if (stepClock.elapsed() > busyLimitMs) {
      Stop(QStringLiteral("the engine was still busy after %1 s").arg(busyLimitMs / 1000));
      return;
    }
    Later(kMacroPlayBusyTickMs);
    return;
  }
  if (stepClock.elapsed() < gapMs) {
    Later(gapMs);
    return;
  }
  QJsonObject step = steps[taken];
  const int line = step.value(MacroFile::LineMember()).toInt();
  step.remove(MacroFile::LineMember());
  ++taken;
  if (!step.contains(QStringLiteral("op"))) {
    stepClock.restart();
    // A negative or fractional pause is no pause: the next step comes on the next turn.
    const QJsonValue wait = step.value(QStringLiteral("wait"));
    const double ms = wait.toDouble(-1);
    Later(ms >= 0 && ms == double(qint64(ms)) && ms <= 86400000 ? int(ms) : 0);
    return;
  }
  said = QStringLiteral("playing %1: step %2 of %3, %4 %5")
             .arg(FileName(), QString::number(taken), QString::number(steps.size()),
                  step.value(QStringLiteral("op")).toString(), step.value(QStringLiteral("id")).toString());
  emit Changed();
  const quint64 mine = run;
  QTimer::singleShot(0, this, [this, mine, step, line] {
    if (mine == run) Carry(step, line);
  });
}

void MacroPlayer::Carry(const QJsonObject& step, int line) {
  if (!playing) return;
  if (!hand) {
    Stop(QStringLiteral("the window's hand is gone"));
    return;
  }
  // A step that opens a dialog (a file chooser, a question) returns only once the dialog
  // closes; the steps after it, which fill and close it, are taken from the dialog's own
  // loop as soon as it shows.
  const quint64 mine = run;
  const QPointer<QWidget> before = ModelHand::OpenDialog();
  bool movedOn = false;
  QTimer watch;
  watch.setInterval(ModelHand::kOpenedWatchMs);
  connect(&watch, &QTimer::timeout, this, [this, &watch, &movedOn, before, mine] {
    QWidget* now = ModelHand::OpenDialog();
    if (!now || now == before) return;
    watch.stop();
    movedOn = true;
    if (mine != run || !playing) return;
    stepClock.restart();
    Later(gapMs);
  });
  watch.start();
  const QJsonObject reply = hand->AnswerAs(QStringLiteral("macro"), step);
  watch.stop();
  if (movedOn) {
    // The run went on while the dialog was open: the steps after this one answer for
    // themselves, and only a refusal of this one still ends a run that is its own.
    if (!reply.value(QStringLiteral("ok")).toBool() && mine == run)
      Stop(QStringLiteral("line %1, %2 %3: %4")
               .arg(QString::number(line), step.value(QStringLiteral("op")).toString(),
                    step.value(QStringLiteral("id")).toString(), reply.value(QStringLiteral("refused")).toString()));
    return;
  }
  if (reply.value(QStringLiteral("ok")).toBool()) {
    stepClock.restart();
    Later(gapMs);
    return;
  }
  Stop(QStringLiteral("line %1, %2 %3: %4")
           .arg(QString::number(line), step.value(QStringLiteral("op")).toString(),
                step.value(QStringLiteral("id")).toString(), reply.value(QStringLiteral("refused")).toString()));
}

void MacroPlayer::Stop(const QString& reason) {
  if (!playing) return;
  playing = false;
  ++run;
  runMs = runClock.elapsed();
  said = QStringLiteral("%1 stopped at step %2 of %3: %4")
             .arg(FileName(), QString::number(taken), QString::number(steps.size()), reason);
  emit Changed();
  emit Finished(false, said);
}
