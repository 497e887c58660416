#pragma once

// The plan-and-cost sheet: a small read-only panel over the assistant state that says
// what the assistant's work has cost so far and what the next job would cost by the
// engine's estimate, with the cheaper routes the engine found. The reason behind each
// figure and row shows on the info line at its foot.

#include <QString>
#include <QWidget>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class SlmState;

// One figure: a value with its unit on one line and a caption under it. The box
// carries the figure's object name and takes the tab focus so its reason can be read.
struct SlmFigure {
  QWidget* box = nullptr;
  QLabel* value = nullptr;
  QLabel* unit = nullptr;
  QLabel* caption = nullptr;
};

SlmFigure MakeFigure(QWidget* parent, const QString& objectName, const QString& caption);
void SetFigure(const SlmFigure& figure, const QString& value, const QString& unit, const QString& caption,
               const QString& colour);

class SlmPlanSheet : public QWidget {
  Q_OBJECT

 public:
  SlmPlanSheet(SlmState* state, QWidget* parent);
  ~SlmPlanSheet() override;

  // The spending figures, then the estimate.
  void Redraw();
  // Everything that comes from the estimate.
  void RedrawEstimate();

  // The role under which a cheaper-route row keeps its reason.
  static constexpr int kReasonRole = Qt::UserRole + 1;

 signals:
  void PinOutAsked();

 private:
  void ShowRowReason(QTreeWidgetItem* item);

 public:
  SlmState* state = nullptr;
  SlmFigure whole;
  SlmFigure spent;
  SlmFigure refused;
  SlmFigure cycle;
  SlmFigure ceiling;
  SlmFigure slope;
  SlmFigure measured;
  QWidget* registerRow = nullptr;
  QLabel* registerName = nullptr;
  QLabel* registerValue = nullptr;
  QWidget* jobRow = nullptr;
  QWidget* cycleRow = nullptr;
  QLabel* title = nullptr;
  QTreeWidget* cheaperTable = nullptr;
  QLabel* infoLine = nullptr;
};
