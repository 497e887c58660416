// The window answering the families of this room.

#include "window/part/PartAnswers.h"
#include "window/WindowAnswers.h"

#include "engine/Engine.h"
#include "engine/EngineSession.h"
#include "sheets/DrawingSheetPage.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/MainWindowTabFront.h"
#include "window/documents/DocumentsFamily.h"
#include "window/assistant/AssistFamily.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/docks/PanelsFamily.h"
#include "window/documents/ExportFamily.h"
#include "window/documents/RecordOpenersFamily.h"
#include "window/documents/RevisionsFamily.h"
#include "window/menus/EditMenuFamily.h"
#include "window/menus/MenuBarFamily.h"
#include "window/modelling/BodiesFamily.h"
#include "window/modelling/DirectFamily.h"
#include "window/modelling/MeasureFamily.h"
#include "window/modelling/MoveFamily.h"
#include "window/part/ColoursFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/part/LayersFamily.h"
#include "window/part/NodesFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/part/TasksFamily.h"
#include "window/workbenches/CamFamily.h"
#include "window/workbenches/MediaStripFamily.h"
#include "window/workbenches/ResultVideoFamily.h"
#include "window/workbenches/ScanFamily.h"
#include "window/workbenches/StudyFamily.h"

// Both references are only bound here and nothing is called on either, so the constructor asks
// nothing of a window still being put together. Neither is owned, and both must outlive this
// object.
PartAnswers::PartAnswers(MainWindow& window, WindowAnswers& shared) : window(window), shared(shared) {}

// The two callbacks are taken by value and moved on, so they are spent after this line and nothing
// added below it may call them.
void PartAnswers::AskPartLoadRequest(const QJsonObject& request, int tries, bool tentative,
                                           std::function<void()> taken,
                                           std::function<void(bool, const QString&)> rolled) {
  window.handChain().AskPartLoadRequest(request, tries, tentative, std::move(taken), std::move(rolled));
}
bool PartAnswers::DeleteNode(QString& why) { return window.editMenu().DeleteNode(why); }
// The flag becomes the place proposed to the tasks family, true giving Feature and false NewBody.
// What the caller gets is the family's answer to that proposal, not the proposal itself.
KindFormPlace PartAnswers::SessionPlace(bool feature) const {
  return window.tasks().SessionPlace(feature ? KindFormPlace::Feature : KindFormPlace::NewBody);
}
bool PartAnswers::KindsReadFor(QString& reason, const std::function<void()>& then) {
  return window.tasks().KindsReadFor(reason, then);
}
void PartAnswers::OpenTaskForm(FeatureForm* form, const std::function<void(FeatureForm*)>& action,
                                     const QString& how) {
  window.tasks().OpenTaskForm(form, action, how);
}
Arrangement& PartAnswers::TheArrangement() { return window.arrangement; }
void PartAnswers::ShowNodeAt(const QString& address) { window.nodes().ShowNodeAt(address); }
// Hands back a copy of the function as it is now, so a later change to menuAsk does not reach a
// caller who kept it. An empty std::function throws when called, so a caller tests it first.
std::function<bool(const QString&, const QString&, QString&)> PartAnswers::TextAsk() const {
  return window.bar().menuAsk.text;
}
// The signal is the window's own, so listeners connect to the window and not to this class. Slots
// connected directly have run by the time this returns.
void PartAnswers::NoteParametersChanged() { emit window.ParametersChanged(); }
// Two families have to agree: pages says whether the drawing page is showing, and openers holds
// the sheet. The sheet is tested before its view is asked for, and null comes back when either is
// lacking.
SheetPlanView* PartAnswers::DrawingInFront() const {
  return window.pages().PageShowing(window.pages().drawingSheetPage) && window.openers().drawingSheet ? window.openers().drawingSheet->DrawingView() : nullptr;
}
QImage PartAnswers::AsDrawn() { return window.readouts().AsDrawn(); }
// Gives the faces only when they were worked out for exactly these bytes and no reason for failure
// is noted. A spec text that differs by a single space counts as another spec and gives null. The
// test for emptiness matters because an empty specText would otherwise equal a key that was never
// set.
const FacesByNode* PartAnswers::NodeFacesAnsweredFor(const QByteArray& specText) const {
  const PanelsFamily& panels = window.panels();
  if (panels.nodeFacesAnsweredFor.isEmpty() || specText != panels.nodeFacesAnsweredFor || !panels.nodeFacesWhy.isEmpty())
    return nullptr;
  // This points into the panels' own map, so it shows whatever the panels put there next. Use it
  // at once and ask again later rather than keeping it.
  return &panels.facesByNode;
}
// The window's own QPointer is handed out by reference, so assigning to it changes which session
// the window holds. It does not own the session, and turns null when the session is destroyed.
QPointer<EngineSession>& PartAnswers::PartSessionDoor() { return window.session; }
void PartAnswers::AskPartLoadOfFile(const QJsonObject& spec) { window.handChain().AskPartLoadOfFile(spec); }
// Goes straight to the hand chain with no callback, where AskPartLoad goes through shared.
// ReloadPartAsStep makes this same call, but sets the view flags first and passes a callback.
void PartAnswers::AskPartLoadHeld(const QJsonObject& spec) { window.handChain().AskPartLoad(spec, true, {}); }
void PartAnswers::HandStepsOn(EngineSession* from, EngineSession* to) { window.steps().HandStepsOn(from, to); }
void PartAnswers::AskPartLoadStep(const QString& file) {
  window.handChain().AskPartLoadStep(file);
}
// Only raises a flag and draws nothing. ReloadPartAsStep lowers the same flag, so a call made
// before it is lost.
void PartAnswers::FrameOnNextPreview() {
  window.handChain().frameOnPreview = true;
}
QString PartAnswers::HandExportedNow() const {
  return window.exporter().HandFileNow();
}
void PartAnswers::ExportForStudyWhenNeeded() { window.exporter().ExportForStudyWhenNeeded(); }
void PartAnswers::KeepPartSpec(const QJsonObject& spec) {
  // The spec is stored first because the study is handed nothing in the next call: whatever it
  // reads from the window must already be the new part.
  window.partSpec = spec;
  study().OfferThePartsMaterial();
}
void PartAnswers::KeepPreviewAnswer(const QJsonObject& answer) {
  window.panels().handPreviewAnswer = answer;
}
void PartAnswers::KeepSubshapes(const QList<PartSubshape>& subshapes, const QString& name) {
  // Read beside the list it replaces: a pick is kept only where it names the same thing.
  window.measure().KeepToThePart(subshapes);
  // The old list is gone from here on, so anything that compares old with new belongs above this
  // line. The name changes along with the list, so that the two describe the same part.
  window.subshapes = subshapes;
  window.partName = name;
}
// Both numbers come in one call, so a reader does not meet a new position beside an old total.
// They are stored as given, and the caller answers for at fitting within of.
void PartAnswers::KeepHandAt(int at, int of) {
  window.handAt = at;
  window.handOf = of;
}
bool PartAnswers::SpecEditorShowing() const {
  return window.pages().SpecEditorShowing();
}
void PartAnswers::NoteMachineItem() {
  window.voice().NoteMachineItem();
}
void PartAnswers::NoteEngineRow() {
  window.voice().NoteEngineRow();
}
void PartAnswers::FieldStillFits() {
  window.revisions().FieldStillFits();
}
void PartAnswers::AdoptBuiltStep() {
  window.revisions().AdoptBuiltStep();
}
void PartAnswers::NoteHandRevision() {
  window.revisions().NoteHandRevision();
}
void PartAnswers::LightFacesOfNode(const QString& address) { window.panels().LightFacesOfNode(address); }
// An empty path means there is no file to open, and EditNodeAt then stops with why as its reason.
// Otherwise it passes named on to EditSpecFile as the words for the history.
QString PartAnswers::SpecPathForSelection(QString& why, QString& named) const {
  return window.panels().SpecPathForSelection(why, named);
}
void PartAnswers::ShowRelationsSheet(bool show) { window.pages().ShowRelationsSheet(show); }
// SetPartField returns this result as its own. A carried spec is loaded whole this way, and the
// part.set request is then not sent.
bool PartAnswers::LoadCarriedSpec(const QJsonObject& spec, const QString& saying, QString& why) {
  return window.placing().LoadCarriedSpec(spec, saying, why);
}
bool PartAnswers::AssistShowing() const { return window.pages().AssistShowing(); }

// Asked by other rooms too; answered once in WindowAnswers.
QMainWindow& PartAnswers::Host() { return shared.Host(); }
void PartAnswers::SayEngine(const QString& text, bool warning) { shared.SayEngine(text, warning); }
void PartAnswers::SayRefused(const QString& what, const QString& reason) { shared.SayRefused(what, reason); }
void PartAnswers::ShowOnInfoLine(const QString& text) { shared.ShowOnInfoLine(text); }
void PartAnswers::RefreshStatus() { shared.RefreshStatus(); }
ViewportWidget* PartAnswers::Viewport() const { return shared.Viewport(); }
History* PartAnswers::TheHistory() const { return shared.TheHistory(); }
ToolRow* PartAnswers::TheToolRow() { return shared.TheToolRow(); }
ToolRow* PartAnswers::ToolRowMade() const { return shared.ToolRowMade(); }
// May be null, and a session that is there may no longer be alive; SetPartField tests both before
// asking anything of it.
EngineSession* PartAnswers::Session() const { return shared.Session(); }
// A live reference, not a copy: NodesFamily writes nodeAddress through it, and SetPartField
// empties spec through it before the engine is asked.
PartOnSession& PartAnswers::PartInHand() { return shared.PartInHand(); }
QString PartAnswers::OpenPath() const { return shared.OpenPath(); }
QString PartAnswers::ProjectRoot() const { return shared.ProjectRoot(); }
Project& PartAnswers::WorkingSet() { return shared.WorkingSet(); }
const QList<PartSubshape>& PartAnswers::Subshapes() const { return shared.Subshapes(); }
int PartAnswers::PickedEdge() const { return shared.PickedEdge(); }
void PartAnswers::NoteProjectLoaded() { shared.NoteProjectLoaded(); }
QString PartAnswers::WhereNewThingsGo() const { return shared.WhereNewThingsGo(); }
QTreeWidget* PartAnswers::ModelTree() const { return shared.ModelTree(); }
void PartAnswers::ShowStartPage(bool show) { shared.ShowStartPage(show); }
void PartAnswers::NoteToolRow() { shared.NoteToolRow(); }
SlmState* PartAnswers::Slm() const { return shared.Slm(); }
QString PartAnswers::CurrentWorkspace() const { return shared.CurrentWorkspace(); }
QString& PartAnswers::HandStepTitle() { return shared.HandStepTitle(); }
// Keeps one sentence for later, and a second call replaces the first. SetPartField calls it before
// it asks for the spec and the preview, so that the sentence is waiting when the drawing is done.
void PartAnswers::SayAfterPreview(const QString& sentence) { window.handChain().sayAfterPreview = sentence; }
void PartAnswers::AskPartLoad(const QJsonObject& spec) { shared.AskPartLoad(spec); }
bool PartAnswers::KeptProfileInHand() const { return shared.KeptProfileInHand(); }
bool PartAnswers::ExtrudeSketch(QString& reason, bool cut, const QString& first, const QString& second) {
  return shared.ExtrudeSketch(reason, cut, first, second);
}
TimelineFamily& PartAnswers::timeline() { return shared.timeline(); }
SketchFamily& PartAnswers::sketch() { return shared.sketch(); }
void PartAnswers::ShowSectionSheet(bool show) { shared.ShowSectionSheet(show); }
QDockWidget* PartAnswers::DetailsDock() const { return shared.DetailsDock(); }
void PartAnswers::MarkChanged() { shared.MarkChanged(); }
void PartAnswers::ShowHandInPanels() { shared.ShowHandInPanels(); }
void PartAnswers::LengthFromText(const QString& text, std::function<void(bool ok, double mm,
    const QString& sentence)> then) {
  shared.LengthFromText(text, then);
}
DocumentsFamily& PartAnswers::docs() { return shared.docs(); }
ToolbarFamily& PartAnswers::toolbar() { return shared.toolbar(); }
QLabel* PartAnswers::InfoLine() const { return shared.InfoLine(); }
bool PartAnswers::ExportBusy() const { return shared.ExportBusy(); }
QString PartAnswers::PickMarkNow() const { return shared.PickMarkNow(); }
StudyFamily& PartAnswers::study() { return shared.study(); }
bool PartAnswers::OnHomePage() const { return shared.OnHomePage(); }
// Speaks of the page alone; DrawingInFront also needs the sheet before it gives a view.
bool PartAnswers::DrawingShowing() const { return window.pages().DrawingSheetPageShowing(); }
bool PartAnswers::EditSpecFile(const QString& path, const QString& why, QString& reason) {
  return shared.EditSpecFile(path, why, reason);
}
void PartAnswers::TookHandAnswer(const QJsonObject& answer, bool stepped) { shared.TookHandAnswer(answer, stepped); }
void PartAnswers::TookHandRefusal(const QString& reason) { shared.TookHandRefusal(reason); }
QString PartAnswers::HandRefusal() const { return shared.HandRefusal(); }
void PartAnswers::ClearHandRefusal() { shared.ClearHandRefusal(); }
// SetPartField asks for the preview from inside this callback, so the spec it emptied is asked for
// again before the part is drawn.
void PartAnswers::AskPartSpec(const std::function<void()>& then) { shared.AskPartSpec(then); }
void PartAnswers::AskPartPreview(const std::function<void()>& then) { shared.AskPartPreview(then); }
void PartAnswers::ReloadPartAsStep(const QJsonObject& spec, std::function<void()> taken) {
  // Both flags are set before the load is asked for, so they already stand when its preview comes.
  // Lowering the first also cancels an earlier FrameOnNextPreview, which would pull against
  // keeping the view.
  window.handChain().frameOnPreview = false;
  window.handChain().keepViewOnPreview = true;
  window.handChain().AskPartLoad(spec, true, std::move(taken));
}
// May be null; EditNodeAt asks for it only after EditSpecFile and tests it before moving the
// cursor.
SpecEditor* PartAnswers::TheSpecEditor() const { return shared.TheSpecEditor(); }
void PartAnswers::NoteWhatIsOpen(const QString& path, const QString& whyNone) { shared.NoteWhatIsOpen(path, whyNone); }
ProjectFamily& PartAnswers::project() { return shared.project(); }
ColoursFamily& PartAnswers::colours() { return shared.colours(); }
void PartAnswers::PushUserStep(const QString& title, bool absorbsActs, std::function<bool(QString&)> undo,
    std::function<bool(QString&)> redo) {
  shared.PushUserStep(title, absorbsActs, undo, redo);
}
WindowEvents& PartAnswers::Events() { return shared.Events(); }
QTreeWidget* PartAnswers::PropertiesTree() const { return shared.PropertiesTree(); }
bool PartAnswers::StudySheetShowing() const { return shared.StudySheetShowing(); }
bool PartAnswers::ThermalSheetShowing() const { return shared.ThermalSheetShowing(); }
QString& PartAnswers::LastMessage() { return shared.LastMessage(); }
QString PartAnswers::StudyOutOfDateLine() { return window.study().OutOfDateLineNow(); }
void PartAnswers::NoteKernelRow() { shared.NoteKernelRow(); }
QTreeWidget* PartAnswers::Outliner() const { return shared.Outliner(); }
// Takes no address, so ShowNodeAt and EditNodeAt set nodeAddress before calling it.
void PartAnswers::ShowHandDetails() { shared.ShowHandDetails(); }
void PartAnswers::RefreshEditMenu() { shared.RefreshEditMenu(); }
QString PartAnswers::PartName() const { return shared.PartName(); }
// The measure family's picks decide this; the viewport is not asked.
bool PartAnswers::FaceLitForMeasure(int face) const { return window.measure().FaceOfAPick(face); }
QString PartAnswers::ActsOnDocumentInFront() const { return window.docs().ActsOnDocumentInFront(); }
// Decides the order in ShowNodeAt. When true, the faces are lit first and a node already in hand
// stops there; when false, the node is selected first and the Properties are always filled again.
bool PartAnswers::PropertiesShowFeature() const { return shared.PropertiesShowFeature(); }
QLabel* PartAnswers::KernelRow() const { return shared.KernelRow(); }
StepsFamily& PartAnswers::steps() { return shared.steps(); }
PartSessionFamily& PartAnswers::partSession() { return shared.partSession(); }
