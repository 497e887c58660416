#include "EngineTestSupport.h"
#include "KeskTest.h"

#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "engine/EngineSession.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <map>
#include <memory>

using namespace EngineTestSupport;

namespace {

// The second word also names the session in its messages: idleStopThatEnds() builds "the sketch
// session had ..." from args[1].
const QList<QString> kSketch{"cad", "sketch", "--session"};
// Compared whole in two tests, so a failed opening and a failed revival must give the very same
// text.
const QString kNoEngine =
    "the Kesk command line is not beside this window. No session was opened";

// Sets stand-in behaviour variables for one test and takes them away again.
class StandinEnv {
 public:
  // A child receives its environment when it starts, so build this object before the session is
  // opened.
  StandinEnv(std::initializer_list<std::pair<const char*, QByteArray>> values) {
    for (const auto& [name, value] : values) Set(name, value);
  }
  // Also runs when a failed QVERIFY returns early from the test, so the variables do not reach the
  // next one.
  ~StandinEnv() { Drop(); }
  // Takes the values away now, for the children started from here on.
  void Drop() {
    // The names stay in the list, so the destructor unsets them a second time after an early
    // Drop(); for a variable already gone that does nothing.
    for (const QByteArray& name : names) qunsetenv(name.constData());
  }
  void Set(const char* name, const QByteArray& value) {
    // The list makes its own copy of the name. endings() passes a pointer into a temporary that is
    // gone once the call is over.
    names << name;
    qputenv(name, value);
  }

 private:
  QList<QByteArray> names;
};

// Opens a session and turns the event loop until Ready, for at most two minutes. The ready object
// is looked at first because a spy cannot see a signal sent before it was attached. A timeout is
// not reported: the session comes back with an empty ready object, so a caller that depends on it
// must check. With a null owner the caller has to delete the session.
EngineSession* OpenReady(QObject* owner, const QList<QString>& args) {
  EngineSession* session = Engine::OpenSession(owner, args);
  if (session->alive && session->ready.isEmpty()) QSignalSpy(session, &EngineSession::Ready).wait(120000);
  return session;
}

}  // namespace

// The JSON-lines protocol against the stand-in: ready line, ids, answers, endings.
class EngineSessionTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before every test function and every data row, which undoes the missing
  // folder that folderGoneAtOpening() sets.
  void init() { Engine::SetProjectRoot(QString()); }

  void requestsHeldUntilReadyAreWrittenInOrder() {
    // The delay gives the time checks at the end something to measure.
    StandinEnv env{{"KESK_STANDIN_READY_MS", "300"}};
    QObject owner;
    EngineSession* session = Engine::OpenSession(&owner, kPart);
    QVERIFY(session->alive);
    QVERIFY(session->child);
    Heard load, spec;
    // The caller's own "id" must give way to the session's.
    session->Ask(QJsonObject{{"op", "part.load"}, {"spec", QJsonObject{{"name", "box"}}}, {"id", 99}},
                 load.Callback());
    session->Ask(Op("part.spec"), spec.Callback());
    // A request sits in both lists at first. It leaves held when it is written to the child and
    // waiting when its answer has come.
    QCOMPARE(session->held.size(), 2);
    QCOMPARE(session->waiting.size(), 2);
    // Looked at from inside the Ready signal: by then the held requests must already be written,
    // not merely be about to be. A write time above zero shows that the list was not just emptied.
    bool writtenBeforeReady = false;
    connect(session, &EngineSession::Ready, this,
            [&] { writtenBeforeReady = session->held.isEmpty() && session->lastWriteNs > 0; });

    // Waiting for the second answer is enough, because the load was written first and must have
    // been answered by now.
    QTRY_COMPARE_WITH_TIMEOUT(spec.answers.size(), 1, 30000);
    QVERIFY(writtenBeforeReady);
    QCOMPARE(load.answers.size(), 1);
    QVERIFY(load.answers[0].done);
    QVERIFY(load.answers[0].alive);
    // Timed from the ask, so the stand-in's slow start counts.
    QVERIFY2(load.answers[0].ms >= 290, qPrintable(QString::number(load.answers[0].ms)));
    // part.spec sees the loaded part only when the load went first.
    QCOMPARE(spec.answers[0].answer.value("spec").toObject(), (QJsonObject{{"name", "box"}}));
    // Ids start at 1, so two requests leave the counter at 3. The caller's 99 neither went out as
    // the id nor moved the counter.
    QCOMPARE(session->nextId, 3);
    QVERIFY(session->waiting.isEmpty());
    QCOMPARE(session->EngineNamed(), QString("Kesk stand-in engine"));
    // The full delay must show here, while the load, asked a moment after the opening, need only
    // have waited 290 ms of it.
    QVERIFY(session->StartedMs() >= 300);
  }

  // The columns done, answer, reason and alive describe what the first request is told. The column
  // ended is the session's own reason, and an empty one means the session lives on.
  void answerLines_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("alive");
    QTest::addColumn<QString>("ended");

    // Expected wherever a line lacks a true "alive" and brings no "stopped" text either.
    const QString noReason = "the session said it is no longer alive and gave no reason";
    QTest::newRow("done") << QByteArray(R"({"id":1,"alive":true,"done":{"volumeMm3":8}})") << true
                          << QJsonObject{{"volumeMm3", 8}} << "" << true << "";
    QTest::newRow("refusal loses its prefix")
        << QByteArray(R"({"id":1,"alive":true,"stopped":"the part session refused that: no face 7"})")
        << false << QJsonObject() << "no face 7" << true << "";
    // The prefix is matched letter for letter, so a capital T is enough to keep the whole text.
    QTest::newRow("other text kept whole")
        << QByteArray(R"({"id":1,"alive":true,"stopped":"The part session refused that: no face 7"})")
        << false << QJsonObject() << "The part session refused that: no face 7" << true << "";
    // Only the answer loses the prefix; the session keeps the full sentence as the reason it
    // ended.
    QTest::newRow("not alive with a reason")
        << QByteArray(R"({"id":1,"alive":false,"stopped":"the part session refused that: out of memory"})")
        << false << QJsonObject() << "out of memory" << false
        << "the part session refused that: out of memory";
    // A missing "alive" counts as not alive. The finished work is still delivered to its caller,
    // and then the session ends.
    QTest::newRow("done without alive")
        << QByteArray(R"({"id":1,"done":{}})") << true << QJsonObject() << "" << false << noReason;
    // Only the JSON value true counts as alive, so the text "yes" ends the session. With no id to
    // match, the waiting requests are told the reason for the ending.
    QTest::newRow("not alive, no id, no reason")
        << QByteArray(R"({"alive":"yes"})") << false << QJsonObject() << noReason << false << noReason;
    QTest::newRow("spaces and carriage return")
        << QByteArray("  {\"id\":1,\"alive\":true,\"done\":{\"a\":1}}\r") << true << QJsonObject{{"a", 1}}
        << "" << true << "";
    // Blank lines are skipped, id 7 belongs to nobody and "1" is a text, not a number. 1.9 is cut
    // to 1, so request 1 gets {"a":2}. The last line then finds nobody waiting under id 1 and is
    // dropped.
    QTest::newRow("blank lines and strangers' ids")
        << QByteArray(
               "\n   \n{\"id\":7,\"alive\":true,\"done\":{}}\n{\"id\":\"1\",\"alive\":true,\"done\":{}}\n"
               "{\"id\":1.9,\"alive\":true,\"done\":{\"a\":2}}\n{\"id\":1,\"alive\":true,\"done\":{}}")
        << true << QJsonObject{{"a", 2}} << "" << true << "";
    // Read as text reads them: blanks of text at the ends taken off, a byte that is not
    // UTF-8 a replacement character.
    QTest::newRow("blanks of text at the ends")
        << QByteArray("\xc2\xa0{\"id\":1,\"alive\":true,\"done\":{\"a\":3}}\xe3\x80\x80") << true
        << QJsonObject{{"a", 3}} << "" << true << "";
    // The bytes EF BF BD in the expected text are the replacement character U+FFFD. In both
    // literals the y ends the hex escape, since it is not a hex digit.
    QTest::newRow("a byte that is not UTF-8")
        << QByteArray("{\"id\":1,\"alive\":true,\"done\":{\"a\":\"x\xffy\"}}") << true
        << QJsonObject{{"a", QString::fromUtf8("x\xef\xbf\xbdy")}} << "" << true << "";
    // Longer than what follows it in the same read, so the line leaves the buffer whole.
    const QString pad(100000, 'p');
    QTest::newRow("a long line") << "{\"id\":1,\"alive\":true,\"done\":{\"pad\":\"" + pad.toLatin1() + "\"}}"
                                 << true << QJsonObject{{"pad", pad}} << "" << true << "";
    // 17 characters of text and 183 of padding make 200. The message quotes the first 160 of them,
    // so 143 of the k's remain.
    const QByteArray long200 = QByteArray("the kernel says: ") + QByteArray(183, 'k');
    const QString notJson =
        "the session answered with a line that is not JSON: " + QString::fromUtf8(long200.left(160));
    QTest::newRow("not JSON") << long200 << false << QJsonObject() << notJson << false << notJson;
    // Valid JSON, but not an object, so it is treated like a line that cannot be parsed and ends
    // the session.
    QTest::newRow("an array") << QByteArray("[1,2]") << false << QJsonObject()
                              << "the session answered with a line that is not JSON: [1,2]" << false
                              << "the session answered with a line that is not JSON: [1,2]";
    // Once the session is ready, a ready line is read like any other answer. It has no "alive",
    // and that ends the session.
    QTest::newRow("a second ready line")
        << QByteArray(R"({"ready":true})") << false << QJsonObject() << noReason << false << noReason;
  }

  // The stand-in puts `line` in place of its answer to request 1, then answers request 2.
  void answerLines() {
    QFETCH(QByteArray, line);
    QFETCH(bool, done);
    QFETCH(QJsonObject, answer);
    QFETCH(QString, reason);
    QFETCH(bool, alive);
    QFETCH(QString, ended);
    StandinEnv env{{"KESK_STANDIN_FIRST_ANSWER", line}};
    QObject owner;
    EngineSession* session = Engine::OpenSession(&owner, kPart);
    // Attached before the event loop turns, so an ending caused by the child's output cannot be
    // missed.
    QSignalSpy endedSpy(session, &EngineSession::Ended);
    Heard first, second;
    session->Ask(Op("part.spec"), first.Callback());
    session->Ask(Op("part.spec"), second.Callback());
    // The second request is answered either way, by the child or by the ending, so this wait suits
    // every row.
    QTRY_COMPARE_WITH_TIMEOUT(second.answers.size(), 1, 30000);

    // Exactly one call, even where several lines carry id 1.
    QCOMPARE(first.answers.size(), 1);
    const EngineSession::Answer& got = first.answers[0];
    QCOMPARE(got.done, done);
    QCOMPARE(got.answer, answer);
    QCOMPARE(got.reason, reason);
    QCOMPARE(got.alive, alive);
    QCOMPARE(session->alive, ended.isEmpty());
    QCOMPARE(session->reason, ended);
    if (ended.isEmpty()) {
      QVERIFY(second.answers[0].done);
      QCOMPARE(endedSpy.count(), 0);
    } else {
      QCOMPARE(second.answers[0].reason, ended);
      QVERIFY(!second.answers[0].alive);
      // The child never answered this request, so its time is zero rather than the time it spent
      // waiting.
      QCOMPARE(second.answers[0].ms, 0.0);
      QCOMPARE(endedSpy.count(), 1);
      QCOMPARE(endedSpy[0][0].toString(), ended);
    }
  }

  void answersComeInAnyOrder() {
    StandinEnv env{{"KESK_STANDIN_REVERSE", "3"}};
    QObject owner;
    EngineSession* session = Engine::OpenSession(&owner, kSketch);
    QStringList order;
    // The name is captured by value because the loop variable is gone long before the answers
    // arrive.
    for (const QString name : {"a", "b", "c"})
      session->Ask(QJsonObject{{"op", "sketch.solve"}, {"sketch", name}}, [&order, name](const auto& answer) {
        order << name + "=" + answer.answer.value("sketch").toString();
      });
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), 3, 30000);
    QCOMPARE(order, (QStringList{"c=c", "b=b", "a=a"}));
    QVERIFY(session->alive);
  }

  // A character whose bytes arrive in two reads still reaches the answer whole.
  void characterSplitBetweenReads() {
    StandinEnv env{{"KESK_STANDIN_SPLIT_MS", "100"}};
    QObject owner;
    EngineSession* session = Engine::OpenSession(&owner, kPart);
    // The ø, the dash and the ü each take more than one byte in UTF-8. Decoding each read on its
    // own would turn the halves into replacement characters, so bytes must be gathered until the
    // line is complete.
    const QJsonObject spec{{"name", QString::fromUtf8("Zahnrad ø40 – ü")}};
    Heard load, read;
    session->Ask(QJsonObject{{"op", "part.load"}, {"spec", spec}}, load.Callback());
    session->Ask(Op("part.spec"), read.Callback());
    QTRY_COMPARE_WITH_TIMEOUT(read.answers.size(), 1, 30000);
    QCOMPARE(read.answers[0].answer.value("spec").toObject(), spec);
  }

  // Settings are written NAME=value. The column readies counts the Ready signals expected, and
  // childExits says whether the test also waits for the child to go.
  void endings_data() {
    QTest::addColumn<QByteArrayList>("settings");
    QTest::addColumn<QString>("ended");
    QTest::addColumn<int>("readies");
    QTest::addColumn<bool>("childExits");

    const QString exited3 = "the session's process exited 3 without saying why";
    const QByteArray refuse = "KESK_STANDIN_REFUSE=the part session found no kernel licence";
    QTest::newRow("second ready line")
        << QByteArrayList{"KESK_STANDIN_SECOND_READY=1"}
        << "the session said it is no longer alive and gave no reason" << 1 << false;
    QTest::newRow("exit before ready") << QByteArrayList{"KESK_STANDIN_EXIT=before"} << exited3 << 0 << true;
    QTest::newRow("exit after ready") << QByteArrayList{"KESK_STANDIN_EXIT=after"} << exited3 << 1 << true;
    QTest::newRow("refuses to get ready")
        << QByteArrayList{refuse} << "the part session found no kernel licence" << 0 << true;
    // The refusal has already ended the session, so the ready line that follows must not raise
    // Ready: the count stays at 0.
    QTest::newRow("refuses, then says ready too late")
        << QByteArrayList{refuse, "KESK_STANDIN_SECOND_READY=1"} << "the part session found no kernel licence"
        << 0 << true;
    // A death by signal is told apart from an exit code, and the message names the signal.
    QTest::newRow("crash") << QByteArrayList{"KESK_STANDIN_CRASH=1"}
                           << "the engine was stopped from outside Kesk by a signal (SIGKILL)" << 1 << true;
  }

  void endings() {
    QFETCH(QByteArrayList, settings);
    QFETCH(QString, ended);
    QFETCH(int, readies);
    QFETCH(bool, childExits);
    StandinEnv env{};
    for (const QByteArray& setting : settings) {
      // Split at the first equals sign, so a value may contain more of them.
      const qsizetype equals = setting.indexOf('=');
      env.Set(setting.left(equals).constData(), setting.mid(equals + 1));
    }
    QObject owner;
    EngineSession* session = Engine::OpenSession(&owner, kPart);
    QSignalSpy readySpy(session, &EngineSession::Ready);
    QSignalSpy endedSpy(session, &EngineSession::Ended);
    Heard asked;
    session->Ask(Op("part.spec"), asked.Callback());
    QTRY_COMPARE_WITH_TIMEOUT(endedSpy.count(), 1, 30000);
    QCOMPARE(endedSpy[0][0].toString(), ended);
    QCOMPARE(readySpy.count(), readies);
    QCOMPARE(asked.answers.size(), 1);
    QCOMPARE(asked.answers[0].reason, ended);
    QVERIFY(!asked.answers[0].alive && !asked.answers[0].done);
    QVERIFY(!session->alive);
    QVERIFY(session->waiting.isEmpty() && session->held.isEmpty());

    // An ended session answers on the next turn of the event loop, never inside Ask.
    Heard late;
    // Kept to show that a request to an ended session uses up no id.
    const qint64 next = session->nextId;
    session->Ask(Op("part.spec"), late.Callback());
    QCOMPARE(late.answers.size(), 0);
    QTRY_COMPARE(late.answers.size(), 1);
    QCOMPARE(late.answers[0].reason, ended);
    QCOMPARE(session->nextId, next);
    // One more turn of the loop would bring out a second call of the same callback.
    QCoreApplication::processEvents();
    QCOMPARE(late.answers.size(), 1);
    QCOMPARE(endedSpy.count(), 1);
    // Whatever the child still says after the end changes nothing.
    if (childExits) QTRY_VERIFY_WITH_TIMEOUT(!session->child, 30000);
    QCOMPARE(readySpy.count(), readies);
    QCOMPARE(endedSpy.count(), 1);
  }

  // Before the session is ready, "ready" must be the JSON value true and "stopped" must be a text.
  // Any other object gets the general reason checked below.
  void firstLineThatIsNotReady_data() {
    QTest::addColumn<QString>("line");
    QTest::newRow("no ready member") << R"({"engine":"kesk"})";
    QTest::newRow("ready as text") << R"({"ready":"true"})";
    QTest::newRow("stopped not a text") << R"({"stopped":5})";
  }

  void firstLineThatIsNotReady() {
    QFETCH(QString, line);
    // No child is started here: the request is held because the session is not ready, and the line
    // is handed straight to the parser.
    EngineSession session(nullptr);
    QSignalSpy readySpy(&session, &EngineSession::Ready);
    QSignalSpy endedSpy(&session, &EngineSession::Ended);
    Heard asked;
    session.Ask(Op("part.spec"), asked.Callback());
    // The ending happens inside this call, so the checks below need no event loop.
    session.Line(line);
    QCOMPARE(readySpy.count(), 0);
    QCOMPARE(endedSpy.count(), 1);
    QCOMPARE(session.reason, QString("the session did not say it was ready"));
    QCOMPARE(asked.answers.size(), 1);
    QCOMPARE(asked.answers[0].reason, session.reason);
    QVERIFY(session.held.isEmpty());
  }

  void failedStart() {
    QTemporaryDir temp;
    QObject owner;
    // Built by hand because OpenSession looks for the folder itself and would end the session
    // before any start was tried.
    EngineSession* session = new EngineSession(&owner);
    session->args = kPart;
    session->folder = temp.path() + "/not-there";
    QSignalSpy endedSpy(session, &EngineSession::Ended);
    // True means only that a start was attempted. The failure arrives later, through the event
    // loop.
    QVERIFY(session->StartChild());
    Heard asked;
    session->Ask(Op("part.spec"), asked.Callback());
    QTRY_COMPARE_WITH_TIMEOUT(endedSpy.count(), 1, 30000);
    const QString start = QString("the engine at %1 did not start: ").arg(Engine::Locate());
    // The text after the colon varies with the system, so it is only required not to be empty.
    QVERIFY2(session->reason.startsWith(start) && session->reason.size() > start.size(),
             qPrintable(session->reason));
    QCOMPARE(asked.answers.size(), 1);
    QCOMPARE(asked.answers[0].reason, session->reason);
  }

  // A session that fails at opening is still returned, already ended and without a child. The
  // caller learns of it from alive and reason, or from the answer to a later request.
  void folderGoneAtOpening() {
    QTemporaryDir temp;
    const QString gone = temp.path() + "/gone";
    Engine::SetProjectRoot(gone);
    QObject owner;
    EngineSession* session = Engine::OpenSession(&owner, kPart);
    QSignalSpy readySpy(session, &EngineSession::Ready);
    QSignalSpy endedSpy(session, &EngineSession::Ended);
    QVERIFY(!session->alive);
    QCOMPARE(session->reason,
             QString("cad part was not run: the folder it runs in, %1, is not there any more").arg(gone));
    QVERIFY(!session->child);

    Heard asked, dropped;
    session->Ask(Op("part.spec"), asked.Callback());
    QCOMPARE(asked.answers.size(), 0);
    QTRY_COMPARE(asked.answers.size(), 1);
    QCOMPARE(asked.answers[0].reason, session->reason);
    QCOMPARE(asked.answers[0].ms, 0.0);
    // The spies were attached after the opening, so this shows that no signal comes late, not even
    // when the request is answered.
    QCOMPARE(readySpy.count() + endedSpy.count(), 0);

    // An answer waiting for the event loop dies with the session.
    session->Ask(Op("part.spec"), dropped.Callback());
    // Deleting the session takes it off its owner's list of children, so the owner does not delete
    // it again.
    delete session;
    QCoreApplication::processEvents();
    QCOMPARE(dropped.answers.size(), 0);
  }

  void noEngineAtOpening() {
    QTemporaryDir empty;
    Engine::Internal::SetProgramFolder(empty.path());
    QObject owner;
    EngineSession* session = Engine::OpenSession(&owner, kPart);
    // Put back before the first check, because a failed check returns at once and would leave the
    // empty folder in force for later tests.
    Engine::Internal::SetProgramFolder(QString());
    QSignalSpy readySpy(session, &EngineSession::Ready);
    QSignalSpy endedSpy(session, &EngineSession::Ended);
    QVERIFY(!session->alive);
    QCOMPARE(session->reason, kNoEngine);
    QVERIFY(!session->child);
    Heard asked;
    session->Ask(Op("part.spec"), asked.Callback());
    QCOMPARE(asked.answers.size(), 0);
    QTRY_COMPARE(asked.answers.size(), 1);
    QCOMPARE(asked.answers[0].reason, kNoEngine);
    QVERIFY(!asked.answers[0].alive && !asked.answers[0].done);
    QCOMPARE(readySpy.count() + endedSpy.count(), 0);
  }

  // Real process ids are known only at run time, so a row holds a key that kernelPid() looks up in
  // its map. To kill(), 0 means the caller's own process group and 1 is init, so neither may pass
  // for a kernel.
  void kernelPid_data() {
    QTest::addColumn<QString>("pid");
    QTest::addColumn<bool>("kept");
    QTest::newRow("its own kernel") << "kernel" << true;
    QTest::newRow("zero") << "0" << false;
    QTest::newRow("init") << "1" << false;
    QTest::newRow("the window") << "window" << false;
    QTest::newRow("the session's child itself") << "child" << false;
    QTest::newRow("another session's kernel") << "stranger" << false;
    QTest::newRow("a text") << "text" << false;
    QTest::newRow("far too large") << "huge" << false;
  }

  void kernelPid() {
    QFETCH(QString, pid);
    QFETCH(bool, kept);
    QObject owner;
    EngineSession* session = OpenReady(&owner, kPart);
    // Gives the "stranger" row a living process that really is a kernel, only not this session's.
    EngineSession* other = OpenReady(&owner, kPart);
    QVERIFY(!session->ready.isEmpty() && !other->ready.isEmpty());
    const qint64 kernel = session->KernelPid();
    QVERIFY(kernel > 1);
    QCOMPARE(kernel, qint64(session->ready.value("pid").toDouble()));
    QVERIFY(!Gone(kernel));

    // The "text" row carries the right number as a string, so its type alone makes it refused.
    // 1e300 does not fit in a qint64, so the range must be checked before the number is converted.
    const std::map<QString, QJsonValue> values{{"kernel", double(kernel)},
                                               {"0", 0},
                                               {"1", 1},
                                               {"window", double(QCoreApplication::applicationPid())},
                                               {"child", double(session->child->processId())},
                                               {"stranger", double(other->KernelPid())},
                                               {"text", QString::number(kernel)},
                                               {"huge", 1e300}};
    // KernelPid works from the ready object on each call, so changing the object changes the
    // result. A pid that is refused comes back as 0.
    session->ready.insert("pid", values.at(pid));
    QCOMPARE(session->KernelPid(), kept ? kernel : qint64(0));
  }
};

// Keep-alive, the idle pause and revival, stop, abandon and destruction.
class EngineSessionLifeTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::SetProjectRoot(QString()); }

  // The period is a quarter of the time in whole numbers, but never below 1: 100000 gives 25000, 8
  // gives 2, 5 gives 1 and 0 is raised to 1. A QTimer with an interval of 0 would fire on every
  // turn of the event loop.
  void keepAlivePeriod_data() {
    QTest::addColumn<int>("ms");
    QTest::addColumn<int>("period");
    QTest::newRow("designed") << 100000 << 25000;
    QTest::newRow("eight") << 8 << 2;
    QTest::newRow("below eight") << 5 << 1;
    QTest::newRow("zero") << 0 << 1;
  }

  void keepAlivePeriod() {
    QFETCH(int, ms);
    QFETCH(int, period);
    // The timer is set and started even though this session has no child.
    EngineSession session(nullptr);
    session.KeepAlive(Op("part.spec"), ms);
    QCOMPARE(session.keepAliveTimer->interval(), period);
    QCOMPARE(session.keepAliveMs, ms);
    QVERIFY(session.keepAliveTimer->isActive());
  }

  void keepAliveGoesOnlyWhenReady() {
    StandinEnv env{{"KESK_STANDIN_READY_MS", "300"}};
    QObject owner;
    EngineSession* session = Engine::OpenSession(&owner, kPart);
    // 40 ms gives a period of 10 ms, so the timer fires many times during the 300 ms before Ready,
    // and none of those may send anything.
    session->KeepAlive(Op("part.spec"), 40);
    // Starts at -1 so that a Ready signal that never came is not mistaken for zero keep-alives
    // sent.
    int sentBeforeReady = -1;
    connect(session, &EngineSession::Ready, this, [&] { sentBeforeReady = session->keepAlivesSent; });
    QTRY_VERIFY_WITH_TIMEOUT(session->keepAlivesSent >= 2, 30000);
    QCOMPARE(sentBeforeReady, 0);
    // Every keep-alive takes an id like any request, so two of them move the counter from 1 to at
    // least 3.
    QVERIFY(session->nextId >= 3);
    QVERIFY(session->alive);
  }

  // Follows one session through two children: load, idle stop, then a request that starts a new
  // kernel. The caller sees one unbroken session, because the part is loaded again before its
  // request is sent.
  void idlePauseAndRevival() {
    // The first kernel idles only after the load, however late the load reaches it.
    StandinEnv env{{"KESK_STANDIN_IDLE_MS", "300"}, {"KESK_STANDIN_IDLE_AFTER", "1"}};
    QObject owner;
    EngineSession* session = Engine::OpenSession(&owner, kPart);
    const QJsonObject spec{{"name", "bracket"}};
    int revived = 0;
    session->ReviveAfterIdle([&] {
      ++revived;
      return QJsonObject{{"op", "part.load"}, {"spec", spec}};
    });
    QSignalSpy readySpy(session, &EngineSession::Ready);
    QSignalSpy endedSpy(session, &EngineSession::Ended);
    // Taken as the child says it is ready: once the load is answered, the kernel may be
    // let go for idleness at any moment, and the child with it.
    qint64 firstPid = 0;
    // Ready is raised again by the revived child, and the check for 0 keeps the first pid from
    // being overwritten.
    connect(session, &EngineSession::Ready, this, [&] {
      if (firstPid == 0 && session->child) firstPid = session->child->processId();
    });
    Heard load;
    session->Ask(QJsonObject{{"op", "part.load"}, {"spec", spec}}, load.Callback());
    QTRY_COMPARE_WITH_TIMEOUT(load.answers.size(), 1, 30000);
    QVERIFY(firstPid > 1);

    QTRY_VERIFY_WITH_TIMEOUT(session->idleStopped, 30000);
    // The revived kernel keeps its usual idle time, so that it cannot idle again before
    // what is read of it below.
    env.Drop();
    // A pause is not an ending: the session stays alive and Ended stays silent, while the child,
    // its ready object and with it the kernel pid are gone.
    QVERIFY(session->alive);
    QVERIFY(session->ready.isEmpty());
    QVERIFY(!session->child);
    QCOMPARE(session->KernelPid(), qint64(0));
    QCOMPARE(endedSpy.count(), 0);
    QTRY_VERIFY(Gone(firstPid));

    Heard read;
    session->Ask(Op("part.spec"), read.Callback());
    // Ask does the revival itself: the function has been called and the new child started before
    // Ask returns.
    QCOMPARE(revived, 1);
    QVERIFY(session->child);
    // The load took id 1. The revive request is put in front with id 2 and the caller's own
    // request follows with id 3, which leaves the counter at 4.
    QCOMPARE(session->held.size(), 2);
    QCOMPARE(session->held[0].first.value("op").toString(), QString("part.load"));
    QCOMPARE(session->held[0].second, qint64(2));
    QCOMPARE(session->held[1].second, qint64(3));
    QTRY_COMPARE_WITH_TIMEOUT(read.answers.size(), 1, 30000);
    // The new kernel knows the part only because the revive request went first.
    QCOMPARE(read.answers[0].answer.value("spec").toObject(), spec);
    QCOMPARE(readySpy.count(), 2);
    QCOMPARE(session->nextId, 4);
    QCOMPARE(endedSpy.count(), 0);
    // The answer to the revive request is not passed to the callback of the earlier load.
    QCOMPARE(load.answers.size(), 1);
  }

  // An idle stop is a pause only if there is something to revive with and no request is waiting.
  // Each row breaks one of the two conditions.
  void idleStopThatEnds_data() {
    QTest::addColumn<QList<QString>>("args");
    QTest::addColumn<bool>("revive");
    QTest::addColumn<bool>("asking");
    QTest::newRow("a request waits") << kPart << true << true;
    QTest::newRow("nothing to revive with") << kSketch << false << false;
  }

  void idleStopThatEnds() {
    QFETCH(QList<QString>, args);
    QFETCH(bool, revive);
    QFETCH(bool, asking);
    StandinEnv env{{"KESK_STANDIN_IDLE_MS", "200"}, {"KESK_STANDIN_REVERSE", "2"}};
    QObject owner;
    EngineSession* session = Engine::OpenSession(&owner, args);
    if (revive) session->ReviveAfterIdle([] { return Op("part.spec"); });
    QSignalSpy endedSpy(session, &EngineSession::Ended);
    Heard asked;
    if (asking) session->Ask(Op("part.spec"), asked.Callback());
    QTRY_COMPARE_WITH_TIMEOUT(endedSpy.count(), 1, 30000);
    const QString said =
        QString("the %1 session had 0.2 seconds without a request, so it was stopped").arg(args[1]);
    QCOMPARE(endedSpy[0][0].toString(), said);
    QVERIFY(!session->alive);
    QVERIFY(!session->idleStopped);
    QCOMPARE(asked.answers.size(), asking ? 1 : 0);
    if (asking) QCOMPARE(asked.answers[0].reason, said);
  }

  // The engine went away while the kernel was let go: the revival ends the session, and
  // the request is answered on the next turn without taking an id.
  void revivalWithoutEngine() {
    StandinEnv env{{"KESK_STANDIN_IDLE_MS", "200"}};
    QObject owner;
    EngineSession* session = OpenReady(&owner, kPart);
    int revived = 0;
    session->ReviveAfterIdle([&] {
      ++revived;
      return Op("part.spec");
    });
    QSignalSpy endedSpy(session, &EngineSession::Ended);
    QTRY_VERIFY_WITH_TIMEOUT(session->idleStopped, 30000);
    QTemporaryDir empty;
    // Changed only after the pause, so the first start succeeds and the revival is the one that
    // finds no engine.
    Engine::Internal::SetProgramFolder(empty.path());
    Heard asked;
    session->Ask(Op("part.spec"), asked.Callback());
    Engine::Internal::SetProgramFolder(QString());
    QCOMPARE(asked.answers.size(), 0);
    // Ended is raised inside Ask, but the callback still has to wait for the event loop.
    QCOMPARE(endedSpy.count(), 1);
    QCOMPARE(endedSpy[0][0].toString(), kNoEngine);
    QVERIFY(!session->alive);
    // The revive function is not called when no child can be started for its request.
    QCOMPARE(revived, 0);
    QCOMPARE(session->nextId, 1);
    QTRY_COMPARE(asked.answers.size(), 1);
    QCOMPARE(asked.answers[0].reason, kNoEngine);
    QVERIFY(!asked.answers[0].alive);
  }

  // Stop sends a request of its own: the question takes id 1 and the stop id 2, so the counter
  // stands at 3. The session ends only when the event loop has brought the child's reply, and a
  // second Stop after that sends nothing.
  void stopReadySession() {
    QObject owner;
    EngineSession* session = OpenReady(&owner, kPart);
    QSignalSpy endedSpy(session, &EngineSession::Ended);
    Heard asked;
    session->Ask(Op("part.spec"), asked.Callback());
    QTRY_COMPARE_WITH_TIMEOUT(asked.answers.size(), 1, 30000);
    session->Stop();
    QCOMPARE(session->nextId, 3);
    QCOMPARE(endedSpy.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(endedSpy.count(), 1, 30000);
    QCOMPARE(session->reason, QString("the part session stopped as it was asked"));
    session->Stop();
    QCOMPARE(session->nextId, 3);
  }

  void stopThenAbandon() {
    QObject owner;
    EngineSession* session = OpenReady(&owner, kPart);
    QSignalSpy endedSpy(session, &EngineSession::Ended);
    session->Stop();
    // Abandon ends the session within the call and does not wait for the stop already under way.
    // Its reason is the one that stays, whatever the child or a later Abandon says.
    session->Abandon("the window let the part go");
    QCOMPARE(endedSpy.count(), 1);
    QCOMPARE(endedSpy[0][0].toString(), QString("the window let the part go"));
    QTRY_VERIFY_WITH_TIMEOUT(!session->child, 30000);
    session->Abandon("something else");
    QCOMPARE(endedSpy.count(), 1);
    QCOMPARE(session->reason, QString("the window let the part go"));
  }

  void stopPausedSession() {
    StandinEnv env{{"KESK_STANDIN_IDLE_MS", "200"}};
    QObject owner;
    EngineSession* session = OpenReady(&owner, kPart);
    session->ReviveAfterIdle([] { return Op("part.spec"); });
    QSignalSpy endedSpy(session, &EngineSession::Ended);
    QTRY_VERIFY_WITH_TIMEOUT(session->idleStopped, 30000);
    // There is no child to ask while the session is paused, so Stop ends it at once, without the
    // event loop.
    session->Stop();
    QCOMPARE(endedSpy.count(), 1);
    QCOMPARE(endedSpy[0][0].toString(),
             QString("this session was closed while its kernel was let go for idleness"));
    // With the revive function dropped and the pause flag cleared, a later request cannot start
    // another kernel.
    QVERIFY(!session->revive);
    QVERIFY(!session->idleStopped);
    QVERIFY(!session->alive);
  }

  void destruction_data() {
    QTest::addColumn<bool>("ignoresInput");
    QTest::newRow("child ends on its closed input") << false;
    QTest::newRow("child ignores it and is killed") << true;
  }

  void destruction() {
    QFETCH(bool, ignoresInput);
    StandinEnv env{{"KESK_STANDIN_REVERSE", "5"}};
    if (ignoresInput) env.Set("KESK_STANDIN_IGNORE_STOP", "1");
    auto* session = OpenReady(nullptr, kPart);
    QSignalSpy endedSpy(session, &EngineSession::Ended);
    Heard one, two;
    session->Ask(Op("part.spec"), one.Callback());
    session->Ask(Op("part.spec"), two.Callback());
    // Both pids are read now because the session that knows them is about to be deleted.
    const qint64 childPid = session->child->processId();
    const qint64 kernel = session->KernelPid();
    QVERIFY(kernel > 1);
    // Qt's own last resort kills with this warning; the session must not leave it to that.
    QTest::failOnWarning(QRegularExpression("Destroyed while process"));
    // Turns null when the process object is destroyed, which lets the test see that the object
    // outlives the session and goes later, in the event loop.
    QPointer<QProcess> process(session->child);
    delete session;
    // Killed, not waited for: the child's object goes only once it is reaped.
    QVERIFY(process);
    QTRY_VERIFY(!process);
    const QString closed = "the window closed this session while it was being asked";
    QCOMPARE(one.answers.size(), 1);
    QCOMPARE(two.answers.size(), 1);
    QCOMPARE(one.answers[0].reason, closed);
    QCOMPARE(two.answers[0].reason, closed);
    QCOMPARE(endedSpy.count(), 1);
    QCOMPARE(endedSpy[0][0].toString(), closed);
    QTRY_VERIFY(Gone(childPid));
    QTRY_VERIFY(Gone(kernel));
  }

  // A session killed from outside, which can let nothing go, still takes its kernel
  // with it, whether or not a window is there to kill the kernel after it: no engine
  // child is left running for nobody.
  void aKernelGoesWithItsKilledSession() {
    // Started without an EngineSession, so nothing on the window's side can clean up after it.
    QProcess engine;
    engine.start(QStringLiteral(KESK_BIN_DIR) + "/Engine/kesk", {"cad", "part", "--session"});
    QVERIFY(engine.waitForStarted(20000));
    QVERIFY(engine.waitForReadyRead(20000));
    const qint64 kernel = QJsonDocument::fromJson(engine.readLine()).object().value("pid").toInteger();
    // A ready line without a pid reads as 0 and stops the test here. This must come before the
    // guard, since kill() with 0 would signal the test's own process group.
    QVERIFY(kernel > 1);
    // Ends the kernel if a later check fails, so that a failed test leaves no process running.
    const auto noneLeft = qScopeGuard([kernel] { ::kill(pid_t(kernel), SIGKILL); });
    QVERIFY(!Gone(kernel));
    // On Unix this sends SIGKILL, which a process cannot catch, so the engine gets no chance to
    // end its kernel itself.
    engine.kill();
    QVERIFY(engine.waitForFinished(20000));
    QTRY_VERIFY_WITH_TIMEOUT(Gone(kernel), 20000);
  }

  // The first callback deletes the session while Abandon is still going through the waiting
  // requests. From then on Abandon must not touch the session, so the second callback is not
  // called and Ended is not raised. The zero count also shows that requests are answered before
  // Ended goes out.
  void callbackThatDestroysTheSession() {
    // Keeps both requests unanswered, so that Abandon finds them waiting.
    StandinEnv env{{"KESK_STANDIN_REVERSE", "5"}};
    auto* session = OpenReady(nullptr, kPart);
    QSignalSpy endedSpy(session, &EngineSession::Ended);
    bool secondCalled = false;
    session->Ask(Op("part.spec"), [&](const EngineSession::Answer&) { delete session; });
    session->Ask(Op("part.spec"), [&](const EngineSession::Answer&) { secondCalled = true; });
    session->Abandon("the window gave up");
    QVERIFY(!secondCalled);
    QCOMPARE(endedSpy.count(), 0);
  }
};

KESK_TEST(EngineSessionTest)
KESK_TEST(EngineSessionLifeTest)

#include "EngineSessionTest.moc"
