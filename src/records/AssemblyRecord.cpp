/*
 * Turns the JSON of an assembly record into an AssemblyRecord and words its parts, joints and
 * reach entries as display text. ReadAssemblyRecord checks the outer shape first and refuses on a
 * missing key or a wrong container. After that it reads leniently, noting with has flags which
 * optional figures were really there. Keys outside the lists at the top are gathered into the
 * unshown lists, so those lists must keep step with what the reader takes. The text functions work
 * only from the filled structs and share no mutable state; a part's holding text also needs the
 * whole record, because it searches the joints.
 */
#include "records/AssemblyRecord.h"

#include "common/Figures.h"
#include "common/RecordFields.h"
#include "partfacts/FaceWords.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>

namespace {

using RecordFields::Keys;

// Compared with the top level of the record to fill unshown. A key newly read by
// ReadAssemblyRecord belongs here too, or it would be both read and listed as unshown.
const Keys& TopDrawnKeys() {
  // A function-local static is built once, on the first call, and the reference stays good for the
  // rest of the run.
  static const Keys keys{"name",
                         "specSha256",
                         "engine",
                         "recordedAt",
                         "step",
                         "document",
                         "stepStampFlattened",
                         "documentByteStable",
                         "parts",
                         "joints",
                         "reach",
                         "measured",
                         "askedFor",
                         "mismatches"};
  return keys;
}

const Keys& PartDrawnKeys() {
  static const Keys keys{"name",      "kind",           "path",   "sha256",    "builtHere",
                         "askedAtMm", "askedRotateDeg", "atMm",   "turnedDeg", "movedBySolver",
                         "grounded",  "connected",      "solids", "volumeMm3"};
  return keys;
}

const Keys& JointDrawnKeys() {
  static const Keys keys{"id",       "name",  "kind",       "a",          "b",     "satisfied", "leftFree",
                         "residual", "faces", "normalsDeg", "distanceMm", "gapMm", "angleDeg"};
  return keys;
}

// "envelope" and "blockedBy" cover only the names of those members; what lies inside them is
// compared with the two lists that follow.
const Keys& ReachDrawnKeys() {
  static const Keys keys{"part", "fastener", "drivenBy", "axis", "fromMm", "envelope", "clear", "blockedBy"};
  return keys;
}

const Keys& EnvelopeDrawnKeys() {
  static const Keys keys{"acrossFlatsMm", "clearanceFactor", "radiusMm", "lengthMm"};
  return keys;
}

const Keys& BlockerDrawnKeys() {
  static const Keys keys{"part", "overlapMm3"};
  return keys;
}

const Keys& MeasuredDrawnKeys() {
  static const Keys keys{"engine", "solids", "closed", "volumeMm3", "areaMm2", "sizeMm", "centreOfMassMm"};
  return keys;
}

// Joint kinds that tie motions together without placing a part. AssemblyReachStateOf takes a kind
// not listed here as a placing joint, so a new coupling kind has to be added or its parts are
// worded as joined. The match is exact, including case.
const QSet<QString>& CouplingKinds() {
  static const QSet<QString> kinds{"rack-pinion", "screw", "gears", "belt"};
  return kinds;
}

// A missing key or a value that is not an object gives an empty object, so nested reads can be
// chained without checks between them.
QJsonObject Object(const QJsonObject& json, const char* name) {
  return json.value(QLatin1String(name)).toObject();
}

// QJsonValue::toInt falls back to 0 when the value is missing, is not a number or is not whole: 3
// reads as 3, while 2.5 reads as 0.
int Whole(const QJsonObject& json, const char* name) {
  return json.value(QLatin1String(name)).toInt(0);
}

bool Triple(const QJsonObject& json, const char* name, std::array<double, 3>& out) {
  return RecordFields::Vec3(json, name, out);
}

// Writes out either way; the return value is what tells a recorded 0 from a missing, null or
// non-numeric entry.
bool MaybeNum(const QJsonObject& json, const char* name, double& out) {
  out = RecordFields::Num(json, name);
  return json.value(QLatin1String(name)).isDouble();
}

QString Figure(double value, const char* unit) {
  return FigureOfRecord(value, QLatin1String(unit), 6, Figures::Zeros::Trim);
}

// The has flag is tested first because an unread triple is still 0, 0, 0 and would otherwise be
// shown as a real position at the origin.
QString TripleText(bool has, const std::array<double, 3>& v) {
  if (!has) return RecordFields::kNone;
  return FigureOfRecordJoined3(v[0], v[1], v[2], QStringLiteral(", "), QStringLiteral("mm"), 6,
                               Figures::Zeros::Trim);
}

// Gives a number without a unit, for angles whose "deg" stands in the caller's template and for
// plain ratios such as the clearance factor.
QString Plain(double value) {
  return Figures::Places(value, 6, Figures::Zeros::Trim);
}

QString PlainTriple(bool has, const std::array<double, 3>& v) {
  if (!has) return RecordFields::kNone;
  return QStringLiteral("%1, %2, %3").arg(Plain(v[0]), Plain(v[1]), Plain(v[2]));
}

AssemblyPart PartFrom(const QJsonObject& o) {
  AssemblyPart p;
  p.name = RecordFields::Text(o, "name");
  p.kind = RecordFields::Text(o, "kind");
  p.path = RecordFields::Text(o, "path");
  p.sha256 = RecordFields::Text(o, "sha256");
  p.builtHere = RecordFields::Bool(o, "builtHere");
  p.hasAskedAt = Triple(o, "askedAtMm", p.askedAtMm);
  p.hasAskedRotate = Triple(o, "askedRotateDeg", p.askedRotateDeg);
  p.hasAt = Triple(o, "atMm", p.atMm);
  p.turnedDeg = RecordFields::Num(o, "turnedDeg");
  p.movedBySolver = RecordFields::Bool(o, "movedBySolver");
  p.grounded = RecordFields::Bool(o, "grounded");
  p.connected = RecordFields::Bool(o, "connected");
  p.solids = Whole(o, "solids");
  p.volumeMm3 = RecordFields::Num(o, "volumeMm3");
  return p;
}

AssemblyJoint JointFrom(const QJsonObject& o) {
  AssemblyJoint j;
  j.id = RecordFields::Text(o, "id");
  // Kept beside the name so that an empty string in the record can be told from a name that is
  // null, missing or of another type.
  j.nameIsText = o.value(QLatin1String("name")).isString();
  j.name = RecordFields::Text(o, "name");
  j.kind = RecordFields::Text(o, "kind");
  j.a = RecordFields::Text(o, "a");
  j.b = RecordFields::Text(o, "b");
  j.satisfied = RecordFields::Bool(o, "satisfied");
  j.leftFree = RecordFields::Text(o, "leftFree");
  j.residual = RecordFields::Text(o, "residual");
  const QJsonObject faces = Object(o, "faces");
  // False for a missing faces member and for an empty one; AssemblyJointFacesText then returns no
  // text at all.
  j.hasFaces = !faces.isEmpty();
  const QJsonObject a = Object(faces, "a");
  const QJsonObject b = Object(faces, "b");
  j.faceAAsked = RecordFields::Text(a, "asked");
  j.faceA = RecordFields::Text(a, "face");
  j.faceBAsked = RecordFields::Text(b, "asked");
  j.faceB = RecordFields::Text(b, "face");
  // These four figures are optional, so each carries its own flag and the text can leave out what
  // the record does not give.
  j.hasNormals = MaybeNum(o, "normalsDeg", j.normalsDeg);
  j.hasDistance = MaybeNum(o, "distanceMm", j.distanceMm);
  j.hasGap = MaybeNum(o, "gapMm", j.gapMm);
  j.hasAngle = MaybeNum(o, "angleDeg", j.angleDeg);
  return j;
}

// Words one end of a joint. A request that already is a face reference, or that equals the face
// found, is worded once from the face found. Another request is shown with its result in brackets:
// part "arm", asked "top" and found "face:3" gives "arm", the words for "top", then the words for
// "face:3" in brackets.
QString EndText(const QString& part, const QString& asked, const QString& face) {
  if (asked.startsWith(QLatin1String("face:")) || asked == face)
    return QStringLiteral("%1 %2").arg(part, FaceRefWords(face));
  return QStringLiteral("%1 %2 (%3)").arg(part, FaceRefWords(asked), FaceRefWords(face));
}

}  // namespace

bool ReadAssemblyRecord(const QJsonObject& json, AssemblyRecord& record, QString& reason) {
  // Cleared before the first check, so an early return cannot leave figures from a previously read
  // record behind.
  record = AssemblyRecord();
  // Keys outside this list may be absent without refusal; a record with no "reach", for example,
  // is still read and keeps hasReach false.
  const QStringList absent = RecordFields::Absent(
      json, {"name", "engine", "step", "document", "parts", "joints", "measured", "askedFor", "mismatches"});
  if (!absent.isEmpty()) {
    reason = QStringLiteral("the assembly record is missing %1, which every record cadasm writes carries")
                 .arg(absent.join(QStringLiteral(", ")));
    return false;
  }
  // Presence alone is not enough: toArray on another type gives an empty array, and the record
  // would pass for an assembly with no parts or joints.
  if (!json.value(QLatin1String("parts")).isArray() || !json.value(QLatin1String("joints")).isArray()) {
    reason = QStringLiteral(
        "the assembly record's parts or joints is not a list. Reading placements from it would invent an "
        "assembly");
    return false;
  }
  // The same danger as with the lists: Object would turn a wrong type into an empty object and the
  // measured figures would fall to defaults.
  if (!json.value(QLatin1String("measured")).isObject()) {
    reason = QStringLiteral(
        "the assembly record carries no measured object, which is where every figure the kernel took off the "
        "exported assembly is");
    return false;
  }

  // Filled apart from the caller's record and handed over whole at the end. No later step returns
  // false.
  AssemblyRecord r;
  r.name = RecordFields::Text(json, "name");
  r.specSha256 = RecordFields::Text(json, "specSha256");
  r.engine = RecordFields::Text(json, "engine");
  r.recordedAt = RecordFields::Text(json, "recordedAt");
  const QJsonObject step = Object(json, "step");
  r.stepPath = RecordFields::Text(step, "path");
  r.stepSha256 = RecordFields::Text(step, "sha256");
  const QJsonObject document = Object(json, "document");
  r.documentPath = RecordFields::Text(document, "path");
  r.documentSha256 = RecordFields::Text(document, "sha256");
  r.stepStampFlattened = RecordFields::Bool(json, "stepStampFlattened");
  r.documentByteStable = RecordFields::Bool(json, "documentByteStable");

  for (const QJsonValue& v : json.value(QLatin1String("parts")).toArray()) {
    // An entry that is not an object becomes an empty one and is still appended, so the list keeps
    // the length and order of the JSON array.
    const QJsonObject o = v.toObject();
    r.parts.append(PartFrom(o));
    // One list is shared by the whole loop, so it speaks for the parts together and does not say
    // which part held the extra key.
    RecordFields::ExtraAlso(r.partUnshown, o, PartDrawnKeys());
  }
  for (const QJsonValue& v : json.value(QLatin1String("joints")).toArray()) {
    const QJsonObject o = v.toObject();
    r.joints.append(JointFrom(o));
    RecordFields::ExtraAlso(r.jointUnshown, o, JointDrawnKeys());
  }
  const QJsonValue reach = json.value(QLatin1String("reach"));
  // An empty array still sets hasReach, which keeps "a reach list with no entries" apart from "no
  // reach list".
  if (reach.isArray()) {
    r.hasReach = true;
    for (const QJsonValue& v : reach.toArray()) {
      const QJsonObject o = v.toObject();
      AssemblyReach entry;
      entry.part = RecordFields::Text(o, "part");
      entry.fastener = RecordFields::Text(o, "fastener");
      entry.drivenBy = RecordFields::Text(o, "drivenBy");
      entry.hasAxis = Triple(o, "axis", entry.axis);
      entry.hasFrom = Triple(o, "fromMm", entry.fromMm);
      const QJsonObject envelope = Object(o, "envelope");
      entry.acrossFlatsMm = RecordFields::Num(envelope, "acrossFlatsMm");
      entry.clearanceFactor = RecordFields::Num(envelope, "clearanceFactor");
      entry.radiusMm = RecordFields::Num(envelope, "radiusMm");
      entry.lengthMm = RecordFields::Num(envelope, "lengthMm");
      entry.clear = RecordFields::Bool(o, "clear");
      for (const QJsonValue& b : o.value(QLatin1String("blockedBy")).toArray()) {
        const QJsonObject blocker = b.toObject();
        // The braces fill AssemblyBlocker by position, so the order here must follow its fields:
        // part, then overlap.
        entry.blockedBy.append(
            {RecordFields::Text(blocker, "part"), RecordFields::Num(blocker, "overlapMm3")});
        RecordFields::ExtraAlso(r.blockerUnshown, blocker, BlockerDrawnKeys());
      }
      r.reach.append(entry);
      RecordFields::ExtraAlso(r.reachUnshown, o, ReachDrawnKeys());
      RecordFields::ExtraAlso(r.envelopeUnshown, envelope, EnvelopeDrawnKeys());
    }
  }
  const QJsonObject measured = Object(json, "measured");
  r.measuredEngine = RecordFields::Text(measured, "engine");
  r.solids = Whole(measured, "solids");
  r.closed = RecordFields::Bool(measured, "closed");
  r.volumeMm3 = RecordFields::Num(measured, "volumeMm3");
  r.areaMm2 = RecordFields::Num(measured, "areaMm2");
  r.hasSize = Triple(measured, "sizeMm", r.sizeMm);
  r.hasCentre = Triple(measured, "centreOfMassMm", r.centreOfMassMm);
  r.measuredUnshown = RecordFields::Extra(measured, MeasuredDrawnKeys());
  r.askedFor = RecordFields::Sentences(json, "askedFor");
  r.mismatches = RecordFields::Sentences(json, "mismatches");
  r.unshown = RecordFields::Extra(json, TopDrawnKeys());
  // Set just before the copy, so the caller sees read as true only after every check has passed.
  r.read = true;
  record = r;
  return true;
}

QStringList AssemblyQualifications(const AssemblyRecord& record) {
  // A byte-stable document needs no caveat, so the list is empty.
  if (record.documentByteStable) return {};
  // One entry packs three tab-separated fields, then a newline and the explanation. The tabs and
  // the newline are part of the format and must survive an edit of the wording.
  return {QStringLiteral(
      "the document's digest\tnot byte stable\tdocumentByteStable\na FreeCAD document is a zip that "
      "stamps each entry with its write time. Two runs of one spec give different bytes; the STEP "
      "digest one row above it is a digest two runs do agree on")};
}

// A coupling only marks the part as named and the search goes on, since a later joint may still
// place it; the first other kind settles the answer. With gears between A and B and a non-coupling
// joint between B and C, A gives 0, B and C give 1, and an unmentioned D gives 2.
int AssemblyReachStateOf(const AssemblyRecord& record, const QString& part) {
  bool named = false;
  for (const AssemblyJoint& joint : record.joints) {
    if (joint.a != part && joint.b != part) continue;
    named = true;
    if (!CouplingKinds().contains(joint.kind)) return 1;
  }
  return named ? 0 : 2;
}

// The order decides the wording: grounded wins over connected, and the joints are searched only
// when the record sets neither flag.
QString AssemblyHeldText(const AssemblyRecord& record, const AssemblyPart& part) {
  if (part.grounded) return QStringLiteral("grounded");
  if (part.connected) return QStringLiteral("held by a joint");
  switch (AssemblyReachStateOf(record, part.name)) {
    // A placing joint names the part, yet connected is false, so the text says the chain does not
    // lead back to a grounded part.
    case 1:
      return QStringLiteral("joined, and no chain of joints reaches it from a grounded part");
    case 0:
      // In state 0 every joint naming the part is a coupling, so the first match is one. With
      // several couplings, only that first one's kind and outcome are worded.
      for (const AssemblyJoint& joint : record.joints) {
        if (joint.a == part.name || joint.b == part.name) {
          return QStringLiteral("coupled by a %1 joint%2")
              .arg(joint.kind, joint.satisfied ? QString() : QStringLiteral(" that was not met"));
        }
      }
      // State 0 means a naming joint exists, so the loop has already returned; this line keeps the
      // case from running on into the default text.
      return QStringLiteral("coupled by a joint");
    default:
      return QStringLiteral("not reached by any joint");
  }
}

QString AssemblyPartValueText(const AssemblyRecord& record, const AssemblyPart& part) {
  // The sub-assembly wording comes first, so a part of that kind never shows the plain "built
  // here" even when builtHere is set.
  const QString how = part.kind == QLatin1String("assembly")
                          ? QStringLiteral(" (a sub-assembly, assembled here)")
                      : part.builtHere ? QStringLiteral(" (built here)")
                                       : QString();
  const QString solids = QStringLiteral("%1 %2").arg(
      QString::number(part.solids), part.solids == 1 ? QStringLiteral("solid") : QStringLiteral("solids"));
  // The multi-argument arg replaces the markers in one pass, so a path that itself contains "%2"
  // is left as it is. Chained single calls would substitute into it.
  return QStringLiteral("%1%2   %3   %4   at %5   %6%7")
      .arg(part.path, how, solids, Figure(part.volumeMm3, "mm3"), TripleText(part.hasAt, part.atMm),
           AssemblyHeldText(record, part),
           part.movedBySolver ? QStringLiteral(", moved by the solver") : QString());
}

QString AssemblyPartAskedText(const AssemblyPart& part) {
  return QStringLiteral("asked at %1, %2 deg   turned %3 deg   sha256 %4")
      .arg(TripleText(part.hasAskedAt, part.askedAtMm), PlainTriple(part.hasAskedRotate, part.askedRotateDeg),
           Plain(part.turnedDeg), part.sha256);
}

QString AssemblyJointValueText(const AssemblyJoint& joint) {
  // The residual and the freedom left are already text in the record and go in unchanged.
  return QStringLiteral("%1 to %2   %3   %4   leaves free %5")
      .arg(joint.a, joint.b, joint.satisfied ? QStringLiteral("met") : QStringLiteral("NOT met"),
           joint.residual, joint.leftFree);
}

// The faces gate the whole text: without them, normals, gap and angle are not shown even if
// present. With them, each figure is added only when its flag is set.
QString AssemblyJointFacesText(const AssemblyJoint& joint) {
  if (!joint.hasFaces) return QString();
  QString text = QStringLiteral("%1 to %2")
                     .arg(EndText(joint.a, joint.faceAAsked, joint.faceA),
                          EndText(joint.b, joint.faceBAsked, joint.faceB));
  if (joint.hasNormals) text += QStringLiteral("   normals %1 deg apart").arg(Plain(joint.normalsDeg));
  // The asked distance appears only beside a measured gap, and a gap without one shows the none
  // text in its place, so a missing request does not read as 0.
  if (joint.hasGap) {
    text += QStringLiteral("   gap %1, %2 asked")
                .arg(Figure(joint.gapMm, "mm"),
                     joint.hasDistance ? Figure(joint.distanceMm, "mm") : RecordFields::kNone);
  }
  if (joint.hasAngle) text += QStringLiteral("   %1 deg asked").arg(Plain(joint.angleDeg));
  return text;
}

QString AssemblyBlockedText(const AssemblyReach& reach) {
  // Covers an empty list and also a blockedBy that was not an array, since both leave no blockers.
  if (reach.blockedBy.isEmpty()) return QStringLiteral("N/A");
  QStringList blockers;
  for (const AssemblyBlocker& b : reach.blockedBy) {
    blockers << QStringLiteral("%1 over %2").arg(b.part, Figure(b.overlapMm3, "mm3"));
  }
  return blockers.join(QStringLiteral(", "));
}

// The radius is printed next to the across-flats size and factor it is said to come from; all
// three are read from the record and nothing is recomputed here. The yes or no is the record's own
// clear flag, not derived from the blocker list. Arguments must stay in marker order, %1 to %9.
QString AssemblyReachValueText(const AssemblyReach& reach) {
  return QStringLiteral(
             "clear %1   %2   envelope %3 radius, %4 long   radius is %5 across flats times %6, from %7   "
             "standing at "
             "%8 along %9")
      .arg(reach.clear ? QStringLiteral("yes") : QStringLiteral("no"), AssemblyBlockedText(reach),
           Figure(reach.radiusMm, "mm"), Figure(reach.lengthMm, "mm"), Figure(reach.acrossFlatsMm, "mm"),
           Plain(reach.clearanceFactor), reach.drivenBy, TripleText(reach.hasFrom, reach.fromMm),
           PlainTriple(reach.hasAxis, reach.axis));
}

// A fixed caveat that needs no record, stating what a clear result does not cover.
QString AssemblyEnvelopeIsNot() {
  return QStringLiteral(
      "a reach envelope is the declared cylinder and not a model of a tool: no swing, no arc for a hex key "
      "and no "
      "hand around it");
}
