/*
 * Paints the button with a text cut to the room it has, while text() is left alone. The least size
 * lets a layout squeeze the button, and both painting and the tool tip ask ShownText, so the whole
 * text is offered just when the painted one is cut.
 */
#include "common/ElidedButton.h"

#include <QHelpEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr int kElidedButtonLetters = 4;

}  // namespace

ElidedButton::ElidedButton(QWidget* parent) : QPushButton(parent) {
  // It may stand narrower than its text, down to its least size.
  setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
}

QSize ElidedButton::minimumSizeHint() const {
  const QSize whole = sizeHint();
  const QString start = text().left(kElidedButtonLetters) + QChar(0x2026);
  // What the button needs besides its text. If the whole is 100 wide and the text 70, this is 30,
  // and a 35 wide start gives a least width of 65.
  const int chrome = std::max(whole.width() - fontMetrics().horizontalAdvance(text()), 0);
  return {std::min(whole.width(), fontMetrics().horizontalAdvance(start) + chrome), whole.height()};
}

QString ElidedButton::ShownText() const {
  QStyleOptionButton option;
  initStyleOption(&option);
  const QRect room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
  // The contents rectangle includes the icon, so its width and a gap of 4 pixels come off first.
  const int iconRoom = icon().isNull() ? 0 : iconSize().width() + 4;
  return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(room.width() - iconRoom, 0));
}

void ElidedButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text = ShownText();
  painter.drawControl(QStyle::CE_PushButton, option);
}

bool ElidedButton::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip && ShownText() != text()) {
    // Rich text, so that the whole text stays plain whatever it holds.
    const QString tip = toolTip();
    // Plain tips are escaped as well, and their line breaks become markup, since rich text would
    // run the lines together.
    QString whole = QStringLiteral("<qt>") + text().toHtmlEscaped();
    if (!tip.isEmpty()) {
      whole += QStringLiteral("<br>") +
               (Qt::mightBeRichText(tip) ? tip : tip.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
    }
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), whole, this);
    return true;
  }
  return QPushButton::event(event);
}
