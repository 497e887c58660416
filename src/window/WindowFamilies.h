/*
 * Holds the main window's families, each in a unique_ptr, and gives access to them by reference.
 * The window derives from the class, fills the protected pointers and calls DropFamilies when it
 * closes down. The accessors dereference without a check, so they are valid only while the family
 * in question exists. The order of the members matters, because the families are dropped against
 * it and the context, declared first, goes last. Adding a family takes a forward declaration, an
 * accessor and a member here, and an include and a reset in the source file.
 */
#pragma once

// The families the main window owns, and how the window's users reach them
// (window.cam(), window.study(), ...). Each family is a class of its own that sees the
// window only through its context (window/<room>/<Name>Context.h; its room's answerer,
// window/<room>/<Room>Answers.h, answers it). The window derives from this holder, makes every family in its
// constructor and drops them at the end of its destructor's body.

#include <memory>

// Forward declarations keep the families' headers out of each file that includes this one. They
// suffice for the unique_ptr members and the accessors, since the constructor and destructor,
// which need whole types, are defined in the source file. Code that calls a method on a family
// includes that family's header.
class AiMenuFamily;
class AnalysisMenuFamily;
class AnswersFamily;
class AssemblyMenuFamily;
class AssistFamily;
class AutosaveFamily;
class BodiesFamily;
class CamFamily;
class CamMenuFamily;
class ColoursFamily;
class DimensionBoxFamily;
class DirectFamily;
class DocksFamily;
class DocumentsFamily;
class DrawingMenuFamily;
class EditMenuFamily;
class ExportFamily;
class FileMenuFamily;
class FirstRunFamily;
class GuideFamily;
class HandChainFamily;
class HelpMenuFamily;
class HomeFamily;
class LayersFamily;
class MacrosFamily;
// Not a family but the object through which the families see the window; it has a member below and
// no public accessor.
class MainWindowContext;
class MeasureFamily;
class MeasureMenuFamily;
class MediaMenuFamily;
class MediaStripFamily;
class MenuBarFamily;
class MenuBook;
class MeshMenuFamily;
class MotionMenuFamily;
class MoveFamily;
class NodesFamily;
class OffersFamily;
class OpenNowFamily;
class PagesFamily;
class PanelHelpFamily;
class PanelsFamily;
class PartCommandsFamily;
class PartMenuFamily;
class PartSessionFamily;
class PlanFamily;
class PreferencesFamily;
class ProjectFamily;
class ProjectLifeFamily;
class ReadoutsFamily;
class RecordDoorsFamily;
class RecordOpenersFamily;
class RenderFamily;
class RenderMenuFamily;
class ResultPanelFamily;
class ResultVideoFamily;
class RevisionsFamily;
class RunsFamily;
class SamplesFamily;
class ScanFamily;
class SelectionFamily;
class SketchFamily;
class SketchMenuFamily;
class SlmHubFamily;
class SpecPageFamily;
class StepsFamily;
class StudyFamily;
class SubjectFamily;
class SurfaceMenuFamily;
class SystemInfoFamily;
class TasksFamily;
class TimelineFamily;
class ToolHubFamily;
class ToolRowsFamily;
class ToolbarFamily;
class ToolsMenuFamily;
class TryStripFamily;
class ViewMenuFamily;
class VoiceFamily;
class WindowMenuFamily;
class WorkspacesFamily;

// A base class for the window and not an object to be made alone: constructor and destructor are
// protected, so other code can neither create a bare holder nor delete a window through a pointer
// to this type.
class WindowFamilies {
 public:
  // These accessors hand out a reference and keep ownership here. A null pointer is not caught:
  // calling one before its family is made, or after it is dropped, is undefined behaviour.
  // Families that use each other while they are being constructed therefore depend on the order in
  // which the window makes them.
  RenderFamily& render() { return *renderFamily; }
  MacrosFamily& macros() { return *macrosFamily; }
  SystemInfoFamily& systemInfo() { return *systemInfoFamily; }
  PartCommandsFamily& partCommands() { return *partCommandsFamily; }
  MediaStripFamily& strip() { return *mediaStripFamily; }
  CamFamily& cam() { return *camFamily; }
  ScanFamily& scan() { return *scanFamily; }
  SlmHubFamily& slmHub() { return *slmHubFamily; }
  TimelineFamily& timeline() { return *timelineFamily; }
  // A const unique_ptr still yields a non-const object, so the const overload adds the const to
  // its return type by hand. Through a const window a caller can then read the family but not
  // change it.
  const TimelineFamily& timeline() const { return *timelineFamily; }
  SketchFamily& sketch() { return *sketchFamily; }
  const SketchFamily& sketch() const { return *sketchFamily; }
  DocumentsFamily& docs() { return *documentsFamily; }
  const DocumentsFamily& docs() const { return *documentsFamily; }
  RecordDoorsFamily& recordDoors() { return *recordDoorsFamily; }
  const RecordDoorsFamily& recordDoors() const { return *recordDoorsFamily; }
  ToolbarFamily& toolbar() { return *toolbarFamily; }
  const ToolbarFamily& toolbar() const { return *toolbarFamily; }
  // With no const overload, this family cannot be reached from a const method of the window. Where
  // such a method needs one, add an overload that returns a const reference, as study() has.
  ToolHubFamily& toolHub() { return *toolHubFamily; }
  StudyFamily& study() { return *studyFamily; }
  const StudyFamily& study() const { return *studyFamily; }
  ResultVideoFamily& resultVideo() { return *resultVideoFamily; }
  SamplesFamily& samples() { return *samplesFamily; }
  TryStripFamily& tryStrip() { return *tryStripFamily; }
  OffersFamily& offers() { return *offersFamily; }
  FirstRunFamily& firstRun() { return *firstRunFamily; }
  GuideFamily& guide() { return *guideFamily; }
  LayersFamily& layers() { return *layersFamily; }
  DirectFamily& direct() { return *directFamily; }
  // The exception among the accessors: a const method that returns a changeable family. It
  // compiles because const on the holder protects the pointer and not the object behind it, so a
  // const method of the window can alter the MoveFamily through this.
  MoveFamily& placing() const { return *moveFamily; }
  ProjectFamily& project() { return *projectFamily; }
  const ProjectFamily& project() const { return *projectFamily; }
  TasksFamily& tasks() { return *tasksFamily; }
  const TasksFamily& tasks() const { return *tasksFamily; }
  ColoursFamily& colours() { return *coloursFamily; }
  AssistFamily& assistSide() { return *assistFamily; }
  const AssistFamily& assistSide() const { return *assistFamily; }
  // The accessor is plural while the type and the member are singular. The menu accessors vary
  // likewise: fileMenus(), viewMenus() and windowMenus() stand beside partMenu() and editMenu(),
  // so look the name up here instead of deriving it from the type.
  PlanFamily& plans() { return *planFamily; }
  ProjectLifeFamily& projectLife() { return *projectLifeFamily; }
  const ProjectLifeFamily& projectLife() const { return *projectLifeFamily; }
  PartSessionFamily& partSession() { return *partSessionFamily; }
  const PartSessionFamily& partSession() const { return *partSessionFamily; }
  OpenNowFamily& openNow() { return *openNowFamily; }
  const OpenNowFamily& openNow() const { return *openNowFamily; }
  DocksFamily& docks() { return *docksFamily; }
  PanelHelpFamily& panelHelp() { return *panelHelpFamily; }
  SelectionFamily& selection() { return *selectionFamily; }
  const SelectionFamily& selection() const { return *selectionFamily; }
  MeasureFamily& measure() { return *measureFamily; }
  const MeasureFamily& measure() const { return *measureFamily; }
  StepsFamily& steps() { return *stepsFamily; }
  const StepsFamily& steps() const { return *stepsFamily; }
  RunsFamily& runs() { return *runsFamily; }
  const RunsFamily& runs() const { return *runsFamily; }
  // Reaches the RecordOpenersFamily; recordDoors() is a different family with a similar name.
  RecordOpenersFamily& openers() { return *openersFamily; }
  const RecordOpenersFamily& openers() const { return *openersFamily; }
  BodiesFamily& bodies() { return *bodiesFamily; }
  AnswersFamily& answers() { return *answersFamily; }
  const AnswersFamily& answers() const { return *answersFamily; }
  PagesFamily& pages() { return *pagesFamily; }
  const PagesFamily& pages() const { return *pagesFamily; }
  ReadoutsFamily& readouts() { return *readoutsFamily; }
  const ReadoutsFamily& readouts() const { return *readoutsFamily; }
  ToolRowsFamily& toolRows() { return *toolRowsFamily; }
  const ToolRowsFamily& toolRows() const { return *toolRowsFamily; }
  VoiceFamily& voice() { return *voiceFamily; }
  const VoiceFamily& voice() const { return *voiceFamily; }
  FileMenuFamily& fileMenus() { return *fileMenuFamily; }
  ViewMenuFamily& viewMenus() { return *viewMenuFamily; }
  WindowMenuFamily& windowMenus() { return *windowMenuFamily; }
  PartMenuFamily& partMenu() { return *partMenuFamily; }
  EditMenuFamily& editMenu() { return *editMenuFamily; }
  SketchMenuFamily& sketchMenu() { return *sketchMenuFamily; }
  AnalysisMenuFamily& analysisMenu() { return *analysisMenuFamily; }
  SurfaceMenuFamily& surfaceMenu() { return *surfaceMenuFamily; }
  MeshMenuFamily& meshMenu() { return *meshMenuFamily; }
  AssemblyMenuFamily& assemblyMenu() { return *assemblyMenuFamily; }
  MotionMenuFamily& motionMenu() { return *motionMenuFamily; }
  DrawingMenuFamily& drawingMenu() { return *drawingMenuFamily; }
  CamMenuFamily& camMenu() { return *camMenuFamily; }
  RenderMenuFamily& renderMenu() { return *renderMenuFamily; }
  MediaMenuFamily& mediaMenu() { return *mediaMenuFamily; }
  ToolsMenuFamily& toolsMenu() { return *toolsMenuFamily; }
  AiMenuFamily& aiMenu() { return *aiMenuFamily; }
  HelpMenuFamily& helpMenu() { return *helpMenuFamily; }
  HandChainFamily& handChain() { return *handChainFamily; }
  const HandChainFamily& handChain() const { return *handChainFamily; }
  PanelsFamily& panels() { return *panelsFamily; }
  const PanelsFamily& panels() const { return *panelsFamily; }
  // The menu book is held and dropped like the families, though its type does not carry the word.
  // It is dropped before the menu families declared above it, so they must not ask for it from
  // their destructors.
  MenuBook& menus() { return *menuBook; }
  const MenuBook& menus() const { return *menuBook; }
  // The word export is reserved in C++ and could not serve as the name of this accessor.
  ExportFamily& exporter() { return *exportFamily; }
  const ExportFamily& exporter() const { return *exportFamily; }
  RevisionsFamily& revisions() { return *revisionsFamily; }
  const RevisionsFamily& revisions() const { return *revisionsFamily; }
  AutosaveFamily& autosave() { return *autosaveFamily; }
  PreferencesFamily& preferences() { return *preferencesFamily; }
  SubjectFamily& subject() { return *subjectFamily; }
  ResultPanelFamily& resultPanels() { return *resultPanelFamily; }
  // Returns the family, while WindowAnswers has TheWorkspaces() for the Workspaces object itself;
  // the two types are not interchangeable.
  WorkspacesFamily& workspacesSide() { return *workspacesFamily; }
  const WorkspacesFamily& workspacesSide() const { return *workspacesFamily; }
  DimensionBoxFamily& dimensionBoxes() { return *dimensionBoxFamily; }
  NodesFamily& nodes() { return *nodesFamily; }
  HomeFamily& home() { return *homeFamily; }
  SpecPageFamily& specPage() { return *specPageFamily; }
  MenuBarFamily& bar() { return *menuBarFamily; }
  const MenuBarFamily& bar() const { return *menuBarFamily; }
  MeasureMenuFamily& measureMenu() { return *measureMenuFamily; }

 protected:
  // Defined in the source file, because a constructor must be able to destroy the members already
  // made if it fails, and that needs the families as whole types. It leaves each pointer empty;
  // the window fills them afterwards.
  WindowFamilies();
  // Not virtual, and it need not be: being protected, it runs only as part of destroying a derived
  // object.
  ~WindowFamilies();
  // The unique_ptr members already rule out copying, and these lines say so openly. Declaring them
  // also means no move operations are generated, so a holder stays where it was made, and so do
  // the addresses of its pointers.
  WindowFamilies(const WindowFamilies&) = delete;
  WindowFamilies& operator=(const WindowFamilies&) = delete;
  // Every family, the last declared first, then their context: the window drops them
  // while everything they see of it is still whole, and what is said after is not heard.
  void DropFamilies();

  // Declared before the families so that the order of destruction built into the language, last
  // member first, agrees with DropFamilies: the context goes after whatever uses it. Keep it at
  // the top.
  std::unique_ptr<MainWindowContext> context;
  // From here down the order of declaration is also the order of dependence at closing time. A
  // family may use those declared above it in its destructor, but not those below, which are
  // already gone. Moving a member means moving its reset in DropFamilies as well, or the two
  // orders no longer agree.
  std::unique_ptr<RenderFamily> renderFamily;
  std::unique_ptr<MacrosFamily> macrosFamily;
  std::unique_ptr<SystemInfoFamily> systemInfoFamily;
  std::unique_ptr<PartCommandsFamily> partCommandsFamily;
  std::unique_ptr<MediaStripFamily> mediaStripFamily;
  std::unique_ptr<CamFamily> camFamily;
  std::unique_ptr<ScanFamily> scanFamily;
  std::unique_ptr<SlmHubFamily> slmHubFamily;
  std::unique_ptr<TimelineFamily> timelineFamily;
  std::unique_ptr<SketchFamily> sketchFamily;
  std::unique_ptr<DocumentsFamily> documentsFamily;
  std::unique_ptr<RecordDoorsFamily> recordDoorsFamily;
  std::unique_ptr<ToolbarFamily> toolbarFamily;
  // Example of the order at work: this one is dropped after studyFamily and before toolbarFamily,
  // so toolbar() still answers in its destructor and study() does not.
  std::unique_ptr<ToolHubFamily> toolHubFamily;
  std::unique_ptr<StudyFamily> studyFamily;
  std::unique_ptr<ResultVideoFamily> resultVideoFamily;
  std::unique_ptr<SamplesFamily> samplesFamily;
  std::unique_ptr<TryStripFamily> tryStripFamily;
  std::unique_ptr<OffersFamily> offersFamily;
  std::unique_ptr<FirstRunFamily> firstRunFamily;
  std::unique_ptr<GuideFamily> guideFamily;
  std::unique_ptr<LayersFamily> layersFamily;
  std::unique_ptr<DirectFamily> directFamily;
  std::unique_ptr<MoveFamily> moveFamily;
  std::unique_ptr<ProjectFamily> projectFamily;
  std::unique_ptr<TasksFamily> tasksFamily;
  std::unique_ptr<ColoursFamily> coloursFamily;
  std::unique_ptr<AssistFamily> assistFamily;
  std::unique_ptr<PlanFamily> planFamily;
  std::unique_ptr<ProjectLifeFamily> projectLifeFamily;
  std::unique_ptr<PartSessionFamily> partSessionFamily;
  std::unique_ptr<OpenNowFamily> openNowFamily;
  std::unique_ptr<DocksFamily> docksFamily;
  std::unique_ptr<PanelHelpFamily> panelHelpFamily;
  std::unique_ptr<SelectionFamily> selectionFamily;
  std::unique_ptr<MeasureFamily> measureFamily;
  std::unique_ptr<StepsFamily> stepsFamily;
  std::unique_ptr<RunsFamily> runsFamily;
  std::unique_ptr<RecordOpenersFamily> openersFamily;
  std::unique_ptr<BodiesFamily> bodiesFamily;
  std::unique_ptr<AnswersFamily> answersFamily;
  std::unique_ptr<PagesFamily> pagesFamily;
  std::unique_ptr<ReadoutsFamily> readoutsFamily;
  std::unique_ptr<ToolRowsFamily> toolRowsFamily;
  std::unique_ptr<VoiceFamily> voiceFamily;
  std::unique_ptr<FileMenuFamily> fileMenuFamily;
  std::unique_ptr<ViewMenuFamily> viewMenuFamily;
  std::unique_ptr<WindowMenuFamily> windowMenuFamily;
  std::unique_ptr<PartMenuFamily> partMenuFamily;
  std::unique_ptr<EditMenuFamily> editMenuFamily;
  std::unique_ptr<SketchMenuFamily> sketchMenuFamily;
  std::unique_ptr<AnalysisMenuFamily> analysisMenuFamily;
  std::unique_ptr<SurfaceMenuFamily> surfaceMenuFamily;
  std::unique_ptr<MeshMenuFamily> meshMenuFamily;
  std::unique_ptr<AssemblyMenuFamily> assemblyMenuFamily;
  std::unique_ptr<MotionMenuFamily> motionMenuFamily;
  std::unique_ptr<DrawingMenuFamily> drawingMenuFamily;
  std::unique_ptr<CamMenuFamily> camMenuFamily;
  std::unique_ptr<RenderMenuFamily> renderMenuFamily;
  std::unique_ptr<MediaMenuFamily> mediaMenuFamily;
  std::unique_ptr<ToolsMenuFamily> toolsMenuFamily;
  std::unique_ptr<AiMenuFamily> aiMenuFamily;
  std::unique_ptr<HelpMenuFamily> helpMenuFamily;
  std::unique_ptr<HandChainFamily> handChainFamily;
  std::unique_ptr<PanelsFamily> panelsFamily;
  // Sits below the menu families, from fileMenuFamily to helpMenuFamily, and above menuBarFamily.
  // At closing, the bar therefore goes first, then the book, then those menus.
  std::unique_ptr<MenuBook> menuBook;
  std::unique_ptr<ExportFamily> exportFamily;
  std::unique_ptr<RevisionsFamily> revisionsFamily;
  std::unique_ptr<AutosaveFamily> autosaveFamily;
  std::unique_ptr<PreferencesFamily> preferencesFamily;
  std::unique_ptr<SubjectFamily> subjectFamily;
  std::unique_ptr<ResultPanelFamily> resultPanelFamily;
  std::unique_ptr<WorkspacesFamily> workspacesFamily;
  std::unique_ptr<DimensionBoxFamily> dimensionBoxFamily;
  std::unique_ptr<NodesFamily> nodesFamily;
  std::unique_ptr<HomeFamily> homeFamily;
  std::unique_ptr<SpecPageFamily> specPageFamily;
  std::unique_ptr<MenuBarFamily> menuBarFamily;
  // The last member and so the first to be dropped, while the other families are all still there.
  // A family added below it would take that place and needs its reset at the top of DropFamilies.
  std::unique_ptr<MeasureMenuFamily> measureMenuFamily;
};
