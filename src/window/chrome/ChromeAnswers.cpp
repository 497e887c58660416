// The window answering the families of this room.

#include "window/chrome/ChromeAnswers.h"
#include "window/WindowAnswers.h"

#include "assist/AssistChatDock.h"
#include "assist/AssistPage.h"
#include "assist/HandOverlay.h"
#include "assist/SlmPlanSheet.h"
#include "forms/SpecActions.h"
#include "goals/PlanDock.h"
#include "help/FirstRunPage.h"
#include "media/MediaPanel.h"
#include "project/SpecEditor.h"
#include "projectfiles/Project.h"
#include "render/RenderPanel.h"
#include "sheets/DrawingSheetPage.h"
#include "sheets/ImportSheet.h"
#include "sheets/SectionView.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/MainWindowTabFront.h"
#include "window/SheetEdgeLight.h"
#include "window/assistant/AssistChatWindowAnswer.h"
#include "window/assistant/AssistFamily.h"
#include "window/assistant/GuideFamily.h"
#include "window/assistant/SlmHubFamily.h"
#include "window/assistant/TryStripFamily.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/chrome/ToolbarActs.h"
#include "window/chrome/VoiceFamily.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/docks/DocksFamily.h"
#include "window/docks/HomeFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/docks/PanelHelpFamily.h"
#include "window/docks/PanelsFamily.h"
#include "window/docks/PreferencesFamily.h"
#include "window/docks/SpecPageFamily.h"
#include "window/documents/FirstRunFamily.h"
#include "window/documents/RecordOpenersFamily.h"
#include "window/documents/SamplesFamily.h"
#include "window/menus/FileMenuFamily.h"
#include "window/menus/MenuBarFamily.h"
#include "window/menus/MenuBook.h"
#include "window/menus/ViewMenuFamily.h"
#include "window/modelling/BodiesFamily.h"
#include "window/modelling/DimensionBoxFamily.h"
#include "window/modelling/MeasureFamily.h"
#include "window/modelling/MoveFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/modelling/ToolHubFamily.h"
#include "window/part/ColoursFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/part/LayersFamily.h"
#include "window/part/SelectionFamily.h"
#include "window/part/SubjectFamily.h"
#include "window/part/TasksFamily.h"
#include "window/taskmenus/AnalysisMenuFamily.h"
#include "window/taskmenus/PartMenuFamily.h"
#include "window/workbenches/AnswersFamily.h"
#include "window/workbenches/CamFamily.h"
#include "window/workbenches/RenderFamily.h"
#include "window/workbenches/ResultPanelFamily.h"
#include "window/workbenches/RunsFamily.h"
#include "window/workbenches/ScanFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QDockWidget>

// Answers what the window's chrome asks of the main window, holding no state but references to the
// window and to the shared answers. The first run of methods reaches into the window's families
// directly; after them come mostly one-line calls passed on to shared, with DocumentInFrontKind
// the exception. ActsForToolbar works the other way round: it hands out a bundle of callables that
// go to the window later, when they are called. Answers are read afresh at the time of asking, so
// a caller that needs a current value asks again. Both the window and the shared answers must
// outlive this object.
ChromeAnswers::ChromeAnswers(MainWindow& window, WindowAnswers& shared) : window(window), shared(shared) {}

// Filling the bundle runs none of the acts: each assignment only stores a lambda, and the families
// are asked when the lambda is called. The acts that can be refused take the caller's own why by
// reference and pass it on, so the reason comes back in that string beside the return value.
ToolbarActs ChromeAnswers::ActsForToolbar() {
  // The lambdas capture w, which names the window itself, and not this. They stay usable after
  // this method returns and do not depend on this ChromeAnswers, but they must not be called once
  // the window is gone.
  MainWindow& w = window;
  ToolbarActs acts;
  acts.setSelectFilter = [&w](const QString& name, QString& why) {
    return w.selection().SetSelectFilter(name, why);
  };
  acts.toolRowPickFilter = [&w](const QString& name) { w.toolRows().ToolRowPickFilter(name); };
  // Captures nothing because PickModeOfKey is a static method of SelectionFamily: the answer
  // depends on the key alone and needs no window.
  acts.pickModeOfKey = [](int key) { return SelectionFamily::PickModeOfKey(key); };
  acts.showSelectByName = [&w] { w.layers().ShowSelectByName(); };
  acts.setRegionShape = [&w](const QString& name, QString& why) {
    return w.selection().SetRegionShapeNamed(name, why);
  };
  // Reads the flag at the time of the call. Storing its value here instead would freeze the armed
  // state at what it was when the bundle was filled.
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
  // With no return type stated, the lambda gives a copy of the member as it stands at the call. A
  // caller that keeps the copy does not see a later arrangement and has to ask again.
  acts.arrangedParts = [&w] { return w.layers().arrangedParts; };
  acts.applyArrangement = [&w] { w.layers().ApplyArrangement(); };

  acts.showRenderPanel = [&w] { w.render().ShowRenderPanel(); };
  acts.showRenderSheet = [&w](bool show) { w.render().ShowRenderSheet(show); };
  // The stated return type makes this yield a plain pointer; left out, the lambda would return
  // whatever type the member is declared with.
  acts.renderPanel = [&w]() -> RenderPanel* { return w.render().renderPanel; };

  // The four actions are matched to Borrowed by position: undo, redo, pattern, section. Keep this
  // order in step with the struct, since two actions of one type swapped here would still compile.
  // They are fetched at the call, so it should come after the menu bar and the Part menu have set
  // them.
  acts.borrowed = [&w] {
    return ToolbarActs::Borrowed{w.bar().undoAction, w.bar().redoAction, w.partMenu().patternAction, w.partMenu().sectionAction};
  };
  acts.menuNamed = [&w](const QString& title) { return w.readouts().MenuNamed(title); };
  acts.menuItem = [&w](const QString& text) { return w.MenuItem(text); };
  acts.command = [&w](const QString& id) { return w.Command(id); };
  // The action pointer serves only as the key into whyNots; the action itself is neither changed
  // nor deleted here.
  acts.forgetWhyNot = [&w](QAction* entry) { w.menus().whyNots.remove(entry); };
  acts.indexMenuItems = [&w] { w.menus().IndexMenuItems(); };
  // Copies the menu rows into the toolbar's own entry type, so the users of the bundle need not
  // know MenuBook. The list is a snapshot: enabled holds what it was at the call, while action
  // still points at the live menu action.
  acts.menuEntries = [&w] {
    QList<ToolbarActs::MenuEntry> entries;
    // Rows keep the order MenuRows gives them, and their seven values fill MenuEntry by position,
    // so a field added or moved in either type has to be followed here.
    for (const MenuBook::MenuRow& row : w.menus().MenuRows())
      entries.append({row.id, row.path, row.label, row.tip, row.enabled, row.repeat, row.action});
    return entries;
  };
  acts.showKeyboardShortcuts = [&w] { w.selection().ShowKeyboardShortcuts(); };
  return acts;
}
// The const here covers this object only. The window is held by reference, so a const answer may
// still call methods that change the window.
bool ChromeAnswers::OnHome() const { return window.pages().OnHomePage(); }
// The function is taken by value and moved on, which spares a copy; wire must not be used here
// after the move.
void ChromeAnswers::WireToolRow(std::function<void(ToolRow*)> wire) { window.toolRows().toolRow.Wire(std::move(wire)); }
bool ChromeAnswers::BodyIsSubject() const { return window.subject().subjectNow.kind == SubjectKind::Body; }
// Gives the window's own arrangement, not a copy: a caller that holds the reference sees later
// changes, and must not keep it longer than the window lives.
const Arrangement& ChromeAnswers::ArrangementNow() const { return window.arrangement; }
// Judged by the dock, not by the panel, and answered without asking for the panel as
// RenderPanelForRow does.
bool ChromeAnswers::RenderPanelMade() const { return !window.render().renderDock.isNull(); }
bool ChromeAnswers::RenderPictureKnown() const { return window.render().PictureKnown(); }
QStringList ChromeAnswers::PropertiesSaid() const { return window.PropertiesSaid(); }
QDockWidget* ChromeAnswers::OutlinerDock() const { return window.outlinerDock; }
QDockWidget* ChromeAnswers::ContentDock() const { return window.contentDock; }
QMenu* ChromeAnswers::ViewMenu() const { return window.bar().viewMenu; }
// The sheet is filled in by SlmHubFamily::EnsureSlmPages, which makes it only when the SLM dock is
// there to hold it. Returning it as a QWidget needs the full SlmPlanSheet type, hence the include
// of its header.
QWidget* ChromeAnswers::SlmPlanPanel() const { return window.slmHub().slmPlanSheet.Get(); }
QWidget* ChromeAnswers::HandOverlayWidget() const { return window.handOverlay.data(); }
// The list has four entries in a fixed order, and the pointers are not tested here, so one that is
// unset is listed as null. The workspace label also lives in VoiceFamily but is left out;
// WorkspaceLabel answers for it.
QList<QLabel*> ChromeAnswers::StatusBarItems() const {
  const VoiceFamily& voice = window.voice();
  return {voice.cursorSlot, voice.gridLabel, voice.selectionLabel, voice.machineItem};
}
void ChromeAnswers::PlaceViewButtons() { window.PlaceViewButtons(); }
// Only records the pointer, replacing the one held before; the earlier cube is not deleted here.
void ChromeAnswers::KeepNavCube(NavCube* cube) { window.navCube = cube; }
QList<QAction*> ChromeAnswers::DisplayRows() const { return window.viewMenus().displayRows; }
QAction* ChromeAnswers::SensitivityAction() const { return window.analysisMenu().sensitivityAction; }
void ChromeAnswers::NoteToolHub() { window.toolHub().NoteToolHub(); }
void ChromeAnswers::NoteToolRowReaders() { window.menus().NoteToolRowReaders(); }
void ChromeAnswers::BuildScanPanel() { window.scan().BuildScanPanel(); }
void ChromeAnswers::BuildScanToolRow() { window.scan().BuildScanToolRow(); }
QString ChromeAnswers::WhyNoSolve(bool thermal) const { return window.analysisMenu().WhyNoSolve(thermal); }
QWidget* ChromeAnswers::MediaPanelForRow() {
  return window.analysisMenu().PanelNamed(QStringLiteral("MediaPanel"), window.docks().mediaPanel);
}
QWidget* ChromeAnswers::RenderPanelForRow() { return window.render().MadeRenderPanel(); }
QString ChromeAnswers::WhySketchCannotMake(const QString& kind) const { return window.bodies().WhySketchCannotMake(kind); }
QString ChromeAnswers::UnnamedEdgeKind() const { return window.measure().unnamedEdgeKind; }
QString ChromeAnswers::EdgeNotNamedSaid() const { return window.measure().EdgeNotNamedSaid(); }
// The section view may not exist. The refusal is then dropped without a word and the caller is not
// told, so a reason that must be seen belongs in SayRefused.
void ChromeAnswers::SayRefusedOnSection(const QString& what, const QString& reason) {
  if (window.sectionView) window.sectionView->SayRefused(what, reason);
}
void ChromeAnswers::RefreshWorkspaceLabel() { window.workspacesSide().RefreshWorkspaceLabel(); }
// Tells two cases apart. With three documents open and none in front, the sentence points to Home;
// with no documents open, or with one in front, it is plain "No part". Both tests are needed:
// without the second, an empty window would be told to pick a tab that does not exist.
QString ChromeAnswers::NoPartSaid() const {
  const DocumentsFamily& documents = window.docs();
  return !documents.DocumentInFront() && !documents.documents.isEmpty()
             ? QStringLiteral("Home is in front: pick a document tab or open one")
             : QStringLiteral("No part");
}
QLabel* ChromeAnswers::WorkspaceLabel() const { return window.voice().workspaceLabel; }
void ChromeAnswers::ForgetWhatHomeHid() { window.home().ForgetWhatHomeHid(); }
TryStripFamily& ChromeAnswers::tryStrip() { return window.tryStrip(); }

// Asked by other rooms too; answered once in WindowAnswers.
QMainWindow& ChromeAnswers::Host() { return shared.Host(); }
void ChromeAnswers::SayEngine(const QString& text, bool warning) { shared.SayEngine(text, warning); }
void ChromeAnswers::SayRefused(const QString& what, const QString& reason) { shared.SayRefused(what, reason); }
void ChromeAnswers::ShowOnInfoLine(const QString& text) { shared.ShowOnInfoLine(text); }
ViewportWidget* ChromeAnswers::Viewport() const { return shared.Viewport(); }
Workspaces* ChromeAnswers::TheWorkspaces() const { return shared.TheWorkspaces(); }
CentreStack* ChromeAnswers::Centre() const { return shared.Centre(); }
// Answered from the window's documents, not from shared. With no document in front the kind is
// empty, so a caller cannot tell that case from a document whose own kind is empty.
QString ChromeAnswers::DocumentInFrontKind() const {
  const OpenDocument* front = window.docs().DocumentInFront();
  return front ? front->kind : QString();
}
History* ChromeAnswers::TheHistory() const { return shared.TheHistory(); }
ModelHand* ChromeAnswers::Hand() const { return shared.Hand(); }
ToolRow* ChromeAnswers::TheToolRow() { return shared.TheToolRow(); }
ToolRow* ChromeAnswers::ToolRowMade() const { return shared.ToolRowMade(); }
QString ChromeAnswers::EnginePath() const { return shared.EnginePath(); }
EngineSession* ChromeAnswers::Session() const { return shared.Session(); }
PartOnSession& ChromeAnswers::PartInHand() { return shared.PartInHand(); }
// A reference is passed on, not a copy. Code that compares the spec before and after a change must
// take its own copy first.
const QJsonObject& ChromeAnswers::PartSpec() const { return shared.PartSpec(); }
QString ChromeAnswers::ProjectRoot() const { return shared.ProjectRoot(); }
const QList<PartSubshape>& ChromeAnswers::Subshapes() const { return shared.Subshapes(); }
int ChromeAnswers::PickedEdge() const { return shared.PickedEdge(); }
QTreeWidget* ChromeAnswers::ModelTree() const { return shared.ModelTree(); }
void ChromeAnswers::NoteHomeChrome() { shared.NoteHomeChrome(); }
void ChromeAnswers::NoteToolRow() { shared.NoteToolRow(); }
QDockWidget* ChromeAnswers::SlmDock() const { return shared.SlmDock(); }
QString ChromeAnswers::CurrentWorkspace() const { return shared.CurrentWorkspace(); }
TimelineFamily& ChromeAnswers::timeline() { return shared.timeline(); }
SketchFamily& ChromeAnswers::sketch() { return shared.sketch(); }
QDockWidget* ChromeAnswers::DetailsDock() const { return shared.DetailsDock(); }
QAction* ChromeAnswers::MenuItem(const QString& text) const { return shared.MenuItem(text); }
int ChromeAnswers::PickedVertex() const { return shared.PickedVertex(); }
ToolbarFamily& ChromeAnswers::toolbar() { return shared.toolbar(); }
QLabel* ChromeAnswers::InfoLine() const { return shared.InfoLine(); }
bool ChromeAnswers::ToolRowReached() const { return shared.ToolRowReached(); }
QWidget* ChromeAnswers::MoveForm() const { return shared.MoveForm(); }
QByteArray ChromeAnswers::SpecBytes(const QJsonObject& spec) const { return shared.SpecBytes(spec); }
// The reference is not const, so what a caller writes through it changes the record itself, not a
// private copy.
FieldRecord& ChromeAnswers::ShownField() { return shared.ShownField(); }
ResultPanel* ChromeAnswers::TheResultPanel() { return shared.TheResultPanel(); }
QDockWidget* ChromeAnswers::StudyDock(bool thermal) const { return shared.StudyDock(thermal); }
QWidget* ChromeAnswers::StudyPanelOf(bool thermal) const { return shared.StudyPanelOf(thermal); }
QVBoxLayout* ChromeAnswers::CentreLayout() const { return shared.CentreLayout(); }
StudyFamily& ChromeAnswers::study() { return shared.study(); }
AssistPage* ChromeAnswers::TheAssistPage() const { return shared.TheAssistPage(); }
SamplesFamily& ChromeAnswers::samples() { return shared.samples(); }
void ChromeAnswers::NoteSubjectNow() { shared.NoteSubjectNow(); }
QWidget* ChromeAnswers::CentreColumn() const { return shared.CentreColumn(); }
AssistFamily& ChromeAnswers::assistSide() { return shared.assistSide(); }
void ChromeAnswers::ShowSpecEditor(bool show) { shared.ShowSpecEditor(show); }
ProjectFamily& ChromeAnswers::project() { return shared.project(); }
WindowEvents& ChromeAnswers::Events() { return shared.Events(); }
QTreeWidget* ChromeAnswers::PropertiesTree() const { return shared.PropertiesTree(); }
bool ChromeAnswers::StudySheetShowing() const { return shared.StudySheetShowing(); }
bool ChromeAnswers::ThermalSheetShowing() const { return shared.ThermalSheetShowing(); }
// Assigning to the result replaces the stored message, so a caller that only wants to read should
// copy it or bind it to a const reference.
QString& ChromeAnswers::LastMessage() { return shared.LastMessage(); }
void ChromeAnswers::NoteKernelRow() { shared.NoteKernelRow(); }
QAction* ChromeAnswers::Command(const QString& id) const { return shared.Command(id); }
void ChromeAnswers::NoteDetailsHead() { shared.NoteDetailsHead(); }
SelectionFamily& ChromeAnswers::selection() { return shared.selection(); }
QListWidget* ChromeAnswers::ContentList() const { return shared.ContentList(); }
QTreeWidget* ChromeAnswers::DetailsTree() const { return shared.DetailsTree(); }
QLabel* ChromeAnswers::KernelRow() const { return shared.KernelRow(); }
QAction* ChromeAnswers::StandardPartAction() const { return shared.StandardPartAction(); }
SketchPanel* ChromeAnswers::MenusSketchPanel() { return shared.MenusSketchPanel(); }
bool ChromeAnswers::RegionArmed() const { return shared.RegionArmed(); }
// The toolbar's armRegion act calls the selection family directly and does not pass through here,
// so a step added to the shared ArmRegion alone would not run for the toolbar.
void ChromeAnswers::ArmRegion(bool on) { shared.ArmRegion(on); }
bool ChromeAnswers::MeasureOn() const { return shared.MeasureOn(); }
void ChromeAnswers::ArmMeasure(bool on) { shared.ArmMeasure(on); }
// The service is chosen by a name given as text, so a misspelt name still compiles and shows up
// only at run time. The caller's why is passed through by reference to carry the reason back.
bool ChromeAnswers::CallService(const QString& name, const QStringList& args, QString& why) {
  return shared.CallService(name, args, why);
}
RenderFamily& ChromeAnswers::render() { return shared.render(); }
SlmHubFamily& ChromeAnswers::slmHub() { return shared.slmHub(); }
void ChromeAnswers::NoteNavigation() { shared.NoteNavigation(); }
ExportFamily& ChromeAnswers::exporter() { return shared.exporter(); }
// Like the other families, this comes as a reference, so there is no null to test for, unlike the
// docks and panels answered as pointers.
PagesFamily& ChromeAnswers::pages() { return shared.pages(); }
