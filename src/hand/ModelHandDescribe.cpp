// Describing one control for the hand (what it is, what it shows, if a person could use
// it now), the rows of lists and trees, and the registry of drawing widgets whose points
// the hand may name.

#include "common/ModelHand.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTreeWidget>

#include <functional>

namespace {

// A menu entry counts as shown while the window that holds its menu is; an entry of a
// closed context menu counts as shown while the widget owning the menu is.
bool HandDescribeActionShown(const QAction* action) {
  // An action added to no menu or widget has no place on screen, so it is out before its parents
  // are looked at.
  if (!action->isVisible() || action->associatedObjects().isEmpty()) return false;
  // Climbs the action's owners, not the menus it was added to. The first owner that is not a menu
  // decides, and an owner that is no widget at all counts as shown.
  for (QObject* up = action->parent(); up; up = up->parent()) {
    auto* widget = qobject_cast<QWidget*>(up);
    if (!widget) return true;
    if (auto* menu = qobject_cast<QMenu*>(widget)) {
      // A menu can hang on a bar as its child or only through its menu action, so both ties are
      // checked. An entry on the bar's menu counts as shown even while that menu is closed.
      bool onBar = qobject_cast<QMenuBar*>(menu->parentWidget()) != nullptr;
      for (QObject* holder : menu->menuAction()->associatedObjects()) onBar = onBar || qobject_cast<QMenuBar*>(holder);
      if (menu->isVisible() || onBar) return true;
      // A closed menu off the bar settles nothing, so the climb goes on: a submenu's entry reaches
      // the menu above it, a context menu's entry the widget that owns it.
      continue;
    }
    if (qobject_cast<QMenuBar*>(widget)) return true;
    return widget->isVisible();
  }
  return true;
}

// The widget's own "handWhy" wins over tooltips. After that the nearest tooltip on the way up is
// taken, so a tooltip on a group box can answer for a button inside it.
QString HandDescribeWidgetReason(const QWidget* widget) {
  const QString why = widget->property("handWhy").toString();
  if (!why.isEmpty()) return why;
  for (const QWidget* up = widget; up; up = up->parentWidget()) {
    if (!up->toolTip().isEmpty()) return up->toolTip();
    // Tested after the tooltip, so the window's own tooltip still counts but that of a parent
    // window behind it does not.
    if (up->isWindow()) break;
  }
  return QString();
}

bool HandDescribeSecret(const QLineEdit* edit) { return ModelHand::HidesText(edit); }

// Adds to the description Describe began. The branches cover the same widget kinds as IsField, so
// a kind added there needs a branch here or it comes out with no label or value.
void HandDescribeField(QWidget* widget, QJsonObject& d) {
  d.insert(QStringLiteral("kind"), QStringLiteral("field"));
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    d.insert(QStringLiteral("label"), edit->placeholderText().isEmpty() ? edit->objectName() : edit->placeholderText());
    // For hidden text the "value" key is absent, not empty, so a reader can tell it from an empty
    // field.
    if (!HandDescribeSecret(edit)) d.insert(QStringLiteral("value"), edit->text());
    d.insert(QStringLiteral("press"), QStringLiteral("Return, after \"text\" if one is given"));
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    d.insert(QStringLiteral("label"), combo->objectName());
    d.insert(QStringLiteral("value"), combo->currentText());
    QJsonArray items;
    QJsonArray greyed;
    for (int i = 0; i < combo->count(); ++i) {
      items.append(combo->itemText(i));
      // The index uses the combo's own model column and root, so the flags belong to the same
      // entry that itemText names.
      const QModelIndex index = combo->model()->index(i, combo->modelColumn(), combo->rootModelIndex());
      if (combo->model()->flags(index) & Qt::ItemIsEnabled) continue;
      // A greyed entry is listed in "items" as well; its reason is its tooltip and may be empty.
      greyed.append(QJsonObject{{QStringLiteral("item"), combo->itemText(i)},
                                {QStringLiteral("why"), combo->itemData(i, Qt::ToolTipRole).toString()}});
    }
    d.insert(QStringLiteral("items"), items);
    if (!greyed.isEmpty()) d.insert(QStringLiteral("greyedItems"), greyed);
  } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget)) {
    d.insert(QStringLiteral("label"), spin->objectName());
    d.insert(QStringLiteral("value"), spin->text());
    // Only these two kinds have numeric limits to read; another spin box, such as a date field,
    // gives its text alone.
    if (auto* real = qobject_cast<QDoubleSpinBox*>(spin)) {
      d.insert(QStringLiteral("from"), real->minimum());
      d.insert(QStringLiteral("to"), real->maximum());
    } else if (auto* whole = qobject_cast<QSpinBox*>(spin)) {
      d.insert(QStringLiteral("from"), whole->minimum());
      d.insert(QStringLiteral("to"), whole->maximum());
    }
  } else if (auto* slider = qobject_cast<QAbstractSlider*>(widget)) {
    d.insert(QStringLiteral("label"), slider->objectName());
    d.insert(QStringLiteral("value"), slider->value());
    d.insert(QStringLiteral("from"), slider->minimum());
    d.insert(QStringLiteral("to"), slider->maximum());
  } else if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) {
    d.insert(QStringLiteral("label"), text->objectName());
    d.insert(QStringLiteral("value"), text->toPlainText().left(400));
  }
}

// Children hang under column 0 of their parent, so each parent is looked up there and only the
// item itself uses the asked column. The second child of the first top-level item, in column 2,
// becomes index(1, 2, index(0, 0)).
QModelIndex HandDescribeTreeIndex(QTreeWidget* tree, QTreeWidgetItem* item, int column) {
  QTreeWidgetItem* parent = item->parent();
  if (!parent) return tree->model()->index(tree->indexOfTopLevelItem(item), column);
  return tree->model()->index(parent->indexOfChild(item), column, HandDescribeTreeIndex(tree, parent, 0));
}

}  // namespace

QJsonObject ModelHand::Describe(const Found& found) {
  QJsonObject d{{QStringLiteral("id"), found.id}, {QStringLiteral("where"), found.where}};
  QObject* object = found.what;
  // With the control gone only "id" and "where" come back, with no "shown" or "enabled", so
  // callers must pick their own defaults.
  if (!object) return d;
  QString reason;
  bool enabled = true;
  bool shown = true;
  if (auto* action = qobject_cast<QAction*>(object)) {
    shown = HandDescribeActionShown(action);
    enabled = action->isEnabled();
    d.insert(QStringLiteral("kind"), QStringLiteral("menu item"));
    d.insert(QStringLiteral("label"), ActionLabel(action));
    d.insert(QStringLiteral("shown"), shown);
    if (action->isCheckable()) d.insert(QStringLiteral("checked"), action->isChecked());
    if (!action->shortcuts().isEmpty()) {
      const QString keys = action->shortcuts().first().toString(QKeySequence::NativeText);
      if (!keys.isEmpty()) d.insert(QStringLiteral("keys"), keys);
    }
    // The toolkit's default tooltip is the entry's own label, which gives no reason.
    if (!action->statusTip().isEmpty())
      reason = action->statusTip();
    else if (action->toolTip() != QtDefaultTip(action->text()))
      reason = action->toolTip();
  } else if (auto* widget = qobject_cast<QWidget*>(object)) {
    shown = widget->isVisible();
    enabled = widget->isEnabled();
    reason = HandDescribeWidgetReason(widget);
    d.insert(QStringLiteral("shown"), shown);
    // The order of these tests matters: a button, a view or a field that is also registered in
    // Pointers() is described as what it is, not as a surface.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      d.insert(QStringLiteral("kind"), QStringLiteral("button"));
      d.insert(QStringLiteral("label"), Plain(button->text().isEmpty() ? button->objectName() : button->text()));
      if (button->isCheckable()) d.insert(QStringLiteral("checked"), button->isChecked());
    } else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
      d.insert(QStringLiteral("kind"), QStringLiteral("rows"));
      d.insert(QStringLiteral("label"), view->objectName());
      d.insert(QStringLiteral("rows"), RowsOf(view, 40));
      d.insert(QStringLiteral("press"), QStringLiteral("a double click on the row named by \"row\""));
    } else if (IsField(widget)) {
      HandDescribeField(widget, d);
    } else if (Pointers().contains(widget)) {
      // Safe to index only because contains() came first: on a missing key the brackets would
      // insert an empty entry.
      const HandPointer& pointer = Pointers()[widget];
      QJsonArray spaces{QStringLiteral("at")};
      for (const QString& name : pointer.names) spaces.append(name);
      d.insert(QStringLiteral("kind"), QStringLiteral("surface"));
      d.insert(QStringLiteral("label"), widget->objectName());
      d.insert(QStringLiteral("spaces"), spaces);
      d.insert(QStringLiteral("size"), QJsonArray{widget->width(), widget->height()});
    } else {
      d.insert(QStringLiteral("kind"), QStringLiteral("widget"));
      d.insert(QStringLiteral("label"), widget->objectName());
    }
  } else {
    d.insert(QStringLiteral("enabled"), true);
    return d;
  }
  d.insert(QStringLiteral("enabled"), enabled);
  if (!enabled) {
    // A reason is given only for a disabled control. One that is shown always gets some text,
    // which Pick passes on as its refusal; a hidden one without a reason gets none.
    if (!reason.isEmpty())
      d.insert(QStringLiteral("why"), reason);
    else if (shown)
      d.insert(QStringLiteral("why"), QStringLiteral("greyed, and it carries no reason"));
  }
  return d;
}

// Lists a tree parent first, then its children, by column 0 and including folded branches. A view
// that is neither of the two widget kinds yields an empty array.
QJsonArray ModelHand::RowsOf(QAbstractItemView* view, int limit) {
  QJsonArray rows;
  if (auto* tree = qobject_cast<QTreeWidget*>(view)) {
    const std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
      // Checked on entry to each call, so once the limit is reached the rest of the walk adds
      // nothing.
      if (rows.size() >= limit) return;
      rows.append(item->text(0));
      for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i) walk(tree->topLevelItem(i));
  } else if (auto* list = qobject_cast<QListWidget*>(view)) {
    for (int i = 0; i < list->count() && rows.size() < limit; ++i) rows.append(list->item(i)->text());
  }
  return rows;
}

// Counts equal texts from zero in the order RowsOf lists them: with rows A, B, A, text A and nth 1
// give the third row. Too few matches give an invalid index.
QModelIndex ModelHand::RowNamed(QAbstractItemView* view, const QString& text, int nth, int column) {
  if (auto* tree = qobject_cast<QTreeWidget*>(view)) {
    QList<QTreeWidgetItem*> named;
    const std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
      if (item->text(0) == text) named.append(item);
      for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i) walk(tree->topLevelItem(i));
    if (nth < 0 || nth >= named.size()) return QModelIndex();
    QTreeWidgetItem* item = named.at(nth);
    // Looking up a row changes the tree: folded ancestors are opened so that the row can be on
    // screen.
    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) up->setExpanded(true);
    return HandDescribeTreeIndex(tree, item, column);
  }
  if (auto* list = qobject_cast<QListWidget*>(view)) {
    QList<int> named;
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->text() == text) named.append(i);
    if (nth < 0 || nth >= named.size()) return QModelIndex();
    return list->model()->index(named.at(nth), column);
  }
  return QModelIndex();
}

QString ModelHand::NoSuchRow(QAbstractItemView* view) {
  QStringList rows;
  // Only the first 20 rows are named, so in a longer list the wanted row may exist and not appear
  // here.
  for (const QJsonValue& row : RowsOf(view, 20)) rows << row.toString();
  return QStringLiteral("needs  a row, one of: %1").arg(rows.join(QStringLiteral(", ")));
}

// One registry for the whole program, returned by reference so that callers can change it.
QHash<const QWidget*, HandPointer>& ModelHand::Pointers() {
  static QHash<const QWidget*, HandPointer> registry;
  return registry;
}

void HandPointerOn(QWidget* widget, const HandPointer& pointer) {
  if (!widget) return;
  QHash<const QWidget*, HandPointer>& registry = ModelHand::Pointers();
  if (!registry.contains(widget)) {
    // The address serves only as a key and is not followed, as the widget is already being torn
    // down when destroyed fires. Were the entry left behind, a later widget at the same address
    // would pass for a surface.
    const QWidget* key = widget;
    QObject::connect(widget, &QObject::destroyed, [key] { ModelHand::Pointers().remove(key); });
  }
  // Registering a widget again replaces its entry, while the cleanup above is connected only the
  // first time.
  registry.insert(widget, pointer);
}
