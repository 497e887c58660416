/*
 * Checks the text, inks, column widths, object names and tooltips that a CadDraftSheet gives for a
 * draft record. Records start as the JSON of plate.caddraft.json, are altered with With and
 * Without where a case needs it, and pass through ReadDraft before Show puts them on the page. The
 * result is read back in two ways: as plain lines from WhatItSays, or as labels looked up by
 * object name. Show may be called again on the same page, and because replaced rows are deleted
 * late, several tests flush those deletions before they look widgets up.
 */
#include "KeskTest.h"
#include "common/Sentences.h"
#include "PartSheetsTestKit.h"
#include "SheetsTestKit.h"

#include "../records/RecordTestKit.h"
#include "common/Explain.h"
#include "common/Figures.h"
#include "records/CadDraftRecord.h"
#include "sheets/CadDraftSheet.h"

#include <QFontMetrics>
#include <QJsonArray>
#include <QLabel>
#include <QTest>

using RecordTestKit::With;
using RecordTestKit::Without;
using SheetsTestKit::CellsOf;
using SheetsTestKit::ValueOf;

namespace {

QJsonObject DraftPlate() {
  return RecordTestKit::Fixture(QStringLiteral("plate.caddraft.json"));
}

// A refused record ends the whole test program through qFatal, with the reader's reason, instead
// of failing one test. An altered fixture passed here must therefore still be one the reader
// accepts.
CadDraftRecord ReadDraft(const QJsonObject& json) {
  CadDraftRecord record;
  QString why;
  if (!ReadCadDraftRecord(json, record, why)) qFatal("refused: %s", qPrintable(why));
  return record;
}

// These must match the page's headings letter for letter, since DraftBlock relies on them to tell
// where one block stops and the next begins.
const QStringList kDraftHeadings{"Layout",
                                 "This window adds",
                                 "Method",
                                 "Shapes",
                                 "Dimensions, measured by Draft and asked by the spec",
                                 "The sheet",
                                 "The files it wrote",
                                 "Not shown on this page"};

// The heading itself is not part of the result, so index 0 is the first line below it. Under
// "Shapes" index 0 holds the column titles, 1 the outline and 2 the slot.
QStringList DraftBlock(const CadDraftSheet& page, const QString& heading) {
  return PartSheetsTestKit::SaidBlock(page.WhatItSays(), heading, kDraftHeadings);
}

}  // namespace

// Qt Test runs the private slots as tests. A slot ending in _data runs before its namesake and
// supplies the rows that the namesake fetches.
class CadDraftSheetTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before every test and every data row. The setting lives outside the page, so a change
  // left behind by one test would otherwise alter the number texts expected by the next.
  void init() { Figures::Now() = Figures::Setting(); }

  void SaysTheWholeRecordInOrder() {
    CadDraftSheet page(nullptr);
    page.Show(ReadDraft(DraftPlate()));
    const QStringList lines = page.WhatItSays().split('\n');
    const QStringList opening{"Layout", "name  plate", "plane  XY", "engine  kesk draft 0.9",
                              "recorded  2026-12-01T10:00:00Z", "This window adds"};
    QCOMPARE(lines.mid(0, opening.size()), opening);
    // indexOf gives -1 when the heading is missing, so the check below must pass before the
    // position is used for counting or slicing.
    const qsizetype method = lines.indexOf("Method");
    QVERIFY(method > 0);
    QCOMPARE(method - opening.size(), CadDraftQualifications(ReadDraft(DraftPlate())).size());
    // A name is parted from its value by two spaces and further cells by four. The title lines
    // begin with two spaces because their first cell is empty. The totals follow from the rows:
    // 300 + 40 gives 340 mm of line, while only the closed outline adds to the 5000 mm² enclosed.
    const QStringList rest{
        "Method",
        "mismatches  No problems",
        "asked for  a plate of 100 by 50",
        "Shapes",
        "  what it is    line    area, and the box it sits in",
        "outline  polyline, 4 edges    300 mm    5000 mm²    0, 0, 0 mm to 100, 50, 0 mm",
        "slot  line, 1 edge    40 mm    -    10, 10, 0 mm to 50, 10, 0 mm",
        "shapes in all  2",
        "of them closed  1",
        "line in all  340 mm",
        "enclosed in all  5000 mm²",
        "Dimensions, measured by Draft and asked by the spec",
        "  measured    asked    where it runs",
        "length of outline edge 1  100 mm    100 mm    0, -5, 0 mm to 100, -5, 0 mm",
        "length of slot edge 1  40 mm    -    10, 5, 0 mm to 50, 5, 0 mm",
        "The sheet",
        "extents  100 by 50 mm",
        "notes  2",
        "outline deflection  0.01 mm",
        "The files it wrote",
        "Definition checksum  d1",
        "svg  plate.svg",
        "svg sha256  aa",
        "dxf  plate.dxf",
        "dxf sha256  bb",
        "the dxf holds  the outlines and the dimensions, no notes",
        "Not shown on this page",
        "Not Shown  nothing",
    };
    // Without a length, mid runs to the end of the text, so a surplus line at the bottom fails the
    // comparison as well.
    QCOMPARE(lines.mid(method), rest);
  }

  // Each row has four texts but three inks, because the ink of the first cell, the name, is not
  // compared.
  void TableRowsCarryInksAndReasons_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<QColor>>("inks");
    QTest::addColumn<QString>("reason");
    // Area and box share the last label, joined by four spaces, which is why the row has four
    // cells and not five.
    QTest::newRow("closed shape") << "CadDraftShape_outline"
                                  << QStringList{"outline", "polyline, 4 edges", "300 mm",
                                                 "5000 mm²    0, 0, 0 mm to 100, 50, 0 mm"}
                                  << QList<QColor>{kInkValue, kInkBright, kInkValue} << CadDraftSheet::WHY_SHAPE;
    // An open shape encloses nothing, so a dash stands for its area and the last cell goes dim,
    // box included.
    QTest::newRow("open shape") << "CadDraftShape_slot"
                                << QStringList{"slot", "line, 1 edge", "40 mm", "-    10, 10, 0 mm to 50, 10, 0 mm"}
                                << QList<QColor>{kInkSoft, kInkBright, kInkDim} << CadDraftSheet::WHY_SHAPE;
    QTest::newRow("asked dimension")
        << "CadDraftDimension_outline_length"
        << QStringList{"length of outline edge 1", "100 mm", "100 mm", "0, -5, 0 mm to 100, -5, 0 mm"}
        << QList<QColor>{kInkBright, kInkValue, kInkValue} << CadDraftSheet::WHY_DIMENSION;
    // Only the asked cell turns dim when the spec asked for no length; the measured one keeps its
    // bright ink.
    QTest::newRow("unasked dimension")
        << "CadDraftDimension_slot_length"
        << QStringList{"length of slot edge 1", "40 mm", "-", "10, 5, 0 mm to 50, 5, 0 mm"}
        << QList<QColor>{kInkBright, kInkDim, kInkValue} << CadDraftSheet::WHY_DIMENSION;
  }
  void TableRowsCarryInksAndReasons() {
    QFETCH(QString, row);
    QFETCH(QStringList, texts);
    QFETCH(QList<QColor>, inks);
    QFETCH(QString, reason);
    CadDraftSheet page(nullptr);
    page.Show(ReadDraft(DraftPlate()));
    const QList<QLabel*> cells = CellsOf(page, row);
    // A failed QCOMPARE returns from the test, so the indexing up to cells[3] below is reached
    // only with four cells.
    QCOMPARE(cells.size(), 4);
    QStringList shown;
    for (const QLabel* cell : cells) shown << cell->text();
    QCOMPARE(shown, texts);
    // The offset of one skips the name cell: inks[0] belongs to cells[1].
    for (int i = 0; i < 3; ++i) QCOMPARE(cells[i + 1]->styleSheet(), SheetRows::Ink(inks[i]));
    QWidget* line = page.findChild<QWidget*>(row);
    QCOMPARE(line->toolTip(), PlainTip(reason));
    // TabFocus lets the keyboard reach the row, while a mouse click does not give it focus.
    QCOMPARE(line->focusPolicy(), Qt::TabFocus);
  }

  void SparseRecordShowsDashes() {
    // Three forms of absence are mixed here: a field written as null, a field taken out, and
    // further down an empty string for the time. All three must end as a dash.
    QJsonObject json = Without(With(DraftPlate(), "extentsMm", QJsonValue(QJsonValue::Null)), "shapes[1].fromMm");
    json = With(With(json, "dimensions", QJsonArray{}), "recordedAt", QString());
    CadDraftSheet page(nullptr);
    page.Show(ReadDraft(json));
    QCOMPARE(DraftBlock(page, "Layout").last(), QString("recorded  -"));
    // The first dash is the missing area, the second the missing start point. The end point is
    // still known and stays in the text.
    QCOMPARE(DraftBlock(page, "Shapes")[2], QString("slot  line, 1 edge    40 mm    -    - to 50, 10, 0 mm"));
    // With no dimensions the column titles go too, leaving a single row as the whole block.
    QCOMPARE(DraftBlock(page, "Dimensions, measured by Draft and asked by the spec"), QStringList{"dimensions  -"});
    QCOMPARE(ValueOf(page, "CadDraftDimensions")->styleSheet(), SheetRows::Ink(kInkDim));
    QCOMPARE(DraftBlock(page, "The sheet")[0], QString("extents  -"));
    QLabel* extents = ValueOf(page, "CadDraftExtents");
    QCOMPARE(extents->styleSheet(), SheetRows::Ink(kInkDim));
    // The tooltip belongs to the row, which is the parent of the value label.
    QCOMPARE(extents->parentWidget()->toolTip(),
             PlainTip("the record names no extents, so nothing here says how big the sheet is; a dash is a field "
                      "this record does not hold and not a sheet of nought"));
  }

  void DimensionsOfOtherKindsAndTwins() {
    QJsonObject json = With(DraftPlate(), "dimensions[1].kind", "diameter");
    json = With(json, "dimensions[1].of", "a hole named at great length in the layout spec");
    json = With(json, "dimensions[0].of", "slot");
    CadDraftSheet page(nullptr);
    page.Show(ReadDraft(json));
    const QStringList block = DraftBlock(page, "Dimensions, measured by Draft and asked by the spec");
    QCOMPARE(block[2].section("  ", 0, 0), QString("diameter of a hole named at great length in the layout spec"));
    // The first column grows to the longest name.
    const QFontMetrics metrics(page.font());
    // The object name is made of the "of" text and the kind exactly as recorded, spaces included.
    const QList<QLabel*> cells =
        CellsOf(page, "CadDraftDimension_a hole named at great length in the layout spec_diameter");
    QCOMPARE(cells.size(), 4);
    QCOMPARE(cells[0]->width(),
             metrics.horizontalAdvance("diameter of a hole named at great length in the layout spec") +
                 metrics.horizontalAdvance("nn"));

    // Two dimensions of one thing and kind bear one name.
    json = With(DraftPlate(), "dimensions[1].of", "outline");
    page.Show(ReadDraft(json));
    PartSheetsTestKit::FlushDeletes();
    // Both rows must survive under the shared name. A lookup with findChild would return just one
    // of them, hence the count over findChildren.
    QCOMPARE(page.findChildren<QWidget*>("CadDraftDimension_outline_length").size(), 2);
  }

  void ShapeColumnsFitTheirWidestText() {
    CadDraftSheet page(nullptr);
    page.Show(ReadDraft(DraftPlate()));
    const QFontMetrics metrics(page.font());
    const int nn = metrics.horizontalAdvance("nn");
    QList<QLabel*> cells = CellsOf(page, "CadDraftShape_outline");
    // The expected widths come from sample texts with zeros for digits, not from the row's own "4
    // edges" and "300 mm". The advance of "nn" is added as the gap to the next column.
    QCOMPARE(cells[1]->width(), metrics.horizontalAdvance("polyline, 0 edges") + nn);
    QCOMPARE(cells[2]->width(), metrics.horizontalAdvance("000 mm") + nn);

    const QString kind = "a spline through many points";
    // Both texts now outgrow the samples, so the columns must widen to the real text of this row.
    page.Show(ReadDraft(With(With(DraftPlate(), "shapes[0].kind", kind), "shapes[0].lengthMm", 123456.5)));
    PartSheetsTestKit::FlushDeletes();
    // The labels held from the first Show are gone after the flush, so the list has to be fetched
    // again before any use.
    cells = CellsOf(page, "CadDraftShape_outline");
    QCOMPARE(cells[1]->text(), kind + ", 4 edges");
    QCOMPARE(cells[1]->width(), metrics.horizontalAdvance(kind + ", 4 edges") + nn);
    QCOMPARE(cells[2]->width(), metrics.horizontalAdvance("123456.5 mm") + nn);
  }

  // Only a count of one takes the singular; zero reads as a plural.
  void ShapeKindAndPointTexts_data() {
    QTest::addColumn<int>("edges");
    QTest::addColumn<QString>("kind");
    QTest::newRow("none") << 0 << "polyline, 0 edges";
    QTest::newRow("one") << 1 << "polyline, 1 edge";
    QTest::newRow("two") << 2 << "polyline, 2 edges";
  }
  void ShapeKindAndPointTexts() {
    QFETCH(int, edges);
    QFETCH(QString, kind);
    CadDraftShape shape;
    shape.kind = "polyline";
    shape.edges = edges;
    QCOMPARE(CadDraftSheet::ShapeKindText(shape), kind);
    // The flag says whether the point is known. With false the coordinates are ignored and a dash
    // comes back; with true the unit is written once, after the last coordinate.
    QCOMPARE(CadDraftSheet::Point({1.5, -2, 0}, true), QString("1.5, -2, 0 mm"));
    QCOMPARE(CadDraftSheet::Point({1.5, -2, 0}, false), QString("-"));
  }

  void MethodListsCountFromOne() {
    // The lists are set on the record itself, after reading, so this test does not go through the
    // JSON for them.
    CadDraftRecord record = ReadDraft(DraftPlate());
    record.askedFor = QStringList{"a plate of 100 by 50", "a slot of 40"};
    record.mismatches = QStringList{"slot is 41"};
    CadDraftSheet page(nullptr);
    page.Show(record);
    QCOMPARE(DraftBlock(page, "Method"),
             QStringList({"mismatches  slot is 41", "asked for  a plate of 100 by 50", "a slot of 40"}));
    QVERIFY(page.findChild<QWidget*>("CadDraftAskedFor2"));
    // Only the first line of a list bears the label. Later ones have an empty name cell, and the
    // text above shows them without leading spaces.
    QCOMPARE(CellsOf(page, "CadDraftAskedFor2")[0]->text(), QString());
    QCOMPARE(ValueOf(page, "CadDraftMismatch1")->styleSheet(), SheetRows::Ink(kInkDim));

    // Empty lists swap the numbered rows for single rows without a number, and "asked for" becomes
    // "Requested". No mismatches is shown in the normal ink, no request in the dim one.
    record.askedFor.clear();
    record.mismatches.clear();
    page.Show(record);
    QCOMPARE(DraftBlock(page, "Method"), QStringList({"mismatches  No problems", "Requested  nothing"}));
    QCOMPARE(ValueOf(page, "CadDraftMismatches")->styleSheet(), SheetRows::Ink(kInkValue));
    QCOMPARE(ValueOf(page, "CadDraftAskedFor")->styleSheet(), SheetRows::Ink(kInkDim));
  }

  void FreshShowTwiceAndRefusal() {
    CadDraftSheet page(nullptr);
    QCOMPARE(page.WhatItSays(), QString());
    page.Show(ReadDraft(DraftPlate()));
    // The second record has no dimensions, so any dimension row found afterwards could only be
    // left over from the first.
    page.Show(ReadDraft(With(With(DraftPlate(), "name", "second"), "dimensions", QJsonArray{})));
    PartSheetsTestKit::FlushDeletes();
    const QStringList lines = page.WhatItSays().split('\n');
    QCOMPARE(lines.count("Layout"), 1);
    QCOMPARE(lines[1], QString("name  second"));
    QCOMPARE(page.findChild<QWidget*>("CadDraftDimension_outline_length"), nullptr);

    // A refusal replaces the whole record: the title and the reason are the only lines left.
    page.SayRefused("Opening draft layout", "shapes is empty");
    PartSheetsTestKit::FlushDeletes();
    QCOMPARE(page.WhatItSays(), QString("Opening draft layout\nrefused  shapes is empty"));
    QVERIFY(ValueOf(page, "CadDraftRefused"));
    QCOMPARE(page.findChild<QWidget*>("CadDraftName"), nullptr);
  }

  void FocusControlGivesTheRowsReason() {
    CadDraftSheet page(nullptr);
    page.resize(900, 600);
    page.Show(ReadDraft(DraftPlate()));
    page.show();
    // Qt gives keyboard focus only to widgets in an active window, so the page must be active
    // before FocusControl is tried.
    QVERIFY(QTest::qWaitForWindowActive(&page));
    QString said;
    // The string is filled on both outcomes: with the unknown name on failure, with the row's
    // reason on success.
    QVERIFY(!page.FocusControl("Nowhere", said));
    QCOMPARE(said, QString("there is no row called Nowhere on the layout sheet"));
    QVERIFY2(page.FocusControl("CadDraftShape_slot", said), qPrintable(said));
    // Alone on the info line the reason opens as a sentence.
    QCOMPARE(said, Sentences::StandingAlone(CadDraftSheet::WHY_SHAPE));
    QCOMPARE(page.InfoLine(), Sentences::StandingAlone(CadDraftSheet::WHY_SHAPE));
  }
};

// Since the Q_OBJECT class is declared in a .cpp, the generated moc code is included below it,
// under the name of this source file.
KESK_TEST(CadDraftSheetTest)
#include "CadDraftSheetTest.moc"
