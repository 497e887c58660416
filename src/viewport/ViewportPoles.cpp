#include "viewport/ViewportWidget.h"

#include <QMouseEvent>

#include <cmath>

// ---- choosing a control point of the current surface and dragging it by its handle ----

namespace {

// A control point is chosen by a press closer than this to it on screen.
constexpr float kPoleChooseRadiusPx = 12;
// The handle's arms are this many size units long.
constexpr float kPoleArmUnits = 35;

Vec3 PoleAxisDirection(GizmoAxis axis) {
  if (axis == GizmoAxis::X) return {1, 0, 0};
  if (axis == GizmoAxis::Y) return {0, 1, 0};
  return {0, 0, 1};
}

Vec3 PoleAsVec3(const P3& p) {
  return {float(p.x), float(p.y), float(p.z)};
}

}  // namespace

bool ViewportWidget::ChoosePole(int u, int v) {
  const ScanSurface* surface = CurrentSurface();
  if (!surface || u < 0 || v < 0 || u >= surface->nurbs.uCount || v >= surface->nurbs.vCount) return false;
  poleU = u;
  poleV = v;
  emit PoleChosen(scanCurrent, u, v);
  update();
  return true;
}

Vec3 ViewportWidget::PoleWorld() const {
  const int index = ChosenPoleIndex();
  if (index < 0) return {};
  return PoleAsVec3(scanDoc->surfaces[scanCurrent].nurbs.poles[size_t(index)]);
}

float ViewportWidget::PoleGizmoScale() const {
  const Vec3 p = PoleWorld();
  const Mat4 view = camera.ViewMatrix();
  float depth = -(view.m[2] * p.x + view.m[6] * p.y + view.m[10] * p.z + view.m[14]);
  if (depth < 1) depth = 1;
  // The view's height, as the part handle uses, so that both handles stand one size.
  return Gizmo::UniformScale(depth, float(height()), camera.fovDeg);
}

bool ViewportWidget::PoleAxisPixel(GizmoAxis axis, float pixels, QPointF& pixel, QString& reason) const {
  if (ChosenPoleIndex() < 0) {
    reason = QStringLiteral("no control point is chosen, so there is no handle on screen");
    return false;
  }
  if (axis == GizmoAxis::None) {
    reason = QStringLiteral("no axis was named; the handle has three, x, y and z");
    return false;
  }
  const Vec3 base = PoleWorld();
  const Vec3 tip = base + PoleAxisDirection(axis) * (kPoleArmUnits * PoleGizmoScale());
  const Mat4 vp = ViewProjectionNow();
  const float w = float(width()), h = float(height());
  float bx = 0, by = 0, tx = 0, ty = 0;
  if (!Pick::ToScreenPx(base, vp, w, h, bx, by) || !Pick::ToScreenPx(tip, vp, w, h, tx, ty)) {
    reason = QStringLiteral("the handle is behind the eye");
    return false;
  }
  const float dx = tx - bx, dy = ty - by;
  const float length = std::hypot(dx, dy);
  if (length < 4) {
    reason = QStringLiteral("this arrow points at the eye; turn the view before dragging it");
    return false;
  }
  pixel = QPointF((bx + tx) / 2 + pixels * dx / length, (by + ty) / 2 + pixels * dy / length);
  return true;
}

bool ViewportWidget::PolePixel(int row, int column, QPointF& pixel, QString& reason) const {
  const ScanSurface* surface = CurrentSurface();
  if (!surface) {
    reason = QStringLiteral("no surface is current, so there is no control point to point at");
    return false;
  }
  const NurbsSurface& net = surface->nurbs;
  const size_t index = size_t(row) * size_t(net.vCount) + size_t(column);
  if (row < 0 || column < 0 || row >= net.uCount || column >= net.vCount || index >= net.poles.size()) {
    reason = QStringLiteral("the current surface has %1 by %2 control points")
                 .arg(QString::number(net.uCount), QString::number(net.vCount));
    return false;
  }
  float x = 0, y = 0;
  if (!Pick::ToScreenPx(PoleAsVec3(net.poles[index]), ViewProjectionNow(), float(width()), float(height()), x,
                        y)) {
    reason = QStringLiteral("that control point is behind the eye");
    return false;
  }
  pixel = QPointF(x, y);
  return true;
}

bool ViewportWidget::ScanPress(QMouseEvent* e) {
  if (!scanDoc || scanDoc->mesh.vertices.empty() || e->button() != Qt::LeftButton) return false;
  const ScanSurface* surface = CurrentSurface();
  if (!controlNet || !surface) return false;
  const float px = float(e->position().x()), py = float(e->position().y());
  const Mat4 vp = ViewProjectionNow();
  const float w = float(width()), h = float(height());
  bool taken = false;
  if (ChosenPoleIndex() >= 0) {
    const GizmoAxis arm = Gizmo::Pick(PoleWorld(), PoleGizmoScale(), vp, w, h, px, py);
    if (arm != GizmoAxis::None) {
      dragAxis = arm;
      dragLastPx = e->position().toPoint();
      taken = true;
    }
  }
  if (!taken) {
    const NurbsSurface& net = surface->nurbs;
    int bestU = -1, bestV = -1;
    float best = kPoleChooseRadiusPx;
    for (int u = 0; u < net.uCount; ++u) {
      for (int v = 0; v < net.vCount; ++v) {
        const size_t index = size_t(u) * size_t(net.vCount) + size_t(v);
        if (index >= net.poles.size()) break;
        float x = 0, y = 0;
        if (!Pick::ToScreenPx(PoleAsVec3(net.poles[index]), vp, w, h, x, y)) continue;
        const float d = std::hypot(x - px, y - py);
        if (d < best) {
          best = d;
          bestU = u;
          bestV = v;
        }
      }
    }
    if (bestU < 0) return false;
    ChoosePole(bestU, bestV);
  }
  // The moves that follow belong to the handle or to nothing; they never turn the view.
  pressedButton = 0;
  update();
  return true;
}

bool ViewportWidget::ScanMove(QMouseEvent* e) {
  if (dragAxis == GizmoAxis::None || ChosenPoleIndex() < 0) return false;
  const QPoint at = e->position().toPoint();
  const float mm =
      Gizmo::DragAlong(dragAxis, PoleWorld(), ViewProjectionNow(), float(width()), float(height()),
                       float(dragLastPx.x()), float(dragLastPx.y()), float(at.x()), float(at.y()));
  dragLastPx = at;
  P3& pole = scanDoc->surfaces[scanCurrent].nurbs.poles[size_t(ChosenPoleIndex())];
  if (dragAxis == GizmoAxis::X) pole.x += mm;
  if (dragAxis == GizmoAxis::Y) pole.y += mm;
  if (dragAxis == GizmoAxis::Z) pole.z += mm;
  ScanChanged();
  emit PoleDragged(scanCurrent, poleU, poleV);
  return true;
}

bool ViewportWidget::ScanRelease(QMouseEvent* e) {
  Q_UNUSED(e);
  if (dragAxis == GizmoAxis::None) return false;
  dragAxis = GizmoAxis::None;
  update();
  emit PoleMoved(scanCurrent, poleU, poleV);
  return true;
}
