#pragma once

// The window's answer to what its families ask of it.

#include "window/WindowContext.h"
#include "window/documents/OpenNowContext.h"
#include "window/part/PartSessionContext.h"
#include "window/documents/ProjectLifeContext.h"
#include "window/docks/DocksContext.h"
#include "window/docks/PanelHelpContext.h"
#include "window/modelling/MeasureContext.h"
#include "window/part/StepsContext.h"
#include "window/documents/RecordOpenersContext.h"
#include "window/workbenches/RunsContext.h"
#include "window/workbenches/AnswersContext.h"
#include "window/modelling/BodiesContext.h"
#include "window/docks/PagesContext.h"
#include "window/chrome/ReadoutsContext.h"
#include "window/chrome/ToolRowsContext.h"
#include "window/chrome/VoiceContext.h"
#include "window/taskmenus/AiMenuContext.h"
#include "window/taskmenus/AnalysisMenuContext.h"
#include "window/taskmenus/AssemblyMenuContext.h"
#include "window/taskmenus/CamMenuContext.h"
#include "window/taskmenus/DrawingMenuContext.h"
#include "window/menus/EditMenuContext.h"
#include "window/menus/FileMenuContext.h"
#include "window/menus/HelpMenuContext.h"
#include "window/taskmenus/MediaMenuContext.h"
#include "window/taskmenus/MeshMenuContext.h"
#include "window/taskmenus/MotionMenuContext.h"
#include "window/taskmenus/PartMenuContext.h"
#include "window/taskmenus/RenderMenuContext.h"
#include "window/taskmenus/SketchMenuContext.h"
#include "window/taskmenus/SurfaceMenuContext.h"
#include "window/menus/ToolsMenuContext.h"
#include "window/menus/ViewMenuContext.h"
#include "window/menus/WindowMenuContext.h"
#include "window/part/HandChainContext.h"
#include "window/docks/PanelsContext.h"
#include "window/documents/ExportContext.h"
#include "window/modelling/DimensionBoxContext.h"
#include "window/part/NodesContext.h"
#include "window/chrome/WorkspacesContext.h"
#include "window/documents/AutosaveContext.h"
#include "window/docks/PreferencesContext.h"
#include "window/workbenches/ResultPanelContext.h"
#include "window/part/SubjectContext.h"
#include "window/docks/HomeContext.h"
#include "window/docks/SpecPageContext.h"
#include "window/taskmenus/MeasureMenuContext.h"
#include "window/menus/MenuBarContext.h"

class AnswersFamily;
class ColoursFamily;
class DocumentsFamily;
class MainWindow;
class TasksFamily;

class MainWindowContext final : public WindowContext
    , public ProjectLifeContext
    , public PartSessionContext
    , public OpenNowContext
    , public DocksContext
    , public PanelHelpContext
    , public MeasureContext, public StepsContext
    , public RunsContext, public RecordOpenersContext
    , public AnswersContext
    , public BodiesContext
    , public PagesContext
    , public ReadoutsContext
    , public ToolRowsContext
    , public VoiceContext
    , public AiMenuContext
    , public AnalysisMenuContext
    , public AssemblyMenuContext
    , public CamMenuContext
    , public DrawingMenuContext
    , public EditMenuContext
    , public FileMenuContext
    , public HelpMenuContext
    , public MediaMenuContext
    , public MeshMenuContext
    , public MotionMenuContext
    , public PartMenuContext
    , public RenderMenuContext
    , public SketchMenuContext
    , public SurfaceMenuContext
    , public ToolsMenuContext
    , public ViewMenuContext
    , public WindowMenuContext
    , public HandChainContext
    , public PanelsContext
    , public ExportContext
    , public DimensionBoxContext
    , public NodesContext
    , public WorkspacesContext
    , public AutosaveContext
    , public PreferencesContext
    , public SubjectContext
    , public ResultPanelContext
    , public HomeContext
    , public SpecPageContext
    , public MenuBarContext, public MeasureMenuContext
{
 public:
  explicit MainWindowContext(MainWindow& window);

  QMainWindow& Host() override;

  void SayEngine(const QString& text, bool warning) override;
  void SayRefused(const QString& what, const QString& reason) override;
  void ShowOnInfoLine(const QString& text) override;
  void RefreshStatus() override;
  void RedrawProperties() override;
  void RedrawStudyFigures() override;

  ViewportWidget* Viewport() const override;
  Workspaces* TheWorkspaces() const override;
  CentreStack* Centre() const override;
  History* TheHistory() const override;
  ModelHand* Hand() const override;
  ToolRow* TheToolRow() override;
  ToolRow* ToolRowMade() const override;
  void AddToolRowService(const QString& name, ToolRowService service) override;

  QString EnginePath() const override;

  EngineSession* Session() const override;
  PartOnSession& PartInHand() override;
  const QJsonObject& PartSpec() const override;
  QString OpenPath() const override;
  QString ProjectRoot() const override;
  Project& WorkingSet() override;

  const QList<PartSubshape>& Subshapes() const override;
  int PickedEdge() const override;

  QDockWidget* PlanDockWidget() const override;
  CadCamSheet* TheCadCamSheet() override;
  int DocumentInFrontId() const override;
  void DocumentBusy(int id, bool busy, const QString& what) override;
  bool ReopeningItems() const override;
  void RememberProduced(const QString& name, const QString& kind, const QString& path, const QString& spec,
                        const QString& record, const QString& solid, const QString& producedBy, const QString& engine,
                        const QString& wrote, const QString& whyKept) override;
  void NoteProjectLoaded() override;
  QString WhereNewThingsGo() const override;
  QTreeWidget* ModelTree() const override;
  bool BeginDocument(const QString& kind, const QString& name, const QString& path, QString& why) override;
  void ShowStartPage(bool show) override;
  void NoteHomeChrome() override;
  void NoteToolRow() override;
  QString AskOpenFileName(const QString& title, const QString& start, const QString& filter) override;
  SlmState* Slm() const override;
  QDockWidget* SlmDock() const override;
  int SlmHubPageIndex() const override;
  void ShowSlmHubPage(bool show) override;
  bool SlmHubPageShowing() const override;
  QString CurrentWorkspace() const override;
  QString& HandStepTitle() override;
  void AskPartLoad(const QJsonObject& spec) override;
  void AskPartLoadRequest(const QJsonObject& request, int tries, bool tentative, std::function<void()> taken,
                          std::function<void(bool, const QString&)> rolled) override;
  bool DeleteNode(QString& why) override;
  KindFormPlace SessionPlace(bool feature) const override;
  bool KindsReadFor(QString& reason, const std::function<void()>& then) override;
  void OpenTaskForm(FeatureForm* form, const std::function<void(FeatureForm*)>& action, const QString& how) override;
  bool KeptProfileInHand() const override;
  bool ExtrudeSketch(QString& reason, bool cut, const QString& first, const QString& second) override;
  TimelineFamily& timeline() override;
  SketchFamily& sketch() override;
  void ShowSectionSheet(bool show) override;
  QDockWidget* DetailsDock() const override;
  QAction* ExtrudeAction(bool cut) const override;
  QAction* MenuItem(const QString& text) const override;
  void NoteSketchClose(bool open) override;
  void NoteCommands() override;
  bool OpenDimensionBox(const QString& kind, QString& why) override;
  bool OpenFigureBox(int index, QString& reason) override;
  void MarkChanged() override;
  void OpenPaddedSketchOnKernel(const QString& sketch, double heightMm) override;
  QString ActsOnDocumentInFront() const override;
  int PickedVertex() const override;
  void ShowHandInPanels() override;
  void CloseDoor(QPointer<EngineSession>& door, bool now) override;
  void LengthFromText(const QString& text, std::function<void(bool ok, double mm, const QString& sentence)> then) override;
  std::function<bool(const QString& title, const QString& label, const QStringList& items, QString& chosen)> AskItem()
      const override;
  std::function<bool(const QString& title, const QString& label, QString& typed)> AskText() const override;
  DocumentsFamily& docs() override;
  void ParkWindowInto(OpenDocument& record) override;
  void PutBackFrom(OpenDocument& record) override;
  void CloseSessionOf(OpenDocument& record, bool now) override;
  void ShowHomePage() override;
  void PutDownResultOfAnotherDocument() override;
  bool HandDrawnUnwritten() const override;
  void ProjectFolderMoved(const QString& from, const QString& to) override;
  void SaveHandPart(std::function<void(bool keptWhole)> then) override;
  RecordDoorList& PageDoors() override;
  ReviewPage* ReviewSheet() const override;
  ToolbarFamily& toolbar() override;
  ToolbarActs ActsForToolbar() override;
  QLabel* InfoLine() const override;
  bool OnHome() const override;
  bool ToolRowReached() const override;
  void WireToolRow(std::function<void(ToolRow*)> wire) override;
  bool BodyIsSubject() const override;
  QWidget* MoveForm() const override;
  const Arrangement& ArrangementNow() const override;
  bool RenderPanelMade() const override;
  bool RenderPictureKnown() const override;
  ToolHubActs ActsForToolHub() override;
  void NoteResultStrip() override;
  void KeepOnInfoLine(const QString& text) override;
  void ShowViewportPage() override;
  bool ExportBusy() const override;
  void ExportHandPart(std::function<void(const QString& stepPath)> then) override;
  bool SetPartField(const QString& field, const QString& value, QString& reason) override;
  QByteArray SpecBytes(const QJsonObject& spec) const override;
  QString PickMarkNow() const override;
  FieldRecord& ShownField() override;
  int& ShownFieldColumn() override;
  void SetProbeYield(double mpa) override;
  QString RevisionSaid(const QString& stepSha256) const override;
  void NoteMeshStep(const FieldRecord& mesh) override;
  RecordDock* ResultsDock() const override;
  ResultPanel* TheResultPanel() override;
  void ShowResultPanel() override;
  QDockWidget* StudyDock(bool thermal) const override;
  QWidget* StudyPanelOf(bool thermal) const override;
  QList<QDockWidget*> Panels() const override;
  void ShowMaterialsSheet(bool show) override;
  QVBoxLayout* CentreLayout() const override;
  bool NobodyHere() const override;
  bool ViewFile(const QString& path) override;
  StudyFamily& study() override;
  FirstRunPage* TheFirstRunPage() const override;
  void SetWorkspace(const QString& name) override;
  bool HelpForHoveredCommand() override;
  bool Unsaved() const override;
  void NoteSavedPoint() override;
  bool SaveProject(QString& why) override;
  void LoadProject(const QString& folder) override;
  std::function<bool()> WhenProjectLoaded(QObject* receiver, std::function<void()> then) override;
  void BuildPart(const QString& specPath) override;
  int BuildsAnswered() const override;
  void Assemble(const QString& specPath, bool rig) override;
  bool AssemblyRunning() const override;
  void OpenShownPartOnKernelSoon() override;
  bool OpenRecordFileByKind(const QString& path, QString& why) override;
  void OpenRenderRecordFile(const QString& path) override;
  void PutTheResultAway(const QString& reason) override;
  void OpenSettingsWindow(const QString& section, const QString& find) override;
  AssistPage* TheAssistPage() const override;
  void PinAssist(bool pinned) override;
  bool FirstRunShowing() const override;
  bool OnHomePage() const override;
  QStringList StudyStepsSaid() const override;
  bool StudyReportReady() const override;
  bool ReportWritten() const override;
  void ForgetReportWritten() override;
  QString TaskTitle() const override;
  QLabel* NextStepHint() const override;
  bool HomeProjectOpen(const QString& what) override;
  QString NextPartName() const override;
  void OpenEmptySession(const QString& folder, const QString& name) override;
  QMenu* MenuNamed(const QString& title) const override;
  QString EscapeNearest() override;
  SamplesFamily& samples() override;
  OffersFamily& offers() override;
  SystemInfoFamily& systemInfo() override;
  Arrangement& TheArrangement() override;
  void ShowNodeAt(const QString& address) override;
  std::function<bool(const QString& title, const QString& label, QString& typed)> TextAsk() const override;
  std::shared_ptr<PreviewTool> OpenPreviewTool(const QString& title, int minimumWidth) override;
  void AddPreviewReport(const std::shared_ptr<PreviewTool>& tool, const QString& prefix) override;
  void AddPreviewButtons(const std::shared_ptr<PreviewTool>& tool, const QString& prefix) override;
  void PreviewToolChanged(const std::shared_ptr<PreviewTool>& tool) override;
  bool PreviewToolCurrent(const std::shared_ptr<PreviewTool>& tool) const override;
  int TakePreviewAnswer(const std::shared_ptr<PreviewTool>& tool, qint32 sent,
                        const EngineSession::Answer& answer) override;
  void FollowHandEdit(const QString& sentence) override;
  void StandDownPicks() override;
  void OpenTaskDialog(QDialog* dialog, const std::function<void()>& accepted,
                      const std::function<void()>& rejected) override;
  void AskHandEdit(const QJsonObject& request, std::function<void(const QJsonObject& answer)> then) override;
  void AskPartAdd(const QJsonObject& node) override;
  void ForgetEdgePick() override;
  void ForgetPartSpec() override;
  void SetHandStepTitle(const QString& title) override;
  QString ShownItemKey() const override;
  int AddRecordPage(QWidget* sheet, const QString& backName, const QString& backId, bool withDoors,
                    const std::function<void()>& leave) override;
  void LeaveSlmHub() override;
  QString FileOfThePartInFront() const override;
  QString FrontDocumentPath() const override;
  void TabIntoTreeColumn(QDockWidget* dock) override;
  MacroRecorder* Recorder() const override;
  bool EngineIdle() const override;
  void ShowPage(CentrePage& page, bool show, bool leaveHub) override;
  bool PageShowing(const CentrePage& page) const override;
  void NoteSubjectNow() override;
  bool EditSpecFile(const QString& path, const QString& why, QString& reason) override;
  QString AskSaveFile(const QString& title, const QString& start, const QString& filter) override;
  void TookHandAnswer(const QJsonObject& answer, bool stepped) override;
  void TookHandRefusal(const QString& reason) override;
  QString HandRefusal() const override;
  void ClearHandRefusal() override;
  void AskPartSpec(const std::function<void()>& then) override;
  void AskPartPreview(const std::function<void()>& then) override;
  void NoteParametersChanged() override;
  SheetPlanView* DrawingInFront() const override;
  QImage AsDrawn() override;
  bool SketchPanelReached() const override;
  QWidget* CentreColumn() const override;
  QWidget* PosePlayerWidget() const override;
  bool OnAMediaPage() const override;
  CentrePage& AssistCentrePage() override;
  QWidget* AssistPageHolder() const override;
  AssistChatDock* InstallAssistChat() override;
  AssistFamily& assistSide() override;
  SpecEditor* TheSpecEditor() const override;
  void ShowSpecEditor(bool show) override;
  void ShowBuildInPanels(const QJsonObject& record, const QString& mesh, const QJsonObject& spec) override;
  void NoteWhatIsOpen(const QString& path, const QString& whyNone) override;
  void RenderFollowsThePartInFront() override;
  void OpenThermalRecordFile(const QString& path) override;
  void OpenStudyRecordFile(const QString& path) override;
  void OpenAssemblyRecordFile(const QString& path) override;
  void OpenPhysicsRecordFile(const QString& path) override;
  ProjectFamily& project() override;
  MacrosFamily& macros() override;
  void NoteProjectChrome() override;
  QLabel* ProjectLabel() const override;
  void RefreshSubject() override;
  void NoteWatched() override;
  TasksFamily& tasks() override;
  ColoursFamily& colours() override;
  void PushUserStep(const QString& title, bool absorbsActs, std::function<bool(QString&)> undo,
                    std::function<bool(QString&)> redo) override;
  const FacesByNode* NodeFacesAnsweredFor(const QByteArray& specText) const override;
  bool RemembersLast() const override;
  QString ShellSays() const override;
  void SetProjectRoot(const QString& folder) override;
  void ForgetUserSteps() override;
  void ReadProjectFolders(const std::function<void()>& then) override;
  bool HandUnwritten() const override;
  QString HandSpecFile() const override;
  void HandmakePart(const QString& path) override;
  void NoteHandStatus() override;
  QTreeWidget* PropertiesTree() const override;
  void ShowProjectInPanels(const QList<StaleNote>& notes, bool append) override;
  void ShowPartInPanels(const QString& name) override;
  void ShowSectionInPanels(const QJsonObject& record, const QString& folder) override;
  void ShowPatternInPanels(const QJsonObject& record, const QString& folder) override;
  bool ShowCamJob(const QString& record, QString& why) override;
  bool OpenScanFile(const QString& path, QString& why) override;
  void ShowFirstRunPage(bool show) override;
  bool StudySheetShowing() const override;
  bool ThermalSheetShowing() const override;
  QDockWidget* ResultDock() const override;
  LayersFamily& layers() override;
  GuideFamily& guide() override;
  QString& LastMessage() override;
  QPointer<EngineSession>& PartSessionDoor() override;
  void AskPartLoadStep(const QString& file) override;
  void FrameOnNextPreview() override;
  void NoteKernelRow() override;
  QTreeWidget* Outliner() const override;
  void SetOpenPath(const QString& path, const QString& whyNone) override;
  QAction* Command(const QString& id) const override;
  CamFamily& cam() override;
  void SetModelTree(QTreeWidget* tree) override;
  bool& FillingDetails() override;
  bool DetailsHeadRunning() const override;
  void NoteDetailsHead() override;
  bool DetailsShowFeature() const override;
  void NoteSubject(const QString& text, const QString& source) override;
  bool SetRoundingRadius(const QString& text, QString& reason) override;
  void FitWindowOnce() override;
  QString HandPartName() const override;
  QString& ProbeText() override;
  void SayCursorSlot() override;
  double ProbeYield() const override;
  void ViewportVerdictArrived(bool canDraw) override;
  void TookEdgePick(int edge, bool nearEdge, const QString& kind) override;
  void TookRegionPick(const QRect& rect, const QList<int>& faces) override;
  bool TookMeasurePick(const PartSubshape& subshape, bool alt) override;
  bool PlaceBody(const QJsonObject& node, QString& reason) override;
  void SayWherePlaced(const QJsonObject& node) override;
  bool SketchOpen() const override;
  bool ShowManualAt(const QString& chapter, const QString& heading, QString& why) override;
  bool ArmPlacingTool(const QString& tool, QString& why) override;
  QShortcut* EscapeKey() const override;
  void SetPickedVertex(int vertex) override;
  void ShowHandDetails() override;
  SelectionFamily& selection() override;
  MeasureFamily& measure() override;
  void RefreshEditMenu() override;
  QString PartName() const override;
  // The runs' questions.
  void SayReady(const QString& sentence) override;
  bool PropertiesShowFeature() const override;
  QStringList MaterialNamesOf(const QList<MaterialEntry>& entries) const override;
  bool AskForDrawingSheetOf(const QString& part, QJsonObject& spec, const QList<SheetEdge>& edges,
                            const QString& edgesRefused) override;
  void DrawSheetOfPart(const QString& part, const QJsonObject& spec) override;
  void TookPartBuild(const EngineReply& reply, const QFileInfo& spec, int document) override;
  void TookStandardPart(const EngineReply& reply, const QString& designation, const QString& name,
                        const QString& folder, int document) override;
  void TookSection(const EngineReply& reply, const QFileInfo& solid) override;
  void TookPattern(const EngineReply& reply, const QFileInfo& solid) override;
  void TookAssembly(const EngineReply& reply, const QFileInfo& spec, int act, bool rig, int document) override;
  void TookRigRun(const EngineReply& reply, const QFileInfo& spec, int document) override;
  // The record openers' questions.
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
  void SetLastWord(const QString& text, bool warning) override;
  bool SessionForNewBody(QString& why) override;
  void SayAfterPreview(const QString& sentence) override;
  void SetRevisionNote(const QString& note) override;
  const QList<int>& PickedEdges() const override;
  QString UnnamedEdgeSaid() const override;
  QString RoundingRadiusText() const override;
  QPointF LastContextPoint() const override;
  QAction* FrameSelectionAction() const override;
  QString ModeOn() const override;
  QListWidget* ContentList() const override;
  DirectFamily& direct() override;
  MoveFamily& placing() override;
  void LoadPartSpec(const QJsonObject& spec, bool tentative, std::function<void()> taken) override;
  void SetFrameOnPreview(bool frame) override;
  void RunRig(const QString& specPath, bool local) override;
  bool IsFeatureName(const QString& name) const override;
  QString Ellipsised(const QString& text, int limit) const override;
  QString ThreeMmTrimmed(const QJsonArray& three) const override;
  MeasuredBounds MeasuredBoundsOfWhatIsOpen() const override;
  QTreeWidget* DetailsTree() const override;
  QString SelectionNamed() const override;
  void ForgetPickedEdges() override;
  void PlaceBodyControls() override;
  bool TechnicalOpen() const override;
  void ShowImportSheet(bool show) override;
  ImportSheet* TheImportSheet() override;
  SectionView* TheSectionView() override;
  QAction* ImportAction() const override;
  void NewSurfaceOfMake(const QString& make) override;
  void OpenDrawingSheetRecordFile(const QString& path) override;
  void OpenSensitivityRecordFile(const QString& path) override;
  void OpenSheetMetalRecordFile(const QString& path) override;
  void OpenCadSurfaceRecordFile(const QString& path) override;
  void OpenCadDraftRecordFile(const QString& path) override;
  void OpenCadCamRecordFile(const QString& path) override;
  LazyPanel<SectionView>& SectionViewPanel() override;
  LazyPanel<RelationsSheet>& RelationsSheetPanel() override;
  LazyPanel<MediaSheet>& MediaSheetPanel() override;
  RecordOpenersFamily& openers() override;
  RecordDoorsFamily& recordDoors() override;
  QStringList PropertiesSaid() const override;
  QDockWidget* OutlinerDock() const override;
  QDockWidget* ContentDock() const override;
  QMenu* ViewMenu() const override;
  QWidget* SlmPlanPanel() const override;
  QWidget* HandOverlayWidget() const override;
  QLabel* KernelRow() const override;
  QList<QLabel*> StatusBarItems() const override;
  void PlaceViewButtons() override;
  void KeepNavCube(NavCube* cube) override;
  QList<QAction*> DisplayRows() const override;
  QAction* StandardPartAction() const override;
  QAction* SensitivityAction() const override;
  SketchPanel* MenusSketchPanel() override;
  void NoteToolHub() override;
  void NoteToolRowReaders() override;
  void BuildScanPanel() override;
  void BuildScanToolRow() override;
  QString WhyNoSolve(bool thermal) const override;
  QWidget* MediaPanelForRow() override;
  QString WhySketchCannotMake(const QString& kind) const override;
  QString UnnamedEdgeKind() const override;
  QString EdgeNotNamedSaid() const override;
  bool RegionArmed() const override;
  void ArmRegion(bool on) override;
  bool MeasureOn() const override;
  void ArmMeasure(bool on) override;
  void SayRefusedOnSection(const QString& what, const QString& reason) override;
  void RefreshWorkspaceLabel() override;
  AnswersFamily& answers() override;
  MenuBook& menus() override;
  QAction* MenuStrip(QMenu* menu, const QString& label, const QString& id, const QString& buttonId) override;
  QAction* MenuPanel(QMenu* menu, const QString& label, const QString& id, const QString& control) override;
  QString& HeldNode() override;
  bool UndoOne(QString& reason) override;
  bool RedoOne(QString& reason) override;
  void KeepUndoRedo(QAction* undo, QAction* redo) override;
  void ShowHistoryWindow() override;
  void OpenPreferencesWindow() override;
  void SensitivityOfPartDialog() override;
  void BuildStudyReportActions(QMenu* menu) override;
  bool CallService(const QString& name, const QStringList& args, QString& why) override;
  PartCommandsFamily& partCommands() override;
  QString OpenPathWhy() const override;
  void MakeSurface(const QString& folder, const QJsonObject& spec) override;
  void MillProfile(const QString& part, const QJsonObject& spec) override;
  void NewJointDialog() override;
  void NewJointOfKind(const QString& kind) override;
  void AssembleDialog() override;
  void AssembleWithRigDialog() override;
  void StopAssembling() override;
  void RunRigDialog() override;
  void EditRigDialog() override;
  QString WhyNoDrawingSheet() const override;
  void OpenDrawingSheet(const QString& tick) override;
  void NewDraftLayoutDialog() override;
  bool ShowConnectionsOfWhatIsOpen(QString& why) override;
  void DocumentDialog() override;
  void ShowVerifyPage(bool show) override;
  void ReviewDialog() override;
  MediaPanel* MediaPanelMade() const override;
  void EnsureAssistPage() override;
  AnalysisMenuFamily& analysisMenu() override;
  ScanFamily& scan() override;
  RenderFamily& render() override;
  PlanFamily& plans() override;
  SlmHubFamily& slmHub() override;
  void NewEmptyPart() override;
  void NewPartDialog() override;
  void BuildPartDialog() override;
  void OpenProjectDialog() override;
  void OpenPartDialog() override;
  void MediaDialog() override;
  void OpenAnyRecordDialog() override;
  void SaveProjectDialog() override;
  void SaveProjectAsDialog() override;
  void ExportHandPartByHand() override;
  void StudyRecordDialog() override;
  void ThermalDialog() override;
  void SensitivityDialog() override;
  void PhysicsDialog() override;
  void SweepDialog() override;
  void AssemblyDialog() override;
  void RouteDialog() override;
  void CadBuildDialog() override;
  void PartBuildDialog() override;
  void CadSectionDialog() override;
  void MeasureDialog() override;
  void DrawingSheetDialog() override;
  void CadDraftDialog() override;
  void CadSurfaceDialog() override;
  void SheetMetalDialog() override;
  void CadCamDialog() override;
  void VideoStillDialog() override;
  void VideoCutDialog() override;
  void KeepExportStep(QAction* entry) override;
  DrawingSheetPage* DrawingSheetMade() const override;
  void KeepViewMenu(QMenu* menu) override;
  void PatternDialog() override;
  void SectionDialog() override;
  void StandardPartDialog() override;
  void SheetMetalNewDialog() override;
  void PreviewAgain() override;
  void RestartKernel() override;
  bool PlaceBodyFromSketch(const QString& kind, QString& why) override;
  bool AddAnyBody(QString& why) override;
  void KeepEditingEntries(QAction* openForEditing, QAction* preview, QAction* restart) override;
  FileMenuFamily& fileMenus() override;
  void ResetAllLayouts() override;
  bool PanelMaximised() const override;
  bool FocusMode() const override;
  void ToggleMaximisePanel() override;
  void ToggleFocusMode() override;
  void KeepFrameSelection(QAction* entry) override;
  void NoteNavigation() override;
  void NoteWhatCanBeDrawn() override;
  bool UsePickFilter(const QString& name, QString& reason) override;
  void HoldOnInfoLine(const QString& text) override;
  HandOverlay* TheHandOverlay() const override;
  ToolHubFamily& toolHub() override;
  void ShowImportInPanels(const ImportRecord& record, const QString& path, const QString& state) override;
  QString HandExportedNow() const override;
  void KeepPartSpec(const QJsonObject& spec) override;
  void KeepPreviewAnswer(const QJsonObject& answer) override;
  void KeepSubshapes(const QList<PartSubshape>& subshapes, const QString& name) override;
  void KeepHandAt(int at, int of) override;
  bool SpecEditorShowing() const override;
  void NoteMachineItem() override;
  void NoteEngineRow() override;
  void FieldStillFits() override;
  void AdoptBuiltStep() override;
  void NoteHandRevision() override;
  StepsFamily& steps() override;
  PartSessionFamily& partSession() override;
  void RefreshEyesNow() override;
  bool& PropertiesSpokeOfFeature() override;
  RunsFamily& runs() override;
  QString& NodeSaid() override;
  bool& NodeSaidQuiet() override;
  void HoldNodeSaid() override;
  void TipOnInfoLine(const QString& sentence, const QString& tip) override;
  void NameOnInfoLine(const QString& sentence, const QStringList& names) override;
  QString& RevisionNote() override;
  bool OpeningProjectItems() const override;
  void RefreshNodeSaid() override;
  std::function<void(const QString& path)> AfterHandExport() const override;
  ExportFamily& exporter() override;
  RevisionsFamily& revisions() override;
  void LightFacesOfNode(const QString& address) override;
  QString SpecPathForSelection(QString& why, QString& named) const override;
  void ShowRelationsSheet(bool show) override;
  bool LoadCarriedSpec(const QJsonObject& spec, const QString& saying, QString& why) override;
  QLabel* WorkspaceLabel() const override;
  void ForgetWhatHomeHid() override;
  TryStripFamily& tryStrip() override;
  void NobodyIsHere() override;
  ProjectLifeFamily& projectLife() override;
  AutosaveFamily& autosave() override;
  void FillStartRecent() override;
  bool AssistShowing() const override;
  bool PutTheResultDown(QString& reason) override;
  bool PlayResult(QString& reason) override;
  bool ExportResultVideo(QString& reason) override;
  QToolBar* WorkspaceBar() const override;
  QLabel* GridLabel() const override;
  int DocumentCount() const override;
  void DescribeAPart() override;
  bool OpenProjectFile(const QString& path, QString& why) override;
  void OpenSample(const QString& id) override;
  void OpenAiSetup() override;
  QString NewUntitledProject(QString& why) const override;
  CentrePage& SpecCentrePage() override;
  void PreviewEditedSpec(const QString& path, const QString& text) override;
  quint64 DirectChildrenMoves() const override;
  PagesFamily& pages() override;
  int HandAt() const override;
  int HandOf() const override;
  bool FolderIsASample(const QString& folder) const override;
  EditMenuFamily& editMenu() override;
  ViewMenuFamily& viewMenus() override;
  SketchMenuFamily& sketchMenu() override;
  PartMenuFamily& partMenu() override;
  SurfaceMenuFamily& surfaceMenu() override;
  MeshMenuFamily& meshMenu() override;
  MeasureMenuFamily& measureMenu() override;
  AssemblyMenuFamily& assemblyMenu() override;
  MotionMenuFamily& motionMenu() override;
  DrawingMenuFamily& drawingMenu() override;
  CamMenuFamily& camMenu() override;
  RenderMenuFamily& renderMenu() override;
  MediaMenuFamily& mediaMenu() override;
  ToolsMenuFamily& toolsMenu() override;
  AiMenuFamily& aiMenu() override;
  WindowMenuFamily& windowMenus() override;
  HelpMenuFamily& helpMenu() override;
  // The window's own signals, passed on.
  WindowEvents& Events() override;

 private:
  MainWindow& window;
};
