#pragma once

// What SlmHubFamily sees of the main window, and nothing more. AssistantAnswers answers
// it from the window; a test of the family may answer it with a small fake of its own.

class CentreStack;
class QDockWidget;
class QMainWindow;
class SlmState;

class SlmHubContext {
 public:
  virtual ~SlmHubContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual CentreStack* Centre() const = 0;
  // The assistant state; null until built.
  virtual SlmState* Slm() const = 0;
  // The SLM dock, "SlmPanelDock"; null until built.
  virtual QDockWidget* SlmDock() const = 0;
  // The SLM hub's page in the centre stack: its index (-1 until added), brought to the
  // front or left for the page it came from, and whether it is in front.
  virtual int SlmHubPageIndex() const = 0;
  virtual void ShowSlmHubPage(bool show) = 0;
  virtual bool SlmHubPageShowing() const = 0;
};
