#pragma once

// What ToolHubFamily sees of the main window, and nothing more. ModellingAnswers answers
// it from the window; a test of the family may answer it with a small fake of its own.

#include <QString>

struct PartOnSession;
struct ToolHubActs;
class ToolRow;
class ViewportWidget;
class Workspaces;

class ToolHubContext {
 public:
  virtual ~ToolHubContext() = default;

  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual ViewportWidget* Viewport() const = 0;
  virtual Workspaces* TheWorkspaces() const = 0;
  virtual ToolRow* ToolRowMade() const = 0;
  virtual PartOnSession& PartInHand() = 0;
  virtual bool ToolRowReached() const = 0;
  // What the tool hub's buttons do and the verdicts that grey them.
  virtual ToolHubActs ActsForToolHub() = 0;
};
