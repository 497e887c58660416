/*
 * Checks which assembly record of a folder counts as its top one, and which files are read as a
 * record at all. The first test writes each row's files into a temporary folder and compares the
 * path chosen; the second reads four kinds of path directly.
 */
#include "../project/ProjectTestKit.h"
#include "KeskTest.h"

#include "window/TopAssembly.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class TopAssemblyTest : public QObject {
  Q_OBJECT

 private slots:
  void theTopRecordOfAFolder_data() {
    QTest::addColumn<QStringList>("files");  // name=content
    QTest::addColumn<QString>("top");
    const QString sub = R"({"parts":[{"path":"sub.cadasm.json"}]})";
    QTest::newRow("none") << QStringList{"a.stl={}"} << QString();
    QTest::newRow("named after the folder wins over a larger one")
        << QStringList{"cell.cadasm.json={}",
                       "big.cadasm.json={\"parts\":[{\"path\":\"x.stl\"},{\"path\":\"y.stl\"}]}"}
        << "cell.cadasm.json";
    // The sub record is the larger file, but frame names it as a part, so it is out of the
    // running.
    QTest::newRow("largest of those not named by another")
        << QStringList{"frame.cadasm.json=" + sub,
                       "sub.cadasm.json={\"parts\":[{\"path\":\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.stl\"}]}"}
        << "frame.cadasm.json";
    QTest::newRow("a sub-assembly named after the folder is still a sub-assembly")
        << QStringList{"top.cadasm.json={\"parts\":[{\"path\":\"cell.cadasm.json\"}]}", "cell.cadasm.json={}"}
        << "top.cadasm.json";
  }

  void theTopRecordOfAFolder() {
    QFETCH(QStringList, files);
    QFETCH(QString, top);
    QTemporaryDir dir;
    // The folder's own name matters: it is what makes cell.cadasm.json the record named after the
    // folder.
    const QString folder = dir.filePath("cell");
    // Splits at the first equals sign; whatever follows it is the content.
    for (const QString& file : files)
      ProjectTestKit::Put(folder + "/" + file.section('=', 0, 0), file.section('=', 1).toUtf8());
    QCOMPARE(TopAssemblyRecordIn(folder), top.isEmpty() ? QString() : QDir(folder).filePath(top));
  }

  // A record named by a project may be anything on disk: only a regular JSON object
  // file is read, and a FIFO never stalls the reader.
  void onlyARegularObjectFileReads() {
    QTemporaryDir dir;
    ProjectTestKit::Put(dir.filePath("ok.cadasm.json"), R"({"parts":[]})");
    ProjectTestKit::Put(dir.filePath("list.cadasm.json"), "[1]");
    QVERIFY(mkfifo(qPrintable(dir.filePath("pipe.cadasm.json")), 0600) == 0);
    QCOMPARE(AssemblyRecordOnDisk(dir.filePath("ok.cadasm.json")), (QJsonObject{{"parts", QJsonArray()}}));
    QVERIFY(AssemblyRecordOnDisk(dir.filePath("list.cadasm.json")).isEmpty());
    // Nothing writes to this pipe, so a plain blocking open for reading would hang the test here.
    QVERIFY(AssemblyRecordOnDisk(dir.filePath("pipe.cadasm.json")).isEmpty());
    // A missing file gives the same empty object as an unsuitable one, so callers cannot tell them
    // apart.
    QVERIFY(AssemblyRecordOnDisk(dir.filePath("missing.cadasm.json")).isEmpty());
  }
};

KESK_TEST(TopAssemblyTest)
#include "TopAssemblyTest.moc"
