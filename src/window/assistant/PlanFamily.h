#pragma once

// The window's side of plans: the plan dock in the right area, its plan page wired to
// the window, the spec editor and the model's hand, a goal step's outputs opened where
// a person would look for them, and the Assist page's plans joined to the plan page.

#include <QObject>
#include <QString>

class AssistPage;
class GoalPage;
class PlanDock;
class PlanContext;
struct GoalRowRead;

class PlanFamily : public QObject {
 public:
  explicit PlanFamily(PlanContext& window);

  // Makes the plan dock, adds it to the right area and lets it hide itself while it is
  // folded with no plan; `planDock` holds it.
  void BuildPlanDock();
  PlanDock* planDock = nullptr;

  // Hands the plan page the history, wires its signals to the window, the spec editor
  // and the model's hand, and points it at the project. Nothing without a plan page.
  void BuildGoalPage();
  // Opens what a goal step produced: its part (STL with its build record) and records.
  void OpenGoalOutputs(const GoalRowRead& row, const QString& project);
  // Presses a window step's control through the model's hand, acting as "plan".
  void PressForPlan(const QString& action, const QString& rowId);
  // Points the plan page at the window's project folder when it shows another.
  void NoteGoalProject();

  // The Assist page's edits, plan requests, plan doors and models wish wired.
  void WireAssistToPlans(AssistPage* assist, GoalPage* page);
  // Shows the plan dock unfolded.
  void UnfoldPlanDock();

 private:
  PlanContext& window;
};
