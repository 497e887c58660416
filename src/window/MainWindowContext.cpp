// The window answering its families: each answer is one of the window's own members,
// so that what a family may touch is listed in one place.

#include "window/MainWindowContext.h"

#include "engine/Engine.h"
#include "window/MainWindow.h"

#include <QDesktopServices>
#include <QUrl>

QMainWindow& MainWindowContext::Host() { return window; }

void MainWindowContext::SayEngine(const QString& text, bool warning) { window.SayEngine(text, warning); }
void MainWindowContext::SayRefused(const QString& what, const QString& reason) { window.SayRefused(what, reason); }
void MainWindowContext::ShowOnInfoLine(const QString& text) { window.ShowOnInfoLine(text); }
void MainWindowContext::RefreshStatus() { window.RefreshStatus(); }

ViewportWidget* MainWindowContext::Viewport() const { return window.viewport; }
Workspaces* MainWindowContext::TheWorkspaces() const { return window.workspaces; }
CentreStack* MainWindowContext::Centre() const { return window.centreStack; }
History* MainWindowContext::TheHistory() const { return window.history; }
ModelHand* MainWindowContext::Hand() const { return window.hand; }
ToolRow* MainWindowContext::TheToolRow() { return window.toolRow.Get(); }
ToolRow* MainWindowContext::ToolRowMade() const { return window.toolRow.Made(); }
void MainWindowContext::AddToolRowService(const QString& name, ToolRowService service) {
  window.toolRowServices.insert(name, std::move(service));
}

QString MainWindowContext::EnginePath() const {
  return window.locateEngine ? window.locateEngine() : Engine::Locate();
}

EngineSession* MainWindowContext::Session() const { return window.session; }
PartOnSession& MainWindowContext::PartInHand() { return window.partInHand; }
const QJsonObject& MainWindowContext::PartSpec() const { return window.partSpec; }
QString MainWindowContext::OpenPath() const { return window.openPath; }
QString MainWindowContext::ProjectRoot() const { return window.projectRoot; }
Project& MainWindowContext::WorkingSet() { return window.workingSet; }

const QList<PartSubshape>& MainWindowContext::Subshapes() const { return window.subshapes; }
int MainWindowContext::PickedEdge() const { return window.pickedEdge; }

// ---- cam scan slm ----
// ---- end cam scan slm ----
// ---- sketch timeline ----
// ---- end sketch timeline ----
// ---- documents ----
// ---- end documents ----
// ---- toolbar ----
// ---- end toolbar ----
// ---- study ----
void MainWindowContext::NoteSubjectNow() { window.NoteSubjectNow(); }
void MainWindowContext::NoteToolRow() { window.NoteToolRow(); }
void MainWindowContext::NoteResultStrip() { window.NoteResultStrip(); }
void MainWindowContext::KeepOnInfoLine(const QString& text) {
  window.lastMessage = text;
  window.ShowOnInfoLine(window.lastMessage);
}
void MainWindowContext::ShowViewportPage() { window.ShowViewportPage(); }
void MainWindowContext::LeaveSlmHub() { window.LeaveSlmHub(); }
bool MainWindowContext::ExportBusy() const { return window.exportBusy; }
void MainWindowContext::ExportHandPart(std::function<void(const QString& stepPath)> then) {
  window.ExportHandPart(std::move(then));
}
bool MainWindowContext::SetPartField(const QString& field, const QString& value, QString& reason) {
  return window.SetPartField(field, value, reason);
}
QByteArray MainWindowContext::SpecBytes(const QJsonObject& spec) const { return MainWindow::SpecBytes(spec); }
QString MainWindowContext::PickMarkNow() const { return window.PickMarkNow(); }
FieldRecord& MainWindowContext::ShownField() { return window.fieldRecord; }
int& MainWindowContext::ShownFieldColumn() { return window.fieldColumnShown; }
void MainWindowContext::SetProbeYield(double mpa) { window.probeYieldMPa = mpa; }
QString MainWindowContext::RevisionSaid(const QString& stepSha256) const { return window.RevisionSaid(stepSha256); }
void MainWindowContext::NoteMeshStep(const FieldRecord& mesh) { window.NoteMeshStep(mesh); }
RecordDock* MainWindowContext::ResultsDock() const { return window.resultsDock; }
ResultPanel* MainWindowContext::TheResultPanel() { return window.resultPanel.Get(); }
void MainWindowContext::ShowResultPanel() { window.ShowResultPanel(); }
QDockWidget* MainWindowContext::StudyDock(bool thermal) const {
  return thermal ? window.thermalDock : window.studyDock;
}
QWidget* MainWindowContext::StudyPanelOf(bool thermal) const { return window.StudyPanelOf(thermal); }
QList<QDockWidget*> MainWindowContext::Panels() const { return window.Panels(); }
QTreeWidget* MainWindowContext::ModelTree() const { return window.ModelTree(); }
void MainWindowContext::ShowMaterialsSheet(bool show) { window.ShowMaterialsSheet(show); }
QVBoxLayout* MainWindowContext::CentreLayout() const { return window.centreLayout; }
QLabel* MainWindowContext::InfoLine() const { return window.infoLine; }
bool MainWindowContext::NobodyHere() const { return window.nobodyHere; }
bool MainWindowContext::ViewFile(const QString& path) {
  return window.menuAsk.view ? window.menuAsk.view(path) : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
StudyFamily& MainWindowContext::study() { return window.study(); }
// ---- end study ----
// ---- samples offers ----
// ---- end samples offers ----
// ---- layers ----
// ---- end layers ----
// ---- assist ----
// ---- end assist ----
