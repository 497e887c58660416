#include "window/docks/DockScroll.h"
#include "common/WheelHold.h"
#include "render/WholeRowsScroll.h"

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
