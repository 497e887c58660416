/*
 * Writes a thermal study plan as the JSON spec of the study, and says in one sentence why a plan
 * cannot be written. ToJson sorts the boundaries into holds and films, then adds power, flux,
 * radiation, stress and transient blocks only when their figure or switch asks for them. It does
 * not check the plan itself, so a caller asks WhyItCannotBeWritten first and goes on when the
 * answer is empty. Both share one order of precedence for places, so the check looks at the same
 * faces that get written.
 */
#include "records/ThermalPlan.h"

#include "records/StudyMaterials.h"

#include <QJsonArray>

#include <cmath>

namespace {

QJsonArray ThermalPlanTriple(const std::array<double, 3>& xyz) {
  return QJsonArray{xyz[0], xyz[1], xyz[2]};
}

// One face wins over a list, a list over the plane.
void PutThermalPlace(QJsonObject& into, const QString& face, const QStringList& faces,
                     const std::array<double, 3>& atMm, const std::array<double, 3>& normal, double toleranceMm) {
  if (!face.isEmpty()) {
    // A single face is still written as a list of one, so "faces" has the same shape in both
    // cases.
    into.insert(QStringLiteral("faces"), QJsonArray{face});
  } else if (!faces.isEmpty()) {
    into.insert(QStringLiteral("faces"), QJsonArray::fromStringList(faces));
  } else {
    into.insert(QStringLiteral("atMm"), ThermalPlanTriple(atMm));
    into.insert(QStringLiteral("normal"), ThermalPlanTriple(normal));
    into.insert(QStringLiteral("toleranceMm"), toleranceMm);
  }
}

// For places kept as one ThermalPlaceOn; a boundary carries the same fields itself and uses the
// longer form.
void PutThermalPlace(QJsonObject& into, const ThermalPlaceOn& on) {
  PutThermalPlace(into, on.face, on.faces, on.atMm, on.normal, on.toleranceMm);
}

// Keeps the precedence of PutThermalPlace. A place given by its plane yields an empty list.
QStringList ThermalFacesOf(const QString& face, const QStringList& faces) {
  return face.isEmpty() ? faces : QStringList{face};
}

}  // namespace

QJsonObject ThermalPlan::ToJson() const {
  QJsonObject material;
  // A card is written by name alone; the typed figures are left out even when they are set.
  if (fromCard) {
    material.insert(QStringLiteral("name"), card.trimmed());
  } else {
    // Conductivity is written whatever its value, since WhyItCannotBeWritten is where a missing
    // one is caught.
    material.insert(QStringLiteral("conductivityWmK"), conductivityWmK);
    const std::pair<const char*, double> typed[] = {{"densityKgM3", densityKgM3},
                                                    {"specificHeatJkgK", specificHeatJkgK},
                                                    {"youngsModulusMPa", youngsModulusMPa},
                                                    {"poissonsRatio", poissonsRatio},
                                                    {"thermalExpansionPerK", thermalExpansionPerK}};
    // The other figures are optional: one that is zero, negative or NaN is left out, not written
    // as 0.
    for (const auto& [key, value] : typed)
      if (value > 0) material.insert(QLatin1String(key), value);
  }
  QJsonArray holds;
  QJsonArray films;
  for (const ThermalBoundary& boundary : boundaries) {
    // Kind 0 is a boundary not in use. Kind 1 is a held temperature, and any other kind is written
    // as a film.
    if (boundary.kind == 0) continue;
    QJsonObject entry;
    PutThermalPlace(entry, boundary.face, boundary.faces, boundary.atMm, boundary.normal, boundary.toleranceMm);
    if (boundary.kind == 1) {
      entry.insert(QStringLiteral("temperatureC"), boundary.temperatureC);
      holds.append(entry);
    } else {
      entry.insert(QStringLiteral("filmWm2K"), boundary.filmWm2K);
      entry.insert(QStringLiteral("ambientC"), boundary.ambientC);
      films.append(entry);
    }
  }
  QJsonObject spec{{QStringLiteral("name"), name}, {QStringLiteral("of"), of}};
  WriteStudyMaterials(spec, material, bodies);
  // The holds are written even when the list is empty, while films appear only when there is one.
  spec.insert(QStringLiteral("holds"), holds);
  if (!films.isEmpty()) spec.insert(QStringLiteral("films"), films);
  // A figure nobody could read is not "no power".
  if (!(powerW == 0)) {
    // NaN == 0 is false, so the negated test lets NaN in, and Qt writes it to JSON text as null. A
    // negative power is written as well.
    QJsonObject power;
    PutThermalPlace(power, powerOn);
    power.insert(QStringLiteral("powerW"), powerW);
    spec.insert(QStringLiteral("power"), power);
  }
  // Same rule as for power: only a flux of exactly 0 leaves the block out.
  if (!(fluxWm2 == 0)) {
    QJsonObject flux;
    PutThermalPlace(flux, fluxOn);
    flux.insert(QStringLiteral("fluxWm2"), fluxWm2);
    spec.insert(QStringLiteral("fluxes"), QJsonArray{flux});
  }
  // Unlike power and flux, a NaN emissivity drops the block, because NaN > 0 is false.
  if (emissivity > 0) {
    QJsonObject radiation;
    PutThermalPlace(radiation, radiationOn);
    radiation.insert(QStringLiteral("emissivity"), emissivity);
    radiation.insert(QStringLiteral("surroundC"), surroundC);
    spec.insert(QStringLiteral("radiations"), QJsonArray{radiation});
  }
  // The restraint, the stress-free temperature and the load go together: with thermalStress off, a
  // load still set in the plan is not written.
  if (thermalStress) {
    QJsonObject restraint;
    PutThermalPlace(restraint, restraintOn);
    restraint.insert(QStringLiteral("fixes"), fixes);
    spec.insert(QStringLiteral("restraints"), QJsonArray{restraint});
    spec.insert(QStringLiteral("stressFreeC"), stressFreeC);
    if (load != QLatin1String("none")) {
      QJsonObject pushed;
      PutThermalPlace(pushed, loadOn);
      // Any word other than "none" and "pressure" is written as a force.
      if (load == QLatin1String("pressure"))
        pushed.insert(QStringLiteral("pressureMPa"), pressureMPa);
      else
        pushed.insert(QStringLiteral("forceN"), ThermalPlanTriple(forceN));
      spec.insert(QStringLiteral("load"), pushed);
    }
  }
  if (transient) {
    QJsonObject timed{{QStringLiteral("seconds"), seconds},
                      {QStringLiteral("stepSeconds"), stepSeconds},
                      {QStringLiteral("initialC"), initialC}};
    // The instants are left out when empty, and are written only inside the transient block.
    if (!stressAtS.isEmpty()) {
      QJsonArray instants;
      for (double at : stressAtS) instants.append(at);
      timed.insert(QStringLiteral("stressAtS"), instants);
    }
    spec.insert(QStringLiteral("transient"), timed);
  }
  spec.insert(QStringLiteral("meshSizeMm"), meshSizeMm);
  spec.insert(QStringLiteral("elementOrder"), elementOrder);
  return spec;
}

// Returns the first reason found, in the order of the tests, or an empty string when there is
// none.
QString ThermalPlan::WhyItCannotBeWritten() const {
  if (of.isEmpty()) return QStringLiteral("no part is selected, so there is nothing to study");
  if (name.isEmpty()) return QStringLiteral("the study has no name, and the record file is named after it");
  // With bodies listed, each must have its own card, and the plan's single card or conductivity is
  // not looked at.
  if (!bodies.isEmpty()) {
    for (const BodyMaterial& body : bodies) {
      if (!body.hasInside) return QStringLiteral("%1 has no point inside it to name it by").arg(body.name);
      if (body.card.trimmed().isEmpty()) return QStringLiteral("%1 has no material").arg(body.name);
    }
  } else if (fromCard) {
    // Trimmed as in ToJson, so a card of spaces alone is refused here and not written as an empty
    // name.
    if (card.trimmed().isEmpty())
      return QStringLiteral("no material is chosen, so the study has no conductivity to work with");
  } else if (!(conductivityWmK > 0)) {
    // Written as a negation so that NaN is refused too; a test for <= 0 would let it through.
    return QStringLiteral("no conductivity is stated; pick a card that carries one or type one by hand");
  }
  // Only the first boundary has to be set; later ones may stay at kind 0 and are skipped when
  // writing.
  if (boundaries[0].kind == 0)
    return QStringLiteral("the first boundary names neither a held temperature nor a film, so nothing drives the field");
  // The reason counts only for a transient study, because the instants are not written for any
  // other.
  if (transient && !stressAtSWhyNot.isEmpty()) return stressAtSWhyNot;
  if (!(powerW == 0)) {
    // Faces are compared by name: power on "F3" and a hold on "F1" and "F3" is refused. Films do
    // not clash, and a place given by its plane has no names to compare.
    const QStringList powered = ThermalFacesOf(powerOn.face, powerOn.faces);
    for (const ThermalBoundary& boundary : boundaries) {
      if (boundary.kind != 1) continue;
      for (const QString& face : ThermalFacesOf(boundary.face, boundary.faces))
        if (powered.contains(face))
          return QStringLiteral(
              "the Heat Flow is on a face held at a Temperature, and a held temperature discards the heat put on "
              "it; pick another face for one of them");
    }
  }
  return QString();
}
