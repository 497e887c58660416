#include "KeskTest.h"

#include "projectfiles/FilesAsSaved.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include "ProjectTestKit.h"

namespace {

using ProjectTestKit::Put;

// Bytes that differ from place to place, so that a part put back out of order shows.
QByteArray AsSavedBytes(qint64 size, char seed) {
  QByteArray bytes(size, Qt::Uninitialized);
  for (qint64 i = 0; i < size; ++i) bytes[i] = char(seed + i * 7 + i / 251);
  return bytes;
}

// As the engine writes a file: whole, under another name, then renamed over it.
void AsSavedReplace(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    qFatal("cannot replace %s", qPrintable(path));
}

QByteArray AsSavedRead(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(not there)");
}

}  // namespace

Q_DECLARE_METATYPE(FilesAsSaved::Kept)

class FilesAsSavedTest : public QObject {
  Q_OBJECT

 private slots:
  // A part's file is kept as bytes up to the size and as a file of its own above it,
  // and Discard leaves it byte for byte as it was kept, whatever the edit did to it.
  void putsBackWhatWasKept_data() {
    QTest::addColumn<qint64>("size");  // -1: not there when kept
    QTest::addColumn<QString>("change");
    QTest::addColumn<FilesAsSaved::Kept>("how");
    const qint64 limit = FilesAsSaved::kBytesUpTo;
    QTest::newRow("small, written again") << qint64(3000) << "replace" << FilesAsSaved::Kept::Bytes;
    QTest::newRow("at the size, written again") << limit << "replace" << FilesAsSaved::Kept::Bytes;
    QTest::newRow("above the size, written again") << limit + 1 << "replace" << FilesAsSaved::Kept::File;
    QTest::newRow("large, written again") << 6 * limit + 13 << "replace" << FilesAsSaved::Kept::File;
    QTest::newRow("large, removed") << 3 * limit << "remove" << FilesAsSaved::Kept::File;
    QTest::newRow("large, left alone") << 3 * limit << "none" << FilesAsSaved::Kept::File;
    QTest::newRow("not there, written") << qint64(-1) << "replace" << FilesAsSaved::Kept::NotThere;
  }
  void putsBackWhatWasKept() {
    QFETCH(qint64, size);
    QFETCH(QString, change);
    QFETCH(FilesAsSaved::Kept, how);
    QTemporaryDir dir;
    const QString path = dir.filePath("rod.stl");
    const QByteArray saved = size < 0 ? QByteArray("(not there)") : AsSavedBytes(size, 'a');
    if (size >= 0) Put(path, saved);

    FilesAsSaved kept;
    kept.Keep({path});
    QCOMPARE(kept.HowKept(path), how);
    if (change == QLatin1String("replace")) AsSavedReplace(path, AsSavedBytes(size < 0 ? 500 : size + 40, 'q'));
    if (change == QLatin1String("remove")) QVERIFY(QFile::remove(path));

    QCOMPARE(kept.PutBack(), QString());
    QVERIFY(AsSavedRead(path) == saved);
    QCOMPARE(kept.HowKept(path), FilesAsSaved::Kept::No);
    QVERIFY(kept.IsEmpty());
  }

  // Each file is kept once, as the last save left it: the edits after the first do not
  // replace it, and a file the person saved themselves is let go.
  void keepsTheFirstAndLetsGoWhatIsForgotten() {
    QTemporaryDir dir;
    const QString step = dir.filePath("rod.step");
    const QString stl = dir.filePath("rod.stl");
    const QByteArray savedStep = AsSavedBytes(2 * FilesAsSaved::kBytesUpTo, 's');
    const QByteArray savedStl = AsSavedBytes(2 * FilesAsSaved::kBytesUpTo, 't');
    Put(step, savedStep);
    Put(stl, savedStl);
    FilesAsSaved kept;
    kept.Keep({step, stl});
    const QByteArray exported = AsSavedBytes(FilesAsSaved::kBytesUpTo + 9, 'e');
    AsSavedReplace(step, AsSavedBytes(100, '1'));
    AsSavedReplace(stl, AsSavedBytes(100, '2'));
    kept.Keep({step, stl});
    AsSavedReplace(step, exported);
    AsSavedReplace(stl, AsSavedBytes(200, '3'));
    kept.Forget({step});
    QCOMPARE(kept.HowKept(step), FilesAsSaved::Kept::No);

    QCOMPARE(kept.PutBack(), QString());
    QVERIFY(AsSavedRead(step) == exported);
    QVERIFY(AsSavedRead(stl) == savedStl);
  }

  // A large file kept under a second name shares its bytes with the file: one written
  // over where it stood cannot be put back, and Discard says so rather than say nothing.
  void saysAKeptFileWrittenOverWhereItStood() {
    QTemporaryDir dir;
    const QString path = dir.filePath("rod.stl");
    Put(path, AsSavedBytes(2 * FilesAsSaved::kBytesUpTo, 'a'));
    FilesAsSaved kept;
    kept.Keep({path});
    QCOMPARE(kept.HowKept(path), FilesAsSaved::Kept::File);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
    QCOMPARE(file.write("changed"), qint64(7));
    file.close();
    QCOMPARE(kept.PutBack(),
             QStringLiteral("rod.stl could not be put back as it was last saved: it was written over where it stood, "
                            "and the kept file with it"));
  }
};

KESK_TEST(FilesAsSavedTest)
#include "FilesAsSavedTest.moc"
