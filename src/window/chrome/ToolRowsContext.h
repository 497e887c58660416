#pragma once

// What the tool rows see of the window: the voice, the centre column the row stands
// in, the viewport it drives, the menus whose entries it mirrors, the part in hand and
// the selection its verdicts read, and the families it keeps in step.

#include <QList>
#include <QString>

class CentreStack;
class EngineSession;
class NavCube;
class QAction;
class QLabel;
class QMainWindow;
class QVBoxLayout;
class QWidget;
class SketchFamily;
class SketchPanel;
class StudyFamily;
class ToolbarFamily;
class ViewportWidget;
class Workspaces;
struct FieldRecord;
struct PartOnSession;
struct PartSubshape;

class ToolRowsContext {
 public:
  virtual ~ToolRowsContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual void ShowOnInfoLine(const QString& text) = 0;

  // ---- What the row stands in and drives; each null until built ----
  virtual ViewportWidget* Viewport() const = 0;
  virtual Workspaces* TheWorkspaces() const = 0;
  virtual CentreStack* Centre() const = 0;
  virtual QWidget* CentreColumn() const = 0;
  virtual QVBoxLayout* CentreLayout() const = 0;
  virtual QLabel* InfoLine() const = 0;
  // The view buttons and the navigation cube laid over the viewport again, and the cube
  // the row made kept by the window.
  virtual void PlaceViewButtons() = 0;
  virtual void KeepNavCube(NavCube* cube) = 0;

  // ---- The menus the row mirrors ----
  virtual QAction* MenuItem(const QString& text) const = 0;
  // The first menu entry whose hand id is id; null when none.
  virtual QAction* Command(const QString& id) const = 0;
  // The View menu's draw styles and mesh edges (null stands for a separator).
  virtual QList<QAction*> DisplayRows() const = 0;
  // The menus' Standard Part and Sensitivity entries, which no menu holds by label.
  virtual QAction* StandardPartAction() const = 0;
  virtual QAction* SensitivityAction() const = 0;
  // The sketch panel the sketch row mirrors, made when first reached; null without one.
  virtual SketchPanel* MenusSketchPanel() = 0;

  // ---- The families the row keeps in step ----
  virtual void NoteSubjectNow() = 0;
  virtual ToolbarFamily& toolbar() = 0;
  virtual StudyFamily& study() = 0;
  virtual SketchFamily& sketch() = 0;
  virtual void NoteToolHub() = 0;
  // The commands that read the row, noted once it is made.
  virtual void NoteToolRowReaders() = 0;
  virtual void BuildScanPanel() = 0;
  virtual void BuildScanToolRow() = 0;

  // ---- The studies' and the media's panels the row mirrors ----
  virtual FieldRecord& ShownField() = 0;
  virtual bool StudySheetShowing() const = 0;
  virtual bool ThermalSheetShowing() const = 0;
  virtual QWidget* StudyPanelOf(bool thermal) const = 0;
  // Why a study panel not made yet would refuse to solve.
  virtual QString WhyNoSolve(bool thermal) const = 0;
  // The media panel, made for the row's Stop.
  virtual QWidget* MediaPanelForRow() = 0;
  // The render panel, made for the row's Stop as the media panel is.
  virtual QWidget* RenderPanelForRow() = 0;
  virtual void ShowSpecEditor(bool show) = 0;

  // ---- The part in hand and the selection the verdicts read ----
  virtual EngineSession* Session() const = 0;
  virtual PartOnSession& PartInHand() = 0;
  virtual const QList<PartSubshape>& Subshapes() const = 0;
  virtual int PickedEdge() const = 0;
  virtual int PickedVertex() const = 0;
  virtual QString ProjectRoot() const = 0;
  virtual QString EnginePath() const = 0;
  virtual QString WhySketchCannotMake(const QString& kind) const = 0;
  // The kind of a drawn edge that is no edge of the part (empty when the edge is
  // named), and what the window says of it.
  virtual QString UnnamedEdgeKind() const = 0;
  virtual QString EdgeNotNamedSaid() const = 0;
  virtual QWidget* MoveForm() const = 0;
  // Region picking and measuring, which stand down when nothing can be picked.
  virtual bool RegionArmed() const = 0;
  virtual void ArmRegion(bool on) = 0;
  virtual bool MeasureOn() const = 0;
  virtual void ArmMeasure(bool on) = 0;
};
