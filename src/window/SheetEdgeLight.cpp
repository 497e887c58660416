/*
 * Lights one edge at a time and remembers the viewport's earlier light, so that an edge with an
 * empty token can restore it.
 */
#include "window/SheetEdgeLight.h"

#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"

#include <QPointer>

#include <memory>

namespace {

// What the viewport lit before the dialog lit its first edge, put back when it closes.
struct LitBefore {
  bool noted = false;
  int edge = -1;
  QList<int> also;
};

}  // namespace

std::function<void(const SheetEdge&)> SheetEdgeLight(MainWindow* window) {
  const QPointer<MainWindow> held(window);
  // Shared, because std::function can be copied and the copies must agree on what was noted.
  const auto before = std::make_shared<LitBefore>();
  return [held, before](const SheetEdge& edge) {
    if (!held || !held->viewport) return;
    ViewportWidget* viewport = held->viewport;
    if (edge.token.isEmpty()) {
      if (!before->noted) return;
      viewport->LightEdge(before->edge, before->also);
      before->noted = false;
      return;
    }
    // Noted on the first edge only; a second edge would otherwise save the dialog's own light.
    if (!before->noted) {
      before->noted = true;
      before->edge = viewport->LitEdge();
      before->also = viewport->LitEdgesAlso();
    }
    viewport->LightEdge(SheetEdgeInSession(edge, held->subshapes), {});
  };
}
