#include "EngineTestSupport.h"
#include "KeskTest.h"
#include "engine/EngineSession.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/wait.h>
#include <unistd.h>

using namespace EngineTestSupport;

namespace {

// Children start and end at the machine's pace, which a loaded machine makes slow; the
// waits end as soon as what they wait for is so.
constexpr int kChildrenWaitMs = 30000;

// Has to outlast the steps before a test acts on it. A stream that finished first would give an
// ordinary reply and leave nothing to interrupt or stop.
const QList<QString> kLongStream{"standin", "stream", "--count", "100000", "--every", "20"};

}  // namespace

// Acting on running children: interrupt, stop, stop all, and naming the busy stage.
class EngineChildrenTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before each test and each data row. The project root is reset because groupKilled points
  // it at a temporary folder that is deleted with the test, and the wait lets children of the test
  // before drop out of the shared counts.
  void init() {
    Engine::SetProjectRoot(QString());
    QTRY_COMPARE_WITH_TIMEOUT(Engine::ChildrenHeld(), 0, kChildrenWaitMs);
  }

  void interrupt_data() {
    QTest::addColumn<QByteArray>("sigint");
    QTest::addColumn<int>("graceMs");
    QTest::addColumn<bool>("ran");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("lastLine");
    const QString stopped = "standin was stopped by this window before it finished";
    QTest::newRow("engine ends by itself") << QByteArray() << 5000 << true << 130 << ""
                                           << "stopped at step";
    QTest::newRow("the signal ends it") << QByteArray("default") << 5000 << false << -1 << stopped << "step";
    // An ignored signal makes the test sit out the whole grace before the kill, hence 300 here and
    // not 5000.
    QTest::newRow("signal ignored, killed later")
        << QByteArray("ignore") << 300 << false << -1 << stopped << "step";
  }
  void interrupt() {
    QFETCH(QByteArray, sigint);
    Env env;
    if (!sigint.isEmpty()) env.Set("KESK_STANDIN_RUN_SIGINT", sigint);
    QFETCH(int, graceMs);
    ShortWaits waits({graceMs, 5000, 2000});
    QObject owner;
    Replies replies;
    QList<QString> lines;
    Engine::Running running = Engine::RunStreaming(
        &owner, kLongStream, [&](const QString& line) { lines << line; }, replies.Catch(), 0);
    // The first line proves that the child is up before it is interrupted. It also guarantees that
    // lines.last() below has something to return.
    QTRY_VERIFY_WITH_TIMEOUT(!lines.isEmpty(), kChildrenWaitMs);
    running.Interrupt();
    QTRY_COMPARE_WITH_TIMEOUT(replies.got.size(), 1, 30000);
    const EngineReply reply = replies.got.first();
    QTEST(reply.ran, "ran");
    QTEST(reply.exitCode, "exitCode");
    // The two flags exclude each other: a child that handled the signal and exited ran and was not
    // stopped, while one ended by a signal was stopped and did not run.
    QCOMPARE(reply.stopped, !reply.ran);
    QVERIFY(!reply.ranOut);
    QFETCH(QString, sentence);
    if (!sentence.isEmpty()) QCOMPARE(reply.sentence(), sentence);
    QFETCH(QString, lastLine);
    // "stopped at step" does not begin with "step", so the prefix tells the rows apart: an engine
    // that took its leave said so last, one that was killed ends on an ordinary step.
    QVERIFY2(lines.last().startsWith(lastLine), qPrintable(lines.last()));
    QTRY_COMPARE_WITH_TIMEOUT(Engine::ChildrenHeld(), 0, kChildrenWaitMs);
    // Counted again once the child is let go, so that a second answer given at its end would be
    // caught.
    QCOMPARE(replies.got.size(), 1);
  }

  // Stop reaches the whole group of a streamed child, as does the end of its owner.
  void groupKilled_data() {
    QTest::addColumn<bool>("byOwner");
    QTest::newRow("stop") << false;
    QTest::newRow("owner destroyed") << true;
  }
  void groupKilled() {
    QFETCH(bool, byOwner);
    QTemporaryDir root;
    Engine::SetProjectRoot(root.path());
    Env env{{"KESK_STANDIN_RUN_GRANDCHILDREN", "pids.txt"}};
    auto owner = std::make_unique<QObject>();
    Replies replies;
    Engine::Running running = Engine::RunStreaming(owner.get(), kLongStream, {}, replies.Catch(), 0);
    // Both grandchildren must have been recorded before the kill, or the test could pass without
    // having looked at them.
    QTRY_COMPARE_WITH_TIMEOUT(Pids(root.filePath("pids.txt")).size(), 2, kChildrenWaitMs);
    // The child's own id joins the two from the file, three in all. It is read now because
    // QProcess gives 0 once its process has ended.
    const QList<qint64> pids = Pids(root.filePath("pids.txt")) << running.child->processId();
    if (byOwner)
      owner.reset();
    else
      running.Stop();
    for (qint64 pid : pids) QTRY_VERIFY2_WITH_TIMEOUT(Gone(pid), qPrintable(QString::number(pid)), kChildrenWaitMs);
    // An owner that is gone takes its callback with it, so no reply may come. A stop leaves the
    // owner in place, and it is told once.
    if (byOwner) {
      QCOMPARE(replies.got.size(), 0);
    } else {
      QTRY_COMPARE_WITH_TIMEOUT(replies.got.size(), 1, kChildrenWaitMs);
      QVERIFY(replies.got.first().stopped);
    }
  }

  // Every engine child leads a process group of its own, so that a kill of the group
  // reaches all that it started.
  void processGroups() {
    Env env{{"KESK_STANDIN_RUN_ECHO", "1"}};
    QObject owner;
    Replies replies;
    Engine::RunJsonAsync(&owner, {"doctor"}, replies.Catch(), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(replies.got.size(), 1, kChildrenWaitMs);
    QString line;
    Engine::RunStreamingOut(
        &owner, {"doctor"}, [&](const QString& said) { line += said; }, replies.Catch(), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(replies.got.size(), 2, kChildrenWaitMs);
    const QJsonObject oneShot = replies.got[0].json.object();
    // A missing field reads as 0, so without this check two missing ids would compare equal, 0
    // with 0, and pass.
    QVERIFY(oneShot["pid"].toInteger() > 1);
    QCOMPARE(oneShot["pgid"].toInteger(), oneShot["pid"].toInteger());
    QVERIFY(replies.got[1].ran);
    const QJsonObject streamed = QJsonDocument::fromJson(line.toUtf8()).object();
    QVERIFY(streamed["pid"].toInteger() > 1);
    QCOMPARE(streamed["pgid"].toInteger(), streamed["pid"].toInteger());
  }

  // A pid of 0 must never become a kill of the caller's own group. Tried in a forked
  // process that leads a group of its own, so that a fault ends nothing else.
  void killGroupNeedsARealPid() {
    const pid_t pid = ::fork();
    // The forked copy must not return into the test runner, so it leaves by _exit, which also
    // skips the exit handlers and buffers copied from the parent.
    if (pid == 0) {
      ::setpgid(0, 0);
      // To kill(), 0 means the caller's own group, and negating it changes nothing, so the value
      // has to be turned away before the system call.
      Engine::Internal::KillGroup(0);
      ::_exit(0);
    }
    QVERIFY(pid > 0);
    int status = 0;
    QCOMPARE(::waitpid(pid, &status, 0), pid);
    // A process ended by a signal fails WIFEXITED, so status 0 shows that the copy got past
    // KillGroup alive.
    QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the group of pid 0 was killed");
  }

  // Puts one child of each kind side by side, a JSON run, a readable run, a stream and a session,
  // and ends them with one call. The sleep of 30000 keeps the verbs from finishing first.
  void stopAll() {
    Env env{{"KESK_STANDIN_RUN_SLEEP_MS", "30000"}};
    ShortWaits waits({5000, 60000, 2000});
    QObject owner;
    Replies replies;
    Engine::RunJsonAsync(&owner, {"cad", "build", "x.json"}, replies.Catch(), 600000);
    Engine::RunReadableAsync(&owner, {"version"}, replies.Catch(), 0);
    Engine::Running streamed = Engine::RunStreaming(&owner, {"render", "r.json"}, {}, replies.Catch(), 0);
    EngineSession* session = Engine::OpenSession(&owner, {"cad", "part", "--session"});
    QVERIFY(session->alive);
    QSignalSpy ended(session, &EngineSession::Ended);
    QTRY_COMPARE_WITH_TIMEOUT(Engine::VerbsRunning(), 3, kChildrenWaitMs);
    // The session is held like the others but is no verb, which makes 4 held against 3 running.
    QCOMPARE(Engine::ChildrenHeld(), 4);
    const qint64 streamedPid = streamed.child->processId();

    Engine::StopAll();
    // Compared without a wait on purpose: when StopAll returns, the children are gone and the
    // three replies and the session's Ended have already been delivered.
    QCOMPARE(Engine::ChildrenHeld(), 0);
    QCOMPARE(Engine::VerbsRunning(), 0);
    QVERIFY(Gone(streamedPid));
    QCOMPARE(replies.got.size(), 3);
    QStringList sentences;
    for (const EngineReply& reply : replies.got) {
      QVERIFY(reply.stopped && !reply.ran);
      sentences << reply.sentence();
    }
    // The order in which the runs are answered is no part of the promise, so the sentences are
    // sorted before they are compared.
    sentences.sort();
    QCOMPARE(sentences, (QStringList{"cad was stopped by this window before it finished",
                                     "render was stopped by this window before it finished",
                                     "version was stopped by this window before it finished"}));
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.first().first().toString(),
             QString("cad part was stopped by this window before it finished"));
    QVERIFY(!session->alive);

    // StopAll ends what is there and does not close the engine: a run asked afterwards starts and
    // finishes normally. Without the sleep it ends by itself.
    env.Unset("KESK_STANDIN_RUN_SLEEP_MS");
    Engine::RunReadableAsync(&owner, {"version"}, replies.Catch(), 0);
    QCOMPARE(Engine::ChildrenHeld(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(replies.got.size(), 4, kChildrenWaitMs);
    QVERIFY(replies.got.last().ran);
  }

  // Hundreds of runs asked at once start a slice at a time, so that the window goes on
  // answering meanwhile: each starts with its own arguments and is answered once, also
  // when the runs are stopped or their owner goes while some have not started yet.
  void burstOfRuns_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("run") << "run";
    QTest::newRow("stop all") << "stop all";
    QTest::newRow("owner gone") << "owner gone";
  }
  void burstOfRuns() {
    QFETCH(QString, how);
    QTemporaryDir folder;
    // The script echoes its first argument, so run 17 must answer "17\n" and a mix-up of arguments
    // between runs would show.
    QVERIFY(ScriptEngine(folder.path(), "#!/bin/sh\necho \"$1\"\n"));
    ProgramFolder located(folder.path());
    constexpr int kRuns = 200;
    auto owner = std::make_unique<QObject>();
    QList<int> answers(kRuns, 0);
    QList<EngineReply> replies(kRuns);
    for (int run = 0; run < kRuns; ++run) {
      Engine::RunReadableAsync(
          owner.get(), {QString::number(run)},
          [&answers, &replies, run](const EngineReply& reply) {
            ++answers[run];
            replies[run] = reply;
          },
          30000);
    }
    // A run counts from the moment it is asked for, so all 200 are there at once, although the
    // event loop has not turned since the first.
    QCOMPARE(Engine::VerbsRunning(), kRuns);
    if (how == "stop all") {
      Engine::StopAll();
      // Runs that had not started yet are answered as well, and before StopAll returns.
      QCOMPARE(answers, QList<int>(kRuns, 1));
      for (const EngineReply& reply : replies) QVERIFY(reply.stopped && !reply.ran);
    } else if (how == "owner gone") {
      owner.reset();
    }
    QTRY_COMPARE_WITH_TIMEOUT(Engine::ChildrenHeld(), 0, kChildrenWaitMs);
    if (how == "run") {
      // The answers get a wait of their own, since a count of no held children does not by itself
      // show that each answer has arrived.
      QTRY_COMPARE_WITH_TIMEOUT(answers, QList<int>(kRuns, 1), kChildrenWaitMs);
      for (int run = 0; run < kRuns; ++run) {
        QVERIFY2(replies[run].ran, qPrintable(replies[run].sentence()));
        QCOMPARE(replies[run].out, QString::number(run) + '\n');
      }
    }
    // A run asked after them is answered after anything they could still say.
    QObject later;
    Replies after;
    Engine::RunReadableAsync(&later, {"after"}, after.Catch(), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(after.got.size(), 1, kChildrenWaitMs);
    // Owner and runs part before the event loop turns, so none of the 200 may answer in that case.
    // In the others each entry is exactly 1, and a double answer would show as 2.
    QCOMPARE(answers, QList<int>(kRuns, how == "owner gone" ? 0 : 1));
  }

  // The stage follows from the first word, and for cad also from the second: an unlisted, missing
  // or differently cased second word falls back to "Rebuilding". An empty stage means that the
  // verb names none, as with doctor or with media followed by an option.
  void busyStage_data() {
    QTest::addColumn<QList<QString>>("args");
    QTest::addColumn<QString>("stage");
    const auto row = [](const char* name, QList<QString> args, const char* stage) {
      QTest::newRow(name) << args << QString(stage);
    };
    row("cad stress", {"cad", "stress", "s.json"}, "Solving");
    row("cad thermal", {"cad", "thermal"}, "Solving");
    row("cad sensitivity", {"cad", "sensitivity"}, "Solving");
    row("cad mesh", {"cad", "mesh"}, "Meshing");
    row("cad import", {"cad", "import", "a.step"}, "Importing");
    row("cad export", {"cad", "export"}, "Exporting");
    row("cad assemble", {"cad", "assemble"}, "Opening");
    row("cad build", {"cad", "build", "p.json"}, "Rebuilding");
    row("cad alone", {"cad"}, "Rebuilding");
    row("cad Stress", {"cad", "Stress"}, "Rebuilding");
    row("physics", {"physics", "run"}, "Solving");
    row("report", {"report"}, "Writing Report");
    row("render", {"render", "r.json"}, "Rendering");
    row("media with a file", {"media", "clip.mp4"}, "Rendering");
    row("media alone", {"media"}, "Rendering");
    row("media with an option", {"media", "--probe"}, "");
    row("doctor", {"doctor"}, "");
  }
  void busyStage() {
    QFETCH(QList<QString>, args);
    Env env{{"KESK_STANDIN_RUN_SLEEP_MS", "30000"}};
    auto owner = std::make_unique<QObject>();
    Engine::RunStreaming(owner.get(), args, {}, {}, 0);
    QTRY_COMPARE_WITH_TIMEOUT(Engine::VerbsRunning(), 1, kChildrenWaitMs);
    // A threshold of 0 lets a child count as busy at the first look, so the row tests the naming
    // alone.
    QTEST(Engine::BusyStage(0), "stage");
    owner.reset();
    QTRY_COMPARE_WITH_TIMEOUT(Engine::ChildrenHeld(), 0, kChildrenWaitMs);
  }

  void busyStageThreshold() {
    Env env{{"KESK_STANDIN_RUN_SLEEP_MS", "30000"}};
    QObject owner;
    Engine::Running running = Engine::RunStreaming(&owner, {"cad", "stress"}, {}, {}, 0);
    QTRY_COMPARE_WITH_TIMEOUT(Engine::VerbsRunning(), 1, kChildrenWaitMs);
    // This first look finds the child busy for about 0 ms, too short for 400000, but it stamps the
    // child with the time, which the next lines read.
    QCOMPARE(Engine::BusyStage(400000), QString());
    const qint64 since = running.child->property("keskBusySince").toLongLong();
    QVERIFY(qAbs(QDateTime::currentMSecsSinceEpoch() - since) < 60000);
    running.child->setProperty("keskBusySince", since - 400000);  // as if first seen long ago
    QCOMPARE(Engine::BusyStage(400000), QString("Solving"));
    // Later looks must leave the stamp alone. Renewing it each time would start the count again,
    // and the threshold would never be reached.
    QCOMPARE(running.child->property("keskBusySince").toLongLong(), since - 400000);
  }

  // Children are looked at in order, and verb children before sessions.
  void busyStageOrder() {
    Env env{{"KESK_STANDIN_RUN_SLEEP_MS", "30000"}};
    QObject owner;
    auto* starting = new EngineSession(&owner);
    Engine::Internal::AddSession(starting);
    QCOMPARE(Engine::BusyStage(0), QString("Starting"));
    // Neither media with an option nor doctor names a stage, so the search passes over both and
    // takes "Exporting" from the third verb, ahead of the session that was added first.
    Engine::RunStreaming(&owner, {"media", "-i"}, {}, {}, 0);
    Engine::RunStreaming(&owner, {"doctor"}, {}, {}, 0);
    Engine::RunStreaming(&owner, {"cad", "export"}, {}, {}, 0);
    QTRY_COMPARE_WITH_TIMEOUT(Engine::VerbsRunning(), 3, kChildrenWaitMs);
    QCOMPARE(Engine::BusyStage(0), QString("Exporting"));
  }

  // Takes one session through its states by setting its fields directly, with no process behind
  // it. Each step changes what the step before left, so their order matters.
  void busyStageOfSessions() {
    QObject owner;
    auto* session = new EngineSession(&owner);
    Engine::Internal::AddSession(session);
    QCOMPARE(Engine::BusyStage(400000), QString());  // busy, but not yet for long
    QVERIFY(session->property("keskBusySince").isValid());
    session->setProperty("keskBusySince", session->property("keskBusySince").toLongLong() - 400000);
    QCOMPARE(Engine::BusyStage(400000), QString("Starting"));

    session->ready = QJsonObject{{"ready", true}};
    QCOMPARE(Engine::BusyStage(0), QString());  // ready and idle: its stamp goes
    QVERIFY(!session->property("keskBusySince").isValid());
    // A ready session is busy while either list has an entry: waiting is tried here and held just
    // below, each with the other empty.
    session->waiting.append(EngineSession::Waiting{1, 0, {}});
    QCOMPARE(Engine::BusyStage(0), QString("Rebuilding"));
    session->waiting.clear();
    session->held.append({QJsonObject{{"op", "part.spec"}}, 2});
    QCOMPARE(Engine::BusyStage(0), QString("Rebuilding"));
    session->held.clear();
    session->ready = QJsonObject();
    session->idleStopped = true;  // its kernel let go for idleness: nothing is starting
    QCOMPARE(Engine::BusyStage(0), QString());
    QVERIFY(!session->property("keskBusySince").isValid());
    session->idleStopped = false;
    // With ready empty and idleStopped false again, the session would read as "Starting". Not
    // being alive overrides that and clears the stamp.
    session->alive = false;
    QCOMPARE(Engine::BusyStage(0), QString());
    QVERIFY(!session->property("keskBusySince").isValid());
    // The session was added by hand, and its deletion must also take it off the engine's list, or
    // the next look would read a dead object.
    delete session;
    QCOMPARE(Engine::BusyStage(0), QString());
  }

  // Lays out a tree in which the engine is a script next to the program folder, to be run by node,
  // and checks that the stage is still found when the script's path stands before the verb.
  void busyStageOfScriptEngine() {
    QTemporaryDir tree;
    const QString program = tree.filePath("bin");
    const QString script = tree.filePath("packages/cli/dist/index.js");
    QVERIFY(QDir().mkpath(program));
    QVERIFY(QDir().mkpath(QFileInfo(script).path()));
    QVERIFY(QFile(script).open(QIODevice::WriteOnly));
    QFile node(tree.filePath("node"));
    QVERIFY(node.open(QIODevice::WriteOnly));
    node.write("#!/bin/sh\nexec sleep 30\n");
    // Closing writes out the buffered text, and Linux refuses to execute a file that is still open
    // for writing.
    node.close();
    QVERIFY(node.setPermissions(node.permissions() | QFile::ExeOwner));
    Env env;
    // The tree comes first in PATH so that its node, which ignores its arguments and sleeps, is
    // found before an installed one.
    env.Set("PATH", QFile::encodeName(tree.path()) + ":" + qgetenv("PATH"));
    ProgramFolder seam(program);
    QObject owner;
    Engine::Running running = Engine::RunStreaming(&owner, {"cad", "stress"}, {}, {}, 0);
    // A run waiting for its turn to start is alive already and holds the verb's own
    // arguments; the script comes in front of them only at the start.
    QVERIFY(running.Alive());
    QTRY_COMPARE_WITH_TIMEOUT(running.child->state(), QProcess::Running, kChildrenWaitMs);
    QCOMPARE(running.child->arguments(), (QList<QString>{script, "cad", "stress"}));
    // The arguments now begin with the script, so the verb is the second of them. Reading the
    // first as the verb would find no "cad" here.
    QCOMPARE(Engine::BusyStage(0), QString("Solving"));
  }
};

KESK_TEST(EngineChildrenTest)
#include "EngineChildrenTest.moc"
