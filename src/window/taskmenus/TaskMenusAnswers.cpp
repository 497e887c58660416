// The window answering the families of this room.

#include "window/taskmenus/TaskMenusAnswers.h"
#include "window/WindowAnswers.h"

#include "assist/AssistChatDock.h"
#include "engine/Engine.h"
#include "engine/EngineSession.h"
#include "media/MediaPanel.h"
#include "render/RenderPanel.h"
#include "settings/SettingsTree.h"
#include "studies/StudyPanel.h"
#include "window/MainWindow.h"
#include "window/MainWindowTabFront.h"
#include "window/assistant/PlanFamily.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/chrome/ToolbarActs.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/docks/DocksFamily.h"
#include "window/docks/PreferencesFamily.h"
#include "window/documents/ExportFamily.h"
#include "window/documents/OpenNowFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/menus/FileMenuFamily.h"
#include "window/menus/MenuBarFamily.h"
#include "window/menus/MenuBook.h"
#include "window/menus/ViewMenuFamily.h"
#include "window/modelling/BodiesFamily.h"
#include "window/modelling/MeasureFamily.h"
#include "window/modelling/ToolHubFamily.h"
#include "window/part/ColoursFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/part/LayersFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/taskmenus/AnalysisMenuFamily.h"
#include "window/taskmenus/PartMenuFamily.h"
#include "window/workbenches/AnswersFamily.h"
#include "window/workbenches/CamFamily.h"
#include "window/workbenches/MediaStripFamily.h"
#include "window/workbenches/ResultVideoFamily.h"
#include "window/workbenches/RunsFamily.h"
#include "window/workbenches/ScanFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QFileInfo>

// Both arguments are kept as references, neither copied nor owned, so the window and shared must
// outlive this object. In window(window) and shared(shared) the outer name is the member and the
// inner one the parameter. The methods down to KeepEditingEntries reach into the window or one of
// its families; those after it pass to shared, except RigsRun, which does its own work.
TaskMenusAnswers::TaskMenusAnswers(MainWindow& window, WindowAnswers& shared) : window(window), shared(shared) {}

// Answered by window.bar(), while MenuStrip, which takes the same kinds of argument, is answered
// by shared. A change to how one sort of entry is built does not reach the other through this
// class.
QAction* TaskMenusAnswers::MenuPanel(QMenu* menu, const QString& label, const QString& id, const QString& control) {
  return window.bar().MenuPanel(menu, label, id, control);
}
void TaskMenusAnswers::SensitivityOfPartDialog() { window.answers().SensitivityOfPartDialog(); }
void TaskMenusAnswers::BuildStudyReportActions(QMenu* menu) { window.BuildStudyReportActions(menu); }
// The last step of the New Surface form: the Surface menu calls this only once the form is
// accepted, with the folder from WhereNewThingsGo() and the spec built from what the form holds.
// Nothing is checked here, so both go on exactly as given.
void TaskMenusAnswers::MakeSurface(const QString& folder, const QJsonObject& spec) { window.answers().MakeSurface(folder, spec); }
void TaskMenusAnswers::MillProfile(const QString& part, const QJsonObject& spec) { window.answers().MillProfile(part, spec); }
void TaskMenusAnswers::NewJointOfKind(const QString& kind) { window.bodies().NewJointOfKind(kind); }
void TaskMenusAnswers::AssembleDialog() { window.runs().AssembleDialog(); }
void TaskMenusAnswers::AssembleWithRigDialog() { window.runs().AssembleWithRigDialog(); }
// Stops the run object that runs() holds, whereas AssemblyRunning() asks shared whether a run is
// going. If the run is ever tracked elsewhere, both paths have to follow it.
void TaskMenusAnswers::StopAssembling() { window.runs().assemblyRun.Stop(); }
void TaskMenusAnswers::RunRigDialog() { window.runs().RunRigDialog(); }
void TaskMenusAnswers::EditRigDialog() { window.bodies().EditRigDialog(); }
// A const method may still call non-const methods of the window here, because constness covers
// this object and not what its reference members refer to.
QString TaskMenusAnswers::WhyNoDrawingSheet() const { return window.openNow().WhyNoDrawingSheet(); }
// Does not ask WhyNoDrawingSheet() first, so a caller that wants the reason in words has to ask
// for it before calling this.
void TaskMenusAnswers::OpenDrawingSheet(const QString& tick) { window.exporter().OpenDrawingSheet(tick); }
void TaskMenusAnswers::NewDraftLayoutDialog() { window.answers().NewDraftLayoutDialog(); }
// The settings window is opened on the cad.draw page whatever is in front; only the path handed
// along depends on the kind of file.
void TaskMenusAnswers::OpenProjectedViews() {
  // The views are projected from a solid: the STEP file of the part in front, never a mesh
  // or an assembly record, and never a file of some other project the page last held.
  const QString front = FileOfThePartInFront(window);
  // QFileInfo::suffix() gives the text after the last dot, without the dot, and the lower-casing
  // makes the test ignore case. So bracket.STEP gives "step" and bracket.v2.stp gives "stp", and
  // both count as solid, while bracket.stl gives "stl" and does not. An empty path has an empty
  // suffix and fails the test too.
  const QString suffix = QFileInfo(front).suffix().toLower();
  const bool solid = suffix == QLatin1String("step") || suffix == QLatin1String("stp");
  // For anything but a STEP file an empty path is passed instead of the front file, so that file
  // is not offered to the page as a solid. The test goes by the name alone: the file is neither
  // opened nor looked for here.
  SettingsTree::OpenWindowOn(&window, QStringLiteral("cad.draw"), solid ? front : QString());
}
// Returns what Made() reports without asking for a panel to be built here, so a caller must be
// ready for null, as the Surface menu is when it asks the same of the scan panel.
MediaPanel* TaskMenusAnswers::MediaPanelMade() const { return window.docks().mediaPanel.Made(); }
void TaskMenusAnswers::EnsureAssistPage() { window.projectLife().EnsureAssistPage(); }
// The Surface menu calls this afresh at each press and each time it needs a reason, instead of
// keeping the reference in its entries.
ScanFamily& TaskMenusAnswers::scan() { return window.scan(); }
PlanFamily& TaskMenusAnswers::plans() { return window.plans(); }
void TaskMenusAnswers::PatternDialog() { window.runs().PatternDialog(); }
void TaskMenusAnswers::SectionDialog() { window.runs().SectionDialog(); }
void TaskMenusAnswers::StandardPartDialog() { window.runs().StandardPartDialog(); }
void TaskMenusAnswers::SheetMetalNewDialog() { window.answers().SheetMetalNewDialog(); }
void TaskMenusAnswers::PreviewAgain() { window.handChain().PreviewAgain(); }
void TaskMenusAnswers::RestartKernel() { window.partSession().RestartKernel(); }
// The result and the text in why come straight from bodies(); a refusal reaches the menu in the
// words chosen there.
bool TaskMenusAnswers::PlaceBodyFromSketch(const QString& kind, QString& why) {
  return window.bodies().PlaceBodyFromSketch(kind, why);
}
bool TaskMenusAnswers::AddAnyBody(QString& why) { return window.bodies().AddAnyBody(why); }
// Hands the three menu entries to the hand chain, which keeps them as plain pointers in its
// fields. A second call replaces all three. The parameters share one type, so the compiler would
// not notice two of them swapped; their order must match the call.
void TaskMenusAnswers::KeepEditingEntries(QAction* openForEditing, QAction* preview, QAction* restart) {
  window.handChain().openForEditingAction = openForEditing;
  window.handChain().previewAction = preview;
  window.handChain().restartAction = restart;
}

// Asked by other rooms too; answered once in WindowAnswers.
QMainWindow& TaskMenusAnswers::Host() { return shared.Host(); }
void TaskMenusAnswers::SayEngine(const QString& text, bool warning) { shared.SayEngine(text, warning); }
void TaskMenusAnswers::SayRefused(const QString& what, const QString& reason) { shared.SayRefused(what, reason); }
void TaskMenusAnswers::ShowOnInfoLine(const QString& text) { shared.ShowOnInfoLine(text); }
ViewportWidget* TaskMenusAnswers::Viewport() const { return shared.Viewport(); }
Workspaces* TaskMenusAnswers::TheWorkspaces() const { return shared.TheWorkspaces(); }
ModelHand* TaskMenusAnswers::Hand() const { return shared.Hand(); }
ToolRow* TaskMenusAnswers::TheToolRow() { return shared.TheToolRow(); }
void TaskMenusAnswers::AddToolRowService(const QString& name, ToolRowService service) {
  shared.AddToolRowService(name, service);
}
EngineSession* TaskMenusAnswers::Session() const { return shared.Session(); }
const QJsonObject& TaskMenusAnswers::PartSpec() const { return shared.PartSpec(); }
QString TaskMenusAnswers::OpenPath() const { return shared.OpenPath(); }
QString TaskMenusAnswers::ProjectRoot() const { return shared.ProjectRoot(); }
const QList<PartSubshape>& TaskMenusAnswers::Subshapes() const { return shared.Subshapes(); }
// The Surface menu asks this after its form has been accepted, not when the form opens, so a new
// surface goes to the folder that holds at that moment.
QString TaskMenusAnswers::WhereNewThingsGo() const { return shared.WhereNewThingsGo(); }
// Collects the resolved paths of the rigs in the project's working set, in the order the set lists
// them. The list is built anew on each call, so it follows both the set and the disk. Two items
// that resolve to the same file give that path twice.
QStringList TaskMenusAnswers::RigsRun() const {
  QStringList rigs;
  const auto& set = window.project().workingSet;
  for (const ProjectItem& item : std::as_const(set.items)) {
    // The path kept by the item is resolved through the set first, and it is this resolved path
    // that is both tested and returned, so callers need not resolve it again.
    const QString spec = set.Resolve(item.path);
    // Both tests must hold: the kind is exactly "rig", with case counting, and the path is a file
    // that exists now. With two rigs, one of them deleted from disk, and one part, the result
    // holds one path. A folder is left out as well, since isFile() is false for it.
    if (item.kind == QLatin1String("rig") && QFileInfo(spec).isFile()) rigs << spec;
  }
  // An empty list means that no rig with a file was found; it is not reported as an error.
  return rigs;
}
QString TaskMenusAnswers::AskOpenFileName(const QString& title, const QString& start, const QString& filter) {
  return shared.AskOpenFileName(title, start, filter);
}
SlmState* TaskMenusAnswers::Slm() const { return shared.Slm(); }
QString TaskMenusAnswers::CurrentWorkspace() const { return shared.CurrentWorkspace(); }
SketchFamily& TaskMenusAnswers::sketch() { return shared.sketch(); }
bool TaskMenusAnswers::OpenSketchOnItsPart(const QString& path, QString& why) {
  return shared.OpenSketchOnItsPart(path, why);
}
bool TaskMenusAnswers::OpenDimensionBox(const QString& kind, QString& why) {
  return shared.OpenDimensionBox(kind, why);
}
int TaskMenusAnswers::PickedVertex() const { return shared.PickedVertex(); }
// The caller receives the function object itself and runs it when it needs the text. Calling an
// empty std::function throws std::bad_function_call, so test it first where it could be empty.
std::function<bool(const QString& title, const QString& label, QString& typed)> TaskMenusAnswers::AskText() const {
  return shared.AskText();
}
ToolbarFamily& TaskMenusAnswers::toolbar() { return shared.toolbar(); }
void TaskMenusAnswers::ShowResultPanel() { shared.ShowResultPanel(); }
void TaskMenusAnswers::ShowMaterialsSheet(bool show) { shared.ShowMaterialsSheet(show); }
StudyFamily& TaskMenusAnswers::study() { return shared.study(); }
bool TaskMenusAnswers::AssemblyRunning() const { return shared.AssemblyRunning(); }
void TaskMenusAnswers::OpenSettingsWindow(const QString& section, const QString& find) {
  shared.OpenSettingsWindow(section, find);
}
// Only asks shared for the page. EnsureAssistPage() is a separate call that goes through
// projectLife(), and this method does not make it.
AssistPage* TaskMenusAnswers::TheAssistPage() const { return shared.TheAssistPage(); }
void TaskMenusAnswers::AskPartAdd(const QJsonObject& node) { shared.AskPartAdd(node); }
QString TaskMenusAnswers::AskSaveFile(const QString& title, const QString& start, const QString& filter) {
  return shared.AskSaveFile(title, start, filter);
}
QWidget* TaskMenusAnswers::AssistPageHolder() const { return shared.AssistPageHolder(); }
void TaskMenusAnswers::NoteWhatIsOpen(const QString& path, const QString& whyNone) {
  shared.NoteWhatIsOpen(path, whyNone);
}
TasksFamily& TaskMenusAnswers::tasks() { return shared.tasks(); }
void TaskMenusAnswers::HandmakePart(const QString& path) { shared.HandmakePart(path); }
CamFamily& TaskMenusAnswers::cam() { return shared.cam(); }
MeasureFamily& TaskMenusAnswers::measure() { return shared.measure(); }
// Differs from MediaPanelMade(), which looks straight at the docks' own panel holder; this one
// leaves it to shared how the panel is come by.
MediaPanel* TaskMenusAnswers::TheMediaPanel() { return shared.TheMediaPanel(); }
bool TaskMenusAnswers::SessionForNewBody(QString& why) { return shared.SessionForNewBody(why); }
SketchPanel* TaskMenusAnswers::MenusSketchPanel() { return shared.MenusSketchPanel(); }
AnswersFamily& TaskMenusAnswers::answers() { return shared.answers(); }
// The Surface menu builds its entries through this book: plain actions, entries that can be
// refused with a reason, and gaps that state why they are not available.
MenuBook& TaskMenusAnswers::menus() { return shared.menus(); }
QAction* TaskMenusAnswers::MenuStrip(QMenu* menu, const QString& label, const QString& id, const QString& buttonId) {
  return shared.MenuStrip(menu, label, id, buttonId);
}
// The arguments travel as a list of strings and the service is found by name, so the compiler
// checks neither the name nor the number of arguments.
bool TaskMenusAnswers::CallService(const QString& name, const QStringList& args, QString& why) {
  return shared.CallService(name, args, why);
}
PartCommandsFamily& TaskMenusAnswers::partCommands() { return shared.partCommands(); }
QString TaskMenusAnswers::OpenPathWhy() const { return shared.OpenPathWhy(); }
void TaskMenusAnswers::NewJointDialog() { shared.NewJointDialog(); }
AnalysisMenuFamily& TaskMenusAnswers::analysisMenu() { return shared.analysisMenu(); }
RenderFamily& TaskMenusAnswers::render() { return shared.render(); }
SlmHubFamily& TaskMenusAnswers::slmHub() { return shared.slmHub(); }
FileMenuFamily& TaskMenusAnswers::fileMenus() { return shared.fileMenus(); }
