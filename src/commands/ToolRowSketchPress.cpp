// Pressing the tool row's New Body and On Face entries by name, and reading its
// Sketch menu, for whoever drives the window by name.

#include "commands/ToolRow.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

bool ToolRow::PressBody(const QString& kind, bool byNumbers, QString& why) {
  const QString lower = kind.toLower();
  for (const BodyMenuItem& item : bodyItems) {
    if (item.kind != lower) continue;
    QAction* entry = byNumbers ? item.byNumbers : item.place;
    if (!entry) break;
    if (!entry->isEnabled()) {
      why = entry->toolTip();
      return false;
    }
    entry->trigger();
    return true;
  }
  why = QStringLiteral("the New Body list has no %1 in it").arg(kind);
  return false;
}

bool ToolRow::PressSketchFace(QString& why) {
  if (!sketchOnFace) {
    why = QStringLiteral("this row has no On Face entry");
    return false;
  }
  if (!sketchOnFace->isEnabled()) {
    why = sketchOnFace->toolTip();
    return false;
  }
  sketchOnFace->trigger();
  return true;
}

QStringList ToolRow::SketchMenuSaid() const {
  const ToolRowButton* entry = Find(QStringLiteral("Sketch"));
  if (!entry || !entry->button || !entry->button->menu()) return {};
  QStringList lines;
  for (QAction* action : entry->button->menu()->actions()) {
    if (action->isSeparator() || action->property("reasonRow").toBool()) continue;
    const bool able = action->isEnabled();
    lines << QStringLiteral("%1\t%2\t%3")
                 .arg(able ? QStringLiteral("able to act") : QStringLiteral("greyed"), action->text(),
                      able ? QString() : action->toolTip());
  }
  return lines;
}
