/*
 * Builds the small widgets a column of questions and answers is made of: bare rows, edged strips,
 * framed blocks, headings and key-value rows. The container builders hand back both the widget
 * and, through a reference argument, the layout the caller fills next. Heading and Pairs also
 * append a tab-separated line to the caller's said list, so the text readout grows in step with
 * the widgets. Nothing is kept here between calls.
 */
#include "assist/AsksColumnCells.h"

#include "common/Figures.h"
#include "common/Style.h"
#include "sheets/SheetRows.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QVBoxLayout>
#include <QWidget>

namespace AsksColumnCells {

QWidget* Row(QWidget* parent, QHBoxLayout*& layout) {
  auto* row = new QWidget(parent);
  layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  row->setMinimumHeight(22);
  return row;
}

void Wipe(QVBoxLayout* layout) {
  if (!layout) return;
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      // deleteLater only takes effect once control is back in the event loop, so without hiding,
      // the old widget would stay visible over whatever is drawn in its place.
      widget->hide();
      widget->deleteLater();
    }
    // takeAt gives up ownership of the item, and deleting the item does not delete its widget.
    delete item;
  }
}

QWidget* Strip(QWidget* parent, const QColor& edge, QVBoxLayout*& layout) {
  auto* strip = new QWidget(parent);
  strip->setObjectName(QStringLiteral("AssistStrip"));
  // A plain QWidget paints a style sheet's background and border only with this attribute set.
  strip->setAttribute(Qt::WA_StyledBackground, true);
  // An invalid colour gives a strip without the edge; the name selector keeps the border off child
  // widgets.
  if (edge.isValid())
    strip->setStyleSheet(QStringLiteral("#AssistStrip { border: 0; border-left: 3px solid %1; }").arg(edge.name()));
  layout = new QVBoxLayout(strip);
  layout->setContentsMargins(8, 2, 0, 2);
  layout->setSpacing(0);
  return strip;
}

QFrame* Block(QWidget* parent, const QString& objectName, QVBoxLayout*& layout) {
  auto* block = new QFrame(parent);
  block->setObjectName(objectName);
  block->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 2px; }")
                           .arg(objectName, kPanel.name(), kBorder.name()));
  layout = new QVBoxLayout(block);
  layout->setContentsMargins(8, 4, 8, 6);
  layout->setSpacing(0);
  return block;
}

// Returns the note's label when there is a note, else the title's, so a caller can update the part
// that changes.
QLabel* Heading(QWidget* parent, QVBoxLayout* column, QStringList& said, const QString& title, const QString& note,
                const QColor& noteColour) {
  QHBoxLayout* rowLayout = nullptr;
  QWidget* row = Row(parent, rowLayout);
  auto* label = new QLabel(title, row);
  label->setTextFormat(Qt::PlainText);
  label->setStyleSheet(Style::Ink(kWhite, true));
  rowLayout->addWidget(label);
  QLabel* result = label;
  if (!note.isEmpty()) {
    result = SheetRows::TextCell(row, note, noteColour, 0);
    rowLayout->addWidget(result);
  }
  rowLayout->addStretch(1);
  column->addWidget(row);
  said << (note.isEmpty() ? QStringLiteral("heading\t%1").arg(title)
                          : QStringLiteral("heading\t%1\t%2").arg(title, note));
  return result;
}

// The readout keeps the raw key while the row shows a friendlier one: topic "ask", key "route" and
// values "a", "b" show "Model choice" but say "ask\troute\ta\tb". Returns the last value's cell,
// or the key's cell when values is empty.
QLabel* Pairs(QWidget* parent, QVBoxLayout* column, QStringList& said, const QString& topic, const QString& key,
              const QStringList& values, const QList<QColor>& colours, bool small) {
  const QString smallFont = QStringLiteral(" font-size: %1px;").arg(11);
  QHBoxLayout* rowLayout = nullptr;
  QWidget* row = Row(parent, rowLayout);
  const QString shownKey = key == QLatin1String("ground")  ? QStringLiteral("Sources")
                           : key == QLatin1String("route") ? QStringLiteral("Model choice")
                                                           : key;
  QLabel* keyCell = SheetRows::TextCell(row, shownKey, kGrey, 72);
  keyCell->setStyleSheet(Style::Ink(kGrey, false) + (small ? smallFont : QString()));
  rowLayout->addWidget(keyCell);
  QLabel* last = keyCell;
  for (int i = 0; i < values.size(); ++i) {
    QColor colour = i < colours.size() ? colours.at(i) : kSilver;
    // A dash stands for no value and is grey even if the caller gave a colour.
    if (values.at(i) == QLatin1String("-")) colour = kGrey;
    const bool isLast = i == values.size() - 1;
    QLabel* cell = isLast ? SheetRows::ValueCell(row, values.at(i), colour)
                          : SheetRows::TextCell(row, values.at(i), colour, 0);
    if (!isLast) cell->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    if (small) cell->setStyleSheet(cell->styleSheet() + smallFont);
    // Only the last value stretches, taking the width the others leave.
    rowLayout->addWidget(cell, isLast ? 1 : 0);
    last = cell;
  }
  column->addWidget(row);
  // The three-argument arg fills all places in one pass, so a "%1" inside a value stays as it is.
  said << QStringLiteral("%1\t%2\t%3").arg(topic, key, values.join(u'\t'));
  return last;
}

QString Usd(double amount, bool atLeast) {
  return QStringLiteral("%1%2 USD")
      .arg(atLeast ? QStringLiteral("\u2265 ") : QString(), Figures::Places(amount, 4, Figures::Zeros::Keep));
}

}  // namespace AsksColumnCells
