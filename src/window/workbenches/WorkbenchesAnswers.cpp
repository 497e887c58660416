// The window answering the families of this room.

#include "window/workbenches/WorkbenchesAnswers.h"
#include "window/WindowAnswers.h"

#include "assist/AssistChatDock.h"
#include "assist/AssistPage.h"
#include "engine/Engine.h"
#include "forms/SpecActions.h"
#include "goals/PlanDock.h"
#include "help/FirstRunPage.h"
#include "sheets/ImportSheet.h"
#include "sheets/SectionView.h"
#include "studies/PosePlayer.h"
#include "studies/StudyPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/MainWindowTabFront.h"
#include "window/HeldPartFacts.h"
#include "window/SheetEdgeLight.h"
#include "window/assistant/AssistChatWindowAnswer.h"
#include "window/assistant/AssistFamily.h"
#include "window/assistant/GuideFamily.h"
#include "window/assistant/PlanFamily.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/chrome/ToolbarActs.h"
#include "window/chrome/VoiceFamily.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/docks/DocksFamily.h"
#include "window/docks/HomeFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/docks/PanelHelpFamily.h"
#include "window/docks/PanelsFamily.h"
#include "window/docks/SpecPageFamily.h"
#include "window/part/StepsFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/FirstRunFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/documents/RecordOpenersFamily.h"
#include "window/documents/SamplesFamily.h"
#include "window/menus/FileMenuFamily.h"
#include "window/menus/MenuBarFamily.h"
#include "window/menus/MenuBook.h"
#include "window/menus/ViewMenuFamily.h"
#include "window/modelling/BodiesFamily.h"
#include "window/modelling/DimensionBoxFamily.h"
#include "window/modelling/MeasureFamily.h"
#include "window/modelling/MeasureWords.h"
#include "window/modelling/MoveFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/modelling/ToolHubFamily.h"
#include "window/part/ColoursFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/part/LayersFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/part/TasksFamily.h"
#include "window/taskmenus/AnalysisMenuFamily.h"
#include "window/taskmenus/PartMenuFamily.h"
#include "window/taskmenus/SurfaceMenuFamily.h"
#include "window/workbenches/AnswersFamily.h"
#include "window/workbenches/CamFamily.h"
#include "window/workbenches/MediaStripFamily.h"
#include "window/workbenches/RenderFamily.h"
#include "window/workbenches/ResultPanelFamily.h"
#include "window/workbenches/ResultVideoFamily.h"
#include "window/workbenches/RunsFamily.h"
#include "window/workbenches/ScanFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDockWidget>
#include <QFileInfo>
#include <QUrl>

// Only binds the two references and asks nothing of either. The families are looked up through
// window again in each call, so nothing found here can go stale between calls. Neither object is
// owned, and both have to outlive this one.
WorkbenchesAnswers::WorkbenchesAnswers(MainWindow& window, WindowAnswers& shared) : window(window), shared(shared) {}

QDockWidget* WorkbenchesAnswers::PlanDockWidget() const { return window.plans().planDock; }
int WorkbenchesAnswers::RightColumnWithinShare() const { return window.docks().RightColumnWithinShare(); }
// With no document in front the answer is a null string, which equals no kind name. A caller can
// therefore compare it with "scan" straight away, as ImportsAsScan does, without first asking
// whether a document is there.
QString WorkbenchesAnswers::DocumentInFrontKind() const {
  const OpenDocument* front = window.docs().DocumentInFront();
  return front ? front->kind : QString();
}
QString WorkbenchesAnswers::DocumentInFrontTitle() const {
  const OpenDocument* front = window.docs().DocumentInFront();
  return front ? front->TabName() : QString();
}
// The array goes by reference, so its length of three is part of the type and HeldPartSize can
// fill it in place. The returned bool is that function's own answer.
bool WorkbenchesAnswers::PartSizeOf(const QString& part, double (&sizeMm)[3]) const {
  return HeldPartSize(window, part, sizeMm);
}
bool WorkbenchesAnswers::PartChangedSince(const QString& part) const { return HeldPartChanged(window, part); }
QString WorkbenchesAnswers::MaterialOfPart(const QString& part) const { return HeldPartMaterial(window, part); }
// True means that nothing stood in the way, not that the part is in front: it is also the answer
// for an empty path and for a part no tab holds. Only SwitchToDocument can make it false, and why
// is handed on to that call alone.
bool WorkbenchesAnswers::BringPartTabForward(const QString& part, QString& why) {
  DocumentsFamily& docs = window.docs();
  const int front = docs.CurrentDocument();
  // Tabs are numbered from 1 and the list from 0, hence i + 1 on both uses: a part held at index 2
  // is reached with SwitchToDocument(3, why). The tab in front is passed over, so no switch is
  // made to where the person already is. The test for an empty part stands in the loop condition
  // so that it can't match a tab whose whatIsOpen is empty too.
  for (int i = 0; !part.isEmpty() && i < docs.documents.size(); ++i)
    if (i + 1 != front && docs.documents.at(i).whatIsOpen == part) return docs.SwitchToDocument(i + 1, why);
  return true;
}
// Gives the document's id, not its place in the tab row, and 0 when no document is in front. Don't
// pass it to SwitchToDocument or CloseDocument, which are called here with places counted from 1.
int WorkbenchesAnswers::DocumentInFrontId() const {
  const OpenDocument* front = window.docs().DocumentInFront();
  return front ? front->id : 0;
}
void WorkbenchesAnswers::DocumentBusy(int id, bool busy, const QString& what) {
  window.docs().DocumentBusy(id, busy, what);
}
void WorkbenchesAnswers::NoteResultStrip() { window.toolRows().NoteResultStrip(); }
// The text is stored in lastMessage first and the line is then shown from the stored string, so
// the two agree. ShowOnInfoLine below only hands its text on and stores nothing itself.
void WorkbenchesAnswers::KeepOnInfoLine(const QString& text) {
  window.lastMessage = text;
  window.ShowOnInfoLine(window.lastMessage);
}
void WorkbenchesAnswers::ShowViewportPage() { window.pages().ShowViewportPage(); }
// Writes the parked column straight into the workspaces family. FieldPutAwayColumn asks the same
// family through its method instead of reading the field, so any rule about what counts as parked
// stays there.
void WorkbenchesAnswers::PutTheFieldAway(int column) { window.workspacesSide().parkedFieldColumn = column; }
int WorkbenchesAnswers::FieldPutAwayColumn() const { return window.workspacesSide().FieldPutAwayColumn(); }
void WorkbenchesAnswers::NoteStudyAnswer(const QString& recordPath, bool answered, const QStringList& mismatches,
                                         const QString& said) {
  window.samples().TakeStudyAnswer(recordPath, answered, mismatches, said);
}
void WorkbenchesAnswers::NoteStudyRecordOutOfDate(const QString& recordPath, bool outOfDate) {
  window.samples().NoteAnswerOutOfDate(recordPath, outOfDate);
}
void WorkbenchesAnswers::NoteMeshStep(const FieldRecord& mesh) { window.bodies().NoteMeshStep(mesh); }
// When menuAsk.view is set it takes the place of the desktop altogether, and its answer is
// returned as it is. Otherwise the path is made a URL with fromLocalFile; given as plain text, a
// drive letter could be read as a scheme and a # as the start of a fragment.
bool WorkbenchesAnswers::ViewFile(const QString& path) {
  return window.bar().menuAsk.view ? window.bar().menuAsk.view(path) : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
int WorkbenchesAnswers::AddRecordPage(QWidget* sheet, const QString& backName, const QString& backId, bool withDoors,
                                     const std::function<void()>& leave) {
  return window.pages().AddRecordPage(sheet, backName, backId, withDoors, leave);
}
// The leading :: picks the free function of the same name. Without it the lookup would stop at
// this member, which takes no argument, and the call would not compile.
QString WorkbenchesAnswers::FileOfThePartInFront() const { return ::FileOfThePartInFront(window); }
QString WorkbenchesAnswers::FrontDocumentPath() const { return window.docs().FrontDocumentPath(); }
void WorkbenchesAnswers::TabIntoTreeColumn(QDockWidget* dock) { window.docks().TabIntoTreeColumn(dock); }
QWidget* WorkbenchesAnswers::PosePlayerWidget() const { return window.study().posePlayer; }
bool WorkbenchesAnswers::OnAMediaPage() const { return window.pages().OnAMediaPage(); }
void WorkbenchesAnswers::SayReady(const QString& sentence) { window.voice().SayReady(sentence); }
// A static call, as is ThreeMmTrimmed further down: it works from the entries alone and needs no
// panels family at hand.
QStringList WorkbenchesAnswers::MaterialNamesOf(const QList<MaterialEntry>& entries) const {
  return PanelsFamily::MaterialNamesOf(entries);
}
// If the window carries an askForDrawingSheet function, that function answers in place of the
// usual sheet, with the same part, spec and edges but no SheetEdgeLight. Just one of the two
// branches runs, so the edge light is only asked for on the usual road. The spec is passed as a
// changeable reference either way, so a caller should read it again afterwards.
bool WorkbenchesAnswers::AskForDrawingSheetOf(const QString& part, QJsonObject& spec, const QList<SheetEdge>& edges,
                                             const QString& edgesRefused) {
  return window.askForDrawingSheet
             ? window.askForDrawingSheet(&window, part, spec, edges, edgesRefused)
             : AskForDrawingSheet(&window, part, spec, edges, edgesRefused, SheetEdgeLight(&window));
}
void WorkbenchesAnswers::DrawSheetOfPart(const QString& part, const QJsonObject& spec) {
  window.answers().DrawSheetOfPart(part, spec);
}
void WorkbenchesAnswers::TookPartBuild(const EngineReply& reply, const QFileInfo& spec, int document) {
  window.TookPartBuild(reply, spec, document);
}
void WorkbenchesAnswers::TookStandardPart(const EngineReply& reply, const QString& designation, const QString& name,
                                         const QString& folder, int document) {
  window.TookStandardPart(reply, designation, name, folder, document);
}
void WorkbenchesAnswers::TookSection(const EngineReply& reply, const QFileInfo& solid) { window.TookSection(reply, solid); }
void WorkbenchesAnswers::TookPattern(const EngineReply& reply, const QFileInfo& solid) { window.TookPattern(reply, solid); }
void WorkbenchesAnswers::TookAssembly(const EngineReply& reply, const QFileInfo& spec, int act, bool rig,
                                     int document) {
  window.TookAssembly(reply, spec, act, rig, document);
}
void WorkbenchesAnswers::TookRigRun(const EngineReply& reply, const QFileInfo& spec, int document) {
  window.TookRigRun(reply, spec, document);
}
QString WorkbenchesAnswers::ThreeMmTrimmed(const QJsonArray& three) const { return PanelsFamily::ThreeMmTrimmed(three); }
MeasuredBounds WorkbenchesAnswers::MeasuredBoundsOfWhatIsOpen() const { return window.measure().MeasuredBoundsOfWhatIsOpen(); }
// Gives the study panel's material as a starting point for another task, but only when it belongs
// to this very part. Every early return hands back the untouched default, so a caller should look
// at known before using a figure.
SpecPartMaterial WorkbenchesAnswers::StudyMaterialOf(const QString& part) const {
  SpecPartMaterial material;
  const StudyPanel* panel = window.study().studyPanel.Made();
  // The null test has to come first, since the rest reads through the panel. The paths are
  // compared as plain strings: the same file spelt another way, say relative instead of absolute,
  // does not count as the panel's subject.
  if (!panel || !panel->MaterialChosen() || part.isEmpty() || panel->SubjectPath() != part) return material;
  // The plan is taken once and kept, so the stiffness, the ratio and the density below all come
  // from the same moment of the panel.
  const StudyPlan plan = panel->PlanNow();
  // Bodies of several materials have no one figure to start from.
  if (plan.materials.size() > 1 || plan.youngsModulusMPa <= 0) return material;
  // Set only once every test has passed. One material at 70000 MPa arrives here and is handed on
  // with that figure; two materials, or a stiffness of 0, have already returned.
  material.known = true;
  material.name = panel->StepFactsNow(QString(), false).material;
  material.youngsModulusMPa = plan.youngsModulusMPa;
  material.poissonsRatio = plan.poissonsRatio;
  material.densityKgM3 = plan.densityKgM3;
  return material;
}
void WorkbenchesAnswers::PlaceBodyControls() { window.panels().PlaceBodyControls(); }
bool WorkbenchesAnswers::TechnicalOpen() const { return window.technicalOpen; }
void WorkbenchesAnswers::ShowImportSheet(bool show) { window.pages().ShowImportSheet(show); }
ImportSheet* WorkbenchesAnswers::TheImportSheet() { return window.pages().importSheet; }
SectionView* WorkbenchesAnswers::TheSectionView() { return window.sectionView; }
QAction* WorkbenchesAnswers::ImportAction() const { return window.fileMenus().importAction; }
void WorkbenchesAnswers::NewSurfaceOfMake(const QString& make) { window.surfaceMenu().NewSurfaceOfMake(make); }
void WorkbenchesAnswers::OpenDrawingSheetRecordFile(const QString& path) { window.openers().OpenDrawingSheetRecordFile(path); }
void WorkbenchesAnswers::OpenSensitivityRecordFile(const QString& path) { window.openers().OpenSensitivityRecordFile(path); }
void WorkbenchesAnswers::OpenSheetMetalRecordFile(const QString& path) { window.openers().OpenSheetMetalRecordFile(path); }
void WorkbenchesAnswers::OpenCadSurfaceRecordFile(const QString& path) { window.openers().OpenCadSurfaceRecordFile(path); }
void WorkbenchesAnswers::OpenCadDraftRecordFile(const QString& path) { window.openers().OpenCadDraftRecordFile(path); }
// Two steps: the record's page is opened, then the CAM family is given the same path.
// ShowMillingRecordPage takes the first step alone, so use that one when the program must not
// become the CAM job's.
void WorkbenchesAnswers::OpenCadCamRecordFile(const QString& path) {
  window.openers().OpenCadCamRecordFile(path);
  // The program posted is the CAM job's, as one its own Run posts.
  window.cam().TakePostedProgram(path);
}
void WorkbenchesAnswers::ShowMillingRecordPage(const QString& path) { window.openers().OpenCadCamRecordFile(path); }
// Decides by the file's ending alone and never opens the file. The ending is what follows the last
// dot, in lower case, so "Bracket.v2.PLY" counts as ply; anything but stl, obj and ply is answered
// with false at once.
bool WorkbenchesAnswers::ImportsAsScan(const QString& path) const {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix != QLatin1String("stl") && suffix != QLatin1String("obj") && suffix != QLatin1String("ply")) return false;
  // The import road draws an OBJ or a PLY nowhere and only the scan panel reads one, so
  // it is opened as a scan wherever the person is; an STL the import road draws as a
  // part's mesh is a scan where scans are being worked on.
  if (suffix != QLatin1String("stl")) return true;
  // The dock pointer can be null, so it is tested before isVisible. Either sign is enough: with a
  // scan document in front an STL is a scan even if the dock is hidden, and with the dock showing
  // it is one whatever document is in front.
  const QDockWidget* dock = window.scan().scanDock;
  return DocumentInFrontKind() == QLatin1String("scan") || (dock && dock->isVisible());
}
bool WorkbenchesAnswers::ImportScanFile(const QString& path, QString& why) {
  return window.scan().ImportScanFile(path, why);
}
// Takes the same road as ImportScanFile and differs only in the last argument, given here as false
// and left to its default there. A change to how scans are read therefore reaches both.
bool WorkbenchesAnswers::OpenScanFile(const QString& path, QString& why) {
  return window.scan().ImportScanFile(path, why, false);
}
bool WorkbenchesAnswers::PutTheResultDown(QString& reason) {
  return window.projectLife().PutTheResultDown(reason, true);
}
bool WorkbenchesAnswers::PlayResult(QString& reason) { return window.resultVideo().PlayResult(reason); }
bool WorkbenchesAnswers::ExportResultVideo(QString& reason) { return window.resultVideo().ExportResultVideo(reason); }

// Asked by other rooms too; answered once in WindowAnswers.
QMainWindow& WorkbenchesAnswers::Host() { return shared.Host(); }
void WorkbenchesAnswers::SayEngine(const QString& text, bool warning) { shared.SayEngine(text, warning); }
void WorkbenchesAnswers::SayRefused(const QString& what, const QString& reason) { shared.SayRefused(what, reason); }
// The project's record is brought up to date first and the documents are told after it, so
// whatever they look up in answer already finds the new state. KeepResultAsSaved below has no such
// second step.
void WorkbenchesAnswers::KeepSetUpAsSaved(const QString& path, const QString& subject) {
  shared.project().KeepSetUpAsSaved({path}, subject);
  window.docs().NoteSetUpWritten(path);
}
void WorkbenchesAnswers::KeepResultAsSaved(const QStringList& paths, const QString& result) {
  shared.project().KeepResultAsSaved(paths, result);
}
// Tells whether the file at path still stands as the last save left it. With no project path, or
// no file at that path, there is no save to differ from and the answer is true.
bool WorkbenchesAnswers::HeldAtTheLastSave(const QString& path) {
  const QFileInfo file(shared.project().workingSet.path);
  if (shared.project().workingSet.path.isEmpty() || !file.isFile()) return true;
  // Only what this window keeps as the last save left it can Discard put back; a record
  // kept as a file of its own is not compared, so its time tells instead.
  const FilesAsSaved& asSaved = shared.project().filesAsSaved;
  // Three outcomes. A file that is not kept at all counts as held, for there is nothing to put
  // back. One kept as a file of its own is judged by time: with the project written at 10:05, a
  // record of 10:04 or of exactly 10:05 is held and one of 10:06 is not. The default takes every
  // other way of keeping, NotThere among them, and leaves the answer to Holds.
  switch (asSaved.HowKept(path)) {
    case FilesAsSaved::Kept::No:
      return true;
    case FilesAsSaved::Kept::File:
      return QFileInfo(path).lastModified() <= file.lastModified();
    default:
      return asSaved.Holds(path);
  }
}
// The choices lie two levels deep: first by the part's stowed name, then by key. A part or a key
// that is missing does not fail; an absent entry reads as an empty object, and the answer is then
// an undefined value.
QJsonValue WorkbenchesAnswers::StudyChoiceKept(const QString& part, const QString& key) const {
  const Project& set = shared.project().workingSet;
  return set.studies.value(set.Stow(part)).toObject().value(key);
}
// Works on a copy of the part's choices and puts it back at the end, because toObject gives a
// value and not a view into the project. The part is stowed just as StudyChoiceKept stows it; if
// the two differed, a kept choice could not be found again.
void WorkbenchesAnswers::KeepStudyChoice(const QString& part, const QString& key, const QJsonValue& choice) {
  Project& set = shared.project().workingSet;
  const QString stowed = set.Stow(part);
  QJsonObject kept = set.studies.value(stowed).toObject();
  // Null and undefined both mean that the choice is taken back, so a null can't itself be kept as
  // a choice.
  if (choice.isUndefined() || choice.isNull())
    kept.remove(key);
  else
    kept.insert(key, choice);
  // Keeping the value that is already there, or clearing one that never was, stops here. Without
  // this the project would be marked as changed though nothing in it differs.
  if (kept == set.studies.value(stowed).toObject()) return;
  // A part with no choices left loses its entry. Clearing the only key of {"size": 2} leaves {},
  // and the whole entry goes, so the project reads the same as before the part's first choice.
  if (kept.isEmpty())
    set.studies.remove(stowed);
  else
    set.studies.insert(stowed, kept);
  // The person's choice is a change of the project though the engine's spec reads the same.
  window.docs().NoteStudyChoiceKept(part);
  MarkChanged();
}
// True only for a file recorded as absent at the save. One that is not kept at all gives false
// here, so false does not prove that the file was there.
bool WorkbenchesAnswers::SetUpNotThereAtSave(const QString& path) {
  return shared.project().filesAsSaved.HowKept(path) == FilesAsSaved::Kept::NotThere;
}
// The part is looked up by its file name without the last ending: "arm.v2.json" is sought as
// "arm.v2". The folder plays no part in the match, and an empty path is never as saved.
bool WorkbenchesAnswers::PartAsSaved(const QString& part) {
  return !part.isEmpty() && !shared.project().PartsChanged().contains(QFileInfo(part).completeBaseName());
}
bool WorkbenchesAnswers::SetUpChangedSinceSave(const QString& path) {
  return shared.project().SetUpChanged(path);
}
// What was kept for the path is dropped before the project is marked, so when MarkChanged has the
// documents look again the old record is already gone.
void WorkbenchesAnswers::SetUpRewordedAsSaved(const QString& path) {
  shared.project().ForgetAsSaved({path});
  MarkChanged();
}
// The project is marked before the documents are told; the other way round the tabs would be
// worked out from the state before the change. KeepStudyChoice and SetUpRewordedAsSaved both end
// here, so they need not tell the tabs themselves.
void WorkbenchesAnswers::MarkChanged() {
  shared.project().MarkChanged();
  // The part's tab says what the title says of its study.
  window.docs().NoteDocumentState();
}
void WorkbenchesAnswers::NameOnInfoLine(const QString& sentence, const QStringList& names) {
  shared.NameOnInfoLine(sentence, names);
}
void WorkbenchesAnswers::ShowOnInfoLine(const QString& text) { shared.ShowOnInfoLine(text); }
void WorkbenchesAnswers::NoteBusy() { window.voice().NoteBusy(); }
void WorkbenchesAnswers::RefreshStatus() { shared.RefreshStatus(); }
ViewportWidget* WorkbenchesAnswers::Viewport() const { return shared.Viewport(); }
Workspaces* WorkbenchesAnswers::TheWorkspaces() const { return shared.TheWorkspaces(); }
CentreStack* WorkbenchesAnswers::Centre() const { return shared.Centre(); }
ToolRow* WorkbenchesAnswers::TheToolRow() { return shared.TheToolRow(); }
ToolRow* WorkbenchesAnswers::ToolRowMade() const { return shared.ToolRowMade(); }
void WorkbenchesAnswers::AddToolRowService(const QString& name, ToolRowService service) {
  shared.AddToolRowService(name, service);
}
QString WorkbenchesAnswers::EnginePath() const { return shared.EnginePath(); }
EngineSession* WorkbenchesAnswers::Session() const { return shared.Session(); }
PartOnSession& WorkbenchesAnswers::PartInHand() { return shared.PartInHand(); }
const QJsonObject& WorkbenchesAnswers::PartSpec() const { return shared.PartSpec(); }
QString WorkbenchesAnswers::OpenPath() const { return shared.OpenPath(); }
QString WorkbenchesAnswers::ProjectRoot() const { return shared.ProjectRoot(); }
QString WorkbenchesAnswers::ProjectListedSaid() const { return window.projectLife().ListedSaid(); }
const QList<PartSubshape>& WorkbenchesAnswers::Subshapes() const { return shared.Subshapes(); }
int WorkbenchesAnswers::PickedEdge() const { return shared.PickedEdge(); }
CadCamSheet* WorkbenchesAnswers::TheCadCamSheet() { return shared.TheCadCamSheet(); }
bool WorkbenchesAnswers::ReopeningItems() const { return shared.ReopeningItems(); }
// Ten strings in a row, which the compiler can't tell apart: a swapped pair would build and put
// the wrong text in the record. Keep the order the same here, in the header and in the call below.
void WorkbenchesAnswers::RememberProduced(const QString& name, const QString& kind, const QString& path,
    const QString& spec, const QString& record, const QString& solid, const QString& producedBy, const QString& engine, const QString& wrote, const QString& whyKept) {
  shared.RememberProduced(name, kind, path, spec, record, solid, producedBy, engine, wrote, whyKept);
}
void WorkbenchesAnswers::NoteProjectLoaded() { shared.NoteProjectLoaded(); }
QString WorkbenchesAnswers::WhereNewThingsGo() const { return shared.WhereNewThingsGo(); }
QTreeWidget* WorkbenchesAnswers::ModelTree() const { return shared.ModelTree(); }
bool WorkbenchesAnswers::BeginDocument(const QString& kind, const QString& name, const QString& path, QString& why) {
  return shared.BeginDocument(kind, name, path, why);
}
// Does nothing unless the document in front is a scan, so it can be called without asking first.
// CloseDocument wants the place in the tab row, hence CurrentDocument and not the id. A refusal is
// told to the person here, since there is no return value to carry it.
void WorkbenchesAnswers::CloseScanDocument() {
  DocumentsFamily& docs = window.docs();
  const OpenDocument* front = docs.DocumentInFront();
  if (!front || front->kind != QLatin1String("scan")) return;
  QString why;
  if (!docs.CloseDocument(docs.CurrentDocument(), why, true)) SayRefused(QStringLiteral("Close Scan"), why);
}
// True means that a scan tab for one of the files is now in front. False has two meanings, told
// apart by why: empty when no scan tab was there to show, and filled in by SwitchToDocument when a
// switch was refused. That is why it is cleared first.
bool WorkbenchesAnswers::ScanTabInFront(const QStringList& files, QString& why) {
  why.clear();
  DocumentsFamily& docs = window.docs();
  // Both sides are turned into absolute paths, so "scans/a.ply" matches a tab holding the full
  // path of that file. Blank names are left out; if none remain, no tab can match and the answer
  // is false.
  QStringList wanted;
  for (const QString& file : files)
    if (!file.isEmpty()) wanted << QFileInfo(file).absoluteFilePath();
  for (int i = 0; i < docs.documents.size(); ++i) {
    const OpenDocument& document = docs.documents.at(i);
    const bool scan = document.kind == QLatin1String("scan");
    // Only scan and import tabs with a path of their own are looked at, and the first one that
    // matches settles the answer.
    if ((!scan && document.kind != QLatin1String("import")) || document.path.isEmpty() ||
        !wanted.contains(QFileInfo(document.path).absoluteFilePath()))
      continue;
    if (!scan) {
      // The import showed the mesh's measures only; the scan is the one document now.
      QString closing;
      // Closing takes a tab out of the list that document refers into, so neither the reference
      // nor the loop may be used after it; the return follows at once. The reason goes to a string
      // of its own, which keeps why empty for the caller.
      docs.CloseDocument(i + 1, closing, true);
      return false;
    }
    // The scan already in front is answered without a switch. Index 0 is tab 1, so the same i + 1
    // serves the test and the call.
    if (i + 1 == docs.CurrentDocument()) return true;
    return docs.SwitchToDocument(i + 1, why);
  }
  return false;
}
void WorkbenchesAnswers::ShowStartPage(bool show) { shared.ShowStartPage(show); }
void WorkbenchesAnswers::NoteHomeChrome() { shared.NoteHomeChrome(); }
void WorkbenchesAnswers::NoteToolRow() { shared.NoteToolRow(); }
QString WorkbenchesAnswers::AskOpenFileName(const QString& title, const QString& start, const QString& filter) {
  return shared.AskOpenFileName(title, start, filter);
}
QString WorkbenchesAnswers::AskScanFileName(const QString& title, const QString& start) {
  return shared.AskScanFileName(title, start);
}
SlmState* WorkbenchesAnswers::Slm() const { return shared.Slm(); }
void WorkbenchesAnswers::ShowSectionSheet(bool show) { shared.ShowSectionSheet(show); }
DocumentsFamily& WorkbenchesAnswers::docs() { return shared.docs(); }
QLabel* WorkbenchesAnswers::InfoLine() const { return shared.InfoLine(); }
bool WorkbenchesAnswers::ExportBusy() const { return shared.ExportBusy(); }
void WorkbenchesAnswers::ExportHandPartForUse(std::function<void(const QString& stepPath)> then) {
  shared.ExportHandPartForUse(then);
}
bool WorkbenchesAnswers::SetPartField(const QString& field, const QString& value, QString& reason) {
  return shared.SetPartField(field, value, reason);
}
QByteArray WorkbenchesAnswers::SpecBytes(const QJsonObject& spec) const { return shared.SpecBytes(spec); }
QString WorkbenchesAnswers::PickMarkNow() const { return shared.PickMarkNow(); }
// Hands out the window's own record, not a copy, and ShownFieldColumn does the same with its
// number. Writing to either changes what the rest of the window reads.
FieldRecord& WorkbenchesAnswers::ShownField() { return shared.ShownField(); }
int& WorkbenchesAnswers::ShownFieldColumn() { return shared.ShownFieldColumn(); }
void WorkbenchesAnswers::SetProbeYield(double mpa) { shared.SetProbeYield(mpa); }
QString WorkbenchesAnswers::RevisionSaid(const QString& stepSha256) const { return shared.RevisionSaid(stepSha256); }
RecordDock* WorkbenchesAnswers::ResultsDock() const { return shared.ResultsDock(); }
ResultPanel* WorkbenchesAnswers::TheResultPanel() { return shared.TheResultPanel(); }
// Start of a set of three: the RunTie taken here is kept with the run and given back later, to
// StillTied to ask whether it holds and to SayOfTheProjectLeft to speak about it. All three go to
// the same project family, which alone reads the tie.
RunTie WorkbenchesAnswers::TieARun() { return shared.project().TieARun(); }
bool WorkbenchesAnswers::StillTied(const RunTie& tie) { return shared.project().StillTied(tie); }
void WorkbenchesAnswers::SayOfTheProjectLeft(const RunTie& tie, const QString& line, bool warning) {
  shared.project().SayOfTheProjectLeft(tie, line, warning);
}
void WorkbenchesAnswers::ShowResultPanel(bool raise) { shared.ShowResultPanel(raise); }
bool WorkbenchesAnswers::RemembersLast() const { return window.remembersLast; }
QDockWidget* WorkbenchesAnswers::StudyDock(bool thermal) const { return shared.StudyDock(thermal); }
QWidget* WorkbenchesAnswers::StudyPanelOf(bool thermal) const { return shared.StudyPanelOf(thermal); }
QList<QDockWidget*> WorkbenchesAnswers::Panels() const { return shared.Panels(); }
void WorkbenchesAnswers::ShowMaterialsSheet(bool show) { shared.ShowMaterialsSheet(show); }
QVBoxLayout* WorkbenchesAnswers::CentreLayout() const { return shared.CentreLayout(); }
bool WorkbenchesAnswers::NobodyHere() const { return shared.NobodyHere(); }
StudyFamily& WorkbenchesAnswers::study() { return shared.study(); }
void WorkbenchesAnswers::LeaveSlmHub() { shared.LeaveSlmHub(); }
void WorkbenchesAnswers::NoteSubjectNow() { shared.NoteSubjectNow(); }
QWidget* WorkbenchesAnswers::CentreColumn() const { return shared.CentreColumn(); }
void WorkbenchesAnswers::NoteWhatIsOpen(const QString& path, const QString& whyNone) {
  shared.NoteWhatIsOpen(path, whyNone);
}
ProjectFamily& WorkbenchesAnswers::project() { return shared.project(); }
WindowEvents& WorkbenchesAnswers::Events() { return shared.Events(); }
QTreeWidget* WorkbenchesAnswers::PropertiesTree() const { return shared.PropertiesTree(); }
QString& WorkbenchesAnswers::LastMessage() { return shared.LastMessage(); }
// Clears a run's line wherever it is still kept: in the last message and in each open document.
// Both are compared with the whole line, so a newer message or another run's words stay. The info
// line is not redrawn here.
void WorkbenchesAnswers::ForgetRunLine(const QString& line) {
  if (line.isEmpty()) return;
  if (shared.LastMessage() == line) shared.LastMessage().clear();
  // The loop goes by reference because it writes to the documents; over copies the lines would
  // stay as they were.
  for (OpenDocument& document : docs().documents)
    if (document.engineSaid == line) document.engineSaid.clear();
}
// Takes a refusal back only while it is still the last thing said. If another message has come
// since, both strings are left alone. The test for empty keeps two empty strings from counting as
// a match.
void WorkbenchesAnswers::DropRefusal() {
  VoiceFamily& voice = window.voice();
  if (voice.refusalMessage.isEmpty() || shared.LastMessage() != voice.refusalMessage) return;
  voice.refusalMessage.clear();
  shared.LastMessage().clear();
  // Comes last, so that the status is worked out with both strings already cleared.
  shared.RefreshStatus();
}
// The two functions are moved into the step, as they arrive by value and are not used again here.
// Their bool and QString& follow the same form as the other calls in this class that can refuse
// with a reason.
void WorkbenchesAnswers::PushUserStep(const QString& foldsWith, const QString& title,
                                      std::function<bool(QString&)> undo, std::function<bool(QString&)> redo,
                                      const QString& setUpOf, const QString& sets, const QString& from,
                                      const QString& to) {
  window.steps().PushFoldingStep(foldsWith, title, std::move(undo), std::move(redo), setUpOf, sets, from, to);
}
QTreeWidget* WorkbenchesAnswers::Outliner() const { return shared.Outliner(); }
void WorkbenchesAnswers::ShowHandDetails() { shared.ShowHandDetails(); }
bool WorkbenchesAnswers::PropertiesShowFeature() const { return shared.PropertiesShowFeature(); }
QString WorkbenchesAnswers::Ellipsised(const QString& text, int limit) const { return shared.Ellipsised(text, limit); }
QTreeWidget* WorkbenchesAnswers::DetailsTree() const { return shared.DetailsTree(); }
QString WorkbenchesAnswers::SelectionNamed() const { return shared.SelectionNamed(); }
