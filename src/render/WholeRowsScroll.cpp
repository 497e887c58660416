#include "render/WholeRowsScroll.h"

#include <QEvent>
#include <QBoxLayout>
#include <QFormLayout>
#include <QLayout>
#include <QPair>
#include <QResizeEvent>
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

void WholeRowsScroll::SetBeginsOnARow(bool on) {
  beginsOnARow = on;
  Trim();
}

void WholeRowsScroll::SetHead(QWidget* held) {
  if (head) head->removeEventFilter(this);
  head = held;
  if (held) held->installEventFilter(this);
  Trim();
}

bool WholeRowsScroll::eventFilter(QObject* watched, QEvent* event) {
  if (watched == rowsHolder && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) Trim();
  if (watched == head && (event->type() == QEvent::Show || event->type() == QEvent::Hide ||
                          event->type() == QEvent::Resize))
    Trim();
  // The scrolled widget resized makes the area size it anew, which resizes it again
  // inside the first resize. A widget whose least size follows its own size is never
  // given the size it asks for, and the two sizes took turns until the stack ran out:
  // the resize made while the area sizes the widget is that sizing's own, and the area
  // sets its bars from the size it gave once that resize returns.
  if (watched == widget() && event->type() == QEvent::Resize) {
    if (sizingWidget) return false;
    sizingWidget = true;
    const bool done = QScrollArea::eventFilter(watched, event);
    sizingWidget = false;
    return done;
  }
  return QScrollArea::eventFilter(watched, event);
}

bool WholeRowsScroll::event(QEvent* event) {
  // The band left under the last whole row is the area's own, not its view's: a wheel
  // turned over it scrolls the rows as it does over them, rather than passing by.
  if (event->type() == QEvent::Wheel) {
    wheelEvent(static_cast<QWheelEvent*>(event));
    return event->isAccepted();
  }
  // A view scrolled to the rows' end keeps their end in sight when the area grows
  // shorter (a line under it taking a second line, say): kept at its top, the last row
  // no longer fitted whole and went out of sight, from under the person's pointer.
  bool keepEnd = false;
  if (event->type() == QEvent::Resize) {
    const auto* resized = static_cast<const QResizeEvent*>(event);
    const QScrollBar* bar = verticalScrollBar();
    keepEnd = resized->oldSize().height() > resized->size().height() && bar->maximum() > 0 &&
              bar->value() >= bar->maximum();
  }
  const bool done = QScrollArea::event(event);
  if (keepEnd) verticalScrollBar()->setValue(verticalScrollBar()->maximum());
  if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) Trim();
  if (keepEnd) verticalScrollBar()->setValue(verticalScrollBar()->maximum());
  return done;
}

QList<const QWidget*> WholeRowsScroll::Rows(const QWidget*& holder) const {
  const QWidget* body = widget();
  holder = rowsHolder && body && body->isAncestorOf(rowsHolder) ? rowsHolder.data() : body;
  const QLayout* rows = holder ? holder->layout() : nullptr;
  QList<const QWidget*> each;
  for (int i = 0; rows && i < rows->count(); ++i) {
    // A column of rows laid out inside the holder's own (a result's figures, one under
    // another) is rows each: the view may end under any of them.
    if (const auto* column = qobject_cast<const QBoxLayout*>(rows->itemAt(i)->layout());
        column && column->direction() == QBoxLayout::TopToBottom) {
      for (int k = 0; k < column->count(); ++k) {
        const QWidget* inner = column->itemAt(k)->widget();
        if (!inner || inner->isHidden()) continue;
        // A group of rows in the column is rows each too.
        const QLayout* group = inner->property(kRowsWithin).toBool() ? inner->layout() : nullptr;
        for (int g = 0; group && g < group->count(); ++g)
          if (const QWidget* line = group->itemAt(g)->widget(); line && !line->isHidden()) each.append(line);
        if (!group) each.append(inner);
      }
      continue;
    }
    // A form's rows, each the taller of its label and its field: a field and the label
    // beside it are one row, never parted by the view's end.
    if (const auto* form = qobject_cast<const QFormLayout*>(rows->itemAt(i)->layout())) {
      for (int k = 0; k < form->rowCount(); ++k) {
        const QLayoutItem* label = form->itemAt(k, QFormLayout::LabelRole);
        const QLayoutItem* field = form->itemAt(k, QFormLayout::FieldRole);
        if (!field) field = form->itemAt(k, QFormLayout::SpanningRole);
        const QWidget* shown = field && field->widget() && !field->widget()->isHidden() ? field->widget() : nullptr;
        const QWidget* named = label && label->widget() && !label->widget()->isHidden() ? label->widget() : nullptr;
        if (named && (!shown || named->height() > shown->height())) shown = named;
        if (shown) each.append(shown);
      }
      continue;
    }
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
  // Groups of rows that stand under the holder in the scrolled widget are rows too.
  const QLayout* under = holder && holder != body && holder->parentWidget() == body ? body->layout() : nullptr;
  for (int i = under ? under->indexOf(holder) + 1 : 0; under && i > 0 && i < under->count(); ++i) {
    const QWidget* group = under->itemAt(i)->widget();
    if (!group || group->isHidden() || !group->property(kRowsWithin).toBool() || !group->layout()) continue;
    for (int k = 0; k < group->layout()->count(); ++k)
      if (const QWidget* inner = group->layout()->itemAt(k)->widget(); inner && !inner->isHidden()) each.append(inner);
  }
  return each;
}

QList<QPair<int, int>> WholeRowsScroll::Spans() const {
  QList<QPair<int, int>> spans;
  const QWidget* body = widget();
  const QWidget* holder = nullptr;
  const QList<const QWidget*> rows = Rows(holder);
  // Rows shown through a scroll of their own move under this view without its value.
  if (!body || (holder != body && holder->parentWidget() != body)) return spans;
  // Those of what stands above the holder, one after another, then the holder's own.
  if (holder != body && endsAbove) {
    QList<int> ends = endsAbove();
    std::sort(ends.begin(), ends.end());
    int start = 0;
    for (const int end : ends) {
      if (end > start) spans.append({start, end});
      start = end;
    }
  }
  for (const QWidget* row : rows) {
    const int top = row->mapTo(body, QPoint(0, 0)).y();
    spans.append({top, top + row->height()});
  }
  return spans;
}

int WholeRowsScroll::RowsRoom(int count) const {
  const QWidget* body = widget();
  const QList<QPair<int, int>> spans = Spans();
  if (!body || spans.isEmpty() || count <= 0) return -1;
  // The head stands over the rows once they are scrolled from their top: its line is
  // one of those the view shows.
  const int band = !head ? 0 : head->minimumHeight() > 0 ? head->minimumHeight() : head->sizeHint().height();
  const qsizetype rows = head ? count - 1 : count;
  const qsizetype first = std::max<qsizetype>(0, spans.size() - std::max<qsizetype>(rows, 1));
  const int end = body->height() - roomBelow;
  return std::max(0, end - spans[first].first) + band;
}

void WholeRowsScroll::LeaveRoomBelow() {
  QWidget* body = widget();
  if (!body) return;
  // What the rows need, without the room this area left below them.
  const int rows = body->minimumSizeHint().height() - roomBelow;
  int wanted = 0;
  if (beginsOnARow && rows > 0) {
    // The last place the view can be scrolled to without this room: where it falls
    // inside a row, the view would begin on that row's lower half, so the rows' end
    // moves down until the view can begin on the row after it.
    const int room = viewport()->height() + viewportMargins().bottom();
    const int natural = std::max(0, rows - room);
    const QList<QPair<int, int>> spans = Spans();
    for (qsizetype i = 0; natural > 0 && i + 1 < spans.size(); ++i) {
      const auto [top, bottom] = spans[i];
      if (top >= natural || bottom <= natural) continue;
      // A row taller than the view is read a part at a time.
      if (bottom - top <= room) wanted = std::max(0, spans[i + 1].first - natural);
      break;
    }
  }
  if (wanted == roomBelow) return;
  // The room is a margin under the rows, and the widget is made that much taller first,
  // so that no row is squeezed while the area has yet to size the widget anew, and none
  // moves.
  QMargins margins = body->contentsMargins();
  margins.setBottom(std::max(0, margins.bottom() - roomBelow) + wanted);
  const int least = wanted > 0 ? rows + wanted : 0;
  if (wanted > roomBelow) body->setMinimumHeight(least);
  body->setContentsMargins(margins);
  if (wanted < roomBelow) body->setMinimumHeight(least);
  roomBelow = wanted;
}

void WholeRowsScroll::BeginOnARow(int from) {
  // A drag of the bar is the person's own: the view follows it to the pixel.
  if (!beginsOnARow || verticalScrollBar()->isSliderDown()) return;
  const int value = verticalScrollBar()->value();
  const QList<QPair<int, int>> spans = Spans();
  const int room = viewport()->height() + viewportMargins().bottom();
  for (qsizetype i = 0; i < spans.size(); ++i) {
    const auto [top, bottom] = spans[i];
    if (top >= value || bottom <= value) continue;
    // A row taller than the view is read a part at a time.
    if (bottom - top > room) return;
    int to = top;
    if (value > from) {
      // Scrolled down past the last row that can begin the view, the view goes on to the
      // rows' end, where room below lets a row begin it too: the last rows, often the
      // ones just brought into view, show whole.
      const bool last = i + 1 >= spans.size() || spans[i + 1].first > verticalScrollBar()->maximum();
      to = last ? verticalScrollBar()->maximum() : spans[i + 1].first;
    }
    to = std::clamp(to, verticalScrollBar()->minimum(), verticalScrollBar()->maximum());
    if (to != value) verticalScrollBar()->setValue(to);
    return;
  }
}

void WholeRowsScroll::Trim() {
  if (trimming) return;
  trimming = true;
  // A margin set below may clamp the scroll value, which moves the rows again: a few
  // passes settle it.
  const int from = lastTop;
  for (int pass = 0; pass < 3; ++pass) {
    LeaveRoomBelow();
    BeginOnARow(from);
    const QWidget* body = widget();
    const QWidget* holder = nullptr;
    const QList<const QWidget*> each = Rows(holder);
    // Where the rows' holder shows them, in the scrolled widget's terms.
    const QWidget* shower = holder && holder != body ? holder->parentWidget() : nullptr;
    const QRect shown = shower ? QRect(shower->mapTo(body, QPoint(0, 0)), shower->size()) : QRect();
    const auto placed = [body](const QWidget* row) { return QRect(row->mapTo(body, QPoint(0, 0)), row->size()); };
    const int room = viewport()->height() + viewportMargins().bottom();
    int cut = 0;
    // Rows that all fit in the whole room, or a view that reaches the rows' end, need no cut.
    const int top = verticalScrollBar()->value();
    const int foot = top + room;
    if (holder && holder->layout() && verticalScrollBar()->maximum() > viewportMargins().bottom() &&
        foot < body->height()) {
      // The view may end anywhere between a row it holds whole and the row under it.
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
    const int band = head && !head->isHidden() ? head->height() : 0;
    if (cut == viewportMargins().bottom() && band == viewportMargins().top()) break;
    setViewportMargins(0, band, 0, cut);
  }
  // The head across the view's width, in the band over it.
  if (head && !head->isHidden()) {
    const QRect band(viewport()->x(), viewport()->y() - viewportMargins().top(), viewport()->width(), head->height());
    if (head->geometry() != band) head->setGeometry(band);
  }
  lastTop = verticalScrollBar()->value();
  trimming = false;
}
