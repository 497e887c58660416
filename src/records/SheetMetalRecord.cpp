/*
 * Turns the JSON of a folded strip into a SheetMetalRecord and words its values for display.
 * ReadSheetMetalRecord checks the required members first, then copies the fields and gathers the
 * names of members it has no place for. The text functions work from the filled record alone and
 * keep no state, so they can be called in any order once a read has succeeded. Legs and bends are
 * tied by position: bend i follows leg i, and both the flat sum and the bend places walk the two
 * lists on that rule.
 */
#include "records/SheetMetalRecord.h"

#include "common/Figures.h"
#include "common/RecordFields.h"
#include "records/ItemNames.h"
#include "records/RecordRelations.h"

#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>

namespace {

using RecordFields::Keys;

// The key sets in this part name the members the reader has a place for, and whatever they leave
// out ends up in the unshown lists. A field added to the reader must be added here too, or it
// would be shown and also reported as unshown.
const Keys& SheetMetalTopKeys() {
  static const Keys keys{"name",    "specSha256", "engine",   "recordedAt",       "step",          "stepStampFlattened",
                         "thicknessMm", "widthMm", "legsMm",  "bends",            "allowanceFormula", "kFactorSource",
                         "flat",    "folded",     "stretch",  "mismatches"};
  return keys;
}

const Keys& StepKeys() {
  static const Keys keys{"path", "sha256"};
  return keys;
}

const Keys& FlatKeys() {
  static const Keys keys{"lengthMm", "widthMm", "areaMm2", "outlineLengthMm"};
  return keys;
}

const Keys& FoldedKeys() {
  static const Keys keys{"closedFormVolumeMm3", "toleranceMm3", "measured"};
  return keys;
}

const Keys& StretchKeys() {
  static const Keys keys{"blankVolumeMm3", "foldedVolumeMm3", "differenceMm3", "boundMm3"};
  return keys;
}

// Checked against each element of bends, so an unknown member of a single bend is still reported.
const Keys& BendDrawnKeys() {
  static const Keys keys{"index", "angleDeg", "angleRad", "radiusMm", "direction", "kFactor", "kFactorFrom",
                         "allowanceMm"};
  return keys;
}

// A missing member, or one that is not an object, gives an empty object. Nested lookups can
// therefore be chained without a check at each level.
QJsonObject MetalObject(const QJsonObject& json, const char* name) {
  return json.value(QLatin1String(name)).toObject();
}

// Lays out one qualification as topic, answer and field names parted by tabs, then the why on a
// second line. All four go through one arg call, which substitutes in a single pass, so a percent
// sign and digit inside a text are not taken for a placeholder.
QString SheetMetalLine(const QString& topic, const QString& answer, const char* fields, const char* why) {
  return QStringLiteral("%1\t%2\t%3\n%4").arg(topic, answer, QLatin1String(fields), QLatin1String(why));
}

QString SheetMetalFig(double value, const char* unit) {
  return FigureOfRecord(value, QLatin1String(unit), 6, Figures::Zeros::Trim);
}

// The same places and zero rule as SheetMetalFig, but with no unit, for texts that write their own
// or have none.
QString SheetMetalTrimmed(double value) {
  return Figures::Places(value, 6, Figures::Zeros::Trim);
}

// Only the start of the word is compared, and case counts: "handbook" followed by any text
// matches, "Handbook" does not.
bool ByHandbook(const SheetMetalBend& bend) {
  return bend.kFactorFrom.startsWith(QLatin1String("handbook"), Qt::CaseSensitive);
}

}  // namespace

// Fills the record or returns false with one sentence in reason. Every check that can fail comes
// before the first field is copied, so a refused record is left in its default state with read
// false.
bool ReadSheetMetalRecord(const QJsonObject& json, SheetMetalRecord& record, QString& reason) {
  // Clears what an earlier read left. Without this, legs and bends would be appended to the old
  // ones.
  record = SheetMetalRecord();
  // specSha256, recordedAt and stepStampFlattened are known members but are not in this list, so a
  // record without them is still accepted.
  const QStringList missing =
      RecordFields::Absent(json, {"name", "engine", "step", "thicknessMm", "widthMm", "legsMm", "bends",
                                  "allowanceFormula", "kFactorSource", "flat", "folded", "stretch", "mismatches"});
  if (!missing.isEmpty()) {
    reason = QStringLiteral("the sheet metal record is missing %1, which every record cadsheetmetal writes carries")
                 .arg(missing.join(QStringLiteral(", ")));
    return false;
  }
  // Being present is not enough for the legs: a value that is not an array, or an empty array, is
  // refused here.
  const QJsonValue legs = json.value(QLatin1String("legsMm"));
  if (!legs.isArray() || legs.toArray().isEmpty()) {
    reason = QStringLiteral("the sheet metal record has no leg. A strip with no straight part is not a folded part");
    return false;
  }
  const QJsonObject step = MetalObject(json, "step");
  if (RecordFields::Text(step, "path").isEmpty()) {
    reason = QStringLiteral(
        "the sheet metal record names no solid on disk, so there is nothing here the figures below were measured on");
    return false;
  }
  const QJsonObject flat = MetalObject(json, "flat");
  const QJsonObject folded = MetalObject(json, "folded");
  const QJsonObject stretch = MetalObject(json, "stretch");
  // Sits one level down, inside folded, so folded has to be fetched first.
  const QJsonObject measured = MetalObject(folded, "measured");

  SheetMetalRecord& r = record;
  r.name = RecordFields::Text(json, "name");
  r.specSha256 = RecordFields::Text(json, "specSha256");
  r.engine = RecordFields::Text(json, "engine");
  r.recordedAt = RecordFields::Text(json, "recordedAt");
  r.stepPath = RecordFields::Text(step, "path");
  r.stepSha256 = RecordFields::Text(step, "sha256");
  r.stepStampFlattened = RecordFields::Bool(json, "stepStampFlattened");
  r.thicknessMm = RecordFields::Num(json, "thicknessMm");
  r.widthMm = RecordFields::Num(json, "widthMm");
  const QJsonArray legItems = legs.toArray();
  // Entries that are not numbers are left out, so legsMm can be shorter than the array in the file
  // or even empty. That is why the text functions test it again.
  for (const QJsonValue& leg : legItems)
    if (leg.isDouble()) r.legsMm << leg.toDouble();

  // Collects unknown member names over all bends under the one prefix "bends[].", without the
  // position of the bend.
  ItemNames bendNames;
  const QJsonArray bends = json.value(QLatin1String("bends")).toArray();
  for (const QJsonValue& item : bends) {
    // An element that is not an object still yields a bend, read from an empty object, so the
    // count and order of bends stay those of the file.
    const QJsonObject o = item.toObject();
    SheetMetalBend b;
    b.index = RecordFields::Int(o, "index");
    b.angleDeg = RecordFields::Num(o, "angleDeg");
    b.angleRad = RecordFields::Num(o, "angleRad");
    b.radiusMm = RecordFields::Num(o, "radiusMm");
    b.direction = RecordFields::Text(o, "direction");
    b.kFactor = RecordFields::Num(o, "kFactor");
    b.kFactorFrom = RecordFields::Text(o, "kFactorFrom");
    b.allowanceMm = RecordFields::Num(o, "allowanceMm");
    r.bends.append(b);
    bendNames.Add(o, BendDrawnKeys(), QStringLiteral("bends[]."));
  }

  r.allowanceFormula = RecordFields::Text(json, "allowanceFormula");
  r.kFactorSource = RecordFields::Text(json, "kFactorSource");
  r.flatLengthMm = RecordFields::Num(flat, "lengthMm");
  r.flatWidthMm = RecordFields::Num(flat, "widthMm");
  r.flatAreaMm2 = RecordFields::Num(flat, "areaMm2");
  r.flatOutlineLengthMm = RecordFields::Num(flat, "outlineLengthMm");
  r.closedFormVolumeMm3 = RecordFields::Num(folded, "closedFormVolumeMm3");
  r.toleranceMm3 = RecordFields::Num(folded, "toleranceMm3");
  r.measuredEngine = RecordFields::Text(measured, "engine");
  r.solids = RecordFields::Int(measured, "solids");
  r.closed = RecordFields::Bool(measured, "closed");
  // The flag keeps a volume that was not given apart from a volume of 0. The size and the centre
  // of mass below carry flags for the same reason.
  r.hasVolume = RecordFields::MaybeNumber(measured, "volumeMm3", r.volumeMm3);
  r.areaMm2 = RecordFields::Num(measured, "areaMm2");
  r.hasSize = RecordFields::Vec3(measured, "sizeMm", r.sizeMm);
  r.hasCentre = RecordFields::Vec3(measured, "centreOfMassMm", r.centreOfMassMm);
  r.blankVolumeMm3 = RecordFields::Num(stretch, "blankVolumeMm3");
  r.foldedVolumeMm3 = RecordFields::Num(stretch, "foldedVolumeMm3");
  r.differenceMm3 = RecordFields::Num(stretch, "differenceMm3");
  r.boundMm3 = RecordFields::Num(stretch, "boundMm3");
  // The mismatches are taken over as the file lists them; no figure is compared again here.
  r.mismatches = RecordFields::Sentences(json, "mismatches");

  r.unshown = RecordFields::Extra(json, SheetMetalTopKeys());
  // Names from the nested objects carry their path, such as "folded.measured.", so equal names
  // from different objects can be told apart.
  QStringList inner = RecordFields::Extra(step, StepKeys(), QStringLiteral("step."));
  inner += RecordFields::Extra(flat, FlatKeys(), QStringLiteral("flat."));
  inner += RecordFields::Extra(folded, FoldedKeys(), QStringLiteral("folded."));
  inner += RecordFields::Extra(measured, KernelMeasuredKeys(), QStringLiteral("folded.measured."));
  inner += RecordFields::Extra(stretch, StretchKeys(), QStringLiteral("stretch."));
  inner += bendNames.Names();
  // Sorted as one list, so the order does not depend on which object a name came from.
  std::sort(inner.begin(), inner.end());
  r.innerUnshown = inner;
  r.read = true;
  return true;
}

// Builds the explanatory lines in a fixed order. Each one is added only when the record holds the
// value it speaks of, so a default record gives an empty list.
QStringList SheetMetalQualifications(const SheetMetalRecord& record) {
  QStringList lines;
  // A bound of 0 is also the default, so the line is left out rather than explain a figure the
  // record may not hold.
  if (record.boundMm3 > 0)
    lines << SheetMetalLine(QStringLiteral("the material"), QStringLiteral("two volumes"),
                  "stretch.blankVolumeMm3, stretch.foldedVolumeMm3",
                  "the blank and the folded part differ in volume. The bound beside the difference is the closed "
                  "form for how much: a nought there would be claiming the material neither stretches nor thins");
  if (record.closedFormVolumeMm3 > 0)
    lines << SheetMetalLine(QStringLiteral("the folded volume"), QStringLiteral("worked and measured"),
                  "folded.closedFormVolumeMm3, folded.measured.volumeMm3",
                  "the seam's closed form and the kernel's measurement of the built solid are two fields, held to "
                  "the tolerance beside them. One figure alone could only check itself");
  // Counts bends, not distinct rules: three bends whose kFactorFrom starts with "handbook" give "3
  // from the handbook".
  const auto handbook = std::count_if(record.bends.begin(), record.bends.end(), ByHandbook);
  if (handbook > 0)
    lines << SheetMetalLine(QStringLiteral("the k factors"), QStringLiteral("%1 from the handbook").arg(handbook),
                  "bends[].kFactorFrom",
                  "the spec named no k for that many bends, so a handbook rule picked it; the rule is under Engine "
                  "says and the word beside each k says which of its two cases applied");
  if (!record.legsMm.isEmpty())
    lines << SheetMetalLine(QStringLiteral("the legs"), QStringLiteral("tangent to tangent"), "legsMm",
                  "each leg is the straight part between the tangent lines of its neighbouring bends. The allowance "
                  "formula needs no conversion with this definition; a length to the virtual sharp corner is a "
                  "different number");
  if (record.stepStampFlattened)
    lines << SheetMetalLine(QStringLiteral("the step"), QStringLiteral("stamp flattened"), "stepStampFlattened",
                  "the export stamp was flattened. Two runs of one strip write the same STEP bytes, so their digests "
                  "compare");
  if (!record.stepSha256.isEmpty())
    lines << SheetMetalLine(QStringLiteral("digest"), QStringLiteral("as recorded"), "step.sha256",
                  "the digest is the one the run recorded, so it may be of a file that has since changed");
  return lines;
}

QString SheetMetalFlatSumText(const SheetMetalRecord& record) {
  QList<double> terms;
  for (qsizetype i = 0; i < record.legsMm.size(); ++i) {
    terms << record.legsMm.at(i);
    // The last leg normally has no bend after it, so the allowance is added only while a bend
    // exists at that position.
    if (i < record.bends.size()) terms << record.bends.at(i).allowanceMm;
  }
  if (terms.isEmpty()) return RecordFields::kNone;
  return FigureList(terms, QStringLiteral(" + "), QStringLiteral("mm"), 6, Figures::Zeros::Trim);
}

// Finds where each bend zone begins and ends along the flat blank, measured from the free end of
// the first leg. With legs 20, 30 and 10 and allowances 3.5 and 4, the first bend runs from 20 to
// 23.5 and the second from 53.5 to 57.5.
QList<SheetMetalBendPlace> SheetMetalBendPlaces(const SheetMetalRecord& record) {
  QList<SheetMetalBendPlace> places;
  double along = 0;
  // Stops at the shorter list, since a bend without a leg before it has no start to measure from.
  for (qsizetype i = 0; i < record.bends.size() && i < record.legsMm.size(); ++i) {
    const double start = along + record.legsMm.at(i);
    const double end = start + record.bends.at(i).allowanceMm;
    // The index is the one the record gives the bend, which need not equal its position in the
    // list.
    places.append(SheetMetalBendPlace{record.bends.at(i).index, start, end});
    // The next leg starts where this bend zone ends.
    along = end;
  }
  return places;
}

QString SheetMetalThicknessText(const SheetMetalRecord& record) {
  return SheetMetalFig(record.thicknessMm, "mm");
}

QString SheetMetalWidthText(const SheetMetalRecord& record) {
  return SheetMetalFig(record.widthMm, "mm");
}

QString SheetMetalLegsText(const SheetMetalRecord& record) {
  if (record.legsMm.isEmpty()) return RecordFields::kNone;
  return FigureList(record.legsMm, QStringLiteral(", "), QStringLiteral("mm"), 6, Figures::Zeros::Trim);
}

QString SheetMetalFlatText(const SheetMetalRecord& record) {
  return FigureOfRecordJoined2(record.flatLengthMm, record.flatWidthMm, QStringLiteral(" by "), QStringLiteral("mm"), 6,
                       Figures::Zeros::Trim);
}

QString SheetMetalFlatAreaText(const SheetMetalRecord& record) {
  return SheetMetalFig(record.flatAreaMm2, "mm2");
}

// Puts the volume difference beside the bound it is held against, as "difference of bound". It is
// not a ratio, and nothing here judges whether the bound is kept.
QString SheetMetalStretchText(const SheetMetalRecord& record) {
  return FigureOfRecordJoined2(record.differenceMm3, record.boundMm3, QStringLiteral(" of "), QStringLiteral("mm3"), 6,
                       Figures::Zeros::Trim);
}

// The angle is shown in degrees as recorded, followed by the direction word; angleRad is not used.
QString BendAngleText(const SheetMetalBend& bend) {
  return QStringLiteral("%1 deg %2").arg(SheetMetalTrimmed(bend.angleDeg), bend.direction);
}

// The k factor stands beside the word for its source, so a handbook value can be told from one the
// spec named.
QString BendKText(const SheetMetalBend& bend) {
  return QStringLiteral("%1  %2").arg(SheetMetalTrimmed(bend.kFactor), bend.kFactorFrom);
}

QString BendRadiusText(const SheetMetalBend& bend) {
  return SheetMetalFig(bend.radiusMm, "mm");
}

QString BendAllowanceText(const SheetMetalBend& bend) {
  return SheetMetalFig(bend.allowanceMm, "mm");
}
