#pragma once

// What PartCommandsFamily sees of the main window, and nothing more. PartAnswers answers
// it from the window; a test of the family may answer it with a small fake of its own.

#include <QString>

#include <functional>

class EngineSession;
struct PartOnSession;
class QImage;
class QJsonObject;
class QMainWindow;
class SheetPlanView;
class ViewportWidget;
class WindowEvents;

class PartCommandsContext {
 public:
  virtual ~PartCommandsContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual ViewportWidget* Viewport() const = 0;
  virtual EngineSession* Session() const = 0;
  virtual PartOnSession& PartInHand() = 0;
  // The part session's edge number picked; -1 when none.
  virtual int PickedEdge() const = 0;
  // The part session's chain: an answer or a refusal of a hand edit taken, then the spec
  // and the preview asked for again.
  virtual void TookHandAnswer(const QJsonObject& answer, bool stepped = true) = 0;
  virtual void TookHandRefusal(const QString& reason) = 0;
  // The last refusal of a hand edit, shown as "Solver Output" in Properties.
  virtual QString HandRefusal() const = 0;
  virtual void ClearHandRefusal() = 0;
  virtual void AskPartSpec(const std::function<void()>& then) = 0;
  virtual void AskPartPreview(const std::function<void()>& then = {}) = 0;
  // The window says that the part's parameters changed (ParametersChanged).
  virtual void NoteParametersChanged() = 0;
  // The drawing of the drawing sheet page while that page is in front; null otherwise.
  virtual SheetPlanView* DrawingInFront() const = 0;
  // The window as drawn on screen now.
  virtual QImage AsDrawn() = 0;
  // The window's own signals, which the family follows.
  virtual WindowEvents& Events() = 0;
};
