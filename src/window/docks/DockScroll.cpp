#include "window/docks/DockScroll.h"
#include "common/WheelHold.h"
#include "render/WholeRowsScroll.h"

#include <QTreeView>
#include <QDockWidget>
#include <QMainWindow>
#include <QTabBar>
#include <QStyle>
#include <QLayout>

#include <algorithm>
#include <cstdlib>

QScrollArea* DockScroll(QDockWidget* dock, const QString& name, bool wholeRows) {
  QScrollArea* scroll = wholeRows ? new WholeRowsScroll(dock) : new QScrollArea(dock);
  WheelOnlyWhenFocused(scroll);
  scroll->setObjectName(name);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  dock->setWidget(scroll);
  return scroll;
}

void PanelInDockScroll(QDockWidget* dock, QScrollArea* scroll, QWidget* panel) {
  scroll->setWidget(panel);
  // Room for the vertical scroll bar too, which stands beside the panel's rows; a panel
  // that scrolls its own rows inside says its least width by its minimum size.
  const int least = std::max(panel->minimumSizeHint().width(), panel->minimumWidth());
  dock->setMinimumWidth(least + scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

int DockReadableHeight(const QDockWidget* dock) {
  // What stands round the rows is measured as the panel lays it out for what it holds
  // now: a line emptied or filled since leaves its old height in place until the
  // layouts have their turn, which comes later the busier the machine is. The innermost
  // first, as their own turns come: a layout brought up to date asks the one round it
  // anew, and one done before the layouts it holds placed them at their old sizes, the
  // steps squeezed under the rows below them until the next turn.
  QList<QLayout*> layouts;
  if (dock->layout()) layouts << dock->layout();
  for (const QWidget* inside : dock->findChildren<QWidget*>())
    if (inside->layout() && inside->isVisibleTo(dock)) layouts << inside->layout();
  // Children are listed after their parents: backwards, each comes before what holds it.
  for (auto each = layouts.crbegin(); each != layouts.crend(); ++each) (*each)->activate();
  const int least = std::max(dock->minimumSizeHint().height(), dock->minimumHeight());
  // Not the area with the tallest view: a set-up squeezed under the few lines of the
  // panel's info strip would be taken for the strip.
  const QScrollArea* rows = nullptr;
  for (const QScrollArea* scroll : dock->findChildren<QScrollArea*>()) {
    if (!scroll->isVisibleTo(dock) || !scroll->widget()) continue;
    if (!rows || scroll->widget()->height() > rows->widget()->height()) rows = scroll;
  }
  if (!rows) return least;
  // The area's whole height, not its view's: the view gives up a band to a line held over
  // the rows, and the foot a whole-rows area leaves, as the rows are scrolled, and the
  // panel would be asked for another height at each scroll.
  const int still = dock->height() - (rows->height() - 2 * rows->frameWidth());
  // Eight of the set-up's own lines, as a person sees them scrolled to its foot, where
  // the last boxes to type in stand; lines of its font where the rows are not known.
  int room = std::min(rows->widget()->height(), 8 * rows->fontMetrics().lineSpacing());
  if (const auto* whole = dynamic_cast<const WholeRowsScroll*>(rows); whole && whole->RowsRoom(8) > 0)
    room = std::min(rows->widget()->height(), whole->RowsRoom(8));
  return std::max(least, still + room);
}

int DockTreeRoom(const QDockWidget* tree) {
  const int least = std::max(tree->minimumSizeHint().height(), tree->minimumHeight());
  const QTreeView* rows = tree->findChild<QTreeView*>();
  if (!rows || !rows->model()) return least;
  // At its least the tree shows two rows; it wants room for up to five of those it shows.
  int shown = 0;
  for (QModelIndex at = rows->model()->index(0, 0); at.isValid() && shown < 5; at = rows->indexBelow(at)) ++shown;
  int row = rows->sizeHintForRow(0);
  if (row <= 0) row = rows->fontMetrics().height() + 4;
  return least + row * std::clamp(shown - 2, 0, 3);
}

int DockPlaceHeight(const QMainWindow& main, const QDockWidget* dock) {
  auto* page = const_cast<QDockWidget*>(dock);
  if (!dock->isVisible() || main.tabifiedDockWidgets(page).isEmpty()) return dock->height();
  // The main window's rows of tabs are its own children, laid edge to edge with the page
  // in front of their group.
  const QRect at = dock->geometry();
  for (const QTabBar* tabs : main.findChildren<QTabBar*>(Qt::FindDirectChildrenOnly)) {
    if (!tabs->isVisible() || tabs->count() < 2) continue;
    const QRect row = tabs->geometry();
    if (row.right() < at.left() || row.left() > at.right()) continue;
    if (std::abs(row.top() - (at.bottom() + 1)) <= 1 || std::abs(row.bottom() + 1 - at.top()) <= 1)
      return dock->height() + row.height();
  }
  return dock->height();
}
