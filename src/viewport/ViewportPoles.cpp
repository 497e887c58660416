#include "viewport/ViewportWidget.h"

// A fitted surface and its control net are drawn by the scan bench; this viewport
// holds none yet, so no surface is ever current and no control point is chosen.

bool ViewportWidget::PolePixel(int row, int column, QPointF& pixel, QString& reason) const {
  Q_UNUSED(row);
  Q_UNUSED(column);
  Q_UNUSED(pixel);
  reason = QStringLiteral("no surface is current, so there is no control point to point at");
  return false;
}

bool ViewportWidget::PoleAxisPixel(GizmoAxis axis, float pixels, QPointF& pixel, QString& reason) const {
  Q_UNUSED(axis);
  Q_UNUSED(pixels);
  Q_UNUSED(pixel);
  reason = QStringLiteral("no control point is chosen, so there is no handle on screen");
  return false;
}
