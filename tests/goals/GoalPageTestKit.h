#pragma once

// Small builders of goal reads for the plan page's tests, and readers of what the page
// drew.

#include <QLabel>
#include <QMetaType>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include "goals/GoalPage.h"

namespace GoalPageKit {

inline GoalRowRead Row(int n, const QString& id, const QString& state,
                       const QString& does = QStringLiteral("build")) {
  GoalRowRead row;
  row.n = n;
  row.id = id;
  row.state = state;
  row.plannedState = state;
  row.does = does;
  row.argv = {QStringLiteral("cad"), QStringLiteral("build"), id};
  return row;
}

// An approved plan (revision 1 from proposal 1) with a whole log.
inline GoalShowRead Approved(const QList<GoalRowRead>& rows) {
  GoalShowRead read;
  read.id = QStringLiteral("bracket");
  read.intent = QStringLiteral("a bracket that holds 20 kg");
  read.by = QStringLiteral("person");
  read.chainOk = true;
  read.chainEvents = 3;
  read.proposal = 1;
  read.revision = 1;
  read.hasPlan = true;
  read.rows = rows;
  return read;
}

// The said lines that begin with the given word.
inline QStringList SaidOf(const GoalPage& page, const QString& word) {
  QStringList lines;
  for (const QString& line : page.Said())
    if (line.startsWith(word + QLatin1Char('\t'))) lines.append(line);
  return lines;
}

// The reason a reasoned line or control carries.
inline QString TipOf(const GoalPage& page, const QString& name) {
  const QWidget* widget = page.findChild<QWidget*>(name);
  return widget ? widget->toolTip() : QStringLiteral("<no %1>").arg(name);
}

inline QLabel* CellOf(const GoalPage& page, const QString& name) {
  const QWidget* widget = page.findChild<QWidget*>(name);
  return widget ? widget->findChild<QLabel*>() : nullptr;
}

}  // namespace GoalPageKit

Q_DECLARE_METATYPE(GoalShowRead)
Q_DECLARE_METATYPE(GoalOnDisk)
