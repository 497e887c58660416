/*
 * Turns one measurement record into a page of labelled rows, each optional figure paired with a
 * sentence that says where it came from or why it is absent. Show is the entry point: it clears
 * the page, runs the drawing steps in a fixed order and finishes the frame. The steps share no
 * state except the page being built, and take their data from the const record. Rows go through
 * the page's own row helpers, while lists, qualifications and undrawn field names go through
 * frame_. Optional values carry a has flag in the record, and that flag picks the value, the
 * explanation and the ink together.
 */
#include "sheets/MeasureSheet.h"

#include "common/Figures.h"
#include "common/RecordFields.h"

#include <QLabel>

#include <array>

namespace {

using RecordFields::kNone;

// The unit is decoded as Latin-1, so callers must pass plain ASCII. That is why areas are written
// "mm2" here: a UTF-8 "²" is two bytes and would come out as two characters.
QString In(double value, const char* unit) {
  return FigureAt(value, QString::fromLatin1(unit), 6, Figures::Zeros::Trim);
}

// The unit is fixed to mm, so this suits positions only. Directions have no unit and are formatted
// separately in DrawSubshapes.
QString In3(const std::array<double, 3>& point) {
  return FigureJoined3(point[0], point[1], point[2], QStringLiteral(", "), QStringLiteral("mm"), 6,
                       Figures::Zeros::Trim);
}

// Shared by the mismatch and caution lists, so a change to the wording shows in both.
const QString kMeasureSolverMessage = QStringLiteral("Solver message.");

}  // namespace

// "As above" relies on the measurement rows being drawn before the subshape rows that show this
// sentence.
const QString MeasureSheet::WHY_SIZE = QStringLiteral(
    "a face's area in mm² or an edge's length in mm, from the same kernel measurement as above. The token "
    "uses it as "
    "part of the name");
const QString MeasureSheet::WHY_TOKEN = QStringLiteral(
    "OpenCASCADE has no persistent subshape name, and FreeCAD's element map is empty for a STEP shape. The "
    "only "
    "name is the index, and it moves: filleting one edge of a 120 by 80 by 20 box renumbers four of its six "
    "faces. "
    "This line names the feature by kind, geometry, size, centre and direction, with its last index.");

// Only names the page for the base class. No rows exist until Show is given a record.
MeasureSheet::MeasureSheet(QWidget* parent)
    : RecordPage(parent, "MeasureSheetInfo", "measurement sheet", QStringLiteral("Measure")) {}

MeasureSheet::~MeasureSheet() = default;

// Clear comes first so that rows of the previous record do not stay beside the new ones, and
// Finish comes after the last row. The order between them is part of the wording: the value row
// says the subshapes are named below, and the perpendicular row refers to the distance above.
// Moving a step means rereading those sentences.
void MeasureSheet::Show(const RuzEzidoraRecord& record) {
  Clear();
  DrawFigure(record);
  DrawQualifications(record);
  DrawEngineSays(record);
  DrawSubshapes(record);
  DrawBetween(record);
  DrawUnshown(record);
  frame_.Finish();
}

void MeasureSheet::DrawFigure(const RuzEzidoraRecord& r) {
  Heading(QStringLiteral("Measurement"));
  Row(QStringLiteral("name"), r.name, kInkValue);
  // An empty description falls back to "measured", so the main figure never stands without a
  // label.
  ReasonedRow(QStringLiteral("MeasureValue"), r.what.isEmpty() ? QStringLiteral("measured") : r.what,
              MeasureValueText(r),
              QStringLiteral(
                  "the one figure this record is about, in the unit the record states; the two subshapes it "
                  "was taken of are named below"),
              kInkBright);
  ReasonedRow(QStringLiteral("MeasureMethod"), QStringLiteral("method"), OrNone(r.method),
              QStringLiteral("the engine's own sentence for what it called to get that figure, unchanged"),
              kInkValue);
  Row(QStringLiteral("engine"), r.engine, kInkSoft);
  ReasonedRow(
      QStringLiteral("MeasurePart"), QStringLiteral("part"), r.ofPath,
      QStringLiteral("the file the kernel opened, as the run recorded its path relative to the project root"),
      kInkValue);
  ReasonedRow(
      QStringLiteral("MeasureSha"), QStringLiteral("part sha256"), r.ofSha256,
      QStringLiteral("the file's digest as the run recorded it. It matches a measurement to the shape it was "
                     "taken of"),
      kInkDim);
  Row(QStringLiteral("recorded"), OrNone(r.recordedAt), kInkDim);
  // One flag chooses the answer, the explanation and the ink, so the three must be changed
  // together. A relocated shape is the dimmed case.
  ReasonedRow(QStringLiteral("MeasureRelocated"), QStringLiteral("relocated"), SheetFrame::YesNo(r.relocated),
              r.relocated
                  ? QStringLiteral("the shape was rebuilt under the asked name. The feature was found by "
                                   "scanning every subshape of its kind, not at its old index, and measured "
                                   "there")
                  : QStringLiteral("the feature was at its recorded index, so no scan was needed and the "
                                   "figure is measured there"),
              r.relocated ? kInkDim : kInkValue);
}

void MeasureSheet::DrawQualifications(const RuzEzidoraRecord& r) {
  frame_.DrawQualifications(MeasureQualifications(r));
}

void MeasureSheet::DrawEngineSays(const RuzEzidoraRecord& r) {
  Heading(QStringLiteral("Method"));
  // SheetList is filled by position and most of its fields are strings, so two swapped entries
  // would still compile. The last sentence has two forms because an empty mismatch list has two
  // meanings: no figure was asked for, or one was asked for and the kernel agreed.
  frame_.DrawList(
      SheetList{
          QStringLiteral("mismatches"), QStringLiteral("Mismatch"), kInkDim, kMeasureSolverMessage,
          QStringLiteral("Mismatches"), QStringLiteral("mismatches"), QStringLiteral("No problems"),
          kInkValue,
          r.askedFor.isEmpty()
              ? QStringLiteral("the spec asked for no figure, so there was nothing for the kernel's own to "
                               "disagree with")
              : QStringLiteral("the figure the spec asked for is the one the kernel measured")},
      r.mismatches);
  // The inks are passed in the opposite order to the lists before and after it: here entries are
  // ordinary content, and having none is the dimmed case.
  frame_.DrawList(
      SheetList{QStringLiteral("asked for"), QStringLiteral("AskedFor"), kInkValue,
                SheetRows::kEngineSentenceUnchanged, QStringLiteral("AskedFor"), QStringLiteral("Requested"),
                QStringLiteral("nothing"), kInkDim,
                QStringLiteral("the spec named no expected figure, so this measurement is the kernel's "
                               "answer and not a check against anything")},
      r.askedFor);
  frame_.DrawList(
      SheetList{QStringLiteral("cautions"), QStringLiteral("Caution"), kInkDim, kMeasureSolverMessage,
                QStringLiteral("Cautions"), QStringLiteral("cautions"), QStringLiteral("none"), kInkValue,
                QStringLiteral("every subshape was named by a token rather than by a bare index, and none "
                               "of them moved")},
      r.cautions);
}

// A record with no subshapes adds nothing here, not even a heading. The ref is built into the row
// object names, for example "MeasureSize_a" for ref "a", so rows of different subshapes can be
// told apart only while their refs differ.
void MeasureSheet::DrawSubshapes(const RuzEzidoraRecord& r) {
  for (const RuzEzidoraSubshape& s : r.subshapes) {
    // Both values go into one arg call, which substitutes them in a single pass. With chained
    // calls, a ref that contained "%2" would be replaced by the geometry.
    Heading(QStringLiteral("%1 %2").arg(s.ref, s.geometry));
    // The kind is compared exactly: "Face" is not a word the engine writes for a face.
    const bool face = s.kind == QStringLiteral("face");
    const bool vertex = s.kind == QStringLiteral("vertex");
    Row(QStringLiteral("kind"), s.kind, kInkValue);
    // A vertex has neither area nor length, so its size row is left out instead of showing a dash.
    // Its other rows are still drawn.
    if (!vertex) {
      ReasonedRow(QStringLiteral("MeasureSize_%1").arg(s.ref),
                  face ? QStringLiteral("area") : QStringLiteral("length"),
                  face ? In(s.sizeMm, "mm2") : In(s.sizeMm, "mm"), WHY_SIZE, kInkValue);
    }
    const QString centreLabel = vertex ? QStringLiteral("coordinates") : QStringLiteral("centre of mass");
    // The flag decides, not the numbers: 0, 0, 0 with hasCentre set is a real point at the origin
    // and is printed as one.
    ReasonedRow(
        QStringLiteral("MeasureCentre_%1").arg(s.ref), centreLabel, s.hasCentre ? In3(s.centreMm) : kNone,
        s.hasCentre
            ? QStringLiteral("where the kernel puts this face's or edge's centre of mass. The token "
                             "below uses it to pin the name to a place")
            : QStringLiteral("the record states no centre of mass for this subshape as three numbers; "
                             "a dash here is that, and not a centre at the origin"),
        s.hasCentre ? kInkValue : kInkDim);
    // The label and the value are chosen separately. A record may name the direction yet carry no
    // axis, and then its own label stands beside the dash.
    ReasonedRow(
        QStringLiteral("MeasureAxis_%1").arg(s.ref),
        s.axisIs.isEmpty() ? QStringLiteral("direction") : s.axisIs,
        s.hasAxis ? QStringLiteral("%1, %2, %3")
                        .arg(SheetRows::Trimmed(s.axis[0], 6), SheetRows::Trimmed(s.axis[1], 6),
                             SheetRows::Trimmed(s.axis[2], 6))
                  : kNone,
        s.hasAxis
            ? QStringLiteral("the record's own label for this direction is on the left of this row, "
                             "carried unchanged rather than picked here")
            : QStringLiteral("this geometry has no single direction, so the record carries none; a dash "
                             "here is a field the kernel wrote as null"),
        s.hasAxis ? kInkValue : kInkDim);
    // As with the centre, absence is read from the flag, so a missing radius is never printed as 0
    // mm.
    ReasonedRow(
        QStringLiteral("MeasureRadius_%1").arg(s.ref), QStringLiteral("radius"),
        s.hasRadius ? In(s.radiusMm, "mm") : kNone,
        s.hasRadius
            ? QStringLiteral("the radius of the surface or curve behind this subshape, read from the "
                             "geometry, not from measured points")
            : QStringLiteral("a plane and a straight edge have no radius, so the record carries none; a "
                             "dash here is a field the kernel wrote as null and not a radius of zero"),
        s.hasRadius ? kInkValue : kInkDim);
    ReasonedRow(QStringLiteral("MeasureToken_%1").arg(s.ref), QStringLiteral("name it again with"), s.token,
                WHY_TOKEN, kInkSoft);
    ReasonedRow(
        QStringLiteral("MeasureIndex_%1").arg(s.ref), QStringLiteral("index when taken"),
        QString::number(s.index),
        QStringLiteral("the position this subshape held in the kernel's own list when the measurement was "
                       "taken. It is the last field of the token above, and it is the field that moves."),
        kInkDim);
  }
}

void MeasureSheet::DrawBetween(const RuzEzidoraRecord& r) {
  Heading(QStringLiteral("Between"));
  // The pair of points and the perpendicular distance below have separate flags, so either row can
  // show a dash while the other has a figure.
  ReasonedRow(
      QStringLiteral("MeasureNearest"), QStringLiteral("nearest points"),
      r.hasNearest ? QStringLiteral("%1 to %2").arg(In3(r.nearestA), In3(r.nearestB)) : kNone,
      r.hasNearest
          ? QStringLiteral("the two points the kernel measured that figure between, one on each "
                           "subshape")
          : QStringLiteral("this measurement is not between two things, so the record carries no pair "
                           "of points; a dash here is a field the kernel wrote as null"),
      r.hasNearest ? kInkValue : kInkDim);
  // The two distances can differ. Take parallel faces 10 mm apart whose outlines miss each other
  // sideways by 5 mm: the perpendicular is 10 mm, but the nearest points are about 11.18 mm apart.
  ReasonedRow(QStringLiteral("MeasureAlongNormal"), QStringLiteral("perpendicular"),
              r.hasAlongNormal ? In(r.alongNormalMm, "mm") : kNone,
              r.hasAlongNormal
                  ? QStringLiteral("both faces are parallel planes, so the kernel could take their "
                                   "perpendicular separation. That differs from the shortest distance "
                                   "above")
                  : QStringLiteral("the perpendicular separation is written only for parallel planar "
                                   "faces. Their minimum distance equals the separation only if they "
                                   "overlap"),
              r.hasAlongNormal ? kInkValue : kInkDim);
}

void MeasureSheet::DrawUnshown(const RuzEzidoraRecord& r) {
  // A copy, because the record is const and the subshape names are appended to it.
  QStringList names = r.unshown;
  // The prefix keeps a subshape field distinct from a record field of the same name: "note"
  // becomes "subshapes[].note". The empty brackets mean that the entry does not say which subshape
  // held it.
  for (const QString& name : r.subshapeUnshown) names << QStringLiteral("subshapes[].%1").arg(name);
  frame_.DrawUnshown(names);
}
