#include "HandTestKit.h"

#include "engine/Engine.h"
#include "engine/EngineSession.h"

#include <QDialog>
#include <QTimer>
#include <QtTest>

using HandTestKit::Window;

namespace {

// Every signal of the hand as one line, in the order it came: "acting 1",
// "acted test.poke ok at 1", "came test.poke ok", with the depth at which it came.
struct HandActsLog {
  QStringList lines;
  QList<HandAct> acted;
  QList<HandAct> came;
  explicit HandActsLog(ModelHand* hand) {
    QObject::connect(hand, &ModelHand::Acting, [this](bool on) { lines << QStringLiteral("acting %1").arg(on); });
    QObject::connect(hand, &ModelHand::Acted, [this, hand](const HandAct& act) {
      acted << act;
      lines << QStringLiteral("acted %1 %2 at %3").arg(act.id, act.ok ? "ok" : "refused", QString::number(hand->depth));
    });
    QObject::connect(hand, &ModelHand::Came, [this](const HandAct& act) {
      came << act;
      lines << QStringLiteral("came %1 %2").arg(act.id, act.ok ? "ok" : "refused");
    });
  }
};

}  // namespace

class ModelHandActsTest : public QObject {
  Q_OBJECT

 private slots:
  // A press that starts no engine work: announced with the control it found, then come
  // at once with the info line after it.
  void APlainPress() {
    Window w;
    HandActsLog log(w.hand.get());
    const QJsonObject reply = w.hand->AnswerAs("plan", {{"op", "press"}, {"id", "test.poke"}, {"row", "first"}});
    QVERIFY(reply.value("ok").toBool());
    QCOMPARE(log.lines, (QStringList{"acting 1", "acted test.poke ok at 1", "came test.poke ok", "acting 0"}));
    const HandAct& act = log.came.first();
    QCOMPARE(act.op, QStringLiteral("press"));
    QCOMPARE(act.label, QStringLiteral("Poke"));
    QCOMPARE(act.where, QStringLiteral("window"));
    QCOMPARE(act.who, QStringLiteral("plan"));
    QCOMPARE(act.rect, QRect(w.poke->mapToGlobal(QPoint(0, 0)), w.poke->size()));
    QCOMPARE(act.widget.data(), static_cast<QWidget*>(w.poke));
    QCOMPARE(act.line, QStringLiteral("Poked 1"));
    QCOMPARE(act.whole, QStringLiteral("Poked 1"));
    QCOMPARE(act.row, QStringLiteral("first"));
    QVERIFY(act.tookMs >= 0);
    QCOMPARE(w.hand->depth, 0);
    QVERIFY(w.hand->actAtDepth.isEmpty());
  }

  // A refusal before anything was announced is still announced, and comes refused.
  void ARefusalBeforeAnyAnnouncement_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("refused");
    QTest::newRow("no such control")
        << "test.none" << "no control in this window is named test.none now; {\"op\":\"list\"} says which are";
    QTest::newRow("greyed") << "test.greyed" << "greyed, and it carries no reason";
    QTest::newRow("the person's") << "goal.approve" << "Only you can approve. A model can propose.";
  }
  void ARefusalBeforeAnyAnnouncement() {
    QFETCH(QString, id);
    QFETCH(QString, refused);
    Window w;
    HandActsLog log(w.hand.get());
    const QJsonObject reply = w.hand->AnswerAs("assistant", {{"op", "press"}, {"id", id}});
    QCOMPARE(reply.value("refused").toString(), refused);
    QCOMPARE(log.lines, (QStringList{"acting 1", "acted " + id + " refused at 1", "came " + id + " refused", "acting 0"}));
    QCOMPARE(log.acted.first().refused, refused);
    QCOMPARE(log.came.first().refused, refused);
    QCOMPARE(log.came.first().who, QStringLiteral("assistant"));
    QCOMPARE(w.pokes, 0);
  }

  // An act inside the dialog an act opened is one level deeper, comes first, and the
  // hand stays acting until the outer act returns.
  void AnActInsideADialog() {
    Window w;
    HandActsLog log(w.hand.get());
    ModelHand* hand = w.hand.get();
    // The first event loop to run is the dialog's own: the inner press runs inside it.
    QTimer::singleShot(0, hand, [hand] { hand->AnswerAs("plan", {{"op", "press"}, {"id", "confirm.ok"}}); });
    const QJsonObject reply = hand->AnswerAs("plan", {{"op", "press"}, {"id", "test.ask"}});
    QVERIFY(reply.value("ok").toBool());
    QCOMPARE(log.lines, (QStringList{"acting 1", "acted test.ask ok at 1", "acting 1", "acted confirm.ok ok at 2",
                                     "came confirm.ok ok", "acting 1", "came test.ask ok", "acting 0"}));
    QCOMPARE(log.came.last().line, QStringLiteral("Confirmed"));
  }

  // A typed value the reply does not echo is the act's holds.
  void ATypeHoldsWhatWasTyped() {
    Window w;
    HandActsLog log(w.hand.get());
    QVERIFY(w.hand->AnswerAs("macro", {{"op", "type"}, {"id", "test.width"}, {"text", "12.5"}}).value("ok").toBool());
    QCOMPARE(log.came.first().holds, QStringLiteral("12.5"));
  }

  // What was typed into a password field is nowhere in the act that others are told of.
  void ATypedPasswordIsNotHeld() {
    Window w;
    w.width->setEchoMode(QLineEdit::Password);
    HandActsLog log(w.hand.get());
    QVERIFY(w.hand->AnswerAs("macro", {{"op", "type"}, {"id", "test.width"}, {"text", "s3cret"}}).value("ok").toBool());
    QCOMPARE(w.width->text(), QStringLiteral("s3cret"));
    QCOMPARE(log.came.size(), 1);
    QCOMPARE(log.came.first().holds, QString());
    QCOMPARE(log.acted.first().holds, QString());
  }

  // Reading the window is no act.
  void ReadingIsNoAct() {
    Window w;
    HandActsLog log(w.hand.get());
    for (const char* op : {"list", "say", "read", "close", "shot", "scroll", "file"})
      w.hand->AnswerAs("plan", {{"op", op}, {"id", "test.poke"}});
    QCOMPARE(log.lines, QStringList());
  }

  // A press that starts an engine verb comes when the verb has ended, with the line
  // the window says then, and the hand acting all the while.
  void APressThatRunsTheEngine() {
    KeskTest::Env late("KESK_STANDIN_RUN_SLEEP_MS", "400");
    Window w;
    HandActsLog log(w.hand.get());
    bool answered = false;
    QObject::connect(w.poke, &QPushButton::clicked, &w.main, [&w, &answered] {
      Engine::RunJsonAsync(&w.main, {"doctor"}, [&w, &answered](const EngineReply&) {
        answered = true;
        w.line = QStringLiteral("The doctor answered");
      }, 30000);
    });
    QVERIFY(w.hand->AnswerAs("plan", {{"op", "press"}, {"id", "test.poke"}}).value("ok").toBool());
    QCOMPARE(log.lines, (QStringList{"acting 1", "acted test.poke ok at 1", "acting 1"}));
    QCOMPARE(w.hand->awaited, 1);
    QTRY_COMPARE(log.came.size(), 1);
    QVERIFY(answered);
    QCOMPARE(log.lines.mid(3), (QStringList{"came test.poke ok", "acting 0"}));
    QCOMPARE(log.came.first().line, QStringLiteral("The doctor answered"));
    QVERIFY2(log.came.first().tookMs >= 400, qPrintable(QString::number(log.came.first().tookMs)));
    QCOMPARE(w.hand->awaited, 0);
  }

  // A press that asks the engine's part session comes when the session has answered,
  // however long the engine takes; a session gone meanwhile holds it no longer.
  void APressThatAsksASession() {
    KeskTest::Env late("KESK_STANDIN_ANSWER_MS", "300");
    Window w;
    EngineSession* session = Engine::OpenSession(&w.main, {"cad", "part", "--session"});
    QVERIFY(session->alive);
    if (session->ready.isEmpty()) QVERIFY(QSignalSpy(session, &EngineSession::Ready).wait(120000));
    HandActsLog log(w.hand.get());
    bool answered = false;
    QObject::connect(w.poke, &QPushButton::clicked, &w.main, [&w, session, &answered] {
      session->Ask(QJsonObject{{"op", "part.spec"}}, [&w, &answered](const EngineSession::Answer& answer) {
        answered = answer.done;
        w.line = QStringLiteral("The session answered");
      });
    });
    QVERIFY(w.hand->AnswerAs("assistant", {{"op", "press"}, {"id", "test.poke"}}).value("ok").toBool());
    QCOMPARE(log.lines, (QStringList{"acting 1", "acted test.poke ok at 1", "acting 1"}));
    QTRY_COMPARE_WITH_TIMEOUT(log.came.size(), 1, 60000);
    QVERIFY(answered);
    QCOMPARE(log.lines.mid(3), (QStringList{"came test.poke ok", "acting 0"}));
    QCOMPARE(log.came.first().line, QStringLiteral("The session answered"));
    QCOMPARE(log.came.first().who, QStringLiteral("assistant"));
    QVERIFY2(log.came.first().tookMs >= 300, qPrintable(QString::number(log.came.first().tookMs)));

    // Asked again, and the session deleted before it answers: the act comes all the same.
    QVERIFY(w.hand->AnswerAs("assistant", {{"op", "press"}, {"id", "test.poke"}}).value("ok").toBool());
    QCOMPARE(w.hand->awaited, 1);
    delete session;
    QTRY_COMPARE(log.came.size(), 2);
    QCOMPARE(w.hand->awaited, 0);
    QCOMPARE(log.lines.last(), QStringLiteral("acting 0"));
  }
};

KESK_TEST(ModelHandActsTest)
#include "ModelHandActsTest.moc"
