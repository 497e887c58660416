#include "window/docks/PropertiesRows.h"

#include "window/docks/SidebarTools.h"

#include <QApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTimer>
#include <QTreeWidgetItemIterator>

namespace {

// A row as the next writing of the rows names it again: by the field it edits, else by its
// label under its groups'.
QString RowKeyOf(const QTreeWidgetItem* item) {
  const QString field = item->data(1, PropertyFieldRole).toString();
  if (!field.isEmpty()) return field;
  if (item->data(1, PropertyRadiusRole).toBool()) return QStringLiteral("\nradius");
  QString key = item->text(0);
  for (const QTreeWidgetItem* above = item->parent(); above; above = above->parent())
    key.prepend(above->text(0) + QLatin1Char('\n'));
  return key;
}

// The box a person types in is the focused editor on the rows' viewport.
QLineEdit* OpenBoxOf(QTreeWidget* tree) {
  auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  return box && box->parentWidget() == tree->viewport() ? box : nullptr;
}

}  // namespace

PropertiesRows::PropertiesRows(QWidget* parent) : QTreeWidget(parent) {}

void PropertiesRows::HoldOpenBox() {
  if (taking || held) return;
  QLineEdit* box = OpenBoxOf(this);
  if (!box) return;
  QTreeWidgetItem* row = itemAt(box->geometry().center());
  if (!row) return;
  Held keep;
  keep.row = RowKeyOf(row);
  keep.text = box->text();
  keep.cursor = box->cursorPosition();
  if (box->hasSelectedText()) {
    keep.selectionStart = box->selectionStart();
    keep.selectionLength = int(box->selectedText().size());
  }
  held = keep;
  // Closed here, not taken: the rows going would otherwise be given the half-typed figure.
  closeEditor(box, QAbstractItemDelegate::NoHint);
  // The rows are written in one go; the box opens once they stand.
  QTimer::singleShot(0, this, [this] { OpenHeldBox(); });
}

void PropertiesRows::OpenHeldBox() {
  if (!held) return;
  const Held keep = *held;
  held.reset();
  QTreeWidgetItem* found = nullptr;
  for (QTreeWidgetItemIterator each(this); *each && !found; ++each)
    if (((*each)->flags() & Qt::ItemIsEditable) && RowKeyOf(*each) == keep.row) found = *each;
  if (!found) return;
  setCurrentItem(found, 1);
  editItem(found, 1);
  QLineEdit* box = OpenBoxOf(this);
  if (!box) return;
  box->setText(keep.text);
  if (keep.selectionStart >= 0)
    box->setSelection(keep.selectionStart, keep.selectionLength);
  else
    box->setCursorPosition(keep.cursor);
}

// Only the rows' own writing leaves no row current; a person's click moves it to a row.
void PropertiesRows::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  if (!current.isValid()) HoldOpenBox();
  QTreeWidget::currentChanged(current, previous);
}

void PropertiesRows::rowsAboutToBeRemoved(const QModelIndex& parent, int first, int last) {
  if (QLineEdit* box = OpenBoxOf(this)) {
    // Only rows going that hold the box, or hold the row it is in.
    QModelIndex at = indexAt(box->geometry().center()).siblingAtColumn(0);
    while (at.isValid() && at.parent() != parent) at = at.parent();
    if (at.isValid() && at.row() >= first && at.row() <= last) HoldOpenBox();
  }
  QTreeWidget::rowsAboutToBeRemoved(parent, first, last);
}

void PropertiesRows::reset() {
  HoldOpenBox();
  QTreeWidget::reset();
}

// A figure taken may write the rows at once: the box it came from is done.
void PropertiesRows::commitData(QWidget* editor) {
  taking = true;
  const auto taken = qScopeGuard([this] { taking = false; });
  QTreeWidget::commitData(editor);
}
