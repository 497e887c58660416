// The window answering its families: each answer is one of the window's own members,
// so that what a family may touch is listed in one place.

#include "window/MainWindowContext.h"

#include "engine/Engine.h"
#include "window/MainWindow.h"
#include "window/MainWindowTabFront.h"
#include "sheets/DrawingSheetPage.h"

#include <QFileDialog>

MainWindowContext::MainWindowContext(MainWindow& window) : window(window) {
  connect(&window, &MainWindow::ParametersChanged, this, &WindowContext::ParametersChanged);
  connect(&window, &MainWindow::ProjectLoaded, this, &WindowContext::ProjectLoaded);
  connect(&window, &MainWindow::SubjectChanged, this, &WindowContext::SubjectChanged);
}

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
// ---- end study ----
// ---- samples offers ----
// ---- end samples offers ----
// ---- layers ----
// ---- end layers ----
// ---- render mesh ----
int MainWindowContext::AddRecordPage(QWidget* sheet, const QString& backName, const QString& backId, bool withDoors,
                                     const std::function<void()>& leave) {
  return window.AddRecordPage(sheet, backName, backId, withDoors, leave);
}
void MainWindowContext::LeaveSlmHub() { window.LeaveSlmHub(); }
QString MainWindowContext::FileOfThePartInFront() const { return ::FileOfThePartInFront(window); }
QString MainWindowContext::FrontDocumentPath() const { return window.FrontDocumentPath(); }
void MainWindowContext::TabIntoTreeColumn(QDockWidget* dock) { window.TabIntoTreeColumn(dock); }
MacroRecorder* MainWindowContext::Recorder() const { return window.macroRecorder; }
bool MainWindowContext::EngineIdle() const { return window.EngineIdle(); }
void MainWindowContext::ShowPage(CentrePage& page, bool show, bool leaveHub) { window.ShowPage(page, show, leaveHub); }
bool MainWindowContext::PageShowing(const CentrePage& page) const { return window.PageShowing(page); }
void MainWindowContext::NoteSubjectNow() { window.NoteSubjectNow(); }
bool MainWindowContext::EditSpecFile(const QString& path, const QString& why, QString& reason) {
  return window.EditSpecFile(path, why, reason);
}
QString MainWindowContext::AskSaveFile(const QString& title, const QString& start, const QString& filter) {
  if (window.menuAsk.save) return window.menuAsk.save(title, start, filter);
  return QFileDialog::getSaveFileName(&window, title, start, filter);
}
void MainWindowContext::TookHandAnswer(const QJsonObject& answer, bool stepped) { window.TookHandAnswer(answer, stepped); }
void MainWindowContext::TookHandRefusal(const QString& reason) { window.TookHandRefusal(reason); }
QString MainWindowContext::HandRefusal() const { return window.handRefusal; }
void MainWindowContext::ClearHandRefusal() { window.handRefusal.clear(); }
void MainWindowContext::AskPartSpec(const std::function<void()>& then) { window.AskPartSpec(then); }
void MainWindowContext::AskPartPreview(const std::function<void()>& then) { window.AskPartPreview(then); }
void MainWindowContext::NoteParametersChanged() { emit window.ParametersChanged(); }
SheetPlanView* MainWindowContext::DrawingInFront() const {
  return window.PageShowing(window.drawingSheetPage) && window.drawingSheet ? window.drawingSheet->DrawingView() : nullptr;
}
QImage MainWindowContext::AsDrawn() { return window.AsDrawn(); }
// ---- end render mesh ----
// ---- assist ----
// ---- end assist ----
