// The window answering its families: each answer is one of the window's own members,
// so that what a family may touch is listed in one place.

#include "window/MainWindowContext.h"

#include "engine/Engine.h"
#include "window/MainWindow.h"
#include "window/MainWindowTabFront.h"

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
#include "help/FirstRunPage.h"
#include "window/FirstRunFamily.h"
#include "window/RenderFamily.h"
#include "studies/RecordDock.h"
#include "studies/StudyPanel.h"

#include <QDockWidget>
#include "viewport/ViewportWidget.h"

FirstRunPage* MainWindowContext::TheFirstRunPage() const { return window.firstRun().firstRun; }
QString MainWindowContext::CurrentWorkspace() const { return window.CurrentWorkspace(); }
void MainWindowContext::SetWorkspace(const QString& name) { window.SetWorkspace(name); }
bool MainWindowContext::HelpForHoveredCommand() { return window.HelpForHoveredCommand(); }
bool MainWindowContext::Unsaved() const { return window.unsaved; }
void MainWindowContext::NoteSavedPoint() { window.NoteSavedPoint(); }
bool MainWindowContext::SaveProject(QString& why) { return window.SaveProject(why); }
void MainWindowContext::LoadProject(const QString& folder) { window.LoadProject(folder); }
std::function<bool()> MainWindowContext::WhenProjectLoaded(QObject* receiver, std::function<void()> then) {
  auto once = std::make_shared<QMetaObject::Connection>();
  *once = QObject::connect(&window, &MainWindow::ProjectLoaded, receiver, [once, then = std::move(then)] {
    QObject::disconnect(*once);
    then();
  });
  return [once] { return QObject::disconnect(*once); };
}
void MainWindowContext::BuildPart(const QString& specPath) { window.BuildPart(specPath); }
int MainWindowContext::BuildsAnswered() const { return window.buildsAnswered; }
void MainWindowContext::Assemble(const QString& specPath, bool rig) { window.Assemble(specPath, rig); }
bool MainWindowContext::AssemblyRunning() const { return window.assemblyRun.Alive(); }
void MainWindowContext::OpenShownPartOnKernelSoon() { window.OpenShownPartOnKernelSoon(); }
bool MainWindowContext::OpenRecordFileByKind(const QString& path, QString& why) {
  return window.OpenRecordFileByKind(path, why);
}
void MainWindowContext::OpenRenderRecordFile(const QString& path) { window.render().OpenRenderRecordFile(path); }
void MainWindowContext::PutTheResultAway(const QString& reason) {
  QString why;
  window.PutTheResultDown(why);
  window.ForgetTheResult(reason);
  if (window.viewport) window.viewport->HideField();
  if (window.resultDock) window.resultDock->hide();
  if (window.resultsDock) window.resultsDock->hide();
}
void MainWindowContext::OpenSettingsWindow(const QString& section, const QString& find) {
  window.OpenSettingsWindow(section, find);
}
SlmState* MainWindowContext::Slm() const { return window.slm; }
AssistPage* MainWindowContext::TheAssistPage() const { return window.TheAssistPage(); }
void MainWindowContext::PinAssist(bool pinned) { window.PinAssist(pinned); }
bool MainWindowContext::FirstRunShowing() const { return window.FirstRunShowing(); }
bool MainWindowContext::OnHomePage() const { return window.OnHomePage(); }
QStringList MainWindowContext::StudyStepsSaid() const {
  return window.studyPanel ? window.studyPanel->StepsSaid() : QStringList();
}
bool MainWindowContext::StudyReportReady() const {
  QString reason;
  return !window.StudyReportRecord(reason).isEmpty();
}
bool MainWindowContext::ReportWritten() const { return window.reportWritten; }
void MainWindowContext::ForgetReportWritten() { window.reportWritten = false; }
QString MainWindowContext::TaskTitle() const {
  return window.taskPanel && window.taskPanel->isVisible() ? window.taskPanel->windowTitle() : QString();
}
QLabel* MainWindowContext::NextStepHint() const { return window.nextStepHint; }
bool MainWindowContext::HomeProjectOpen(const QString& what) { return window.HomeProjectOpen(what); }
QString MainWindowContext::NextPartName() const { return window.NextPartName(); }
void MainWindowContext::OpenEmptySession(const QString& folder, const QString& name) {
  window.OpenEmptySession(folder, name);
}
QMenu* MainWindowContext::MenuNamed(const QString& title) const { return window.MenuNamed(title); }
QAction* MainWindowContext::ActionFor(const QString& id) const { return window.ActionFor(id); }
QString MainWindowContext::EscapeNearest() { return window.EscapeNearest(); }
SamplesFamily& MainWindowContext::samples() { return window.samples(); }
OffersFamily& MainWindowContext::offers() { return window.offers(); }
SystemInfoFamily& MainWindowContext::systemInfo() { return window.systemInfo(); }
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
// ---- end render mesh ----
// ---- assist ----
// ---- end assist ----
