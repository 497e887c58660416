// The window answering the families of this room.

#include "window/menus/MenusAnswers.h"
#include "window/WindowAnswers.h"

#include "assist/AssistChatDock.h"
#include "assist/HandOverlay.h"
#include "common/ImportRecord.h"
#include "sheets/DrawingSheetPage.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/MainWindowTabFront.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/chrome/ToolbarActs.h"
#include "window/chrome/VoiceFamily.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/docks/PanelHelpFamily.h"
#include "window/docks/PanelsFamily.h"
#include "window/docks/PreferencesFamily.h"
#include "window/documents/ExportFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/documents/RecordOpenersFamily.h"
#include "window/menus/EditMenuFamily.h"
#include "window/menus/FileMenuFamily.h"
#include "window/menus/HelpMenuFamily.h"
#include "window/menus/MenuBarFamily.h"
#include "window/menus/MenuBook.h"
#include "window/menus/ToolsMenuFamily.h"
#include "window/menus/ViewMenuFamily.h"
#include "window/menus/WindowMenuFamily.h"
#include "window/modelling/BodiesFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/modelling/ToolHubFamily.h"
#include "window/part/ColoursFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/part/LayersFamily.h"
#include "window/part/NodesFamily.h"
#include "window/part/SelectionFamily.h"
#include "window/part/StepsFamily.h"
#include "window/taskmenus/AiMenuFamily.h"
#include "window/taskmenus/AnalysisMenuFamily.h"
#include "window/taskmenus/AssemblyMenuFamily.h"
#include "window/taskmenus/CamMenuFamily.h"
#include "window/taskmenus/DrawingMenuFamily.h"
#include "window/taskmenus/MeasureMenuFamily.h"
#include "window/taskmenus/MediaMenuFamily.h"
#include "window/taskmenus/MeshMenuFamily.h"
#include "window/taskmenus/MotionMenuFamily.h"
#include "window/taskmenus/PartMenuFamily.h"
#include "window/taskmenus/RenderMenuFamily.h"
#include "window/taskmenus/SketchMenuFamily.h"
#include "window/taskmenus/SurfaceMenuFamily.h"
#include "window/workbenches/AnswersFamily.h"
#include "window/workbenches/CamFamily.h"
#include "window/workbenches/RunsFamily.h"
#include "window/workbenches/StudyFamily.h"

// Only binds the two references and calls nothing on either, so neither object has to be fully
// built when this one is made. From then on a call takes one of two roads: through window to the
// family or field that holds the state, or through shared to the answer common to several rooms.
// No answer is stored here, so a menu that asks again later gets the state of that later moment.
MenusAnswers::MenusAnswers(MainWindow& window, WindowAnswers& shared) : window(window), shared(shared) {}

// Asks the holder of the panel whether it was reached and does not take the panel itself. The
// question goes to the window's sketch family, while sketch() below hands the family out by way of
// shared.
bool MenusAnswers::SketchPanelReached() const { return window.sketch().sketchPanel.Reached(); }
// Hands out the string itself, not a copy: what a caller assigns through this reference changes
// heldNode in the panels family at once. The reference must not be kept beyond the life of that
// family.
QString& MenusAnswers::HeldNode() { return window.panels().heldNode; }
// The result and the text in reason both come from the steps family unchanged. Nothing is shown to
// the person here, so a caller that gets false has to report the reason itself.
bool MenusAnswers::UndoOne(QString& reason) { return window.steps().UndoOne(reason); }
bool MenusAnswers::RedoOne(QString& reason) { return window.steps().RedoOne(reason); }
// Hands the two menu entries to the family behind bar(), which can then reach them after the menu
// is built. Only pointers are stored: no ownership passes, and a second call replaces the first
// pair. Both are set together, so the pair comes from one and the same building of the menu.
void MenusAnswers::KeepUndoRedo(QAction* undo, QAction* redo) {
  window.bar().undoAction = undo;
  window.bar().redoAction = redo;
}
void MenusAnswers::ShowHistoryWindow() { window.steps().ShowHistoryWindow(); }
void MenusAnswers::OpenPreferencesWindow() { window.preferences().OpenPreferencesWindow(); }
// Like UndoOne, this reports failure through its result and the reference. The Tools menu relies
// on that: on false it shows why as a warning.
bool MenusAnswers::ShowConnectionsOfWhatIsOpen(QString& why) { return window.nodes().ShowConnectionsOfWhatIsOpen(why); }
void MenusAnswers::DocumentDialog() { window.pages().DocumentDialog(); }
// The flag is passed on as given. The Tools menu's Verify entry sends true, so choosing it twice
// asks for the page twice and does not toggle it.
void MenusAnswers::ShowVerifyPage(bool show) { window.pages().ShowVerifyPage(show); }
void MenusAnswers::ReviewDialog() { window.pages().ReviewDialog(); }
// The dialogs that start or open work belong to different families: this one sits behind bar(),
// BuildPartDialog behind runs() and OpenPartDialog behind projectLife(), while NewEmptyPart and
// OpenProjectDialog further down go through shared. Look up the family here before changing what
// one of them does.
void MenusAnswers::NewPartDialog() { window.bar().NewPartDialog(); }
void MenusAnswers::BuildPartDialog() { window.runs().BuildPartDialog(); }
void MenusAnswers::OpenPartDialog() { window.projectLife().OpenPartDialog(); }
void MenusAnswers::MediaDialog() { window.openers().MediaDialog(); }
void MenusAnswers::OpenAnyRecordDialog() { window.openers().OpenAnyRecordDialog(); }
// Saving and saving under a chosen name both go to the project life family, so the two entries act
// on the state of one owner.
void MenusAnswers::SaveProjectDialog() { window.projectLife().SaveProjectDialog(); }
void MenusAnswers::SaveProjectAsDialog() { window.projectLife().SaveProjectAsDialog(); }
void MenusAnswers::ExportHandPartByHand() { window.exporter().ExportHandPartByHand(); }
// From here to VideoCutDialog each entry goes straight to the record openers family, with no
// argument and no result. A refusal or a cancelled dialog is therefore not visible to the menu
// that called, and a menu must not assume that something was opened when the call returns.
void MenusAnswers::StudyRecordDialog() { window.openers().StudyRecordDialog(); }
void MenusAnswers::ThermalDialog() { window.openers().ThermalDialog(); }
void MenusAnswers::SensitivityDialog() { window.openers().SensitivityDialog(); }
void MenusAnswers::PhysicsDialog() { window.openers().PhysicsDialog(); }
void MenusAnswers::SweepDialog() { window.openers().SweepDialog(); }
void MenusAnswers::AssemblyDialog() { window.openers().AssemblyDialog(); }
void MenusAnswers::RouteDialog() { window.openers().RouteDialog(); }
void MenusAnswers::CadBuildDialog() { window.openers().CadBuildDialog(); }
void MenusAnswers::PartBuildDialog() { window.openers().PartBuildDialog(); }
void MenusAnswers::CadSectionDialog() { window.openers().CadSectionDialog(); }
void MenusAnswers::MeasureDialog() { window.openers().MeasureDialog(); }
void MenusAnswers::DrawingSheetDialog() { window.openers().DrawingSheetDialog(); }
void MenusAnswers::CadDraftDialog() { window.openers().CadDraftDialog(); }
void MenusAnswers::CadSurfaceDialog() { window.openers().CadSurfaceDialog(); }
void MenusAnswers::SheetMetalDialog() { window.openers().SheetMetalDialog(); }
void MenusAnswers::CadCamDialog() { window.openers().CadCamDialog(); }
void MenusAnswers::VideoStillDialog() { window.openers().VideoStillDialog(); }
void MenusAnswers::VideoCutDialog() { window.openers().VideoCutDialog(); }
// This entry is kept by the hand chain family, not behind bar() as the undo, redo and frame
// selection entries are. Only the pointer is stored, so the entry must stay alive for as long as
// that family uses it.
void MenusAnswers::KeepExportStep(QAction* entry) { window.handChain().exportStepAction = entry; }
// Returns what the holder's Made() gives and does not ask the holder to show or open anything. The
// pointer stays the property of the window's side; a caller must not delete it.
DrawingSheetPage* MenusAnswers::DrawingSheetMade() const { return window.openers().drawingSheet.Made(); }
// Stores the menu's pointer where the window can find it. The View menu calls this straight after
// adding the menu and before filling it, so a reader in that interval would find an empty menu.
void MenusAnswers::KeepViewMenu(QMenu* menu) { window.bar().viewMenu = menu; }
void MenusAnswers::ResetAllLayouts() { window.workspacesSide().ResetAllLayouts(); }
// Reads the flag of the panel help family, the same family that ToggleMaximisePanel calls. No
// second copy exists here that could fall out of step after a toggle; the same holds for FocusMode
// and ToggleFocusMode.
bool MenusAnswers::PanelMaximised() const { return window.panelHelp().panelMaximised; }
bool MenusAnswers::FocusMode() const { return window.panelHelp().focusMode; }
void MenusAnswers::ToggleMaximisePanel() { window.panelHelp().ToggleMaximisePanel(); }
void MenusAnswers::ToggleFocusMode() { window.panelHelp().ToggleFocusMode(); }
// The View menu has to call this before NoteNavigation, so that the kept pointer is already the
// new entry when the navigation's entries are named afresh.
void MenusAnswers::KeepFrameSelection(QAction* entry) { window.bar().frameSelectionAction = entry; }
void MenusAnswers::NoteWhatCanBeDrawn() { window.NoteWhatCanBeDrawn(); }
// An unknown or unavailable filter is for the selection family to refuse; this passes its verdict
// and its reason back without a message of its own.
bool MenusAnswers::UsePickFilter(const QString& name, QString& reason) { return window.selection().UsePickFilter(name, reason); }
void MenusAnswers::HoldOnInfoLine(const QString& text) { window.voice().HoldOnInfoLine(text); }
// Reads the window's pointer anew at each call. The overlay is null until it is built, and a menu
// made earlier still finds it later because it asks again and does not keep the first answer.
HandOverlay* MenusAnswers::TheHandOverlay() const { return window.handOverlay; }
ToolHubFamily& MenusAnswers::toolHub() { return window.toolHub(); }
// The record is passed by reference the whole way, so it has to live only until this call returns
// as far as this class is concerned.
void MenusAnswers::ShowImportInPanels(const ImportRecord& record, const QString& path, const QString& state) {
  window.answers().ShowImportInPanels(record, path, state);
}
// This counter and the two numbers after it are copied out of the window's fields at the moment of
// the call. A caller that wants to notice a change has to keep the old value and compare: kept 7,
// now 8 means that something moved in between.
quint64 MenusAnswers::DirectChildrenMoves() const { return window.directChildrenMoves; }
int MenusAnswers::HandAt() const { return window.handAt; }
int MenusAnswers::HandOf() const { return window.handOf; }
// The menu families from here to helpMenu() are returned by reference and stay owned by the
// window's side. analysisMenu() and fileMenus() are the exceptions to this block: they are
// answered through shared further down.
EditMenuFamily& MenusAnswers::editMenu() { return window.editMenu(); }
ViewMenuFamily& MenusAnswers::viewMenus() { return window.viewMenus(); }
SketchMenuFamily& MenusAnswers::sketchMenu() { return window.sketchMenu(); }
PartMenuFamily& MenusAnswers::partMenu() { return window.partMenu(); }
SurfaceMenuFamily& MenusAnswers::surfaceMenu() { return window.surfaceMenu(); }
MeshMenuFamily& MenusAnswers::meshMenu() { return window.meshMenu(); }
MeasureMenuFamily& MenusAnswers::measureMenu() { return window.measureMenu(); }
AssemblyMenuFamily& MenusAnswers::assemblyMenu() { return window.assemblyMenu(); }
MotionMenuFamily& MenusAnswers::motionMenu() { return window.motionMenu(); }
DrawingMenuFamily& MenusAnswers::drawingMenu() { return window.drawingMenu(); }
CamMenuFamily& MenusAnswers::camMenu() { return window.camMenu(); }
RenderMenuFamily& MenusAnswers::renderMenu() { return window.renderMenu(); }
MediaMenuFamily& MenusAnswers::mediaMenu() { return window.mediaMenu(); }
ToolsMenuFamily& MenusAnswers::toolsMenu() { return window.toolsMenu(); }
AiMenuFamily& MenusAnswers::aiMenu() { return window.aiMenu(); }
WindowMenuFamily& MenusAnswers::windowMenus() { return window.windowMenus(); }
HelpMenuFamily& MenusAnswers::helpMenu() { return window.helpMenu(); }
// Drops the edge selection in all the places that hold it: the single index, the list, and the
// highlight in the viewport. The index and the list must be cleared together, or readers of one
// would still see an edge that readers of the other no longer see.
void MenusAnswers::ForgetPickedEdges() {
  window.selection().pickedEdge = -1;
  window.selection().pickedEdges.clear();
  // With index -1 and an empty list no edge stays lit. The test lets the call work before the
  // viewport exists: the selection is then still cleared and the status still refreshed.
  if (window.viewport) window.viewport->LightEdge(-1, {});
  // Last, so that whatever the status reads from the selection is already the cleared state and
  // not the edge just dropped.
  window.RefreshStatus();
}

// Asked by other rooms too; answered once in WindowAnswers.
QMainWindow& MenusAnswers::Host() { return shared.Host(); }
// The menus pass true for warning when they report why an action was refused.
void MenusAnswers::SayEngine(const QString& text, bool warning) { shared.SayEngine(text, warning); }
void MenusAnswers::NameOnInfoLine(const QString& sentence, const QStringList& names) {
  shared.NameOnInfoLine(sentence, names);
}
void MenusAnswers::SayRefused(const QString& what, const QString& reason) { shared.SayRefused(what, reason); }
void MenusAnswers::ShowOnInfoLine(const QString& text) { shared.ShowOnInfoLine(text); }
// Callers have to expect null and ask again at each use, as the View menu does in its handlers.
// ForgetPickedEdges above reads the window's own pointer directly instead of coming through here.
ViewportWidget* MenusAnswers::Viewport() const { return shared.Viewport(); }
Workspaces* MenusAnswers::TheWorkspaces() const { return shared.TheWorkspaces(); }
CentreStack* MenusAnswers::Centre() const { return shared.Centre(); }
History* MenusAnswers::TheHistory() const { return shared.TheHistory(); }
ModelHand* MenusAnswers::Hand() const { return shared.Hand(); }
// Not const, unlike Viewport() and Hand(), because asking for the tool row can be what makes it.
ToolRow* MenusAnswers::TheToolRow() { return shared.TheToolRow(); }
void MenusAnswers::AddToolRowService(const QString& name, ToolRowService service) {
  shared.AddToolRowService(name, service);
}
EngineSession* MenusAnswers::Session() const { return shared.Session(); }
PartOnSession& MenusAnswers::PartInHand() { return shared.PartInHand(); }
QString MenusAnswers::OpenPath() const { return shared.OpenPath(); }
QString MenusAnswers::ProjectRoot() const { return shared.ProjectRoot(); }
bool MenusAnswers::ReopeningItems() const { return shared.ReopeningItems(); }
void MenusAnswers::NoteProjectLoaded() { shared.NoteProjectLoaded(); }
QTreeWidget* MenusAnswers::ModelTree() const { return shared.ModelTree(); }
void MenusAnswers::NoteToolRow() { shared.NoteToolRow(); }
QString MenusAnswers::AskOpenFileName(const QString& title, const QString& start, const QString& filter) {
  return shared.AskOpenFileName(title, start, filter);
}
// The same file dialog as AskOpenFileName, with a fourth argument that the plain call leaves out.
// A call with title T, start S and filter F reaches shared as T, S, F, Choose, so a change to the
// shared dialog affects both entries.
QString MenusAnswers::AskFileToChoose(const QString& title, const QString& start, const QString& filter) {
  return shared.AskOpenFileName(title, start, filter, QStringLiteral("Choose"));
}
QString MenusAnswers::CurrentWorkspace() const { return shared.CurrentWorkspace(); }
// A reference to the shared string, so an assignment by the caller is seen by every later reader
// of the same title. A caller that wants to restore it must copy the old text first.
QString& MenusAnswers::HandStepTitle() { return shared.HandStepTitle(); }
void MenusAnswers::AskPartLoad(const QJsonObject& spec) { shared.AskPartLoad(spec); }
SketchFamily& MenusAnswers::sketch() { return shared.sketch(); }
// Returns a callable and asks nothing yet; the question is put when the caller invokes it. The
// bool is its verdict and chosen receives the answer. Calling an empty std::function throws
// std::bad_function_call, so a caller that may meet an unset one has to test it first.
std::function<bool(const QString& title, const QString& label, const QStringList& items,
    QString& chosen)> MenusAnswers::AskItem() const {
  return shared.AskItem();
}
// The counterpart of AskItem for free text: there is no list of items, and typed is passed by
// reference so that the callable can write the answer into it.
std::function<bool(const QString& title, const QString& label, QString& typed)> MenusAnswers::AskText() const {
  return shared.AskText();
}
DocumentsFamily& MenusAnswers::docs() { return shared.docs(); }
ToolbarFamily& MenusAnswers::toolbar() { return shared.toolbar(); }
bool MenusAnswers::ToolRowReached() const { return shared.ToolRowReached(); }
QList<QDockWidget*> MenusAnswers::Panels() const { return shared.Panels(); }
void MenusAnswers::OpenSettingsWindow(const QString& section, const QString& find) {
  shared.OpenSettingsWindow(section, find);
}
bool MenusAnswers::OnHomePage() const { return shared.OnHomePage(); }
QMenu* MenusAnswers::MenuNamed(const QString& title) const { return shared.MenuNamed(title); }
SamplesFamily& MenusAnswers::samples() { return shared.samples(); }
OffersFamily& MenusAnswers::offers() { return shared.offers(); }
void MenusAnswers::AskPartAdd(const QJsonObject& node) { shared.AskPartAdd(node); }
QString MenusAnswers::AskSaveFile(const QString& title, const QString& start, const QString& filter) {
  return shared.AskSaveFile(title, start, filter);
}
// Path and reason travel as a pair: whyNone matters when path is empty. The Tools menu fills them
// from OpenPath and OpenPathWhy in one call, so both describe the same moment.
void MenusAnswers::NoteWhatIsOpen(const QString& path, const QString& whyNone) { shared.NoteWhatIsOpen(path, whyNone); }
ProjectFamily& MenusAnswers::project() { return shared.project(); }
MacrosFamily& MenusAnswers::macros() { return shared.macros(); }
WindowEvents& MenusAnswers::Events() { return shared.Events(); }
QString MenusAnswers::HandSpecFile() const { return shared.HandSpecFile(); }
void MenusAnswers::NoteKernelRow() { shared.NoteKernelRow(); }
CamFamily& MenusAnswers::cam() { return shared.cam(); }
void MenusAnswers::RefreshEditMenu() { shared.RefreshEditMenu(); }
QString MenusAnswers::PartName() const { return shared.PartName(); }
MoveFamily& MenusAnswers::placing() { return shared.placing(); }
QString MenusAnswers::Ellipsised(const QString& text, int limit) const { return shared.Ellipsised(text, limit); }
QString MenusAnswers::SelectionNamed() const { return shared.SelectionNamed(); }
SketchPanel* MenusAnswers::MenusSketchPanel() { return shared.MenusSketchPanel(); }
AnswersFamily& MenusAnswers::answers() { return shared.answers(); }
MenuBook& MenusAnswers::menus() { return shared.menus(); }
// Returns the entry that shared made, so a caller can go on to set a shortcut or a property on it.
// label and id describe the entry, buttonId the tool row button it presses.
QAction* MenusAnswers::MenuStrip(QMenu* menu, const QString& label, const QString& id, const QString& buttonId) {
  return shared.MenuStrip(menu, label, id, buttonId);
}
// Runs an operation by its name, so a misspelt name is not caught by the compiler and can show up
// only at run time. On false the caller is expected to show why, as Edit Part in the Tools menu
// does.
bool MenusAnswers::CallService(const QString& name, const QStringList& args, QString& why) {
  return shared.CallService(name, args, why);
}
PartCommandsFamily& MenusAnswers::partCommands() { return shared.partCommands(); }
// Explains an empty OpenPath(). Ask both without anything in between that could open or close a
// document, or the reason may belong to another state than the path.
QString MenusAnswers::OpenPathWhy() const { return shared.OpenPathWhy(); }
AnalysisMenuFamily& MenusAnswers::analysisMenu() { return shared.analysisMenu(); }
RenderFamily& MenusAnswers::render() { return shared.render(); }
void MenusAnswers::NewEmptyPart() { shared.NewEmptyPart(); }
void MenusAnswers::OpenProjectDialog() { shared.OpenProjectDialog(); }
FileMenuFamily& MenusAnswers::fileMenus() { return shared.fileMenus(); }
void MenusAnswers::NoteNavigation() { shared.NoteNavigation(); }
// Hands out the whole steps family by way of shared, whereas UndoOne, RedoOne and
// ShowHistoryWindow above call it through window.
StepsFamily& MenusAnswers::steps() { return shared.steps(); }
PartSessionFamily& MenusAnswers::partSession() { return shared.partSession(); }
RunsFamily& MenusAnswers::runs() { return shared.runs(); }
ProjectLifeFamily& MenusAnswers::projectLife() { return shared.projectLife(); }
PagesFamily& MenusAnswers::pages() { return shared.pages(); }
bool MenusAnswers::FolderIsASample(const QString& folder) const { return shared.FolderIsASample(folder); }
