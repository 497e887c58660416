#include "KeskTest.h"

#include "engine/Engine.h"
#include "project/RecordDoors.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class RecordDoorsTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir;

  // Makes a real file for the tests that start the engine. The tests of tooltips and signals pass
  // paths where nothing was written, since For needs just the name there.
  QString Record(const QString& name) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write("{}\n");
    return path;
  }

 private slots:
  void initTestCase() { QVERIFY2(!Engine::Locate().isEmpty(), "the stand-in is not beside the tests"); }
  // The variables belong to the whole test process and are inherited by engines it starts. Qt
  // calls this after each data row, so one row's refusal or delay does not reach the next.
  void cleanup() {
    for (const char* name : {"KESK_STANDIN_OPEN_REFUSE", "KESK_STANDIN_RUN_EXIT", "KESK_STANDIN_RUN_SLEEP_MS"})
      qunsetenv(name);
  }

  void ReasonsFollowTheRecord() {
    QLabel info;
    RecordDoors doors(nullptr, &info);
    const QString noEditor = QStringLiteral("no record is open on this page, so there is no file to open in an editor");
    const QString noSource = QStringLiteral("no record is open on this page, so there is no JSON to read");
    QVERIFY(!doors.EditorCanAct());
    QVERIFY(!doors.sourceButton->isEnabled());
    QCOMPARE(doors.editorBox->toolTip(), noEditor);
    QCOMPARE(doors.sourceButton->toolTip(), noSource);

    doors.For(dir.filePath("x.cadbuild.json"));
    QVERIFY(doors.EditorCanAct());
    QVERIFY(doors.sourceButton->isEnabled());
    QCOMPARE(doors.editorButton->toolTip(), QStringLiteral("opens x.cadbuild.json in the editor this machine picks"));
    QCOMPARE(doors.sourceBox->toolTip(), QStringLiteral("shows x.cadbuild.json as text in this window, read only"));

    // A refusal shuts the editor's button but not the source button, which does not depend on an
    // editor.
    doors.SayRefused("no editor is set up on this machine");
    QVERIFY(!doors.EditorCanAct());
    QVERIFY(doors.sourceButton->isEnabled());
    QCOMPARE(doors.editorBox->toolTip(), QStringLiteral("no editor is set up on this machine"));
    // Setting a record again clears the refusal, even when the path is the same.
    doors.For(dir.filePath("x.cadbuild.json"));
    QVERIFY(doors.EditorCanAct());

    doors.For(QString());
    QVERIFY(!doors.EditorCanAct());
    QCOMPARE(doors.EditorWhy(), noEditor);
    QCOMPARE(doors.SourceWhy(), noSource);
  }

  void SourceAsksOnlyWithARecord() {
    RecordDoors doors(nullptr, nullptr);
    QSignalSpy asked(&doors, &RecordDoors::SourceAsked);
    // click() does nothing on a disabled button, so the signal is emitted directly to show that
    // the handler itself also checks for a record.
    emit doors.sourceButton->clicked();
    QCOMPARE(asked.size(), 0);
    doors.For("/r/a.cadasm.json");
    doors.sourceButton->click();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0][0].toString(), QStringLiteral("/r/a.cadasm.json"));
  }

  void OpenArguments() {
    QStringList args;
    QString why;
    QVERIFY(KeskOpenArgs("a.json", 12, args, why));
    QCOMPARE(args, (QStringList{"open", "a.json", "--line", "12"}));
    // A leading dash would be taken for an option, so this name gets "./" in front, which still
    // means the same file. The next name, "-rf", is refused outright.
    QVERIFY(KeskOpenArgs("-x.cadbuild.json", 1, args, why));
    QCOMPARE(args, (QStringList{"open", "./-x.cadbuild.json", "--line", "1"}));
    QVERIFY(!KeskOpenArgs("-rf", 1, args, why));
    QCOMPARE(why, QStringLiteral("-rf was not handed to the engine: it begins with \"-\", so the engine would read it "
                                 "as an option"));
    // args still held the previous call's list, so a refusal has to empty it, not merely return
    // false.
    QVERIFY(args.isEmpty());
  }

  void OpenAnswers_data() {
    QTest::addColumn<bool>("ran");
    QTest::addColumn<bool>("cutShort");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("editor");
    QTest::newRow("did not run") << false << false << -1 << "" << "fallback" << "";
    QTest::newRow("opened") << true << false << 0 << R"({"opened": true, "editor": "vim"})" << "" << "vim";
    QTest::newRow("refused with a sentence") << true << false << 1 << R"({"opened": false, "sentence": "no editor"})"
                                             << "no editor" << "";
    // The answer outweighs the exit code: the engine exited 0 but said it opened nothing, so the
    // fallback sentence is used.
    QTest::newRow("refused without a sentence") << true << false << 0 << R"({"opened": false})" << "fallback" << "";
    QTest::newRow("silent success") << true << false << 0 << "" << "" << "";
    QTest::newRow("silent failure") << true << false << 3 << "" << "fallback" << "";
    // Output that is not a JSON object is treated like silence, and the exit code decides: 0
    // counts as success with no editor named.
    QTest::newRow("not an object") << true << false << 0 << "[1]" << "" << "";
    // Being cut short outweighs everything else, even exit 0 with a complete answer, and the
    // editor's name is dropped.
    QTest::newRow("stopped with exit 0") << true << true << 0 << R"({"opened": true, "editor": "vim"})" << "fallback"
                                         << "";
    QTest::newRow("ran out") << false << true << -1 << "" << "fallback" << "";
  }
  void OpenAnswers() {
    QFETCH(bool, ran);
    QFETCH(bool, cutShort);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    // Filled beforehand so that a branch that forgets to reset it is caught.
    QString editor = QStringLiteral("left over");
    QTEST(KeskOpenSentence(ran, cutShort, exitCode, output, "fallback", editor), "sentence");
    QTEST(editor, "editor");
  }

  void PressAgainstTheStandIn_data() {
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("editor");
    QTest::newRow("opened") << QByteArray() << QByteArray() << "" << "stand-in";
    QTest::newRow("refused") << QByteArray("KESK_STANDIN_OPEN_REFUSE") << QByteArray("no editor is set up here")
                             << "no editor is set up here" << "";
    QTest::newRow("silent exit 0") << QByteArray("KESK_STANDIN_RUN_EXIT") << QByteArray("0") << "" << "";
    QTest::newRow("silent exit 3") << QByteArray("KESK_STANDIN_RUN_EXIT") << QByteArray("3")
                                   << "the engine exited 3 and said nothing" << "";
    QTest::newRow("too late") << QByteArray("KESK_STANDIN_RUN_SLEEP_MS") << QByteArray("20000")
                              << "the engine did not finish open inside 1 seconds and was stopped" << "";
  }
  void PressAgainstTheStandIn() {
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QFETCH(QString, refusal);
    // Has to happen before the click, because the child process receives its environment when it
    // starts.
    if (!variable.isEmpty()) qputenv(variable.constData(), value);
    QLabel info;
    RecordDoors doors(nullptr, &info);
    doors.SetTimeoutMs(1000);
    doors.For(Record("-x.cadbuild.json"));
    QSignalSpy opened(&doors, &RecordDoors::Opened);
    QSignalSpy refused(&doors, &RecordDoors::Refused);
    doors.editorButton->click();
    // Waits for either signal, so a wrong outcome fails at once in the checks below instead of
    // using up the 30 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(opened.size() + refused.size(), 1, 30000);
    if (refusal.isEmpty()) {
      QCOMPARE(opened.size(), 1);
      QTEST(opened[0][0].toString(), "editor");
      QTEST(doors.editor, "editor");
      QVERIFY(doors.EditorCanAct());
    } else {
      QCOMPARE(refused[0][0].toString(), refusal);
      QCOMPARE(doors.refusal, refusal);
      QVERIFY(!doors.EditorCanAct());
      QVERIFY(doors.sourceButton->isEnabled());
      QCOMPARE(doors.editorBox->toolTip(), refusal);
    }
  }

  void OnlyTheLatestPressCounts() {
    // The delay keeps the first run going while the second press arrives.
    qputenv("KESK_STANDIN_RUN_SLEEP_MS", "300");
    RecordDoors doors(nullptr, nullptr);
    doors.For(Record("late.cadbuild.json"));
    QSignalSpy opened(&doors, &RecordDoors::Opened);
    doors.PressEditor();
    doors.PressEditor();
    // Waits for both runs to end, then lets pending events through, so a late answer from the
    // first press would have been counted by now.
    QTRY_COMPARE_WITH_TIMEOUT(Engine::VerbsRunning(), 0, 30000);
    QCoreApplication::processEvents();
    // Both runs answered; only the second press's answer was taken.
    QCOMPARE(opened.size(), 1);
  }
};

KESK_TEST(RecordDoorsTest)
#include "RecordDoorsTest.moc"
