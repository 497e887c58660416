#include "assist/ModelHand.h"
#include "common/Style.h"
#include "settings/PreferencesWindow.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

namespace {

const QColor kFindLit(0x0e, 0x86, 0xff);

// What a control shows, as a person reads it off the page. A field that hides its text
// reads as its placeholder: what is typed there is the person's alone.
QString ValueOf(const QWidget* widget) {
  if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->currentText();
  if (const auto* check = qobject_cast<const QCheckBox*>(widget))
    return check->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
  if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) return spin->text();
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
    if (ModelHand::HidesText(edit) || edit->text().isEmpty()) return edit->placeholderText();
    return edit->text();
  }
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
  if (const auto* button = qobject_cast<const QPushButton*>(widget))
    return QStringLiteral("[%1]").arg(button->text());
  QStringList parts;
  for (const QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!child->isVisibleTo(widget) || qobject_cast<const QToolButton*>(child)) continue;
    const QString value = ValueOf(child);
    if (!value.isEmpty()) parts << value;
  }
  return parts.join(QStringLiteral("  "));
}

}  // namespace

void PreferencesWindow::FindEverywhere(const QString& text) {
  const QString needle = text.trimmed();
  const QString litSheet = Style::Ink(kFindLit, false);
  int first = -1;
  for (int index = 0; index < pageStack->count() && index < pageList->count(); ++index) {
    QWidget* area = pageStack->widget(index);
    bool found = needle.isEmpty();
    for (QLabel* label : area->findChildren<QLabel*>()) {
      const bool lit = !needle.isEmpty() && label->text().contains(needle, Qt::CaseInsensitive);
      found = found || lit;
      // Only a label the search colours needs its look kept, and that look is read
      // back only when the colour goes: asking for a property by name walks every
      // property of the label's classes, too slow for each label at each keystroke.
      // A style sheet set again costs the label a fresh polish, so one it wears stays.
      const QString now = label->styleSheet();
      if (lit) {
        if (now == litSheet) continue;
        if (!label->property("prefLit").isValid()) label->setProperty("prefLit", now);
        label->setStyleSheet(litSheet);
      } else if (now == litSheet) {
        const QVariant kept = label->property("prefLit");
        if (kept.isValid()) label->setStyleSheet(kept.toString());
      }
    }
    if (!needle.isEmpty() && !found) {
      for (const QWidget* widget : area->findChildren<QWidget*>()) {
        // Most widgets carry no mark at all; asking for a property by name first walks
        // every property of the widget's classes, so those are passed over at once.
        if (!widget->dynamicPropertyNames().contains(QByteArrayLiteral("prefLabel"))) continue;
        if (widget->property("prefLabel").toString().contains(needle, Qt::CaseInsensitive)) {
          found = true;
          break;
        }
      }
      if (pageList->item(index)->text().contains(needle, Qt::CaseInsensitive)) found = true;
    }
    pageList->item(index)->setHidden(!found);
    if (found && first < 0) first = index;
  }
  if (!needle.isEmpty() && first >= 0) pageList->setCurrentRow(first);
}

QStringList PreferencesWindow::PagesFound() const {
  QStringList titles;
  for (int row = 0; row < pageList->count(); ++row)
    if (!pageList->item(row)->isHidden()) titles << pageList->item(row)->text();
  return titles;
}

QString PreferencesWindow::PageShown() const {
  return pageStack ? PageIds().value(pageStack->currentIndex()) : QString();
}

QString PreferencesWindow::PageSaid() const {
  auto* area = pageStack ? qobject_cast<QScrollArea*>(pageStack->currentWidget()) : nullptr;
  QWidget* page = area ? area->widget() : nullptr;
  if (!page) return QString();
  QStringList lines{QStringLiteral("page  %1").arg(PageShown())};
  for (const QLabel* label : page->findChildren<QLabel*>())
    if (label->property("prefStatus").toBool()) lines << QStringLiteral("status  %1").arg(label->text());
  for (const QFormLayout* form : page->findChildren<QFormLayout*>()) {
    for (int row = 0; row < form->rowCount(); ++row) {
      const QLayoutItem* spanning = form->itemAt(row, QFormLayout::SpanningRole);
      const QLayoutItem* name = form->itemAt(row, QFormLayout::LabelRole);
      const QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
      if (spanning) {
        const auto* line = qobject_cast<const QLabel*>(spanning->widget());
        if (!line || !line->isVisibleTo(page) || line->text().isEmpty()) continue;
        lines << (line->property("prefReason").toBool() ? QStringLiteral("  | %1") : QStringLiteral("  note  %1"))
                     .arg(line->text());
        continue;
      }
      const auto* label = name ? qobject_cast<const QLabel*>(name->widget()) : nullptr;
      const QWidget* control = field ? field->widget() : nullptr;
      if (!label || !control) continue;
      lines << QStringLiteral("%1  %2%3").arg(label->text(), ValueOf(control).replace(QLatin1Char('\n'), QStringLiteral("; ")),
                                               control->isEnabled() ? QString() : QStringLiteral("  (greyed)"));
    }
  }
  for (const QPushButton* button : page->findChildren<QPushButton*>())
    if (button->text() == QLatin1String("Reset to Defaults"))
      lines << QStringLiteral("button  Reset to Defaults%1").arg(button->isEnabled() ? QString() : QStringLiteral("  (greyed)"));
  return lines.join(QLatin1Char('\n'));
}

QWidget* PreferencesWindow::Control(const QString& id) const {
  for (QWidget* widget : findChildren<QWidget*>())
    if (widget->property("handId").toString() == id || widget->property("handIdAlso").toString() == id) return widget;
  return nullptr;
}
