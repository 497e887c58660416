// The window answering its families: each answer is one of the window's own members,
// so that what a family may touch is listed in one place.

#include "window/MainWindowContext.h"
#include "common/SaveFileDialog.h"
#include "window/menus/FileMenuFamily.h"
#include "window/taskmenus/SurfaceMenuFamily.h"
#include "window/menus/MenuBook.h"
#include "window/assistant/GuideFamily.h"
#include "window/workbenches/CamFamily.h"
#include "window/documents/OpenNowFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/assistant/OffersFamily.h"
#include "assist/AssistPage.h"
#include "engine/EngineSession.h"
#include "projectfiles/Project.h"
#include "project/SpecEditor.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/docks/DocksFamily.h"
#include "window/assistant/GuideFamily.h"
#include "window/workbenches/MediaStripFamily.h"
#include "window/docks/PanelHelpFamily.h"
#include "window/documents/SamplesFamily.h"

#include <QShortcut>
#include "window/modelling/MeasureFamily.h"
#include "window/part/SelectionFamily.h"
#include "window/part/StepsFamily.h"
#include "window/workbenches/MediaStripFamily.h"
#include "window/documents/RecordDoorsFamily.h"
#include "window/documents/RecordOpenersFamily.h"
#include "window/workbenches/RenderFamily.h"
#include "window/workbenches/RunsFamily.h"
#include "window/SheetEdgeLight.h"
#include "forms/SpecActions.h"
#include "common/ImportRecord.h"
#include "window/workbenches/AnswersFamily.h"
#include "window/modelling/BodiesFamily.h"
#include "window/modelling/MeasureWords.h"
#include "window/docks/PagesFamily.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "media/MediaPanel.h"
#include "window/workbenches/ScanFamily.h"
#include "window/modelling/ToolHubFamily.h"
#include "assist/HandOverlay.h"
#include "assist/SlmPlanSheet.h"
#include "sheets/ImportSheet.h"
#include "sheets/SectionView.h"
#include "window/chrome/VoiceFamily.h"
#include "assist/HandOverlay.h"
#include "media/MediaPanel.h"
#include "window/taskmenus/PartMenuFamily.h"
#include "window/menus/ViewMenuFamily.h"
#include "window/taskmenus/AnalysisMenuFamily.h"
#include "window/menus/EditMenuFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/docks/PanelsFamily.h"
#include "window/documents/ExportFamily.h"
#include "window/documents/RevisionsFamily.h"
#include "window/modelling/DimensionBoxFamily.h"
#include "window/part/NodesFamily.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/documents/AutosaveFamily.h"
#include "window/docks/PreferencesFamily.h"
#include "window/workbenches/ResultPanelFamily.h"
#include "window/workbenches/ResultVideoFamily.h"
#include "window/part/SubjectFamily.h"
#include "window/docks/HomeFamily.h"
#include "window/docks/SpecPageFamily.h"
#include "window/menus/MenuBarFamily.h"

#include "assist/AssistChatDock.h"
#include "engine/Engine.h"
#include "render/RenderPanel.h"
#include "goals/PlanDock.h"
#include "viewport/ViewportWidget.h"
#include "window/assistant/AssistChatWindowAnswer.h"
#include "window/assistant/AssistFamily.h"
#include "window/MainWindow.h"
#include "window/MainWindowTabFront.h"
#include "window/assistant/PlanFamily.h"
#include "window/modelling/MoveFamily.h"
#include "window/modelling/DirectFamily.h"
#include "window/part/LayersFamily.h"
#include "common/DisplayNames.h"
#include "window/documents/DocumentsFamily.h"
#include "sheets/DrawingSheetPage.h"
#include "studies/PosePlayer.h"
#include "window/documents/ProjectFamily.h"
#include "window/modelling/ToolHubFamily.h"
#include "window/workbenches/RenderFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/part/TasksFamily.h"
#include "window/assistant/SlmHubFamily.h"
#include "window/chrome/ToolbarActs.h"
#include "window/modelling/SketchFamily.h"
#include "window/part/ColoursFamily.h"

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
void MainWindowContext::RedrawStudyFigures() { window.study().RedrawStudyFigures(); }
void MainWindowContext::RedrawProperties() {
  // The part in hand owns the Properties while it has an answer; otherwise they show the
  // row chosen in the Model Tree, if any.
  if (!window.partInHand.lastAnswer.isEmpty())
    window.panels().ShowHandDetails();
  else
    window.docks().ShowPlacementDetails();
}

ViewportWidget* MainWindowContext::Viewport() const { return window.viewport; }
Workspaces* MainWindowContext::TheWorkspaces() const { return window.workspacesSide().workspaces; }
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

QDockWidget* MainWindowContext::PlanDockWidget() const { return window.plans().planDock; }
CadCamSheet* MainWindowContext::TheCadCamSheet() { return window.pages().cadCamSheet.Get(); }
int MainWindowContext::DocumentInFrontId() const {
  const OpenDocument* front = window.docs().DocumentInFront();
  return front ? front->id : 0;
}
void MainWindowContext::DocumentBusy(int id, bool busy, const QString& what) {
  window.docs().DocumentBusy(id, busy, what);
}
bool MainWindowContext::ReopeningItems() const { return window.bar().reopeningItems; }
void MainWindowContext::RememberProduced(const QString& name, const QString& kind, const QString& path,
                                         const QString& spec, const QString& record, const QString& solid,
                                         const QString& producedBy, const QString& engine, const QString& wrote,
                                         const QString& whyKept) {
  window.project().RememberProduced(name, kind, path, spec, record, solid, producedBy, engine, wrote, whyKept);
}
void MainWindowContext::NoteProjectLoaded() { emit window.ProjectLoaded(); }
QString MainWindowContext::WhereNewThingsGo() const { return window.answers().WhereNewThingsGo(); }
QTreeWidget* MainWindowContext::ModelTree() const { return window.ModelTree(); }
bool MainWindowContext::BeginDocument(const QString& kind, const QString& name, const QString& path, QString& why) {
  return window.docs().BeginDocument(kind, name, path, why);
}
void MainWindowContext::ShowStartPage(bool show) { window.pages().ShowStartPage(show); }
void MainWindowContext::NoteHomeChrome() { window.home().NoteHomeChrome(); }
void MainWindowContext::NoteToolRow() { window.toolRows().NoteToolRow(); }
QString MainWindowContext::AskOpenFileName(const QString& title, const QString& start, const QString& filter) {
  return window.bar().menuAsk.open ? window.bar().menuAsk.open(title, start, filter)
                             : QFileDialog::getOpenFileName(&window, title, start, filter);
}
SlmState* MainWindowContext::Slm() const { return window.slm; }
QDockWidget* MainWindowContext::SlmDock() const { return window.slmDock; }
int MainWindowContext::SlmHubPageIndex() const { return window.pages().slmHubPage.index; }
void MainWindowContext::ShowSlmHubPage(bool show) { window.pages().ShowPage(window.pages().slmHubPage, show, false); }
bool MainWindowContext::SlmHubPageShowing() const { return window.pages().PageShowing(window.pages().slmHubPage); }
QString MainWindowContext::CurrentWorkspace() const { return window.workspacesSide().CurrentWorkspace(); }
QString& MainWindowContext::HandStepTitle() {
  return window.steps().handStepTitle;
}
void MainWindowContext::AskPartLoad(const QJsonObject& spec) {
  window.handChain().AskPartLoad(spec);
}
void MainWindowContext::AskPartLoadRequest(const QJsonObject& request, int tries, bool tentative,
                                           std::function<void()> taken,
                                           std::function<void(bool, const QString&)> rolled) {
  window.handChain().AskPartLoadRequest(request, tries, tentative, std::move(taken), std::move(rolled));
}
bool MainWindowContext::DeleteNode(QString& why) { return window.editMenu().DeleteNode(why); }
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
bool MainWindowContext::KeptProfileInHand() const { return window.bodies().KeptProfileInHand(); }
bool MainWindowContext::ExtrudeSketch(QString& reason, bool cut, const QString& first, const QString& second) {
  return window.bodies().ExtrudeSketch(reason, cut, first, second);
}
TimelineFamily& MainWindowContext::timeline() { return window.timeline(); }
SketchFamily& MainWindowContext::sketch() { return window.sketch(); }
void MainWindowContext::ShowSectionSheet(bool show) { window.pages().ShowSectionSheet(show); }
QDockWidget* MainWindowContext::DetailsDock() const { return window.detailsDock; }
QAction* MainWindowContext::ExtrudeAction(bool cut) const { return cut ? window.toolRows().extrudeCutAction : window.toolRows().extrudeAction; }
QAction* MainWindowContext::MenuItem(const QString& text) const { return window.MenuItem(text); }
void MainWindowContext::NoteSketchClose(bool open) { window.toolRows().NoteSketchClose(open); }
void MainWindowContext::NoteCommands() { window.menus().NoteCommands(); }
bool MainWindowContext::OpenDimensionBox(const QString& kind, QString& why) { return window.dimensionBoxes().OpenDimensionBox(kind, why); }
bool MainWindowContext::OpenFigureBox(int index, QString& reason) { return window.dimensionBoxes().OpenFigureBox(index, reason); }
void MainWindowContext::MarkChanged() { window.project().MarkChanged(); }
void MainWindowContext::OpenPaddedSketchOnKernel(const QString& sketch, double heightMm) {
  window.partSession().OpenPaddedSketchOnKernel(sketch, heightMm);
}
QString MainWindowContext::ActsOnDocumentInFront() const { return window.docs().ActsOnDocumentInFront(); }
int MainWindowContext::PickedVertex() const { return window.pickedVertex; }
void MainWindowContext::ShowHandInPanels() { window.panels().ShowHandInPanels(); }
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
  return window.bar().menuAsk.item;
}
std::function<bool(const QString& title, const QString& label, QString& typed)> MainWindowContext::AskText() const {
  return window.bar().menuAsk.text;
}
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
  // A part opened from a STEP file was not drawn here, whatever edits it has since.
  return window.HandUnwritten() && window.runs().HandSpecFile().isEmpty() && !window.partInHand.exported &&
         ReaderForOpenPart(window.partInHand.specFile) != OpenPartReader::Step;
}
void MainWindowContext::ProjectFolderMoved(const QString& from, const QString& to) {
  // Every path the window keeps inside the folder: the same path in the renamed one. The
  // engine's children run on there, as the folder they stand in is the one renamed.
  const auto moved = [&from, &to](QString& path) {
    if (path == from || path.startsWith(from + QLatin1Char('/'))) path = to + path.mid(from.size());
  };
  window.projectRoot = to;
  Engine::SetProjectRoot(to);
  // A project never saved keeps its items' files by their whole paths.
  for (ProjectItem& item : window.project().workingSet.items) {
    for (QString* path : {&item.path, &item.spec, &item.record, &item.solid}) moved(*path);
    for (Used& use : item.uses) moved(use.path);
  }
  PartOnSession& hand = window.partInHand;
  moved(hand.folder);
  moved(hand.specFile);
  if (window.session) moved(window.session->folder);
  for (OpenDocument& document : window.docs().documents) {
    moved(document.path);
    moved(document.whatIsOpen);
    moved(document.partSession.folder);
    moved(document.partSession.specFile);
    moved(document.exportedStep);
    moved(document.studyMesh);
    moved(document.fieldFile);
    if (document.sessionChild) moved(document.sessionChild->folder);
  }
  moved(window.exporter().exportedStep);
  moved(window.openPath);
  SketchFamily& sketch = window.sketch();
  for (QString* path : {&sketch.sketchFilePath, &sketch.sketchWrotePath, &sketch.sketchStepPath}) moved(*path);
  StudyFamily& study = window.study();
  for (QString* path : {&study.fieldPath, &study.fieldMeshPath, &study.stressRecordPath, &study.thermalRecordPath,
                        &study.lastReportPath})
    moved(*path);
  if (SpecEditor* editor = window.specPage().specEditor) moved(editor->path);
  // The Assist page reads the project's folder anew, keeping what it holds now.
  const AssistPage* page = window.assistSide().assistLater.page.Made();
  window.assistSide().assistLater.Read(to, page ? page->SaveState() : window.project().workingSet.assist);
  window.runs().ReadProjectFolders(nullptr);
}
void MainWindowContext::SaveHandPart(std::function<void(bool keptWhole)> then) {
  QPointer<MainWindow> alive(&window);
  window.exporter().ExportHandPart([alive, then = std::move(then)](const QString&) {
    if (!alive) return;
    // Whether the last export kept the whole part in hand, its spec beside its STEP.
    const PartOnSession& hand = alive->partInHand;
    const QByteArray held = HandChainFamily::SpecBytes(hand.source.isEmpty() ? hand.spec : hand.source);
    const QByteArray& exportedSpec = alive->exporter().exportedSpec;
    then(!exportedSpec.isEmpty() && exportedSpec == held);
  });
}
RecordDoorList& MainWindowContext::PageDoors() { return window.doors; }
ReviewPage* MainWindowContext::ReviewSheet() const { return window.pages().reviewSheet; }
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
    return ToolbarActs::Borrowed{w.bar().undoAction, w.bar().redoAction, w.partMenu().patternAction, w.partMenu().sectionAction};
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
bool MainWindowContext::OnHome() const { return window.pages().OnHomePage(); }
bool MainWindowContext::ToolRowReached() const { return window.toolRows().toolRow.Reached(); }
void MainWindowContext::WireToolRow(std::function<void(ToolRow*)> wire) { window.toolRows().toolRow.Wire(std::move(wire)); }
bool MainWindowContext::BodyIsSubject() const { return window.subject().subjectNow.kind == SubjectKind::Body; }
QWidget* MainWindowContext::MoveForm() const { return window.placing().moveForm.data(); }
const Arrangement& MainWindowContext::ArrangementNow() const { return window.arrangement; }
bool MainWindowContext::RenderPanelMade() const { return !window.render().renderDock.isNull(); }
bool MainWindowContext::RenderPictureKnown() const { return window.render().PictureKnown(); }

ToolHubActs MainWindowContext::ActsForToolHub() {
  MainWindow& w = window;
  ToolHubActs acts;
  acts.armBodyPlacement = [&w](const QString& kind, QString& why) { return w.bodies().ArmBodyPlacement(kind, why); };
  acts.pushPullPickedFace = [&w](QString& why) { return w.direct().PushPullPickedFace(why); };
  acts.openDirectTool = [&w](const QString& kind, QString& why) { return w.direct().OpenDirectTool(kind, why); };
  acts.openPrecisionTool = [&w](const QString& id, QString& why) { return w.bodies().OpenPrecisionTool(id, why); };
  acts.colourSelection = [&w](const QString& swatch, QString& why) { return w.colours().ColourSelection(swatch, why); };
  acts.newSketch = [&w](const QString& plane, QString& why) { return w.sketch().NewSketch(plane, why); };
  acts.sketchOnPickedFace = [&w](QString& why) { return w.sketch().SketchOnPickedFace(why); };
  acts.canPlaceBodyHere = [&w](QString& why) { return w.bodies().CanPlaceBodyHere(why); };
  acts.canPushPull = [&w](QString& why) { return w.direct().CanPushPull(why); };
  acts.canDirectEdit = [&w](QString& why) { return w.direct().CanDirectEdit(why); };
  acts.canColour = [&w](QString& why) { return w.colours().CanColour(why); };
  acts.menuEntry = [&w] { return w.viewMenus().toolHubAction; };
  return acts;
}
void MainWindowContext::NoteResultStrip() { window.toolRows().NoteResultStrip(); }
void MainWindowContext::KeepOnInfoLine(const QString& text) {
  window.lastMessage = text;
  window.ShowOnInfoLine(window.lastMessage);
}
void MainWindowContext::ShowViewportPage() { window.pages().ShowViewportPage(); }
bool MainWindowContext::ExportBusy() const { return window.exporter().exportBusy; }
void MainWindowContext::ExportHandPart(std::function<void(const QString& stepPath)> then) {
  window.exporter().ExportHandPart(std::move(then));
}
bool MainWindowContext::SetPartField(const QString& field, const QString& value, QString& reason) {
  return window.nodes().SetPartField(field, value, reason);
}
QByteArray MainWindowContext::SpecBytes(const QJsonObject& spec) const {
  return HandChainFamily::SpecBytes(spec);
}
QString MainWindowContext::PickMarkNow() const {
  return window.selection().PickMarkNow();
}
FieldRecord& MainWindowContext::ShownField() { return window.fieldRecord; }
int& MainWindowContext::ShownFieldColumn() { return window.fieldColumnShown; }
void MainWindowContext::SetProbeYield(double mpa) { window.probeYieldMPa = mpa; }
QString MainWindowContext::RevisionSaid(const QString& stepSha256) const {
  return window.revisions().RevisionSaid(stepSha256);
}
void MainWindowContext::NoteMeshStep(const FieldRecord& mesh) { window.bodies().NoteMeshStep(mesh); }
RecordDock* MainWindowContext::ResultsDock() const { return window.resultsDock; }
ResultPanel* MainWindowContext::TheResultPanel() { return window.resultPanels().resultPanel.Get(); }
void MainWindowContext::ShowResultPanel() { window.pages().ShowResultPanel(); }
QDockWidget* MainWindowContext::StudyDock(bool thermal) const {
  return thermal ? window.thermalDock : window.studyDock;
}
QWidget* MainWindowContext::StudyPanelOf(bool thermal) const { return window.analysisMenu().StudyPanelOf(thermal); }
QList<QDockWidget*> MainWindowContext::Panels() const { return window.readouts().Panels(); }
void MainWindowContext::ShowMaterialsSheet(bool show) { window.pages().ShowMaterialsSheet(show); }
QVBoxLayout* MainWindowContext::CentreLayout() const { return window.centreLayout; }
bool MainWindowContext::NobodyHere() const { return window.nobodyHere; }
bool MainWindowContext::ViewFile(const QString& path) {
  return window.bar().menuAsk.view ? window.bar().menuAsk.view(path) : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
StudyFamily& MainWindowContext::study() { return window.study(); }
#include "help/FirstRunPage.h"
#include "window/documents/FirstRunFamily.h"
#include "window/workbenches/RenderFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/part/TasksFamily.h"
#include "studies/RecordDock.h"
#include "studies/StudyPanel.h"

#include <QDockWidget>
#include "viewport/ViewportWidget.h"

FirstRunPage* MainWindowContext::TheFirstRunPage() const { return window.firstRun().firstRun; }
void MainWindowContext::SetWorkspace(const QString& name) { window.workspacesSide().SetWorkspace(name); }
bool MainWindowContext::HelpForHoveredCommand() { return window.panelHelp().HelpForHoveredCommand(); }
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
  if (window.resultPanels().resultDock) window.resultPanels().resultDock->hide();
  if (window.resultsDock) window.resultsDock->hide();
}
void MainWindowContext::OpenSettingsWindow(const QString& section, const QString& find) {
  window.preferences().OpenSettingsWindow(section, find);
}
AssistPage* MainWindowContext::TheAssistPage() const { return window.projectLife().TheAssistPage(); }
void MainWindowContext::PinAssist(bool pinned) { window.assistSide().PinAssist(pinned); }
bool MainWindowContext::FirstRunShowing() const { return window.pages().FirstRunShowing(); }
bool MainWindowContext::OnHomePage() const { return window.pages().OnHomePage(); }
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
bool MainWindowContext::HomeProjectOpen(const QString& what) { return window.home().HomeProjectOpen(what); }
QString MainWindowContext::NextPartName() const { return window.partSession().NextPartName(); }
void MainWindowContext::OpenEmptySession(const QString& folder, const QString& name) {
  window.partSession().OpenEmptySession(folder, name);
}
QMenu* MainWindowContext::MenuNamed(const QString& title) const { return window.readouts().MenuNamed(title); }
QString MainWindowContext::EscapeNearest() { return window.panelHelp().EscapeNearest(); }
SamplesFamily& MainWindowContext::samples() { return window.samples(); }
OffersFamily& MainWindowContext::offers() { return window.offers(); }
SystemInfoFamily& MainWindowContext::systemInfo() { return window.systemInfo(); }
Arrangement& MainWindowContext::TheArrangement() { return window.arrangement; }
void MainWindowContext::ShowNodeAt(const QString& address) { window.nodes().ShowNodeAt(address); }
std::function<bool(const QString&, const QString&, QString&)> MainWindowContext::TextAsk() const {
  return window.bar().menuAsk.text;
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
  window.handChain().sayAfterPreview = sentence;
  window.handChain().revisionNote = sentence;
  QPointer<MainWindow> self(&window);
  window.handChain().AskPartSpec([self] {
    if (self) self->handChain().AskPartPreview();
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
  window.handChain().AskHandEdit(request, std::move(then));
}
void MainWindowContext::AskPartAdd(const QJsonObject& node) { window.bodies().AskPartAdd(node); }
void MainWindowContext::ForgetEdgePick() {
  window.measure().ForgetEdgePick();
}
void MainWindowContext::ForgetPartSpec() { window.partSpec = QJsonObject(); }
void MainWindowContext::SetHandStepTitle(const QString& title) {
  window.steps().handStepTitle = title;
}
QString MainWindowContext::ShownItemKey() const { return window.project().shownItemKey; }
int MainWindowContext::AddRecordPage(QWidget* sheet, const QString& backName, const QString& backId, bool withDoors,
                                     const std::function<void()>& leave) {
  return window.pages().AddRecordPage(sheet, backName, backId, withDoors, leave);
}
void MainWindowContext::LeaveSlmHub() { window.slmHub().LeaveSlmHub(); }
QString MainWindowContext::FileOfThePartInFront() const { return ::FileOfThePartInFront(window); }
QString MainWindowContext::FrontDocumentPath() const { return window.docs().FrontDocumentPath(); }
void MainWindowContext::TabIntoTreeColumn(QDockWidget* dock) { window.docks().TabIntoTreeColumn(dock); }
MacroRecorder* MainWindowContext::Recorder() const { return window.macroRecorder; }
bool MainWindowContext::EngineIdle() const { return window.partSession().EngineIdle(); }
void MainWindowContext::ShowPage(CentrePage& page, bool show, bool leaveHub) { window.pages().ShowPage(page, show, leaveHub); }
bool MainWindowContext::PageShowing(const CentrePage& page) const { return window.pages().PageShowing(page); }
void MainWindowContext::NoteSubjectNow() { window.subject().NoteSubjectNow(); }
bool MainWindowContext::EditSpecFile(const QString& path, const QString& why, QString& reason) {
  return window.openNow().EditSpecFile(path, why, reason);
}
QString MainWindowContext::AskSaveFile(const QString& title, const QString& start, const QString& filter) {
  if (window.bar().menuAsk.save) return window.bar().menuAsk.save(title, start, filter);
  return AskSaveFileName(&window, title, start, filter);
}
void MainWindowContext::TookHandAnswer(const QJsonObject& answer, bool stepped) {
  window.handChain().TookHandAnswer(answer, stepped);
}
void MainWindowContext::TookHandRefusal(const QString& reason) {
  window.handChain().TookHandRefusal(reason);
}
QString MainWindowContext::HandRefusal() const {
  return window.handChain().handRefusal;
}
void MainWindowContext::ClearHandRefusal() {
  window.handChain().handRefusal.clear();
}
void MainWindowContext::AskPartSpec(const std::function<void()>& then) {
  window.handChain().AskPartSpec(then);
}
void MainWindowContext::AskPartPreview(const std::function<void()>& then) {
  window.handChain().AskPartPreview(then);
}
void MainWindowContext::NoteParametersChanged() { emit window.ParametersChanged(); }
SheetPlanView* MainWindowContext::DrawingInFront() const {
  return window.pages().PageShowing(window.pages().drawingSheetPage) && window.openers().drawingSheet ? window.openers().drawingSheet->DrawingView() : nullptr;
}
QImage MainWindowContext::AsDrawn() { return window.readouts().AsDrawn(); }
bool MainWindowContext::SketchPanelReached() const { return window.sketch().sketchPanel.Reached(); }
QWidget* MainWindowContext::CentreColumn() const { return window.centreColumn; }
QWidget* MainWindowContext::PosePlayerWidget() const { return window.study().posePlayer; }
bool MainWindowContext::OnAMediaPage() const { return window.pages().OnAMediaPage(); }
CentrePage& MainWindowContext::AssistCentrePage() { return window.pages().assistPage; }
QWidget* MainWindowContext::AssistPageHolder() const { return window.AssistPageNow(); }
AssistChatDock* MainWindowContext::InstallAssistChat() {
  return AssistChatDock::Install(std::make_unique<AssistChatWindowAnswer>(window));
}
AssistFamily& MainWindowContext::assistSide() { return window.assistSide(); }
SpecEditor* MainWindowContext::TheSpecEditor() const { return window.specPage().specEditor; }
void MainWindowContext::ShowSpecEditor(bool show) { window.pages().ShowSpecEditor(show); }
void MainWindowContext::ShowBuildInPanels(const QJsonObject& record, const QString& mesh, const QJsonObject& spec) {
  window.answers().ShowBuildInPanels(record, mesh, spec);
}
void MainWindowContext::NoteWhatIsOpen(const QString& path, const QString& whyNone) {
  window.openNow().NoteWhatIsOpen(path, whyNone);
}
void MainWindowContext::OpenThermalRecordFile(const QString& path) { window.openers().OpenThermalRecordFile(path); }
void MainWindowContext::OpenStudyRecordFile(const QString& path) { window.openers().OpenStudyRecordFile(path); }
void MainWindowContext::OpenAssemblyRecordFile(const QString& path) { window.openers().OpenAssemblyRecordFile(path); }
void MainWindowContext::OpenPhysicsRecordFile(const QString& path) { window.openers().OpenPhysicsRecordFile(path); }
ProjectFamily& MainWindowContext::project() { return window.project(); }
MacrosFamily& MainWindowContext::macros() { return window.macros(); }
void MainWindowContext::NoteProjectChrome() {
  window.voice().NoteTitle();
  DisplayNames::SetFolder(window.projectRoot);
  window.home().FillStartRecent();
  window.setWindowModified(window.project().unsaved);
  window.plans().NoteGoalProject();
}
QLabel* MainWindowContext::ProjectLabel() const { return window.voice().projectLabel; }
void MainWindowContext::RefreshSubject() { window.subject().RefreshSubject(); }
void MainWindowContext::NoteWatched() { window.projectLife().NoteWatched(); }
TasksFamily& MainWindowContext::tasks() { return window.tasks(); }
ColoursFamily& MainWindowContext::colours() { return window.colours(); }
void MainWindowContext::PushUserStep(const QString& title, bool absorbsActs, std::function<bool(QString&)> undo,
                                     std::function<bool(QString&)> redo) {
  window.steps().PushUserStep(title, absorbsActs, std::move(undo), std::move(redo));
}
const FacesByNode* MainWindowContext::NodeFacesAnsweredFor(const QByteArray& specText) const {
  const PanelsFamily& panels = window.panels();
  if (panels.nodeFacesAnsweredFor.isEmpty() || specText != panels.nodeFacesAnsweredFor || !panels.nodeFacesWhy.isEmpty())
    return nullptr;
  return &panels.facesByNode;
}

WindowEvents& MainWindowContext::Events() { return *this; }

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
  window.panels().ShowProjectInPanels(notes, append);
}
void MainWindowContext::ShowPartInPanels(const QString& name) { window.openNow().ShowPartInPanels(name); }
void MainWindowContext::ShowSectionInPanels(const QJsonObject& record, const QString& folder) {
  window.answers().ShowSectionInPanels(record, folder);
}
void MainWindowContext::ShowPatternInPanels(const QJsonObject& record, const QString& folder) {
  window.answers().ShowPatternInPanels(record, folder);
}
bool MainWindowContext::OpenScanFile(const QString& path, QString& why) {
  return window.scan().ImportScanFile(path, why, false);
}
bool MainWindowContext::ShowCamJob(const QString& record, QString& why) {
  return ::ShowCamJob(window, record, why);
}
void MainWindowContext::ShowFirstRunPage(bool show) { window.pages().ShowFirstRunPage(show); }
bool MainWindowContext::StudySheetShowing() const { return window.pages().StudySheetShowing(); }
bool MainWindowContext::ThermalSheetShowing() const { return window.pages().ThermalSheetShowing(); }
QDockWidget* MainWindowContext::ResultDock() const { return window.resultPanels().resultDock; }
LayersFamily& MainWindowContext::layers() { return window.layers(); }
GuideFamily& MainWindowContext::guide() { return window.guide(); }
QString& MainWindowContext::LastMessage() { return window.lastMessage; }
QPointer<EngineSession>& MainWindowContext::PartSessionDoor() { return window.session; }
void MainWindowContext::AskPartLoadStep(const QString& file) {
  window.handChain().AskPartLoadStep(file);
}
void MainWindowContext::FrameOnNextPreview() {
  window.handChain().frameOnPreview = true;
}
void MainWindowContext::NoteKernelRow() {
  window.handChain().NoteKernelRow();
}
QTreeWidget* MainWindowContext::Outliner() const { return window.outliner; }
void MainWindowContext::SetOpenPath(const QString& path, const QString& whyNone) {
  window.openPath = path;
  window.openPathWhy = whyNone;
}
QAction* MainWindowContext::Command(const QString& id) const { return window.Command(id); }
CamFamily& MainWindowContext::cam() { return window.cam(); }
void MainWindowContext::SetModelTree(QTreeWidget* tree) { window.outliner = tree; }
bool& MainWindowContext::FillingDetails() { return window.fillingDetails; }
bool MainWindowContext::DetailsHeadRunning() const { return window.answers().detailsHeadRunning; }
void MainWindowContext::NoteDetailsHead() { window.answers().NoteDetailsHead(); }
bool MainWindowContext::DetailsShowFeature() const { return window.detailsShowFeature; }
void MainWindowContext::NoteSubject(const QString& text, const QString& source) {
  window.subject().NoteSubject(text, source);
}
bool MainWindowContext::SetRoundingRadius(const QString& text, QString& reason) {
  return window.SetRoundingRadius(text, reason);
}
void MainWindowContext::FitWindowOnce() { window.FitOnce(); }
QString MainWindowContext::HandPartName() const { return window.partName; }
QString& MainWindowContext::ProbeText() { return window.voice().probeText; }
void MainWindowContext::SayCursorSlot() { window.voice().SayCursorSlot(); }
double MainWindowContext::ProbeYield() const { return window.probeYieldMPa; }
void MainWindowContext::ViewportVerdictArrived(bool canDraw) { window.ViewportVerdictArrived(canDraw); }
void MainWindowContext::TookEdgePick(int edge, bool nearEdge, const QString& kind) {
  window.measure().TookEdgePick(edge, nearEdge, kind);
}
void MainWindowContext::TookRegionPick(const QRect& rect, const QList<int>& faces) {
  window.selection().TookRegionPick(rect, faces);
}
bool MainWindowContext::TookMeasurePick(const PartSubshape& subshape, bool alt) {
  return window.measure().TookMeasurePick(subshape, alt);
}
bool MainWindowContext::PlaceBody(const QJsonObject& node, QString& reason) { return window.bodies().PlaceBody(node, reason); }
void MainWindowContext::SayWherePlaced(const QJsonObject& node) { window.bodies().SayWherePlaced(node); }
bool MainWindowContext::SketchOpen() const { return window.sketch().SketchOpen(); }
bool MainWindowContext::ShowManualAt(const QString& chapter, const QString& heading, QString& why) {
  return window.samples().ShowManualAt(chapter, heading, why);
}
bool MainWindowContext::ArmPlacingTool(const QString& tool, QString& why) { return window.placing().ArmTool(tool, why); }
QShortcut* MainWindowContext::EscapeKey() const { return window.guide().escapeShortcut; }
void MainWindowContext::SetPickedVertex(int vertex) {
  window.pickedVertex = vertex;
}
void MainWindowContext::ShowHandDetails() {
  window.panels().ShowHandDetails();
}
SelectionFamily& MainWindowContext::selection() {
  return window.selection();
}
MeasureFamily& MainWindowContext::measure() {
  return window.measure();
}
void MainWindowContext::RefreshEditMenu() {
  window.bar().RefreshEditMenu();
}
QString MainWindowContext::PartName() const {
  return window.partName;
}
void MainWindowContext::SayReady(const QString& sentence) { window.voice().SayReady(sentence); }
bool MainWindowContext::PropertiesShowFeature() const { return window.readouts().PropertiesShowFeature(); }
QStringList MainWindowContext::MaterialNamesOf(const QList<MaterialEntry>& entries) const {
  return PanelsFamily::MaterialNamesOf(entries);
}
bool MainWindowContext::AskForDrawingSheetOf(const QString& part, QJsonObject& spec, const QList<SheetEdge>& edges,
                                             const QString& edgesRefused) {
  return window.askForDrawingSheet
             ? window.askForDrawingSheet(&window, part, spec, edges, edgesRefused)
             : AskForDrawingSheet(&window, part, spec, edges, edgesRefused, SheetEdgeLight(&window));
}
void MainWindowContext::DrawSheetOfPart(const QString& part, const QJsonObject& spec) {
  window.answers().DrawSheetOfPart(part, spec);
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
MediaPanel* MainWindowContext::TheMediaPanel() { return window.docks().mediaPanel.Get(); }
QDockWidget* MainWindowContext::MediaDock() const { return window.mediaDock; }
CadDraftSheet* MainWindowContext::TheCadDraftSheet() { return window.pages().cadDraftSheet.Get(); }
SheetMetalPage* MainWindowContext::TheSheetMetalSheet() { return window.pages().sheetMetalSheet.Get(); }
void MainWindowContext::ShowMeasureSheet(bool show) { window.pages().ShowMeasureSheet(show); }
void MainWindowContext::ShowPartBuildSheet(bool show) { window.pages().ShowPartBuildSheet(show); }
void MainWindowContext::ShowCadCamSheet(bool show) { window.pages().ShowCadCamSheet(show); }
void MainWindowContext::ShowCadSurfaceSheet(bool show) { window.pages().ShowCadSurfaceSheet(show); }
void MainWindowContext::ShowCadDraftSheet(bool show) { window.pages().ShowCadDraftSheet(show); }
void MainWindowContext::ShowDrawingSheetPage(bool show) { window.pages().ShowDrawingSheetPage(show); }
void MainWindowContext::ShowSheetMetalPage(bool show) { window.pages().ShowSheetMetalPage(show); }
void MainWindowContext::ShowCadBuildPage(bool show) { window.pages().ShowCadBuildPage(show); }
void MainWindowContext::ShowSensitivityPage(bool show) { window.pages().ShowSensitivityPage(show); }
void MainWindowContext::ShowCadSectionPage(bool show) { window.pages().ShowCadSectionPage(show); }
void MainWindowContext::ShowPhysicsSheet(bool show) { window.pages().ShowPhysicsSheet(show); }
void MainWindowContext::ShowVideoStillSheet(bool show) { window.pages().ShowVideoStillSheet(show); }
void MainWindowContext::ShowVideoCutSheet(bool show) { window.pages().ShowVideoCutSheet(show); }
void MainWindowContext::ShowSweepSheet(bool show) { window.pages().ShowSweepSheet(show); }
void MainWindowContext::ShowRouteSheet(bool show) { window.pages().ShowRouteSheet(show); }
void MainWindowContext::ShowAssemblySheet(bool show) { window.pages().ShowAssemblySheet(show); }
void MainWindowContext::ShowMediaSheet(bool show) { window.pages().ShowMediaSheet(show); }
void MainWindowContext::NoteRecordOpen(const QString& path) { window.recordDoors().NoteRecordOpen(path); }
void MainWindowContext::OpenMeshRecordFile(const QString& path) { window.render().OpenMeshRecordFile(path); }
MediaStripFamily& MainWindowContext::strip() { return window.strip(); }
void MainWindowContext::SetLastWord(const QString& text, bool warning) {
  window.lastMessage = text;
  window.voice().lastWarning = warning;
}
bool MainWindowContext::SessionForNewBody(QString& why) { return window.partSession().SessionForNewBody(why); }
void MainWindowContext::SayAfterPreview(const QString& sentence) { window.handChain().sayAfterPreview = sentence; }
void MainWindowContext::SetRevisionNote(const QString& note) { window.handChain().revisionNote = note; }
const QList<int>& MainWindowContext::PickedEdges() const { return window.selection().pickedEdges; }
QString MainWindowContext::UnnamedEdgeSaid() const {
  return window.measure().unnamedEdgeKind.isEmpty() ? QString() : window.measure().EdgeNotNamedSaid();
}
QString MainWindowContext::RoundingRadiusText() const { return window.measure().roundingRadiusText; }
QPointF MainWindowContext::LastContextPoint() const { return window.toolRows().lastContextPoint; }
QAction* MainWindowContext::FrameSelectionAction() const { return window.bar().frameSelectionAction; }
QString MainWindowContext::ModeOn() const { return window.panelHelp().ModeOn(); }
QListWidget* MainWindowContext::ContentList() const { return window.contentList; }
DirectFamily& MainWindowContext::direct() { return window.direct(); }
MoveFamily& MainWindowContext::placing() { return window.placing(); }
void MainWindowContext::LoadPartSpec(const QJsonObject& spec, bool tentative, std::function<void()> taken) {
  window.handChain().AskPartLoad(spec, tentative, std::move(taken));
}
void MainWindowContext::SetFrameOnPreview(bool frame) { window.handChain().frameOnPreview = frame; }
void MainWindowContext::RunRig(const QString& specPath, bool local) { window.runs().RunRig(specPath, local); }
bool MainWindowContext::IsFeatureName(const QString& name) const { return ToolRowsFamily::IsFeatureName(name); }
QString MainWindowContext::Ellipsised(const QString& text, int limit) const {
  return VoiceFamily::Ellipsised(text, limit);
}
QString MainWindowContext::ThreeMmTrimmed(const QJsonArray& three) const { return PanelsFamily::ThreeMmTrimmed(three); }
MeasuredBounds MainWindowContext::MeasuredBoundsOfWhatIsOpen() const { return window.measure().MeasuredBoundsOfWhatIsOpen(); }
QTreeWidget* MainWindowContext::DetailsTree() const { return window.details; }
QString MainWindowContext::SelectionNamed() const { return window.selection().SelectionNamed(); }
void MainWindowContext::PlaceBodyControls() { window.panels().PlaceBodyControls(); }
bool MainWindowContext::TechnicalOpen() const { return window.technicalOpen; }
void MainWindowContext::ShowImportSheet(bool show) { window.pages().ShowImportSheet(show); }
ImportSheet* MainWindowContext::TheImportSheet() { return window.pages().importSheet; }
SectionView* MainWindowContext::TheSectionView() { return window.sectionView; }
QAction* MainWindowContext::ImportAction() const { return window.fileMenus().importAction; }
void MainWindowContext::NewSurfaceOfMake(const QString& make) { window.surfaceMenu().NewSurfaceOfMake(make); }
void MainWindowContext::OpenDrawingSheetRecordFile(const QString& path) { window.openers().OpenDrawingSheetRecordFile(path); }
void MainWindowContext::OpenSensitivityRecordFile(const QString& path) { window.openers().OpenSensitivityRecordFile(path); }
void MainWindowContext::OpenSheetMetalRecordFile(const QString& path) { window.openers().OpenSheetMetalRecordFile(path); }
void MainWindowContext::OpenCadSurfaceRecordFile(const QString& path) { window.openers().OpenCadSurfaceRecordFile(path); }
void MainWindowContext::OpenCadDraftRecordFile(const QString& path) { window.openers().OpenCadDraftRecordFile(path); }
void MainWindowContext::OpenCadCamRecordFile(const QString& path) { window.openers().OpenCadCamRecordFile(path); }
LazyPanel<SectionView>& MainWindowContext::SectionViewPanel() { return window.sectionView; }
LazyPanel<RelationsSheet>& MainWindowContext::RelationsSheetPanel() { return window.nodes().relationsSheet; }
LazyPanel<MediaSheet>& MainWindowContext::MediaSheetPanel() { return window.docks().mediaSheet; }
RecordOpenersFamily& MainWindowContext::openers() { return window.openers(); }
RecordDoorsFamily& MainWindowContext::recordDoors() { return window.recordDoors(); }
QStringList MainWindowContext::PropertiesSaid() const { return window.PropertiesSaid(); }
QDockWidget* MainWindowContext::OutlinerDock() const { return window.outlinerDock; }
QDockWidget* MainWindowContext::ContentDock() const { return window.contentDock; }
QMenu* MainWindowContext::ViewMenu() const { return window.bar().viewMenu; }
QWidget* MainWindowContext::SlmPlanPanel() const { return window.slmHub().slmPlanSheet.Get(); }
QWidget* MainWindowContext::HandOverlayWidget() const { return window.handOverlay.data(); }
QLabel* MainWindowContext::KernelRow() const { return window.voice().kernelRow; }
QList<QLabel*> MainWindowContext::StatusBarItems() const {
  const VoiceFamily& voice = window.voice();
  return {voice.cursorSlot, voice.gridLabel, voice.selectionLabel, voice.machineItem};
}
void MainWindowContext::PlaceViewButtons() { window.PlaceViewButtons(); }
void MainWindowContext::KeepNavCube(NavCube* cube) { window.navCube = cube; }
QList<QAction*> MainWindowContext::DisplayRows() const { return window.viewMenus().displayRows; }
QAction* MainWindowContext::StandardPartAction() const { return window.partMenu().standardPartAction; }
QAction* MainWindowContext::SensitivityAction() const { return window.analysisMenu().sensitivityAction; }
SketchPanel* MainWindowContext::MenusSketchPanel() { return window.bar().MenusSketchPanel(); }
void MainWindowContext::NoteToolHub() { window.toolHub().NoteToolHub(); }
void MainWindowContext::NoteToolRowReaders() { window.menus().NoteToolRowReaders(); }
void MainWindowContext::BuildScanPanel() { window.scan().BuildScanPanel(); }
void MainWindowContext::BuildScanToolRow() { window.scan().BuildScanToolRow(); }
QString MainWindowContext::WhyNoSolve(bool thermal) const { return window.analysisMenu().WhyNoSolve(thermal); }
QWidget* MainWindowContext::MediaPanelForRow() {
  return window.analysisMenu().PanelNamed(QStringLiteral("MediaPanel"), window.docks().mediaPanel);
}
QString MainWindowContext::WhySketchCannotMake(const QString& kind) const { return window.bodies().WhySketchCannotMake(kind); }
QString MainWindowContext::UnnamedEdgeKind() const { return window.measure().unnamedEdgeKind; }
QString MainWindowContext::EdgeNotNamedSaid() const { return window.measure().EdgeNotNamedSaid(); }
bool MainWindowContext::RegionArmed() const { return window.selection().regionArmed; }
void MainWindowContext::ArmRegion(bool on) { window.selection().ArmRegion(on); }
bool MainWindowContext::MeasureOn() const { return window.measure().measureOn; }
void MainWindowContext::ArmMeasure(bool on) { window.measure().ArmMeasure(on); }
void MainWindowContext::SayRefusedOnSection(const QString& what, const QString& reason) {
  if (window.sectionView) window.sectionView->SayRefused(what, reason);
}
void MainWindowContext::RefreshWorkspaceLabel() { window.workspacesSide().RefreshWorkspaceLabel(); }
AnswersFamily& MainWindowContext::answers() { return window.answers(); }
MenuBook& MainWindowContext::menus() { return window.menus(); }
QAction* MainWindowContext::MenuStrip(QMenu* menu, const QString& label, const QString& id, const QString& buttonId) {
  return window.bar().MenuStrip(menu, label, id, buttonId);
}
QAction* MainWindowContext::MenuPanel(QMenu* menu, const QString& label, const QString& id, const QString& control) {
  return window.bar().MenuPanel(menu, label, id, control);
}
QString& MainWindowContext::HeldNode() { return window.panels().heldNode; }
bool MainWindowContext::UndoOne(QString& reason) { return window.steps().UndoOne(reason); }
bool MainWindowContext::RedoOne(QString& reason) { return window.steps().RedoOne(reason); }
void MainWindowContext::KeepUndoRedo(QAction* undo, QAction* redo) {
  window.bar().undoAction = undo;
  window.bar().redoAction = redo;
}
void MainWindowContext::ShowHistoryWindow() { window.steps().ShowHistoryWindow(); }
void MainWindowContext::OpenPreferencesWindow() { window.preferences().OpenPreferencesWindow(); }
void MainWindowContext::SensitivityOfPartDialog() { window.answers().SensitivityOfPartDialog(); }
void MainWindowContext::BuildStudyReportActions(QMenu* menu) { window.BuildStudyReportActions(menu); }
bool MainWindowContext::CallService(const QString& name, const QStringList& args, QString& why) {
  return window.toolRows().CallService(name, args, why);
}
PartCommandsFamily& MainWindowContext::partCommands() { return window.partCommands(); }
QString MainWindowContext::OpenPathWhy() const { return window.openPathWhy; }
void MainWindowContext::MakeSurface(const QString& folder, const QJsonObject& spec) { window.answers().MakeSurface(folder, spec); }
void MainWindowContext::MillProfile(const QString& part, const QJsonObject& spec) { window.answers().MillProfile(part, spec); }
void MainWindowContext::NewJointDialog() { window.bodies().NewJointDialog(); }
void MainWindowContext::NewJointOfKind(const QString& kind) { window.bodies().NewJointOfKind(kind); }
void MainWindowContext::AssembleDialog() { window.runs().AssembleDialog(); }
void MainWindowContext::AssembleWithRigDialog() { window.runs().AssembleWithRigDialog(); }
void MainWindowContext::StopAssembling() { window.runs().assemblyRun.Stop(); }
void MainWindowContext::RunRigDialog() { window.runs().RunRigDialog(); }
void MainWindowContext::EditRigDialog() { window.bodies().EditRigDialog(); }
QString MainWindowContext::WhyNoDrawingSheet() const { return window.openNow().WhyNoDrawingSheet(); }
void MainWindowContext::OpenDrawingSheet(const QString& tick) { window.exporter().OpenDrawingSheet(tick); }
void MainWindowContext::NewDraftLayoutDialog() { window.answers().NewDraftLayoutDialog(); }
bool MainWindowContext::ShowConnectionsOfWhatIsOpen(QString& why) { return window.nodes().ShowConnectionsOfWhatIsOpen(why); }
void MainWindowContext::DocumentDialog() { window.pages().DocumentDialog(); }
void MainWindowContext::ShowVerifyPage(bool show) { window.pages().ShowVerifyPage(show); }
void MainWindowContext::ReviewDialog() { window.pages().ReviewDialog(); }
MediaPanel* MainWindowContext::MediaPanelMade() const { return window.docks().mediaPanel.Made(); }
void MainWindowContext::EnsureAssistPage() { window.projectLife().EnsureAssistPage(); }
AnalysisMenuFamily& MainWindowContext::analysisMenu() { return window.analysisMenu(); }
ScanFamily& MainWindowContext::scan() { return window.scan(); }
RenderFamily& MainWindowContext::render() { return window.render(); }
void MainWindowContext::RenderFollowsThePartInFront() { window.render().FollowThePartInFront(); }
PlanFamily& MainWindowContext::plans() { return window.plans(); }
SlmHubFamily& MainWindowContext::slmHub() { return window.slmHub(); }
void MainWindowContext::NewEmptyPart() { window.NewEmptyPart(); }
void MainWindowContext::NewPartDialog() { window.bar().NewPartDialog(); }
void MainWindowContext::BuildPartDialog() { window.runs().BuildPartDialog(); }
void MainWindowContext::OpenProjectDialog() { window.projectLife().OpenProjectDialog(); }
void MainWindowContext::OpenPartDialog() { window.projectLife().OpenPartDialog(); }
void MainWindowContext::MediaDialog() { window.openers().MediaDialog(); }
void MainWindowContext::OpenAnyRecordDialog() { window.openers().OpenAnyRecordDialog(); }
void MainWindowContext::SaveProjectDialog() { window.projectLife().SaveProjectDialog(); }
void MainWindowContext::SaveProjectAsDialog() { window.projectLife().SaveProjectAsDialog(); }
void MainWindowContext::ExportHandPartByHand() { window.exporter().ExportHandPartByHand(); }
void MainWindowContext::StudyRecordDialog() { window.openers().StudyRecordDialog(); }
void MainWindowContext::ThermalDialog() { window.openers().ThermalDialog(); }
void MainWindowContext::SensitivityDialog() { window.openers().SensitivityDialog(); }
void MainWindowContext::PhysicsDialog() { window.openers().PhysicsDialog(); }
void MainWindowContext::SweepDialog() { window.openers().SweepDialog(); }
void MainWindowContext::AssemblyDialog() { window.openers().AssemblyDialog(); }
void MainWindowContext::RouteDialog() { window.openers().RouteDialog(); }
void MainWindowContext::CadBuildDialog() { window.openers().CadBuildDialog(); }
void MainWindowContext::PartBuildDialog() { window.openers().PartBuildDialog(); }
void MainWindowContext::CadSectionDialog() { window.openers().CadSectionDialog(); }
void MainWindowContext::MeasureDialog() { window.openers().MeasureDialog(); }
void MainWindowContext::DrawingSheetDialog() { window.openers().DrawingSheetDialog(); }
void MainWindowContext::CadDraftDialog() { window.openers().CadDraftDialog(); }
void MainWindowContext::CadSurfaceDialog() { window.openers().CadSurfaceDialog(); }
void MainWindowContext::SheetMetalDialog() { window.openers().SheetMetalDialog(); }
void MainWindowContext::CadCamDialog() { window.openers().CadCamDialog(); }
void MainWindowContext::VideoStillDialog() { window.openers().VideoStillDialog(); }
void MainWindowContext::VideoCutDialog() { window.openers().VideoCutDialog(); }
void MainWindowContext::KeepExportStep(QAction* entry) { window.handChain().exportStepAction = entry; }
DrawingSheetPage* MainWindowContext::DrawingSheetMade() const { return window.openers().drawingSheet.Made(); }
void MainWindowContext::KeepViewMenu(QMenu* menu) { window.bar().viewMenu = menu; }
void MainWindowContext::PatternDialog() { window.runs().PatternDialog(); }
void MainWindowContext::SectionDialog() { window.runs().SectionDialog(); }
void MainWindowContext::StandardPartDialog() { window.runs().StandardPartDialog(); }
void MainWindowContext::SheetMetalNewDialog() { window.answers().SheetMetalNewDialog(); }
void MainWindowContext::PreviewAgain() { window.handChain().PreviewAgain(); }
void MainWindowContext::RestartKernel() { window.partSession().RestartKernel(); }
bool MainWindowContext::PlaceBodyFromSketch(const QString& kind, QString& why) {
  return window.bodies().PlaceBodyFromSketch(kind, why);
}
bool MainWindowContext::AddAnyBody(QString& why) { return window.bodies().AddAnyBody(why); }
void MainWindowContext::KeepEditingEntries(QAction* openForEditing, QAction* preview, QAction* restart) {
  window.handChain().openForEditingAction = openForEditing;
  window.handChain().previewAction = preview;
  window.handChain().restartAction = restart;
}
FileMenuFamily& MainWindowContext::fileMenus() { return window.fileMenus(); }
void MainWindowContext::ResetAllLayouts() { window.workspacesSide().ResetAllLayouts(); }
bool MainWindowContext::PanelMaximised() const { return window.panelHelp().panelMaximised; }
bool MainWindowContext::FocusMode() const { return window.panelHelp().focusMode; }
void MainWindowContext::ToggleMaximisePanel() { window.panelHelp().ToggleMaximisePanel(); }
void MainWindowContext::ToggleFocusMode() { window.panelHelp().ToggleFocusMode(); }
void MainWindowContext::KeepFrameSelection(QAction* entry) { window.bar().frameSelectionAction = entry; }
void MainWindowContext::NoteNavigation() { window.NoteNavigation(); }
void MainWindowContext::NoteWhatCanBeDrawn() { window.NoteWhatCanBeDrawn(); }
bool MainWindowContext::UsePickFilter(const QString& name, QString& reason) { return window.selection().UsePickFilter(name, reason); }
void MainWindowContext::HoldOnInfoLine(const QString& text) { window.voice().HoldOnInfoLine(text); }
HandOverlay* MainWindowContext::TheHandOverlay() const { return window.handOverlay; }
ToolHubFamily& MainWindowContext::toolHub() { return window.toolHub(); }
void MainWindowContext::ShowImportInPanels(const ImportRecord& record, const QString& path, const QString& state) {
  window.answers().ShowImportInPanels(record, path, state);
}
QString MainWindowContext::HandExportedNow() const {
  return window.exporter().HandFileNow();
}
void MainWindowContext::KeepPartSpec(const QJsonObject& spec) {
  window.partSpec = spec;
}
void MainWindowContext::KeepPreviewAnswer(const QJsonObject& answer) {
  window.panels().handPreviewAnswer = answer;
}
void MainWindowContext::KeepSubshapes(const QList<PartSubshape>& subshapes, const QString& name) {
  window.subshapes = subshapes;
  window.partName = name;
}
void MainWindowContext::KeepHandAt(int at, int of) {
  window.handAt = at;
  window.handOf = of;
}
bool MainWindowContext::SpecEditorShowing() const {
  return window.pages().SpecEditorShowing();
}
void MainWindowContext::NoteMachineItem() {
  window.voice().NoteMachineItem();
}
void MainWindowContext::NoteEngineRow() {
  window.voice().NoteEngineRow();
}
void MainWindowContext::FieldStillFits() {
  window.revisions().FieldStillFits();
}
void MainWindowContext::AdoptBuiltStep() {
  window.revisions().AdoptBuiltStep();
}
void MainWindowContext::NoteHandRevision() {
  window.revisions().NoteHandRevision();
}
StepsFamily& MainWindowContext::steps() {
  return window.steps();
}
PartSessionFamily& MainWindowContext::partSession() {
  return window.partSession();
}
void MainWindowContext::RefreshEyesNow() { window.docks().RefreshEyesNow(); }
bool& MainWindowContext::PropertiesSpokeOfFeature() { return window.detailsShowFeature; }
RunsFamily& MainWindowContext::runs() { return window.runs(); }
QString& MainWindowContext::NodeSaid() { return window.voice().nodeSaid; }
bool& MainWindowContext::NodeSaidQuiet() { return window.voice().nodeSaidQuiet; }
void MainWindowContext::HoldNodeSaid() { window.voice().HoldNodeSaid(); }
void MainWindowContext::TipOnInfoLine(const QString& sentence, const QString& tip) {
  window.voice().TipOnInfoLine(sentence, tip);
}
void MainWindowContext::NameOnInfoLine(const QString& sentence, const QStringList& names) {
  window.voice().NameOnInfoLine(sentence, names);
}
QString& MainWindowContext::RevisionNote() { return window.handChain().revisionNote; }
bool MainWindowContext::OpeningProjectItems() const { return window.projectLife().openingProjectItems; }
void MainWindowContext::RefreshNodeSaid() { window.panels().RefreshNodeSaid(); }
std::function<void(const QString& path)> MainWindowContext::AfterHandExport() const {
  return window.toolRows().afterHandExport;
}
ExportFamily& MainWindowContext::exporter() { return window.exporter(); }
RevisionsFamily& MainWindowContext::revisions() { return window.revisions(); }
void MainWindowContext::LightFacesOfNode(const QString& address) { window.panels().LightFacesOfNode(address); }
QString MainWindowContext::SpecPathForSelection(QString& why, QString& named) const {
  return window.panels().SpecPathForSelection(why, named);
}
void MainWindowContext::ShowRelationsSheet(bool show) { window.pages().ShowRelationsSheet(show); }
bool MainWindowContext::LoadCarriedSpec(const QJsonObject& spec, const QString& saying, QString& why) {
  return window.placing().LoadCarriedSpec(spec, saying, why);
}
QLabel* MainWindowContext::WorkspaceLabel() const { return window.voice().workspaceLabel; }
void MainWindowContext::ForgetWhatHomeHid() { window.home().hiddenByHome.clear(); }
TryStripFamily& MainWindowContext::tryStrip() { return window.tryStrip(); }
void MainWindowContext::NobodyIsHere() { window.NobodyIsHere(); }
ProjectLifeFamily& MainWindowContext::projectLife() { return window.projectLife(); }
AutosaveFamily& MainWindowContext::autosave() { return window.autosave(); }
void MainWindowContext::FillStartRecent() { window.home().FillStartRecent(); }
bool MainWindowContext::AssistShowing() const { return window.pages().AssistShowing(); }
bool MainWindowContext::PutTheResultDown(QString& reason) { return window.projectLife().PutTheResultDown(reason); }
bool MainWindowContext::PlayResult(QString& reason) { return window.resultVideo().PlayResult(reason); }
bool MainWindowContext::ExportResultVideo(QString& reason) { return window.resultVideo().ExportResultVideo(reason); }
QToolBar* MainWindowContext::WorkspaceBar() const { return window.workspacesSide().workspaceBar; }
QLabel* MainWindowContext::GridLabel() const { return window.voice().gridLabel; }
int MainWindowContext::DocumentCount() const { return static_cast<int>(window.docs().documents.size()); }
void MainWindowContext::DescribeAPart() { window.projectLife().DescribeAPart(); }
bool MainWindowContext::OpenProjectFile(const QString& path, QString& why) {
  return window.projectLife().OpenProjectFile(path, why);
}
void MainWindowContext::OpenSample(const QString& id) { window.samples().OpenSample(id); }
void MainWindowContext::OpenAiSetup() { window.offers().OpenAiSetup(); }
QString MainWindowContext::NewUntitledProject(QString& why) const { return window.partSession().NewUntitledProject(why); }
CentrePage& MainWindowContext::SpecCentrePage() { return window.pages().specPage; }
void MainWindowContext::PreviewEditedSpec(const QString& path, const QString& text) {
  window.handChain().PreviewEditedSpec(path, text);
}
quint64 MainWindowContext::DirectChildrenMoves() const { return window.directChildrenMoves; }
PagesFamily& MainWindowContext::pages() { return window.pages(); }
int MainWindowContext::HandAt() const { return window.handAt; }
int MainWindowContext::HandOf() const { return window.handOf; }
bool MainWindowContext::FolderIsASample(const QString& folder) const { return OffersFolderIsASample(folder); }
EditMenuFamily& MainWindowContext::editMenu() { return window.editMenu(); }
ViewMenuFamily& MainWindowContext::viewMenus() { return window.viewMenus(); }
SketchMenuFamily& MainWindowContext::sketchMenu() { return window.sketchMenu(); }
PartMenuFamily& MainWindowContext::partMenu() { return window.partMenu(); }
SurfaceMenuFamily& MainWindowContext::surfaceMenu() { return window.surfaceMenu(); }
MeshMenuFamily& MainWindowContext::meshMenu() { return window.meshMenu(); }
MeasureMenuFamily& MainWindowContext::measureMenu() { return window.measureMenu(); }
AssemblyMenuFamily& MainWindowContext::assemblyMenu() { return window.assemblyMenu(); }
MotionMenuFamily& MainWindowContext::motionMenu() { return window.motionMenu(); }
DrawingMenuFamily& MainWindowContext::drawingMenu() { return window.drawingMenu(); }
CamMenuFamily& MainWindowContext::camMenu() { return window.camMenu(); }
RenderMenuFamily& MainWindowContext::renderMenu() { return window.renderMenu(); }
MediaMenuFamily& MainWindowContext::mediaMenu() { return window.mediaMenu(); }
ToolsMenuFamily& MainWindowContext::toolsMenu() { return window.toolsMenu(); }
AiMenuFamily& MainWindowContext::aiMenu() { return window.aiMenu(); }
WindowMenuFamily& MainWindowContext::windowMenus() { return window.windowMenus(); }
HelpMenuFamily& MainWindowContext::helpMenu() { return window.helpMenu(); }

void MainWindowContext::ForgetPickedEdges() {
  window.selection().pickedEdge = -1;
  window.selection().pickedEdges.clear();
  if (window.viewport) window.viewport->LightEdge(-1, {});
  window.RefreshStatus();
}
