/*
 * Holds the Sha256 class to fixed digests and to Qt's own hash. Both tests go through one helper
 * that feeds a message in pieces and returns the digest in hex, so the same bytes can be cut in
 * different places and must still give the same result.
 */
#include "KeskTest.h"
#include "common/Sha256.h"

#include <QCryptographicHash>

#include <random>

namespace {

QByteArray Sha256Hex(const QByteArray& bytes, qsizetype piece) {
  Sha256 hash;
  // The piece has to be above 0, or the loop never moves on. The last piece is cut to what is
  // left: 129 bytes in pieces of 64 go in as 64, 64 and 1. An empty message makes no call to Add
  // at all.
  for (qsizetype at = 0; at < bytes.size(); at += piece) hash.Add(QByteArrayView(bytes.constData() + at, qMin(piece, bytes.size() - at)));
  return hash.Result().toHex();
}

QByteArray Sha256TestBytes(qsizetype size) {
  // Seeded from the size alone, so a failing row gets the same bytes on the next run.
  std::mt19937 random(unsigned(size) * 2654435761u);
  QByteArray bytes(size, Qt::Uninitialized);
  for (char& c : bytes) c = char(random() & 0xff);
  return bytes;
}

}  // namespace

class Sha256Test : public QObject {
  Q_OBJECT

 private slots:
  void KnownDigests_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("digest");
    QTest::newRow("empty") << QByteArray() << QByteArray("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    QTest::newRow("abc") << QByteArray("abc") << QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // These 56 bytes, the closing bit's byte and the 8 byte length make 65, one more than a block
    // holds.
    QTest::newRow("two blocks of padding")
        << QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")
        << QByteArray("248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    QTest::newRow("a million a") << QByteArray(1000000, 'a')
                                 << QByteArray("cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
  }

  // The published digests, whether the processor's SHA instructions make them or Qt.
  void KnownDigests() {
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, digest);
    qInfo("SHA instructions used: %s", Sha256::UsesShaInstructions() ? "yes" : "no");
    QCOMPARE(Sha256Hex(message, qMax<qsizetype>(1, message.size())), digest);
    // Only the million bytes are split here; 1000 is 15 blocks and 40 bytes, so blocks straddle
    // the pieces.
    QCOMPARE(Sha256Hex(message, 1000), digest);
  }

  void AsQtHashesIt_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("piece");
    // Sizes sit on both sides of the block edges: 55 bytes pad to exactly 64, 56 need a second
    // block, and 119 and 120 do the same one block later.
    for (const int size : {1, 55, 56, 63, 64, 65, 119, 120, 127, 128, 129, 1000})
      for (const int piece : {1, 7, 64, 65, 4096})
        QTest::addRow("%d bytes in pieces of %d", size, piece) << size << piece;
    QTest::newRow("a megabyte and three in megabyte pieces") << (1 << 20) + 3 << (1 << 20);
    // 4099 is 64 blocks and 3 bytes, so each full piece moves the block edge by 3.
    QTest::newRow("a megabyte and three in uneven pieces") << (1 << 20) + 3 << 4099;
  }

  // Any message, fed in any pieces, gets Qt's digest: the blocks split across pieces and
  // the padding that falls into a second block are where a faster way would go wrong.
  void AsQtHashesIt() {
    QFETCH(int, size);
    QFETCH(int, piece);
    const QByteArray bytes = Sha256TestBytes(size);
    QCOMPARE(Sha256Hex(bytes, piece), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
  }
};

KESK_TEST(Sha256Test)
#include "Sha256Test.moc"
