// The answers several rooms ask for, each body once.

#include "window/WindowAnswers.h"
#include "window/WindowEvents.h"

#include "assist/AssistChatDock.h"
#include "assist/AssistPage.h"
#include "assist/SlmPlanSheet.h"
#include "common/SaveFileDialog.h"
#include "engine/Engine.h"
#include "scan/ScanFileDialog.h"
#include "engine/EngineSession.h"
#include "forms/SpecActions.h"
#include "help/FirstRunPage.h"
#include "media/MediaPanel.h"
#include "project/SpecEditor.h"
#include "projectfiles/Project.h"
#include "render/RenderPanel.h"
#include "sheets/DrawingSheetPage.h"
#include "sheets/ImportSheet.h"
#include "sheets/SectionView.h"
#include "studies/RecordDock.h"
#include "studies/StudyPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/MainWindowTabFront.h"
#include "window/assistant/AssistChatWindowAnswer.h"
#include "window/assistant/AssistFamily.h"
#include "window/assistant/GuideFamily.h"
#include "window/assistant/MacrosFamily.h"
#include "window/assistant/OffersFamily.h"
#include "window/assistant/PlanFamily.h"
#include "window/assistant/SlmHubFamily.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/chrome/ToolbarActs.h"
#include "window/chrome/ToolbarFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/docks/DocksFamily.h"
#include "window/docks/HomeFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/docks/PanelHelpFamily.h"
#include "window/docks/PanelsFamily.h"
#include "window/docks/PreferencesFamily.h"
#include "window/docks/SpecPageFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ExportFamily.h"
#include "window/documents/FirstRunFamily.h"
#include "window/documents/OpenNowFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/documents/RecordOpenersFamily.h"
#include "window/documents/RevisionsFamily.h"
#include "window/documents/SamplesFamily.h"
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
#include "window/part/NodesFamily.h"
#include "window/part/PartCommandsFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/part/SelectionFamily.h"
#include "window/part/StepsFamily.h"
#include "window/part/SubjectFamily.h"
#include "window/part/TasksFamily.h"
#include "window/part/TimelineFamily.h"
#include "window/taskmenus/AnalysisMenuFamily.h"
#include "window/taskmenus/PartMenuFamily.h"
#include "window/workbenches/AnswersFamily.h"
#include "window/workbenches/CamFamily.h"
#include "window/workbenches/MediaStripFamily.h"
#include "window/workbenches/RenderFamily.h"
#include "window/workbenches/ResultPanelFamily.h"
#include "window/workbenches/ResultVideoFamily.h"
#include "window/workbenches/RunsFamily.h"
#include "window/workbenches/ScanFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>

#include <memory>

// The window is held by reference and must outlive this object. Nothing is copied out of it here:
// the methods below reach through the reference when they are called, so an answer reflects the
// window at that moment.
WindowAnswers::WindowAnswers(MainWindow& window, WindowEvents& events) : window(window), events(events) {}

QMainWindow& WindowAnswers::Host() { return window; }
void WindowAnswers::SayEngine(const QString& text, bool warning) { window.SayEngine(text, warning); }
void WindowAnswers::SayRefused(const QString& what, const QString& reason) { window.SayRefused(what, reason); }
void WindowAnswers::ShowOnInfoLine(const QString& text) { window.ShowOnInfoLine(text); }
void WindowAnswers::RefreshStatus() { window.RefreshStatus(); }
ViewportWidget* WindowAnswers::Viewport() const { return window.viewport; }
Workspaces* WindowAnswers::TheWorkspaces() const { return window.workspacesSide().workspaces; }
CentreStack* WindowAnswers::Centre() const { return window.centreStack; }
History* WindowAnswers::TheHistory() const { return window.history; }
ModelHand* WindowAnswers::Hand() const { return window.hand; }
// Goes through the holder's Get(), and so is not const. Code that only wants to look at the row
// has ToolRowMade and ToolRowReached instead, which are const and ask the holder's Made() and
// Reached().
ToolRow* WindowAnswers::TheToolRow() { return window.toolRows().toolRow.Get(); }
ToolRow* WindowAnswers::ToolRowMade() const { return window.toolRows().toolRow.Made(); }
// The service is moved into the tool row family's own table and nothing of it stays here. It may
// be called long after this returns, so it must not capture locals of the caller by reference.
void WindowAnswers::AddToolRowService(const QString& name, ToolRowService service) {
  window.toolRows().toolRowServices.insert(name, std::move(service));
}
// A locator set on the window takes precedence, and its answer is returned as it is, even when
// empty; Engine::Locate is asked only when no locator is set.
QString WindowAnswers::EnginePath() const {
  return window.locateEngine ? window.locateEngine() : Engine::Locate();
}
EngineSession* WindowAnswers::Session() const { return window.session; }
PartOnSession& WindowAnswers::PartInHand() { return window.partInHand; }
// A reference to the window's own object and not a snapshot. When the window takes another spec
// the caller sees that one through the same reference, so copy it if the present state has to be
// kept.
const QJsonObject& WindowAnswers::PartSpec() const { return window.partSpec; }
QString WindowAnswers::OpenPath() const { return window.openPath; }
QString WindowAnswers::ProjectRoot() const { return window.projectRoot; }
// Hands out the project family's own working set for writing. A change made through this reference
// does not call MarkChanged; that is a separate step for the caller.
Project& WindowAnswers::WorkingSet() { return window.project().workingSet; }
const QList<PartSubshape>& WindowAnswers::Subshapes() const { return window.subshapes; }
// The picked edge lives in the selection family, while the picked vertex is a field of the window
// itself. Clearing one therefore does not clear the other.
int WindowAnswers::PickedEdge() const {
  return window.selection().pickedEdge;
}
CadCamSheet* WindowAnswers::TheCadCamSheet() { return window.pages().cadCamSheet.Get(); }
bool WindowAnswers::ReopeningItems() const { return window.bar().reopeningItems; }
// Ten texts of the same type in a row: the compiler cannot notice two that are swapped, so check a
// call against this order. They are passed on unchanged and in the same order to the project
// family.
void WindowAnswers::RememberProduced(const QString& name, const QString& kind, const QString& path,
                                         const QString& spec, const QString& record, const QString& solid,
                                         const QString& producedBy, const QString& engine, const QString& wrote,
                                         const QString& whyKept) {
  window.project().RememberProduced(name, kind, path, spec, record, solid, producedBy, engine, wrote, whyKept);
}
void WindowAnswers::NoteProjectLoaded() { emit window.ProjectLoaded(); }
QString WindowAnswers::WhereNewThingsGo() const { return window.answers().WhereNewThingsGo(); }
QTreeWidget* WindowAnswers::ModelTree() const { return window.ModelTree(); }
bool WindowAnswers::BeginDocument(const QString& kind, const QString& name, const QString& path, QString& why) {
  return window.docs().BeginDocument(kind, name, path, why);
}
void WindowAnswers::ShowStartPage(bool show) { window.pages().ShowStartPage(show); }
// Does more than its name says: after the home chrome it also tells the workspaces side about the
// document on the bar. A caller that needs only one of the two has to go to that family directly.
void WindowAnswers::NoteHomeChrome() {
  window.home().NoteHomeChrome();
  // A scan brought in comes forward on the view's page, which the bar was already on.
  window.workspacesSide().NoteDocumentOnBar();
}
void WindowAnswers::NoteToolRow() { window.toolRows().NoteToolRow(); }
// Returns the chosen path, or an empty text when the user cancels. When the window carries an ask
// function of its own, that function answers instead of a dialog, and the accept wording is not
// passed to it.
QString WindowAnswers::AskOpenFileName(const QString& title, const QString& start, const QString& filter,
                                       const QString& accept) {
  if (window.bar().menuAsk.open) return window.bar().menuAsk.open(title, start, filter);
  // The static Qt call offers no way to rename its accept button, so a dialog object is built only
  // when a caller brings its own wording.
  if (accept.isEmpty()) return QFileDialog::getOpenFileName(&window, title, start, filter);
  QFileDialog dialog(&window, title, start, filter);
  dialog.setObjectName(QStringLiteral("ChooseFileDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setLabelText(QFileDialog::Accept, accept);
  // Both tests are needed before constFirst, which must not be called on an empty list.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().constFirst();
}
// The filter here is for the window's own ask function only. The scan dialog is made by
// NewScanFileDialog, which receives no filter from this place, so a new scan format has to be
// considered in both.
QString WindowAnswers::AskScanFileName(const QString& title, const QString& start) {
  if (window.bar().menuAsk.open) return window.bar().menuAsk.open(title, start, QStringLiteral("Scans (*.stl *.obj *.ply)"));
  // The dialog has the window as its parent, which would keep it until the window goes. Owning it
  // here deletes it on each way out, and a deleted child removes itself from its parent, so it is
  // not deleted twice.
  const std::unique_ptr<QFileDialog> dialog(NewScanFileDialog(&window, title, start));
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return QString();
  return dialog->selectedFiles().constFirst();
}
SlmState* WindowAnswers::Slm() const { return window.slm; }
QDockWidget* WindowAnswers::SlmDock() const { return window.slmDock; }
QString WindowAnswers::CurrentWorkspace() const { return window.workspacesSide().CurrentWorkspace(); }
// A writable reference to the steps family's title: assigning to it changes the title that family
// holds, with no further notice sent from here.
QString& WindowAnswers::HandStepTitle() {
  return window.steps().handStepTitle;
}
void WindowAnswers::AskPartLoad(const QJsonObject& spec) {
  window.handChain().AskPartLoad(spec);
}
bool WindowAnswers::KeptProfileInHand() const { return window.bodies().KeptProfileInHand(); }
bool WindowAnswers::ExtrudeSketch(QString& reason, bool cut, const QString& first, const QString& second) {
  return window.bodies().ExtrudeSketch(reason, cut, first, second);
}
TimelineFamily& WindowAnswers::timeline() { return window.timeline(); }
SketchFamily& WindowAnswers::sketch() { return window.sketch(); }
void WindowAnswers::ShowSectionSheet(bool show) { window.pages().ShowSectionSheet(show); }
QDockWidget* WindowAnswers::DetailsDock() const { return window.detailsDock; }
// Takes the item's text, whereas Command takes an id. Code that asks by text depends on the
// wording, so look for such callers before rewording a menu entry.
QAction* WindowAnswers::MenuItem(const QString& text) const { return window.MenuItem(text); }
bool WindowAnswers::OpenDimensionBox(const QString& kind, QString& why) { return window.dimensionBoxes().OpenDimensionBox(kind, why); }
void WindowAnswers::MarkChanged() { window.project().MarkChanged(); }
int WindowAnswers::PickedVertex() const { return window.pickedVertex; }
void WindowAnswers::ShowHandInPanels() { window.panels().ShowHandInPanels(); }
// The length arrives through then and not as a return value, so a caller must not count on having
// it when this returns. Continue the work inside then, and test its ok before using the number.
void WindowAnswers::LengthFromText(const QString& text,
                                       std::function<void(bool ok, double mm, const QString& sentence)> then) {
  window.direct().LengthFromText(text, std::move(then));
}
// Returns a copy of the ask function, which may be empty. Test it before calling, as
// AskOpenFileName does with its own: calling an empty std::function throws std::bad_function_call.
// Unlike the file questions, this one has no dialog to fall back on here.
std::function<bool(const QString& title, const QString& label, const QStringList& items, QString& chosen)>
WindowAnswers::AskItem() const {
  return window.bar().menuAsk.item;
}
std::function<bool(const QString& title, const QString& label, QString& typed)> WindowAnswers::AskText() const {
  return window.bar().menuAsk.text;
}
DocumentsFamily& WindowAnswers::docs() { return window.docs(); }
RecordDoorList& WindowAnswers::PageDoors() { return window.doors; }
ToolbarFamily& WindowAnswers::toolbar() { return window.toolbar(); }
QLabel* WindowAnswers::InfoLine() const { return window.voice().infoLine; }
bool WindowAnswers::ToolRowReached() const { return window.toolRows().toolRow.Reached(); }
QWidget* WindowAnswers::MoveForm() const { return window.placing().moveForm.data(); }
bool WindowAnswers::ExportBusy() const { return window.exporter().exportBusy; }
// The path of the STEP file is delivered to then, and nothing is returned. ExportBusy can be asked
// beforehand, but this method does not test it.
void WindowAnswers::ExportHandPart(std::function<void(const QString& stepPath)> then) {
  window.exporter().ExportHandPart(std::move(then));
}
// The same export as ExportHandPart, told apart only by the ForUse mark. Keep the two in step when
// the export's arguments change.
void WindowAnswers::ExportHandPartForUse(std::function<void(const QString& stepPath)> then) {
  window.exporter().ExportHandPart(std::move(then), ExportFamily::Asked::ForUse);
}
bool WindowAnswers::SetPartField(const QString& field, const QString& value, QString& reason) {
  return window.nodes().SetPartField(field, value, reason);
}
// Called on the class and not on the window's hand chain, so the bytes are made from the spec
// passed in, whatever part is in hand.
QByteArray WindowAnswers::SpecBytes(const QJsonObject& spec) const {
  return HandChainFamily::SpecBytes(spec);
}
QString WindowAnswers::PickMarkNow() const {
  return window.selection().PickMarkNow();
}
// The shown field and its column are two separate fields of the window, both handed out for
// writing. Replacing the record leaves the column as it was, so a caller that changes the record
// must also see that the column still fits it.
FieldRecord& WindowAnswers::ShownField() { return window.fieldRecord; }
int& WindowAnswers::ShownFieldColumn() { return window.fieldColumnShown; }
// Only stores the number, in MPa. Nothing is redrawn or recalculated from here.
void WindowAnswers::SetProbeYield(double mpa) { window.probeYieldMPa = mpa; }
QString WindowAnswers::RevisionSaid(const QString& stepSha256) const {
  return window.revisions().RevisionSaid(stepSha256);
}
RecordDock* WindowAnswers::ResultsDock() const { return window.resultsDock; }
ResultPanel* WindowAnswers::TheResultPanel() { return window.resultPanels().resultPanel.Get(); }
void WindowAnswers::ShowResultPanel(bool raise) { window.pages().ShowResultPanel(raise); }
// One flag chooses between two docks: true gives the thermal dock, false the study dock.
// StudyPanelOf takes the flag in the same sense, so pass the same value to both to get a matching
// dock and panel.
QDockWidget* WindowAnswers::StudyDock(bool thermal) const {
  return thermal ? window.thermalDock : window.studyDock;
}
QWidget* WindowAnswers::StudyPanelOf(bool thermal) const { return window.analysisMenu().StudyPanelOf(thermal); }
QList<QDockWidget*> WindowAnswers::Panels() const { return window.readouts().Panels(); }
void WindowAnswers::ShowMaterialsSheet(bool show) { window.pages().ShowMaterialsSheet(show); }
QVBoxLayout* WindowAnswers::CentreLayout() const { return window.centreLayout; }
bool WindowAnswers::NobodyHere() const { return window.nobodyHere; }
StudyFamily& WindowAnswers::study() { return window.study(); }
void WindowAnswers::SetWorkspace(const QString& name) { window.workspacesSide().SetWorkspace(name); }
void WindowAnswers::LoadProject(const QString& folder) { window.projectLife().LoadProject(folder); }
void WindowAnswers::BuildPart(const QString& specPath) { window.runs().BuildPart(specPath); }
// Returns nothing about the outcome. AssemblyRunning asks whether the run object is alive, which
// tells that a run is under way but not how an earlier one ended.
void WindowAnswers::Assemble(const QString& specPath, bool rig) { window.runs().Assemble(specPath, rig); }
bool WindowAnswers::AssemblyRunning() const { return window.runs().assemblyRun.Alive(); }
bool WindowAnswers::OpenRecordFileByKind(const QString& path, QString& why) {
  return window.openers().OpenRecordFileByKind(path, why);
}
void WindowAnswers::OpenSettingsWindow(const QString& section, const QString& find) {
  window.preferences().OpenSettingsWindow(section, find);
}
AssistPage* WindowAnswers::TheAssistPage() const { return window.projectLife().TheAssistPage(); }
bool WindowAnswers::OnHomePage() const { return window.pages().OnHomePage(); }
bool WindowAnswers::HomeProjectOpen(const QString& what) { return window.home().HomeProjectOpen(what); }
QString WindowAnswers::NextPartName() const { return window.partSession().NextPartName(); }
void WindowAnswers::OpenEmptySession(const QString& folder, const QString& name) {
  window.partSession().OpenEmptySession(folder, name);
}
void WindowAnswers::OpenEmptySessionOf(const QString& folder, const QString& name, const QString& specFile,
                                       const QStringList& sketchFiles) {
  window.partSession().OpenEmptySessionOf(folder, name, specFile, sketchFiles);
}
QMenu* WindowAnswers::MenuNamed(const QString& title) const { return window.readouts().MenuNamed(title); }
QString WindowAnswers::EscapeNearest() { return window.panelHelp().EscapeNearest(); }
SamplesFamily& WindowAnswers::samples() { return window.samples(); }
OffersFamily& WindowAnswers::offers() { return window.offers(); }
// The answer comes through then, which is moved into the hand chain. Whatever it captures has to
// be alive when the answer comes, so hold widgets by QPointer rather than by plain pointer.
void WindowAnswers::AskHandEdit(const QJsonObject& request,
                                    std::function<void(const QJsonObject& answer)> then) {
  window.handChain().AskHandEdit(request, std::move(then));
}
void WindowAnswers::AskPartAdd(const QJsonObject& node) { window.bodies().AskPartAdd(node); }
void WindowAnswers::ForgetEdgePick() {
  window.measure().ForgetEdgePick();
}
void WindowAnswers::LeaveSlmHub() { window.slmHub().LeaveSlmHub(); }
MacroRecorder* WindowAnswers::Recorder() const { return window.macroRecorder; }
void WindowAnswers::ShowPage(CentrePage& page, bool show, bool leaveHub) { window.pages().ShowPage(page, show, leaveHub); }
void WindowAnswers::NoteSubjectNow() { window.subject().NoteSubjectNow(); }
bool WindowAnswers::EditSpecFile(const QString& path, const QString& why, QString& reason) {
  return window.openNow().EditSpecFile(path, why, reason);
}
namespace {

// The spec file of the part the project lists the sketch with, when it is on disk; empty
// when the project lists the sketch with no part.
QString WindowAnswersPartOfSketch(const Project& set, const QString& sketch) {
  const QString wanted = QDir::cleanPath(QFileInfo(sketch).absoluteFilePath());
  for (const ProjectItem& item : set.items) {
    if (item.kind != QLatin1String("part") || item.spec.isEmpty()) continue;
    const QString spec = set.Resolve(item.spec);
    // A part whose spec is gone from disk is passed over, so a later part that lists the same
    // sketch can still be found. If none is left, the result is empty, just as for a sketch no
    // part lists.
    if (spec.isEmpty() || !QFileInfo(spec).isFile()) continue;
    for (const Used& use : item.uses) {
      const QString used = set.Resolve(use.path);
      if (!used.isEmpty() && QDir::cleanPath(QFileInfo(used).absoluteFilePath()) == wanted) return spec;
    }
  }
  return QString();
}

// Two empty paths do not count as the same file. That matters when the part in front has no spec
// file: it then matches no listed part, and the sketch's own part is opened.
bool WindowAnswersSameFile(const QString& a, const QString& b) {
  return !a.isEmpty() && !b.isEmpty() &&
         QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

}  // namespace

// Settles which part must be in front before the sketch opens. A tab that holds the part is
// brought forward first; then the part in front is tested, and after that the project's list.
// Example: /p/s.json is listed with /p/b.json while a.json is in front, so b.json is opened and
// the sketch follows. Returning false means the sketch was not opened.
bool WindowAnswers::OpenSketchOnItsPart(const QString& path, QString& why) {
  // A sketch of a part open behind another tab is edited on that part's tab.
  if (!window.docs().BringForwardThePartOfSketch(path, why)) return false;
  const QFileInfo sketch(path);
  const PartOnSession& front = window.partInHand;
  // Both halves are needed. The folder test keeps out a sketch of the same name elsewhere:
  // /q/s.json is not /p/s.json. The list test keeps out a file that merely lies in the part's
  // folder; that one is looked up in the project instead.
  const bool inFront = WindowAnswersSameFile(QDir(front.folder).filePath(sketch.fileName()), path) &&
                       front.sketches.contains(sketch.fileName());
  // The project is searched only when the part in front does not already hold the sketch. An empty
  // result skips the switch below, and the sketch opens with whatever part is in front.
  const QString part = inFront ? QString() : WindowAnswersPartOfSketch(window.project().workingSet, path);
  // A sketch saved with a part that no tab holds is that part's, never the one in front:
  // its part opens in a tab of its own first.
  if (!part.isEmpty() && !WindowAnswersSameFile(front.specFile, part)) {
    window.partSession().HandmakePart(part);
    // No result of HandmakePart is used here, so success is read from the part now in hand.
    // Without this test, a part that failed to open would leave the sketch to be opened on the
    // previous one.
    if (!WindowAnswersSameFile(window.partInHand.specFile, part)) {
      why = QStringLiteral("%1 is a sketch of %2, which did not open, so the sketch was not opened on another part")
                .arg(sketch.fileName(), QFileInfo(part).fileName());
      return false;
    }
  }
  return window.sketch().OpenSketchFile(path, why);
}

// Follows the same rule as AskOpenFileName: the window's own ask function answers when it is set,
// otherwise the save dialog does.
QString WindowAnswers::AskSaveFile(const QString& title, const QString& start, const QString& filter) {
  if (window.bar().menuAsk.save) return window.bar().menuAsk.save(title, start, filter);
  return AskSaveFileName(&window, title, start, filter);
}
void WindowAnswers::TookHandAnswer(const QJsonObject& answer, bool stepped) {
  window.handChain().TookHandAnswer(answer, stepped);
}
void WindowAnswers::TookHandRefusal(const QString& reason) {
  window.handChain().TookHandRefusal(reason);
}
// Gives a copy, so a text taken before ClearHandRefusal keeps its wording. An empty text means no
// refusal is held.
QString WindowAnswers::HandRefusal() const {
  return window.handChain().handRefusal;
}
void WindowAnswers::ClearHandRefusal() {
  window.handChain().handRefusal.clear();
}
void WindowAnswers::AskPartSpec(const std::function<void()>& then) {
  window.handChain().AskPartSpec(then);
}
void WindowAnswers::AskPartPreview(const std::function<void()>& then) {
  window.handChain().AskPartPreview(then);
}
QWidget* WindowAnswers::CentreColumn() const { return window.centreColumn; }
CentrePage& WindowAnswers::AssistCentrePage() { return window.pages().assistPage; }
QWidget* WindowAnswers::AssistPageHolder() const { return window.AssistPageNow(); }
AssistFamily& WindowAnswers::assistSide() { return window.assistSide(); }
SpecEditor* WindowAnswers::TheSpecEditor() const { return window.specPage().specEditor; }
void WindowAnswers::ShowSpecEditor(bool show) { window.pages().ShowSpecEditor(show); }
void WindowAnswers::ShowBuildInPanels(const QJsonObject& record, const QString& mesh, const QJsonObject& spec) {
  window.answers().ShowBuildInPanels(record, mesh, spec);
}
void WindowAnswers::NoteWhatIsOpen(const QString& path, const QString& whyNone) {
  window.openNow().NoteWhatIsOpen(path, whyNone);
}
ProjectFamily& WindowAnswers::project() { return window.project(); }
MacrosFamily& WindowAnswers::macros() { return window.macros(); }
TasksFamily& WindowAnswers::tasks() { return window.tasks(); }
ColoursFamily& WindowAnswers::colours() { return window.colours(); }
// Both functions are moved into the steps family and are meant to run after this call has
// returned. Capture values, or pointers that can tell when their object is gone, and no locals by
// reference.
void WindowAnswers::PushUserStep(const QString& title, bool absorbsActs, std::function<bool(QString&)> undo,
                                     std::function<bool(QString&)> redo) {
  window.steps().PushUserStep(title, absorbsActs, std::move(undo), std::move(redo));
}
// Gives back the object handed to the constructor; it is not looked up through the window like the
// other answers.
WindowEvents& WindowAnswers::Events() { return events; }
QString WindowAnswers::HandSpecFile() const { return window.runs().HandSpecFile(); }
void WindowAnswers::HandmakePart(const QString& path) { window.partSession().HandmakePart(path); }
QTreeWidget* WindowAnswers::PropertiesTree() const { return window.PropertiesTree(); }
void WindowAnswers::ShowPartInPanels(const QString& name) { window.openNow().ShowPartInPanels(name); }
bool WindowAnswers::StudySheetShowing() const { return window.pages().StudySheetShowing(); }
bool WindowAnswers::ThermalSheetShowing() const { return window.pages().ThermalSheetShowing(); }
QString& WindowAnswers::LastMessage() { return window.lastMessage; }
void WindowAnswers::NoteKernelRow() {
  window.handChain().NoteKernelRow();
}
QTreeWidget* WindowAnswers::Outliner() const { return window.outliner; }
QAction* WindowAnswers::Command(const QString& id) const { return window.Command(id); }
CamFamily& WindowAnswers::cam() { return window.cam(); }
void WindowAnswers::NoteDetailsHead() { window.answers().NoteDetailsHead(); }
bool WindowAnswers::SetRoundingRadius(const QString& text, QString& reason) {
  return window.SetRoundingRadius(text, reason);
}
// Stores the index that PickedVertex reads back and does nothing else: no panel or viewport is
// told from here, so a caller that wants the change shown must ask for that itself.
void WindowAnswers::SetPickedVertex(int vertex) {
  window.pickedVertex = vertex;
}
void WindowAnswers::ShowHandDetails() {
  window.panels().ShowHandDetails();
}
SelectionFamily& WindowAnswers::selection() {
  return window.selection();
}
MeasureFamily& WindowAnswers::measure() {
  return window.measure();
}
void WindowAnswers::RefreshEditMenu() {
  window.bar().RefreshEditMenu();
}
QString WindowAnswers::PartName() const {
  return window.partName;
}
bool WindowAnswers::PropertiesShowFeature() const { return window.readouts().PropertiesShowFeature(); }
MediaPanel* WindowAnswers::TheMediaPanel() { return window.docks().mediaPanel.Get(); }
MediaStripFamily& WindowAnswers::strip() { return window.strip(); }
bool WindowAnswers::SessionForNewBody(QString& why) { return window.partSession().SessionForNewBody(why); }
QListWidget* WindowAnswers::ContentList() const { return window.contentList; }
MoveFamily& WindowAnswers::placing() { return window.placing(); }
void WindowAnswers::RunRig(const QString& specPath, bool local) { window.runs().RunRig(specPath, local); }
// Uses the voice family's static function, so the result does not depend on what the info line
// shows at the moment.
QString WindowAnswers::Ellipsised(const QString& text, int limit) const {
  return VoiceFamily::Ellipsised(text, limit);
}
QTreeWidget* WindowAnswers::DetailsTree() const { return window.details; }
QString WindowAnswers::SelectionNamed() const { return window.selection().SelectionNamed(); }
QLabel* WindowAnswers::KernelRow() const { return window.voice().kernelRow; }
QAction* WindowAnswers::StandardPartAction() const { return window.partMenu().standardPartAction; }
SketchPanel* WindowAnswers::MenusSketchPanel() { return window.bar().MenusSketchPanel(); }
bool WindowAnswers::RegionArmed() const { return window.selection().regionArmed; }
// Returns nothing about whether the arming took effect; RegionArmed reads the selection family's
// own flag. ArmMeasure and MeasureOn form the same kind of pair in the measure family.
void WindowAnswers::ArmRegion(bool on) { window.selection().ArmRegion(on); }
bool WindowAnswers::MeasureOn() const { return window.measure().measureOn; }
void WindowAnswers::ArmMeasure(bool on) { window.measure().ArmMeasure(on); }
bool WindowAnswers::EndMeasurement() { return window.measure().EndMeasurement(); }
AnswersFamily& WindowAnswers::answers() { return window.answers(); }
MenuBook& WindowAnswers::menus() { return window.menus(); }
QAction* WindowAnswers::MenuStrip(QMenu* menu, const QString& label, const QString& id, const QString& buttonId) {
  return window.bar().MenuStrip(menu, label, id, buttonId);
}
// Goes to the family that keeps the services added with AddToolRowService. By the contract of
// ToolRowService, true means done, and otherwise why holds one reason, so look at why only after
// false.
bool WindowAnswers::CallService(const QString& name, const QStringList& args, QString& why) {
  return window.toolRows().CallService(name, args, why);
}
PartCommandsFamily& WindowAnswers::partCommands() { return window.partCommands(); }
QString WindowAnswers::OpenPathWhy() const { return window.openPathWhy; }
void WindowAnswers::NewJointDialog() { window.bodies().NewJointDialog(); }
AnalysisMenuFamily& WindowAnswers::analysisMenu() { return window.analysisMenu(); }
RenderFamily& WindowAnswers::render() { return window.render(); }
SlmHubFamily& WindowAnswers::slmHub() { return window.slmHub(); }
void WindowAnswers::NewEmptyPart() { window.NewEmptyPart(); }
void WindowAnswers::OpenProjectDialog() { window.projectLife().OpenProjectDialog(); }
FileMenuFamily& WindowAnswers::fileMenus() { return window.fileMenus(); }
void WindowAnswers::NoteNavigation() { window.NoteNavigation(); }
StepsFamily& WindowAnswers::steps() {
  return window.steps();
}
PartSessionFamily& WindowAnswers::partSession() {
  return window.partSession();
}
RunsFamily& WindowAnswers::runs() { return window.runs(); }
void WindowAnswers::SayOfPage(const QString& text, QWidget* page) { window.voice().SayOfPage(text, page); }

void WindowAnswers::NameOnInfoLine(const QString& sentence, const QStringList& names) {
  window.voice().NameOnInfoLine(sentence, names);
}
ExportFamily& WindowAnswers::exporter() { return window.exporter(); }
ProjectLifeFamily& WindowAnswers::projectLife() { return window.projectLife(); }
// The container's size is wider than int, and the cast makes the narrowing explicit.
int WindowAnswers::DocumentCount() const { return static_cast<int>(window.docs().documents.size()); }
// Const here covers only this object and not the window behind the reference. A const method such
// as this one can still reach a family that changes the project, so do not read const as a promise
// that the window stays as it was.
QString WindowAnswers::NewUntitledProject(QString& why) const { return window.partSession().NewUntitledProject(why); }
PagesFamily& WindowAnswers::pages() { return window.pages(); }
// Passes only the folder to a free function and nothing of the window, so the folder need not be
// the open project.
bool WindowAnswers::FolderIsASample(const QString& folder) const { return OffersFolderIsASample(folder); }
