#pragma once

// What ToolbarFamily sees of the main window, and nothing more. ChromeAnswers answers
// it from the window; a test of the family may answer it with a small fake of its own.

#include <QString>

#include <functional>

class Arrangement;
class CentreStack;
class EngineSession;
class History;
struct PartOnSession;
struct PartSubshape;
class QLabel;
class QMainWindow;
class QWidget;
class ToolRow;
struct ToolbarActs;
class ViewportWidget;
class Workspaces;
template <typename T>
class QList;

class ToolbarContext {
 public:
  virtual ~ToolbarContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual void ShowOnInfoLine(const QString& text) = 0;
  virtual ViewportWidget* Viewport() const = 0;
  virtual Workspaces* TheWorkspaces() const = 0;
  virtual CentreStack* Centre() const = 0;
  virtual History* TheHistory() const = 0;
  // The tool row, made when first reached.
  virtual ToolRow* TheToolRow() = 0;
  virtual EngineSession* Session() const = 0;
  virtual PartOnSession& PartInHand() = 0;
  virtual const QList<PartSubshape>& Subshapes() const = 0;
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
};
