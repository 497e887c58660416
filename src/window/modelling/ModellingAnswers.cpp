// The window answering the families of this room.

#include "window/modelling/ModellingAnswers.h"
#include "window/WindowAnswers.h"

#include "assist/AssistChatDock.h"
#include "engine/Engine.h"
#include "engine/EngineSession.h"
#include "forms/SpecActions.h"
#include "window/MainWindow.h"
#include "window/MainWindowTabFront.h"
#include "window/SheetEdgeLight.h"
#include "window/assistant/AssistChatWindowAnswer.h"
#include "window/assistant/AssistFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/chrome/ToolbarActs.h"
#include "window/chrome/VoiceFamily.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/docks/PanelHelpFamily.h"
#include "window/docks/PanelsFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/menus/FileMenuFamily.h"
#include "window/menus/MenuBarFamily.h"
#include "window/menus/MenuBook.h"
#include "window/menus/ViewMenuFamily.h"
#include "window/modelling/BodiesFamily.h"
#include "window/modelling/DimensionBoxFamily.h"
#include "window/modelling/DirectFamily.h"
#include "window/modelling/MeasureFamily.h"
#include "window/modelling/MoveFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/modelling/ToolHubFamily.h"
#include "window/part/ColoursFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/part/LayersFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/part/SelectionFamily.h"
#include "window/part/StepsFamily.h"
#include "window/part/TasksFamily.h"
#include "window/taskmenus/AnalysisMenuFamily.h"
#include "window/taskmenus/PartMenuFamily.h"
#include "window/taskmenus/SurfaceMenuFamily.h"
#include "window/workbenches/AnswersFamily.h"
#include "window/workbenches/CamFamily.h"
#include "window/workbenches/MediaStripFamily.h"
#include "window/workbenches/ResultVideoFamily.h"
#include "window/workbenches/ScanFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QDir>

// Carries what the modelling families ask through their context interfaces to the place that holds
// the answer. A family calls its context, the override here runs, and it either reaches through
// window into another family or hands the question to shared. The object holds two references and
// no copies, so an answer reflects the window at the moment of asking, and both referred objects
// must outlive this one. The methods that do more than pass on are mainly the sketch file list,
// the tool hub's table of functions and the hand edit that chains a spec request to a preview
// request.
ModellingAnswers::ModellingAnswers(MainWindow& window, WindowAnswers& shared) : window(window), shared(shared) {}

// Reads the pointer from the tool rows at the call and hands it on unchecked; cut true gives the
// cutting variant, false the plain one.
QAction* ModellingAnswers::ExtrudeAction(bool cut) const { return cut ? window.toolRows().extrudeCutAction : window.toolRows().extrudeAction; }
void ModellingAnswers::NoteSketchClose(bool open) { window.toolRows().NoteSketchClose(open); }
void ModellingAnswers::NoteCommands() { window.menus().NoteCommands(); }
bool ModellingAnswers::OpenFigureBox(int index, QString& reason) { return window.dimensionBoxes().OpenFigureBox(index, reason); }
void ModellingAnswers::OpenPaddedSketchOnKernel(const QString& sketch, double heightMm) {
  window.partSession().OpenPaddedSketchOnKernel(sketch, heightMm);
}
// The caller chooses neither place nor name: the folder is the project root and the name is
// whatever NextPartName gives just before the session is opened.
void ModellingAnswers::OpenEmptyPartInProject() {
  window.partSession().OpenEmptySession(window.projectRoot, window.partSession().NextPartName());
}
bool ModellingAnswers::StartStoppedPartAgain() { return window.partSession().StartStoppedPartAgain(); }
QString ModellingAnswers::ActsOnDocumentInFront() const { return window.docs().ActsOnDocumentInFront(); }
// Collects sketch paths from two sources, the documents open in the window and the items listed in
// the project, and leaves out the part in hand in both. Both sources are needed because an open
// part may not be listed and a listed part may not be open.
QStringList ModellingAnswers::SketchFilesOfOtherParts() {
  const PartOnSession& hand = window.partInHand;
  // A part is the hand's only when name and folder both agree, so a "bracket" in another folder
  // still counts as another part. The folders are cleaned first because one place can be written
  // in several ways: "/p/parts/../" and "/p" compare equal. The cleaning works on the text alone
  // and does not follow symbolic links.
  const auto handsPart = [&hand](const QString& name, const QString& folder) {
    return name == hand.name && QDir::cleanPath(folder) == QDir::cleanPath(hand.folder);
  };
  QStringList files;
  for (const OpenDocument& document : window.docs().documents) {
    const PartOnSession& part = document.partSession;
    // A document whose part has no name is passed over whole, so its kept profile file is not
    // listed either.
    if (part.name.isEmpty() || handsPart(part.name, part.folder)) continue;
    // The part keeps its sketch files relative to its folder or as absolute paths, and filePath
    // handles both: folder "/p/arm" with "../base.sketch.json" becomes "/p/base.sketch.json" after
    // cleaning, while an absolute path stays as it is.
    for (const QString& file : part.sketches) files << QDir::cleanPath(QDir(part.folder).filePath(file));
    // Unlike the sketches, this path is not joined to the part's folder; it is only cleaned, so
    // that it compares as text with the other entries.
    if (!document.keptProfileFile.isEmpty()) files << QDir::cleanPath(document.keptProfileFile);
  }
  // Bound by reference to the live working set; nothing in the loop changes the project.
  const Project& listed = window.project().workingSet;
  for (const ProjectItem& item : listed.items) {
    // The project root stands in as the folder of a listed item. With the hand's part in the root,
    // the item of the same name is skipped; with a hand's part of that name opened from elsewhere,
    // the item is another part and its sketches are listed.
    if (item.kind != QLatin1String("part") || handsPart(item.name, window.projectRoot)) continue;
    // A part may use files of other kinds, so the ending decides, and it is case-sensitive:
    // "arm.sketch.json" is taken, "arm.step" is not. The project resolves the path before it is
    // cleaned, as the use holds it in the project's own form.
    for (const Used& use : item.uses)
      if (use.path.endsWith(QLatin1String(".sketch.json"))) files << QDir::cleanPath(listed.Resolve(use.path));
  }
  // Open documents come first, then project items, and duplicates stay: a part that is both open
  // and listed can give the same path twice. The list is empty when no other part names a sketch.
  return files;
}
// Turns the flag into the part session's own enum, true for Now and false for Later. The pointer
// goes on by reference, so the part session works on the caller's own door and not on a copy of
// it.
void ModellingAnswers::CloseDoor(QPointer<EngineSession>& door, bool now) {
  window.partSession().CloseDoor(
      door, now ? PartSessionFamily::DoorDelete::Now : PartSessionFamily::DoorDelete::Later);
}
// Fills a table of functions, so the tool hub can act on several families without knowing them.
// Each entry looks its family up when it is called, not when the table is built. The functions
// that take why pass it straight through, so a reason written by the family reaches the hub
// unchanged.
ToolHubActs ModellingAnswers::ActsForToolHub() {
  // The functions capture the window through this reference and not this object. They stay valid
  // after the method returns, as the reference names the window itself, but none of them may be
  // called once the window is gone.
  MainWindow& w = window;
  ToolHubActs acts;
  acts.armBodyPlacement = [&w](const QString& kind, QString& why) { return w.bodies().ArmBodyPlacement(kind, why); };
  acts.pushPullPickedFace = [&w](QString& why) { return w.direct().PushPullPickedFace(why); };
  acts.openDirectTool = [&w](const QString& kind, QString& why) { return w.direct().OpenDirectTool(kind, why); };
  acts.openPrecisionTool = [&w](const QString& id, QString& why) { return w.bodies().OpenPrecisionTool(id, why); };
  acts.colourSelection = [&w](const QString& swatch, QString& why) { return w.colours().ColourSelection(swatch, why); };
  acts.newSketch = [&w](const QString& plane, QString& why) { return w.sketch().NewSketch(plane, why); };
  acts.sketchOnPickedFace = [&w](QString& why) { return w.sketch().SketchOnPickedFace(why); };
  // The can functions are separate entries, so the hub can ask whether a tool would be possible
  // without starting it.
  acts.canPlaceBodyHere = [&w](QString& why) { return w.bodies().CanPlaceBodyHere(why); };
  acts.canPushPull = [&w](QString& why) { return w.direct().CanPushPull(why); };
  acts.canDirectEdit = [&w](QString& why) { return w.direct().CanDirectEdit(why); };
  acts.canColour = [&w](QString& why) { return w.colours().CanColour(why); };
  // A function rather than a stored pointer, so the hub gets the action the view menus hold at the
  // time it asks.
  acts.menuEntry = [&w] { return w.viewMenus().toolHubAction; };
  return acts;
}
// The preview tool belongs to MeasureFamily even when another family opens one. The shared pointer
// returned here is the handle to pass back to the preview methods below, which identify the tool
// by it.
std::shared_ptr<PreviewTool> ModellingAnswers::OpenPreviewTool(const QString& title, int minimumWidth) {
  return window.measure().OpenPreviewTool(title, minimumWidth);
}
void ModellingAnswers::AddPreviewReport(const std::shared_ptr<PreviewTool>& tool, const QString& prefix) {
  window.measure().AddPreviewReport(tool, prefix);
}
void ModellingAnswers::AddPreviewButtons(const std::shared_ptr<PreviewTool>& tool, const QString& prefix) {
  window.measure().AddPreviewButtons(tool, prefix);
}
void ModellingAnswers::PreviewToolChanged(const std::shared_ptr<PreviewTool>& tool) {
  window.measure().PreviewToolChanged(tool);
}
bool ModellingAnswers::PreviewToolCurrent(const std::shared_ptr<PreviewTool>& tool) const {
  return window.measure().PreviewToolCurrent(tool);
}
// Both sent and the returned number pass through untouched; their meaning is settled in
// MeasureFamily, and a change there must be followed by the callers of this context.
int ModellingAnswers::TakePreviewAnswer(const std::shared_ptr<PreviewTool>& tool, qint32 sent,
                                         const EngineSession::Answer& answer) {
  return window.measure().TakePreviewAnswer(tool, sent, answer);
}
// Follows an edit with two requests in a row: the spec is asked for first, and the preview only
// from the function run when that request calls back. The same sentence serves as the words said
// after the preview and as the revision note.
void ModellingAnswers::FollowHandEdit(const QString& sentence) {
  // Both texts are set before the request goes out, so they are in place however soon the chain
  // calls back.
  window.handChain().sayAfterPreview = sentence;
  window.handChain().revisionNote = sentence;
  // The callback may run after the window has been deleted. A QPointer turns null when its object
  // goes, so the preview is then not asked for; a plain pointer or a captured this would dangle.
  QPointer<MainWindow> self(&window);
  window.handChain().AskPartSpec([self] {
    if (self) self->handChain().AskPartPreview();
  });
}
// Each mode is turned off only if it is on, so disarming does not run for a mode that was idle.
// The two tests are independent, and both modes are stood down when both are armed.
void ModellingAnswers::StandDownPicks() {
  if (window.selection().regionArmed) window.selection().ArmRegion(false);
  if (window.measure().measureOn) window.measure().ArmMeasure(false);
}
void ModellingAnswers::OpenTaskDialog(QDialog* dialog, const std::function<void()>& accepted,
                                       const std::function<void()>& rejected) {
  window.tasks().OpenTaskDialog(dialog, accepted, rejected);
}
// Empties the window's copy of the spec and asks for nothing, so the copy stays empty until
// something fills it again.
void ModellingAnswers::ForgetPartSpec() { window.partSpec = QJsonObject(); }
void ModellingAnswers::SetHandStepTitle(const QString& title) {
  window.steps().handStepTitle = title;
}
QString ModellingAnswers::ShownItemKey() const { return window.project().shownItemKey; }
// The text lives in the window and the warning flag in the voice family, so they are written
// together; setting one alone would leave the flag describing an earlier message. This only stores
// the words and does not show them.
void ModellingAnswers::SetLastWord(const QString& text, bool warning) {
  window.lastMessage = text;
  window.voice().lastWarning = warning;
}
// This and the next method each set one of the two texts that FollowHandEdit sets together, and
// neither sends a request.
void ModellingAnswers::SayAfterPreview(const QString& sentence) { window.handChain().sayAfterPreview = sentence; }
void ModellingAnswers::SetRevisionNote(const QString& note) { window.handChain().revisionNote = note; }
// Returns the live list, not a copy. A caller that changes the selection while walking through it
// should copy the list first.
const QList<int>& ModellingAnswers::PickedEdges() const { return window.selection().pickedEdges; }
// An empty text means there is nothing to say: the sentence is built only while the measure family
// holds the kind of an edge it could not name.
QString ModellingAnswers::UnnamedEdgeSaid() const {
  return window.measure().unnamedEdgeKind.isEmpty() ? QString() : window.measure().EdgeNotNamedSaid();
}
QString ModellingAnswers::RoundingRadiusText() const { return window.measure().roundingRadiusText; }
QPointF ModellingAnswers::LastContextPoint() const { return window.toolRows().lastContextPoint; }
QAction* ModellingAnswers::FrameSelectionAction() const { return window.bar().frameSelectionAction; }
QString ModellingAnswers::ModeOn() const { return window.panelHelp().ModeOn(); }
DirectFamily& ModellingAnswers::direct() { return window.direct(); }
// The function arrives by value and is moved into the chain, so it must not be used here after
// this call.
void ModellingAnswers::LoadPartSpec(const QJsonObject& spec, bool tentative, std::function<void()> taken) {
  window.handChain().AskPartLoad(spec, tentative, std::move(taken));
}
// Touches the framing flag alone; keepViewOnPreview stays as it was.
void ModellingAnswers::SetFrameOnPreview(bool frame) { window.handChain().frameOnPreview = frame; }
// Sets both flags, because asking to keep the view also has to withdraw a framing asked for
// earlier. These are flags for a preview still to come; the view does not move here.
void ModellingAnswers::KeepViewOnPreview() {
  window.handChain().frameOnPreview = false;
  window.handChain().keepViewOnPreview = true;
}
// A static question of the tool rows family, so it needs no window state and does not reach the
// tool rows.
bool ModellingAnswers::IsFeatureName(const QString& name) const { return ToolRowsFamily::IsFeatureName(name); }

// Asked by other rooms too; answered once in WindowAnswers.
QMainWindow& ModellingAnswers::Host() { return shared.Host(); }
void ModellingAnswers::SayEngine(const QString& text, bool warning) { shared.SayEngine(text, warning); }
void ModellingAnswers::SayRefused(const QString& what, const QString& reason) { shared.SayRefused(what, reason); }
void ModellingAnswers::ShowOnInfoLine(const QString& text) { shared.ShowOnInfoLine(text); }
void ModellingAnswers::RefreshStatus() { shared.RefreshStatus(); }
ViewportWidget* ModellingAnswers::Viewport() const { return shared.Viewport(); }
Workspaces* ModellingAnswers::TheWorkspaces() const { return shared.TheWorkspaces(); }
History* ModellingAnswers::TheHistory() const { return shared.TheHistory(); }
ToolRow* ModellingAnswers::TheToolRow() { return shared.TheToolRow(); }
ToolRow* ModellingAnswers::ToolRowMade() const { return shared.ToolRowMade(); }
void ModellingAnswers::AddToolRowService(const QString& name, ToolRowService service) {
  shared.AddToolRowService(name, service);
}
EngineSession* ModellingAnswers::Session() const { return shared.Session(); }
PartOnSession& ModellingAnswers::PartInHand() { return shared.PartInHand(); }
QString ModellingAnswers::ProjectRoot() const { return shared.ProjectRoot(); }
Project& ModellingAnswers::WorkingSet() { return shared.WorkingSet(); }
const QList<PartSubshape>& ModellingAnswers::Subshapes() const { return shared.Subshapes(); }
int ModellingAnswers::PickedEdge() const { return shared.PickedEdge(); }
bool ModellingAnswers::ReopeningItems() const { return shared.ReopeningItems(); }
// Ten texts of one type follow each other, so the compiler cannot notice two that are swapped.
// Keep this order in step with the declaration and the shared method.
void ModellingAnswers::RememberProduced(const QString& name, const QString& kind, const QString& path,
    const QString& spec, const QString& record, const QString& solid, const QString& producedBy, const QString& engine, const QString& wrote, const QString& whyKept) {
  shared.RememberProduced(name, kind, path, spec, record, solid, producedBy, engine, wrote, whyKept);
}
void ModellingAnswers::NoteProjectLoaded() { shared.NoteProjectLoaded(); }
QString ModellingAnswers::WhereNewThingsGo() const { return shared.WhereNewThingsGo(); }
QTreeWidget* ModellingAnswers::ModelTree() const { return shared.ModelTree(); }
void ModellingAnswers::ShowStartPage(bool show) { shared.ShowStartPage(show); }
void ModellingAnswers::NoteToolRow() { shared.NoteToolRow(); }
QString ModellingAnswers::AskOpenFileName(const QString& title, const QString& start, const QString& filter) {
  return shared.AskOpenFileName(title, start, filter);
}
// Gives a reference that can be written through, so an assignment by the caller changes the title
// itself.
QString& ModellingAnswers::HandStepTitle() { return shared.HandStepTitle(); }
bool ModellingAnswers::KeptProfileInHand() const { return shared.KeptProfileInHand(); }
bool ModellingAnswers::ExtrudeSketch(QString& reason, bool cut, const QString& first, const QString& second) {
  return shared.ExtrudeSketch(reason, cut, first, second);
}
TimelineFamily& ModellingAnswers::timeline() { return shared.timeline(); }
SketchFamily& ModellingAnswers::sketch() { return shared.sketch(); }
void ModellingAnswers::ShowSectionSheet(bool show) { shared.ShowSectionSheet(show); }
QDockWidget* ModellingAnswers::DetailsDock() const { return shared.DetailsDock(); }
QAction* ModellingAnswers::MenuItem(const QString& text) const { return shared.MenuItem(text); }
bool ModellingAnswers::OpenDimensionBox(const QString& kind, QString& why) {
  return shared.OpenDimensionBox(kind, why);
}
void ModellingAnswers::MarkChanged() { shared.MarkChanged(); }
int ModellingAnswers::PickedVertex() const { return shared.PickedVertex(); }
void ModellingAnswers::ShowHandInPanels() { shared.ShowHandInPanels(); }
void ModellingAnswers::LengthFromText(const QString& text, std::function<void(bool ok, double mm,
    const QString& sentence)> then) {
  shared.LengthFromText(text, then);
}
// Returns the asking function, not an answer. The caller runs it, reads the bool it returns and
// finds the choice in chosen.
std::function<bool(const QString& title, const QString& label, const QStringList& items,
    QString& chosen)> ModellingAnswers::AskItem() const {
  return shared.AskItem();
}
std::function<bool(const QString& title, const QString& label, QString& typed)> ModellingAnswers::AskText() const {
  return shared.AskText();
}
DocumentsFamily& ModellingAnswers::docs() { return shared.docs(); }
ToolbarFamily& ModellingAnswers::toolbar() { return shared.toolbar(); }
QLabel* ModellingAnswers::InfoLine() const { return shared.InfoLine(); }
bool ModellingAnswers::ToolRowReached() const { return shared.ToolRowReached(); }
QWidget* ModellingAnswers::MoveForm() const { return shared.MoveForm(); }
QByteArray ModellingAnswers::SpecBytes(const QJsonObject& spec) const { return shared.SpecBytes(spec); }
QVBoxLayout* ModellingAnswers::CentreLayout() const { return shared.CentreLayout(); }
bool ModellingAnswers::NobodyHere() const { return shared.NobodyHere(); }
void ModellingAnswers::Assemble(const QString& specPath, bool rig) { shared.Assemble(specPath, rig); }
AssistPage* ModellingAnswers::TheAssistPage() const { return shared.TheAssistPage(); }
void ModellingAnswers::OpenEmptySessionOf(const QString& folder, const QString& name, const QString& specFile,
                                          const QStringList& sketchFiles) {
  shared.OpenEmptySessionOf(folder, name, specFile, sketchFiles);
}
void ModellingAnswers::OpenEmptySession(const QString& folder, const QString& name) {
  shared.OpenEmptySession(folder, name);
}
QString ModellingAnswers::EscapeNearest() { return shared.EscapeNearest(); }
void ModellingAnswers::AskHandEdit(const QJsonObject& request, std::function<void(const QJsonObject& answer)> then) {
  shared.AskHandEdit(request, then);
}
void ModellingAnswers::AskPartAdd(const QJsonObject& node) { shared.AskPartAdd(node); }
void ModellingAnswers::ForgetEdgePick() { shared.ForgetEdgePick(); }
MacroRecorder* ModellingAnswers::Recorder() const { return shared.Recorder(); }
void ModellingAnswers::NoteSubjectNow() { shared.NoteSubjectNow(); }
void ModellingAnswers::TookHandAnswer(const QJsonObject& answer, bool stepped) {
  shared.TookHandAnswer(answer, stepped);
}
void ModellingAnswers::TookHandRefusal(const QString& reason) { shared.TookHandRefusal(reason); }
void ModellingAnswers::ClearHandRefusal() { shared.ClearHandRefusal(); }
void ModellingAnswers::AskPartSpec(const std::function<void()>& then) { shared.AskPartSpec(then); }
void ModellingAnswers::AskPartPreview(const std::function<void()>& then) { shared.AskPartPreview(then); }
ProjectFamily& ModellingAnswers::project() { return shared.project(); }
TasksFamily& ModellingAnswers::tasks() { return shared.tasks(); }
ColoursFamily& ModellingAnswers::colours() { return shared.colours(); }
void ModellingAnswers::PushUserStep(const QString& title, bool absorbsActs, std::function<bool(QString&)> undo,
    std::function<bool(QString&)> redo) {
  shared.PushUserStep(title, absorbsActs, undo, redo);
}
// The one answer in this run of methods that comes from the window directly and not through
// shared.
StepsFamily& ModellingAnswers::steps() { return window.steps(); }
WindowEvents& ModellingAnswers::Events() { return shared.Events(); }
QTreeWidget* ModellingAnswers::PropertiesTree() const { return shared.PropertiesTree(); }
QString& ModellingAnswers::LastMessage() { return shared.LastMessage(); }
void ModellingAnswers::NoteKernelRow() { shared.NoteKernelRow(); }
QTreeWidget* ModellingAnswers::Outliner() const { return shared.Outliner(); }
QAction* ModellingAnswers::Command(const QString& id) const { return shared.Command(id); }
void ModellingAnswers::NoteDetailsHead() { shared.NoteDetailsHead(); }
// Setting goes through shared, while RoundingRadiusText above reads the text straight from the
// measure family.
bool ModellingAnswers::SetRoundingRadius(const QString& text, QString& reason) {
  return shared.SetRoundingRadius(text, reason);
}
void ModellingAnswers::SetPickedVertex(int vertex) { shared.SetPickedVertex(vertex); }
void ModellingAnswers::ShowHandDetails() { shared.ShowHandDetails(); }
SelectionFamily& ModellingAnswers::selection() { return shared.selection(); }
MeasureFamily& ModellingAnswers::measure() { return shared.measure(); }
bool ModellingAnswers::SessionForNewBody(QString& why) { return shared.SessionForNewBody(why); }
QListWidget* ModellingAnswers::ContentList() const { return shared.ContentList(); }
// The MoveFamily goes by the name placing in this context, not move.
MoveFamily& ModellingAnswers::placing() { return shared.placing(); }
void ModellingAnswers::RunRig(const QString& specPath, bool local) { shared.RunRig(specPath, local); }
QAction* ModellingAnswers::StandardPartAction() const { return shared.StandardPartAction(); }
