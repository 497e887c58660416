#pragma once

// A tall panel scrolls inside its dock, so that the dock, and the column it stands in,
// never asks the window for more height than the screen has. It never scrolls
// sideways: the dock is kept as wide as the panel needs. The panel is made inside the
// scroll area's viewport: handing a finished panel to the scroll area would move it
// there, and under the program's style sheet a move restyles every widget it holds.

#include <QScrollArea>

class QDockWidget;
class QMainWindow;
class QString;
class QWidget;

// With wholeRows, the dock's view ends where a row ends (see WholeRowsScroll).
QScrollArea* DockScroll(QDockWidget* dock, const QString& name, bool wholeRows = false);

// The panel, made in the scroll's viewport, taken by the scroll area of its dock.
void PanelInDockScroll(QDockWidget* dock, QScrollArea* scroll, QWidget* panel);

// The height at which a dock's rows read: its least, and for a panel whose rows scroll
// (the Simulation and Thermal panels' set-ups) all that does not scroll, its Solve bar
// among it, and room for the last eight of those rows as they show scrolled to their end
// (eight lines of its font where the area does not know its rows), or all of them where
// they are fewer. The rows are the scroll area that holds most; it is measured as the
// dock's layouts place what it holds now, and a hidden tab as it last stood.
int DockReadableHeight(const QDockWidget* dock);

// The height at which the model tree's dock shows the part's first rows: its least, which
// shows two, and room for up to three more of the rows it shows. A study's panel under it on a short column leaves it that
// much; it is a height the column is laid out to, never a least the dock is given.
int DockTreeRoom(const QDockWidget* tree);

// The height a dock's place takes in its column: its own, and for the page in front of a
// group of tabs the row of tabs under or over it too. A height asked of such a dock
// (QMainWindow::resizeDocks) is its place's: asked its own height, it comes out the tabs'
// row short.
int DockPlaceHeight(const QMainWindow& main, const QDockWidget* dock);

template <typename Panel>
Panel* ScrollingDock(QDockWidget* dock, const QString& name) {
  QScrollArea* scroll = DockScroll(dock, name);
  auto* panel = new Panel(scroll->viewport());
  PanelInDockScroll(dock, scroll, panel);
  return panel;
}
