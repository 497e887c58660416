/*
 * Turns the JSON of one 2D layout record into a CadDraftRecord and then gives the texts a page
 * shows for it. ReadCadDraftRecord comes first: it resets the record, refuses JSON that lacks what
 * it needs, fills the fields and sets read last. The qualification lines and the text functions
 * work on the filled record alone and never go back to the JSON. Values that may be null travel
 * with a has flag, which the text functions test before they format the number. The key tables
 * name the members that are known at each level, so that other names can be listed as unshown.
 */
#include "records/CadDraftRecord.h"

#include "common/Figures.h"
#include "common/RecordFields.h"
#include "records/ItemNames.h"

#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>

namespace {

using RecordFields::Keys;

// Built on the first call and shared by reference after that. A member newly read from the top
// level belongs in this table too, since the reader passes it to Extra to find the names it does
// not know.
const Keys& DraftTopKeys() {
  static const Keys keys{"name",   "specSha256", "engine", "recordedAt", "plane",    "svg",
                         "dxf",    "shapes",     "dimensions", "notes",  "totals",   "extentsMm",
                         "outlineDeflectionMm", "dxfHolds", "askedFor", "mismatches"};
  return keys;
}

// One table serves both the svg and the dxf object; the prefix given to Extra tells them apart in
// the listing.
const Keys& DraftFileKeys() {
  static const Keys keys{"path", "sha256"};
  return keys;
}

// Here shapes is a count, unlike the top-level member of the same name, which is the array of
// shapes.
const Keys& TotalKeys() {
  static const Keys keys{"shapes", "closed", "lengthMm", "areaMm2"};
  return keys;
}

// Checked against each item of the shapes array, so a name known for a dimension but not for a
// shape is still reported.
const Keys& ShapeDrawnKeys() {
  static const Keys keys{"name", "kind", "closed", "edges", "lengthMm", "areaMm2", "fromMm", "toMm"};
  return keys;
}

// Differs from the shape table in of, edge, measuredMm and expectMm, which tie a measurement to a
// shape and to the figure asked for.
const Keys& DimensionDrawnKeys() {
  static const Keys keys{"of", "kind", "edge", "measuredMm", "fromMm", "toMm", "expectMm"};
  return keys;
}

// A member that is absent or not an object comes back as an empty object, so later reads from it
// find nothing instead of failing.
QJsonObject DraftObject(const QJsonObject& json, const char* name) {
  return json.value(QLatin1String(name)).toObject();
}

// A member that is absent or not an array comes back empty, and the loops over it then do not run.
QJsonArray Array(const QJsonObject& json, const char* name) {
  return json.value(QLatin1String(name)).toArray();
}

// Keeps the setting of 6 and the trimming of trailing zeros in one place for the single figures of
// a layout.
QString CadDraftFig(double value, const char* unit) {
  return FigureOfRecord(value, QLatin1String(unit), 6, Figures::Zeros::Trim);
}

}  // namespace

// Returns false with a sentence in reason when the record is refused; on success reason is left as
// the caller passed it.
bool ReadCadDraftRecord(const QJsonObject& json, CadDraftRecord& out, QString& reason) {
  // Clearing first means that a refused record holds defaults with read false, and that no shapes
  // from an earlier read stay in a reused object.
  out = CadDraftRecord();
  // specSha256 and recordedAt are not in this list, so a record without them is still read.
  const QStringList missing =
      RecordFields::Absent(json, {"name", "engine", "plane", "svg", "dxf", "shapes", "dimensions", "notes", "totals",
                                  "extentsMm", "outlineDeflectionMm", "dxfHolds", "askedFor", "mismatches"});
  if (!missing.isEmpty()) {
    reason = QStringLiteral("the layout record is missing %1, which every record caddraft writes carries")
                 .arg(missing.join(QStringLiteral(", ")));
    return false;
  }
  const QJsonArray shapes = Array(json, "shapes");
  // This also catches a shapes member that is present but not an array, because Array gives an
  // empty one for it.
  if (shapes.isEmpty()) {
    reason = QStringLiteral("the layout record carries no shape, and a layout with nothing laid out in it measures nothing");
    return false;
  }
  const QJsonObject svg = DraftObject(json, "svg");
  const QJsonObject dxf = DraftObject(json, "dxf");
  // Both drawings must be named: a record with an SVG path and an empty DXF path is refused.
  if (RecordFields::Text(svg, "path").isEmpty() || RecordFields::Text(dxf, "path").isEmpty()) {
    reason = QStringLiteral(
        "the layout record names no drawing on disk, so there is nothing here the figures below were written "
        "alongside");
    return false;
  }

  // Filling starts only after the last refusal, so no half-filled record can be returned with
  // false.
  CadDraftRecord& r = out;
  r.name = RecordFields::Text(json, "name");
  r.specSha256 = RecordFields::Text(json, "specSha256");
  r.engine = RecordFields::Text(json, "engine");
  r.recordedAt = RecordFields::Text(json, "recordedAt");
  r.plane = RecordFields::Text(json, "plane");
  r.svgPath = RecordFields::Text(svg, "path");
  r.svgSha256 = RecordFields::Text(svg, "sha256");
  r.dxfPath = RecordFields::Text(dxf, "path");
  r.dxfSha256 = RecordFields::Text(dxf, "sha256");

  ItemNames shapeNames;
  r.shapes.reserve(shapes.size());
  for (const QJsonValue& item : shapes) {
    const QJsonObject o = item.toObject();
    CadDraftShape s;
    s.name = RecordFields::Text(o, "name");
    s.kind = RecordFields::Text(o, "kind");
    s.closed = RecordFields::Bool(o, "closed");
    s.edges = RecordFields::Int(o, "edges");
    s.lengthMm = RecordFields::Num(o, "lengthMm");
    // The type is tested apart from the value, so a null area stays distinct from a measured area
    // of 0. areaMm2 means something only when hasArea is true.
    s.hasArea = o.value(QLatin1String("areaMm2")).isDouble();
    s.areaMm2 = RecordFields::Num(o, "areaMm2");
    s.hasFrom = RecordFields::Vec3(o, "fromMm", s.fromMm);
    s.hasTo = RecordFields::Vec3(o, "toMm", s.toMm);
    r.shapes.append(s);
    // Collects member names outside the table across all shapes, under the one prefix shapes[].
    // with no index.
    shapeNames.Add(o, ShapeDrawnKeys(), QStringLiteral("shapes[]."));
  }

  ItemNames dimensionNames;
  // An empty list passes here, unlike shapes: a layout may have nothing dimensioned.
  const QJsonArray dimensions = Array(json, "dimensions");
  r.dimensions.reserve(dimensions.size());
  for (const QJsonValue& item : dimensions) {
    const QJsonObject o = item.toObject();
    CadDraftDimension d;
    d.of = RecordFields::Text(o, "of");
    d.kind = RecordFields::Text(o, "kind");
    d.edge = RecordFields::Int(o, "edge");
    d.measuredMm = RecordFields::Num(o, "measuredMm");
    d.hasFrom = RecordFields::Vec3(o, "fromMm", d.fromMm);
    d.hasTo = RecordFields::Vec3(o, "toMm", d.toMm);
    // A null expectMm means no figure was asked for, while 0 is a figure like any other.
    d.hasExpect = o.value(QLatin1String("expectMm")).isDouble();
    d.expectMm = RecordFields::Num(o, "expectMm");
    r.dimensions.append(d);
    dimensionNames.Add(o, DimensionDrawnKeys(), QStringLiteral("dimensions[]."));
  }

  r.notes = RecordFields::Int(json, "notes");
  const QJsonObject totals = DraftObject(json, "totals");
  r.totalShapes = RecordFields::Int(totals, "shapes");
  r.totalClosed = RecordFields::Int(totals, "closed");
  r.totalLengthMm = RecordFields::Num(totals, "lengthMm");
  r.totalAreaMm2 = RecordFields::Num(totals, "areaMm2");

  const QJsonValue extents = json.value(QLatin1String("extentsMm"));
  // Fewer than two items leave hasExtents false. Items past the second are ignored and one that is
  // not a number reads 0, so [120, null, 5] gives 120 and 0.
  if (extents.isArray() && extents.toArray().size() >= 2) {
    const QJsonArray pair = extents.toArray();
    r.hasExtents = true;
    r.extentsMm = {pair.at(0).toDouble(0), pair.at(1).toDouble(0)};
  }
  r.outlineDeflectionMm = RecordFields::Num(json, "outlineDeflectionMm");
  r.dxfHolds = RecordFields::Text(json, "dxfHolds");
  r.askedFor = RecordFields::Sentences(json, "askedFor");
  r.mismatches = RecordFields::Sentences(json, "mismatches");

  r.unshown = RecordFields::Extra(json, DraftTopKeys());
  QStringList inner = RecordFields::Extra(svg, DraftFileKeys(), QStringLiteral("svg."));
  inner += RecordFields::Extra(dxf, DraftFileKeys(), QStringLiteral("dxf."));
  inner += RecordFields::Extra(totals, TotalKeys(), QStringLiteral("totals."));
  inner += shapeNames.Names();
  inner += dimensionNames.Names();
  // The names were gathered object by object; sorting puts them in one order, with dxf. names
  // ahead of svg. names, whatever order they were added in.
  std::sort(inner.begin(), inner.end());
  r.innerUnshown = inner;
  r.read = true;
  return true;
}

// Each line has three tab-separated fields, then a line break and the explanation. Texts added
// here must keep that shape. The first line is always present and the others depend on the record.
QStringList CadDraftQualifications(const CadDraftRecord& record) {
  QStringList lines;
  lines << QStringLiteral(
      "layout\tlength and area\tshapes[].lengthMm, shapes[].areaMm2\nthis record has no thickness, volume, mass or "
      "material field, so no volumeMm3 and no material");
  // Counts by hasArea, not by the closed flag. With five shapes of which two have a null area, the
  // line reads "2 null".
  const auto noArea = std::count_if(record.shapes.begin(), record.shapes.end(),
                                    [](const CadDraftShape& s) { return !s.hasArea; });
  if (noArea > 0)
    lines << QStringLiteral("areas\t%1 null\tshapes[].areaMm2\nthat many shapes do not close. Their area is null, not zero")
                 .arg(QString::number(noArea));
  // A deflection of 0 adds no line.
  if (record.outlineDeflectionMm > 0)
    lines << QStringLiteral(
        "drawing\tdiscretised\toutlineDeflectionMm\nthe drawing's outlines are discretised at that deflection. The "
        "figures here come from the geometry before that");
  if (!record.svgSha256.isEmpty())
    lines << QStringLiteral(
        "digests\tas recorded\tsvg.sha256, dxf.sha256\nthese are the digests the run recorded. An SVG and a DXF may "
        "have changed since");
  const auto unasked = std::count_if(record.dimensions.begin(), record.dimensions.end(),
                                     [](const CadDraftDimension& d) { return !d.hasExpect; });
  if (unasked > 0)
    lines << QStringLiteral(
                 "dimensions\t%1 unasked\tdimensions[].expectMm\nthat many had no asked figure. Their asked cell is "
                 "null, not zero")
                 .arg(QString::number(unasked));
  return lines;
}

// Only a length names its edge, as in "length of plate edge 3"; other kinds give just the kind and
// the shape. One arg call fills all the places, so a shape name containing %2 is left as it is.
QString DraftDimensionOfText(const CadDraftDimension& dimension) {
  if (dimension.kind == QLatin1String("length"))
    return QStringLiteral("%1 of %2 edge %3").arg(dimension.kind, dimension.of, QString::number(dimension.edge));
  return QStringLiteral("%1 of %2").arg(dimension.kind, dimension.of);
}

QString DraftLengthText(const CadDraftShape& shape) {
  return CadDraftFig(shape.lengthMm, "mm");
}

// An area of 0 is still formatted as a figure; only a missing one gives the none mark.
QString DraftAreaText(const CadDraftShape& shape) {
  return shape.hasArea ? CadDraftFig(shape.areaMm2, "mm2") : RecordFields::kNone;
}

QString DraftMeasuredText(const CadDraftDimension& dimension) {
  return CadDraftFig(dimension.measuredMm, "mm");
}

// Follows the same rule as the area: hasExpect decides, not whether the number is 0.
QString DraftAskedText(const CadDraftDimension& dimension) {
  return dimension.hasExpect ? CadDraftFig(dimension.expectMm, "mm") : RecordFields::kNone;
}

// The two extents share one unit, with " by " between them.
QString DraftExtentsText(const CadDraftRecord& record) {
  if (!record.hasExtents) return RecordFields::kNone;
  return FigureOfRecordJoined2(record.extentsMm[0], record.extentsMm[1], QStringLiteral(" by "),
                               QStringLiteral("mm"), 6, Figures::Zeros::Trim);
}
