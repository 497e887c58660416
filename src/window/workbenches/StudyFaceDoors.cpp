/*
 * Decides whether a picked face can be given to a study, and words the answer for the person. One
 * function returns the first obstacle in the way, or an empty string when a picked face can go
 * through. Another turns picked numbers into faces and checks them against the kind of support.
 * The rest make titles, labels and sentences from role, task and face values. Nothing is kept
 * between calls: results rest on the arguments and on constant tables.
 */
#include "window/workbenches/StudyFaceDoors.h"

#include "common/Figures.h"
#include "partfacts/FaceWords.h"

#include <cmath>

// The order of the tests is the order of precedence, so with several obstacles at once the person
// is told of the earliest one.
QString FaceDoorSaid(const FaceDoorFacts& facts) {
  if (!facts.engineFound) return QStringLiteral("the Kesk command line is not beside this window");
  if (!facts.panel) return facts.panelMissing;
  if (!facts.sessionAlive) {
    // Said on the info line whole: no word of the window's inner workings in it.
    return facts.sessionEnded.isEmpty()
               ? QStringLiteral("no part is open for editing in this window, so there are no faces to pick for the study")
               : facts.sessionEnded;
  }
  if (facts.exportRunning) return QStringLiteral("an export of this part is running");
  // Face numbers count from 1, so 0 or less means no face is picked and falls through to
  // noFaceReason.
  if (facts.pickedFace >= 1) {
    if (facts.faceToken.isEmpty()) {
      return QStringLiteral(
                 "the faces of this part are still being read, so face %1 cannot be given to the study yet; pick it "
                 "again in a moment")
          .arg(facts.pickedFace);
    }
    if (facts.solveRunning) return QStringLiteral("a study is running, and its setup is not changed under it");
    return QString();
  }
  return facts.noFaceReason;
}

// An unknown role gives an empty string. The role keys match those in ThermalTakenSentence, so a
// new role needs a row in both tables.
QString ThermalRoleTitle(const QString& role) {
  static const QList<QPair<QString, QString>> kThermalRoleTitles{
      {QStringLiteral("hold"), QStringLiteral("Temperature")},
      {QStringLiteral("film"), QStringLiteral("Convection")},
      {QStringLiteral("power"), QStringLiteral("Heat Flow")},
      {QStringLiteral("flux"), QStringLiteral("Heat Flux")},
      {QStringLiteral("radiate"), QStringLiteral("Radiation")}};
  for (const auto& [name, title] : kThermalRoleTitles)
    if (name == role) return title;
  return QString();
}

// Empty when the role is unknown or no face is given.
QString ThermalTakenSentence(const QString& role, const QList<PartSubshape>& faces) {
  // What the faces now do, said of one face and of several.
  struct Taken {
    const char* role;
    const char* one;
    const char* several;
  };
  static const Taken kThermalTaken[5] = {{"hold", "held at the temperature", "held at the temperature"},
                                         {"film", "cooled by convection", "cooled by convection"},
                                         {"power", "takes the heat flow", "take the heat flow"},
                                         {"flux", "takes the heat flux", "take the heat flux"},
                                         {"radiate", "radiates heat", "radiate heat"}};
  const Taken* taken = nullptr;
  for (const Taken& each : kThermalTaken)
    if (role == QLatin1String(each.role)) taken = &each;
  if (!taken || faces.isEmpty()) return QString();
  if (faces.size() > 1) {
    QList<int> numbers;
    for (const PartSubshape& face : faces) numbers << face.index;
    return QStringLiteral("%1 %2").arg(FacesWords(numbers), QLatin1String(taken->several));
  }
  // One face reads with what it is, its kind a word of the sentence ("plane").
  const PartSubshape& face = faces.first();
  QString kind = face.geometry;
  // The second letter tells a plain word from a name with inner capitals: "Plane" becomes "plane",
  // while "BSpline" stays as it is.
  if (kind.size() > 1 && kind.at(1).isLower()) kind[0] = kind.at(0).toLower();
  const QString area = Figure(face.sizeMm, QStringLiteral("mm2"), 4);
  return QStringLiteral("%1 (%2) %3")
      .arg(FaceWords(face.index), kind.isEmpty() ? area : QStringLiteral("%1, %2").arg(kind, area),
           QLatin1String(taken->one));
}

// Every task other than the two tested, an empty one included, is labelled Pressure.
QString StudyTaskLabel(const QString& task) {
  if (task == QLatin1String("restraint")) return QStringLiteral("Fixed Support");
  if (task == QLatin1String("load")) return QStringLiteral("Force");
  return QStringLiteral("Pressure");
}

QString StudyFaceDisplayName(const PartSubshape& face) {
  // A body number below 1 is left out: face 7 in body 2 reads "Face 7 (Body 2)", and with body 0
  // just "Face 7".
  if (face.solidIndex >= 1) return QStringLiteral("Face %1 (Body %2)").arg(face.index).arg(face.solidIndex);
  return QStringLiteral("Face %1").arg(face.index);
}

// On false, reason says why, and kept may still hold faces when the kind refused them, so go by
// the return value. On true, reason is left untouched.
bool StudyFacesForKind(const QList<int>& picked, const QList<PartSubshape>& subshapes, const QString& kind,
                       QList<PartSubshape>& kept, QString& reason) {
  kept.clear();
  for (const int number : picked) {
    const PartSubshape* face = FaceByIndex(subshapes, number);
    // A number that matches no face, or a face with no token yet, is passed over without a word.
    // Picking 4, 4 and 9 where 9 has no token keeps face 4 once.
    if (!face || face->token.isEmpty()) continue;
    bool again = false;
    for (const PartSubshape& had : kept) again = again || had.index == face->index;
    if (!again) kept.append(*face);
  }
  if (kept.isEmpty()) {
    reason = QStringLiteral("Select a face first.");
    return false;
  }
  const bool pin = kind == QLatin1String("pin");
  const bool frictionless = kind == QLatin1String("frictionless");
  // Other kinds accept faces of any shape and direction.
  if (!pin && !frictionless) return true;
  const PartSubshape& first = kept.first();
  if (pin && first.geometry != QLatin1String("Cylinder")) {
    reason = QStringLiteral("Pin Support needs a cylindrical face, such as a bore.");
    return false;
  }
  if (frictionless && first.geometry != QLatin1String("Plane")) {
    reason = QStringLiteral("Frictionless Support needs a flat face.");
    return false;
  }
  // For an axis of unit length, the largest component is the cosine of its angle to the nearest of
  // X, Y and Z, so 0.9999 allows about 0.8 degrees. The sign does not matter: (0, 0, -1) passes,
  // while (0, 0.707, 0.707) is refused.
  double largest = 0;
  for (const double component : first.axis) largest = std::max(largest, std::fabs(component));
  if (!first.hasAxis || largest < 0.9999) {
    reason = QStringLiteral("%1 needs a face square to X, Y or Z.")
                 .arg(pin ? QStringLiteral("Pin Support") : QStringLiteral("Frictionless Support"));
    return false;
  }
  return true;
}
