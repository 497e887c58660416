/*
 * Reads a thermal record from the engine's JSON into a ThermalRecord, then words that record for
 * the window. ReadCadThermalRecord does all of the parsing: it refuses a record that lacks a
 * required key, fills the rest leniently, and lists the keys it has no place for. The functions
 * after it take the filled record or parts of it, change nothing in it, and return text, a
 * tolerance or a verdict. They lean on the has-flags set while reading to tell a figure that was
 * not stated from a figure of 0. The balance texts share one tolerance from
 * ThermalBalanceToleranceW, so the verdict and the wording agree. Figures pass through the current
 * Figures setting, so the same record can read differently after that setting changes.
 */
#include "records/ThermalRecord.h"
#include "records/StudySentences.h"

#include "common/FigureChosen.h"
#include "common/Figures.h"
#include "common/MaterialsRecord.h"
#include "common/RecordFields.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonValue>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

using RecordFields::Bool;
using RecordFields::Int;
using RecordFields::MaybeNumber;
using RecordFields::Num;
using RecordFields::Text;

// Anything that is not an object, a missing key included, becomes an empty object. Callers can
// then go on reading nested members without a check at each level.
QJsonObject ObjectOf(const QJsonValue& value) {
  return value.isObject() ? value.toObject() : QJsonObject();
}

// Absent, null and wrongly typed members look alike here. Where presence itself matters, as for
// power, transient and stress, the caller tests the QJsonValue instead.
QJsonObject ObjectAt(const QJsonObject& object, const char* name) {
  return ObjectOf(object.value(QLatin1String(name)));
}

// A missing or wrongly typed list comes back empty, so the loops over it simply run no times.
QJsonArray ArrayAt(const QJsonObject& object, const char* name) {
  const QJsonValue value = object.value(QLatin1String(name));
  return value.isArray() ? value.toArray() : QJsonArray();
}

// A table row is [temperature, value]; a short row or one that is not an array is
// the point (0, 0), and an entry that is not a number reads 0.
void RowOf(const QJsonValue& row, double& temperature, double& value) {
  // Both outputs are cleared before the checks, so the early returns leave a defined point. For
  // example [20, "x"] gives (20, 0), while [20] gives (0, 0) because the pair is taken whole or
  // not at all.
  temperature = 0;
  value = 0;
  if (!row.isArray()) return;
  const QJsonArray pair = row.toArray();
  // Entries after the second are ignored, so a longer row still reads as its first two.
  if (pair.size() < 2) return;
  temperature = pair.at(0).isDouble() ? pair.at(0).toDouble() : 0;
  value = pair.at(1).isDouble() ? pair.at(1).toDouble() : 0;
}

// Reads one property given against temperature. A key that is not an array leaves the table not
// present and its source unread.
ThermalTable TableOf(const QJsonObject& material, const char* key, const char* sourceKey) {
  ThermalTable table;
  const QJsonValue value = material.value(QLatin1String(key));
  if (!value.isArray()) return table;
  // Set from the array alone, before its rows are read: an empty array is a present table with no
  // points. ThermalMaterialQualification goes by this flag, not by the number of points.
  table.present = true;
  for (const QJsonValue& row : value.toArray()) {
    ThermalTablePoint point;
    RowOf(row, point.temperatureC, point.value);
    // A malformed row is kept as the point (0, 0) rather than dropped, so the table has as many
    // points as the array has rows.
    table.points << point;
  }
  table.source = Text(material, sourceKey);
  return table;
}

// Joins two levels of the JSON: the properties come from the nested material, the mesh counts and
// solved temperatures from the entry itself. An entry without a material still gives a body, with
// named false.
ThermalBody BodyOf(const QJsonObject& entry) {
  ThermalBody body;
  const QJsonObject material = ObjectAt(entry, "material");
  body.materialName = Text(material, "name");
  body.named = !body.materialName.isEmpty();
  body.conductivityWmK = Num(material, "conductivityWmK");
  const QJsonValue byC = material.value(QLatin1String("conductivityByC"));
  if (byC.isArray()) {
    // As with the other tables, an empty array counts as having one, and
    // ThermalConductivityQualification words the whole record by this flag.
    body.hasConductivityByC = true;
    for (const QJsonValue& row : byC.toArray()) {
      ThermalConductivityPoint point;
      RowOf(row, point.temperatureC, point.conductivityWmK);
      body.conductivityByC << point;
    }
    body.conductivityByCSource = Text(material, "conductivityByCSource");
  }
  body.youngsModulusByC = TableOf(material, "youngsModulusByC", "youngsModulusByCSource");
  body.expansionByC = TableOf(material, "expansionByC", "expansionByCSource");
  body.yieldByC = TableOf(material, "yieldByC", "yieldByCSource");
  // The returned flag keeps an unstated density apart from a density of 0; the same holds for the
  // other has-fields below.
  body.hasDensity = MaybeNumber(material, "densityKgM3", body.densityKgM3);
  body.hasSpecificHeat = MaybeNumber(material, "specificHeatJkgK", body.specificHeatJkgK);
  body.hasInside = RecordFields::Vec3(entry, "insideMm", body.insideMm);
  body.elements = Int(entry, "elements");
  body.nodes = Int(entry, "nodes");
  body.hasVolume = MaybeNumber(entry, "volumeMm3", body.volumeMm3);
  body.minC = Num(entry, "minC");
  body.maxC = Num(entry, "maxC");
  body.hasMeanC = MaybeNumber(entry, "meanC", body.meanC);
  return body;
}

// The faces a condition names, by the engine's own names for them.
QStringList FaceRefsOf(const QJsonObject& entry) {
  QStringList refs;
  for (const QJsonValue& named : ArrayAt(entry, "named")) {
    const QString ref = Text(ObjectOf(named), "ref");
    // An entry without a ref is dropped, so the list can be shorter than the one in the JSON, or
    // empty.
    if (!ref.isEmpty()) refs << ref;
  }
  return refs;
}

// Fills the part that films, fluxes and radiations have in common; each loop in
// ReadCadThermalRecord then adds the figures of its own kind.
void FaceOf(const QJsonObject& entry, ThermalFace& face) {
  face.faceRefs = FaceRefsOf(entry);
  RecordFields::Vec3(entry, "atMm", face.atMm);
  RecordFields::Vec3(entry, "normal", face.normal);
  face.faces = Int(entry, "faces");
  face.areaMm2 = Num(entry, "areaMm2");
  // When this flag stays false the face's heat is unknown, and ThermalBalanceToleranceW leaves the
  // face out instead of counting it as 0.
  face.hasHeatInW = MaybeNumber(entry, "heatInW", face.heatInW);
  face.sharedWith = RecordFields::Sentences(entry, "sharedWith");
  face.hasMeanC = MaybeNumber(entry, "meanC", face.meanC);
}

// A whole number as such, anything else in the general form with 15 digits.
QString Plain(double value) {
  // Below 1e15 each whole double prints exactly in fixed form, so 60 gives "60" and never an
  // exponent. The finite check comes first because an infinity also equals its own truncation.
  if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 1e15)
    return QString::number(value, 'f', 0);
  // Fifteen digits hide the binary remainder of a typed decimal: 0.1 stays "0.1", where 17 digits
  // would show 0.10000000000000001.
  return QString::number(value, 'g', 15);
}

}  // namespace

// Returns false with a reason in why when the record cannot be used, and leaves why untouched on
// success. A refused record may already be partly filled, so callers must go by the return value
// or isRead and not by the fields.
bool ReadCadThermalRecord(const QJsonObject& json, ThermalRecord& record, QString& why) {
  // Clears whatever an earlier read left, since many fields below are only written when their key
  // is there.
  record = ThermalRecord();
  // These five keys are the only ones whose absence at the top level refuses the record; the
  // others are optional. The check runs before the first field is filled.
  const QStringList absent = RecordFields::Absent(json, {"name", "of", "bodies", "mesh", "temperature"});
  if (!absent.isEmpty()) {
    why = QStringLiteral("the thermal record is missing %1, which every record cadthermal.ts writes carries")
              .arg(absent.join(QStringLiteral(", ")));
    return false;
  }

  record.name = Text(json, "name");
  record.engine = Text(json, "engine");
  record.specSha256 = Text(json, "specSha256");
  record.recordedAt = Text(json, "recordedAt");
  // Read as the stress record reads it, so the page names the tools rather than listing
  // the member's key among the fields it does not show.
  QStringList ranOnNotDrawn;
  // Leftovers of ranOn are collected here and joined to notDrawn at the end, because notDrawn is
  // assigned in one go there. The key may be absent, an object, or some other shape, which is then
  // listed by its name.
  if (json.contains(QLatin1String("ranOn"))) {
    if (json.value(QLatin1String("ranOn")).isObject()) {
      const QJsonObject ranOn = ObjectAt(json, "ranOn");
      const QJsonObject versions = ObjectAt(ranOn, "versions");
      record.ranOnCcx = Text(versions, "ccx");
      record.ranOnGmsh = Text(versions, "gmsh");
      // Versions of any other shape name nothing the page can show, and are listed.
      const bool versionsRead = !ranOn.contains(QLatin1String("versions")) || ranOn.value(QLatin1String("versions")).isObject();
      // The prefixes tell a nested key from a top-level one of the same name. The first call
      // counts versions as known whatever its shape, which is why a versions that is not an object
      // has to be added by hand afterwards.
      ranOnNotDrawn << RecordFields::Extra(ranOn, {QStringLiteral("versions")}, QStringLiteral("ranOn."))
                    << RecordFields::Extra(versions, {QStringLiteral("ccx"), QStringLiteral("gmsh")},
                                           QStringLiteral("ranOn.versions."));
      if (!versionsRead) ranOnNotDrawn << QStringLiteral("ranOn.versions");
    } else {
      ranOnNotDrawn << QStringLiteral("ranOn");
    }
  }
  const QJsonObject of = ObjectAt(json, "of");
  record.ofPath = Text(of, "path");
  record.ofSha256 = Text(of, "sha256");

  // An entry that is not an object still adds a body, so positions in record.bodies match
  // positions in the JSON array.
  for (const QJsonValue& entry : ArrayAt(json, "bodies")) record.bodies << BodyOf(ObjectOf(entry));

  for (const QJsonValue& value : ArrayAt(json, "interfaces")) {
    const QJsonObject entry = ObjectOf(value);
    ThermalInterface interface;
    const QJsonArray between = ArrayAt(entry, "between");
    // Only an exact pair is taken. With any other length both body numbers keep their initial
    // values, and the interface is still added with its node count.
    if (between.size() == 2) {
      // Int reads from an object by key, not from an array, so the two entries are wrapped under
      // throwaway keys. That way they are read by the same rule as the other whole numbers.
      QJsonObject pair;
      pair.insert(QStringLiteral("a"), between.at(0));
      pair.insert(QStringLiteral("b"), between.at(1));
      interface.first = Int(pair, "a");
      interface.second = Int(pair, "b");
    }
    interface.sharedNodes = Int(entry, "sharedNodes");
    record.interfaces << interface;
  }

  const QJsonObject mesh = ObjectAt(json, "mesh");
  record.meshNodes = Int(mesh, "nodes");
  record.meshElements = Int(mesh, "elements");
  record.elementType = Text(mesh, "elementType");
  record.sizeMm = Num(mesh, "sizeMm");
  record.order = Int(mesh, "order");
  record.meshBodies = Int(mesh, "bodies");
  record.fragmented = Bool(mesh, "fragmented");
  // Must stay in step with the mesh reads above. A key read but not named here would be reported
  // as not shown, and one named but not read would vanish without a word.
  static const RecordFields::Keys meshDrawn{QStringLiteral("nodes"),       QStringLiteral("elements"),
                                            QStringLiteral("elementType"), QStringLiteral("sizeMm"),
                                            QStringLiteral("order"),       QStringLiteral("bodies"),
                                            QStringLiteral("fragmented")};
  record.meshNotDrawn = RecordFields::Extra(mesh, meshDrawn);

  // A hold is read on its own instead of through FaceOf: it carries a node count and the heat
  // leaving through it, not the area and incoming heat of the other conditions.
  for (const QJsonValue& value : ArrayAt(json, "holds")) {
    const QJsonObject entry = ObjectOf(value);
    ThermalHold hold;
    hold.faceRefs = FaceRefsOf(entry);
    hold.hasAt = RecordFields::Vec3(entry, "atMm", hold.atMm);
    RecordFields::Vec3(entry, "normal", hold.normal);
    hold.temperatureC = Num(entry, "temperatureC");
    hold.nodeCount = Int(entry, "nodeCount");
    hold.heatOutW = Num(entry, "heatOutW");
    record.holds << hold;
  }

  const QJsonValue power = json.value(QLatin1String("power"));
  if (power.isObject()) {
    const QJsonObject p = power.toObject();
    // Texts test this flag and not the wattage, so a source of 0 W is still named as a load, while
    // a null or absent power is not.
    record.hasPower = true;
    record.powerFaceRefs = FaceRefsOf(p);
    record.powerNodeCount = Int(p, "nodeCount");
    record.askedW = Num(p, "askedW");
    record.perNodeW = Num(p, "perNodeW");
    record.hasPowerMeanC = MaybeNumber(p, "meanC", record.powerMeanC);
  }

  for (const QJsonValue& value : ArrayAt(json, "films")) {
    const QJsonObject entry = ObjectOf(value);
    ThermalFilm film;
    FaceOf(entry, film);
    film.filmWm2K = Num(entry, "filmWm2K");
    film.ambientC = Num(entry, "ambientC");
    record.films << film;
  }
  for (const QJsonValue& value : ArrayAt(json, "fluxes")) {
    const QJsonObject entry = ObjectOf(value);
    ThermalFlux flux;
    FaceOf(entry, flux);
    flux.fluxWm2 = Num(entry, "fluxWm2");
    flux.askedW = Num(entry, "askedW");
    record.fluxes << flux;
  }
  for (const QJsonValue& value : ArrayAt(json, "radiations")) {
    const QJsonObject entry = ObjectOf(value);
    ThermalRadiation radiation;
    FaceOf(entry, radiation);
    radiation.emissivity = Num(entry, "emissivity");
    radiation.surroundC = Num(entry, "surroundC");
    record.radiations << radiation;
  }

  // A record that states no balance has none to show: it is not a balance of 0.
  record.hasBalanceOffW = MaybeNumber(json, "balanceOffW", record.balanceOffW);
  record.solved = Bool(json, "solved");
  record.mismatches = RecordFields::Sentences(json, "mismatches");

  const QJsonObject temperature = ObjectAt(json, "temperature");
  // A reference, so the reads below write straight into the record.
  ThermalField& field = record.temperature;
  field.peakC = Num(temperature, "peakC");
  field.minC = Num(temperature, "minC");
  field.hasMeanC = MaybeNumber(temperature, "meanC", field.meanC);
  field.peakIsHeld = Bool(temperature, "peakIsHeld");
  field.peakOnPower = Bool(temperature, "peakOnPower");
  field.peakOnFilm = Bool(temperature, "peakOnFilm");
  field.peakOnFlux = Bool(temperature, "peakOnFlux");
  field.peakOnRadiation = Bool(temperature, "peakOnRadiation");
  field.peakOnInsulatedFace = Bool(temperature, "peakOnInsulatedFace");

  const QJsonValue transient = json.value(QLatin1String("transient"));
  if (transient.isObject()) {
    const QJsonObject t = transient.toObject();
    record.seconds = Num(t, "seconds");
    record.stepSeconds = Num(t, "stepSeconds");
    record.initialC = Num(t, "initialC");
    // Points gather in a local list and reach the record only once each of them has passed. A bad
    // point therefore leaves hasTransient and transientPoints unset, though the times above are
    // already written.
    QList<ThermalTransientPoint> points;
    const QJsonArray entries = ArrayAt(t, "points");
    for (qsizetype i = 0; i < entries.size(); ++i) {
      const QJsonObject entry = ObjectOf(entries.at(i));
      ThermalTransientPoint point;
      point.timeS = Num(entry, "timeS");
      // The one required member of a point: without it the whole read fails, because a default
      // peak would look like a solved temperature. The index in the message counts from 0, so a
      // faulty third point at half a second is named as point 2 (t=0.5 s).
      if (!MaybeNumber(entry, "peakC", point.peakC)) {
        why = QStringLiteral(
                  "the thermal record's transient point %1 (t=%2 s) carries no peakC, which every point "
                  "cadthermal.ts writes carries")
                  .arg(QString::number(i), QString::number(point.timeS, 'g', 6));
        return false;
      }
      point.hasMeanC = MaybeNumber(entry, "meanC", point.meanC);
      point.peakIsHeld = Bool(entry, "peakIsHeld");
      point.peakOnPower = Bool(entry, "peakOnPower");
      points << point;
    }
    // Set even when the list of points is empty. Besides choosing the transient wording, this flag
    // switches off the balance check, since ThermalBalanceToleranceW then returns 0.
    record.hasTransient = true;
    record.transientPoints = points;
  }

  record.hasField = RecordFields::MaybeText(json, "field", record.field);

  const QJsonValue stress = json.value(QLatin1String("stress"));
  if (stress.isObject()) {
    const QJsonObject s = stress.toObject();
    // Stress and its factor of safety are flagged apart, because a stress result may come without
    // a factor.
    record.hasStress = true;
    const QJsonValue fos = s.value(QLatin1String("factorOfSafetyAtTemperature"));
    if (fos.isObject()) {
      const QJsonObject f = fos.toObject();
      ThermalFactorOfSafetyAtTemperature& value = record.factorOfSafetyAtTemperature;
      record.hasFactorOfSafety = true;
      value.min = Num(f, "min");
      value.hasAt = RecordFields::Vec3(f, "atMm", value.atMm);
      value.atC = Num(f, "atC");
      value.yieldThereMPa = Num(f, "yieldThereMPa");
      value.vonMisesThereMPa = Num(f, "vonMisesThereMPa");
    }
    // The factor is the only stress member kept here, so the other keys of the object go to
    // stressNotDrawn. Like meshNotDrawn, that list is separate from the record's own notDrawn.
    static const RecordFields::Keys stressDrawn{QStringLiteral("factorOfSafetyAtTemperature")};
    record.stressNotDrawn = RecordFields::Extra(s, stressDrawn);
  }

  // A top-level material or conductivity in W/(mm K) is written by older engines
  // beside the bodies; it is known, so it is not listed, though nothing keeps it.
  static const RecordFields::Keys drawn{QStringLiteral("name"),
                                        QStringLiteral("engine"),
                                        QStringLiteral("specSha256"),
                                        QStringLiteral("recordedAt"),
                                        QStringLiteral("of"),
                                        QStringLiteral("material"),
                                        QStringLiteral("conductivityWmmK"),
                                        QStringLiteral("bodies"),
                                        QStringLiteral("interfaces"),
                                        QStringLiteral("mesh"),
                                        QStringLiteral("holds"),
                                        QStringLiteral("power"),
                                        QStringLiteral("films"),
                                        QStringLiteral("fluxes"),
                                        QStringLiteral("radiations"),
                                        QStringLiteral("balanceOffW"),
                                        QStringLiteral("solved"),
                                        QStringLiteral("mismatches"),
                                        QStringLiteral("temperature"),
                                        QStringLiteral("transient"),
                                        QStringLiteral("stress"),
                                        QStringLiteral("field"),
                                        QStringLiteral("ranOn")};
  // ranOn counts as known at the top level, so its unread members have to be added from the list
  // built earlier.
  record.notDrawn = RecordFields::Extra(json, drawn) + ranOnNotDrawn;
  // Sorting puts the prefixed ranOn names in among the top-level ones, so the list does not show
  // which of the two sources a name came from.
  std::sort(record.notDrawn.begin(), record.notDrawn.end());
  // Set as the last step, so a record refused on the way never carries it.
  record.isRead = true;
  return true;
}

namespace {

// A face as the window's choosers name it: the engine's token ends in the face's number.
QString ThermalFaceWords(const QString& token) {
  // Takes what follows the last colon and strips its leading letters: "solid:F12" gives "F12",
  // then "12", then "Face 12". If nothing is left, as with "solid:top", the whole token is shown
  // unchanged.
  const QString number = token.section(u':', -1).remove(QRegularExpression(QStringLiteral("^[A-Za-z]+")));
  return number.isEmpty() ? token : QStringLiteral("Face %1").arg(number);
}

// Joins as "A, B and C" or "A and B"; a single item comes back as it is, and an empty list gives
// an empty string.
QString ThermalAnd(const QStringList& items) {
  if (items.size() < 2) return items.join(QString());
  return QStringLiteral("%1 and %2").arg(items.mid(0, items.size() - 1).join(QStringLiteral(", ")), items.last());
}

}  // namespace

// Turns the engine's mismatch sentences into reasons a person can act on. A solved record gives an
// empty list even if it carries mismatches, while an unsolved one gives at least one reason.
QStringList ThermalWhyNotSolved(const ThermalRecord& record) {
  if (record.solved) return {};
  // Matches the engine's sentence word for word and captures the face token. If the engine words
  // it differently, the sentence is not lost: it falls through to the others and is shown nearly
  // as written.
  static const QRegularExpression gone(QStringLiteral("^the face (\\S+) is not a face of .+, so nothing was put on it$"));
  QStringList faces;
  QStringList others;
  bool emptyBoundary = false;
  for (const QString& sentence : record.mismatches) {
    const QRegularExpressionMatch match = gone.match(sentence.trimmed());
    if (match.hasMatch()) {
      const QString face = ThermalFaceWords(match.captured(1));
      // Several conditions can name the same lost face, so each face is listed once, in the order
      // first met.
      if (!faces.contains(face)) faces << face;
    } else if (sentence.trimmed() == QLatin1String("a boundary found no nodes on the faces it names")) {
      emptyBoundary = true;
    } else if (!sentence.trimmed().isEmpty()) {
      // Only made to look like a sentence, with a capital and a full stop. Indexing the first
      // character is sound because the branch is entered only for text that is not empty after
      // trimming.
      QString own = sentence.trimmed();
      own[0] = own[0].toUpper();
      if (!own.endsWith(u'.')) own += u'.';
      others << own;
    }
  }
  QStringList why;
  // Drops the folder and the last suffix only, so "plate.v2.step" is called "plate.v2".
  const QString part = QFileInfo(record.ofPath).completeBaseName();
  const QString ofPart = part.isEmpty() ? QStringLiteral("the part") : part;
  // A lost face takes precedence over an empty boundary: when both are reported only the lost face
  // is explained, as choosing it again is the remedy in either case.
  if (!faces.isEmpty()) {
    // The engine finds a face by its shape: one it cannot find was chosen on the part as
    // it was before an edit, and only choosing it again mends that.
    why << (faces.size() == 1
                ? QStringLiteral("%1 is no longer a face of %2: the part changed after it was chosen, so no boundary "
                                 "was put on it. Choose the face again, then solve.")
                      .arg(faces.first(), ofPart)
                : QStringLiteral("%1 are no longer faces of %2: the part changed after they were chosen, so no "
                                 "boundary was put on them. Choose the faces again, then solve.")
                      .arg(ThermalAnd(faces), ofPart));
  } else if (emptyBoundary) {
    why << QStringLiteral("A boundary's faces hold no node of the mesh, so it held nothing. Choose its faces again, "
                          "then solve.");
  }
  why << others;
  if (why.isEmpty()) why << QStringLiteral("The engine says the solve did not stand and gives no reason.");
  return why;
}

// The order of the tests is the rule: several flags can be true at once and the first one wins. A
// peak on a face that is both held and on a film reads as held, since that temperature was
// imposed.
QString ThermalPeakQualifier(const ThermalField& field) {
  if (field.peakIsHeld) return QStringLiteral("held, not solved for");
  // A thermal solve runs on one mesh and nothing checks its peak against a finer one, so
  // these say where the peak sits and claim nothing of how it settles.
  if (field.peakOnPower) return QStringLiteral("on the heat source face");
  if (field.peakOnFilm) return QStringLiteral("on a film face");
  if (field.peakOnFlux) return QStringLiteral("on a flux face");
  if (field.peakOnRadiation) return QStringLiteral("on a radiating face");
  if (field.peakOnInsulatedFace) return QStringLiteral("on an insulated face");
  return QStringLiteral("interior, solved for");
}

// Goes through ThermalPeakQualifier so that a moment in time and the whole field describe the same
// situation in the same words. A point carries only these two flags.
QString ThermalTransientPointQualifier(const ThermalTransientPoint& point) {
  ThermalField field;
  field.peakIsHeld = point.peakIsHeld;
  field.peakOnPower = point.peakOnPower;
  return ThermalPeakQualifier(field);
}

QString ThermalPeakValueText(const ThermalField& field) {
  // The setting's four significant figures, as the summary says the same peak (42.46 °C),
  // the figure first and then where it lies, as the stress rows read.
  return QStringLiteral("%1   %2").arg(Figure(field.peakC, QStringLiteral("C"), 4), ThermalPeakQualifier(field));
}

QString ThermalConductivityByCValueText(const QList<ThermalConductivityPoint>& points) {
  QStringList texts;
  for (const ThermalConductivityPoint& point : points)
    texts << QStringLiteral("%1: %2")
                 .arg(FigureAt(point.temperatureC, QStringLiteral("C"), 2, Figures::Zeros::Keep),
                      FigureAt(point.conductivityWmK, QStringLiteral("W/m/K"), 3, Figures::Zeros::Keep));
  return QStringLiteral("%1   source typed").arg(texts.join(QStringLiteral("; ")));
}

namespace {

// The fewest fixed places, 0 to 17, that read back as exactly this double.
int ThermalTablePlaces(double value) {
  // Tries more places until the printed text parses back to the same double: 200 needs 0, 12.5
  // needs 1 and 0.0000115 needs 7. The cap ends the search for values too small to be matched in
  // 17 places.
  int places = 0;
  while (places < 17 && QString::number(value, 'f', places).toDouble() != value) ++places;
  return places;
}

}  // namespace

// Each row is given as many places as its own value needs, so small coefficients are not rounded
// away to 0 by a fixed number of places.
QString ThermalMaterialTableValueText(const ThermalTable& table, const QString& unit) {
  QStringList texts;
  for (const ThermalTablePoint& point : table.points)
    texts << QStringLiteral("%1: %2").arg(
        FigureAt(point.temperatureC, QStringLiteral("C"), ThermalTablePlaces(point.temperatureC),
                 Figures::Zeros::Keep),
        FigureAt(point.value, unit, ThermalTablePlaces(point.value), Figures::Zeros::Keep));
  return QStringLiteral("%1   source %2")
      .arg(texts.join(QStringLiteral("; ")),
           table.source.isEmpty() ? QStringLiteral("not stated in the record") : table.source);
}

QString ThermalEmissivityValueText(double emissivity) {
  return QStringLiteral("%1 (typed)").arg(Figures::Places(emissivity, 2, Figures::Zeros::Keep));
}

QString ThermalFactorOfSafetyValueText(const ThermalFactorOfSafetyAtTemperature& value) {
  // Four places of a figure converted into another system would claim a precision the
  // record does not have (8919.8209 psi): a converted figure takes the four significant
  // digits the window's other figures take.
  const auto shown = [](double v, const QString& unit) {
    // The conversion is run only to see whether the unit changes under the current system; the
    // helpers are still handed the original value and unit.
    const Figures::Converted c = Figures::InSystem(v, unit, Figures::Now().system);
    return c.unit == unit ? FigureAt(v, unit, 4, Figures::Zeros::Keep) : FigureSignificant(v, unit);
  };
  return QStringLiteral("%1   %2 yield over %3 at %4")
      .arg(StudyFactorSaid(value.min), shown(value.yieldThereMPa, QStringLiteral("MPa")),
           shown(value.vonMisesThereMPa, QStringLiteral("MPa")), shown(value.atC, QStringLiteral("C")));
}

QString ThermalLimitsSaid(const ThermalRecord& record) {
  // The size as it was typed, as the report's and the stress study's lines write it.
  return QStringLiteral("single mesh, not checked for convergence: %1 elements at %2%3")
      .arg(Figures::Whole(record.meshElements), FigureLengthChosen(record.sizeMm),
           record.solved ? QString() : QStringLiteral("; not solved"));
}

QString ThermalModelSaid(const ThermalRecord& record) {
  return QStringLiteral("%1; %2").arg(record.engine, record.hasTransient ? QStringLiteral("transient conduction")
                                                                         : QStringLiteral("steady conduction"));
}

namespace {

QString ThermalLoadCounted(qsizetype count, const char* one, const char* many) {
  return QStringLiteral("%1 %2").arg(QString::number(count),
                                     QString::fromLatin1(count == 1 ? one : many));
}

}  // namespace

// Gives counts of the loads rather than their values, apart from the power, for example "12 W in
// on 340 nodes, 1 held temperature, 2 films". Kinds with no entry are left out, and a record with
// no load at all says "none".
QString ThermalLoadCaseSaid(const ThermalRecord& record) {
  QStringList parts;
  if (record.hasPower)
    parts << QStringLiteral("%1 in on %2 nodes")
                 .arg(FigureSignificant(record.askedW, QStringLiteral("W")),
                      Figures::Whole(record.powerNodeCount));
  if (!record.fluxes.isEmpty()) parts << ThermalLoadCounted(record.fluxes.size(), "flux", "fluxes");
  if (!record.holds.isEmpty())
    parts << ThermalLoadCounted(record.holds.size(), "held temperature", "held temperatures");
  if (!record.films.isEmpty()) parts << ThermalLoadCounted(record.films.size(), "film", "films");
  if (!record.radiations.isEmpty())
    parts << ThermalLoadCounted(record.radiations.size(), "radiation", "radiations");
  return parts.isEmpty() ? QStringLiteral("none") : parts.join(QStringLiteral(", "));
}

QString ThermalContextSaid(const ThermalRecord& record) {
  // The figures as they were typed into the study, in the person's units.
  const auto in = [](double value, const char* unit) { return FigureTyped(value, QLatin1String(unit)); };
  QStringList parts;
  for (const ThermalHold& hold : record.holds) parts << QStringLiteral("held at %1").arg(in(hold.temperatureC, "C"));
  if (record.hasPower) parts << QStringLiteral("%1 in").arg(in(record.askedW, "W"));
  for (const ThermalFilm& film : record.films)
    parts << QStringLiteral("film %1 to %2").arg(in(film.filmWm2K, "W/m2/K"), in(film.ambientC, "C"));
  for (const ThermalFlux& flux : record.fluxes)
    parts << QStringLiteral("flux %1").arg(in(flux.fluxWm2, "W/m2"));
  for (const ThermalRadiation& radiation : record.radiations)
    parts << QStringLiteral("radiating to %1").arg(in(radiation.surroundC, "C"));
  // Duplicates are judged on the shown name, not the stored one, so bodies whose cards are shown
  // alike give one entry.
  QStringList materials;
  // A card is named as the window names it, never by its file's id.
  for (const ThermalBody& body : record.bodies)
    if (!body.materialName.isEmpty() && !materials.contains(MaterialCardShown(body.materialName)))
      materials << MaterialCardShown(body.materialName);
  if (!materials.isEmpty()) parts << materials.join(QStringLiteral(", "));
  return parts.join(QStringLiteral("; "));
}

// The largest imbalance, in watts, that still counts as settled: one ten-thousandth of the largest
// heat flow in the record. A result of 0 means that no judgement is made, and callers must test
// for it before comparing.
double ThermalBalanceToleranceW(const ThermalRecord& record) {
  // A transient study stores heat, so what flows in and out need not balance.
  if (record.hasTransient) return 0;
  // A tiny start value instead of 0; with no flow recorded, the floor at the end decides the
  // result.
  double largest = 1e-12;
  if (record.hasPower) largest = std::max(largest, std::fabs(record.askedW));
  for (const ThermalHold& hold : record.holds) largest = std::max(largest, std::fabs(hold.heatOutW));
  // Magnitudes are compared because holds state heat going out and faces state heat coming in, and
  // either may be negative.
  auto faces = [&largest](const ThermalFace& face) {
    if (face.hasHeatInW) largest = std::max(largest, std::fabs(face.heatInW));
  };
  for (const ThermalFilm& film : record.films) faces(film);
  for (const ThermalFlux& flux : record.fluxes) faces(flux);
  for (const ThermalRadiation& radiation : record.radiations) faces(radiation);
  // With 10.12 W as the largest flow this gives 0.001012 W. The 1e-9 floor takes over when the
  // largest flow is below 0.00001 W, and keeps the result above 0 for a steady record.
  return std::max(largest * 1e-4, 1e-9);
}

// False when there is nothing to judge: no balance stated, a transient study, or a figure that is
// not finite. An error exactly equal to the tolerance counts as out, which matches the strict
// comparison in ThermalBalanceSaid.
bool ThermalOutOfBalance(const ThermalRecord& record) {
  const double tolerance = ThermalBalanceToleranceW(record);
  return record.hasBalanceOffW && tolerance > 0 && std::isfinite(record.balanceOffW) &&
         !(std::fabs(record.balanceOffW) < tolerance);
}

namespace {

// The places a balance is written to: the loads' figures' own, or a tenth of the tolerance
// where that is finer; the preferred decimals, when set, win.
int ThermalBalancePlaces(double tolerance) {
  const Figures::Setting& now = Figures::Now();
  if (now.decimals >= 0) return now.decimals;
  const int places = 3 + Figures::InSystem(0, QStringLiteral("W"), now.system).extraPlaces;
  // For a tolerance of 0.001012 the logarithm is about -2.99, its floor -3, and the result 4
  // places, enough to show a tenth of the tolerance's leading digit. For 0.5 it gives 2, so the
  // loads' own 3 or more places win.
  if (tolerance > 0 && std::isfinite(tolerance)) return std::max(places, 1 - int(std::floor(std::log10(tolerance))));
  return places;
}

// Adds the unit word when there is one, and otherwise leaves the bare number without a trailing
// space.
QString ThermalWatts(const QString& number) {
  const QString unit = Figures::UnitWord(QStringLiteral("W"));
  return unit.isEmpty() ? number : QStringLiteral("%1 %2").arg(number, unit);
}

QString ThermalWattsFour(double w) {
  return ThermalWatts(Figures::TrimZeros(Figures::Significant(Figures::InSystem(w, QStringLiteral("W"),
                                                                                Figures::Now().system).value,
                                                              4)));
}

}  // namespace

// The sign is dropped, so the text tells how far apart in and out are, not which is larger. An
// error below the tolerance is written to fixed places, one at or above it to four significant
// digits; a finite transient error has a tolerance of 0 and so takes the four digits.
QString ThermalBalanceOffSaid(const ThermalRecord& record) {
  const double tolerance = ThermalBalanceToleranceW(record);
  const double off = std::fabs(record.balanceOffW);
  if (!(tolerance > 0) && Figures::Now().decimals < 0) return ThermalWattsFour(off);
  // Beyond its tolerance the error is said to the figures its allowance is said to: at a
  // tenth of the tolerance's places, 0.00102 W read "0.001 W, more than the 0.001012 W allowed".
  if (off >= tolerance) return ThermalWattsFour(off);
  const double shown = Figures::InSystem(off, QStringLiteral("W"), Figures::Now().system).value;
  return ThermalWatts(Figures::Places(shown, ThermalBalancePlaces(tolerance), Figures::Zeros::Trim));
}

QString ThermalBalanceAllowedSaid(const ThermalRecord& record) {
  return ThermalWattsFour(ThermalBalanceToleranceW(record));
}

// Gives one of four wordings, or an empty string when no balance was stated. Without a judgement,
// as for a transient study, it states the difference alone and mentions no allowance.
QString ThermalBalanceSaid(const ThermalRecord& record) {
  if (!record.hasBalanceOffW) return QString();
  const double tolerance = ThermalBalanceToleranceW(record);
  const bool judged = tolerance > 0 && std::isfinite(record.balanceOffW);
  const QString off = ThermalBalanceOffSaid(record);
  if (!judged) return QStringLiteral("in and out differ by %1").arg(off);
  const QString allowed = ThermalBalanceAllowedSaid(record);
  const bool within = std::fabs(record.balanceOffW) < tolerance;
  // An error the places make nought is said as an error within its tolerance, never as a
  // bare "0 W" that reads as if no heat flowed; the tolerance beside it says how near.
  const QString nought = ThermalWatts(QStringLiteral("0"));
  // Compares finished texts, so it depends on ThermalBalanceOffSaid trimming zeros and on both
  // sides taking their unit from ThermalWatts. With 0.001012 W allowed and 4 places, an error of
  // 0.00001 W rounds to nought and lands here, while 0.0005 W takes the next line.
  if (within && off == nought) return QStringLiteral("%1 within tolerance (%2 allowed)").arg(nought, allowed);
  if (within) return QStringLiteral("in and out differ by %1, within the %2 allowed").arg(off, allowed);
  return QStringLiteral("in and out differ by %1, more than the %2 allowed").arg(off, allowed);
}

// Empty unless the engine calls the solve good and the balance is still out. An unsolved record is
// left to ThermalWhyNotSolved, and a transient one never gets this text.
QString ThermalNotSettledSaid(const ThermalRecord& record) {
  if (!record.solved || !ThermalOutOfBalance(record)) return QString();
  return QStringLiteral("Not settled: heat in and out differ by %1").arg(ThermalBalanceOffSaid(record));
}

// Does no check of its own and words the imbalance as a fact, so it belongs only beside a
// ThermalNotSettledSaid that is not empty.
QString ThermalNotSettledWhy(const ThermalRecord& record) {
  return QStringLiteral("Heat in and out differ by more than the %1 allowed, so these temperatures are not a "
                        "settled solution.")
      .arg(ThermalBalanceAllowedSaid(record));
}

QString ThermalMeltingValue() {
  return QStringLiteral("not checked");
}

// The cards of the library carry no melting point at all: the line says so of the
// library, not of the part's material, in the words of the list a person picks a
// material from.
QString ThermalMeltingReason() {
  return QStringLiteral(
      "no material in the library gives a melting point, so no solved temperature is compared against one; this "
      "does not say that the part stays below its melting point");
}

// One body with a table is enough to change the text for the whole record, so the first one found
// ends the search.
QString ThermalConductivityQualification(const ThermalRecord& record) {
  for (const ThermalBody& body : record.bodies)
    if (body.hasConductivityByC)
      return QStringLiteral(
          "a conductivity typed against temperature on at least one body, not read off a material card; the "
          "cards give one value each");
  return QStringLiteral(
      "one constant conductivity per body: it does not change with temperature, so a metal that conducts "
      "differently when hot is not modelled");
}

QString ThermalMaterialQualification(const ThermalRecord& record) {
  // Gathered over all the bodies: the tables named in the text may belong to different bodies,
  // which is why it says "at least one body".
  bool modulus = false;
  bool expansion = false;
  bool yield = false;
  for (const ThermalBody& body : record.bodies) {
    modulus = modulus || body.youngsModulusByC.present;
    expansion = expansion || body.expansionByC.present;
    yield = yield || body.yieldByC.present;
  }
  QStringList names;
  if (modulus) names << QStringLiteral("modulus");
  if (expansion) names << QStringLiteral("expansion");
  if (yield) names << QStringLiteral("yield");
  if (names.isEmpty())
    return QStringLiteral(
        "one constant stiffness and one constant expansion per body, and no yield strength compared; a metal "
        "that softens when hot is not modelled");
  QString text =
      QStringLiteral("a %1 table typed against temperature on at least one body, not read off a material card; ")
          .arg(names.join(QStringLiteral(" and "))) +
      QStringLiteral(
          "between two rows the value is linear in temperature, and outside the table it keeps the end row's "
          "value");
  // Added only with an expansion table, because such values are easily misread as local slopes. A
  // mean coefficient of 12e-6 per K at 120 C with a reference of 20 C means a strain of 12e-6 x
  // 100 = 0.0012.
  if (expansion)
    text += QStringLiteral(
        "; each expansion value is the mean coefficient from the reference temperature, so the strain is "
        "alpha(T) (T - T_ref), not the sum of alpha over the rise");
  return text;
}

// Chosen by whether the record carries a factor of safety, so this text agrees with whether
// ThermalFactorOfSafetyValueText has a figure to show.
QString ThermalYieldQualification(const ThermalRecord& record) {
  if (record.hasFactorOfSafety)
    return QStringLiteral(
        "compared at each node's own temperature, not once for the whole part; a node's von Mises stress is the "
        "largest of the elements around it, so the figure errs on the safe side");
  return QStringLiteral(
      "not compared; no material gives a yield strength against temperature, so the stress is reported and not "
      "divided by a strength");
}

QString ThermalTransientQualification(const ThermalRecord& record) {
  if (!record.hasTransient)
    return QStringLiteral(
        "steady state only: the temperatures once they have settled, with no heating-up time and no heat stored "
        "in the part");
  // The step count is the number of points read from the record, not the duration divided by the
  // step. Plain writes the times as they were typed, such as "60" or "0.5".
  return QStringLiteral(
             "solved to %1 s in %2 fixed %3 s steps from %4 C; no radiation in time, no phase change and no "
             "time-varying boundary")
      .arg(Plain(record.seconds), QString::number(record.transientPoints.size()), Plain(record.stepSeconds),
           Plain(record.initialC));
}
