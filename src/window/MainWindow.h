#pragma once

// The program's one top-level window and its composition root. It builds the families
// (window/<Name>Family.h, each seeing the window through window/<Name>Context.h, the
// window's answers in MainWindowContext) and keeps what is its own:
//
//   MainWindow.cpp          composition, lifetime, the voice said on the window
//   MainWindowEvents.cpp    events, the screen fit, the first paint, the context menu
//   MainWindowBuild.cpp     docks, tool row, the centre column and its stack, the
//                           Properties and Model trees as found
//   MainWindowChrome.cpp    menus and navigation tips kept up to date
//   MainWindowEmptyPart.cpp a new empty part, nobody at the window
//   MainWindowWiring.cpp    the view buttons and the hand overlay
//
// What has not left the window yet is declared below in blocks named for its family.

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
class SketchFamily;
class TimelineFamily;
class TasksFamily;
class ColoursFamily;
struct SheetEdge;  // sheet family
// drawing: the record pages the openers fill
// video
class RelationsSheet;  // nodes family
class RenderFamily;
class QAction;
class QComboBox;
class EngineSession;
class History;
class HandOverlay;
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
class QDockWidget;
class QFileInfo;
class SketchPanel;
struct EngineReply;
class QMenu;
class QKeySequence;
class QTimer;
class QToolBar;
class QTreeWidget;
class QListWidget;
class QVBoxLayout;
class RecordDock;
class ResultPanel;
class SlmState;
class SlmHubFamily;
class SectionView;
class ViewportWidget;
class DocumentsFamily;
struct OpenDocument;
class RecordDoorsFamily;
class Workspaces;
class MainWindowContext;
class ResultVideoFamily;
class StudyFamily;
class LayersFamily;
class DirectFamily;
class MoveFamily;
class ToolHubFamily;
class ToolbarFamily;
struct SubjectFacts;

// ---- forward: projectlife ----
class OpenNowFamily;
class PartSessionFamily;
class ProjectLifeFamily;
// ---- end forward: projectlife ----
// ---- forward: docks ----
class DocksFamily;
class PanelHelpFamily;
// ---- end forward: docks ----
// ---- forward: measure ----
class MeasureFamily;
class SelectionFamily;
class StepsFamily;
// ---- end forward: measure ----
// ---- forward: runs ----
class RecordOpenersFamily;
class RunsFamily;
// ---- end forward: runs ----
// ---- forward: answers ----
class AnswersFamily;
class BodiesFamily;
// ---- end forward: answers ----
// ---- forward: pages ----
class PagesFamily;
// ---- end forward: pages ----
// ---- forward: voice ----
class ReadoutsFamily;
class ToolRowsFamily;
class VoiceFamily;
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
// ---- forward: handchain ----
class HandChainFamily;
// ---- end forward: handchain ----
// ---- forward: panels ----
class PanelsFamily;
// ---- end forward: panels ----
// ---- forward: export ----
// ---- end forward: export ----
// ---- forward: dimension ----
// ---- end forward: dimension ----
// ---- forward: workspaces ----
// ---- end forward: workspaces ----
// ---- forward: prefs ----
// ---- end forward: prefs ----
// ---- forward: subject ----
// ---- end forward: subject ----
// ---- forward: home ----
class HomeFamily;
class SpecPageFamily;
// ---- end forward: home ----
// ---- forward: menubar ----
// ---- end forward: menubar ----

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // ---- Composition and lifetime (MainWindow.cpp) ----
  MainWindow();
  ~MainWindow() override;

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
  bool eventFilter(QObject* watched, QEvent* event) override;
  QMenu* createPopupMenu() override;

  // ---- The one voice: the voice family's (voice()); these four, said from nearly
  //      everywhere, go to it (MainWindow.cpp) ----
  void SayEngine(const QString& text, bool warning);
  void ShowOnInfoLine(const QString& text);
  void SayRefused(const QString& what, const QString& reason);
  void RefreshStatus();

  void RefreshWorkspaceLabel();

  // ---- Centre column (MainWindowBuild.cpp; the status bar is the voice family's) ----
  QStringList PropertiesSaid() const;
  void BuildViewport();
  void BuildDocks();

  // ---- Workspaces by name (MainWindowWorkspaces.cpp); the centre pages are PagesFamily's
  //      (pages()) ----
  // The Assist page's holder in the centre stack; null before it is added.
  QWidget* AssistPageNow() const;
  void SetWorkspace(const QString& name);
  void VisitWorkspace(const QString& name);
  QString CurrentWorkspace() const;
  bool KeepWorkspace(const QString& name, QString& reason);

  // ---- Chrome upkeep (MainWindowChrome.cpp) ----
  void NoteNavigation();
  void RefreshEditMenu();
  void RefreshWindowMenu();
  void ViewportVerdictArrived(bool canDraw);
  void NoteWhatCanBeDrawn();
  void ShowMenuBarInWindow();

  // ---- A new empty part and nobody at the window (MainWindowEmptyPart.cpp) ----
  void NewEmptyPart();
  // Marks the window as having nobody at it; never cleared.
  void NobodyIsHere();

  // ---- Wiring of the viewport, docks and pages (MainWindowWiring.cpp) ----
  void PlaceViewButtons();
  QRect NavBarRect() const;
  QSize ViewportSize() const;
  void BuildNavBar();
  void BuildHandOverlay();
  void NoteHandStatus();

  // What the main toolbar reads of the window and its context answers.
  Arrangement arrangement;  // the project's layers and selection sets

  // ---- The window's side of the documents (DocumentsFamily): what it shows moves into a
  //      record and back (MainWindowDocumentsPark.cpp); the part build runs are
  //      RunsFamily's (runs()) ----
  void ParkWindowInto(OpenDocument& record);
  void PutBackFrom(OpenDocument& record);
  // True when the part in hand on its live session has a whole spec that differs from
  // the one its file was last written from.
  bool HandUnwritten() const;
  void ShowHomePage();
  void PutDownResultOfAnotherDocument();
  void PutAwayIdleSketchTab();
  QString openPath;  // the solid that sections, patterns and drawings work on; set by NoteWhatIsOpen
  QString openPathWhy;  // why nothing is open, as NoteWhatIsOpen was last told


  // ---- Workspaces and the navigation bar (workspaces family: MainWindowWorkspaces.cpp) ----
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
  // A menu entry by its text as shown, from the menus' label index; null when none.
  QAction* MenuItem(const QString& text) const;
  // The first menu entry whose hand id is id, searched through the menu bar; null when none.
  QAction* Command(const QString& id) const;
  Subject subjectNow;
  QToolBar* navBar = nullptr;
  QAction* slmTabPlace = nullptr;  // the SLM button's place in the bar, kept invisible
  QComboBox* navPreset = nullptr;

  // ---- The voice's last message: said or held last; the voice's RefreshStatus shows it
  //      over the part summary. The window keeps it, as nearly everything reads it ----
  QString lastMessage;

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
  std::unique_ptr<ProjectLifeFamily> projectLifeFamily;
  ProjectLifeFamily& projectLife() { return *projectLifeFamily; }
  const ProjectLifeFamily& projectLife() const { return *projectLifeFamily; }
  std::unique_ptr<PartSessionFamily> partSessionFamily;
  PartSessionFamily& partSession() { return *partSessionFamily; }
  const PartSessionFamily& partSession() const { return *partSessionFamily; }
  std::unique_ptr<OpenNowFamily> openNowFamily;
  OpenNowFamily& openNow() { return *openNowFamily; }
  const OpenNowFamily& openNow() const { return *openNowFamily; }
  // ---- end projectlife ----
  // ---- docks ----
  std::unique_ptr<DocksFamily> docksFamily;
  DocksFamily& docks() { return *docksFamily; }
  std::unique_ptr<PanelHelpFamily> panelHelpFamily;
  PanelHelpFamily& panelHelp() { return *panelHelpFamily; }
  // ---- end docks ----
  // ---- measure ----
  std::unique_ptr<SelectionFamily> selectionFamily;
  SelectionFamily& selection() { return *selectionFamily; }
  const SelectionFamily& selection() const { return *selectionFamily; }
  std::unique_ptr<MeasureFamily> measureFamily;
  MeasureFamily& measure() { return *measureFamily; }
  const MeasureFamily& measure() const { return *measureFamily; }
  std::unique_ptr<StepsFamily> stepsFamily;
  StepsFamily& steps() { return *stepsFamily; }
  const StepsFamily& steps() const { return *stepsFamily; }
  // ---- end measure ----
  // ---- runs ----
  // The starters of engine runs on specs and parts (window/RunsFamily.h), and the record
  // openers by kind with the sheets of their pages (window/RecordOpenersFamily.h).
  std::unique_ptr<RunsFamily> runsFamily;
  RunsFamily& runs() { return *runsFamily; }
  const RunsFamily& runs() const { return *runsFamily; }
  std::unique_ptr<RecordOpenersFamily> openersFamily;
  RecordOpenersFamily& openers() { return *openersFamily; }
  const RecordOpenersFamily& openers() const { return *openersFamily; }
  // ---- end runs ----
  // ---- answers ----
  std::unique_ptr<BodiesFamily> bodiesFamily;
  BodiesFamily& bodies() { return *bodiesFamily; }
  std::unique_ptr<AnswersFamily> answersFamily;
  AnswersFamily& answers() { return *answersFamily; }
  const AnswersFamily& answers() const { return *answersFamily; }
  // ---- end answers ----
  // ---- pages ----
  std::unique_ptr<PagesFamily> pagesFamily;
  PagesFamily& pages() { return *pagesFamily; }
  const PagesFamily& pages() const { return *pagesFamily; }
  // ---- end pages ----
  // ---- voice ----
  std::unique_ptr<ReadoutsFamily> readoutsFamily;
  ReadoutsFamily& readouts() { return *readoutsFamily; }
  const ReadoutsFamily& readouts() const { return *readoutsFamily; }
  std::unique_ptr<ToolRowsFamily> toolRowsFamily;
  ToolRowsFamily& toolRows() { return *toolRowsFamily; }
  const ToolRowsFamily& toolRows() const { return *toolRowsFamily; }
  std::unique_ptr<VoiceFamily> voiceFamily;
  VoiceFamily& voice() { return *voiceFamily; }
  const VoiceFamily& voice() const { return *voiceFamily; }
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
  // ---- handchain ----
  std::unique_ptr<HandChainFamily> handChainFamily;
  HandChainFamily& handChain() { return *handChainFamily; }
  const HandChainFamily& handChain() const { return *handChainFamily; }
  // ---- end handchain ----
  // ---- panels ----
  std::unique_ptr<PanelsFamily> panelsFamily;
  PanelsFamily& panels() { return *panelsFamily; }
  const PanelsFamily& panels() const { return *panelsFamily; }
  // ---- end panels ----
  // ---- export ----
  // ---- end export ----
  // ---- dimension ----
  // ---- end dimension ----
  // ---- workspaces ----
  // ---- end workspaces ----
  // ---- prefs ----
  // ---- end prefs ----
  // ---- subject ----
  // ---- end subject ----
  // ---- home ----
  // The Home page (window/HomeFamily.h) and the spec page (window/SpecPageFamily.h).
  std::unique_ptr<HomeFamily> homeFamily;
  HomeFamily& home() { return *homeFamily; }
  std::unique_ptr<SpecPageFamily> specPageFamily;
  SpecPageFamily& specPage() { return *specPageFamily; }
  // ---- end home ----
  // ---- menubar ----
  // ---- end menubar ----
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
  NavCube* navCube = nullptr;
  QTreeWidget* details = nullptr;   // the Properties tree, hand id "properties.rows"
  QTreeWidget* outliner = nullptr;  // the model tree, hand id "outliner.rows"
  // The model tree: the outliner, else the tree that carries its hand id.
  QTreeWidget* ModelTree() const;
  // The Properties tree: the details panel's, else the tree that carries its hand id.
  QTreeWidget* PropertiesTree() const;
  QWidget* dimensionBox = nullptr;  // the sketch dimension box, made on first use
  RecordDoorList doors;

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

  // The Properties panel's rows.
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


  // ---- The docks (their contents and handlers are DocksFamily's; the dock widgets,
  //      made by BuildDocks in MainWindowDocks.cpp, stay here for the many families
  //      that read them) and what the docks' handlers reach of other families ----
  void FitOnce();
  // Window operations whose families have not landed: each refuses with its sentence.
  bool SetPartField(const QString& field, const QString& value, QString& reason);
  bool SetRoundingRadius(const QString& text, QString& reason);
  bool EditNodeAt(const QString& address, const QString& field, QString& reason);
  void NoteSubject(const QString& text, const QString& source);
  // Whether the Properties last spoke of a feature, as panels().ShowHandDetails noted it.
  bool detailsShowFeature = false;

  QDockWidget* outlinerDock = nullptr;  // "OutlinerDock", "Model Tree"
  QDockWidget* detailsDock = nullptr;   // "DetailsDock", "Properties"
  QDockWidget* contentDock = nullptr;   // "ContentDock", "Content"
  QDockWidget* slmDock = nullptr;       // "SlmPanelDock", "SLM"
  QDockWidget* studyDock = nullptr;     // "StudyDock", "Simulation"
  QDockWidget* thermalDock = nullptr;   // "ThermalDock", "Thermal"
  QDockWidget* mediaDock = nullptr;     // "MediaDock", "Media"
  QListWidget* contentList = nullptr;   // "content.flat-list"
  bool fillingDetails = false;
  bool technicalOpen = false;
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
  // The Edit, View and Window menus and their rows, kept by the menu builders.
  QAction* undoAction = nullptr;
  QAction* redoAction = nullptr;
  QMenu* viewMenu = nullptr;
  QMenu* windowMenu = nullptr;
  QAction* frameSelectionAction = nullptr;
  QString verdictSaid;  // the last graphics verdict written to standard error
  QPointer<HandOverlay> handOverlay;  // drawn over the viewport, made by BuildHandOverlay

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
  // Targets of the later menus whose own parts of the window have not landed.
  void OpenSettingsWindow(const QString& section, const QString& find);
  bool ShowConnectionsOfWhatIsOpen(QString& why);

  // Entries and submenus other parts of the window keep up to date.
  // What is open in the window (a solid's file), and why nothing is when empty.
  bool reopeningItems = false;
  // ---- end menus ----

  // Windows and actions the Edit and Results menus open (MainWindowPartHistory.cpp,
  // MainWindowPreferences.cpp, MainWindowStudyReportMenu.cpp).
  void ShowHistoryWindow();
  void OpenPreferencesWindow();
  void BuildStudyReportActions(QMenu* menu);



  // ---- answers family: spec verb runs, the part-level verbs, the build, import,
  //      assembly, rig, section and pattern answers, the Properties head pass and the
  //      panel fillers (MainWindowRunAnswers.cpp; the spec verbs, the import, the head
  //      pass and the fillers are AnswersFamily, answers()) ----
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
  // The section sheet's view of the outline.
  LazyPanel<SectionView> sectionView;
  // ---- end answers ----
  // ---- results family: the study results live in StudyFamily (window/StudyFamily.h,
  //      reached as study()); what stays here are the subject facts (MainWindowSubject*.cpp)
  //      and the Result panel; the result's video is ResultVideoFamily's ----
  // The facts of what the window shows now, for the subject and the tool row.
  SubjectFacts SubjectFactsNow() const;
  // The assistant's subject follows the model tree's current row.
  void RefreshSubject();
  bool subjectNoted = false;  // subjectNow holds a subject that was announced
  // The result panel in its "Result" dock, and the window's answers to its buttons
  // (MainWindowResultPanel.cpp).
  void BuildResultPanel();
  // ---- end results ----
  // ---- panels family: PanelsFamily (window/PanelsFamily.h, reached as panels()) ----

  // ---- sketch family: what of sketch mode the window keeps (the family itself is
  //      SketchFamily, reached by sketch()) ----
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
  // ---- end sketch ----
  // ---- sketchmacro family: the window's one macro recorder, made with the window;
  //      the dimension box and the Properties tree offer it their acts ----
  MacroRecorder* macroRecorder = nullptr;
  bool dimensionRetaking = false;  // the box is taken again with a converted value
  // ---- end sketchmacro ----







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
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Writes a construction step's time when KESK_TIMING is set and restarts the clock.
  void Mark(const char* step);
};

// New Part family (faces): a sample's folder, shipped or copied, takes no new parts.
bool OffersFolderIsASample(const QString& folder);
