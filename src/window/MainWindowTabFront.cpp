// What follows the document tab in front: the scan panel shows over the scan of the
// tab in front only, with its modes and lists as that scan left them; the render and
// mesh panels take up the part in front; and a closed CAM dock draws no toolpath, on
// whichever tab the toolpath was parked.

#include "window/MainWindowTabFront.h"

#include "cam/CamWorkspace.h"
#include "common/RecordFields.h"
#include "common/Sidecar.h"
#include "render/MeshPanel.h"
#include "render/RenderPanel.h"
#include "scan/ScanPanel.h"
#include "viewport/ViewportScan.h"
#include "viewport/ViewportWidget.h"
#include "window/workbenches/CamFamily.h"
#include "window/MainWindow.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/OpenNowFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/workbenches/RenderFamily.h"
#include "window/workbenches/ScanFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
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

// A study's result tab shows the part the study was solved on, named by its record
// beside it; only a part inside the record's folder counts.
QString TabFrontStudiedPart(const QString& recordPath) {
  if (!recordPath.endsWith(QLatin1String(".cadstress.json")) &&
      !recordPath.endsWith(QLatin1String(".cadthermal.json")))
    return QString();
  QByteArray bytes;
  QString why;
  if (!Sidecar::ReadCapped(recordPath, bytes, why)) return QString();
  const QString of = QJsonDocument::fromJson(bytes)
                         .object()
                         .value(QLatin1String("of"))
                         .toObject()
                         .value(QLatin1String("path"))
                         .toString();
  QString path;
  if (of.isEmpty() || !Sidecar::Inside(QFileInfo(recordPath).absolutePath(), of, path, why) ||
      !QFileInfo(path).isFile())
    return QString();
  return path;
}

}  // namespace

QString FileOfThePartInFront(const MainWindow& window) {
  if (!window.openPath.isEmpty() && !RenderPanel::Kind(window.openPath).isEmpty()) return window.openPath;
  const QString front = window.docs().FrontDocumentPath();
  const QString studied = TabFrontStudiedPart(front);
  return studied.isEmpty() ? front : studied;
}

void FollowTheTabInFront(MainWindow& window) {
  // A panel not made yet has no modes or rows to follow; it is made when a scan shows.
  if (ScanPanel* panel = window.scan().scanPanel.Made(); panel && window.viewport) {
    const ScanDoc* scan = window.viewport->ScanDocNow();
    TabFrontScanModes(*panel, *window.viewport);
    panel->Fill(scan, window.viewport->ScanCurrent());
    window.scan().FooterFollowsFront();
  }
  window.scan().NoteScanPanel();
  // From one tab to another over the same view, the bar names a scan in front.
  window.workspacesSide().NoteDocumentOnBar();
  // The info line came back with the tab's own last word; a study's out-of-date word is
  // held against the result beside the part now in front.
  window.study().NoteOutOfDateLine();
  window.cam().FollowTabInFront();
  if (const CamFamily& cam = window.cam(); cam.camJobDock && !cam.PathKept() && window.viewport)
    window.viewport->ClearToolpath();
  if (window.render().renderPanel) window.render().renderPanel->FollowFront(FileOfThePartInFront(window));
  if (window.render().meshPanel) window.render().meshPanel->FollowFront(window.docs().FrontDocumentPath());
}

bool ShowCamJob(MainWindow& w, const QString& record, QString& why) {
  // The part is the file the record milled, looked for beside the record as its program is.
  const QString folder = QFileInfo(record).absolutePath();
  const QString of = RecordFields::Text(ReadJsonObject(record).value(QLatin1String("of")).toObject(), "path");
  const QString part = of.isEmpty() ? QString() : QDir(folder).filePath(QFileInfo(of).fileName());
  QString mesh;
  for (const ProjectItem& item : std::as_const(w.project().workingSet.items)) {
    if (item.kind != QLatin1String("part") || item.solid.isEmpty() || w.project().workingSet.Resolve(item.solid) != part)
      continue;
    mesh = w.project().workingSet.Resolve(item.path);
  }
  QString unseen;
  if (w.viewport && !mesh.isEmpty() && w.viewport->OpenPart(mesh, unseen)) w.toolRows().NoteToolRow();
  w.openNow().NoteWhatIsOpen(QFileInfo(part).isFile() ? part : QString(), QString());
  if (!w.cam().OpenCamProgram(record)) {
    CamWorkspace* workspace = w.cam().EnsureCamWorkspace();
    why = workspace ? workspace->StatusSaid() : QStringLiteral("this window has no CAM workspace");
    return false;
  }
  return true;
}
