#include "window/docks/DockScroll.h"
#include "common/WheelHold.h"
#include "render/WholeRowsScroll.h"

#include <QTreeView>
#include <QDockWidget>
#include <QStyle>

#include <algorithm>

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
  const int least = std::max(dock->minimumSizeHint().height(), dock->minimumHeight());
  // Not the area with the tallest view: a set-up squeezed under the few lines of the
  // panel's info strip would be taken for the strip.
  const QScrollArea* rows = nullptr;
  for (const QScrollArea* scroll : dock->findChildren<QScrollArea*>()) {
    if (!scroll->isVisibleTo(dock) || !scroll->widget()) continue;
    if (!rows || scroll->widget()->height() > rows->widget()->height()) rows = scroll;
  }
  if (!rows) return least;
  const int still = dock->height() - rows->viewport()->height();
  const int room = std::min(rows->widget()->height(), 8 * rows->fontMetrics().lineSpacing());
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
