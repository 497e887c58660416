#include "InfoLineTrail.h"
#include "KeskTest.h"

#include "project/OutlinerPanel.h"
#include "sheets/AssemblySheet.h"
#include "sheets/RouteSheet.h"
#include "viewport/ViewportWidget.h"
#include "common/DisplayNames.h"
#include "window/MainWindow.h"
#include "window/docks/PagesFamily.h"
#include "window/documents/RecordOpenersFamily.h"
#include "window/documents/DocumentsFamily.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

namespace {

const char* const kSheetsLoom = R"({
  "name": "loom", "engine": "kernel 7.8", "specSha256": "r0u7e", "recordedAt": "2026-12-17T11:00:00Z",
  "step": {"path": "loom.step", "sha256": "5te9"}, "stepStampFlattened": true, "totalLengthMm": 200,
  "paths": [{"name": "red", "kind": "wire", "diameterMm": 2, "minBendRadiusMm": 10, "routedLengthMm": 200,
             "turns": []}],
  "pairs": [], "askedFor": [], "mismatches": []
})";

// Two parts; the first stands on arm.stl, which a test may write beside the record.
const char* const kSheetsRig = R"({
  "name": "rig", "engine": "kernel 7.8", "specSha256": "5pec", "recordedAt": "2026-12-17T10:00:00Z",
  "step": {"path": "rig.step", "sha256": "57e9"}, "document": {"path": "rig.FCStd", "sha256": "d0c"},
  "stepStampFlattened": true, "documentByteStable": true,
  "parts": [{"name": "arm", "kind": "part", "path": "arm.stl", "sha256": "a1", "atMm": [0, 0, 0],
             "grounded": true, "solids": 1, "volumeMm3": 10},
            {"name": "hand", "kind": "part", "path": "hand.stl", "sha256": "h1", "atMm": [0, 0, 5],
             "connected": true, "solids": 1, "volumeMm3": 5}],
  "joints": [{"id": "j1", "kind": "fixed", "a": "arm", "b": "hand", "satisfied": true, "residual": "0",
              "leftFree": "nothing"}],
  "measured": {"engine": "occt", "solids": 2, "closed": true, "volumeMm3": 15, "areaMm2": 40},
  "askedFor": [], "mismatches": []
})";

const char* const kSheetsTriangle =
    "solid arm\n facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n   vertex 10 0 0\n   vertex 0 10 0\n"
    "  endloop\n endfacet\nendsolid arm\n";

void WriteSheetFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    qFatal("cannot write %s", qPrintable(path));
}

// The value of the named row on the page in front; empty when the row is not there.
QString FrontRowValue(MainWindow& w, const QString& row) {
  QWidget* found = w.centreStack->currentWidget()->findChild<QWidget*>(row);
  if (!found) return QString();
  const QList<QLabel*> cells = found->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
  return cells.size() < 2 ? QString() : cells[1]->text();
}

}  // namespace

class MainWindowResultSheetsTest : public QObject {
  Q_OBJECT

 private slots:
  // A record the reader takes is drawn on its page, which comes forward; the window
  // says what it opened by its display name.
  void OpensEachKindOntoItsPage_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("first");  // the page's first lines
    QTest::newRow("route") << "loom.cadroute.json" << QByteArray(kSheetsLoom) << "RouteCut_red"
                           << "200 mm   (a closed form over the coil's turns and pitch)"
                           << "Harness\nname  loom";
    // No mesh beside it: the viewport draws nothing, so the sheet comes forward.
    QTest::newRow("assembly the viewport cannot draw")
        << "rig.cadasm.json" << QByteArray(kSheetsRig) << "AssemblyPart_hand"
        << "hand.stl   1 solid   5 mm³   at 0, 0, 5 mm   held by a joint"
        << "Assembly\nname  rig";
  }
  void OpensEachKindOntoItsPage() {
    QFETCH(QString, file);
    QFETCH(QByteArray, json);
    QFETCH(QString, row);
    QFETCH(QString, value);
    QFETCH(QString, first);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    WriteSheetFile(path, json);
    MainWindow w;
    w.nobodyHere = true;
    InfoLineTrail trail(&w);
    w.openers().OpenChosenRecord(path);

    const bool route = file.endsWith(QLatin1String(".cadroute.json"));
    QCOMPARE(w.centreStack->currentIndex(), route ? w.pages().routePage.index : w.pages().assemblyPage.index);
    // The window is not on screen, so the assembly is drawn once its text is asked for.
    const QString said = route ? w.openers().routeSheet->WhatItSays() : w.openers().assemblySheet->WhatItSays();
    QVERIFY2(said.startsWith(first + '\n'), qPrintable(said));
    QCOMPARE(FrontRowValue(w, row), value);
    const QString opened = QStringLiteral("Opened %1").arg(RecordOpenersFamily::OpenedName(path));
    if (route) {
      QCOMPARE(trail.said, QStringList{opened});
    } else {
      // The viewport's reason for drawing nothing, then what was opened.
      QCOMPARE(trail.said.size(), 2);
      QVERIFY2(trail.said[0].startsWith("rig: 2 parts, 0 drawn from their meshes"),
               qPrintable(trail.said[0]));
      QCOMPARE(trail.said[1], opened);
      QCOMPARE(w.docs().documents.size(), 1);
      QCOMPARE(w.docs().documents[0].kind, QString("assembly"));
    }
  }

  // An assembly the viewport draws is shown there with its tree; its sheet holds it.
  void DrawnAssemblyStaysInTheViewport() {
    QTemporaryDir dir;
    // Every occurrence of the suffix leaves the document's name.
    const QString path = dir.filePath("rig.cadasm.json.cadasm.json");
    WriteSheetFile(path, kSheetsRig);
    WriteSheetFile(dir.filePath("arm.stl"), kSheetsTriangle);
    MainWindow w;
    w.nobodyHere = true;
    w.pages().ShowAssemblySheet(true);
    w.openers().OpenAssemblyRecordFile(path);
    QCOMPARE(w.centreStack->currentWidget(), static_cast<QWidget*>(w.viewport.data()));
    QCOMPARE(w.docs().documents.size(), 1);
    QCOMPARE(w.docs().documents[0].name, QString("rig"));
    QCOMPARE(w.lastMessage, QStringLiteral("Opened %1").arg(RecordOpenersFamily::OpenedName(path)));
    QVERIFY(w.openers().assemblySheet->WhatItSays().startsWith("Assembly\nname  rig\n"));
    auto* tree = w.findChild<OutlinerPanel*>();
    QVERIFY(tree);
    bool treeShowsArm = false;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) treeShowsArm = treeShowsArm || (*it)->text(0) == "arm";
    QVERIFY(treeShowsArm);
  }

  // A file that does not read is refused on the page that would have shown it, which
  // comes forward; nothing is said and nothing else changes.
  void RefusesOnItsPage_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");  // empty: no file at all
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("refusal");  // the refusal row's value begins with it
    QTest::newRow("route not JSON") << "loom.cadroute.json" << QByteArray("this is not JSON")
                                    << "Opening route results"
                                    << "loom.cadroute.json  not JSON  because  ";
    QTest::newRow("route refused by its reader")
        << "loom.cadroute.json" << QByteArray("{}") << "Opening route results"
        << "the route record is missing name, engine, step, paths, pairs, totalLengthMm, askedFor, "
           "mismatches, "
           "which every record cadroute writes carries";
    QTest::newRow("assembly missing") << "rig.cadasm.json" << QByteArray() << "Opening assembly results"
                                      << "rig.cadasm.json  unopened  because  ";
    QTest::newRow("assembly refused by its reader")
        << "rig.cadasm.json" << QByteArray(R"({"name": "rig"})") << "Opening assembly results"
        << "the assembly record is missing engine, step, document, parts, joints, measured, askedFor, "
           "mismatches, which every record cadasm writes carries";
  }
  void RefusesOnItsPage() {
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, heading);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    if (!bytes.isEmpty()) WriteSheetFile(path, bytes);
    MainWindow w;
    w.nobodyHere = true;
    w.lastMessage = QStringLiteral("before");
    w.openers().OpenChosenRecord(path);

    const bool route = file.endsWith(QLatin1String(".cadroute.json"));
    QCOMPARE(w.centreStack->currentIndex(), route ? w.pages().routePage.index : w.pages().assemblyPage.index);
    const QStringList lines =
        (route ? w.openers().routeSheet->WhatItSays() : w.openers().assemblySheet->WhatItSays()).split('\n');
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], heading);
    QVERIFY2(lines[1].startsWith("refused  " + refusal), qPrintable(lines[1]));
    QCOMPARE(w.lastMessage, QString("before"));
    QCOMPARE(w.docs().documents.size(), 0);
  }
};

KESK_TEST(MainWindowResultSheetsTest)
#include "MainWindowResultSheetsTest.moc"
