#pragma once

// What a family of the main window sees of the window: the voice, the part in hand,
// the viewport, the engine, the dock host, the selection and the families it speaks
// to. A family holds this and nothing of MainWindow, so that a reader of one family
// sees every member of the window it may touch, and a change to one family's header
// rebuilds that family and its callers only.
//
// MainWindowContext answers it from the window; a family's test may answer it with a
// small context of its own.

#include <QString>
#include <QStringList>

#include <functional>

class CentreStack;
class QByteArray;
class QDockWidget;
class QLabel;
class QTreeWidget;
class QVBoxLayout;
class QWidget;
class RecordDock;
class StudyFamily;
class ResultPanel;
struct FieldRecord;
class EngineSession;
class History;
class ModelHand;
class Project;
class QJsonObject;
class QMainWindow;
class ToolRow;
class ViewportWidget;
class Workspaces;
struct PartOnSession;
struct PartSubshape;
template <typename T>
class QList;

class WindowContext {
 public:
  // One operation the tool row's handlers call by name: its arguments as texts, true
  // when done, otherwise one reason in why.
  using ToolRowService = std::function<bool(const QStringList& args, QString& why)>;

  virtual ~WindowContext() = default;

  // ---- The window as parent and dock host ----
  virtual QMainWindow& Host() = 0;

  // ---- The one voice ----
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual void ShowOnInfoLine(const QString& text) = 0;
  virtual void RefreshStatus() = 0;

  // ---- What the window is made of; each null until built or once gone ----
  virtual ViewportWidget* Viewport() const = 0;
  virtual Workspaces* TheWorkspaces() const = 0;
  virtual CentreStack* Centre() const = 0;
  virtual History* TheHistory() const = 0;
  virtual ModelHand* Hand() const = 0;
  // The tool row, made when first reached.
  virtual ToolRow* TheToolRow() = 0;
  // The tool row only when already made; never makes it.
  virtual ToolRow* ToolRowMade() const = 0;
  virtual void AddToolRowService(const QString& name, ToolRowService service) = 0;

  // ---- The engine ----
  // The Kesk command line's path; empty when it is not beside the window.
  virtual QString EnginePath() const = 0;

  // ---- The part in hand and the project ----
  virtual EngineSession* Session() const = 0;
  virtual PartOnSession& PartInHand() = 0;
  virtual const QJsonObject& PartSpec() const = 0;
  // The solid that sections, patterns and drawings work on; empty when none.
  virtual QString OpenPath() const = 0;
  virtual QString ProjectRoot() const = 0;
  virtual Project& WorkingSet() = 0;

  // ---- The selection ----
  virtual const QList<PartSubshape>& Subshapes() const = 0;
  // The part session's edge number picked; -1 when none.
  virtual int PickedEdge() const = 0;

  // ---- Added by the families as they leave the window (one block each) ----
  // ---- cam scan slm ----
  // ---- end cam scan slm ----
  // ---- sketch timeline ----
  // ---- end sketch timeline ----
  // ---- documents ----
  // ---- end documents ----
  // ---- toolbar ----
  // ---- end toolbar ----
  // ---- study ----
  // The window's notes after a study changed what it shows: the subject, the tool row,
  // the result strip under the viewport.
  virtual void NoteSubjectNow() = 0;
  virtual void NoteToolRow() = 0;
  virtual void NoteResultStrip() = 0;
  // Shows text on the info line and keeps it as the window's last message.
  virtual void KeepOnInfoLine(const QString& text) = 0;
  virtual void ShowViewportPage() = 0;
  virtual void LeaveSlmHub() = 0;
  // The part in hand exported as it now stands, then; busy while an export runs.
  virtual bool ExportBusy() const = 0;
  virtual void ExportHandPart(std::function<void(const QString& stepPath)> then) = 0;
  virtual bool SetPartField(const QString& field, const QString& value, QString& reason) = 0;
  // A spec's bytes as the window stamps them, so that two stamps compare.
  virtual QByteArray SpecBytes(const QJsonObject& spec) const = 0;
  virtual QString PickMarkNow() const = 0;
  // The result field drawn on the part, and the column shown (-1 none); the probe,
  // the strip and the viewport's readouts read them too.
  virtual FieldRecord& ShownField() = 0;
  virtual int& ShownFieldColumn() = 0;
  virtual void SetProbeYield(double mpa) = 0;
  // Which revision of its part a result's step is, for the Result panel; empty if none.
  virtual QString RevisionSaid(const QString& stepSha256) const = 0;
  // A drawn solver mesh kept as an undoable user step.
  virtual void NoteMeshStep(const FieldRecord& mesh) = 0;
  // The Results dock at the bottom (null before the docks are built), the Result panel
  // (made when first reached) and its dock shown.
  virtual RecordDock* ResultsDock() const = 0;
  virtual ResultPanel* TheResultPanel() = 0;
  virtual void ShowResultPanel() = 0;
  // The Simulation or Thermal dock, and the panel a study's entries look for.
  virtual QDockWidget* StudyDock(bool thermal) const = 0;
  virtual QWidget* StudyPanelOf(bool thermal) const = 0;
  virtual QList<QDockWidget*> Panels() const = 0;
  virtual QTreeWidget* ModelTree() const = 0;
  virtual void ShowMaterialsSheet(bool show) = 0;
  // The centre column's layout, where strips stand under the viewport, and the info line.
  virtual QVBoxLayout* CentreLayout() const = 0;
  virtual QLabel* InfoLine() const = 0;
  // Nobody is at the window to answer a question; a written file shown to the person,
  // false when no viewer opened it.
  virtual bool NobodyHere() const = 0;
  virtual bool ViewFile(const QString& path) = 0;
  // The study family, whose field sidecar the result's video is drawn from.
  virtual StudyFamily& study() = 0;
  // ---- end study ----
  // ---- samples offers ----
  // ---- end samples offers ----
  // ---- layers ----
  // ---- end layers ----
  // ---- assist ----
  // ---- end assist ----
};
