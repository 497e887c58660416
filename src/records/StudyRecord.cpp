/*
 * Reads the JSON record of a study into a StudyRecord and refuses it, with one sentence, at the
 * first required piece that is missing. ReadStudyRecord drives the work: it clears the record,
 * reads identity, materials, mesh, restraint and loads, then the solved flag, displacement, stress
 * and cases, and last the optional analysis blocks through a table of readers. A reader that can
 * fail returns false with the sentence already set, and the caller passes that straight up.
 * Analysis blocks are built in a local and moved in, with their flag, once complete. An accepted
 * record also lists the members this code does not know.
 */
#include "records/StudyRecord.h"

#include "common/RecordFields.h"

#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <utility>

namespace {

using RecordFields::MaybeBool;
using RecordFields::MaybeInt;
using RecordFields::MaybeNumber;

// Gives false so that a reader can return it directly. The words are spliced in after "carries
// no", so a caller phrases the missing piece as a noun: "engine" gives "the study record carries
// no engine, so nothing on this page would be a measurement".
bool Refuse(QString& why, const QString& words) {
  why = QStringLiteral("the study record carries no %1, so nothing on this page would be a measurement")
            .arg(words);
  return false;
}

// True only for a real object, so null or a value of another type counts as not there. Optional
// blocks are gated on this: "modal": null is passed over just like a record without modal.
bool IsObject(const QJsonObject& object, const char* name) {
  return object.value(QLatin1String(name)).isObject();
}

// A missing or mistyped member comes back as an empty object, so lookups chained on it find
// nothing instead of failing.
QJsonObject ObjectIn(const QJsonObject& object, const char* name) {
  return object.value(QLatin1String(name)).toObject();
}

// A missing or mistyped list comes back empty and a loop over it does not run; where a list is
// required, the caller tests for empty.
QJsonArray ArrayIn(const QJsonObject& object, const char* name) {
  return object.value(QLatin1String(name)).toArray();
}

// An array of exactly two numbers, as an S-N point or a hardening curve point is written.
bool Pair(const QJsonValue& value, double& first, double& second) {
  if (!value.isArray()) return false;
  const QJsonArray array = value.toArray();
  // Both elements are checked before either output is written, so first and second are untouched
  // on false. [1000, 250] passes, while [1000] and [1000, "250"] do not.
  if (array.size() != 2 || !array.at(0).isDouble() || !array.at(1).isDouble()) return false;
  first = array.at(0).toDouble();
  second = array.at(1).toDouble();
  return true;
}

// The faces a pressure or a coupling names; false at the first face without its
// reference or its node count. An absent list is an empty one.
bool ReadNamedFaces(const QJsonObject& object, QList<StudyNamedFace>& list) {
  list.clear();
  const QJsonArray named = ArrayIn(object, "named");
  for (const QJsonValue& element : named) {
    const QJsonObject json = element.toObject();
    StudyNamedFace face;
    face.ref = RecordFields::Text(json, "ref");
    if (face.ref.isEmpty() || !MaybeInt(json, "nodes", face.nodes)) return false;
    face.relocated = RecordFields::Bool(json, "relocated");
    face.geometry = RecordFields::Text(json, "geometry");
    face.areaMm2 = RecordFields::Num(json, "areaMm2");
    face.surfaceFaces = RecordFields::Int(json, "surfaceFaces");
    list << face;
  }
  return true;
}

// The faces a support or a force names, where no reader ever demanded them: a face
// without its reference is passed over, one without its node count kept with 0.
QList<StudyNamedFace> NamedFacesKept(const QJsonObject& object) {
  QList<StudyNamedFace> list;
  for (const QJsonValue& element : ArrayIn(object, "named")) {
    const QJsonObject json = element.toObject();
    StudyNamedFace face;
    face.ref = RecordFields::Text(json, "ref");
    if (face.ref.isEmpty()) continue;
    face.relocated = RecordFields::Bool(json, "relocated");
    face.geometry = RecordFields::Text(json, "geometry");
    face.areaMm2 = RecordFields::Num(json, "areaMm2");
    face.nodes = RecordFields::Int(json, "nodes");
    face.surfaceFaces = RecordFields::Int(json, "surfaceFaces");
    list << face;
  }
  return list;
}

// Reads one of the two mean stress lines, goodman or gerber. It sets reason to a fragment and not
// to a full sentence, because ReadFatigue hands it to Refuse, which puts "carries no" in front.
bool ReadFatigueLine(const QJsonObject& fatigue, const char* name, StudyFatigueLine& line, QString& reason) {
  const QJsonObject json = ObjectIn(fatigue, name);
  if (!MaybeNumber(json, "correctedAlternatingMPa", line.correctedAlternatingMPa) ||
      !MaybeNumber(json, "factorOfSafety", line.factorOfSafety)) {
    reason = QStringLiteral(
                 "fatigue block's %1 line: it has no corrected alternating stress or no factor of safety")
                 .arg(QLatin1String(name));
    return false;
  }
  // A line without a cycle count is still complete. The flag carries that, and the number is put
  // back to 0 so that nothing else is left in it.
  line.hasCyclesToFailure = MaybeNumber(json, "cyclesToFailure", line.cyclesToFailure);
  if (!line.hasCyclesToFailure) line.cyclesToFailure = 0;
  line.beyondEnduranceLimit = RecordFields::Bool(json, "beyondEnduranceLimit");
  return true;
}

// Builds the block in a local, so record.buckling and its flag change together, and only once the
// applied load and at least one complete mode have been read. The other analysis readers work the
// same way.
bool ReadBuckling(const QJsonObject& json, StudyRecord& record, QString& why) {
  StudyRecord::Buckling buckling;
  if (!MaybeNumber(json, "appliedLoadN", buckling.appliedLoadN))
    return Refuse(
        why,
        QStringLiteral("buckling block's applied load: it asked for buckling and carries no appliedLoadN"));
  buckling.restraint = RecordFields::Text(json, "restraint");
  for (const QJsonValue& element : ArrayIn(json, "modes")) {
    const QJsonObject modeJson = element.toObject();
    StudyBucklingMode mode;
    // One incomplete mode refuses the block, because skipping it would move the later modes up a
    // place in the list.
    if (!MaybeNumber(modeJson, "factor", mode.factor) ||
        !MaybeNumber(modeJson, "criticalLoadN", mode.criticalLoadN))
      return Refuse(why,
                    QStringLiteral("complete buckling mode: one of them has no factor or no critical load"));
    buckling.modes << mode;
  }
  if (buckling.modes.isEmpty())
    return Refuse(why, QStringLiteral("buckling modes list: it asked for buckling and named none"));
  record.buckling = std::move(buckling);
  record.hasBuckling = true;
  return true;
}

// Frequencies, rigid mode count, threshold, mass and restraint are all required before hasModal is
// set. Each has its own sentence, so the order of the checks decides which gap is reported when
// there are several.
bool ReadModal(const QJsonObject& json, StudyRecord& record, QString& why) {
  StudyRecord::Modal modal;
  const QJsonValue frequencies = json.value(QLatin1String("frequenciesHz"));
  // Tested with isArray and not through ArrayIn, so that a missing list and an empty one, caught
  // after the loop, get different sentences.
  if (!frequencies.isArray())
    return Refuse(why, QStringLiteral("modal block's frequenciesHz: it asked for modes and carries no list"));
  for (const QJsonValue& element : frequencies.toArray()) {
    if (!element.isDouble())
      return Refuse(why,
                    QStringLiteral("complete frequency list: one entry of frequenciesHz is not a number"));
    modal.frequenciesHz << element.toDouble();
  }
  if (modal.frequenciesHz.isEmpty())
    return Refuse(why,
                  QStringLiteral("modal block's frequencies: it asked for natural modes and names none"));
  if (!MaybeInt(json, "rigidModes", modal.rigidModes))
    return Refuse(
        why, QStringLiteral("modal block's rigidModes, and a count nobody states is not a count of none"));
  if (!MaybeNumber(json, "rigidBelowHz", modal.rigidBelowHz))
    return Refuse(
        why,
        QStringLiteral("modal block's rigidBelowHz, which is the line its own modes were judged against"));
  if (!MaybeNumber(json, "massKg", modal.massKg))
    return Refuse(why, QStringLiteral("modal block's massKg, and a frequency is a stiffness over a mass"));
  modal.restraint = RecordFields::Text(json, "restraint");
  if (modal.restraint.isEmpty())
    return Refuse(
        why, QStringLiteral("modal block's restraint. A frequency against a fixed end and one against a pin "
                            "describe different structures"));
  record.modal = std::move(modal);
  record.hasModal = true;
  return true;
}

// Reads the pairs in order and stops at the first one that lacks a required member. For a pair it
// writes its own sentence instead of calling Refuse, so that the pair's position, counted from 1,
// can be in it.
bool ReadContact(const QJsonObject& json, StudyRecord& record, QString& why) {
  StudyRecord::Contact contact;
  const QJsonArray pairs = ArrayIn(json, "pairs");
  for (qsizetype i = 0; i < pairs.size(); ++i) {
    const QJsonObject pairJson = pairs.at(i).toObject();
    StudyContactPair pair;
    // Holds the key of the first missing member. Once it is set the later checks are skipped, so a
    // pair without pairedNodes and openNodes is reported for pairedNodes.
    const char* failed = nullptr;
    if (!RecordFields::Vec3(pairJson, "a", pair.a)) {
      failed = "a";
    } else if (!RecordFields::Vec3(pairJson, "b", pair.b)) {
      failed = "b";
    } else {
      pair.hasFrictionCoefficient = MaybeNumber(pairJson, "frictionCoefficient", pair.frictionCoefficient);
      // Each key sits beside the field it fills, in the order of checking. The pointers aim into
      // the pair of this pass, so the table has to be built inside the loop. Friction, read just
      // before, is optional and does not touch failed.
      const std::pair<const char*, int*> counts[] = {{"dependentNodes", &pair.dependentNodes},
                                                     {"independentFaces", &pair.independentFaces},
                                                     {"pairedNodes", &pair.pairedNodes},
                                                     {"closedNodes", &pair.closedNodes},
                                                     {"openNodes", &pair.openNodes}};
      for (const auto& [key, target] : counts)
        if (!failed && !MaybeInt(pairJson, key, *target)) failed = key;
      if (!failed && !MaybeNumber(pairJson, "peakPressureMPa", pair.peakPressureMPa))
        failed = "peakPressureMPa";
      if (!failed && !MaybeNumber(pairJson, "stiffnessMPaPerMm", pair.stiffnessMPaPerMm))
        failed = "stiffnessMPaPerMm";
    }
    if (failed) {
      why = QStringLiteral(
                "contact pair %1 carries no %2, so nothing on this page would be a measurement about it")
                .arg(QString::number(i + 1), QLatin1String(failed));
      return false;
    }
    contact.pairs << pair;
  }
  if (contact.pairs.isEmpty())
    return Refuse(why, QStringLiteral("contact pairs list: it named a contact and carries none"));
  record.contact = std::move(contact);
  record.hasContact = true;
  return true;
}

// Texts are read first without a check, then the numbers are demanded, then loading and
// fatigueStrengthFrom, and last the S-N block and the two lines. The load case, the material, the
// peak's position, the endurance limit and the whole sn block may be missing without a refusal.
bool ReadFatigue(const QJsonObject& json, StudyRecord& record, QString& why) {
  StudyFatigue fatigue;
  fatigue.loadCase = RecordFields::Text(json, "loadCase");
  fatigue.loading = RecordFields::Text(json, "loading");
  fatigue.material = RecordFields::Text(json, "material");
  fatigue.fatigueStrengthFrom = RecordFields::Text(json, "fatigueStrengthFrom");
  fatigue.hasPeakAtMm = RecordFields::Vec3(json, "peakAtMm", fatigue.peakAtMm);
  const std::pair<const char*, double*> numbers[] = {{"peakVonMisesMPa", &fatigue.peakVonMisesMPa},
                                                     {"stressRatioR", &fatigue.stressRatioR},
                                                     {"cycles", &fatigue.cycles},
                                                     {"alternatingMPa", &fatigue.alternatingMPa},
                                                     {"meanMPa", &fatigue.meanMPa},
                                                     {"ultimateTensileMPa", &fatigue.ultimateTensileMPa},
                                                     {"fatigueStrengthMPa", &fatigue.fatigueStrengthMPa}};
  for (const auto& [key, target] : numbers)
    if (!MaybeNumber(json, key, *target))
      return Refuse(why, QStringLiteral("fatigue block's %1: it asked for a fatigue life and carries none")
                             .arg(QLatin1String(key)));
  if (fatigue.loading.isEmpty())
    return Refuse(why, QStringLiteral("fatigue block's loading, so no cycle is named"));
  if (fatigue.fatigueStrengthFrom.isEmpty())
    return Refuse(
        why, QStringLiteral("fatigue block's fatigueStrengthFrom, so which line the strength came off is "
                            "unstated"));
  fatigue.hasEnduranceLimitMPa = MaybeNumber(json, "enduranceLimitMPa", fatigue.enduranceLimitMPa);
  // The sn block is optional, but once there it has to be whole: a, b and at least one point, with
  // no malformed point among them. An sn that is not an object counts as absent.
  if (IsObject(json, "sn")) {
    const QJsonObject sn = ObjectIn(json, "sn");
    if (!MaybeNumber(sn, "aMPa", fatigue.sn.aMPa) || !MaybeNumber(sn, "b", fatigue.sn.b))
      return Refuse(why, QStringLiteral(
                             "fatigue block's Basquin line: it carries an sn block with no a or no b in it"));
    for (const QJsonValue& element : ArrayIn(sn, "pointsMPa")) {
      StudySnPoint point;
      if (!Pair(element, point.cycles, point.stressMPa))
        return Refuse(why, QStringLiteral("complete S-N point: one of them is not [cycles, stressMPa]"));
      fatigue.sn.pointsMPa << point;
    }
    if (fatigue.sn.pointsMPa.isEmpty())
      return Refuse(why, QStringLiteral("fatigue block's S-N points: it carries a line through none"));
    fatigue.hasSn = true;
  }
  // Takes the fragment from ReadFatigueLine before Refuse wraps it. The || reads the gerber line
  // only if the goodman line was complete, so goodman is reported when both are broken.
  QString words;
  if (!ReadFatigueLine(json, "goodman", fatigue.goodman, words) ||
      !ReadFatigueLine(json, "gerber", fatigue.gerber, words))
    return Refuse(why, words);
  record.fatigue = std::move(fatigue);
  record.hasFatigue = true;
  return true;
}

// Folds the single figures into one yes or no and refuses them with a shared sentence, then reads
// the sweep point by point.
bool ReadHarmonic(const QJsonObject& json, StudyRecord& record, QString& why) {
  StudyRecord::Harmonic harmonic;
  bool whole = MaybeNumber(json, "dampingRatio", harmonic.dampingRatio) &&
               RecordFields::Vec3(json, "forceN", harmonic.forceN) && RecordFields::Vec3(json, "staticForceN", harmonic.staticForceN) &&
               MaybeInt(json, "modesUsed", harmonic.modesUsed);
  const std::pair<const char*, double*> numbers[] = {
      {"firstNaturalHz", &harmonic.firstNaturalHz},
      {"resonantMagnification", &harmonic.resonantMagnification},
      {"staticPeakDisplacementMm", &harmonic.staticPeakDisplacementMm},
      {"staticPeakVonMisesMPa", &harmonic.staticPeakVonMisesMPa},
      {"peakAtHz", &harmonic.peakAtHz},
      {"peakDisplacementMm", &harmonic.peakDisplacementMm},
      {"peakVonMisesAtHz", &harmonic.peakVonMisesAtHz},
      {"peakVonMisesMPa", &harmonic.peakVonMisesMPa}};
  // whole stands first in the &&, so after one gap the remaining numbers are not read. The refusal
  // that follows drops the local, so those unread fields are not seen.
  for (const auto& [key, target] : numbers) whole = whole && MaybeNumber(json, key, *target);
  if (!whole)
    return Refuse(
        why,
        QStringLiteral("harmonic block's damping, forces, modes, first natural frequency or worst point"));
  // Checked apart from the figures above to get its own sentence: a flag that is not stated must
  // not pass for false, which would be a claim about the loads.
  if (!MaybeBool(json, "sameLoadAsStatic", harmonic.sameLoadAsStatic))
    return Refuse(
        why, QStringLiteral("harmonic block's sameLoadAsStatic, so whether its ratios are a magnification is "
                            "unstated"));
  for (const QJsonValue& element : ArrayIn(json, "points")) {
    const QJsonObject pointJson = element.toObject();
    StudyHarmonicPoint point;
    // Each point needs all six figures; one gap refuses the whole block rather than leaving a hole
    // in the sweep.
    const std::pair<const char*, double*> demanded[] = {
        {"hz", &point.hz},
        {"peakDisplacementMm", &point.peakDisplacementMm},
        {"peakVonMisesMPa", &point.peakVonMisesMPa},
        {"overStaticDisplacement", &point.overStaticDisplacement},
        {"overStaticVonMises", &point.overStaticVonMises},
        {"onePointMagnification", &point.onePointMagnification}};
    for (const auto& [key, target] : demanded)
      if (!MaybeNumber(pointJson, key, *target))
        return Refuse(
            why, QStringLiteral("complete harmonic point: one of them lacks its frequency or its response"));
    // The two positions are optional, each with its own flag, and a point without them still
    // counts as complete.
    point.hasPeakAtMm = RecordFields::Vec3(pointJson, "peakAtMm", point.peakAtMm);
    point.hasVonMisesAtMm = RecordFields::Vec3(pointJson, "vonMisesAtMm", point.vonMisesAtMm);
    harmonic.points << point;
  }
  if (harmonic.points.isEmpty())
    return Refuse(why, QStringLiteral("harmonic points list: it asked for a sweep and carries none"));
  record.harmonic = std::move(harmonic);
  record.hasHarmonic = true;
  return true;
}

// Reads the figures of both closed forms, thin wall and Lame. Both are required whichever one
// applies names, so a record with only the thinWall figures is refused.
bool ReadVessel(const QJsonObject& json, StudyRecord& record, QString& why) {
  StudyRecord::Vessel vessel;
  const QJsonObject thinWall = ObjectIn(json, "thinWall");
  const QJsonObject lame = ObjectIn(json, "lame");
  vessel.ends = RecordFields::Text(json, "ends");
  vessel.applies = RecordFields::Text(json, "applies");
  if (vessel.applies.isEmpty())
    return Refuse(why, QStringLiteral(
                           "vessel block's applies, so which of the two forms the ratio picked is unstated"));
  struct Demand {
    const QJsonObject* in;
    const char* label;
    const char* key;
    double* target;
  };
  // A row gives the object to look in, its name for the refusal, the key and the target. An absent
  // thinWall is an empty object and needs no test of its own: it fails at its first row and reads
  // "vessel thinWall block's hoopMPa".
  const Demand demands[] = {
      {&json, "vessel", "insideRadiusMm", &vessel.insideRadiusMm},
      {&json, "vessel", "wallThicknessMm", &vessel.wallThicknessMm},
      {&json, "vessel", "outsideRadiusMm", &vessel.outsideRadiusMm},
      {&json, "vessel", "pressureMPa", &vessel.pressureMPa},
      {&json, "vessel", "radiusOverThickness", &vessel.radiusOverThickness},
      {&json, "vessel", "thinWallAtOrAbove", &vessel.thinWallAtOrAbove},
      {&thinWall, "vessel thinWall", "hoopMPa", &vessel.thinWall.hoopMPa},
      {&thinWall, "vessel thinWall", "longitudinalMPa", &vessel.thinWall.longitudinalMPa},
      {&thinWall, "vessel thinWall", "vonMisesMPa", &vessel.thinWall.vonMisesMPa},
      {&lame, "vessel lame", "hoopAtInsideMPa", &vessel.lame.hoopAtInsideMPa},
      {&lame, "vessel lame", "hoopAtOutsideMPa", &vessel.lame.hoopAtOutsideMPa},
      {&lame, "vessel lame", "radialAtInsideMPa", &vessel.lame.radialAtInsideMPa},
      {&lame, "vessel lame", "longitudinalMPa", &vessel.lame.longitudinalMPa},
      {&lame, "vessel lame", "vonMisesAtInsideMPa", &vessel.lame.vonMisesAtInsideMPa},
      {&json, "vessel", "peakVonMisesMPa", &vessel.peakVonMisesMPa},
      {&json, "vessel", "formulaVonMisesMPa", &vessel.formulaVonMisesMPa},
      {&json, "vessel", "peakOverFormula", &vessel.peakOverFormula}};
  for (const Demand& demand : demands)
    if (!MaybeNumber(*demand.in, demand.key, *demand.target))
      return Refuse(why, QStringLiteral("%1 block's %2: it named a vessel and carries none")
                             .arg(QLatin1String(demand.label), QLatin1String(demand.key)));
  record.vessel = std::move(vessel);
  record.hasVessel = true;
  return true;
}

// Reads the results of a solve past yield. A converged of false is accepted as an answer; what is
// refused is a record that does not say. The place of first yield and the load at it are optional.
bool ReadPlastic(const QJsonObject& json, StudyRecord& record, QString& why) {
  StudyRecord::Plastic plastic;
  plastic.curveFrom = RecordFields::Text(json, "curveFrom");
  if (plastic.curveFrom.isEmpty())
    return Refuse(
        why, QStringLiteral("plastic block's curveFrom, so whether the curve was typed or made of the card's "
                            "own yield is unstated"));
  // A curve pair is stress first and strain second, so [250, 0] means 250 MPa at no plastic
  // strain; an S-N pair has its stress second.
  for (const QJsonValue& element : ArrayIn(json, "curve")) {
    StudyPlasticPoint point;
    if (!Pair(element, point.trueStressMPa, point.plasticStrain))
      return Refuse(why, QStringLiteral("complete hardening curve point: one of them is not [trueStressMPa, "
                                        "plasticStrain]"));
    plastic.curve << point;
  }
  if (plastic.curve.isEmpty())
    return Refuse(why, QStringLiteral("plastic block's hardening curve: it solved past yield along none"));
  if (!MaybeBool(json, "nlgeom", plastic.nlgeom))
    return Refuse(
        why,
        QStringLiteral("plastic block's nlgeom, so whether large displacement was asked for is unstated"));
  if (!MaybeBool(json, "converged", plastic.converged))
    return Refuse(
        why, QStringLiteral("plastic block's converged flag, and a step nobody says stood is not an answer"));
  if (!MaybeNumber(json, "peakEquivalentPlasticStrain", plastic.peakEquivalentPlasticStrain))
    return Refuse(
        why, QStringLiteral("plastic block's peak equivalent plastic strain, which is the figure it exists "
                            "for"));
  // A missing increments block becomes an empty object and fails at "initial", so it is refused
  // without a test of its own.
  const QJsonObject increments = ObjectIn(json, "increments");
  if (!MaybeNumber(increments, "initial", plastic.increments.initial) ||
      !MaybeNumber(increments, "maximum", plastic.increments.maximum) ||
      !MaybeInt(increments, "most", plastic.increments.most) ||
      !MaybeInt(increments, "taken", plastic.increments.taken))
    return Refuse(
        why, QStringLiteral("plastic block's increments: the step was allowed and took a count it does not "
                            "carry"));
  plastic.hasFirstYieldAtMm = RecordFields::Vec3(json, "firstYieldAtMm", plastic.firstYieldAtMm);
  plastic.hasLoadAtFirstYield = MaybeNumber(json, "loadAtFirstYield", plastic.loadAtFirstYield);
  record.plastic = std::move(plastic);
  record.hasPlastic = true;
  return true;
}

// The top-level members known to this code; ListUnread reports the others. A member that
// ReadStudyRecord starts to read has to be added here too, or it would still be listed as unread.
// The set is static, so it is built once, on the first call.
const RecordFields::Keys& StudyTopKeys() {
  static const RecordFields::Keys keys{"name",
                                       "specSha256",
                                       "engine",
                                       "recordedAt",
                                       "of",
                                       "material",
                                       "materials",
                                       "mesh",
                                       "restraint",
                                       "load",
                                       "reactionForceN",
                                       "equilibriumOffN",
                                       "solved",
                                       "displacement",
                                       "stress",
                                       "cases",
                                       "envelope",
                                       "convergence",
                                       "buckling",
                                       "modal",
                                       "contact",
                                       "bodyLoads",
                                       "field",
                                       "fatigue",
                                       "vessel",
                                       "plastic",
                                       "askedFor",
                                       "mismatches",
                                       "harmonic",
                                       "reactionMomentNmm",
                                       "momentEquilibriumOffNmm",
                                       "ranOn"};
  return keys;
}

// One nested object and the members known inside it. The prefix is the path written with dots, and
// ListUnread hands it to Extra along with the keys.
struct InnerKeys {
  QStringList path;  // the object's place, from the record's top level
  QString prefix;
  RecordFields::Keys keys;
};

// A path is walked from the top, so {"load", "pressure"} is the pressure object inside load.
// Objects without a row, such as the elements of cases or materials, are not searched for unknown
// members. A key listed here is known but not necessarily stored: the mesh row has algorithm,
// which ReadStudyRecord does not read.
const QList<InnerKeys>& InnerKeySets() {
  static const QList<InnerKeys> sets{
      {{"of"}, "of.", {"path", "sha256"}},
      {{"mesh"},
       "mesh.",
       {"nodes", "elements", "elementType", "sizeMm", "order", "minSizeMm", "algorithm", "curvatureElements",
        "bodies", "fragmented"}},
      {{"restraint"}, "restraint.", {"nodeCount", "regions"}},
      {{"ranOn"}, "ranOn.", {"versions"}},
      {{"ranOn", "versions"}, "ranOn.versions.", {"ccx", "gmsh"}},
      {{"load"}, "load.", {"nodeCount", "askedForceN", "named", "pressure", "coupling"}},
      {{"load", "pressure"}, "load.pressure.", {"pressureMPa", "faces", "areaMm2", "named"}},
      {{"load", "coupling"},
       "load.coupling.",
       {"refMm", "forceN", "momentNmm", "faces", "translationMm", "rotationRad", "named"}},
      {{"harmonic"},
       "harmonic.",
       {"dampingRatio", "forceN", "staticForceN", "sameLoadAsStatic", "modesUsed", "firstNaturalHz",
        "resonantMagnification", "staticPeakDisplacementMm", "staticPeakVonMisesMPa", "points", "peakAtHz",
        "peakDisplacementMm", "peakVonMisesAtHz", "peakVonMisesMPa"}},
      {{"displacement"},
       "displacement.",
       {"meanMm", "alongLoadMeanMm", "alongLoadMinMm", "alongLoadMaxMm", "peakMagnitudeMm", "peakAtMm",
        "peakOnLoadPlane", "loadCentroidMm", "loadCentroidOffMm", "atLoadCentroidMm",
        "alongLoadAtCentroidMm"}},
      {{"stress"},
       "stress.",
       {"vonMisesMaxMPa", "peakAtMm", "factorOfSafety", "governedBy", "sigma11", "sigma22", "sigma33",
        "sigma12", "sigma13", "sigma23"}},
      {{"modal"}, "modal.", {"frequenciesHz", "rigidModes", "rigidBelowHz", "massKg", "restraint"}},
      {{"bodyLoads"}, "bodyLoads.", {"gravity", "spin"}},
      {{"bodyLoads", "gravity"}, "bodyLoads.gravity.", {"gMs2", "dirMm", "massKg", "weightN"}},
      {{"bodyLoads", "spin"}, "bodyLoads.spin.", {"axisMm", "throughMm", "radPerS", "forceN", "pullN"}}};
  return sets;
}

// Names what the record holds beyond the two key tables, first at the top level and then inside
// the nested objects. It fills two lists and refuses nothing, so an unknown member does not stop a
// read.
void ListUnread(const QJsonObject& object, StudyRecord& record) {
  record.unreadMembers = RecordFields::Extra(object, StudyTopKeys());
  // The tools are read out of an object; a ranOn of any other shape says nothing the page
  // shows, and is named with the rest rather than dropped.
  if (object.contains(QLatin1String("ranOn")) && !object.value(QLatin1String("ranOn")).isObject()) {
    record.unreadMembers << QStringLiteral("ranOn");
    // The append puts ranOn last, so the list is sorted to place it among the other names.
    std::sort(record.unreadMembers.begin(), record.unreadMembers.end());
  }
  QStringList inner;
  for (const InnerKeys& set : InnerKeySets()) {
    QJsonValue at = object;
    // Goes down one level per step. A missing or non-object level makes the value undefined, and
    // it stays undefined for the steps left, so the test below skips that object. For {"ranOn",
    // "versions"} the value is first the record, then ranOn, then versions.
    for (const QString& step : set.path) at = at.isObject() ? at.toObject().value(step) : QJsonValue();
    if (at.isObject()) inner << RecordFields::Extra(at.toObject(), set.keys, set.prefix);
  }
  std::sort(inner.begin(), inner.end());
  record.unreadInnerMembers = inner;
}

// Demands at least one row, even when the record also has a single material block. Rows go
// straight into record.materials, so after a refusal the rows before the bad one are still there.
bool ReadMaterials(const QJsonObject& object, StudyRecord& record, QString& why) {
  const QJsonArray materials = ArrayIn(object, "materials");
  if (materials.isEmpty()) return Refuse(why, QStringLiteral("materials list"));
  for (const QJsonValue& element : materials) {
    const QJsonObject json = element.toObject();
    const QJsonObject material = ObjectIn(json, "material");
    StudyMaterialRow row;
    // Modulus and ratio come first, and the rest of the row is read only if both are there. whole
    // is then reused for the two stresses, so one refusal covers all four numbers.
    bool whole = MaybeNumber(material, "youngsModulusMPa", row.material.youngsModulusMPa) &&
                 MaybeNumber(material, "poissonsRatio", row.material.poissonsRatio);
    if (whole) {
      row.material.name = RecordFields::Text(material, "name");
      row.material.hasYield = MaybeNumber(material, "yieldMPa", row.material.yieldMPa);
      row.hasInsideMm = RecordFields::Vec3(json, "insideMm", row.insideMm);
      row.elements = RecordFields::Int(json, "elements");
      row.volumeMm3 = RecordFields::Num(json, "volumeMm3");
      whole = MaybeNumber(json, "vonMisesMaxMPa", row.vonMisesMaxMPa) &&
              MaybeNumber(json, "vonMisesMeanMPa", row.vonMisesMeanMPa);
    }
    if (!whole)
      return Refuse(why,
                    QStringLiteral("complete material row: one of them has no modulus or no stress in it"));
    // Optional, like the yield above: the flag says whether the record gave the number, and the
    // row is kept either way.
    row.hasFactorOfSafety = MaybeNumber(json, "factorOfSafety", row.factorOfSafety);
    record.materials << row;
  }
  return true;
}

// A record without a load passes here, because gravity, a spin or a modal study can take its
// place; ReadStudyRecord tests for that once the body loads are read. A load that is there must
// state its force, or the record is refused.
bool ReadLoad(const QJsonObject& object, StudyRecord& record, QString& why) {
  if (!IsObject(object, "load")) return true;
  const QJsonObject load = ObjectIn(object, "load");
  record.load.nodeCount = RecordFields::Int(load, "nodeCount");
  if (!RecordFields::Vec3(load, "askedForceN", record.load.askedForceN))
    return Refuse(why, QStringLiteral("force on the load it names"));
  // The faces of the load itself are read leniently, while those of a pressure or a coupling go
  // through ReadNamedFaces, which can refuse the record.
  record.load.named = NamedFacesKept(load);
  record.hasLoad = true;
  if (IsObject(load, "pressure")) {
    const QJsonObject json = ObjectIn(load, "pressure");
    StudyRecord::Load::Pressure pressure;
    if (!MaybeNumber(json, "pressureMPa", pressure.pressureMPa) || !MaybeInt(json, "faces", pressure.faces) ||
        !MaybeNumber(json, "areaMm2", pressure.areaMm2))
      return Refuse(why, QStringLiteral("pressure's MPa, faces or area on the load it names"));
    if (!ReadNamedFaces(json, pressure.named))
      return Refuse(why, QStringLiteral("ref or node count on a face its pressure named"));
    record.load.pressure = std::move(pressure);
    record.load.hasPressure = true;
  }
  if (IsObject(load, "coupling")) {
    const QJsonObject json = ObjectIn(load, "coupling");
    StudyRecord::Load::Coupling coupling;
    if (!RecordFields::Vec3(json, "refMm", coupling.refMm) || !RecordFields::Vec3(json, "forceN", coupling.forceN) ||
        !RecordFields::Vec3(json, "momentNmm", coupling.momentNmm) || !MaybeInt(json, "faces", coupling.faces))
      return Refuse(why, QStringLiteral(
                             "coupling's reference point, force, moment or face count on the load it names"));
    coupling.hasTranslationMm = RecordFields::Vec3(json, "translationMm", coupling.translationMm);
    coupling.hasRotationRad = RecordFields::Vec3(json, "rotationRad", coupling.rotationRad);
    if (!ReadNamedFaces(json, coupling.named))
      return Refuse(why, QStringLiteral("ref or node count on a face its coupling named"));
    record.load.coupling = std::move(coupling);
    record.load.hasCoupling = true;
  }
  return true;
}

// Builds gravity and spin in a local and needs at least one of them once the block exists: an
// empty bodyLoads object is refused, an absent one is not.
bool ReadBodyLoads(const QJsonObject& object, StudyRecord& record, QString& why) {
  if (!IsObject(object, "bodyLoads")) return true;
  const QJsonObject json = ObjectIn(object, "bodyLoads");
  StudyRecord::BodyLoads bodyLoads;
  if (IsObject(json, "gravity")) {
    const QJsonObject gravityJson = ObjectIn(json, "gravity");
    auto& gravity = bodyLoads.gravity;
    if (!MaybeNumber(gravityJson, "gMs2", gravity.gMs2))
      return Refuse(
          why, QStringLiteral("body load's gravity gMs2: it asked for gravity and states no acceleration"));
    if (!MaybeNumber(gravityJson, "massKg", gravity.massKg))
      return Refuse(why,
                    QStringLiteral("body load's gravity massKg: a weight is a mass times an acceleration"));
    gravity.hasDirMm = RecordFields::Vec3(gravityJson, "dirMm", gravity.dirMm);
    gravity.hasWeightN = RecordFields::Vec3(gravityJson, "weightN", gravity.weightN);
    // The result goes into the flag first and is then tested, so weightN is required while dirMm,
    // read the same way, is not. Spin treats its forceN alike.
    if (!gravity.hasWeightN)
      return Refuse(why,
                    QStringLiteral("body load's gravity weightN: it is the resultant the reaction is checked "
                                   "against"));
    bodyLoads.hasGravity = true;
  }
  if (IsObject(json, "spin")) {
    const QJsonObject spinJson = ObjectIn(json, "spin");
    auto& spin = bodyLoads.spin;
    if (!MaybeNumber(spinJson, "radPerS", spin.radPerS))
      return Refuse(why, QStringLiteral("body load's spin radPerS: it asked for a spin and states no speed"));
    if (!MaybeNumber(spinJson, "pullN", spin.pullN))
      return Refuse(
          why,
          QStringLiteral("body load's spin pullN, which is the figure a ring's own resultant cannot give"));
    spin.hasAxisMm = RecordFields::Vec3(spinJson, "axisMm", spin.axisMm);
    spin.hasThroughMm = RecordFields::Vec3(spinJson, "throughMm", spin.throughMm);
    spin.hasForceN = RecordFields::Vec3(spinJson, "forceN", spin.forceN);
    if (!spin.hasForceN)
      return Refuse(why, QStringLiteral(
                             "body load's spin forceN: it is the resultant the reaction is checked against"));
    bodyLoads.hasSpin = true;
  }
  if (!bodyLoads.hasGravity && !bodyLoads.hasSpin)
    return Refuse(why, QStringLiteral("gravity and no spin in the body load block it carries"));
  record.bodyLoads = std::move(bodyLoads);
  record.hasBodyLoads = true;
  return true;
}

// Refuses nothing. The smallest and largest figures along the load are stored in any case; the
// peak group needs peakMagnitudeMm, and without it none of the group is read.
void ReadDisplacement(const QJsonObject& json, StudyRecord& record) {
  auto& displacement = record.displacement;
  displacement.alongLoadMinMm = RecordFields::Num(json, "alongLoadMinMm");
  displacement.alongLoadMaxMm = RecordFields::Num(json, "alongLoadMaxMm");
  double magnitude = 0;
  if (!MaybeNumber(json, "peakMagnitudeMm", magnitude)) return;
  // Starts as a copy of what is already stored, so that the move at the end does not wipe the
  // mean, smallest and largest figures along the load.
  StudyRecord::Displacement peak = displacement;
  peak.peakMagnitudeMm = magnitude;
  peak.hasPeakAtMm = RecordFields::Vec3(json, "peakAtMm", peak.peakAtMm);
  // Two booleans: one says whether the record states this at all, the other holds the answer, so
  // that "not stated" and "no" stay apart.
  peak.saysPeakOnLoadPlane = RecordFields::MaybeBool(json, "peakOnLoadPlane", peak.peakOnLoadPlane);
  peak.hasLoadCentroidMm = RecordFields::Vec3(json, "loadCentroidMm", peak.loadCentroidMm);
  peak.loadCentroidOffMm = RecordFields::Num(json, "loadCentroidOffMm");
  peak.hasAtLoadCentroidMm = RecordFields::Vec3(json, "atLoadCentroidMm", peak.atLoadCentroidMm);
  peak.hasAlongLoadAtCentroidMm = MaybeNumber(json, "alongLoadAtCentroidMm", peak.alongLoadAtCentroidMm);
  peak.hasPeak = true;
  displacement = std::move(peak);
}

// Demands at least one case, so a study of a single load has to list it here as well. A case
// without a load object is kept with hasLoad false, but one whose load lacks askedForceN is
// refused.
bool ReadCases(const QJsonObject& object, StudyRecord& record, QString& why) {
  for (const QJsonValue& element : ArrayIn(object, "cases")) {
    const QJsonObject json = element.toObject();
    StudyCaseRow row;
    row.name = RecordFields::Text(json, "name");
    // whole carries the outcome from step to step: name, then force, then peak stress. A missing
    // name or force skips the block that reads the results, and all three gaps end at the one
    // refusal below.
    bool whole = !row.name.isEmpty();
    if (whole && IsObject(json, "load")) {
      const QJsonObject load = ObjectIn(json, "load");
      row.load.nodeCount = RecordFields::Int(load, "nodeCount");
      whole = RecordFields::Vec3(load, "askedForceN", row.load.askedForceN);
      row.hasLoad = whole;
    }
    if (whole) {
      RecordFields::Vec3(json, "reactionForceN", row.reactionForceN);
      row.equilibriumOffN = RecordFields::Num(json, "equilibriumOffN");
      row.displacement.alongLoadMeanMm = RecordFields::Num(ObjectIn(json, "displacement"), "alongLoadMeanMm");
      const QJsonObject stress = ObjectIn(json, "stress");
      whole = MaybeNumber(stress, "vonMisesMaxMPa", row.stress.vonMisesMaxMPa);
      row.stress.hasPeakAtMm = RecordFields::Vec3(stress, "peakAtMm", row.stress.peakAtMm);
    }
    if (!whole) return Refuse(why, QStringLiteral("complete load case: one of them has no name or no load"));
    record.cases << row;
  }
  if (record.cases.isEmpty()) return Refuse(why, QStringLiteral("load cases list"));
  return true;
}

}  // namespace

// Runs the readers in a fixed order, so why describes the first gap in that order. On false the
// record holds what was read up to there; on success why is not written.
bool ReadStudyRecord(const QJsonObject& object, StudyRecord& record, QString& why) {
  // Several lists in the record are appended to, so rows from an earlier read would otherwise stay
  // in front of the new ones.
  record = StudyRecord();

  record.name = RecordFields::Text(object, "name");
  if (record.name.isEmpty()) return Refuse(why, QStringLiteral("name"));
  record.engine = RecordFields::Text(object, "engine");
  if (record.engine.isEmpty()) return Refuse(why, QStringLiteral("engine"));
  record.specSha256 = RecordFields::Text(object, "specSha256");
  record.recordedAt = RecordFields::Text(object, "recordedAt");
  const QJsonObject of = ObjectIn(object, "of");
  record.of.path = RecordFields::Text(of, "path");
  record.of.sha256 = RecordFields::Text(of, "sha256");
  const QJsonObject versions = ObjectIn(ObjectIn(object, "ranOn"), "versions");
  record.ranOn.ccx = RecordFields::Text(versions, "ccx");
  record.ranOn.gmsh = RecordFields::Text(versions, "gmsh");
  if (record.of.path.isEmpty()) return Refuse(why, QStringLiteral("part it was a study of"));

  // This block is optional although the materials list after it is not. hasModulus needs modulus
  // and ratio together; the && leaves the ratio unread when the modulus is missing.
  if (IsObject(object, "material")) {
    const QJsonObject material = ObjectIn(object, "material");
    record.material.hasModulus =
        MaybeNumber(material, "youngsModulusMPa", record.material.youngsModulusMPa) &&
        MaybeNumber(material, "poissonsRatio", record.material.poissonsRatio);
    record.material.name = RecordFields::Text(material, "name");
    record.material.hasYield = MaybeNumber(material, "yieldMPa", record.material.yieldMPa);
  }

  if (!ReadMaterials(object, record, why)) return false;

  const QJsonObject mesh = ObjectIn(object, "mesh");
  // Empty covers an absent block, one of the wrong type and {}. Inside the block only sizeMm is
  // required; the counts are read without a check.
  if (mesh.isEmpty()) return Refuse(why, QStringLiteral("mesh block"));
  record.mesh.nodes = RecordFields::Int(mesh, "nodes");
  record.mesh.elements = RecordFields::Int(mesh, "elements");
  record.mesh.elementType = RecordFields::Text(mesh, "elementType");
  if (!MaybeNumber(mesh, "sizeMm", record.mesh.sizeMm))
    return Refuse(why, QStringLiteral("element size the mesh was made at"));
  record.mesh.order = RecordFields::Int(mesh, "order");
  record.mesh.bodies = RecordFields::Int(mesh, "bodies");
  record.mesh.fragmented = RecordFields::Bool(mesh, "fragmented");

  const QJsonObject restraint = ObjectIn(object, "restraint");
  record.restraint.nodeCount = RecordFields::Int(restraint, "nodeCount");
  for (const QJsonValue& element : ArrayIn(restraint, "regions")) {
    const QJsonObject json = element.toObject();
    StudyRestraintRegion region;
    region.nodeCount = RecordFields::Int(json, "nodeCount");
    region.holds = RecordFields::Sentences(json, "holds");
    region.kind = RecordFields::Text(json, "kind");
    region.hasAtMm = RecordFields::Vec3(json, "atMm", region.atMm);
    region.named = NamedFacesKept(json);
    record.restraint.regions << region;
  }

  if (!ReadLoad(object, record, why)) return false;

  record.hasReactionMomentNmm = RecordFields::Vec3(object, "reactionMomentNmm", record.reactionMomentNmm);
  record.momentEquilibriumOffNmm = RecordFields::Num(object, "momentEquilibriumOffNmm");

  // Both load readers have to run before the test that follows, which looks at the flags they set.
  if (!ReadBodyLoads(object, record, why)) return false;
  // A study asking for natural modes only is the one kind with nothing pushing the part.
  if (!record.hasLoad && !record.hasBodyLoads && !IsObject(object, "modal"))
    return Refuse(why, QStringLiteral("load that was applied and no body load either"));

  record.hasReactionForceN = RecordFields::Vec3(object, "reactionForceN", record.reactionForceN);
  record.equilibriumOffN = RecordFields::Num(object, "equilibriumOffN");

  // A solved of false is accepted and stored; only a record that does not state it is refused.
  if (!MaybeBool(object, "solved", record.solved)) return Refuse(why, QStringLiteral("solved flag"));

  const QJsonObject displacement = ObjectIn(object, "displacement");
  record.displacement.hasAlongLoadMeanMm =
      MaybeNumber(displacement, "alongLoadMeanMm", record.displacement.alongLoadMeanMm);
  // The mean along the load is demanded only when there is a load to give a direction. hasLoad
  // comes from ReadLoad, which therefore has to run earlier.
  if (record.hasLoad && !record.displacement.hasAlongLoadMeanMm)
    return Refuse(why, QStringLiteral("displacement along the load"));
  ReadDisplacement(displacement, record);

  const QJsonObject stress = ObjectIn(object, "stress");
  // Required whatever kind of study it was, a modal one included; the position, the factor of
  // safety and the governing text are optional.
  if (!MaybeNumber(stress, "vonMisesMaxMPa", record.stress.vonMisesMaxMPa))
    return Refuse(why, QStringLiteral("peak von Mises stress"));
  record.stress.hasPeakAtMm = RecordFields::Vec3(stress, "peakAtMm", record.stress.peakAtMm);
  record.stress.hasFactorOfSafety = MaybeNumber(stress, "factorOfSafety", record.stress.factorOfSafety);
  record.stress.governedBy = RecordFields::Text(stress, "governedBy");

  if (!ReadCases(object, record, why)) return false;

  // Envelope and convergence have no required member, so the flag is set as soon as the object
  // exists.
  if (IsObject(object, "envelope")) {
    const QJsonObject envelope = ObjectIn(object, "envelope");
    record.hasEnvelope = true;
    record.envelope.cases = RecordFields::Int(envelope, "cases");
    record.envelope.worstCase = RecordFields::Text(envelope, "worstCase");
    record.envelope.vonMisesMeanMPa = RecordFields::Num(envelope, "vonMisesMeanMPa");
  }
  if (IsObject(object, "convergence")) {
    const QJsonObject convergence = ObjectIn(object, "convergence");
    record.hasConvergence = true;
    record.convergence.record = RecordFields::Text(convergence, "record");
    record.convergence.meshes = RecordFields::Int(convergence, "meshes");
    record.convergence.peak = RecordFields::Text(convergence, "peak");
    record.convergence.singular = RecordFields::Bool(convergence, "singular");
  }

  using Analysis = bool (*)(const QJsonObject&, StudyRecord&, QString&);
  // The seven readers share one signature, so a table of key and function pointer is enough to run
  // them. An absent block is skipped, while one that is there must be whole or the entire record
  // is refused. The order of the rows sets which bad block is reported first.
  const std::pair<const char*, Analysis> analyses[] = {
      {"buckling", ReadBuckling}, {"modal", ReadModal},   {"contact", ReadContact}, {"fatigue", ReadFatigue},
      {"harmonic", ReadHarmonic}, {"vessel", ReadVessel}, {"plastic", ReadPlastic}};
  for (const auto& [key, read] : analyses)
    if (IsObject(object, key) && !read(ObjectIn(object, key), record, why)) return false;

  record.hasField = RecordFields::MaybeText(object, "field", record.field);
  record.askedFor = RecordFields::Sentences(object, "askedFor");
  record.mismatches = RecordFields::Sentences(object, "mismatches");

  // Comes after the last refusal, so the two lists are filled only for a record that was accepted.
  ListUnread(object, record);
  return true;
}
