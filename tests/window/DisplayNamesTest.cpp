/*
 * Checks the name DisplayNames gives a file path: one made from the file's name, or one the
 * project sets in display-names.json. The tests write that file into a temporary folder, then ask
 * Of or Own and compare the answer. The folder set with SetFolder outlives a single test, so init
 * puts it back and removes the names file before each test function and data row. Rewriting,
 * removing or replacing the names file between two questions shows that answers follow the disk.
 */
#include "KeskTest.h"

#include "common/DisplayNames.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class DisplayNamesTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir project_;

  QString NamesFile() const { return project_.filePath("display-names.json"); }

  // Writes the names file and gives it a modification time of its own, so that a
  // rewrite inside the same millisecond still counts as a change.
  void WriteNames(const QByteArray& bytes, int secondsAgo) {
    QFile file(NamesFile());
    // A failed check here returns from WriteNames alone; the calling test runs on, already marked
    // as failed.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    // Written out first: bytes still buffered would reach the file at close and stamp
    // it with the present time over the one set here.
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-secondsAgo),
                             QFileDevice::FileModificationTime));
  }

 private slots:
  void init() {
    // The result is not checked, since there is often no names file to remove.
    QFile::remove(NamesFile());
    DisplayNames::SetFolder(project_.path());
  }

  void MadeNames_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");
    QTest::newRow("suffix and digit") << "bracket_2mm.cadbuild.json"
                                      << "Bracket 2 mm";
    // A space goes in where a letter follows a digit, not the other way round: "m4x20" splits
    // between 4 and x, while "m4" and "x20" stay whole.
    QTest::newRow("letter then digit kept") << "m4x20-bolt.step"
                                            << "M4 x20 bolt";
    QTest::newRow("rev3b") << "rev3b.stl"
                           << "Rev3 b";
    QTest::newRow("three suffixes") << "/p/bracket.stress.field.json"
                                    << "Bracket";
    QTest::newRow("spec suffix") << "bracket.cadstress.spec.json"
                                 << "Bracket";
    // Only ".json" is dropped here; the kind before it stays, unlike ".cadbuild" above.
    QTest::newRow("unknown kind kept") << "plate.cadsection.json"
                                       << "Plate.cadsection";
    QTest::newRow("suffix case counts") << "plate.STEP"
                                        << "Plate.STEP";
    QTest::newRow("white space") << "  load_case-2 "
                                 << "Load case 2";
    QTest::newRow("empty") << ""
                           << "";
  }
  void MadeNames() {
    QFETCH(QString, path);
    QFETCH(QString, shown);
    QCOMPARE(DisplayNames::Of(path), shown);
  }

  void ProjectNamesWinAndFollowTheFile() {
    WriteNames(R"({"bracket": "Mounting bracket", "plate": 5, "": "Nameless"})", 60);
    for (const char* path :
         {"bracket.cadbuild.json", "bracket.cadstress.json", "bracket.step", "parts/bracket.stl"})
      QCOMPARE(DisplayNames::Of(path), QStringLiteral("Mounting bracket"));
    // The entry exists but is a number, so the answer is an empty name, not the made name "Plate".
    QCOMPARE(DisplayNames::Of("plate.stl"), QString());
    QCOMPARE(DisplayNames::Of(""), QStringLiteral("Nameless"));

    // Stamped 30 s back where the first was 60 s back, so the two times differ however quickly the
    // writes follow each other.
    WriteNames(R"({"bracket": "Arm"})", 30);
    QCOMPARE(DisplayNames::Of("bracket.step"), QStringLiteral("Arm"));
    // The rewritten file no longer lists plate, so nothing of the earlier contents may linger.
    QCOMPARE(DisplayNames::Of("plate.stl"), QStringLiteral("Plate"));

    QVERIFY(QFile::remove(NamesFile()));
    QCOMPARE(DisplayNames::Of("bracket.step"), QStringLiteral("Bracket"));
  }

  // The owner's spelling: the project's name when it gives one, else the file's stem as
  // it is, never made over.
  void OwnNamesKeepTheirSpelling() {
    WriteNames(R"({"bracket": "Mounting bracket"})", 600);
    QCOMPARE(DisplayNames::Own("/p/bracket.cadstress.json"), QStringLiteral("Mounting bracket"));
    QCOMPARE(DisplayNames::Own("tetra-ascii.stl"), QStringLiteral("tetra-ascii"));
    QCOMPARE(DisplayNames::Own("hangbox"), QStringLiteral("hangbox"));
    // Of makes "Rev3 b" of this same path.
    QCOMPARE(DisplayNames::Own("rev3b.stl"), QStringLiteral("rev3b"));
  }

  void AnotherFolderHasItsOwnNames() {
    WriteNames(R"({"bracket": "Here"})", 60);
    QCOMPARE(DisplayNames::Of("bracket.step"), QStringLiteral("Here"));
    QTemporaryDir other;
    QFile file(other.filePath("display-names.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"bracket": "There"})");
    // Closed before the question, so that the bytes are on disk when the file is read.
    file.close();
    DisplayNames::SetFolder(other.path());
    QCOMPARE(DisplayNames::Of("bracket.step"), QStringLiteral("There"));
    DisplayNames::SetFolder(QString());
    QCOMPARE(DisplayNames::Of("bracket.step"), QStringLiteral("Bracket"));
  }

  void UnreadableNamesFilesGiveNoNames_data() {
    QTest::addColumn<QByteArray>("bytes");
    // Valid JSON, but its root is an array, not an object.
    QTest::newRow("array") << QByteArray(R"(["bracket", "Arm"])");
    QTest::newRow("not JSON") << QByteArray("bracket: Arm");
  }
  void UnreadableNamesFilesGiveNoNames() {
    QFETCH(QByteArray, bytes);
    WriteNames(bytes, 60);
    QCOMPARE(DisplayNames::Of("bracket.step"), QStringLiteral("Bracket"));
  }

  void ANamesFileThatIsAFifoIsNotWaitedOn() {
    // Opening a fifo to read normally blocks until a writer comes, and none does here. mkfifo
    // fails on an existing path, so this relies on init having cleared it.
    QCOMPARE(::mkfifo(QFile::encodeName(NamesFile()).constData(), 0600), 0);
    QCOMPARE(DisplayNames::Of("bracket.step"), QStringLiteral("Bracket"));
  }
};

KESK_TEST(DisplayNamesTest)
#include "DisplayNamesTest.moc"
