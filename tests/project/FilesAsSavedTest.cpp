#include "KeskTest.h"

#include "projectfiles/FilesAsSaved.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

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

// The pid of a process that has ended: a child made and waited for here.
qint64 AsSavedEndedPid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  if (child < 0) qFatal("cannot fork");
  int status = 0;
  ::waitpid(child, &status, 0);
  return qint64(child);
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
  // A study's set-up counts as changed while its file holds other than it held when kept:
  // written again from the same values in another layout it holds the same.
  void tellsWhetherAFileStillHoldsWhatWasKept_data() {
    QTest::addColumn<QByteArray>("kept");  // empty: not there when kept
    QTest::addColumn<QByteArray>("now");   // empty: not there now
    QTest::addColumn<bool>("holds");
    const QByteArray spec = R"({"name": "rod", "load": {"forceN": [2000, 0, 0]}})";
    QTest::newRow("the same bytes") << spec << spec << true;
    QTest::newRow("the same members laid out anew")
        << spec << QByteArray(R"({"load":{"forceN":[2000,0,0]},"name":"rod"})") << true;
    QTest::newRow("another force") << spec << QByteArray(R"({"name": "rod", "load": {"forceN": [3000, 0, 0]}})")
                                   << false;
    QTest::newRow("removed") << spec << QByteArray() << false;
    QTest::newRow("written where none was") << QByteArray() << spec << false;
    QTest::newRow("still none") << QByteArray() << QByteArray() << true;
    QTest::newRow("text, not a spec, changed") << QByteArray("a") << QByteArray("b") << false;
  }
  void tellsWhetherAFileStillHoldsWhatWasKept() {
    QFETCH(QByteArray, kept);
    QFETCH(QByteArray, now);
    QFETCH(bool, holds);
    QTemporaryDir dir;
    const QString path = dir.filePath("rod.study.json");
    if (!kept.isEmpty()) AsSavedReplace(path, kept);
    FilesAsSaved files;
    files.Keep({path});
    if (now.isEmpty())
      QFile::remove(path);
    else
      AsSavedReplace(path, now);
    QCOMPARE(files.Holds(path), holds);
    // A file never kept is no one's change.
    QVERIFY(files.Holds(dir.filePath("other.study.json")));
  }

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

  // A window that crashed leaves its folder of kept files; the next start removes it,
  // and nothing else: not the folder of a window still running, not one of another name.
  void removesTheFoldersOfEndedWindows_data() {
    QTest::addColumn<QString>("name");  // <ended>: an ended pid, <living>: this one
    QTest::addColumn<bool>("removed");
    QTest::newRow("an ended window's") << "kesk-as-saved-<ended>-aB3xY9" << true;
    QTest::newRow("a living window's") << "kesk-as-saved-<living>-aB3xY9" << false;
    QTest::newRow("named for no window") << "kesk-as-saved-aB3xY9" << false;
    QTest::newRow("another name") << "kesk-as-kept-<ended>-aB3xY9" << false;
    QTest::newRow("more after the name") << "kesk-as-saved-<ended>-aB3xY9-mine" << false;
  }
  void removesTheFoldersOfEndedWindows() {
    QFETCH(QString, name);
    QFETCH(bool, removed);
    QTemporaryDir temp;
    name.replace(QStringLiteral("<ended>"), QString::number(AsSavedEndedPid()));
    name.replace(QStringLiteral("<living>"), QString::number(qint64(::getpid())));
    const QString folder = temp.filePath(name);
    QVERIFY(QDir().mkpath(folder + "/inner"));
    Put(folder + "/1-rod.stl", AsSavedBytes(4000, 'r'));
    Put(folder + "/inner/2-rod.step", AsSavedBytes(300, 's'));
    // A file of the form is no folder of kept files.
    const QString file = temp.filePath(QStringLiteral("kesk-as-saved-%1-Qw12er").arg(AsSavedEndedPid()));
    Put(file, "mine");

    QCOMPARE(FilesAsSaved::RemoveLeftovers(temp.path()), removed ? 1 : 0);
    QCOMPARE(QFileInfo::exists(folder), !removed);
    if (!removed) QVERIFY(AsSavedRead(folder + "/inner/2-rod.step") == AsSavedBytes(300, 's'));
    QCOMPARE(AsSavedRead(file), QByteArray("mine"));
  }

  // The window names the folder it makes for itself, so that a later start can tell
  // whether it is still running; while it runs, a start leaves its kept files alone.
  void namesItsFolderForItsWindow() {
    const QString wasTemp = QDir::tempPath();
    QTemporaryDir temp;
    QTemporaryDir dir;
    const QString path = dir.filePath("rod.stl");
    const QByteArray saved = AsSavedBytes(2 * FilesAsSaved::kBytesUpTo, 'a');
    Put(path, saved);
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    {
      FilesAsSaved kept;
      kept.Keep({path});
      const QStringList made = QDir(temp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
      qputenv("TMPDIR", QFile::encodeName(wasTemp));
      QCOMPARE(made.size(), 1);
      QVERIFY2(made.first().startsWith(QStringLiteral("kesk-as-saved-%1-").arg(qint64(::getpid()))), qPrintable(made.first()));
      QCOMPARE(FilesAsSaved::RemoveLeftovers(temp.path()), 0);
      AsSavedReplace(path, AsSavedBytes(100, 'q'));
      QCOMPARE(kept.PutBack(), QString());
    }
    QVERIFY(AsSavedRead(path) == saved);
  }
};

KESK_TEST(FilesAsSavedTest)
#include "FilesAsSavedTest.moc"
