/*
 * Searches the text of every preferences page and gives a plain text readout of the page on show.
 * Each page is walked once into a record of its labels, and an event filter marks that record
 * stale when widgets or row labels change, so the next search walks only those pages again. A
 * search colours the labels that match, hides the list entries of pages without a match and moves
 * to the first page with one. Page list, page stack and records share one index, so they must stay
 * in the same order.
 */
#include "common/Style.h"
#include "common/ModelHand.h"
#include "settings/PreferencesWindow.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QChildEvent>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

namespace {

// Turned into a style sheet by Style::Ink; that exact sheet text is also how the search recognises
// a label it has coloured.
const QColor kFindLit(0x0e, 0x86, 0xff);

// What a control shows, as a person reads it off the page. A field that hides its text
// reads as its placeholder: what is typed there is the person's alone.
QString ValueOf(const QWidget* widget) {
  if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->currentText();
  if (const auto* check = qobject_cast<const QCheckBox*>(widget))
    return check->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
  // The text of a spin box includes its prefix and suffix, so an interval of 10 reads "Every 10
  // min" and not "10".
  if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) return spin->text();
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
    // An empty field also reads as its placeholder, since that is what the page shows in it.
    if (ModelHand::HidesText(edit) || edit->text().isEmpty()) return edit->placeholderText();
    return edit->text();
  }
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
  if (const auto* button = qobject_cast<const QPushButton*>(widget))
    return QStringLiteral("[%1]").arg(button->text());
  // Anything else is taken as a container and read through its children. The project folder row,
  // for example, reads "~/Parts  [Browse...]".
  QStringList parts;
  for (const QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // Visibility is asked relative to the container, so a page that is not on show reads the same
    // as one that is, while a part hidden on purpose is left out.
    if (!child->isVisibleTo(widget) || qobject_cast<const QToolButton*>(child)) continue;
    const QString value = ValueOf(child);
    if (!value.isEmpty()) parts << value;
  }
  return parts.join(QStringLiteral("  "));
}

}  // namespace

// Rebuilds the record of one page from its widgets. It stores pointers to the labels and not their
// texts, so a text changed later is found without a new walk; the pointers turn null when a label
// is deleted.
void PreferencesWindow::GatherSearch(int index, const QString& litSheet) {
  // The reference below is taken only after this, because growing the list may move its entries.
  if (searchPages.size() <= index) searchPages.resize(index + 1);
  SearchPage& page = searchPages[index];
  // The looks kept before the page changed stay kept: a label still coloured gets its
  // own look back, not the colour it wears now.
  QHash<const QLabel*, QString> kept;
  for (const SearchLabel& each : std::as_const(page.labels))
    if (each.label && each.keeping) kept.insert(each.label.data(), each.kept);
  page = SearchPage();
  QWidget* area = pageStack->widget(index);
  page.area = area;
  page.stale = false;
  if (!area) return;
  // Installing the same filter again only moves it to the front, so a page walked many times still
  // reports each event once.
  area->installEventFilter(this);
  // Each form row's name with what the row says beside and under it.
  QHash<const QLabel*, QPair<QString, QList<QPointer<QLabel>>>> rows;
  for (const QFormLayout* form : area->findChildren<QFormLayout*>()) {
    // Carried from row to row: a line that spans the form belongs to the last named row above it.
    // A spanning line before the first named row has no owner and is skipped here.
    const QLabel* name = nullptr;
    for (int row = 0; row < form->rowCount(); ++row) {
      if (const QLayoutItem* spanning = form->itemAt(row, QFormLayout::SpanningRole)) {
        if (auto* note = qobject_cast<QLabel*>(spanning->widget()); note && name) rows[name].second << note;
        continue;
      }
      const QLayoutItem* nameItem = form->itemAt(row, QFormLayout::LabelRole);
      const QLayoutItem* fieldItem = form->itemAt(row, QFormLayout::FieldRole);
      name = nameItem ? qobject_cast<const QLabel*>(nameItem->widget()) : nullptr;
      QWidget* field = fieldItem ? fieldItem->widget() : nullptr;
      if (!name || !field) continue;
      rows[name].first = field->property("prefLabel").toString();
      // The field may itself be a label, as in the Buttons row of the Navigation page, and
      // findChildren does not return the widget it is called on.
      if (auto* said = qobject_cast<QLabel*>(field)) rows[name].second << said;
      for (QLabel* said : field->findChildren<QLabel*>()) rows[name].second << said;
    }
  }
  for (QWidget* widget : area->findChildren<QWidget*>()) {
    // Each widget needs the filter, not just the page, because Qt reports an added child to its
    // direct parent and a changed property to the widget that carries it.
    widget->installEventFilter(this);
    const QList<QByteArray> marks = widget->dynamicPropertyNames();
    if (marks.contains(QByteArrayLiteral("prefLabel"))) page.rowLabels << widget->property("prefLabel").toString();
    auto* label = qobject_cast<QLabel*>(widget);
    if (!label) continue;
    SearchLabel entry;
    entry.label = label;
    const auto found = kept.constFind(label);
    // The look carried over from the last record comes first. The "prefLit" property is the
    // fallback for a label that record did not know; it stays on the label when the record is
    // replaced.
    if (found != kept.constEnd()) {
      entry.kept = found.value();
      entry.keeping = true;
    } else if (marks.contains(QByteArrayLiteral("prefLit"))) {
      entry.kept = label->property("prefLit").toString();
      entry.keeping = true;
    }
    // A label that is still coloured must start as lit, or the next search would pass it over and
    // leave the colour on.
    entry.lit = label->styleSheet() == litSheet;
    const auto row = rows.constFind(label);
    if (row != rows.constEnd()) {
      entry.rowLabel = row->first;
      entry.rowSays = row->second;
    }
    page.labels.append(entry);
  }
}

// Only marks pages as stale; the walk waits for the next search, so a page that changes many times
// in a row is walked once.
bool PreferencesWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  bool changed = false;
  if (type == QEvent::ChildAdded || type == QEvent::ChildRemoved) {
    // Only a widget can be a label or carry a row label; the style's animations and a
    // page's layouts come and go without changing what the search reads.
    const QObject* child = static_cast<QChildEvent*>(event)->child();
    // Qt may send this event while the child is still being constructed, so nothing more than its
    // widget flag is read.
    changed = child && child->isWidgetType();
  } else if (type == QEvent::DynamicPropertyChange) {
    // Other properties do not count. The search sets "prefLit" itself, and reacting to that would
    // make each page it colours stale.
    changed = static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == QByteArrayLiteral("prefLabel");
  }
  if (changed && watched->isWidgetType()) {
    const auto* widget = static_cast<const QWidget*>(watched);
    for (SearchPage& page : searchPages)
      if (page.area && (page.area == widget || page.area->isAncestorOf(widget))) page.stale = true;
  }
  // The event is only observed and goes on to its widget as usual.
  return QWidget::eventFilter(watched, event);
}

// Runs the search for the given text over all pages. Case and outer spaces do not matter. An empty
// text brings back every page, takes the colour off and leaves the current page alone.
void PreferencesWindow::FindEverywhere(const QString& text) {
  const QString needle = text.trimmed();
  const QString litSheet = Style::Ink(kFindLit, false);
  int first = -1;
  for (int index = 0; index < pageStack->count() && index < pageList->count(); ++index) {
    // A page is walked once and again only after it changed, not at each keystroke.
    if (index >= searchPages.size() || searchPages[index].stale || searchPages[index].area != pageStack->widget(index))
      GatherSearch(index, litSheet);
    SearchPage& page = searchPages[index];
    bool found = needle.isEmpty();
    for (SearchLabel& each : page.labels) {
      QLabel* label = each.label.data();
      if (!label) continue;
      // A label hidden on its page is nothing a person could see marked.
      bool lit = false;
      if (!needle.isEmpty()) {
        // A label is lit by its own text, by its row's label or by what stands beside and under
        // its row. On the Navigation page "wheel" lights both the name "Buttons" and the text next
        // to it.
        lit = label->text().contains(needle, Qt::CaseInsensitive) ||
              each.rowLabel.contains(needle, Qt::CaseInsensitive);
        for (qsizetype i = 0; !lit && i < each.rowSays.size(); ++i) {
          const QLabel* said = each.rowSays.at(i).data();
          lit = said && said->text().contains(needle, Qt::CaseInsensitive) && said->isVisibleTo(page.area);
        }
        lit = lit && label->isVisibleTo(page.area);
      }
      found = found || lit;
      // Most labels stay as they were from one keystroke to the next: a label the search
      // left alone is passed over, and the look is read only of a label it coloured. A
      // style sheet set again costs the label a fresh polish, so one it wears stays.
      if (!lit && !each.lit) continue;
      const QString now = label->styleSheet();
      if (lit) {
        each.lit = true;
        // Already coloured, so its own look was put aside earlier; storing the look now would keep
        // the search colour as the one to go back to.
        if (now == litSheet) continue;
        if (!each.keeping) {
          each.kept = now;
          each.keeping = true;
          // Kept on the label as well, so that GatherSearch can still find it without the old
          // record.
          label->setProperty("prefLit", now);
        }
        label->setStyleSheet(litSheet);
      } else {
        each.lit = false;
        // Gives the look back only while the label still wears the search colour. If something
        // else, such as Grey, has restyled it meanwhile, that newer look stays.
        if (now == litSheet && each.keeping) label->setStyleSheet(each.kept);
      }
    }
    // Second chance for pages where nothing could be lit: row labels count here even when hidden,
    // and so does the page's title in the list. Such a page stays listed with no label coloured.
    if (!needle.isEmpty() && !found) {
      for (const QString& rowLabel : std::as_const(page.rowLabels))
        if (rowLabel.contains(needle, Qt::CaseInsensitive)) {
          found = true;
          break;
        }
      if (pageList->item(index)->text().contains(needle, Qt::CaseInsensitive)) found = true;
    }
    pageList->item(index)->setHidden(!found);
    if (found && first < 0) first = index;
  }
  // Done after the loop, when all entries have their final state. With no match at all, the
  // current page stays selected.
  if (!needle.isEmpty() && first >= 0) pageList->setCurrentRow(first);
}

// Reads the result of the last search back from the hidden flags in the list, so it must be called
// after FindEverywhere to reflect a new text.
QStringList PreferencesWindow::PagesFound() const {
  QStringList titles;
  for (int row = 0; row < pageList->count(); ++row)
    if (!pageList->item(row)->isHidden()) titles << pageList->item(row)->text();
  return titles;
}

// Relies on the page ids being in stack order; without a stack, or with no page current, the
// result is empty.
QString PreferencesWindow::PageShown() const {
  return pageStack ? PageIds().value(pageStack->currentIndex()) : QString();
}

// Writes the current page as lines of text: the id, status lines, form rows in order, then the
// reset button. With autosave off and 10 minutes set, one row gives "Autosave interval  Every 10
// min  (greyed)" and under it "  | Autosave is off.".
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
      // All three values go in with one call, so a "%1" inside a value is not taken for a place to
      // fill. Line breaks become "; " to keep each row on one line.
      lines << QStringLiteral("%1  %2%3").arg(label->text(), ValueOf(control).replace(QLatin1Char('\n'), QStringLiteral("; ")),
                                               control->isEnabled() ? QString() : QStringLiteral("  (greyed)"));
    }
  }
  for (const QPushButton* button : page->findChildren<QPushButton*>())
    if (button->text() == QLatin1String("Reset to Defaults"))
      lines << QStringLiteral("button  Reset to Defaults%1").arg(button->isEnabled() ? QString() : QStringLiteral("  (greyed)"));
  return lines.join(QLatin1Char('\n'));
}

// Looks through all pages, shown or not, and returns the first match or null. The id must not be
// empty: a widget without the property reads as an empty string and would match.
QWidget* PreferencesWindow::Control(const QString& id) const {
  for (QWidget* widget : findChildren<QWidget*>())
    if (widget->property("handId").toString() == id || widget->property("handIdAlso").toString() == id) return widget;
  return nullptr;
}
