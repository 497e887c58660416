// The window answering its families: each answer is one of the window's own members,
// so that what a family may touch is listed in one place.

#include "window/MainWindowContext.h"

#include "engine/Engine.h"
#include "window/MainWindow.h"
#include "window/MainWindowTabFront.h"

MainWindowContext::MainWindowContext(MainWindow& window) : window(window) {
  connect(&window, &MainWindow::ParametersChanged, this, &WindowContext::ParametersChanged);
  connect(&window, &MainWindow::ProjectLoaded, this, &WindowContext::ProjectLoaded);
  connect(&window, &MainWindow::SubjectChanged, this, &WindowContext::SubjectChanged);
}

#include <QAction>
#include <QMenu>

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
// ---- move direct layers ----
Arrangement& MainWindowContext::TheArrangement() { return window.arrangement; }
QString& MainWindowContext::ChosenSet() { return window.chosenSet; }
void MainWindowContext::MarkChanged() { window.MarkChanged(); }
void MainWindowContext::NoteMainToolbar() { window.NoteMainToolbar(); }
QStringList MainWindowContext::SelectionMembers() const { return window.SelectionMembers(); }
void MainWindowContext::ShowNodeAt(const QString& address) { window.ShowNodeAt(address); }
QAction* MainWindowContext::ActionFor(const QString& id) const { return window.ActionFor(id); }
QAction* MainWindowContext::MakeChoice(QMenu* menu, const QString& id, const QString& text,
                                       const std::function<void()>& run) {
  return window.MakeChoice(menu, id, text, run);
}
// The choices leave the toolbar's table with the menu, so that no id names a gone one.
void MainWindowContext::EmptyChoiceMenu(QMenu* menu) {
  if (!menu) return;
  const QList<QAction*> entries = menu->actions();
  for (QAction* entry : entries) {
    for (auto it = window.toolbarActions.begin(); it != window.toolbarActions.end();) {
      if (it.value() == entry)
        it = window.toolbarActions.erase(it);
      else
        ++it;
    }
    menu->removeAction(entry);
    entry->deleteLater();
  }
}
std::function<bool(const QString&, const QString&, QString&)> MainWindowContext::TextAsk() const {
  return window.menuAsk.text;
}
std::shared_ptr<PreviewTool> MainWindowContext::OpenPreviewTool(const QString& title, int minimumWidth) {
  return window.OpenPreviewTool(title, minimumWidth);
}
void MainWindowContext::AddPreviewReport(const std::shared_ptr<PreviewTool>& tool, const QString& prefix) {
  window.AddPreviewReport(tool, prefix);
}
void MainWindowContext::AddPreviewButtons(const std::shared_ptr<PreviewTool>& tool, const QString& prefix) {
  window.AddPreviewButtons(tool, prefix);
}
void MainWindowContext::PreviewToolChanged(const std::shared_ptr<PreviewTool>& tool) {
  window.PreviewToolChanged(tool);
}
bool MainWindowContext::PreviewToolCurrent(const std::shared_ptr<PreviewTool>& tool) const {
  return window.PreviewToolCurrent(tool);
}
int MainWindowContext::TakePreviewAnswer(const std::shared_ptr<PreviewTool>& tool, qint32 sent,
                                         const EngineSession::Answer& answer) {
  return window.TakePreviewAnswer(tool, sent, answer);
}
void MainWindowContext::TookHandAnswer(const QJsonObject& answer) { window.TookHandAnswer(answer); }
void MainWindowContext::TookHandRefusal(const QString& reason) { window.TookHandRefusal(reason); }
void MainWindowContext::ClearHandRefusal() { window.handRefusal.clear(); }
void MainWindowContext::FollowHandEdit(const QString& sentence) {
  window.sayAfterPreview = sentence;
  window.revisionNote = sentence;
  QPointer<MainWindow> self(&window);
  window.AskPartSpec([self] {
    if (self) self->AskPartPreview();
  });
}
void MainWindowContext::NoteToolRow() { window.NoteToolRow(); }
QString MainWindowContext::CoordsNamed() const { return window.CoordsNamed(); }
QString MainWindowContext::PivotNamed() const { return window.PivotNamed(); }
bool MainWindowContext::LivePartInHand() const { return window.LivePartInHand(); }
QString MainWindowContext::LiveTarget() const { return window.LiveTarget(); }
QString MainWindowContext::ToolNow() const { return window.ToolNow(); }
QString MainWindowContext::WhyNothingSelected() const { return window.WhyNothingSelected(); }
QString MainWindowContext::WhyNoRotate() const { return window.WhyNoRotate(); }
QString MainWindowContext::WhyNoScale() const { return window.WhyNoScale(); }
void MainWindowContext::StandDownPicks() {
  if (window.regionArmed) window.ArmRegion(false);
  if (window.measureOn) window.ArmMeasure(false);
}
void MainWindowContext::OpenTaskDialog(QDialog* dialog, const std::function<void()>& accepted,
                                       const std::function<void()>& rejected) {
  window.OpenTaskDialog(dialog, accepted, rejected);
}
void MainWindowContext::AskHandEdit(const QJsonObject& request,
                                    std::function<void(const QJsonObject& answer)> then) {
  window.AskHandEdit(request, [then = std::move(then)](MainWindow*, const QJsonObject& answer) {
    if (then) then(answer);
  });
}
void MainWindowContext::AskPartAdd(const QJsonObject& node) { window.AskPartAdd(node); }
void MainWindowContext::AskPartSpec(const std::function<void()>& then) { window.AskPartSpec(then); }
void MainWindowContext::AskPartPreview(const std::function<void()>& then) { window.AskPartPreview(then); }
void MainWindowContext::ForgetEdgePick() { window.ForgetEdgePick(); }
void MainWindowContext::ForgetPartSpec() { window.partSpec = QJsonObject(); }
void MainWindowContext::SetHandStepTitle(const QString& title) { window.handStepTitle = title; }
QString MainWindowContext::ShownItemKey() const { return window.shownItemKey; }
// ---- end move direct layers ----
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
// ---- end render mesh ----
// ---- assist ----
// ---- end assist ----
