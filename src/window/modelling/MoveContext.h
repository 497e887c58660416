#pragma once

// What MoveFamily sees of the main window, and nothing more. ModellingAnswers answers
// it from the window; a test of the family may answer it with a small fake of its own.

#include "window/ToolRowService.h"

#include <QString>

#include <functional>

class EngineSession;
class History;
struct PartOnSession;
class Project;
class QDialog;
class QJsonObject;
class QMainWindow;
class ToolRow;
class ToolbarFamily;
class ViewportWidget;

class MoveContext {
 public:
  virtual ~MoveContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual void ShowOnInfoLine(const QString& text) = 0;
  virtual ViewportWidget* Viewport() const = 0;
  virtual History* TheHistory() const = 0;
  // The tool row, made when first reached.
  virtual ToolRow* TheToolRow() = 0;
  virtual void AddToolRowService(const QString& name, ToolRowService service) = 0;
  virtual EngineSession* Session() const = 0;
  virtual PartOnSession& PartInHand() = 0;
  virtual Project& WorkingSet() = 0;
  virtual void MarkChanged() = 0;
  // The main toolbar, which the selection, move and layer commands keep in step (its
  // refresh, its table of commands, the snaps and the selection filter it shows).
  virtual ToolbarFamily& toolbar() = 0;
  // Region picking and the Measure tool stand down for a transform tool.
  virtual void StandDownPicks() = 0;
  // Shows a dialog in the Tasks panel, rejecting the one shown before; either function
  // may be empty.
  virtual void OpenTaskDialog(QDialog* dialog, const std::function<void()>& accepted,
                              const std::function<void()>& rejected) = 0;
  // The part session's chain: an edit sent (a refusal is the hand's; then runs with the
  // answer of the session still in hand), a new body added, the edge pick and the spec
  // last read forgotten, and the title the next step announces.
  virtual void AskHandEdit(const QJsonObject& request,
                           std::function<void(const QJsonObject& answer)> then) = 0;
  virtual void AskPartAdd(const QJsonObject& node) = 0;
  virtual void ForgetEdgePick() = 0;
  virtual void ForgetPartSpec() = 0;
  virtual void SetHandStepTitle(const QString& title) = 0;
  // The project item whose parts the viewport shows; empty when none is named.
  virtual QString ShownItemKey() const = 0;
  // The part session's chain: an answer or a refusal of a hand edit taken, then the spec
  // and the preview asked for again.
  virtual void TookHandAnswer(const QJsonObject& answer, bool stepped = true) = 0;
  virtual void TookHandRefusal(const QString& reason) = 0;
  virtual void ClearHandRefusal() = 0;
  virtual void AskPartSpec(const std::function<void()>& then) = 0;
  virtual void AskPartPreview(const std::function<void()>& then = {}) = 0;
};
