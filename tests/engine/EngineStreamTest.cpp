#include "EngineTestSupport.h"
#include "KeskTest.h"

#include <QtTest>

#include <memory>

using namespace EngineTestSupport;

// Streamed verb runs: lines handed out as the stand-in writes them, then one reply.
class EngineStreamTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before every data row. Waiting for the held children to reach 0 keeps a child of the
  // previous row out of this row's count.
  void init() {
    Engine::SetProjectRoot(QString());
    QTRY_COMPARE(Engine::ChildrenHeld(), 0);
  }

  void lines_data() {
    QTest::addColumn<bool>("onOut");
    QTest::addColumn<QList<QString>>("args");
    QTest::addColumn<QByteArray>("text");  // written on the line channel; empty: the verb's own lines
    QTest::addColumn<QList<QString>>("lines");
    const QList<QString> any{"standin", "x"};
    QTest::newRow("last line flushed at the end")
        << false << any << QByteArray("a\\nb") << QList<QString>{"a", "b"};
    QTest::newRow("carriage return kept")
        << false << any << QByteArray(" one\\r\\ntwo \\n") << QList<QString>{" one\r", "two "};
    // Five lines go in and two come out: empty, spaces only and a lone carriage return all count
    // as blank.
    QTest::newRow("blank lines skipped")
        << false << any << QByteArray("a\\n\\n   \\n\\r\\nb\\n") << QList<QString>{"a", "b"};
    QTest::newRow("line cut in pieces")
        << false << any << QByteArray("hal\\pf a line\\nrest\\n") << QList<QString>{"half a line", "rest"};
    // The cuts fall inside characters: c3|a9 and e2 82|ac. Decoding each piece by itself would
    // spoil both, so bytes must be joined before they become text.
    QTest::newRow("character cut in pieces")
        << false << any << QByteArray("caf\\xc3\\p\\xa9 \\xe2\\x82\\p\\xac\\n")
        << QList<QString>{QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac")};
    QTest::newRow("standard output") << true << any << QByteArray("x\\ny\\n") << QList<QString>{"x", "y"};
    QTest::newRow("streamed verb") << false << QList<QString>{"standin", "stream"} << QByteArray()
                                   << QList<QString>{"step 1 of 3", "step 2 of 3", "step 3 of 3"};
    QTest::newRow("streamed verb on standard output")
        << true << QList<QString>{"standin", "stream", "--stdout", "--count", "2"} << QByteArray()
        << QList<QString>{"step 1 of 2", "step 2 of 2"};
  }
  void lines() {
    QFETCH(bool, onOut);
    QFETCH(QList<QString>, args);
    QFETCH(QByteArray, text);
    Env env;
    if (!text.isEmpty()) env.Set(onOut ? "KESK_STANDIN_RUN_STDOUT" : "KESK_STANDIN_RUN_STDERR", text);
    QObject owner;
    QList<QString> got;
    Replies replies;
    const auto onLine = [&](const QString& line) { got << line; };
    const Engine::Running running =
        onOut ? Engine::RunStreamingOut(&owner, args, onLine, replies.Catch(), 30000)
              : Engine::RunStreaming(&owner, args, onLine, replies.Catch(), 30000);
    QVERIFY(running.child);
    QTRY_COMPARE(replies.got.size(), 1);
    QTEST(got, "lines");
    const EngineReply reply = replies.got.first();
    QVERIFY(reply.ran);
    QCOMPARE(reply.exitCode, 0);
    QVERIFY(reply.reason.isEmpty());
    QVERIFY((onOut ? reply.out : reply.err).isEmpty());  // lines handed out are not repeated
    // The reply may come before the child object is let go, hence a wait and not a plain check.
    QTRY_VERIFY(!running.child);
  }

  void failedExitKeepsItsText_data() {
    QTest::addColumn<bool>("onOut");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("lines on standard error") << false << ""
                                             << "e1\ne2\n"
                                             << "e1\ne2";
    // Only standard output is streamed here, yet after a failing exit its text is still in the
    // reply, and the sentence is taken from standard error.
    QTest::newRow("lines on standard output") << true << "progress\nlast"
                                              << "failure\n"
                                              << "failure";
  }
  void failedExitKeepsItsText() {
    QFETCH(bool, onOut);
    Env env{{"KESK_STANDIN_RUN_EXIT", onOut ? "1" : "2"}};
    if (onOut) {
      env.Set("KESK_STANDIN_RUN_STDOUT", "progress\\nlast");
      env.Set("KESK_STANDIN_RUN_STDERR", "failure\\n");
    } else {
      env.Set("KESK_STANDIN_RUN_STDERR", "e1\\ne2\\n");
    }
    QObject owner;
    Replies replies;
    int lines = 0;
    const auto onLine = [&](const QString&) { ++lines; };
    if (onOut)
      Engine::RunStreamingOut(&owner, {"media", "clip.mp4"}, onLine, replies.Catch(), 0);
    else
      Engine::RunStreaming(&owner, {"media", "clip.mp4"}, onLine, replies.Catch(), 0);
    QTRY_COMPARE(replies.got.size(), 1);
    // Two in both rows: "last" counts without a line feed, and "failure" is not handed out because
    // it is on the other channel.
    QCOMPARE(lines, 2);
    const EngineReply reply = replies.got.first();
    QVERIFY(reply.ran);
    QCOMPARE(reply.exitCode, onOut ? 1 : 2);
    QTEST(reply.out, "out");
    QTEST(reply.err, "err");
    QTEST(reply.sentence(), "sentence");
  }

  void endedByTheWindow_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<bool>("ranOut");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("stopped") << "stop" << true << false
                             << "standin was stopped by this window before it finished";
    // The 1900 ms limit is told as 1 second: whole seconds are cut down, not rounded.
    QTest::newRow("time-out") << "clock" << false << true
                              << "this window gave up on standin after 1 seconds and stopped it";
    QTest::newRow("killed") << "kill" << false << false
                            << "the engine was stopped from outside Kesk by a signal (SIGKILL) while running standin "
                               "stream";
    QTest::newRow("crash") << "abort" << false << false << "the engine crashed while running standin stream";
  }
  void endedByTheWindow() {
    QFETCH(QString, how);
    Env env;
    if (how == "kill" || how == "abort") env.Set("KESK_STANDIN_RUN_CRASH", how.toUtf8());
    QObject owner;
    Replies replies;
    int lines = 0;
    // A limit of 0 must not end the run by the clock, as the other three rows expect ranOut to be
    // false.
    Engine::Running running = Engine::RunStreaming(
        &owner, {"standin", "stream", "--count", "1000", "--every", "20"}, [&](const QString&) { ++lines; },
        replies.Catch(), how == "clock" ? 1900 : 0);
    if (how == "stop") {
      // A first line proves that the child is running, so the stop meets a live process.
      QTRY_VERIFY(lines > 0);
      running.Stop();
    }
    QTRY_COMPARE_WITH_TIMEOUT(replies.got.size(), 1, 30000);
    const EngineReply reply = replies.got.first();
    QVERIFY(!reply.ran);
    QCOMPARE(reply.exitCode, -1);
    QTEST(reply.stopped, "stopped");
    QTEST(reply.ranOut, "ranOut");
    QTEST(reply.sentence(), "sentence");
    QVERIFY(!running.Alive());
    QTRY_COMPARE(Engine::ChildrenHeld(), 0);
    // Checked again once the child is gone, so that a second reply sent during the clean-up would
    // show.
    QCOMPARE(replies.got.size(), 1);
  }

  void ownerDestroyedFirst() {
    auto owner = std::make_unique<QObject>();
    Replies replies;
    int lines = 0;
    const Engine::Running running = Engine::RunStreaming(
        owner.get(), {"standin", "stream", "--count", "1000", "--every", "20"},
        [&](const QString&) { ++lines; }, replies.Catch(), 0);
    QTRY_VERIFY(lines > 0);
    // Read now, because the child pointer is null once the owner's deletion has ended the run.
    const qint64 pid = running.child->processId();
    owner.reset();
    const int seen = lines;
    QTRY_VERIFY(!running.child);
    QTRY_VERIFY(Gone(pid));
    // Delivers whatever is still queued, so a late line or reply would be seen by the checks
    // below.
    QCoreApplication::processEvents();
    QCOMPARE(lines, seen);
    QVERIFY(replies.got.isEmpty());
  }
};

KESK_TEST(EngineStreamTest)
#include "EngineStreamTest.moc"
