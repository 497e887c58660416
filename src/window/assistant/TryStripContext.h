#pragma once

// What TryStripFamily sees of the main window, and nothing more. AssistantAnswers answers
// it from the window; a test of the family may answer it with a small fake of its own.

#include <QString>

class CentreStack;
class QMainWindow;
class SlmState;
class ViewportWidget;
class WindowEvents;

class TryStripContext {
 public:
  virtual ~TryStripContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual ViewportWidget* Viewport() const = 0;
  virtual CentreStack* Centre() const = 0;
  virtual QString ProjectRoot() const = 0;
  // The assistant state; null until built.
  virtual SlmState* Slm() const = 0;
  // The workspace applied now; empty until the workspaces are built.
  virtual QString CurrentWorkspace() const = 0;
  virtual void SetWorkspace(const QString& name) = 0;
  // The settings window opened at a section, with find typed in its search.
  virtual void OpenSettingsWindow(const QString& section, const QString& find) = 0;
  // The assistant's page in the centre stack (null until made), and its dock pinned open
  // or let go.
  virtual class AssistPage* TheAssistPage() const = 0;
  virtual void PinAssist(bool pinned) = 0;
  virtual class SamplesFamily& samples() = 0;
  // The window's own signals, which the family follows.
  virtual WindowEvents& Events() = 0;
};
