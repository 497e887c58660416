// The tool row's New Body and On Face entries: noting whether each can act, pressing
// them by name for whoever drives the window by name, and reading the Sketch menu.

#include "commands/ToolRow.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

QString ToolRow::TipSet(const QAction* entry) {
  if (!entry) return QString();
  // A menu entry without a tooltip answers with its text, less its "&" marks and "...".
  QString text = entry->text();
  text.remove(QStringLiteral("..."));
  text.remove(QLatin1Char('&'));
  const QString tip = entry->toolTip();
  return tip == text.trimmed() ? QString() : tip;
}

bool ToolRow::PressBody(const QString& kind, bool byNumbers, QString& why) {
  const QString lower = kind.toLower();
  for (const BodyMenuItem& item : bodyItems) {
    if (item.kind != lower) continue;
    QAction* entry = byNumbers ? item.byNumbers : item.place;
    if (!entry) break;
    if (!entry->isEnabled()) {
      why = TipSet(entry);
      return false;
    }
    entry->trigger();
    return true;
  }
  why = QStringLiteral("the New Body list has no %1 in it").arg(kind);
  return false;
}

void ToolRow::NoteBody(const QString& kind, bool ready, const QString& why) {
  const QString lower = kind.toLower();
  for (const BodyMenuItem& item : std::as_const(bodyItems)) {
    if (item.kind != lower || !item.place) continue;
    const QString tip = ready ? QString() : why;
    item.place->setEnabled(ready);
    item.place->setToolTip(tip);
    item.place->setStatusTip(tip);
    return;
  }
}

void ToolRow::NoteSketchFace(bool ready, const QString& why) {
  if (!sketchOnFace) return;
  sketchOnFace->setEnabled(ready);
  sketchOnFace->setToolTip(ready ? QString() : why);
  if (sketchOnFaceWhy) {
    sketchOnFaceWhy->setText(why);
    // The row under the entry only carries a reason: without one it would be a blank
    // greyed line.
    sketchOnFaceWhy->setVisible(!ready && !why.isEmpty());
  }
  Note(QStringLiteral("Sketch on Face"), ready, why);
}

bool ToolRow::CanSketchFace(QString& why) const {
  if (!sketchOnFace) {
    why = QStringLiteral("this row has no On Face entry");
    return false;
  }
  const bool able = sketchOnFace->isEnabled();
  why = able ? QString() : TipSet(sketchOnFace);
  return able;
}

bool ToolRow::PressSketchFace(QString& why) {
  if (!sketchOnFace) {
    why = QStringLiteral("this row has no On Face entry");
    return false;
  }
  if (!sketchOnFace->isEnabled()) {
    why = TipSet(sketchOnFace);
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
                      able ? QString() : TipSet(action));
  }
  return lines;
}
