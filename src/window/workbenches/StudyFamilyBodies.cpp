// The study panels' bodies and the model tree: the panels' body lines shown under the
// tree, a body chosen in the tree picked in the panel of the workspace in front, and a
// material the stress panel assigns written into the part's spec when it is the part's
// one material.

#include "window/workbenches/StudyFamily.h"

#include "engine/EngineSession.h"
#include "project/OutlinerPanel.h"
#include "sheets/SheetRows.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"
#include "window/PartOnSession.h"
#include "window/workbenches/StudyContext.h"

#include <QComboBox>

void StudyFamily::WireStudyBodies(OutlinerPanel* tree) {
  // A chooser in a narrow dock shows its longest entry in its list, not cut to the box.
  for (QWidget* panel : {static_cast<QWidget*>(studyPanel), static_cast<QWidget*>(thermalPanel)}) {
    if (!panel) continue;
    for (QComboBox* box : panel->findChildren<QComboBox*>()) SheetRows::FitChooser(box);
  }
  if (studyPanel) {
    connect(studyPanel, &StudyPanel::MaterialAssigned, this, [this](const QString& body, const QString& card) {
      const EngineSession* session = window.Session();
      if (card.isEmpty() || !session || !session->alive || window.PartInHand().spec.isEmpty()) return;
      // A card given to one of several bodies stays that body's own.
      if (!body.isEmpty() && studyPanel->BodiesListed() > 1) return;
      if (window.PartInHand().spec.value(QStringLiteral("material")).toString() == card) return;
      QString reason;
      if (!window.SetPartField(QStringLiteral("material"), card, reason)) window.SayEngine(reason, true);
    });
  }
  if (!tree) return;
  auto bodiesChanged = [this, tree] {
    QStringList lines;
    const bool strength = Workspace() == QLatin1String("Strength");
    if (strength && studyPanel)
      lines = studyPanel->BodiesSaid();
    else if (thermalPanel)
      lines = thermalPanel->BodiesSaid();
    if (lines.isEmpty() && studyPanel) lines = studyPanel->BodiesSaid();
    tree->ShowBodies(lines);
  };
  if (thermalPanel) connect(thermalPanel, &ThermalPanel::BodiesChanged, this, bodiesChanged);
  if (studyPanel) connect(studyPanel, &StudyPanel::BodiesChanged, this, bodiesChanged);
  connect(tree, &OutlinerPanel::BodyChosen, this, [this](int n) {
    QString reason;
    bool picked = false;
    if (Workspace() == QLatin1String("Strength") && studyPanel) {
      picked = studyPanel->PickBody(n, reason);
    } else if (thermalPanel) {
      picked = thermalPanel->PickBody(n, reason);
      // Both panels follow the tree; the stress panel's answer is not the one said.
      QString also;
      if (studyPanel) studyPanel->PickBody(n, also);
    } else if (studyPanel) {
      picked = studyPanel->PickBody(n, reason);
    }
    window.KeepOnInfoLine(picked ? QStringLiteral("Solid%1  picked for its material").arg(n) : reason);
  });
}
