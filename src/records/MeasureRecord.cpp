/*
 * Turns the JSON of one measurement into a RuzEzidoraRecord and words its figure and the cautions
 * that belong beside it. ReadRuzEzidoraRecord refuses a record with required members absent, a
 * figure that is no number or no subshape, and otherwise fills the struct through the RecordFields
 * helpers. MeasureValueText and MeasureQualifications see only the struct, so the read must have
 * returned true first: a refused record is back at its defaults, and its value of 0 would look
 * like a figure.
 */
#include "records/MeasureRecord.h"

#include "common/Figures.h"
#include "common/RecordFields.h"
#include "records/RecordRelations.h"

#include <QJsonArray>
#include <QJsonValue>

namespace {

using RecordFields::Keys;

// Names the top-level members ReadRuzEzidoraRecord takes, for RecordFields::Extra to compare
// against; a member newly read there has to be added here by hand.
const Keys& MeasureTopDrawnKeys() {
  static const Keys keys{"name",     "what",      "engine",    "recordedAt",    "of",
                         "value",    "unit",      "method",    "subshapes",     "relocated",
                         "nearestMm", "alongNormalMm", "askedFor", "mismatches", "cautions"};
  return keys;
}

// The same for the members of one subshape, passed to RecordFields::ExtraAlso.
const Keys& MeasureSubshapeDrawnKeys() {
  static const Keys keys{"ref",    "kind",     "index",  "geometry", "sizeMm",
                         "centreMm", "axis", "axisIs", "radiusMm", "token"};
  return keys;
}

// A point of exactly three numbers.
bool Point(const QJsonValue& value, std::array<double, 3>& out) {
  const QJsonArray array = value.toArray();
  if (!value.isArray() || array.size() != 3) return false;
  // Collected apart so that out is untouched on failure: [1, "2", 3] returns false with out as it
  // was.
  std::array<double, 3> read{};
  for (int i = 0; i < 3; ++i) {
    if (!array.at(i).isDouble()) return false;
    read[size_t(i)] = array.at(i).toDouble();
  }
  out = read;
  return true;
}

// Three columns parted by tabs, then the reason on a line of its own, so the first three texts
// must hold no tab or line break.
QString MeasureDigestLine(const char* topic, const char* answer, const char* fields, const char* why) {
  return QStringLiteral("%1\t%2\t%3\n%4")
      .arg(QLatin1String(topic), QLatin1String(answer), QLatin1String(fields), QLatin1String(why));
}

}  // namespace

bool ReadRuzEzidoraRecord(const QJsonObject& json, RuzEzidoraRecord& record, QString& reason) {
  record = RuzEzidoraRecord();
  // recordedAt, method, relocated, nearestMm and alongNormalMm are not asked for, so their absence
  // does not refuse a record.
  const QStringList missing = RecordFields::Absent(
      json, {"name", "what", "engine", "of", "value", "unit", "subshapes", "askedFor", "mismatches", "cautions"});
  if (!missing.isEmpty()) {
    reason = QStringLiteral("the measurement record is missing %1, which every record ruzezidora writes carries")
                 .arg(missing.join(QStringLiteral(", ")));
    return false;
  }
  // A null or a text such as "12.5" stops here.
  if (!json.value(QLatin1String("value")).isDouble()) {
    reason = QStringLiteral(
        "the measurement record's value is not a number, and a measurement whose figure cannot be "
        "read is not a measurement");
    return false;
  }
  const QJsonValue subshapes = json.value(QLatin1String("subshapes"));
  if (!subshapes.isArray() || subshapes.toArray().isEmpty()) {
    reason = QStringLiteral(
        "the measurement record names no subshape, and a figure with nothing named behind it cannot "
        "say what was measured");
    return false;
  }

  // Nothing below refuses the record; the fields gather in a local that replaces record whole at
  // the end.
  RuzEzidoraRecord r;
  r.name = RecordFields::Text(json, "name");
  r.what = RecordFields::Text(json, "what");
  r.engine = RecordFields::Text(json, "engine");
  r.recordedAt = RecordFields::Text(json, "recordedAt");
  // When "of" is not an object this is an empty one, and the record is still accepted.
  const QJsonObject of = json.value(QLatin1String("of")).toObject();
  r.ofPath = RecordFields::Text(of, "path");
  r.ofSha256 = RecordFields::Text(of, "sha256");
  r.value = RecordFields::Num(json, "value");
  r.unit = RecordFields::Text(json, "unit");
  r.method = RecordFields::Text(json, "method");
  r.relocated = RecordFields::Bool(json, "relocated");

  const QJsonArray items = subshapes.toArray();
  for (const QJsonValue& item : items) {
    // An element that is not an object is read as an empty one and still appended, so the list
    // keeps the array's length and order.
    const QJsonObject o = item.toObject();
    RuzEzidoraSubshape s;
    s.ref = RecordFields::Text(o, "ref");
    s.kind = RecordFields::Text(o, "kind");
    s.index = RecordFields::Int(o, "index");
    s.geometry = RecordFields::Text(o, "geometry");
    s.sizeMm = RecordFields::Num(o, "sizeMm");
    s.hasCentre = RecordFields::Vec3(o, "centreMm", s.centreMm);
    s.hasAxis = RecordFields::Vec3(o, "axis", s.axis);
    s.axisIs = RecordFields::Text(o, "axisIs");
    s.hasRadius = RecordFields::MaybeNumber(o, "radiusMm", s.radiusMm);
    s.token = RecordFields::Text(o, "token");
    r.subshapes.append(s);
    RecordFields::ExtraAlso(r.subshapeUnshown, o, MeasureSubshapeDrawnKeys());
  }

  const QJsonValue nearest = json.value(QLatin1String("nearestMm"));
  if (nearest.isArray() && nearest.toArray().size() == 2) {
    const QJsonArray pair = nearest.toArray();
    // nearestA may be filled though the second point fails, as in [[0, 0, 0], [1, 2]]; hasNearest
    // has to be looked at before either point.
    r.hasNearest = Point(pair.at(0), r.nearestA) && Point(pair.at(1), r.nearestB);
  }
  r.hasAlongNormal = RecordFields::MaybeNumber(json, "alongNormalMm", r.alongNormalMm);
  r.askedFor = RecordFields::Sentences(json, "askedFor");
  r.mismatches = RecordFields::Sentences(json, "mismatches");
  r.cautions = RecordFields::Sentences(json, "cautions");
  r.unshown = RecordFields::Extra(json, MeasureTopDrawnKeys());
  r.read = true;
  record = r;
  return true;
}

QString MeasureValueText(const RuzEzidoraRecord& record) {
  return FigureList({record.value}, QStringLiteral(", "), record.unit, 6, Figures::Zeros::Trim);
}

// Each line names the rows of the measurement sheet it qualifies by their labels there;
// the record's own member names are the reader's business.
QStringList MeasureQualifications(const RuzEzidoraRecord& record) {
  // The digest line is added without a condition, so the list is never empty.
  QStringList lines;
  lines << MeasureDigestLine("digest", "as recorded", "part sha256",
                "the digest is the one the run recorded, so it may be of a shape that has since changed; "
                "this page opened the record and no other file");
  // Holds for every record the reader accepted, as it refuses an empty list; a default record
  // skips it.
  if (!record.subshapes.isEmpty())
    lines << MeasureDigestLine("token", "geometry and place", "name it again with",
                  "the token names a feature by its geometry and its place, so moving the part invalidates it");
  if (record.relocated)
    lines << MeasureDigestLine("feature", "found by scanning", "relocated",
                  "it was found by scanning rather than at the index it was taken at");
  // Two parallel faces 4 mm apart whose outlines miss each other by 3 mm sideways have a shortest
  // distance of 5 mm, not 4. With a perpendicular figure in the record the line is not needed.
  if (record.what == QLatin1String("distance") && !record.hasAlongNormal)
    lines << MeasureDigestLine("distance", "shortest", "perpendicular",
                  "it is the shortest distance between the two, which is their separation only where they "
                  "overlap across it; the perpendicular figure is a field written as null");
  return lines;
}
