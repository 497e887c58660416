#include "common/ElidedCombo.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QStringList>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>
#include <cmath>

ElidedCombo::ElidedCombo(QWidget* parent) : QComboBox(parent) {
  connect(this, &QComboBox::currentTextChanged, this, [this] { NoteLines(); });
}

namespace {

// The width the label has in the box's field.
int ElidedComboRoom(const QComboBox* box, const QStyleOptionComboBox& option) {
  QRect room = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
  if (!option.currentIcon.isNull()) room.setLeft(room.left() + option.iconSize.width() + 4);
  // The style draws the label a pixel in from each side of its field.
  return std::max(room.width() - 4, 0);
}

}  // namespace

QString ElidedCombo::ShownText() const {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  const int width = ElidedComboRoom(this, option);
  const QString whole = currentText();
  if (fontMetrics().horizontalAdvance(whole) <= width) return whole;
  const QString shorter = currentData(kShortRole).toString();
  if (!shorter.isEmpty() && fontMetrics().horizontalAdvance(shorter) <= width) return shorter;
  return fontMetrics().elidedText(whole, Qt::ElideRight, width);
}

void ElidedCombo::SetTwoLines(bool on) {
  twoLines = on;
  NoteLines();
}

QStringList ElidedCombo::ShownLines() const {
  // Two lines only in a box as tall as both: a row that has not grown (or cannot) would
  // show the first alone, a shorter name that reads as another value ("Steel" for "Steel
  // S235"), where the cut value with its ellipsis says there is more.
  if (height() < QComboBox::sizeHint().height() + fontMetrics().lineSpacing()) return {};
  return WantedLines();
}

QStringList ElidedCombo::WantedLines() const {
  if (!twoLines || isEditable()) return {};
  QStyleOptionComboBox option;
  initStyleOption(&option);
  const int width = ElidedComboRoom(this, option);
  const QString whole = currentText();
  const QFontMetrics metrics = fontMetrics();
  if (metrics.horizontalAdvance(whole) <= width) return {};
  // The longest first line that fits, with a second line that fits too.
  for (qsizetype space = whole.lastIndexOf(QLatin1Char(' ')); space > 0;
       space = whole.lastIndexOf(QLatin1Char(' '), space - 1)) {
    const QString first = whole.left(space).trimmed();
    const QString second = whole.mid(space + 1).trimmed();
    if (first.isEmpty() || second.isEmpty()) continue;
    if (metrics.horizontalAdvance(first) <= width && metrics.horizontalAdvance(second) <= width) return {first, second};
  }
  return {};
}

QSize ElidedCombo::sizeHint() const {
  QSize size = QComboBox::sizeHint();
  if (!WantedLines().isEmpty()) size.setHeight(size.height() + fontMetrics().lineSpacing());
  return size;
}

void ElidedCombo::resizeEvent(QResizeEvent* event) {
  QComboBox::resizeEvent(event);
  NoteLines();
}

void ElidedCombo::NoteLines() {
  const bool now = !WantedLines().isEmpty();
  if (now == onTwoLines) return;
  onTwoLines = now;
  updateGeometry();
  // An item view reads its row heights from the boxes in them as it lays them out.
  for (QWidget* above = parentWidget(); above; above = above->parentWidget()) {
    if (auto* view = qobject_cast<QAbstractItemView*>(above)) {
      QMetaObject::invokeMethod(view, "doItemsLayout", Qt::QueuedConnection);
      break;
    }
  }
}

int ElidedCombo::Shortfall() const {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // Rounded up, as the eliding measures the text in fractions of a pixel.
  const qreal whole = QFontMetricsF(font()).horizontalAdvance(currentText());
  return std::max(0, int(std::ceil(whole)) + 1 - ElidedComboRoom(this, option));
}

int ElidedCombo::Spare() const {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  const qreal whole = QFontMetricsF(font()).horizontalAdvance(currentText());
  return std::max(0, ElidedComboRoom(this, option) - int(std::ceil(whole)) - 1);
}

void ElidedCombo::paintEvent(QPaintEvent*) {
  // Drawn as the box draws itself, with the value cut where it would be clipped.
  QStylePainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox option;
  initStyleOption(&option);
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QStringList lines = ShownLines();
  if (!lines.isEmpty()) {
    option.currentText.clear();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    QRect room = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    if (!option.currentIcon.isNull()) room.setLeft(room.left() + option.iconSize.width() + 4);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(room.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, lines.join(QLatin1Char('\n')));
    return;
  }
  if (!isEditable()) option.currentText = ShownText();
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

bool ElidedCombo::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip && !isEditable() && ShownText() != currentText() && ShownLines().isEmpty()) {
    // Rich text, so that the whole value stays plain whatever it holds.
    const QString tip = toolTip();
    QString whole = QStringLiteral("<qt>") + currentText().toHtmlEscaped();
    if (!tip.isEmpty()) {
      whole += QStringLiteral("<br>") +
               (Qt::mightBeRichText(tip) ? tip : tip.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
    }
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), whole, this);
    return true;
  }
  return QComboBox::event(event);
}
