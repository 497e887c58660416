// The stress panel's setup summary: everything the summary under the steps list shows,
// gathered from the panel into one snapshot whenever what can be run is noted again.

#include "studies/StudyPanel.h"

#include "commands/ToolRow.h"
#include "common/Figures.h"
#include "studies/BodyMaterials.h"
#include "studies/StudySetup.h"

#include <QFileInfo>

namespace {

QStringList SetupRowsOf(const QList<StudyPanel::PickedFace>& faces) {
  QStringList rows;
  // A side's face that the engine named without its figures goes by that name alone.
  for (const StudyPanel::PickedFace& face : faces)
    rows << (face.geometry.isEmpty() ? face.name
                                     : QStringLiteral("%1, %2, %3").arg(face.name, face.geometry, FigureArea(face.size)));
  return rows;
}

// The set-up's entry for the figures typed on the panel, which no card is called.
constexpr char kStudySetupTyped[] = "typed:";

}  // namespace

void StudyPanel::RefreshSetup() {
  if (!setup) return;
  StudySetup::Snapshot snapshot;
  // One verdict with Solve: a part that could not be measured has no faces to hold or
  // push on, so no role is ready, and each says why as Solve does.
  const QString unmeasured = !subjectPath.isEmpty() && !measuring && !measured ? cannotWhy : QString();
  if (material) {
    for (int i = 1; i < material->count(); ++i) {
      const QString id = material->itemData(i, Qt::UserRole).toString();
      if (id.isEmpty()) continue;
      snapshot.materialNames << material->itemText(i);
      snapshot.materialIds << id;
    }
  }

  if (bodies && bodies->BodyCount() > 1) {
    for (int row = 0; row < bodies->RowCount(); ++row) {
      const BodyMaterials::Row body = bodies->RowAt(row);
      snapshot.bodies.append({body.name, body.card});
    }
    snapshot.currentBody = std::max(0, bodies->At());
    const QString blocking = bodies->Blocking(QFileInfo(subjectPath).fileName());
    snapshot.materialReady = blocking.isEmpty();
    snapshot.materialMissing = bodies->Listing() ? QStringLiteral("Listing bodies") : blocking;
  } else if (subjectPath.isEmpty()) {
    snapshot.materialMissing = QStringLiteral("No part open");
  } else if (material && material->currentIndex() == 0 && customChosen && materialChosen) {
    // Figures typed, or given by the study's file, are the part's material: its chooser
    // shows them by their name, not a placeholder that reads as if none were set. The
    // entry is no card, and choosing it again changes nothing.
    const QString named = materialName ? materialName->text().trimmed() : QString();
    snapshot.materialNames.prepend(named.isEmpty() ? material->itemText(0) : named);
    snapshot.materialIds.prepend(QString::fromLatin1(kStudySetupTyped));
    snapshot.bodies.append({QFileInfo(subjectPath).completeBaseName(), QString::fromLatin1(kStudySetupTyped)});
    snapshot.materialReady = true;
    snapshot.materialMissing = QStringLiteral("Material");
  } else {
    // The card on the chooser, whoever put it there; ready once a person chose one.
    snapshot.bodies.append({QFileInfo(subjectPath).completeBaseName(),
                            material && material->currentIndex() >= 0 ? material->currentData(Qt::UserRole).toString()
                                                                      : QString()});
    snapshot.materialReady = materialChosen;
    snapshot.materialMissing = QStringLiteral("Material");
  }

  const bool solving = SolveHereUnderWay();
  const QString note = solving ? QStringLiteral("A study is running") : !pickReady ? pickNote : QString();
  // Each group lists what the study holds for its role: a side chosen on the panel, or
  // the faces taken for it.
  const auto group = [&](int role) {
    StudySetup::Group made;
    bool onSide = false;
    made.rows = SetupRowsOf(FacesHeld(role, onSide));
    made.canAdd = pickReady && !solving;
    made.note = note;
    // A group that already holds its faces lacks none: with nothing picked the line says
    // what a pick would do, not that a face is wanted beside a group marked ready.
    if (!made.rows.isEmpty() && !solving && note == ToolRow::WhyNoRestrainHere())
      made.note = QStringLiteral("Select a face in the view to add another.");
    return made;
  };
  snapshot.fixed = group(0);
  // A support chosen on the panel's own chooser (a side or a face given there) is as
  // ready as faces added from the view.
  snapshot.fixed.ready = fixedChosen && !notKept[0];
  snapshot.fixed.missing = notKept[0] && !carryNote.isEmpty() ? carryNote : QStringLiteral("Face");
  const bool listed = !forceFaces.isEmpty() || !pressureFaces.isEmpty();
  const bool pressing = loadKind && loadKind->currentIndex() == 1;
  const bool chooserLoad = !listed && loadChosen && !notKept[1];

  std::array<double, 3> direction{};
  QString directionWhy;
  const bool known = ForceVector(direction, directionWhy);
  snapshot.force = group(1);
  const bool alongNormal = forceDirection == 0;
  if (forceFaces.isEmpty())
    snapshot.force.missing = QStringLiteral("Face");
  else if (!(forceValue > 0))
    snapshot.force.missing = QStringLiteral("Value");
  else if (alongNormal && !directionWhy.isEmpty())
    snapshot.force.missing = directionWhy;
  snapshot.force.ready = (!forceFaces.isEmpty() && forceValue > 0 && (!alongNormal || directionWhy.isEmpty())) ||
                         (chooserLoad && !pressing);

  snapshot.pressure = group(2);
  snapshot.pressure.missing = pressureFaces.isEmpty() ? QStringLiteral("Face") : QStringLiteral("Value");
  snapshot.pressure.ready = (!pressureFaces.isEmpty() && pressureValue > 0) || (chooserLoad && pressing);
  if (!unmeasured.isEmpty()) {
    snapshot.materialReady = false;
    for (StudySetup::Group* each : {&snapshot.fixed, &snapshot.force, &snapshot.pressure}) each->ready = false;
    snapshot.materialMissing = snapshot.fixed.missing = snapshot.force.missing = snapshot.pressure.missing = unmeasured;
  }

  // A study pushes with a force or with a pressure, never both: once one kind is set,
  // the other asks for nothing.
  if (!pressureFaces.isEmpty()) {
    snapshot.force.canAdd = false;
    snapshot.force.note = QStringLiteral("The study has a pressure");
  }
  if (!forceFaces.isEmpty()) {
    snapshot.pressure.canAdd = false;
    snapshot.pressure.note = QStringLiteral("The study has a force");
  }
  // What the view's pick lacks is one thing, said once: under the group the person last
  // gave faces to or took them from, else the first, and as the other buttons' tooltips.
  if (!solving) {
    std::array<StudySetup::Group*, 3> all{&snapshot.fixed, &snapshot.force, &snapshot.pressure};
    const auto says = [](const StudySetup::Group* group) { return !group->canAdd && !group->note.isEmpty(); };
    for (size_t i = 0; i < all.size(); ++i) {
      if (!says(all[i]) || !all[i]->noteSaid) continue;
      QList<size_t> alike;
      for (size_t j = i; j < all.size(); ++j)
        if (says(all[j]) && all[j]->note == all[i]->note) alike << j;
      const size_t keeps = rolePicked >= 0 && alike.contains(size_t(rolePicked)) ? size_t(rolePicked) : i;
      for (const size_t j : alike) all[j]->noteSaid = j == keeps;
    }
  }
  // A face given to one kind chooses that kind before its value is typed: the other is
  // not used from then on, and never reads as wanting input.
  if (unmeasured.isEmpty() && snapshot.force.ready != snapshot.pressure.ready) {
    if (snapshot.force.ready && pressureFaces.isEmpty()) snapshot.pressure.unused = QStringLiteral("The study has a force");
    if (snapshot.pressure.ready && forceFaces.isEmpty()) snapshot.force.unused = QStringLiteral("The study has a pressure");
  }
  if (unmeasured.isEmpty() && !snapshot.pressure.ready && pressureFaces.isEmpty() && !forceFaces.isEmpty())
    snapshot.pressure.unused = QStringLiteral("The study has a force");
  if (unmeasured.isEmpty() && !snapshot.force.ready && forceFaces.isEmpty() && !pressureFaces.isEmpty())
    snapshot.force.unused = QStringLiteral("The study has a pressure");

  // Before either kind has a face the study waits for its load, which a force gives as
  // well as a pressure: the pressure is the other way to push, not a second input missing.
  if (unmeasured.isEmpty() && forceFaces.isEmpty() && pressureFaces.isEmpty() && !snapshot.force.ready &&
      !snapshot.pressure.ready && snapshot.pressure.unused.isEmpty())
    snapshot.pressure.instead = QStringLiteral("The study pushes with a force or with a pressure: faces added here push "
                                               "with a pressure in place of a force");

  snapshot.directionKnown = known || forceFaces.isEmpty() || !alongNormal;
  snapshot.directionNote = alongNormal ? directionWhy : QString();
  snapshot.forceValue = forceValue;
  snapshot.forceDirection = forceDirection;
  snapshot.forceReversed = forceReversed;
  snapshot.pressureValue = pressureValue;
  // With no part in hand the record opened is the study on show, as its steps say: the
  // summary is what it was solved with, not a set-up waiting for faces no solve here takes.
  if (recordOpened && subjectPath.isEmpty()) {
    snapshot.result = true;
    snapshot.materialSolved = openedMaterial;
    snapshot.fixed.solved = openedFixed;
    (openedPressure ? snapshot.pressure : snapshot.force).solved = openedLoad;
    (openedPressure ? snapshot.force : snapshot.pressure).unused =
        openedPressure ? QStringLiteral("The study has a pressure") : QStringLiteral("The study has a force");
  }
  setup->Show(snapshot);
}
