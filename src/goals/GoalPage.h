#pragma once

// The plan page: one goal of the open project, as the engine accounts for it. This is
// the page's core the plan dock stands on: what it holds, what it says when there is
// nothing to show, and the word the folded dock paints. Its chooser, rows, doors and
// engine actions are built by the page's own family.

#include <QStringList>
#include <QWidget>

#include "goals/GoalRecord.h"
#include "sheets/SheetRows.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;

class GoalPage : public QWidget {
  Q_OBJECT

 public:
  explicit GoalPage(QWidget* parent);

  // Shows a given read without asking the engine.
  void ShowRead(const GoalShowRead& read);
  // Shows that there is nothing, and why; a state past the four read states (4) is
  // "no goal to ask about", which has no sheet row of its own.
  void ShowNothing(const QString& why, int state);

  // "Plan  <done> / <rows>" while a read with a plan is held, else "Plan  none".
  QString StripWord() const;
  bool HasPlan() const { return haveShow && show.hasPlan; }
  QString InfoLine() const;
  const QStringList& Said() const { return saidLines; }

  static QString WhyNoPlan();

  void Redraw();

  static QLabel* Line(QWidget* body, QVBoxLayout* layout, QStringList& said, QLabel* info,
                      const QString& word, const QString& text, const QColor& colour, const QString& name,
                      const QString& why, int indent);

 signals:
  // What the page shows changed.
  void Changed();

 private:
  GoalShowRead show;
  bool haveShow = false;
  QString nothingWhy;
  int nothingState = 4;

  QScrollArea* scroll = nullptr;
  QWidget* rowsWidget = nullptr;
  QVBoxLayout* rowsLayout = nullptr;
  QLabel* info = nullptr;
  QStringList saidLines;
};
