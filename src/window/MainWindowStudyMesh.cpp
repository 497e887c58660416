// The solver mesh of a study in the viewport: meshing asked of the stress or thermal
// panel (or the mesh of a thermal result on show), and each new mesh a panel makes
// drawn as the overlay, said on the info line and kept as an undoable step.

#include "window/MainWindow.h"

#include "studies/MeshAnswer.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"
#include "viewport/ViewportWidget.h"

void MainWindow::WireStudyMeshPanels() {
  if (studyPanel)
    connect(studyPanel, &StudyPanel::MeshMade, this, &MainWindow::DrawStudyMesh, Qt::UniqueConnection);
  if (thermalPanel) {
    // The panel's own Mesh button meshes too, and its mesh is there to be inspected.
    connect(thermalPanel, &ThermalPanel::MeshMade, this, &MainWindow::DrawThermalMesh, Qt::UniqueConnection);
    QPointer<ThermalPanel> panel(thermalPanel);
    // A thermal solve meshes the part its own way: the drawn mesh no longer holds.
    connect(thermalPanel, &ThermalPanel::Settled, this, [this, panel] {
      if (viewport && panel && panel->OutcomeNow() == ThermalPanel::Solving) viewport->HideSolverMesh();
    });
  }
}

void MainWindow::WireStudyMeshService() {
  // The tool row's Mesh of either study workspace meshes that study's part.
  toolRowServices.insert(QStringLiteral("ShowStudyMesh"), [this](const QStringList& args, QString& why) {
    return ShowStudyMesh(args.value(0) == QLatin1String("true"), why);
  });
}

bool MainWindow::ShowStudyMesh(bool thermal, QString& reason) {
  if (!viewport) {
    reason = QStringLiteral("Graphics unavailable.");
    return false;
  }
  if (thermal) {
    // A thermal result on show carries its solver mesh: it is drawn without meshing.
    if (shownStudyKind == QLatin1String("Thermal") && fieldRecord.read) {
      viewport->ShowSolverMesh(fieldRecord);
      SayEngine(QStringLiteral("Solve mesh: %1 surface triangles").arg(viewport->SolverMeshTriangles()), false);
      return true;
    }
    if (!thermalPanel) {
      reason = QStringLiteral("Thermal panel not available.");
      return false;
    }
    connect(thermalPanel, &ThermalPanel::MeshMade, this, &MainWindow::DrawThermalMesh, Qt::UniqueConnection);
    if (!thermalPanel->StartMesh(reason)) return false;
    SayEngine(QStringLiteral("Meshing the part..."), false);
    return true;
  }
  if (!studyPanel) {
    reason = QStringLiteral("Strength panel not available.");
    return false;
  }
  connect(studyPanel, &StudyPanel::MeshMade, this, &MainWindow::DrawStudyMesh, Qt::UniqueConnection);
  if (!studyPanel->StartMesh(reason)) return false;
  SayEngine(QStringLiteral("Generating mesh..."), false);
  return true;
}

void MainWindow::DrawStudyMesh() {
  if (!viewport || !studyPanel) return;
  const FieldRecord mesh = studyPanel->MeshDrawn();
  // A mesh that was not read clears the overlay.
  viewport->ShowSolverMesh(mesh);
  NoteMeshStep(mesh);
  if (!studyPanel->MeshWhy().isEmpty())
    SayRefused(QStringLiteral("Meshing the part"), studyPanel->MeshWhy());
  else if (mesh.read)
    SayEngine(QStringLiteral("Mesh: %1").arg(ShortMeshSaid(studyPanel->MeshSaid())), false);
  else if (studyPanel->MeshStale())
    SayEngine(QStringLiteral("Mesh out of date."), false);
}

void MainWindow::DrawThermalMesh() {
  if (!viewport || !thermalPanel) return;
  const FieldRecord mesh = thermalPanel->MeshDrawn();
  viewport->ShowSolverMesh(mesh);
  NoteMeshStep(mesh);
  if (!thermalPanel->MeshWhy().isEmpty())
    SayRefused(QStringLiteral("Meshing the part"), thermalPanel->MeshWhy());
  else if (mesh.read)
    SayEngine(QStringLiteral("Solve mesh: %1").arg(thermalPanel->MeshSaid()), false);
}
