#include "render/WholeRowsScroll.h"

#include <QEvent>
#include <QLayout>
#include <QScrollBar>
#include <QVariant>

#include <algorithm>

WholeRowsScroll::WholeRowsScroll(QWidget* parent) : QScrollArea(parent) {
  // The range changes when the rows change or the area is laid out again; the value when
  // they are scrolled: either moves where the last whole row ends.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { Trim(); });
  connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { Trim(); });
}

bool WholeRowsScroll::event(QEvent* event) {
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
    const QLayout* rows = body ? body->layout() : nullptr;
    const int room = viewport()->height() + viewportMargins().bottom();
    int cut = 0;
    // Rows that all fit in the whole room, or a view that reaches the rows' end, need no cut.
    const int top = verticalScrollBar()->value();
    const int foot = top + room;
    if (rows && verticalScrollBar()->maximum() > viewportMargins().bottom() && foot < body->height()) {
      // The view may end anywhere between a row it holds whole and the row under it.
      int end = -1;
      const QWidget* above = nullptr;
      for (int i = 0; i < rows->count(); ++i) {
        const QWidget* row = rows->itemAt(i)->widget();
        if (!row || row->isHidden()) continue;
        if (above && !above->property(kKeptWithNext).toBool() && above->geometry().bottom() < foot)
          end = std::max(end, std::min(row->geometry().top(), foot));
        above = row;
      }
      if (above && above->geometry().bottom() < foot) end = foot;
      // A row taller than the whole room is shown as far as it goes.
      if (end > top) cut = foot - end;
    }
    if (cut == viewportMargins().bottom()) break;
    setViewportMargins(0, 0, 0, cut);
  }
  trimming = false;
}
