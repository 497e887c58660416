// The solver mesh of a study in the viewport: meshing asked of the stress or thermal
// panel (or the mesh of a thermal result on show), and each new mesh a panel makes
// drawn as the overlay, said on the info line and kept as an undoable step.

#include "window/workbenches/StudyFamily.h"

#include "common/Figures.h"
#include "records/MeshAnswer.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/workbenches/StudyContext.h"

void StudyFamily::WireStudyMeshPanels() {
  if (studyPanel)
    connect(studyPanel, &StudyPanel::MeshMade, this, &StudyFamily::DrawStudyMesh, Qt::UniqueConnection);
  if (thermalPanel) {
    // The panel's own Mesh button meshes too, and its mesh is there to be inspected.
    connect(thermalPanel, &ThermalPanel::MeshMade, this, &StudyFamily::DrawThermalMesh, Qt::UniqueConnection);
    QPointer<ThermalPanel> panel(thermalPanel);
    // A thermal solve meshes the part its own way: the drawn mesh no longer holds.
    connect(thermalPanel, &ThermalPanel::Settled, this, [this, panel] {
      ViewportWidget* viewport = window.Viewport();
      if (viewport && panel && panel->OutcomeNow() == ThermalPanel::Solving) viewport->HideSolverMesh();
    });
  }
}

void StudyFamily::WireStudyMeshService() {
  // The tool row's Mesh of either study workspace meshes that study's part.
  window.AddToolRowService(QStringLiteral("ShowStudyMesh"), [this](const QStringList& args, QString& why) {
    return ShowStudyMesh(args.value(0) == QLatin1String("true"), why);
  });
}

bool StudyFamily::ShowStudyMesh(bool thermal, QString& reason) {
  ViewportWidget* viewport = window.Viewport();
  if (!viewport) {
    reason = QStringLiteral("Graphics unavailable.");
    return false;
  }
  if (thermal) {
    // A thermal result on show carries its solver mesh: it is drawn without meshing.
    const FieldRecord& field = window.ShownField();
    if (shownStudyKind == QLatin1String("Thermal") && field.read) {
      viewport->ShowSolverMesh(field);
      meshStudyKind = QStringLiteral("Thermal");
      meshOfResult = true;
      window.SayEngine(QStringLiteral("Solve mesh: %1 surface triangles")
                           .arg(Figures::Whole(viewport->SolverMeshTriangles())),
                       false);
      return true;
    }
    if (!thermalPanel) {
      reason = QStringLiteral("Thermal panel not available.");
      return false;
    }
    connect(thermalPanel, &ThermalPanel::MeshMade, this, &StudyFamily::DrawThermalMesh, Qt::UniqueConnection);
    if (!thermalPanel->StartMesh(reason)) return false;
    window.SayEngine(QStringLiteral("Meshing the part..."), false);
    return true;
  }
  if (!studyPanel) {
    reason = QStringLiteral("Simulation panel not available.");
    return false;
  }
  connect(studyPanel, &StudyPanel::MeshMade, this, &StudyFamily::DrawStudyMesh, Qt::UniqueConnection);
  if (!studyPanel->StartMesh(reason)) return false;
  window.SayEngine(QStringLiteral("Generating mesh..."), false);
  return true;
}

bool StudyFamily::MeshMadeAway(const QString& kind, const FieldRecord& mesh, const QString& said) {
  const QString now = Workspace();
  const bool away = now == studyArrivedAt && !now.isEmpty() && now != kind;
  if (!away) return false;
  // The other study's view keeps its own mesh and its own line: this one is drawn and
  // said when its workspace is next in front, as the panel holds it then.
  ParkedStudy& kept = kind == QLatin1String("Strength") ? parkedStrength : parkedThermal;
  kept.meshShown = mesh.read;
  kept.meshOfResult = false;
  kept.meshSaid = mesh.read ? said : QString();
  window.NoteMeshStep(mesh);
  return true;
}

void StudyFamily::SayMeshLine(const QString& kind, const QString& said) {
  window.SayEngine(said, false);
  meshLineSaid = window.LastMessage();
  meshLineKind = kind;
}

void StudyFamily::DrawStudyMesh() {
  ViewportWidget* viewport = window.Viewport();
  if (!viewport || !studyPanel) return;
  const FieldRecord mesh = studyPanel->MeshDrawn();
  const QString kind = QStringLiteral("Strength");
  const QString said = QStringLiteral("Mesh: %1").arg(ShortMeshSaid(studyPanel->MeshSaid()));
  if (studyPanel->MeshWhy().isEmpty() && MeshMadeAway(kind, mesh, said)) return;
  // A mesh that was not read clears the overlay.
  viewport->ShowSolverMesh(mesh);
  meshStudyKind = kind;
  meshOfResult = false;
  window.NoteMeshStep(mesh);
  if (!studyPanel->MeshWhy().isEmpty())
    window.SayRefused(QStringLiteral("Meshing the part"), studyPanel->MeshWhy());
  else if (mesh.read)
    SayMeshLine(kind, said);
  else if (studyPanel->MeshStale() && studyPanel->MeshOfThePart())
    SayMeshLine(kind, QStringLiteral("Mesh out of date."));
}

void StudyFamily::DrawThermalMesh() {
  ViewportWidget* viewport = window.Viewport();
  if (!viewport || !thermalPanel) return;
  const FieldRecord mesh = thermalPanel->MeshDrawn();
  const QString kind = QStringLiteral("Thermal");
  const QString said = QStringLiteral("Solve mesh: %1").arg(thermalPanel->MeshSaid());
  if (thermalPanel->MeshWhy().isEmpty() && MeshMadeAway(kind, mesh, said)) return;
  viewport->ShowSolverMesh(mesh);
  meshStudyKind = kind;
  meshOfResult = false;
  window.NoteMeshStep(mesh);
  if (!thermalPanel->MeshWhy().isEmpty())
    window.SayRefused(QStringLiteral("Meshing the part"), thermalPanel->MeshWhy());
  else if (mesh.read)
    SayMeshLine(kind, said);
}
