#include "KeskTest.h"

#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "settings/SettingsTree.h"
#include "settings/ShellWords.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// Runs of a Settings page against the real stand-in engine.

QSettings& SettingsTreeStore();

namespace {

// Reads a log of one JSON object per line and returns the "args" of each, oldest first. A log that
// cannot be opened gives an empty list, so a run that never happened and a log never written look
// the same.
QList<QStringList> SettingsRunsLogged(const QString& log) {
  QFile file(QDir(qEnvironmentVariable("KESK_HOME")).filePath(log));
  QList<QStringList> runs;
  if (!file.open(QIODevice::ReadOnly)) return runs;
  for (const QByteArray& line : file.readAll().split('\n'))
    if (!line.isEmpty()) runs << QJsonDocument::fromJson(line).object().value("args").toVariant().toStringList();
  return runs;
}

bool SettingsRunInk(const QLabel* label, const char* colour) {
  // Compares the whole style sheet, so the label must carry exactly this one rule, in this
  // spelling.
  return label->styleSheet() == QStringLiteral("color: %1;").arg(QLatin1String(colour));
}

}  // namespace

class SettingsTreeRunTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    SettingsTreeStore().clear();
    // Writes the clearing out at once, so values stored by an earlier case cannot come back as
    // remembered arguments.
    SettingsTreeStore().sync();
  }

  // A child still running would count in the next case's VerbsRunning() and could write to a log
  // read there.
  void cleanup() { QTRY_COMPARE(Engine::VerbsRunning(), 0); }

  // Run passes exactly the printed arguments, a value with blanks as one of them, and
  // shows the answer's first line beside it and the whole output below.
  void RunPassesTheArguments() {
    const KeskTest::Env log("KESK_STANDIN_RUN_LOG", "settings.log");
    SettingsTree window(nullptr);
    window.ShowSection(QStringLiteral("cad.measure"));
    // The leading dash would make this name read as an option; the page passes it as
    // "./-arm.json", which names the same file.
    window.subjectBox->setText(QStringLiteral("-arm.json"));
    // The value goes into the store behind the page's back, so Refresh() is needed before the
    // command includes it.
    SettingsTreeStore().setValue(QStringLiteral("cad.measure/a"), QStringLiteral("my drawings"));
    window.Refresh();
    QVERIFY(window.commandArguments.contains(QStringLiteral("./-arm.json")));
    QVERIFY(window.commandArguments.contains(QStringLiteral("my drawings")));
    QVERIFY(window.runButton->isEnabled());
    window.runButton->click();
    // Checked before the event loop runs again: Run is switched off by the click itself and comes
    // back with the answer.
    QVERIFY(!window.runButton->isEnabled());
    QVERIFY(SettingsRunInk(window.answerLabel, "#c8c8c8"));
    QTRY_VERIFY(window.runButton->isEnabled());
    QCOMPARE(SettingsRunsLogged(QStringLiteral("settings.log")).last(), window.commandArguments);
    QCOMPARE(window.answerLabel->text(),
             QStringLiteral("stand-in cad measure: nothing done; the stand-in engine only shows what it was asked"));
    QVERIFY(SettingsRunInk(window.answerLabel, "#c0c0c0"));
    // One line for the headline and one for each argument after the first two: with five arguments
    // that is 5 - 2 + 1 = 4.
    const int lines = int(window.commandArguments.size()) - 2 + 1;
    // Line feeds stand between lines, so n lines hold n - 1 of them; one left at the end would
    // make the count too high.
    QCOMPARE(window.printedBox->toPlainText().count(u'\n') + 1, lines);
    QCOMPARE(window.printedCount->text(),
             QStringLiteral("%1 lines printed, all of them in the box above").arg(lines));
    QVERIFY(!window.printedBox->isHidden() && !window.printedCount->isHidden());
  }

  // Opened on what is in front, the page's argument is that file, not the one last typed
  // there nor the example; with nothing in front it is empty and Run says why it waits.
  void APageOpenedOnTheSolidInFrontStartsOnIt_data() {
    QTest::addColumn<QString>("front");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("answer");
    QTest::newRow("a part in front") << "/p/Plate80/Part1.step" << "kesk cad draw /p/Plate80/Part1.step" << "";
    QTest::newRow("nothing in front") << "" << "kesk cad draw" << "No solid: choose one";
  }
  void APageOpenedOnTheSolidInFrontStartsOnIt() {
    QFETCH(QString, front);
    QFETCH(QString, command);
    QFETCH(QString, answer);
    // An older subject is remembered for this page, so that the case can tell whether it wrongly
    // wins over the one in front.
    SettingsTreeStore().setValue(QStringLiteral("cad.draw/#subject"), QStringLiteral("old/arm.step"));
    QWidget parent;
    QWidget* window = SettingsTree::OpenWindowOn(&parent, QStringLiteral("cad.draw"), front);
    // OpenWindowOn() returns a plain QWidget, and the tree is looked up among its children.
    auto* settings = window->findChild<SettingsTree*>();
    QVERIFY(settings);
    QCOMPARE(settings->subjectBox->text(), front);
    QCOMPARE(settings->commandLabel->text(), command);
    // An empty answer in the table means that nothing stands in the way, so Run must be enabled
    // exactly then.
    QCOMPARE(settings->runButton->isEnabled(), answer.isEmpty());
    QCOMPARE(settings->answerLabel->text(), answer);
    window->close();
  }

  // Each argument as a POSIX shell reads it: sh gives back exactly the arguments.
  void ShellWordsReadBackWhole_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("line");
    // Letters, digits and the signs seen here need no quotes, which keeps ordinary commands
    // readable.
    QTest::newRow("plain words stay as they are") << QStringList{"cad", "build", "Content/a-b_c.json", "--out=x,y:z@1%"}
                                                  << "cad build Content/a-b_c.json --out=x,y:z@1%";
    QTest::newRow("blanks") << QStringList{"my drawings", " lead", "tab\there"} << "'my drawings' ' lead' 'tab\there'";
    // Nothing can be escaped inside single quotes, so a quote mark closes them, adds an escaped
    // quote and opens them again: it's becomes 'it'\''s'.
    QTest::newRow("quotes") << QStringList{"it's", "say \"hi\"", "'"} << R"('it'\''s' 'say "hi"' ''\''')";
    QTest::newRow("a command separator") << QStringList{"a;b", "x&&y", "p|q"} << "'a;b' 'x&&y' 'p|q'";
    QTest::newRow("substitutions") << QStringList{"$(touch gone)", "`touch gone`", "$HOME", R"(a\b)"}
                                   << R"('$(touch gone)' '`touch gone`' '$HOME' 'a\b')";
    // An empty argument needs a pair of quotes, or the shell would drop it and the rest would move
    // up by one.
    QTest::newRow("an empty argument") << QStringList{"", "x"} << "'' x";
    QTest::newRow("globs, a tilde, a line feed, a letter past ASCII")
        << QStringList{"*.json", "~/x", "two\nlines", QString::fromUtf8("caf\xc3\xa9")}
        << QString::fromUtf8("'*.json' '~/x' 'two\nlines' 'caf\xc3\xa9'");
  }

  void ShellWordsReadBackWhole() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, line);
    QCOMPARE(ShellLine(arguments), line);
    // sh reads the line back into the same arguments, and runs nothing in it.
    QTemporaryDir here;
    QProcess shell;
    shell.setWorkingDirectory(here.path());
    // printf repeats its format for each argument and ends each with a zero byte. Arguments cannot
    // contain that byte, so blanks and line feeds inside them survive the way back.
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf '%s\\0' ") + line});
    QVERIFY(shell.waitForFinished(10000));
    QCOMPARE(shell.exitCode(), 0);
    QStringList read = QString::fromUtf8(shell.readAllStandardOutput()).split(QChar(0));
    // The last zero byte leaves an empty piece after it: "x" and its zero split into "x" and "".
    // Only that piece is dropped, so a real empty argument stays.
    read.removeLast();
    QCOMPARE(read, arguments);
    // The shell ran in an empty folder, so a substitution carried out by mistake would have left
    // the file "gone" there.
    QCOMPARE(QDir(here.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
  }

  void Answers_data() {
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::addColumn<QByteArray>("exit");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("ink");
    const QByteArray long401(401, 'a');
    QTest::newRow("three lines") << QByteArray("first\\nsecond\\nthird\\n") << QByteArray() << QByteArray("0")
                                 << "first" << "3 lines printed, all of them in the box above" << "#c0c0c0";
    QTest::newRow("one line") << QByteArray("  only  ") << QByteArray() << QByteArray("0") << "only"
                              << "1 line printed, all of them in the box above" << "#c0c0c0";
    // One character past the limit: the answer is cut to 400, while the box keeps all 401, as the
    // last check of the case confirms.
    QTest::newRow("a line of 401 characters") << long401 << QByteArray() << QByteArray("0") << QString(400, u'a')
                                              << "1 line printed, all of them in the box above" << "#c0c0c0";
    // On failure the answer is the error text, both lines of it and not just the first. The count
    // of 2 matches those lines too; the line on standard output is not added.
    QTest::newRow("a failure in grey") << QByteArray("said on out") << QByteArray("it broke\\nbadly")
                                       << QByteArray("3") << "it broke\nbadly"
                                       << "2 lines printed, all of them in the box above" << "#8a8f98";
  }

  void Answers() {
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QFETCH(QByteArray, exit);
    QFETCH(QString, answer);
    QFETCH(QString, count);
    QFETCH(QString, ink);
    SettingsTree window(nullptr);
    window.ShowSection(QStringLiteral("cad.build"));
    {
      // The child takes its environment when it starts, so these need to last no longer than the
      // block around RunSection().
      const KeskTest::Env stdoutText("KESK_STANDIN_RUN_STDOUT", out);
      const KeskTest::Env stderrText("KESK_STANDIN_RUN_STDERR", err);
      const KeskTest::Env code("KESK_STANDIN_RUN_EXIT", exit);
      window.RunSection();
    }
    QTRY_VERIFY(window.runButton->isEnabled());
    QCOMPARE(window.answerLabel->text(), answer);
    QCOMPARE(window.printedCount->text(), count);
    QVERIFY(SettingsRunInk(window.answerLabel, ink.toLatin1().constData()));
    if (out.size() == 401) QCOMPARE(window.printedBox->toPlainText(), QString::fromLatin1(out));
  }

  // The waiting line ticks while the child runs.
  void WaitingLineTicks() {
    SettingsTree window(nullptr);
    window.SetTickMs(50);
    window.ShowSection(QStringLiteral("cad.build"));
    // Holds the child until Release(), so no answer can replace the waiting line while it is being
    // read.
    const KeskTest::RunGate gate("section-gate");
    {
      const KeskTest::Env held("KESK_STANDIN_RUN_HOLD", gate.Name());
      window.RunSection();
    }
    // No events are handled between the start and this check, so RunSection() must have written
    // the line itself, before any tick.
    QCOMPARE(window.answerLabel->text(), QStringLiteral("Waiting on FreeCAD, 0 s"));
    QTRY_COMPARE(window.answerLabel->text(), QStringLiteral("Waiting on FreeCAD, 1 s"));
    QVERIFY(gate.Release());
    QTRY_VERIFY(window.runButton->isEnabled());
    QVERIFY(!window.runTicker->isActive());
    window.ShowSection(QStringLiteral("rec.line"));
    QCOMPARE(window.currentId, QStringLiteral("rec.line"));
    window.subjectBox->setText(QStringLiteral("src/app/main:37"));
    window.RunSection();
    // The line names what is waited for, and that depends on the section: FreeCAD for cad.build,
    // kesk ask for rec.line.
    QCOMPARE(window.answerLabel->text(), QStringLiteral("Waiting on kesk ask, 0 s"));
    QTRY_VERIFY(window.runButton->isEnabled());
    QCOMPARE(window.answerLabel->text(),
             QStringLiteral("stand-in ask: nothing done; the stand-in engine only shows what it was asked"));
  }

  // Run pressed again before the first answer: the older answer, coming last, is
  // dropped; the ticker and Run follow the latest run alone.
  void TwoRunsOverlapping() {
    SettingsTree window(nullptr);
    window.ShowSection(QStringLiteral("cad.build"));
    {
      // The older run sleeps 1500 ms and the newer 300 ms, so although it starts second, the newer
      // one answers first.
      const KeskTest::Env slow("KESK_STANDIN_RUN_SLEEP_MS", "1500");
      const KeskTest::Env said("KESK_STANDIN_RUN_STDOUT", "older");
      window.RunSection();
    }
    // A value typed while waiting lets Run go again.
    window.subjectBox->setText(QStringLiteral("other.json"));
    QVERIFY(window.runButton->isEnabled());
    {
      const KeskTest::Env slow("KESK_STANDIN_RUN_SLEEP_MS", "300");
      const KeskTest::Env said("KESK_STANDIN_RUN_STDOUT", "newer");
      window.runButton->click();
    }
    QTRY_COMPARE(window.answerLabel->text(), QStringLiteral("newer"));
    QVERIFY(window.runButton->isEnabled());
    QVERIFY(!window.runTicker->isActive());
    // Waits until the older child has ended too. Only then does the repeated check show that its
    // late answer changed neither the label nor the box.
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
    QCOMPARE(window.answerLabel->text(), QStringLiteral("newer"));
    QCOMPARE(window.printedBox->toPlainText(), QStringLiteral("newer"));
  }

  // An operand that would read as an option never reaches the engine.
  void AnOptionAsArgumentIsNotRun() {
    const KeskTest::Env log("KESK_STANDIN_RUN_LOG", "option.log");
    SettingsTree window(nullptr);
    window.ShowSection(QStringLiteral("cad.build"));
    window.subjectBox->setText(QStringLiteral("--arm"));
    QVERIFY(!window.runButton->isEnabled());
    // The refused operand is left out of the command altogether, so it is not passed even in
    // another form.
    QVERIFY(!window.commandArguments.contains(QStringLiteral("--arm")));
    // Clicking a disabled button does nothing; the events are then handled once, so that a run
    // started by mistake would have its chance to show.
    window.runButton->click();
    QCoreApplication::processEvents();
    QCOMPARE(Engine::VerbsRunning(), 0);
    QCOMPARE(SettingsRunsLogged(QStringLiteral("option.log")), QList<QStringList>());
  }
};

KESK_TEST(SettingsTreeRunTest)
#include "SettingsTreeRunTest.moc"
