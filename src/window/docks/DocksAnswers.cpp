// The window answering the families of this room.

#include "window/docks/DocksAnswers.h"
#include "window/WindowAnswers.h"

#include "assist/AssistPage.h"
#include "assist/SlmPlanSheet.h"
#include "forms/SpecActions.h"
#include "help/FirstRunPage.h"
#include "media/MediaPanel.h"
#include "project/SpecEditor.h"
#include "render/RenderPanel.h"
#include "sheets/DrawingSheetPage.h"
#include "sheets/ImportSheet.h"
#include "sheets/SectionView.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/HeldPartFacts.h"
#include "window/MainWindowTabFront.h"
#include "window/assistant/AssistFamily.h"
#include "window/assistant/GuideFamily.h"
#include "window/assistant/OffersFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/docks/DocksFamily.h"
#include "window/docks/HomeFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/docks/PanelsFamily.h"
#include "window/documents/AutosaveFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/documents/RecordDoorsFamily.h"
#include "window/documents/RecordOpenersFamily.h"
#include "window/documents/SamplesFamily.h"
#include "window/modelling/BodiesFamily.h"
#include "window/modelling/DirectFamily.h"
#include "window/modelling/MeasureFamily.h"
#include "window/modelling/MoveFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/part/ColoursFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/part/LayersFamily.h"
#include "window/part/NodesFamily.h"
#include "window/part/SelectionFamily.h"
#include "window/part/SubjectFamily.h"
#include "window/workbenches/AnswersFamily.h"
#include "window/workbenches/CamFamily.h"
#include "window/workbenches/MediaStripFamily.h"
#include "window/workbenches/ResultVideoFamily.h"
#include "window/workbenches/ScanFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QShortcut>

// Both references are kept as given and asked nothing yet, so an answer is looked up only when a
// family calls for it. Neither object is owned: the window and the shared answers have to outlive
// this one. In each initialiser the outer name is the member and the inner one the parameter.
DocksAnswers::DocksAnswers(MainWindow& window, WindowAnswers& shared) : window(window), shared(shared) {}

void DocksAnswers::RedrawStudyFigures() { window.study().RedrawStudyFigures(); }
// Exactly one of the two fillers runs, chosen by whether the part in hand has a last answer at the
// moment of the call. With an answer held, a row chosen in the Model Tree does not count here;
// once the answer is emptied, the next call shows the placement instead. Nothing is remembered
// between calls, so a caller that changes the answer has to call again.
void DocksAnswers::RedrawProperties() {
  // The part in hand owns the Properties while it has an answer; otherwise they show the
  // row chosen in the Model Tree, if any.
  if (!window.partInHand.lastAnswer.isEmpty())
    window.panels().ShowHandDetails();
  else
    window.docks().ShowPlacementDetails();
}
// The const here and on the other getters covers only this object. The window is held by
// reference, so a const method may still reach its families and call methods of theirs that are
// not const.
bool DocksAnswers::ShowsPickedFaceRow() const { return window.docks().ShowsPickedFaceRow(); }
void DocksAnswers::SayPickedFaceAgain(bool rowWanted) { window.docks().SayPickedFaceAgain(rowWanted); }
// A plain pointer assignment: the earlier pointer is overwritten without deleting its tree, no
// parent is set, and a null would be stored as readily. The tree's owner stays responsible for it.
void DocksAnswers::SetModelTree(QTreeWidget* tree) { window.outliner = tree; }
// This is the window's own flag, not a copy, so the caller raises and lowers it in place. Nothing
// here lowers it again: a caller that raises it needs to do so on every way out, early returns
// included. Storing the result in a plain bool would cut the tie to the window.
bool& DocksAnswers::FillingDetails() { return window.fillingDetails; }
bool DocksAnswers::DetailsHeadRunning() const { return window.answers().detailsHeadRunning; }
// Reads the same field that PropertiesSpokeOfFeature hands out for writing, so a value written
// there shows here at once.
bool DocksAnswers::DetailsShowFeature() const { return window.detailsShowFeature; }
// The caller supplies both texts, and they go straight to the subject family. NoteSubjectNow,
// further down, takes none and goes through the shared answers.
void DocksAnswers::NoteSubject(const QString& text, const QString& source) {
  window.subject().NoteSubject(text, source);
}
void DocksAnswers::FitWindowOnce() { window.FitOnce(); }
// Returns the name by value, so a caller that keeps it does not see a later change of the window's
// part name.
QString DocksAnswers::HandPartName() const { return window.partName; }
// Writing through this reference changes the voice family's text and runs no other code.
// SayCursorSlot is a call of its own, which the write does not make.
QString& DocksAnswers::ProbeText() { return window.voice().probeText; }
void DocksAnswers::SayCursorSlot() { window.voice().SayCursorSlot(); }
// The figure is in megapascals, as the window's field holds it, and is passed on without
// conversion.
double DocksAnswers::ProbeYield() const { return window.probeYieldMPa; }
void DocksAnswers::ViewportVerdictArrived(bool canDraw) { window.ViewportVerdictArrived(canDraw); }
// Picks part ways here by their kind: a single edge or a subshape goes to the measure family,
// while a rectangle with the faces it caught goes to the selection family. Only TookMeasurePick
// has a result, and it is handed back to the caller unchanged.
void DocksAnswers::TookEdgePick(int edge, bool nearEdge, const QString& kind) {
  window.measure().TookEdgePick(edge, nearEdge, kind);
}
void DocksAnswers::TookRegionPick(const QRect& rect, const QList<int>& faces) {
  window.selection().TookRegionPick(rect, faces);
}
bool DocksAnswers::TookMeasurePick(const PartSubshape& subshape, bool alt) {
  return window.measure().TookMeasurePick(subshape, alt);
}
// The caller's own string is passed down, so whatever the bodies family writes as the reason lands
// there directly. Placing does not call SayWherePlaced here: the two are separate calls, and a
// caller wanting both makes both.
bool DocksAnswers::PlaceBody(const QJsonObject& node, QString& reason) { return window.bodies().PlaceBody(node, reason); }
void DocksAnswers::SayWherePlaced(const QJsonObject& node) { window.bodies().SayWherePlaced(node); }
bool DocksAnswers::SketchOpen() const { return window.sketch().SketchOpen(); }
bool DocksAnswers::ShowManualAt(const QString& chapter, const QString& heading, QString& why) {
  return window.samples().ShowManualAt(chapter, heading, why);
}
bool DocksAnswers::ArmPlacingTool(const QString& tool, QString& why) { return window.placing().ArmTool(tool, why); }
QShortcut* DocksAnswers::EscapeKey() const { return window.guide().escapeShortcut; }
// This and the next two answers give the lazy holder and not the panel inside it, so asking for
// the holder does not by itself ask for its panel. The holders live in three places: the window,
// the nodes family and the docks family.
LazyPanel<SectionView>& DocksAnswers::SectionViewPanel() { return window.sectionView; }
LazyPanel<RelationsSheet>& DocksAnswers::RelationsSheetPanel() { return window.nodes().relationsSheet; }
LazyPanel<MediaSheet>& DocksAnswers::MediaSheetPanel() { return window.docks().mediaSheet; }
RecordOpenersFamily& DocksAnswers::openers() { return window.openers(); }
RecordDoorsFamily& DocksAnswers::recordDoors() { return window.recordDoors(); }
void DocksAnswers::RefreshEyesNow() { window.docks().RefreshEyesNow(); }
// The writable side of DetailsShowFeature: both use the window's one flag, so there is no second
// value to keep in step.
bool& DocksAnswers::PropertiesSpokeOfFeature() { return window.detailsShowFeature; }
// This text and the quiet flag below are two separate fields of the voice family, handed out for
// writing. Setting one leaves the other as it was, so a caller that replaces the text has to
// settle the flag too, or the earlier one stays with the new text.
QString& DocksAnswers::NodeSaid() { return window.voice().nodeSaid; }
bool& DocksAnswers::NodeSaidQuiet() { return window.voice().nodeSaidQuiet; }
void DocksAnswers::HoldNodeSaid() { window.voice().HoldNodeSaid(); }
AutosaveFamily& DocksAnswers::autosave() { return window.autosave(); }
void DocksAnswers::FillStartRecent() { window.home().FillStartRecent(); }
// The bar's pointer starts as null in the workspaces family, so a caller that may run before the
// bar is built has to check it. It is read afresh at each call, so asking again later finds the
// bar.
QToolBar* DocksAnswers::WorkspaceBar() const { return window.workspacesSide().workspaceBar; }
QLabel* DocksAnswers::GridLabel() const { return window.voice().gridLabel; }
void DocksAnswers::DescribeAPart() { window.projectLife().DescribeAPart(); }
// Unlike LoadProject below, which takes a folder and returns nothing, this takes a file and gives
// the caller a result to test, with a text for the reason.
bool DocksAnswers::OpenProjectFile(const QString& path, QString& why) {
  return window.projectLife().OpenProjectFile(path, why);
}
void DocksAnswers::OpenSample(const QString& id) { window.samples().OpenSample(id); }
void DocksAnswers::OpenAiSetup() { window.offers().OpenAiSetup(); }
CentrePage& DocksAnswers::SpecCentrePage() { return window.pages().specPage; }
// The edited text travels with its path, here and in EditedSpecSaved, so the hand chain is given
// the text itself and need not read the file to get it. Nothing is written to the file at this
// point.
void DocksAnswers::PreviewEditedSpec(const QString& path, const QString& text) {
  window.handChain().PreviewEditedSpec(path, text);
}
void DocksAnswers::EditedSpecSaved(const QString& path, const QString& text) {
  window.handChain().EditedSpecSaved(path, text);
}

// Asked by other rooms too; answered once in WindowAnswers.
QMainWindow& DocksAnswers::Host() { return shared.Host(); }
void DocksAnswers::SayEngine(const QString& text, bool warning) { shared.SayEngine(text, warning); }
// Stands among the shared answers but does not pass through them: a free function is given the
// whole window and the file. The comparison is asked for at each call and no result is kept, so a
// caller that needs one steady answer has to store it.
bool DocksAnswers::PartChangedSince(const QString& file) const { return HeldPartChanged(window, file); }
void DocksAnswers::SayRefused(const QString& what, const QString& reason) { shared.SayRefused(what, reason); }
void DocksAnswers::ShowOnInfoLine(const QString& text) { shared.ShowOnInfoLine(text); }
// Goes straight to the voice family, while ShowOnInfoLine above passes through the shared answers.
// A change to one path does not reach the other by itself.
void DocksAnswers::HoldOnInfoLine(const QString& text) { window.voice().HoldOnInfoLine(text); }
void DocksAnswers::RefreshStatus() { shared.RefreshStatus(); }
// The pointer answers from here on are handed over as they come, without a check, so a null from
// the shared answers reaches the caller as null.
ViewportWidget* DocksAnswers::Viewport() const { return shared.Viewport(); }
Workspaces* DocksAnswers::TheWorkspaces() const { return shared.TheWorkspaces(); }
CentreStack* DocksAnswers::Centre() const { return shared.Centre(); }
History* DocksAnswers::TheHistory() const { return shared.TheHistory(); }
ToolRow* DocksAnswers::TheToolRow() { return shared.TheToolRow(); }
void DocksAnswers::AddToolRowService(const QString& name, ToolRowService service) {
  shared.AddToolRowService(name, service);
}
EngineSession* DocksAnswers::Session() const { return shared.Session(); }
PartOnSession& DocksAnswers::PartInHand() { return shared.PartInHand(); }
// No copy of the spec is made on the way. A caller that wants to compare the part before and after
// a change needs a copy of its own, taken before the change.
const QJsonObject& DocksAnswers::PartSpec() const { return shared.PartSpec(); }
QString DocksAnswers::ProjectRoot() const { return shared.ProjectRoot(); }
const QList<PartSubshape>& DocksAnswers::Subshapes() const { return shared.Subshapes(); }
QTreeWidget* DocksAnswers::ModelTree() const { return shared.ModelTree(); }
void DocksAnswers::NoteToolRow() { shared.NoteToolRow(); }
QString DocksAnswers::CurrentWorkspace() const { return shared.CurrentWorkspace(); }
SketchFamily& DocksAnswers::sketch() { return shared.sketch(); }
int DocksAnswers::PickedVertex() const { return shared.PickedVertex(); }
void DocksAnswers::ShowHandInPanels() { shared.ShowHandInPanels(); }
DocumentsFamily& DocksAnswers::docs() { return shared.docs(); }
RecordDoorList& DocksAnswers::PageDoors() { return shared.PageDoors(); }
QWidget* DocksAnswers::MoveForm() const { return shared.MoveForm(); }
bool DocksAnswers::SetPartField(const QString& field, const QString& value, QString& reason) {
  return shared.SetPartField(field, value, reason);
}
QByteArray DocksAnswers::SpecBytes(const QJsonObject& spec) const { return shared.SpecBytes(spec); }
// The record and its column, just below, are two separate references. Assigning a new record
// leaves the column number as it was, so a caller that changes the field has to set both.
FieldRecord& DocksAnswers::ShownField() { return shared.ShownField(); }
int& DocksAnswers::ShownFieldColumn() { return shared.ShownFieldColumn(); }
RecordDock* DocksAnswers::ResultsDock() const { return shared.ResultsDock(); }
ResultPanel* DocksAnswers::TheResultPanel() { return shared.TheResultPanel(); }
// The list is the caller's own: adding or removing entries changes nothing in the window. The
// docks it points to are the real ones.
QList<QDockWidget*> DocksAnswers::Panels() const { return shared.Panels(); }
QVBoxLayout* DocksAnswers::CentreLayout() const { return shared.CentreLayout(); }
StudyFamily& DocksAnswers::study() { return shared.study(); }
void DocksAnswers::LoadProject(const QString& folder) { shared.LoadProject(folder); }
void DocksAnswers::BuildPart(const QString& specPath) { shared.BuildPart(specPath); }
void DocksAnswers::Assemble(const QString& specPath, bool rig) { shared.Assemble(specPath, rig); }
bool DocksAnswers::OpenRecordFileByKind(const QString& path, QString& why) {
  return shared.OpenRecordFileByKind(path, why);
}
bool DocksAnswers::OnHomePage() const { return shared.OnHomePage(); }
// Either page is enough. With the drawing sheet showing, the second question is not asked; with it
// hidden and the draft sheet showing, the answer is still true.
bool DocksAnswers::DrawingInFront() const {
  return window.pages().DrawingSheetPageShowing() || window.pages().CadDraftSheetShowing();
}
OffersFamily& DocksAnswers::offers() { return shared.offers(); }
void DocksAnswers::ForgetEdgePick() { shared.ForgetEdgePick(); }
void DocksAnswers::LeaveSlmHub() { shared.LeaveSlmHub(); }
// The result tells the caller whether the dock was taken over. With a count of 1 the answer is
// false, the dock is untouched and the caller has to deal with it; with a count of 2 the home
// family gets the dock together with its wish to be in front, and the answer is true. The count is
// read at each call, so the same dock may get different answers as documents open and close.
bool DocksAnswers::HoldAsideForHome(QDockWidget* dock, bool inFront) {
  if (DocumentCount() <= 1) return false;  // Home alone: no document to wait for
  window.home().HoldAside(dock, inFront);
  return true;
}
MacroRecorder* DocksAnswers::Recorder() const { return shared.Recorder(); }
void DocksAnswers::NoteSubjectNow() { shared.NoteSubjectNow(); }
bool DocksAnswers::EditSpecFile(const QString& path, const QString& why, QString& reason) {
  return shared.EditSpecFile(path, why, reason);
}
QString DocksAnswers::AskSaveFile(const QString& title, const QString& start, const QString& filter) {
  return shared.AskSaveFile(title, start, filter);
}
void DocksAnswers::TookHandRefusal(const QString& reason) { shared.TookHandRefusal(reason); }
QString DocksAnswers::HandRefusal() const { return shared.HandRefusal(); }
QWidget* DocksAnswers::CentreColumn() const { return shared.CentreColumn(); }
void DocksAnswers::ShowSpecEditor(bool show) { shared.ShowSpecEditor(show); }
ProjectFamily& DocksAnswers::project() { return shared.project(); }
// The tie is returned by value and not kept here, so the caller holds it for as long as its run
// lasts. The next two calls both need it, which is why it has to be taken first.
RunTie DocksAnswers::TieARun() { return shared.project().TieARun(); }
bool DocksAnswers::StillTied(const RunTie& tie) { return shared.project().StillTied(tie); }
// Whether the tie still holds is not checked on this path; the tie, the line and the warning flag
// go on to the project family as given. A caller that needs to know asks StillTied itself.
void DocksAnswers::SayOfTheProjectLeft(const RunTie& tie, const QString& line, bool warning) {
  shared.project().SayOfTheProjectLeft(tie, line, warning);
}
ColoursFamily& DocksAnswers::colours() { return shared.colours(); }
QTreeWidget* DocksAnswers::PropertiesTree() const { return shared.PropertiesTree(); }
void DocksAnswers::ShowPartInPanels(const QString& name) { shared.ShowPartInPanels(name); }
// A reference to the message itself, so a caller can change it in place; one that only wants to
// remember the text should copy it.
QString& DocksAnswers::LastMessage() { return shared.LastMessage(); }
QAction* DocksAnswers::Command(const QString& id) const { return shared.Command(id); }
void DocksAnswers::NoteDetailsHead() { shared.NoteDetailsHead(); }
bool DocksAnswers::SetRoundingRadius(const QString& text, QString& reason) {
  return shared.SetRoundingRadius(text, reason);
}
void DocksAnswers::SetPickedVertex(int vertex) { shared.SetPickedVertex(vertex); }
void DocksAnswers::ShowHandDetails() { shared.ShowHandDetails(); }
SelectionFamily& DocksAnswers::selection() { return shared.selection(); }
MeasureFamily& DocksAnswers::measure() { return shared.measure(); }
QString DocksAnswers::PartName() const { return shared.PartName(); }
bool DocksAnswers::PropertiesShowFeature() const { return shared.PropertiesShowFeature(); }
MediaStripFamily& DocksAnswers::strip() { return shared.strip(); }
void DocksAnswers::RunRig(const QString& specPath, bool local) { shared.RunRig(specPath, local); }
bool DocksAnswers::RegionArmed() const { return shared.RegionArmed(); }
void DocksAnswers::ArmRegion(bool on) { shared.ArmRegion(on); }
bool DocksAnswers::MeasureOn() const { return shared.MeasureOn(); }
void DocksAnswers::ArmMeasure(bool on) { shared.ArmMeasure(on); }
bool DocksAnswers::EndMeasurement() { return shared.EndMeasurement(); }
MenuBook& DocksAnswers::menus() { return shared.menus(); }
void DocksAnswers::NewJointDialog() { shared.NewJointDialog(); }
void DocksAnswers::NewEmptyPart() { shared.NewEmptyPart(); }
void DocksAnswers::OpenProjectDialog() { shared.OpenProjectDialog(); }
RunsFamily& DocksAnswers::runs() { return shared.runs(); }
void DocksAnswers::NameOnInfoLine(const QString& sentence, const QStringList& names) {
  shared.NameOnInfoLine(sentence, names);
}
ProjectLifeFamily& DocksAnswers::projectLife() { return shared.projectLife(); }
// Home counts among the tabs: a window with Home alone open has one.
int DocksAnswers::DocumentCount() const { return shared.docs().DocumentCount(); }
// The const promises nothing about the project or the window, only that this object's two
// references stay as they are. The caller's string is passed on for the reason.
QString DocksAnswers::NewUntitledProject(QString& why) const { return shared.NewUntitledProject(why); }
