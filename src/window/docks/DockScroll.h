#pragma once

// A tall panel scrolls inside its dock, so that the dock, and the column it stands in,
// never asks the window for more height than the screen has. It never scrolls
// sideways: the dock is kept as wide as the panel needs. The panel is made inside the
// scroll area's viewport: handing a finished panel to the scroll area would move it
// there, and under the program's style sheet a move restyles every widget it holds.

#include <QScrollArea>

class QDockWidget;
class QString;
class QWidget;

// With wholeRows, the dock's view ends where a row ends (see WholeRowsScroll).
QScrollArea* DockScroll(QDockWidget* dock, const QString& name, bool wholeRows = false);

// The panel, made in the scroll's viewport, taken by the scroll area of its dock.
void PanelInDockScroll(QDockWidget* dock, QScrollArea* scroll, QWidget* panel);

template <typename Panel>
Panel* ScrollingDock(QDockWidget* dock, const QString& name) {
  QScrollArea* scroll = DockScroll(dock, name);
  auto* panel = new Panel(scroll->viewport());
  PanelInDockScroll(dock, scroll, panel);
  return panel;
}
