#include "common/ElidedPathLabel.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace {

// Room for a few letters at each end and the ellipsis between.
constexpr int kElidedPathLetters = 12;

}  // namespace

ElidedPathLabel::ElidedPathLabel(const QString& path, QWidget* parent) : QLabel(path, parent), path(path) {
  setTextFormat(Qt::PlainText);
  setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
  // The whole path, escaped: a folder's name may hold what would read as markup.
  setToolTip(QStringLiteral("<qt>%1</qt>").arg(path.toHtmlEscaped()));
}

QString ElidedPathLabel::ShownText() const {
  return fontMetrics().elidedText(path, Qt::ElideMiddle, std::max(contentsRect().width(), 0));
}

QSize ElidedPathLabel::minimumSizeHint() const {
  const QString least = path.left(kElidedPathLetters) + QChar(0x2026) + path.right(kElidedPathLetters);
  const QSize whole = QLabel::minimumSizeHint();
  const int margins = contentsMargins().left() + contentsMargins().right();
  return {std::min(whole.width(), fontMetrics().horizontalAdvance(least) + margins), whole.height()};
}


void ElidedPathLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect room = contentsRect();
  style()->drawItemText(&painter, room, int(alignment()), palette(), isEnabled(), ShownText(), foregroundRole());
}
