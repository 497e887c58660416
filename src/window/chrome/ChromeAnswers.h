/*
 * Joins five context interfaces in one concrete object, so that toolbar, tool-row, read-out, voice
 * and workspace code can each hold its own narrow interface while one object stands behind them. A
 * call comes in through a context's virtual method and lands on the override here, which has two
 * references to work from: the window and the shared answers. The class declares no state of its
 * own beyond those references, so what it hands out belongs to other objects. Where several
 * contexts declare the same method with the same signature, a single override serves them all.
 */
#pragma once

// What the families of this room ask of the window (the window's chrome: toolbar, tool rows,
// read-outs, voice and workspaces): every name their contexts declare, answered from the
// window. A name that families of other rooms ask too is answered once in WindowAnswers, which
// each override here passes on to.

#include "window/chrome/ReadoutsContext.h"
#include "window/chrome/ToolRowsContext.h"
#include "window/chrome/ToolbarContext.h"
#include "window/chrome/VoiceContext.h"
#include "window/chrome/WorkspacesContext.h"

// Forward declarations are enough, since the header only names these two types by reference; a
// source file that calls into them needs their full definitions.
class MainWindow;
class WindowAnswers;

// Each base is a separate subobject, so a pointer to one context cannot be static_cast straight to
// another; pass the whole object and let it convert to the context wanted. Every method is marked
// override, so a signature changed in a context stops compiling here until the declaration follows
// it. A pure virtual added to a context leaves this class abstract until it is answered here too.
class ChromeAnswers final : public ReadoutsContext,
                            public ToolRowsContext,
                            public ToolbarContext,
                            public VoiceContext,
                            public WorkspacesContext {
 public:
  // Both arguments are taken by reference and kept, so neither can be null and both must outlive
  // this object.
  ChromeAnswers(MainWindow& window, WindowAnswers& shared);

  // A reference return promises an object on every call, whereas the pointer returns below leave
  // room for null in their type, so callers should check those before use.
  QMainWindow& Host() override;
  void SayEngine(const QString& text, bool warning) override;
  void SayRefused(const QString& what, const QString& reason) override;
  void ShowOnInfoLine(const QString& text) override;
  ViewportWidget* Viewport() const override;
  Workspaces* TheWorkspaces() const override;
  CentreStack* Centre() const override;
  QString DocumentInFrontKind() const override;
  History* TheHistory() const override;
  ModelHand* Hand() const override;
  ToolRow* TheToolRow() override;
  ToolRow* ToolRowMade() const override;
  QString EnginePath() const override;
  EngineSession* Session() const override;
  PartOnSession& PartInHand() override;
  // Returned by const reference, so no copy is made: a caller sees the object itself and should
  // copy it if the value must outlast a later change.
  const QJsonObject& PartSpec() const override;
  QString ProjectRoot() const override;
  const QList<PartSubshape>& Subshapes() const override;
  int PickedEdge() const override;
  QTreeWidget* ModelTree() const override;
  void NoteHomeChrome() override;
  void NoteToolRow() override;
  QDockWidget* SlmDock() const override;
  QString CurrentWorkspace() const override;
  TimelineFamily& timeline() override;
  SketchFamily& sketch() override;
  QDockWidget* DetailsDock() const override;
  QAction* MenuItem(const QString& text) const override;
  int PickedVertex() const override;
  ToolbarFamily& toolbar() override;
  ToolbarActs ActsForToolbar() override;
  QLabel* InfoLine() const override;
  bool OnHome() const override;
  bool ToolRowReached() const override;
  // The callable is taken by value, so the implementation can keep it beyond the call; whatever
  // the caller's lambda captures by reference must then live as long.
  void WireToolRow(std::function<void(ToolRow*)> wire) override;
  bool BodyIsSubject() const override;
  QWidget* MoveForm() const override;
  const Arrangement& ArrangementNow() const override;
  bool RenderPanelMade() const override;
  bool RenderPictureKnown() const override;
  QByteArray SpecBytes(const QJsonObject& spec) const override;
  FieldRecord& ShownField() override;
  ResultPanel* TheResultPanel() override;
  // The same flag chooses between two variants here, in StudyPanelOf and in WhyNoSolve; pass the
  // same value to all three when the answers are to concern one study.
  QDockWidget* StudyDock(bool thermal) const override;
  QWidget* StudyPanelOf(bool thermal) const override;
  QVBoxLayout* CentreLayout() const override;
  StudyFamily& study() override;
  AssistPage* TheAssistPage() const override;
  SamplesFamily& samples() override;
  void NoteSubjectNow() override;
  QWidget* CentreColumn() const override;
  AssistFamily& assistSide() override;
  void ShowSpecEditor(bool show) override;
  ProjectFamily& project() override;
  WindowEvents& Events() override;
  QTreeWidget* PropertiesTree() const override;
  bool StudySheetShowing() const override;
  bool ThermalSheetShowing() const override;
  // A mutable reference: assigning through it changes the stored text itself, with no setter in
  // between to notice the change.
  QString& LastMessage() override;
  void NoteKernelRow() override;
  QAction* Command(const QString& id) const override;
  void NoteDetailsHead() override;
  SelectionFamily& selection() override;
  QListWidget* ContentList() const override;
  QTreeWidget* DetailsTree() const override;
  QStringList PropertiesSaid() const override;
  QDockWidget* OutlinerDock() const override;
  QDockWidget* ContentDock() const override;
  QMenu* ViewMenu() const override;
  QWidget* SlmPlanPanel() const override;
  QWidget* HandOverlayWidget() const override;
  QLabel* KernelRow() const override;
  QList<QLabel*> StatusBarItems() const override;
  void PlaceViewButtons() override;
  void KeepNavCube(NavCube* cube) override;
  QList<QAction*> DisplayRows() const override;
  QAction* StandardPartAction() const override;
  QAction* SensitivityAction() const override;
  SketchPanel* MenusSketchPanel() override;
  void NoteToolHub() override;
  void NoteToolRowReaders() override;
  void BuildScanPanel() override;
  void BuildScanToolRow() override;
  QString WhyNoSolve(bool thermal) const override;
  QWidget* MediaPanelForRow() override;
  QWidget* RenderPanelForRow() override;
  QString WhySketchCannotMake(const QString& kind) const override;
  QString UnnamedEdgeKind() const override;
  QString EdgeNotNamedSaid() const override;
  bool RegionArmed() const override;
  void ArmRegion(bool on) override;
  bool MeasureOn() const override;
  void ArmMeasure(bool on) override;
  void SayRefusedOnSection(const QString& what, const QString& reason) override;
  void RefreshWorkspaceLabel() override;
  QString NoPartSaid() const override;
  // The result comes back in two parts, the bool and the text written through why, so the caller
  // must supply a string even if it only wants the bool.
  bool CallService(const QString& name, const QStringList& args, QString& why) override;
  RenderFamily& render() override;
  SlmHubFamily& slmHub() override;
  void NoteNavigation() override;
  ExportFamily& exporter() override;
  QLabel* WorkspaceLabel() const override;
  void ForgetWhatHomeHid() override;
  TryStripFamily& tryStrip() override;
  PagesFamily& pages() override;

 private:
  // Reference members cannot be reseated, so the object stays tied to one window for life and
  // cannot be assigned to.
  MainWindow& window;
  WindowAnswers& shared;
};
