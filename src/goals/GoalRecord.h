#pragma once

// The engine's account of one goal and of its planned rows, as the plan page holds
// them. Only the members the page and its dock use so far are here; the readers that
// fill them from the engine's answers join this file with the page's own family.

#include <QList>
#include <QString>

struct GoalRowRead {
  int n = 0;      // the row's place in the planned rows, counted from 1
  QString id;     // rows, check results and rankings are matched by it
  QString state;  // the row's own state, replaced by the run's when a run matches
};

struct GoalShowRead {
  QString id;
  QList<GoalRowRead> rows;
  bool hasPlan = false;  // the engine's "planned" member was a non-empty object
};
