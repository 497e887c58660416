// The window answering its families: each answer is one of the window's own members,
// so that what a family may touch is listed in one place.

#include "window/MainWindowContext.h"

#include "engine/Engine.h"
#include "goals/PlanDock.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"

#include <QFileDialog>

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
QDockWidget* MainWindowContext::PlanDockWidget() const { return window.planDock; }
CadCamSheet* MainWindowContext::TheCadCamSheet() { return window.cadCamSheet.Get(); }
int MainWindowContext::DocumentInFrontId() const {
  const MainWindow::OpenDocument* front = window.DocumentInFront();
  return front ? front->id : 0;
}
void MainWindowContext::DocumentBusy(int id, bool busy, const QString& what) { window.DocumentBusy(id, busy, what); }
bool MainWindowContext::ReopeningItems() const { return window.reopeningItems; }
void MainWindowContext::RememberProduced(const QString& name, const QString& kind, const QString& path,
                                         const QString& spec, const QString& record, const QString& solid,
                                         const QString& producedBy, const QString& engine, const QString& wrote,
                                         const QString& whyKept) {
  window.RememberProduced(name, kind, path, spec, record, solid, producedBy, engine, wrote, whyKept);
}
void MainWindowContext::ProjectLoaded() { emit window.ProjectLoaded(); }
QString MainWindowContext::WhereNewThingsGo() const { return window.WhereNewThingsGo(); }
QTreeWidget* MainWindowContext::ModelTree() const { return window.ModelTree(); }
bool MainWindowContext::BeginDocument(const QString& kind, const QString& name, const QString& path, QString& why) {
  return window.BeginDocument(kind, name, path, why);
}
void MainWindowContext::ShowStartPage(bool show) { window.ShowStartPage(show); }
void MainWindowContext::NoteHomeChrome() { window.NoteHomeChrome(); }
void MainWindowContext::NoteToolRow() { window.NoteToolRow(); }
QString MainWindowContext::AskOpenFileName(const QString& title, const QString& start, const QString& filter) {
  return window.menuAsk.open ? window.menuAsk.open(title, start, filter)
                             : QFileDialog::getOpenFileName(&window, title, start, filter);
}
SlmState* MainWindowContext::Slm() const { return window.slm; }
QDockWidget* MainWindowContext::SlmDock() const { return window.slmDock; }
int MainWindowContext::SlmHubPageIndex() const { return window.slmHubPage.index; }
void MainWindowContext::ShowSlmHubPage(bool show) { window.ShowPage(window.slmHubPage, show, false); }
bool MainWindowContext::SlmHubPageShowing() const { return window.PageShowing(window.slmHubPage); }
// ---- end cam scan slm ----
// ---- sketch timeline ----
// ---- end sketch timeline ----
// ---- documents ----
// ---- end documents ----
// ---- toolbar ----
// ---- end toolbar ----
// ---- study ----
// ---- end study ----
// ---- samples offers ----
// ---- end samples offers ----
// ---- layers ----
// ---- end layers ----
// ---- assist ----
// ---- end assist ----
