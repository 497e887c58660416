// The read op: the lines a person would read in one part of the window (a panel, a
// label, a list, a tree, an editor), gathered from the widgets inside it in the order
// they were added. Reading presses, types and selects nothing.

#include "common/ModelHand.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTreeWidget>

#include <functional>

namespace {

void HandReadLines(const QString& text, QJsonArray& lines, int cap) {
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    if (lines.size() >= cap) return;
    lines.append(line);
  }
}

// A tree row: two blanks a level, then its columns joined by tabs, less the empty
// columns at its end.
QString HandReadTreeRow(const QTreeWidgetItem* item, int level) {
  QStringList columns;
  for (int column = 0; column < item->columnCount(); ++column) columns << item->text(column);
  while (!columns.isEmpty() && columns.last().isEmpty()) columns.removeLast();
  return QString(2 * level, QLatin1Char(' ')) + columns.join(QLatin1Char('\t'));
}

}  // namespace

void ModelHand::TextOf(QWidget* widget, QJsonArray& lines, int cap) {
  if (!widget || lines.size() >= cap || !widget->isVisible()) return;
  if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
    const std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int level) {
      if (item->isHidden() || lines.size() >= cap) return;
      lines.append(HandReadTreeRow(item, level));
      for (int i = 0; i < item->childCount(); ++i) walk(item->child(i), level + 1);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i) walk(tree->topLevelItem(i), 0);
  } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
    for (int i = 0; i < list->count() && lines.size() < cap; ++i)
      if (!list->item(i)->isHidden()) lines.append(list->item(i)->text());
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    // A label set to plain text shows its text as it stands, markup and all.
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    // A caption keeps its unit whole on screen with word joiners; the hand reads the words.
    const QString text = (rich ? QTextDocumentFragment::fromHtml(label->text()).toPlainText() : label->text())
                             .remove(QChar(0x2060))
                             .trimmed();
    if (!text.isEmpty()) lines.append(text);
  } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    // A password field's text is the person's alone.
    if (edit->echoMode() == QLineEdit::Normal) lines.append(edit->text());
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    lines.append(combo->currentText());
  } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget)) {
    lines.append(spin->text());
  } else if (auto* rich = qobject_cast<QTextEdit*>(widget)) {
    HandReadLines(rich->toPlainText(), lines, cap);
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
    HandReadLines(plain->document()->toPlainText(), lines, cap);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    if (!button->text().isEmpty()) lines.append(QStringLiteral("[%1]").arg(Plain(button->text())));
  } else {
    for (QObject* child : widget->children()) {
      auto* inside = qobject_cast<QWidget*>(child);
      if (inside && !inside->isWindow()) TextOf(inside, lines, cap);
    }
  }
}

QJsonObject ModelHand::Read(const QJsonObject& request) {
  const QString id = request.value(QStringLiteral("id")).toString();
  OpenMenus();
  bool any = false;
  for (const Found& entry : Controls()) {
    if (entry.id != id || !entry.what) continue;
    any = true;
    auto* widget = qobject_cast<QWidget*>(entry.what.data());
    if (!widget || !widget->isVisible()) continue;
    const QJsonValue capValue = request.value(QStringLiteral("cap"));
    const double asked = capValue.toDouble(400);
    const int cap = capValue.isDouble() && asked == double(qint64(asked)) && qAbs(asked) < 1e9 ? int(asked) : 400;
    QJsonArray text;
    TextOf(widget, text, cap);
    QJsonObject reply{{QStringLiteral("ok"), true},
                      {QStringLiteral("id"), id},
                      {QStringLiteral("text"), text},
                      {QStringLiteral("said"), Said()}};
    const auto registered = Pointers().constFind(widget);
    if (registered != Pointers().constEnd() && registered->shows)
      reply.insert(QStringLiteral("shows"), registered->shows());
    return reply;
  }
  if (!any)
    return Refuse(id, QStringLiteral("no control in this window is named %1 now; {\"op\":\"list\"} says which are").arg(id));
  return Refuse(id, QStringLiteral("needs  it on screen, and it is put away"));
}
