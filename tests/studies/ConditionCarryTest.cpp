/*
 * Checks the two functions that decide whether a file is still the one a study was set up on. A
 * stamp is taken from a file on disk, then handed back together with a path, a note and a measured
 * flag, and the answer must be yes only if all of them still agree. The tests work on real files
 * in temporary folders, because the stamp is read from the disk.
 */
#include "KeskTest.h"

#include "records/ConditionCarry.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Whether a study's subject is still the file it was: its stamp, and the same path,
// note and measurement.
class ConditionCarryTest : public QObject {
  Q_OBJECT

 private slots:
  void fileStamps() {
    QTemporaryDir folder;
    const QString path = folder.filePath("part.step");
    // A file that does not exist gives an empty stamp, not an error.
    QCOMPARE(FileStamp(path), QString());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("12345");
    file.close();
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1700000000123);
    // The time is set after the text is written and closed, since a later write would move it
    // again. The stamp is then size and milliseconds: five bytes give "5:1700000000123".
    QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(when, QFileDevice::FileModificationTime));
    file.close();
    QCOMPARE(FileStamp(path), QString("5:1700000000123"));
  }

  void sameSubjectStill_data() {
    QTest::addColumn<QString>("path");  // "part" is the subject's file, as stamped
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("known");
    QTest::addColumn<bool>("touched");  // the file written again after it was stamped
    QTest::addColumn<bool>("same");
    QTest::newRow("the same file") << "part" << "" << true << false << true;
    QTest::newRow("no path") << "" << "" << true << false << false;
    QTest::newRow("not measured") << "part" << "" << false << false << false;
    QTest::newRow("another note") << "part" << "Two parts are selected" << true << false << false;
    QTest::newRow("another file") << "other" << "" << true << false << false;
    QTest::newRow("written again") << "part" << "" << true << true << false;
  }

  void sameSubjectStill() {
    QFETCH(QString, path);
    QFETCH(QString, note);
    QFETCH(bool, known);
    QFETCH(bool, touched);
    QFETCH(bool, same);
    QTemporaryDir folder;
    const QString subject = folder.filePath("part.step");
    // Both files hold the same 13 bytes, so the other file is neither absent nor of a different
    // size.
    for (const QString& name : {QStringLiteral("part.step"), QStringLiteral("other.step")}) {
      QFile file(folder.filePath(name));
      QVERIFY(file.open(QIODevice::WriteOnly) && file.write("ISO-10303-21;") > 0);
    }
    const QString stamp = FileStamp(subject);
    if (touched) {
      QFile file(subject);
      // One more byte makes the size 14, so the stamp changes even if the clock has not moved on
      // since the first write.
      QVERIFY(file.open(QIODevice::Append) && file.write("\n") == 1);
    }
    // An empty path is passed on empty; joined to the folder it would name a file called ".step".
    const QString asked = path.isEmpty() ? QString() : folder.filePath(path + ".step");
    QCOMPARE(SameSubjectStill(asked, note, subject, QString(), known, stamp), same);
  }
};

KESK_TEST(ConditionCarryTest)
#include "ConditionCarryTest.moc"
