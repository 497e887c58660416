#include "common/ElidedCombo.h"

#include <QHelpEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>

ElidedCombo::ElidedCombo(QWidget* parent) : QComboBox(parent) {}

QString ElidedCombo::ShownText() const {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  QRect room = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  if (!option.currentIcon.isNull()) room.setLeft(room.left() + option.iconSize.width() + 4);
  // The style draws the label a pixel in from each side of its field.
  const int width = std::max(room.width() - 4, 0);
  const QString whole = currentText();
  if (fontMetrics().horizontalAdvance(whole) <= width) return whole;
  const QString shorter = currentData(kShortRole).toString();
  if (!shorter.isEmpty() && fontMetrics().horizontalAdvance(shorter) <= width) return shorter;
  return fontMetrics().elidedText(whole, Qt::ElideRight, width);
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
