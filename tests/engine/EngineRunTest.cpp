#include "EngineTestSupport.h"
#include "KeskTest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace EngineTestSupport;

namespace {

const QString kNoVerb =
    "the Kesk command line is not beside this window. Nothing was run, so there "
    "is no answer here";

}  // namespace

// One-shot verb runs against the stand-in, and the replies they give.
class EngineRunTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Engine::SetProjectRoot(QString());
    // A child left from the test before would spoil the exact counts checked later.
    QTRY_COMPARE(Engine::ChildrenHeld(), 0);
  }

  void sentence_data() {
    QTest::addColumn<bool>("ran");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("sentence");
    // The reason of a run that did not happen is passed on as it is, blanks included, and the
    // output and error text are ignored.
    QTest::newRow("not run: reason untrimmed") << false << -1 << "o"
                                               << "e"
                                               << " why \n"
                                               << " why \n";
    QTest::newRow("error text first") << true << 1 << "o"
                                      << "  e\n"
                                      << "r"
                                      << "e";
    // Error text of blanks alone counts as none, so the trimmed output is used even though err is
    // not empty.
    QTest::newRow("then output") << true << 0 << " o \n"
                                 << " \n"
                                 << ""
                                 << "o";
    QTest::newRow("nothing said") << true << 4 << "\n"
                                  << ""
                                  << ""
                                  << "the engine exited 4 and said nothing";
  }
  void sentence() {
    QFETCH(bool, ran);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(QString, reason);
    // The reply is filled by hand, so the choice of sentence is tested without a process.
    EngineReply reply;
    reply.ran = ran;
    reply.exitCode = exitCode;
    reply.out = out;
    reply.err = err;
    reply.reason = reason;
    QTEST(reply.sentence(), "sentence");
    QCOMPARE(EngineReply::NotShaped("doctor", "a JSON object"),
             QString("doctor answered with something that is not a JSON object"));
  }

  void answers_data() {
    QTest::addColumn<QList<QString>>("args");
    QTest::addColumn<bool>("json");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::addColumn<QByteArray>("exit");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("jsonShape");  // "", "object" or "array"
    const QByteArray unset;
    QTest::newRow("real verb, JSON object")
        << QList<QString>{"version"} << true << unset << unset << unset << 0
        << R"({"name":"Kesk stand-in engine","standin":true,"version":"0.1.0"})"
        << "object";
    QTest::newRow("readable verb") << QList<QString>{"version"} << false << unset << unset << unset << 0
                                   << "Kesk stand-in engine 0.1.0"
                                   << "";
    QTest::newRow("exit 3, silent") << QList<QString>{"standin", "x"} << true << unset << unset
                                    << QByteArray("3") << 3 << "the engine exited 3 and said nothing"
                                    << "";
    QTest::newRow("array passes the parse")
        << QList<QString>{"standin", "x"} << true << QByteArray("[1,2]\\n") << unset << QByteArray("0") << 0
        << "[1,2]"
        << "array";
    // Output is parsed only after exit 0. Here it is valid JSON, yet json stays null and the text
    // is still there in out.
    QTest::newRow("exit 1 with JSON is not parsed")
        << QList<QString>{"standin", "x"} << true << QByteArray(R"({"a":1})") << unset << QByteArray("1") << 1
        << R"({"a":1})"
        << "";
    QTest::newRow("error text wins") << QList<QString>{"standin", "x"} << false << QByteArray("partial")
                                     << QByteArray("  it broke\\n") << QByteArray("2") << 2 << "it broke"
                                     << "";
  }
  void answers() {
    QFETCH(QList<QString>, args);
    QFETCH(bool, json);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QFETCH(QByteArray, exit);
    Env env;
    if (!out.isNull()) env.Set("KESK_STANDIN_RUN_STDOUT", out);
    if (!err.isNull()) env.Set("KESK_STANDIN_RUN_STDERR", err);
    if (!exit.isNull()) env.Set("KESK_STANDIN_RUN_EXIT", exit);
    QObject owner;
    Replies replies;
    if (json)
      Engine::RunJsonAsync(&owner, args, replies.Catch(), 30000);
    else
      Engine::RunReadableAsync(&owner, args, replies.Catch(), 30000);
    // With an engine to run, the callback is not called inside the call itself; it needs the event
    // loop.
    QVERIFY(replies.got.isEmpty());
    QTRY_COMPARE(replies.got.size(), 1);
    const EngineReply reply = replies.got.first();
    QVERIFY(reply.ran);
    QTEST(reply.exitCode, "exitCode");
    QTEST(reply.sentence(), "sentence");
    // A run that exits has no reason set here, not even with exit code 2 or 3; its sentence comes
    // from the output or the code.
    QVERIFY(reply.reason.isEmpty());
    QVERIFY(!reply.stopped && !reply.ranOut);
    QFETCH(QString, jsonShape);
    QCOMPARE(reply.json.isObject(), jsonShape == "object");
    QCOMPARE(reply.json.isArray(), jsonShape == "array");
    QTRY_COMPARE(Engine::ChildrenHeld(), 0);
    // Looked at again once the child is let go, to show that its end brings no second reply.
    QCOMPARE(replies.got.size(), 1);
  }

  void notJson() {
    Env env{{"KESK_STANDIN_RUN_STDOUT", "hello\\n"}, {"KESK_STANDIN_RUN_STDERR", ""}};
    QObject owner;
    Replies replies;
    Engine::RunJsonAsync(&owner, {"standin", "x"}, replies.Catch(), 30000);
    QTRY_COMPARE(replies.got.size(), 1);
    const EngineReply reply = replies.got.first();
    QVERIFY(reply.ran);
    // The process ran and ended well, so ran stays true; -2 takes the place of its exit code to
    // mark an answer that could not be parsed.
    QCOMPARE(reply.exitCode, -2);
    QCOMPARE(reply.out, QString("hello\n"));
    QVERIFY(reply.json.isNull());
    QJsonParseError error;
    // The expected parser message is taken from Qt itself, so the test does not depend on its
    // wording.
    QJsonDocument::fromJson("hello\n", &error);
    QCOMPARE(reply.reason,
             QString("standin answered with something that is not JSON: %1").arg(error.errorString()));
    // What the engine wrote goes before the reason, so the parse error is seen only in reason.
    QCOMPARE(reply.sentence(), QString("hello"));
  }

  // A child asked for in the project folder and still waiting for its turn to start when
  // the folder is renamed begins in the folder under its new name, not in the one gone.
  void aChildWaitingToStartBeginsInTheRenamedFolder() {
    QTemporaryDir top;
    const QString from = top.filePath("From");
    const QString to = top.filePath("To");
    QVERIFY(QDir().mkpath(from));
    Engine::SetProjectRoot(from);
    Env env{{"KESK_STANDIN_RUN_ECHO", "1"}};
    QObject owner;
    Replies replies;
    Engine::RunJsonAsyncIn(&owner, from, {"doctor"}, replies.Catch(), 60000);
    // The turn's time for starting children spent, the ones asked next wait for a later turn.
    QElapsedTimer turn;
    turn.start();
    // No event is handled in this loop, so the 20 milliseconds all count against the current turn.
    while (turn.elapsed() < 20) {
    }
    constexpr int kWaiting = 3;
    for (int i = 0; i < kWaiting; ++i) Engine::RunJsonAsyncIn(&owner, from, {"doctor"}, replies.Catch(), 60000);
    // The rename and the call after it must come before the event loop runs again; otherwise the
    // waiting children could start in the old folder.
    QVERIFY(QDir().rename(from, to));
    Engine::ProjectRootMoved(from, to);
    QCOMPARE(Engine::ProjectRoot(), to);
    QTRY_COMPARE_WITH_TIMEOUT(replies.got.size(), kWaiting + 1, 120000);
    // The one started at once may name the folder as it was called when it began.
    int inRenamed = 0;
    for (const EngineReply& reply : replies.got) {
      QVERIFY2(reply.ran, qPrintable(reply.sentence()));
      // Output that is not JSON gives an empty object, whose cwd matches nothing and so is not
      // counted.
      if (QJsonDocument::fromJson(reply.out.toUtf8()).object().value("cwd").toString() == to) ++inRenamed;
    }
    // Four replies are expected, and three or four may name the new folder, depending on what the
    // first child saw.
    QVERIFY(inRenamed >= kWaiting);
  }

  // The arguments, folder and environment the child really got.
  void childSees() {
    // Two folders, so that a run in the project folder can be told from one given its own.
    QTemporaryDir root;
    QTemporaryDir other;
    Engine::SetProjectRoot(root.path());
    Env env{{"KESK_STANDIN_RUN_ECHO", "1"},
            {"NODE_OPTIONS", "--require /tmp/x.js"},
            {"NODE_EXTRA_CA_CERTS", "/etc/ca.pem"}};
    QObject owner;
    Replies replies;
    Engine::RunJsonAsync(&owner, {"cad", "build", "x.json"}, replies.Catch(), 30000);
    Engine::RunJsonAsyncIn(&owner, other.path(), {"doctor"}, replies.Catch(), 30000);
    // The empty folder means the project root, as the cwd checked below shows. The %1 in the key
    // must arrive unchanged, which it would not if the value were used as a pattern for
    // QString::arg.
    Engine::RunHandedAsync(&owner, QString(), {{"KESK_PRIVACY", "any"}, {"KESK_ASSIST_TEST_KEY", "k%1"}},
                           {"ask", "--stream"}, replies.Catch(), 30000);
    QTRY_COMPARE(replies.got.size(), 3);
    // The three children run side by side and may end in any order, so each reply is found by its
    // first argument. A run that failed is passed over, and a verb that is not found gives an
    // empty object, which fails the comparisons.
    auto seen = [&](const QString& first) {
      for (const EngineReply& reply : replies.got) {
        const QJsonObject echo =
            reply.ran ? QJsonDocument::fromJson(reply.out.toUtf8()).object() : QJsonObject();
        if (echo["args"].toArray().first().toString() == first) return echo;
      }
      return QJsonObject();
    };
    const QJsonObject build = seen("cad");
    // A JSON run adds --json after the caller's arguments; the handed run below gets exactly what
    // it was given.
    QCOMPARE(build["args"].toArray(), (QJsonArray{"cad", "build", "x.json", "--json"}));
    QCOMPARE(build["cwd"].toString(), root.path());
    // NODE_OPTIONS is set in this process but must not reach the child, while the certificate
    // setting must.
    QVERIFY(!build["env"].toObject().contains("NODE_OPTIONS"));
    QCOMPARE(build["env"]["NODE_EXTRA_CA_CERTS"].toString(), QString("/etc/ca.pem"));
    // The test sets no privacy for this run, so local comes from the link. A handed value takes
    // its place, as the last run shows.
    QCOMPARE(build["env"]["KESK_PRIVACY"].toString(), QString("local"));

    QCOMPARE(seen("doctor")["cwd"].toString(), other.path());

    const QJsonObject handed = seen("ask");
    QCOMPARE(handed["args"].toArray(), (QJsonArray{"ask", "--stream"}));
    QCOMPARE(handed["cwd"].toString(), root.path());
    QCOMPARE(handed["env"]["KESK_PRIVACY"].toString(), QString("any"));
    QCOMPARE(handed["env"]["KESK_ASSIST_TEST_KEY"].toString(), QString("k%1"));
  }

  // An engine that dies is said to have crashed; one killed from outside the window is
  // said to be killed, not crashed. Either names the run as it was asked.
  void crash_data() {
    QTest::addColumn<QByteArray>("how");
    QTest::addColumn<bool>("killed");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("abort") << QByteArray("abort") << false
                           << "the engine crashed while building the part, after 5 bytes of output; nothing it "
                              "had written so far is an answer";
    QTest::newRow("SIGKILL") << QByteArray("kill") << true
                             << "the engine was stopped from outside Kesk by a signal (SIGKILL) while building the "
                                "part, "
                                "after 5 bytes of output; nothing it had written so far is an answer";
  }
  void crash() {
    QFETCH(QByteArray, how);
    // The five bytes the sentences speak of are {"a": and no more; the \p after them is not
    // counted as output.
    Env env{{"KESK_STANDIN_RUN_STDOUT", "{\"a\":\\p"}, {"KESK_STANDIN_RUN_CRASH", how}};
    QObject owner;
    Replies replies;
    Engine::RunJsonAsync(&owner, {"cad", "build", "x.json"}, replies.Catch(), 30000);
    QTRY_COMPARE(replies.got.size(), 1);
    const EngineReply reply = replies.got.first();
    QVERIFY(!reply.ran);
    QCOMPARE(reply.exitCode, -1);
    // The partial output is not handed on, so it cannot be taken for an answer; only its size
    // appears in the sentence.
    QVERIFY(reply.out.isEmpty() && reply.err.isEmpty());
    QVERIFY(!reply.stopped && !reply.ranOut);
    QTEST(reply.killed, "killed");
    // The two flags exclude each other: SIGABRT gives crashed, SIGKILL from outside gives killed.
    QCOMPARE(reply.crashed, !reply.killed);
    QCOMPARE(reply.signal, reply.killed ? QString("SIGKILL") : QString("SIGABRT"));
    QTEST(reply.sentence(), "sentence");
  }

  void failedStart_data() {
    QTest::addColumn<bool>("script");
    QTest::newRow("script engine without node") << true;
    QTest::newRow("engine no longer executable") << false;
  }
  void failedStart() {
    QFETCH(bool, script);
    QTemporaryDir tree;
    const QString program = tree.filePath("a/b/c/bin");
    QVERIFY(QDir().mkpath(program));
    QString engine;
    if (script) {
      // This is three folders above bin, the farthest place where a script is still found.
      engine = tree.filePath("a/packages/cli/dist/index.js");
      QVERIFY(QDir().mkpath(QFileInfo(engine).path()));
    } else {
      engine = program + "/kesk";
    }
    QFile file(engine);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nexit 0\n");
    file.close();
    // Locate passes over a program without its execute bit, so the bit has to be there for the
    // first search.
    if (!script) QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ProgramFolder seam(program);
    // This call also fills the cache, which the second row relies on when it takes the execute bit
    // away afterwards.
    QCOMPARE(Engine::Locate(), engine);
    Env env;
    // PATH is cut down to a folder without node, so the script is found but has nothing to run it.
    if (script)
      env.Set("PATH", QFile::encodeName(tree.path()));
    else
      QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));  // the cache does not look again

    QObject owner;
    Replies replies;
    Engine::RunJsonAsync(&owner, {"doctor"}, replies.Catch(), 30000);
    // A failed start is told later through the event loop, unlike a missing engine, which is
    // answered inside the call.
    QVERIFY(replies.got.isEmpty());
    QTRY_COMPARE(replies.got.size(), 1);
    const EngineReply reply = replies.got.first();
    QVERIFY(!reply.ran);
    QVERIFY(!reply.stopped && !reply.ranOut);
    // For a script too, the sentence names the engine's path and not node. The system's own error
    // text follows and may vary, so it is only checked to be there.
    QVERIFY2(reply.reason.startsWith(QString("the engine at %1 did not start: ").arg(engine)),
             qPrintable(reply.reason));
    QVERIFY(reply.reason.size() > QString("the engine at %1 did not start: ").arg(engine).size());
    QTRY_COMPARE(Engine::ChildrenHeld(), 0);
    QCOMPARE(replies.got.size(), 1);
  }

  void timeOut() {
    Env env{{"KESK_STANDIN_RUN_SLEEP_MS", "30000"}};
    QObject owner;
    Replies replies;
    // The sentence gives whole seconds, rounded down: 1500 ms becomes 1.
    Engine::RunJsonAsync(&owner, {"cad", "build", "x.json"}, replies.Catch(), 1500);
    QTRY_COMPARE_WITH_TIMEOUT(replies.got.size(), 1, 30000);
    const EngineReply reply = replies.got.first();
    QVERIFY(!reply.ran);
    // ranOut is for the time limit, stopped is not, so a caller can tell the two apart.
    QVERIFY(reply.ranOut);
    QVERIFY(!reply.stopped);
    QCOMPARE(reply.sentence(), QString("the engine did not finish cad inside 1 seconds and was stopped"));
    QTRY_COMPARE(Engine::ChildrenHeld(), 0);
    QCOMPARE(replies.got.size(), 1);
  }

  void ownerDestroyedFirst() {
    Env env{{"KESK_STANDIN_RUN_SLEEP_MS", "30000"}};
    auto owner = std::make_unique<QObject>();
    Replies replies;
    Engine::RunJsonAsync(owner.get(), {"doctor"}, replies.Catch(), 60000);
    // Waits until the verb is running, so that the owner goes while a child is at work.
    QTRY_COMPARE(Engine::VerbsRunning(), 1);
    owner.reset();
    // The child would sleep for 30 seconds and this waits for only five, so reaching zero means
    // that it was ended early.
    QTRY_COMPARE(Engine::ChildrenHeld(), 0);
    QCOMPARE(Engine::VerbsRunning(), 0);
    QVERIFY(replies.got.isEmpty());
  }

  // Known before a child is made: no engine is answered inside the call.
  void noEngine() {
    QTemporaryDir empty;
    ProgramFolder seam(empty.path());
    QObject owner;
    Replies replies;
    Engine::RunJsonAsync(&owner, {"doctor"}, replies.Catch(), 0);
    // Compared without waiting: the callback has already been called when the call returns.
    QCOMPARE(replies.got.size(), 1);
    Engine::RunReadableAsync(&owner, {"version"}, replies.Catch(), 0);
    QCOMPARE(replies.got.size(), 2);
    const Engine::Running running =
        Engine::RunStreaming(&owner, {"standin", "stream"}, {}, replies.Catch(), 0);
    QCOMPARE(replies.got.size(), 3);
    // RunStreaming still returns a value when nothing was started; its child is null and Alive is
    // false.
    QVERIFY(!running.child);
    QVERIFY(!running.Alive());
    // The synchronous reply joins the three others, so the loop holds all four to the same
    // sentence.
    replies.got << Engine::Run({}, 30000);
    for (const EngineReply& reply : replies.got) {
      QVERIFY(!reply.ran);
      QCOMPARE(reply.sentence(), kNoVerb);
    }
    QCOMPARE(Engine::ChildrenHeld(), 0);
  }

  // Known before a child is made: a gone folder is posted, and dropped with its owner.
  void folderGone() {
    QString gone;
    {
      QTemporaryDir dir;
      // The folder is deleted when dir goes out of scope, which leaves a path that was real and is
      // now missing.
      gone = dir.path();
    }
    Engine::SetProjectRoot(gone);
    auto owner = std::make_unique<QObject>();
    Replies replies;
    Engine::RunJsonAsync(owner.get(), {"cad", "build", "x.json"}, replies.Catch(), 0);
    Engine::RunStreaming(owner.get(), {"cad", "stress", "s.json"}, {}, replies.Catch(), 0);
    // The synchronous call returns its refusal directly and does not deliver the two replies still
    // posted. Sentences name the verb without options or files: doctor --full is doctor, and cad
    // build x.json is cad build.
    QCOMPARE(Engine::RunJson({"doctor", "--full"}, 1000).reason,
             QString("doctor was not run: the folder it runs in, %1, is not there any more").arg(gone));
    QVERIFY(replies.got.isEmpty());
    QTRY_COMPARE(replies.got.size(), 2);
    QCOMPARE(replies.got[0].sentence(),
             QString("cad build was not run: the folder it runs in, %1, is not there any more").arg(gone));
    QCOMPARE(replies.got[1].sentence(),
             QString("cad stress was not run: the folder it runs in, %1, is not there any more").arg(gone));

    Engine::RunJsonAsync(owner.get(), {"cad", "build"}, replies.Catch(), 0);
    // The owner goes while its reply is still posted, so running the events must leave the count
    // at two.
    owner.reset();
    QCoreApplication::processEvents();
    QCOMPARE(replies.got.size(), 2);
    QCOMPARE(Engine::ChildrenHeld(), 0);
  }

  void synchronous() {
    const EngineReply json = Engine::RunJson({"version"}, 30000);
    QVERIFY(json.ran);
    QCOMPARE(json.exitCode, 0);
    QCOMPARE(json.json["name"].toString(), QString("Kesk stand-in engine"));
    // No waiting here: a synchronous run has let its child go by the time it returns.
    QCOMPARE(Engine::ChildrenHeld(), 0);

    Env env{{"KESK_STANDIN_RUN_SLEEP_MS", "30000"}};
    ShortWaits waits({5000, 5000, 500});
    const EngineReply late = Engine::Run({"cad", "build"}, 1200);
    QVERIFY(!late.ran);
    // Here a synchronous run differs from the asynchronous one: ranOut stays false after a
    // time-out, and only the reason tells. Its limit of 1200 ms is also given as 1 second.
    QVERIFY(!late.ranOut);
    QCOMPARE(late.reason, QString("the engine did not finish cad inside 1 seconds and was stopped"));
  }
};

KESK_TEST(EngineRunTest)
#include "EngineRunTest.moc"
