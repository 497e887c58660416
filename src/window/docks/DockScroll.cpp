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
  const QWidget* body = rows->widget();
  // What the scrolled widget holds above its rows (the stress panel's steps) is read
  // whole before them: counted as a row it left the steps cut in a shorter column.
  int above = 0;
  const auto* whole = dynamic_cast<const WholeRowsScroll*>(rows);
  const QWidget* holder = whole ? whole->RowsHolder() : nullptr;
  if (const QLayout* column = body->layout(); holder && holder != body && column) {
    for (int i = 0; i < column->count(); ++i) {
      const QLayoutItem* item = column->itemAt(i);
      if (item->widget() == holder) break;
      if (item->isEmpty()) continue;
      above += item->sizeHint().height() + std::max(0, column->spacing());
    }
  }
  const int rowsHeight = std::max(body->height(), body->sizeHint().height());
  const int room = std::min(rowsHeight, above + 8 * rows->fontMetrics().lineSpacing());
  return std::max(least, still + room);
}
