// The Mesh menu: the study panels' mesh rows and the stress verb's meshing settings,
// the mesh-edit panel and its operations, and what meshes cannot do yet.
#include "window/taskmenus/MeshMenuFamily.h"
#include "window/taskmenus/MeshMenuContext.h"
#include "window/menus/MenuBook.h"

#include "window/taskmenus/AnalysisMenuFamily.h"
#include "window/workbenches/RenderFamily.h"

#include "common/ModelHand.h"

#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>

// Fills the Mesh menu with two submenus, one for the meshes of studies and one for editing meshes.
// The study rows come from a table and end in the analysis menu's OpenStudyRow; the editing
// operations raise the mesh panel through the render family and then choose an operation there.
// Both hand back a bool and a reason in why. The callbacks use the borrowed context when chosen,
// so it and this object must outlive the entries.
MeshMenuFamily::MeshMenuFamily(MeshMenuContext& window) : window(window) {}

MeshMenuFamily::~MeshMenuFamily() = default;

void MeshMenuFamily::BuildMeshMenu() {
  QMenu* menu = window.Host().menuBar()->addMenu(QStringLiteral("&Mesh"));

  QMenu* study = menu->addMenu(QStringLiteral("Study Mesh"));
  // A new study row needs only a line here. The texts are read as Latin-1 below, so other
  // characters would come out wrong.
  static const struct {
    const char* label;
    const char* id;
    bool thermal;
    // The name OpenStudyRow is given, not the text shown: Element Size passes StudyMeshSize.
    const char* row;
    // Handed to OpenStudyRow unchanged; true for Mesh Convergence alone.
    bool tick;
  } kStudyRows[] = {
      {"Element Size", "mesh.element-size", false, "StudyMeshSize", false},
      {"Element Order", "mesh.element-order", false, "StudyElementOrder", false},
      {"Mesh Convergence", "mesh.convergence", false, "StudyConvergeOn", true},
      {"Thermal Element Size", "mesh.thermal-element-size", true, "ThermalMeshSize", false},
      {"Thermal Element Order", "mesh.thermal-element-order", true, "ThermalElementOrder", false},
  };
  for (const auto& row : kStudyRows) {
    const QString label = QString::fromLatin1(row.label);
    // Copied out so that the callback keeps its own values after the loop has moved on. The fourth
    // row, for example, ends in OpenStudyRow(true, "ThermalMeshSize", false, why).
    const bool thermal = row.thermal;
    const bool tick = row.tick;
    const QString name = QString::fromLatin1(row.row);
    // No why-not: a missing panel or row is told only when the entry is chosen.
    window.menus().MenuTry(
        study, label, QString::fromLatin1(row.id), QStringLiteral("Showing %1").arg(label),
        [this, thermal, name, tick](QString& why) { return window.analysisMenu().OpenStudyRow(thermal, name, tick, why); }, {});
  }
  // The second text goes into the settings search, so the window opens at cad.stress already
  // narrowed to "algorithm".
  window.menus().MenuAct(study, QStringLiteral("Algorithm and Curvature..."), QStringLiteral("mesh.algorithm"),
          [this] { window.OpenSettingsWindow(QStringLiteral("cad.stress"), QStringLiteral("algorithm")); }, {});
  study->addSeparator();
  window.menus().MenuGap(study, QStringLiteral("Refine Region"), QStringLiteral("mesh.refine-region"),
          QStringLiteral("Not available: a study mesh uses one element size for the whole part."));
  window.menus().MenuGap(study, QStringLiteral("Boundary Layer"), QStringLiteral("mesh.boundary-layer"),
          QStringLiteral("Not available: study meshes have no boundary layers."));
  window.menus().MenuGap(study, QStringLiteral("Quality Report"), QStringLiteral("mesh.quality-report"),
          QStringLiteral("Not available: a study reports node and element counts only."));

  QMenu* edit = menu->addMenu(QStringLiteral("Edit Mesh"));
  // This id begins with render where the other entries of the menu begin with mesh, so a lookup by
  // the mesh prefix passes it over.
  window.menus().MenuAct(edit, QStringLiteral("Mesh Panel"), QStringLiteral("render.open-mesh-panel"), [this] { window.render().ShowMeshPanel(); },
          {});
  // Each word serves as the label, as the source of the id and as the operation asked of
  // ChooseMeshOperation. Rewording a label here therefore changes all three.
  for (const QString& name : {QStringLiteral("Decimate"), QStringLiteral("Remesh"), QStringLiteral("Smooth"),
                             QStringLiteral("Subdivide"), QStringLiteral("Boolean")}) {
    window.menus().MenuTry(
        edit, name, QStringLiteral("mesh.") + ModelHand::Slug(name), QStringLiteral("Choosing %1").arg(name.toLower()),
        [this, name](QString& why) {
          // The panel is raised first, even when it is open already.
          window.render().ShowMeshPanel();
          return window.render().ChooseMeshOperation(name, why);
        },
        {});
  }
  edit->addSeparator();
  // One reason is shared by the five entries below, whose ids are also made from their labels.
  const QString noRepair = QStringLiteral("Not available: mesh editing has no repair tools yet.");
  for (const QString& label : {QStringLiteral("Fill Holes"), QStringLiteral("Harmonize Normals"),
                              QStringLiteral("Flip Normals"), QStringLiteral("Remove Components"),
                              QStringLiteral("Evaluate and Repair")})
    window.menus().MenuGap(edit, label, QStringLiteral("mesh.") + ModelHand::Slug(label), noRepair);
}
