#include "common/ElidedCombo.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>
#include <cmath>

ElidedCombo::ElidedCombo(QWidget* parent) : QComboBox(parent) {}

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

int ElidedCombo::Shortfall() const {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // Rounded up, as the eliding measures the text in fractions of a pixel.
  const qreal whole = QFontMetricsF(font()).horizontalAdvance(currentText());
  return std::max(0, int(std::ceil(whole)) + 1 - ElidedComboRoom(this, option));
}

void ElidedCombo::paintEvent(QPaintEvent*) {
  // Drawn as the box draws itself, with the value cut where it would be clipped.
  QStylePainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox option;
  initStyleOption(&option);
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  if (!isEditable()) option.currentText = ShownText();
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

bool ElidedCombo::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip && !isEditable() && ShownText() != currentText()) {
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
