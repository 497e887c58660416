/*
 * Makes the empty holder of the window's families and takes the families down again in a fixed
 * order. The many headers are needed because a unique_ptr can delete only a type that is whole at
 * that point, and the holder's own header merely names them. DropFamilies does the work, releasing
 * the members one by one against their order of declaration and the context last. The destructor
 * calls it too, so a family still held at that point goes in the same order.
 */
#include "window/WindowFamilies.h"

#include "window/taskmenus/AiMenuFamily.h"
#include "window/taskmenus/AnalysisMenuFamily.h"
#include "window/workbenches/AnswersFamily.h"
#include "window/taskmenus/AssemblyMenuFamily.h"
#include "window/assistant/AssistFamily.h"
#include "window/documents/AutosaveFamily.h"
#include "window/modelling/BodiesFamily.h"
#include "window/workbenches/CamFamily.h"
#include "window/taskmenus/CamMenuFamily.h"
#include "window/part/ColoursFamily.h"
#include "window/modelling/DimensionBoxFamily.h"
#include "window/modelling/DirectFamily.h"
#include "window/docks/DocksFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/taskmenus/DrawingMenuFamily.h"
#include "window/menus/EditMenuFamily.h"
#include "window/documents/ExportFamily.h"
#include "window/menus/FileMenuFamily.h"
#include "window/documents/FirstRunFamily.h"
#include "window/assistant/GuideFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/menus/HelpMenuFamily.h"
#include "window/docks/HomeFamily.h"
#include "window/part/LayersFamily.h"
#include "window/assistant/MacrosFamily.h"
#include "window/MainWindowContext.h"
#include "window/modelling/MeasureFamily.h"
#include "window/taskmenus/MeasureMenuFamily.h"
#include "window/taskmenus/MediaMenuFamily.h"
#include "window/workbenches/MediaStripFamily.h"
#include "window/menus/MenuBarFamily.h"
#include "window/menus/MenuBook.h"
#include "window/taskmenus/MeshMenuFamily.h"
#include "window/taskmenus/MotionMenuFamily.h"
#include "window/modelling/MoveFamily.h"
#include "window/part/NodesFamily.h"
#include "window/assistant/OffersFamily.h"
#include "window/documents/OpenNowFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/docks/PanelHelpFamily.h"
#include "window/docks/PanelsFamily.h"
#include "window/part/PartCommandsFamily.h"
#include "window/taskmenus/PartMenuFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/assistant/PlanFamily.h"
#include "window/docks/PreferencesFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/documents/RecordDoorsFamily.h"
#include "window/documents/RecordOpenersFamily.h"
#include "window/workbenches/RenderFamily.h"
#include "window/taskmenus/RenderMenuFamily.h"
#include "window/workbenches/ResultPanelFamily.h"
#include "window/workbenches/ResultVideoFamily.h"
#include "window/documents/RevisionsFamily.h"
#include "window/workbenches/RunsFamily.h"
#include "window/documents/SamplesFamily.h"
#include "window/workbenches/ScanFamily.h"
#include "window/part/SelectionFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/taskmenus/SketchMenuFamily.h"
#include "window/assistant/SlmHubFamily.h"
#include "window/docks/SpecPageFamily.h"
#include "window/part/StepsFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/part/SubjectFamily.h"
#include "window/taskmenus/SurfaceMenuFamily.h"
#include "window/docks/SystemInfoFamily.h"
#include "window/part/TasksFamily.h"
#include "window/part/TimelineFamily.h"
#include "window/modelling/ToolHubFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/chrome/ToolbarFamily.h"
#include "window/menus/ToolsMenuFamily.h"
#include "window/assistant/TryStripFamily.h"
#include "window/menus/ViewMenuFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/menus/WindowMenuFamily.h"
#include "window/chrome/WorkspacesFamily.h"

// Made and dropped here, where every family is a whole type.
WindowFamilies::WindowFamilies() = default;

// By the time this body runs, the members of the derived window are already destroyed, which is
// why the window calls DropFamilies itself beforehand. The call here then finds empty pointers and
// does nothing. It matters when the window's constructor throws: the families made so far are
// still dropped in order.
WindowFamilies::~WindowFamilies() { DropFamilies(); }

// Safe to call twice, since reset on an empty pointer does nothing. A reset empties the pointer
// before it deletes the object, so a family's accessor is already unusable inside that family's
// own destructor. While studyFamily goes, for example, toolbar() and sketch() still answer, but
// exporter() has nothing behind it, as exportFamily went earlier. A new family needs its line here
// at the place that mirrors its declaration.
void WindowFamilies::DropFamilies() {
  // Declared last in the header, so dropped first.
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
  // The book goes before the menu families that follow, from helpMenuFamily to fileMenuFamily,
  // because it is declared after them. Their destructors therefore must not call menus().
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
  // The member is named openersFamily, while its type is RecordOpenersFamily.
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
  // The first family declared and so the last to go; its destructor can count on no other family,
  // only on the context.
  renderFamily.reset();
  // The context outlives the families because they see the window through it. Resetting it any
  // earlier would leave the remaining ones with a reference to a destroyed object while their
  // destructors run.
  context.reset();
}
