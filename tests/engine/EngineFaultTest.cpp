#include "EngineTestSupport.h"
#include "KeskTest.h"
#include "engine/EngineSession.h"

#include <QJsonObject>
#include <QJsonParseError>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace EngineTestSupport;

namespace {


// The id of the request line a script engine read, taken out with sed.
const QByteArray kReadId =
    "IFS= read -r line\n"
    "id=$(printf '%s' \"$line\" | sed -n 's/.*\"id\":\\([0-9]*\\).*/\\1/p')\n";

// The limits of the link, made small for one test.
class SmallLimits {
 public:
  explicit SmallLimits(const Engine::Limits& limits) : old(Engine::CurrentLimits()) { Engine::SetLimits(limits); }
  ~SmallLimits() { Engine::SetLimits(old); }

 private:
  Engine::Limits old;
};

}  // namespace

// Engines that misbehave: what the window sees, and that nothing of them is left
// running afterwards. Every child of a test carries a mark in its environment, by
// which whatever it started is found in /proc.
class EngineFaultTest : public QObject {
  Q_OBJECT

  QByteArray mark;
  std::unique_ptr<Env> env;
  std::unique_ptr<QTemporaryDir> scripts;
  std::unique_ptr<ProgramFolder> seam;

  // Makes a script the engine of this test.
  bool UseScript(const QByteArray& script) {
    scripts = std::make_unique<QTemporaryDir>();
    if (!ScriptEngine(scripts->path(), script)) return false;
    seam = std::make_unique<ProgramFolder>(scripts->path());
    return true;
  }

 private slots:
  void init() {
    Engine::SetProjectRoot(QString());
    static int count = 0;
    const QByteArray value = QByteArray::number(QCoreApplication::applicationPid()) + "-" + QByteArray::number(++count);
    mark = "KESK_TEST_MARK=" + value;
    env = std::make_unique<Env>();
    env->Set("KESK_TEST_MARK", value);
  }

  void cleanup() {
    seam.reset();
    scripts.reset();
    // Nothing a test started outlives it, however it ended.
    QTRY_COMPARE_WITH_TIMEOUT(Marked(mark).size(), 0, 60000);
    env.reset();
  }

  // However a session ends, its child, its kernel and all they started go, and what
  // the child still writes piles up nowhere.
  void sessionEndLeavesNothing_data() {
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QByteArray>("firstAnswer");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("ended");
    const QString closed = "the window closed this session while it was being asked";
    QTest::newRow("abandoned") << QByteArray() << QByteArray() << "abandon" << "the window let the part go";
    QTest::newRow("destroyed") << QByteArray() << QByteArray() << "destroy" << closed;
    QTest::newRow("says it is no longer alive")
        << QByteArray() << QByteArray(R"({"id":1,"alive":false,"stopped":"the part kernel gave up"})") << ""
        << "the part kernel gave up";
    QTest::newRow("writes a line that is not JSON")
        << QByteArray() << QByteArray("kernel panic") << ""
        << "the session answered with a line that is not JSON: kernel panic";
    QTest::newRow("writes without end after its last line")
        << QByteArray("#!/bin/sh\nsleep 60 &\nprintf '{\"ready\":true}\\n'\n" + kReadId +
                      "printf '{\"alive\":false,\"stopped\":\"the part kernel gave up\"}\\n'\nexec yes\n")
        << QByteArray() << "" << "the part kernel gave up";
  }
  void sessionEndLeavesNothing() {
    QFETCH(QByteArray, script);
    QFETCH(QByteArray, firstAnswer);
    QFETCH(QString, how);
    QFETCH(QString, ended);
    if (!script.isEmpty()) QVERIFY(UseScript(script));
    if (!firstAnswer.isEmpty()) env->Set("KESK_STANDIN_FIRST_ANSWER", firstAnswer);
    const int descriptors = Descriptors();
    QObject owner;
    EngineSession* session = Engine::OpenSession(&owner, kPart);
    QSignalSpy endedSpy(session, &EngineSession::Ended);
    QTRY_VERIFY_WITH_TIMEOUT(!session->ready.isEmpty(), 30000);
    const qint64 child = session->child->processId();
    const qint64 kernel = session->KernelPid();
    QCOMPARE(kernel > 1, script.isEmpty());
    QTRY_COMPARE(Marked(mark).size(), 2);  // the child and its kernel, or its sleep
    Heard asked;
    session->Ask(Op("part.spec"), asked.Callback());
    if (how == "abandon") session->Abandon(ended);
    if (how == "destroy") delete session;
    if (how.isEmpty()) QTRY_COMPARE_WITH_TIMEOUT(endedSpy.count(), 1, 30000);
    QCOMPARE(asked.answers.size(), 1);
    QCOMPARE(asked.answers[0].reason, ended);
    if (how != "destroy") {
      QCOMPARE(endedSpy.count(), 1);
      QCOMPARE(endedSpy[0][0].toString(), ended);
      QVERIFY(!session->child);
    }
    QTRY_VERIFY(Gone(child));
    if (kernel > 1) QTRY_VERIFY(Gone(kernel));
    QTRY_COMPARE(Marked(mark).size(), 0);
    QTRY_COMPARE(Engine::ChildrenHeld(), 0);
    QTRY_COMPARE(Descriptors(), descriptors);
  }

  // A session that stops answering ends with a sentence that says how, and every
  // request waiting on it hears that sentence once.
  void sessionThatStopsAnswering_data() {
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<int>("keepAliveMs");
    QTest::addColumn<QString>("ended");
    QTest::newRow("never says it is ready")
        << QByteArray() << 100000 << "the session's process did not say it was ready inside 0.3 seconds";
    QTest::newRow("closes its output and goes on")
        << QByteArray("#!/bin/sh\nprintf '{\"ready\":true}\\n'\nexec >&-\nexec sleep 60\n") << 100000
        << "the session's process closed its output and went on running";
    QTest::newRow("answers no keep-alive")
        << QByteArray("#!/bin/sh\nprintf '{\"ready\":true}\\n'\nexec sleep 60\n") << 200
        << "the session's process answered no keep-alive request for 0.2 seconds";
  }
  void sessionThatStopsAnswering() {
    QFETCH(QByteArray, script);
    QFETCH(int, keepAliveMs);
    QFETCH(QString, ended);
    if (script.isEmpty())
      env->Set("KESK_STANDIN_READY_MS", "60000");
    else
      QVERIFY(UseScript(script));
    Engine::Waits waits;
    waits.sessionReadyMs = 300;
    waits.closedOutputMs = 200;
    ShortWaits shortened(waits);
    QObject owner;
    EngineSession* session = Engine::OpenSession(&owner, kPart);
    session->KeepAlive(Op("part.spec"), keepAliveMs);
    QSignalSpy endedSpy(session, &EngineSession::Ended);
    Heard first, second;
    session->Ask(Op("part.spec"), first.Callback());
    session->Ask(Op("part.spec"), second.Callback());
    QTRY_COMPARE_WITH_TIMEOUT(endedSpy.count(), 1, 30000);
    QCOMPARE(endedSpy[0][0].toString(), ended);
    QCOMPARE(first.answers.size(), 1);
    QCOMPARE(second.answers.size(), 1);
    QCOMPARE(first.answers[0].reason, ended);
    QCOMPARE(second.answers[0].reason, ended);
    QVERIFY(!session->alive && !session->child);
  }

  // A request that runs longer than the keep-alive period is not cut short while the
  // engine answers the keep-alive requests sent meanwhile.
  void longRequestKeptAlive() {
    QVERIFY(UseScript("#!/bin/sh\nprintf '{\"ready\":true}\\n'\n"
                      "while IFS= read -r line; do\n"
                      "  id=$(printf '%s' \"$line\" | sed -n 's/.*\"id\":\\([0-9]*\\).*/\\1/p')\n"
                      "  case \"$line\" in\n"
                      "    *'\"op\":\"slow\"'*) (sleep 2; printf '{\"id\":%s,\"alive\":true,\"done\":{\"slow\":true}}\\n' "
                      "\"$id\") & ;;\n"
                      "    *) printf '{\"id\":%s,\"alive\":true,\"done\":{}}\\n' \"$id\" ;;\n"
                      "  esac\n"
                      "done\n"));
    QObject owner;
    EngineSession* session = Engine::OpenSession(&owner, kPart);
    session->KeepAlive(Op("ping"), 400);
    Heard slow;
    session->Ask(Op("slow"), slow.Callback());
    QTRY_COMPARE_WITH_TIMEOUT(slow.answers.size(), 1, 30000);
    QVERIFY2(slow.answers[0].done, qPrintable(slow.answers[0].reason));
    QCOMPARE(slow.answers[0].answer, (QJsonObject{{"slow", true}}));
    QVERIFY2(session->keepAlivesSent >= 2, qPrintable(QString::number(session->keepAlivesSent)));
    QVERIFY(session->alive);
    session->Abandon("the window let the part go");
  }

  // The answer an engine writes last, just before it exits, counts even without its
  // line feed.
  void lastAnswerWithoutLineFeed() {
    QVERIFY(UseScript("#!/bin/sh\nprintf '{\"ready\":true}\\n'\n" + kReadId +
                      "printf '{\"id\":%s,\"alive\":true,\"done\":{\"last\":true}}' \"$id\"\n"));
    QObject owner;
    EngineSession* session = Engine::OpenSession(&owner, kPart);
    QSignalSpy endedSpy(session, &EngineSession::Ended);
    Heard asked;
    session->Ask(Op("part.spec"), asked.Callback());
    QTRY_COMPARE_WITH_TIMEOUT(endedSpy.count(), 1, 30000);
    QCOMPARE(asked.answers.size(), 1);
    QVERIFY(asked.answers[0].done);
    QCOMPARE(asked.answers[0].answer, (QJsonObject{{"last", true}}));
    QCOMPARE(endedSpy[0][0].toString(), QString("the session's process exited 0 without saying why"));
  }

  // A line past the limit ends the session or the run with a sentence that says so,
  // and no part of it reaches a line callback.
  void overlongLines_data() {
    QTest::addColumn<bool>("session");
    QTest::addColumn<QList<QString>>("args");
    QTest::newRow("session answer") << true << QList<QString>{"standin", "big-session", "--pad", "2000000"};
    QTest::newRow("endless streamed line") << false << QList<QString>{"standin", "flood"};
  }
  void overlongLines() {
    QFETCH(bool, session);
    QFETCH(QList<QString>, args);
    SmallLimits limits({1 << 20, 256 << 20});
    QObject owner;
    if (session) {
      EngineSession* opened = Engine::OpenSession(&owner, args);
      QSignalSpy endedSpy(opened, &EngineSession::Ended);
      Heard asked;
      opened->Ask(Op("pad"), asked.Callback());
      QTRY_COMPARE_WITH_TIMEOUT(endedSpy.count(), 1, 30000);
      QCOMPARE(endedSpy[0][0].toString(), QString("the engine wrote a line longer than 1 MiB"));
      QCOMPARE(asked.answers.size(), 1);
      QCOMPARE(asked.answers[0].reason, QString("the engine wrote a line longer than 1 MiB"));
      return;
    }
    Replies replies;
    int lines = 0;
    Engine::RunStreamingOut(&owner, args, [&](const QString&) { ++lines; }, replies.Catch(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(replies.got.size(), 1, 30000);
    QVERIFY(!replies.got[0].ran);
    QCOMPARE(replies.got[0].sentence(),
             QString("the engine wrote a line longer than 1 MiB while running standin, so it was stopped"));
    QCOMPARE(lines, 0);
  }

  // A streamed run killed in the middle of a line hands out only its whole lines.
  void killedRunKeepsItsFragment() {
    QVERIFY(UseScript("#!/bin/sh\nprintf 'step 1\\nstep 2 of'\nexec sleep 60\n"));
    QObject owner;
    Replies replies;
    QList<QString> lines;
    Engine::RunStreamingOut(&owner, {"render"}, [&](const QString& line) { lines << line; }, replies.Catch(), 500);
    QTRY_COMPARE_WITH_TIMEOUT(replies.got.size(), 1, 30000);
    QVERIFY(replies.got[0].ranOut);
    QCOMPARE(lines, QList<QString>{"step 1"});
  }

  // What a one-shot run starts goes with it: at its time-out, at StopAll and when
  // its owner goes.
  void grandchildrenGoWithTheRun_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("time-out") << "time-out" << "the engine did not finish cad inside 1 seconds and was stopped";
    QTest::newRow("stop all") << "stop all" << "cad was stopped by this window before it finished";
    QTest::newRow("owner destroyed") << "owner" << "";
  }
  void grandchildrenGoWithTheRun() {
    QFETCH(QString, how);
    QFETCH(QString, sentence);
    QTemporaryDir root;
    Engine::SetProjectRoot(root.path());
    env->Set("KESK_STANDIN_RUN_GRANDCHILDREN", "pids.txt");
    env->Set("KESK_STANDIN_RUN_SLEEP_MS", "60000");
    auto owner = std::make_unique<QObject>();
    Replies replies;
    for (int i = 0; i < 3; ++i)
      Engine::RunJsonAsync(owner.get(), {"cad", "build"}, replies.Catch(), how == "time-out" ? 1000 : 0);
    QTRY_COMPARE_WITH_TIMEOUT(Pids(root.filePath("pids.txt")).size(), 6, 30000);
    QCOMPARE(Marked(mark).size(), 9);
    if (how == "stop all") Engine::StopAll();
    if (how == "owner") owner.reset();
    for (qint64 pid : Pids(root.filePath("pids.txt"))) QTRY_VERIFY2(Gone(pid), qPrintable(QString::number(pid)));
    if (sentence.isEmpty()) {
      QCOMPARE(replies.got.size(), 0);
    } else {
      QTRY_COMPARE_WITH_TIMEOUT(replies.got.size(), 3, 30000);
      for (const EngineReply& reply : replies.got) QCOMPARE(reply.sentence(), sentence);
    }
    QTRY_COMPARE(Marked(mark).size(), 0);
    Engine::SetProjectRoot(QString());
  }

  // A one-shot run that writes more than the link keeps is stopped, and answered
  // with a sentence that says so, as soon as it goes past the limit.
  void floodedOneShot_data() {
    QTest::addColumn<QList<QString>>("args");
    QTest::newRow("without end") << QList<QString>{"standin", "flood"};
    QTest::newRow("past the limit, then ends") << QList<QString>{"standin", "flood", "--bytes", "3000000"};
  }
  void floodedOneShot() {
    QFETCH(QList<QString>, args);
    SmallLimits limits({64 << 20, 2 << 20});
    QObject owner;
    Replies replies;
    Engine::RunReadableAsync(&owner, args, replies.Catch(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(replies.got.size(), 1, 30000);
    QVERIFY(!replies.got[0].ran);
    QVERIFY(replies.got[0].out.isEmpty());
    QCOMPARE(replies.got[0].sentence(),
             QString("the engine wrote more than 2 MiB of output while running standin, so it was stopped"));
    QTRY_COMPARE(Engine::ChildrenHeld(), 0);
    QCOMPARE(replies.got.size(), 1);
  }

  // A JSON run that ends well but writes nothing (or only blanks) ended without an
  // answer: it is not a malformed one.
  void emptyJsonAnswer_data() {
    QTest::addColumn<QByteArray>("out");
    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("blank lines") << QByteArray("\\n  \\n");
  }
  void emptyJsonAnswer() {
    QFETCH(QByteArray, out);
    env->Set("KESK_STANDIN_RUN_EXIT", "0");
    if (!out.isEmpty()) env->Set("KESK_STANDIN_RUN_STDOUT", out);
    QObject owner;
    Replies replies;
    Engine::RunJsonAsync(&owner, {"doctor"}, replies.Catch(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(replies.got.size(), 1, 30000);
    QVERIFY(replies.got[0].ran);
    QCOMPARE(replies.got[0].exitCode, -2);
    QVERIFY(replies.got[0].json.isNull());
    const QString said("doctor ended without an answer: it exited 0 and wrote nothing");
    QCOMPARE(replies.got[0].reason, said);
    QCOMPARE(replies.got[0].sentence(), said);
  }
};

// Many runs and requests at once: every answer comes once and in order, and
// afterwards nothing runs and no descriptor is left open.
class EngineLoadTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::SetProjectRoot(QString()); }

  void manyRunsAtOnce() {
    const QByteArray value = "load-" + QByteArray::number(QCoreApplication::applicationPid());
    Env env{{"KESK_TEST_MARK", value}};
    const int descriptors = Descriptors();
    constexpr int kRuns = 300;
    QObject owner;
    QList<int> answered(kRuns, 0);
    int wrong = 0;
    for (int i = 0; i < kRuns; ++i) {
      Engine::RunJsonAsync(
          &owner, {"version"},
          [&, i](const EngineReply& reply) {
            ++answered[i];
            if (!reply.ran || reply.exitCode != 0 || reply.json.object().value("standin") != QJsonValue(true)) ++wrong;
          },
          120000);
    }
    QTRY_COMPARE_WITH_TIMEOUT(answered.count(1), kRuns, 120000);
    QCOMPARE(wrong, 0);
    QTRY_COMPARE(Engine::ChildrenHeld(), 0);
    QTRY_COMPARE(Marked("KESK_TEST_MARK=" + value).size(), 0);
    QTRY_COMPARE(Descriptors(), descriptors);
    QCOMPARE(answered.count(1), kRuns);
  }

  void manyRequestsOnOneSession() {
    const QByteArray value = "session-" + QByteArray::number(QCoreApplication::applicationPid());
    Env env{{"KESK_TEST_MARK", value}};
    const int descriptors = Descriptors();
    constexpr int kRequests = 3000;
    QObject owner;
    EngineSession* session = Engine::OpenSession(&owner, {"cad", "sketch", "--session"});
    QList<int> order;
    int wrong = 0;
    for (int i = 0; i < kRequests; ++i) {
      const QString name = QString("s%1").arg(i);
      session->Ask(QJsonObject{{"op", "sketch.solve"}, {"sketch", name}},
                   [&, i, name](const EngineSession::Answer& answer) {
                     order << i;
                     if (!answer.done || answer.answer.value("sketch").toString() != name) ++wrong;
                   });
    }
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), kRequests, 120000);
    QCOMPARE(wrong, 0);
    for (int i = 0; i < kRequests; ++i) QCOMPARE(order[i], i);
    QVERIFY(session->alive && session->waiting.isEmpty());
    delete session;
    QTRY_COMPARE(Engine::ChildrenHeld(), 0);
    QTRY_COMPARE(Marked("KESK_TEST_MARK=" + value).size(), 0);
    QTRY_COMPARE(Descriptors(), descriptors);
    QCOMPARE(order.size(), kRequests);
  }
};

KESK_TEST(EngineFaultTest)
KESK_TEST(EngineLoadTest)

#include "EngineFaultTest.moc"
