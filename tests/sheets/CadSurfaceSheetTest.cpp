/*
 * Feeds surface records to the sheet and checks the page it builds from them. A test starts from
 * one fixture, changes single JSON fields with With, passes the result through ReadSurface and
 * then Show, and reads the page back either as text from WhatItSays or as named widgets and cells.
 * Units come from the shared Figures setting, which init resets so that one test's choice doesn't
 * reach the next. The refusal path goes in through SayRefused and needs no record at all.
 */
#include "KeskTest.h"
#include "SheetsTestKit.h"

#include "../records/RecordTestKit.h"
#include "common/Figures.h"
#include "records/CadSurfaceRecord.h"
#include "sheets/CadSurfaceSheet.h"

#include <QFontMetrics>
#include <QJsonArray>
#include <QLabel>
#include <QTest>

using RecordTestKit::With;

namespace {

// Callers get an object of their own to edit, so a change made with With in one test never shows
// in another.
QJsonObject Panel() {
  return RecordTestKit::Fixture(QStringLiteral("panel.cadsurface.json"));
}

// A record that the reader turns down ends the whole run through qFatal. This helper returns a
// value, so it can't use QVERIFY, and carrying on would show a half-filled record.
CadSurfaceRecord ReadSurface(const QJsonObject& json) {
  CadSurfaceRecord record;
  QString why;
  if (!ReadCadSurfaceRecord(json, record, why)) qFatal("refused: %s", qPrintable(why));
  return record;
}

using SheetsTestKit::CellsOf;

}  // namespace

class CadSurfaceSheetTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest calls init before each test function and before each data row, so the rows that switch
  // to metres or inches leave nothing behind for the texts compared elsewhere.
  void init() { Figures::Now() = Figures::Setting(); }

  void SaysTheWholeRecordInOrder() {
    CadSurfaceSheet page(nullptr);
    page.Show(ReadSurface(Panel()));
    // The same line is expected for both shapes: four edges of 50 mm make 200 mm, and the longest
    // is placed at its midpoint, 25, 0, 0.
    const QString opening =
        "4 edges    200 mm    inside 0, 0, 0 mm to 50, 50, 0 mm    longest through 25, 0, 0 mm";
    const QStringList expected{
        "Surface",
        "name  panel",
        "engine  kesk surface 0.9: a filled face over four edges",
        "recorded  2026-12-01T10:00:00Z",
        "This window adds",
        "volume  null  built.volumeMm3, built.kernelVolumeMm3",
        "shell  null  built.shellClosed",
        "two shapes  measured apart  built, exported",
        "digest  as recorded  step.sha256",
        "Method",
        "mismatches  No problems",
        "asked for  a face over the four edges",
        "Shape",
        "  the kernel made    the step holds    agreement",
        "kind  Face    Shell    differs",
        "counts  1 face, 0 shells, 0 solids    1 face, 1 shell, 0 solids    differs",
        "area  2500 mm²    2500.001 mm²    differs",
        "volume  -    -    -",
        "kernel answers  0 mm³    0 mm³    same",
        "shell  -    not closed    differs",
        "valid  yes    yes    same",
        "bounding box  50 x 50 x 0 mm    50 x 50 x 0 mm    same",
        "The boundary of this face",
        "the kernel's  " + opening,
        "the STEP's  " + opening,
        "The file it wrote",
        "Definition checksum  5e",
        "step  panel.step",
        "STEP checksum  c0ffee",
        "stamp flattened  yes",
        "Not shown on this page",
        "Not Shown  nothing",
    };
    // The list is compared whole, so a row added, dropped or moved fails here even if its own text
    // is right. Areas of 2500 and 2500.001 print apart and must read "differs", while two null
    // volumes give a dash as the verdict rather than "same".
    QCOMPARE(page.WhatItSays().split('\n'), expected);

    // A compared row has four cells: label, kernel, step and agreement. Dashes take the dim ink
    // while a real figure such as the area takes the value ink, so an absent volume can't be taken
    // for a measured one.
    const QList<QLabel*> volume = CellsOf(page, "CadSurfaceVolume");
    QCOMPARE(volume.size(), 4);
    QCOMPARE(volume[1]->styleSheet(), SheetRows::Ink(kInkDim));
    QCOMPARE(volume[2]->styleSheet(), SheetRows::Ink(kInkDim));
    QCOMPARE(volume[3]->styleSheet(), SheetRows::Ink(kInkDim));
    QCOMPARE(CellsOf(page, "CadSurfaceArea")[1]->styleSheet(), SheetRows::Ink(kInkValue));
    QCOMPARE(page.findChild<QWidget*>("CadSurfaceVolume")->toolTip(),
             CadSurfaceSheet::WHY_COMPARE +
                 " A dash here is null because the shape holds no solid. It is not a volume of zero.");
    QCOMPARE(
        page.findChild<QWidget*>("CadSurfaceOpenBuilt")->toolTip(),
        QString(
            "every edge of a lone face belongs to one face only. These four figures are its boundary, not a "
            "shell that failed to close"));
    QCOMPARE(
        page.findChild<QWidget*>("CadSurfaceOpenExported")->toolTip(),
        QString("the same four figures taken again off the file on disk, which is the shape a later run will "
                "see"));
  }

  void VerdictsCompareThePrintedTexts_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonValue>("kernel");
    QTest::addColumn<QJsonValue>("step");
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("said");

    // The verdict follows the texts and not the doubles: 12.0000001 and 12.0000004 are unequal but
    // both print as 12, so the row says "same".
    QTest::newRow("areas printing alike")
        << "areaMm2" << QJsonValue(12.0000001) << QJsonValue(12.0000004) << 0 << "CadSurfaceArea"
        << "area  12 mm²    12 mm²    same";
    QTest::newRow("areas printing apart")
        << "areaMm2" << QJsonValue(12.5) << QJsonValue(12.25) << 0 << "CadSurfaceArea"
        << "area  12.5 mm²    12.25 mm²    differs";
    // System 1 prints in square metres. 12.5 mm² is 0.0000125 m², and the extra 0.0000001 mm² is
    // lost in printing, so the verdict is "same".
    QTest::newRow("metres hide a small difference")
        << "areaMm2" << QJsonValue(12.5) << QJsonValue(12.5000001) << 1 << "CadSurfaceArea"
        << "area  0.0000125 m²    0.0000125 m²    same";
    // System 2 prints in square inches. One inch is 25.4 mm, so 645.16 mm² is 1 in² and 1290.32
    // mm² is 2 in².
    QTest::newRow("inches keep a large one")
        << "areaMm2" << QJsonValue(645.16) << QJsonValue(1290.32) << 2 << "CadSurfaceArea"
        << "area  1 in²    2 in²    differs";
    // A figure against a null is a difference. The dash stands for agreement only when both sides
    // are null, as in the last row of this table.
    QTest::newRow("one volume") << "volumeMm3" << QJsonValue(8) << QJsonValue(QJsonValue::Null) << 0
                                << "CadSurfaceVolume"
                                << "volume  8 mm³    -    differs";
    QTest::newRow("kind in other case")
        << "kind" << QJsonValue("Face") << QJsonValue("face") << 0 << "CadSurfaceKind"
        << "kind  Face    face    differs";
    QTest::newRow("valid on one side")
        << "valid" << QJsonValue(true) << QJsonValue(false) << 0 << "CadSurfaceValid"
        << "valid  yes    no    differs";
    QTest::newRow("both shells null") << "shellClosed" << QJsonValue(QJsonValue::Null)
                                      << QJsonValue(QJsonValue::Null) << 0 << "CadSurfaceShell"
                                      << "shell  -    -    -";
  }
  void VerdictsCompareThePrintedTexts() {
    QFETCH(QString, path);
    QFETCH(QJsonValue, kernel);
    QFETCH(QJsonValue, step);
    QFETCH(int, system);
    QFETCH(QString, row);
    Figures::Now().system = static_cast<Figures::System>(system);
    // The row's path is changed on both sides of the same fixture, so the remaining rows keep
    // their usual texts.
    const QJsonObject json = With(With(Panel(), "built." + path, kernel), "exported." + path, step);
    CadSurfaceSheet page(nullptr);
    page.Show(ReadSurface(json));
    const QList<QLabel*> cells = CellsOf(page, row);
    QCOMPARE(cells.size(), 4);
    QFETCH(QString, said);
    QVERIFY2(page.WhatItSays().split('\n').contains(said), qPrintable(page.WhatItSays()));
    // The agreement cell stays dim for "differs" as well as for "same" and the dash.
    QCOMPARE(cells[3]->styleSheet(), SheetRows::Ink(kInkDim));
  }

  void ColumnsFitTheWidestShapeText() {
    CadSurfaceSheet page(nullptr);
    page.Show(ReadSurface(Panel()));
    // Widths have to be measured in the font the rows are drawn with, so the metrics come from the
    // parent of a label on the page. The column is the widest shape text plus the room of four
    // letters n.
    const QFontMetrics metrics = page.findChild<QLabel*>("SheetCue")->parentWidget()->fontMetrics();
    const int nnnn = metrics.horizontalAdvance("nnnn");
    QCOMPARE(page.ColumnWidth(), metrics.horizontalAdvance("1 face, 0 shells, 0 solids") + nnnn);

    const QString longKind = "a compound of many faces that the kernel named at length";
    // Showing another record on the same page has to recompute the width and pass it on to the
    // cells, here as the kernel cell's maximum and the step cell's minimum.
    page.Show(ReadSurface(With(Panel(), "built.kind", longKind)));
    QCOMPARE(page.ColumnWidth(), metrics.horizontalAdvance(longKind) + nnnn);
    const QList<QLabel*> cells = CellsOf(page, "CadSurfaceCounts");
    QCOMPARE(cells[1]->maximumWidth(), page.ColumnWidth());
    QCOMPARE(cells[2]->minimumWidth(), page.ColumnWidth());

    // "valid" stays out of the width, so short texts keep the floor.
    QJsonObject small = Panel();
    for (const char* side : {"built", "exported"}) {
      small = With(small, QString("%1.kind").arg(side), "F");
      small = With(small, QString("%1.faces").arg(side), 1);
      small = With(small, QString("%1.shells").arg(side), 1);
      small = With(small, QString("%1.solids").arg(side), 1);
    }
    // The width must also shrink again after the long kind. It falls back to the larger of the
    // floor text and the short counts text.
    page.Show(ReadSurface(small));
    QCOMPARE(page.ColumnWidth(), std::max(metrics.horizontalAdvance("00000 mm3"),
                                          metrics.horizontalAdvance("1 face, 1 shell, 1 solid")) +
                                     nnnn);
  }

  void OpeningsFollowTheShell() {
    // With a closed shell there are no open edges to describe, so both openEdges fields are null.
    // The section then changes its heading, prints dashes and explains them in its tooltip.
    QJsonObject json = With(Panel(), "built.shellClosed", true);
    json = With(json, "built.openEdges", QJsonValue::Null);
    json = With(json, "exported.openEdges", QJsonValue::Null);
    CadSurfaceSheet page(nullptr);
    page.Show(ReadSurface(json));
    QVERIFY(page.WhatItSays().contains("Open Edges\nthe kernel's  -\nthe STEP's  -\n"));
    QCOMPARE(
        page.findChild<QWidget*>("CadSurfaceOpenBuilt")->toolTip(),
        QString(
            "no edge of this shape belongs to one face only, so the record carries no opening; a dash here "
            "is a field written as null"));
  }

  void ListsAndUnshownNames() {
    QJsonObject json = With(Panel(), "mismatches", QJsonArray{"m1", "m2"});
    json = With(json, "askedFor", QJsonArray{});
    json = With(json, "note", 1);
    // A name the page has no row for is listed with its path. "built.extra" comes before "note"
    // although it was added after it.
    json = With(json, "built.extra", 2);
    CadSurfaceSheet page(nullptr);
    page.Show(ReadSurface(json));
    QVERIFY(page.WhatItSays().contains("Method\nmismatches  m1\nm2\nRequested  nothing\nShape\n"));
    // Mismatch widgets are numbered from 1, so the second message, which has no label of its own,
    // is number 2.
    QCOMPARE(page.findChild<QWidget*>("CadSurfaceMismatch2")->toolTip(), QString("Solver message."));
    QCOMPARE(CellsOf(page, "CadSurfaceUnshown")[1]->text(), QString("built.extra, note"));
  }

  void Refusal() {
    CadSurfaceSheet page(nullptr);
    page.SayRefused("Opening surface results", "the surface record names no exported file");
    QCOMPARE(page.WhatItSays(),
             QString("Opening surface results\nrefused  the surface record names no exported file"));
  }
};

KESK_TEST(CadSurfaceSheetTest)
#include "CadSurfaceSheetTest.moc"
