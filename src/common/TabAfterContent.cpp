#include "common/TabAfterContent.h"

#include <QList>
#include <QScrollArea>
#include <QWidget>

void TabAfterContent(QScrollArea* area) {
  if (!area || area->focusPolicy() == Qt::NoFocus) return;
  // The content follows the area's own parts in the focus chain, as it was made after them.
  QWidget* last = nullptr;
  for (QWidget* next = area->nextInFocusChain(); next != area && area->isAncestorOf(next);
       next = next->nextInFocusChain())
    if (next->focusPolicy() != Qt::NoFocus && !next->focusProxy()) last = next;
  if (last) QWidget::setTabOrder(last, area);
}

void TabOrderAsMadeAfter(QWidget* where, QWidget* made) {
  if (!where || !made || where == made || where->window() != made->window()) return;
  // In the order the chain holds them now, which is the order they were made in.
  QList<QWidget*> moving;
  QWidget* top = made->window();
  for (QWidget* at = top->nextInFocusChain(); at && at != top; at = at->nextInFocusChain())
    if ((at == made || made->isAncestorOf(at)) && at->focusPolicy() != Qt::NoFocus) moving.append(at);
  if (moving.isEmpty()) return;
  // The chain is joined straight after where, as though they had been made right after
  // it; where takes focus for as long as that takes, since only such a widget can be
  // followed in the chain.
  const Qt::FocusPolicy held = where->focusPolicy();
  if (held == Qt::NoFocus) where->setFocusPolicy(Qt::TabFocus);
  QWidget* before = where;
  for (QWidget* next : std::as_const(moving)) {
    QWidget::setTabOrder(before, next);
    before = next;
  }
  if (held == Qt::NoFocus) where->setFocusPolicy(Qt::NoFocus);
}
