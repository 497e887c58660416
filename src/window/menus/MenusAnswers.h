/*
 * Joins eight menu interfaces in one object, so that the menu families can be handed narrow
 * contexts while a single place reaches into the window. A menu family calls its context, the call
 * lands in an override here, and that override forwards either to the window or to the answers
 * shared between rooms. The object holds two references and no state of its own. Both referred
 * objects must therefore outlive it, and the families that hold it as a context must not use it
 * after it is gone.
 */
#pragma once

// What the families of this room ask of the window (the menu bar's own menus (File, Edit,
// View, Tools, Window, Help) and the menu book): every name their contexts declare, answered
// from the window. A name that families of other rooms ask too is answered once in
// WindowAnswers, which each override here passes on to.

#include "window/menus/EditMenuContext.h"
#include "window/menus/FileMenuContext.h"
#include "window/menus/HelpMenuContext.h"
#include "window/menus/MenuBarContext.h"
#include "window/menus/MenuBookContext.h"
#include "window/menus/ToolsMenuContext.h"
#include "window/menus/ViewMenuContext.h"
#include "window/menus/WindowMenuContext.h"

class MainWindow;
class WindowAnswers;

// Several bases declare the same function, for instance Host(), menus() and SayEngine() in both
// the Tools and the View context; one override here answers them all. That works only while name,
// parameters, constness and return type agree in each base, so change a shared signature in all
// contexts together. A pure function added to any base keeps this class abstract until it is
// overridden here. The bases are separate subobjects, so let the compiler convert to a context and
// never pass the pointer through void*.
class MenusAnswers final : public EditMenuContext,
                           public FileMenuContext,
                           public HelpMenuContext,
                           public MenuBarContext,
                           public MenuBookContext,
                           public ToolsMenuContext,
                           public ViewMenuContext,
                           public WindowMenuContext {
 public:
  // Takes references, so neither argument can be left out, and the class cannot be assigned to
  // afterwards.
  MenusAnswers(MainWindow& window, WindowAnswers& shared);

  QMainWindow& Host() override;
  void SayEngine(const QString& text, bool warning) override;
  void NameOnInfoLine(const QString& sentence, const QStringList& names) override;
  void SayRefused(const QString& what, const QString& reason) override;
  void ShowOnInfoLine(const QString& text) override;
  ViewportWidget* Viewport() const override;
  Workspaces* TheWorkspaces() const override;
  CentreStack* Centre() const override;
  History* TheHistory() const override;
  ModelHand* Hand() const override;
  // Can create the tool row on first use, which is why it is not const; do not call it merely to
  // find out whether a row exists. ToolRowReached() answers a question of that kind without
  // handing out the row.
  ToolRow* TheToolRow() override;
  void AddToolRowService(const QString& name, ToolRowService service) override;
  EngineSession* Session() const override;
  PartOnSession& PartInHand() override;
  QString OpenPath() const override;
  QString ProjectRoot() const override;
  bool ReopeningItems() const override;
  void NoteProjectLoaded() override;
  QTreeWidget* ModelTree() const override;
  void NoteToolRow() override;
  QString AskOpenFileName(const QString& title, const QString& start, const QString& filter) override;
  // Differs from AskOpenFileName only in the extra word handed to the shared dialog.
  QString AskFileToChoose(const QString& title, const QString& start, const QString& filter) override;
  QString CurrentWorkspace() const override;
  // Returned as a writable reference; HeldNode() below is the other string handed out this way.
  // Changing either to a value would still compile for readers but would lose what writers assign.
  QString& HandStepTitle() override;
  void AskPartLoad(const QJsonObject& spec) override;
  SketchFamily& sketch() override;
  // The callable is returned by value, so the caller may keep its own copy; what that copy
  // captured still has to be alive when it is called.
  std::function<bool(const QString& title, const QString& label, const QStringList& items, QString& chosen)>
  AskItem() const override;
  std::function<bool(const QString& title, const QString& label, QString& typed)> AskText() const override;
  DocumentsFamily& docs() override;
  ToolbarFamily& toolbar() override;
  bool ToolRowReached() const override;
  QList<QDockWidget*> Panels() const override;
  void OpenSettingsWindow(const QString& section, const QString& find) override;
  bool OnHomePage() const override;
  QMenu* MenuNamed(const QString& title) const override;
  SamplesFamily& samples() override;
  OffersFamily& offers() override;
  void AskPartAdd(const QJsonObject& node) override;
  QString AskSaveFile(const QString& title, const QString& start, const QString& filter) override;
  // A const question, meant to be asked before touching the panel.
  bool SketchPanelReached() const override;
  void NoteWhatIsOpen(const QString& path, const QString& whyNone) override;
  ProjectFamily& project() override;
  MacrosFamily& macros() override;
  WindowEvents& Events() override;
  QString HandSpecFile() const override;
  void NoteKernelRow() override;
  CamFamily& cam() override;
  void RefreshEditMenu() override;
  QString PartName() const override;
  MoveFamily& placing() override;
  QString Ellipsised(const QString& text, int limit) const override;
  QString SelectionNamed() const override;
  SketchPanel* MenusSketchPanel() override;
  AnswersFamily& answers() override;
  MenuBook& menus() override;
  // The entry is returned without a transfer of ownership; callers may ignore the result, as the
  // Tools menu does.
  QAction* MenuStrip(QMenu* menu, const QString& label, const QString& id, const QString& buttonId) override;
  QString& HeldNode() override;
  bool UndoOne(QString& reason) override;
  bool RedoOne(QString& reason) override;
  // Either entry may be replaced by a later call. The receiver keeps bare pointers, so call this
  // again whenever the menu's entries are made anew.
  void KeepUndoRedo(QAction* undo, QAction* redo) override;
  void ShowHistoryWindow() override;
  void OpenPreferencesWindow() override;
  bool CallService(const QString& name, const QStringList& args, QString& why) override;
  // One of the accessors that return a reference: there is no null to test for, unlike the pointer
  // answers such as Viewport() or TheHandOverlay().
  PartCommandsFamily& partCommands() override;
  QString OpenPathWhy() const override;
  bool ShowConnectionsOfWhatIsOpen(QString& why) override;
  void DocumentDialog() override;
  void ShowVerifyPage(bool show) override;
  void ReviewDialog() override;
  AnalysisMenuFamily& analysisMenu() override;
  RenderFamily& render() override;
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
  // A pointer and not a reference, so a caller has to test it before use.
  DrawingSheetPage* DrawingSheetMade() const override;
  void KeepViewMenu(QMenu* menu) override;
  FileMenuFamily& fileMenus() override;
  void ResetAllLayouts() override;
  bool PanelMaximised() const override;
  bool FocusMode() const override;
  void ToggleMaximisePanel() override;
  void ToggleFocusMode() override;
  // To be called before NoteNavigation() while a View menu is being built.
  void KeepFrameSelection(QAction* entry) override;
  void NoteNavigation() override;
  void NoteWhatCanBeDrawn() override;
  bool UsePickFilter(const QString& name, QString& reason) override;
  void HoldOnInfoLine(const QString& text) override;
  HandOverlay* TheHandOverlay() const override;
  ToolHubFamily& toolHub() override;
  void ShowImportInPanels(const ImportRecord& record, const QString& path, const QString& state) override;
  StepsFamily& steps() override;
  PartSessionFamily& partSession() override;
  RunsFamily& runs() override;
  ProjectLifeFamily& projectLife() override;
  // Unsigned and 64 bits wide, meant to be compared with an earlier value; do not subtract a
  // larger from a smaller one, since unsigned arithmetic wraps round to a huge number.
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
  // Clears the picked edges, their highlight and the status in one call, so that a menu need not
  // know where each of these is kept.
  void ForgetPickedEdges() override;

 private:
  // Not owned. Used for what belongs to the menus alone, including fields read directly such as
  // the hand overlay and the counters.
  MainWindow& window;
  // Not owned. When another room starts asking a question that is answered through window today,
  // its answer belongs behind this reference so that both rooms get the same one.
  WindowAnswers& shared;
};
