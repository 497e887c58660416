#include "common/TabAfterContent.h"

#include <QScrollArea>

void TabAfterContent(QScrollArea* area) {
  if (!area || area->focusPolicy() == Qt::NoFocus) return;
  // The content follows the area's own parts in the focus chain, as it was made after them.
  QWidget* last = nullptr;
  for (QWidget* next = area->nextInFocusChain(); next != area && area->isAncestorOf(next);
       next = next->nextInFocusChain())
    if (next->focusPolicy() != Qt::NoFocus && !next->focusProxy()) last = next;
  if (last) QWidget::setTabOrder(last, area);
}
