#pragma once

// The program's one top-level window and its composition root. Its methods are split
// by family over window/MainWindow<Family>.cpp:
//
//   MainWindow.cpp          composition, lifetime, putting the result down
//   MainWindowEvents.cpp    events, the screen fit, the first paint, the context menu
//   MainWindowVoice.cpp     the one voice, the status readouts, the engine row, the title
//   MainWindowBuild.cpp     docks, tool row, status bar
//   MainWindowPages.cpp     the centre stack and its record pages, showing and leaving
//                           them, workspaces by name
//   MainWindowHome.cpp      the Home page and its recent list
//   MainWindowSpecPage.cpp  the spec page and its saves as undoable acts
//   MainWindowHandState.cpp the viewport's state as the model's hand reads it
//   MainWindowReadouts.cpp  what the model's hand reads and drives by name
//   MainWindowChrome.cpp    menus, navigation tips and Home chrome kept up to date
//   MainWindowOffers.cpp    the AI setup offer, a new empty part, nobody at the window
//   MainWindowToolRows.cpp  the workspace and sketch tool rows and their handlers
//   MainWindowWiring.cpp    the viewport, docks, spec page, nav bar and hand overlay
//
// A method whose family has not landed yet is declared here and defined with its
// family; nothing calls it before then. Other subsystems add their own families.

// The window holds its tool row by a guarded pointer, whose users need the whole class.
#include "commands/ToolRow.h"
#include "common/Preferences.h"
#include "project/Project.h"
#include "window/PartOnSession.h"
#include "forms/KindFormPlace.h"
#include "commands/ContextEntry.h"
#include "window/Arrangement.h"
#include "window/CentreStack.h"
#include "common/LazyPanel.h"
#include "window/RecordKinds.h"
#include "commands/Subject.h"
#include "common/FieldRecord.h"
#include "records/PosesRecord.h"
#include "project/ModelRows.h"
#include "window/PartSession.h"
#include "window/MeasureWords.h"
#include "engine/EngineSession.h"
#include "engine/Engine.h"
#include "sketch/SketchFile.h"

#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QPointF>
#include <QFont>
#include <QImage>
#include <QJsonObject>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QSharedPointer>
#include <QTemporaryDir>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class OffersFamily;
class FirstRunFamily;
class GuideFamily;
class FeatureForm;
class SketchFamily;
class TimelineFamily;
class TasksFamily;
class ColoursFamily;
class TimelineStrip;
struct RigEditWanted;  // rig family
class JointForm;
class QLineEdit;
class BodyNumbers;
struct Placement;
struct SheetEdge;  // sheet family
struct NavPreset;
class CadCamSheet;
class CadDraftSheet;
class SheetMetalPage;
class PhysicsSheet;  // physics family
// drawing: the record pages the openers fill
class CadBuildPage;
class CadSectionPage;
class CadSurfaceSheet;
class DrawingSheetPage;
class MeasureSheet;
// video
class ViewportVideo;  // resultvideo family
class MediaStrip;
class VideoCutSheet;
class VideoStillSheet;
class PartBuildSheet;
class StandardPartChooser;
struct SpecPartBounds;
class SensitivityPage;
class DocumentSheet;
class ImportSheet;
class RelationsSheet;  // nodes family
class SweepSheet;  // sweep family
class RenderFamily;
class MaterialsSheet;
class SourceView;
class ReviewPage;  // review family
class SpecEditor;
class QAbstractButton;
class QAction;
class QComboBox;
class EngineSession;
class History;
class HandOverlay;
class MediaPanel;
class MediaSheet;  // mediapage family
class ModelHand;
class MacroRecorder;
class MacrosFamily;
class MenuBook;
class MediaStripFamily;
class ProjectFamily;
class SystemInfoFamily;
class PartCommandsFamily;
class NavCube;
class AssistFamily;
class PlanFamily;
class CamFamily;
class ScanFamily;
class SamplesFamily;
class TryStripFamily;
class QDialog;
class QPrinter;
class QDockWidget;
class QFileInfo;
class QFrame;
class SketchPanel;
struct EngineReply;
struct MaterialEntry;
class QHBoxLayout;
class QLabel;
class QMenu;
class QKeySequence;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QListWidget;
class QVBoxLayout;
class QFormLayout;
class QPlainTextEdit;
class QPushButton;
class RecordDock;
struct StudyRecord;
class RecordDoors;
class ResultPanel;
class SlmState;
class SlmHubFamily;
class AssistPage;
class SectionView;
struct ImportRecord;
class ViewportWidget;
class OutlinerPanel;
class DocumentsFamily;
struct OpenDocument;
class RecordDoorsFamily;
class AssemblySheet;  // asmroute family
class RouteSheet;
class Workspaces;
class MainWindowContext;
class ResultVideoFamily;
class StudyFamily;
class LayersFamily;
class DirectFamily;
class MoveFamily;
struct PreviewTool;
class ToolHubFamily;
class ToolbarFamily;
struct SubjectFacts;

// ---- forward: projectlife ----
// ---- end forward: projectlife ----
// ---- forward: docks ----
// ---- end forward: docks ----
// ---- forward: measure ----
// ---- end forward: measure ----
// ---- forward: runs ----
// ---- end forward: runs ----
// ---- forward: answers ----
// ---- end forward: answers ----
// ---- forward: pages ----
// ---- end forward: pages ----
// ---- forward: voice ----
// ---- end forward: voice ----
// ---- forward: menus ----
class AiMenuFamily;
class AnalysisMenuFamily;
class AssemblyMenuFamily;
class CamMenuFamily;
class DrawingMenuFamily;
class EditMenuFamily;
class FileMenuFamily;
class HelpMenuFamily;
class MediaMenuFamily;
class MeshMenuFamily;
class MotionMenuFamily;
class PartMenuFamily;
class RenderMenuFamily;
class SketchMenuFamily;
class SurfaceMenuFamily;
class ToolsMenuFamily;
class ViewMenuFamily;
class WindowMenuFamily;
// ---- end forward: menus ----

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // ---- Composition and lifetime (MainWindow.cpp) ----
  MainWindow();
  ~MainWindow() override;

  // Closes the study result in front; false with "No result shown." when none is.
  bool PutTheResultDown(QString& reason);

  // The workspace label's two forms, as the workspaces' signals reach the window: a
  // refused layout turns it to its refused form until the next workspace is applied.
  void NoteWorkspaceApplied();
  void NoteWorkspaceChanged();
  void NoteWorkspaceRefused(const QString& reason);

  // ---- Events and screen fit (MainWindowEvents.cpp) ----
  // Fits the window into its screen's available area now and once more on the next
  // pass of the event loop; a maximised or full-screen window is left alone, and a
  // window closed maximised is maximised again.
  void FitToScreen();
  // The layout settings key that says the window was closed maximised.
  static const QString kClosedMaximisedKey;
  // A dock that would push the window's least height past its screen joins the tabs of
  // the tallest panel beside it, and the window is fitted again.
  void KeepDocksOnScreen();
  bool eventFilter(QObject* watched, QEvent* event) override;
  QMenu* createPopupMenu() override;

  // ---- The one voice (MainWindowVoice.cpp) ----
  void SayEngine(const QString& text, bool warning);
  void ShowOnInfoLine(const QString& text);
  void HoldOnInfoLine(const QString& text);
  // Gives the info line a tool tip of its own for sentence (a revision says what it
  // built there) that stays while the line shows that sentence.
  void TipOnInfoLine(const QString& sentence, const QString& tip);
  QString infoLineTipFor;  // the sentence whose own tool tip the info line keeps
  QString infoLineTip;
  void HoldNodeSaid();
  // The text itself when it has at most limit characters, else limit - 1 of them and
  // an ellipsis. A surrogate pair is never cut in two: the cut moves before it.
  static QString Ellipsised(const QString& text, int limit);
  void SayRefused(const QString& what, const QString& reason);
  void SayImportRefused(const QString& what, const QString& reason);
  void SayReady(const QString& sentence);
  void NoteEngineRow();
  void RefreshStatus();
  // "Grid  %1" with the viewport's grid step; empty without a viewport.
  QString GridSaid() const;
  void SayCursorSlot();
  void NoteTitle();
  QString ShellSays() const;
  QString StatusInfoSaid() const;
  QStringList StatusBarWhole() const;
  // The window's state as the model's hand reports it with every answer: "line" (the
  // info line's sentence before it was cut to fit), "whole" (the info line's tooltip)
  // and "next" (the next-step line).
  QJsonObject HandSaid() const;

  void RefreshWorkspaceLabel();

  // ---- Status bar and centre column (MainWindowBuild.cpp) ----
  void BuildStatusBar();
  void NoteMachineItem();
  QStringList PropertiesSaid() const;
  void BuildViewport();
  void BuildDocks();
  void BuildToolRow();
  QWidget* BuildStartPage();
  // A sample's subtitle as its Home tile shows it: first letter upper-cased, whole runs
  // of five or more digits grouped by threes with commas.
  static QString HomeSubtitle(const QString& subtitle);
  RecordDoors* AddDoors(QWidget* row, QHBoxLayout* rowLayout, QWidget* sheet);
  bool ShowPlacementDetails();

  // ---- Centre pages and workspaces by name (MainWindowPages.cpp) ----
  void ShowStartPage(bool show);
  void ShowViewportPage();
  void ShowSectionSheet(bool show);
  void ShowFirstRunPage(bool show);
  bool FirstRunShowing() const;
  void ShowSpecEditor(bool show);
  bool SpecEditorShowing() const;
  bool AssistShowing() const;
  void ShowVerifyPage(bool show);
  bool VerifyPageShowing() const;
  void ShowSourcePage(bool show);
  bool SourcePageShowing() const;
  // The file as read-only text on the source page, at the field when one is named.
  void ShowSourceOf(const QString& path, const QString& fieldPath);
  void ShowReviewPage(bool show);
  bool ReviewPageShowing() const;
  void ReviewDirectory(const QString& folder);
  void ReviewDialog();
  void ShowDocumentSheet();
  void DocumentDialog();
  bool OnHomePage() const;
  bool OnAMediaPage() const;
  QString CentreSaid() const;
  void ShowMediaSheet(bool show);
  bool MediaSheetShowing() const;
  void ShowRelationsSheet(bool show);
  bool RelationsSheetShowing() const;
  void ShowRouteSheet(bool show);
  bool RouteSheetShowing() const;
  void ShowPhysicsSheet(bool show);
  bool PhysicsSheetShowing() const;
  void ShowAssemblySheet(bool show);
  bool AssemblySheetShowing() const;
  void ShowMeasureSheet(bool show);
  bool MeasureSheetShowing() const;
  void ShowVideoStillSheet(bool show);
  bool VideoStillSheetShowing() const;
  void ShowVideoCutSheet(bool show);
  bool VideoCutSheetShowing() const;
  void ShowPartBuildSheet(bool show);
  bool PartBuildSheetShowing() const;
  void ShowCadCamSheet(bool show);
  bool CadCamSheetShowing() const;
  void ShowCadSurfaceSheet(bool show);
  bool CadSurfaceSheetShowing() const;
  void ShowDrawingSheetPage(bool show);
  bool DrawingSheetPageShowing() const;
  void ShowSheetMetalPage(bool show);
  bool SheetMetalPageShowing() const;
  void ShowCadBuildPage(bool show);
  bool CadBuildPageShowing() const;
  void ShowSensitivityPage(bool show);
  bool SensitivityPageShowing() const;
  void ShowCadSectionPage(bool show);
  bool CadSectionPageShowing() const;
  void ShowCadDraftSheet(bool show);
  bool CadDraftSheetShowing() const;
  void ShowSweepSheet(bool show);
  bool SweepSheetShowing() const;
  void ShowImportSheet(bool show);
  bool ImportSheetShowing() const;
  void ShowMaterialsSheet(bool show);
  bool MaterialsSheetShowing() const;
  bool StudySheetShowing() const;
  bool ThermalSheetShowing() const;
  bool RecordDockShowing() const;
  void ShowResultPanel();
  void SetWorkspace(const QString& name);
  void VisitWorkspace(const QString& name);
  QString CurrentWorkspace() const;
  bool KeepWorkspace(const QString& name, QString& reason);
  QSize ViewportRoom() const;

  // ---- Readouts for the model's hand (MainWindowReadouts.cpp) ----
  QStringList ToolRowSaid() const;
  QStringList ToolRowSaidFor(const QString& subject) const;
  QStringList ToolRowFor(const QString& subject) const;
  QStringList ToolRowPanelsFor(const QString& subject) const;
  QStringList ToolRowPanelList(const QString& subject);
  QStringList ToolRowFacesFor(const QString& subject) const;
  QStringList ToolRowSubjects() const;
  bool ToolRowDrawn() const;
  bool ToolRowOverflowing() const;
  QWidget* ViewButtons() const;
  bool PressViewButton(const QString& name);
  QStringList BodyMenuSaid() const;
  QString KernelRowSaid() const;
  QStringList StatusBarSaid() const;
  QStringList DetailsSaid() const;
  QString DetailsTip(const QString& name) const;
  bool PropertiesShowFeature() const;
  QStringList ResultPanelSaid() const;
  RecordDoors* DoorsShowing() const;
  QList<QDockWidget*> Panels() const;
  bool MovePanel(const QString& name, const QString& edge, QString& reason);
  QMenu* MenuNamed(const QString& title) const;
  QStringList KernelToolsSaid() const;
  QStringList SolidToolsSaid() const;
  QStringList ShowFlagNames() const;
  bool UseShowFlag(const QString& name, bool on, QString& reason);
  bool UseDrawStyle(const QString& name, QString& reason);
  QStringList AssistSaid() const;
  void AskAssist(const QString& question);
  bool FocusSlmFigure(const QString& name, QString& out);
  bool ListenForModels(const QString& path, QString& reason);
  QImage AsDrawn() const;

  // ---- Chrome upkeep (MainWindowChrome.cpp) ----
  void NoteNavigation();
  void NoteHomeChrome();
  void RefreshEditMenu();
  void RefreshWindowMenu();
  void ViewportVerdictArrived(bool canDraw);
  void NoteWhatCanBeDrawn();
  void ShowMenuBarInWindow();

  // ---- A new empty part and nobody at the window (MainWindowEmptyPart.cpp) ----
  void NewEmptyPart();
  // Marks the window as having nobody at it; never cleared.
  void NobodyIsHere();

  // ---- Tool rows (MainWindowToolRows.cpp) ----
  void BuildWorkspaceToolRows();
  void BuildSketchToolRow();
  void MakeSketchExtrudes();
  // The Assemble, Test, Strength, Thermal and Media panels of the tool row.
  void BuildWorkspacePanels();
  void NoteResultStrip();

  // ---- Wiring of the viewport, docks and pages (MainWindowWiring.cpp) ----
  void PlaceViewButtons();
  QRect NavBarRect() const;
  QSize ViewportSize() const;
  void BuildNavBar();
  void FillStartRecent();
  void BuildSpecPage(QWidget* parent);

  // ---- The viewport's state for the model's hand (MainWindowHandState.cpp) ----
  // What the viewport shows now, as the hand reads it; built afresh at each call.
  QJsonObject ViewportHandState() const;

  // ---- The spec page (MainWindowSpecPage.cpp) ----
  // A save that went through: recorded in the history as an act Undo and Redo reach,
  // and said.
  void SpecSaved(const QString& path, const QString& before);
  // Asking to run the spec: the page is left first, whatever the run then does.
  void SpecRunAsked(const QString& path, const QString& verb);
  void BuildHandOverlay();
  void NoteHandStatus();

  // What the main toolbar reads of the window and its context answers.
  Arrangement arrangement;  // the project's layers and selection sets

  // ---- Part build runs, the window's side of the documents (DocumentsFamily) and record
  //      doors (RecordDoorsFamily) (buildrecord family: MainWindowRuns.cpp,
  //      MainWindowDocumentsPark.cpp) ----
  // Builds a part spec with the engine in the spec's own folder, as a busy document.
  void BuildPart(const QString& specPath);
  void BuildPartDialog();
  // Counts a build whose part was shown as answered: at once without a project, else
  // once the project's folders have been read again.
  void NoteBuildAnswered();
  // Lists the project's parts with the engine ("bom --parts") and calls then, when set,
  // after the answer, whatever it was.
  void ReadProjectFolders(const std::function<void()>& then);
  // The absolute path of the spec of the part the hand edits; empty when none.
  QString HandSpecFile() const;

  // The window's side of the documents: what it shows moves into a record and back.
  void ParkWindowInto(OpenDocument& record);
  void PutBackFrom(OpenDocument& record);
  // True when the part in hand on its live session has a whole spec that differs from
  // the one its file was last written from.
  bool HandUnwritten() const;
  void ShowHomePage();
  void PutDownResultOfAnotherDocument();
  void PutAwayIdleSketchTab();

  int buildsAnswered = 0;      // build requests over: refused, or their answer handled to the end

  // ---- runs family: the starters of engine runs on specs and parts, record kinds and
  //      their openers (MainWindowRunsParts.cpp, MainWindowRunsPrepare.cpp,
  //      MainWindowAssemble.cpp, MainWindowOpeners.cpp) ----
  // A standard part by its designation, written into the project folder under name.
  void BuildStandardPart(const QString& designation, const QString& name);
  void StandardPartDialog();
  // The open part sectioned or patterned; extra: the verb's arguments after the file.
  void SectionPart(const QString& partPath, const QStringList& extra);
  void SectionDialog();
  void PatternPart(const QString& partPath, const QStringList& extra);
  void PatternDialog();
  // Run the Section and Pattern dialogs (parent, part, arguments out); true when
  // accepted. Null asks AskForSectionPlane and AskForPatternRule; a test answers here.
  std::function<bool(QWidget* parent, const QString& part, QList<QString>& args)> askForSectionPlane;
  std::function<bool(QWidget* parent, const QString& part, QList<QString>& args)> askForPatternRule;
  // Runs the Standard Part dialog; true when accepted. Null runs it modally; a test
  // drives the dialog here.
  std::function<bool(StandardPartChooser* chooser)> runStandardPartChooser;
  // Solves an assembly spec, streamed, one at a time; rig asks for its rig as well.
  void Assemble(const QString& specPath, bool rig);
  void AssembleDialog();
  void AssembleWithRigDialog();
  // Runs a rig spec's physics once; local asks for a run on this machine.
  void RunRig(const QString& specPath, bool local);
  void RunRigDialog();
  // Asks the engine for the open part's faces before the drawing sheet is made.
  void DrawSheetDialog();
  // Asks the engine once for its material names; again only after a failed answer.
  void AskMaterialNames();
  // The suffixes of the record kinds this window opens, in table order.
  QStringList RecordKindsThisWindowOpens() const;
  // The File menu's "Open Results..." and its parts: the filters it offers, and the
  // file chosen handed to its opener.
  void OpenAnyRecordDialog();
  static QStringList OpenRecordFilters();
  void OpenChosenRecord(const QString& path);
  void OpenThermalRecordFile(const QString& path);
  void ThermalDialog();
  void OpenRouteRecordFile(const QString& path);
  void RouteDialog();
  void OpenAssemblyRecordFile(const QString& path);
  void OpenMediaFile(const QString& path);
  void MediaDialog();
  // The "Open Results by Type" entries: label, command id (also the hand id), the kind's
  // suffix and the dialog that asks for one file of it; a dialog whose page has not
  // joined the window yet is none and its entry refuses in words.
  struct RecordDialogRow {
    const char* label;
    const char* id;
    const char* suffix;
    void (MainWindow::*dialog)();
  };
  static const QList<RecordDialogRow>& RecordDialogTable();
  // Runs the entry with that command id; false when no entry has it.
  bool RunRecordDialog(const QString& id);

  QString openPath;  // the solid that sections, patterns and drawings work on; set by NoteWhatIsOpen
  QString openPathWhy;  // why nothing is open, as NoteWhatIsOpen was last told
  Engine::Running assemblyRun;  // the assembly child started last
  QStringList materialNames;  // the engine's material names a body may take
  bool materialNamesAsked = false;
  // ---- end runs ----

  // ---- Workspaces, tool rows and the navigation bar (workspaces family:
  //      MainWindowWorkspaces.cpp, MainWindowToolRows.cpp) ----
  // The workspaces over the docks that exist now, and their bar.
  void BuildWorkspaces();
  // The workspaces' and the project's signals to the bar, the tool row, the workspace
  // label, the Assist page, the sample dock and the study panels.
  void WireWorkspaces();
  // The centre stack's page changes and the applied workspaces to the Home chrome, then
  // the applied workspaces to the study view.
  void WireHomeChromeAndStudyView();
  // The study view that follows an applied workspace: Model puts a drawn result field
  // and the solver mesh away, keeping the field's column; the result's own workspace
  // draws that column again unless the part changed since the field was read.
  void NoteStudyView();
  // Window > Reset All Layouts: every built-in workspace back to its shipped layout.
  void ResetAllLayouts();
  // Works the subject out again and has the tool row follow it and the workspace.
  void NoteSubjectNow();
  void NoteSketchClose(bool open);
  // A menu entry by its text as shown, from the menus' label index; null when none.
  QAction* MenuItem(const QString& text) const;
  // The first menu entry whose hand id is id, searched through the menu bar; null when none.
  QAction* Command(const QString& id) const;
  // The tool row's handlers.
  void ToolRowCommand(const QString& command);
  void ToolRowToggled(const QString& name, bool on);
  void ToolRowView(const QString& name);
  void ToolRowPickFilter(const QString& name);
  void ToolRowSnap(const QString& name, bool on);
  void ToolRowGridMenu(bool on);
  // The operations of other parts of the window that the tool row's handlers call, by
  // name ("ExtrudeSketch", "OpenStudyFaceTask", ...): each takes its arguments as texts,
  // answers true when done and otherwise writes one reason. A part of the window that
  // lands registers its operations here; one that has not is refused in plain words.
  using ToolRowService = std::function<bool(const QStringList& args, QString& why)>;
  QHash<QString, ToolRowService> toolRowServices;
  bool CallService(const QString& name, const QStringList& args, QString& why);
  // A refusal of one of the tool row's handlers, through the one voice; the act it
  // names is kept as the last one refused.
  void RefuseFromRow(const QString& what, const QString& why);
  QString lastRefusedAct;
  // The closure an export of the hand-made part runs when it reports its file; never
  // run when the export fails.
  std::function<void(const QString& path)> afterHandExport;
  // Makes the context menu of a place ("viewport", "tree"); null until menus land.
  std::function<QMenu*(const QString& place, QWidget* parent)> contextMenuFor;
  QPointer<QWidget> pressedFace;  // the tool row face pressed last
  QPointF lastContextPoint;       // where the viewport's context menu was asked for
  QHash<QString, int> resultColumns;  // "Result/<field>" to the field's column
  Subject subjectNow;
  QAction* extrudeAction = nullptr;
  QAction* extrudeCutAction = nullptr;
  QToolBar* navBar = nullptr;
  QAction* slmTabPlace = nullptr;  // the SLM button's place in the bar, kept invisible
  QComboBox* navPreset = nullptr;

  // ---- State of the voice and the status bar ----
  QString lastMessage;      // said or held last; RefreshStatus shows it over the part summary
  bool lastWarning = false;  // the last message was said as a warning
  QString personText;        // the info line's sentence for a person, before eliding
  QString shownText;         // what the info line shows
  // What the info line was last worked out from: the same text, flag, width and font
  // give the same shown text.
  QString infoLineSaid;
  bool infoLineWarning = false;
  int infoLineWidth = -1;
  // The "refused" row of the Properties panel belongs to the refusal said last: it goes
  // once the window says anything else (DropRefusedRow).
  bool refusalRowUp = false;
  bool sayingRefusal = false;
  QString refusalRowText;     // the reason on the row
  QString refusalMessage;     // the last message the refusal left
  void DropRefusedRow();
  QFont infoLineFont;
  QString readySentence;     // "Ready" or "Solver not found"
  QString nodeSaid;          // the sentence about the held node's faces, shown on the info line
  bool nodeSaidQuiet = false;  // the next node sentence replaces nodeSaid without taking the info line
  QString machineWordWarned;  // the geometry state last warned about, empty once it recovered

  // The status bar's items; null until BuildStatusBar made them.
  QLabel* infoLine = nullptr;
  QLabel* nextStepHint = nullptr;
  QToolButton* messagesButton = nullptr;
  QWidget* busyMark = nullptr;
  QLabel* busyStage = nullptr;
  QTimer* busyTimer = nullptr;
  QLabel* cursorSlot = nullptr;
  QLabel* gridLabel = nullptr;
  QLabel* selectionLabel = nullptr;
  QLabel* machineItem = nullptr;
  QLabel* engineRow = nullptr;       // hidden
  QLabel* workspaceLabel = nullptr;  // hidden
  QLabel* kernelRow = nullptr;       // hidden, "StatusKernel"
  QLabel* sceneLabel = nullptr;      // hidden: triangles or "nothing drawn"
  QLabel* frameTimeLabel = nullptr;  // hidden
  QLabel* projectLabel = nullptr;    // hidden

  // The pointer texts the viewport wiring keeps for the cursor slot.
  QString cursorText;
  QString probeText;

  // ---- The families: classes of their own, each seeing the window through context,
  //      made with the window before anything else and gone before its children ----
  std::unique_ptr<MainWindowContext> context;
  // ---- render mesh ----
  std::unique_ptr<RenderFamily> renderFamily;
  RenderFamily& render() { return *renderFamily; }
  std::unique_ptr<MacrosFamily> macrosFamily;
  MacrosFamily& macros() { return *macrosFamily; }
  std::unique_ptr<SystemInfoFamily> systemInfoFamily;
  SystemInfoFamily& systemInfo() { return *systemInfoFamily; }
  std::unique_ptr<PartCommandsFamily> partCommandsFamily;
  PartCommandsFamily& partCommands() { return *partCommandsFamily; }
  std::unique_ptr<MediaStripFamily> mediaStripFamily;
  MediaStripFamily& strip() { return *mediaStripFamily; }
  // ---- end render mesh ----
  // ---- cam scan slm ----
  std::unique_ptr<CamFamily> camFamily;
  CamFamily& cam() { return *camFamily; }
  std::unique_ptr<ScanFamily> scanFamily;
  ScanFamily& scan() { return *scanFamily; }
  std::unique_ptr<SlmHubFamily> slmHubFamily;
  SlmHubFamily& slmHub() { return *slmHubFamily; }
  // ---- end cam scan slm ----
  // ---- sketch timeline ----
  std::unique_ptr<TimelineFamily> timelineFamily;
  TimelineFamily& timeline() { return *timelineFamily; }
  const TimelineFamily& timeline() const { return *timelineFamily; }
  std::unique_ptr<SketchFamily> sketchFamily;
  SketchFamily& sketch() { return *sketchFamily; }
  const SketchFamily& sketch() const { return *sketchFamily; }
  // ---- end sketch timeline ----
  // ---- documents ----
  std::unique_ptr<DocumentsFamily> documentsFamily;
  DocumentsFamily& docs() { return *documentsFamily; }
  const DocumentsFamily& docs() const { return *documentsFamily; }
  std::unique_ptr<RecordDoorsFamily> recordDoorsFamily;
  RecordDoorsFamily& recordDoors() { return *recordDoorsFamily; }
  const RecordDoorsFamily& recordDoors() const { return *recordDoorsFamily; }
  // ---- end documents ----
  // ---- toolbar ----
  std::unique_ptr<ToolbarFamily> toolbarFamily;
  ToolbarFamily& toolbar() { return *toolbarFamily; }
  const ToolbarFamily& toolbar() const { return *toolbarFamily; }
  std::unique_ptr<ToolHubFamily> toolHubFamily;
  ToolHubFamily& toolHub() { return *toolHubFamily; }
  // ---- end toolbar ----
  // ---- study ----
  std::unique_ptr<StudyFamily> studyFamily;
  StudyFamily& study() { return *studyFamily; }
  const StudyFamily& study() const { return *studyFamily; }
  // The shown result's animation and its video.
  std::unique_ptr<ResultVideoFamily> resultVideoFamily;
  ResultVideoFamily& resultVideo() { return *resultVideoFamily; }
  // ---- end study ----
  // ---- samples offers ----
  std::unique_ptr<SamplesFamily> samplesFamily;
  SamplesFamily& samples() { return *samplesFamily; }
  std::unique_ptr<TryStripFamily> tryStripFamily;
  TryStripFamily& tryStrip() { return *tryStripFamily; }
  std::unique_ptr<OffersFamily> offersFamily;
  OffersFamily& offers() { return *offersFamily; }
  std::unique_ptr<FirstRunFamily> firstRunFamily;
  FirstRunFamily& firstRun() { return *firstRunFamily; }
  std::unique_ptr<GuideFamily> guideFamily;
  GuideFamily& guide() { return *guideFamily; }
  // ---- end samples offers ----
  // ---- move direct layers ----
  std::unique_ptr<LayersFamily> layersFamily;
  LayersFamily& layers() { return *layersFamily; }
  std::unique_ptr<DirectFamily> directFamily;
  DirectFamily& direct() { return *directFamily; }
  std::unique_ptr<MoveFamily> moveFamily;
  MoveFamily& placing() const { return *moveFamily; }
  // ---- end move direct layers ----
  // ---- project ----
  std::unique_ptr<ProjectFamily> projectFamily;
  ProjectFamily& project() { return *projectFamily; }
  const ProjectFamily& project() const { return *projectFamily; }
  // ---- end project ----
  // ---- bodies answers ----
  std::unique_ptr<TasksFamily> tasksFamily;
  TasksFamily& tasks() { return *tasksFamily; }
  const TasksFamily& tasks() const { return *tasksFamily; }
  std::unique_ptr<ColoursFamily> coloursFamily;
  ColoursFamily& colours() { return *coloursFamily; }
  // ---- end bodies answers ----
  // ---- assist ----
  std::unique_ptr<AssistFamily> assistFamily;
  AssistFamily& assistSide() { return *assistFamily; }
  const AssistFamily& assistSide() const { return *assistFamily; }
  std::unique_ptr<PlanFamily> planFamily;
  PlanFamily& plans() { return *planFamily; }
  // ---- end assist ----
  // ---- projectlife ----
  // ---- end projectlife ----
  // ---- docks ----
  // ---- end docks ----
  // ---- measure ----
  // ---- end measure ----
  // ---- runs ----
  // ---- end runs ----
  // ---- answers ----
  // ---- end answers ----
  // ---- pages ----
  // ---- end pages ----
  // ---- voice ----
  // ---- end voice ----
  // ---- menus ----
  // The menus, each built and answered by its own family.
  std::unique_ptr<FileMenuFamily> fileMenuFamily;
  FileMenuFamily& fileMenus() { return *fileMenuFamily; }
  std::unique_ptr<ViewMenuFamily> viewMenuFamily;
  ViewMenuFamily& viewMenus() { return *viewMenuFamily; }
  std::unique_ptr<WindowMenuFamily> windowMenuFamily;
  WindowMenuFamily& windowMenus() { return *windowMenuFamily; }
  std::unique_ptr<PartMenuFamily> partMenuFamily;
  PartMenuFamily& partMenu() { return *partMenuFamily; }
  std::unique_ptr<EditMenuFamily> editMenuFamily;
  EditMenuFamily& editMenu() { return *editMenuFamily; }
  std::unique_ptr<SketchMenuFamily> sketchMenuFamily;
  SketchMenuFamily& sketchMenu() { return *sketchMenuFamily; }
  std::unique_ptr<AnalysisMenuFamily> analysisMenuFamily;
  AnalysisMenuFamily& analysisMenu() { return *analysisMenuFamily; }
  std::unique_ptr<SurfaceMenuFamily> surfaceMenuFamily;
  SurfaceMenuFamily& surfaceMenu() { return *surfaceMenuFamily; }
  std::unique_ptr<MeshMenuFamily> meshMenuFamily;
  MeshMenuFamily& meshMenu() { return *meshMenuFamily; }
  std::unique_ptr<AssemblyMenuFamily> assemblyMenuFamily;
  AssemblyMenuFamily& assemblyMenu() { return *assemblyMenuFamily; }
  std::unique_ptr<MotionMenuFamily> motionMenuFamily;
  MotionMenuFamily& motionMenu() { return *motionMenuFamily; }
  std::unique_ptr<DrawingMenuFamily> drawingMenuFamily;
  DrawingMenuFamily& drawingMenu() { return *drawingMenuFamily; }
  std::unique_ptr<CamMenuFamily> camMenuFamily;
  CamMenuFamily& camMenu() { return *camMenuFamily; }
  std::unique_ptr<RenderMenuFamily> renderMenuFamily;
  RenderMenuFamily& renderMenu() { return *renderMenuFamily; }
  std::unique_ptr<MediaMenuFamily> mediaMenuFamily;
  MediaMenuFamily& mediaMenu() { return *mediaMenuFamily; }
  std::unique_ptr<ToolsMenuFamily> toolsMenuFamily;
  ToolsMenuFamily& toolsMenu() { return *toolsMenuFamily; }
  std::unique_ptr<AiMenuFamily> aiMenuFamily;
  AiMenuFamily& aiMenu() { return *aiMenuFamily; }
  std::unique_ptr<HelpMenuFamily> helpMenuFamily;
  HelpMenuFamily& helpMenu() { return *helpMenuFamily; }
  // ---- end menus ----
  // ---- Parts of the window that their families build ----
  History* history = nullptr;
  SlmState* slm = nullptr;
  // Null once the viewport is gone; a guarded pointer, because a connection to its
  // destruction would run while the window itself is being taken down.
  QPointer<ViewportWidget> viewport;
  QPointer<QWidget> centreColumn;
  QVBoxLayout* centreLayout = nullptr;
  QPointer<CentreStack> centreStack;
  RecordDock* resultsDock = nullptr;
  LazyPanel<ResultPanel> resultPanel;
  QDockWidget* resultDock = nullptr;
  Workspaces* workspaces = nullptr;
  QToolBar* workspaceBar = nullptr;
  ModelHand* hand = nullptr;
  // Made when first reached; lives in the centre column, which can go before the window.
  LazyGuarded<ToolRow> toolRow;
  NavCube* navCube = nullptr;
  QTreeWidget* details = nullptr;   // the Properties tree, hand id "properties.rows"
  QTreeWidget* outliner = nullptr;  // the model tree, hand id "outliner.rows"
  // The model tree: the outliner, else the tree that carries its hand id.
  QTreeWidget* ModelTree() const;
  QWidget* dimensionBox = nullptr;  // the sketch dimension box, made on first use
  RecordDoorList doors;

  using CentrePage = ::CentrePage;
  void ShowPage(CentrePage& page, bool show, bool leaveHub);
  bool PageShowing(const CentrePage& page) const;
  // A record page: the sheet over a Back row, with the doors when asked; the Back
  // button calls leave. Returns the page's index in the stack.
  int AddRecordPage(QWidget* sheet, const QString& backName, const QString& backId, bool withDoors,
                    const std::function<void()>& leave);
  // A page whose sheet comes later, made in holder: its title and that no record is
  // open, over the Back row.
  QWidget* PendingSheet(QWidget* holder, const QString& title, const QString& infoName);
  // "CadSectionBackButton" gives "cad-section": the word the page's hand ids start with.
  static QString RecordPageWord(const QString& backName);

  CentrePage sectionPage, importPage, mediaPage, materialsPage, relationsPage, routePage, physicsPage,
      assemblyPage, measurePage, videoStillPage, videoCutPage, partBuildPage, cadCamPage, cadSurfacePage,
      cadDraftPage, drawingSheetPage, sheetMetalPage, cadBuildPage, sensitivityPage, cadSectionPage,
      sweepPage, slmHubPage, assistPage, firstRunPage, specPage, verifyPage, sourcePage, reviewPage;
  LazyPanel<ImportSheet> importSheet;
  // Part result sheets: the real sheets that take their places in the page table.
  LazyPanel<CadCamSheet> cadCamSheet;
  LazyPanel<CadDraftSheet> cadDraftSheet;
  LazyPanel<SheetMetalPage> sheetMetalSheet;
  // The page's own sheet, made in holder; null while it is pending.
  QWidget* OwnRecordSheet(CentrePage MainWindow::*page, QWidget* holder);
  // ---- physics family: the rig physics run's sheet, whose pose row plays the track
  //      read beside the record (MainWindowRecordOpeners.cpp) ----
  LazyPanel<PhysicsSheet> physicsSheet;
  QWidget* BuildPhysicsSheet(QWidget* holder);  // made by OwnRecordSheet, once
  // ---- end physics ----
  // The materials sheet is made the first time its page comes to the front (it asks the
  // engine for the library as it is made), into the holder that keeps its place.
  MaterialsSheet* materialsSheet = nullptr;
  QWidget* materialsHolder = nullptr;
  MaterialsSheet* MadeMaterialsSheet();
  QPointer<DocumentSheet> documentSheet;
  LazyPanel<QLabel> homeTitle;
  LazyPanel<QWidget> startRecent;  // "StartRecent"
  SourceView* sourceView = nullptr;  // made with the source page, on first use
  // review family: the review page, made on first use, and the directory it reviews,
  // against which the records of its findings are resolved.
  ReviewPage* reviewSheet = nullptr;
  QString reviewedDirectory;
  // The folder chooser of Review Results...; tests answer in its place.
  std::function<QString(const QString& caption, const QString& start)> askReviewFolder;
  SpecEditor* specEditor = nullptr;  // "SpecEditor", the spec page
  QString pendingWorkspace;  // asked for before the workspaces were started

  // The part in hand: its session (absent when none is open) and its spec.
  QPointer<EngineSession> session;
  QJsonObject partSpec;
  QString projectRoot;  // the open project folder, empty when none

  // The part in hand beside the part session (session above). Named so because hand
  // already names the model's hand.
  PartOnSession partInHand;
  bool exportBusy = false;
  // The Standard Part command asks for the engine's command line; a test may point
  // this elsewhere.
  std::function<QString()> locateEngine;

  // ---- projectlife family: opening, showing, saving and leaving projects
  //      (MainWindowProjectLife*.cpp) ----
  // The Home page's tiles that work in a project make an untitled one when none is open;
  // false when there is still none.
  bool HomeProjectOpen(const QString& what);
  void OpenProjectDialog();
  void TakeSampleDialog();
  // Drops the last project's state when newFolder is another folder.
  void LeaveTheLastProject(const QString& newFolder);
  // "Projects/last" when the window may remember it, and first in the recent list.
  void RememberLastProject(const QString& file);
  bool ShowItem(const ProjectItem& item, QString& reason);
  void OpenPartDialog();
  bool SaveProject(QString& reason);
  bool SaveProjectAs(const QString& file, QString& reason);
  void SaveProjectAt(const QString& target, std::function<void(bool whole)> whenSaved = {});
  void SaveProjectDialog();
  void SaveProjectAsDialog();
  void ForgetOwnAutosave();
  // True when the working set may be dropped: saved, discarded, or nothing unsaved.
  bool KeepWorkFirst(std::function<void(bool whole)> onceSaved = {});
  // The save wait's tick.
  void SaveWaitTick();
  // SaveProjectAs; with evenWhileWriting the part's last file on disk is taken as it
  // stands (the save at the end of a wait that ran out).
  bool SaveProjectTo(const QString& file, bool evenWhileWriting, QString& reason);
  // Appends a row to the Properties: grey or light grey value, the tip on both columns.
  void AppendProjectRow(const QString& property, const QString& value, const QString& tip, bool light);
  bool showingItem = false;
  bool reopening = false;
  QTimer* saveWaitTimer = nullptr;
  qint64 saveWaitStartedMs = 0;
  // The longest a save waits for the part, and the delay before an opened assembly is
  // framed; tests shorten them.
  qint64 saveWaitLimitMs = 120000;
  int frameAfterOpenMs = 300;
  // Autosave and recovery (MainWindowPreferences.cpp).
  QString AutosaveFileFor(QString* projectFile = nullptr) const;
  bool AutosaveNow(QString& reason);
  void RestartAutosave();
  // Makes the autosave timer once and starts it.
  void WireAutosave();
  void AutosaveTick();
  void OfferRecovery();
  bool RecoverNewest(QString& reason);
  // Recovers the autosave of that note: the one a person was shown.
  bool RecoverNote(const Preferences::Unfinished& note, QString& reason);
  QStringList RecoveryOffered() const;
  int AutosaveProbe(const QString& folder, int intervalMs);
  QTimer* autosaveTimer = nullptr;
  int autosaveProbeMs = 0;
  // Preference wiring and the recent projects (MainWindowPreferences.cpp).
  void WirePreferences();
  void PreferencesGroupChanged(const QString& group);
  void FillRecentMenu();
  // Sets a command's shortcut and keeps it in the layout settings; empty on success,
  // else the refusal sentence.
  QString SetCommandShortcut(const QString& id, const QKeySequence& sequence);
  QPointer<QMenu> recentMenu;
  // One row of the Keyboard page: a command, its label without "...", the path of
  // menu titles above it, and its shortcut now.
  struct KeyRow {
    QString id;
    QString label;
    QString menuPath;
    QKeySequence shortcut;
  };
  QList<KeyRow> KeyboardRows();
  // Part items of the project and what the assistant and the part session are told
  // of them (MainWindowProjectLifeItems.cpp).
  bool ShowPartItem(const ProjectItem& item, QString& reason);
  // A document tab for every other part item whose file is on disk.
  void OpenPartItemsOf(const QString& shownKey);
  bool openingProjectItems = false;
  // What start-up opens (MainWindowProjectLifeStart.cpp): the first-run page while no
  // project has been opened here; a path given on the command line or remembered (a
  // folder, an assembly record of its folder, or a project file); the project open last.
  void ShowFirstRunWhenDue();
  bool OpenPath(const QString& path, QString& reason);
  QString LastProjectFile() const;
  void ReopenLastProject();
  // The tool row's "no result" service and the result panel's Close, both putting the
  // shown result down, and the assist page's edits counted as the project's
  // (MainWindowProjectLifeResult.cpp).
  void WireProjectLife();
  // The one Assist page, made on the first reach; Describe a Part (...ProjectLifeAssist.cpp).
  AssistPage* TheAssistPage() const;
  void EnsureAssistPage();
  // The Assist page's widget in the centre stack; null before it is added.
  QWidget* AssistPageNow() const;
  void DescribeAPart();
  // Notes the item's solid as what is open when it is on disk, else nothing.
  void NoteItemSolidOpen(const ProjectItem& item);
  void NoteWatched();
  void OpenShownPartOnKernel();
  void OpenShownPartOnKernelSoon();
  // The cleaned project file whose part was opened on the part session: once each.
  QString kernelOpenedFor;
  // ---- end projectlife ----

  // ---- session family: opening, keeping and closing the part session
  //      (MainWindowSession.cpp) ----
  // How CloseDoor disposes of a session: by the event loop, or at once (only the
  // window's destructor).
  enum class DoorDelete { Later = 0, Now = 1 };
  // A new document tab and a new part session for a part called name in folder; the
  // front document's session is parked with its tab. False when the tab was refused.
  bool StartPartSessionIn(const QString& folder, const QString& name);
  void StopPartSession();
  // Closes the session in door and nulls door; its handlers are cut first.
  void CloseDoor(QPointer<EngineSession>& door, DoorDelete how);
  bool KillKernel(QString& why);
  // A part session for a file in its folder, the part named name or after the file.
  bool BeginHandSession(const QFileInfo& file, const QString& name);
  void OpenEmptySession(const QString& folder, const QString& name);
  bool SessionForNewBody(QString& why);
  QString NextPartName() const;
  // Makes the folder of a new untitled project; an empty path and why when it cannot.
  QString NewUntitledProject(QString& why) const;
  // The part of whichever document holds session s: the one in front, else the last
  // parked one; null when none.
  PartOnSession* PartHeldBy(const EngineSession* s);
  // Opens a part file (a spec or a STEP file) as the part in hand on a new session.
  void HandmakePart(const QString& path);
  // Opens the project sketch of that base name as a part that pads it by heightMm.
  void OpenPaddedSketchOnKernel(const QString& sketch, double heightMm);
  // Opens the part in hand again on a new session: its spec, its padded sketch or its file.
  void RestartKernel();
  // ---- end session ----

  // ---- handchain family: the part session's requests and answers, and the geometry
  //      row (MainWindowHandChain.cpp, MainWindowSessionRow.cpp) ----
  // tentative: a preview that stands as the part for now, no undo step; taken: runs once done.
  void AskPartLoad(const QJsonObject& spec, bool tentative = false, std::function<void()> taken = {});
  // A STEP file by its name in the session's folder.
  void AskPartLoadStep(const QString& file);
  // tries: moved references followed so far; tentative, taken as above; rolled takes a roll's answer.
  void AskPartLoadRequest(const QJsonObject& request, int tries, bool tentative = false,
                          std::function<void()> taken = {}, std::function<void(bool, const QString&)> rolled = {});
  // Sends an edit to the part session. A refusal is the hand's refusal; an answer from
  // the session still in hand is taken, then then runs with the window and the answer.
  void AskHandEdit(const QJsonObject& request, std::function<void(MainWindow*, const QJsonObject&)> then);
  void AskPartSpec(const std::function<void()>& then);
  // then runs after the preview and the subshapes are in; never when the preview fails.
  void AskPartPreview(const std::function<void()>& then = {});
  void AskPartSubshapes(const std::function<void()>& then);
  void PreviewAgain();
  void TookHandAnswer(const QJsonObject& answer, bool stepped = true);
  // The live preview of the spec editor's settled text of the file at path.
  void PreviewEditedSpec(const QString& path, const QString& text);
  void SendWaitingSpecEdit();
  // The spec as compact JSON: equal specs give equal bytes.
  static QByteArray SpecBytes(const QJsonObject& spec);
  // The geometry row and the four actions that follow the part session's state.
  void NoteKernelRow();
  bool editPreviewBusy = false;
  bool editPreviewWaiting = false;
  QString waitingSpecEdit;
  QString handRefusal;      // the last refusal of a hand edit, "Solver Output" in Properties
  QString sayAfterPreview;  // said once the next preview and its subshapes are in
  QString revisionNote;     // carried by the next committed hand revision
  bool frameOnPreview = false;
  // The menus' actions that follow the session; each is skipped while it is absent.
  QPointer<QAction> openForEditingAction;
  QPointer<QAction> previewAction;
  QPointer<QAction> restartAction;
  QPointer<QAction> exportStepAction;
  // ---- end handchain ----

  // ---- opennow family: what is open and the commands that follow it
  //      (MainWindowOpenNow.cpp) ----
  // Notes path as what is open; whyNone is the reason shown while it is empty.
  void NoteWhatIsOpen(const QString& path, const QString& whyNone);
  // Why the drawing sheet cannot be made; empty when it can.
  QString WhyNoDrawingSheet() const;
  // Notes a STEP file the person chose as what is open; false with why otherwise.
  bool SelectSolid(const QString& path, QString& why);
  // ---- end opennow ----

  // ---- export family: the part in hand written as files (MainWindowExport.cpp) ----
  // Sets what to the title every refusal of the export is said under; false, said, when
  // the part cannot be exported now.
  bool HandCanBeExported(QString& what);
  // Exports the part in hand, or finds it unchanged since its last export; then gets
  // the STEP path once the file is there, never after a refusal or a failure.
  void ExportHandPart(std::function<void(const QString& stepPath)> then);
  // The spec file name beside a STEP file, without its folder.
  static QString SpecFileForStep(const QString& step);
  // The File menu's Export STEP: a dialog for the name, then the export.
  void ExportHandPartByHand();
  // The Export STEP dialog's name taken: a new name is given to the part first.
  void ExportHandPartNamed(const QString& typed);
  // Writes the spec text, indented, beside the STEP; false with why, the file as it was.
  bool WriteSpecBesideStep(const QString& step, const QByteArray& specText, QString& why);
  // The Drawing Sheet command: a part with a solid is exported before the dialog opens.
  void OpenDrawingSheet();
  // A study workspace entered with a part in hand that is no file yet exports it.
  void ExportForStudyWhenNeeded();
  QString exportedStep;      // the STEP last exported from the part in hand; empty after a rename
  QByteArray exportedSpec;   // the spec text that export sent
  QByteArray exportedStamp;  // the STEP's stamp right after that export
  // ---- end export ----

  // ---- nodes family: a node of the part in hand shown, edited, and the joints of what
  //      is open (MainWindowNodes.cpp) ----
  // The connections page in the centre stack; null until the pages are built.
  LazyPanel<RelationsSheet> relationsSheet;
  // Makes a node of the part in hand the one in hand.
  void ShowNodeAt(const QString& address);
  // ---- end nodes ----

  // ---- revisions family: each edit of a part with a spec file of its own written back
  //      to that file, built and recorded as a revision (MainWindowRevisions.cpp) ----
  // Writes the spec in hand into its spec file and builds it; done gets the STEP path
  // once built. force writes even a spec unchanged since the last write.
  void CommitHandRevision(bool force, std::function<void(const QString& stepPath)> done);
  // Commits when the spec in hand differs from the one last written.
  void NoteHandRevision();
  // Takes a STEP left beside the spec by an earlier build as this part's export when it
  // is newer than the spec and its digest is the one its build record gives.
  void AdoptBuiltStep();
  // The callbacks of commits asked for while a build ran, in order.
  QList<std::function<void(const QString& stepPath)>> handWaiting;
  // Which revision of which part a STEP digest is: "revision %1 of %2, %3"; empty when
  // no revision of the project has that digest.
  QString RevisionSaid(const QString& stepSha256) const;
  // After a preview of the part: a study result made on an older spec is dropped, and
  // the results are said to be out of date.
  void FieldStillFits();
  // What the edits said that arrived while a revision built; the next revision's
  // summary begins with them.
  QString revisionNoteAgain;
  // The part in front was saved (exported or built as a revision) at its history now.
  void NoteSavedNow();
  // note followed by said, each without its final full stop, joined by ". "; said once.
  static QString RevisionNoteWith(const QString& note, const QString& said);
  // ---- end revisions ----


  // Composition bookkeeping.
  QElapsedTimer buildClock;
  int parkedFieldColumn = -1;
  bool workspaceRefused = false;
  bool remembersLast = false;  // turned on by start-up once the window is shown and fitted
  bool nobodyHere = false;


  // ---- docks family: docks, their handlers, the viewport's handlers, readouts,
  // chrome upkeep and the offers (MainWindowDocks.cpp, MainWindowWiring.cpp,
  // MainWindowReadouts.cpp, MainWindowChrome.cpp, MainWindowOffers.cpp) ----
  // Whether a viewport part named name is shown by a model tree row with this key.
  static bool KeyMatchesPart(const QString& key, const QString& name);
  // 1 all matching parts shown, 0 all hidden, 2 mixed, -1 empty key or none matches.
  int VisibilityOf(const QString& key) const;
  // Hides or shows every matching part without the viewport announcing it.
  void SetHidden(const QString& key, bool hidden);
  // Space on the viewport or the model tree: the tree's row first, else the part.
  void ToggleVisibility();
  // The model tree's eye column refreshed once per burst of inserted rows.
  void ScheduleEyeRefresh();
  // Refreshes the eye column now, with the parts' names indexed for its whole pass.
  void RefreshEyesNow();
  // The model tree's connections to the window: its eye refresh, Space and its choice
  // of row; made when the model tree is placed in its dock.
  void WireModelTree(QTreeWidget* tree);
  void ScheduleDetailsHead();
  // Fills the Properties with a placed part's or sub-assembly's lines; false, leaving
  // them as they were, when the row has none. folder: the model tree's record folder.
  bool ShowPlacementDetailsFor(const ModelRow& row, const QString& folder);
  void NoteDetailsHead();
  void DetailsItemChanged(QTreeWidgetItem* item, int column);
  // Viewport handlers, connected once the viewport is built.
  void WireViewport();
  void TookFacePick(int face, int triangle);
  void TookVertexPick(int vertex);
  void TookFieldProbe(bool over, int vertex);
  void TookPartSelected(int index, const QString& name);
  void TookSelectionCleared();
  void TookPartMoved();
  // Window operations whose families have not landed: each refuses with its sentence.
  bool SetPartField(const QString& field, const QString& value, QString& reason);
  bool SetRoundingRadius(const QString& text, QString& reason);
  void TookHandRefusal(const QString& reason);
  bool SelectPartNamed(const QString& name, QString& reason);
  bool OpenRecordFileByKind(const QString& path, QString& reason);
  bool EditNodeAt(const QString& address, const QString& field, QString& reason);
  void NoteSubject(const QString& text, const QString& source);
  void ShowHandInPanels();
  void ShowPartInPanels(const QString& name);
  void TookEdgePick(int edge, bool nearEdge, const QString& kind);
  void TookRegionPick(const QRect& rect, const QList<int>& faces);
  // False when the subshape has no token, so nothing can be measured of it.
  bool TookMeasurePick(const PartSubshape& subshape, bool alt);
  bool OpenPart(const QString& path, QString& reason);
  bool OpenProjectFile(const QString& path, QString& reason);
  bool EditSpecFile(const QString& path, const QString& why, QString& reason);
  // A placement drawn in the viewport, placed clear of the other parts as a body.
  void TookPlaceFinished(const Placement& placed);
  // The Properties follow a selection that turns them to or from a feature.
  void DetailsFollowSelection();
  bool PlaceBody(const QJsonObject& node, QString& reason);
  void SayWherePlaced(const QJsonObject& node);
  void ShowHandDetails();
  void LoadProject(const QString& path);
  // Whether the Properties last spoke of a feature, as ShowHandDetails noted it.
  bool detailsShowFeature = false;

  QDockWidget* outlinerDock = nullptr;  // "OutlinerDock", "Model Tree"
  QDockWidget* detailsDock = nullptr;   // "DetailsDock", "Properties"
  QDockWidget* contentDock = nullptr;   // "ContentDock", "Content"
  QDockWidget* slmDock = nullptr;       // "SlmPanelDock", "SLM"
  QDockWidget* studyDock = nullptr;     // "StudyDock", "Simulation"
  QDockWidget* thermalDock = nullptr;   // "ThermalDock", "Thermal"
  QDockWidget* mediaDock = nullptr;     // "MediaDock", "Media"
  QListWidget* contentList = nullptr;   // "content.flat-list"
  bool detailsHeadPending = false;
  bool detailsHeadRunning = false;
  int detailsHeadRuns = 0;  // how often the Details head was written
  bool fillingDetails = false;
  bool technicalOpen = false;
  // The eye column's refresh; the model tree gives it when it is placed in its dock.
  std::function<void()> refreshEyes;
  // The parts' names in order with their index, held only while the eye column asks
  // row after row (the names cannot change meanwhile); empty otherwise.
  std::vector<std::pair<QString, int>> eyeIndex;
  // The visibility key of a model tree row ("*" for the whole part); the model tree
  // gives it when it is placed in its dock.
  std::function<QString(QTreeWidgetItem*)> visibilityKeyOf;
  // The part in hand's faces, edges and vertices, its name and its history position.
  QList<PartSubshape> subshapes;
  QString partName;
  int handAt = 0;
  int handOf = 0;
  int pickedVertex = -1;
  double probeYieldMPa = 0;  // the yield of the result probe's local factor of safety, 0 when unknown
  // The open study's field and the column the viewport shows (-1 none); the probe
  // sentence of a vertex comes from the field display.
  FieldRecord fieldRecord;
  int fieldColumnShown = -1;
  std::function<QString(int)> probeSentenceAt;
  // The Edit, View and Window menus and their rows, kept by the menu builders.
  QAction* undoAction = nullptr;
  QAction* redoAction = nullptr;
  QMenu* viewMenu = nullptr;
  QMenu* windowMenu = nullptr;
  QAction* frameSelectionAction = nullptr;
  QList<QPointer<QDockWidget>> hiddenByHome;
  QString verdictSaid;  // the last graphics verdict written to standard error
  QPointer<HandOverlay> handOverlay;  // drawn over the viewport, made by BuildHandOverlay
  // shell family: the media panel of the Media dock.
  LazyPanel<MediaPanel> mediaPanel;
  // "Connected model: %1 %2" for the assist page; empty with no session.
  static QString ConnectionLine(int sessions);
  // The undo history's actor while the hand acts ("plan" or "model") and after.
  static QString ActorWhile(bool acting, const QString& handActor);

  // ---- selection family: the selection filter, pick-mode keys, region selection and
  //      the edge pick regions share with measuring (MainWindowSelection.cpp) ----
  // Makes a filter current by its exact name; refuses an unknown name, or one whose
  // toolbar choice is greyed, with that choice's reason.
  bool SetSelectFilter(const QString& name, QString& reason);
  // The filter name of a pick-mode key 1 to 4; empty for any other key.
  static QString PickModeOfKey(int key);
  bool PickModeByKey(int key, QString& reason);
  void SetRegionCrossingOn(bool crossing);
  // Arms a region drag for the current filter and the part in hand.
  bool ArmRegionSelect(QString& reason);
  // The shape stays set even when arming then refuses.
  bool SetRegionShapeNamed(const QString& name, QString& reason);
  void TookPartsRegion(const QList<int>& parts, const QRect& region);
  void TookEdgesRegion(const QList<int>& edges, const QRect& region);
  // Turns the Region tool on or off; arming it stands measuring down.
  void ArmRegion(bool on);
  // The tool row's services and the viewport's region signals for this family.
  void WireSelection();
  // The short name of what is selected; empty when nothing is.
  QString SelectionNamed() const;
  // The tool row's pick filter down now; empty without a tool row.
  QString PickFilterSaid() const;
  // "%1|%2": the lit face and the picked edge; equal marks mean the pick did not change.
  QString PickMarkNow() const;
  // "Face F3 of part (region 40 x 25 px)"; empty with no faces.
  static QString RegionLabel(const QString& part, const QList<int>& faces, const QSize& region);
  bool regionArmed = false;
  int pickedEdge = -1;     // the part session's edge number picked; -1 when none
  QList<int> pickedEdges;  // every picked edge, the picked edge first
  QString edgeNotNamed;    // why a clicked edge has no name the engine takes; empty when none
  QString statusNote;      // shown by the status bar in place of the part name while set
  // The keyboard shortcuts window, opened or brought forward (MainWindowShortcuts.cpp).
  void ShowKeyboardShortcuts();
  // "key\tcommand\tcontext" for every action's primary shortcut and the viewport's own
  // keys, sorted by code point.
  QStringList ShortcutsSaid() const;
  QPointer<QDialog> shortcutsWindow;
  // ---- end selection ----
  // ---- measure family: user steps and the hand's own undo and redo
  //      (MainWindowUndo*.cpp) ----
  // One thing the person did as one act, with what takes it back and does it again.
  struct UserStep {
    QString title;
    bool absorbsActs = false;  // history acts right after it fold into it (hand edits)
    qint64 madeAtMs = 0;
    int foldedActs = 0;
    std::function<bool(QString& why)> undo;
    std::function<bool(QString& why)> redo;
  };
  // The steps in force and the steps taken back, newest last.
  QList<UserStep> userUndo;
  QList<UserStep> userRedo;
  bool replayingStep = false;  // while a step's own undo or redo runs
  bool replayingHand = false;  // the next history answer is a step's replay, not a new edit
  QString handStepTitle;       // the title the edit on its way announced; empty for none
  void PushUserStep(const QString& title, bool absorbsActs, std::function<bool(QString&)> undo,
                    std::function<bool(QString&)> redo);
  bool UndoUserStep(QString& why);
  bool RedoUserStep(QString& why);
  void ForgetUserSteps();
  // Mirrors the history's newest acts as user steps, or folds them into the newest step
  // (a hand edit's own acts, an "Add" or "Update" that goes with it); at every Changed.
  void NoteHistoryStep();
  int actsSeen = 0;  // acts on the history's undo stack when the window last looked
  int redoActsSeen = 0;  // acts on the history's redo stack then
  // How soon after a step an act still counts as part of it: any act after a hand
  // edit, an "Add" or "Update" after any step.
  static constexpr qint64 kFoldActsMs = 1499;
  // The time steps are made and compared at, in ms since the epoch; tests set it, the
  // system clock otherwise.
  std::function<qint64()> stepClock;
  qint64 StepClockMs() const;
  // The newest step is a hand edit whose revision is still being built or recorded:
  // the project acts that build adds are that edit's, however long it took.
  bool NewestStepInFlight() const;
  bool handBuildAnswering = false;  // while a built revision's answer is recorded
  QString UndoTitleNow() const;
  QString RedoTitleNow() const;
  // Called with the session's history before and after each hand answer that carries it.
  void NoteHandStep(int oldAt, int oldOf, int at, int of);
  bool TravelHandHistory(const QString& op, QString& reason);
  bool UndoHandEdit(QString& reason);
  bool RedoHandEdit(QString& reason);
  // Edit > Undo and Edit > Redo: user steps, then the part session, then the history.
  bool UndoOne(QString& reason);
  bool RedoOne(QString& reason);
  // Edge picks and the Measure tool's two picks on the part in hand
  // (MainWindowMeasure*.cpp).
  QString unnamedEdgeKind;  // the kind of a drawn edge that is no edge of the part, "-" unknown
  bool measureOn = false;
  QString measureWhat;  // "distance", "angle", "radius", "diameter"; empty: the picks decide
  bool measureFirstHeld = false, measureSecondHeld = false;
  QString measurePairSaid;  // two plane faces: their distance, said again with their angle
  PartSubshape measureFirst;
  PartSubshape measureSecond;
  bool measuredOk = false;
  PartMeasured measured;
  QString measureNote;
  quint64 measureAsked = 0;  // the number of the latest measure request; older answers are not drawn
  // The edge pick with the keys held at the click (TookEdgePick reads them from the viewport).
  void TookEdgePickHeld(int edge, bool onDrawnEdge, const QString& drawnEdgeKind, Qt::KeyboardModifiers held);
  // Drops the picked edges and the edge-not-named note and puts their lights out.
  void ForgetEdgePick();
  void AskPartMeasure(const QString& what, const QString& a, const QString& b);
  void TookMeasureAnswer(const QString& what, bool done, const QJsonObject& answer, const QString& reason);
  MeasuredBounds MeasuredBoundsOfWhatIsOpen() const;
  void StandDownMeasure();
  void ForgetMeasurePicks();
  void LightMeasurePicks();
  static QStringList EdgeNotNamedCells(const QString& note);
  static QString EdgeNotNamedSaid(const QString& note);
  QString EdgeNotNamedSaid() const;
  // The Measure tool turned on or off from the tool row, the menu or the keys; arming and
  // disarming both start from no picks.
  void ArmMeasure(bool on);
  bool PressMeasure(QString& why);
  // The measurement, the two picks and the picked edge as "label\tvalue" lines.
  QStringList MeasureSaid() const;
  QStringList MeasurePicksSaid() const;
  QStringList PickedEdgeSaid() const;
  QString roundingRadiusText;  // the last fillet radius or chamfer distance given, trimmed; empty when none
  // Preview tools over the viewport (window/PreviewTool.h, MainWindowDirectPreview.cpp).
  using PreviewTool = ::PreviewTool;
  int previewToolDebounceMs = 180;  // a burst of changes sends one preview this long after the last
  std::shared_ptr<PreviewTool> OpenPreviewTool(const QString& title, int minimumWidth);
  void AddPreviewReport(const std::shared_ptr<PreviewTool>& tool, const QString& prefix);
  void AddPreviewButtons(const std::shared_ptr<PreviewTool>& tool, const QString& prefix);
  bool PreviewToolCurrent(const std::shared_ptr<PreviewTool>& tool) const;
  // 0: a good preview of the current values, its candidate taken; 1: refused; 2: nothing taken.
  int TakePreviewAnswer(const std::shared_ptr<PreviewTool>& tool, qint32 sent, const EngineSession::Answer& answer);
  // The change step every preview tool runs when a value changes: the candidate is gone
  // and a preview is scheduled.
  void PreviewToolChanged(const std::shared_ptr<PreviewTool>& tool);
  // ---- end measure ----

  // ---- menus family: the menu bar, its framework, index and rows, the File, View,
  //      Window, Part and Part Design menus (MainWindowMenus*.cpp) ----
  // The two ways a menu adds a command of the tool row or the sketch panel (the others
  // are the menu book's); each returns the entry it made.
  QAction* MenuStrip(QMenu* menu, const QString& label, const QString& id, const QString& buttonId);
  QAction* MenuPanel(QMenu* menu, const QString& label, const QString& id, const QString& control);
  // A sketch panel placed on the window itself, which a search of the window meets first.
  SketchPanel* DirectSketchPanel();
  QPointer<SketchPanel> directSketch;
  // The count of the window's own children at the last search; none yet at first.
  quint64 directSketchSearched = ~quint64{0};
  // The sketch panel the menus and the tool row act through: one on the window itself
  // first, else the one found deep in the window, held once found.
  SketchPanel* MenusSketchPanel();
  QPointer<SketchPanel> heldSketchPanel;
  void CloseCamJobForCheck();

  void NoteMenusForWorkspace();
  // The menu bar's book of commands: its adding methods, why-nots, index and rows.
  std::unique_ptr<MenuBook> menuBook;
  MenuBook& menus() { return *menuBook; }
  const MenuBook& menus() const { return *menuBook; }

  // The menu bar, built once: the twenty builders in bar order, then the wiring.
  void BuildMenus();
  void BuildMeasureMenu();
  // The Motion menu's Film... shown last in Media too; the Drawing and CAM entries
  // shown in the File menu above the separator over Open Project....
  void LendFilmToMedia();
  void BorrowIntoFileMenu();

  bool UsePickFilter(const QString& name, QString& reason);

  // The dialogs the menus ask through, and the desktop's viewer of a file they open; a
  // test puts its own answers here. An empty text (or false) is a cancelled dialog.
  struct MenuAsk {
    std::function<QString(const QString& title, const QString& start, const QString& filter)> open;
    std::function<QString(const QString& title, const QString& start, const QString& filter)> save;
    std::function<bool(const QString& title, const QString& label, const QStringList& items, QString& chosen)> item;
    std::function<bool(const QString& title, const QString& label, QString& typed)> text;
    std::function<bool(const QString& path)> view;  // false: no viewer opened the file
  };
  MenuAsk menuAsk;

  void NewPartDialog();
  void ToggleMaximisePanel();
  void ToggleFocusMode();
  bool AddAnyBody(QString& why);
  void SheetMetalNewDialog();
  bool PlaceBodyFromSketch(const QString& kind, QString& why);
  // Targets of the later menus whose own parts of the window have not landed.
  void OpenSettingsWindow(const QString& section, const QString& find);
  void NewJointDialog();
  void NewJointOfKind(const QString& kind);
  void EditRigDialog();
  QString WhereNewThingsGo() const;
  void NewDraftLayoutDialog();
  bool ShowConnectionsOfWhatIsOpen(QString& why);

  // Entries and submenus other parts of the window keep up to date.
  // What is open in the window (a solid's file), and why nothing is when empty.
  bool reopeningItems = false;
  bool panelMaximised = false;
  bool focusMode = false;
  // ---- end menus ----
  // ---- drawing: record openers by kind (MainWindowRecordOpeners.cpp) ----
  // Each reads one record file strictly, shows it on its kind's page (or the reader's
  // refusal there), brings the page forward, points the record doors at the file and
  // says "Opened <display name>". Nothing happens while the page does not exist.
  void OpenMeasureRecordFile(const QString& path);
  void OpenPartBuildRecordFile(const QString& path);
  void OpenCadCamRecordFile(const QString& path);
  void OpenCadSurfaceRecordFile(const QString& path);
  void OpenCadDraftRecordFile(const QString& path);
  void OpenDrawingSheetRecordFile(const QString& path);
  void OpenSheetMetalRecordFile(const QString& path);
  void OpenCadBuildRecordFile(const QString& path);
  void OpenSensitivityRecordFile(const QString& path);
  void OpenCadSectionRecordFile(const QString& path);
  // Kinds whose pages arrive with later parts of the window: each refuses under its
  // heading with the shared sentence.
  void OpenPhysicsRecordFile(const QString& path);
  void OpenVideoStillRecordFile(const QString& path);
  void OpenVideoCutRecordFile(const QString& path);
  void OpenSweepRecordFile(const QString& path);
  void OpenStudyRecordFile(const QString& path);
  // The open-record dialogs: a file asked for in the project folder, then its opener.
  void PhysicsDialog();
  void MeasureDialog();
  void VideoStillDialog();
  void VideoCutDialog();
  void PartBuildDialog();
  void CadCamDialog();
  void CadSurfaceDialog();
  void CadDraftDialog();
  void DrawingSheetDialog();
  void SheetMetalDialog();
  void CadBuildDialog();
  void SensitivityDialog();
  void CadSectionDialog();
  void SweepDialog();
  void StudyRecordDialog();
  void AssemblyDialog();
  // Asks for a record file to open: (parent, title, folder, filter), empty when
  // cancelled. The file dialog unless a test puts its own answer here.
  std::function<QString(QWidget*, const QString&, const QString&, const QString&)> askRecordFile;
  // The common road of an opener: read the file as one JSON object, let read fill the
  // page (false with why when the reader refuses), or show the refusal on the page.
  void OpenOnPage(QWidget* page, const QString& path, const QString& heading,
                  const std::function<bool(const QJsonObject&, QString&)>& read,
                  const std::function<void(const QString&, const QString&)>& refuse, void (MainWindow::*bring)(bool));
  void AskAndOpen(const QString& title, const QString& filter, void (MainWindow::*opener)(const QString&));
  // The real sheets of the record pages, made with the page table.
  LazyPanel<DrawingSheetPage> drawingSheet;
  LazyPanel<MeasureSheet> measureSheet;
  LazyPanel<PartBuildSheet> partBuildSheet;
  LazyPanel<CadSurfaceSheet> cadSurfaceSheet;
  LazyPanel<CadBuildPage> cadBuildSheet;
  LazyPanel<SensitivityPage> sensitivitySheet;
  LazyPanel<CadSectionPage> cadSectionSheet;
  // ---- sweep family: the sweep record page's own sheet, made with the page table ----
  LazyPanel<SweepSheet> sweepSheet;
  // ---- end sweep ----

  // Windows and actions the Edit and Results menus open (MainWindowPartHistory.cpp,
  // MainWindowPreferences.cpp, MainWindowStudyReportMenu.cpp).
  void ShowHistoryWindow();
  void OpenPreferencesWindow();
  void BuildStudyReportActions(QMenu* menu);


  // ---- bodies family: new bodies, the Tasks panel and task forms, rounding, the
  //      precision tool, body colours, modelling wiring, context entries and new joints
  //      (MainWindowBodies*.cpp, MainWindowTasks*.cpp, MainWindowRounding*.cpp,
  //      MainWindowModelling*.cpp, MainWindowJoints*.cpp; the Tasks panel and task
  //      forms are TasksFamily, tasks(), and the body colours ColoursFamily, colours()) ----
  // The one way a new body reaches the part session: part.node with how "add".
  void AskPartAdd(const QJsonObject& node);
  // The routes of a new body; each false with one reason sentence when it cannot.
  bool ArmBodyPlacement(const QString& kind, QString& reason);
  bool PlaceBodyAt(const QString& kind, const QPointF& pixel, QString& reason);
  bool PlaceBodyByNumbers(const QString& kind, const Vec3& position, const QJsonObject& members,
                          QString& reason);
  QJsonObject BodyDialogOpensOn(const QString& kind, QString& reason);
  void PlaceBodyDialog(const QString& kind);
  QStringList BodyDialogSaid(const QString& kind);
  bool CanPlaceBodyHere(QString& reason);
  QString WhySketchCannotMake(const QString& kind) const;
  QJsonObject NodeFromSketch(const QString& kind, QString& reason);
  bool DropBodyOn(const QString& name, QString& reason);
  // The tool row's services of new bodies.
  void WireBodyServices();
  // Runs the numbers form; true when Place was pressed. A test puts its own answer here.
  std::function<bool(BodyNumbers* form)> runBodyNumbers;
  // Rounding the picked edges (MainWindowRounding.cpp) and the precision tool
  // (MainWindowRoundingPrecision.cpp).
  const PartSubshape* RoundableEdge(QString& why) const;
  QJsonObject RoundingNode(const PartSubshape& edge, bool isFillet, const QString& size) const;
  bool RoundPickedEdge(const QString& which, QString& why);
  static QString RoundingSaid(bool isFillet, const QString& size, int edgeCount, const QJsonObject& answer);
  bool AskRoundingRadius(const QString& which, QString& why);
  bool PressRounding(const QString& id, QString& why);
  bool OpenPrecisionTool(const QString& id, QString& why);
  // Lower case with the first letter upper-cased: "box" gives "Box".
  static QString KindWord(const QString& kind);
  int roundingPreviewMs = 300; // the rounding dialog's wait after the last change
  // The model context entries (MainWindowModelling.cpp) and the viewport's context list
  // and menu (MainWindowModellingContext.cpp).
  void ModelContextEntries(QList<ContextEntry>& entries);
  QList<ContextEntry> ContextEntriesFor(const QString& place);
  // The viewport's entries for the picked part and the parts it hides and shows.
  void ViewportPartEntries(QList<ContextEntry>& entries);
  // What an isolate, hide or show from the menu did, on the info line.
  void SayFromContextMenu(const QString& sentence);
  // The grid's and the connections' menu actions, kept once the context list found them.
  QPointer<QAction> contextGrid;
  QPointer<QAction> contextConnections;
  static QList<ContextEntry> GroupViewportEntries(QList<ContextEntry> entries);
  QMenu* BuildContextMenu(const QString& place, QWidget* parent);
  bool ChooseContextRow(const QString& place, const QString& label);
  QStringList ContextMenuSaid(const QString& place);
  // The modelling wiring (MainWindowModelling.cpp): made once the viewport is built.
  void WireModelling();
  // The Settings picker: the field waits for the next named face or edge picked.
  bool TakePickTarget(QLineEdit* field, QString& reason);
  void TookPickedSubshape(const PartSubshape* picked);
  // The viewport's reader of typed lengths: each text reaches the engine once.
  bool ReadTypedLength(const QString& text, double& mm);
  // A drawn solver mesh as an undoable user step (MainWindowMeshSteps.cpp).
  void NoteMeshStep(const FieldRecord& mesh);
  QPointer<QLineEdit> pickTarget;           // the Settings field waiting for a pick
  QHash<QString, double> typedLengths;      // mm by typed text; NaN for no length
  QSet<QString> lengthsInFlight;            // texts asked and not answered yet
  // Runs the joint form; true when accepted. A test puts its own answer here.
  std::function<bool(JointForm* form)> runJointForm;
  // ---- end bodies ----

  // ---- answers family: spec verb runs, the part-level verbs, the build, import,
  //      assembly, rig, section and pattern answers, the Properties head pass and the
  //      panel fillers (MainWindowSpecVerbs.cpp, MainWindowRuns*.cpp,
  //      MainWindowImport.cpp, MainWindowAssemble.cpp, MainWindowDetails*.cpp) ----
  // The opener of a record kind, given the record's path.
  using RecordOpener = void (MainWindow::*)(const QString& path);
  // Writes spec as fileName in folder and runs the verb on it there; the record
  // "<name>.<recordSuffix>.json" it writes beside it is opened and remembered.
  void RunSpecVerb(const QStringList& verb, const QString& folder, const QString& fileName, const QJsonObject& spec,
                   const QString& title, RecordOpener opener, const QString& recordSuffix, int timeoutMs);
  // The six verbs that write one record from one spec: (part or folder, spec).
  void DrawSheetOfPart(const QString& part, const QJsonObject& spec);
  void SensitivityOfPart(const QString& part, const QJsonObject& spec);
  void FoldSheetMetal(const QString& folder, const QJsonObject& spec);
  void MakeSurface(const QString& folder, const QJsonObject& spec);
  void DraftLayout(const QString& folder, const QJsonObject& spec);
  void MillProfile(const QString& part, const QJsonObject& spec);
  void NewSurfaceDialog();
  void SensitivityOfPartDialog();
  // Runs the New Draft Layout form; true when accepted. A test puts its own answer here.
  std::function<bool(QDialog* form)> runDraftLayoutForm;
  // Run the Sheet Metal and Sensitivity dialogs (spec out); true when accepted. Null asks
  // AskForSheetMetal and AskForSensitivity; a test puts its own answer here.
  std::function<bool(QWidget* parent, QJsonObject& spec)> askForSheetMetal;
  std::function<bool(QWidget* parent, const QString& part, const SpecPartBounds& bounds, QJsonObject& spec)>
      askForSensitivity;
  // Runs the Drawing Sheet dialog (parent, part, spec out, edges, why no edges); true
  // when accepted. Null asks AskForDrawingSheet; a test puts its own answer here.
  std::function<bool(QWidget* parent, const QString& part, QJsonObject& spec, const QList<SheetEdge>& edges,
                     const QString& edgesRefused)>
      askForDrawingSheet;
  // The answers of the runs that build, section and pattern a part.
  void TookPartBuild(const EngineReply& reply, const QFileInfo& spec, int document);
  void TookStandardPart(const EngineReply& reply, const QString& designation, const QString& name,
                        const QString& folder, int document);
  void TookSection(const EngineReply& reply, const QFileInfo& solid);
  void TookPattern(const EngineReply& reply, const QFileInfo& solid);
  void TookAssembly(const EngineReply& reply, const QFileInfo& spec, int act, bool rig, int document);
  void TookRigRun(const EngineReply& reply, const QFileInfo& spec, int document);
  // The panel fillers: every row of the Model Tree and the Properties, in order.
  void ShowBuildInPanels(const QJsonObject& record, const QString& mesh, const QJsonObject& spec);
  void ShowImportInPanels(const ImportRecord& record, const QString& path, const QString& state);
  void ShowSectionInPanels(const QJsonObject& record, const QString& folder);
  void ShowPatternInPanels(const QJsonObject& record, const QString& folder);
  // Empties the Model Tree as a plain tree, with the geometry check of what it drew.
  void EmptyModelTreePlain();
  // The Technical group of the Properties head pass.
  void NoteDetailsTechnical();
  // The section sheet's view of the outline.
  LazyPanel<SectionView> sectionView;
  // ---- end answers ----
  // ---- results family: the study results live in StudyFamily (window/StudyFamily.h,
  //      reached as study()); what stays here are the subject facts, the faces of nodes
  //      and the Properties row makers (MainWindowSubject*.cpp) and the Result panel;
  //      the result's video is ResultVideoFamily's (window/ResultVideoFamily.h) ----
  // The facts of what the window shows now, for the subject and the tool row.
  SubjectFacts SubjectFactsNow() const;
  // The assistant's subject follows the model tree's current row.
  void RefreshSubject();
  // The faces the selected spec node leaves, lit and said.
  void SayFacesOfNode();
  // The Properties row makers the fillers share, and the body rows' handlers.
  QTreeWidgetItem* HandDetailRow(const QString& label, const QString& value);
  static QString ThreeMmTrimmed(const QJsonArray& three);
  void HandTimingRow(const QString& label, double roundTripMs, const QJsonObject& answer);
  QTreeWidgetItem* ProjectRow(const QString& label, const QString& value);
  void OnBodyMaterialChosen(const QString& data);
  void OnBodyAppearanceChosen(const QString& data);
  void OnBodyVisibleToggled(bool checked);
  // The faces-by-node run's answer or refusal for the selected node.
  QString heldNode;
  FacesByNode facesByNode;
  QString nodeFacesWhy;
  bool subjectNoted = false;  // subjectNow holds a subject that was announced
  // The result panel in its "Result" dock, and the window's answers to its buttons
  // (MainWindowResultPanel.cpp).
  void BuildResultPanel();
  // ---- end results ----
  // ---- panels family: the part in hand in the panels, the tool row's state, the
  //      project rows (MainWindowHandPanels*.cpp, MainWindowToolRowNote*.cpp) ----
  void ShowPropertiesOfHand();
  void ShowBodyProperties();
  // The body's controls put in their rows wherever a row has none (after the head pass).
  void PlaceBodyControls();
  void PlaceMaterialCombo(QTreeWidget* tree, QTreeWidgetItem* row);
  void PlaceAppearanceCombo(QTreeWidget* tree, QTreeWidgetItem* row);
  void PlaceVisibleBox(QTreeWidget* tree, QTreeWidgetItem* row);
  // The stored colour (#rrggbb) of the body the selection names; empty when none.
  QString BodyColourStored() const;
  void ShowPickedEdgeInPanels();
  void ShowMeasuredInPanels();
  // A left click at (x, y) of the viewport, false with why when no part is previewed.
  bool PickFaceAt(double x, double y, QString& why);
  bool PickEdgeAt(double x, double y, QString& why);
  bool PickForMeasureAt(double x, double y, bool alt, QString& why);
  // Which tool row buttons can act now, and why the others cannot.
  void NoteToolRow();
  // True for the names of the tool row's sixteen feature buttons (exact case).
  static bool IsFeatureName(const QString& name);
  // The feature buttons, enabled or greyed for a part session that is open or not.
  void NoteFeatures(bool sessionOpen);
  // The project's rows in the Properties, after those there when append is true.
  void ShowProjectInPanels(const QList<StaleNote>& notes, bool append);
  // The last answer to the preview request; empty before the first.
  QJsonObject handPreviewAnswer;
  // The body colour table's reading by body key, set by the body colours family.
  std::function<QString(const QString&)> bodyColourOf;
  // The kept region pick: its label, its record and its files (record, then picture).
  QString regionLabel;
  QJsonObject regionRecord;
  QStringList regionFiles;
  // A rectangle of logical pixels in device pixels, each figure rounded halves away from zero.
  static QRect RegionInDevicePixels(const QRect& region, double ratio);
  // The faces the node at address left, lit now or once the engine has said them.
  void LightFacesOfNode(const QString& address);
  // The answer of the faces-by-node run asked for the spec askedFor (compact JSON).
  void TookNodeFaces(const EngineReply& reply, const QByteArray& askedFor);
  // After an edit: the held node's faces lit again, or said to be gone.
  void RefreshNodeSaid();
  bool nodeFacesAsking = false;
  QByteArray nodeFacesAskedFor;
  QByteArray nodeFacesAnsweredFor;
  int nodeFacesRuns = 0;  // runs started, for the window's own readback
  std::unique_ptr<QTemporaryDir> nodeFacesFolder;
  // The spec file behind the selection; empty with why, else named says where it was found.
  QString SpecPathForSelection(QString& why, QString& named) const;
  bool EditSpecOfSelection(QString& why);
  // "Edit Part" enabled, with its tips, exactly when the selection has a spec.
  void NoteWhatCanBeEdited();
  // The tool row's services and the menu hooks of this family.
  void WirePanels();
  // The names a body may take from the engine's materials list: those with a strength or
  // elastic model or none, once each, sorted without regard to case.
  static QStringList MaterialNamesOf(const QList<MaterialEntry>& entries);
  // ---- end panels ----

  // ---- sketch family: what of sketch mode the window keeps (the family itself is
  //      SketchFamily, reached by sketch()) ----
  bool KeptProfileInHand() const;
  // The dimension box (MainWindowBuild.cpp).
  QStringList DimensionKinds() const;
  void EnsureDimensionBox();
  bool OpenDimensionBox(const QString& kind, QString& why);
  bool OpenFigureBox(int index, QString& reason);
  void TakeDimensionBox();
  bool TypeInDimensionBox(const QString& text, QString& why);
  QString DimensionBoxSaid() const;
  QString dimensionKind;     // the kind the box was last opened for
  int dimensionRow = -1;     // the constraint the box changes; -1 adds a new dimension
  quint64 dimensionOpened = 0;  // counts openings, so a late conversion finds its own
  // Extruding the sketch; a refusal comes back in reason.
  bool ExtrudeSketch(QString& reason, bool cut, const QString& first, const QString& second);
  // ---- end sketch ----
  // ---- sketchmacro family: the window's one macro recorder, made with the window;
  //      the dimension box and the Properties tree offer it their acts ----
  MacroRecorder* macroRecorder = nullptr;
  bool dimensionRetaking = false;  // the box is taken again with a converted value
  // ---- end sketchmacro ----

  // ---- rig family: rig edits and features on the part in hand (MainWindowRigEdit*.cpp,
  //      MainWindowFeatures*.cpp) ----
  // Opens the rig edit form on that rig file; true when it was accepted and the verb started.
  bool EditRig(const QString& rigPath);
  // Runs the rig edit verb in the rig's folder; runAfter runs the new rig once written.
  void RunRigEdit(const QString& folder, const RigEditWanted& wanted, bool runAfter);
  void TookRigEdit(const EngineReply& reply, const QString& folder, bool runAfter);
  // Opens the feature form of a tool row feature name in the Tasks panel; true when it is
  // open or opens once the kinds are read, false with why otherwise.
  bool AddFeature(const QString& name, QString& why);
  // The flat face of the list whose plane holds the point (within 0.01 mm) and whose
  // centre is nearest it; -1 when none does.
  static int HoleFaceNear(const QList<PartSubshape>& faces, const std::array<double, 3>& pointMm);
  void TookHoleFacePick(FeatureForm* form);
  // Hands a hole form the face under a picked point and the point; false when the form
  // is no hole's or no flat face holds the point.
  bool TakeHolePick(FeatureForm* form, const std::array<double, 3>& pointMm);
  void WireFeatureServices();
  // ---- end rig ----

  // ---- extrude family: the Extrude command, its dialog in the Tasks panel and its
  //      live preview (MainWindowExtrude.cpp) ----
  // Registers ExtrudeSketch with the tool row's services.
  void WireExtrude();
  int extrudePreviewWaitMs = 300;  // the pause before a preview; tests shorten it
  // ---- end extrude ----



  // ---- asmroute family: the assembly and route sheets of their record pages, made
  //      with the page table and filled by their openers (MainWindowOpeners.cpp) ----
  LazyPanel<AssemblySheet> assemblySheet;
  LazyPanel<RouteSheet> routeSheet;
  // ---- end asmroute ----
  // ---- video family: the video still and cut pages (MainWindowRecordOpeners.cpp); the
  //      media strip under the centre stack is its own class (MediaStripFamily) ----
  LazyPanel<VideoStillSheet> videoStillSheet;
  LazyPanel<VideoCutSheet> videoCutSheet;
  // ---- end video ----

  // ---- mediapage family: the media page of the centre stack, drawn from the media
  //      panel's state (MainWindowMediaPage.cpp) ----
  // The page's sheet, made with the page table; null before.
  LazyPanel<MediaSheet> mediaSheet;
  // Draws the media panel's state on the page; nothing without either of them.
  void ShowMediaShown();
  // ---- end mediapage ----
  // Whether no engine run, part or sketch session or parked document waits on the engine.
  bool EngineIdle() const;

  // Leaves the nearest mode and names what it left ("Drag", "Move", "Sketch field",
  // "Sketch", "Place", "Measure", "Region", "Rotate", "Scale", "Layout", "Selection");
  // empty without a viewport (MainWindowPanelModes.cpp).
  QString EscapeNearest();
  // The modal tool that is on, by the same words; empty when none.
  QString ModeOn() const;


  // Tabs the dock into the left tree column, shows and raises it.
  void TabIntoTreeColumn(QDockWidget* dock);

  // ---- panelhelp family: help for the hovered command (MainWindowCommandHelp.cpp) and the
  //      panel modes (MainWindowPanelModes.cpp) ----
 public:
  // Opens the manual at the section of the control under the pointer, found by its hand
  // id; false when no control with a section is under the pointer (also over a menu).
  bool HelpForHoveredCommand();
  // Ends Maximise Panel or Focus Mode: shows again what the mode hid.
  void LeavePanelModes();
  // What the current panel mode hid, in the order hidden.
  QList<QPointer<QWidget>> panelModeHidden;
  // The docked panels' sizes before the mode, given back when it ends: a panel that
  // filled the window would otherwise keep the room it took.
  QList<QPair<QPointer<QDockWidget>, QSize>> panelModeDockSizes;
  void NotePanelModeDockSizes();
  // ---- end panelhelp ----
 signals:
  void ParametersChanged();
  void ProjectLoaded();
  void SubjectChanged(const Subject& subject);

 protected:
  void childEvent(QChildEvent* event) override;
  // Counts the children that came to or left the window itself, so that a search of them
  // is done again only when they changed.
  quint64 directChildrenMoves = 0;
  // The widgets that came to the window, counted in the order they came: the docks keep
  // their place in the Window menu however they are raised and tabbed.
  quint64 childrenBorn = 0;
  // The docks shown since the last fit, latest last, and whether a fit waits.
  QList<QPointer<QDockWidget>> dockFitShown;
  bool dockFitPending = false;
  void WatchDockFit(QDockWidget* dock);
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Writes a construction step's time when KESK_TIMING is set and restarts the clock.
  void Mark(const char* step);
  void FitOnce();
  QTreeWidget* PropertiesTree() const;
  void NoteBusy();
  void NoteMessagesButton();
};

// New Part family (faces): a sample's folder, shipped or copied, takes no new parts.
bool OffersFolderIsASample(const QString& folder);

// ---- panelhelp family (MainWindowCommandHelp.cpp) ----
// The tooltip with its "Shortcut:" and "Command:" lines for a control, or for the menu
// entry at pos when the widget is a menu; empty when no such tooltip should show.
QString CommandTooltip(QWidget* widget, const QPoint& pos);
// The hand id that help for a control under the pointer goes by: the first one on the
// way up from the widget, never past a dock panel; empty inside a menu.
QString HoveredHandId(QWidget* widget);
// The filter that puts those lines into every tooltip, once for the whole process.
void InstallTooltipLines();
// ---- end panelhelp ----
