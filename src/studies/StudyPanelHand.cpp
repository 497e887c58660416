// The stress panel as the model's hand and the assistant's study acts reach it:
// controls set by object name, the record of which choices a person made, the lines of
// the steps list and the one-line context of the study.

#include "studies/StudyPanel.h"

#include "common/Figures.h"
#include "studies/PanelControls.h"
#include "studies/StudyStepsView.h"

#include <cmath>

bool StudyPanel::SetControl(const QString& name, const QString& value, QString& reason) {
  if (!findChild<QWidget*>(name)) {
    reason = QStringLiteral("there is no control called %1 on the study panel").arg(name);
    return false;
  }
  NoteChosenBy(name);
  PanelControls::Way way;
  way.place = QStringLiteral("study panel");
  return PanelControls::Set(this, name, value, reason, way);
}

void StudyPanel::NoteChosenBy(const QString& name) {
  if (name.contains(QLatin1String("Material")) || name == QLatin1String("StudyYoungs")) {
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

QString StudyPanel::ContextLine() const {
  double force = 0;
  for (const QDoubleSpinBox* box : caseForces[0])
    if (box) force += box->value() * box->value();
  force = std::sqrt(force);
  const QString chosen = MaterialChosenName();
  if (loadFaceLabel.isEmpty() || fixedFaceLabel.isEmpty() || chosen.isEmpty() || !(force > 0)) return QString();
  return QStringLiteral("%1 N at %2, fixed at %3, %4")
      .arg(Figures::Places(force, 3, Figures::Zeros::Trim), loadFaceLabel, fixedFaceLabel, chosen);
}
