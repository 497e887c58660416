#include "common/ElidedCombo.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QRegularExpression>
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
  // Its lines only in a box as tall as all of them: a row that has not grown (or cannot)
  // would show the first alone, a shorter name that reads as another value ("Steel" for
  // "Steel S235"), where the cut value with its ellipsis says there is more.
  const QStringList lines = WantedLines();
  if (lines.isEmpty() || height() < QComboBox::sizeHint().height() + (lines.size() - 1) * fontMetrics().lineSpacing())
    return {};
  return lines;
}

QStringList ElidedCombo::WantedLines() const {
  if (!twoLines || isEditable()) return {};
  QStyleOptionComboBox option;
  initStyleOption(&option);
  const int width = ElidedComboRoom(this, option);
  const QString whole = currentText();
  const QFontMetrics metrics = fontMetrics();
  if (width <= 0 || metrics.horizontalAdvance(whole) <= width) return {};
  // Each line as long as fits, broken at a space: no fewer lines can hold the value. A
  // word wider than the box on its own goes on over the next line, so that a column
  // narrowed past a value's longest word still shows the whole of it.
  QStringList lines;
  QString line;
  const auto fits = [&metrics, width](const QString& text) { return metrics.horizontalAdvance(text) <= width; };
  static const QRegularExpression spaces(QStringLiteral("\\s+"));
  for (QString word : whole.split(spaces, Qt::SkipEmptyParts)) {
    if (!line.isEmpty()) {
      const QString longer = line + QLatin1Char(' ') + word;
      if (fits(longer)) {
        line = longer;
        continue;
      }
      lines << line;
      line.clear();
    }
    // A character wider than the box stays on its own line, cut by the box's edge.
    while (word.size() > 1 && !fits(word)) {
      qsizetype cut = word.size() - 1;
      while (cut > 1 && !fits(word.left(cut))) --cut;
      lines << word.left(cut);
      word = word.mid(cut);
    }
    line = word;
  }
  if (!line.isEmpty()) lines << line;
  return lines.size() > 1 ? lines : QStringList();
}

QSize ElidedCombo::sizeHint() const {
  QSize size = QComboBox::sizeHint();
  if (const qsizetype lines = WantedLines().size(); lines > 1)
    size.setHeight(size.height() + int(lines - 1) * fontMetrics().lineSpacing());
  return size;
}

void ElidedCombo::resizeEvent(QResizeEvent* event) {
  QComboBox::resizeEvent(event);
  NoteLines();
}

void ElidedCombo::NoteLines() {
  const int now = int(WantedLines().size());
  if (now == linesNoted) return;
  linesNoted = now;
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
