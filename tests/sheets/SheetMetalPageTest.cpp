/*
 * Checks the sheet metal page and its drawing of the flat blank against records read from a JSON
 * fixture or built by hand. The page tests take the fixture's JSON, often with a member changed,
 * read it into a record, show it on a page and compare the lines said, the cells found by object
 * name and their ink. The drawing is also tested alone, by its count of painted bend bands and by
 * single pixels. Figure units are a setting shared by the whole process, so they are put back
 * before each test.
 */
#include "KeskTest.h"
#include "common/Sentences.h"
#include "PartSheetsTestKit.h"
#include "SheetsTestKit.h"

#include "../records/RecordTestKit.h"
#include "common/FileNames.h"
#include "common/Explain.h"
#include "common/Figures.h"
#include "records/SheetMetalRecord.h"
#include "sheets/SheetMetalPage.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using RecordTestKit::With;
using RecordTestKit::Without;
using SheetsTestKit::CellsOf;
using SheetsTestKit::ValueOf;

namespace {

QJsonObject Angle() {
  return RecordTestKit::Fixture(QStringLiteral("bracket.cadsheetmetal.json"));
}

// A refused record ends the whole test run through qFatal, with the reader's reason in the
// message. QVERIFY would not do here, as it leaves by a bare return and this function has to
// return a record.
SheetMetalRecord ReadMetal(const QJsonObject& json) {
  SheetMetalRecord record;
  QString why;
  if (!ReadSheetMetalRecord(json, record, why)) qFatal("refused: %s", qPrintable(why));
  return record;
}

const QStringList kMetalHeadings{"The strip",
                                 "This window adds",
                                 "Method",
                                 "Bends, and what each allows for",
                                 "The flat blank",
                                 "The folded part",
                                 "Material Behaviour",
                                 "The file it wrote",
                                 "Not shown on this page"};

QStringList MetalBlock(const SheetMetalPage& page, const QString& heading) {
  return PartSheetsTestKit::SaidBlock(page.WhatItSays(), heading, kMetalHeadings);
}

// A strip drawn by the blank view alone: the legs, one allowance per bend (indices
// from 1), the flat blank.
SheetMetalRecord Strip(const QList<double>& legs, const QList<double>& allowances, double length, double width) {
  SheetMetalRecord record;
  record.legsMm = legs;
  for (int i = 0; i < allowances.size(); ++i) {
    SheetMetalBend bend;
    bend.index = i + 1;
    bend.allowanceMm = allowances[i];
    record.bends << bend;
  }
  record.flatLengthMm = length;
  record.flatWidthMm = width;
  return record;
}

}  // namespace

class SheetMetalPageTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before each test and each data row. Without it the inches set by
  // InchesReachTheBendTable would still be in force for later tests that expect millimetres.
  void init() { Figures::Now() = Figures::Setting(); }

  void SaysTheWholeRecordInOrder() {
    SheetMetalPage page(nullptr);
    page.Show(ReadMetal(Angle()), QString());
    const QStringList lines = page.WhatItSays().split('\n');
    const QStringList opening{"The strip",       "Part name  angle",         "Thickness  2 mm",
                              "Width  40 mm",    "Legs  30, 40, 30 mm", "Engine  kesk sheetmetal 0.9",
                              "Recorded  2026-12-01T10:00:00Z", "This window adds"};
    QCOMPARE(lines.mid(0, opening.size()), opening);
    const qsizetype method = lines.indexOf("Method");
    // Between the eight opening lines and Method stands one line for each qualification the record
    // gives. A missing Method heading makes indexOf return -1, so the difference is -9 and the
    // comparison fails.
    QCOMPARE(method - opening.size(), SheetMetalQualifications(ReadMetal(Angle())).size());
    // The blank's figures follow from one another: 30 + 5 + 40 + 5 + 30 is 110 mm, 110 by 40 gives
    // 4400 mm² and an outline of 2 * (110 + 40) = 300 mm, and 4400 mm² at 2 mm thick holds 8800
    // mm³. The folded part measures 8799.6 mm³, hence the difference of 0.4.
    const QStringList rest{
        "Method",
        "Mismatches  No problems",
        "Allowance  BA = angle * (r + k t)",
        "K-factor where none was named  the spec, else the handbook rule",
        "Bends, and what each allows for",
        "  Turns    Inside radius    K-factor, and where it came from    Allowance",
        "Bend 1  90 deg up    2 mm    0.44  handbook: r/t at least 1    5 mm",
        "Bend 2  90 deg down    2 mm    0.5  spec    5 mm",
        "The flat blank",
        "Blank  110 by 40 mm",
        "Which is  30 + 5 + 40 + 5 + 30 mm",
        "Area  4400 mm²",
        "Outline  300 mm",
        "  the blank drawn to scale: 2 bend bands on it",
        "The folded part",
        "Worked out  8800 mm³",
        "Measured  8799.6 mm³",
        "Checked to  1 mm³",
        "Solids  1",
        "Closed  yes",
        "Area  9200 mm²",
        "Bounding Box  34 by 40 by 36 mm",
        "Material Behaviour",
        "The blank holds  8800 mm³",
        "The folded part holds  8799.6 mm³",
        "Difference, and its bound  0.4 of 2.5 mm³",
        "The file it wrote",
        "Definition checksum  e1",
        "STEP file  angle.step",
        "Saved  -",
        "STEP checksum  e2",
        "Export time cleared  yes",
        "Not shown on this page",
        "Not Shown  " + ValueOf(page, "SheetMetalUnshown")->text(),
    };
    QCOMPARE(lines.mid(method), rest);

    // The bend rows: four cells after the name, marked with the bend's reason.
    const QList<QLabel*> cells = CellsOf(page, "SheetMetalBend2");
    QCOMPARE(cells.size(), 5);
    QCOMPARE(cells[1]->styleSheet(), SheetRows::Ink(kInkBright));
    QCOMPARE(cells[2]->styleSheet(), SheetRows::Ink(kInkValue));
    QCOMPARE(cells[4]->styleSheet(), SheetRows::Ink(kInkBright));
    QCOMPARE(page.findChild<QWidget*>("SheetMetalBend2")->toolTip(), PlainTip(SheetMetalPage::WHY_BEND));
    FlatBlankView* view = page.BlankView();
    QVERIFY(view);
    QCOMPARE(view->objectName(), QString("SheetMetalBlank"));
    QCOMPARE(view->toolTip(), PlainTip(SheetMetalPage::WHY_BLANK));
    QCOMPARE(view->focusPolicy(), Qt::TabFocus);
  }

  // A path leads through the JSON by dots to the member replaced. An empty row name marks a case
  // judged by its whole line of text instead of by one cell, and its ink is left unset.
  void AbsentAndFalseMembers_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("ink");
    QTest::newRow("open shell") << "folded.measured.closed" << QJsonValue(false) << "SheetMetalClosed" << "no"
                                << kInkDim;
    QTest::newRow("null volume") << "folded.measured.volumeMm3" << QJsonValue(QJsonValue::Null)
                                 << "SheetMetalMeasuredVolume" << "-" << kInkDim;
    QTest::newRow("no size") << "folded.measured.sizeMm" << QJsonValue(QJsonValue::Undefined) << "SheetMetalBox"
                             << "-" << kInkDim;
    QTest::newRow("stamp kept") << "stepStampFlattened" << QJsonValue(false) << "SheetMetalStamp" << "no"
                                << kInkSoft;
    QTest::newRow("not recorded") << "recordedAt" << QJsonValue(QString()) << "" << "Recorded  -" << QColor();
  }
  void AbsentAndFalseMembers() {
    QFETCH(QString, path);
    QFETCH(QJsonValue, value);
    QFETCH(QString, row);
    QFETCH(QString, text);
    QFETCH(QColor, ink);
    SheetMetalPage page(nullptr);
    page.Show(ReadMetal(With(Angle(), path, value)), QString());
    if (row.isEmpty()) {
      QVERIFY2(page.WhatItSays().split('\n').contains(text), qPrintable(page.WhatItSays()));
      return;
    }
    QLabel* cell = ValueOf(page, row);
    QVERIFY(cell);
    QCOMPARE(cell->text(), text);
    QCOMPARE(cell->styleSheet(), SheetRows::Ink(ink));
    // The rows around a null volume stand as they were.
    QCOMPARE(ValueOf(page, "SheetMetalTolerance")->text(), QString("1 mm³"));
    QCOMPARE(ValueOf(page, "SheetMetalSolids")->text(), QString("1"));
  }

  void NoBendShowsTheDashAndAnEmptyBlank() {
    SheetMetalPage page(nullptr);
    // Both members change together: with no bends left, a single leg of 110 mm still adds up to
    // the flat length of 110 mm in the fixture.
    page.Show(ReadMetal(With(With(Angle(), "bends", QJsonArray{}), "legsMm", QJsonArray{110})), QString());
    QCOMPARE(MetalBlock(page, "Bends, and what each allows for"), QStringList{"Bends  -"});
    QCOMPARE(ValueOf(page, "SheetMetalBends")->styleSheet(), SheetRows::Ink(kInkDim));
    QCOMPARE(MetalBlock(page, "The flat blank").last(), QString("  the blank drawn to scale: 0 bend bands on it"));
    page.BlankView()->PaintOnceForACount();
    QCOMPARE(page.BlankView()->bandsPainted, 0);
  }

  void BendRowsAreNamedByIndexAndShareWidths() {
    // Rows take their name and label from the bend's own index and not from its place in the list.
    // The first bend becomes Bend 7 and still stands ahead of Bend 2, and no widget is called
    // SheetMetalBend1.
    QJsonObject json = With(Angle(), "bends[0].index", 7);
    const QString wideFrom = "handbook: r/t at least 1, taken from the shop's own long table";
    json = With(json, "bends[1].kFactorFrom", wideFrom);
    SheetMetalPage page(nullptr);
    page.Show(ReadMetal(json), QString());
    QVERIFY(page.findChild<QWidget*>("SheetMetalBend7"));
    QVERIFY(page.findChild<QWidget*>("SheetMetalBend2"));
    QCOMPARE(page.findChild<QWidget*>("SheetMetalBend1"), nullptr);
    QCOMPARE(MetalBlock(page, "Bends, and what each allows for")[1].left(7), QString("Bend 7 "));

    const QFontMetrics metrics(page.font());
    const int nn = metrics.horizontalAdvance("nn");
    for (const QString& row : {QString("SheetMetalBend7"), QString("SheetMetalBend2")}) {
      const QList<QLabel*> cells = CellsOf(page, row);
      // The name and turn columns are measured from sample texts with room for two digits of index
      // and three of angle, plus the width of nn as a gap, so they do not depend on the record.
      // The radius column takes the turn column's width.
      QCOMPARE(cells[0]->width(), metrics.horizontalAdvance("Bend 00") + nn);
      QCOMPARE(cells[1]->width(), metrics.horizontalAdvance("000 deg down") + nn);
      QCOMPARE(cells[2]->width(), cells[1]->width());
      // The K-factor column follows the longest text in the table. That is the second bend's, yet
      // the first row gets the same width, which keeps the columns aligned.
      QCOMPARE(cells[3]->width(), metrics.horizontalAdvance("0.5  " + wideFrom) + nn);
    }
  }

  void MismatchesCountFromOne() {
    SheetMetalPage page(nullptr);
    page.Show(ReadMetal(With(Angle(), "mismatches", QJsonArray{"one", "two", "three"})), QString());
    // The first mismatch shares its line with the row name and the others stand without one.
    // Object names count from 1, so three mismatches end at SheetMetalMismatch3.
    QCOMPARE(MetalBlock(page, "Method").mid(0, 3), QStringList({"Mismatches  one", "two", "three"}));
    QVERIFY(page.findChild<QWidget*>("SheetMetalMismatch3"));
    QCOMPARE(page.findChild<QWidget*>("SheetMetalMismatches"), nullptr);
  }

  void TheSolidIsLookedForBesideTheRecord() {
    QTemporaryDir folder;
    // The record file itself is not written; its path serves to name the folder to look in.
    const QString record = QDir(folder.path()).filePath("angle.cadsheetmetal.json");
    SheetMetalPage page(nullptr);
    page.Show(ReadMetal(Angle()), record);
    QCOMPARE(ValueOf(page, "SheetMetalStepOnDisk")->text(), QString("not beside the record"));
    QCOMPARE(ValueOf(page, "SheetMetalStepOnDisk")->styleSheet(), SheetRows::Ink(kInkDim));

    QFile step(QDir(folder.path()).filePath("angle.step"));
    QVERIFY(step.open(QIODevice::WriteOnly));
    step.write("12345");
    step.close();
    // The STEP file appeared after the first Show, so the second one has to look at the disk again
    // to find it.
    page.Show(ReadMetal(Angle()), record);
    QCOMPARE(ValueOf(page, "SheetMetalStepOnDisk")->text(), QString("angle.step in %1").arg(FolderForPerson(folder.path())));
    QCOMPARE(ValueOf(page, "SheetMetalStepOnDisk")->styleSheet(), SheetRows::Ink(kInkValue));
  }

  void InchesReachTheBendTable() {
    Figures::Now().system = Figures::System::Inches;
    SheetMetalPage page(nullptr);
    page.Show(ReadMetal(Angle()), QString());
    // Four significant figures once converted, as a measured length reads.
    QCOMPARE(ValueOf(page, "SheetMetalThickness")->text(), QString("0.07874 in"));
    QCOMPARE(CellsOf(page, "SheetMetalBend1")[2]->text(), QString("0.07874 in"));
    QCOMPARE(ValueOf(page, "SheetMetalOutline")->text(), QString("11.81 in"));
    // Worked from the millimetres: 2 / 25.4 is 0.07874, 300 / 25.4 is 11.81 and 8800 / 25.4³ is
    // 0.5370. The last zero stays because it is the fourth significant figure.
    QCOMPARE(ValueOf(page, "SheetMetalClosedForm")->text(), QString("0.5370 in³"));
  }

  void ShowTwiceAndRefusalMakeANewView() {
    SheetMetalPage page(nullptr);
    QCOMPARE(page.WhatItSays(), QString());
    QCOMPARE(page.BlankView(), nullptr);
    page.Show(ReadMetal(Angle()), QString());
    // The QPointer turns null once its view is deleted. Deletes may be waiting for the event loop,
    // so they are flushed before the pointer is looked at and the widgets are counted.
    QPointer<FlatBlankView> first = page.BlankView();
    page.Show(ReadMetal(With(Angle(), "name", "second")), QString());
    PartSheetsTestKit::FlushDeletes();
    QVERIFY(first.isNull());
    QVERIFY(page.BlankView());
    QCOMPARE(page.findChildren<QWidget*>("SheetMetalBlank").size(), 1);
    QCOMPARE(page.WhatItSays().split('\n').count("The strip"), 1);

    page.SayRefused("Opening sheet metal", "bends[0].index is not a whole number");
    PartSheetsTestKit::FlushDeletes();
    QCOMPARE(page.WhatItSays(), QString("Opening sheet metal\nrefused  bends[0].index is not a whole number"));
    QCOMPARE(page.BlankView(), nullptr);
    QCOMPARE(page.findChildren<QWidget*>("SheetMetalBlank").size(), 0);
    QVERIFY(ValueOf(page, "SheetMetalRefused"));
  }

  void FocusControlReachesABendRow() {
    SheetMetalPage page(nullptr);
    page.resize(900, 700);
    page.Show(ReadMetal(Angle()), QString());
    page.show();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    QString said;
    QVERIFY(!page.FocusControl("Nowhere", said));
    QCOMPARE(said, QString("there is no row called Nowhere on the sheet metal page"));
    QVERIFY2(page.FocusControl("SheetMetalBend2", said), qPrintable(said));
    // Alone on the info line the reason opens as a sentence.
    QCOMPARE(said, Sentences::StandingAlone(SheetMetalPage::WHY_BEND));
    QCOMPARE(page.InfoLine(), Sentences::StandingAlone(SheetMetalPage::WHY_BEND));
  }

  void BlankViewCountsItsBands_data() {
    QTest::addColumn<QList<double>>("legs");
    QTest::addColumn<QList<double>>("allowances");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("width");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("bands");
    using L = QList<double>;
    QTest::newRow("two legs, one bend") << L{40, 30} << L{5} << 75.0 << 40.0 << QSize(200, 140) << 1;
    // A band follows a leg. With one leg of 40 mm the first allowance lies from 40 to 45 mm, and
    // the second has no leg to follow, so one band is counted.
    QTest::newRow("more bends than legs") << L{40} << L{5, 5} << 45.0 << 40.0 << QSize(200, 140) << 1;
    QTest::newRow("legs, no bend") << L{40, 30} << L{} << 70.0 << 40.0 << QSize(200, 140) << 0;
    QTest::newRow("flat length 0") << L{40, 30} << L{5} << 0.0 << 40.0 << QSize(200, 140) << 0;
    QTest::newRow("flat width negative") << L{40, 30} << L{5} << 75.0 << -1.0 << QSize(200, 140) << 0;
    // The margin of 8 px on each side takes 16 px, so 17 leaves a single pixel and paints no band
    // in either direction, while 18 leaves two and is enough for one.
    QTest::newRow("17 wide") << L{40, 30} << L{5} << 75.0 << 40.0 << QSize(17, 140) << 0;
    QTest::newRow("17 high") << L{40, 30} << L{5} << 75.0 << 40.0 << QSize(200, 17) << 0;
    QTest::newRow("18 each way") << L{40, 30} << L{5} << 75.0 << 40.0 << QSize(18, 18) << 1;
  }
  void BlankViewCountsItsBands() {
    QFETCH(QList<double>, legs);
    QFETCH(QList<double>, allowances);
    QFETCH(double, length);
    QFETCH(double, width);
    QFETCH(QSize, size);
    QFETCH(int, bands);
    FlatBlankView view(nullptr);
    // resize cannot go below a widget's minimum size, so the minimum height is lifted first to let
    // the 17 and 18 px cases through.
    view.setMinimumHeight(0);
    view.resize(size);
    view.Show(Strip(legs, allowances, length, width));
    QCOMPARE(view.bandsPainted, 0);
    // Hidden: the count comes from the off-screen pass alone.
    QVERIFY(!view.isVisible());
    view.PaintOnceForACount();
    QCOMPARE(view.bandsPainted, bands);
    view.Clear();
    QCOMPARE(view.bandsPainted, 0);
    view.PaintOnceForACount();
    QCOMPARE(view.bandsPainted, 0);
  }

  void BlankViewPaintsToScale() {
    // 75 by 40 mm in 91 by 56 px: one pixel a millimetre, 8 px all round.
    FlatBlankView view(nullptr);
    view.setMinimumHeight(0);
    view.resize(91, 56);
    view.Show(Strip({40, 30}, {5}, 75, 40));
    // grab renders the hidden view into an image and runs its painting, which also sets the band
    // count. Its pixmap grows with the device pixel ratio, so the coordinates below hold at a
    // ratio of 1.
    const QImage image = view.grab().toImage();
    QCOMPARE(view.bandsPainted, 1);
    // The blank covers x 8 to 83 and y 8 to 48. So (2, 2) and (88, 28) fall in the margin, (20,
    // 40) inside the blank and (20, 8) on its top edge.
    QCOMPARE(image.pixelColor(2, 2), FlatBlankView::kBackground);
    QCOMPARE(image.pixelColor(88, 28), FlatBlankView::kBackground);
    QCOMPARE(image.pixelColor(20, 40), FlatBlankView::kBlankFill);
    QCOMPARE(image.pixelColor(20, 8), FlatBlankView::kBlankOutline);
    // The band runs from 40 to 45 mm along the blank: x 48 to 53.
    QCOMPARE(image.pixelColor(48, 44), FlatBlankView::kBandEdge);
    QCOMPARE(image.pixelColor(53, 44), FlatBlankView::kBandEdge);
    QCOMPARE(image.pixelColor(51, 44), FlatBlankView::kBandFill);
    QCOMPARE(image.pixelColor(46, 44), FlatBlankView::kBlankFill);

    // Wider than the blank's proportion: the height sets the scale and the blank is centred.
    view.resize(400, 56);
    const QImage wide = view.grab().toImage();
    QCOMPARE(wide.pixelColor(190, 30), FlatBlankView::kBlankFill);  // x0 = (400 - 75) / 2
    // At 56 px high, 40 px remain for 40 mm, so the scale is still one pixel a millimetre and the
    // blank runs from 162.5 to 237.5. Pixels 150 and 250 lie to either side of it.
    QCOMPARE(wide.pixelColor(150, 30), FlatBlankView::kBackground);
    QCOMPARE(wide.pixelColor(250, 30), FlatBlankView::kBackground);
  }
};

KESK_TEST(SheetMetalPageTest)
#include "SheetMetalPageTest.moc"
