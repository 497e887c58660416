// The stress panel's hold on a study that stands beside a part it first studies in this
// window, as after the project is opened again: the set-up read back from the part's
// study spec (its material, the faces it holds and pushes and the load on them) and the
// last result from its stress record, shown as a solve just settled.

#include "studies/StudyPanel.h"

#include "common/EngineWords.h"
#include "common/Explain.h"
#include "common/Samples.h"
#include "common/Sidecar.h"
#include "common/Style.h"
#include "partfacts/PartSession.h"
#include "records/MeshAnswer.h"
#include "records/StudyMaterials.h"
#include "studies/BodyMaterials.h"
#include "studies/StudyBeside.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <utility>

namespace {

// A stress spec names a block's faces as faces of its kind.
QStringList ReopenTokensOf(const QJsonObject& block) {
  if (block.value(QLatin1String("kind")).toString() != QLatin1String("face")) return {};
  return StudyFacesNamed(block);
}

// The load of a spec: its one load, or the first of its cases.
QJsonObject ReopenLoadOf(const QJsonObject& spec) {
  if (spec.value(QLatin1String("load")).isObject()) return spec.value(QLatin1String("load")).toObject();
  return spec.value(QLatin1String("loadCases")).toArray().first().toObject();
}

// The direction box's axes, for the force direction codes 1 to 6.
const QStringList kForceAxes{QStringLiteral("+X"), QStringLiteral("-X"), QStringLiteral("+Y"),
                             QStringLiteral("-Y"), QStringLiteral("+Z"), QStringLiteral("-Z")};

}  // namespace

QString StudyPanel::ForceAxisChosen() const {
  if (forceDirection < 1 || forceDirection > 6) return QString();
  std::array<double, 3> along{};
  std::array<double, 3> normal{};
  QString why;
  if (!SideForceVector(along, normal) && (!ForceVector(along, why) || !PushNormalToTheFaces(normal, why)))
    return QString();
  // Either way along the normal reads back as "Normal to face", reversed or not.
  for (const double sign : {1.0, -1.0}) {
    bool same = true;
    for (size_t i = 0; i < 3 && same; ++i) same = std::abs(sign * normal[i] - along[i]) < 1e-9;
    if (same) return kForceAxes.at(forceDirection - 1);
  }
  return QString();
}

QList<int> StudyPanel::RolesOnSides() const {
  QList<int> roles;
  for (int role = 0; role < 2; ++role) {
    const int side = SideHeld(role);
    PartSubshape shape;
    if (side >= 0 && side < 6 && sidesNamed && !sideFaces[side].isEmpty() &&
        SubshapeOfToken(sideFaces[side].first(), shape))
      roles << role;
  }
  return roles;
}

void StudyPanel::ReadWhatStandsBeside(const QString& path) {
  const QFileInfo part(path);
  const StudyBeside beside = StressStudyBesidePart(path);

  StudyRecord record;
  QString why;
  const bool recorded = !beside.record.isEmpty() && ReadStudyRecord(beside.record, record, why) &&
                        StudyRecordIsOf(record.of.path, path);
  // The set-up, when the spec is of this part.
  if (!beside.spec.isEmpty()) {
    TakeTheSpecsSetUp(path, beside.spec);
    restoringUnrun = !recorded;
  }

  // The last result, when the record is of this part and nothing was run on it here.
  if (settlement.outcome != NotRun || !recorded) return;
  const bool saved = !beside.spec.isEmpty() &&
                     (!savedJudge || savedJudge(part.absoluteDir().filePath(beside.recordName)));
  TakeTheRecordAsSettled(path, record, part.absolutePath(), beside.recordName,
                         StudyReadBackSaid(record.solved, saved), true);
}

void StudyPanel::TakeTheSpecsSetUp(const QString& path, const QJsonObject& spec) {
  const QJsonObject given = spec.value(QLatin1String("material")).toObject();
  if (!given.isEmpty()) {
    KeptMaterial kept;
    kept.chosen = true;
    kept.name = given.value(QLatin1String("name")).toString();
    if (given.contains(QLatin1String("youngsModulusMPa"))) {
      kept.custom = true;
      kept.youngs = given.value(QLatin1String("youngsModulusMPa")).toDouble();
      kept.poisson = given.value(QLatin1String("poissonsRatio")).toDouble();
      kept.yield = given.value(QLatin1String("yieldMPa")).toDouble(0);
      kept.density = given.value(QLatin1String("densityKgM3")).toDouble(0);
    } else {
      kept.card = kept.name;
    }
    if (kept.custom || !kept.card.isEmpty()) TakeMaterial(kept);
  }
  // A part of several bodies names a card per body, each body by its point inside.
  const QList<BodyMaterial> cards = StudyBodyCardsOf(spec);
  if (!cards.isEmpty() && bodies) {
    materialChosen = true;
    bodies->KeepCards(path, cards);
  }
  // The study's own name and mesh: a solve again here is the same study.
  const QString name = spec.value(QLatin1String("name")).toString().trimmed();
  if (!name.isEmpty()) {
    keptNames.insert(path, name);
    if (named && path == subjectPath) named->setText(name);
  }
  const QJsonValue size = spec.value(QLatin1String("meshSizeMm"));
  if (size.isDouble() && size.toDouble() > 0) {
    // The study's size stands in for the one fitted to the part, and is no typed size
    // that would hold for the next part too.
    keptSizes.insert(path, size.toDouble());
    if (elementSize && path == subjectPath) {
      fittingSize = true;
      elementSize->setValue(size.toDouble());
      fittingSize = false;
    }
  }
  const int order = spec.value(QLatin1String("elementOrder")).toInt(0);
  if (elementOrder && order >= 1 && order <= elementOrder->count()) elementOrder->setCurrentIndex(order - 1);
  restoringSpec = spec;
  restoringFaces = true;
  restoringFor = path;
}

void StudyPanel::TakeTheRecordAsSettled(const QString&, const StudyRecord& record, const QString& folder,
                                        const QString&, const QString& said, bool readBack) {
  Settlement last;
  last.record = record;
  last.runFolder = folder;
  last.outcome = record.solved ? Solved : Failed;
  last.said = said;
  last.readBack = readBack;
  settlement = last;
  if (record.hasConvergence && !record.convergence.record.isEmpty()) ReadTheSeries(last.runFolder);
  facesSentence = FacesSaidByTheRecord(settlement.record);
  unshownNow = true;
  const QString shown = OutcomeWords();
  outcomeLine->setText(shown);
  outcomeLine->setToolTip(PlainTip(shown));
  outcomeLine->setStyleSheet(Style::Ink(record.solved ? QColor(192, 192, 192) : QColor(239, 53, 53), false));
}

bool StudyPanel::TakeStudyRun(const QString& specPath, const QString& recordPath, QString& why) {
  if (subjectPath.isEmpty()) {
    why = QStringLiteral("no part is studied now");
    return false;
  }
  if (SolveUnderWay()) {
    why = QStringLiteral("a solve of %1 is under way").arg(QFileInfo(subjectPath).completeBaseName());
    return false;
  }
  QJsonObject spec;
  QJsonObject object;
  StudyRecord record;
  if (!Sidecar::OpenObject(specPath, spec, why) || !Sidecar::OpenObject(recordPath, object, why) ||
      !ReadStudyRecord(object, record, why))
    return false;
  if (!StudyRecordIsOf(record.of.path, subjectPath)) {
    why = QStringLiteral("%1 is a study of %2, not of %3")
              .arg(QFileInfo(recordPath).fileName(), QFileInfo(record.of.path).fileName(),
                   QFileInfo(subjectPath).fileName());
    return false;
  }
  // The faces and the load of the spec take the place of what the panel held.
  for (QList<PickedFace>* picked : {&restraintFaces, &forceFaces, &pressureFaces}) picked->clear();
  TakeTheSpecsSetUp(subjectPath, spec);
  restoringUnrun = false;
  TakeTheRecordAsSettled(subjectPath, record, QFileInfo(recordPath).absolutePath(), QFileInfo(recordPath).fileName(),
                         StudyJustRunSaid(record.solved), false);
  if (measured) RestoreTheFaces(subjectPath);
  NoteTheFaces();
  NoteWhatCanBeRun();
  TellUnshown();
  return true;
}

void StudyPanel::RestoreTheFaces(const QString& path) {
  restoringFaces = false;
  const QJsonObject restraint = restoringSpec.value(QLatin1String("restraint")).toObject();
  const QJsonObject load = ReopenLoadOf(restoringSpec);
  const bool pressing = load.contains(QLatin1String("pressureMPa"));
  QStringList held = ReopenTokensOf(restraint);
  QStringList pushed = ReopenTokensOf(load);
  // A side chosen on the form is written as the faces the engine names on it.
  const QList<int> keptOnSides = sidesKept ? sidesKept(path) : QList<int>();
  const auto sideNamed = [this, &keptOnSides](const QStringList& tokens, int role) {
    return StudySideOfFaces(tokens, sideFaces, sidesNamed, keptOnSides.contains(role));
  };
  bool heldOnSide = false;
  bool pushedOnSide = false;
  if (const int side = sideNamed(held, 0); side >= 0 && heldOn && side < heldOn->count()) {
    heldOn->setCurrentIndex(side);
    fixedChosen = true;
    held.clear();
    heldOnSide = true;
  }
  if (const int side = sideNamed(pushed, 1); side >= 0 && pushedOn && side < pushedOn->count()) {
    pushedOn->setCurrentIndex(side);
    pushed.clear();
    pushedOnSide = true;
  }
  // The faces as they were taken, when the part was studied here before; else by the
  // spec's tokens alone, named by the part's listing.
  const auto take = [this](const QStringList& tokens, int list) {
    for (const QString& token : tokens) {
      PickedFace face;
      face.token = token;
      for (const PickedFace& kept : restoringPicked[list])
        if (kept.token == token) face = kept;
      stoodFaces[list].append(face);
    }
  };
  take(held, 0);
  take(pushed, pressing ? 2 : 1);
  for (QList<PickedFace>& faces : restoringPicked) faces.clear();
  // A side is chosen again by its plane.
  const auto sideOf = [this](const QJsonObject& block) {
    std::array<double, 3> at{};
    std::array<double, 3> normal{};
    if (!StudyTripleOf(block.value(QLatin1String("atMm")), at) ||
        !StudyTripleOf(block.value(QLatin1String("normal")), normal))
      return -1;
    for (int side = 0; side < 6; ++side) {
      std::array<double, 3> sideAt{};
      std::array<double, 3> sideNormal{};
      PlaneFromFace(side, sideAt, sideNormal);
      bool same = true;
      for (size_t i = 0; i < 3 && same; ++i)
        same = std::abs(sideNormal[i] - normal[i]) < 1e-9 && std::abs(sideAt[i] - at[i]) * sideNormal[i] < 1e-6;
      if (same) return side;
    }
    return -1;
  };
  if (held.isEmpty() && heldOn && !heldOnSide) {
    const int side = sideOf(restraint);
    if (side >= 0 && side < heldOn->count()) {
      heldOn->setCurrentIndex(side);
      fixedChosen = true;
    }
  }
  if (pushed.isEmpty() && pushedOn && !load.isEmpty() && !pushedOnSide) {
    const int side = sideOf(load);
    if (side >= 0 && side < pushedOn->count()) pushedOn->setCurrentIndex(side);
  }
  restoringLoad = !load.isEmpty() || restraint.contains(QLatin1String("holds"));
  if (held.isEmpty() && pushed.isEmpty()) {
    if (restoringLoad) RestoreTheLoad();
    NoteTheFaces();
    NoteWhatCanBeRun();
    return;
  }
  // The faces the spec names are found again on the part as it is, as after a revision.
  reopening = true;
  stoodPath = path;
  stoodStamp.clear();
  CarryAcrossTheRevision(path);
}

void StudyPanel::RestoreTheLoad() {
  restoringLoad = false;
  const bool unrun = std::exchange(restoringUnrun, false);
  const QJsonObject restraint = restoringSpec.value(QLatin1String("restraint")).toObject();
  const QJsonObject load = ReopenLoadOf(restoringSpec);
  // A load whose faces the part no longer has stays off the part, said on the row after
  // the edit: put on the side the chooser stands on it would push a face nobody chose.
  const QStringList loadTokens = ReopenTokensOf(load);
  const bool onASide = [this, &loadTokens] {
    const int side = pushedOn ? pushedOn->currentIndex() : -1;
    return sidesNamed && side >= 0 && side <= 5 && QStringList(sideFaces[side]) == loadTokens;
  }();
  const bool facesLost = !loadTokens.isEmpty() && forceFaces.isEmpty() && pressureFaces.isEmpty() && !onASide;
  if (facesLost) {
    // With no faces to push, no load stands.
    ApplyLoadValues();
  } else if (load.contains(QLatin1String("pressureMPa"))) {
    pressureValue = std::max(0.0, load.value(QLatin1String("pressureMPa")).toDouble());
    ApplyLoadValues();
  } else if (std::array<double, 3> force{}; StudyTripleOf(load.value(QLatin1String("forceN")), force)) {
    // A spec an earlier window kept while its panel said the load was not set carries the
    // form's starting force as its one load, and a force typed with the same figures reads
    // the same. With no run of it beside the part it comes back as its faces and its
    // direction with the value still to enter: a load nobody typed is never solved.
    const bool unentered = unrun && restoringSpec.value(QLatin1String("load")).isObject() && force == kStartingForceN;
    const double size = std::sqrt(force[0] * force[0] + force[1] * force[1] + force[2] * force[2]);
    int along = -1;
    for (int i = 0; i < 3; ++i)
      if (size > 0 && std::abs(std::abs(force[size_t(i)]) - size) <= 1e-9 * size) along = i;
    // The faces' own normal, pushing, whatever direction the panel held before: with an
    // axis chosen the force's vector is that axis, and a force along it was taken for one
    // normal to the faces, which a curved face then refused to solve.
    std::array<double, 3> normal{};
    QString slanted;
    const int heldDirection = std::exchange(forceDirection, 0);
    const bool heldReversed = std::exchange(forceReversed, false);
    const bool alongTheFaces = !forceFaces.isEmpty() && size > 0 && ForceVector(normal, slanted);
    forceDirection = heldDirection;
    forceReversed = heldReversed;
    const auto matches = [&force, size](const std::array<double, 3>& unit, double sign) {
      for (size_t i = 0; i < 3; ++i)
        if (std::abs(sign * unit[i] * size - force[i]) > 1e-9 * size) return false;
      return true;
    };
    // An axis kept as the person's choice is that axis, though the faces' normal runs
    // along it too.
    const QString kept = directionKept ? directionKept(restoringFor) : QString();
    const bool axisKept = along >= 0 && kForceAxes.contains(kept);
    if (alongTheFaces && !axisKept && (matches(normal, 1) || matches(normal, -1))) {
      // Normal to the faces, as a person sets it: the value, and reversed when it pulls.
      forceDirection = 0;
      forceReversed = !matches(normal, 1);
      forceValue = unentered ? 0 : size;
      ApplyLoadValues();
    } else if (!forceFaces.isEmpty() && along >= 0) {
      // Along an axis: the value and the direction the load box takes.
      // A load the spec gives no face for leaves the figures the part had as they were.
      forceDirection = 1 + 2 * along + (force[size_t(along)] < 0 ? 1 : 0);
      forceReversed = false;
      forceValue = unentered ? 0 : size;
      ApplyLoadValues();
    } else if (!forceFaces.isEmpty() || (pushedOn && pushedOn->currentIndex() >= 0 && pushedOn->currentIndex() <= 5)) {
      // On a side, or at a slant: the force as the spec gave it.
      if (!forceFaces.isEmpty()) ApplyLoadValues();
      for (int i = 0; i < 3; ++i)
        if (caseForces[0][i]) caseForces[0][i]->setValue(force[size_t(i)]);
      loadChosen = size > 0 && !unentered;
      // A side's force along an axis reads back in the box as it was typed there: into
      // the side is "Normal to face" (out of it, reversed) unless the axis was the choice.
      std::array<double, 3> unused{};
      std::array<double, 3> push{};
      if (forceFaces.isEmpty() && along >= 0 && loadChosen && SideForceVector(unused, push)) {
        forceValue = size;
        forceReversed = false;
        if (!axisKept && (matches(push, 1) || matches(push, -1))) {
          forceDirection = 0;
          forceReversed = !matches(push, 1);
        } else {
          forceDirection = 1 + 2 * along + (force[size_t(along)] < 0 ? 1 : 0);
        }
      }
    }
  }
  const QStringList holdsGiven = [&restraint] {
    QStringList words;
    for (const QJsonValue& each : restraint.value(QLatin1String("holds")).toArray()) words << each.toString();
    return words;
  }();
  if (holds && !holdsGiven.isEmpty()) {
    const int at = holds->findText(holdsGiven.join(QStringLiteral(", ")));
    if (at >= 0) holds->setCurrentIndex(at);
  }
  NoteTheWholeSetUp();
  TellUnshown();
}

void StudyPanel::TellUnshown() {
  if (!unshownNow || subjectPath.isEmpty() || subjectPath != outcomeOf) return;
  // Shown once the part's set-up is back, so that the result is judged against it.
  if (measuring || carrying || restoringFaces || restoringLoad) return;
  unshownNow = false;
  emit Settled();
}

void StudyPanel::ForgetTheParts() {
  // The part studied now is let go of first, so that what it holds is written beside
  // nothing and kept for nobody, nor carried onto itself as a revision when it is
  // opened again.
  subjectPath.clear();
  stoodPath.clear();
  LeaveThePartBehind();
  if (bodies) bodies->Forget();
  keptOutcomes.clear();
  keptMaterials.clear();
  keptNames.clear();
  keptSizes.clear();
  keptLoads.clear();
  keptSetups.clear();
  setUpHere.clear();
  // A study still being read back for one of them is let go of too: held, the part told
  // again would be taken for one whose set-up is on its way, and its study never read
  // from beside it, so that it came back as a new study of the part's own name, written
  // over nothing the person chose.
  restoringFor.clear();
  restoringSpec = QJsonObject();
  restoringFaces = false;
  restoringLoad = false;
  restoringUnrun = false;
  reopening = false;
  for (QList<PickedFace>& faces : restoringPicked) faces.clear();
}
