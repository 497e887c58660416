/*
 * Fills the page for one draft layout record with headed rows and two tables, one of shapes and
 * one of dimensions. Show drives it: it empties the page, runs the drawing steps from top to
 * bottom and then finishes the frame, each step writing through the frame the base page supplies.
 * The tables are built in two passes, the first measuring the cell texts and storing the column
 * widths in members, the second laying out the headings and rows with them. The widths therefore
 * have to be set before a heading line or a row of that table is drawn. Values the record marks as
 * absent are drawn as a dash, with dimmer ink or a reason so they are not read as zero.
 */
#include "sheets/CadDraftSheet.h"

#include "common/Figures.h"
#include "common/RecordFields.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace {

using RecordFields::kNone;

// Takes the unit as a plain literal, so a caller can write "mm" or "mm2". It passes the same 6 and
// the same zero trimming as Point, which keeps totals and coordinates in one format.
QString DraftTotalFigure(double value, const char* unit) {
  return FigureOfRecord(value, QString::fromLatin1(unit), 6, Figures::Zeros::Trim);
}

}  // namespace

// Names the parts in the order ShapeRow lays them out, so a change to those cells needs a change
// here too.
const QString CadDraftSheet::WHY_SHAPE = QStringLiteral(
    "the shape's own name is on the left. Then its kind, edge count, line length, enclosed area and bounding box. "
    "A dash under the area is null: the outline does not close.");
// Follows the cell order of DimensionRow: of, measured, asked, where. One text serves each row of
// the table, so it explains the dash even on rows that show an asked figure.
const QString CadDraftSheet::WHY_DIMENSION = QStringLiteral(
    "what the dimension is of is on the left. Then Draft's measured figure, the asked figure, and where the "
    "dimension line runs. A dash in the asked cell is null: the spec asked nothing of this dimension.");

// Draws nothing itself. Rows appear once Show is called, and the width members stay at 0 until the
// tables measure their texts.
CadDraftSheet::CadDraftSheet(QWidget* parent)
    : RecordPage(parent, "CadDraftSheetInfo", "layout sheet", QStringLiteral("CadDraft")) {}

CadDraftSheet::~CadDraftSheet() = default;

// Only a count of exactly 1 takes the singular, so an outline with no edges reads "polyline, 0
// edges". ShapeRow draws this text and DrawShapes measures it, which is why it has one home.
QString CadDraftSheet::ShapeKindText(const CadDraftShape& shape) {
  // The three texts go into one arg call, which replaces the markers in a single pass. A kind that
  // itself contained "%2" would be left as it is; chained calls would substitute into it.
  return QStringLiteral("%1, %2 %3")
      .arg(shape.kind, QString::number(shape.edges),
           shape.edges == 1 ? QStringLiteral("edge") : QStringLiteral("edges"));
}

// The flag decides and the numbers do not: 0, 0, 0 with present set is a real point at the origin,
// while the same zeros without it give the dash.
QString CadDraftSheet::Point(const std::array<double, 3>& xyz, bool present) {
  if (!present) return kNone;
  return FigureOfRecordJoined3(xyz[0], xyz[1], xyz[2], QStringLiteral(", "), QStringLiteral("mm"), 6,
                               Figures::Zeros::Trim);
}

// Clearing first lets the same page show one record after another without mixing rows. The order
// of the steps is also part of the wording, because some reasons speak of figures "above" or
// "below" them. Moving a step means checking those sentences.
void CadDraftSheet::Show(const CadDraftRecord& record) {
  Clear();
  DrawLayout(record);
  DrawQualifications(record);
  DrawEngineSays(record);
  DrawShapes(record);
  DrawDimensions(record);
  DrawSheet(record);
  DrawFiles(record);
  DrawUnshown(record);
  frame_.Finish();
}

void CadDraftSheet::DrawLayout(const CadDraftRecord& r) {
  Heading(QStringLiteral("Layout"));
  ReasonedRow(QStringLiteral("CadDraftName"), QStringLiteral("name"), r.name,
              QStringLiteral("the name the spec gave this layout, which is what the drawing files beside it are "
                             "called"),
              kInkBright);
  // The reason speaks of every figure below, so this row has to stay ahead of the tables.
  ReasonedRow(QStringLiteral("CadDraftPlane"), QStringLiteral("plane"), r.plane,
              QStringLiteral("the working plane every figure below was laid out and measured on"), kInkSoft);
  Row(QStringLiteral("engine"), r.engine, kInkSoft);
  Row(QStringLiteral("recorded"), OrNone(r.recordedAt), kInkDim);
}

// CadDraftQualifications works out the content from the record and the frame lays it out, so a
// change of wording does not belong here.
void CadDraftSheet::DrawQualifications(const CadDraftRecord& r) {
  frame_.DrawQualifications(CadDraftQualifications(r));
}

void CadDraftSheet::DrawEngineSays(const CadDraftRecord& r) {
  Heading(QStringLiteral("Method"));
  // The last texts of this list are worded for the case of no mismatches. That case is a result,
  // so "No problems" is given the value ink and not the dim one.
  frame_.DrawList(
      SheetList{QStringLiteral("mismatches"), QStringLiteral("Mismatch"), kInkDim, QStringLiteral("Solver message."),
                QStringLiteral("Mismatches"), QStringLiteral("mismatches"), QStringLiteral("No problems"), kInkValue,
                QStringLiteral("everything the spec asked of this layout was measured on the geometry itself and "
                               "none of it disagreed")},
      r.mismatches);
  // With no asked figures the row says "nothing" in dim ink, and its reason warns that the
  // dimensions below are then measurements without a check.
  frame_.DrawList(
      SheetList{QStringLiteral("asked for"), QStringLiteral("AskedFor"), kInkValue,
                QStringLiteral("the engine's own sentence, unchanged. It is what the spec asked before Draft ran. "
                               "The measured column is what Draft found."),
                QStringLiteral("AskedFor"), QStringLiteral("Requested"), QStringLiteral("nothing"), kInkDim,
                QStringLiteral("the spec asked no figure of this layout, so every dimension below is Draft's "
                               "measurement, not a check")},
      r.askedFor);
}

// Draws the heading line of a table with the same cell order and widths as the rows under it. A
// nameWidth below 1 means the default of 160, the fixed name width in ShapeRow: DrawShapes passes
// 0 and gets 160, DrawDimensions passes its measured width.
void CadDraftSheet::Columns(int firstWidth, int secondWidth, const QString& first, const QString& second,
                            const QString& third, int nameWidth) {
  auto [row, line] = SheetRows::OpenLine(frame_.Body());
  // The empty name cell only takes up room. Without it the headings would start at the left edge
  // and stand over the wrong columns.
  line->addWidget(SheetRows::NameCell(row, QString(), false, nameWidth < 1 ? 160 : nameWidth), 0);
  line->addWidget(SheetRows::HeadCell(row, first, firstWidth, true), 0);
  line->addWidget(SheetRows::HeadCell(row, second, secondWidth, true), 0);
  // This cell has no fixed width and the only stretch factor above 0, so it takes the space left
  // over, as the value cell does in the rows.
  line->addWidget(SheetRows::HeadCell(row, third, 0, false), 1);
  // The frame is given the line a second time as plain text, with the cells in the order they
  // stand on screen.
  frame_.PlaceRow(row, QStringLiteral("  %1    %2    %3").arg(first, second, third));
}

// Each text is built once and used both for its cell and for the plain text of the row, so the two
// cannot differ.
void CadDraftSheet::ShapeRow(const CadDraftShape& shape) {
  const QString kind = ShapeKindText(shape);
  const QString length = DraftLengthText(shape);
  // Area and box share the last cell. Each corner has its own flag, so a shape with only its first
  // corner recorded shows that point, then "to", then a dash.
  const QString areaAndBox = QStringLiteral("%1    %2 to %3")
                                 .arg(DraftAreaText(shape), Point(shape.fromMm, shape.hasFrom),
                                      Point(shape.toMm, shape.hasTo));
  auto [row, line] = SheetRows::OpenLine(frame_.Body());
  line->addWidget(SheetRows::NameCell(row, shape.name, false, 160), 0);
  // The kind is softened by closed, while the last cell is dimmed by hasArea. They are separate
  // flags in the record, and neither is derived from the other here.
  line->addWidget(SheetRows::TextCell(row, kind, shape.closed ? kInkValue : kInkSoft, shapeKindWidth_), 0);
  line->addWidget(SheetRows::NumberCell(row, length, kInkBright, shapeLengthWidth_), 0);
  QLabel* value = SheetRows::ValueCell(row, areaAndBox, shape.hasArea ? kInkValue : kInkDim);
  line->addWidget(value, 1);
  frame_.PlaceRow(row, QStringLiteral("%1  %2    %3    %4").arg(shape.name, kind, length, areaAndBox));
  // The mark is named after the shape, so a shape called plate gets CadDraftShape_plate. Renaming
  // the prefix changes the name for anything that looks the row up.
  frame_.Mark(value, QStringLiteral("CadDraftShape_%1").arg(shape.name), WHY_SHAPE);
}

// Measures first and draws second, since the heading line comes before the rows but needs the
// width of the widest one.
void CadDraftSheet::DrawShapes(const CadDraftRecord& r) {
  Heading(QStringLiteral("Shapes"));
  const QFontMetrics metrics(font());
  // The sample texts set a least width, so the columns keep a sensible size when the list is empty
  // or its texts are short.
  int kindWidth = metrics.horizontalAdvance(QStringLiteral("polyline, 0 edges"));
  int lengthWidth = metrics.horizontalAdvance(QStringLiteral("000 mm"));
  for (const CadDraftShape& shape : r.shapes) {
    // Measures the very texts ShapeRow will draw. If a cell there gets another text, this has to
    // follow or the column may be too narrow.
    kindWidth = std::max(kindWidth, metrics.horizontalAdvance(ShapeKindText(shape)));
    lengthWidth = std::max(lengthWidth, metrics.horizontalAdvance(DraftLengthText(shape)));
  }
  // Two letters of padding keep neighbouring columns apart. With a widest text of 120 pixels and
  // 16 for "nn", the column is 136 wide.
  const int nn = metrics.horizontalAdvance(QStringLiteral("nn"));
  shapeKindWidth_ = kindWidth + nn;
  shapeLengthWidth_ = lengthWidth + nn;

  // Has to come after the two assignments above, because ShapeRow reads the same members. An empty
  // list still gets this heading line, followed directly by the totals.
  Columns(shapeKindWidth_, shapeLengthWidth_, QStringLiteral("what it is"), QStringLiteral("line"),
          QStringLiteral("area, and the box it sits in"), 0);
  for (const CadDraftShape& shape : r.shapes) ShapeRow(shape);

  // The record's own totals: the page adds nothing up itself.
  ReasonedRow(QStringLiteral("CadDraftTotalShapes"), QStringLiteral("shapes in all"), QString::number(r.totalShapes),
              QStringLiteral("how many shapes the layout holds, the record's own count"), kInkValue);
  // Taken from the record and not counted from the closed flags of the rows above.
  ReasonedRow(QStringLiteral("CadDraftTotalClosed"), QStringLiteral("of them closed"),
              QString::number(r.totalClosed),
              QStringLiteral("how many of them close. The rest bound no area, and their area cell above is a dash."),
              kInkValue);
  ReasonedRow(QStringLiteral("CadDraftTotalLength"), QStringLiteral("line in all"),
              DraftTotalFigure(r.totalLengthMm, "mm"),
              QStringLiteral("every shape's length added, the record's own total"), kInkValue);
  ReasonedRow(QStringLiteral("CadDraftTotalArea"), QStringLiteral("enclosed in all"),
              DraftTotalFigure(r.totalAreaMm2, "mm2"),
              QStringLiteral("every closed shape's area added. A shape that bounds no area adds nothing here, not a "
                             "measured zero."),
              kInkValue);
}

// The same layout as a shape row, except that the name cell has a measured width and both figures
// share one.
void CadDraftSheet::DimensionRow(const CadDraftDimension& dimension) {
  const QString of = DraftDimensionOfText(dimension);
  const QString measured = DraftMeasuredText(dimension);
  const QString asked = DraftAskedText(dimension);
  const QString where = QStringLiteral("%1 to %2").arg(Point(dimension.fromMm, dimension.hasFrom),
                                                       Point(dimension.toMm, dimension.hasTo));
  auto [row, line] = SheetRows::OpenLine(frame_.Body());
  line->addWidget(SheetRows::NameCell(row, of, false, dimensionOfWidth_), 0);
  line->addWidget(SheetRows::NumberCell(row, measured, kInkBright, dimensionFigureWidth_), 0);
  // Dimmed by hasExpect, so a dimension the spec asked nothing of stands back from one that was
  // held to a figure.
  line->addWidget(SheetRows::NumberCell(row, asked, dimension.hasExpect ? kInkValue : kInkDim, dimensionFigureWidth_),
                  0);
  QLabel* value = SheetRows::ValueCell(row, where, kInkValue);
  line->addWidget(value, 1);
  frame_.PlaceRow(row, QStringLiteral("%1  %2    %3    %4").arg(of, measured, asked, where));
  // Kind is part of the name because one shape can carry several dimensions: a diameter and a
  // radius of hole become CadDraftDimension_hole_diameter and CadDraftDimension_hole_radius.
  frame_.Mark(value, QStringLiteral("CadDraftDimension_%1_%2").arg(dimension.of, dimension.kind), WHY_DIMENSION);
}

void CadDraftSheet::DrawDimensions(const CadDraftRecord& r) {
  Heading(QStringLiteral("Dimensions, measured by Draft and asked by the spec"));
  // An empty list gets one explained dash and no heading line. Returning here leaves the width
  // members as they were, which does no harm because no row is drawn with them.
  if (r.dimensions.isEmpty()) {
    ReasonedRow(QStringLiteral("CadDraftDimensions"), QStringLiteral("dimensions"), kNone,
                QStringLiteral("the spec put no dimension on this layout, so nothing here was measured off the "
                               "geometry; a dash is an empty list and not a dimension of nought"),
                kInkDim);
    return;
  }
  const QFontMetrics metrics(font());
  int ofWidth = metrics.horizontalAdvance(QStringLiteral("diameter of xxxxxxxx"));
  int figureWidth = metrics.horizontalAdvance(QStringLiteral("000 mm"));
  for (const CadDraftDimension& dimension : r.dimensions) {
    ofWidth = std::max(ofWidth, metrics.horizontalAdvance(DraftDimensionOfText(dimension)));
    // Measured and asked go into one maximum, so the two columns come out equally wide and are
    // easy to compare. Widest texts of 60 and 75 pixels give both columns 75 plus the padding.
    figureWidth = std::max({figureWidth, metrics.horizontalAdvance(DraftMeasuredText(dimension)),
                            metrics.horizontalAdvance(DraftAskedText(dimension))});
  }
  const int nn = metrics.horizontalAdvance(QStringLiteral("nn"));
  dimensionOfWidth_ = ofWidth + nn;
  dimensionFigureWidth_ = figureWidth + nn;

  Columns(dimensionFigureWidth_, dimensionFigureWidth_, QStringLiteral("measured"), QStringLiteral("asked"),
          QStringLiteral("where it runs"), dimensionOfWidth_);
  for (const CadDraftDimension& dimension : r.dimensions) DimensionRow(dimension);
}

void CadDraftSheet::DrawSheet(const CadDraftRecord& r) {
  Heading(QStringLiteral("The sheet"));
  // The row is drawn either way. The flag picks the reason and the ink here, so they have to agree
  // with the text DraftExtentsText returns.
  ReasonedRow(QStringLiteral("CadDraftExtents"), QStringLiteral("extents"), DraftExtentsText(r),
              r.hasExtents ? QStringLiteral("how much of the working plane the layout takes up, measured by the "
                                            "kernel")
                           : QStringLiteral("the record names no extents, so nothing here says how big the sheet "
                                            "is; a dash is a field this record does not hold and not a sheet of "
                                            "nought"),
              r.hasExtents ? kInkValue : kInkDim);
  ReasonedRow(QStringLiteral("CadDraftNotes"), QStringLiteral("notes"), QString::number(r.notes),
              QStringLiteral("how many pieces of text the layout carries. The text itself is in the drawing files "
                             "and not in this record."),
              kInkValue);
  // Belongs after the tables, as its reason tells the reader that the figures above do not carry
  // this error.
  ReasonedRow(QStringLiteral("CadDraftDeflection"), QStringLiteral("outline deflection"),
              DraftTotalFigure(r.outlineDeflectionMm, "mm"),
              QStringLiteral("how finely a curved outline was discretised for the drawing. Every figure above was "
                             "taken off the geometry before that, so none of them carries this error."),
              kInkDim);
}

// Paths and digests are copied from the record as text. No file is opened to compare them, and the
// reasons say so; a check added here would make those sentences untrue.
void CadDraftSheet::DrawFiles(const CadDraftRecord& r) {
  Heading(QStringLiteral("The files it wrote"));
  ReasonedRow(QStringLiteral("CadDraftSpecSha"), QStringLiteral("Definition checksum"), r.specSha256,
              QStringLiteral("the digest of the layout spec. Two runs of one layout with equal digests were asked "
                             "the same question"),
              kInkDim);
  ReasonedRow(QStringLiteral("CadDraftSvg"), QStringLiteral("svg"), r.svgPath,
              QStringLiteral("the drawing, as the run recorded its path relative to the project root"), kInkValue);
  ReasonedRow(QStringLiteral("CadDraftSvgSha"), QStringLiteral("svg sha256"), r.svgSha256,
              QStringLiteral("the digest of the drawing as the run recorded it. Nothing here opened that file to "
                             "check it still hashes to this."),
              kInkDim);
  ReasonedRow(QStringLiteral("CadDraftDxf"), QStringLiteral("dxf"), r.dxfPath,
              QStringLiteral("the exchange file, as the run recorded its path relative to the project root"),
              kInkValue);
  ReasonedRow(QStringLiteral("CadDraftDxfSha"), QStringLiteral("dxf sha256"), r.dxfSha256,
              QStringLiteral("the digest of the exchange file as the run recorded it. Nothing here opened that "
                             "file to check it still hashes to this."),
              kInkDim);
  ReasonedRow(QStringLiteral("CadDraftDxfHolds"), QStringLiteral("the dxf holds"), r.dxfHolds,
              QStringLiteral("the engine's own sentence, unchanged. It is what the file on disk carries, which is "
                             "not everything on this page."),
              kInkDim);
}

// Both sets come ready made in the record. Dropping a row from this page does not add its member
// to them, so that has to be changed where the record is read.
void CadDraftSheet::DrawUnshown(const CadDraftRecord& r) {
  frame_.DrawUnshown(r.unshown + r.innerUnshown);
}
