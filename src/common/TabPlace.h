#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

// A widget made late joins the end of its window's Tab order, where the one made at the
// start stood among the others: a mark taken where it would have been made keeps that
// place for it, so that Tab, and the focus that leaves a widget as it hides, go the same
// way whether it was made at the start or later.
class TabPlace {
 public:
  explicit TabPlace(QWidget* window) : window(window) {
    for (QWidget* at = window ? window->previousInFocusChain() : nullptr; at && at != window;
         at = at->previousInFocusChain())
      if (Stops(at)) {
        after = at;
        break;
      }
  }

  // Runs make, then puts the stops it made, in the order it made them, at the mark.
  void Make(const std::function<void()>& make) const {
    QPointer<QWidget> end = window ? window->previousInFocusChain() : nullptr;
    if (make) make();
    if (!window || !after || !end) return;
    QList<QWidget*> made;
    for (QWidget* at = end->nextInFocusChain(); at && at != window.data(); at = at->nextInFocusChain())
      if (Stops(at)) made << at;
    QWidget* last = after;
    for (QWidget* stop : std::as_const(made)) {
      QWidget::setTabOrder(last, stop);
      last = stop;
    }
  }

 private:
  static bool Stops(const QWidget* widget) { return widget->focusPolicy() != Qt::NoFocus && !widget->focusProxy(); }
  QPointer<QWidget> window;
  QPointer<QWidget> after;
};
