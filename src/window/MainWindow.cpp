#include "window/assistant/AssistFamily.h"
#include "window/MainWindow.h"

#include "window/MainWindowContext.h"
#include "window/assistant/AssistantAnswers.h"
#include "window/chrome/ChromeAnswers.h"
#include "window/docks/DocksAnswers.h"
#include "window/documents/DocumentsAnswers.h"
#include "window/menus/MenusAnswers.h"
#include "window/modelling/ModellingAnswers.h"
#include "window/part/PartAnswers.h"
#include "window/taskmenus/TaskMenusAnswers.h"
#include "window/workbenches/WorkbenchesAnswers.h"
#include "window/documents/OpenNowFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/docks/DocksFamily.h"
#include "window/docks/PanelHelpFamily.h"
#include "window/modelling/MeasureFamily.h"
#include "window/part/SelectionFamily.h"
#include "window/part/StepsFamily.h"
#include "window/documents/RecordOpenersFamily.h"
#include "window/workbenches/RunsFamily.h"
#include "window/workbenches/AnswersFamily.h"
#include "window/modelling/BodiesFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/taskmenus/AiMenuFamily.h"
#include "window/taskmenus/AnalysisMenuFamily.h"
#include "window/taskmenus/AssemblyMenuFamily.h"
#include "window/taskmenus/CamMenuFamily.h"
#include "window/taskmenus/DrawingMenuFamily.h"
#include "window/menus/EditMenuFamily.h"
#include "window/menus/FileMenuFamily.h"
#include "window/menus/HelpMenuFamily.h"
#include "window/taskmenus/MediaMenuFamily.h"
#include "window/taskmenus/MeshMenuFamily.h"
#include "window/taskmenus/MotionMenuFamily.h"
#include "window/taskmenus/PartMenuFamily.h"
#include "window/taskmenus/RenderMenuFamily.h"
#include "window/taskmenus/SketchMenuFamily.h"
#include "window/taskmenus/SurfaceMenuFamily.h"
#include "window/menus/ToolsMenuFamily.h"
#include "window/menus/ViewMenuFamily.h"
#include "window/menus/WindowMenuFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/docks/PanelsFamily.h"
#include "window/documents/ExportFamily.h"
#include "window/documents/RevisionsFamily.h"
#include "window/modelling/DimensionBoxFamily.h"
#include "window/part/NodesFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/documents/AutosaveFamily.h"
#include "window/docks/PreferencesFamily.h"
#include "window/workbenches/ResultPanelFamily.h"
#include "window/part/SubjectFamily.h"
#include "window/docks/HomeFamily.h"
#include "window/docks/SpecPageFamily.h"
#include "window/taskmenus/MeasureMenuFamily.h"
#include "window/menus/MenuBarFamily.h"
#include "window/assistant/PlanFamily.h"
#include "window/menus/MenuBook.h"
#include "window/assistant/MacrosFamily.h"
#include "window/workbenches/MediaStripFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/workbenches/RenderFamily.h"
#include "window/part/PartCommandsFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/docks/SystemInfoFamily.h"
#include "window/workbenches/ScanFamily.h"
#include "window/assistant/SlmHubFamily.h"
#include "window/workbenches/CamFamily.h"
#include "window/part/ColoursFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/FirstRunFamily.h"
#include "window/assistant/GuideFamily.h"
#include "window/assistant/OffersFamily.h"
#include "window/documents/RecordDoorsFamily.h"
#include "window/documents/SamplesFamily.h"
#include "window/part/TasksFamily.h"
#include "window/part/TimelineFamily.h"
#include "window/assistant/TryStripFamily.h"

#include "assist/AssistPage.h"
#include "assist/MacroRecorder.h"
#include "assist/SlmState.h"
#include "common/ModelHand.h"

#include "commands/PlainText.h"
#include "project/History.h"
#include "viewport/ViewportWidget.h"
#include "window/modelling/DirectFamily.h"
#include "window/workbenches/ResultVideoFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/part/LayersFamily.h"
#include "window/modelling/MoveFamily.h"
#include "window/modelling/ToolHubFamily.h"
#include "window/chrome/ToolbarFamily.h"
#include "window/WindowBuilding.h"

#include <QApplication>
#include <QDateTime>
#include <QDockWidget>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidgetItem>

#include <cstdio>

// The composition root. Each numbered step may rely on every step before it; slots
// that a step connects to a signal run after those connected to it by earlier steps.
MainWindow::MainWindow() : QMainWindow(nullptr) {
  // 1. The window is being built until this body ends.
  const WindowBuilding building(this);
  // 2. The clock that times the building steps.
  buildClock.start();
  // The families see the window through its context; each is made here, before any
  // building step reaches it.
  context = std::make_unique<MainWindowContext>(*this);
  menuBook = std::make_unique<MenuBook>(*context->menus);
  renderFamily = std::make_unique<RenderFamily>(*context->workbenches);
  macrosFamily = std::make_unique<MacrosFamily>(*context->assistant);
  mediaStripFamily = std::make_unique<MediaStripFamily>(*context->workbenches);
  systemInfoFamily = std::make_unique<SystemInfoFamily>(*context->docks);
  partCommandsFamily = std::make_unique<PartCommandsFamily>(*context->part);
  camFamily = std::make_unique<CamFamily>(*context->workbenches);
  scanFamily = std::make_unique<ScanFamily>(*context->workbenches);
  slmHubFamily = std::make_unique<SlmHubFamily>(*context->assistant);
  timelineFamily = std::make_unique<TimelineFamily>(*context->part);
  sketchFamily = std::make_unique<SketchFamily>(*context->modelling);
  documentsFamily = std::make_unique<DocumentsFamily>(*context->documents);
  recordDoorsFamily = std::make_unique<RecordDoorsFamily>(*context->documents);
  toolbarFamily = std::make_unique<ToolbarFamily>(*context->chrome);
  toolHubFamily = std::make_unique<ToolHubFamily>(*context->modelling);
  studyFamily = std::make_unique<StudyFamily>(*context->workbenches);
  resultVideoFamily = std::make_unique<ResultVideoFamily>(*context->workbenches);
  samplesFamily = std::make_unique<SamplesFamily>(*context->documents);
  tryStripFamily = std::make_unique<TryStripFamily>(*context->assistant);
  offersFamily = std::make_unique<OffersFamily>(*context->assistant);
  firstRunFamily = std::make_unique<FirstRunFamily>(*context->documents);
  guideFamily = std::make_unique<GuideFamily>(*context->assistant);
  connect(samplesFamily.get(), &SamplesFamily::TryWanted, tryStripFamily.get(), &TryStripFamily::TryHeatSink);
  layersFamily = std::make_unique<LayersFamily>(*context->part);
  directFamily = std::make_unique<DirectFamily>(*context->modelling);
  moveFamily = std::make_unique<MoveFamily>(*context->modelling);
  projectFamily = std::make_unique<ProjectFamily>(*context->documents);
  tasksFamily = std::make_unique<TasksFamily>(*context->part);
  coloursFamily = std::make_unique<ColoursFamily>(*context->part);
  assistFamily = std::make_unique<AssistFamily>(*context->assistant);
  planFamily = std::make_unique<PlanFamily>(*context->assistant);
  projectLifeFamily = std::make_unique<ProjectLifeFamily>(*context->documents);
  partSessionFamily = std::make_unique<PartSessionFamily>(*context->part);
  openNowFamily = std::make_unique<OpenNowFamily>(*context->documents);
  docksFamily = std::make_unique<DocksFamily>(*context->docks);
  panelHelpFamily = std::make_unique<PanelHelpFamily>(*context->docks);
  selectionFamily = std::make_unique<SelectionFamily>(*context->modelling);
  measureFamily = std::make_unique<MeasureFamily>(*context->modelling);
  stepsFamily = std::make_unique<StepsFamily>(*context->part);
  runsFamily = std::make_unique<RunsFamily>(*context->workbenches);
  openersFamily = std::make_unique<RecordOpenersFamily>(*context->documents);
  bodiesFamily = std::make_unique<BodiesFamily>(*context->modelling);
  answersFamily = std::make_unique<AnswersFamily>(*context->workbenches);
  pagesFamily = std::make_unique<PagesFamily>(*context->docks);
  readoutsFamily = std::make_unique<ReadoutsFamily>(*context->chrome);
  toolRowsFamily = std::make_unique<ToolRowsFamily>(*context->chrome);
  voiceFamily = std::make_unique<VoiceFamily>(*context->chrome);
  fileMenuFamily = std::make_unique<FileMenuFamily>(*context->menus);
  viewMenuFamily = std::make_unique<ViewMenuFamily>(*context->menus);
  windowMenuFamily = std::make_unique<WindowMenuFamily>(*context->menus);
  partMenuFamily = std::make_unique<PartMenuFamily>(*context->taskmenus);
  editMenuFamily = std::make_unique<EditMenuFamily>(*context->menus);
  sketchMenuFamily = std::make_unique<SketchMenuFamily>(*context->taskmenus);
  analysisMenuFamily = std::make_unique<AnalysisMenuFamily>(*context->taskmenus);
  surfaceMenuFamily = std::make_unique<SurfaceMenuFamily>(*context->taskmenus);
  meshMenuFamily = std::make_unique<MeshMenuFamily>(*context->taskmenus);
  assemblyMenuFamily = std::make_unique<AssemblyMenuFamily>(*context->taskmenus);
  motionMenuFamily = std::make_unique<MotionMenuFamily>(*context->taskmenus);
  drawingMenuFamily = std::make_unique<DrawingMenuFamily>(*context->taskmenus);
  camMenuFamily = std::make_unique<CamMenuFamily>(*context->taskmenus);
  renderMenuFamily = std::make_unique<RenderMenuFamily>(*context->taskmenus);
  mediaMenuFamily = std::make_unique<MediaMenuFamily>(*context->taskmenus);
  toolsMenuFamily = std::make_unique<ToolsMenuFamily>(*context->menus);
  aiMenuFamily = std::make_unique<AiMenuFamily>(*context->taskmenus);
  helpMenuFamily = std::make_unique<HelpMenuFamily>(*context->menus);
  handChainFamily = std::make_unique<HandChainFamily>(*context->part);
  panelsFamily = std::make_unique<PanelsFamily>(*context->docks);
  exportFamily = std::make_unique<ExportFamily>(*context->documents);
  revisionsFamily = std::make_unique<RevisionsFamily>(*context->documents);
  dimensionBoxFamily = std::make_unique<DimensionBoxFamily>(*context->modelling);
  nodesFamily = std::make_unique<NodesFamily>(*context->part);
  workspacesFamily = std::make_unique<WorkspacesFamily>(*context->chrome);
  autosaveFamily = std::make_unique<AutosaveFamily>(*context->documents);
  preferencesFamily = std::make_unique<PreferencesFamily>(*context->docks);
  subjectFamily = std::make_unique<SubjectFamily>(*context->part);
  connect(subjectFamily.get(), &SubjectFamily::SubjectChanged, this, &MainWindow::SubjectChanged);
  resultPanelFamily = std::make_unique<ResultPanelFamily>(*context->workbenches);
  homeFamily = std::make_unique<HomeFamily>(*context->docks);
  specPageFamily = std::make_unique<SpecPageFamily>(*context->docks);
  menuBarFamily = std::make_unique<MenuBarFamily>(*context->menus);
  measureMenuFamily = std::make_unique<MeasureMenuFamily>(*context->taskmenus);

  // 3. Title and size.
  setWindowTitle(QStringLiteral("Kesk"));
  resize(1600, 950);

  // 4. The menu bar inside the window (window chrome).
  bar().ShowMenuBarInWindow();
  // 5. The undo history. Undo and Redo are named afresh at every change of it, so that
  // their shortcuts work before the Edit menu is ever opened.
  history = new History(this);
  connect(history, &History::Changed, stepsFamily.get(), &StepsFamily::NoteHistoryStep);
  connect(history, &History::Changed, menuBarFamily.get(), &MenuBarFamily::RefreshEditMenu);
  // 6. The assistant state.
  slm = new SlmState(this);

  // 7. The centre column, its page stack and the Results dock.
  BuildViewport();
  Mark("BuildViewport");
  // 8. The docks.
  BuildDocks();
  Mark("BuildDocks");
  // 9. The sketch dock.
  sketch().BuildSketchDock();
  Mark("BuildSketchDock");
  // 10. The render docks.
  render().BuildRenderDocks();
  Mark("BuildRenderDocks");

  // 11. The plan dock.
  plans().BuildPlanDock();
  // 12. The result panel in its "Result Summary" dock.
  resultPanels().BuildResultPanel();

  // 13. Tabbed docks read as documents, the left area's tabs on top.
  setDocumentMode(true);
  setTabPosition(Qt::LeftDockWidgetArea, QTabWidget::North);

  // 14. The workspaces over the docks that exist now. 15. Their bar. 16. The navigation
  // bar.
  workspacesSide().BuildWorkspaces();
  workspacesSide().BuildNavBar();
  // 17. The assist dock.
  assistSide().BuildAssistDock();
  // 18. The sample docks.
  samples().BuildSampleDocks();
  Mark("BuildSampleDocks");
  // 19. The menus.
  bar().BuildMenus();
  Mark("BuildMenus");

  // 20. The status bar.
  voice().BuildStatusBar();
  // 21. The model's hand over the window (not listening yet), with what the window says
  // now and its picture as drawn. 22. The tool row, and the families' services and
  // wiring that the tool row's commands reach.
  hand = new ModelHand(this, [this] { return voice().HandSaid(); }, [this] { return readouts().AsDrawn(); });
  macroRecorder = new MacroRecorder(this, hand, this);
  if (viewport) connect(viewport, &ViewportWidget::PointerActMade, macroRecorder, &MacroRecorder::Note);
  toolRows().BuildToolRow();
  selection().WireSelection();
  placing().WireMoveTools();
  toolRows().contextMenuFor = [this](const QString& place, QWidget* parent) { return bodies().BuildContextMenu(place, parent); };
  bodies().WireBodyServices();
  bodies().WireFeatureServices();
  bodies().WireExtrude();
  exporter().WireHandExportServices();
  study().WireStudyMeshService();
  study().WireResults();
  projectLife().WireProjectLife();
  projectLife().keepLayoutAsLeft = [this] {
    if (Workspaces* kept = workspacesSide().workspaces; kept && !nobodyHere) kept->Capture();
  };
  panels().WirePanels();
  // 23. The main toolbar.
  toolbar().BuildMainToolbar();
  if (toolbar().mainToolbar)
    connect(this, &MainWindow::SubjectChanged, &toolbar(), &ToolbarFamily::NoteMainToolbarLater);
  Mark("BuildMainToolbar");

  // 24. Guide menus. 25. Toolbar commands placed in the menus, and the menus' reasons
  // worked out again with them in place.
  guide().BuildGuideMenus();
  InstallTooltipLines();
  toolbar().PlaceToolbarCommands();
  menus().commandsNoted = true;
  menus().NoteCommands();
  // 26. The pose player, under the page stack; made only now, so that its controls
  // explain themselves on the info line.
  study().BuildPosePlayer();
  // 27. Macros.
  macros().BuildMacros();
  // 28. Media strip.
  strip().BuildMediaStrip();
  // 29. Tool hub.
  toolHub().BuildToolHub();
  Mark("BuildToolHub");

  // 30. Hand overlay.
  BuildHandOverlay();
  // 31. Goal page. 32. The Assist page bound to the hand.
  plans().BuildGoalPage();
  if (hand) {
    assistSide().assistLater.Wire([this, bound = QPointer<ModelHand>(hand)](AssistPage* assist) {
      if (bound) assist->BindHand(bound, history);
    });
    // The hand's acts before the page is made are in its Activity and steps all the same.
    connect(hand, &ModelHand::Came, this, [this](const HandAct& act) {
      if (assistSide().assistLater.page.Made()) return;
      assistSide().assistLater.Wire(
          [act, came = QDateTime::currentDateTime()](AssistPage* assist) { assist->TakeHandAct(act, came); });
    });
  }
  // 33. The assistant's acts. 34. Workspace and project connections.
  assistSide().ConnectAssistActs();
  workspacesSide().WireWorkspaces();
  // 35. The project state: the unsaved mark is worked out again at every change of the
  // history, and the empty window starts saved (which notes the state).
  connect(history, &History::Changed, projectFamily.get(), &ProjectFamily::MarkChanged);
  project().NoteSavedPoint();
  // 36. The first-run page until a project has been opened here once; whatever is
  // opened next takes the window off it again.
  projectLife().ShowFirstRunWhenDue();
  // 37. The question of which formats the engine opens.
  answers().AskEngineWhatItOpens();
  // 38. The preferences.
  preferences().WirePreferences();
  Mark("WirePreferences");

  // 39. The page changes and the applied workspaces to the Home chrome and the study
  // view.
  workspacesSide().WireHomeChromeAndStudyView();
  // 40. The chrome fitted to the page in front.
  home().NoteHomeChrome();
  Mark("NoteHomeChrome");
}

MainWindow::~MainWindow() {
  // Children outlive this body and still signal while they go (a tree's model resets,
  // a dock hides): none of them may call back into a window that is half gone. The
  // docks and the page stack are among them.
  for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
  // Nor may one make the Assist page, or find it, while it goes.
  assistSide().assistLater.Made(nullptr);
  // Each child that goes with requests to lay out, polish or repaint still waiting
  // searches the whole list of waiting events for its own: thousands of children, each
  // through a list as long, when the window goes before the event loop ran. With no
  // other window showing, such requests are of no use to anyone (a hidden window lays
  // itself out and polishes itself when shown), so they go first, in one pass.
  bool othersShowing = false;
  for (const QWidget* top : QApplication::topLevelWidgets())
    if (top != this && top->isVisible()) othersShowing = true;
  if (!othersShowing)
    for (const QEvent::Type refresh :
         {QEvent::PolishRequest, QEvent::LayoutRequest, QEvent::UpdateRequest, QEvent::UpdateLater})
      QCoreApplication::removePostedEvents(nullptr, refresh);
  // The format question's folder goes now, even while its run is still on its way.
  answers().importQuestionFolder.reset();
  // The part session, the sketch session, then the session parked with each open
  // document in tab order, and the Details rows each parked document owns.
  partSession().CloseDoor(session, PartSessionFamily::DoorDelete::Now);
  sketch().CloseSketchDoor(SketchFamily::DoorDelete::Now);
  docs().CloseEveryDocument();
  partSession().RemoveEmptyFoldersMade();
  // The families go while everything they see of the window is still whole.
  DropFamilies();
}

// Nearly every part of the window speaks: these four are said on the window itself
// and go to its voice. What speaks while the window goes, after the voice, is not heard.
void MainWindow::SayEngine(const QString& text, bool warning) {
  if (voiceFamily) voiceFamily->SayEngine(text, warning);
}

void MainWindow::SayRefused(const QString& what, const QString& reason) {
  if (voiceFamily) voiceFamily->SayRefused(what, reason);
}

void MainWindow::ShowOnInfoLine(const QString& text) {
  if (voiceFamily) voiceFamily->ShowInPlaceOfLast(text);
}

void MainWindow::RefreshStatus() {
  if (voiceFamily) voiceFamily->RefreshStatus();
}

void MainWindow::Mark(const char* step) {
  if (qEnvironmentVariableIsSet("KESK_TIMING")) {
    std::fprintf(stderr, "KESK_TIMING %s %lld ms\n", step, static_cast<long long>(buildClock.elapsed()));
    std::fflush(stderr);
  }
  buildClock.restart();
}
