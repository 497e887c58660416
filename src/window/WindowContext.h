#pragma once

// What a family of the main window sees of the window: the voice, the part in hand,
// the viewport, the engine, the dock host, the selection and the families it speaks
// to. A family holds this and nothing of MainWindow, so that a reader of one family
// sees every member of the window it may touch, and a change to one family's header
// rebuilds that family and its callers only.
//
// MainWindowContext answers it from the window; a family's test may answer it with a
// small context of its own.

#include "engine/EngineSession.h"
#include "window/WindowEvents.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Arrangement;
class AssistChatDock;
class AssistFamily;
class CadCamSheet;
class CentreStack;
class DocumentsFamily;
class RecordDoorList;
class ReviewPage;
class QImage;
class QVBoxLayout;
class SheetPlanView;
class MacroRecorder;
class MacrosFamily;
class ProjectFamily;
struct CentrePage;
class QByteArray;
class QDockWidget;
class QVBoxLayout;
class QWidget;
class RecordDock;
class ResultPanel;
class StudyFamily;
struct FieldRecord;
class EngineSession;
class FeatureForm;
class History;
class ModelHand;
class Project;
class QJsonObject;
class QAction;
class QLabel;
class QDialog;
class QMainWindow;
class QMenu;
class QLabel;
class QTreeWidget;
class SlmState;
class SpecEditor;
class TimelineFamily;
class SketchFamily;
class ToolRow;
class TasksFamily;
class ColoursFamily;
class QByteArray;
struct FacesByNode;
class ToolbarFamily;
class ViewportWidget;
struct Subject;
class Workspaces;
struct KindFormPlace;
struct OpenDocument;
struct PartOnSession;
struct PartSubshape;
struct PreviewTool;
struct ToolHubActs;
struct ToolbarActs;
template <typename T>
class QList;
template <typename T>
class QPointer;

// It carries the window's own signals (WindowEvents), which the context passes on.
class WindowContext : public WindowEvents {
  Q_OBJECT

 public:
  // One operation the tool row's handlers call by name: its arguments as texts, true
  // when done, otherwise one reason in why.
  using ToolRowService = std::function<bool(const QStringList& args, QString& why)>;

  ~WindowContext() override = default;

  // ---- The window as parent and dock host ----
  virtual QMainWindow& Host() = 0;

  // ---- The one voice ----
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual void ShowOnInfoLine(const QString& text) = 0;
  virtual void RefreshStatus() = 0;

  // ---- What the window is made of; each null until built or once gone ----
  virtual ViewportWidget* Viewport() const = 0;
  virtual Workspaces* TheWorkspaces() const = 0;
  virtual CentreStack* Centre() const = 0;
  virtual History* TheHistory() const = 0;
  virtual ModelHand* Hand() const = 0;
  // The tool row, made when first reached.
  virtual ToolRow* TheToolRow() = 0;
  // The tool row only when already made; never makes it.
  virtual ToolRow* ToolRowMade() const = 0;
  virtual void AddToolRowService(const QString& name, ToolRowService service) = 0;

  // ---- The engine ----
  // The Kesk command line's path; empty when it is not beside the window.
  virtual QString EnginePath() const = 0;

  // ---- The part in hand and the project ----
  virtual EngineSession* Session() const = 0;
  virtual PartOnSession& PartInHand() = 0;
  virtual const QJsonObject& PartSpec() const = 0;
  // The solid that sections, patterns and drawings work on; empty when none.
  virtual QString OpenPath() const = 0;
  virtual QString ProjectRoot() const = 0;
  virtual Project& WorkingSet() = 0;

  // ---- The selection ----
  virtual const QList<PartSubshape>& Subshapes() const = 0;
  // The part session's edge number picked; -1 when none.
  virtual int PickedEdge() const = 0;

  // ---- Added by the families as they leave the window (one block each) ----
  // ---- cam scan slm ----
  // The plan dock, beside which the CAM dock opens; null until built.
  virtual QDockWidget* PlanDockWidget() const = 0;
  // The CAM record page's sheet, made when first reached.
  virtual CadCamSheet* TheCadCamSheet() = 0;
  // The document tab in front (0 with none), and a document marked busy while a run
  // works on it.
  virtual int DocumentInFrontId() const = 0;
  virtual void DocumentBusy(int id, bool busy, const QString& what) = 0;
  // A produced file kept in the project as an undoable item; not while the project's
  // items are being reopened.
  virtual bool ReopeningItems() const = 0;
  virtual void RememberProduced(const QString& name, const QString& kind, const QString& path, const QString& spec,
                                const QString& record, const QString& solid, const QString& producedBy,
                                const QString& engine, const QString& wrote, const QString& whyKept) = 0;
  // The window's followers told that the project's files have changed.
  virtual void NoteProjectLoaded() = 0;
  // The folder where new things go: the project's, else the shipped built content's, else
  // the working folder.
  virtual QString WhereNewThingsGo() const = 0;
  // The model tree; null until built.
  virtual QTreeWidget* ModelTree() const = 0;
  // A document of its own for the file, in a tab brought forward; false with why.
  virtual bool BeginDocument(const QString& kind, const QString& name, const QString& path, QString& why) = 0;
  // The start page shown or left, and the window's chrome brought up to what is in front.
  virtual void ShowStartPage(bool show) = 0;
  virtual void NoteHomeChrome() = 0;
  // The tool row told that what is open has changed.
  virtual void NoteToolRow() = 0;
  // The file to open asked of the person the way the menus ask it (title, start folder,
  // filter); empty when cancelled.
  virtual QString AskOpenFileName(const QString& title, const QString& start, const QString& filter) = 0;
  // The assistant state; null until built.
  virtual SlmState* Slm() const = 0;
  // The SLM dock, "SlmPanelDock"; null until built.
  virtual QDockWidget* SlmDock() const = 0;
  // The SLM hub's page in the centre stack: its index (-1 until added), brought to the
  // front or left for the page it came from, and whether it is in front.
  virtual int SlmHubPageIndex() const = 0;
  virtual void ShowSlmHubPage(bool show) = 0;
  virtual bool SlmHubPageShowing() const = 0;
  // ---- end cam scan slm ----
  // ---- sketch timeline ----
  // The workspace applied now; empty until the workspaces are built.
  virtual QString CurrentWorkspace() const = 0;
  // The title the edit of the part on its way announces; empty for none.
  virtual QString& HandStepTitle() = 0;
  // The part session's loads: a spec as the part's next step; a request with its tries
  // so far, rolled taking the answer of a roll.
  virtual void AskPartLoad(const QJsonObject& spec) = 0;
  virtual void AskPartLoadRequest(const QJsonObject& request, int tries, bool tentative, std::function<void()> taken,
                                  std::function<void(bool, const QString&)> rolled) = 0;
  // Deletes the node in hand; false with one reason when it cannot.
  virtual bool DeleteNode(QString& why) = 0;
  // A form on the part in hand: where it opens (a feature on the part, or a body beside
  // it), whether the kinds it offers are read, and the form shown as a task form.
  virtual KindFormPlace SessionPlace(bool feature) const = 0;
  virtual bool KindsReadFor(QString& reason, const std::function<void()>& then) = 0;
  virtual void OpenTaskForm(FeatureForm* form, const std::function<void(FeatureForm*)>& action, const QString& how) = 0;
  // The kept profile is the part's own sketch step; extruding the sketch, a refusal in
  // reason.
  virtual bool KeptProfileInHand() const = 0;
  virtual bool ExtrudeSketch(QString& reason, bool cut, const QString& first, const QString& second) = 0;
  virtual TimelineFamily& timeline() = 0;
  virtual SketchFamily& sketch() = 0;
  // Pages, docks, menus and commands of the window that sketch mode shows, hides or
  // names afresh.
  virtual void ShowSectionSheet(bool show) = 0;
  virtual QDockWidget* DetailsDock() const = 0;
  virtual QAction* ExtrudeAction(bool cut) const = 0;
  virtual QAction* MenuItem(const QString& text) const = 0;
  virtual void NoteSketchClose(bool open) = 0;
  virtual void NoteCommands() = 0;
  // The dimension box over a sketch dimension: a new one of kind, or the figure at index.
  virtual bool OpenDimensionBox(const QString& kind, QString& why) = 0;
  virtual bool OpenFigureBox(int index, QString& reason) = 0;
  // The project's unsaved mark worked out again, and a sketch's part opened padded.
  virtual void MarkChanged() = 0;
  virtual void OpenPaddedSketchOnKernel(const QString& sketch, double heightMm) = 0;
  // The document in front that an act would change, in words; empty when it may.
  virtual QString ActsOnDocumentInFront() const = 0;
  // The part session: its vertex picked (-1 none), the part shown in the panels, and a
  // session closed, at once or by the event loop.
  virtual int PickedVertex() const = 0;
  virtual void ShowHandInPanels() = 0;
  virtual void CloseDoor(QPointer<EngineSession>& door, bool now) = 0;
  // A typed length in mm: a plain number at once, any other text read by the engine.
  virtual void LengthFromText(const QString& text, std::function<void(bool ok, double mm, const QString& sentence)> then) = 0;
  // The answers a test puts in place of the window's questions; each empty when unset.
  virtual std::function<bool(const QString& title, const QString& label, const QStringList& items, QString& chosen)>
  AskItem() const = 0;
  virtual std::function<bool(const QString& title, const QString& label, QString& typed)> AskText() const = 0;
  // ---- end sketch timeline ----
  // ---- documents ----
  virtual DocumentsFamily& docs() = 0;
  // What the window shows for the document in front moves into its record, leaving the
  // window empty; and a record's state moves back into the window.
  virtual void ParkWindowInto(OpenDocument& record) = 0;
  virtual void PutBackFrom(OpenDocument& record) = 0;
  // Closes the record's parked session child: at once (the window closing) or on the
  // next turn.
  virtual void CloseSessionOf(OpenDocument& record, bool now) = 0;
  // Home in front, and the window's followers brought up to it.
  virtual void ShowHomePage() = 0;
  // A result on screen that is not the front document's own is put down.
  virtual void PutDownResultOfAnotherDocument() = 0;
  // The part in hand is drawn in the window and no file holds it yet.
  virtual bool HandDrawnUnwritten() const = 0;
  // Exports the part in hand; then learns whether the export kept the whole part (its
  // spec beside its STEP). Not called once the window is gone.
  virtual void SaveHandPart(std::function<void(bool keptWhole)> then) = 0;
  // The record pages' doors, and the review page once made, which the editor's refusal
  // reaches too.
  virtual RecordDoorList& PageDoors() = 0;
  virtual ReviewPage* ReviewSheet() const = 0;
  // ---- end documents ----
  // ---- toolbar ----
  // The main toolbar, which the selection, move and layer commands keep in step (its
  // refresh, its table of commands, the snaps and the selection filter it shows).
  virtual ToolbarFamily& toolbar() = 0;
  // What the main toolbar's commands do, each one of the window's operations.
  virtual ToolbarActs ActsForToolbar() = 0;
  // The info line under the centre column, where the toolbar explains its buttons.
  virtual QLabel* InfoLine() const = 0;
  // The Home page (or the first-run page) is in front.
  virtual bool OnHome() const = 0;
  // The tool row has been made (or taken out), so that asking it makes nothing; and
  // wire run on it once it is made.
  virtual bool ToolRowReached() const = 0;
  virtual void WireToolRow(std::function<void(ToolRow*)> wire) = 0;
  // The properties' subject is the part's body (rather than a face, an edge or none).
  virtual bool BodyIsSubject() const = 0;
  // The open Move form; null when none.
  virtual QWidget* MoveForm() const = 0;
  // The project's layers and selection sets.
  virtual const Arrangement& ArrangementNow() const = 0;
  // The render panel's dock is built, and its sheet has a picture to show again.
  virtual bool RenderPanelMade() const = 0;
  virtual bool RenderPictureKnown() const = 0;
  // What the tool hub's buttons do and the verdicts that grey them.
  virtual ToolHubActs ActsForToolHub() = 0;
  // ---- end toolbar ----
  // ---- study ----
  // The result strip under the viewport noted after a study changed what it shows.
  virtual void NoteResultStrip() = 0;
  // Shows text on the info line and keeps it as the window's last message.
  virtual void KeepOnInfoLine(const QString& text) = 0;
  virtual void ShowViewportPage() = 0;
  // The part in hand exported as it now stands, then; busy while an export runs.
  virtual bool ExportBusy() const = 0;
  virtual void ExportHandPart(std::function<void(const QString& stepPath)> then) = 0;
  virtual bool SetPartField(const QString& field, const QString& value, QString& reason) = 0;
  // A spec's bytes as the window stamps them, so that two stamps compare.
  virtual QByteArray SpecBytes(const QJsonObject& spec) const = 0;
  virtual QString PickMarkNow() const = 0;
  // The result field drawn on the part, and the column shown (-1 none); the probe,
  // the strip and the viewport's readouts read them too.
  virtual FieldRecord& ShownField() = 0;
  virtual int& ShownFieldColumn() = 0;
  virtual void SetProbeYield(double mpa) = 0;
  // Which revision of its part a result's step is, for the Result panel; empty if none.
  virtual QString RevisionSaid(const QString& stepSha256) const = 0;
  // A drawn solver mesh kept as an undoable user step.
  virtual void NoteMeshStep(const FieldRecord& mesh) = 0;
  // The Results dock at the bottom (null before the docks are built), the Result panel
  // (made when first reached) and its dock shown.
  virtual RecordDock* ResultsDock() const = 0;
  virtual ResultPanel* TheResultPanel() = 0;
  virtual void ShowResultPanel() = 0;
  // The Simulation or Thermal dock, and the panel a study's entries look for.
  virtual QDockWidget* StudyDock(bool thermal) const = 0;
  virtual QWidget* StudyPanelOf(bool thermal) const = 0;
  virtual QList<QDockWidget*> Panels() const = 0;
  virtual void ShowMaterialsSheet(bool show) = 0;
  // The centre column's layout, where strips stand under the viewport.
  virtual QVBoxLayout* CentreLayout() const = 0;
  // Nobody is at the window to answer a question; a written file shown to the person,
  // false when no viewer opened it.
  virtual bool NobodyHere() const = 0;
  virtual bool ViewFile(const QString& path) = 0;
  // The study family, whose field sidecar the result's video is drawn from.
  virtual StudyFamily& study() = 0;
  // ---- end study ----
  // ---- samples offers ----
  // (Types named here as `class X` are declared at namespace scope by that naming.)
  // The first-run page of the centre stack; null until built or once gone.
  virtual class FirstRunPage* TheFirstRunPage() const = 0;
  virtual void SetWorkspace(const QString& name) = 0;
  // The manual opened at the command under the pointer; false when there is none.
  virtual bool HelpForHoveredCommand() = 0;
  // The project: whether it holds unsaved work, the point it was saved at, saving it,
  // and loading another (which says its own failure).
  virtual bool Unsaved() const = 0;
  virtual void NoteSavedPoint() = 0;
  virtual bool SaveProject(QString& why) = 0;
  virtual void LoadProject(const QString& folder) = 0;
  // then runs once, at the next project loaded, after what was connected before, while
  // receiver lives (the signal on this context runs before what the window connected
  // later). The answer stops the wait, and is true when it was still waiting.
  virtual std::function<bool()> WhenProjectLoaded(QObject* receiver, std::function<void()> then) = 0;
  // Part builds and assemblies: a build asked for, how many builds have answered to the
  // end, an assembly asked for and whether its child is still running.
  virtual void BuildPart(const QString& specPath) = 0;
  virtual int BuildsAnswered() const = 0;
  virtual void Assemble(const QString& specPath, bool rig) = 0;
  virtual bool AssemblyRunning() const = 0;
  virtual void OpenShownPartOnKernelSoon() = 0;
  // A record opened on the page its kind belongs to; false with the reason otherwise.
  virtual bool OpenRecordFileByKind(const QString& path, QString& why) = 0;
  virtual void OpenRenderRecordFile(const QString& path) = 0;
  // The open result put down and forgotten for reason, its field and docks hidden.
  virtual void PutTheResultAway(const QString& reason) = 0;
  // The settings window opened at a section, with find typed in its search.
  virtual void OpenSettingsWindow(const QString& section, const QString& find) = 0;
  // The assistant's page in the centre stack (null until made), and its dock pinned open
  // or let go.
  virtual class AssistPage* TheAssistPage() const = 0;
  virtual void PinAssist(bool pinned) = 0;
  // Whether the first-run page is the centre page in front.
  virtual bool FirstRunShowing() const = 0;
  // What the guide reads of the window: the home page in front, the study panel's steps,
  // whether a study report can be written and whether one was, the open task form's
  // title (empty when none is shown).
  virtual bool OnHomePage() const = 0;
  virtual QStringList StudyStepsSaid() const = 0;
  virtual bool StudyReportReady() const = 0;
  virtual bool ReportWritten() const = 0;
  virtual void ForgetReportWritten() = 0;
  virtual QString TaskTitle() const = 0;
  // The status bar's next-step hint; null until built.
  virtual class QLabel* NextStepHint() const = 0;
  // A home project open for what, or said why not.
  virtual bool HomeProjectOpen(const QString& what) = 0;
  virtual QString NextPartName() const = 0;
  virtual void OpenEmptySession(const QString& folder, const QString& name) = 0;
  // A menu of the menu bar by its title; null when none.
  virtual class QMenu* MenuNamed(const QString& title) const = 0;
  // Leaves the nearest mode and names what it left; empty when none.
  virtual QString EscapeNearest() = 0;
  // The families this block's families speak to.
  virtual class SamplesFamily& samples() = 0;
  virtual class OffersFamily& offers() = 0;
  virtual class SystemInfoFamily& systemInfo() = 0;
  // ---- end samples offers ----
  // ---- move direct layers ----
  // The project's layers and selection sets.
  virtual Arrangement& TheArrangement() = 0;
  // Makes a node of the part in hand the one in hand.
  virtual void ShowNodeAt(const QString& address) = 0;
  // The answer a test gives in place of the text prompt; empty when a person answers.
  virtual std::function<bool(const QString& title, const QString& label, QString& typed)> TextAsk() const = 0;
  // The preview tools the families share (window/PreviewTool.h): the panel with its
  // rows, its report and its Apply and Cancel; the change step; whether the tool still
  // matches the part in hand; and a preview answer taken (0: a good preview of the
  // current values, its candidate taken; 1: refused; 2: nothing taken).
  virtual std::shared_ptr<PreviewTool> OpenPreviewTool(const QString& title, int minimumWidth) = 0;
  virtual void AddPreviewReport(const std::shared_ptr<PreviewTool>& tool, const QString& prefix) = 0;
  virtual void AddPreviewButtons(const std::shared_ptr<PreviewTool>& tool, const QString& prefix) = 0;
  virtual void PreviewToolChanged(const std::shared_ptr<PreviewTool>& tool) = 0;
  virtual bool PreviewToolCurrent(const std::shared_ptr<PreviewTool>& tool) const = 0;
  virtual int TakePreviewAnswer(const std::shared_ptr<PreviewTool>& tool, qint32 sent,
                                const EngineSession::Answer& answer) = 0;
  // After a hand edit was taken: says sentence once the new preview is in, begins the
  // next revision's summary with it, and asks for the new spec, then its preview.
  virtual void FollowHandEdit(const QString& sentence) = 0;
  // Region picking and the Measure tool stand down for a transform tool.
  virtual void StandDownPicks() = 0;
  // Shows a dialog in the Tasks panel, rejecting the one shown before; either function
  // may be empty.
  virtual void OpenTaskDialog(QDialog* dialog, const std::function<void()>& accepted,
                              const std::function<void()>& rejected) = 0;
  // The part session's chain: an edit sent (a refusal is the hand's; then runs with the
  // answer of the session still in hand), a new body added, the edge pick and the spec
  // last read forgotten, and the title the next step announces.
  virtual void AskHandEdit(const QJsonObject& request, std::function<void(const QJsonObject& answer)> then) = 0;
  virtual void AskPartAdd(const QJsonObject& node) = 0;
  virtual void ForgetEdgePick() = 0;
  virtual void ForgetPartSpec() = 0;
  virtual void SetHandStepTitle(const QString& title) = 0;
  // The project item whose parts the viewport shows; empty when none is named.
  virtual QString ShownItemKey() const = 0;
  // ---- end move direct layers ----
  // ---- layers ----
  // ---- end layers ----
  // ---- render mesh ----
  // A record page: the sheet over a Back row, with the doors when asked; the Back
  // button calls leave. Returns the page's index in the stack.
  virtual int AddRecordPage(QWidget* sheet, const QString& backName, const QString& backId, bool withDoors,
                            const std::function<void()>& leave) = 0;
  // The SLM hub gives way to a page brought forward.
  virtual void LeaveSlmHub() = 0;
  // The file that holds the part in front as a render draws it; empty with Home in front.
  virtual QString FileOfThePartInFront() const = 0;
  // The path of the document in front; empty when there is none.
  virtual QString FrontDocumentPath() const = 0;
  // Tabs the dock into the left tree column, shows and raises it.
  virtual void TabIntoTreeColumn(QDockWidget* dock) = 0;
  // ---- macros ----
  // The window's one macro recorder; null before it is made.
  virtual MacroRecorder* Recorder() const = 0;
  // Whether no engine run, part or sketch session or parked document waits on the engine.
  virtual bool EngineIdle() const = 0;
  virtual void ShowPage(CentrePage& page, bool show, bool leaveHub) = 0;
  virtual bool PageShowing(const CentrePage& page) const = 0;
  // Works the subject out again and has the tool row and the workspace follow it.
  virtual void NoteSubjectNow() = 0;
  // Opens the file in the spec editor, saying why in the history; false with reason.
  virtual bool EditSpecFile(const QString& path, const QString& why, QString& reason) = 0;
  // The save-file question of the menus, which a test may answer; empty when cancelled.
  virtual QString AskSaveFile(const QString& title, const QString& start, const QString& filter) = 0;
  // The part session's chain: an answer or a refusal of a hand edit taken, then the spec
  // and the preview asked for again.
  virtual void TookHandAnswer(const QJsonObject& answer, bool stepped = true) = 0;
  virtual void TookHandRefusal(const QString& reason) = 0;
  // The last refusal of a hand edit, shown as "Solver Output" in Properties.
  virtual QString HandRefusal() const = 0;
  virtual void ClearHandRefusal() = 0;
  virtual void AskPartSpec(const std::function<void()>& then) = 0;
  virtual void AskPartPreview(const std::function<void()>& then = {}) = 0;
  // The window says that the part's parameters changed (ParametersChanged).
  virtual void NoteParametersChanged() = 0;
  // The drawing of the drawing sheet page while that page is in front; null otherwise.
  virtual SheetPlanView* DrawingInFront() const = 0;
  // The window as drawn on screen now.
  virtual QImage AsDrawn() = 0;
  // The Sketch dock's panel has been made (or set): asking it no longer makes it.
  virtual bool SketchPanelReached() const = 0;
  // The centre column, its layout (the page stack and what goes under it) and the pose
  // player in it; each null until built.
  virtual QWidget* CentreColumn() const = 0;
  virtual QWidget* PosePlayerWidget() const = 0;
  // A media page is in front.
  virtual bool OnAMediaPage() const = 0;
  // ---- end render mesh ----
  // ---- assist ----
  // The Assist page's place in the centre stack, and the holder it lives in there while
  // it is not pinned; null before the page stack is built.
  virtual CentrePage& AssistCentrePage() = 0;
  virtual QWidget* AssistPageHolder() const = 0;
  // The Assistant chat dock installed, answered by the window; null when it is not.
  virtual AssistChatDock* InstallAssistChat() = 0;
  // The assistant side, whose Assist page the plans are joined to.
  virtual AssistFamily& assistSide() = 0;
  // The spec page's editor (null without one), and that page shown or left.
  virtual SpecEditor* TheSpecEditor() const = 0;
  virtual void ShowSpecEditor(bool show) = 0;
  // A part's build record shown in the panels, and the window told what is open (the
  // STEP file beside it, or why there is none).
  virtual void ShowBuildInPanels(const QJsonObject& record, const QString& mesh, const QJsonObject& spec) = 0;
  virtual void NoteWhatIsOpen(const QString& path, const QString& whyNone) = 0;
  // The record openers of the Open menu, each for its kind of record file.
  virtual void OpenThermalRecordFile(const QString& path) = 0;
  virtual void OpenStudyRecordFile(const QString& path) = 0;
  virtual void OpenAssemblyRecordFile(const QString& path) = 0;
  virtual void OpenPhysicsRecordFile(const QString& path) = 0;
  // ---- end assist ----
  // ---- project ----
  // The project's family: its working set, saved marks and produced files.
  virtual ProjectFamily& project() = 0;
  // The macros' family, which follows the project's folder.
  virtual MacrosFamily& macros() = 0;
  // The window's chrome brought up to the project's state: its title, the folder
  // display names are told against, the Home page's recent list, the modified mark and
  // the plan page's project.
  virtual void NoteProjectChrome() = 0;
  // The hidden project label on the status bar; null until built.
  virtual QLabel* ProjectLabel() const = 0;
  // The assistant's subject worked out again from the model tree's current row.
  virtual void RefreshSubject() = 0;
  // The assistant told which of the project's items it watches.
  virtual void NoteWatched() = 0;
  // ---- end project ----
  // ---- bodies answers ----
  // The Tasks panel and its task forms on the part in hand.
  virtual TasksFamily& tasks() = 0;
  // The body colours of the part in hand and of the parts shown by name.
  virtual ColoursFamily& colours() = 0;
  // An undoable step of the person's own, with its undo and redo; each false with why.
  virtual void PushUserStep(const QString& title, bool absorbsActs, std::function<bool(QString&)> undo,
                            std::function<bool(QString&)> redo) = 0;
  // The faces of each node the node lighting read for the spec text (compact JSON);
  // null unless its last answer is good and is for that text.
  virtual const FacesByNode* NodeFacesAnsweredFor(const QByteArray& specText) const = 0;
  // ---- end bodies answers ----
};
