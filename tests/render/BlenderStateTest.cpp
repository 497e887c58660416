/*
 * Asks about Blender through child processes and checks what BlenderState keeps of the answers.
 * One Ask waits for five of them, the doctor's report and four settings; they arrive through the
 * event loop, and each lowers pending and emits Changed. The tests therefore count signals before
 * they look at the fields. The variables that steer the children have to be in place when Ask is
 * called.
 */
#include "KeskTest.h"

#include "engine/EngineInternal.h"
#include "render/BlenderState.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Every child of one Ask prints the same text here, so one answer serves as the
// doctor's report and as each setting's answer.
class BlenderStateTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    // The stand-in plays Blender only when asked to, and these tests render on it.
    qputenv("KESK_STANDIN_BLENDER", "standin");
  }
  void cleanup() {
    Engine::Internal::SetProgramFolder(QString());
    // An environment variable belongs to the whole process, so it would otherwise carry over into
    // tests that do not want a Blender played for them.
    qunsetenv("KESK_STANDIN_BLENDER");
  }

  // row says that the report has an entry for Blender, found that this entry has a path; one can
  // hold without the other.
  void TheDoctorsWordOnBlender_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("row");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("missing");
    // The name has to match Blender exactly. Neither other letter case nor a version after the
    // name, as in the next row, counts.
    QTest::newRow("a row named in lower case")
        << QByteArray("{\"machine\":{\"engines\":[{\"name\":\"blender\",\"path\":\"/opt/blender\"}]}}") << false << false
        << "The engine's doctor answered with no Blender row, so nothing is known about Blender here.";
    QTest::newRow("a row whose name only begins with Blender")
        << QByteArray("{\"machine\":{\"engines\":[{\"name\":\"Blender 4.2\",\"path\":\"/opt/blender\"}]}}") << false
        << false << "The engine's doctor answered with no Blender row, so nothing is known about Blender here.";
    // The last matching row wins: the first has a path, yet found ends up false.
    QTest::newRow("two Blender rows, the last without a path")
        << QByteArray("{\"machine\":{\"engines\":[{\"name\":\"Blender\",\"path\":\"/opt/blender\"},"
                      "{\"name\":\"Blender\",\"path\":\"\"}]}}")
        << true << false << "";
    // The check does not speak of Blender, so MissingHere is empty although found is false. An
    // empty sentence alone does not mean that Blender is there.
    QTest::newRow("a row without a path")
        << QByteArray("{\"machine\":{\"engines\":[{\"name\":\"Blender\",\"path\":\"\"}]},\"checks\":[{\"message\":\"GPU ok\"}]}")
        << true << false << "";
    // Command names are replaced by the window's own words: kesk render becomes Render Picture and
    // kesk mesh becomes Edit Mesh. The sentence is kept even though the row has a path.
    QTest::newRow("a check without a fix")
        << QByteArray("{\"machine\":{\"engines\":[{\"name\":\"Blender\",\"path\":\"/b\",\"version\":\"4.2\"}]},"
                      "\"checks\":[{\"message\":\"Blender not found. Unavailable: kesk render and kesk mesh.\"}]}")
        << true << true << "Blender not found. Unavailable: Render Picture and Edit Mesh.";
    // The first check about Blender is used and the second left out. In its fix, the part about
    // KESK_BLENDER gives way to pressing Check Again, and the fix goes on a line of its own.
    QTest::newRow("two checks, the first with a fix")
        << QByteArray("{\"machine\":{\"engines\":[{\"name\":\"Blender\",\"path\":\"/b\"}]},\"checks\":["
                      "{\"message\":\"Blender not found. Unavailable: kesk render and kesk mesh.\","
                      "\"fix\":\"install Blender 4.2 or later from https://www.blender.org/download/, or point KESK_BLENDER at it\"},"
                      "{\"message\":\"Blender is old\",\"fix\":\"update it\"}]}")
        << true << true
        << "Blender not found. Unavailable: Render Picture and Edit Mesh.\n"
           "fix: install Blender 4.2 or later from https://www.blender.org/download/, then press Check Again";
  }

  void TheDoctorsWordOnBlender() {
    QFETCH(QByteArray, answer);
    QFETCH(bool, row);
    QFETCH(bool, found);
    QFETCH(QString, missing);
    KeskTest::Env out("KESK_STANDIN_RUN_STDOUT", answer);
    BlenderState state(nullptr);
    QCOMPARE(state.MissingHere(), QString("The engine has not answered whether Blender is on this machine yet."));
    // The spy is attached before Ask, so no signal can be missed.
    QSignalSpy changed(&state, &BlenderState::Changed);
    state.Ask();
    // All five are counted before Ask returns, so pending is right before any answer has come in.
    QCOMPARE(state.pending, 5);
    QTRY_COMPARE(changed.size(), 5);
    QCOMPARE(state.pending, 0);
    QCOMPARE(state.blenderRow, row);
    QCOMPARE(state.found, found);
    QCOMPARE(state.MissingHere(), missing);
  }

  void ARefusedDoctorSaysWhy() {
    KeskTest::Env err("KESK_STANDIN_RUN_STDERR", "the doctor is out\\n");
    KeskTest::Env exit("KESK_STANDIN_RUN_EXIT", "2");
    BlenderState state(nullptr);
    QSignalSpy changed(&state, &BlenderState::Changed);
    state.Ask();
    QTRY_COMPARE(changed.size(), 5);
    QVERIFY(!state.blenderRow);
    QCOMPARE(state.MissingHere(), QString("the doctor is out"));
    // The refusal reaches both texts because the settings' children run under the same variables
    // and fail with the same words.
    QCOMPARE(state.configProblem, QString("the doctor is out"));
    QVERIFY(!state.host.set);
  }

  void SettingsAsAnswered_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("set");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("server");
    QTest::newRow("a whole number") << QByteArray("{\"value\":2,\"source\":\"config.yaml\"}") << true << "2" << false;
    // Numbers are written with six significant digits, so 1234567.8 turns into 1.23457e+06 and
    // loses its last digits.
    QTest::newRow("seven digits") << QByteArray("{\"value\":1234567.8,\"source\":\"config.yaml\"}") << true
                                  << "1.23457e+06" << false;
    QTest::newRow("null") << QByteArray("{\"value\":null,\"source\":\"default\"}") << false << "" << false;
    // true is neither a number nor text, so it counts as not set, just like null.
    QTest::newRow("true") << QByteArray("{\"value\":true,\"source\":\"default\"}") << false << "" << false;
    QTest::newRow("a server") << QByteArray("{\"value\":\"ssh://me@box\",\"source\":\"config.yaml\"}") << true
                              << "ssh://me@box" << true;
    QTest::newRow("a server in capitals") << QByteArray("{\"value\":\"SSH://me@box\",\"source\":\"config.yaml\"}")
                                          << true << "SSH://me@box" << false;
  }

  void SettingsAsAnswered() {
    QFETCH(QByteArray, answer);
    QFETCH(bool, set);
    QFETCH(QString, value);
    QFETCH(bool, server);
    KeskTest::Env out("KESK_STANDIN_RUN_STDOUT", answer);
    BlenderState state(nullptr);
    QVERIFY(!state.ServerNamed());
    QSignalSpy changed(&state, &BlenderState::Changed);
    state.Ask();
    QTRY_COMPARE(changed.size(), 5);
    for (const BlenderState::Setting* setting : {&state.host, &state.blender, &state.device, &state.gpu}) {
      QCOMPARE(setting->set, set);
      QCOMPARE(setting->value, value);
    }
    // The expected source is taken from the answer itself, which spares the table a column.
    QCOMPARE(state.host.source, QJsonDocument::fromJson(answer).object().value("source").toString());
    QCOMPARE(state.ServerNamed(), server);
    QVERIFY(state.configProblem.isEmpty());
  }

  void TheStandInsOwnAnswers() {
    BlenderState state(nullptr);
    QSignalSpy changed(&state, &BlenderState::Changed);
    state.Ask();
    QTRY_COMPARE(changed.size(), 5);
    // No output is forced on the children here, so the doctor and the settings can give different
    // answers in one Ask.
    QVERIFY(state.blenderRow && state.found);
    QCOMPARE(state.version, QString("4.2.0 (stand-in)"));
    QCOMPARE(state.MissingHere(), QString());
    QVERIFY(!state.host.set);
    QCOMPARE(state.host.source, QString("default"));
  }

  void AskingTwiceCountsTenAnswers() {
    BlenderState state(nullptr);
    QSignalSpy changed(&state, &BlenderState::Changed);
    state.Ask();
    state.Ask();
    // A second Ask adds its five to those still open instead of starting the count again.
    QCOMPARE(state.pending, 10);
    QTRY_COMPARE(changed.size(), 10);
    QCOMPARE(state.pending, 0);
  }

  void ALateAnswerOfAnEarlierAskIsDropped() {
    BlenderState state(nullptr);
    QSignalSpy changed(&state, &BlenderState::Changed);
    {
      // The slow, old settings last for the first Ask only. Its children answer about three
      // seconds late, after those of the second Ask can have finished.
      KeskTest::Env sleep("KESK_STANDIN_RUN_SLEEP_MS", "3000");
      KeskTest::Env out("KESK_STANDIN_RUN_STDOUT", "{\"value\":\"ssh://old\",\"source\":\"old\"}");
      state.Ask();
    }
    {
      KeskTest::Env out("KESK_STANDIN_RUN_STDOUT", "{\"value\":\"ssh://new\",\"source\":\"new\"}");
      state.Ask();
    }
    // Ten signals are expected although five answers are dropped: a late answer still lowers
    // pending and emits Changed, and only its content is ignored.
    QTRY_COMPARE(changed.size(), 10);
    QCOMPARE(state.pending, 0);
    QCOMPARE(state.host.value, QString("ssh://new"));
    QCOMPARE(state.gpu.source, QString("new"));
  }

  void NoCommandLineAsksNothing() {
    QTemporaryDir empty;
    Engine::Internal::SetProgramFolder(empty.path());
    BlenderState state(nullptr);
    // A made-up count shows that an Ask which starts nothing neither adds to pending nor clears
    // it.
    state.pending = 2;
    QSignalSpy changed(&state, &BlenderState::Changed);
    state.Ask();
    // Compared without waiting, so the one signal has to be sent inside Ask itself.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(state.pending, 2);
    const QString sentence =
        "The Kesk command line is not beside this window, so nothing can be asked about Blender.";
    QCOMPARE(state.MissingHere(), sentence);
    QCOMPARE(state.configProblem, sentence);
  }
};

KESK_TEST(BlenderStateTest)
#include "BlenderStateTest.moc"
