// The window answering its families: each answer is one of the window's own members,
// so that what a family may touch is listed in one place.

#include "window/MainWindowContext.h"
#include "window/MenuBook.h"

#include "assist/AssistChatDock.h"
#include "engine/Engine.h"
#include "render/RenderPanel.h"
#include "goals/PlanDock.h"
#include "viewport/ViewportWidget.h"
#include "window/AssistChatWindowAnswer.h"
#include "window/MainWindow.h"
#include "window/MainWindowTabFront.h"
#include "window/PlanFamily.h"
#include "window/DisplayNames.h"
#include "sheets/DrawingSheetPage.h"
#include "studies/PosePlayer.h"
#include "window/ProjectFamily.h"
#include "window/ToolHubFamily.h"
#include "window/RenderFamily.h"
#include "window/SlmHubFamily.h"
#include "window/ToolbarActs.h"

#include <QFileDialog>

MainWindowContext::MainWindowContext(MainWindow& window) : window(window) {
  connect(&window, &MainWindow::ParametersChanged, this, &WindowContext::ParametersChanged);
  connect(&window, &MainWindow::ProjectLoaded, this, &WindowContext::ProjectLoaded);
  connect(&window, &MainWindow::SubjectChanged, this, &WindowContext::SubjectChanged);
}

#include <QFileDialog>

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
Project& MainWindowContext::WorkingSet() { return window.project().workingSet; }

const QList<PartSubshape>& MainWindowContext::Subshapes() const { return window.subshapes; }
int MainWindowContext::PickedEdge() const { return window.pickedEdge; }

// ---- cam scan slm ----
QDockWidget* MainWindowContext::PlanDockWidget() const { return window.plans().planDock; }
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
  window.project().RememberProduced(name, kind, path, spec, record, solid, producedBy, engine, wrote, whyKept);
}
void MainWindowContext::NoteProjectLoaded() { emit window.ProjectLoaded(); }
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
ToolbarFamily& MainWindowContext::toolbar() { return window.toolbar(); }

ToolbarActs MainWindowContext::ActsForToolbar() {
  MainWindow& w = window;
  ToolbarActs acts;
  acts.setSelectFilter = [&w](const QString& name, QString& why) { return w.SetSelectFilter(name, why); };
  acts.toolRowPickFilter = [&w](const QString& name) { w.ToolRowPickFilter(name); };
  acts.pickModeOfKey = [](int key) { return MainWindow::PickModeOfKey(key); };
  acts.showSelectByName = [&w] { w.ShowSelectByName(); };
  acts.setRegionShape = [&w](const QString& name, QString& why) { return w.SetRegionShapeNamed(name, why); };
  acts.regionArmed = [&w] { return w.regionArmed; };
  acts.armRegion = [&w](bool on) { w.ArmRegion(on); };
  acts.armRegionSelect = [&w](QString& why) { return w.ArmRegionSelect(why); };
  acts.setRegionCrossing = [&w](bool crossing) { w.SetRegionCrossingOn(crossing); };

  acts.armTool = [&w](const QString& tool, QString& why) { return w.ArmTool(tool, why); };
  acts.showTypeIn = [&w] { w.ShowTypeIn(); };
  acts.setCoords = [&w](const QString& name, QString& why) { return w.SetCoordsNamed(name, why); };
  acts.setPivot = [&w](const QString& name, QString& why) { return w.SetPivotNamed(name, why); };
  acts.setSnapKind = [&w](const QString& kind, bool on, QString& why) { return w.SetSnapKind(kind, on, why); };
  acts.setSnapsOn = [&w](bool on) { w.SetSnapsOn(on); };
  acts.setAngleSnap = [&w](bool on, double step, bool say) { w.SetAngleSnap(on, step, say); };
  acts.setPercentSnap = [&w](bool on, double step, bool say) { w.SetPercentSnap(on, step, say); };
  acts.mirrorSelection = [&w](QString& why) { return w.MirrorSelection(why); };
  acts.showAlign = [&w] { w.ShowAlign(); };

  acts.askCreateSelectionSet = [&w] { w.AskCreateSelectionSet(); };
  acts.rebuildSetsMenu = [&w] { w.RebuildSetsMenu(); };
  acts.removeSelectionSet = [&w](const QString& name, QString& why) { return w.RemoveSelectionSet(name, why); };
  acts.rebuildLayersMenu = [&w] { w.RebuildLayersMenu(); };
  acts.showLayerManager = [&w] { w.ShowLayerManager(); };
  acts.assignSelectionToLayer = [&w](const QString& layer, QString& why) {
    return w.AssignSelectionToLayer(layer, why);
  };
  acts.arrangedParts = [&w] { return w.arrangedParts; };
  acts.applyArrangement = [&w] { w.ApplyArrangement(); };

  acts.showRenderPanel = [&w] { w.render().ShowRenderPanel(); };
  acts.showRenderSheet = [&w](bool show) { w.render().ShowRenderSheet(show); };
  acts.renderPanel = [&w]() -> RenderPanel* { return w.render().renderPanel; };

  acts.borrowed = [&w] {
    return ToolbarActs::Borrowed{w.undoAction, w.redoAction, w.patternAction, w.sectionAction};
  };
  acts.menuNamed = [&w](const QString& title) { return w.MenuNamed(title); };
  acts.menuItem = [&w](const QString& text) { return w.MenuItem(text); };
  acts.command = [&w](const QString& id) { return w.Command(id); };
  acts.forgetWhyNot = [&w](QAction* entry) { w.menus().whyNots.remove(entry); };
  acts.indexMenuItems = [&w] { w.menus().IndexMenuItems(); };
  acts.menuEntries = [&w] {
    QList<ToolbarActs::MenuEntry> entries;
    for (const MenuBook::MenuRow& row : w.menus().MenuRows())
      entries.append({row.id, row.path, row.label, row.tip, row.enabled, row.repeat, row.action});
    return entries;
  };
  acts.showKeyboardShortcuts = [&w] { w.ShowKeyboardShortcuts(); };
  return acts;
}

QLabel* MainWindowContext::InfoLine() const { return window.infoLine; }
bool MainWindowContext::OnHome() const { return window.OnHomePage(); }
bool MainWindowContext::ToolRowReached() const { return window.toolRow.Reached(); }
void MainWindowContext::WireToolRow(std::function<void(ToolRow*)> wire) { window.toolRow.Wire(std::move(wire)); }
bool MainWindowContext::BodyIsSubject() const { return window.subjectNow.kind == SubjectKind::Body; }
QWidget* MainWindowContext::MoveForm() const { return window.moveForm.data(); }
const Arrangement& MainWindowContext::ArrangementNow() const { return window.arrangement; }
bool MainWindowContext::RenderPanelMade() const { return !window.render().renderDock.isNull(); }
bool MainWindowContext::RenderPictureKnown() const { return window.render().PictureKnown(); }

ToolHubActs MainWindowContext::ActsForToolHub() {
  MainWindow& w = window;
  ToolHubActs acts;
  acts.armBodyPlacement = [&w](const QString& kind, QString& why) { return w.ArmBodyPlacement(kind, why); };
  acts.pushPullPickedFace = [&w](QString& why) { return w.PushPullPickedFace(why); };
  acts.openDirectTool = [&w](const QString& kind, QString& why) { return w.OpenDirectTool(kind, why); };
  acts.openPrecisionTool = [&w](const QString& id, QString& why) { return w.OpenPrecisionTool(id, why); };
  acts.colourSelection = [&w](const QString& swatch, QString& why) { return w.ColourSelection(swatch, why); };
  acts.newSketch = [&w](const QString& plane, QString& why) { return w.NewSketch(plane, why); };
  acts.sketchOnPickedFace = [&w](QString& why) { return w.SketchOnPickedFace(why); };
  acts.canPlaceBodyHere = [&w](QString& why) { return w.CanPlaceBodyHere(why); };
  acts.canPushPull = [&w](QString& why) { return w.CanPushPull(why); };
  acts.canDirectEdit = [&w](QString& why) { return w.CanDirectEdit(why); };
  acts.canColour = [&w](QString& why) { return w.CanColour(why); };
  acts.menuEntry = [&w] { return w.toolHubAction; };
  return acts;
}
// ---- end toolbar ----
// ---- study ----
void MainWindowContext::NoteResultStrip() { window.NoteResultStrip(); }
void MainWindowContext::KeepOnInfoLine(const QString& text) {
  window.lastMessage = text;
  window.ShowOnInfoLine(window.lastMessage);
}
void MainWindowContext::ShowViewportPage() { window.ShowViewportPage(); }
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
void MainWindowContext::ShowMaterialsSheet(bool show) { window.ShowMaterialsSheet(show); }
QVBoxLayout* MainWindowContext::CentreLayout() const { return window.centreLayout; }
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
// ---- render mesh ----
int MainWindowContext::AddRecordPage(QWidget* sheet, const QString& backName, const QString& backId, bool withDoors,
                                     const std::function<void()>& leave) {
  return window.AddRecordPage(sheet, backName, backId, withDoors, leave);
}
void MainWindowContext::LeaveSlmHub() { window.slmHub().LeaveSlmHub(); }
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
bool MainWindowContext::SketchPanelReached() const { return window.sketchPanel.Reached(); }
QWidget* MainWindowContext::CentreColumn() const { return window.centreColumn; }
QWidget* MainWindowContext::PosePlayerWidget() const { return window.study().posePlayer; }
bool MainWindowContext::OnAMediaPage() const { return window.OnAMediaPage(); }
// ---- end render mesh ----
// ---- assist ----
CentrePage& MainWindowContext::AssistCentrePage() { return window.assistPage; }
QWidget* MainWindowContext::AssistPageHolder() const { return window.AssistPageNow(); }
AssistChatDock* MainWindowContext::InstallAssistChat() {
  return AssistChatDock::Install(std::make_unique<AssistChatWindowAnswer>(window));
}
AssistFamily& MainWindowContext::assistSide() { return window.assistSide(); }
SpecEditor* MainWindowContext::TheSpecEditor() const { return window.specEditor; }
void MainWindowContext::ShowSpecEditor(bool show) { window.ShowSpecEditor(show); }
void MainWindowContext::SetWorkspace(const QString& name) { window.SetWorkspace(name); }
void MainWindowContext::OpenAiModels() { window.OpenAiModels(); }
void MainWindowContext::ShowBuildInPanels(const QJsonObject& record, const QString& mesh, const QJsonObject& spec) {
  window.ShowBuildInPanels(record, mesh, spec);
}
void MainWindowContext::ShowSectionSheet(bool show) { window.ShowSectionSheet(show); }
void MainWindowContext::NoteWhatIsOpen(const QString& path, const QString& whyNone) {
  window.NoteWhatIsOpen(path, whyNone);
}
void MainWindowContext::OpenThermalRecordFile(const QString& path) { window.OpenThermalRecordFile(path); }
void MainWindowContext::OpenStudyRecordFile(const QString& path) { window.OpenStudyRecordFile(path); }
void MainWindowContext::OpenAssemblyRecordFile(const QString& path) { window.OpenAssemblyRecordFile(path); }
void MainWindowContext::OpenPhysicsRecordFile(const QString& path) { window.OpenPhysicsRecordFile(path); }
// ---- end assist ----
// ---- project ----
ProjectFamily& MainWindowContext::project() { return window.project(); }
MacrosFamily& MainWindowContext::macros() { return window.macros(); }
void MainWindowContext::NoteProjectChrome() {
  window.NoteTitle();
  DisplayNames::SetFolder(window.projectRoot);
  window.FillStartRecent();
  window.setWindowModified(window.project().unsaved);
  window.plans().NoteGoalProject();
}
QLabel* MainWindowContext::ProjectLabel() const { return window.projectLabel; }
void MainWindowContext::RefreshSubject() { window.RefreshSubject(); }
void MainWindowContext::NoteWatched() { window.NoteWatched(); }
// ---- end project ----
// ---- bodies answers ----
// ---- end bodies answers ----
