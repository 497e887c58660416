/*
 * Turns a sweep record's JSON into a SweepRecord and words its figures for display.
 * ReadSweepRecord works down through rig, question, held and world, and the first thing it cannot
 * accept ends the read with one sentence in why. The kind of air is settled before the runs,
 * because each run row is judged by it. The key lists say which members are accounted for, and
 * members beyond them are gathered, object by object, in the NotDrawn lists. The text functions at
 * the end work from a filled record and touch no JSON.
 */
#include "records/SweepRecord.h"

#include "common/Figures.h"
#include "common/RecordFields.h"

#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace {

// A name in one of these lists is kept out of the matching NotDrawn list and nothing more. It does
// not make the member required; ReadSweepRecord has its own list for that.
const RecordFields::Keys& SweepTopDrawnKeys() {
  static const RecordFields::Keys keys{"name",     "specSha256", "engine", "engineParts", "recordedAt", "rig",
                                       "question", "held",       "world",  "askedFor",    "mismatches"};
  return keys;
}

const RecordFields::Keys& RigDrawnKeys() {
  static const RecordFields::Keys keys{"base", "parts", "joints", "thrusters", "modelDigest"};
  return keys;
}

const RecordFields::Keys& QuestionDrawnKeys() {
  static const RecordFields::Keys keys{"parameter", "unit", "fromValue", "toValue", "baseSeed", "values"};
  return keys;
}

const RecordFields::Keys& HeldDrawnKeys() {
  static const RecordFields::Keys keys{"modelDigest", "seed",       "gravityMs2", "slopeDeg",
                                       "jitterMs",    "timestepMs", "steps"};
  return keys;
}

// The world has one list per kind of air, so a member foreign to its kind is noticed. The members
// air, runs, missed and summary stand in all three.
const RecordFields::Keys& WorldDrawnKeysNone() {
  static const RecordFields::Keys keys{"air", "runs", "missed", "summary"};
  return keys;
}

const RecordFields::Keys& WorldDrawnKeysHeld() {
  static const RecordFields::Keys keys{"air",       "densityKgM3", "viscosityPaS", "windMs",
                                       "altitudeM", "runs",        "missed",       "summary"};
  return keys;
}

// A swept world has no single density, so densityKgM3 is not listed here: if the world carries one
// it ends up in worldNotDrawn and is not refused.
const RecordFields::Keys& WorldDrawnKeysSwept() {
  static const RecordFields::Keys keys{"air", "over", "windMs", "runs", "missed", "summary"};
  return keys;
}

// One list serves runs of every kind of air, so the air members of a row are never reported as not
// drawn, even when the sweep is not over the air.
const RecordFields::Keys& RunDrawnKeys() {
  static const RecordFields::Keys keys{
      "index",           "value",        "seed",        "fellOver",     "maxTiltDeg",
      "finalTiltDeg",    "peakContactN", "dropM",       "peakSpeedMs",  "peakTorqueNm",
      "peakTorqueJoint", "reproducible", "stateDigest", "modelDigest",  "record",
      "recordSha256",    "air",          "densityKgM3", "viscosityPaS", "altitudeM"};
  return keys;
}

const RecordFields::Keys& MissedDrawnKeys() {
  static const RecordFields::Keys keys{"index", "value", "seed", "why"};
  return keys;
}

const RecordFields::Keys& SummaryDrawnKeys() {
  static const RecordFields::Keys keys{"asked",           "completed",         "uprightCount",
                                       "uprightFraction", "uprightLoFraction", "uprightHiFraction",
                                       "maxTiltDeg",      "torqueNm",          "notReproducible"};
  return keys;
}

// An absent member, or one that is not an object, comes back as an empty object. The reader
// therefore goes on, and the refusal comes from the check on what the section should hold: a
// question written as 5 is refused for having no parameter.
QJsonObject SweepObjectOf(const QJsonObject& json, const char* name) {
  return json.value(QLatin1String(name)).toObject();
}

// Absent or not an array gives an empty array, so a loop over it simply does not run.
QJsonArray SweepArrayOf(const QJsonObject& json, const char* name) {
  return json.value(QLatin1String(name)).toArray();
}

// Separates a real string from null or an absent member, which is what the model digest and record
// flags rest on.
bool SweepIsString(const QJsonObject& json, const char* name) {
  return json.value(QLatin1String(name)).isString();
}

bool SweepIsNumber(const QJsonObject& json, const char* name) {
  return json.value(QLatin1String(name)).isDouble();
}

// The first of the names the object holds, whatever its value; empty when none.
QString SweepFirstHeld(const QJsonObject& json, std::initializer_list<const char*> names) {
  // The order of names decides which one is reported, not the order in the object. A member set to
  // null still counts as held.
  for (const char* name : names)
    if (json.contains(QLatin1String(name))) return QString::fromLatin1(name);
  return QString();
}

// The spread is taken as the record states it and is not worked out again from the runs.
SweepSpread ReadSweepSpread(const QJsonObject& spread) {
  SweepSpread s;
  s.mean = RecordFields::Num(spread, "mean");
  s.sd = RecordFields::Num(spread, "sd");
  s.min = RecordFields::Num(spread, "min");
  s.max = RecordFields::Num(spread, "max");
  return s;
}

// Fills one row, or returns false with the reason in why. A refused row may be half filled, so the
// caller must drop it.
bool ReadRunRow(const QJsonObject& o, bool airSwept, SweepRunRow& row, QString& why) {
  // Only presence is tested here, so a member written as null passes this check.
  if (!o.contains(QLatin1String("index")) || !o.contains(QLatin1String("seed")) ||
      !o.contains(QLatin1String("stateDigest"))) {
    why = QStringLiteral(
        "one run of this sweep carries no index, seed or state digest, which every row sweeprecord writes "
        "carries");
    return false;
  }
  row.index = RecordFields::Int(o, "index");
  row.value = RecordFields::Num(o, "value");
  row.seed = RecordFields::Num(o, "seed");
  row.fellOver = RecordFields::Bool(o, "fellOver");
  row.worstTiltDeg = RecordFields::Num(o, "maxTiltDeg");
  // The flags keep a figure that was not recorded apart from a true 0; SweepQualifications counts
  // the rows where either is false.
  row.hasDrop = RecordFields::MaybeNumber(o, "dropM", row.dropM);
  row.hasPeakSpeed = RecordFields::MaybeNumber(o, "peakSpeedMs", row.peakSpeedMs);
  row.peakTorqueNm = RecordFields::Num(o, "peakTorqueNm");
  row.peakTorqueJoint = RecordFields::Text(o, "peakTorqueJoint");
  row.reproducible = RecordFields::Bool(o, "reproducible");
  row.stateDigest = RecordFields::Text(o, "stateDigest");
  if (SweepIsString(o, "modelDigest")) {
    row.hasModelDigest = true;
    row.modelDigest = RecordFields::Text(o, "modelDigest");
  }
  // The digest belongs to the path: without a record string, recordSha256 is not read.
  if (SweepIsString(o, "record")) {
    row.hasRecord = true;
    row.record = RecordFields::Text(o, "record");
    row.recordDigest = RecordFields::Text(o, "recordSha256");
  }
  // For held air or vacuum the world speaks for every run, and the row keeps airSaid and inAir
  // false. So inAir false means vacuum only when airSaid is true.
  if (!airSwept) return true;
  const QJsonValue air = o.value(QLatin1String("air"));
  // toBool would turn an absent or null air into false, and the run would pass for one in vacuum.
  if (!air.isBool()) {
    why = QStringLiteral(
        "a sweep over the air has a run whose row does not say whether it was in air. A figure with no known "
        "medium cannot be quoted");
    return false;
  }
  row.airSaid = true;
  row.inAir = air.toBool();
  if (row.inAir) {
    // Density is the one air figure a row must have, since SweepAirText quotes the ends of the
    // range from it.
    if (!RecordFields::MaybeNumber(o, "densityKgM3", row.densityKgM3)) {
      why = QStringLiteral(
          "a run of this sweep says it was in air but its row has no densityKgM3. Every such row sweeprecord "
          "writes has one");
      return false;
    }
    return true;
  }
  // A run in vacuum has no air to describe; windMs plays no part in this test.
  const QString carried = SweepFirstHeld(o, {"densityKgM3", "viscosityPaS", "altitudeM"});
  if (!carried.isEmpty()) {
    why = QStringLiteral(
              "a run of this sweep says it was in vacuum but its row carries %1. The vacuum shape has no "
              "such member")
              .arg(carried);
    return false;
  }
  return true;
}

// Settles r.air and picks the key list that goes with it. The world's other members are read by
// ReadSweepRecord after this has returned true.
bool ReadSweepWorldAir(const QJsonObject& world, SweepRecord& r, QString& why) {
  const QString air = RecordFields::Text(world, "air");
  if (air == QLatin1String("none")) {
    r.air = SweepRecord::kAirNone;
    // Presence is enough to refuse, whatever the value: a vacuum world with windMs 0 is turned
    // away too.
    const QString carried = SweepFirstHeld(world, {"densityKgM3", "viscosityPaS", "windMs", "altitudeM"});
    if (!carried.isEmpty()) {
      why = QStringLiteral(
                "the sweep record says every run was in vacuum but the world carries %1. The vacuum shape "
                "has no "
                "such member")
                .arg(carried);
      return false;
    }
    r.worldNotDrawn = RecordFields::Extra(world, WorldDrawnKeysNone());
    return true;
  }
  if (air == QLatin1String("held")) {
    r.air = SweepRecord::kAirHeld;
    r.hasDensity = RecordFields::MaybeNumber(world, "densityKgM3", r.densityKgM3);
    if (!r.hasDensity) {
      why = QStringLiteral(
          "the sweep record says its runs held one air but the world has no densityKgM3. Every held-air "
          "record "
          "sweeprecord writes has one");
      return false;
    }
    // Viscosity and altitude are optional, unlike density, so their absence is only marked by the
    // flags.
    r.hasViscosity = RecordFields::MaybeNumber(world, "viscosityPaS", r.viscosityPaS);
    r.hasAltitude = RecordFields::MaybeNumber(world, "altitudeM", r.altitudeM);
    r.worldNotDrawn = RecordFields::Extra(world, WorldDrawnKeysHeld());
    return true;
  }
  if (air == QLatin1String("swept")) {
    // Here the world only has to name what moved; the densities stand in the run rows, where
    // ReadRunRow demands them.
    r.air = SweepRecord::kAirSwept;
    r.over = RecordFields::Text(world, "over");
    if (r.over.isEmpty()) {
      why = QStringLiteral(
          "the sweep record says it swept the air but the world has no over. Every swept-air record "
          "sweeprecord "
          "writes has one");
      return false;
    }
    r.worldNotDrawn = RecordFields::Extra(world, WorldDrawnKeysSwept());
    return true;
  }
  // An unknown or absent word must be refused, because a fresh record already stands at kAirNone
  // and would otherwise read as a vacuum sweep.
  why = QStringLiteral(
      "the sweep record's world does not say which air it swept: none, held or swept. A figure with no known "
      "air "
      "cannot be quoted");
  return false;
}

}  // namespace

bool ReadSweepRecord(const QJsonObject& json, SweepRecord& r, QString& why) {
  // Starting from a fresh record matters because the lists below are appended to: a reused record
  // would keep the runs of the last file.
  r = SweepRecord();
  // Checked before anything is read, so the refusal can name all the missing members at once. The
  // members specSha256 and recordedAt are not demanded.
  const QStringList missing = RecordFields::Absent(
      json, {"name", "engine", "rig", "question", "held", "world", "askedFor", "mismatches"});
  if (!missing.isEmpty()) {
    why = QStringLiteral("the sweep record is missing %1, which every record sweeprecord writes carries")
              .arg(missing.join(QStringLiteral(", ")));
    return false;
  }
  r.name = RecordFields::Text(json, "name");
  r.specSha256 = RecordFields::Text(json, "specSha256");
  r.engine = RecordFields::Text(json, "engine");
  r.recordedAt = RecordFields::Text(json, "recordedAt");

  const QJsonObject rig = SweepObjectOf(json, "rig");
  r.rigBase = RecordFields::Text(rig, "base");
  r.rigParts = RecordFields::Int(rig, "parts");
  r.rigJoints = RecordFields::Int(rig, "joints");
  r.rigThrusters = RecordFields::Int(rig, "thrusters");
  if (SweepIsString(rig, "modelDigest")) {
    r.rigHasModelDigest = true;
    r.rigModelDigest = RecordFields::Text(rig, "modelDigest");
  }
  r.rigNotDrawn = RecordFields::Extra(rig, RigDrawnKeys());

  const QJsonObject question = SweepObjectOf(json, "question");
  r.parameter = RecordFields::Text(question, "parameter");
  if (r.parameter.isEmpty()) {
    why = QStringLiteral(
        "the sweep record's question carries no parameter, so nothing below is a sweep of one thing");
    return false;
  }
  r.unit = RecordFields::Text(question, "unit");
  r.fromValue = RecordFields::Num(question, "fromValue");
  r.toValue = RecordFields::Num(question, "toValue");
  r.baseSeed = RecordFields::Num(question, "baseSeed");
  // Entries that are not numbers are passed over, so [1, null, 3] gives two values.
  for (const QJsonValue& value : SweepArrayOf(question, "values"))
    if (value.isDouble()) r.values.append(value.toDouble());
  if (r.values.isEmpty()) {
    why = QStringLiteral(
        "the sweep record's question carries no values, so no run in this sweep can be placed on it");
    return false;
  }
  r.questionNotDrawn = RecordFields::Extra(question, QuestionDrawnKeys());

  const QJsonObject held = SweepObjectOf(json, "held");
  // Only the presence of this digest is kept; the digest text in the record is the one from the
  // rig.
  r.heldHasModelDigest = SweepIsString(held, "modelDigest");
  r.hasSeed = RecordFields::MaybeNumber(held, "seed", r.seed);
  r.hasGravity = RecordFields::MaybeNumber(held, "gravityMs2", r.gravityMs2);
  r.hasSlope = RecordFields::MaybeNumber(held, "slopeDeg", r.slopeDeg);
  r.hasPush = RecordFields::MaybeNumber(held, "jitterMs", r.pushMs);
  r.hasTimestep = RecordFields::MaybeNumber(held, "timestepMs", r.timestepMs);
  // Int reports no presence, so the type is tested first to keep an absent count apart from 0
  // steps.
  r.hasSteps = SweepIsNumber(held, "steps");
  if (r.hasSteps) r.steps = RecordFields::Int(held, "steps");
  r.heldNotDrawn = RecordFields::Extra(held, HeldDrawnKeys());

  const QJsonObject world = SweepObjectOf(json, "world");
  if (!ReadSweepWorldAir(world, r, why)) return false;

  // This depends on ReadSweepWorldAir having set r.air, so the runs cannot be read before it.
  const bool airSwept = r.air == SweepRecord::kAirSwept;
  for (const QJsonValue& value : SweepArrayOf(world, "runs")) {
    const QJsonObject element = value.toObject();
    SweepRunRow row;
    // One unacceptable row refuses the whole record, so a spread is not shown over part of its
    // runs.
    if (!ReadRunRow(element, airSwept, row, why)) return false;
    r.runs.append(row);
    RecordFields::ExtraAlso(r.runsNotDrawn, element, RunDrawnKeys());
  }
  // Also reached when runs is absent or not an array. After a successful read there is at least
  // one run.
  if (r.runs.isEmpty()) {
    why = QStringLiteral(
        "the sweep record's world carries no run that completed, so there is no spread for this page to "
        "draw");
    return false;
  }

  // An empty or absent list is accepted here, and nothing in a missed row can refuse the record.
  for (const QJsonValue& value : SweepArrayOf(world, "missed")) {
    const QJsonObject element = value.toObject();
    SweepMissedRow row;
    row.index = RecordFields::Int(element, "index");
    row.why = RecordFields::Text(element, "why");
    r.missed.append(row);
    RecordFields::ExtraAlso(r.missedNotDrawn, element, MissedDrawnKeys());
  }

  const QJsonObject summary = SweepObjectOf(world, "summary");
  // These two members stand for the whole summary; the others are read without being demanded.
  if (!summary.contains(QLatin1String("completed")) || !summary.contains(QLatin1String("uprightCount"))) {
    why = QStringLiteral(
        "the sweep record's world carries no summary, which is where the spread over its runs is stated");
    return false;
  }
  // The counts are the summary's own. Completed is not compared with the number of rows read, so
  // texts built on one and on the other can differ.
  r.asked = RecordFields::Int(summary, "asked");
  r.completed = RecordFields::Int(summary, "completed");
  r.uprightCount = RecordFields::Int(summary, "uprightCount");
  r.uprightFraction = RecordFields::Num(summary, "uprightFraction");
  r.uprightLoFraction = RecordFields::Num(summary, "uprightLoFraction");
  r.uprightHiFraction = RecordFields::Num(summary, "uprightHiFraction");
  r.notReproducible = RecordFields::Int(summary, "notReproducible");
  r.tilt = ReadSweepSpread(SweepObjectOf(summary, "maxTiltDeg"));
  r.torque = ReadSweepSpread(SweepObjectOf(summary, "torqueNm"));
  r.summaryNotDrawn = RecordFields::Extra(summary, SummaryDrawnKeys());

  r.askedFor = RecordFields::Sentences(json, "askedFor");
  r.mismatches = RecordFields::Sentences(json, "mismatches");
  r.notDrawn = RecordFields::Extra(json, SweepTopDrawnKeys());
  return true;
}

QString SweepFine(double x) {
  // Zero has no finite logarithm, so it must leave before the places are worked out.
  if (x == 0) return QStringLiteral("0");
  // NaN and infinity have no finite logarithm either, and turning such a result into an int is
  // undefined.
  if (!std::isfinite(x)) return Figures::Places(x, 0, Figures::Zeros::Trim);
  // From 100000 up the sum goes negative and is held at 0, so the whole digits all stay: 123456.7
  // reads 123457. Below 1e-13 the cap of 17 leaves fewer digits.
  const int places = std::clamp(4 - int(std::floor(std::log10(std::fabs(x)))), 0, 17);
  return Figures::Places(x, places, Figures::Zeros::Trim);
}

QString SweepN(double x) {
  return Figures::Places(x, 3, Figures::Zeros::Trim);
}

// Scaled before rounding, so the two decimals are those of the percentage: 0.12344 reads 12.34 and
// 0.5 reads 50.
QString SweepPct(double fraction) {
  return Figures::Places(fraction * 100, 2, Figures::Zeros::Trim);
}

// Rests on the summary's count, not on the reproducible flag of each row. With 2 failures in 20
// completed runs it says "NO, 2 of 20 runs".
QString SweepRepeatText(const SweepRecord& r) {
  if (r.notReproducible == 0)
    return QStringLiteral("yes, every one of these %1 runs repeated from its own seed").arg(r.completed);
  return QStringLiteral("NO, %1 of %2 runs did not repeat from their own seed")
      .arg(r.notReproducible)
      .arg(r.completed);
}

QString SweepAirText(const SweepRecord& r) {
  switch (r.air) {
    case SweepRecord::kAirNone:
      return QStringLiteral("none, every run in vacuum");
    case SweepRecord::kAirHeld:
      return r.hasDensity ? FigureWith(r.densityKgM3, QStringLiteral("kg/m3"), SweepFine)
                          : RecordFields::kNone;
    case SweepRecord::kAirSwept: {
      // A record that was not filled by a successful read may have no runs, and first() and last()
      // need one.
      if (r.runs.isEmpty()) return QStringLiteral("swept");
      // A run in vacuum stands at density 0 at its end of the range.
      const auto densityOf = [](const SweepRunRow& row) {
        // Each density is converted to the system in use before it is formatted, so both numbers
        // agree with the one unit word after them.
        return Figures::InSystem(row.inAir ? row.densityKgM3 : 0.0, QStringLiteral("kg/m3"),
                                 Figures::Now().system)
            .value;
      };
      // The ends are the first and last rows in record order, not the least and greatest density,
      // so a falling sweep reads from high to low.
      return QStringLiteral("swept, %1 to %2 %3")
          .arg(SweepFine(densityOf(r.runs.first())), SweepFine(densityOf(r.runs.last())),
               Figures::UnitWord(QStringLiteral("kg/m3")));
    }
    // The field is a plain int, so a value outside the enum is possible and gets the "none" text.
    default:
      return RecordFields::kNone;
  }
}

QStringList SweepQualifications(const SweepRecord& r) {
  // A run lacking either figure counts once, also when it lacks both: 3 such runs among 10 read "3
  // of 10 null".
  const auto lacking = std::count_if(r.runs.cbegin(), r.runs.cend(), [](const SweepRunRow& row) {
    return !row.hasDrop || !row.hasPeakSpeed;
  });
  if (lacking == 0) return {};
  return {QStringLiteral("runs\t%1 of %2 null\tworld.runs[].dropM, world.runs[].peakSpeedMs\n"
                         "that many runs have no height change or peak speed. This sweep was recorded before "
                         "those figures existed")
              .arg(qsizetype(lacking))
              .arg(r.runs.size())};
}
