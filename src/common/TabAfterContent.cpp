#include "common/TabAfterContent.h"

#include <QScrollArea>
#include <QWidget>

namespace {

bool Stops(const QWidget* widget) {
  return widget->focusPolicy() != Qt::NoFocus && !widget->focusProxy();
}

// Joins the chain straight after where, as though the stops had been made right after it;
// where takes focus for as long as that takes, since only such a widget can be followed
// in the chain.
void StopsAfter(QWidget* where, const QList<QWidget*>& stops) {
  if (!where || stops.isEmpty()) return;
  const Qt::FocusPolicy held = where->focusPolicy();
  if (held == Qt::NoFocus) where->setFocusPolicy(Qt::TabFocus);
  QWidget* before = where;
  for (QWidget* next : stops) {
    QWidget::setTabOrder(before, next);
    before = next;
  }
  if (held == Qt::NoFocus) where->setFocusPolicy(Qt::NoFocus);
}

}  // namespace

void TabAfterContent(QScrollArea* area) {
  if (!area || area->focusPolicy() == Qt::NoFocus) return;
  // The content follows the area's own parts in the focus chain, as it was made after them.
  QWidget* last = nullptr;
  for (QWidget* next = area->nextInFocusChain(); next != area && area->isAncestorOf(next);
       next = next->nextInFocusChain())
    if (Stops(next)) last = next;
  if (last) QWidget::setTabOrder(last, area);
}

void TabOrderAsMadeAfter(QWidget* where, QWidget* made) {
  if (!where || !made || where == made || where->window() != made->window()) return;
  // In the order the chain holds them now, which is the order they were made in.
  QList<QWidget*> moving;
  QWidget* top = made->window();
  for (QWidget* at = top->nextInFocusChain(); at && at != top; at = at->nextInFocusChain())
    if ((at == made || made->isAncestorOf(at)) && at->focusPolicy() != Qt::NoFocus) moving.append(at);
  StopsAfter(where, moving);
}

TabPlace::TabPlace(QWidget* window) : window(window) {
  for (QWidget* at = window ? window->previousInFocusChain() : nullptr; at && at != window;
       at = at->previousInFocusChain())
    if (Stops(at)) {
      after = at;
      break;
    }
}

void TabPlace::Make(const std::function<void()>& make) const {
  QPointer<QWidget> end = window ? window->previousInFocusChain() : nullptr;
  if (make) make();
  if (!window || !after || !end) return;
  QList<QWidget*> made;
  for (QWidget* at = end->nextInFocusChain(); at && at != window.data(); at = at->nextInFocusChain())
    if (Stops(at)) made << at;
  StopsAfter(after, made);
}
