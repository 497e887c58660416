#include "goals/PlanDock.h"
#include "window/assistant/PlanFamily.h"
#include "window/assistant/PlanContext.h"

#include <QMainWindow>

PlanFamily::PlanFamily(PlanContext& window) : window(window) {}

void PlanFamily::BuildPlanDock() {
  planDock = new PlanDock(&window.Host());
  window.Host().addDockWidget(Qt::RightDockWidgetArea, planDock);
  // Once more now that the dock sits in the window: a new window has no plan, and a
  // folded dock without one stays out of sight.
  planDock->NoteEmpty();
}
