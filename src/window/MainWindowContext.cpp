// The window answering its families: each answer is one of the window's own members,
// so that what a family may touch is listed in one place.

#include "window/MainWindowContext.h"
#include "window/MenuBook.h"
// ---- includes: projectlife ----
#include "window/GuideFamily.h"
#include "window/CamFamily.h"
#include "window/OpenNowFamily.h"
#include "window/PartSessionFamily.h"
#include "window/ProjectLifeFamily.h"
// ---- end includes: projectlife ----
// ---- includes: docks ----
// ---- end includes: docks ----
// ---- includes: measure ----
#include "window/MeasureFamily.h"
#include "window/SelectionFamily.h"
#include "window/StepsFamily.h"
// ---- end includes: measure ----
// ---- includes: runs ----
#include "window/MediaStripFamily.h"
#include "window/RecordDoorsFamily.h"
#include "window/RecordOpenersFamily.h"
#include "window/RenderFamily.h"
#include "window/RunsFamily.h"
#include "window/SheetEdgeLight.h"
#include "forms/SpecActions.h"
// ---- end includes: runs ----
// ---- includes: answers ----
// ---- end includes: answers ----
// ---- includes: pages ----
// ---- end includes: pages ----
// ---- includes: voice ----
#include "window/ReadoutsFamily.h"
#include "window/ToolRowsFamily.h"
#include "media/MediaPanel.h"
#include "window/ScanFamily.h"
#include "window/ToolHubFamily.h"
#include "assist/HandOverlay.h"
#include "assist/SlmPlanSheet.h"
#include "sheets/ImportSheet.h"
#include "sheets/SectionView.h"
#include "window/VoiceFamily.h"
// ---- end includes: voice ----
// ---- includes: menus ----
// ---- end includes: menus ----
// ---- includes: handchain ----
// ---- end includes: handchain ----
// ---- includes: panels ----
// ---- end includes: panels ----

#include "assist/AssistChatDock.h"
#include "engine/Engine.h"
#include "render/RenderPanel.h"
#include "goals/PlanDock.h"
#include "viewport/ViewportWidget.h"
#include "window/AssistChatWindowAnswer.h"
#include "window/AssistFamily.h"
#include "window/MainWindow.h"
#include "window/MainWindowTabFront.h"
#include "window/PlanFamily.h"
#include "window/MoveFamily.h"
#include "window/DirectFamily.h"
#include "window/LayersFamily.h"
#include "window/DisplayNames.h"
#include "window/DocumentsFamily.h"
#include "sheets/DrawingSheetPage.h"
#include "studies/PosePlayer.h"
#include "window/ProjectFamily.h"
#include "window/ToolHubFamily.h"
#include "window/RenderFamily.h"
#include "window/StudyFamily.h"
#include "window/TasksFamily.h"
#include "window/SlmHubFamily.h"
#include "window/ToolbarActs.h"
#include "window/SketchFamily.h"
#include "window/ColoursFamily.h"

#include <QFileDialog>

MainWindowContext::MainWindowContext(MainWindow& window) : window(window) {
  connect(&window, &MainWindow::ParametersChanged, this, &WindowEvents::ParametersChanged);
  connect(&window, &MainWindow::ProjectLoaded, this, &WindowEvents::ProjectLoaded);
  connect(&window, &MainWindow::SubjectChanged, this, &WindowEvents::SubjectChanged);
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
ToolRow* MainWindowContext::TheToolRow() { return window.toolRows().toolRow.Get(); }
ToolRow* MainWindowContext::ToolRowMade() const { return window.toolRows().toolRow.Made(); }
void MainWindowContext::AddToolRowService(const QString& name, ToolRowService service) {
  window.toolRows().toolRowServices.insert(name, std::move(service));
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
int MainWindowContext::PickedEdge() const {
  return window.selection().pickedEdge;
}

// ---- cam scan slm ----
QDockWidget* MainWindowContext::PlanDockWidget() const { return window.plans().planDock; }
CadCamSheet* MainWindowContext::TheCadCamSheet() { return window.cadCamSheet.Get(); }
int MainWindowContext::DocumentInFrontId() const {
  const OpenDocument* front = window.docs().DocumentInFront();
  return front ? front->id : 0;
}
void MainWindowContext::DocumentBusy(int id, bool busy, const QString& what) {
  window.docs().DocumentBusy(id, busy, what);
}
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
  return window.docs().BeginDocument(kind, name, path, why);
}
void MainWindowContext::ShowStartPage(bool show) { window.ShowStartPage(show); }
void MainWindowContext::NoteHomeChrome() { window.NoteHomeChrome(); }
void MainWindowContext::NoteToolRow() { window.toolRows().NoteToolRow(); }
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
QString MainWindowContext::CurrentWorkspace() const { return window.CurrentWorkspace(); }
QString& MainWindowContext::HandStepTitle() {
  return window.steps().handStepTitle;
}
void MainWindowContext::AskPartLoad(const QJsonObject& spec) { window.AskPartLoad(spec); }
void MainWindowContext::AskPartLoadRequest(const QJsonObject& request, int tries, bool tentative,
                                           std::function<void()> taken,
                                           std::function<void(bool, const QString&)> rolled) {
  window.AskPartLoadRequest(request, tries, tentative, std::move(taken), std::move(rolled));
}
bool MainWindowContext::DeleteNode(QString& why) { return window.DeleteNode(why); }
KindFormPlace MainWindowContext::SessionPlace(bool feature) const {
  return window.tasks().SessionPlace(feature ? KindFormPlace::Feature : KindFormPlace::NewBody);
}
bool MainWindowContext::KindsReadFor(QString& reason, const std::function<void()>& then) {
  return window.tasks().KindsReadFor(reason, then);
}
void MainWindowContext::OpenTaskForm(FeatureForm* form, const std::function<void(FeatureForm*)>& action,
                                     const QString& how) {
  window.tasks().OpenTaskForm(form, action, how);
}
bool MainWindowContext::KeptProfileInHand() const { return window.KeptProfileInHand(); }
bool MainWindowContext::ExtrudeSketch(QString& reason, bool cut, const QString& first, const QString& second) {
  return window.ExtrudeSketch(reason, cut, first, second);
}
TimelineFamily& MainWindowContext::timeline() { return window.timeline(); }
SketchFamily& MainWindowContext::sketch() { return window.sketch(); }
void MainWindowContext::ShowSectionSheet(bool show) { window.ShowSectionSheet(show); }
QDockWidget* MainWindowContext::DetailsDock() const { return window.detailsDock; }
QAction* MainWindowContext::ExtrudeAction(bool cut) const { return cut ? window.toolRows().extrudeCutAction : window.toolRows().extrudeAction; }
QAction* MainWindowContext::MenuItem(const QString& text) const { return window.MenuItem(text); }
void MainWindowContext::NoteSketchClose(bool open) { window.toolRows().NoteSketchClose(open); }
void MainWindowContext::NoteCommands() { window.menus().NoteCommands(); }
bool MainWindowContext::OpenDimensionBox(const QString& kind, QString& why) { return window.OpenDimensionBox(kind, why); }
bool MainWindowContext::OpenFigureBox(int index, QString& reason) { return window.OpenFigureBox(index, reason); }
void MainWindowContext::MarkChanged() { window.project().MarkChanged(); }
void MainWindowContext::OpenPaddedSketchOnKernel(const QString& sketch, double heightMm) {
  window.partSession().OpenPaddedSketchOnKernel(sketch, heightMm);
}
QString MainWindowContext::ActsOnDocumentInFront() const { return window.docs().ActsOnDocumentInFront(); }
int MainWindowContext::PickedVertex() const { return window.pickedVertex; }
void MainWindowContext::ShowHandInPanels() { window.ShowHandInPanels(); }
void MainWindowContext::CloseDoor(QPointer<EngineSession>& door, bool now) {
  window.partSession().CloseDoor(
      door, now ? PartSessionFamily::DoorDelete::Now : PartSessionFamily::DoorDelete::Later);
}
void MainWindowContext::LengthFromText(const QString& text,
                                       std::function<void(bool ok, double mm, const QString& sentence)> then) {
  window.direct().LengthFromText(text, std::move(then));
}
std::function<bool(const QString& title, const QString& label, const QStringList& items, QString& chosen)>
MainWindowContext::AskItem() const {
  return window.menuAsk.item;
}
std::function<bool(const QString& title, const QString& label, QString& typed)> MainWindowContext::AskText() const {
  return window.menuAsk.text;
}
// ---- end sketch timeline ----
// ---- documents ----
DocumentsFamily& MainWindowContext::docs() { return window.docs(); }
void MainWindowContext::ParkWindowInto(OpenDocument& record) { window.ParkWindowInto(record); }
void MainWindowContext::PutBackFrom(OpenDocument& record) { window.PutBackFrom(record); }
void MainWindowContext::CloseSessionOf(OpenDocument& record, bool now) {
  window.partSession().CloseDoor(
      record.sessionChild, now ? PartSessionFamily::DoorDelete::Now : PartSessionFamily::DoorDelete::Later);
}
void MainWindowContext::ShowHomePage() { window.ShowHomePage(); }
void MainWindowContext::PutDownResultOfAnotherDocument() { window.PutDownResultOfAnotherDocument(); }
bool MainWindowContext::HandDrawnUnwritten() const {
  return window.HandUnwritten() && window.runs().HandSpecFile().isEmpty() && !window.partInHand.exported;
}
void MainWindowContext::SaveHandPart(std::function<void(bool keptWhole)> then) {
  QPointer<MainWindow> alive(&window);
  window.ExportHandPart([alive, then = std::move(then)](const QString&) {
    if (!alive) return;
    // Whether the last export kept the whole part in hand, its spec beside its STEP.
    const PartOnSession& hand = alive->partInHand;
    const QByteArray held = MainWindow::SpecBytes(hand.source.isEmpty() ? hand.spec : hand.source);
    then(!alive->exportedSpec.isEmpty() && alive->exportedSpec == held);
  });
}
RecordDoorList& MainWindowContext::PageDoors() { return window.doors; }
ReviewPage* MainWindowContext::ReviewSheet() const { return window.reviewSheet; }
// ---- end documents ----
// ---- toolbar ----
ToolbarFamily& MainWindowContext::toolbar() { return window.toolbar(); }

ToolbarActs MainWindowContext::ActsForToolbar() {
  MainWindow& w = window;
  ToolbarActs acts;
  acts.setSelectFilter = [&w](const QString& name, QString& why) {
    return w.selection().SetSelectFilter(name, why);
  };
  acts.toolRowPickFilter = [&w](const QString& name) { w.toolRows().ToolRowPickFilter(name); };
  acts.pickModeOfKey = [](int key) { return SelectionFamily::PickModeOfKey(key); };
  acts.showSelectByName = [&w] { w.layers().ShowSelectByName(); };
  acts.setRegionShape = [&w](const QString& name, QString& why) {
    return w.selection().SetRegionShapeNamed(name, why);
  };
  acts.regionArmed = [&w] { return w.selection().regionArmed; };
  acts.armRegion = [&w](bool on) { w.selection().ArmRegion(on); };
  acts.armRegionSelect = [&w](QString& why) { return w.selection().ArmRegionSelect(why); };
  acts.setRegionCrossing = [&w](bool crossing) { w.selection().SetRegionCrossingOn(crossing); };

  acts.armTool = [&w](const QString& tool, QString& why) { return w.placing().ArmTool(tool, why); };
  acts.showTypeIn = [&w] { w.placing().ShowTypeIn(); };
  acts.setCoords = [&w](const QString& name, QString& why) { return w.placing().SetCoordsNamed(name, why); };
  acts.setPivot = [&w](const QString& name, QString& why) { return w.placing().SetPivotNamed(name, why); };
  acts.setSnapKind = [&w](const QString& kind, bool on, QString& why) { return w.placing().SetSnapKind(kind, on, why); };
  acts.setSnapsOn = [&w](bool on) { w.placing().SetSnapsOn(on); };
  acts.setAngleSnap = [&w](bool on, double step, bool say) { w.placing().SetAngleSnap(on, step, say); };
  acts.setPercentSnap = [&w](bool on, double step, bool say) { w.placing().SetPercentSnap(on, step, say); };
  acts.mirrorSelection = [&w](QString& why) { return w.placing().MirrorSelection(why); };
  acts.showAlign = [&w] { w.placing().ShowAlign(); };

  acts.askCreateSelectionSet = [&w] { w.layers().AskCreateSelectionSet(); };
  acts.rebuildSetsMenu = [&w] { w.layers().RebuildSetsMenu(); };
  acts.removeSelectionSet = [&w](const QString& name, QString& why) { return w.layers().RemoveSelectionSet(name, why); };
  acts.rebuildLayersMenu = [&w] { w.layers().RebuildLayersMenu(); };
  acts.showLayerManager = [&w] { w.layers().ShowLayerManager(); };
  acts.assignSelectionToLayer = [&w](const QString& layer, QString& why) {
    return w.layers().AssignSelectionToLayer(layer, why);
  };
  acts.arrangedParts = [&w] { return w.layers().arrangedParts; };
  acts.applyArrangement = [&w] { w.layers().ApplyArrangement(); };

  acts.showRenderPanel = [&w] { w.render().ShowRenderPanel(); };
  acts.showRenderSheet = [&w](bool show) { w.render().ShowRenderSheet(show); };
  acts.renderPanel = [&w]() -> RenderPanel* { return w.render().renderPanel; };

  acts.borrowed = [&w] {
    return ToolbarActs::Borrowed{w.undoAction, w.redoAction, w.patternAction, w.sectionAction};
  };
  acts.menuNamed = [&w](const QString& title) { return w.readouts().MenuNamed(title); };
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
  acts.showKeyboardShortcuts = [&w] { w.selection().ShowKeyboardShortcuts(); };
  return acts;
}

QLabel* MainWindowContext::InfoLine() const { return window.voice().infoLine; }
bool MainWindowContext::OnHome() const { return window.OnHomePage(); }
bool MainWindowContext::ToolRowReached() const { return window.toolRows().toolRow.Reached(); }
void MainWindowContext::WireToolRow(std::function<void(ToolRow*)> wire) { window.toolRows().toolRow.Wire(std::move(wire)); }
bool MainWindowContext::BodyIsSubject() const { return window.subjectNow.kind == SubjectKind::Body; }
QWidget* MainWindowContext::MoveForm() const { return window.placing().moveForm.data(); }
const Arrangement& MainWindowContext::ArrangementNow() const { return window.arrangement; }
bool MainWindowContext::RenderPanelMade() const { return !window.render().renderDock.isNull(); }
bool MainWindowContext::RenderPictureKnown() const { return window.render().PictureKnown(); }

ToolHubActs MainWindowContext::ActsForToolHub() {
  MainWindow& w = window;
  ToolHubActs acts;
  acts.armBodyPlacement = [&w](const QString& kind, QString& why) { return w.ArmBodyPlacement(kind, why); };
  acts.pushPullPickedFace = [&w](QString& why) { return w.direct().PushPullPickedFace(why); };
  acts.openDirectTool = [&w](const QString& kind, QString& why) { return w.direct().OpenDirectTool(kind, why); };
  acts.openPrecisionTool = [&w](const QString& id, QString& why) { return w.OpenPrecisionTool(id, why); };
  acts.colourSelection = [&w](const QString& swatch, QString& why) { return w.colours().ColourSelection(swatch, why); };
  acts.newSketch = [&w](const QString& plane, QString& why) { return w.sketch().NewSketch(plane, why); };
  acts.sketchOnPickedFace = [&w](QString& why) { return w.sketch().SketchOnPickedFace(why); };
  acts.canPlaceBodyHere = [&w](QString& why) { return w.CanPlaceBodyHere(why); };
  acts.canPushPull = [&w](QString& why) { return w.direct().CanPushPull(why); };
  acts.canDirectEdit = [&w](QString& why) { return w.direct().CanDirectEdit(why); };
  acts.canColour = [&w](QString& why) { return w.colours().CanColour(why); };
  acts.menuEntry = [&w] { return w.toolHubAction; };
  return acts;
}
// ---- end toolbar ----
// ---- study ----
void MainWindowContext::NoteResultStrip() { window.toolRows().NoteResultStrip(); }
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
QString MainWindowContext::PickMarkNow() const {
  return window.selection().PickMarkNow();
}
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
QList<QDockWidget*> MainWindowContext::Panels() const { return window.readouts().Panels(); }
void MainWindowContext::ShowMaterialsSheet(bool show) { window.ShowMaterialsSheet(show); }
QVBoxLayout* MainWindowContext::CentreLayout() const { return window.centreLayout; }
bool MainWindowContext::NobodyHere() const { return window.nobodyHere; }
bool MainWindowContext::ViewFile(const QString& path) {
  return window.menuAsk.view ? window.menuAsk.view(path) : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
StudyFamily& MainWindowContext::study() { return window.study(); }
// ---- end study ----
// ---- samples offers ----
#include "help/FirstRunPage.h"
#include "window/FirstRunFamily.h"
#include "window/RenderFamily.h"
#include "window/StudyFamily.h"
#include "window/TasksFamily.h"
#include "studies/RecordDock.h"
#include "studies/StudyPanel.h"

#include <QDockWidget>
#include "viewport/ViewportWidget.h"

FirstRunPage* MainWindowContext::TheFirstRunPage() const { return window.firstRun().firstRun; }
void MainWindowContext::SetWorkspace(const QString& name) { window.SetWorkspace(name); }
bool MainWindowContext::HelpForHoveredCommand() { return window.HelpForHoveredCommand(); }
bool MainWindowContext::Unsaved() const { return window.project().unsaved; }
void MainWindowContext::NoteSavedPoint() { window.project().NoteSavedPoint(); }
bool MainWindowContext::SaveProject(QString& why) { return window.projectLife().SaveProject(why); }
void MainWindowContext::LoadProject(const QString& folder) { window.projectLife().LoadProject(folder); }
std::function<bool()> MainWindowContext::WhenProjectLoaded(QObject* receiver, std::function<void()> then) {
  auto once = std::make_shared<QMetaObject::Connection>();
  *once = QObject::connect(&window, &MainWindow::ProjectLoaded, receiver, [once, then = std::move(then)] {
    QObject::disconnect(*once);
    then();
  });
  return [once] { return QObject::disconnect(*once); };
}
void MainWindowContext::BuildPart(const QString& specPath) { window.runs().BuildPart(specPath); }
int MainWindowContext::BuildsAnswered() const { return window.runs().buildsAnswered; }
void MainWindowContext::Assemble(const QString& specPath, bool rig) { window.runs().Assemble(specPath, rig); }
bool MainWindowContext::AssemblyRunning() const { return window.runs().assemblyRun.Alive(); }
void MainWindowContext::OpenShownPartOnKernelSoon() { window.projectLife().OpenShownPartOnKernelSoon(); }
bool MainWindowContext::OpenRecordFileByKind(const QString& path, QString& why) {
  return window.openers().OpenRecordFileByKind(path, why);
}
void MainWindowContext::OpenRenderRecordFile(const QString& path) { window.render().OpenRenderRecordFile(path); }
void MainWindowContext::PutTheResultAway(const QString& reason) {
  QString why;
  window.projectLife().PutTheResultDown(why);
  window.study().ForgetTheResult(reason);
  if (window.viewport) window.viewport->HideField();
  if (window.resultDock) window.resultDock->hide();
  if (window.resultsDock) window.resultsDock->hide();
}
void MainWindowContext::OpenSettingsWindow(const QString& section, const QString& find) {
  window.OpenSettingsWindow(section, find);
}
AssistPage* MainWindowContext::TheAssistPage() const { return window.projectLife().TheAssistPage(); }
void MainWindowContext::PinAssist(bool pinned) { window.assistSide().PinAssist(pinned); }
bool MainWindowContext::FirstRunShowing() const { return window.FirstRunShowing(); }
bool MainWindowContext::OnHomePage() const { return window.OnHomePage(); }
QStringList MainWindowContext::StudyStepsSaid() const {
  return window.study().studyPanel ? window.study().studyPanel->StepsSaid() : QStringList();
}
bool MainWindowContext::StudyReportReady() const {
  QString reason;
  return !window.study().StudyReportRecord(reason).isEmpty();
}
bool MainWindowContext::ReportWritten() const { return window.study().reportWritten; }
void MainWindowContext::ForgetReportWritten() { window.study().reportWritten = false; }
QString MainWindowContext::TaskTitle() const {
  return window.tasks().taskPanel && window.tasks().taskPanel->isVisible() ? window.tasks().taskPanel->windowTitle() : QString();
}
QLabel* MainWindowContext::NextStepHint() const { return window.voice().nextStepHint; }
bool MainWindowContext::HomeProjectOpen(const QString& what) { return window.HomeProjectOpen(what); }
QString MainWindowContext::NextPartName() const { return window.partSession().NextPartName(); }
void MainWindowContext::OpenEmptySession(const QString& folder, const QString& name) {
  window.partSession().OpenEmptySession(folder, name);
}
QMenu* MainWindowContext::MenuNamed(const QString& title) const { return window.readouts().MenuNamed(title); }
QString MainWindowContext::EscapeNearest() { return window.EscapeNearest(); }
SamplesFamily& MainWindowContext::samples() { return window.samples(); }
OffersFamily& MainWindowContext::offers() { return window.offers(); }
SystemInfoFamily& MainWindowContext::systemInfo() { return window.systemInfo(); }
// ---- end samples offers ----
// ---- move direct layers ----
Arrangement& MainWindowContext::TheArrangement() { return window.arrangement; }
void MainWindowContext::ShowNodeAt(const QString& address) { window.ShowNodeAt(address); }
std::function<bool(const QString&, const QString&, QString&)> MainWindowContext::TextAsk() const {
  return window.menuAsk.text;
}
std::shared_ptr<PreviewTool> MainWindowContext::OpenPreviewTool(const QString& title, int minimumWidth) {
  return window.measure().OpenPreviewTool(title, minimumWidth);
}
void MainWindowContext::AddPreviewReport(const std::shared_ptr<PreviewTool>& tool, const QString& prefix) {
  window.measure().AddPreviewReport(tool, prefix);
}
void MainWindowContext::AddPreviewButtons(const std::shared_ptr<PreviewTool>& tool, const QString& prefix) {
  window.measure().AddPreviewButtons(tool, prefix);
}
void MainWindowContext::PreviewToolChanged(const std::shared_ptr<PreviewTool>& tool) {
  window.measure().PreviewToolChanged(tool);
}
bool MainWindowContext::PreviewToolCurrent(const std::shared_ptr<PreviewTool>& tool) const {
  return window.measure().PreviewToolCurrent(tool);
}
int MainWindowContext::TakePreviewAnswer(const std::shared_ptr<PreviewTool>& tool, qint32 sent,
                                         const EngineSession::Answer& answer) {
  return window.measure().TakePreviewAnswer(tool, sent, answer);
}
void MainWindowContext::FollowHandEdit(const QString& sentence) {
  window.sayAfterPreview = sentence;
  window.revisionNote = sentence;
  QPointer<MainWindow> self(&window);
  window.AskPartSpec([self] {
    if (self) self->AskPartPreview();
  });
}
void MainWindowContext::StandDownPicks() {
  if (window.selection().regionArmed) window.selection().ArmRegion(false);
  if (window.measure().measureOn) window.measure().ArmMeasure(false);
}
void MainWindowContext::OpenTaskDialog(QDialog* dialog, const std::function<void()>& accepted,
                                       const std::function<void()>& rejected) {
  window.tasks().OpenTaskDialog(dialog, accepted, rejected);
}
void MainWindowContext::AskHandEdit(const QJsonObject& request,
                                    std::function<void(const QJsonObject& answer)> then) {
  window.AskHandEdit(request, [then = std::move(then)](MainWindow*, const QJsonObject& answer) {
    if (then) then(answer);
  });
}
void MainWindowContext::AskPartAdd(const QJsonObject& node) { window.AskPartAdd(node); }
void MainWindowContext::ForgetEdgePick() {
  window.measure().ForgetEdgePick();
}
void MainWindowContext::ForgetPartSpec() { window.partSpec = QJsonObject(); }
void MainWindowContext::SetHandStepTitle(const QString& title) {
  window.steps().handStepTitle = title;
}
QString MainWindowContext::ShownItemKey() const { return window.project().shownItemKey; }
// ---- end move direct layers ----
// ---- layers ----
// ---- end layers ----
// ---- render mesh ----
int MainWindowContext::AddRecordPage(QWidget* sheet, const QString& backName, const QString& backId, bool withDoors,
                                     const std::function<void()>& leave) {
  return window.AddRecordPage(sheet, backName, backId, withDoors, leave);
}
void MainWindowContext::LeaveSlmHub() { window.slmHub().LeaveSlmHub(); }
QString MainWindowContext::FileOfThePartInFront() const { return ::FileOfThePartInFront(window); }
QString MainWindowContext::FrontDocumentPath() const { return window.docs().FrontDocumentPath(); }
void MainWindowContext::TabIntoTreeColumn(QDockWidget* dock) { window.TabIntoTreeColumn(dock); }
MacroRecorder* MainWindowContext::Recorder() const { return window.macroRecorder; }
bool MainWindowContext::EngineIdle() const { return window.partSession().EngineIdle(); }
void MainWindowContext::ShowPage(CentrePage& page, bool show, bool leaveHub) { window.ShowPage(page, show, leaveHub); }
bool MainWindowContext::PageShowing(const CentrePage& page) const { return window.PageShowing(page); }
void MainWindowContext::NoteSubjectNow() { window.NoteSubjectNow(); }
bool MainWindowContext::EditSpecFile(const QString& path, const QString& why, QString& reason) {
  return window.openNow().EditSpecFile(path, why, reason);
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
  return window.PageShowing(window.drawingSheetPage) && window.openers().drawingSheet ? window.openers().drawingSheet->DrawingView() : nullptr;
}
QImage MainWindowContext::AsDrawn() { return window.readouts().AsDrawn(); }
bool MainWindowContext::SketchPanelReached() const { return window.sketch().sketchPanel.Reached(); }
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
void MainWindowContext::ShowBuildInPanels(const QJsonObject& record, const QString& mesh, const QJsonObject& spec) {
  window.ShowBuildInPanels(record, mesh, spec);
}
void MainWindowContext::NoteWhatIsOpen(const QString& path, const QString& whyNone) {
  window.openNow().NoteWhatIsOpen(path, whyNone);
}
void MainWindowContext::OpenThermalRecordFile(const QString& path) { window.openers().OpenThermalRecordFile(path); }
void MainWindowContext::OpenStudyRecordFile(const QString& path) { window.openers().OpenStudyRecordFile(path); }
void MainWindowContext::OpenAssemblyRecordFile(const QString& path) { window.openers().OpenAssemblyRecordFile(path); }
void MainWindowContext::OpenPhysicsRecordFile(const QString& path) { window.openers().OpenPhysicsRecordFile(path); }
// ---- end assist ----
// ---- project ----
ProjectFamily& MainWindowContext::project() { return window.project(); }
MacrosFamily& MainWindowContext::macros() { return window.macros(); }
void MainWindowContext::NoteProjectChrome() {
  window.voice().NoteTitle();
  DisplayNames::SetFolder(window.projectRoot);
  window.FillStartRecent();
  window.setWindowModified(window.project().unsaved);
  window.plans().NoteGoalProject();
}
QLabel* MainWindowContext::ProjectLabel() const { return window.voice().projectLabel; }
void MainWindowContext::RefreshSubject() { window.RefreshSubject(); }
void MainWindowContext::NoteWatched() { window.projectLife().NoteWatched(); }
// ---- end project ----
// ---- bodies answers ----
TasksFamily& MainWindowContext::tasks() { return window.tasks(); }
ColoursFamily& MainWindowContext::colours() { return window.colours(); }
void MainWindowContext::PushUserStep(const QString& title, bool absorbsActs, std::function<bool(QString&)> undo,
                                     std::function<bool(QString&)> redo) {
  window.steps().PushUserStep(title, absorbsActs, std::move(undo), std::move(redo));
}
const FacesByNode* MainWindowContext::NodeFacesAnsweredFor(const QByteArray& specText) const {
  if (window.nodeFacesAnsweredFor.isEmpty() || specText != window.nodeFacesAnsweredFor || !window.nodeFacesWhy.isEmpty())
    return nullptr;
  return &window.facesByNode;
}
// ---- end bodies answers ----

WindowEvents& MainWindowContext::Events() { return *this; }

// ---- projectlife ----
bool MainWindowContext::RemembersLast() const { return window.remembersLast; }
QString MainWindowContext::ShellSays() const { return window.voice().ShellSays(); }
void MainWindowContext::SetProjectRoot(const QString& folder) { window.projectRoot = folder; }
void MainWindowContext::ForgetUserSteps() { window.steps().ForgetUserSteps(); }
void MainWindowContext::ReadProjectFolders(const std::function<void()>& then) {
  window.runs().ReadProjectFolders(then);
}
bool MainWindowContext::HandUnwritten() const { return window.HandUnwritten(); }
QString MainWindowContext::HandSpecFile() const { return window.runs().HandSpecFile(); }
void MainWindowContext::HandmakePart(const QString& path) { window.partSession().HandmakePart(path); }
void MainWindowContext::NoteHandStatus() { window.NoteHandStatus(); }
QTreeWidget* MainWindowContext::PropertiesTree() const { return window.PropertiesTree(); }
void MainWindowContext::ShowProjectInPanels(const QList<StaleNote>& notes, bool append) {
  window.ShowProjectInPanels(notes, append);
}
void MainWindowContext::ShowPartInPanels(const QString& name) { window.openNow().ShowPartInPanels(name); }
void MainWindowContext::ShowSectionInPanels(const QJsonObject& record, const QString& folder) {
  window.ShowSectionInPanels(record, folder);
}
void MainWindowContext::ShowPatternInPanels(const QJsonObject& record, const QString& folder) {
  window.ShowPatternInPanels(record, folder);
}
bool MainWindowContext::ShowCamJob(const QString& record, QString& why) {
  return ::ShowCamJob(window, record, why);
}
void MainWindowContext::ShowFirstRunPage(bool show) { window.ShowFirstRunPage(show); }
bool MainWindowContext::StudySheetShowing() const { return window.StudySheetShowing(); }
bool MainWindowContext::ThermalSheetShowing() const { return window.ThermalSheetShowing(); }
QDockWidget* MainWindowContext::ResultDock() const { return window.resultDock; }
LayersFamily& MainWindowContext::layers() { return window.layers(); }
GuideFamily& MainWindowContext::guide() { return window.guide(); }
QString& MainWindowContext::LastMessage() { return window.lastMessage; }
QPointer<EngineSession>& MainWindowContext::PartSessionDoor() { return window.session; }
void MainWindowContext::AskPartLoadStep(const QString& file) { window.AskPartLoadStep(file); }
void MainWindowContext::FrameOnNextPreview() { window.frameOnPreview = true; }
void MainWindowContext::NoteKernelRow() { window.NoteKernelRow(); }
QTreeWidget* MainWindowContext::Outliner() const { return window.outliner; }
void MainWindowContext::SetOpenPath(const QString& path, const QString& whyNone) {
  window.openPath = path;
  window.openPathWhy = whyNone;
}
QAction* MainWindowContext::Command(const QString& id) const { return window.Command(id); }
CamFamily& MainWindowContext::cam() { return window.cam(); }
// ---- end projectlife ----
// ---- docks ----
// ---- end docks ----
// ---- measure ----
void MainWindowContext::SetPickedVertex(int vertex) {
  window.pickedVertex = vertex;
}
void MainWindowContext::ShowHandDetails() {
  window.ShowHandDetails();
}
SelectionFamily& MainWindowContext::selection() {
  return window.selection();
}
MeasureFamily& MainWindowContext::measure() {
  return window.measure();
}
void MainWindowContext::RefreshEditMenu() {
  window.RefreshEditMenu();
}
QString MainWindowContext::PartName() const {
  return window.partName;
}
// ---- end measure ----
// ---- runs ----
void MainWindowContext::SayReady(const QString& sentence) { window.voice().SayReady(sentence); }
bool MainWindowContext::PropertiesShowFeature() const { return window.readouts().PropertiesShowFeature(); }
QStringList MainWindowContext::MaterialNamesOf(const QList<MaterialEntry>& entries) const {
  return MainWindow::MaterialNamesOf(entries);
}
bool MainWindowContext::AskForDrawingSheetOf(const QString& part, QJsonObject& spec, const QList<SheetEdge>& edges,
                                             const QString& edgesRefused) {
  return window.askForDrawingSheet
             ? window.askForDrawingSheet(&window, part, spec, edges, edgesRefused)
             : AskForDrawingSheet(&window, part, spec, edges, edgesRefused, SheetEdgeLight(&window));
}
void MainWindowContext::DrawSheetOfPart(const QString& part, const QJsonObject& spec) {
  window.DrawSheetOfPart(part, spec);
}
void MainWindowContext::TookPartBuild(const EngineReply& reply, const QFileInfo& spec, int document) {
  window.TookPartBuild(reply, spec, document);
}
void MainWindowContext::TookStandardPart(const EngineReply& reply, const QString& designation, const QString& name,
                                         const QString& folder, int document) {
  window.TookStandardPart(reply, designation, name, folder, document);
}
void MainWindowContext::TookSection(const EngineReply& reply, const QFileInfo& solid) { window.TookSection(reply, solid); }
void MainWindowContext::TookPattern(const EngineReply& reply, const QFileInfo& solid) { window.TookPattern(reply, solid); }
void MainWindowContext::TookAssembly(const EngineReply& reply, const QFileInfo& spec, int act, bool rig,
                                     int document) {
  window.TookAssembly(reply, spec, act, rig, document);
}
void MainWindowContext::TookRigRun(const EngineReply& reply, const QFileInfo& spec, int document) {
  window.TookRigRun(reply, spec, document);
}
MediaPanel* MainWindowContext::TheMediaPanel() { return window.mediaPanel.Get(); }
QDockWidget* MainWindowContext::MediaDock() const { return window.mediaDock; }
CadDraftSheet* MainWindowContext::TheCadDraftSheet() { return window.cadDraftSheet.Get(); }
SheetMetalPage* MainWindowContext::TheSheetMetalSheet() { return window.sheetMetalSheet.Get(); }
void MainWindowContext::ShowMeasureSheet(bool show) { window.ShowMeasureSheet(show); }
void MainWindowContext::ShowPartBuildSheet(bool show) { window.ShowPartBuildSheet(show); }
void MainWindowContext::ShowCadCamSheet(bool show) { window.ShowCadCamSheet(show); }
void MainWindowContext::ShowCadSurfaceSheet(bool show) { window.ShowCadSurfaceSheet(show); }
void MainWindowContext::ShowCadDraftSheet(bool show) { window.ShowCadDraftSheet(show); }
void MainWindowContext::ShowDrawingSheetPage(bool show) { window.ShowDrawingSheetPage(show); }
void MainWindowContext::ShowSheetMetalPage(bool show) { window.ShowSheetMetalPage(show); }
void MainWindowContext::ShowCadBuildPage(bool show) { window.ShowCadBuildPage(show); }
void MainWindowContext::ShowSensitivityPage(bool show) { window.ShowSensitivityPage(show); }
void MainWindowContext::ShowCadSectionPage(bool show) { window.ShowCadSectionPage(show); }
void MainWindowContext::ShowPhysicsSheet(bool show) { window.ShowPhysicsSheet(show); }
void MainWindowContext::ShowVideoStillSheet(bool show) { window.ShowVideoStillSheet(show); }
void MainWindowContext::ShowVideoCutSheet(bool show) { window.ShowVideoCutSheet(show); }
void MainWindowContext::ShowSweepSheet(bool show) { window.ShowSweepSheet(show); }
void MainWindowContext::ShowRouteSheet(bool show) { window.ShowRouteSheet(show); }
void MainWindowContext::ShowAssemblySheet(bool show) { window.ShowAssemblySheet(show); }
void MainWindowContext::ShowMediaSheet(bool show) { window.ShowMediaSheet(show); }
void MainWindowContext::NoteRecordOpen(const QString& path) { window.recordDoors().NoteRecordOpen(path); }
void MainWindowContext::OpenMeshRecordFile(const QString& path) { window.render().OpenMeshRecordFile(path); }
MediaStripFamily& MainWindowContext::strip() { return window.strip(); }
// ---- end runs ----
// ---- answers ----
// ---- end answers ----
// ---- pages ----
// ---- end pages ----
// ---- voice ----
QStringList MainWindowContext::PropertiesSaid() const { return window.PropertiesSaid(); }
QDockWidget* MainWindowContext::OutlinerDock() const { return window.outlinerDock; }
QDockWidget* MainWindowContext::ContentDock() const { return window.contentDock; }
QMenu* MainWindowContext::ViewMenu() const { return window.viewMenu; }
QWidget* MainWindowContext::SlmPlanPanel() const { return window.slmHub().slmPlanSheet.Get(); }
QWidget* MainWindowContext::HandOverlayWidget() const { return window.handOverlay.data(); }
QLabel* MainWindowContext::KernelRow() const { return window.voice().kernelRow; }
QList<QLabel*> MainWindowContext::StatusBarItems() const {
  const VoiceFamily& voice = window.voice();
  return {voice.cursorSlot, voice.gridLabel, voice.selectionLabel, voice.machineItem};
}
void MainWindowContext::PlaceViewButtons() { window.PlaceViewButtons(); }
void MainWindowContext::KeepNavCube(NavCube* cube) { window.navCube = cube; }
QList<QAction*> MainWindowContext::DisplayRows() const { return window.displayRows; }
QAction* MainWindowContext::StandardPartAction() const { return window.standardPartAction; }
QAction* MainWindowContext::SensitivityAction() const { return window.sensitivityAction; }
SketchPanel* MainWindowContext::MenusSketchPanel() { return window.MenusSketchPanel(); }
void MainWindowContext::NoteToolHub() { window.toolHub().NoteToolHub(); }
void MainWindowContext::NoteToolRowReaders() { window.menus().NoteToolRowReaders(); }
void MainWindowContext::BuildScanPanel() { window.scan().BuildScanPanel(); }
void MainWindowContext::BuildScanToolRow() { window.scan().BuildScanToolRow(); }
QString MainWindowContext::WhyNoSolve(bool thermal) const { return window.WhyNoSolve(thermal); }
QWidget* MainWindowContext::MediaPanelForRow() {
  return window.PanelNamed(QStringLiteral("MediaPanel"), window.mediaPanel);
}
QString MainWindowContext::WhySketchCannotMake(const QString& kind) const { return window.WhySketchCannotMake(kind); }
QString MainWindowContext::UnnamedEdgeKind() const { return window.measure().unnamedEdgeKind; }
QString MainWindowContext::EdgeNotNamedSaid() const { return window.measure().EdgeNotNamedSaid(); }
bool MainWindowContext::RegionArmed() const { return window.selection().regionArmed; }
void MainWindowContext::ArmRegion(bool on) { window.selection().ArmRegion(on); }
bool MainWindowContext::MeasureOn() const { return window.measure().measureOn; }
void MainWindowContext::ArmMeasure(bool on) { window.measure().ArmMeasure(on); }
QTreeWidget* MainWindowContext::DetailsTree() const { return window.details; }
void MainWindowContext::NoteDetailsHead() { window.NoteDetailsHead(); }
void MainWindowContext::SayRefusedOnSection(const QString& what, const QString& reason) {
  if (window.sectionView) window.sectionView->SayRefused(what, reason);
}
void MainWindowContext::ShowImportRefusal(const QString& what, const QString& reason) {
  window.ShowStartPage(false);
  if (window.importSheet) window.importSheet->SayRefused(what, reason);
  window.ShowImportSheet(true);
}
void MainWindowContext::RefreshWorkspaceLabel() { window.RefreshWorkspaceLabel(); }
// ---- end voice ----
// ---- menus ----
// ---- end menus ----
// ---- handchain ----
// ---- end handchain ----
// ---- panels ----
// ---- end panels ----
