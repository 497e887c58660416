#pragma once

#include <QList>
#include <QPointer>

#include <functional>

class QScrollArea;
class QWidget;

// A scroll area made before the content it holds, so that the content is made where it
// is shown (under the program's style sheet a widget moved to another parent is styled
// again, with everything it holds), takes the place in the Tab order that it had when it
// was made after its content: straight after the content's last stop.
void TabAfterContent(QScrollArea* area);

// A widget made later than the start joins the end of its window's Tab order; made late
// in place of one made with the window, it takes the place that one had: its widgets
// that take focus follow where (the widget it would have been made right after), in
// their own order.
void TabOrderAsMadeAfter(QWidget* where, QWidget* made);

// The same for what a making brings anywhere in the window, not under one widget: a mark
// taken where it would have been made keeps that place for every stop the making adds.
class TabPlace {
 public:
  explicit TabPlace(QWidget* window);
  // Runs make, then puts the stops it made, in the order it made them, at the mark.
  void Make(const std::function<void()>& make) const;

 private:
  QPointer<QWidget> window;
  QPointer<QWidget> after;
};
