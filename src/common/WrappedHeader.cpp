#include "common/WrappedHeader.h"

#include <QAbstractItemModel>
#include <QPainter>
#include <QStyleOptionHeader>

#include <algorithm>

WrappedHeader::WrappedHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setDefaultAlignment(Qt::AlignCenter);
  // The header's height follows the widths its sections take.
  connect(this, &QHeaderView::sectionResized, this, [this] { updateGeometry(); });
}

int WrappedHeader::TwoLineWidth(const QFontMetrics& metrics, const QString& text) {
  int best = metrics.horizontalAdvance(text);
  for (int at = text.indexOf(QLatin1Char(' ')); at > 0; at = text.indexOf(QLatin1Char(' '), at + 1)) {
    const int wider = std::max(metrics.horizontalAdvance(text.left(at)), metrics.horizontalAdvance(text.mid(at + 1)));
    best = std::min(best, wider);
  }
  // A pixel over: a rounding of the advance would otherwise break the line once more.
  return best + 1;
}

int WrappedHeader::WrappedHeight(const QFontMetrics& metrics, const QString& text, int width) {
  return metrics.boundingRect(QRect(0, 0, std::max(width, 1), 1 << 16), Qt::AlignCenter | Qt::TextWordWrap, text)
      .height();
}

QString WrappedHeader::Heading(int logicalIndex) const {
  return model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
}

// What the style puts round a heading, read from the size it gives the heading on one
// line, so that a style sheet's padding counts; but a centred heading needs little room
// at its sides, and the window's sheet pads each with 16 px, which would push a narrow
// table's last heading out of sight: 4 px a side at most.
int WrappedHeader::Margins(int logicalIndex) const {
  const int oneLine = QFontMetrics(font()).horizontalAdvance(Heading(logicalIndex));
  return std::clamp(QHeaderView::sectionSizeFromContents(logicalIndex).width() - oneLine, 0, 8);
}

int WrappedHeader::TextRoom(int logicalIndex) const { return sectionSize(logicalIndex) - Margins(logicalIndex); }

QSize WrappedHeader::sectionSizeFromContents(int logicalIndex) const {
  QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
  size.setWidth(TwoLineWidth(QFontMetrics(font()), Heading(logicalIndex)) + Margins(logicalIndex));
  return size;
}

QSize WrappedHeader::sizeHint() const {
  QSize size = QHeaderView::sizeHint();
  if (!model()) return size;
  const QFontMetrics metrics(font());
  int tallest = metrics.height();
  for (int section = 0; section < count(); ++section) {
    if (isSectionHidden(section)) continue;
    tallest = std::max(tallest, WrappedHeight(metrics, Heading(section), TextRoom(section)));
  }
  size.setHeight(std::max(size.height(), size.height() - metrics.height() + tallest));
  return size;
}

void WrappedHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  if (!rect.isValid()) return;
  // The style draws the section's frame and fill; the heading is drawn here, wrapped.
  QStyleOptionHeader option;
  initStyleOption(&option);
  option.rect = rect;
  option.section = logicalIndex;
  option.text.clear();
  option.textAlignment = Qt::AlignCenter;
  painter->save();
  style()->drawControl(QStyle::CE_Header, &option, painter, this);
  painter->restore();
  const int margin = Margins(logicalIndex) / 2;
  painter->save();
  painter->setPen(palette().color(QPalette::ButtonText));
  painter->setFont(font());
  painter->drawText(rect.adjusted(margin, 0, -margin, 0), Qt::AlignCenter | Qt::TextWordWrap, Heading(logicalIndex));
  painter->restore();
}
