// What follows the document tab in front: the scan panel shows over the scan of the
// tab in front only, with its modes and lists as that scan left them; the render and
// mesh panels take up the part in front; and a closed CAM dock draws no toolpath, on
// whichever tab the toolpath was parked.

#include "window/MainWindowTabFront.h"

#include "render/MeshPanel.h"
#include "render/RenderPanel.h"
#include "scan/ScanPanel.h"
#include "viewport/ViewportScan.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"

#include <QDockWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// The panel's mode buttons as the scan in front left them, set without running a command.
void TabFrontScanModes(ScanPanel& panel, const ViewportWidget& view) {
  using Look = ViewportWidget::ScanLook;
  using Tool = ViewportWidget::ScanTool;
  const struct {
    const char* name;
    bool on;
  } modes[] = {{"Curve on Scan", view.ScanToolNow() == Tool::CurveOnScan},
               {"Fit Surface", view.ScanToolNow() == Tool::FitSurface},
               {"Control Points", view.ControlNetShown()},
               {"Deviation", view.ScanLookNow() == Look::Deviation},
               {"Zebra", view.ScanLookNow() == Look::Zebra},
               {"Curvature", view.ScanLookNow() == Look::Curvature}};
  for (const auto& mode : modes) {
    QPushButton* button = panel.ButtonOf(QString::fromLatin1(mode.name));
    if (!button) continue;
    const QSignalBlocker quiet(button);
    button->setChecked(mode.on);
  }
}

}  // namespace

QString FileOfThePartInFront(const MainWindow& window) {
  if (!window.openPath.isEmpty() && !RenderPanel::Kind(window.openPath).isEmpty()) return window.openPath;
  return window.FrontDocumentPath();
}

void FollowTheTabInFront(MainWindow& window) {
  if (window.scanPanel && window.viewport) {
    const ScanDoc* scan = window.viewport->ScanDocNow();
    TabFrontScanModes(*window.scanPanel, *window.viewport);
    window.scanPanel->Fill(scan, window.viewport->ScanCurrent());
  }
  window.NoteScanPanel();
  if (window.camJobDock && window.camJobDock->isHidden() && window.viewport) window.viewport->ClearToolpath();
  if (window.renderPanel) window.renderPanel->FollowFront(FileOfThePartInFront(window));
  if (window.meshPanel) window.meshPanel->FollowFront(window.FrontDocumentPath());
}
