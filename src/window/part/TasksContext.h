#pragma once

// What TasksFamily sees of the main window, and nothing more. PartAnswers answers
// it from the window; a test of the family may answer it with a small fake of its own.

#include <QString>

#include <functional>

class EngineSession;
struct PartOnSession;
class QMainWindow;
class ViewportWidget;

class TasksContext {
 public:
  virtual ~TasksContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual ViewportWidget* Viewport() const = 0;
  virtual EngineSession* Session() const = 0;
  virtual PartOnSession& PartInHand() = 0;
  // The part session's edge number picked; -1 when none.
  virtual int PickedEdge() const = 0;
  // The folder where new things go: the project's, else the shipped built content's, else
  // the working folder.
  virtual QString WhereNewThingsGo() const = 0;
  virtual void AskPartPreview(const std::function<void()>& then = {}) = 0;
};
