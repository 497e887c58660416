// The command line a Settings page's values make, and running it through the engine
// link: the waiting line while it runs, its first line beside Run, and the whole
// output in the box below.

#include "engine/Engine.h"
#include "settings/SettingsTree.h"
#include "settings/ShellWords.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kSettingsRunMs = 30000;
constexpr int kSettingsAnswerChars = 400;

QString SettingsRunInk(const char* colour) { return QStringLiteral("color: %1;").arg(QLatin1String(colour)); }

}  // namespace

void SettingsTree::Refresh() {
  const Section* section = Current();
  if (!section) return;
  commandArguments.clear();
  operandWhy.clear();
  if (section->id == QLatin1String("render.server")) {
    commandLabel->setText(
        QStringLiteral("nothing to run here: the page below sets the render server and runs its own test render"));
    runButton->setEnabled(false);
    runButton->hide();
    return;
  }
  if (section->id == QLatin1String("about")) {
    commandLabel->setText(QStringLiteral("no command line: this page runs nothing"));
    runButton->setEnabled(false);
    runButton->hide();
    return;
  }
  runButton->show();
  if (section->verb.isEmpty()) {
    commandLabel->setText(QStringLiteral("nothing to run: nothing in this window reaches this"));
    runButton->setEnabled(false);
    answerLabel->setText(QStringLiteral("Nothing to run or save"));
    return;
  }
  commandArguments = section->verb;
  // File names typed here, by a person or the model's hand, reach the engine as operands:
  // one that would read as an option is made a path or refused, never passed as typed.
  auto operand = [this](const QString& typed) {
    QString safe;
    QString why;
    if (Engine::Operand(typed, safe, why)) {
      commandArguments << safe;
    } else if (operandWhy.isEmpty()) {
      operandWhy = why;
    }
  };
  const QString subject = subjectBox->text().trimmed();
  if (!section->argument.isEmpty() && !subject.isEmpty()) {
    if (!section->argumentFlag.isEmpty()) commandArguments << section->argumentFlag;
    operand(subject);
  }
  for (const Row& row : section->rows) {
    if (!row.note.isEmpty()) continue;
    const QString value = Value(row);
    if (row.positional) {
      if (!value.isEmpty()) operand(value);
      continue;
    }
    if (row.flag.isEmpty()) continue;
    if (row.kind == RowKind::Switch) {
      const bool on = value == QLatin1String("true");
      if (row.negated ? !on : on) commandArguments << row.flag;
      continue;
    }
    if (value.isEmpty()) continue;
    if (value != row.defaultValue || row.alwaysSent) commandArguments << row.flag << value;
  }
  // The line is there to be copied into a terminal: each argument is quoted as a shell
  // reads it, so that a value with blanks stays one argument and one holding ; or $(...)
  // is never run as shell code. Plain words read as they are.
  commandLabel->setText(QStringLiteral("kesk %1").arg(ShellLine(commandArguments)));

  QString reason;
  if (Engine::Locate().isEmpty())
    reason = QStringLiteral(
        "the Kesk command line is not beside this window. This cannot run from here");
  else if (!section->argument.isEmpty() && subject.isEmpty())
    reason = QStringLiteral("No %1: choose one").arg(section->argument.toLower());
  else
    reason = operandWhy;
  runButton->setEnabled(reason.isEmpty());
  if (!reason.isEmpty()) answerLabel->setText(reason);
}

void SettingsTree::RunSection() {
  if (commandArguments.isEmpty()) return;
  runButton->setEnabled(false);
  answerLabel->setStyleSheet(SettingsRunInk("#c8c8c8"));
  const Section* section = Current();
  const QString name = !section                 ? QStringLiteral("the engine")
                       : !section->tool.isEmpty() ? section->tool
                                                  : QStringLiteral("kesk %1").arg(section->verb.join(QLatin1Char(' ')));
  runClock.start();
  if (!runTicker) {
    runTicker = new QTimer(this);
    runTicker->setInterval(tickMs);
  }
  runTicker->disconnect();
  connect(runTicker, &QTimer::timeout, this, [this, name] {
    answerLabel->setText(QStringLiteral("Waiting on %1, %2 s").arg(name, QString::number(runClock.elapsed() / 1000)));
  });
  answerLabel->setText(QStringLiteral("Waiting on %1, 0 s").arg(name));
  runTicker->start();
  // Run can be pressed again before the answer: only the latest run's answer is shown,
  // and the ticker and Run follow it alone.
  const int turn = ++runTurn;
  Engine::RunReadableAsync(
      this, commandArguments,
      [this, turn](const EngineReply& reply) {
        if (turn != runTurn) return;
        runTicker->stop();
        runButton->setEnabled(true);
        if (reply.ran && reply.exitCode == 0) {
          const QString out = reply.out.trimmed();
          const qsizetype feed = out.indexOf(u'\n');
          answerLabel->setStyleSheet(SettingsRunInk("#c0c0c0"));
          answerLabel->setText((feed < 0 ? out : out.left(feed)).left(kSettingsAnswerChars));
          ShowPrinted(out);
        } else {
          const QString sentence = reply.sentence();
          answerLabel->setStyleSheet(SettingsRunInk("#8a8f98"));
          answerLabel->setText(sentence.left(kSettingsAnswerChars));
          ShowPrinted(sentence);
        }
      },
      kSettingsRunMs);
}

void SettingsTree::ShowPrinted(const QString& text) {
  const QString shown = text.trimmed();
  printedBox->setPlainText(shown);
  printedBox->setVisible(!shown.isEmpty());
  if (shown.isEmpty()) {
    printedCount->hide();
    return;
  }
  const qsizetype lines = shown.count(u'\n') + 1;
  printedCount->setText(QStringLiteral("%1 line%2 printed, all of them in the box above")
                            .arg(QString::number(lines), lines == 1 ? QString() : QStringLiteral("s")));
  printedCount->show();
}
