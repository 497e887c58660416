/*
 * Checks what a CadCamSheet page shows for a CAM job record, both as the text of WhatItSays and as
 * the cells, inks, tooltips and widths of its named rows. A test takes the plate fixture as JSON,
 * changes members of it through With, has ReadCam turn it into a CadCamRecord, gives that to Show,
 * and then looks rows up by object name or cuts the spoken text into blocks by heading. The
 * expected words are written out in full, so a changed label, unit or reason on the page has to be
 * changed here too. Units come from the shared Figures::Now() setting, which is put back to its
 * default before each test. Show, Clear and SayRefused are also called one after another on a
 * single page, to check that nothing of an earlier record stays behind.
 */
#include "KeskTest.h"
#include "PartSheetsTestKit.h"
#include "SheetsTestKit.h"

#include "../records/RecordTestKit.h"
#include "common/Explain.h"
#include "common/Figures.h"
#include "common/Style.h"
#include "records/CadCamRecord.h"
#include "sheets/CadCamSheet.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QJsonArray>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

using RecordTestKit::With;
using RecordTestKit::Without;
using SheetsTestKit::CellsOf;
using SheetsTestKit::ValueOf;

namespace {

// The expected figures in the tests below are this fixture's values, so a change to the JSON file
// moves many of them at once. Each call gives an object that a test can vary without touching the
// others.
QJsonObject Plate() {
  return RecordTestKit::Fixture(QStringLiteral("plate.cadcam.json"));
}

// The plate with every member a record may leave out or write as null taken away.
QJsonObject SparsePlate() {
  // The members are emptied in different ways: stockMm, clearance and time.kernelSeconds become
  // null, relations becomes an empty array and recordedAt an empty string. The reader has to
  // accept all of these, since ReadCam stops the run on a refusal.
  QJsonObject json = With(With(Plate(), "stockMm", QJsonValue(QJsonValue::Null)), "relations", QJsonArray{});
  // A dotted name reaches a member inside a nested object, here kernelSeconds within time, and
  // leaves its neighbours in place.
  json = With(With(json, "clearance", QJsonValue(QJsonValue::Null)), "time.kernelSeconds",
              QJsonValue(QJsonValue::Null));
  return With(json, "recordedAt", QString());
}

// The moment the plate's program was posted, as the window writes a moment on this machine.
QString PlateMoment() {
  // The moment is fixed in UTC and then turned to local time, so the expected text comes out right
  // in whatever time zone the test runs.
  return QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::UTC).toLocalTime().toString("yyyy-MM-dd HH:mm");
}

// Reads a record that the test expects to be valid. QVERIFY returns from its function without a
// value and so can't be used in a helper that returns one; qFatal ends the run instead and prints
// the reader's reason.
CadCamRecord ReadCam(const QJsonObject& json) {
  CadCamRecord record;
  QString why;
  if (!ReadCadCamRecord(json, record, why)) qFatal("refused: %s", qPrintable(why));
  return record;
}

// These headings mark where one block of the spoken text stops and the next starts. A heading the
// page gains has to be added here as well, or its lines would be counted into the block before it.
const QStringList kCamHeadings{"Job",
                               "This window adds",
                               "Method",
                               "The file it read and the file it wrote",
                               "The tool and the spindle",
                               "The stock and the part",
                               "Depths, asked",
                               "Depths, measured off the G-code",
                               "Lengths, measured off the G-code",
                               "Lengths, before and after posting",
                               "Time",
                               "Against the solid",
                               "Relations",
                               "Not shown on this page"};

// The lines WhatItSays gives under one heading, up to the next heading.
QStringList CamBlock(const CadCamSheet& page, const QString& heading) {
  return PartSheetsTestKit::SaidBlock(page.WhatItSays(), heading, kCamHeadings);
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data fills the table
// for the slot of the same name, which then runs once per row. The tests build their own page, so
// the unit setting and the application's style are the state they share.
class CadCamSheetTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls init before every test function and every data row. Without the reset, the
  // inches chosen by one test would carry over into the millimetre figures the others expect.
  void init() { Figures::Now() = Figures::Setting(); }

  // Compares the page's whole text line by line, so a row that is added, dropped, renamed or moved
  // fails here. Label and value are joined by two spaces, and a heading stands alone on its line.
  void SaysTheWholeRecordInOrder() {
    CadCamSheet page(nullptr);
    page.Show(ReadCam(Plate()));
    const QStringList lines = page.WhatItSays().split('\n');
    const QStringList opening{"Job", "Job name  plate-profile", "Operation  profile",
                              "Engine  kesk cad mill 0.9: Path.Profile", "Recorded  " + PlateMoment(),
                              "This window adds"};
    // The opening ends with the heading of the window's own block, so its six lines also give the
    // index at which the qualifications start.
    QCOMPARE(lines.mid(0, opening.size()), opening);
    const qsizetype method = lines.indexOf("Method");
    // indexOf gives -1 when the heading is absent, and the slice and the count further down would
    // then mean nothing.
    QVERIFY(method > 0);
    const QStringList rest{
        "Method",
        "Mismatches  No problems",
        "Asked for  an outside profile",
        "The file it read and the file it wrote",
        "Definition checksum  c1",
        "Part  plate.step",
        "Part checksum  a1",
        "G-code file  plate.nc",
        "G-code checksum  b2",
        "Lines  420",
        "Post processor  Grbl",
        "The tool and the spindle",
        "Tool diameter  6 mm",
        "Tool radius  3 mm",
        "Spindle speed  12000 rpm",
        "Surface speed  226.2 m/min",
        "The stock and the part",
        "  Nearest corner    Far corner    Size",
        "Stock  -1, -1, 0 mm    101, 51, 10 mm    102 x 52 x 10 mm",
        "Part  0, 0, 0 mm    100, 50, 10 mm    100 x 50 x 10 mm",
        "Depths, asked",
        "Step down  5 mm",
        "Depths, measured off the G-code",
        "Step down used  5 mm",
        "Deepest step  5 mm",
        "Starts at  10 mm",
        "Final depth  0 mm",
        "Lowest level  0 mm",
        "Passes  3",
        "Levels  10, 5, 0 mm",
        "Lengths, measured off the G-code",
        "Cutting  948 mm",
        "Of which arc  56.5 mm",
        "Rapids  120 mm",
        "Lengths, before and after posting",
        "Planned  948.1 mm",
        "Read back  948 mm",
        "Changed by posting  0.1 mm",
        "Arc radius error  0.001 mm",
        "Time",
        "Feed  600 mm/min",
        "Plunge  200 mm/min",
        "Rapid  3000 mm/min",
        "Cutting  1 min 35 s",
        "Rapids  2 s",
        "In all  1 min 37 s",
        "FreeCAD's own estimate  1 min 42 s",
        "Tool changes  0",
        "Against the solid",
        "Points measured  300",
        "Wanted  3 mm",
        "Tolerance band  0.01 mm",
        "Worst error  0.001 mm",
        "Closest  2.999 mm",
        "Median  3 mm",
        "Furthest  3.001 mm",
        "Levels not measured  0",
        "Relations",
        "Relations  plate.step  milled  plate.nc",
        "Not shown on this page",
        "Not Shown  nothing",
    };
    // The slice runs to the end of the text, so a stray line after the last block fails as well.
    QCOMPARE(lines.mid(method), rest);
    // The window's qualifications sit between the opening and Method, one row each.
    const QStringList qualifications = CadCamQualifications(ReadCam(Plate()));
    // The lines between index 6 and Method must be as many as the qualifications worked out from
    // the record. The plate has three, which puts Method at index 9.
    QCOMPARE(method - opening.size(), qualifications.size());
    // Qualification rows are numbered from 1 in their object names, and the number is printed if
    // one is missing.
    for (int i = 1; i <= qualifications.size(); ++i)
      QVERIFY2(page.findChild<QWidget*>(QString("CadCamQualification%1").arg(i)), qPrintable(QString::number(i)));

    // The box row is one reasoned row of four cells.
    const QList<QLabel*> stock = CellsOf(page, "CadCamStock");
    // The cells are the label, the nearest corner, the far corner and the size. The corners are in
    // the ordinary value ink and the size in the bright one.
    QCOMPARE(stock.size(), 4);
    QCOMPARE(stock[1]->styleSheet(), SheetRows::Ink(kInkValue));
    QCOMPARE(stock[3]->styleSheet(), SheetRows::Ink(kInkBright));
    // The reason sits on the row widget and not on its cells. It is the text shared by the box
    // rows followed by a sentence that is for the stock alone.
    QCOMPARE(page.findChild<QWidget*>("CadCamStock")->toolTip(),
             PlainTip(CadCamSheet::WHY_BOX +
                               " The stock is what the kernel put around the part before cutting, and the "
                               "profile starts from it."));
    // TabFocus lets the keyboard reach the row, while a click doesn't give it focus.
    QCOMPARE(page.findChild<QWidget*>("CadCamStock")->focusPolicy(), Qt::TabFocus);
  }

  // Every row here expects a dim dash, but each with a reason of its own, because an absent value
  // must not be taken for a nought.
  void SparseRecordShowsDashesWithTheirReasons_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no stock") << "CadCamStock" << "-" << kInkDim
                              << "the record carries no stock box, so nothing here says what the profile started "
                                 "from; a dash is a field this record does not hold and not a box of nought";
    QTest::newRow("null clearance")
        << "CadCamClearance" << "-" << kInkDim
        << "the record has no clearance. No point of this path was measured against the part, so nothing says it "
           "clears the solid; a dash is a field written as null and not a clearance of nought";
    QTest::newRow("null kernel estimate")
        << "CadCamKernelSeconds" << "-" << kInkDim
        << "the kernel gave no estimate, so the record carries none; a dash here is a field written as null and "
           "not an estimate of nought seconds";
    QTest::newRow("no relation") << "CadCamRelations" << "-" << kInkDim
                                 << "the record names no relation between the files it read and wrote. A "
                                    "milling job names two: the part it cut around and the G-code it posted";
  }
  void SparseRecordShowsDashesWithTheirReasons() {
    QFETCH(QString, row);
    QFETCH(QString, value);
    QFETCH(QColor, ink);
    QFETCH(QString, reason);
    CadCamSheet page(nullptr);
    page.Show(ReadCam(SparsePlate()));
    QLabel* cell = ValueOf(page, row);
    QVERIFY(cell);
    QCOMPARE(cell->text(), value);
    QCOMPARE(cell->styleSheet(), SheetRows::Ink(ink));
    // The tooltip is read from the cell's parent, since the row holds the reason for all its
    // cells.
    QCOMPARE(cell->parentWidget()->toolTip(), PlainTip(reason));
  }

  void SparseRecordSaysItsBlocks() {
    CadCamSheet page(nullptr);
    page.Show(ReadCam(SparsePlate()));
    // The moment is the last line of the Job block. With an empty stamp the row stays and shows a
    // dash; it isn't left out.
    QCOMPARE(CamBlock(page, "Job").last(), QString("Recorded  -"));
    QCOMPARE(CamBlock(page, "The stock and the part"),
             QStringList({"  Nearest corner    Far corner    Size", "Stock  -",
                          "Part  0, 0, 0 mm    100, 50, 10 mm    100 x 50 x 10 mm"}));
    // With no clearance the whole block shrinks to a single dash, and the rows for points, band
    // and errors aren't made at all, which the lookup of the points row confirms.
    QCOMPARE(CamBlock(page, "Against the solid"), QStringList{"Measured  -"});
    QCOMPARE(page.findChild<QWidget*>("CadCamClearancePoints"), nullptr);
    QCOMPARE(CamBlock(page, "Relations"), QStringList{"Relations  -"});
    // Index 6 is the seventh line of the block, after Feed, Plunge, Rapid, Cutting, Rapids and In
    // all.
    QCOMPARE(CamBlock(page, "Time")[6], QString("FreeCAD's own estimate  -"));

    // Without a stock box the column fits "000, 000, 000 mm" and the part's corners only.
    const QFontMetrics metrics(page.font());
    // The gap after a column is the width of "nnnn" in the page's font. Widths are measured and
    // not written as pixels, so the test doesn't hang on one font.
    const int nnnn = metrics.horizontalAdvance("nnnn");
    // The template "000, 000, 000 mm" is the least a corner column may be, and a wider corner
    // stretches it. Both of the part's corners take part in the maximum because the two corner
    // columns have the same width.
    QCOMPARE(CellsOf(page, "CadCamPart")[1]->width(),
             std::max({metrics.horizontalAdvance("000, 000, 000 mm"), metrics.horizontalAdvance("0, 0, 0 mm"),
                       metrics.horizontalAdvance("100, 50, 10 mm")}) +
                 nnnn);
  }

  // One long corner has to widen both corner columns in both rows. If a row measured only its own
  // text, the stock and part figures would no longer stand under each other.
  void BoxColumnFitsTheWidestCorner() {
    CadCamSheet page(nullptr);
    const QString wide = "-1000.125, -2000.25, -3000.5 mm";
    // The first three of the six numbers are the nearest corner and the last three the far one, so
    // the long text lands in cell 1 of the stock row.
    page.Show(ReadCam(With(Plate(), "stockMm", QJsonArray{-1000.125, -2000.25, -3000.5, 101, 51, 10})));
    const QFontMetrics metrics(page.font());
    const int expected = metrics.horizontalAdvance(wide) + metrics.horizontalAdvance("nnnn");
    QCOMPARE(CellsOf(page, "CadCamStock")[1]->text(), wide);
    for (const QString& row : {QString("CadCamStock"), QString("CadCamPart")}) {
      QCOMPARE(CellsOf(page, row)[1]->width(), expected);
      QCOMPARE(CellsOf(page, row)[2]->width(), expected);
    }
    // Clear leaves the width; the next Show works it out again.
    page.Clear();
    page.Show(ReadCam(Plate()));
    // Rows taken off the page may still wait for deletion, so the deletes are flushed before a row
    // is looked up by name.
    PartSheetsTestKit::FlushDeletes();
    // The plate's own corners, such as "101, 51, 10 mm", are narrower than the template, so the
    // width falls back to the template and keeps nothing of the long corner.
    QCOMPARE(CellsOf(page, "CadCamPart")[1]->width(),
             metrics.horizontalAdvance("000, 000, 000 mm") + metrics.horizontalAdvance("nnnn"));
  }

  // Both counts are shown as numbers, nought included, because 0 is a real measurement here and
  // not a missing one. The count picks the ink and the reason: dim above nought, the ordinary
  // value ink at nought.
  void LevelsNotMeasuredFollowTheCount_data() {
    QTest::addColumn<int>("unsliced");
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<QString>("reason");
    QTest::newRow("two") << 2 << kInkDim
                         << "levels at a height where the part has no cross-section, so the passes there were "
                            "measured against nothing";
    QTest::newRow("none") << 0 << kInkValue
                          << "every cutting level had a cross-section of the part to measure against";
  }
  void LevelsNotMeasuredFollowTheCount() {
    QFETCH(int, unsliced);
    QFETCH(QColor, ink);
    QFETCH(QString, reason);
    CadCamSheet page(nullptr);
    page.Show(ReadCam(With(Plate(), "clearance.unslicedLevels", unsliced)));
    QLabel* cell = ValueOf(page, "CadCamClearanceUnsliced");
    QVERIFY(cell);
    QCOMPARE(cell->text(), QString::number(unsliced));
    QCOMPARE(cell->styleSheet(), SheetRows::Ink(ink));
    QCOMPARE(cell->parentWidget()->toolTip(), PlainTip(reason));
  }

  // The lists are changed on the record after it has been read, so this tests the page's drawing
  // alone and doesn't depend on how the JSON spells these lists.
  void ListsAndRelationsCountFromOne() {
    CadCamRecord record = ReadCam(Plate());
    record.mismatches = QStringList{"too deep", "too fast", "too far"};
    record.askedFor.clear();
    record.relations.append(RecordRelation{"plate.nc", "posted", "plate.cadcam.json"});
    CadCamSheet page(nullptr);
    page.Show(record);
    // Only the first row of a list carries the label. The later ones have an empty label cell, and
    // the spoken text then gives the value with no gap in front. An empty askedFor also changes
    // the label, from "Asked for" to "Requested".
    QCOMPARE(CamBlock(page, "Method"),
             QStringList({"Mismatches  too deep", "too fast", "too far", "Requested  nothing"}));
    for (int i = 1; i <= 3; ++i) QVERIFY(page.findChild<QWidget*>(QString("CadCamMismatch%1").arg(i)));
    QCOMPARE(ValueOf(page, "CadCamMismatch2")->styleSheet(), SheetRows::Ink(kInkDim));
    QCOMPARE(ValueOf(page, "CadCamAsked")->styleSheet(), SheetRows::Ink(kInkDim));
    QCOMPARE(CellsOf(page, "CadCamMismatch3")[0]->text(), QString());
    // Relations follow the same pattern: the numbering starts at CadCamRelation1, which alone
    // bears the label, and the second row's label cell is empty.
    QCOMPARE(CamBlock(page, "Relations"),
             QStringList({"Relations  plate.step  milled  plate.nc", "plate.nc  posted  plate.cadcam.json"}));
    QCOMPARE(CellsOf(page, "CadCamRelation1")[0]->text(), QString("Relations"));
    QCOMPARE(CellsOf(page, "CadCamRelation2")[0]->text(), QString());
  }

  // The names from unshown and innerUnshown are merged into one list and sorted by character code.
  // Capitals come before small letters, so "Zone" stands ahead of "drill".
  void NamesUnshownMembersInCharacterOrder() {
    CadCamRecord record = ReadCam(Plate());
    record.unshown = QStringList{"sweep", "drill"};
    record.innerUnshown = QStringList{"Zone", "of.size"};
    CadCamSheet page(nullptr);
    page.Show(record);
    QCOMPARE(CamBlock(page, "Not shown on this page"), QStringList{"Not Shown  Zone, drill, of.size, sweep"});
    QCOMPARE(ValueOf(page, "CadCamUnshown")->styleSheet(), SheetRows::Ink(kInkSoft));
  }

  void InchesConvertLengthsAndSpeedsButNotTheSpindle() {
    // The unit is set before the page is made and shown, so that its figures are written in inches
    // from the start. init undoes this before the next test.
    Figures::Now().system = Figures::System::Inches;
    CadCamSheet page(nullptr);
    page.Show(ReadCam(Plate()));
    // Four significant figures once converted, as a measured length reads.
    QCOMPARE(ValueOf(page, "CadCamTool")->text(), QString("0.2362 in"));
    // 600 mm/min divided by 25.4 is 23.622, which reads 23.62 at four figures. The tool's 6 mm
    // gives 0.2362 in the same way, while the spindle's turns have no length in them and stay as
    // they were.
    QCOMPARE(ValueOf(page, "CadCamFeed")->text(), QString("23.62 in/min"));
    QCOMPARE(ValueOf(page, "CadCamRpm")->text(), QString("12000 rpm"));
    // The cutter's edge travels in feet a minute, as the feeds beside it turned to inches.
    QCOMPARE(ValueOf(page, "CadCamSurfaceSpeed")->text(), QString("742.1 ft/min"));
    // Times hold no length either, so they read as they do in millimetres. The cut beside it does
    // convert: 948 / 25.4 is 37.32.
    QCOMPARE(ValueOf(page, "CadCamCutSeconds")->text(), QString("1 min 35 s"));
    QCOMPARE(ValueOf(page, "CadCamCut")->text(), QString("37.32 in"));
    QCOMPARE(ValueOf(page, "CadCamStepAsked")->text(), QString("0.1969 in"));
    // A check figure to the four figures a converted length reads to; under a ten-thousandth of
    // an inch, said so.
    QCOMPARE(ValueOf(page, "CadCamClearanceTolerance")->text(), QString("0.0004 in"));
    page.Show(ReadCam(With(Plate(), "lengths.postDriftMm", 0.0005645)));
    QCOMPARE(ValueOf(page, "CadCamPostDrift")->text(), QString("under 0.0001 in"));
  }

  // Times and the surface speed read to a tenth, however many digits the engine wrote;
  // lengths as the CAM job's pages read them: a length travelled to four figures, a tool,
  // a depth or a clearance to a thousandth, a small check figure to four figures however
  // small, a feed to the whole millimetre a minute.
  void FiguresReadToSensiblePlaces_data() {
    // Each row overwrites one member, named by its dotted path, and then reads the one cell drawn
    // from it. The raw values carry more digits than the page should show.
    QTest::addColumn<QString>("member");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("text");
    // 203.25 seconds is three minutes and 23.25 seconds, and the seconds are shown whole.
    QTest::newRow("cutting time") << "time.cutSeconds" << 203.253022 << "CadCamCutSeconds" << "3 min 23 s";
    QTest::newRow("rapid time") << "time.rapidSeconds" << 2.449 << "CadCamRapidSeconds" << "2 s";
    // Rounding has to come before the split into minutes and seconds. 59.96 becomes 60, which
    // carries over to "1 min" with no seconds part, where splitting first would leave "60 s".
    QTest::newRow("time in all, a whole second") << "time.totalSeconds" << 59.96 << "CadCamTotalSeconds" << "1 min";
    QTest::newRow("the kernel's estimate") << "time.kernelSeconds" << 101.549 << "CadCamKernelSeconds" << "1 min 42 s";
    QTest::newRow("surface speed") << "spindle.surfaceSpeedMPerMin" << 113.097336 << "CadCamSurfaceSpeed"
                                   << "113.1 m/min";
    // Lengths travelled keep four figures, so the decimals depend on the size: 710.24778 keeps one
    // and 1203.2536 keeps none.
    QTest::newRow("cutting") << "lengths.cutMm" << 710.24778 << "CadCamCut" << "710.2 mm";
    QTest::newRow("rapids") << "lengths.rapidMm" << 96.0000004 << "CadCamRapid" << "96 mm";
    QTest::newRow("planned") << "lengths.plannedByKernelMm" << 1203.2536 << "CadCamPlanned" << "1203 mm";
    QTest::newRow("step down asked") << "depths.stepDownAskedMm" << 2.4999999 << "CadCamStepAsked" << "2.5 mm";
    // A tiny negative depth must round to a plain nought, with no minus sign left in front of it.
    QTest::newRow("deepest cut") << "depths.deepestCutMm" << -0.0000003 << "CadCamDeepest" << "0 mm";
    QTest::newRow("tool") << "tool.diameterMm" << 6.35 << "CadCamTool" << "6.35 mm";
    QTest::newRow("closest") << "clearance.minMm" << 2.99912345 << "CadCamClearanceMin" << "2.999 mm";
    // A check figure reads to the job's thousandth as every length here does, and one too small
    // to reach it says so rather than read as nought.
    QTest::newRow("changed by posting") << "lengths.postDriftMm" << 0.0005645 << "CadCamPostDrift" << "0.001 mm";
    QTest::newRow("changed by posting, a little") << "lengths.postDriftMm" << 0.0004 << "CadCamPostDrift"
                                                  << "under 0.001 mm";
    // The bound is on the size of the drift, so a negative drift reads the same as a positive one.
    QTest::newRow("changed by posting, less") << "lengths.postDriftMm" << -0.00004321 << "CadCamPostDrift"
                                              << "under 0.001 mm";
    QTest::newRow("arc radius error") << "lengths.arcRadiusDriftMm" << 0.00123456 << "CadCamArcDrift" << "0.001 mm";
    QTest::newRow("tolerance band") << "clearance.toleranceMm" << 0.0126 << "CadCamClearanceTolerance" << "0.013 mm";
    // An exact nought is shown as nought. The "under" wording is kept for a real but small
    // difference, and the floating-point residue in the next row doesn't count as one.
    QTest::newRow("no drift") << "lengths.postDriftMm" << 0.0 << "CadCamPostDrift" << "0 mm";
    QTest::newRow("worst error, round-off") << "clearance.worstErrorMm" << 1.7763568394002505e-15
                                            << "CadCamClearanceWorst" << "0 mm";
    QTest::newRow("feed") << "time.feedMmPerMin" << 600.0004 << "CadCamFeed" << "600 mm/min";
  }
  void FiguresReadToSensiblePlaces() {
    QFETCH(QString, member);
    QFETCH(double, value);
    QFETCH(QString, row);
    QFETCH(QString, text);
    CadCamSheet page(nullptr);
    page.Show(ReadCam(With(Plate(), member, value)));
    QCOMPARE(ValueOf(page, row)->text(), text);
  }

  // What the window adds reads as plain lines with their figures, names the rows it
  // qualifies by their labels on this page, and nothing the page says outside the members
  // it does not draw is a key of the record.
  void SaysRowsInWordsNotKeys_data() {
    // Each expected line has three parts with two spaces between them: the subject, what is said
    // of it, and the rows it points to. The sparse plate adds a line for the missing clearance and
    // one for the missing estimate; the unsliced one adds a line for its two levels.
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QStringList>("adds");
    QTest::newRow("full") << Plate()
                          << QStringList{"Depth of cut  5 mm asked, at most 5 mm cut  see Step down and Deepest step below",
                                         "Part and G-code files  as they were when posted  see Part checksum and G-code checksum below",
                                         "Machining time  at least 1 min 37 s on a machine  see Cutting and Rapids below"};
    QTest::newRow("sparse") << SparsePlate()
                            << QStringList{"Clearance  not measured  see Against the solid below",
                                           "Depth of cut  5 mm asked, at most 5 mm cut  see Step down and Deepest step below",
                                           "Part and G-code files  as they were when posted  see Part checksum and G-code checksum below",
                                           "Machining time  at least 1 min 37 s on a machine  see Cutting and Rapids below",
                                           "FreeCAD estimate  none given  see FreeCAD's own estimate below"};
    QTest::newRow("unsliced") << With(Plate(), "clearance.unslicedLevels", 2)
                              << QStringList{"Clearance  2 levels unchecked  see Levels not measured below",
                                             "Depth of cut  5 mm asked, at most 5 mm cut  see Step down and Deepest step below",
                                             "Part and G-code files  as they were when posted  see Part checksum and G-code checksum below",
                                             "Machining time  at least 1 min 37 s on a machine  see Cutting and Rapids below"};
  }
  void SaysRowsInWordsNotKeys() {
    QFETCH(QJsonObject, json);
    QFETCH(QStringList, adds);
    CadCamSheet page(nullptr);
    // The extra member "odd" is one that no row draws, so the closing block has a name to report,
    // which the last check of this test looks for.
    page.Show(ReadCam(With(json, "odd", 1)));
    QCOMPARE(CamBlock(page, "This window adds"), adds);
    const QStringList lines = page.WhatItSays().split('\n');
    // Each row named is one the page holds, pointed to below: a row by its label, a block
    // by its heading.
    for (const QString& add : adds) {
      // Section 2 is the third part, the pointer. "see Step down and Deepest step below" loses 4
      // characters in front and 6 behind, and turning " and " into a comma leaves the labels "Step
      // down" and "Deepest step".
      QString pointer = add.section(QStringLiteral("  "), 2);
      QVERIFY2(pointer.startsWith(QStringLiteral("see ")) && pointer.endsWith(QStringLiteral(" below")),
               qPrintable(pointer));
      pointer = pointer.mid(4).chopped(6).replace(QStringLiteral(" and "), QStringLiteral(", "));
      for (const QString& label : pointer.split(QStringLiteral(", "))) {
        // A heading matches as a whole line, a row by its label and the two spaces after it. Those
        // spaces matter: "Step down" must not be satisfied by the row "Step down used".
        const bool found = std::any_of(lines.begin(), lines.end(), [&label](const QString& line) {
          return line == label || line.startsWith(label + QStringLiteral("  "));
        });
        QVERIFY2(found, qPrintable(label));
      }
    }
    // Gathers what a reader can see, the spoken lines and every tooltip, except the line that is
    // meant to list the record's own member names.
    QString shown;
    for (const QString& line : lines)
      if (!line.startsWith(QStringLiteral("Not Shown  "))) shown += line + u'\n';
    for (const QWidget* row : page.findChildren<QWidget*>()) shown += row->toolTip() + u'\n';
    // Finds dotted names whose second part has a capital or digit after its first small letters,
    // as in clearance.unslicedLevels. File names such as plate.step and plate.nc have none there
    // and pass.
    const QRegularExpression key(QStringLiteral("\\b[a-z]+\\.[a-z]+[A-Z0-9][A-Za-z0-9]*\\b"));
    QVERIFY2(!key.match(shown).hasMatch(), qPrintable(key.match(shown).captured()));
    QVERIFY2(!shown.contains(QStringLiteral("g-code")), qPrintable(shown));
    // Nor does it talk of how the engine is built: its seams, its scripts, the kernel's objects,
    // a block this page has no heading for.
    for (const char* word : {"seam", ".ts ", "Path object", "kernel's own", "Engine says"})
      QVERIFY2(!shown.contains(QLatin1String(word)), word);
    // The reader still names the member no row draws.
    QCOMPARE(CamBlock(page, "Not shown on this page"), QStringList{"Not Shown  odd"});
  }

  // The moment the program was posted reads as the window writes a moment elsewhere, on
  // this machine's clock; a stamp that is no moment is shown as it stands, none as the dash.
  void RecordedReadsAsAMoment_data() {
    // The first three stamps name the same minute: 13:31 at an offset of one hour is 12:31 UTC.
    // Seconds and milliseconds are dropped from the text, and the expected value is turned to
    // local time as the page's is.
    QTest::addColumn<QString>("stamp");
    QTest::addColumn<QString>("shown");
    const auto local = [](int hour, int minute) {
      return QDateTime(QDate(2027, 1, 4), QTime(hour, minute), Qt::UTC).toLocalTime().toString("yyyy-MM-dd HH:mm");
    };
    QTest::newRow("to the second") << "2027-01-04T12:31:24Z" << local(12, 31);
    QTest::newRow("to the millisecond") << "2027-01-04T12:31:24.512Z" << local(12, 31);
    QTest::newRow("with its offset") << "2027-01-04T13:31:24+01:00" << local(12, 31);
    QTest::newRow("no moment") << "after lunch" << "after lunch";
    QTest::newRow("none") << "" << "-";
  }
  void RecordedReadsAsAMoment() {
    QFETCH(QString, stamp);
    QFETCH(QString, shown);
    CadCamSheet page(nullptr);
    page.Show(ReadCam(With(Plate(), "recordedAt", stamp)));
    QCOMPARE(CamBlock(page, "Job").last(), "Recorded  " + shown);
  }

  // Under the window's own style the foot line is a strip of its own below the rows, in
  // its own colour with a rule over it, so that a row cut at the scroll's edge reads as
  // scrolled under it and never as a row the line is written over.
  void FootLineKeepsARoomOfItsOwn() {
    // The style sheet belongs to the whole application, and a failed QVERIFY returns at once. The
    // scope guard takes the style off on every way out, so later tests run without it.
    qApp->setStyleSheet(Style::Sheet());
    const auto unstyled = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    CadCamSheet page(nullptr);
    // The height is kept small so that the plate's rows can't all fit, which the scroll bar check
    // further down relies on.
    page.resize(900, 360);
    page.Show(ReadCam(Plate()));
    page.show();
    // Positions and colours are read from the laid-out page, so the test waits until the window is
    // really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto* scroll = page.findChild<QScrollArea*>();
    QVERIFY(scroll);
    QWidget* strip = page.findChild<QLabel*>("CadCamSheetInfo")->parentWidget();
    // The viewport and the strip have different parents, so both are mapped to the page's
    // coordinates before they are compared.
    const QRect rows(scroll->viewport()->mapTo(&page, QPoint()), scroll->viewport()->size());
    const QRect foot(strip->mapTo(&page, QPoint()), strip->size());
    // QRect::bottom() is the last line inside the rectangle, so two areas that just touch still
    // pass and a single shared line fails.
    QVERIFY2(rows.bottom() < foot.top(), qPrintable(QString("%1 over %2").arg(rows.bottom()).arg(foot.top())));
    // The page's rows run on past the room the page gives them, so the last one seen is cut.
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    const QImage shot = page.grab().toImage();
    // The samples are taken a few pixels in from the edges, to hit the background. The strip is
    // read at its middle for its own colour and at its top line for the rule.
    const QColor rowsInk = shot.pixelColor(rows.left() + 4, rows.bottom() - 2);
    QCOMPARE(shot.pixelColor(foot.left() + 4, foot.center().y()), SheetRows::kStrip);
    QVERIFY2(rowsInk != SheetRows::kStrip, qPrintable(rowsInk.name()));
    QCOMPARE(shot.pixelColor(foot.left() + 4, foot.top()), SheetRows::kBar);
  }

  // A QLabel left to choose its format by itself would render such tags. text() gives back the
  // source string in either case, so the format is what has to be checked.
  void RecordTextStaysPlain() {
    const QString name = "<b>plate</b><img src=x>";
    CadCamSheet page(nullptr);
    page.Show(ReadCam(With(With(Plate(), "name", name), "gcode.post", "<i>grbl</i>")));
    for (const QString& row : {QString("CadCamName"), QString("CadCamPost")}) {
      QLabel* cell = ValueOf(page, row);
      QVERIFY(cell);
      QCOMPARE(cell->textFormat(), Qt::PlainText);
    }
    QCOMPARE(ValueOf(page, "CadCamName")->text(), name);
  }

  void FreshShowTwiceAndRefusal() {
    CadCamSheet page(nullptr);
    // A page that has been shown nothing says nothing, not even its headings.
    QCOMPARE(page.WhatItSays(), QString());

    page.Show(ReadCam(Plate()));
    // The second record lacks the clearance and the relations that the first one had, so any row
    // of theirs still found afterwards would be a leftover from the first Show.
    page.Show(ReadCam(With(SparsePlate(), "name", "second")));
    PartSheetsTestKit::FlushDeletes();
    const QStringList lines = page.WhatItSays().split('\n');
    QCOMPARE(lines.count("Job"), 1);
    QCOMPARE(lines[1], QString("Job name  second"));
    QCOMPARE(page.findChildren<QWidget*>("CadCamName").size(), 1);
    QCOMPARE(page.findChild<QWidget*>("CadCamClearancePoints"), nullptr);
    QCOMPARE(page.findChild<QWidget*>("CadCamRelation1"), nullptr);

    // A refusal replaces the record: the text becomes the title and one "refused" row with the
    // reason, and the earlier rows are gone from the page.
    page.SayRefused("Opening milling results", "gcode.lines is not a whole number");
    PartSheetsTestKit::FlushDeletes();
    QCOMPARE(page.WhatItSays(), QString("Opening milling results\nrefused  gcode.lines is not a whole number"));
    QLabel* refused = ValueOf(page, "CadCamRefused");
    QVERIFY(refused);
    QCOMPARE(refused->styleSheet(), SheetRows::Ink(kInkDim));
    QCOMPARE(page.findChild<QWidget*>("CadCamName"), nullptr);
  }

  void FocusControlGivesTheRowsReason() {
    CadCamSheet page(nullptr);
    page.resize(800, 600);
    page.Show(ReadCam(Plate()));
    page.show();
    // Keyboard focus works only in an active window, and being visible isn't enough for that.
    QVERIFY(QTest::qWaitForWindowActive(&page));

    QString said;
    // An unknown row gives false, and the message that comes back in the second argument names the
    // row that was asked for.
    QVERIFY(!page.FocusControl("Nowhere", said));
    QCOMPARE(said, QString("there is no row called Nowhere on the milling sheet"));
    const QString why =
        "The corner nearest the origin is in the first column, the far corner in the second, and the size in "
        "the third. Stock and part share columns so each reads against the other. The part is the solid itself, "
        "measured by the kernel.";
    // On success the same argument brings back the row's reason, and the page's info line shows
    // that same text once the row has focus.
    QVERIFY2(page.FocusControl("CadCamPart", said), qPrintable(said));
    QCOMPARE(said, why);
    QCOMPARE(page.InfoLine(), why);
  }
};

// The class with Q_OBJECT is defined in this .cpp, so its generated moc code has to be included
// here, after the full definition.
KESK_TEST(CadCamSheetTest)
#include "CadCamSheetTest.moc"
