/*
 * Turns one sheet metal record into a column of titled rows and paints its flat blank to scale.
 * SheetMetalPage::Show clears the page, runs the section drawers in reading order and closes the
 * frame; the drawers share frame_, which receives the rows. DrawBends measures column widths into
 * members that Columns and BendRow then use, so it has to run its measuring pass before a row is
 * placed. DrawFlat creates a new FlatBlankView, which keeps its own copy of the record because Qt
 * paints it later, after Show has returned.
 */
#include "sheets/SheetMetalPage.h"

#include "common/Explain.h"
#include "common/Figures.h"
#include "common/RecordFields.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using RecordFields::kNone;

// Keeps lengths, areas and volumes in one format. The bounding box row passes the same 6 and Trim
// by itself because it joins three numbers in one text. The unit is read as Latin-1, which is
// enough for the plain "mm", "mm2" and "mm3" used here.
QString MetalFigure(double value, const char* unit) {
  return FigureOfRecord(value, QString::fromLatin1(unit), 6, Figures::Zeros::Trim);
}

// One pen for the blank's outline and the bend edges, so that they differ in colour alone. A
// square cap runs half the pen's width past the end point of a line.
QPen BlankPen(const QColor& colour) {
  return QPen(QBrush(colour), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

}  // namespace

// ---- FlatBlankView ----

const QColor FlatBlankView::kBackground{26, 26, 26};
// The greys climb from 26 to 36 to 47, so the blank stands off the background and a band stands
// off the blank.
const QColor FlatBlankView::kBlankFill{36, 36, 36};
const QColor FlatBlankView::kBlankOutline{192, 192, 192};
const QColor FlatBlankView::kBandFill{47, 47, 47};
const QColor FlatBlankView::kBandEdge{14, 134, 255};
const QColor FlatBlankView::kBandNumber{200, 200, 200};

FlatBlankView::FlatBlankView(QWidget* parent) : QWidget(parent) {
  setMinimumHeight(140);
  // paintEvent fills the whole rectangle itself, so Qt need not paint a background first.
  setAutoFillBackground(false);
}

FlatBlankView::~FlatBlankView() = default;

// Copies the record, so the caller's may go away before the paint happens.
void FlatBlankView::Show(const SheetMetalRecord& record) {
  record_ = record;
  // Both figures become divisors in paintEvent, so a zero or negative one must stop the drawing
  // here. A NaN fails the comparison too.
  drawable_ = record.flatLengthMm > 0 && record.flatWidthMm > 0;
  // The count belongs to a paint and not to a record. update() merely schedules one, so the count
  // stays at 0 until that paint has run.
  bandsPainted = 0;
  update();
}

// With drawable_ false the next paint leaves the bare background, which also wipes the bands of
// the record shown before.
void FlatBlankView::Clear() {
  record_ = SheetMetalRecord();
  drawable_ = false;
  bandsPainted = 0;
  update();
}

// grab() renders the widget at once through paintEvent, so bandsPainted is up to date on return,
// where update() would leave it for later. The pixmap is dropped because the count is all that is
// wanted.
void FlatBlankView::PaintOnceForACount() {
  (void)grab();
}

// The background goes down before the early returns, so a view with nothing to draw still comes
// out cleared.
void FlatBlankView::paintEvent(QPaintEvent*) {
  const int w = width();
  const int h = height();
  QPainter painter(this);
  painter.fillRect(QRect(0, 0, w, h), kBackground);
  // Starts again on every pass, ahead of the returns below. Without this, repeated paints of one
  // record would add up.
  bandsPainted = 0;
  if (!drawable_) return;
  // The 16 is a margin of 8 pixels on either side. A view no larger than that would give a scale
  // of zero or less.
  if (w - 16 <= 1 || h - 16 <= 1) return;

  const double length = record_.flatLengthMm;
  const double across = record_.flatWidthMm;
  // One scale for both directions keeps the proportions, and the smaller one fits both. A 316 by
  // 156 view with a 200 by 50 mm blank offers 300/200 = 1.5 and 140/50 = 2.8. It takes 1.5, draws
  // 300 by 75 pixels, and centring puts the corner at 8, 40.5.
  const double s = std::min((w - 16) / length, (h - 16) / across);
  const double blankWidth = length * s;
  const double blankHeight = across * s;
  const double x0 = (w - blankWidth) / 2;
  const double y0 = (h - blankHeight) / 2;
  const QRectF blank(x0, y0, blankWidth, blankHeight);
  painter.fillRect(blank, kBlankFill);
  painter.setPen(BlankPen(kBlankOutline));
  // The fill is already painted, so drawRect should add the outline and nothing else.
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(blank);
  painter.setFont(font());
  const int ascent = painter.fontMetrics().ascent();

  // Bands go where the record's numbers put them, unclipped, so a record whose legs
  // and allowances overrun its flat length shows it.
  for (const SheetMetalBendPlace& place : SheetMetalBendPlaces(record_)) {
    // Places are in mm from the left end of the blank. At scale 1.5 with x0 at 8, a band from 40
    // to 43 mm starts at pixel 68 and is 4.5 wide.
    const double left = x0 + place.startMm * s;
    const double bandWidth = (place.endMm - place.startMm) * s;
    painter.fillRect(QRectF(left, y0, bandWidth, blankHeight), kBandFill);
    painter.setPen(BlankPen(kBandEdge));
    painter.drawLine(QPointF(left, y0), QPointF(left, y0 + blankHeight));
    painter.drawLine(QPointF(left + bandWidth, y0), QPointF(left + bandWidth, y0 + blankHeight));
    // Text is drawn in the pen's colour, so the edge pen has to be replaced before the number and
    // set again for the next band.
    painter.setPen(kBandNumber);
    // drawText takes the baseline, not the top, of the text. Adding the ascent drops the number
    // inside the blank, about 2 pixels below its upper edge.
    painter.drawText(QPointF(left + 2, y0 + ascent + 2), QString::number(place.index));
    // Counts bands handed to the painter, including one that falls outside the blank or the view.
    ++bandsPainted;
  }
}

// ---- SheetMetalPage ----

const QString SheetMetalPage::WHY_BEND = QStringLiteral(
    "the bend's own number is on the left, in the order it is folded. Then its angle and direction, the inside "
    "radius, the k factor and its source, and the resulting bend allowance.");
const QString SheetMetalPage::WHY_BLANK = QStringLiteral(
    "the flat blank, out of the record's own numbers: the rectangle is flat.lengthMm by flat.widthMm. Each band is "
    "one bend, from the end of the leg before it to the end of its allowance.");

SheetMetalPage::SheetMetalPage(QWidget* parent)
    : RecordPage(parent, "SheetMetalPageInfo", "sheet metal page", QStringLiteral("SheetMetal")) {}

SheetMetalPage::~SheetMetalPage() = default;

// Forgets the pointer without deleting the view, which is a child of the frame's body and goes
// with the rows. Left set, BlankView() would hand out a dead address.
void SheetMetalPage::DropShown() {
  blankView_ = nullptr;
}

// The order of the calls is the order on the page, and the reasons depend on it: the thickness row
// speaks of allowances "below", the area row of the figures "above". Moving a section means
// rereading those sentences.
void SheetMetalPage::Show(const SheetMetalRecord& record, const QString& recordFile) {
  Clear();
  DrawStrip(record);
  DrawQualifications(record);
  DrawEngineSays(record);
  DrawBends(record);
  DrawFlat(record);
  DrawFolded(record);
  DrawStretch(record);
  DrawFiles(record, recordFile);
  DrawUnshown(record);
  frame_.Finish();
}

void SheetMetalPage::DrawStrip(const SheetMetalRecord& r) {
  Heading(QStringLiteral("The strip"));
  ReasonedRow(QStringLiteral("SheetMetalName"), QStringLiteral("Part name"), r.name,
              QStringLiteral("the name the spec gave this part, which is what the solid beside it is called"),
              kInkBright);
  ReasonedRow(QStringLiteral("SheetMetalThickness"), QStringLiteral("Thickness"), SheetMetalThicknessText(r),
              QStringLiteral("one thickness for the whole strip. Every allowance below is worked out against it, "
                             "and this seam folds nothing of two thicknesses."),
              kInkBright);
  ReasonedRow(QStringLiteral("SheetMetalWidth"), QStringLiteral("Width"), SheetMetalWidthText(r),
              QStringLiteral("one width for the whole strip, which is the direction the bends run across"),
              kInkValue);
  ReasonedRow(QStringLiteral("SheetMetalLegs"), QStringLiteral("Legs"), SheetMetalLegsText(r),
              QStringLiteral("the straight portions in the order they are folded, each measured tangent line to "
                             "tangent line. A length to the virtual sharp corner is a different number and this "
                             "seam does not convert between them."),
              kInkValue);
  Row(QStringLiteral("Engine"), r.engine, kInkSoft);
  Row(QStringLiteral("Recorded"), OrNone(r.recordedAt), kInkDim);
}

void SheetMetalPage::DrawQualifications(const SheetMetalRecord& r) {
  frame_.DrawQualifications(SheetMetalQualifications(r));
}

// The formula and the k-factor rule are shown as the record words them, not rebuilt from numbers,
// and they come ahead of the bend table that they explain.
void SheetMetalPage::DrawEngineSays(const SheetMetalRecord& r) {
  Heading(QStringLiteral("Method"));
  frame_.DrawList(
      SheetList{QStringLiteral("Mismatches"), QStringLiteral("Mismatch"), kInkDim, QStringLiteral("Solver message."),
                QStringLiteral("Mismatches"), QStringLiteral("Mismatches"), QStringLiteral("No problems"), kInkValue,
                QStringLiteral("the built solid matches the seam's closed form, and the blank to folded difference "
                               "is inside the bound")},
      r.mismatches);
  ReasonedRow(QStringLiteral("SheetMetalFormula"), QStringLiteral("Allowance"), r.allowanceFormula,
              QStringLiteral("the engine's own statement of the arithmetic, unchanged. Every allowance in the table "
                             "below is this formula with that bend's own angle, radius and k."),
              kInkValue);
  ReasonedRow(QStringLiteral("SheetMetalKSource"), QStringLiteral("K-factor where none was named"), r.kFactorSource,
              QStringLiteral("the engine's own sentence, unchanged. It is the rule that picked a k for every bend "
                             "whose own cell says handbook."),
              kInkValue);
}

// Builds the heading line of a table, with an empty cell over the row names. The first numberCount
// titles are flagged as number columns.
void SheetMetalPage::Columns(const QList<QString>& titles, const QList<int>& widths, int nameWidth,
                             int numberCount) {
  auto [row, line] = SheetRows::OpenLine(frame_.Body());
  // A name width of zero or less falls back to 160.
  line->addWidget(SheetRows::NameCell(row, QString(), false, nameWidth <= 0 ? 160 : nameWidth), 0);
  QString said;
  for (int i = 0; i < titles.size(); ++i) {
    const bool last = i == titles.size() - 1;
    // The last title gets no fixed width and takes the stretch instead. A title beyond the end of
    // widths also gets 0 but does not stretch. DrawBends passes four titles and three widths, so
    // the fourth fills the rest of the line.
    const int width = last || i >= widths.size() ? 0 : widths[i];
    line->addWidget(SheetRows::HeadCell(row, titles[i], width, i < numberCount), last ? 1 : 0);
    // Builds the same line as plain text, two spaces before the first title and four before the
    // others, to match the text that BendRow passes.
    said += (i == 0 ? QStringLiteral("  %1") : QStringLiteral("    %1")).arg(titles[i]);
  }
  frame_.PlaceRow(row, said);
}

// Needs the three width members already set for this record. The texts are made once and used for
// both the cells and the plain line, so the two cannot disagree.
void SheetMetalPage::BendRow(const SheetMetalBend& bend) {
  const QString index = QString::number(bend.index);
  const QString angle = BendAngleText(bend);
  const QString radius = BendRadiusText(bend);
  const QString k = BendKText(bend);
  const QString allowance = BendAllowanceText(bend);
  auto [row, line] = SheetRows::OpenLine(frame_.Body());
  line->addWidget(SheetRows::NameCell(row, QStringLiteral("Bend %1").arg(index), false, bendNameWidth_), 0);
  line->addWidget(SheetRows::TextCell(row, angle, kInkBright, bendFigureWidth_), 0);
  line->addWidget(SheetRows::NumberCell(row, radius, kInkValue, bendFigureWidth_), 0);
  line->addWidget(SheetRows::TextCell(row, k, kInkValue, bendKWidth_), 0);
  QLabel* value = SheetRows::ValueCell(row, allowance, kInkBright);
  line->addWidget(value, 1);
  // All five texts go into one arg() call, which replaces the markers in a single pass, so a
  // percent sign inside a value is not taken for another marker.
  frame_.PlaceRow(row, QStringLiteral("Bend %1  %2    %3    %4    %5").arg(index, angle, radius, k, allowance));
  // Named by the bend's own index, not by its place in the list.
  frame_.Mark(value, QStringLiteral("SheetMetalBend%1").arg(index), WHY_BEND);
}

void SheetMetalPage::DrawBends(const SheetMetalRecord& r) {
  Heading(QStringLiteral("Bends, and what each allows for"));
  // Returns before the widths are measured. They may then still hold an earlier record's values,
  // but no table is drawn to use them.
  if (r.bends.isEmpty()) {
    ReasonedRow(QStringLiteral("SheetMetalBends"), QStringLiteral("Bends"), kNone,
                QStringLiteral("the strip is not folded anywhere, so there is no allowance in the flat length "
                               "below; a dash is an empty list and not a bend of nought degrees"),
                kInkDim);
    return;
  }
  const QFontMetrics metrics(font());
  // Sample texts set the least width, so short values do not squeeze the columns. The loop below
  // can only widen them.
  int figureWidth = metrics.horizontalAdvance(QStringLiteral("000 deg down"));
  int kWidth = metrics.horizontalAdvance(QStringLiteral("0.00  handbook-2t-or-over"));
  // Every bend is measured before a row is placed, because each row has a layout of its own and
  // the columns line up through these shared widths alone.
  for (const SheetMetalBend& bend : r.bends) {
    figureWidth = std::max({figureWidth, metrics.horizontalAdvance(BendAngleText(bend)),
                            metrics.horizontalAdvance(BendRadiusText(bend))});
    kWidth = std::max(kWidth, metrics.horizontalAdvance(BendKText(bend)));
  }
  // The gap between columns, added to each measured width. If the sample takes 80 pixels, the
  // longest radius 95 and the gap 14, the angle and radius columns both become 109.
  const int nn = metrics.horizontalAdvance(QStringLiteral("nn"));
  bendNameWidth_ = metrics.horizontalAdvance(QStringLiteral("Bend 00")) + nn;
  bendFigureWidth_ = figureWidth + nn;
  bendKWidth_ = kWidth + nn;

  Columns({QStringLiteral("Turns"), QStringLiteral("Inside radius"), QStringLiteral("K-factor, and where it came from"),
           QStringLiteral("Allowance")},
          {bendFigureWidth_, bendFigureWidth_, bendKWidth_}, bendNameWidth_, 0);
  for (const SheetMetalBend& bend : r.bends) BendRow(bend);
}

void SheetMetalPage::DrawFlat(const SheetMetalRecord& r) {
  Heading(QStringLiteral("The flat blank"));
  ReasonedRow(QStringLiteral("SheetMetalFlat"), QStringLiteral("Blank"), SheetMetalFlatText(r),
              QStringLiteral("the rectangle this part is cut from, before anything is folded. Its width is the "
                             "strip's own width, because this seam folds along one direction only."),
              kInkBright);
  ReasonedRow(QStringLiteral("SheetMetalFlatSum"), QStringLiteral("Which is"), SheetMetalFlatSumText(r),
              QStringLiteral("the legs and the allowances in the order they lie along the blank, added. It is this "
                             "window's arithmetic on legsMm and bends[].allowanceMm, and it lands on the length "
                             "above."),
              kInkValue);
  ReasonedRow(QStringLiteral("SheetMetalFlatArea"), QStringLiteral("Area"), SheetMetalFlatAreaText(r),
              QStringLiteral("how much material one blank takes, which is the two figures above multiplied"),
              kInkValue);
  ReasonedRow(QStringLiteral("SheetMetalOutline"), QStringLiteral("Outline"),
              MetalFigure(r.flatOutlineLengthMm, "mm"),
              QStringLiteral("how far a cutter travels once around the blank"), kInkValue);

  // A new view for every record: the old one went with the cleared rows.
  blankView_ = new FlatBlankView(frame_.Body());
  blankView_->setObjectName(QStringLiteral("SheetMetalBlank"));
  blankView_->Show(r);
  // The number of bands is taken from the record, not from bandsPainted, which is still 0 because
  // the new view has not been painted.
  frame_.PlaceRow(blankView_,
                  QStringLiteral("  the blank drawn to scale: %1 on it").arg(Count(r.bends.size(), QStringLiteral("bend band"), QString())));
  // A plain widget takes no keyboard focus by default, so without this the reason attached next
  // could not be reached with Tab.
  TakesTabFocusForItsReason(blankView_);
  Explain::For(blankView_, frame_.Info(), WHY_BLANK);
}

void SheetMetalPage::DrawFolded(const SheetMetalRecord& r) {
  Heading(QStringLiteral("The folded part"));
  ReasonedRow(QStringLiteral("SheetMetalClosedForm"), QStringLiteral("Worked out"),
              MetalFigure(r.closedFormVolumeMm3, "mm3"),
              QStringLiteral("what the legs and the bends hold, by closed form: the strip's own width times the legs "
                             "and the annular sector of every bend"),
              kInkBright);
  // One flag picks the value, the reason and the ink together, so a missing volume shows as a dash
  // with its own explanation. A volume of 0 with the flag set is still printed as a figure.
  ReasonedRow(QStringLiteral("SheetMetalMeasuredVolume"), QStringLiteral("Measured"),
              r.hasVolume ? MetalFigure(r.volumeMm3, "mm3") : kNone,
              r.hasVolume ? QStringLiteral("what the kernel measured of the solid the seam built from that strip")
                          : QStringLiteral("the shape holds no solid, so the record carries no volume for it; a "
                                           "dash is a field written as null and not a part of no volume"),
              r.hasVolume ? kInkBright : kInkDim);
  ReasonedRow(QStringLiteral("SheetMetalTolerance"), QStringLiteral("Checked to"), MetalFigure(r.toleranceMm3, "mm3"),
              QStringLiteral("how far apart the two figures above are allowed to be. It is the record's own field "
                             "and not a tolerance this window chose."),
              kInkValue);
  ReasonedRow(QStringLiteral("SheetMetalSolids"), QStringLiteral("Solids"), QString::number(r.solids),
              QStringLiteral("how many solids the kernel found in what was built. One folded strip is one solid."),
              kInkValue);
  ReasonedRow(QStringLiteral("SheetMetalClosed"), QStringLiteral("Closed"), SheetFrame::YesNo(r.closed),
              QStringLiteral("whether it bounds a volume. An open shell cannot be printed or cut as it stands."),
              r.closed ? kInkValue : kInkDim);
  Row(QStringLiteral("Area"), MetalFigure(r.areaMm2, "mm2"), kInkValue);
  // sizeMm is read only when hasSize is set; otherwise the row shows a dash in the dimmer ink.
  ReasonedRow(QStringLiteral("SheetMetalBox"), QStringLiteral("Bounding Box"),
              r.hasSize ? FigureOfRecordJoined3(r.sizeMm[0], r.sizeMm[1], r.sizeMm[2], QStringLiteral(" by "),
                                        QStringLiteral("mm"), 6, Figures::Zeros::Trim)
                        : kNone,
              QStringLiteral("the box the folded part sits in, measured by the kernel. The third figure is the "
                             "strip's own width, because nothing is folded across it."),
              r.hasSize ? kInkValue : kInkDim);
}

void SheetMetalPage::DrawStretch(const SheetMetalRecord& r) {
  Heading(QStringLiteral("Material Behaviour"));
  ReasonedRow(QStringLiteral("SheetMetalBlankVolume"), QStringLiteral("The blank holds"),
              MetalFigure(r.blankVolumeMm3, "mm3"),
              QStringLiteral("the flat blank's own volume: its length by its width by the thickness"), kInkValue);
  ReasonedRow(QStringLiteral("SheetMetalFoldedVolume"), QStringLiteral("The folded part holds"),
              MetalFigure(r.foldedVolumeMm3, "mm3"),
              QStringLiteral("the same material once it is folded, which is not the same figure"), kInkValue);
  // By the formula in the reason, a strip 50 wide and 2 thick with one 90 degree bend at k 0.4
  // gives 50 x 4 x 1.571 x 0.1, about 31.4 mm3. At k 0.5 a bend adds nothing, and the angle has to
  // be in radians.
  ReasonedRow(QStringLiteral("SheetMetalStretch"), QStringLiteral("Difference, and its bound"),
              SheetMetalStretchText(r),
              QStringLiteral("how far apart those two are, and the closed form for how far apart they can be: the "
                             "width times the thickness squared times the sum over the bends of the angle by a half "
                             "less k"),
              kInkBright);
}

void SheetMetalPage::DrawFiles(const SheetMetalRecord& r, const QString& recordFile) {
  Heading(QStringLiteral("The file it wrote"));
  ReasonedRow(QStringLiteral("SheetMetalSpecSha"), QStringLiteral("Definition checksum"), r.specSha256,
              QStringLiteral("the digest of the spec. Two runs of one strip with equal digests were asked the same "
                             "question"),
              kInkDim);
  ReasonedRow(QStringLiteral("SheetMetalStep"), QStringLiteral("STEP file"), r.stepPath,
              QStringLiteral("the solid the seam built and exported, as the run recorded its path relative to the "
                             "project root"),
              kInkValue);
  // The one use of recordFile on this page. It may be empty, when the record was handed over
  // without a file.
  frame_.DrawOnDisk(QStringLiteral("SheetMetalStepOnDisk"), recordFile, r.stepPath, QStringLiteral("solid"));
  ReasonedRow(QStringLiteral("SheetMetalStepSha"), QStringLiteral("STEP checksum"), r.stepSha256,
              QStringLiteral("the digest of that solid as the run recorded it. Nothing here opened the file to check "
                             "it still hashes to this."),
              kInkDim);
  ReasonedRow(QStringLiteral("SheetMetalStamp"), QStringLiteral("Export time cleared"),
              SheetFrame::YesNo(r.stepStampFlattened),
              QStringLiteral("whether the export stamp was flattened. Flattened, two runs of one strip write the same "
                             "STEP bytes, which is what makes the digest above worth comparing."),
              r.stepStampFlattened ? kInkValue : kInkSoft);
}

// Joins the two lists so that the frame draws them as one, with the entries of unshown first.
void SheetMetalPage::DrawUnshown(const SheetMetalRecord& r) {
  frame_.DrawUnshown(r.unshown + r.innerUnshown);
}
