/*
 * Joins nine contexts into one object, so that a family holding any one of them reaches the whole
 * window through it. A call takes one of two roads: through window to the family that owns the
 * matter, or through shared when other rooms ask the same. The object keeps no state beyond those
 * two references, so whatever a call changes lives in the window, the project or the documents.
 * Some calls join several owners, and there the order counts: the project's record is changed
 * first and the tabs are told after it. Calls about a run start with TieARun, whose result the
 * later ones take back.
 */
#pragma once

// What the families of this room ask of the window (the studies, results and the other
// workbenches): every name their contexts declare, answered from the window. A name that
// families of other rooms ask too is answered once in WindowAnswers, which each override here
// passes on to.

#include "window/workbenches/AnswersContext.h"
#include "window/workbenches/CamContext.h"
#include "window/workbenches/MediaStripContext.h"
#include "window/workbenches/RenderContext.h"
#include "window/workbenches/ResultPanelContext.h"
#include "window/workbenches/ResultVideoContext.h"
#include "window/workbenches/RunsContext.h"
#include "window/workbenches/ScanContext.h"
#include "window/workbenches/StudyContext.h"

// Names are enough for these two, since only references to them are held here. A body that uses
// either must stand in the source file, where both are included in full.
class MainWindow;
class WindowAnswers;

// Where several contexts declare the same function with the same signature, the one override here
// answers for all of them. A changed signature in one context therefore has to be changed in the
// others too, or they need separate overrides. Each function is marked override, so the compiler
// reports one that no longer matches any context.
class WorkbenchesAnswers final : public AnswersContext,
                                 public CamContext,
                                 public MediaStripContext,
                                 public RenderContext,
                                 public ResultPanelContext,
                                 public ResultVideoContext,
                                 public RunsContext,
                                 public ScanContext,
                                 public StudyContext {
 public:
  // Takes references, so neither object may be missing, and the class can't be pointed at another
  // window later.
  WorkbenchesAnswers(MainWindow& window, WindowAnswers& shared);

  bool RemembersLast() const override;

  QMainWindow& Host() override;
  void SayEngine(const QString& text, bool warning) override;
  void SayRefused(const QString& what, const QString& reason) override;
  // The calls from here to HeldAtTheLastSave deal with what the last save holds. The two Keep
  // calls and SetUpRewordedAsSaved change that record; the others only ask about it.
  void KeepSetUpAsSaved(const QString& path, const QString& subject) override;
  void KeepResultAsSaved(const QStringList& paths, const QString& result) override;
  bool SetUpNotThereAtSave(const QString& path) override;
  bool PartAsSaved(const QString& part) override;
  void SetUpRewordedAsSaved(const QString& path) override;
  bool SetUpChangedSinceSave(const QString& path) override;
  bool HeldAtTheLastSave(const QString& path) override;
  // Reads what KeepStudyChoice wrote for the same part and key. A choice never made comes back as
  // undefined, so test for that before converting it.
  QJsonValue StudyChoiceKept(const QString& part, const QString& key) const override;
  // Giving null or undefined as the choice removes it. The project is marked as changed only if
  // the kept choices really differ afterwards.
  void KeepStudyChoice(const QString& part, const QString& key, const QJsonValue& choice) override;
  void MarkChanged() override;
  void NameOnInfoLine(const QString& sentence, const QStringList& names) override;
  void ShowOnInfoLine(const QString& text) override;
  void NoteBusy() override;
  void RefreshStatus() override;
  ViewportWidget* Viewport() const override;
  Workspaces* TheWorkspaces() const override;
  CentreStack* Centre() const override;
  ToolRow* TheToolRow() override;
  ToolRow* ToolRowMade() const override;
  void AddToolRowService(const QString& name, ToolRowService service) override;
  QString EnginePath() const override;
  EngineSession* Session() const override;
  PartOnSession& PartInHand() override;
  const QJsonObject& PartSpec() const override;
  QString OpenPath() const override;
  QString ProjectRoot() const override;
  QString ProjectListedSaid() const override;
  const QList<PartSubshape>& Subshapes() const override;
  int PickedEdge() const override;
  QDockWidget* PlanDockWidget() const override;
  int RightColumnWithinShare() const override;
  CadCamSheet* TheCadCamSheet() override;
  // An id, with 0 for no document. DocumentBusy takes an id as well, so a long piece of work can
  // name its document even after the person has moved to another tab.
  int DocumentInFrontId() const override;
  QString DocumentInFrontKind() const override;
  QString DocumentInFrontTitle() const override;
  bool PartSizeOf(const QString& part, double (&sizeMm)[3]) const override;
  bool PartChangedSince(const QString& part) const override;
  QString MaterialOfPart(const QString& part) const override;
  // Also true when no tab holds the part, so don't take it as proof that the part is now showing.
  bool BringPartTabForward(const QString& part, QString& why) override;
  void DocumentBusy(int id, bool busy, const QString& what) override;
  bool ReopeningItems() const override;
  void RememberProduced(const QString& name, const QString& kind, const QString& path, const QString& spec,
                        const QString& record, const QString& solid, const QString& producedBy,
                        const QString& engine, const QString& wrote, const QString& whyKept) override;
  void NoteProjectLoaded() override;
  QString WhereNewThingsGo() const override;
  QTreeWidget* ModelTree() const override;
  bool BeginDocument(const QString& kind, const QString& name, const QString& path, QString& why) override;
  void CloseScanDocument() override;
  // May close a tab as well as show one: an import tab of the same file is closed and the answer
  // is false, which leaves the caller to open the scan.
  bool ScanTabInFront(const QStringList& files, QString& why) override;
  void ShowStartPage(bool show) override;
  void NoteHomeChrome() override;
  void NoteToolRow() override;
  QString AskOpenFileName(const QString& title, const QString& start, const QString& filter) override;
  QString AskScanFileName(const QString& title, const QString& start) override;
  SlmState* Slm() const override;
  void ShowSectionSheet(bool show) override;
  DocumentsFamily& docs() override;
  QLabel* InfoLine() const override;
  void NoteResultStrip() override;
  // Stores the text as the last message and shows it; ShowOnInfoLine is the one to use for passing
  // words that need not be kept by this call.
  void KeepOnInfoLine(const QString& text) override;
  // Harmless to call at any time, since it acts only while a refusal is still the last message.
  void DropRefusal() override;
  void PushUserStep(const QString& foldsWith, const QString& title, std::function<bool(QString&)> undo,
                    std::function<bool(QString&)> redo, const QString& setUpOf, const QString& sets,
                    const QString& from, const QString& to) override;
  void ShowViewportPage() override;
  void PutTheFieldAway(int column) override;
  int FieldPutAwayColumn() const override;
  void NoteStudyAnswer(const QString& recordPath, bool answered, const QStringList& mismatches,
                       const QString& said) override;
  void NoteStudyRecordOutOfDate(const QString& recordPath, bool outOfDate) override;
  bool ExportBusy() const override;
  void ExportHandPartForUse(std::function<void(const QString& stepPath)> then) override;
  bool SetPartField(const QString& field, const QString& value, QString& reason) override;
  QByteArray SpecBytes(const QJsonObject& spec) const override;
  QString PickMarkNow() const override;
  // A live reference, like ShownFieldColumn and LastMessage. Copy the value if it has to stay the
  // same across other calls.
  FieldRecord& ShownField() override;
  int& ShownFieldColumn() override;
  void SetProbeYield(double mpa) override;
  QString RevisionSaid(const QString& stepSha256) const override;
  void NoteMeshStep(const FieldRecord& mesh) override;
  RecordDock* ResultsDock() const override;
  ResultPanel* TheResultPanel() override;
  RunTie TieARun() override;
  // Ask this with the tie from TieARun before using what a run brought back; the project may have
  // been left for another while the run went on.
  bool StillTied(const RunTie& tie) override;
  void SayOfTheProjectLeft(const RunTie& tie, const QString& line, bool warning) override;
  void ShowResultPanel(bool raise) override;
  QDockWidget* StudyDock(bool thermal) const override;
  QWidget* StudyPanelOf(bool thermal) const override;
  QList<QDockWidget*> Panels() const override;
  void ShowMaterialsSheet(bool show) override;
  QVBoxLayout* CentreLayout() const override;
  bool NobodyHere() const override;
  bool ViewFile(const QString& path) override;
  StudyFamily& study() override;
  int AddRecordPage(QWidget* sheet, const QString& backName, const QString& backId, bool withDoors,
                    const std::function<void()>& leave) override;
  void LeaveSlmHub() override;
  QString FileOfThePartInFront() const override;
  QString FrontDocumentPath() const override;
  void TabIntoTreeColumn(QDockWidget* dock) override;
  void NoteSubjectNow() override;
  QWidget* CentreColumn() const override;
  QWidget* PosePlayerWidget() const override;
  bool OnAMediaPage() const override;
  void NoteWhatIsOpen(const QString& path, const QString& whyNone) override;
  ProjectFamily& project() override;
  WindowEvents& Events() override;
  QTreeWidget* PropertiesTree() const override;
  QString& LastMessage() override;
  // Matches the whole line, so pass exactly the text that was kept. An empty line does nothing.
  void ForgetRunLine(const QString& line) override;
  QTreeWidget* Outliner() const override;
  void ShowHandDetails() override;
  void SayReady(const QString& sentence) override;
  bool PropertiesShowFeature() const override;
  QStringList MaterialNamesOf(const QList<MaterialEntry>& entries) const override;
  // The spec is changeable, so it can carry the answers back as well as the starting values in.
  // The returned bool belongs with it: look at that before using the spec.
  bool AskForDrawingSheetOf(const QString& part, QJsonObject& spec, const QList<SheetEdge>& edges,
                            const QString& edgesRefused) override;
  void DrawSheetOfPart(const QString& part, const QJsonObject& spec) override;
  void TookPartBuild(const EngineReply& reply, const QFileInfo& spec, int document) override;
  void TookStandardPart(const EngineReply& reply, const QString& designation, const QString& name,
                        const QString& folder, int document) override;
  void TookSection(const EngineReply& reply, const QFileInfo& solid) override;
  void TookPattern(const EngineReply& reply, const QFileInfo& solid) override;
  void TookAssembly(const EngineReply& reply, const QFileInfo& spec, int act, bool rig,
                    int document) override;
  void TookRigRun(const EngineReply& reply, const QFileInfo& spec, int document) override;
  QString Ellipsised(const QString& text, int limit) const override;
  QString ThreeMmTrimmed(const QJsonArray& three) const override;
  MeasuredBounds MeasuredBoundsOfWhatIsOpen() const override;
  // The figures count only if known is set. That takes a made study panel with a material chosen,
  // this same part as its subject, no more than one material and a stiffness above 0.
  SpecPartMaterial StudyMaterialOf(const QString& part) const override;
  QTreeWidget* DetailsTree() const override;
  QString SelectionNamed() const override;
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
  // Opens the same page as OpenCadCamRecordFile but leaves the CAM job's posted program alone.
  void ShowMillingRecordPage(const QString& path) override;
  // Ask this before choosing a road for a mesh file. The answer for an STL depends on what is open
  // at that moment, so don't keep it for later; for OBJ and PLY it is always true.
  bool ImportsAsScan(const QString& path) const override;
  bool ImportScanFile(const QString& path, QString& why) override;
  bool OpenScanFile(const QString& path, QString& why) override;
  // Like the two calls after it, this returns false with the reason written to the caller's string
  // instead of telling the person itself.
  bool PutTheResultDown(QString& reason) override;
  bool PlayResult(QString& reason) override;
  bool ExportResultVideo(QString& reason) override;

 private:
  // Not owned. It is the way to families that only this room's calls need, and to the window's own
  // fields such as lastMessage.
  MainWindow& window;
  // Not owned either. A call that other rooms also make should go through this one, so that its
  // answer stays the same in every room.
  WindowAnswers& shared;
};
