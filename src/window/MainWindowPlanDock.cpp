#include "goals/PlanDock.h"
#include "window/MainWindow.h"

void MainWindow::BuildPlanDock() {
  planDock = new PlanDock(this);
  addDockWidget(Qt::RightDockWidgetArea, planDock);
  // Once more now that the dock sits in the window: a new window has no plan, and a
  // folded dock without one stays out of sight.
  planDock->NoteEmpty();
}
