#include "KeskTest.h"

#include "common/ModelHand.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// The file's type and mode bits as "file 600", "folder 700", "link" or "absent", looked
// at without following a link.
QString HandModeOf(const QString& path) {
  struct stat seen {};
  if (::lstat(QFile::encodeName(path).constData(), &seen) != 0) return QStringLiteral("absent");
  if (S_ISLNK(seen.st_mode)) return QStringLiteral("link");
  const QString kind = S_ISDIR(seen.st_mode) ? QStringLiteral("folder") : QStringLiteral("file");
  return kind + u' ' + QString::number(seen.st_mode & 07777, 8);
}

// Sets the process's file mode mask for one scope: with none at all, a file or folder
// made with the default mode would be open to everyone.
struct HandNoMask {
  mode_t was = ::umask(0);
  ~HandNoMask() { ::umask(was); }
};

}  // namespace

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

  // Folders made for the socket are the owner's; the token file is the owner's from the
  // moment it exists, empty until the token is written, and made anew where a link was.
  void TheTokenFileIsTheOwnersFromItsFirstMoment() {
    const HandNoMask noMask;
    QTemporaryDir dir;
    const QString data = QDir(dir.path()).filePath("fresh/data");
    const QString path = QDir(data).filePath("window.sock");
    const QString tokenPath = ModelHand::TokenPathFor(path);
    ModelHand hand(nullptr);
    QStringList steps;
    QByteArray readAtCreation = "unread";
    hand.tokenFileStep = [&](const QString& step) {
      QFile early(tokenPath);
      QFileInfo seen(tokenPath);
      steps << QStringLiteral("%1: %2 of %3").arg(step, HandModeOf(tokenPath), QString::number(seen.size()));
      if (step == "created" && early.open(QIODevice::ReadOnly)) readAtCreation = early.readAll();
    };
    QString why;
    QVERIFY2(hand.Listen(path, why), qPrintable(why));
    QCOMPARE(steps, (QStringList{"removed: absent of 0", "created: file 600 of 0", "written: file 600 of 64",
                                 "closed: file 600 of 64"}));
    QCOMPARE(readAtCreation, QByteArray());
    QCOMPARE(HandModeOf(QDir(dir.path()).filePath("fresh")), QStringLiteral("folder 700"));
    QCOMPARE(HandModeOf(data), QStringLiteral("folder 700"));

    // A link left where the token goes is taken away, not written through.
    hand.StopListening();
    const QString elsewhere = QDir(dir.path()).filePath("notes.txt");
    QFile notes(elsewhere);
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("mine");
    notes.close();
    QVERIFY(QFile::link(elsewhere, tokenPath));
    steps.clear();
    QVERIFY2(hand.Listen(path, why), qPrintable(why));
    QCOMPARE(steps.first(), QStringLiteral("removed: absent of 0"));
    QCOMPARE(HandModeOf(tokenPath), QStringLiteral("file 600"));
    QVERIFY(notes.open(QIODevice::ReadOnly));
    QCOMPARE(notes.readAll(), QByteArray("mine"));
  }

  // Where nothing can be made, the hand does not listen and says why.
  void NoTokenFileNoListening() {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("window.sock");
    QVERIFY(QDir().mkpath(ModelHand::TokenPathFor(path)));
    ModelHand hand(nullptr);
    QString why;
    QVERIFY(!hand.Listen(path, why));
    QCOMPARE(why, QStringLiteral("%1: the token file could not be written").arg(ModelHand::TokenPathFor(path)));
    QVERIFY(!hand.Listening());
    QVERIFY(hand.token.isEmpty() && hand.socketPath.isEmpty() && hand.tokenPath.isEmpty());
  }

  // The reader of a peer's lines, on bytes as they stand: the limit is on data with no
  // line end, a complete longer line is read, and each kind of line comes to what the
  // server does with it.
  void TakesOneLineAtATime_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    // The start of a request with this window's token.
    const QByteArray with = "{\"token\":\"" + QByteArray(64, 'a') + "\",";
    const QByteArray say = with + "\"op\":\"say\",\"seq\":[1]}";
    const QString said = "request {\"op\":\"say\",\"seq\":[1]} seq [1]";
    QTest::newRow("a mebibyte waits") << QByteArray(1048576, 'x') << QStringList{"waiting"};
    QTest::newRow("one byte more is cut off") << QByteArray(1048577, 'x') << QStringList{"cut off"};
    QTest::newRow("a longer complete line is read")
        << with + "\"op\":\"say\",\"pad\":\"" + QByteArray(1100000, 'x') + "\"}\n"
        << QStringList{"request {\"op\":\"say\",\"pad\":\"" + QString(1100000, 'x') + "\"}", "waiting"};
    QTest::newRow("blank lines and carriage returns")
        << "\n \t\r\n" + say + "\r\n" + say.left(10) << QStringList{"blank", "blank", said, "waiting"};
    QTest::newRow("a line before the cut") << say + "\n" + QByteArray(1048577, 'x') << QStringList{said, "cut off"};
    QTest::newRow("an array") << QByteArray("[{\"op\":\"say\"}]\n")
                              << QStringList{"refused \"\": needs  one JSON object per line: an array is not one",
                                             "waiting"};
    QTest::newRow("the wrong token")
        << QByteArray("{\"token\":\"b\",\"id\":\"test.poke\",\"seq\":null,\"op\":\"say\"}\n")
        << QStringList{"refused \"test.poke\": " + ModelHand::WhyNoToken() + " seq null", "waiting"};
    QTest::newRow("an unknown op") << with + "\"op\":\"Say\",\"id\":\"x\",\"seq\":\"s\"}\n"
                                   << QStringList{"refused \"\": " + ModelHand::WhyNoSuchOp("Say") + " seq \"s\"",
                                                  "waiting"};
  }
  void TakesOneLineAtATime() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    ModelHand hand(nullptr);
    hand.token = QByteArray(64, 'a');
    QBuffer from(&bytes);
    QVERIFY(from.open(QIODevice::ReadOnly));
    QStringList taken;
    for (int turn = 0; turn < 10; ++turn) {
      const ModelHand::PeerLine line = hand.TakeLine(from);
      const QString seq =
          line.seq.isUndefined()
              ? QString()
              : " seq " + QString::fromUtf8(QJsonDocument(QJsonArray{line.seq}).toJson(QJsonDocument::Compact))
                              .mid(1)
                              .chopped(1);
      switch (line.kind) {
        case ModelHand::PeerLine::Kind::Waiting:
          taken << "waiting";
          break;
        case ModelHand::PeerLine::Kind::CutOff:
          taken << "cut off";
          break;
        case ModelHand::PeerLine::Kind::Blank:
          taken << "blank";
          break;
        case ModelHand::PeerLine::Kind::Refused:
          taken << QStringLiteral("refused \"%1\": %2").arg(line.id, line.refused) + seq;
          break;
        case ModelHand::PeerLine::Kind::Request:
          taken << "request " + QString::fromUtf8(QJsonDocument(line.request).toJson(QJsonDocument::Compact)) + seq;
          break;
      }
      if (line.kind == ModelHand::PeerLine::Kind::Waiting || line.kind == ModelHand::PeerLine::Kind::CutOff) break;
    }
    QCOMPARE(taken, lines);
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
