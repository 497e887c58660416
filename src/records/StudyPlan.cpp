/*
 * Builds the JSON spec of a stress study from a filled-in StudyPlan and says, in one sentence, why
 * a plan cannot be written. ToJson does not call WhyItCannotBeWritten, so a caller has to ask for
 * the reason first and write only on an empty answer. Both rely on ModalOnly, which decides
 * whether the spec gets a load at all and whether the load checks apply. Blocks for optional
 * analyses are added only when their flag or count is on, so a key that is absent means the
 * analysis was not asked for.
 */
#include "records/StudyPlan.h"

#include "records/StudyMaterials.h"

#include <QSet>

namespace {

// NaN is not zero here: a component nobody could read is not "no force".
bool AllZero(const StudyVector& v) {
  return v[0] == 0 && v[1] == 0 && v[2] == 0;
}

QJsonArray PairOut(double first, double second) {
  return QJsonArray{first, second};
}

// Restraint and load pick their nodes alike: one face wins over a list, a list over
// the plane.
QJsonObject FaceBlock(const QString& face, const QStringList& faces, const StudyVector& atMm,
                      const StudyVector& normal, double toleranceMm) {
  QJsonObject block;
  if (!face.isEmpty()) {
    block[QStringLiteral("kind")] = QStringLiteral("face");
    block[QStringLiteral("faces")] = QJsonArray{face};
  } else if (!faces.isEmpty()) {
    block[QStringLiteral("kind")] = QStringLiteral("face");
    block[QStringLiteral("faces")] = QJsonArray::fromStringList(faces);
  } else {
    block[QStringLiteral("atMm")] = TripleOut(atMm);
    block[QStringLiteral("normal")] = TripleOut(normal);
    block[QStringLiteral("toleranceMm")] = toleranceMm;
  }
  return block;
}

// Applies the same precedence as FaceBlock, so that the overlap check compares the faces that are
// really written. Empty when the plane is used.
QStringList FacesOf(const QString& face, const QStringList& faces) {
  return face.isEmpty() ? faces : QStringList{face};
}

}  // namespace

QJsonArray TripleOut(const StudyVector& xyz) {
  return QJsonArray{xyz[0], xyz[1], xyz[2]};
}

// Starts from the mode count and then looks for a push; the first one found ends it with false.
// With 6 modes, no gravity, pressure or moment and one case of 0, 0, 0 it is true; changing that
// force to 0, 0, -10 makes it false.
bool StudyPlan::ModalOnly() const {
  if (modalModes < 1) return false;
  if (gMs2 > 0) return false;
  // The pressure counts only for a pressure load, so a figure left over from another choice does
  // not turn a modal study into a loaded one. NaN is not equal to 0 and counts as a load.
  if (loadKind == QLatin1String("pressure") && !(pressureMPa == 0)) return false;
  if (!AllZero(momentNmm)) return false;
  for (const StudyLoadCase& loadCase : loadCases)
    if (!AllZero(loadCase.forceN)) return false;
  return true;
}

QJsonObject StudyPlan::ToJson() const {
  QJsonObject material;
  const QString trimmedName = materialName.trimmed();
  // With a card its name stands for the material, and the modulus, ratio, yield and density held
  // here stay out of the spec. materialFromCard with a blank name falls back to those figures.
  if (materialFromCard && !trimmedName.isEmpty()) {
    material[QStringLiteral("name")] = trimmedName;
  } else {
    material[QStringLiteral("youngsModulusMPa")] = youngsModulusMPa;
    material[QStringLiteral("poissonsRatio")] = poissonsRatio;
    if (!trimmedName.isEmpty()) material[QStringLiteral("name")] = trimmedName;
    // Zero stands for a figure not given, so the key is left out instead of stating a yield of 0.
    if (yieldMPa > 0) material[QStringLiteral("yieldMPa")] = yieldMPa;
    if (densityKgM3 > 0) material[QStringLiteral("densityKgM3")] = densityKgM3;
  }
  if (fatigue) {
    if (ultimateTensileMPa > 0 && !materialFromCard)
      material[QStringLiteral("ultimateTensileMPa")] = ultimateTensileMPa;
    if (enduranceLimitMPa > 0) material[QStringLiteral("enduranceLimitMPa")] = enduranceLimitMPa;
    if (snCurve)
      material[QStringLiteral("snMPa")] =
          QJsonArray{PairOut(snCycles[0], snStressMPa[0]), PairOut(snCycles[1], snStressMPa[1])};
  }

  QJsonObject spec;
  spec[QStringLiteral("name")] = name;
  spec[QStringLiteral("of")] = of;
  // When materials is not empty the object built above is not written, fatigue figures included;
  // WhyItCannotBeWritten refuses a plan that would lose typed ones.
  WriteStudyMaterials(spec, material, materials);

  QJsonObject restraint =
      FaceBlock(restraintFace, restraintFaces, restraintAtMm, restraintNormal, restraintToleranceMm);
  if (!holds.isEmpty()) restraint[QStringLiteral("holds")] = QJsonArray::fromStringList(holds);
  if (about)
    restraint[QStringLiteral("about")] = QJsonObject{{QStringLiteral("atMm"), TripleOut(aboutAtMm)},
                                                     {QStringLiteral("axis"), TripleOut(aboutAxis)}};
  spec[QStringLiteral("restraint")] = restraint;

  if (!ModalOnly()) {
    const QJsonObject faces = FaceBlock(loadFace, loadFaces, loadAtMm, loadNormal, loadToleranceMm);
    // One case goes out as "load" without its name; another count becomes "loadCases", where the
    // name is written. Pressure and coupling exist only in the single form, which is why
    // WhyItCannotBeWritten holds them to one case.
    if (loadCases.size() == 1) {
      QJsonObject load = faces;
      if (loadKind == QLatin1String("pressure")) {
        load[QStringLiteral("pressureMPa")] = pressureMPa;
      } else {
        load[QStringLiteral("forceN")] = TripleOut(loadCases.first().forceN);
        if (loadKind == QLatin1String("coupling")) {
          load[QStringLiteral("momentNmm")] = TripleOut(momentNmm);
          load[QStringLiteral("coupling")] = QJsonObject{{QStringLiteral("refMm"), TripleOut(refMm)}};
        }
      }
      spec[QStringLiteral("load")] = load;
    } else {
      QJsonArray cases;
      for (const StudyLoadCase& loadCase : loadCases) {
        QJsonObject entry{{QStringLiteral("name"), loadCase.name}};
        for (auto it = faces.begin(); it != faces.end(); ++it) entry[it.key()] = it.value();
        entry[QStringLiteral("forceN")] = TripleOut(loadCase.forceN);
        cases.append(entry);
      }
      spec[QStringLiteral("loadCases")] = cases;
    }
  }

  spec[QStringLiteral("meshSizeMm")] = meshSizeMm;
  spec[QStringLiteral("elementOrder")] = elementOrder;
  if (convergence) {
    QJsonObject series;
    // Explicit sizes win over a mesh count and ratio, and only one of the two forms is written.
    if (!sizesMm.isEmpty()) {
      QJsonArray sizes;
      for (double size : sizesMm) sizes.append(size);
      series[QStringLiteral("sizesMm")] = sizes;
    } else {
      series[QStringLiteral("meshes")] = meshes;
      series[QStringLiteral("refineBy")] = refineBy;
    }
    series[QStringLiteral("settledWithin")] = settledWithin;
    series[QStringLiteral("budgetSeconds")] = budgetSeconds;
    spec[QStringLiteral("convergence")] = series;
  }
  if (bucklingModes > 0)
    spec[QStringLiteral("buckling")] = QJsonObject{{QStringLiteral("modes"), bucklingModes}};
  if (modalModes > 0) spec[QStringLiteral("modal")] = QJsonObject{{QStringLiteral("modes"), modalModes}};
  if (harmonic)
    spec[QStringLiteral("harmonic")] = QJsonObject{{QStringLiteral("fromHz"), fromHz},
                                                   {QStringLiteral("toHz"), toHz},
                                                   {QStringLiteral("stepHz"), stepHz},
                                                   {QStringLiteral("dampingRatio"), dampingRatio},
                                                   {QStringLiteral("forceN"), TripleOut(harmonicForceN)}};
  if (fatigue) {
    QJsonObject block{{QStringLiteral("loading"), loading}};
    // R goes out for "ratio" alone, so a stressRatioR left over under another loading stays out of
    // the spec.
    if (loading == QLatin1String("ratio")) block[QStringLiteral("stressRatioR")] = stressRatioR;
    block[QStringLiteral("cycles")] = cycles;
    spec[QStringLiteral("fatigue")] = block;
  }
  if (plastic) {
    QJsonObject block;
    // Each key is left out when it is not set, so the block can be an empty object, and it is
    // still written.
    if (!curve.isEmpty()) {
      QJsonArray points;
      for (const auto& point : curve) points.append(PairOut(point[0], point[1]));
      block[QStringLiteral("curve")] = points;
    }
    if (nlgeom) block[QStringLiteral("nlgeom")] = true;
    if (mostIncrements > 0)
      block[QStringLiteral("increments")] = QJsonObject{{QStringLiteral("most"), mostIncrements}};
    spec[QStringLiteral("plastic")] = block;
  }
  if (vessel)
    spec[QStringLiteral("vessel")] = QJsonObject{{QStringLiteral("insideRadiusMm"), insideRadiusMm},
                                                 {QStringLiteral("wallThicknessMm"), wallThicknessMm},
                                                 {QStringLiteral("pressureMPa"), vesselPressureMPa},
                                                 {QStringLiteral("ends"), ends}};
  if (gMs2 > 0)
    spec[QStringLiteral("gravity")] =
        QJsonObject{{QStringLiteral("gMs2"), gMs2}, {QStringLiteral("dirMm"), TripleOut(dirMm)}};
  return spec;
}

QString StudyPlan::WhyItCannotBeWritten() const {
  if (of.isEmpty()) return QStringLiteral("no part is selected, so there is nothing to study");
  if (name.isEmpty()) return QStringLiteral("the study has no name, and the record files are named after it");
  for (const BodyMaterial& body : materials) {
    if (!body.hasInside) return QStringLiteral("%1 has no point inside it to name it by").arg(body.name);
    if (body.card.trimmed().isEmpty()) return QStringLiteral("%1 has no material").arg(body.name);
  }
  if (loadCases.isEmpty()) return QStringLiteral("the study names no load at all");
  if (plastic && !plasticRefusal.isEmpty()) return plasticRefusal;
  // A part of several bodies names only a card per body, so fatigue figures typed
  // here have nowhere to go in the spec; asking for a figure from inputs the engine
  // never sees would be a silent loss.
  if (fatigue && !materials.isEmpty() &&
      (enduranceLimitMPa > 0 || snCurve || (ultimateTensileMPa > 0 && !materialFromCard)))
    return QStringLiteral(
        "the fatigue figures typed here would not reach the engine for a part of several bodies; clear them "
        "or study "
        "one body");
  // The checks below are about a load, so a modal study stops here. The test for an empty load
  // list comes earlier and still applies, so even such a plan needs a case, with zero force.
  if (ModalOnly()) return QString();

  // Only named faces are compared: when either side uses the plane its list is empty and nothing
  // can clash.
  const QStringList restrained = FacesOf(restraintFace, restraintFaces);
  const QSet<QString> held(restrained.begin(), restrained.end());
  for (const QString& face : FacesOf(loadFace, loadFaces))
    if (held.contains(face))
      return QStringLiteral(
          "the Fixed Support and the load are on the same face, so every loaded node is held; pick another "
          "face for "
          "one of them");

  const bool pressure = loadKind == QLatin1String("pressure");
  if (pressure || loadKind == QLatin1String("coupling")) {
    if (loadCases.size() != 1)
      return QStringLiteral("a %1 is one load case here, and this study names %2")
          .arg(pressure ? QStringLiteral("pressure") : QStringLiteral("load through a coupling"),
               QString::number(loadCases.size()));
    if (pressure && pressureMPa <= 0)
      return QStringLiteral("the pressure is 0 MPa, and a study of nothing pushing is not a study");
    // A moment alone is enough for a coupling, so both vectors must be zero to refuse it.
    if (!pressure && AllZero(loadCases.first().forceN) && AllZero(momentNmm))
      return QStringLiteral(
          "the coupling carries no force and no moment, and a study of nothing pushing is not a study");
    return QString();
  }
  // ToJson would write an unknown kind as a plain force, so it is stopped here.
  if (loadKind != QLatin1String("force"))
    return QStringLiteral("the load is a %1, which this window does not write").arg(loadKind);
  for (const StudyLoadCase& loadCase : loadCases)
    if (AllZero(loadCase.forceN))
      return QStringLiteral("%1 pushes with no force at all, and a study of nothing pushing is not a study")
          .arg(loadCase.name.isEmpty() ? QStringLiteral("the load") : loadCase.name);
  // A single case may go unnamed because ToJson leaves its name out.
  if (loadCases.size() > 1)
    for (const StudyLoadCase& loadCase : loadCases)
      if (loadCase.name.trimmed().isEmpty())
        return QStringLiteral(
            "a study with several load cases names each one, because \"case 2\" is only a position in a "
            "list");
  return QString();
}
