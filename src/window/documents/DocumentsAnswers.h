/*
 * Turns calls that the document families make on their contexts into answers drawn from one
 * window. DocumentsFamily shows the pattern: it keeps the tab records itself and comes here for
 * the live part, its session and its history, and to move the window's state in and out of a
 * record. That state has one place at a time, so a switch parks the front tab, makes the next tab
 * current and only then puts that tab's state back. The class declares no state of its own beyond
 * two references, fixed when it is constructed.
 */
#pragma once

// What the families of this room ask of the window (the documents and the project's life):
// every name their contexts declare, answered from the window. A name that families of other
// rooms ask too is answered once in WindowAnswers, which each override here passes on to.

#include "window/documents/AutosaveContext.h"
#include "window/documents/DocumentsContext.h"
#include "window/documents/ExportContext.h"
#include "window/documents/FirstRunContext.h"
#include "window/documents/OpenNowContext.h"
#include "window/documents/ProjectContext.h"
#include "window/documents/ProjectLifeContext.h"
#include "window/documents/RecordDoorsContext.h"
#include "window/documents/RecordOpenersContext.h"
#include "window/documents/SamplesContext.h"

class MainWindow;
class WindowAnswers;

// One override here fills the same pure virtual in every base that declares it with that
// signature, so a name shared by several contexts needs a single line. A pure virtual added to a
// context leaves this class abstract until it is answered here, and a signature changed in just
// one place stops the build at override.
class DocumentsAnswers final : public AutosaveContext,
                               public DocumentsContext,
                               public ExportContext,
                               public FirstRunContext,
                               public OpenNowContext,
                               public ProjectContext,
                               public ProjectLifeContext,
                               public RecordDoorsContext,
                               public RecordOpenersContext,
                               public SamplesContext {
 public:
  // The members are references, so the window and the shared answers must both outlive this
  // object.
  DocumentsAnswers(MainWindow& window, WindowAnswers& shared);

  QMainWindow& Host() override;
  void SayEngine(const QString& text, bool warning) override;
  void SayOfPage(const QString& text, QWidget* page) override;
  void SayRefused(const QString& what, const QString& reason) override;
  void ShowOnInfoLine(const QString& text) override;
  // May be null: CloseDocument tests it before asking whether a field is shown, and treats no
  // viewport like no field.
  ViewportWidget* Viewport() const override;
  Workspaces* TheWorkspaces() const override;
  CentreStack* Centre() const override;
  History* TheHistory() const override;
  ToolRow* TheToolRow() override;
  void AddToolRowService(const QString& name, ToolRowService service) override;
  QString EnginePath() const override;
  // May be null, which DocumentsFamily reads as nothing running. Otherwise a single entry in the
  // session's waiting list is enough to keep the front document from being left, since a parked
  // part would miss its answer.
  EngineSession* Session() const override;
  // The live part, which belongs to the tab in front; a tab behind has its part in its record's
  // partSession. Parking empties this one, so CloseDocument reads the part's name before it parks.
  PartOnSession& PartInHand() override;
  int DocumentInFrontId() const override;
  QString OpenPath() const override;
  QString ProjectRoot() const override;
  CadCamSheet* TheCadCamSheet() override;
  bool ReopeningItems() const override;
  void NoteProjectLoaded() override;
  QTreeWidget* ModelTree() const override;
  void ShowStartPage(bool show) override;
  void NoteToolRow() override;
  void ForgetTheProjectInDocks() override;
  QString AskOpenFileName(const QString& title, const QString& start, const QString& filter) override;
  SlmState* Slm() const override;
  QString CurrentWorkspace() const override;
  TimelineFamily& timeline() override;
  // Switching or beginning a document first finishes an open sketch and is refused if one is still
  // open. Closing the front tab does not finish it, but refuses at once.
  SketchFamily& sketch() override;
  void ShowSectionSheet(bool show) override;
  void ShowHandInPanels() override;
  DocumentsFamily& docs() override;
  // DocumentsFamily notes the unsaved mark and the current units before this call, because the
  // mark is worked out from the part in hand that parking takes away.
  void ParkWindowInto(OpenDocument& record) override;
  void PutBackFrom(OpenDocument& record) override;
  // Called after a tab is put back, if the unit system or the decimals differ from those it was
  // parked with: parked at 2 decimals and restored at 3, its rows are said again.
  void SayFiguresAgain() override;
  // With now false, the record is a local of RemoveDocumentAt and is gone when that returns, so
  // work left for the next turn must take what it needs out of the record and not keep the
  // reference. CloseEveryDocument passes true just before it clears the list.
  void CloseSessionOf(OpenDocument& record, bool now) override;
  // Closing document 7, a saved part named Plate, passes "document 7" and "part Plate on no tab".
  // keptAs is empty when the edits were discarded or the document is no part, so no titles are
  // kept.
  void ForgetStepsOf(const QString& on, const QString& keptAs) override;
  void ShowHomePage() override;
  void PutDownResultOfAnotherDocument() override;
  void NoteTabInFrontOnBar() override;
  // When true for the front tab, the closing question speaks of a part no file holds, and Discard
  // skips putting files back as last saved.
  bool HandDrawnUnwritten() const override;
  void ProjectFolderMoved(const QString& from, const QString& to) override;
  // The answer may come after tabs have moved, so the callback finds its tab again by document id.
  // With keptWhole false and that tab still in front, the tab stays and the question is asked
  // again on the next turn.
  void SaveHandPart(std::function<void(bool keptWhole)> then) override;
  QString PartEditsSinceSaveSaid(const QString& part) const override;
  RecordDoorList& PageDoors() override;
  ReviewPage* ReviewSheet() const override;
  ToolbarFamily& toolbar() override;
  bool ExportBusy() const override;
  void ExportHandPart(std::function<void(const QString& stepPath)> then) override;
  QByteArray SpecBytes(const QJsonObject& spec) const override;
  FieldRecord& ShownField() override;
  void SetProbeYield(double mpa) override;
  QString RevisionSaid(const QString& stepSha256) const override;
  RecordDock* ResultsDock() const override;
  bool HeldAsideByHome(const QDockWidget* dock) const override;
  void HomeLetsGoOf(const QDockWidget* dock) override;
  void HoldAsideWithHome(QDockWidget* dock) override;
  bool OnHomePage() const override;
  ResultPanel* TheResultPanel() override;
  void ShowResultPanel(bool raise) override;
  QDockWidget* StudyDock(bool thermal) const override;
  bool NobodyHere() const override;
  StudyFamily& study() override;
  FirstRunPage* TheFirstRunPage() const override;
  void SetWorkspace(const QString& name) override;
  bool HelpForHoveredCommand() override;
  bool Unsaved() const override;
  void NoteSavedPoint() override;
  bool SaveProject(QString& why) override;
  void LoadProject(const QString& folder) override;
  bool LoadWaitsForSave(std::function<void()> instead) override;
  std::function<bool()> WhenProjectLoaded(QObject* receiver, std::function<void()> then) override;
  void BuildPart(const QString& specPath) override;
  void BuildPartUnmarked(const QString& specPath) override;
  int BuildsAnswered() const override;
  void Assemble(const QString& specPath, bool rig) override;
  bool AssemblyRunning() const override;
  void OpenShownPartOnKernelSoon() override;
  bool OpenRecordFileByKind(const QString& path, QString& why) override;
  void OpenRenderRecordFile(const QString& path) override;
  bool BringTabOnForward(const QString& path, bool& open, QString& why) override;
  bool TakeStudyRun(const QString& specPath, const QString& recordPath, QString& why) override;
  bool SetUpEditedIn(const QString& folder) const override;
  bool SolveStudyIn(const QString& folder, QString& why) override;
  void PutTheResultAway(const QString& reason) override;
  AssistPage* TheAssistPage() const override;
  bool HomeProjectOpen(const QString& what) override;
  QString NextPartName() const override;
  void OpenEmptySession(const QString& folder, const QString& name) override;
  bool StartStoppedPartAgain() override;
  SamplesFamily& samples() override;
  OffersFamily& offers() override;
  void AskHandEdit(const QJsonObject& request, std::function<void(const QJsonObject& answer)> then) override;
  void ShowPage(CentrePage& page, bool show, bool leaveHub) override;
  void ClearHandRefusal() override;
  void AskPartSpec(const std::function<void()>& then) override;
  CentrePage& AssistCentrePage() override;
  QWidget* AssistPageHolder() const override;
  AssistFamily& assistSide() override;
  SpecEditor* TheSpecEditor() const override;
  // Marks the window title but no tab, so the title can show unsaved work while every tab is
  // unmarked.
  bool SpecTextUnsaved() const override;
  void ShowSpecEditor(bool show) override;
  bool OpenSketchFile(const QString& path, QString& why) override;
  void ShowBuildInPanels(const QJsonObject& record, const QString& mesh, const QJsonObject& spec) override;
  // A new tab passes an empty path; whyNone is then a sentence for a study or rig run, and empty
  // for other kinds.
  void NoteWhatIsOpen(const QString& path, const QString& whyNone) override;
  ProjectFamily& project() override;
  MacrosFamily& macros() override;
  void NoteProjectChrome() override;
  QLabel* ProjectLabel() const override;
  void RefreshSubject() override;
  void NoteWatched() override;
  void NoteStepsSaved() override;
  bool RemembersLast() const override;
  bool FolderMadeForNewProject(const QString& folder) const override;
  void RemoveFolderMadeForNewProject(const QString& folder) override;
  QString ShellSays() const override;
  void SetProjectRoot(const QString& folder) override;
  void ForgetUserSteps() override;
  // The callback comes by reference, so running it after this call returns needs a copy.
  void ReadProjectFolders(const std::function<void()>& then) override;
  // Not consulted while a live session's part has an empty spec: history positions decide then, so
  // saved at 3 and standing at 5 counts as unsaved.
  bool HandUnwritten() const override;
  bool FirstBodyUnwritten() const override;
  QString HandSpecFile() const override;
  void HandmakePart(const QString& path) override;
  void NoteHandStatus() override;
  QTreeWidget* PropertiesTree() const override;
  void ShowProjectInPanels(const QList<StaleNote>& notes, bool append) override;
  void ShowPartInPanels(const QString& name) override;
  void ShowSectionInPanels(const QJsonObject& record, const QString& folder) override;
  void ShowPatternInPanels(const QJsonObject& record, const QString& folder) override;
  bool OpenScanFile(const QString& path, QString& why) override;
  bool ShowCamJob(const QString& record, QString& why) override;
  void KeepCamProgram(const QString& record) override;
  void ShowFirstRunPage(bool show) override;
  bool StudySheetShowing() const override;
  bool ThermalSheetShowing() const override;
  QDockWidget* ResultDock() const override;
  LayersFamily& layers() override;
  GuideFamily& guide() override;
  QString& LastMessage() override;
  void NoteKernelRow() override;
  void SetOpenPath(const QString& path, const QString& whyNone) override;
  QAction* Command(const QString& id) const override;
  CamFamily& cam() override;
  MediaPanel* TheMediaPanel() override;
  QDockWidget* MediaDock() const override;
  CadDraftSheet* TheCadDraftSheet() override;
  SheetMetalPage* TheSheetMetalSheet() override;
  void ShowMeasureSheet(bool show) override;
  void ShowPartBuildSheet(bool show) override;
  void ShowCadCamSheet(bool show) override;
  void ShowCadSurfaceSheet(bool show) override;
  void ShowCadDraftSheet(bool show) override;
  void ShowDrawingSheetPage(bool show) override;
  void ShowSheetMetalPage(bool show) override;
  void ShowCadBuildPage(bool show) override;
  void ShowSensitivityPage(bool show) override;
  void ShowCadSectionPage(bool show) override;
  void ShowPhysicsSheet(bool show) override;
  void ShowVideoStillSheet(bool show) override;
  void ShowVideoCutSheet(bool show) override;
  void ShowSweepSheet(bool show) override;
  void ShowRouteSheet(bool show) override;
  void ShowAssemblySheet(bool show) override;
  void ShowMediaSheet(bool show) override;
  void NoteRecordOpen(const QString& path) override;
  void OpenMeshRecordFile(const QString& path) override;
  MediaStripFamily& strip() override;
  void RenderFollowsThePartInFront() override;
  StepsFamily& steps() override;
  PartSessionFamily& partSession() override;
  RunsFamily& runs() override;
  void TipOnInfoLine(const QString& sentence, const QString& tip) override;
  void NameOnInfoLine(const QString& sentence, const QStringList& names) override;
  QString& RevisionNote() override;
  bool OpeningProjectItems() const override;
  bool ReopeningProject() const override;
  void RefreshNodeSaid() override;
  // An empty std::function throws when called, so test the result first.
  std::function<void(const QString& path)> AfterHandExport() const override;
  ExportFamily& exporter() override;
  RevisionsFamily& revisions() override;
  void NobodyIsHere() override;
  ProjectLifeFamily& projectLife() override;

 private:
  // The main window itself, whereas the member of the same name in DocumentsFamily is its context.
  MainWindow& window;
  WindowAnswers& shared;
};
