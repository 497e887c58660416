#include "window/docks/PropertyValueRoom.h"

#include "common/ElidedCombo.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

namespace {

QDockWidget* PropertyValueDock(QWidget* widget) {
  for (QWidget* above = widget ? widget->parentWidget() : nullptr; above; above = above->parentWidget())
    if (auto* dock = qobject_cast<QDockWidget*>(above)) return dock;
  return nullptr;
}

}  // namespace

void PropertyValueRoom::Give(ElidedCombo* box) {
  if (!box) return;
  // On the next turn, once the tree has laid the box into its row.
  QTimer::singleShot(0, box, [held = QPointer<ElidedCombo>(box)] {
    if (!held || !held->isVisible()) return;
    const int lack = held->Shortfall();
    QDockWidget* dock = PropertyValueDock(held);
    auto* window = dock ? qobject_cast<QMainWindow*>(dock->parentWidget()) : nullptr;
    if (lack <= 0 || !window || dock->isFloating()) return;
    const Qt::DockWidgetArea area = window->dockWidgetArea(dock);
    if (area != Qt::LeftDockWidgetArea && area != Qt::RightDockWidgetArea) return;
    const QWidget* centre = window->centralWidget();
    if (!centre || centre->width() - lack < window->width() / 2) return;
    window->resizeDocks({dock}, {dock->width() + lack}, Qt::Horizontal);
  });
}
