#pragma once

// What the Window menu sees of the window: a menu family holds this and nothing of
// MainWindow. MenusAnswers answers it; a test may answer it with a fake of its own.

#include <QList>
#include <QString>

#include <functional>

class DocumentsFamily;
class QDockWidget;
class QMainWindow;
class Workspaces;

class WindowMenuContext {
 public:
  virtual ~WindowMenuContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual void ShowOnInfoLine(const QString& text) = 0;
  virtual Workspaces* TheWorkspaces() const = 0;
  // The answer a test puts in place of the text question; empty when a person answers.
  virtual std::function<bool(const QString& title, const QString& label, QString& typed)> AskText() const = 0;
  virtual QString CurrentWorkspace() const = 0;
  virtual QList<QDockWidget*> Panels() const = 0;
  virtual void ResetAllLayouts() = 0;
  // The panel under the pointer filling the window, and only the viewport shown; each
  // toggled, and whether it is on.
  virtual bool PanelMaximised() const = 0;
  virtual bool FocusMode() const = 0;
  virtual void ToggleMaximisePanel() = 0;
  virtual void ToggleFocusMode() = 0;
  virtual DocumentsFamily& docs() = 0;
};
