// The thermal panel's hold on a study that stands beside a part it first studies in this
// window, as after the project is opened again: the set-up read back from the part's
// thermal spec (its material, its boundaries with their sides and values, the heat put
// in, over time and strained, and its mesh), its faces chosen again once the part is
// measured, and the last result from its thermal record, shown as a solve just settled.

#include "studies/ThermalPanel.h"

#include "common/EngineWords.h"
#include "common/Explain.h"
#include "common/Figures.h"
#include "common/Style.h"
#include "partfacts/FaceWords.h"
#include "partfacts/PartSession.h"
#include "records/MeshAnswer.h"
#include "records/StudyMaterials.h"
#include "studies/BodyMaterials.h"
#include "studies/StudyBeside.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QJsonArray>

#include <cmath>

namespace {

// The first object of a list a spec writes as an array of one.
QJsonObject ThermalReopenFirstOf(const QJsonObject& spec, const char* key) {
  return spec.value(QLatin1String(key)).toArray().first().toObject();
}

void ThermalReopenValue(QDoubleSpinBox* box, const QJsonObject& block, const char* key) {
  if (box && block.value(QLatin1String(key)).isDouble()) box->setValue(block.value(QLatin1String(key)).toDouble());
}

}  // namespace

QList<int> ThermalPanel::RolesOnSides() const {
  QList<int> roles;
  const QComboBox* choosers[5] = {boundaries[0].face, powerFace, fluxFace, radiatesFace, boundaries[1].face};
  // Only a side someone chose whose faces a pick of them names the same: the spec tells
  // any other, and a chooser standing on its first side holds nobody's choice.
  for (int role = 0; role < 5; ++role) {
    const int side = choosers[role] ? choosers[role]->currentIndex() : -1;
    PartSubshape shape;
    if (side >= 0 && side < 6 && faceChosen[size_t(role)] && sidesNamed && !sideFaces[side].isEmpty() &&
        SubshapeOfToken(sideFaces[side].first(), shape))
      roles << role;
  }
  return roles;
}

QList<std::pair<bool, QJsonObject>> ThermalPanel::BoundariesWritten(const QJsonObject& spec, const QString& part) const {
  QList<std::pair<bool, QJsonObject>> held;
  QList<std::pair<bool, QJsonObject>> films;
  for (const QJsonValue& each : spec.value(QLatin1String("holds")).toArray()) held.append({true, each.toObject()});
  for (const QJsonValue& each : spec.value(QLatin1String("films")).toArray()) films.append({false, each.toObject()});
  // The spec is the same whichever of a hold and a film was set first; the order set is
  // kept beside the project.
  const bool filmFirst = held.size() == 1 && films.size() == 1 && filmFirstKept && filmFirstKept(part);
  return filmFirst ? films + held : held + films;
}

void ThermalPanel::ReadWhatStandsBeside(const QString& path) {
  const StudyBeside beside = ThermalStudyBesidePart(path);
  const QJsonObject& spec = beside.spec;
  // A part with no study of its own starts from the panel's first settings.
  if (spec.isEmpty()) TakeTheStartingSettings();
  if (!spec.isEmpty()) {
    // The material: a card by its name, else the figures typed for it.
    const QJsonObject given = spec.value(QLatin1String("material")).toObject();
    if (given.value(QLatin1String("name")).isString()) {
      KeptMaterial kept;
      kept.index = 1;
      kept.card = given.value(QLatin1String("name")).toString();
      TakeMaterial(kept);
    } else if (given.value(QLatin1String("conductivityWmK")).isDouble()) {
      KeptMaterial kept;
      kept.index = 0;
      const char* const keys[6] = {"conductivityWmK",  "densityKgM3",   "specificHeatJkgK",
                                   "youngsModulusMPa", "poissonsRatio", "thermalExpansionPerK"};
      for (size_t i = 0; i < 6; ++i) kept.figures[i] = given.value(QLatin1String(keys[i])).toDouble(0);
      TakeMaterial(kept);
    }
    // A part of several bodies names a card per body, each body by its point inside.
    if (const QList<BodyMaterial> cards = StudyBodyCardsOf(spec); !cards.isEmpty() && bodies)
      bodies->KeepCards(path, cards);
    const QList<std::pair<bool, QJsonObject>> written = BoundariesWritten(spec, path);
    for (int b = 0; b < 2; ++b) {
      BoundaryRow& row = boundaries[size_t(b)];
      const int offset = b == 0 ? 0 : 1;
      if (b >= written.size()) {
        if (b == 1) row.kind->setCurrentIndex(0);
        continue;
      }
      const auto& [held, block] = written.at(b);
      row.kind->setCurrentIndex(offset + (held ? 0 : 1));
      boundarySet[size_t(b)] = true;
      ThermalReopenValue(row.within, block, "toleranceMm");
      ThermalReopenValue(row.at, block, "temperatureC");
      ThermalReopenValue(row.film, block, "filmWm2K");
      ThermalReopenValue(row.ambient, block, "ambientC");
    }
    // The heat put in; a block not written is a figure of zero.
    const QJsonObject powerBlock = spec.value(QLatin1String("power")).toObject();
    power->setValue(powerBlock.value(QLatin1String("powerW")).toDouble(0));
    const QJsonObject fluxBlock = ThermalReopenFirstOf(spec, "fluxes");
    flux->setValue(fluxBlock.value(QLatin1String("fluxWm2")).toDouble(0));
    const QJsonObject radiation = ThermalReopenFirstOf(spec, "radiations");
    emissivity->setValue(radiation.value(QLatin1String("emissivity")).toDouble(0));
    ThermalReopenValue(surround, radiation, "surroundC");
    // Over time.
    const QJsonObject timed = spec.value(QLatin1String("transient")).toObject();
    transient->setChecked(!timed.isEmpty());
    ThermalReopenValue(seconds, timed, "seconds");
    ThermalReopenValue(stepSeconds, timed, "stepSeconds");
    ThermalReopenValue(initialC, timed, "initialC");
    QStringList instants;
    for (const QJsonValue& at : timed.value(QLatin1String("stressAtS")).toArray())
      if (at.isDouble()) instants << Figures::Shortest(at.toDouble());
    strainedAt->setText(instants.join(QStringLiteral(", ")));
    // Strained after the heat.
    const QJsonObject restraint = ThermalReopenFirstOf(spec, "restraints");
    thermalStress->setChecked(!restraint.isEmpty());
    if (const int at = fixes->findText(restraint.value(QLatin1String("fixes")).toString()); at >= 0)
      fixes->setCurrentIndex(at);
    ThermalReopenValue(stressFree, spec, "stressFreeC");
    const QJsonObject load = spec.value(QLatin1String("load")).toObject();
    std::array<double, 3> pushing{};
    if (load.value(QLatin1String("pressureMPa")).isDouble()) {
      loadKind->setCurrentIndex(2);
      pressure->setValue(load.value(QLatin1String("pressureMPa")).toDouble());
    } else if (StudyTripleOf(load.value(QLatin1String("forceN")), pushing)) {
      loadKind->setCurrentIndex(1);
      for (size_t i = 0; i < 3; ++i) force[i]->setValue(pushing[i]);
    } else {
      loadKind->setCurrentIndex(0);
    }
    const int order = spec.value(QLatin1String("elementOrder")).toInt(0);
    if (order == 1 || order == 2) elementOrder->setCurrentIndex(order - 1);
    restoringSpec = spec;
    restoringFor = path;
  }

  // The last result, when the record is of this part and nothing was run on it here.
  if (settlement.outcome != NotRun || beside.record.isEmpty()) return;
  ThermalRecord record;
  QString why;
  if (!ReadCadThermalRecord(beside.record, record, why) || !StudyRecordIsOf(record.ofPath, path)) return;
  settlement = Settlement();
  settlement.record = record;
  settlement.runFolder = QFileInfo(path).absolutePath();
  settlement.outcome = record.solved ? Solved : Failed;
  settlement.said = StudyReadBackSaid(
      record.solved, !spec.isEmpty() && (!savedJudge || savedJudge(QFileInfo(path).absoluteDir().filePath(
                                                             beside.recordName))));
  settlement.readBack = true;
  settlement.setUpGone = spec.isEmpty();
  unshownNow = true;
  const QString shown = WindowWords(settlement.said);
  outcomeLine->setText(shown);
  outcomeLine->setToolTip(PlainTip(shown));
  outcomeLine->setStyleSheet(Style::Ink(record.solved ? QColor(192, 192, 192) : QColor(239, 53, 53), false));
}

int ThermalPanel::RestoredChooserIndex(const QJsonObject& block, int role) {
  const QStringList tokens = StudyFacesNamed(block);
  if (!tokens.isEmpty()) {
    PartSubshape shape;
    const bool pickedHere = SubshapeOfToken(tokens.first(), shape);
    const bool onASide = role >= 0 && role <= 4 && sidesKept && sidesKept(subjectPath).contains(role);
    if (const int side = StudySideOfFaces(tokens, sideFaces, sidesNamed, onASide); side >= 0) return side;
    // A side chosen on a part changed since names the faces that side had then: the side
    // it faces is still the one chosen, wherever the part has it now.
    if (onASide && pickedHere && shape.hasAxis && sidesNamed && tokens.size() == 1)
      for (int axis = 0; axis < 3; ++axis)
        if (std::abs(std::abs(shape.axis[size_t(axis)]) - 1) < 1e-9) {
          const int side = 2 * axis + (shape.axis[size_t(axis)] > 0 ? 1 : 0);
          if (!sideFaces[side].isEmpty()) return side;
        }
    if (role < 0 || role > 4) return -1;
    PickedFace& face = picked[size_t(role)];
    face = PickedFace();
    face.token = tokens.join(QLatin1Char('\n'));
    // Named as a pick of them is named in the window: by their numbers where the tokens
    // tell them, the engine's own names of faces ("Face7") among them.
    QList<int> numbers;
    for (const QString& token : tokens) {
      PartSubshape each;
      if (SubshapeOfToken(token, each) && each.index > 0)
        numbers.append(each.index);
      else if (FaceRefNumber(token) > 0)
        numbers.append(FaceRefNumber(token));
    }
    face.name = numbers.size() == tokens.size() ? FacesWords(numbers)
                : tokens.size() > 1             ? QStringLiteral("%1 faces").arg(tokens.size())
                                                : tokens.first();
    if (pickedHere) face.point = shape.centreMm;
    if (pickedHere && shape.hasAxis) face.normal = shape.axis;
    face.part = subjectPath;
    return 6;
  }
  // A side written as its plane: its axis, and its place where the engine put the side.
  std::array<double, 3> at{};
  std::array<double, 3> normal{};
  if (!StudyTripleOf(block.value(QLatin1String("atMm")), at) || !StudyTripleOf(block.value(QLatin1String("normal")), normal))
    return -1;
  for (int side = 0; side < 6; ++side) {
    std::array<double, 3> sideAt{};
    std::array<double, 3> sideNormal{};
    PlaneFromFace(side, sideAt, sideNormal);
    const size_t axis = size_t(side / 2);
    if (sidesNamed) sideAt[axis] = sidePositions[side];
    bool same = std::abs(sideAt[axis] - at[axis]) < 1e-6;
    for (size_t i = 0; i < 3 && same; ++i) same = std::abs(sideNormal[i] - normal[i]) < 1e-9;
    if (same) return side;
  }
  return -1;
}

bool ThermalPanel::FirstSetAsFilled() const {
  const ThermalPlan plan = PlanNow();
  return boundarySet[0] && plan.boundaries[0].kind == 1 && boundaries[0].face &&
         boundaries[0].face->currentIndex() == 0 && boundaries[0].at && boundaries[0].at->value() == kFirstHeldC;
}

void ThermalPanel::RestoreTheConditions(const QString& path) {
  const QJsonObject spec = restoringSpec;
  restoringFor.clear();
  restoringSpec = QJsonObject();
  if (path != subjectPath) return;
  QList<QJsonObject> written;
  bool firstHeld = false;
  for (const auto& [held, block] : BoundariesWritten(spec, path)) {
    if (written.isEmpty()) firstHeld = held;
    written.append(block);
  }
  // Each role's chooser and the block that placed it; the picked faces are taken first,
  // so that the choosers offer them.
  const std::pair<QComboBox*, QJsonObject> placed[7] = {
      {boundaries[0].face, written.value(0)},
      {powerFace, spec.value(QLatin1String("power")).toObject()},
      {fluxFace, spec.value(QLatin1String("fluxes")).toArray().first().toObject()},
      {radiatesFace, spec.value(QLatin1String("radiations")).toArray().first().toObject()},
      {boundaries[1].face, written.value(1)},
      {heldFace, spec.value(QLatin1String("restraints")).toArray().first().toObject()},
      {pushedFace, spec.value(QLatin1String("load")).toObject()}};
  int index[7];
  for (int role = 0; role < 7; ++role)
    index[role] = placed[role].second.isEmpty() ? -1 : RestoredChooserIndex(placed[role].second, role < 5 ? role : -1);
  FillFaceChoosers();
  for (int role = 0; role < 7; ++role)
    if (placed[role].first && index[role] >= 0 && index[role] < placed[role].first->count()) {
      placed[role].first->setCurrentIndex(index[role]);
      if (role < 5) faceChosen[size_t(role)] = true;
    }
  // A first boundary that reads back as the panel fills it in, held at its first
  // temperature on the first side, is one nobody set: the steps still say it is the
  // panel's default.
  // Unless the person set it so, as the project keeps.
  if (firstHeld && index[0] == 0 && boundaries[0].face && boundaries[0].face->currentIndex() == 0 &&
      boundaries[0].at->value() == kFirstHeldC && !(firstSetKept && firstSetKept(path)))
    boundarySet[0] = false;
  // The size it was meshed at, typed or fitted; the fitted one stays fitted.
  const QJsonValue size = spec.value(QLatin1String("meshSizeMm"));
  if (size.isDouble() && std::abs(size.toDouble() - elementSize->value()) > 1e-12) elementSize->setValue(size.toDouble());
  NoteBoundary(0);
  NoteBoundary(1);
  NoteTheFaces();
  NoteTheBlocks();
  NoteTheCost();
  NoteWhatCanBeRun();
  FindTheReadBackFacesAgain(path);
}

void ThermalPanel::TellUnshown() {
  if (!unshownNow || subjectPath.isEmpty() || subjectPath != outcomeOf) return;
  // Shown once the part's set-up is back, so that the result is read beside it.
  if (measuring || carrying || !restoringFor.isEmpty()) return;
  unshownNow = false;
  emit Settled();
}

void ThermalPanel::ForgetTheParts() {
  // The part studied now is let go of first, so that what it holds is written beside
  // nothing and kept for nobody, nor carried onto itself as a revision when it is
  // opened again.
  subjectPath.clear();
  stoodPart.clear();
  LeaveThePartBehind();
  if (bodies) bodies->Forget();
  keptOutcomes.clear();
  keptMaterials.clear();
  keptLoads.clear();
  setUpHere.clear();
  // A study still being read back for one of them is let go of too: the part told again
  // reads its study anew, since its figures went back to the panel's first ones above.
  restoringFor.clear();
  restoringSpec = QJsonObject();
  // Which boundaries and faces were set is the left part's too: kept, the next part's
  // starting set-up would read as set by someone, and be written beside it as its own.
  boundarySet.fill(false);
  faceChosen.fill(false);
  picked.fill(PickedFace());
  selectedNow = PickedFace();
}
