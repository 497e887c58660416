#include "common/WrappedHeader.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTimer>

#include <algorithm>

WrappedHeader::WrappedHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setDefaultAlignment(Qt::AlignCenter);
  // The header's height follows the widths its sections take.
  connect(this, &QHeaderView::sectionResized, this, [this] { updateGeometry(); });
}

void WrappedHeader::SetTurnWhereNarrow(bool on) {
  turnWhereNarrow = on;
  // A turned heading over a single figure needs little more than a line's height.
  if (on) setMinimumSectionSize(std::min(minimumSectionSize(), QFontMetrics(font()).height() + 2));
  ScheduleTurns();
}

bool WrappedHeader::Turned(int logicalIndex) const {
  return logicalIndex >= 0 && logicalIndex < turned.size() && turned.at(logicalIndex);
}

void WrappedHeader::setModel(QAbstractItemModel* model) {
  if (model == this->model()) {
    QHeaderView::setModel(model);
    return;
  }
  for (const QMetaObject::Connection& each : std::as_const(modelWatch)) disconnect(each);
  modelWatch.clear();
  QHeaderView::setModel(model);
  if (!model) return;
  // The columns' widths follow the rows in them, and so does what turns.
  const auto again = [this] { ScheduleTurns(); };
  modelWatch << connect(model, &QAbstractItemModel::rowsInserted, this, again)
             << connect(model, &QAbstractItemModel::rowsRemoved, this, again)
             << connect(model, &QAbstractItemModel::dataChanged, this, again)
             << connect(model, &QAbstractItemModel::headerDataChanged, this, again)
             << connect(model, &QAbstractItemModel::modelReset, this, again);
  ScheduleTurns();
}

void WrappedHeader::resizeEvent(QResizeEvent* event) {
  QHeaderView::resizeEvent(event);
  ScheduleTurns();
}

void WrappedHeader::ScheduleTurns() {
  if (turnsPending || (!turnWhereNarrow && !turned.contains(true))) return;
  turnsPending = true;
  QTimer::singleShot(0, this, [this] { ChooseTurns(); });
}

int WrappedHeader::HeadingWidth(int logicalIndex, bool turn) const {
  const QFontMetrics metrics(font());
  const QString text = Heading(logicalIndex);
  const int level = TwoLineWidth(metrics, text);
  return (turn ? WrappedHeight(metrics, text, level) : level) + Margins(logicalIndex);
}

// The figures under a heading are as wide as the view sizes its column by; the header is
// as wide as the view's viewport.
void WrappedHeader::ChooseTurns() {
  turnsPending = false;
  QList<bool> now(count(), false);
  const auto* view = qobject_cast<const QAbstractItemView*>(parentWidget());
  if (turnWhereNarrow && view && model()) {
    const auto need = [this, view](int section, bool turn) {
      return std::max({HeadingWidth(section, turn), view->sizeHintForColumn(section), minimumSectionSize()});
    };
    int total = 0;
    for (int section = 0; section < count(); ++section)
      if (!isSectionHidden(section)) total += need(section, false);
    while (total > width()) {
      int best = -1;
      int gain = 0;
      for (int section = 0; section < count(); ++section) {
        if (isSectionHidden(section) || now.at(section)) continue;
        const int saved = need(section, false) - need(section, true);
        if (saved > gain) {
          best = section;
          gain = saved;
        }
      }
      if (best < 0) break;
      now[best] = true;
      total -= gain;
    }
  }
  if (now == turned) return;
  turned = now;
  updateGeometry();
  // Sized again by their contents, the last section stretched over what the others leave.
  for (int section = 0; section < count(); ++section)
    if (sectionResizeMode(section) == ResizeToContents) resizeSection(section, sectionSizeHint(section));
  resizeSections();
  viewport()->update();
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
  size.setWidth(HeadingWidth(logicalIndex, Turned(logicalIndex)));
  return size;
}

QSize WrappedHeader::sizeHint() const {
  QSize size = QHeaderView::sizeHint();
  if (!model()) return size;
  const QFontMetrics metrics(font());
  int tallest = metrics.height();
  for (int section = 0; section < count(); ++section) {
    if (isSectionHidden(section)) continue;
    // A turned heading stands as tall as its lines are long.
    tallest = std::max(tallest, Turned(section) ? TwoLineWidth(metrics, Heading(section))
                                                : WrappedHeight(metrics, Heading(section), TextRoom(section)));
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
  if (Turned(logicalIndex)) {
    // Read upwards, its lines broken where they were measured.
    const QFontMetrics metrics(font());
    const int along = std::max(TwoLineWidth(metrics, Heading(logicalIndex)), rect.height() - 8);
    const int across = std::max(rect.width() - 2 * margin, 1);
    painter->translate(rect.center().x() + 0.5, rect.center().y() + 0.5);
    painter->rotate(-90);
    painter->drawText(QRect(-along / 2, -across / 2, along, across), Qt::AlignCenter | Qt::TextWordWrap,
                      Heading(logicalIndex));
  } else {
    painter->drawText(rect.adjusted(margin, 0, -margin, 0), Qt::AlignCenter | Qt::TextWordWrap, Heading(logicalIndex));
  }
  painter->restore();
}
