#include "HandTestKit.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonParseError>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using HandTestKit::Peer;
using HandTestKit::Window;

namespace {

// A listening hand over the kit's window, on a socket of the test's own.
struct HandServerListening {
  QTemporaryDir dir;
  Window w;
  QString path = QDir(dir.path()).filePath(QStringLiteral("window.sock"));
  bool listening = false;
  QString why;
  HandServerListening() { listening = w.hand->Listen(path, why); }
};

}  // namespace

class ModelHandServerTest : public QObject {
  Q_OBJECT

 private slots:
  // "say" answers with the window's state and the peer's own tag, whatever JSON it is,
  // as one compact line; without a tag the reply carries none.
  void SayCarriesTheSeqBack_data() {
    QTest::addColumn<QJsonValue>("seq");
    QTest::addColumn<QByteArray>("line");
    const QByteArray said = R"("said":{"line":"Ready","next":"","whole":"Ready"})";
    QTest::newRow("number") << QJsonValue(7) << R"({"ok":true,)" + said + R"(,"seq":7})" + "\n";
    QTest::newRow("text") << QJsonValue("a b") << R"({"ok":true,)" + said + R"(,"seq":"a b"})" + "\n";
    QTest::newRow("object") << QJsonValue(QJsonObject{{"n", 1}})
                            << R"({"ok":true,)" + said + R"(,"seq":{"n":1}})" + "\n";
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << R"({"ok":true,)" + said + R"(,"seq":null})" + "\n";
    QTest::newRow("none") << QJsonValue(QJsonValue::Undefined) << R"({"ok":true,)" + said + "}\n";
  }
  void SayCarriesTheSeqBack() {
    QFETCH(QJsonValue, seq);
    QFETCH(QByteArray, line);
    HandServerListening s;
    QVERIFY2(s.listening, qPrintable(s.why));
    Peer peer(s.path);
    QJsonObject say{{"op", "say"}};
    if (!seq.isUndefined()) say.insert("seq", seq);
    peer.Ask(*s.w.hand, say);
    QVERIFY(peer.Heard(1));
    QCOMPARE(peer.lines.first(), line);
  }

  // Without the token of this listening the request is refused, carrying its id and its
  // seq, and nothing is acted on.
  void RefusesWithoutTheToken_data() {
    QTest::addColumn<QJsonValue>("token");
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("empty") << QJsonValue("");
    QTest::newRow("earlier listening") << QJsonValue("earlier");
    QTest::newRow("one character short") << QJsonValue("short");
    QTest::newRow("a number") << QJsonValue(42);
  }
  void RefusesWithoutTheToken() {
    QFETCH(QJsonValue, token);
    HandServerListening s;
    QVERIFY2(s.listening, qPrintable(s.why));
    QJsonValue given = token;
    if (token == QJsonValue("earlier")) {
      given = QString::fromLatin1(s.w.hand->token);
      s.w.hand->StopListening();
      QVERIFY(s.w.hand->Listen(s.path, s.why));
      QVERIFY(given != QJsonValue(QString::fromLatin1(s.w.hand->token)));
    }
    if (token == QJsonValue("short")) given = QString::fromLatin1(s.w.hand->token.chopped(1));
    Peer peer(s.path);
    QJsonObject press{{"op", "press"}, {"id", "test.poke"}, {"seq", "p1"}};
    if (!given.isUndefined()) press.insert("token", given);
    peer.Send(QJsonDocument(press).toJson(QJsonDocument::Compact) + '\n');
    QVERIFY(peer.Heard(1));
    QCOMPARE(peer.replies.first(), (QJsonObject{{"ok", false},
                                                {"id", "test.poke"},
                                                {"refused", ModelHand::WhyNoToken()},
                                                {"said", s.w.Said()},
                                                {"seq", "p1"}}));
    QCOMPARE(ModelHand::WhyNoToken(),
             QStringLiteral("needs  the token this window wrote beside its socket, as \"token\" in every request"));
    QCOMPARE(s.w.pokes, 0);
  }

  // Blank lines get nothing; a line that is no object gets the one-object refusal with
  // an empty id and no seq; unknown ops are named; the connection stays open.
  void LinesThatAreNoRequest() {
    HandServerListening s;
    QVERIFY2(s.listening, qPrintable(s.why));
    Peer peer(s.path);
    const QByteArray token = s.w.hand->token;
    peer.Send("\n   \r\n[1,2]\n{\"token\":\"" + token + "\",\"op\":\"Say\",\"seq\":1}\r\n{\"token\":\"" + token +
              "\",\"seq\":2}\n{\"token\":\"" + token + "\",\"op\":\"say\",\"seq\":3}\n{\"seq\":4,\n");
    QVERIFY(peer.Heard(5));
    const QString ops = QStringLiteral(
        "needs  an op of list, press, type, select, click, drag, hover, key, wheel, choose, read, file, close, say, "
        "shot or scroll, and %1 is none of them");
    QCOMPARE(peer.replies.at(0), (QJsonObject{{"ok", false},
                                              {"id", ""},
                                              {"refused", "needs  one JSON object per line: an array is not one"},
                                              {"said", s.w.Said()}}));
    QCOMPARE(peer.replies.at(1), (QJsonObject{{"ok", false}, {"id", ""}, {"refused", ops.arg("Say")},
                                              {"said", s.w.Said()}, {"seq", 1}}));
    QCOMPARE(peer.replies.at(2).value("refused").toString(), ops.arg("nothing"));
    QCOMPARE(peer.replies.at(3), (QJsonObject{{"ok", true}, {"said", s.w.Said()}, {"seq", 3}}));
    // A line that is no JSON at all is refused with the reader's own words, and no seq.
    QJsonParseError broken;
    QJsonDocument::fromJson("{\"seq\":4,", &broken);
    QCOMPARE(peer.replies.at(4), (QJsonObject{{"ok", false},
                                              {"id", ""},
                                              {"refused", "needs  one JSON object per line: " + broken.errorString()},
                                              {"said", s.w.Said()}}));
    QCOMPARE(peer.replies.size(), 5);
    QCOMPARE(peer.socket.state(), QLocalSocket::ConnectedState);
  }

  // A refusal carries the request's "id" when it is text, and its "seq" whatever JSON it
  // is; an unknown op's refusal carries no id.
  void RefusalsCarryTheIdAndTheSeq_data() {
    QTest::addColumn<bool>("rightToken");
    QTest::addColumn<QJsonValue>("id");
    QTest::addColumn<QJsonValue>("seq");
    QTest::addColumn<QString>("refusedId");
    const QJsonValue none(QJsonValue::Undefined);
    QTest::newRow("text id, number seq") << false << QJsonValue("test.poke") << QJsonValue(7.5) << "test.poke";
    QTest::newRow("number id, text seq") << false << QJsonValue(3) << QJsonValue("a") << "";
    QTest::newRow("null id, null seq") << false << QJsonValue(QJsonValue::Null) << QJsonValue(QJsonValue::Null) << "";
    QTest::newRow("object id, array seq") << false << QJsonValue(QJsonObject{{"id", "x"}})
                                          << QJsonValue(QJsonArray{1, "b"}) << "";
    QTest::newRow("array id, object seq") << false << QJsonValue(QJsonArray{"x"})
                                          << QJsonValue(QJsonObject{{"n", QJsonArray{}}}) << "";
    QTest::newRow("bool id, bool seq") << false << QJsonValue(true) << QJsonValue(false) << "";
    QTest::newRow("no id, no seq") << false << none << none << "";
    QTest::newRow("unknown op, text id") << true << QJsonValue("test.poke") << QJsonValue("s") << "";
  }
  void RefusalsCarryTheIdAndTheSeq() {
    QFETCH(bool, rightToken);
    QFETCH(QJsonValue, id);
    QFETCH(QJsonValue, seq);
    QFETCH(QString, refusedId);
    HandServerListening s;
    QVERIFY2(s.listening, qPrintable(s.why));
    Peer peer(s.path);
    QJsonObject request{{"op", rightToken ? "Press" : "press"}, {"token", rightToken ? QString::fromLatin1(s.w.hand->token) : "x"}};
    if (!id.isUndefined()) request.insert("id", id);
    if (!seq.isUndefined()) request.insert("seq", seq);
    peer.Send(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    QVERIFY(peer.Heard(1));
    QJsonObject expected{{"ok", false},
                         {"id", refusedId},
                         {"refused", rightToken ? ModelHand::WhyNoSuchOp("Press") : ModelHand::WhyNoToken()},
                         {"said", s.w.Said()}};
    if (!seq.isUndefined()) expected.insert("seq", seq);
    QCOMPARE(peer.replies.first(), expected);
    QVERIFY(!peer.lines.first().contains(s.w.hand->token));
    QCOMPARE(s.w.pokes, 0);
  }

  // More than a mebibyte with no line end is no request: the peer is cut off unanswered.
  void AnEndlessLineCutsThePeerOff() {
    HandServerListening s;
    QVERIFY2(s.listening, qPrintable(s.why));
    QSignalSpy peers(s.w.hand.get(), &ModelHand::PeersChanged);
    Peer peer(s.path);
    QTRY_COMPARE(s.w.hand->peers, 1);
    peer.Send(QByteArray(1048577, 'x'));
    QTRY_COMPARE(peer.socket.state(), QLocalSocket::UnconnectedState);
    QTRY_COMPARE(s.w.hand->peers, 0);
    QVERIFY(peer.replies.isEmpty());
    QCOMPARE(peers.count(), 2);
  }

  // An op that may open a dialog is answered from the event loop, so a "say" sent with
  // it in one write is answered first.
  void ASayOvertakesAPress() {
    HandServerListening s;
    QVERIFY2(s.listening, qPrintable(s.why));
    Peer peer(s.path);
    const QByteArray token = s.w.hand->token;
    peer.Send("{\"token\":\"" + token + "\",\"op\":\"press\",\"id\":\"test.poke\",\"seq\":1}\n{\"token\":\"" + token +
              "\",\"op\":\"say\",\"seq\":2}\n");
    QVERIFY(peer.Heard(2));
    QCOMPARE(peer.replies.at(0).value("seq").toInt(), 2);
    QCOMPARE(peer.replies.at(0).value("said").toObject().value("line").toString(), QStringLiteral("Ready"));
    QCOMPARE(peer.replies.at(1).value("seq").toInt(), 1);
    QCOMPARE(peer.replies.at(1).value("pressed").toBool(), true);
    QCOMPARE(peer.replies.at(1).value("said").toObject().value("line").toString(), QStringLiteral("Poked 1"));
    QCOMPARE(s.w.pokedBy, QStringList{"socket peer 1"});
  }

  // A press that opens a modal dialog is answered "opened" at once; the peer then lists
  // and presses inside the dialog, and never hears of the first press again.
  void APressThatOpensADialog() {
    HandServerListening s;
    QVERIFY2(s.listening, qPrintable(s.why));
    ModelHand& hand = *s.w.hand;
    Peer peer(s.path);
    peer.onReply = [&](const QJsonObject& reply) {
      const int seq = reply.value("seq").toInt();
      if (seq == 1) peer.Ask(hand, {{"op", "list"}, {"match", "confirm."}, {"seq", 2}});
      if (seq == 2) peer.Ask(hand, {{"op", "press"}, {"id", "confirm.ok"}, {"seq", 3}});
    };
    peer.Ask(hand, {{"op", "press"}, {"id", "test.ask"}, {"seq", 1}});
    QVERIFY(peer.Heard(3));
    QTRY_COMPARE(hand.depth, 0);
    QVERIFY(!s.w.dialog);
    // One more round trip: anything the first press still had to say has come by now.
    peer.Ask(hand, {{"op", "say"}, {"seq", 4}});
    QVERIFY(peer.Heard(4));
    QCOMPARE(peer.replies.size(), 4);

    const QJsonObject opened = peer.replies.at(0);
    QCOMPARE(opened, (QJsonObject{{"ok", true},
                                  {"id", "test.ask"},
                                  {"pressed", true},
                                  {"op", "press"},
                                  {"opened", "Confirm the plate"},
                                  {"file", false},
                                  {"said", QJsonObject{{"line", "Ready"}, {"whole", "Ready"}, {"next", ""}}},
                                  {"seq", 1}}));
    const QJsonObject listed = peer.replies.at(1);
    QCOMPARE(listed.value("count").toInt(), 2);
    QStringList ids;
    for (const QJsonValue& control : listed.value("controls").toArray())
      ids << control.toObject().value("id").toString();
    QCOMPARE(ids, (QStringList{"confirm.ok", "confirm.cancel"}));
    QCOMPARE(listed.value("open").toString(), QStringLiteral("Confirm the plate"));
    QCOMPARE(listed.value("windows").toArray(), QJsonArray{"Confirm the plate"});
    QCOMPARE(peer.replies.at(2).value("id").toString(), QStringLiteral("confirm.ok"));
    QCOMPARE(peer.replies.at(2).value("seq").toInt(), 3);
    QCOMPARE(peer.replies.at(2).value("ok").toBool(), true);
    QCOMPARE(peer.replies.at(3).value("said").toObject().value("line").toString(), QStringLiteral("Confirmed"));
  }

  // A peer that leaves while its act still runs: the act ends and came, its reply goes
  // nowhere, and the hand counts one peer fewer.
  void APeerLeavesWhileItsActRuns() {
    HandServerListening s;
    QVERIFY2(s.listening, qPrintable(s.why));
    ModelHand& hand = *s.w.hand;
    QSignalSpy came(&hand, &ModelHand::Came);
    auto peer = std::make_unique<Peer>(s.path);
    Window* w = &s.w;
    Peer* leaving = peer.get();
    peer->onReply = [w, leaving](const QJsonObject& reply) {
      if (!reply.value("opened").isString()) return;
      leaving->socket.abort();
      QTimer::singleShot(0, [w] {
        if (w->dialog) w->dialog->reject();
      });
    };
    peer->Ask(hand, {{"op", "press"}, {"id", "test.ask"}});
    QTRY_COMPARE(came.count(), 1);
    QTRY_COMPARE(hand.peers, 0);
    QCOMPARE(came.first().first().value<HandAct>().ok, true);
    QCOMPARE(came.first().first().value<HandAct>().line, QStringLiteral("Not confirmed"));
    QCOMPARE(peer->replies.size(), 1);
  }

  // Peers are numbered as they come and the numbers are never used again; acts carry
  // the number of the peer that asked.
  void PeersAreCountedAndNamed() {
    HandServerListening s;
    QVERIFY2(s.listening, qPrintable(s.why));
    ModelHand& hand = *s.w.hand;
    QSignalSpy changed(&hand, &ModelHand::PeersChanged);
    std::vector<std::unique_ptr<Peer>> peers;
    const auto pokeFrom = [&](Peer& peer) {
      peer.Ask(hand, {{"op", "press"}, {"id", "test.poke"}});
      return peer.Heard(1);
    };
    for (int i = 0; i < 3; ++i) {
      peers.push_back(std::make_unique<Peer>(s.path));
      QVERIFY(pokeFrom(*peers.back()));
    }
    peers.front()->socket.disconnectFromServer();
    QTRY_COMPARE(hand.peers, 2);
    peers.push_back(std::make_unique<Peer>(s.path));
    QVERIFY(pokeFrom(*peers.back()));
    QCOMPARE(s.w.pokedBy, (QStringList{"socket peer 1", "socket peer 2", "socket peer 3", "socket peer 4"}));
    QList<int> counts;
    for (const QList<QVariant>& signal : changed) counts << signal.first().toInt();
    QCOMPARE(counts, (QList<int>{1, 2, 3, 2, 3}));
    QCOMPARE(hand.lastPeer, 4);
    // Between requests the actor is the last peer's; in-process callers name themselves.
    QVERIFY(hand.AnswerAs("macro", {{"op", "press"}, {"id", "test.poke"}}).value("ok").toBool());
    QCOMPARE(s.w.pokedBy.last(), QStringLiteral("macro"));
    QCOMPARE(hand.who, QStringLiteral("socket peer 4"));
    // Listening stopped, the connections go with the server and nobody is counted.
    hand.StopListening();
    QCOMPARE(hand.peers, 0);
    QTRY_VERIFY(std::all_of(peers.cbegin() + 1, peers.cend(), [](const std::unique_ptr<Peer>& peer) {
      return peer->socket.state() == QLocalSocket::UnconnectedState;
    }));
  }
};

KESK_TEST(ModelHandServerTest)
#include "ModelHandServerTest.moc"
