#include "render/WholeRowsScroll.h"

#include <QEvent>
#include <QLayout>
#include <QScrollBar>
#include <QVariant>
#include <QWheelEvent>

#include <algorithm>

WholeRowsScroll::WholeRowsScroll(QWidget* parent) : QScrollArea(parent) {
  // The range changes when the rows change or the area is laid out again; the value when
  // they are scrolled: either moves where the last whole row ends.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { Trim(); });
  connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { Trim(); });
}

void WholeRowsScroll::SetRowsHolder(QWidget* holder) {
  if (rowsHolder) rowsHolder->removeEventFilter(this);
  rowsHolder = holder;
  // The holder's own scrolling moves its rows under this view.
  if (holder) holder->installEventFilter(this);
  Trim();
}

void WholeRowsScroll::SetEndsAbove(std::function<QList<int>()> ends) {
  endsAbove = std::move(ends);
  Trim();
}

bool WholeRowsScroll::eventFilter(QObject* watched, QEvent* event) {
  if (watched == rowsHolder && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) Trim();
  return QScrollArea::eventFilter(watched, event);
}

bool WholeRowsScroll::event(QEvent* event) {
  // The band left under the last whole row is the area's own, not its view's: a wheel
  // turned over it scrolls the rows as it does over them, rather than passing by.
  if (event->type() == QEvent::Wheel) {
    wheelEvent(static_cast<QWheelEvent*>(event));
    return event->isAccepted();
  }
  const bool done = QScrollArea::event(event);
  if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) Trim();
  return done;
}

void WholeRowsScroll::Trim() {
  if (trimming) return;
  trimming = true;
  // A margin set below may clamp the scroll value, which moves the rows again: a few
  // passes settle it.
  for (int pass = 0; pass < 3; ++pass) {
    const QWidget* body = widget();
    const QWidget* holder = rowsHolder && body && body->isAncestorOf(rowsHolder) ? rowsHolder.data() : body;
    const QLayout* rows = holder ? holder->layout() : nullptr;
    // Where the rows' holder shows them, in the scrolled widget's terms.
    const QWidget* shower = holder && holder != body ? holder->parentWidget() : nullptr;
    const QRect shown = shower ? QRect(shower->mapTo(body, QPoint(0, 0)), shower->size()) : QRect();
    const auto placed = [body](const QWidget* row) { return QRect(row->mapTo(body, QPoint(0, 0)), row->size()); };
    const int room = viewport()->height() + viewportMargins().bottom();
    int cut = 0;
    // Rows that all fit in the whole room, or a view that reaches the rows' end, need no cut.
    const int top = verticalScrollBar()->value();
    const int foot = top + room;
    if (rows && verticalScrollBar()->maximum() > viewportMargins().bottom() && foot < body->height()) {
      // The view may end anywhere between a row it holds whole and the row under it.
      QList<const QWidget*> each;
      for (int i = 0; i < rows->count(); ++i) {
        const QWidget* row = rows->itemAt(i)->widget();
        if (!row || row->isHidden()) continue;
        const QLayout* within = row->property(kRowsWithin).toBool() ? row->layout() : nullptr;
        if (!within) {
          each.append(row);
          continue;
        }
        for (int k = 0; k < within->count(); ++k)
          if (const QWidget* inner = within->itemAt(k)->widget(); inner && !inner->isHidden()) each.append(inner);
      }
      int end = -1;
      const QWidget* above = nullptr;
      for (const QWidget* row : each) {
        if (shower && !shown.contains(placed(row))) break;
        // What stands above a holder inside the scrolled widget ends where its first row
        // begins: the view may end there too, when that first row is cut.
        if (!above && holder != body && placed(row).top() > top) {
          int stop = std::min(placed(row).top(), foot);
          // The first row is out of sight: what stands above it is cut, under its last
          // row that fits whole when it has rows of its own.
          if (placed(row).top() > foot && endsAbove) {
            int fits = -1;
            for (const int at : endsAbove())
              if (at > top && at <= foot) fits = std::max(fits, at);
            if (fits > 0) stop = fits;
          }
          end = std::max(end, stop);
        }
        if (above && !above->property(kKeptWithNext).toBool() && placed(above).bottom() < foot)
          end = std::max(end, std::min(placed(row).top(), foot));
        above = row;
      }
      if (above && placed(above).bottom() < foot) end = foot;
      // A row taller than the whole room is shown as far as it goes.
      if (end > top) cut = foot - end;
    }
    if (cut == viewportMargins().bottom()) break;
    setViewportMargins(0, 0, 0, cut);
  }
  trimming = false;
}
