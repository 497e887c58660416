/*
 * Checks and reads a milling record, then words the lines and cells of its sheet. ReadCadCamRecord
 * refuses a record without its required members, a G-code path or a cutting level; past that point
 * a missing detail is tolerated, and flags mark which optional groups were stated.
 * CadCamQualifications and the text functions work on the filled structure or on plain numbers and
 * change nothing. Times and lengths quoted in the qualifications go through shared formatters, so
 * one duration is worded alike wherever CamTimeText is used.
 */
#include "records/CadCamRecord.h"

#include "common/Figures.h"
#include "common/RecordFields.h"
#include "records/CamJob.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

using RecordFields::Keys;

// Each key set names the members known at one level; the reader reports the rest in unshown or
// innerUnshown. specSha256 and recordedAt are known here but not required, so a record without
// them is still accepted.
const Keys& CamTopKeys() {
  static const Keys keys{"name",   "specSha256", "engine", "recordedAt", "operation", "of",
                         "gcode",  "tool",       "stockMm", "partMm",    "depths",    "lengths",
                         "time",   "spindle",    "clearance", "relations", "askedFor", "mismatches"};
  return keys;
}

const Keys& CamFileKeys() {
  static const Keys keys{"path", "sha256"};
  return keys;
}

const Keys& GcodeKeys() {
  static const Keys keys{"path", "sha256", "lines", "post"};
  return keys;
}

const Keys& ToolKeys() {
  static const Keys keys{"diameterMm", "radiusMm"};
  return keys;
}

const Keys& DepthKeys() {
  static const Keys keys{"startMm",      "finalMm",      "stepDownAskedMm", "stepDownUsedMm",
                         "maxDescentMm", "deepestCutMm", "passes",          "levelsMm"};
  return keys;
}

const Keys& LengthKeys() {
  static const Keys keys{"cutMm",       "rapidMm",          "arcMm", "plannedByKernelMm", "readBackByKernelMm",
                         "postDriftMm", "arcRadiusDriftMm"};
  return keys;
}

const Keys& TimeKeys() {
  static const Keys keys{"feedMmPerMin", "plungeMmPerMin", "rapidMmPerMin", "cutSeconds",
                         "rapidSeconds", "totalSeconds",   "kernelSeconds", "toolChanges"};
  return keys;
}

const Keys& SpindleKeys() {
  static const Keys keys{"rpm", "surfaceSpeedMPerMin"};
  return keys;
}

const Keys& ClearanceKeys() {
  static const Keys keys{"wantedMm", "minMm",       "medianMm",      "maxMm",
                         "worstErrorMm", "toleranceMm", "checkedPoints", "unslicedLevels"};
  return keys;
}

// Gives an empty object for a missing or malformed member, so a whole group can be absent and its
// fields are still read without a check.
QJsonObject CamObject(const QJsonObject& json, const char* name) {
  return json.value(QLatin1String(name)).toObject();
}

// The count of items of an array member, 0 for anything else.
int Items(const QJsonObject& json, const char* name) {
  const QJsonValue v = json.value(QLatin1String(name));
  return v.isArray() ? int(v.toArray().size()) : 0;
}

// The rows a line rests on are pointed to as a reader follows them down the sheet, "see
// Step down and Deepest step below": a bare list of labels beside a figure read as the
// names of fields.
QString Line(const QString& topic, const QString& answer, const char* fields, const char* why) {
  // The last label is split off to be joined by "and": "A, B, C" becomes "see A, B and C below",
  // and a single label stands alone. Splitting gives at least one item, so taking the last one is
  // always possible.
  QStringList rows = QString::fromLatin1(fields).split(QStringLiteral(", "));
  const QString last = rows.takeLast();
  const QString named = rows.isEmpty() ? last : QStringLiteral("%1 and %2").arg(rows.join(QStringLiteral(", ")), last);
  return QStringLiteral("%1\t%2\tsee %3 below\n%4").arg(topic, answer, named, QLatin1String(why));
}

}  // namespace

// Six items are the minimum and further ones are ignored. An item that is not a number reads as 0,
// while a shorter array or another type returns false and leaves box as it was. The order is the
// three low coordinates, then the three high ones, which CamCornerText and CamSizeText rely on.
bool MaybeBox6(const QJsonObject& json, const char* key, double (&box)[6]) {
  const QJsonValue v = json.value(QLatin1String(key));
  if (!v.isArray()) return false;
  const QJsonArray a = v.toArray();
  if (a.size() < 6) return false;
  for (int i = 0; i < 6; ++i) box[i] = a.at(i).toDouble(0);
  return true;
}

// The record is emptied first and then checked three times, with one sentence in reason for the
// first check that fails. Later reads do not refuse anything, so once the checks are passed the
// result is true.
bool ReadCadCamRecord(const QJsonObject& json, CadCamRecord& record, QString& reason) {
  record = CadCamRecord();
  const QStringList missing = RecordFields::Absent(
      json, {"name", "engine", "operation", "of", "gcode", "tool", "stockMm", "partMm", "depths", "lengths", "time",
             "spindle", "clearance", "relations", "askedFor", "mismatches"});
  if (!missing.isEmpty()) {
    reason = QStringLiteral("the milling record is missing %1, which every record cadcam writes carries")
                 .arg(missing.join(QStringLiteral(", ")));
    return false;
  }
  const QJsonObject gcode = CamObject(json, "gcode");
  if (RecordFields::Text(gcode, "path").isEmpty()) {
    reason = QStringLiteral(
        "the milling record names no G-code file, so there is no posted path here to read anything back off");
    return false;
  }
  const QJsonObject depths = CamObject(json, "depths");
  const QJsonValue levels = depths.value(QLatin1String("levelsMm"));
  // Covers a levelsMm that is missing, is not an array or is empty. An accepted record therefore
  // has at least one level.
  if (!levels.isArray() || levels.toArray().isEmpty()) {
    reason = QStringLiteral("the milling record names no cutting level, and a job that descends to no height cut nothing");
    return false;
  }

  // Writes straight into the caller's record, unlike a reader that fills a copy. This works
  // because each refusal stands above this line; a new one placed further down would hand back a
  // half-filled record.
  CadCamRecord& r = record;
  r.name = RecordFields::Text(json, "name");
  r.specSha256 = RecordFields::Text(json, "specSha256");
  r.engine = RecordFields::Text(json, "engine");
  r.recordedAt = RecordFields::Text(json, "recordedAt");
  r.operation = RecordFields::Text(json, "operation");

  const QJsonObject of = CamObject(json, "of");
  r.ofPath = RecordFields::Text(of, "path");
  r.ofSha256 = RecordFields::Text(of, "sha256");
  r.gcodePath = RecordFields::Text(gcode, "path");
  r.gcodeSha256 = RecordFields::Text(gcode, "sha256");
  r.gcodeLines = RecordFields::Int(gcode, "lines");
  r.gcodePost = RecordFields::Text(gcode, "post");
  const QJsonObject tool = CamObject(json, "tool");
  r.toolDiameterMm = RecordFields::Num(tool, "diameterMm");
  r.toolRadiusMm = RecordFields::Num(tool, "radiusMm");
  r.hasStock = MaybeBox6(json, "stockMm", r.stockMm);
  r.hasPart = MaybeBox6(json, "partMm", r.partMm);

  r.startMm = RecordFields::Num(depths, "startMm");
  r.finalMm = RecordFields::Num(depths, "finalMm");
  r.stepDownAskedMm = RecordFields::Num(depths, "stepDownAskedMm");
  r.stepDownUsedMm = RecordFields::Num(depths, "stepDownUsedMm");
  r.maxDescentMm = RecordFields::Num(depths, "maxDescentMm");
  r.deepestCutMm = RecordFields::Num(depths, "deepestCutMm");
  r.passes = RecordFields::Int(depths, "passes");
  const QJsonArray levelItems = levels.toArray();
  // One entry per item, with 0 for an item that is not a number, so the list keeps the length and
  // order of the record.
  for (const QJsonValue& level : levelItems) r.levelsMm << level.toDouble(0);

  const QJsonObject lengths = CamObject(json, "lengths");
  r.cutMm = RecordFields::Num(lengths, "cutMm");
  r.rapidMm = RecordFields::Num(lengths, "rapidMm");
  r.arcMm = RecordFields::Num(lengths, "arcMm");
  r.plannedByKernelMm = RecordFields::Num(lengths, "plannedByKernelMm");
  r.readBackByKernelMm = RecordFields::Num(lengths, "readBackByKernelMm");
  r.postDriftMm = RecordFields::Num(lengths, "postDriftMm");
  r.arcRadiusDriftMm = RecordFields::Num(lengths, "arcRadiusDriftMm");

  const QJsonObject time = CamObject(json, "time");
  r.feedMmPerMin = RecordFields::Num(time, "feedMmPerMin");
  r.plungeMmPerMin = RecordFields::Num(time, "plungeMmPerMin");
  r.rapidMmPerMin = RecordFields::Num(time, "rapidMmPerMin");
  r.cutSeconds = RecordFields::Num(time, "cutSeconds");
  r.rapidSeconds = RecordFields::Num(time, "rapidSeconds");
  r.totalSeconds = RecordFields::Num(time, "totalSeconds");
  // An estimate of 0 seconds and no estimate at all are different answers; the flag keeps them
  // apart for the qualification and for CamKernelSecondsText.
  r.hasKernelSeconds = RecordFields::MaybeNumber(time, "kernelSeconds", r.kernelSeconds);
  r.toolChanges = RecordFields::Int(time, "toolChanges");

  const QJsonObject spindle = CamObject(json, "spindle");
  r.rpm = RecordFields::Num(spindle, "rpm");
  r.surfaceSpeedMPerMin = RecordFields::Num(spindle, "surfaceSpeedMPerMin");

  const QJsonValue clearanceValue = json.value(QLatin1String("clearance"));
  // The member has to be named in the record, but its value need not be an object. Any other value
  // means the path was not measured: the figures keep their defaults and only the flag tells that
  // from a clearance of 0.
  r.hasClearance = clearanceValue.isObject();
  const QJsonObject clearance = clearanceValue.toObject();
  if (r.hasClearance) {
    r.wantedMm = RecordFields::Num(clearance, "wantedMm");
    r.minMm = RecordFields::Num(clearance, "minMm");
    r.medianMm = RecordFields::Num(clearance, "medianMm");
    r.maxMm = RecordFields::Num(clearance, "maxMm");
    r.worstErrorMm = RecordFields::Num(clearance, "worstErrorMm");
    r.toleranceMm = RecordFields::Num(clearance, "toleranceMm");
    r.checkedPoints = RecordFields::Int(clearance, "checkedPoints");
    r.unslicedLevels = RecordFields::Int(clearance, "unslicedLevels");
  }

  const QJsonObject moves = CamObject(json, "moves");
  // The total decides whether moves were stated. The other counts are read either way and are only
  // worth showing when hasMoves is true.
  r.hasMoves = moves.value(QLatin1String("total")).isDouble();
  r.movesTotal = RecordFields::Int(moves, "total");
  r.movesRapid = RecordFields::Int(moves, "rapid");
  r.movesCut = RecordFields::Int(moves, "cut");
  r.movesArc = RecordFields::Int(moves, "arc");
  r.movesCycles = RecordFields::Int(moves, "cycles");

  const QJsonObject op = CamObject(json, "op");
  RecordFields::MaybeText(op, "kind", r.opKind);
  const QJsonArray picked = op.value(QLatin1String("picked")).toArray();
  // An item that is not a string is kept as an empty one, so the number of picks still matches the
  // record.
  for (const QJsonValue& item : picked) r.opPicked << item.toString();

  const QJsonObject job = CamObject(json, "job");
  RecordFields::MaybeNumber(job, "stockMarginMm", r.stockMarginMm);
  RecordFields::MaybeText(job, "origin", r.origin);
  RecordFields::MaybeText(job, "units", r.units);

  const QJsonObject sweep = CamObject(json, "sweep");
  // The cleared area stands for the whole group: without a number there, the sweep figures that
  // follow are not to be taken as stated.
  r.hasSweep = sweep.value(QLatin1String("clearedMm2")).isDouble();
  r.sweepLevelMm = RecordFields::Num(sweep, "levelMm");
  r.sweepLengthMm = RecordFields::Num(sweep, "lengthMm");
  r.clearedMm2 = RecordFields::Num(sweep, "clearedMm2");
  r.boundMm2 = RecordFields::Num(sweep, "boundMm2");
  r.targetMm2 = RecordFields::Num(sweep, "targetMm2");
  r.areaOverStepOverMm = RecordFields::Num(sweep, "areaOverStepOverMm");
  RecordFields::MaybeInt(sweep, "rows", r.rows);
  RecordFields::MaybeInt(sweep, "rowsExpected", r.rowsExpected);

  const QJsonObject drill = CamObject(json, "drill");
  // The count alone cannot tell an empty points list from a missing one, as both give 0; the flag
  // can.
  r.hasDrillPoints = drill.value(QLatin1String("points")).isArray();
  r.drillHoles = Items(drill, "holes");
  r.drillPoints = Items(drill, "points");
  const QJsonObject canned = CamObject(drill, "canned");
  r.cannedG81 = RecordFields::Int(canned, "G81");
  r.cannedG83 = RecordFields::Int(canned, "G83");

  // Does two things at once: it fills r.relations and returns names, which are held until the
  // inner list is put together below.
  const QStringList relationNames = ReadRecordRelations(json, "relations", r.relations);
  r.askedFor = RecordFields::Sentences(json, "askedFor");
  r.mismatches = RecordFields::Sentences(json, "mismatches");

  r.unshown = RecordFields::Extra(json, CamTopKeys());
  QStringList inner = RecordFields::Extra(of, CamFileKeys(), QStringLiteral("of."));
  inner += RecordFields::Extra(gcode, GcodeKeys(), QStringLiteral("gcode."));
  inner += RecordFields::Extra(tool, ToolKeys(), QStringLiteral("tool."));
  inner += RecordFields::Extra(depths, DepthKeys(), QStringLiteral("depths."));
  inner += RecordFields::Extra(lengths, LengthKeys(), QStringLiteral("lengths."));
  inner += RecordFields::Extra(time, TimeKeys(), QStringLiteral("time."));
  inner += RecordFields::Extra(spindle, SpindleKeys(), QStringLiteral("spindle."));
  if (r.hasClearance) inner += RecordFields::Extra(clearance, ClearanceKeys(), QStringLiteral("clearance."));
  inner += relationNames;
  // Sorted after all groups are in, relation names included, so the list runs by full path and not
  // in the order the groups were read.
  std::sort(inner.begin(), inner.end());
  r.innerUnshown = inner;
  // Set last, when each field above has its value.
  r.read = true;
  return true;
}

// Each line names the rows of the milling sheet it qualifies by their labels there, which
// a designer finds on the page; the record's own member names are the reader's business.
QStringList CadCamQualifications(const CadCamRecord& record) {
  // Unlike the build record's list, this one can come out empty: each line has its own condition.
  // The two clearance lines exclude each other, and a measured path with no unsliced levels gets
  // neither, since there is nothing to qualify.
  QStringList lines;
  if (!record.hasClearance)
    lines << Line(QStringLiteral("Clearance"), QStringLiteral("not measured"), "Against the solid",
                  "the path was not measured against the solid, so nothing on this page says it clears the part");
  else if (record.unslicedLevels > 0)
    lines << Line(QStringLiteral("Clearance"),
                  record.unslicedLevels == 1 ? QStringLiteral("1 level unchecked")
                                             : QStringLiteral("%1 levels unchecked").arg(record.unslicedLevels),
                  "Levels not measured",
                  "that many cutting levels are at heights where the part has no cross-section, so the passes "
                  "there were measured against nothing");
  // The short answers carry the figures they conclude on, so that each row reads as a
  // plain line ("Depth of cut  2.5 mm asked, at most 2.5 mm cut") without the rows below.
  if (record.stepDownAskedMm > 0)
    lines << Line(QStringLiteral("Depth of cut"),
                  QStringLiteral("%1 asked, at most %2 cut")
                      .arg(Cam::LengthText(record.stepDownAskedMm), Cam::LengthText(record.maxDescentMm)),
                  "Step down, Deepest step",
                  "the step down is what the job asked for; the deepest step is the largest descent between the "
                  "levels the G-code really cuts at, and it is the one checked against the ask");
  if (!record.gcodeSha256.isEmpty())
    lines << Line(QStringLiteral("Part and G-code files"), QStringLiteral("as they were when posted"),
                  "Part checksum, G-code checksum",
                  "each checksum tells one version of its file from another, and these were taken when the program "
                  "was posted. The part or its G-code file may have changed since");
  // A total of 0 gives no line, as there is no time to put a lower bound on. With 754 seconds the
  // answer reads "at least 12 min 34 s on a machine".
  if (record.totalSeconds > 0)
    lines << Line(QStringLiteral("Machining time"),
                  QStringLiteral("at least %1 on a machine").arg(CamTimeText(record.totalSeconds)), "Cutting, Rapids",
                  "each time is the length over its feed rate. Acceleration, look-ahead and tool changes add to it "
                  "on a machine");
  if (!record.hasKernelSeconds)
    lines << Line(QStringLiteral("FreeCAD estimate"), QStringLiteral("none given"), "FreeCAD's own estimate",
                  "FreeCAD gave no estimate of its own, so its row shows a dash and not nought seconds");
  return lines;
}

QString CamLevelsText(const CadCamRecord& record) {
  // The reader refuses a record without levels, so this answers for a record that was never
  // filled.
  if (record.levelsMm.isEmpty()) return RecordFields::kNone;
  return FigureList(record.levelsMm, QStringLiteral(", "), QStringLiteral("mm"), 3, Figures::Zeros::Trim);
}

QString CamKernelSecondsText(const CadCamRecord& record) {
  // Without the flag, a missing estimate would be worded as "0 s".
  if (!record.hasKernelSeconds) return RecordFields::kNone;
  return CamTimeText(record.kernelSeconds);
}

// Rounds to whole seconds first and splits afterwards, so no part can round up to 60. Parts that
// are 0 are left out: 3725 gives "1 h 2 min 5 s" and 3600 gives just "1 h".
QString CamTimeText(double seconds) {
  if (!std::isfinite(seconds)) return RecordFields::kNone;
  const double length = std::fabs(seconds);
  // A short but real time would round to 0 and read as no time at all. From 0.5 upward it rounds
  // to "1 s".
  if (seconds > 0 && seconds < 0.5) return QStringLiteral("under 1 s");
  const long long whole = std::llround(length);
  // Reached by 0 itself and by small negative values such as -0.3, which therefore carry no minus
  // sign.
  if (whole == 0) return QStringLiteral("0 s");
  QStringList parts;
  if (whole >= 3600) parts << QStringLiteral("%1 h").arg(whole / 3600);
  // The remainder after whole hours is what is split into minutes: 3725 leaves 125, which is 2
  // min.
  if (whole % 3600 >= 60) parts << QStringLiteral("%1 min").arg(whole % 3600 / 60);
  if (whole % 60 != 0) parts << QStringLiteral("%1 s").arg(whole % 60);
  // The parts were taken from the absolute value, so the sign is put back once in front: -90 gives
  // "-1 min 30 s".
  return (seconds < 0 ? QStringLiteral("-") : QString()) + parts.join(u' ');
}

// Picks one of the two corners held in the box: offset 0 for the low one, offset 3 for the high
// one. For 0, 0, -10, 50, 30, 0 the nearest corner is 0, 0, -10 and the other is 50, 30, 0.
QString CamCornerText(const double (&box)[6], bool nearest) {
  const int at = nearest ? 0 : 3;
  return FigureOfRecordJoined3(box[at], box[at + 1], box[at + 2], QStringLiteral(", "), QStringLiteral("mm"), 3,
                       Figures::Zeros::Trim);
}

// A part's or a stock's size, read as Properties reads the part's size.
QString CamSizeText(const double (&box)[6]) {
  // High minus low on each axis, so the box 0, 0, -10, 50, 30, 0 has the lengths 50, 30 and 10.
  // The differences are not made absolute, so the corners must be in that order.
  return FigureLengths3(box[3] - box[0], box[4] - box[1], box[5] - box[2], QStringLiteral(" x "));
}
