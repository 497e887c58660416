/*
 * Reads the JSON record of one simulated run into a PhysicsRecord and words its figures for the
 * rig physics page. ReadPhysicsRecord first runs every test that can refuse, from the outer object
 * through the world to the run, and only then copies members, so a refused record stays empty.
 * Optional figures travel as a value with a has flag, and the text functions print
 * RecordFields::kNone where the flag is false instead of a misleading zero. Names outside the
 * known sets are gathered in the unread lists, level by level.
 */
#include "records/PhysicsRecord.h"

#include "common/Figures.h"
#include "common/RecordFields.h"

#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

using RecordFields::Keys;

// The reader's sets, in a namespace of their own: the record readers are compiled in
// batches, and other readers have rigs, joints and trains too.
namespace PhysicsRecordSets {

// The members of a run in air; a vacuum record carries none of them.
const QStringList& AirMembers() {
  // One list serves both ends: ReadPhysicsRecord refuses a vacuum record that carries any of
  // these, and PhysicsAirMembersAbsent hands them out as the members such a record lacks. The
  // order here is the order in the refusal's text.
  static const QStringList members{QStringLiteral("densityKgM3"), QStringLiteral("viscosityPaS"),
                                   QStringLiteral("windMs"), QStringLiteral("altitudeM")};
  return members;
}

// Holds the names the reader takes from the rig. A name read but not listed would turn up in
// rigUnread although it was used; one listed but not read would go unmentioned.
const Keys& RigDrawnKeys() {
  static const Keys keys{"base", "parts", "joints", "thrusters", "couplings", "modelDigest"};
  return keys;
}

// The air members are listed whatever the medium, since a vacuum record carrying one is refused
// before this set is used. "run" is here because its own members are held against RunDrawnKeys.
const Keys& WorldDrawnKeys() {
  static const Keys keys{"air", "densityKgM3", "viscosityPaS", "windMs", "altitudeM", "run"};
  return keys;
}

// Nested members such as "joints" or "clearance" appear by name alone; what lies inside them is
// compared with the sets below, so an unknown name is reported at its own level.
const Keys& RunDrawnKeys() {
  static const Keys keys{"engine",       "binding",     "python",     "modelDigest",  "timestepMs",
                         "steps",        "seed",        "jitterMs",   "gravityMs2",   "slopeDeg",
                         "reproducible", "stateDigest", "simSeconds", "fellOver",     "maxTiltDeg",
                         "finalTiltDeg", "travelledM",  "dropM",      "peakContactN", "peakSpeedMs",
                         "finalSpeedMs", "touched",     "joints",     "drives",       "thrusts",
                         "clearance",    "friction",    "couplings",  "trains"};
  return keys;
}

const Keys& JointDrawnKeys() {
  static const Keys keys{"joint", "forceN", "torqueNm"};
  return keys;
}

const Keys& DriveDrawnKeys() {
  static const Keys keys{"joint", "commanded", "reached", "heldWithinN", "settled", "unit"};
  return keys;
}

const Keys& ThrustDrawnKeys() {
  static const Keys keys{"name", "thrustN", "direction"};
  return keys;
}

// The clearance object has two levels: these are its own members, and ClearancePairDrawnKeys
// covers each element of "pairs".
const Keys& ClearanceDrawnKeys() {
  static const Keys keys{"measuredToM", "pairs"};
  return keys;
}

const Keys& ClearancePairDrawnKeys() {
  static const Keys keys{"a", "b", "minGapM", "atSeconds", "touchedAtSeconds"};
  return keys;
}

const Keys& FrictionDrawnKeys() {
  static const Keys keys{"a", "b", "declared", "measured", "error", "slidingSteps", "peakNormalN"};
  return keys;
}

const Keys& CouplingDrawnKeys() {
  static const Keys keys{"drive",      "driven",  "ratio",  "moved",        "measuredRatio",
                         "ratioError", "slipDeg", "slipMm", "peakTorqueNm", "peakForceN"};
  return keys;
}

const Keys& TrainDrawnKeys() {
  static const Keys keys{"from", "to", "joints", "ratio", "measuredRatio"};
  return keys;
}

}  // namespace PhysicsRecordSets

// Every element of an array member, each as an object (an element of another type reads
// as an empty one and still counts), its unread names gathered once each.
template <typename Element>
QList<Element> PhysicsElements(const QJsonValue& member, const Keys& drawn, QStringList& unread,
                               Element (*read)(const QJsonObject&)) {
  // The elements keep the array's order. A member that is missing or no array gives an empty list
  // and leaves unread as it was, so callers that must tell missing from empty test isArray
  // themselves.
  QList<Element> elements;
  if (!member.isArray()) return elements;
  const QJsonArray array = member.toArray();
  for (const QJsonValue& value : array) {
    const QJsonObject object = value.toObject();
    elements.append(read(object));
    // The same list is passed for every element, so a name unknown in ten elements is written once
    // and does not say which of them had it.
    RecordFields::ExtraAlso(unread, object, drawn);
  }
  return elements;
}

PhysicsJointPeak ReadPhysicsJointPeak(const QJsonObject& o) {
  PhysicsJointPeak j;
  j.joint = RecordFields::Text(o, "joint");
  j.forceN = RecordFields::Num(o, "forceN");
  j.torqueNm = RecordFields::Num(o, "torqueNm");
  return j;
}

PhysicsDrive ReadPhysicsDrive(const QJsonObject& o) {
  PhysicsDrive d;
  d.joint = RecordFields::Text(o, "joint");
  d.commanded = RecordFields::Num(o, "commanded");
  // A drive may have no reached figure; the flag keeps that apart from a drive that reached 0.
  d.hasReached = RecordFields::MaybeNumber(o, "reached", d.reached);
  d.heldWithinN = RecordFields::Num(o, "heldWithinN");
  d.settled = RecordFields::Bool(o, "settled");
  d.unit = RecordFields::Text(o, "unit");
  // Derived from the text and not from the member's presence, so an empty unit counts as no unit.
  d.hasUnit = !d.unit.isEmpty();
  return d;
}

PhysicsThrust ReadPhysicsThrust(const QJsonObject& o) {
  PhysicsThrust t;
  t.name = RecordFields::Text(o, "name");
  t.thrustN = RecordFields::Num(o, "thrustN");
  t.hasDirection = RecordFields::Vec3(o, "direction", t.direction);
  return t;
}

PhysicsClearancePair ReadPhysicsClearancePair(const QJsonObject& o) {
  PhysicsClearancePair p;
  p.a = RecordFields::Text(o, "a");
  p.b = RecordFields::Text(o, "b");
  p.minGapM = RecordFields::Num(o, "minGapM");
  p.atSeconds = RecordFields::Num(o, "atSeconds");
  // This flag, not the size of the gap, is what PhysicsWatchedValueText takes as the sign that the
  // pair met.
  p.hasTouchedAtSeconds = RecordFields::MaybeNumber(o, "touchedAtSeconds", p.touchedAtSeconds);
  return p;
}

// A count cut toward zero; one beyond an int is held at the int's end.
int PhysicsCutToInt(double value) {
  // The limits are compared as doubles before the cast, because casting a double outside int's
  // range is undefined. 12.9 gives 12, -3.7 gives -3 and 3000000000 gives 2147483647.
  const double cut = std::trunc(value);
  if (cut >= double(INT_MAX)) return INT_MAX;
  if (cut <= double(INT_MIN)) return INT_MIN;
  return int(cut);
}

PhysicsFrictionPair ReadPhysicsFrictionPair(const QJsonObject& o) {
  PhysicsFrictionPair f;
  f.a = RecordFields::Text(o, "a");
  f.b = RecordFields::Text(o, "b");
  f.declared = RecordFields::Num(o, "declared");
  f.hasMeasured = RecordFields::MaybeNumber(o, "measured", f.measured);
  f.hasError = RecordFields::MaybeNumber(o, "error", f.error);
  // The count is read as a double and cut afterwards, so one written as 40.0 or beyond an int
  // still reads. Without the member, slidingSteps keeps its default and the text goes by the flag.
  double sliding = 0;
  f.hasSlidingSteps = RecordFields::MaybeNumber(o, "slidingSteps", sliding);
  if (f.hasSlidingSteps) f.slidingSteps = PhysicsCutToInt(sliding);
  f.peakNormalN = RecordFields::Num(o, "peakNormalN");
  return f;
}

// Slip may come as an angle or a length and load as a torque or a force. All four are kept with
// their flags, and the choice between them is left to PhysicsCouplingValueText.
PhysicsCoupling ReadPhysicsCoupling(const QJsonObject& o) {
  PhysicsCoupling c;
  c.drive = RecordFields::Text(o, "drive");
  c.driven = RecordFields::Text(o, "driven");
  c.ratio = RecordFields::Num(o, "ratio");
  c.moved = RecordFields::Bool(o, "moved");
  c.hasMeasuredRatio = RecordFields::MaybeNumber(o, "measuredRatio", c.measuredRatio);
  c.hasRatioError = RecordFields::MaybeNumber(o, "ratioError", c.ratioError);
  c.hasSlipDeg = RecordFields::MaybeNumber(o, "slipDeg", c.slipDeg);
  c.hasSlipMm = RecordFields::MaybeNumber(o, "slipMm", c.slipMm);
  c.hasPeakTorqueNm = RecordFields::MaybeNumber(o, "peakTorqueNm", c.peakTorqueNm);
  c.hasPeakForceN = RecordFields::MaybeNumber(o, "peakForceN", c.peakForceN);
  return c;
}

PhysicsTrain ReadPhysicsTrain(const QJsonObject& o) {
  PhysicsTrain t;
  t.from = RecordFields::Text(o, "from");
  t.to = RecordFields::Text(o, "to");
  // The joint names keep their order, which PhysicsTrainValueText prints as the path of the train.
  t.joints = RecordFields::Sentences(o, "joints");
  t.ratio = RecordFields::Num(o, "ratio");
  t.hasMeasuredRatio = RecordFields::MaybeNumber(o, "measuredRatio", t.measuredRatio);
  return t;
}

// Shared by the texts that print a bare number, so they all trim trailing zeros alike.
QString PhysicsPlaces(double value, int places) {
  return Figures::Places(value, places, Figures::Zeros::Trim);
}

}  // namespace

bool ReadPhysicsRecord(const QJsonObject& json, PhysicsRecord& record, QString& why) {
  // Reset before the first test, so neither a refusal nor an optional member left out can show a
  // figure from a record read earlier into the same object.
  record = PhysicsRecord();

  // This looks at the outer members alone. specSha256, recordedAt and poses are not demanded, so a
  // record without them still reads.
  const QStringList missing =
      RecordFields::Absent(json, {"name", "engine", "rig", "world", "askedFor", "mismatches"});
  if (!missing.isEmpty()) {
    why = QStringLiteral("the physics record is missing %1, which every record record writes carries")
              .arg(missing.join(QStringLiteral(", ")));
    return false;
  }
  // A world that is no object becomes an empty one, so it fails the air test just below and needs
  // no test of its own.
  const QJsonObject world = json.value(QLatin1String("world")).toObject();
  const QJsonValue air = world.value(QLatin1String("air"));
  // Strictly a boolean: a missing member, null, 1 or the text "true" is refused, since each would
  // otherwise have to be guessed as air or vacuum.
  if (!air.isBool()) {
    why = QStringLiteral(
        "the physics record's world does not say whether the run was in air or vacuum. A figure with no "
        "known "
        "medium cannot be quoted");
    return false;
  }
  if (air.toBool()) {
    // Density is the one air member that must be there, and as a number. Viscosity, wind and
    // altitude may be missing and then just leave their flags false.
    if (!world.value(QLatin1String("densityKgM3")).isDouble()) {
      why = QStringLiteral(
          "the physics record says the run happened in air and carries no densityKgM3, which every air "
          "record "
          "record writes carries");
      return false;
    }
  } else {
    // All offending members are gathered before refusing, so a record with wind and altitude is
    // told "windMs, altitudeM" at once. Presence is enough: a null value counts as carried.
    QStringList carried;
    for (const QString& member : PhysicsRecordSets::AirMembers())
      if (world.contains(member)) carried << member;
    if (!carried.isEmpty()) {
      why = QStringLiteral(
                "the physics record says the run was in a vacuum but carries %1. The vacuum shape has no "
                "such member")
                .arg(carried.join(QStringLiteral(", ")));
      return false;
    }
  }
  const QJsonValue runValue = world.value(QLatin1String("run"));
  // An array or null in place of the run is refused here; otherwise it would read as an empty
  // object and be reported as missing every member.
  if (!runValue.isObject()) {
    why =
        QStringLiteral("the physics record's world carries no run, which is where every figure of a run is");
    return false;
  }
  const QJsonObject run = runValue.toObject();
  // The digests, seed and steps identify the run, and the rest say how it ended. Other figures,
  // such as tilt or peak contact, are not demanded.
  const QStringList runMissing = RecordFields::Absent(
      run, {"modelDigest", "seed", "steps", "reproducible", "stateDigest", "fellOver", "simSeconds"});
  if (!runMissing.isEmpty()) {
    why = QStringLiteral("the physics record's run is missing %1, which every run record writes carries")
              .arg(runMissing.join(QStringLiteral(", ")));
    return false;
  }

  // From here on nothing refuses.
  PhysicsRecord& r = record;
  r.name = RecordFields::Text(json, "name");
  r.specSha256 = RecordFields::Text(json, "specSha256");
  r.engine = RecordFields::Text(json, "engine");
  r.recordedAt = RecordFields::Text(json, "recordedAt");

  // Only the rig's presence was tested, so one that is no object reads as empty, with empty texts.
  const QJsonObject rig = json.value(QLatin1String("rig")).toObject();
  r.base = RecordFields::Text(rig, "base");
  r.parts = RecordFields::Int(rig, "parts");
  r.rigJoints = RecordFields::Int(rig, "joints");
  r.thrusters = RecordFields::Int(rig, "thrusters");
  r.rigCouplings = RecordFields::Int(rig, "couplings");
  r.rigModelDigest = RecordFields::Text(rig, "modelDigest");
  r.rigUnread = RecordFields::Extra(rig, PhysicsRecordSets::RigDrawnKeys());

  r.air = air.toBool();
  // In a vacuum this is skipped, and the four has flags stay false from the reset at the top.
  if (r.air) {
    r.hasDensityKgM3 = RecordFields::MaybeNumber(world, "densityKgM3", r.densityKgM3);
    r.hasViscosityPaS = RecordFields::MaybeNumber(world, "viscosityPaS", r.viscosityPaS);
    r.hasAltitudeM = RecordFields::MaybeNumber(world, "altitudeM", r.altitudeM);
    r.hasWindMs = RecordFields::Vec3(world, "windMs", r.windMs);
  }
  r.worldUnread = RecordFields::Extra(world, PhysicsRecordSets::WorldDrawnKeys());

  r.runEngine = RecordFields::Text(run, "engine");
  r.binding = RecordFields::Text(run, "binding");
  r.python = RecordFields::Text(run, "python");
  r.runModelDigest = RecordFields::Text(run, "modelDigest");
  r.stateDigest = RecordFields::Text(run, "stateDigest");
  r.timestepMs = RecordFields::Num(run, "timestepMs");
  r.seed = RecordFields::Num(run, "seed");
  r.jitterMs = RecordFields::Num(run, "jitterMs");
  r.simSeconds = RecordFields::Num(run, "simSeconds");
  r.maxTiltDeg = RecordFields::Num(run, "maxTiltDeg");
  r.finalTiltDeg = RecordFields::Num(run, "finalTiltDeg");
  r.travelledM = RecordFields::Num(run, "travelledM");
  r.dropM = RecordFields::Num(run, "dropM");
  r.peakContactN = RecordFields::Num(run, "peakContactN");
  r.steps = RecordFields::Int(run, "steps");
  // These two flags also decide whether PhysicsQualifications adds its line about missing
  // conditions.
  r.hasGravityMs2 = RecordFields::MaybeNumber(run, "gravityMs2", r.gravityMs2);
  r.hasSlopeDeg = RecordFields::MaybeNumber(run, "slopeDeg", r.slopeDeg);
  r.hasPeakSpeedMs = RecordFields::MaybeNumber(run, "peakSpeedMs", r.peakSpeedMs);
  r.hasFinalSpeedMs = RecordFields::MaybeNumber(run, "finalSpeedMs", r.finalSpeedMs);
  r.reproducible = RecordFields::Bool(run, "reproducible");
  r.fellOver = RecordFields::Bool(run, "fellOver");
  r.touched = RecordFields::Sentences(run, "touched");

  // Joints, drives and thrusts have no has flag: a run without the member and one with an empty
  // array read alike, as an empty list.
  r.joints = PhysicsElements(run.value(QLatin1String("joints")), PhysicsRecordSets::JointDrawnKeys(),
                             r.jointsUnread, &ReadPhysicsJointPeak);
  r.drives = PhysicsElements(run.value(QLatin1String("drives")), PhysicsRecordSets::DriveDrawnKeys(),
                             r.drivesUnread, &ReadPhysicsDrive);
  r.thrusts = PhysicsElements(run.value(QLatin1String("thrusts")), PhysicsRecordSets::ThrustDrawnKeys(),
                              r.thrustsUnread, &ReadPhysicsThrust);

  const QJsonValue clearance = run.value(QLatin1String("clearance"));
  // Clearance is an object and not a plain array because the pairs come with measuredToM beside
  // them. Unknown names go to two lists, one for the object and one for its pairs.
  if (clearance.isObject()) {
    const QJsonObject c = clearance.toObject();
    r.hasClearance = true;
    r.measuredToM = RecordFields::Num(c, "measuredToM");
    r.pairs = PhysicsElements(c.value(QLatin1String("pairs")), PhysicsRecordSets::ClearancePairDrawnKeys(),
                              r.clearancePairsUnread, &ReadPhysicsClearancePair);
    r.clearanceUnread = RecordFields::Extra(c, PhysicsRecordSets::ClearanceDrawnKeys());
  }
  const QJsonValue friction = run.value(QLatin1String("friction"));
  // Here an empty array is told apart from a missing member: hasFriction is true with no pairs in
  // it. Couplings and trains follow the same rule.
  if (friction.isArray()) {
    r.hasFriction = true;
    r.friction = PhysicsElements(friction, PhysicsRecordSets::FrictionDrawnKeys(), r.frictionUnread,
                                 &ReadPhysicsFrictionPair);
  }
  const QJsonValue couplings = run.value(QLatin1String("couplings"));
  if (couplings.isArray()) {
    r.hasCouplings = true;
    r.couplings = PhysicsElements(couplings, PhysicsRecordSets::CouplingDrawnKeys(), r.couplingsUnread,
                                  &ReadPhysicsCoupling);
  }
  const QJsonValue trains = run.value(QLatin1String("trains"));
  if (trains.isArray()) {
    r.hasTrains = true;
    r.trains =
        PhysicsElements(trains, PhysicsRecordSets::TrainDrawnKeys(), r.trainsUnread, &ReadPhysicsTrain);
  }
  r.runUnread = RecordFields::Extra(run, PhysicsRecordSets::RunDrawnKeys());

  r.askedFor = RecordFields::Sentences(json, "askedFor");
  r.mismatches = RecordFields::Sentences(json, "mismatches");
  const QJsonValue poses = json.value(QLatin1String("poses"));
  // An empty string still sets hasPoses; the flag says the member was text, not that it says
  // anything.
  if (poses.isString()) {
    r.hasPoses = true;
    r.poses = poses.toString();
  }
  // Kept beside its single use, unlike the sets above. A new outer member has to be added here as
  // well as read, or it is listed in unread.
  static const Keys recordKeys{"name",  "specSha256", "engine",     "recordedAt", "rig",
                               "world", "askedFor",   "mismatches", "poses"};
  r.unread = RecordFields::Extra(json, recordKeys);
  return true;
}

// ---- texts of the rig physics page ----

QString PhysicsFine(double value) {
  // Zero has no logarithm, so it is answered before the places are worked out.
  if (value == 0) return QStringLiteral("0");
  // The logarithm of an infinity or NaN could not be cast to int, so such a value skips the
  // calculation.
  if (!std::isfinite(value)) return PhysicsPlaces(value, 0);
  // Keeps about five significant digits. For 1.225 the exponent is 0, giving 4 places; for
  // 0.0000181 it is -5, giving 9. For 123456 the sum is -1, held at 0, so whole digits are not
  // rounded away. The upper end of 17 stops tiny values from asking for ever more places.
  const int places = std::clamp(4 - int(std::floor(std::log10(std::fabs(value)))), 0, 17);
  return PhysicsPlaces(value, places);
}

// Metres in, millimetres out, without the unit: 0.0012345 gives 1.2345. PhysicsGapFigure is the
// form that carries the unit.
QString PhysicsGapMm(double metres) {
  return PhysicsPlaces(metres * 1000, 4);
}

QString PhysicsGapFigure(double metres) {
  return FigureAt(metres * 1000, QStringLiteral("mm"), 4, Figures::Zeros::Trim);
}

QString PhysicsRatio(double ratio) {
  return PhysicsPlaces(ratio, 6);
}

bool PhysicsNeverWithinReach(const PhysicsClearancePair& pair, double reach) {
  // A gap equal to the reach counts as never within it: with a reach of 0.05, a gap of 0.05 gives
  // true and 0.049 gives false. Both are in metres.
  return pair.minGapM >= reach;
}

QString PhysicsAirText(const PhysicsRecord& record) {
  // "none" states a vacuum, while kNone below stands for a density that is not known; the two must
  // not be merged.
  if (!record.air) return QStringLiteral("none");
  if (!record.hasDensityKgM3) return RecordFields::kNone;
  return FigureWith(record.densityKgM3, QStringLiteral("kg/m3"), PhysicsFine);
}

QStringList PhysicsAirMembersAbsent(const PhysicsRecord& record) {
  // In air the answer is empty even if an optional member such as wind was missing; the list
  // speaks of the vacuum shape, not of gaps in an air record.
  return record.air ? QStringList() : PhysicsRecordSets::AirMembers();
}

QString PhysicsWatchedValueText(const PhysicsClearancePair& pair, double reach) {
  // This tail ends all three sentences, so a pair that did not meet still says so with "met -".
  const QString met = pair.hasTouchedAtSeconds
                          ? QStringLiteral("met %1 s").arg(PhysicsPlaces(pair.touchedAtSeconds, 3))
                          : QStringLiteral("met -");
  // Meeting is tested first, so a pair that touched is worded as an overlap whatever its gap. The
  // seconds before the tail are when the gap was smallest, which need not be when they first met.
  if (pair.hasTouchedAtSeconds)
    return QStringLiteral("they met, and the engine let them overlap to %1 at %2 s   %3")
        .arg(PhysicsGapFigure(pair.minGapM), PhysicsPlaces(pair.atSeconds, 3), met);
  // The reach is printed here and not the pair's own gap, because beyond it the run tells no
  // distance; the time is left out for the same reason.
  if (PhysicsNeverWithinReach(pair, reach))
    return QStringLiteral("never closer than %1, which is as far as this run measured   %2")
        .arg(PhysicsGapFigure(reach), met);
  return QStringLiteral("closest %1 at %2 s   %3")
      .arg(PhysicsGapFigure(pair.minGapM), PhysicsPlaces(pair.atSeconds, 3), met);
}

QString PhysicsFrictionValueText(const PhysicsFrictionPair& pair) {
  // The declared figure and the peak normal force are printed as they were read, while the three
  // optional ones each fall back to kNone on their own, so a pair that did not slide still gives a
  // full line.
  return QStringLiteral("declared %1   measured %2   %3 out   %4 sliding steps   under %5")
      .arg(PhysicsRatio(pair.declared), pair.hasMeasured ? PhysicsRatio(pair.measured) : RecordFields::kNone,
           pair.hasError ? PhysicsRatio(pair.error) : RecordFields::kNone,
           pair.hasSlidingSteps ? QString::number(pair.slidingSteps) : RecordFields::kNone,
           FigureAt(pair.peakNormalN, QStringLiteral("N"), 6, Figures::Zeros::Trim));
}

QString PhysicsCouplingValueText(const PhysicsCoupling& c) {
  // An angle wins over a length, a torque over a force.
  const QString slip = c.hasSlipDeg  ? QStringLiteral("%1 deg").arg(PhysicsPlaces(c.slipDeg, 6))
                       : c.hasSlipMm ? FigureAt(c.slipMm, QStringLiteral("mm"), 6, Figures::Zeros::Trim)
                                     : RecordFields::kNone;
  // Chosen apart from the slip, so an angle can stand beside a force. With both a torque and a
  // force present, the force is not shown.
  const QString load =
      c.hasPeakTorqueNm ? FigureAt(c.peakTorqueNm, QStringLiteral("Nm"), 6, Figures::Zeros::Trim)
      : c.hasPeakForceN ? FigureAt(c.peakForceN, QStringLiteral("N"), 6, Figures::Zeros::Trim)
                        : RecordFields::kNone;
  // All six texts go in through one arg call, which fills the places in a single pass, so a
  // percent sign inside a text is not taken for a place.
  return QStringLiteral("declared %1   moved %2   measured %3   %4 out   slip %5   carrying up to %6")
      .arg(PhysicsRatio(c.ratio), c.moved ? QStringLiteral("yes") : QStringLiteral("no"),
           c.hasMeasuredRatio ? PhysicsRatio(c.measuredRatio) : RecordFields::kNone,
           c.hasRatioError ? PhysicsRatio(c.ratioError) : RecordFields::kNone, slip, load);
}

QString PhysicsTrainValueText(const PhysicsTrain& train) {
  // Joints a, b and c read "a to b to c". A train without joints leaves that part empty and still
  // shows its ratios.
  return QStringLiteral("%1   declared %2   measured %3")
      .arg(train.joints.join(QStringLiteral(" to ")), PhysicsRatio(train.ratio),
           train.hasMeasuredRatio ? PhysicsRatio(train.measuredRatio) : RecordFields::kNone);
}

QString PhysicsSheetBasis() {
  return QStringLiteral(
      "simulated, not measured: every number below is a fact about one run of a model, and says nothing "
      "about a "
      "physical thing");
}

QStringList PhysicsQualifications(const PhysicsRecord& record) {
  // Both members must be there for an empty answer; one missing is enough for the line below.
  if (record.hasGravityMs2 && record.hasSlopeDeg) return {};
  // The entry is three fields parted by tabs, then a line break and the sentence. Keep that layout
  // when changing the words.
  return {QStringLiteral(
      "conditions\tnull\tworld.run.gravityMs2, world.run.slopeDeg\nthis record has no gravity or "
      "ground slope member. That reflects the record's age, not the run")};
}
