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

class Arrangement;
class CentreStack;
class EngineSession;
class History;
class ModelHand;
class Project;
class QJsonObject;
class QLabel;
class QMainWindow;
class QWidget;
class ToolRow;
class ToolbarFamily;
class ViewportWidget;
class Workspaces;
struct PartOnSession;
struct PartSubshape;
struct ToolHubActs;
struct ToolbarActs;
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
  // The main toolbar, which the selection, move and layer commands keep in step (its
  // refresh, its table of commands, the snaps and the selection filter it shows).
  virtual ToolbarFamily& toolbar() = 0;
  // What the main toolbar's commands do, each one of the window's operations.
  virtual ToolbarActs ActsForToolbar() = 0;
  // The info line under the centre column, where the toolbar explains its buttons.
  virtual QLabel* InfoLine() const = 0;
  // The Home page (or the first-run page) is in front.
  virtual bool OnHome() const = 0;
  // The tool row has been made (or taken out), so that asking it makes nothing; and
  // wire run on it once it is made.
  virtual bool ToolRowReached() const = 0;
  virtual void WireToolRow(std::function<void(ToolRow*)> wire) = 0;
  // The properties' subject is the part's body (rather than a face, an edge or none).
  virtual bool BodyIsSubject() const = 0;
  // The open Move form; null when none.
  virtual QWidget* MoveForm() const = 0;
  // The project's layers and selection sets.
  virtual const Arrangement& ArrangementNow() const = 0;
  // The render panel's dock is built, and its sheet has a picture to show again.
  virtual bool RenderPanelMade() const = 0;
  virtual bool RenderPictureKnown() const = 0;
  // What the tool hub's buttons do and the verdicts that grey them.
  virtual ToolHubActs ActsForToolHub() = 0;
  // ---- end toolbar ----
  // ---- study ----
  // ---- end study ----
  // ---- samples offers ----
  // ---- end samples offers ----
  // ---- layers ----
  // ---- end layers ----
  // ---- assist ----
  // ---- end assist ----
};
