#pragma once

#include <QLayout>
#include <QPointer>

// Holds a layout still while the widgets in it are shown and hidden, and lays it out
// once when it goes. A widget shown in a shown parent lays that parent out at once, so
// a page switch that shows three strips would resize everything beside them three
// times, the view's buffers with it.
class OneLayoutPass {
 public:
  explicit OneLayoutPass(QLayout* layout) : layout(layout), was(layout && layout->isEnabled()) {
    if (was) layout->setEnabled(false);
  }
  ~OneLayoutPass() {
    if (!was || !layout) return;
    layout->setEnabled(true);
    layout->invalidate();
    layout->activate();
  }
  OneLayoutPass(const OneLayoutPass&) = delete;
  OneLayoutPass& operator=(const OneLayoutPass&) = delete;

 private:
  QPointer<QLayout> layout;
  bool was;
};

// Holds a column and the pages stacked in it. A page brought forward is sized as it is
// shown, to the room the column gave the stack before: held too, it is sized once, after
// the strips around it have come or gone.
class OneColumnPass {
 public:
  OneColumnPass(QLayout* column, QLayout* pages) : pages(pages), column(column) {}

 private:
  // Members go in the reverse order: the column is laid out first, then the page.
  OneLayoutPass pages;
  OneLayoutPass column;
};
