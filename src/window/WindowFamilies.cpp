#include "window/WindowFamilies.h"

#include "window/AiMenuFamily.h"
#include "window/AnalysisMenuFamily.h"
#include "window/AnswersFamily.h"
#include "window/AssemblyMenuFamily.h"
#include "window/AssistFamily.h"
#include "window/AutosaveFamily.h"
#include "window/BodiesFamily.h"
#include "window/CamFamily.h"
#include "window/CamMenuFamily.h"
#include "window/ColoursFamily.h"
#include "window/DimensionBoxFamily.h"
#include "window/DirectFamily.h"
#include "window/DocksFamily.h"
#include "window/DocumentsFamily.h"
#include "window/DrawingMenuFamily.h"
#include "window/EditMenuFamily.h"
#include "window/ExportFamily.h"
#include "window/FileMenuFamily.h"
#include "window/FirstRunFamily.h"
#include "window/GuideFamily.h"
#include "window/HandChainFamily.h"
#include "window/HelpMenuFamily.h"
#include "window/HomeFamily.h"
#include "window/LayersFamily.h"
#include "window/MacrosFamily.h"
#include "window/MainWindowContext.h"
#include "window/MeasureFamily.h"
#include "window/MeasureMenuFamily.h"
#include "window/MediaMenuFamily.h"
#include "window/MediaStripFamily.h"
#include "window/MenuBarFamily.h"
#include "window/MenuBook.h"
#include "window/MeshMenuFamily.h"
#include "window/MotionMenuFamily.h"
#include "window/MoveFamily.h"
#include "window/NodesFamily.h"
#include "window/OffersFamily.h"
#include "window/OpenNowFamily.h"
#include "window/PagesFamily.h"
#include "window/PanelHelpFamily.h"
#include "window/PanelsFamily.h"
#include "window/PartCommandsFamily.h"
#include "window/PartMenuFamily.h"
#include "window/PartSessionFamily.h"
#include "window/PlanFamily.h"
#include "window/PreferencesFamily.h"
#include "window/ProjectFamily.h"
#include "window/ProjectLifeFamily.h"
#include "window/ReadoutsFamily.h"
#include "window/RecordDoorsFamily.h"
#include "window/RecordOpenersFamily.h"
#include "window/RenderFamily.h"
#include "window/RenderMenuFamily.h"
#include "window/ResultPanelFamily.h"
#include "window/ResultVideoFamily.h"
#include "window/RevisionsFamily.h"
#include "window/RunsFamily.h"
#include "window/SamplesFamily.h"
#include "window/ScanFamily.h"
#include "window/SelectionFamily.h"
#include "window/SketchFamily.h"
#include "window/SketchMenuFamily.h"
#include "window/SlmHubFamily.h"
#include "window/SpecPageFamily.h"
#include "window/StepsFamily.h"
#include "window/StudyFamily.h"
#include "window/SubjectFamily.h"
#include "window/SurfaceMenuFamily.h"
#include "window/SystemInfoFamily.h"
#include "window/TasksFamily.h"
#include "window/TimelineFamily.h"
#include "window/ToolHubFamily.h"
#include "window/ToolRowsFamily.h"
#include "window/ToolbarFamily.h"
#include "window/ToolsMenuFamily.h"
#include "window/TryStripFamily.h"
#include "window/ViewMenuFamily.h"
#include "window/VoiceFamily.h"
#include "window/WindowMenuFamily.h"
#include "window/WorkspacesFamily.h"

// Made and dropped here, where every family is a whole type.
WindowFamilies::WindowFamilies() = default;

WindowFamilies::~WindowFamilies() { DropFamilies(); }

void WindowFamilies::DropFamilies() {
  measureMenuFamily.reset();
  menuBarFamily.reset();
  specPageFamily.reset();
  homeFamily.reset();
  nodesFamily.reset();
  dimensionBoxFamily.reset();
  workspacesFamily.reset();
  resultPanelFamily.reset();
  subjectFamily.reset();
  preferencesFamily.reset();
  autosaveFamily.reset();
  revisionsFamily.reset();
  exportFamily.reset();
  menuBook.reset();
  panelsFamily.reset();
  handChainFamily.reset();
  helpMenuFamily.reset();
  aiMenuFamily.reset();
  toolsMenuFamily.reset();
  mediaMenuFamily.reset();
  renderMenuFamily.reset();
  camMenuFamily.reset();
  drawingMenuFamily.reset();
  motionMenuFamily.reset();
  assemblyMenuFamily.reset();
  meshMenuFamily.reset();
  surfaceMenuFamily.reset();
  analysisMenuFamily.reset();
  sketchMenuFamily.reset();
  editMenuFamily.reset();
  partMenuFamily.reset();
  windowMenuFamily.reset();
  viewMenuFamily.reset();
  fileMenuFamily.reset();
  voiceFamily.reset();
  toolRowsFamily.reset();
  readoutsFamily.reset();
  pagesFamily.reset();
  answersFamily.reset();
  bodiesFamily.reset();
  openersFamily.reset();
  runsFamily.reset();
  stepsFamily.reset();
  measureFamily.reset();
  selectionFamily.reset();
  panelHelpFamily.reset();
  docksFamily.reset();
  openNowFamily.reset();
  partSessionFamily.reset();
  projectLifeFamily.reset();
  planFamily.reset();
  assistFamily.reset();
  coloursFamily.reset();
  tasksFamily.reset();
  projectFamily.reset();
  moveFamily.reset();
  directFamily.reset();
  layersFamily.reset();
  guideFamily.reset();
  firstRunFamily.reset();
  offersFamily.reset();
  tryStripFamily.reset();
  samplesFamily.reset();
  resultVideoFamily.reset();
  studyFamily.reset();
  toolHubFamily.reset();
  toolbarFamily.reset();
  recordDoorsFamily.reset();
  documentsFamily.reset();
  sketchFamily.reset();
  timelineFamily.reset();
  slmHubFamily.reset();
  scanFamily.reset();
  camFamily.reset();
  mediaStripFamily.reset();
  partCommandsFamily.reset();
  systemInfoFamily.reset();
  macrosFamily.reset();
  renderFamily.reset();
  context.reset();
}
