#pragma once

class QScrollArea;

// A scroll area made before the content it holds, so that the content is made where it
// is shown (under the program's style sheet a widget moved to another parent is styled
// again, with everything it holds), takes the place in the Tab order that it had when it
// was made after its content: straight after the content's last stop.
void TabAfterContent(QScrollArea* area);

class QWidget;

// A widget made later than the start joins the end of its window's Tab order; made late
// in place of one made with the window, it takes the place that one had: its widgets
// that take focus follow where (the widget it would have been made right after), in
// their own order.
void TabOrderAsMadeAfter(QWidget* where, QWidget* made);
