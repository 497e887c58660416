/*
 * Checks how a record is picked out of an engine run's answer and how a file's stamp is formed.
 * Replies are built by hand, so RecordIn can be given parsed and unparsed output without starting
 * an engine. The stamp test sets the modification time of a temporary file itself, which makes the
 * expected strings exact.
 */
#include "KeskTest.h"

#include "engine/Engine.h"
#include "engine/RunReplies.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

namespace {

EngineReply Reply(bool ran, int exitCode, const QByteArray& out) {
  EngineReply reply;
  reply.ran = ran;
  reply.exitCode = exitCode;
  // The text is kept whatever the exit code, so after exit 1 json stays a null document and
  // RecordIn has just this text to go by.
  reply.out = QString::fromUtf8(out);
  // The link parses the output only of a run that ended well.
  if (ran && exitCode == 0) reply.json = QJsonDocument::fromJson(out);
  return reply;
}

// Replaces the whole content, since WriteOnly truncates. The file closes on return, so the bytes
// are on disk before a caller sets its time.
void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
}

}  // namespace

class RunRepliesTest : public QObject {
  Q_OBJECT

 private slots:
  void FindsTheRecord_data() {
    QTest::addColumn<bool>("ran");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("found");
    QTest::newRow("parsed answer") << true << 0 << QByteArray(R"({"measured": {}, "name": "a"})")
                                   << QByteArray(R"({"measured": {}, "name": "a"})");
    QTest::newRow("exit 1, record in the output") << true << 1 << QByteArray(R"({"measured": 1})")
                                                  << QByteArray(R"({"measured": 1})");
    // Presence of the key is what counts, not its value, and the whole object comes back.
    QTest::newRow("null counts as present") << true << 0 << QByteArray(R"({"measured": null})")
                                            << QByteArray(R"({"measured": null})");
    QTest::newRow("member absent") << true << 0 << QByteArray(R"({"volume": 3})") << QByteArray();
    QTest::newRow("an array") << true << 0 << QByteArray(R"([{"measured": 1}])") << QByteArray();
    QTest::newRow("not JSON") << true << 0 << QByteArray("built it") << QByteArray();
    // fromJson rejects text after the first document, so the member in the first line is not
    // found.
    QTest::newRow("two documents") << true << 1 << QByteArray("{\"measured\": 1}\n{\"x\": 2}") << QByteArray();
    QTest::newRow("did not run") << false << -1 << QByteArray(R"({"measured": {}})") << QByteArray();
    QTest::newRow("empty") << true << 0 << QByteArray() << QByteArray();
  }
  void FindsTheRecord() {
    QFETCH(bool, ran);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, found);
    EngineReply reply = Reply(ran, exitCode, out);
    if (!ran) reply.json = QJsonDocument::fromJson(out);  // even a stale parse does not count
    // An empty found parses to a null document, whose object() is empty, so those rows expect an
    // empty object.
    QCOMPARE(RecordIn(reply, QStringLiteral("measured")), QJsonDocument::fromJson(found).object());
  }

  void ParsedAnswerLackingTheMemberFallsBackToTheOutput() {
    EngineReply reply = Reply(true, 0, R"({"measured": 2})");
    reply.json = QJsonDocument::fromJson(R"({"other": 1})");
    QCOMPARE(RecordIn(reply, QStringLiteral("measured")), QJsonDocument::fromJson(R"({"measured": 2})").object());
  }

  void StampFollowsSizeAndTime() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("part.step"));
    Write(path, "1234");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const QDateTime first = QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC);
    QVERIFY(file.setFileTime(first, QFileDevice::FileModificationTime));
    file.close();
    // The stamp is the size in bytes, a colon, then the modification time in milliseconds: 4 bytes
    // give 4:1700000000123.
    QCOMPARE(StepStamp(path), QByteArray("4:1700000000123"));

    // One more byte at the same time.
    Write(path, "12345");
    // The time is set after the write, which would otherwise move it. ReadWrite opens without
    // truncating, so the 5 bytes stay.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(first, QFileDevice::FileModificationTime));
    file.close();
    QCOMPARE(StepStamp(path), QByteArray("5:1700000000123"));

    // The same size, written later.
    Write(path, "54321");
    QVERIFY(file.open(QIODevice::ReadWrite));
    // One millisecond is enough to change the stamp, from 123 to 124 at its end, while the size
    // stays 5.
    QVERIFY(file.setFileTime(first.addMSecs(1), QFileDevice::FileModificationTime));
    file.close();
    QCOMPARE(StepStamp(path), QByteArray("5:1700000000124"));
  }
};

KESK_TEST(RunRepliesTest)
#include "RunRepliesTest.moc"
