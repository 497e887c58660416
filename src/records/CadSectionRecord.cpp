/*
 * Reads the JSON of one plane cut through a solid into a CadSectionRecord and words its figures
 * for the section page. ReadCadSectionRecord must succeed before the other functions have anything
 * to show: it clears the record, checks the required members and the drawing path, then copies the
 * cut, its loops, the measurements of the solid and the relations. Each has flag set there steers
 * a text function later, which prints the none mark or a sentence in place of a number that was
 * not recorded. Names outside the key tables are gathered on the way, so that nothing in the JSON
 * is dropped silently.
 */
#include "records/CadSectionRecord.h"

#include "common/Figures.h"
#include "common/RecordFields.h"
#include "records/ItemNames.h"

#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>

namespace {

using RecordFields::Keys;

// Includes members the reader does not require, such as areaMm2 and relations. Being known here
// and being required are separate lists, and a new member may need adding to both.
const Keys& SectionTopKeys() {
  static const Keys keys{"name",     "specSha256", "engine",      "recordedAt", "of",
                         "svg",      "plane",      "areaMm2",     "perimeterMm", "loops",
                         "extentsMm", "centroidMm", "reachMm",    "onTheBoundary", "outlineDeflectionMm",
                         "measured", "relations",  "askedFor",    "mismatches"};
  return keys;
}

// Used for the solid that was cut (of) and for the drawing (svg), which are both recorded as a
// path and a digest.
const Keys& SectionFileKeys() {
  static const Keys keys{"path", "sha256"};
  return keys;
}

// The plane is a point, a normal and an offset; the reader takes each from the nested object, not
// from the top level.
const Keys& PlaneKeys() {
  static const Keys keys{"atMm", "normal", "offsetMm"};
  return keys;
}

// Applied to each item of the loops array while the reader walks it.
const Keys& LoopKeys() {
  static const Keys keys{"closed", "lengthMm", "outlinePoints"};
  return keys;
}

// An absent member or one of another type gives an empty object, so the checks that follow see an
// empty path and not an error.
QJsonObject SectionObject(const QJsonObject& json, const char* name) {
  return json.value(QLatin1String(name)).toObject();
}

// Builds one qualification: topic, answer and row labels split by tabs, then the reason after a
// line break. All four go in with a single arg call, so a percent sign with a digit in one of them
// is not taken for a placeholder.
QString Line(const char* topic, const char* answer, const QString& rows, const char* why) {
  return QStringLiteral("%1\t%2\t%3\n%4").arg(QLatin1String(topic), QLatin1String(answer), rows, QLatin1String(why));
}

// The rows of the loops table by their labels: one, or the first and the last of several.
QString SectionLoopRows(const CadSectionRecord& record) {
  const qsizetype n = record.loops.size();
  // With no loops there is no numbered row to point at, so the name of the table stands in. Three
  // loops give "loop 1 to loop 3".
  if (n == 0) return QStringLiteral("loops");
  if (n == 1) return QStringLiteral("loop 1");
  return QStringLiteral("loop 1 to loop %1").arg(n);
}

// For values that carry a unit; Trimmed below is the form without one.
QString SectionFig(double value, const char* unit) {
  return FigureOfRecord(value, QLatin1String(unit), 6, Figures::Zeros::Trim);
}

// Used for the parts of the normal, which is a direction and has no unit.
QString Trimmed(double value) {
  return Figures::Places(value, 6, Figures::Zeros::Trim);
}

}  // namespace

// On false, reason says why and the record is at its defaults. On true, reason has not been
// touched.
bool ReadCadSectionRecord(const QJsonObject& json, CadSectionRecord& record, QString& reason) {
  // Done before any check, so a record object that is used again cannot show figures from the
  // previous file after a refusal.
  record = CadSectionRecord();
  // areaMm2 is left out of the required names: a cut whose outline stays open has no area, and the
  // record is still worth reading.
  const QStringList missing = RecordFields::Absent(
      json, {"name", "engine", "of", "svg", "plane", "loops", "perimeterMm", "reachMm", "measured", "mismatches"});
  if (!missing.isEmpty()) {
    reason = QStringLiteral("the section record is missing %1, which every record cadsection writes carries")
                 .arg(missing.join(QStringLiteral(", ")));
    return false;
  }
  const QJsonObject svg = SectionObject(json, "svg");
  // Only the name is tested here; whether the drawing exists on disk is not looked at.
  if (RecordFields::Text(svg, "path").isEmpty()) {
    reason = QStringLiteral(
        "the section record names no drawing on disk, and a cut this seam took always writes one beside the record");
    return false;
  }
  const QJsonObject of = SectionObject(json, "of");
  const QJsonObject plane = SectionObject(json, "plane");
  const QJsonObject measured = SectionObject(json, "measured");

  // From here on nothing refuses the record, so every field below is filled or left at what its
  // reader gives for a missing value.
  CadSectionRecord& r = record;
  r.name = RecordFields::Text(json, "name");
  r.specSha256 = RecordFields::Text(json, "specSha256");
  r.engine = RecordFields::Text(json, "engine");
  r.recordedAt = RecordFields::Text(json, "recordedAt");
  r.ofPath = RecordFields::Text(of, "path");
  r.ofSha256 = RecordFields::Text(of, "sha256");
  r.svgPath = RecordFields::Text(svg, "path");
  r.svgSha256 = RecordFields::Text(svg, "sha256");
  // The flag and the value come from one call: the return value says whether the vector was there,
  // and the array receives its parts.
  r.hasAt = RecordFields::Vec3(plane, "atMm", r.atMm);
  r.hasNormal = RecordFields::Vec3(plane, "normal", r.normal);
  // The offset has no flag of its own, so SectionReachText prints it in either case.
  r.offsetMm = RecordFields::Num(plane, "offsetMm");
  // Keeps a null area apart from an area of 0, which would mean a cut through no material.
  r.hasArea = RecordFields::MaybeNumber(json, "areaMm2", r.areaMm2);
  r.perimeterMm = RecordFields::Num(json, "perimeterMm");

  ItemNames loopNames;
  // An empty array is accepted. SectionLoopRows and SectionLoopSumText each have a branch for it.
  const QJsonArray loops = json.value(QLatin1String("loops")).toArray();
  for (const QJsonValue& item : loops) {
    const QJsonObject o = item.toObject();
    CadSectionLoop loop;
    loop.closed = RecordFields::Bool(o, "closed");
    loop.lengthMm = RecordFields::Num(o, "lengthMm");
    loop.outlinePoints = RecordFields::Int(o, "outlinePoints");
    r.loops.append(loop);
    loopNames.Add(o, LoopKeys(), QStringLiteral("loops[]."));
  }

  // Extents and reach are pairs, while the centroid has three parts because it is a point in space
  // and not on the drawing.
  r.hasExtents = RecordFields::Vec2(json, "extentsMm", r.extentsMm);
  r.hasCentroid = RecordFields::Vec3(json, "centroidMm", r.centroidMm);
  r.hasReach = RecordFields::Vec2(json, "reachMm", r.reachMm);
  r.onTheBoundary = RecordFields::Bool(json, "onTheBoundary");
  r.outlineDeflectionMm = RecordFields::Num(json, "outlineDeflectionMm");
  r.measuredEngine = RecordFields::Text(measured, "engine");
  r.solids = RecordFields::Int(measured, "solids");
  // This closed is about the measured solid; each loop has its own flag for its wire.
  r.closed = RecordFields::Bool(measured, "closed");
  r.hasVolume = RecordFields::MaybeNumber(measured, "volumeMm3", r.volumeMm3);
  // The area of the solid as measured, kept apart from areaMm2, which is the area of the cut.
  r.measuredAreaMm2 = RecordFields::Num(measured, "areaMm2");
  r.hasSize = RecordFields::Vec3(measured, "sizeMm", r.sizeMm);
  r.hasCentre = RecordFields::Vec3(measured, "centreOfMassMm", r.centreOfMassMm);

  // The call fills r.relations and also returns the unknown names it met there, which are held
  // until the inner list is put together below.
  const QStringList relationNames = ReadRecordRelations(json, "relations", r.relations);
  r.askedFor = RecordFields::Sentences(json, "askedFor");
  r.mismatches = RecordFields::Sentences(json, "mismatches");
  r.unshown = RecordFields::Extra(json, SectionTopKeys());

  // Prefixes keep equal names apart: an unknown member called size would be listed as of.size or
  // svg.size according to where it stood.
  QStringList inner = RecordFields::Extra(of, SectionFileKeys(), QStringLiteral("of."));
  inner += RecordFields::Extra(svg, SectionFileKeys(), QStringLiteral("svg."));
  inner += RecordFields::Extra(plane, PlaneKeys(), QStringLiteral("plane."));
  // The table for measured is not defined here but shared, so a change to it reaches other readers
  // that use it.
  inner += RecordFields::Extra(measured, KernelMeasuredKeys(), QStringLiteral("measured."));
  inner += loopNames.Names();
  inner += relationNames;
  // Without the sort the order would follow the sequence of the calls above, with loop and
  // relation names at the end.
  std::sort(inner.begin(), inner.end());
  r.innerUnshown = inner;
  // Set last, so read being true means that every step above has run.
  r.read = true;
  return true;
}

// Each line names the rows of the section page it qualifies by their labels there, which
// a designer finds on the page; the record's own member names are the reader's business.
QStringList CadSectionQualifications(const CadSectionRecord& record) {
  QStringList lines;
  // Comes first because it changes how the rest is to be understood: the outline is then a face of
  // the solid and not a cut through it.
  if (record.onTheBoundary)
    lines << Line("the plane", "on a face of the solid", QStringLiteral("on a face"),
                  "the plane lies on a face, so the outline below is that face, not a cut through material; the seam "
                  "records it because the two are indistinguishable in the picture");
  // Needs a deflection above 0. For a record with two loops the rows named are "drawn to, loop 1
  // to loop 2".
  if (record.outlineDeflectionMm > 0)
    lines << Line("the drawing", "discretised", QStringLiteral("drawn to, %1").arg(SectionLoopRows(record)),
                  "an SVG has no B-spline, so the outline in it is the wires drawn to that deflection; the area, the "
                  "perimeter and the loop count were read off the exact geometry before anything was discretised");
  // The only condition with two outcomes: there is a line about the area in both cases, which
  // either says where the figure comes from or why there is none.
  if (record.hasArea)
    lines << Line("the area", "the kernel's own", QStringLiteral("area, perimeter"),
                  "the closed wires became one face, with a wire inside another read as a hole. Area and perimeter "
                  "come from that face, not the drawing's points");
  else
    lines << Line("the area", "the outline did not close", QStringLiteral("area"),
                  "the field is written as null because an open outline bounds no area, and this seam does not "
                  "invent one; a nought there would be a cut of no material");
  // Left out when no reach was recorded, since the explanation speaks of where the solid starts
  // and ends along the normal.
  if (record.hasReach)
    lines << Line("the plane's place", "on the solid's own axis", QStringLiteral("sits at"),
                  "the plane's offset along its normal, and where the solid's box starts and ends on that normal. It "
                  "shows the cut is inside the part");
  if (!record.svgSha256.isEmpty())
    lines << Line("the digests", "as recorded", QStringLiteral("drawing sha256, Part checksum"),
                  "both are the ones the run recorded, so each may be of a file that has since changed; the row "
                  "under the drawing says only whether a file of that name is beside the record now");
  return lines;
}

// A missing area gets the none mark and the reason beside it, so the row is not mistaken for a
// failed read.
QString SectionAreaText(const CadSectionRecord& record) {
  if (!record.hasArea)
    return QStringLiteral("%1   the outline did not close, so it bounds no area").arg(RecordFields::kNone);
  return SectionFig(record.areaMm2, "mm2");
}

// Has no test for absence, because the reader refuses a record that lacks perimeterMm.
QString SectionPerimeterText(const CadSectionRecord& record) {
  return SectionFig(record.perimeterMm, "mm");
}

// The length is the recorded figure; the point count belongs to the drawn outline, so a curve
// drawn with more points does not change the length shown.
QString SectionLoopText(const CadSectionLoop& loop) {
  return QStringLiteral("%1    %2    %3 points in the picture")
      .arg(loop.closed ? QStringLiteral("closed") : QStringLiteral("open"), SectionFig(loop.lengthMm, "mm"),
           QString::number(loop.outlinePoints));
}

QString SectionExtentsText(const CadSectionRecord& record) {
  if (!record.hasExtents) return RecordFields::kNone;
  return FigureOfRecordJoined2(record.extentsMm[0], record.extentsMm[1], QStringLiteral(" by "), QStringLiteral("mm"), 6,
                       Figures::Zeros::Trim);
}

// Gives the plane's offset and the solid's range on the same axis. An offset of 10 with a reach of
// 0 and 25 lets the reader see that the cut lies between the ends.
QString SectionReachText(const CadSectionRecord& record) {
  const QString offset = SectionFig(record.offsetMm, "mm");
  if (!record.hasReach)
    return QStringLiteral("%1 along the normal, and the record states no reach for the solid").arg(offset);
  return QStringLiteral("%1 along the normal, of %2")
      .arg(offset, FigureOfRecordJoined2(record.reachMm[0], record.reachMm[1], QStringLiteral(" to "), QStringLiteral("mm"),
                                 6, Figures::Zeros::Trim));
}

// Point and normal are tested separately, so one can be shown while the other has the none mark.
QString SectionPlaneText(const CadSectionRecord& record) {
  const QString at = record.hasAt ? FigureOfRecordJoined3(record.atMm[0], record.atMm[1], record.atMm[2],
                                                  QStringLiteral(", "), QStringLiteral("mm"), 6, Figures::Zeros::Trim)
                                  : RecordFields::kNone;
  const QString facing =
      record.hasNormal
          ? QStringLiteral("%1, %2, %3").arg(Trimmed(record.normal[0]), Trimmed(record.normal[1]), Trimmed(record.normal[2]))
          : RecordFields::kNone;
  return QStringLiteral("through %1    facing %2").arg(at, facing);
}

// Three coordinates with one unit after the joining, in the same form as the point of the plane.
QString SectionCentroidText(const CadSectionRecord& record) {
  if (!record.hasCentroid) return RecordFields::kNone;
  return FigureOfRecordJoined3(record.centroidMm[0], record.centroidMm[1], record.centroidMm[2], QStringLiteral(", "),
                       QStringLiteral("mm"), 6, Figures::Zeros::Trim);
}

// Shows the loop lengths as the terms of a sum, to be held against the perimeter. Nothing is added
// up in this function: loops of 40 and 12.5 are passed on as those two terms with " + " between
// them.
QString SectionLoopSumText(const CadSectionRecord& record) {
  // An empty list would leave no terms to join, so the none mark is given instead.
  if (record.loops.isEmpty()) return RecordFields::kNone;
  QList<double> lengths;
  for (const CadSectionLoop& loop : record.loops) lengths << loop.lengthMm;
  return FigureList(lengths, QStringLiteral(" + "), QStringLiteral("mm"), 6, Figures::Zeros::Trim);
}
