#include "window/docks/PropertiesRows.h"

#include "window/docks/PropertyValueRoom.h"
#include "window/docks/SidebarTools.h"

#include "common/FootRowWhole.h"

#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cmath>
#include <utility>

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

// The width a box in a value's place needs to show its value whole: a dropdown its
// frame and arrow beside its current text, anything else its least.
int BoxNeed(const QWidget* widget) {
  const auto* box = qobject_cast<const QComboBox*>(widget);
  if (!box || box->width() <= 0) return widget->minimumSizeHint().width();
  QStyleOptionComboBox option;
  option.initFrom(box);
  option.rect = box->rect();
  option.editable = box->isEditable();
  const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
  const int text = int(std::ceil(QFontMetricsF(box->font()).horizontalAdvance(box->currentText()))) + 1;
  return box->width() - field.width() + text;
}

}  // namespace

PropertiesRows::PropertiesRows(QWidget* parent) : QTreeWidget(parent) {
  connect(model(), &QAbstractItemModel::rowsInserted, this, [this] { RowsChanged(); });
  connect(model(), &QAbstractItemModel::modelReset, this, [this] { RowsChanged(); });
  connect(model(), &QAbstractItemModel::dataChanged, this, [this] { RowsChanged(); });
  connect(this, &QTreeWidget::itemExpanded, this, [this] { RowsChanged(); });
  connect(header(), &QHeaderView::sectionResized, this, [this](int section) {
    if (section == 0 && QApplication::mouseButtons() != Qt::NoButton && header()->underMouse()) personSized = true;
  });
  KeepFootRowWhole(this);
}

// The tree's own destructor clears its model, which signals rows changed to a tree that
// is no longer this class.
PropertiesRows::~PropertiesRows() { disconnect(model(), nullptr, this, nullptr); }

void PropertiesRows::resizeEvent(QResizeEvent* event) {
  QTreeWidget::resizeEvent(event);
  ScheduleFitLabels();
}

void PropertiesRows::RowsChanged() {
  rowsChanged = true;
  ScheduleFitLabels();
}

void PropertiesRows::ScheduleFitLabels() {
  if (fitPending || personSized) return;
  fitPending = true;
  QTimer::singleShot(0, this, [this] {
    fitPending = false;
    FitLabels();
  });
}

// "Geometry check" broke at its space in the column's first width while the values beside
// it had room to spare. The column holds its widest label on one line, never narrower than
// it starts, and leaves the values the room of their widest word or box, the side column
// widened for both where the window can spare it; a value's box that still lacks room
// narrows it again (PropertyValueRoom).
std::pair<int, int> PropertiesRows::LabelsAndValues() const {
  // The room the delegate leaves around a label and a value.
  constexpr int kLabelMargin = 28;
  constexpr int kValueMargin = 28 + 12;
  static const QRegularExpression spaces(QStringLiteral("\\s+"));
  const QFontMetrics metrics = fontMetrics();
  int labels = 0;
  int values = 0;
  for (QTreeWidgetItemIterator each(const_cast<PropertiesRows*>(this), QTreeWidgetItemIterator::NotHidden); *each;
       ++each) {
    const QTreeWidgetItem* item = *each;
    bool folded = false;
    int depth = 0;
    for (const QTreeWidgetItem* above = item->parent(); above; above = above->parent(), ++depth)
      folded = folded || !above->isExpanded();
    if (folded || item->isFirstColumnSpanned() || item->data(0, PropertyHeadingRole).toBool()) continue;
    QString label = item->text(0);
    const QString unit = SidebarTools::UnitOfName(label);
    if (!unit.isEmpty()) label.chop(unit.size() + 2);
    labels = std::max(labels, metrics.horizontalAdvance(label) + kLabelMargin + depth * indentation());
    for (const QString& word : item->text(1).split(spaces, Qt::SkipEmptyParts))
      values = std::max(values, metrics.horizontalAdvance(word) + kValueMargin);
    if (const QWidget* box = itemWidget(const_cast<QTreeWidgetItem*>(item), 1))
      values = std::max(values, BoxNeed(box) + 4);
  }
  return {labels, values};
}

int PropertiesRows::SpareBesideLabels() const {
  if (personSized || !isVisible()) return 0;
  const auto [labels, values] = LabelsAndValues();
  return viewport()->width() - values - labels;
}

void PropertiesRows::FitLabels() {
  if (personSized || !isVisible()) return;
  constexpr int kFirstWidth = 128;
  const auto [labels, values] = LabelsAndValues();
  // Labels whole and values whole need more than the column has: the side column widens,
  // where the window's centre has the width to spare, rather than break the labels; the
  // rows fit again as it widens.
  if (labels > viewport()->width() - values) PropertyValueRoom::WidenDock(this, labels - (viewport()->width() - values));
  const int fitted = std::max(kFirstWidth, std::min(labels, viewport()->width() - values));
  // Narrower again for shorter labels only from the width it gave: narrower than that, a
  // value's box took the room.
  const int now = columnWidth(0);
  // Resized only, the rows as they were: a box's narrowing holds.
  const bool written = std::exchange(rowsChanged, false);
  if (now < fittedTo && !written) return;
  if (fitted > now || (now == fittedTo && fitted != now)) {
    setColumnWidth(0, fitted);
    // A label that wrapped reads on one line now: its row is measured again.
    scheduleDelayedItemsLayout();
  }
  fittedTo = fitted;
}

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

