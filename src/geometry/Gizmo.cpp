/*
 * Sizes the gizmo, finds the arm under the pointer and turns a drag into millimetres. Picking and
 * dragging both project the centre and a point along the axis to pixels and compare them with the
 * pointer there.
 */
#include "geometry/Gizmo.h"

#include "geometry/Pick.h"

#include <cmath>

namespace Gizmo {

namespace {

Vec3 Along(GizmoAxis axis) {
  switch (axis) {
    case GizmoAxis::X:
      return {1, 0, 0};
    case GizmoAxis::Y:
      return {0, 1, 0};
    case GizmoAxis::Z:
      return {0, 0, 1};
    case GizmoAxis::None:
      break;
  }
  return {};
}

}  // namespace

float UniformScale(float depth, float viewHeight, float fovDeg) {
  if (viewHeight < 1) return 1;
  const double t = std::tan(fovDeg * 0.5 * 3.14159265358979323846 / 180.0);
  // At depth 500, height 1000 and 90 degrees a pixel covers 1 mm and the result is 2.
  return static_cast<float>((4.0 / viewHeight) / (1.0 / t) * depth);
}

GizmoAxis Pick(const Vec3& centre, float size, const Mat4& viewProjection, float width, float height,
               float px, float py) {
  float cx = 0, cy = 0;
  if (!Pick::ToScreenPx(centre, viewProjection, width, height, cx, cy)) return GizmoAxis::None;
  GizmoAxis picked = GizmoAxis::None;
  float best = 8;
  for (GizmoAxis axis : {GizmoAxis::X, GizmoAxis::Y, GizmoAxis::Z}) {
    float ex = 0, ey = 0;
    if (!Pick::ToScreenPx(centre + Along(axis) * (35 * size), viewProjection, width, height, ex, ey))
      continue;
    const float d = Pick::DistanceToSegmentPx(px, py, cx, cy, ex, ey);
    // The strict test keeps the earlier axis on a tie.
    if (d < best) {
      best = d;
      picked = axis;
    }
  }
  return picked;
}

float DragAlong(GizmoAxis axis, const Vec3& centre, const Mat4& viewProjection, float width, float height,
                float fromX, float fromY, float toX, float toY) {
  if (axis == GizmoAxis::None) return 0;
  float ax = 0, ay = 0, bx = 0, by = 0;
  if (!Pick::ToScreenPx(centre, viewProjection, width, height, ax, ay) ||
      !Pick::ToScreenPx(centre + Along(axis), viewProjection, width, height, bx, by))
    return 0;
  const float dx = bx - ax;
  const float dy = by - ay;
  const float lengthSquared = dx * dx + dy * dy;
  // An axis covering under 0.01 pixel per mm would turn a tiny drag into a huge move.
  if (lengthSquared < 1e-4f) return 0;
  // Projects the drag onto the screen vector of 1 mm: with (2, 0), 10 pixels right give 20 / 4 = 5
  // mm.
  return ((toX - fromX) * dx + (toY - fromY) * dy) / lengthSquared;
}

float SnapToGrid(float value, float step) {
  if (!(step > 0)) return value;
  return std::round(value / step) * step;
}

}  // namespace Gizmo
