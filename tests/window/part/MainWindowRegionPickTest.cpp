#include "KeskTest.h"

#include "assist/AssistPage.h"
#include "assist/GroundColumn.h"
#include "window/MainWindow.h"
#include "window/part/SelectionFamily.h"
#include "window/documents/ProjectLifeFamily.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

PartSubshape RegionPickTestFace(int index) {
  PartSubshape face;
  face.kind = "face";
  face.index = index;
  face.token = QStringLiteral("face:F%1").arg(index);
  face.geometry = "Plane";
  face.sizeMm = 40;
  face.centreMm = {1, 2, 3};
  face.hasAxis = true;
  face.axis = {0, 0, 1};
  return face;
}

void RegionPickTestPart(MainWindow& window) {
  window.partInHand.lastAnswer = {{"name", "Bracket"}};
  window.subshapes = {RegionPickTestFace(1)};
}

void RegionPickTestTouch(const QString& path) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
}

}  // namespace

// A region dragged over the part, kept as a record and a picture for the assistant.
class MainWindowRegionPickTest : public QObject {
  Q_OBJECT

 private slots:
  // No face under it: said with its size, and the pick kept before is forgotten.
  void noFaceForgetsTheKeptPick() {
    MainWindow window;
    window.selection().regionLabel = "Face 1 of Bracket (region 5 x 5 px)";
    window.selection().regionFiles = {"/tmp/x.json"};
    window.selection().TookRegionPick(QRect(10, 10, 120, 80), {});
    QCOMPARE(window.lastMessage, QStringLiteral("Region: no face lies inside the area drawn"));
    QVERIFY(window.selection().regionLabel.isEmpty());
    QVERIFY(window.selection().regionFiles.isEmpty());
  }

  // No project: the record is kept in memory, nothing is written, and the faces are named
  // by their numbers as the view names them.
  void noProjectKeepsTheRecordOnly() {
    MainWindow window;
    RegionPickTestPart(window);
    window.projectRoot.clear();
    // An edge picked before the region is let go: the region's faces are the selection.
    window.selection().pickedEdge = 5;
    window.selection().pickedEdges = {5};
    window.selection().TookRegionPick(QRect(0, 0, 40, 25), {1});
    QCOMPARE(window.selection().pickedEdge, -1);
    QVERIFY(window.selection().pickedEdges.isEmpty());
    QCOMPARE(window.selection().regionLabel, QStringLiteral("Face 1 of Bracket (region 40 x 25 px)"));
    QCOMPARE(window.selection().regionRecord.value("kind").toString(), QStringLiteral("region"));
    QVERIFY(window.selection().regionFiles.isEmpty());
    QCOMPARE(window.lastMessage,
             QStringLiteral("Face 1 of Bracket (region 40 x 25 px)  not kept: no project is open, so the region has "
                            "no folder to be written into; File > Open Project"));
  }

  // Numbers used by a lone record or picture are skipped; an unnamed face has a null
  // token; the picture is named only when it was saved.
  void recordWrittenWithTheNextFreeNumber() {
    QTemporaryDir project;
    QVERIFY(project.isValid());
    const QString folder = project.filePath("assist/attachments");
    QVERIFY(QDir().mkpath(folder));
    RegionPickTestTouch(folder + "/region-1.json");
    RegionPickTestTouch(folder + "/region-2.png");
    MainWindow window;
    RegionPickTestPart(window);
    window.projectRoot = project.path();
    window.selection().TookRegionPick(QRect(3, 4, 40, 25), {1, 7});
    const QString recordPath = folder + "/region-3.json";
    QCOMPARE(window.selection().regionFiles.value(0), recordPath);
    QFile file(recordPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject record = QJsonDocument::fromJson(file.readAll()).object();
    QCOMPARE(record, window.selection().regionRecord);
    QCOMPARE(record.value("regionPx").toArray(), QJsonArray({40, 25}));
    const QJsonArray faces = record.value("faces").toArray();
    QCOMPARE(faces.size(), 2);
    QCOMPARE(faces.at(0).toObject().value("token").toString(), QStringLiteral("face:F1"));
    QCOMPARE(faces.at(0).toObject().value("normal").toArray(), QJsonArray({0, 0, 1}));
    QVERIFY(faces.at(0).toObject().value("radiusMm").isNull());
    QCOMPARE(faces.at(1).toObject(),
             QJsonObject({{"ref", "Face7"}, {"token", QJsonValue()}, {"unnamed", "part.subshapes named no face at this index"}}));
    QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$")
                .match(record.value("takenAt").toString())
                .hasMatch());
    const bool pictured = window.selection().regionFiles.size() == 2;
    QCOMPARE(record.contains("picture"), pictured);
    QCOMPARE(QFile::exists(folder + "/region-3.png"), pictured);
    QCOMPARE(window.lastMessage,
             QStringLiteral("Faces 1, 7 of Bracket (region 40 x 25 px)  ground for the next ask, region-3.json"));
    // The pick stands in the assist page's ground column with its files and its note.
    AssistPage* page = window.projectLife().TheAssistPage();
    QVERIFY(page);
    auto* ground = page->findChild<GroundColumn*>();
    QVERIFY(ground);
    QCOMPARE(ground->regions.size(), 1);
    QCOMPARE(ground->regions.front().name, QStringLiteral("Faces 1, 7 of Bracket (region 40 x 25 px)"));
    QCOMPARE(ground->regions.front().files, window.selection().regionFiles);
    QCOMPARE(ground->regions.front().note.section('\n', 0, 0), recordPath);
    QCOMPARE(ground->regions.front().note.section('\n', 1),
             pictured ? folder + "/region-3.png" : QStringLiteral("no picture: the frame could not be grabbed"));
  }

  // A project folder that is a file: the attachments folder cannot be made.
  void folderThatCannotBeMade() {
    QTemporaryDir project;
    const QString blocker = project.filePath("file");
    RegionPickTestTouch(blocker);
    MainWindow window;
    RegionPickTestPart(window);
    window.projectRoot = blocker;
    window.selection().TookRegionPick(QRect(0, 0, 10, 10), {1});
    QVERIFY(window.selection().regionFiles.isEmpty());
    QCOMPARE(window.lastMessage, QStringLiteral("Face 1 of Bracket (region 10 x 10 px)  not kept: %1 could not be made")
                                     .arg(blocker + "/assist/attachments"));
  }

  void devicePixels_data() {
    QTest::addColumn<QRect>("region");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QRect>("device");
    QTest::newRow("ratio 2") << QRect(3, 4, 40, 25) << 2.0 << QRect(6, 8, 80, 50);
    QTest::newRow("halves away from zero") << QRect(1, 3, 5, 1) << 1.5 << QRect(2, 5, 8, 2);
    QTest::newRow("ratio 1") << QRect(3, 4, 40, 25) << 1.0 << QRect(3, 4, 40, 25);
  }
  void devicePixels() {
    QFETCH(QRect, region);
    QFETCH(double, ratio);
    QFETCH(QRect, device);
    QCOMPARE(SelectionFamily::RegionInDevicePixels(region, ratio), device);
  }
};

KESK_TEST(MainWindowRegionPickTest)
#include "MainWindowRegionPickTest.moc"
