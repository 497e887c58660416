/*
 * Draws the record of a milling job as headed rows, from the job and its files through tool,
 * boxes, depths, lengths and times to the clearance against the part. The small Mill functions
 * turn a raw millimetre, rate or second figure into text, and the choice among them decides how
 * much precision a row shows. Show runs the sections in page order on the shared frame_. DrawBoxes
 * is the one section with a layout of its own: it sets boxColumnWidth_, which Columns and BoxRow
 * then read. Totals, drifts and verdicts are taken from the record as they stand and are not
 * recomputed here.
 */
#include "sheets/CadCamSheet.h"

#include "common/Figures.h"
#include "common/RecordFields.h"
#include "records/CamJob.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

using RecordFields::kNone;

// A tool, a depth or a clearance, to the places the CAM job's own pages give a length;
// the record keeps every digit.
QString MillLength(double mm) {
  return Cam::LengthText(mm);
}

// How far the tool travels, read as the Program page reads the cut length: four
// significant figures; the digits past them are the sum of the moves' arithmetic, not a
// length anyone plans by.
QString MillTravel(double mm) {
  return FigureSignificant(mm, QStringLiteral("mm"));
}

// A drift or a tolerance, a check figure that is small by nature: to the places the job's
// pages give a length, as every other length here reads. A figure too small to reach the
// last place reads as under it ("under 0.001 mm"), never as the nought it is not. Under
// a millionth of a millimetre a figure is the round-off of the arithmetic that measured
// it (1.8e-15 mm off a radius of 3), and reads as the nought it is.
QString MillFine(double mm) {
  // NaN has to leave here. It fails every comparison, so it would slip past both tests below and
  // be printed as "under" one step, which would pass a missing figure off as a tiny one.
  if (!std::isfinite(mm)) return Cam::LengthText(mm);
  // The cut-off is applied in millimetres before any conversion, so what counts as round-off does
  // not depend on the system shown. Setting the value to 0 also drops the sign of a tiny negative.
  if (std::fabs(mm) < 1e-6) mm = 0;
  const Figures::Setting& now = Figures::Now();
  const QString unit = QStringLiteral("mm");
  // The zero is only a probe: what matters is whether the unit that comes back differs from
  // millimetres, which tells if the preferred system converts lengths.
  const bool converted = Figures::InSystem(0, unit, now.system).unit != unit;
  // A set number of decimals wins; a negative one means none is set, and the default then depends
  // on whether the length is converted. These places have to match the ones Cam::LengthText prints
  // with, or the limit below would sit at the wrong digit.
  const int places = now.decimals >= 0 ? now.decimals : (converted ? FigureLengthPlaces() : Cam::LengthPlaces());
  const double step = std::pow(10.0, -places);
  // The comparison is made in the unit the reader sees, because step is one unit in the last place
  // of that unit and not of a millimetre.
  const double shown = Figures::InSystem(mm, unit, now.system).value;
  // Half a step is the limit because rounding lifts anything from there on to a full last digit.
  // At three places step is 0.001: 0.0007 mm passes and prints as 0.001, while 0.0003 mm falls
  // through to "under 0.001 mm". Zero is let through by name, since it is a true nought and not a
  // small figure.
  if (mm == 0 || std::fabs(shown) >= step / 2) return Cam::LengthText(mm);
  // Cam::LengthText takes millimetres, so the step is converted back first. With four places in
  // inches, 0.0001 in becomes 0.00254 mm here and is printed as 0.0001 again. The sign of a small
  // negative figure is not shown.
  return QStringLiteral("under %1").arg(Cam::LengthText(Figures::FromSystem(step, unit, now.system)));
}

// A feed as the tool table's feed boxes read it: whole millimetres a minute; converted,
// the window's four figures.
QString MillRate(double mmPerMin) {
  return FigureOfRecord(mmPerMin, QStringLiteral("mm/min"), 0, Figures::Zeros::Trim);
}

// A surface speed reads in the system the feeds beside it read in: a machinist in inches
// reads feet a minute ("742.1 ft/min"), as the tool page does; in metres, the tenth.
QString MillSurfaceSpeed(double mPerMin) {
  const QString unit = QStringLiteral("m/min");
  // An unchanged unit means the system keeps metres. Otherwise the figure goes through the
  // conversion: 226.2 m/min over 0.3048 is about 742.1 ft/min at four figures.
  if (Figures::InSystem(mPerMin, unit, Figures::Now().system).unit == unit)
    return QStringLiteral("%1 m/min").arg(SheetRows::Trimmed(mPerMin, 1));
  return FigureSignificant(mPerMin, unit);
}

// The moment the program was posted as the window writes a moment elsewhere, on this
// machine's clock; a stamp that does not read as one is shown as it stands.
QString MillMoment(const QString& stamp) {
  // The form with milliseconds is tried first and the plain ISO form second, so stamps of either
  // kind are read.
  QDateTime at = QDateTime::fromString(stamp, Qt::ISODateWithMs);
  if (!at.isValid()) at = QDateTime::fromString(stamp, Qt::ISODate);
  // A stamp that carries an offset is moved to local time, so 12:00 UTC reads 14:00 on a machine
  // two hours ahead. One without an offset is taken by Qt as local already and keeps its hour.
  // Seconds are dropped from the text.
  return at.isValid() ? at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) : OrNone(stamp);
}

// Times read as the program page reads them; the record keeps every digit.
QString MillSeconds(double seconds) {
  return CamTimeText(seconds);
}

}  // namespace

// Shared by the stock and part rows, where it is put in front of a sentence of their own through
// %1. It describes the column order that Columns and BoxRow lay out, so a change to that order has
// to be made here too.
const QString CadCamSheet::WHY_BOX = QStringLiteral(
    "the corner nearest the origin is in the first column, the far corner in the second, and the size in the "
    "third. Stock and part share columns so each reads against the other.");

CadCamSheet::CadCamSheet(QWidget* parent)
    : RecordPage(parent, "CadCamSheetInfo", "milling sheet", QStringLiteral("CadCam")) {}

CadCamSheet::~CadCamSheet() = default;

// The sections only add rows, so Clear must come first and Finish last. Several explanations refer
// to figures "above" or "below", within a section and across sections, so moving a call or a row
// can leave a sentence pointing the wrong way.
void CadCamSheet::Show(const CadCamRecord& record) {
  Clear();
  DrawJob(record);
  DrawQualifications(record);
  DrawEngineSays(record);
  DrawFiles(record);
  DrawTool(record);
  DrawBoxes(record);
  DrawDepths(record);
  DrawLengths(record);
  DrawTime(record);
  DrawClearance(record);
  DrawRelations(record);
  DrawUnshown(record);
  frame_.Finish();
}

void CadCamSheet::DrawJob(const CadCamRecord& r) {
  Heading(QStringLiteral("Job"));
  ReasonedRow(QStringLiteral("CadCamName"), QStringLiteral("Job name"), r.name,
              QStringLiteral("the name the spec gave this job, which is what the G-code file beside it is called"),
              kInkBright);
  ReasonedRow(QStringLiteral("CadCamOperation"), QStringLiteral("Operation"), r.operation,
              QStringLiteral("the kind of cut this job makes. A profile follows the outline of the part, level by "
                             "level down to the final depth."),
              kInkValue);
  Row(QStringLiteral("Engine"), r.engine, kInkSoft);
  // Unlike the rows above it, this one and the engine's carry no name and no reason, since Row
  // takes only a label, a text and an ink.
  Row(QStringLiteral("Recorded"), MillMoment(r.recordedAt), kInkDim);
}

void CadCamSheet::DrawQualifications(const CadCamRecord& r) {
  frame_.DrawQualifications(CadCamQualifications(r));
}

// An empty mismatch list and an empty ask mean different things, so each gets its own words and
// ink: "No problems" in the value ink, "nothing" in the dim one. The slots of SheetList are filled
// by position, and neighbouring strings can be swapped without the compiler noticing.
void CadCamSheet::DrawEngineSays(const CadCamRecord& r) {
  Heading(QStringLiteral("Method"));
  frame_.DrawList(
      SheetList{QStringLiteral("Mismatches"), QStringLiteral("Mismatch"), kInkDim, QStringLiteral("Solver message."),
                QStringLiteral("Mismatches"), QStringLiteral("Mismatches"), QStringLiteral("No problems"), kInkValue,
                QStringLiteral("everything the spec asked of this job was measured on the G-code and none of it "
                               "disagreed")},
      r.mismatches);
  frame_.DrawList(
      SheetList{QStringLiteral("Asked for"), QStringLiteral("Asked"), kInkValue,
                QStringLiteral("the engine's own sentence, unchanged. It is what the spec asked before the job "
                               "ran. The figures below are what the G-code says."),
                QStringLiteral("Asked"), QStringLiteral("Requested"), QStringLiteral("nothing"), kInkDim,
                QStringLiteral("the spec's expect block asked nothing, so every figure below is what the file "
                               "says, not a check")},
      r.askedFor);
}

// Everything in this section is what the run wrote down. Show is given no path for the record, so
// there is nothing to find these files by, and the paths and digests are shown without looking at
// the disk.
void CadCamSheet::DrawFiles(const CadCamRecord& r) {
  Heading(QStringLiteral("The file it read and the file it wrote"));
  ReasonedRow(QStringLiteral("CadCamSpecSha"), QStringLiteral("Definition checksum"), r.specSha256,
              QStringLiteral("the digest of the milling spec. Two runs of one job with equal digests were asked "
                             "the same question"),
              kInkDim);
  ReasonedRow(QStringLiteral("CadCamOf"), QStringLiteral("Part"), r.ofPath,
              QStringLiteral("the solid this path was cut around, as the run recorded its path relative to the "
                             "project root"),
              kInkValue);
  ReasonedRow(QStringLiteral("CadCamOfSha"), QStringLiteral("Part checksum"), r.ofSha256,
              QStringLiteral("the digest of that solid as the run recorded it. Nothing here opened that file to "
                             "check it still hashes to this."),
              kInkDim);
  ReasonedRow(QStringLiteral("CadCamGcode"), QStringLiteral("G-code file"), r.gcodePath,
              QStringLiteral("the posted file, as the run recorded its path relative to the project root. Every "
                             "length and every time on this page was read back out of its own bytes."),
              kInkValue);
  ReasonedRow(QStringLiteral("CadCamGcodeSha"), QStringLiteral("G-code checksum"), r.gcodeSha256,
              QStringLiteral("the digest of the posted file as the run recorded it. Nothing here opened that file "
                             "to check it still hashes to this."),
              kInkDim);
  ReasonedRow(QStringLiteral("CadCamLines"), QStringLiteral("Lines"), QString::number(r.gcodeLines),
              QStringLiteral("how many lines the posted file holds, counted by the run that wrote it"), kInkValue);
  ReasonedRow(QStringLiteral("CadCamPost"), QStringLiteral("Post processor"), Cam::PostLabel(r.gcodePost),
              QStringLiteral("which post processor wrote it. Each writes G-code for its own controller, and that "
                             "dialect decides what the file's words mean."),
              kInkSoft);
}

// The radius and the surface speed are separate fields of the record and are not derived here from
// the diameter and rpm beside them. They can be checked by hand: a 6 mm tool at 12000 rpm gives
// 3.1416 x 6 x 12000 / 1000, about 226.2 m/min.
void CadCamSheet::DrawTool(const CadCamRecord& r) {
  Heading(QStringLiteral("The tool and the spindle"));
  ReasonedRow(QStringLiteral("CadCamTool"), QStringLiteral("Tool diameter"), MillLength(r.toolDiameterMm),
              QStringLiteral("the end mill this job was posted for, as the kernel used it. A tool the kernel "
                             "substituted would be this figure and not the one the spec named."),
              kInkBright);
  ReasonedRow(QStringLiteral("CadCamToolRadius"), QStringLiteral("Tool radius"), MillLength(r.toolRadiusMm),
              QStringLiteral("half the diameter above, and the distance an outside profile has to keep its centre "
                             "clear of the part. It is what the clearance below is measured against."),
              kInkValue);
  // The spindle turns in rpm whatever the preferred system.
  ReasonedRow(QStringLiteral("CadCamRpm"), QStringLiteral("Spindle speed"),
              QStringLiteral("%1 rpm").arg(SheetRows::Trimmed(r.rpm, 6)),
              QStringLiteral("what the spec asked the spindle to turn at. Nothing here knows the material, so no "
                             "figure on this page says whether it is the right speed for one."),
              kInkValue);
  ReasonedRow(QStringLiteral("CadCamSurfaceSpeed"), QStringLiteral("Surface speed"),
              MillSurfaceSpeed(r.surfaceSpeedMPerMin),
              QStringLiteral("how fast the edge of the cutter travels, computed by the engine off the diameter "
                             "and the rpm above"),
              kInkValue);
}

// Lays out the heading line over the box rows. It lines up with them because both use an empty or
// filled name cell of 160, then two cells of boxColumnWidth_, then a last cell that stretches over
// the rest. A width changed here has to be changed in BoxRow as well, and DrawBoxes must have set
// boxColumnWidth_ before the call.
void CadCamSheet::Columns(const QString& first, const QString& second, const QString& third) {
  auto [row, line] = SheetRows::OpenLine(frame_.Body());
  line->addWidget(SheetRows::NameCell(row, QString(), false, 160), 0);
  line->addWidget(SheetRows::HeadCell(row, first, boxColumnWidth_, false), 0);
  line->addWidget(SheetRows::HeadCell(row, second, boxColumnWidth_, false), 0);
  line->addWidget(SheetRows::HeadCell(row, third, 0, false), 1);
  // The two leading spaces stand where BoxRow has its label and the gap after it, and the gaps
  // between columns are the same four spaces.
  frame_.PlaceRow(row, QStringLiteral("  %1    %2    %3").arg(first, second, third));
}

// The reference to an array of exactly six doubles keeps the length in the type, so a bare pointer
// or an array of another size does not compile. CamCornerText picks the near corner with true and
// the far one with false, and the size is worked out from the same six figures.
void CadCamSheet::BoxRow(const QString& name, const QString& label, const double (&box)[6], const QString& reason) {
  const QString nearest = CamCornerText(box, true);
  const QString far = CamCornerText(box, false);
  const QString size = CamSizeText(box);
  auto [row, line] = SheetRows::OpenLine(frame_.Body());
  line->addWidget(SheetRows::NameCell(row, label, false, 160), 0);
  line->addWidget(SheetRows::TextCell(row, nearest, kInkValue, boxColumnWidth_), 0);
  line->addWidget(SheetRows::TextCell(row, far, kInkValue, boxColumnWidth_), 0);
  QLabel* value = SheetRows::ValueCell(row, size, kInkBright);
  line->addWidget(value, 1);
  // The three texts are built once and used both for the cells and for this line, so the two
  // cannot differ. All four parts go into one arg call, which fills the places in a single pass.
  frame_.PlaceRow(row, QStringLiteral("%1  %2    %3    %4").arg(label, nearest, far, size));
  // Name and reason are tied to the size cell alone; the two corner cells carry neither.
  frame_.Mark(value, name, reason);
}

// The width is worked out first, from the texts that are about to be drawn, because the heading
// and both box rows have to share one value. It is measured anew each time a record is shown, in
// the font the page has at that moment.
void CadCamSheet::DrawBoxes(const CadCamRecord& r) {
  Heading(QStringLiteral("The stock and the part"));
  const QFontMetrics metrics(font());
  // The sample text is a floor. It keeps the columns readable when the corners are short, and
  // gives the headings room when the record has neither box.
  int width = metrics.horizontalAdvance(QStringLiteral("000, 000, 000 mm"));
  // Only corners are measured, and only of boxes that are there. The size needs no measuring, as
  // its column takes whatever width is left.
  if (r.hasStock)
    width = std::max({width, metrics.horizontalAdvance(CamCornerText(r.stockMm, true)),
                      metrics.horizontalAdvance(CamCornerText(r.stockMm, false))});
  if (r.hasPart)
    width = std::max({width, metrics.horizontalAdvance(CamCornerText(r.partMm, true)),
                      metrics.horizontalAdvance(CamCornerText(r.partMm, false))});
  // Four letters' width is added as a gap, so that the widest corner does not run into the next
  // column.
  boxColumnWidth_ = width + metrics.horizontalAdvance(QStringLiteral("nnnn"));

  Columns(QStringLiteral("Nearest corner"), QStringLiteral("Far corner"), QStringLiteral("Size"));
  // Both branches use the name CadCamStock, so the row can be found by that name whether or not
  // the record has the box. The part row below works the same way.
  if (r.hasStock)
    BoxRow(QStringLiteral("CadCamStock"), QStringLiteral("Stock"), r.stockMm,
           QStringLiteral("%1 The stock is what the kernel put around the part before cutting, and the profile "
                          "starts from it.")
               .arg(WHY_BOX));
  else
    ReasonedRow(QStringLiteral("CadCamStock"), QStringLiteral("Stock"), kNone,
                QStringLiteral("the record carries no stock box, so nothing here says what the profile started "
                               "from; a dash is a field this record does not hold and not a box of nought"),
                kInkDim);
  if (r.hasPart)
    BoxRow(QStringLiteral("CadCamPart"), QStringLiteral("Part"), r.partMm,
           QStringLiteral("%1 The part is the solid itself, measured by the kernel.").arg(WHY_BOX));
  else
    ReasonedRow(QStringLiteral("CadCamPart"), QStringLiteral("Part"), kNone,
                QStringLiteral("the record carries no part box, so nothing here says how big the solid was; a "
                               "dash is a field this record does not hold and not a box of nought"),
                kInkDim);
}

// Three step figures are kept apart: the spec's ask, the setting the kernel used, and the largest
// descent found in the file. As the reasons define them, level passes at -2, -4 and -5 mm give a
// deepest step of 2 mm, a lowest level of -5 mm and 3 passes. A new row has to go under the
// heading that matches its source, since the heading is what says asked or measured.
void CadCamSheet::DrawDepths(const CadCamRecord& r) {
  Heading(QStringLiteral("Depths, asked"));
  ReasonedRow(QStringLiteral("CadCamStepAsked"), QStringLiteral("Step down"), MillLength(r.stepDownAskedMm),
              QStringLiteral("the depth of cut the spec asked for, per pass"), kInkValue);
  Heading(QStringLiteral("Depths, measured off the G-code"));
  ReasonedRow(QStringLiteral("CadCamStepUsed"), QStringLiteral("Step down used"), MillLength(r.stepDownUsedMm),
              QStringLiteral("what the job was set to after the kernel had its say. FreeCAD binds this to the tool "
                             "diameter by an expression, so it can differ from the ask."),
              kInkValue);
  ReasonedRow(QStringLiteral("CadCamMaxDescent"), QStringLiteral("Deepest step"), MillLength(r.maxDescentMm),
              QStringLiteral("the largest descent between two levels the file really cuts at, read out of the "
                             "G-code. This is the figure the ask above is checked against."),
              kInkBright);
  ReasonedRow(QStringLiteral("CadCamStart"), QStringLiteral("Starts at"), MillLength(r.startMm),
              QStringLiteral("the height the profile begins at, which is the top of the stock"), kInkValue);
  ReasonedRow(QStringLiteral("CadCamFinal"), QStringLiteral("Final depth"), MillLength(r.finalMm),
              QStringLiteral("where the profile was told to stop"), kInkValue);
  // A height, as Starts at and the Levels are, and not the depth of any one cut: that is
  // the Deepest step above.
  ReasonedRow(QStringLiteral("CadCamDeepest"), QStringLiteral("Lowest level"), MillLength(r.deepestCutMm),
              QStringLiteral("the lowest height any feed move reaches, read from the G-code, not from the ask"),
              kInkBright);
  ReasonedRow(QStringLiteral("CadCamPasses"), QStringLiteral("Passes"), QString::number(r.passes),
              QStringLiteral("how many level passes the file cuts, counted off the heights below"), kInkValue);
  ReasonedRow(QStringLiteral("CadCamLevels"), QStringLiteral("Levels"), CamLevelsText(r),
              QStringLiteral("every height the file cuts a level pass at, in the order the G-code reaches them"),
              kInkValue);
}

// Travel goes through MillTravel with four significant figures, while drifts go through MillFine.
// The arc length is part of the cutting length above it, so the two must not be added.
void CadCamSheet::DrawLengths(const CadCamRecord& r) {
  Heading(QStringLiteral("Lengths, measured off the G-code"));
  ReasonedRow(QStringLiteral("CadCamCut"), QStringLiteral("Cutting"), MillTravel(r.cutMm),
              QStringLiteral("how far the tool travels at feed, summed from the file's moves with exact arc "
                             "lengths, not the kernel's total"),
              kInkBright);
  ReasonedRow(QStringLiteral("CadCamArc"), QStringLiteral("Of which arc"), MillTravel(r.arcMm),
              QStringLiteral("how much of the cutting above is arc rather than straight line. An arc written as a "
                             "chord is shorter than the arc, which is what the drift below would show."),
              kInkValue);
  ReasonedRow(QStringLiteral("CadCamRapid"), QStringLiteral("Rapids"), MillTravel(r.rapidMm),
              QStringLiteral("how far the tool travels not cutting"), kInkValue);
  Heading(QStringLiteral("Lengths, before and after posting"));
  ReasonedRow(QStringLiteral("CadCamPlanned"), QStringLiteral("Planned"), MillTravel(r.plannedByKernelMm),
              QStringLiteral("the length of the tool path FreeCAD planned, before anything was posted"), kInkValue);
  ReasonedRow(QStringLiteral("CadCamReadBack"), QStringLiteral("Read back"), MillTravel(r.readBackByKernelMm),
              QStringLiteral("the length FreeCAD makes of the posted file when it reads it again"), kInkValue);
  // The drift is the record's own field because the printed lengths are too coarse to give it
  // back. A planned 1234.56 mm and a read-back 1234.61 mm both print as 1235 at four figures, yet
  // a drift of 0.05 mm still shows here.
  ReasonedRow(QStringLiteral("CadCamPostDrift"), QStringLiteral("Changed by posting"), MillFine(r.postDriftMm),
              QStringLiteral("the gap between the two figures above, which is what the post processor and its "
                             "rounding did to the path"),
              kInkBright);
  ReasonedRow(QStringLiteral("CadCamArcDrift"), QStringLiteral("Arc radius error"), MillFine(r.arcRadiusDriftMm),
              QStringLiteral("the largest difference between an arc's start and end radius. It shows how far the "
                             "written coordinates fall from a circle"),
              kInkValue);
}

// Rates and times are both read from the record; no time is recalculated from a length and a rate.
// For a rough check by hand, rates are per minute and times are in seconds, so 600 mm at 300
// mm/min is 2 minutes, or 120 seconds.
void CadCamSheet::DrawTime(const CadCamRecord& r) {
  Heading(QStringLiteral("Time"));
  ReasonedRow(QStringLiteral("CadCamFeed"), QStringLiteral("Feed"), MillRate(r.feedMmPerMin),
              QStringLiteral("the rate along the levels, as the spec asked and as the file writes it"), kInkValue);
  ReasonedRow(QStringLiteral("CadCamPlunge"), QStringLiteral("Plunge"), MillRate(r.plungeMmPerMin),
              QStringLiteral("the rate down into the material"), kInkValue);
  ReasonedRow(QStringLiteral("CadCamRapidRate"), QStringLiteral("Rapid"), MillRate(r.rapidMmPerMin),
              QStringLiteral("only ever used to put a time on the rapids, and never sent to the machine"), kInkDim);
  ReasonedRow(QStringLiteral("CadCamCutSeconds"), QStringLiteral("Cutting"), MillSeconds(r.cutSeconds),
              QStringLiteral("the cutting length over the feed rates written in the file"), kInkValue);
  ReasonedRow(QStringLiteral("CadCamRapidSeconds"), QStringLiteral("Rapids"), MillSeconds(r.rapidSeconds),
              QStringLiteral("the rapid length over the rate above"), kInkValue);
  ReasonedRow(QStringLiteral("CadCamTotalSeconds"), QStringLiteral("In all"), MillSeconds(r.totalSeconds),
              QStringLiteral("the two figures above added. It is a lower bound on a machine and not a prediction "
                             "of one."),
              kInkBright);
  // This is the one time here that may be absent, so it goes through its own text function and
  // hasKernelSeconds picks the reason and the ink.
  ReasonedRow(QStringLiteral("CadCamKernelSeconds"), QStringLiteral("FreeCAD's own estimate"),
              CamKernelSecondsText(r),
              r.hasKernelSeconds
                  ? QStringLiteral("the kernel's figure for the same path, by its own convention, not from the "
                                   "file. A second opinion, not a check")
                  : QStringLiteral("the kernel gave no estimate, so the record carries none; a dash here is a "
                                   "field written as null and not an estimate of nought seconds"),
              r.hasKernelSeconds ? kInkValue : kInkDim);
  ReasonedRow(QStringLiteral("CadCamToolChanges"), QStringLiteral("Tool changes"), QString::number(r.toolChanges),
              QStringLiteral("how many tool changes the file carries, counted off its own words. A job here posts "
                             "one tool, and the time above puts no seconds on a change."),
              kInkValue);
}

void CadCamSheet::DrawClearance(const CadCamRecord& r) {
  Heading(QStringLiteral("Against the solid"));
  // Without a clearance none of the fields below mean anything, so a single row says so and the
  // method stops. Letting it go on would print unfilled figures as if they had been measured.
  if (!r.hasClearance) {
    ReasonedRow(QStringLiteral("CadCamClearance"), QStringLiteral("Measured"), kNone,
                QStringLiteral("the record has no clearance. No point of this path was measured against the part, "
                               "so nothing says it clears the solid; a dash is a field written as null and not a "
                               "clearance of nought"),
                kInkDim);
    return;
  }
  ReasonedRow(QStringLiteral("CadCamClearancePoints"), QStringLiteral("Points measured"),
              QString::number(r.checkedPoints),
              QStringLiteral("how many points of the level passes were measured against the cross-section of the "
                             "part at their own height"),
              kInkValue);
  ReasonedRow(QStringLiteral("CadCamClearanceWanted"), QStringLiteral("Wanted"), MillLength(r.wantedMm),
              QStringLiteral("how far an outside profile has to keep the tool centre from the part, which is one "
                             "tool radius"),
              kInkSoft);
  // The band and the worst error use MillFine because they are small, and a plain rounded length
  // could show them as nought. The distances around them are of the order of the tool radius and
  // use MillLength.
  ReasonedRow(QStringLiteral("CadCamClearanceTolerance"), QStringLiteral("Tolerance band"), MillFine(r.toleranceMm),
              QStringLiteral("the slice deflection, sampling sagitta and post rounding added. A figure below within "
                             "this band agrees with the wanted figure above"),
              kInkDim);
  // The page compares nothing itself. With 3 mm wanted, a band of 0.05 mm and a closest point of
  // 2.9 mm, the shortfall of 0.1 mm is outside the band, but the rows keep their usual inks; the
  // verdict is in the mismatches that DrawEngineSays lists.
  ReasonedRow(QStringLiteral("CadCamClearanceWorst"), QStringLiteral("Worst error"), MillFine(r.worstErrorMm),
              QStringLiteral("the largest distance any measured point fell from the tool radius, either way. It is "
                             "the figure the band above is applied to, and the engine's verdict on it is under "
                             "Method."),
              kInkBright);
  ReasonedRow(QStringLiteral("CadCamClearanceMin"), QStringLiteral("Closest"), MillLength(r.minMm),
              QStringLiteral("the nearest any measured point came to the part. More than the band under the wanted "
                             "figure means the path cuts into the solid. The engine says so in its own words."),
              kInkValue);
  ReasonedRow(QStringLiteral("CadCamClearanceMedian"), QStringLiteral("Median"), MillLength(r.medianMm),
              QStringLiteral("the middle of the distribution, which no handful of corner points can move. It is what "
                             "says whether the offset itself is right."),
              kInkValue);
  ReasonedRow(QStringLiteral("CadCamClearanceMax"), QStringLiteral("Furthest"), MillLength(r.maxMm),
              QStringLiteral("the furthest any measured point sat from the part. A lead-out or sharp corner alone "
                             "passes through air"),
              kInkValue);
  // A count other than 0 dims the row and changes its reason, because the clearance figures above
  // then say nothing about those levels.
  const bool unsliced = r.unslicedLevels != 0;
  ReasonedRow(QStringLiteral("CadCamClearanceUnsliced"), QStringLiteral("Levels not measured"),
              QString::number(r.unslicedLevels),
              unsliced ? QStringLiteral("levels at a height where the part has no cross-section, so the passes "
                                        "there were measured against nothing")
                       : QStringLiteral("every cutting level had a cross-section of the part to measure against"),
              unsliced ? kInkDim : kInkValue);
}

void CadCamSheet::DrawRelations(const CadCamRecord& r) {
  Heading(QStringLiteral("Relations"));
  // An empty list gets one explained row in place of a bare heading. The name CadCamRelations
  // belongs to this case alone; the rows of a filled list are numbered.
  if (r.relations.isEmpty()) {
    ReasonedRow(QStringLiteral("CadCamRelations"), QStringLiteral("Relations"), kNone,
                QStringLiteral("the record names no relation between the files it read and wrote. A milling job "
                               "names two: the part it cut around and the G-code it posted"),
                kInkDim);
    return;
  }
  for (int i = 0; i < r.relations.size(); ++i) {
    const RecordRelation& relation = r.relations[i];
    // Names count from 1, so the first edge is CadCamRelation1. Only that row carries the label,
    // and the later ones leave it blank so they read as one group. The three fields go in through
    // one arg call: a path that itself holds something like %2 is then left as it is, where
    // chained calls would fill it in.
    ReasonedRow(QStringLiteral("CadCamRelation%1").arg(i + 1), i == 0 ? QStringLiteral("Relations") : QString(),
                QStringLiteral("%1  %2  %3").arg(relation.from, relation.kind, relation.to),
                QStringLiteral("the record's own edge between two files, in its own three fields and its own words "
                               "for the kind. It is what the project graph is built out of."),
                kInkValue);
  }
}

// The record brings both lists with it and they are joined outer first. Drawing a further member
// in a section above does not remove it from them.
void CadCamSheet::DrawUnshown(const CadCamRecord& r) {
  frame_.DrawUnshown(r.unshown + r.innerUnshown);
}
