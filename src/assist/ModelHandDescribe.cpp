// Describing one control for the hand, the rows of item views, and the registry of
// surfaces with named points.

#include "assist/ModelHand.h"

#include <QAbstractItemView>
#include <QWidget>

QJsonObject ModelHand::Describe(const Found& found) {
  return QJsonObject{{QStringLiteral("id"), found.id}, {QStringLiteral("where"), found.where}};
}

QJsonArray ModelHand::RowsOf(QAbstractItemView*, int) { return {}; }

QModelIndex ModelHand::RowNamed(QAbstractItemView*, const QString&, int, int) { return {}; }

QString ModelHand::NoSuchRow(QAbstractItemView* view) {
  QStringList rows;
  for (const QJsonValue& row : RowsOf(view, 20)) rows << row.toString();
  return QStringLiteral("needs  a row, one of: %1").arg(rows.join(QStringLiteral(", ")));
}

QHash<const QWidget*, HandPointer>& ModelHand::Pointers() {
  static QHash<const QWidget*, HandPointer> registry;
  return registry;
}

void HandPointerOn(QWidget* widget, const HandPointer& pointer) {
  if (!widget) return;
  ModelHand::Pointers().insert(widget, pointer);
}
