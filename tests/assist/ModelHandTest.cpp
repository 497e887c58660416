#include "KeskTest.h"

#include "assist/ModelHand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class ModelHandTest : public QObject {
  Q_OBJECT

 private slots:
  void ListensWithAnOwnersOnlyToken() {
    QCOMPARE(ModelHand::DefaultPath(), QDir(qEnvironmentVariable("KESK_HOME")).filePath("window.sock"));
    ModelHand hand(nullptr);
    QString why;
    QVERIFY2(hand.Listen(ModelHand::DefaultPath(), why), qPrintable(why));
    QVERIFY(hand.Listening());
    QLocalSocket peer;
    peer.connectToServer(ModelHand::DefaultPath());
    QVERIFY(peer.waitForConnected(2000));
    peer.abort();
    QFile token(ModelHand::TokenPathFor(ModelHand::DefaultPath()));
    QCOMPARE(token.fileName(), ModelHand::DefaultPath() + ".token");
    QVERIFY(token.open(QIODevice::ReadOnly));
    const QByteArray written = token.readAll();
    QVERIFY2(QRegularExpression("^[0-9a-f]{64}$").match(QString::fromLatin1(written)).hasMatch(), written.constData());
    QCOMPARE(written, hand.token);
    QCOMPARE(token.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                    QFileDevice::WriteOther | QFileDevice::ExeOwner),
             QFileDevice::Permissions());
    token.close();

    // A second window is kept off the socket, and the first keeps serving.
    ModelHand second(nullptr);
    QVERIFY(!second.Listen(ModelHand::DefaultPath(), why));
    QCOMPARE(why, QStringLiteral("another Kesk window already answers on %1").arg(ModelHand::DefaultPath()));
    QVERIFY(!second.Listening());
    QVERIFY(QFile::exists(token.fileName()));

    // Listening again draws a fresh token.
    hand.StopListening();
    QVERIFY(!QFile::exists(token.fileName()));
    QVERIFY(hand.token.isEmpty() && hand.socketPath.isEmpty());
    QVERIFY2(hand.Listen(ModelHand::DefaultPath(), why), qPrintable(why));
    QVERIFY(hand.token != written);
  }

  void AStaleSocketFileIsReplaced() {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("deep/window.sock");
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile stale(path);
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();
    ModelHand hand(nullptr);
    QString why;
    QVERIFY2(hand.Listen(path, why), qPrintable(why));
    QCOMPARE(hand.socketPath, path);
  }

  // The token file lives as long as the listening: a hand that goes takes it along, and
  // a client built on this code reads it back.
  void TheTokenFileGoesWithTheHand() {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("window.sock");
    QByteArray token;
    {
      ModelHand hand(nullptr);
      QString why;
      QVERIFY2(hand.Listen(path, why), qPrintable(why));
      token = hand.token;
      QCOMPARE(ModelHand::WithToken(QJsonObject{{"op", "say"}}, path),
               (QJsonObject{{"op", "say"}, {"token", QString::fromLatin1(token)}}));
    }
    QVERIFY(!QFile::exists(ModelHand::TokenPathFor(path)));
    QCOMPARE(ModelHand::WithToken(QJsonObject{{"op", "say"}}, path), (QJsonObject{{"op", "say"}}));
  }

  void SomeControlsAreThePersons_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("assistant control") << "ai.allow-assistant-control"
                                       << ModelHand::AssistantControlIsThePersons();
    QTest::newRow("pick") << "goal.pick.2" << ModelHand::PickIsThePersons();
    QTest::newRow("approve") << "goal.approve" << ModelHand::ApproveIsThePersons();
    QTest::newRow("approve deeper") << "goal.plan.approve-all" << ModelHand::ApproveIsThePersons();
    QTest::newRow("pick not first") << "goal.list.pick" << "";
    QTest::newRow("other goal control") << "goal.ask" << "";
    QTest::newRow("not a goal") << "file.approve" << "";
    QTest::newRow("ai menu") << "ai.ask" << "";
  }

  void SomeControlsAreThePersons() {
    QFETCH(QString, id);
    QFETCH(QString, sentence);
    QCOMPARE(ModelHand::HandMayNotPress(id), sentence);
  }
};

KESK_TEST(ModelHandTest)
#include "ModelHandTest.moc"
