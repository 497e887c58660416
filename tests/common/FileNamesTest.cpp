/*
 * Checks with Qt Test how a name is judged fit to be one path component, how a spec file name maps
 * to a part name, and how a name joins a folder. The first two tests are table driven: Qt runs the
 * slot ending in _data, then its partner once per row, so QFETCH must repeat each column's name
 * and type.
 */
#include "KeskTest.h"

#include "common/FileNames.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Q_OBJECT in a .cpp file needs the .moc include at the end, or the meta-object code is never
// compiled in.
class FileNamesTest : public QObject {
  Q_OBJECT

 private slots:
  void Names_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("plain") << "layout" << true;
    QTest::newRow("blanks and dots inside") << "my part.v2" << true;
    QTest::newRow("two dots inside") << "a..b" << true;
    QTest::newRow("hyphen inside") << "arm-edit" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("parent then name") << "../x" << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    QTest::newRow("leading hyphen") << "-x" << false;
    QTest::newRow("hidden") << ".x" << false;
  }
  void Names() {
    QFETCH(QString, name);
    QFETCH(bool, safe);
    // Seeded with a marker, so a good name proves that the reason is left alone and not merely
    // cleared.
    QString why = QStringLiteral("untouched");
    QCOMPARE(FileNameIsSafe(name, why), safe);
    if (safe) {
      QCOMPARE(why, QStringLiteral("untouched"));
    } else {
      QCOMPARE(why, QString("\"%1\" cannot be a file name: a name is one part of a path, not empty, not \".\" or "
                            "\"..\", holds no \"/\" or \"\\\" and begins with neither \"-\" nor \".\"")
                        .arg(name));
    }
  }

  // A part's spec is found by either form it was written in, and only by those.
  void ThePartASpecIsNamedFor_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("part");
    QTest::newRow("the one form") << "Side bracket.cadspec.json" << "Side bracket";
    QTest::newRow("an earlier plain spec") << "Side bracket.json" << "Side bracket";
    QTest::newRow("a study's spec") << "Side bracket.study.json" << "Side bracket.study";
    // Only ".json" comes off here, as cutting the longer ending would leave no part name.
    QTest::newRow("an ending alone") << ".cadspec.json" << ".cadspec";
    QTest::newRow("nothing before .json") << ".json" << "";
    QTest::newRow("a STEP") << "Side bracket.step" << "";
  }
  void ThePartASpecIsNamedFor() {
    QFETCH(QString, file);
    QFETCH(QString, part);
    QCOMPARE(PartOfSpecFile(file), part);
    // The round trip holds only for the longer ending: "Side bracket.json" shares its part with
    // "Side bracket.cadspec.json", and one part name cannot give back both.
    if (file.endsWith(".cadspec.json") && !part.startsWith('.')) QCOMPARE(PartSpecFileName(part), file);
  }

  void JoinedInsideTheFolder() {
    QTemporaryDir folder;
    QString path, why;
    QVERIFY(FileInFolder(folder.path(), "arm.rig.json", path, why));
    QCOMPARE(path, QDir(folder.path()).absoluteFilePath("arm.rig.json"));
    QVERIFY(!FileInFolder(folder.path(), "../arm.rig.json", path, why));
    QVERIFY(why.startsWith("\"../arm.rig.json\" cannot be a file name"));
  }
};

KESK_TEST(FileNamesTest)
#include "FileNamesTest.moc"
