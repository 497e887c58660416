// The window answering the families of this room.

#include "window/documents/DocumentsAnswers.h"
#include "window/WindowAnswers.h"

#include "assist/AssistChatDock.h"
#include "assist/AssistPage.h"
#include "assist/SlmPlanSheet.h"
#include "common/DisplayNames.h"
#include "common/ImportRecord.h"
#include "engine/Engine.h"
#include "forms/SpecActions.h"
#include "help/FirstRunPage.h"
#include "media/MediaPanel.h"
#include "project/ContentBrowser.h"
#include "project/SpecEditor.h"
#include "projectfiles/Project.h"
#include "render/RenderPanel.h"
#include "sheets/DrawingSheetPage.h"
#include "sheets/ImportSheet.h"
#include "sheets/SectionView.h"
#include "studies/RecordDock.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/MainWindowTabFront.h"
#include "window/SheetEdgeLight.h"
#include "window/assistant/AssistChatWindowAnswer.h"
#include "window/assistant/AssistFamily.h"
#include "window/assistant/GuideFamily.h"
#include "window/assistant/PlanFamily.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/chrome/VoiceFamily.h"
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
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/documents/RecordDoorsFamily.h"
#include "window/documents/RevisionsFamily.h"
#include "window/documents/SamplesFamily.h"
#include "window/modelling/MeasureFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/part/ColoursFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/part/LayersFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/part/StepsFamily.h"
#include "window/part/SubjectFamily.h"
#include "window/part/TasksFamily.h"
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
#include <QFileInfo>
#include <QDockWidget>

// Passes what the document side of the window asks on to whoever holds the answer. Calls on
// `window` reach straight into one of its families or fields, while calls on `shared` take the
// answer that other rooms are given too. Most methods are a single forwarded call, so a change of
// behaviour belongs in the family called. The ones with a body of their own join several families:
// they carry kept paths over to a renamed folder, pick the way a part is saved, match files to
// tabs and studies, and combine flags into one yes or no. Paths are matched as text, which is why
// slashes and absolute forms matter throughout.
DocumentsAnswers::DocumentsAnswers(MainWindow& window, WindowAnswers& shared) : window(window), shared(shared) {}

void DocumentsAnswers::ParkWindowInto(OpenDocument& record) { window.ParkWindowInto(record); }
void DocumentsAnswers::PutBackFrom(OpenDocument& record) { window.PutBackFrom(record); }
// Reports the units group as changed although no preference was touched, so figures are said again
// by the same path that a real change of units takes.
void DocumentsAnswers::SayFiguresAgain() { window.preferences().PreferencesGroupChanged(QStringLiteral("units")); }
// Acts on the session kept in the record given, not on `window.session`, so the record need not be
// the document in front. `now` only chooses between the two ways of deleting that the door offers.
void DocumentsAnswers::CloseSessionOf(OpenDocument& record, bool now) {
  window.partSession().CloseDoor(
      record.sessionChild, now ? PartSessionFamily::DoorDelete::Now : PartSessionFamily::DoorDelete::Later);
}
void DocumentsAnswers::ShowHomePage() { window.ShowHomePage(); }
void DocumentsAnswers::PutDownResultOfAnotherDocument() { window.PutDownResultOfAnotherDocument(); }
void DocumentsAnswers::NoteTabInFrontOnBar() { window.workspacesSide().NoteDocumentOnBar(); }
// Narrower than HandUnwritten: the part must have unwritten work, no spec file, no export so far
// and a reader other than STEP. A part with unwritten edits that does have a spec file gives false
// here while HandUnwritten still gives true.
bool DocumentsAnswers::HandDrawnUnwritten() const {
  // A part opened from a STEP file was not drawn here, whatever edits it has since.
  return window.HandUnwritten() && window.runs().HandSpecFile().isEmpty() && !window.partInHand.exported &&
         ReaderForOpenPart(window.partInHand.specFile) != OpenPartReader::Step;
}
// Expects the folder to be renamed already: the steps here only turn the paths held in memory and
// then have the folders read again. Any new field that keeps a path inside the project has to be
// added here, or it goes on naming the old folder after a rename.
void DocumentsAnswers::ProjectFolderMoved(const QString& from, const QString& to) {
  // Every path the window keeps inside the folder: the same path in the renamed one. The
  // engine's children run on there, as the folder they stand in is the one renamed.
  const auto moved = [&from, &to](QString& path) {
    // The slash keeps a neighbour with a longer name out. With `from` "/w/old" and `to` "/w/new",
    // "/w/old/a.step" becomes "/w/new/a.step", "/w/old" itself becomes "/w/new", and
    // "/w/older/a.step" stays as it is. The match is on plain text, so `from` has to come with
    // forward slashes and without a closing one: "/w/old/" would look for "/w/old//" and miss
    // every file inside.
    if (path == from || path.startsWith(from + QLatin1Char('/'))) path = to + path.mid(from.size());
  };
  window.projectRoot = to;
  Engine::ProjectRootMoved(from, to);
  window.guide().ProjectFolderMoved(from, to);
  // A project saved before keeps its items' files relative to its own file, which went
  // with the folder: kept against the folder left, they would be written as that
  // folder's files and not the moved project's. A project never saved keeps them by their
  // whole paths.
  moved(window.project().workingSet.path);
  for (ProjectItem& item : window.project().workingSet.items) {
    // The braces hold addresses because a list of QString would hold copies, and `moved` would
    // then change the copies and leave the item as it was. The lists of paths further down are
    // built the same way for the same reason.
    for (QString* path : {&item.path, &item.spec, &item.record, &item.solid}) moved(*path);
    for (Used& use : item.uses) moved(use.path);
  }
  // These are the window's live fields. The open documents keep paths of their own, turned in the
  // loop below, so neither set stands in for the other.
  PartOnSession& hand = window.partInHand;
  moved(hand.folder);
  moved(hand.specFile);
  if (window.session) moved(window.session->folder);
  // Goes through every open document, whichever is in front, since a record left out would bring
  // paths into the old folder back to the window when its tab is chosen. A document may have no
  // session child, hence the test before its folder is turned.
  for (OpenDocument& document : window.docs().documents) {
    moved(document.path);
    moved(document.whatIsOpen);
    moved(document.partSession.folder);
    moved(document.partSession.specFile);
    moved(document.exportedStep);
    moved(document.studyMesh);
    moved(document.fieldFile);
    moved(document.stressRecord);
    moved(document.thermalRecord);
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
  // The studies write their set-ups beside the part they hold: in the renamed folder, not
  // in the one gone.
  if (StudyPanel* stress = study.studyPanel.Made()) stress->SubjectFolderMoved(from, to);
  // Heat and stress panels are told separately, and each only if Made() gives one. A null here
  // simply means there is no panel holding a subject folder to correct.
  if (ThermalPanel* heat = study.thermalPanel.Made()) heat->SubjectFolderMoved(from, to);
  if (SpecEditor* editor = window.specPage().specEditor) moved(editor->path);
  // The Assist page reads the project's folder anew, keeping what it holds now.
  const AssistPage* page = window.assistSide().assistLater.page.Made();
  // The state to keep is worked out as an argument, so it is taken from the page before Read
  // starts. With no page made, what the project's working set holds for it is handed over instead.
  window.assistSide().assistLater.Read(to, page ? page->SaveState() : window.project().workingSet.assist);
  // The Content browser shows the renamed folder at once, not the old one gone empty
  // until the engine has listed the new one.
  if (auto* browser = window.findChild<ContentBrowser*>()) browser->FolderMoved(from, to);
  // Comes last, when the paths above already point into the renamed folder. The null callback says
  // that nothing here waits for the reading to end.
  window.runs().ReadProjectFolders(nullptr);
}
QString DocumentsAnswers::PartEditsSinceSaveSaid(const QString& part) const {
  return window.projectLife().PartEditsSinceSaveSaid(part);
}
// Takes one of two routes, and `then` goes with the one taken. A project that has a file is saved
// as a whole; a project without one, or one whose save is already under way with `saveUnasked`
// set, has only its part exported. Without that second test, a save of the project that asks for
// its part would start a save of the project again.
void DocumentsAnswers::SaveHandPart(std::function<void(bool keptWhole)> then) {
  // A part of a saved project is saved with it: the project's file is what names the part
  // as it now stands and opens it so again, and its save writes the part first. Leaving
  // the project after its own question was answered Save, the project is being saved.
  if (!window.project().workingSet.path.isEmpty() && !window.docs().saveUnasked) {
    // `then` is moved away here and must not be used afterwards, so the return that follows is
    // needed: falling through would give the export a function whose content can no longer be
    // relied on.
    window.projectLife().SaveProjectAt(QString(), std::move(then));
    return;
  }
  // The callback may run after the window is gone. It therefore holds a QPointer, which turns null
  // when the window is deleted, and reaches everything through it instead of through `this` or
  // `window`.
  QPointer<MainWindow> alive(&window);
  window.exporter().ExportHandPart(window.exporter().KeptByPerson([alive, then = std::move(then)](const QString&) {
    // With the window gone `then` is not called at all, neither with true nor with false, so a
    // caller must not leave anything waiting that only `then` can release.
    if (!alive) return;
    // Whether the last export kept the whole part in hand, its spec beside its STEP.
    const PartOnSession& hand = alive->partInHand;
    // The part's source is what counts when it has one; its spec is used only when the source is
    // empty. The bytes are taken when the callback runs, not when the export was asked for, so an
    // edit made in between makes the comparison below fail.
    const QByteArray held = HandChainFamily::SpecBytes(hand.source.isEmpty() ? hand.spec : hand.source);
    const QByteArray& exportedSpec = alive->exporter().exportedSpec;
    // True only if the spec last exported is byte for byte the part as it now stands. Empty bytes
    // mean that no spec was kept and give false, even if the part's own bytes were empty too. An
    // export of a part that has been changed since also gives false, so the caller still treats it
    // as unsaved.
    then(!exportedSpec.isEmpty() && exportedSpec == held);
  }));
}
ReviewPage* DocumentsAnswers::ReviewSheet() const { return window.pages().reviewSheet; }
FirstRunPage* DocumentsAnswers::TheFirstRunPage() const { return window.firstRun().firstRun; }
bool DocumentsAnswers::HelpForHoveredCommand() { return window.panelHelp().HelpForHoveredCommand(); }
// Gives the project's own flag as it stands. Work in the part in hand, in the first body of an
// empty part and in the spec editor's text is asked about through HandUnwritten,
// FirstBodyUnwritten and SpecTextUnsaved.
bool DocumentsAnswers::Unsaved() const { return window.project().unsaved; }
void DocumentsAnswers::NoteSavedPoint() { window.project().NoteSavedPoint(); }
bool DocumentsAnswers::SaveProject(QString& why) { return window.projectLife().SaveProject(why); }
// Runs `then` at the next ProjectLoaded and at no later one. The function returned calls the wait
// off: it gives true if the wait was still on, and false if the project has loaded or the wait was
// called off before. If `receiver` is deleted first, Qt drops the connection and `then` never
// runs.
std::function<bool()> DocumentsAnswers::WhenProjectLoaded(QObject* receiver, std::function<void()> then) {
  // The lambda has to break its own connection, but connect returns that connection only after the
  // lambda has been made. A shared holder, filled in afterwards, lets the lambda and the returned
  // function both see it.
  auto once = std::make_shared<QMetaObject::Connection>();
  *once = QObject::connect(&window, &MainWindow::ProjectLoaded, receiver, [once, then = std::move(then)] {
    // Disconnected before `then` runs, so that if `then` itself leads to another load, the signal
    // does not come back into it.
    QObject::disconnect(*once);
    then();
  });
  return [once] { return QObject::disconnect(*once); };
}
int DocumentsAnswers::BuildsAnswered() const { return window.runs().buildsAnswered; }
void DocumentsAnswers::OpenShownPartOnKernelSoon() { window.projectLife().OpenShownPartOnKernelSoon(); }
void DocumentsAnswers::OpenRenderRecordFile(const QString& path) { window.render().OpenRenderRecordFile(path); }
// The result and `open` have to be read together. No tab on the file gives true with `open` false,
// a tab now in front gives true with `open` true, and a refused switch gives false with `open`
// true and the reason in `why`. True alone therefore does not mean that the file is showing.
bool DocumentsAnswers::BringTabOnForward(const QString& path, bool& open, QString& why) {
  open = false;
  // Both sides are made absolute and cleaned before they are compared, so "/w/a/../b.step" finds
  // the document kept as "/w/b.step". Links are not resolved: one file reached by two names counts
  // as two.
  const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  DocumentsFamily& docs = window.docs();
  for (int i = 0; i < docs.documents.size(); ++i) {
    const OpenDocument& document = docs.documents.at(i);
    // A document without a path has no file to match and is passed over, before its empty path
    // could be turned into an absolute one.
    if (document.path.isEmpty() || QDir::cleanPath(QFileInfo(document.path).absoluteFilePath()) != file) continue;
    open = true;
    // Home is tab 0, so the document at index i is tab i + 1: the first document, at index 0, is
    // tab 1. If that tab is already in front, no switch is asked for and `why` stays untouched.
    // The first document that matches decides, and later ones are not looked at.
    return i + 1 == docs.CurrentDocument() || docs.SwitchToDocument(i + 1, why);
  }
  return true;
}

bool DocumentsAnswers::SetUpEditedIn(const QString& folder) const {
  if (folder.isEmpty()) return false;
  // The closing slash makes this a test for files inside the folder, at any depth. For "/w/part",
  // a set-up at "/w/part/runs/a.json" counts, while one at "/w/part2/a.json" does not.
  const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) + QLatin1Char('/');
  // Kept in a local so that the begin and end of the loop belong to the same hash. The keys are
  // the paths of the set-ups; the values are not needed here.
  const QHash<QString, QString> changed = window.project().SetUpsChanged();
  for (auto each = changed.cbegin(); each != changed.cend(); ++each)
    if (QDir::cleanPath(QFileInfo(each.key()).absoluteFilePath()).startsWith(root)) return true;
  return false;
}

// Starts the study only if the stress panel already holds a part from this folder; it does not
// change the panel's subject to suit. True says that the panel accepted the start, and each way of
// giving false leaves a reason in `why`.
bool DocumentsAnswers::SolveStudyIn(const QString& folder, QString& why) {
  StudyPanel* panel = window.study().studyPanel;
  if (!panel) {
    why = QStringLiteral("the stress panel is not built");
    return false;
  }
  const QString subject = panel->SubjectPath();
  // The subject must lie directly in the folder, unlike in SetUpEditedIn, where deeper files
  // count. With the subject "/w/bracket/part.step", the folder "/w/bracket" is accepted and "/w"
  // is refused. An empty subject is tested first, as it has no folder to compare.
  if (subject.isEmpty() || QDir::cleanPath(QFileInfo(subject).absolutePath()) !=
                               QDir::cleanPath(QFileInfo(folder).absoluteFilePath())) {
    why = QStringLiteral("the stress panel studies no part in %1").arg(QDir::toNativeSeparators(folder));
    return false;
  }
  // As its own Solve button does: a refusal is the panel's settled word as well.
  if (panel->Start(why)) return true;
  // Only a refusal by Start becomes the panel's own word. The refusals above concern a missing
  // panel or another folder, and leave what the panel shows alone.
  panel->Settle(StudyPanel::Refused, why);
  return false;
}

// The panel may not exist yet, so that case is refused here with a reason. Otherwise both the
// answer and `why` are the panel's.
bool DocumentsAnswers::TakeStudyRun(const QString& specPath, const QString& recordPath, QString& why) {
  if (!window.study().studyPanel) {
    why = QStringLiteral("the stress panel is not built");
    return false;
  }
  return window.study().studyPanel->TakeStudyRun(specPath, recordPath, why);
}
void DocumentsAnswers::PutTheResultAway(const QString& reason) {
  QString why;
  // The answer and the reason are dropped on purpose of the steps below: whether or not the result
  // could be put down, it is still forgotten by the study and its field and docks are still
  // hidden.
  window.projectLife().PutTheResultDown(why);
  window.study().ForgetTheResult(reason);
  // The viewport and the two docks are each tested, since any of them may be null. The docks are
  // hidden, not deleted, so a later result can use them again.
  if (window.viewport) window.viewport->HideField();
  if (window.resultPanels().resultDock) window.resultPanels().resultDock->hide();
  if (window.resultsDock) window.resultsDock->hide();
}
// Brings everything that shows the project's name, folder or unsaved state up to date in one pass.
// It takes no arguments and reads the window as it stands, so the folder and the unsaved state
// must be set before the call.
void DocumentsAnswers::NoteProjectChrome() {
  window.voice().NoteTitle();
  DisplayNames::SetFolder(window.projectRoot);
  window.home().FillStartRecent();
  // The mark follows what the documents side reckons at this moment, not the plain flag that
  // Unsaved gives.
  window.docs().NoteWindowMark(window.docs().ProjectUnsavedNow());
  // A sketch finished or saved changes the project and, as work, the tab in front.
  window.docs().NoteDocumentState();
  window.plans().NoteGoalProject();
  // The Sample dock's Solve is held while the sample's study holds edits no file holds.
  window.samples().NoteSetUpEdits();
}
QLabel* DocumentsAnswers::ProjectLabel() const { return window.voice().projectLabel; }
void DocumentsAnswers::RefreshSubject() { window.subject().RefreshSubject(); }
void DocumentsAnswers::NoteWatched() { window.projectLife().NoteWatched(); }
void DocumentsAnswers::NoteStepsSaved() { window.steps().NoteSavedPoint(); }
bool DocumentsAnswers::RemembersLast() const { return window.remembersLast; }
bool DocumentsAnswers::FolderMadeForNewProject(const QString& folder) const {
  return window.partSession().MadeForNewProject(folder);
}
void DocumentsAnswers::RemoveFolderMadeForNewProject(const QString& folder) {
  window.partSession().RemoveEmptyFoldersMade(folder);
}
QString DocumentsAnswers::ShellSays() const { return window.voice().ShellSays(); }
// Sets the folder and tells the docks, no more. Paths kept under an earlier folder are not turned,
// which is the work of ProjectFolderMoved, and the folder used for display names follows only with
// the next NoteProjectChrome.
void DocumentsAnswers::SetProjectRoot(const QString& folder) {
  window.projectRoot = folder;
  // The media panel names the folder its film goes into in its notes.
  window.docks().NoteTheProjectsFolder();
}
void DocumentsAnswers::ForgetUserSteps() { window.steps().ForgetUserSteps(); }

void DocumentsAnswers::ForgetStepsOf(const QString& on, const QString& keptAs) {
  window.steps().ForgetStepsOf(on, keptAs);
}
void DocumentsAnswers::ReadProjectFolders(const std::function<void()>& then) {
  window.runs().ReadProjectFolders(then);
}
bool DocumentsAnswers::HandUnwritten() const { return window.HandUnwritten(); }
// Needs a spec file, nothing loaded from it and unwritten work in hand, all at once.
// HandDrawnUnwritten needs the spec file to be missing, so the two are never true for the same
// state, and a caller that wants both cases has to ask both.
bool DocumentsAnswers::FirstBodyUnwritten() const {
  // The first body of an empty part opened from its spec is in no file until Save writes
  // it, and no revision holds it meanwhile: it is the project's unsaved work too.
  return !window.runs().HandSpecFile().isEmpty() && window.partInHand.loadedBytes.isEmpty() && window.HandUnwritten();
}
void DocumentsAnswers::NoteHandStatus() { window.NoteHandStatus(); }
void DocumentsAnswers::ShowProjectInPanels(const QList<StaleNote>& notes, bool append) {
  window.panels().ShowProjectInPanels(notes, append);
}
void DocumentsAnswers::ShowSectionInPanels(const QJsonObject& record, const QString& folder) {
  window.answers().ShowSectionInPanels(record, folder);
}
void DocumentsAnswers::ShowPatternInPanels(const QJsonObject& record, const QString& folder) {
  window.answers().ShowPatternInPanels(record, folder);
}
bool DocumentsAnswers::OpenScanFile(const QString& path, QString& why) {
  return window.scan().ImportScanFile(path, why, false);
}
bool DocumentsAnswers::ShowCamJob(const QString& record, QString& why) {
  // The leading colons pick the free function. Inside this class the bare name finds the method
  // itself, which hides the free one and does not take the window as an argument.
  return ::ShowCamJob(window, record, why);
}

void DocumentsAnswers::KeepCamProgram(const QString& record) { window.cam().KeepSavedProgram(record); }
void DocumentsAnswers::ShowFirstRunPage(bool show) { window.pages().ShowFirstRunPage(show); }
QDockWidget* DocumentsAnswers::ResultDock() const { return window.resultPanels().resultDock; }
LayersFamily& DocumentsAnswers::layers() { return window.layers(); }
GuideFamily& DocumentsAnswers::guide() { return window.guide(); }
// The path and the reason for having none are set together, so that an old reason does not stay
// beside a new path. Only the two fields change here; NoteWhatIsOpen takes the same pair but goes
// through `shared`.
void DocumentsAnswers::SetOpenPath(const QString& path, const QString& whyNone) {
  window.openPath = path;
  window.openPathWhy = whyNone;
}
QDockWidget* DocumentsAnswers::MediaDock() const { return window.mediaDock; }
CadDraftSheet* DocumentsAnswers::TheCadDraftSheet() { return window.pages().cadDraftSheet.Get(); }
SheetMetalPage* DocumentsAnswers::TheSheetMetalSheet() { return window.pages().sheetMetalSheet.Get(); }
void DocumentsAnswers::ShowMeasureSheet(bool show) { window.pages().ShowMeasureSheet(show); }
void DocumentsAnswers::ShowPartBuildSheet(bool show) { window.pages().ShowPartBuildSheet(show); }
void DocumentsAnswers::ShowCadCamSheet(bool show) { window.pages().ShowCadCamSheet(show); }
void DocumentsAnswers::ShowCadSurfaceSheet(bool show) { window.pages().ShowCadSurfaceSheet(show); }
void DocumentsAnswers::ShowCadDraftSheet(bool show) { window.pages().ShowCadDraftSheet(show); }
void DocumentsAnswers::ShowDrawingSheetPage(bool show) { window.pages().ShowDrawingSheetPage(show); }
void DocumentsAnswers::ShowSheetMetalPage(bool show) { window.pages().ShowSheetMetalPage(show); }
void DocumentsAnswers::ShowCadBuildPage(bool show) { window.pages().ShowCadBuildPage(show); }
void DocumentsAnswers::ShowSensitivityPage(bool show) { window.pages().ShowSensitivityPage(show); }
void DocumentsAnswers::ShowCadSectionPage(bool show) { window.pages().ShowCadSectionPage(show); }
void DocumentsAnswers::ShowPhysicsSheet(bool show) { window.pages().ShowPhysicsSheet(show); }
void DocumentsAnswers::ShowVideoStillSheet(bool show) { window.pages().ShowVideoStillSheet(show); }
void DocumentsAnswers::ShowVideoCutSheet(bool show) { window.pages().ShowVideoCutSheet(show); }
void DocumentsAnswers::ShowSweepSheet(bool show) { window.pages().ShowSweepSheet(show); }
void DocumentsAnswers::ShowRouteSheet(bool show) { window.pages().ShowRouteSheet(show); }
void DocumentsAnswers::ShowAssemblySheet(bool show) { window.pages().ShowAssemblySheet(show); }
void DocumentsAnswers::ShowMediaSheet(bool show) { window.pages().ShowMediaSheet(show); }
void DocumentsAnswers::NoteRecordOpen(const QString& path) { window.recordDoors().NoteRecordOpen(path); }
void DocumentsAnswers::OpenMeshRecordFile(const QString& path) { window.render().OpenMeshRecordFile(path); }
void DocumentsAnswers::RenderFollowsThePartInFront() { window.render().FollowThePartInFront(); }
void DocumentsAnswers::TipOnInfoLine(const QString& sentence, const QString& tip) {
  window.voice().TipOnInfoLine(sentence, tip);
}
// Hands out the note itself and not a copy, so a caller can write it as well as read it. The
// reference must not be kept longer than the family that owns the note.
QString& DocumentsAnswers::RevisionNote() { return window.handChain().revisionNote; }
bool DocumentsAnswers::OpeningProjectItems() const { return window.projectLife().openingProjectItems; }
bool DocumentsAnswers::ReopeningProject() const { return window.projectLife().reopeningProject; }
void DocumentsAnswers::RefreshNodeSaid() { window.panels().RefreshNodeSaid(); }
// Returns a copy, so replacing the function in the tool rows later does not alter one already
// fetched. It can be empty, and calling an empty std::function throws, so test it first.
std::function<void(const QString& path)> DocumentsAnswers::AfterHandExport() const {
  return window.toolRows().afterHandExport;
}
RevisionsFamily& DocumentsAnswers::revisions() { return window.revisions(); }
void DocumentsAnswers::NobodyIsHere() { window.NobodyIsHere(); }

// Asked by other rooms too; answered once in WindowAnswers.
QMainWindow& DocumentsAnswers::Host() { return shared.Host(); }
void DocumentsAnswers::SayEngine(const QString& text, bool warning) { shared.SayEngine(text, warning); }
void DocumentsAnswers::SayOfPage(const QString& text, QWidget* page) { shared.SayOfPage(text, page); }
void DocumentsAnswers::SayRefused(const QString& what, const QString& reason) { shared.SayRefused(what, reason); }
void DocumentsAnswers::ShowOnInfoLine(const QString& text) { shared.ShowOnInfoLine(text); }
ViewportWidget* DocumentsAnswers::Viewport() const { return shared.Viewport(); }
Workspaces* DocumentsAnswers::TheWorkspaces() const { return shared.TheWorkspaces(); }
CentreStack* DocumentsAnswers::Centre() const { return shared.Centre(); }
History* DocumentsAnswers::TheHistory() const { return shared.TheHistory(); }
ToolRow* DocumentsAnswers::TheToolRow() { return shared.TheToolRow(); }
void DocumentsAnswers::AddToolRowService(const QString& name, ToolRowService service) {
  shared.AddToolRowService(name, service);
}
QString DocumentsAnswers::EnginePath() const { return shared.EnginePath(); }
EngineSession* DocumentsAnswers::Session() const { return shared.Session(); }
PartOnSession& DocumentsAnswers::PartInHand() { return shared.PartInHand(); }
QString DocumentsAnswers::OpenPath() const { return shared.OpenPath(); }
int DocumentsAnswers::DocumentInFrontId() const {
  const OpenDocument* front = window.docs().DocumentInFront();
  // 0 stands for no document in front, for instance when Home is. This rests on no document ever
  // being given the id 0.
  return front ? front->id : 0;
}
QString DocumentsAnswers::ProjectRoot() const { return shared.ProjectRoot(); }
CadCamSheet* DocumentsAnswers::TheCadCamSheet() { return shared.TheCadCamSheet(); }
bool DocumentsAnswers::ReopeningItems() const { return shared.ReopeningItems(); }
void DocumentsAnswers::NoteProjectLoaded() { shared.NoteProjectLoaded(); }
QTreeWidget* DocumentsAnswers::ModelTree() const { return shared.ModelTree(); }
void DocumentsAnswers::ShowStartPage(bool show) { shared.ShowStartPage(show); }
void DocumentsAnswers::NoteToolRow() { shared.NoteToolRow(); }
QString DocumentsAnswers::AskOpenFileName(const QString& title, const QString& start, const QString& filter) {
  return shared.AskOpenFileName(title, start, filter);
}
SlmState* DocumentsAnswers::Slm() const { return shared.Slm(); }
QString DocumentsAnswers::CurrentWorkspace() const { return shared.CurrentWorkspace(); }
TimelineFamily& DocumentsAnswers::timeline() { return shared.timeline(); }
SketchFamily& DocumentsAnswers::sketch() { return shared.sketch(); }
void DocumentsAnswers::ShowSectionSheet(bool show) { shared.ShowSectionSheet(show); }
void DocumentsAnswers::ShowHandInPanels() { shared.ShowHandInPanels(); }
DocumentsFamily& DocumentsAnswers::docs() { return shared.docs(); }
RecordDoorList& DocumentsAnswers::PageDoors() { return shared.PageDoors(); }
ToolbarFamily& DocumentsAnswers::toolbar() { return shared.toolbar(); }
bool DocumentsAnswers::ExportBusy() const { return shared.ExportBusy(); }
// Exports straight away without considering the project's save, and `then` gets a path.
// SaveHandPart is the one that chooses between project and part and says whether the part was kept
// whole.
void DocumentsAnswers::ExportHandPart(std::function<void(const QString& stepPath)> then) {
  shared.ExportHandPart(then);
}
QByteArray DocumentsAnswers::SpecBytes(const QJsonObject& spec) const { return shared.SpecBytes(spec); }
FieldRecord& DocumentsAnswers::ShownField() { return shared.ShownField(); }
void DocumentsAnswers::SetProbeYield(double mpa) { shared.SetProbeYield(mpa); }
QString DocumentsAnswers::RevisionSaid(const QString& stepSha256) const { return shared.RevisionSaid(stepSha256); }
RecordDock* DocumentsAnswers::ResultsDock() const { return shared.ResultsDock(); }
bool DocumentsAnswers::HeldAsideByHome(const QDockWidget* dock) const {
  // An entry turns null when its dock is deleted. Without the test for that, asking with a null
  // `dock` would match such a dead entry and answer true.
  for (const QPointer<QDockWidget>& held : window.home().hiddenByHome)
    if (held && held == dock) return true;
  return false;
}
bool DocumentsAnswers::OnHomePage() const { return shared.OnHomePage(); }
void DocumentsAnswers::HomeLetsGoOf(const QDockWidget* dock) {
  // Matches the dock asked about and also any entry whose dock has been deleted, so each call
  // clears dead entries on the way. With a null `dock`, only those are removed.
  const auto isIt = [dock](const QPointer<QDockWidget>& held) { return !held || held == dock; };
  // Both lists have to let go of the dock: one left in either would still be known to Home there.
  // From here on HeldAsideByHome gives false for it, but the dock itself is neither shown nor
  // hidden.
  window.home().hiddenByHome.removeIf(isIt);
  window.home().inFrontWhenHidden.removeIf(isIt);
}
void DocumentsAnswers::HoldAsideWithHome(QDockWidget* dock) { window.home().HoldAside(dock, false); }
ResultPanel* DocumentsAnswers::TheResultPanel() { return shared.TheResultPanel(); }
void DocumentsAnswers::ShowResultPanel(bool raise) { shared.ShowResultPanel(raise); }
QDockWidget* DocumentsAnswers::StudyDock(bool thermal) const { return shared.StudyDock(thermal); }
bool DocumentsAnswers::NobodyHere() const { return shared.NobodyHere(); }
StudyFamily& DocumentsAnswers::study() { return shared.study(); }
void DocumentsAnswers::ForgetTheProjectInDocks() { window.docks().ForgetTheProjectsMedia(); }
void DocumentsAnswers::SetWorkspace(const QString& name) { shared.SetWorkspace(name); }
void DocumentsAnswers::LoadProject(const QString& folder) { shared.LoadProject(folder); }
// False means that nobody is waiting to leave the project: `instead` is dropped without being run,
// and the caller has to go on by itself. True means that `instead` has been taken over and the
// caller must not load as well.
bool DocumentsAnswers::LoadWaitsForSave(std::function<void()> instead) {
  ProjectLifeFamily& life = projectLife();
  if (!life.leaveWaiting) return false;
  // Replaces what was waiting, so the last request wins: if opening A was waiting and B is asked
  // for, only B is kept. An empty `instead` would leave nothing waiting, and the next call would
  // then get false.
  life.leaveWaiting = std::move(instead);
  return true;
}
void DocumentsAnswers::BuildPart(const QString& specPath) { shared.BuildPart(specPath); }
void DocumentsAnswers::BuildPartUnmarked(const QString& specPath) { window.runs().BuildPartUnmarked(specPath); }
void DocumentsAnswers::Assemble(const QString& specPath, bool rig) { shared.Assemble(specPath, rig); }
bool DocumentsAnswers::AssemblyRunning() const { return shared.AssemblyRunning(); }
bool DocumentsAnswers::OpenRecordFileByKind(const QString& path, QString& why) {
  return shared.OpenRecordFileByKind(path, why);
}
AssistPage* DocumentsAnswers::TheAssistPage() const { return shared.TheAssistPage(); }
bool DocumentsAnswers::HomeProjectOpen(const QString& what) { return shared.HomeProjectOpen(what); }
QString DocumentsAnswers::NextPartName() const { return shared.NextPartName(); }
void DocumentsAnswers::OpenEmptySession(const QString& folder, const QString& name) {
  shared.OpenEmptySession(folder, name);
}
bool DocumentsAnswers::StartStoppedPartAgain() { return window.partSession().StartStoppedPartAgain(); }
SamplesFamily& DocumentsAnswers::samples() { return shared.samples(); }
OffersFamily& DocumentsAnswers::offers() { return shared.offers(); }
void DocumentsAnswers::AskHandEdit(const QJsonObject& request, std::function<void(const QJsonObject& answer)> then) {
  shared.AskHandEdit(request, then);
}
void DocumentsAnswers::ShowPage(CentrePage& page, bool show, bool leaveHub) { shared.ShowPage(page, show, leaveHub); }
void DocumentsAnswers::ClearHandRefusal() { shared.ClearHandRefusal(); }
void DocumentsAnswers::AskPartSpec(const std::function<void()>& then) { shared.AskPartSpec(then); }
CentrePage& DocumentsAnswers::AssistCentrePage() { return shared.AssistCentrePage(); }
QWidget* DocumentsAnswers::AssistPageHolder() const { return shared.AssistPageHolder(); }
AssistFamily& DocumentsAnswers::assistSide() { return shared.assistSide(); }
SpecEditor* DocumentsAnswers::TheSpecEditor() const { return shared.TheSpecEditor(); }
bool DocumentsAnswers::SpecTextUnsaved() const {
  const SpecEditor* editor = shared.TheSpecEditor();
  // With no editor there is no text that could be unsaved, so the answer is false and not a
  // refusal. Only the editor's own text is covered, not edits made to the part by other means.
  return editor && editor->dirty;
}
void DocumentsAnswers::ShowSpecEditor(bool show) { shared.ShowSpecEditor(show); }
bool DocumentsAnswers::OpenSketchFile(const QString& path, QString& why) {
  return shared.OpenSketchOnItsPart(path, why);
}
void DocumentsAnswers::ShowBuildInPanels(const QJsonObject& record, const QString& mesh, const QJsonObject& spec) {
  shared.ShowBuildInPanels(record, mesh, spec);
}
void DocumentsAnswers::NoteWhatIsOpen(const QString& path, const QString& whyNone) {
  shared.NoteWhatIsOpen(path, whyNone);
}
ProjectFamily& DocumentsAnswers::project() { return shared.project(); }
MacrosFamily& DocumentsAnswers::macros() { return shared.macros(); }
QString DocumentsAnswers::HandSpecFile() const { return shared.HandSpecFile(); }
void DocumentsAnswers::HandmakePart(const QString& path) { shared.HandmakePart(path); }
QTreeWidget* DocumentsAnswers::PropertiesTree() const { return shared.PropertiesTree(); }
void DocumentsAnswers::ShowPartInPanels(const QString& name) { shared.ShowPartInPanels(name); }
bool DocumentsAnswers::StudySheetShowing() const { return shared.StudySheetShowing(); }
bool DocumentsAnswers::ThermalSheetShowing() const { return shared.ThermalSheetShowing(); }
// A reference, like RevisionNote: assigning to the result changes the message for whoever reads it
// next, so take a copy if the present words are to be kept.
QString& DocumentsAnswers::LastMessage() { return shared.LastMessage(); }
void DocumentsAnswers::NoteKernelRow() { shared.NoteKernelRow(); }
QAction* DocumentsAnswers::Command(const QString& id) const { return shared.Command(id); }
CamFamily& DocumentsAnswers::cam() { return shared.cam(); }
MediaPanel* DocumentsAnswers::TheMediaPanel() { return shared.TheMediaPanel(); }
MediaStripFamily& DocumentsAnswers::strip() { return shared.strip(); }
StepsFamily& DocumentsAnswers::steps() { return shared.steps(); }
PartSessionFamily& DocumentsAnswers::partSession() { return shared.partSession(); }
RunsFamily& DocumentsAnswers::runs() { return shared.runs(); }
void DocumentsAnswers::NameOnInfoLine(const QString& sentence, const QStringList& names) {
  shared.NameOnInfoLine(sentence, names);
}
ExportFamily& DocumentsAnswers::exporter() { return shared.exporter(); }
ProjectLifeFamily& DocumentsAnswers::projectLife() { return shared.projectLife(); }
