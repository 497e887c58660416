/*
 * Stands between the task menus and the main window, so that a menu family depends on a small
 * interface and not on MainWindow. A family holds a reference to its own context, as
 * SurfaceMenuFamily does with SurfaceMenuContext; its calls arrive here as virtual calls and go on
 * either to the window and its families or to the shared answers. The object keeps nothing but
 * those two references, so what it returns reflects the state behind them at the time of the call.
 */
#pragma once

// What the families of this room ask of the window (the task menus (Sketch, Part, Surface,
// Mesh, Analysis, Assembly, Motion, Drawing, CAM, Render, Media, AI, Measure)): every name
// their contexts declare, answered from the window. A name that families of other rooms ask
// too is answered once in WindowAnswers, which each override here passes on to.

#include "window/taskmenus/AiMenuContext.h"
#include "window/taskmenus/AnalysisMenuContext.h"
#include "window/taskmenus/AssemblyMenuContext.h"
#include "window/taskmenus/CamMenuContext.h"
#include "window/taskmenus/DrawingMenuContext.h"
#include "window/taskmenus/MeasureMenuContext.h"
#include "window/taskmenus/MediaMenuContext.h"
#include "window/taskmenus/MeshMenuContext.h"
#include "window/taskmenus/MotionMenuContext.h"
#include "window/taskmenus/PartMenuContext.h"
#include "window/taskmenus/RenderMenuContext.h"
#include "window/taskmenus/SketchMenuContext.h"
#include "window/taskmenus/SurfaceMenuContext.h"

// Forward declarations are enough because the class only holds references to these two; the source
// file includes the full headers. The other type names used below come in through the context
// headers.
class MainWindow;
class WindowAnswers;

// One object serves thirteen interfaces. Where several of them declare a method with the same
// signature, the single override here answers for all of them. The signatures must therefore stay
// alike: if one context changes its version alone, the override no longer covers it, and a pure
// method left so makes this class abstract. Each base sits at its own place in the object, so let
// the compiler convert to a context and never reinterpret the pointer.
class TaskMenusAnswers final : public AiMenuContext,
                               public AnalysisMenuContext,
                               public AssemblyMenuContext,
                               public CamMenuContext,
                               public DrawingMenuContext,
                               public MeasureMenuContext,
                               public MediaMenuContext,
                               public MeshMenuContext,
                               public MotionMenuContext,
                               public PartMenuContext,
                               public RenderMenuContext,
                               public SketchMenuContext,
                               public SurfaceMenuContext {
 public:
  // The references cannot be pointed elsewhere later, and because of them the class has no copy
  // assignment.
  TaskMenusAnswers(MainWindow& window, WindowAnswers& shared);

  // The Surface menu uses it both to reach the menu bar and as the parent of its form.
  QMainWindow& Host() override;
  // No default is given for warning. C++ takes default arguments from the type a call is written
  // through, so any default for the menus belongs in their contexts.
  void SayEngine(const QString& text, bool warning) override;
  void SayRefused(const QString& what, const QString& reason) override;
  void ShowOnInfoLine(const QString& text) override;
  ViewportWidget* Viewport() const override;
  Workspaces* TheWorkspaces() const override;
  ModelHand* Hand() const override;
  ToolRow* TheToolRow() override;
  void AddToolRowService(const QString& name, ToolRowService service) override;
  EngineSession* Session() const override;
  // Returns a reference, not a copy; take a copy if the value must outlast a change of the part.
  const QJsonObject& PartSpec() const override;
  QString OpenPath() const override;
  QString ProjectRoot() const override;
  const QList<PartSubshape>& Subshapes() const override;
  QString WhereNewThingsGo() const override;
  QStringList RigsRun() const override;
  QString AskOpenFileName(const QString& title, const QString& start, const QString& filter) override;
  SlmState* Slm() const override;
  QString CurrentWorkspace() const override;
  SketchFamily& sketch() override;
  // The bool with a reason in why has the shape that MenuBook's MenuTry takes for its action, as
  // the Surface menu's scan entries show, so such a method can be returned straight from an
  // entry's lambda.
  bool OpenSketchOnItsPart(const QString& path, QString& why) override;
  bool OpenDimensionBox(const QString& kind, QString& why) override;
  int PickedVertex() const override;
  std::function<bool(const QString& title, const QString& label, QString& typed)> AskText() const override;
  ToolbarFamily& toolbar() override;
  void ShowResultPanel() override;
  void ShowMaterialsSheet(bool show) override;
  StudyFamily& study() override;
  bool AssemblyRunning() const override;
  void OpenSettingsWindow(const QString& section, const QString& find) override;
  AssistPage* TheAssistPage() const override;
  void AskPartAdd(const QJsonObject& node) override;
  QString AskSaveFile(const QString& title, const QString& start, const QString& filter) override;
  QWidget* AssistPageHolder() const override;
  void NoteWhatIsOpen(const QString& path, const QString& whyNone) override;
  TasksFamily& tasks() override;
  void HandmakePart(const QString& path) override;
  CamFamily& cam() override;
  MeasureFamily& measure() override;
  MediaPanel* TheMediaPanel() override;
  bool SessionForNewBody(QString& why) override;
  SketchPanel* MenusSketchPanel() override;
  AnswersFamily& answers() override;
  MenuBook& menus() override;
  QAction* MenuStrip(QMenu* menu, const QString& label, const QString& id, const QString& buttonId) override;
  // Has the same parameter types as MenuStrip, so calling the wrong one compiles; the last
  // argument names a control here and a button there.
  QAction* MenuPanel(QMenu* menu, const QString& label, const QString& id, const QString& control) override;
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
  void OpenProjectedViews() override;
  MediaPanel* MediaPanelMade() const override;
  void EnsureAssistPage() override;
  AnalysisMenuFamily& analysisMenu() override;
  ScanFamily& scan() override;
  RenderFamily& render() override;
  PlanFamily& plans() override;
  SlmHubFamily& slmHub() override;
  void PatternDialog() override;
  void SectionDialog() override;
  void StandardPartDialog() override;
  void SheetMetalNewDialog() override;
  void PreviewAgain() override;
  void RestartKernel() override;
  bool PlaceBodyFromSketch(const QString& kind, QString& why) override;
  bool AddAnyBody(QString& why) override;
  // Passes the entries on to the window; this class keeps none of them.
  void KeepEditingEntries(QAction* openForEditing, QAction* preview, QAction* restart) override;
  FileMenuFamily& fileMenus() override;

 private:
  // Declared before shared, and members are initialised in that order; keep the constructor's list
  // in step with it.
  MainWindow& window;
  WindowAnswers& shared;
};
