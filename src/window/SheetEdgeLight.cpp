#include "window/SheetEdgeLight.h"

#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"

#include <QPointer>

std::function<void(const SheetEdge&)> SheetEdgeLight(MainWindow* window) {
  const QPointer<MainWindow> held(window);
  return [held](const SheetEdge& edge) {
    if (!held || !held->viewport) return;
    held->viewport->LightEdge(SheetEdgeInSession(edge, held->subshapes), {});
  };
}
