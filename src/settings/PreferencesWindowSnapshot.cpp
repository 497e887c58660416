#include "common/ModelHand.h"
#include "settings/PreferencesWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>

#include <cmath>

namespace {

// The value a control shows, by the first kind it is; none for any other kind. A field
// that hides its text is not recorded: Cancel never types a key back, and no copy of
// it is kept.
QVariant SnapshotValueOf(const QWidget* widget) {
  if (const auto* check = qobject_cast<const QCheckBox*>(widget)) return check->isChecked();
  if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->currentIndex();
  if (const auto* spin = qobject_cast<const QSpinBox*>(widget)) return spin->value();
  if (const auto* spin = qobject_cast<const QDoubleSpinBox*>(widget)) return spin->value();
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
    if (ModelHand::HidesText(edit)) return QVariant();
    return edit->text();
  }
  return QVariant();
}

}  // namespace

void PreferencesWindow::TakeSnapshot() {
  valueSnapshot.clear();
  for (const QWidget* widget : findChildren<QWidget*>()) {
    const QString id = widget->property("handId").toString();
    if (id.isEmpty()) continue;
    const QVariant value = SnapshotValueOf(widget);
    if (value.isValid()) valueSnapshot.insert(id, value);
  }
  shortcutSnapshot.clear();
  if (const KeyRowSource& rows = PreferencesKeyRows())
    for (const KeyRow& row : rows()) shortcutSnapshot.insert(row.id, row.keys);
}

void PreferencesWindow::RestoreSnapshot() {
  // Each control is set through its own handler, as a person's change would be; one
  // already showing its recorded value is left alone.
  for (auto it = valueSnapshot.cbegin(); it != valueSnapshot.cend(); ++it) {
    QWidget* control = Control(it.key());
    if (!control) continue;
    const QVariant& value = it.value();
    if (auto* check = qobject_cast<QCheckBox*>(control)) {
      if (check->isChecked() != value.toBool()) check->setChecked(value.toBool());
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
      if (combo->currentIndex() != value.toInt()) combo->setCurrentIndex(value.toInt());
    } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
      if (spin->value() != value.toInt()) spin->setValue(value.toInt());
    } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(control)) {
      const double recorded = value.toDouble();
      if (spin->value() != recorded || std::isnan(spin->value()) || std::isnan(recorded)) spin->setValue(recorded);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
      if (ModelHand::HidesText(edit) || edit->text() == value.toString()) continue;
      edit->setText(value.toString());
      // Page fields store what they hold when editing finishes.
      emit edit->editingFinished();
    }
  }

  const KeyRowSource& rows = PreferencesKeyRows();
  const KeySetter& setter = PreferencesKeySetter();
  if (!rows || !setter) return;
  QStringList changed;
  for (const KeyRow& row : rows()) {
    const auto recorded = shortcutSnapshot.constFind(row.id);
    if (recorded != shortcutSnapshot.cend() && *recorded != row.keys && !changed.contains(row.id)) changed << row.id;
  }
  // Every changed shortcut is cleared before any is set, so that shortcuts swapped
  // between commands all come back; the setter's answers are not shown.
  for (const QString& id : changed) setter(id, QKeySequence());
  for (const QString& id : changed) setter(id, shortcutSnapshot.value(id));
  if (!changed.isEmpty()) Rebuild(QStringLiteral("keyboard"));
}
