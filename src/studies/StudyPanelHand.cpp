// The stress panel as the model's hand and the assistant's study acts reach it: the
// panel described line by line, controls set by object name, the record of which
// choices a person made, Run Locally pressed, the lines of the steps list and of the
// setup summary, and the one-line context of the study.

#include "studies/StudyPanel.h"

#include "common/Explain.h"
#include "common/Figures.h"
#include "records/MaterialShelf.h"
#include "studies/PanelControls.h"
#include "studies/StudySetup.h"
#include "studies/StudyStepsView.h"

#include <QSpinBox>

#include <cmath>

namespace {

// The rows whose choice is the study's material.
bool StudyHandRowIsMaterial(const QString& name) {
  return name.contains(QLatin1String("Material")) || name == QLatin1String("StudyYoungs");
}

}  // namespace

QString StudyPanel::WhatItSays() const {
  QStringList lines;
  if (partLine) lines << QStringLiteral("part: %1").arg(partLine->text());
  if (measuredLine) lines << QStringLiteral("measured: %1").arg(measuredLine->text());
  if (facesLine) lines << QStringLiteral("faces: %1").arg(facesLine->text());
  if (carriedLine)
    for (const QString& sentence : carriedSentences) lines << QStringLiteral("after the edit: %1").arg(sentence);
  static const char* const kHandCostRows[] = {"StudyCostSolves", "StudyCostEngineCeiling", "StudyCostRefusedPast",
                                               "StudyCostMeasured", "StudyCostWrites"};
  QLabel* const values[] = {costSolves, costCeiling, costRefused, costMeasured, costWrites};
  for (int i = 0; i < 5; ++i) {
    const QWidget* row = findChild<QWidget*>(QLatin1String(kHandCostRows[i]));
    if (!row || !values[i]) continue;
    lines << QStringLiteral("cost: %1  ->  %2").arg(QLatin1String(kHandCostRows[i]), values[i]->text());
    lines << QStringLiteral("      because: %1").arg(PanelControls::ReasonOf(row));
  }
  if (givesUpAt) lines << QStringLiteral("cost: this window gives up at %1 s").arg(givesUpAt->value());
  if (solveButton)
    lines << QStringLiteral("the run button is: %1")
                 .arg(solveButton->isEnabled() ? QStringLiteral("able to act") : QStringLiteral("greyed"));
  if (cannotLine) lines << QStringLiteral("and the line under it says: %1").arg(cannotLine->text());
  if (PanelControls::CarriesReason(runHolder)) lines << QStringLiteral("and its reason box says: %1").arg(PanelControls::ReasonOf(runHolder));
  if (outcomeLine) lines << QStringLiteral("outcome: %1").arg(outcomeLine->text());
  if (elapsedLine) lines << QStringLiteral("clock: %1").arg(elapsedLine->text());
  lines << QStringLiteral("the engine's own lines, %1:").arg(linesSaid.size());
  for (const QString& line : linesSaid) lines << QStringLiteral("  %1").arg(line);
  if (runHere && !runHere->isHidden()) lines << QStringLiteral("Run Locally: offered under the server's refusal");
  return lines.join(QLatin1Char('\n'));
}

bool StudyPanel::SetControlNow(const QString& name, const QString& value, QString& reason) {
  if (!findChild<QWidget*>(name)) {
    reason = QStringLiteral("there is no control called %1 on the study panel").arg(name);
    return false;
  }
  // Naming a face or load row marks it chosen whatever the value; a material row only
  // when its value was taken, since a refused card leaves the study with no material.
  const bool materialRow = StudyHandRowIsMaterial(name);
  if (!materialRow) NoteChosenBy(name);
  // The typed figures' row reads their name once they have one, and is still Custom.
  if (name == QLatin1String("StudyMaterialChoice") && value == QLatin1String("Custom") && material &&
      material->count() > 0) {
    material->setCurrentIndex(0);
    NoteChosenBy(name);
    return true;
  }
  PanelControls::Way way;
  way.place = QStringLiteral("study panel");
  const bool set = PanelControls::Set(this, name, value, reason, way);
  if (materialRow && set) NoteChosenBy(name);
  return set;
}

void StudyPanel::NoteChosenBy(const QString& name) {
  if (StudyHandRowIsMaterial(name)) {
    materialChosen = true;
  } else if (name == QLatin1String("StudyRestraintFace")) {
    fixedChosen = true;
  } else if (name == QLatin1String("StudyLoadFace") || name == QLatin1String("StudyLoadKind") ||
             name.startsWith(QLatin1String("StudyPressure")) || name.startsWith(QLatin1String("StudyForce")) ||
             name.startsWith(QLatin1String("StudyCase"))) {
    loadChosen = true;
  } else {
    return;
  }
  // A side chosen for a force normal to the face is pushed into, whatever face the
  // force stood on before.
  if (name == QLatin1String("StudyLoadFace")) ForceAlongItsFace();
  // A force given by its figures has the direction they give it.
  NoteTheForceDirection();
  NoteWhatCanBeRun();
}

void StudyPanel::PersonSetRole(int role) {
  if (role != 0 && role != 1) return;
  if (!notKept[role]) return;
  notKept[role] = false;
  if (!notKept[0] && !notKept[1] && !carryNote.isEmpty()) carryNote.clear();
  NoteWhatCanBeRun();
}

QStringList StudyPanel::StepsSaid() const {
  return steps ? steps->Said() : QStringList();
}

QStringList StudyPanel::SetupSaid() const {
  return setup ? setup->Said() : QStringList();
}

QString StudyPanel::ContextLine() const {
  double force = 0;
  for (const QDoubleSpinBox* box : caseForces[0])
    if (box) force += box->value() * box->value();
  force = std::sqrt(force);
  // A card chosen reads as the list names it; a typed name stays as it was typed.
  const QString named = MaterialChosenName();
  const bool card = material && material->currentData().toString() == named;
  const QString chosen = card ? MaterialCardShown(named) : named;
  // A side chosen for the load or the support is what the line names, as the study holds it.
  const auto place = [this](int side) {
    const int at = SideHeld(side);
    return at >= 0 ? QStringLiteral("the %1 side").arg(QLatin1String(kSides[at])) : LabelHeld(side);
  };
  const QString pushedPlace = place(1);
  const QString heldPlace = place(0);
  if (pushedPlace.isEmpty() || heldPlace.isEmpty() || chosen.isEmpty() || !(force > 0)) return QString();
  return QStringLiteral("%1 at %2, fixed at %3, %4")
      .arg(FigureSignificant(force, QStringLiteral("N")), pushedPlace, heldPlace, chosen);
}
