// The mesh half of the render docks: the mesh edit panel in its "Mesh" dock, the mesh
// page of the centre stack with its Back button, opening a mesh edit record left on
// disk, and the Mesh menu's choice of an operation on the panel.

#include "window/workbenches/RenderFamily.h"

#include "window/CentreStack.h"
#include "window/workbenches/RenderContext.h"
#include "window/WindowEvents.h"

#include "window/assistant/SlmHubFamily.h"

#include "studies/PanelControls.h"
#include "common/HandId.h"
#include "common/Sidecar.h"
#include "records/MeshEditRecord.h"
#include "render/MeshPanel.h"
#include "render/MeshSheet.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPushButton>
#include <QMainWindow>
#include <QStackedWidget>

void RenderFamily::BuildMeshDocks() {
  // As the render dock: the panel is made when first wanted.
  meshDock = new QDockWidget(QStringLiteral("Mesh"), &window.Host());
  meshDock->setObjectName(QStringLiteral("MeshDock"));
  window.Host().addDockWidget(Qt::LeftDockWidgetArea, meshDock);
  meshDock->hide();
  connect(meshDock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
    if (visible) MadeMeshPanel();
  });
  // From the Window menu too the dock joins the tree's tabs, where its rows have room.
  connect(meshDock->toggleViewAction(), &QAction::triggered, this, [this](bool shown) {
    if (shown) ShowMeshPanel();
  });

  // The mesh page keeps its place from the start; its sheet is made in it when the page is
  // first reached, or once the window has drawn.
  if (CentreStack* centreStack = window.Centre()) {
    meshPageIndex = centreStack->AddLater([this](QWidget* page) {
      auto* sheet = new MeshSheet(page);
      meshSheet = sheet;
      HandId(sheet, QStringLiteral("mesh-sheet"));
      window.AddRecordPage(sheet, QStringLiteral("MeshBackButton"), QStringLiteral("mesh.back-to-the-viewport"), false,
                    [this] { ShowMeshSheet(false); });
      meshBackButton = page->findChild<QPushButton*>(QStringLiteral("MeshBackButton"));
    });
    meshSheet.make = meshBackButton.make = [this] {
      if (CentreStack* stack = window.Centre()) stack->Fill(meshPageIndex);
    };
  }

  connect(&window.Events(), &WindowEvents::SubjectChanged, this, [this] {
    if (meshPanel) meshPanel->FollowFront(window.FrontDocumentPath());
  });
}

MeshPanel* RenderFamily::MadeMeshPanel() {
  if (meshPanel || !meshDock) return meshPanel;
  meshPanel = new MeshPanel(meshDock);
  meshPanel->setObjectName(QStringLiteral("MeshPanel"));
  PanelControls::HoldWheelUntilFocused(meshPanel);
  meshDock->setWidget(meshPanel);
  connect(meshPanel, &MeshPanel::Changed, this, [this] {
    if (meshSheet && meshPanel) meshSheet->Show(meshPanel->shown);
  });
  connect(meshPanel, &MeshPanel::Settled, this, [this] { ShowMeshSheet(true); });
  meshPanel->FollowFront(window.FrontDocumentPath());
  return meshPanel;
}

void RenderFamily::ShowMeshPanel() {
  MeshPanel* panel = MadeMeshPanel();
  if (!panel) return;
  panel->FollowFront(window.FrontDocumentPath());
  window.TabIntoTreeColumn(meshDock);
}

bool RenderFamily::ChooseMeshOperation(const QString& name, QString& why) {
  if (!MadeMeshPanel()) {
    // Without a mesh panel there is nothing to choose in: nothing is said.
    why.clear();
    return false;
  }
  return meshPanel->SetControl(QStringLiteral("MeshOpBox"), name, why);
}

void RenderFamily::ShowMeshSheet(bool show) {
  CentreStack* centreStack = window.Centre();
  if (!centreStack || meshPageIndex < 0) return;
  if (show) {
    window.LeaveSlmHub();
    if (centreStack->currentIndex() == meshPageIndex) return;
    meshReturnIndex = centreStack->currentIndex();
    centreStack->setCurrentIndex(meshPageIndex);
    return;
  }
  if (centreStack->currentIndex() == meshPageIndex) centreStack->setCurrentIndex(meshReturnIndex);
}

bool RenderFamily::MeshSheetShowing() const {
  const CentreStack* centreStack = window.Centre();
  return centreStack && meshPageIndex >= 0 && centreStack->currentIndex() == meshPageIndex;
}

void RenderFamily::OpenMeshRecordFile(const QString& path) {
  const QFileInfo file(path);
  MeshShown shown;
  shown.folder = file.absolutePath();
  shown.record = file.absoluteFilePath();
  QString reason;
  QByteArray bytes;
  QString unread;
  // Only a regular file below the records' cap is read, so that a FIFO, a device or a
  // huge file never holds the window.
  if (!Sidecar::ReadCapped(shown.record, bytes, unread)) {
    reason = QStringLiteral("%1 could not be opened here: %2").arg(file.fileName(), unread);
  } else {
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    if (!ReadMeshEditRecord(object, shown.facts, reason)) shown.facts = MeshEditFacts();
  }
  if (!reason.isEmpty()) {
    shown.heading = QStringLiteral("Record not readable");
    shown.words = reason;
  } else {
    shown.stl = QDir::cleanPath(QDir(shown.folder).absoluteFilePath(shown.facts.ofPath));
  }
  if (meshSheet) meshSheet->Show(shown);
  ShowMeshSheet(true);
}
