/*
 * These functions keep no state: each takes the handle's place, frame and camera matrix anew and
 * works on pixels. ArrowAt and RingAt project the handle's lines to the screen and answer with the
 * nearest one under 8 pixels, RingAt on the polyline that RingPoints makes. DragAlong and
 * RingDragDeg turn two pixels, the press and the pointer, into the travel between them.
 */
#include "viewport/TurnHandle.h"

#include "geometry/Pick.h"

#include <cmath>

namespace TurnHandle {

namespace {

Vec3 Unit(const Vec3& v) {
  const float length = v.length();
  // A vector too short to have a direction, or one with a NaN length, gives the default vector
  // instead of a division by almost nothing.
  if (!(length >= 1e-8f)) return {};
  return v * (1.0f / length);
}

// Two unit directions across n, as the rings use them.
void Across(const Vec3& n, Vec3& u, Vec3& w) {
  // The helper axis must not be nearly parallel to n, or the cross product would vanish. For n = Z
  // it is X, which gives u = Y and w = -X.
  const Vec3 r = std::fabs(n.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
  u = Unit(n.cross(r));
  w = Unit(n.cross(u));
}

}  // namespace

Mat3 FrameMap(const Frame& frame) {
  Mat3 m;
  for (int c = 0; c < 3; ++c) {
    // The matrix is stored row by row, so axis 0 fills entries 0, 3 and 6.
    m.m[c] = frame.axis[c].x;
    m.m[3 + c] = frame.axis[c].y;
    m.m[6 + c] = frame.axis[c].z;
  }
  return m;
}

int ArrowAt(const Vec3& at, float scale, const Frame& frame, const Mat4& viewProjection, float width, float height,
            float x, float y) {
  float px = 0, py = 0;
  if (!Pick::ToScreenPx(at, viewProjection, width, height, px, py)) return -1;
  // This is both the reach and the running minimum: exactly 8 pixels is a miss, and of equal
  // distances the lower index stays.
  float best = 8;
  int answer = -1;
  for (int i = 0; i < 3; ++i) {
    float tx = 0, ty = 0;
    if (!Pick::ToScreenPx(at + frame.axis[i] * (35 * scale), viewProjection, width, height, tx, ty)) continue;
    const float d = Pick::DistanceToSegmentPx(x, y, px, py, tx, ty);
    if (d < best) {
      best = d;
      answer = i;
    }
  }
  return answer;
}

float DragAlong(const Vec3& axis, const Vec3& at, const Mat4& viewProjection, float width, float height, float x0,
                float y0, float x1, float y1) {
  float ax = 0, ay = 0;
  if (!Pick::ToScreenPx(at, viewProjection, width, height, ax, ay)) return 0;
  float bx = 0, by = 0;
  if (!Pick::ToScreenPx(at + Unit(axis), viewProjection, width, height, bx, by)) return 0;
  // This is how far one millimetre along the axis moves on screen. If that is (4, 0) pixels, a
  // travel of (20, 7) gives 80 / 16 = 5 mm; the part across the axis drops out.
  const float vx = bx - ax, vy = by - ay;
  const float squared = vx * vx + vy * vy;
  // Below 0.01 pixels per millimetre the axis points almost at the eye, and the division would
  // turn a small travel into a huge one.
  if (!(squared >= 0.0001f)) return 0;
  return ((x1 - x0) * vx + (y1 - y0) * vy) / squared;
}

void RingPoints(const Vec3& centre, float scale, const Frame& frame, int ring, Vec3* points) {
  Vec3 u, w;
  Across(Unit(frame.axis[ring]), u, w);
  const float radius = 56 * scale;
  for (int k = 0; k <= 24; ++k) {
    // The remainder gives point 24 the very angle of point 0, so the ring closes without a
    // rounding gap. The caller's array needs room for 25 points.
    const double theta = 2 * M_PI * double(k % 24) / 24;
    points[k] = centre + u * float(radius * std::cos(theta)) + w * float(radius * std::sin(theta));
  }
}

int RingAt(const Vec3& centre, float scale, const Frame& frame, const Mat4& viewProjection, float width,
           float height, float x, float y) {
  float best = 8;
  int answer = -1;
  for (int i = 0; i < 3; ++i) {
    Vec3 points[25];
    RingPoints(centre, scale, frame, i, points);
    float px[25], py[25];
    bool front[25];
    for (int k = 0; k < 25; ++k) front[k] = Pick::ToScreenPx(points[k], viewProjection, width, height, px[k], py[k]);
    for (int k = 0; k < 24; ++k) {
      // A segment with an end that could not be projected is left out; the rest of the ring can
      // still be hit.
      if (!front[k] || !front[k + 1]) continue;
      const float d = Pick::DistanceToSegmentPx(x, y, px[k], py[k], px[k + 1], py[k + 1]);
      if (d < best) {
        best = d;
        answer = i;
      }
    }
  }
  return answer;
}

float RingDragDeg(const Vec3& centre, const Vec3& axis, const Mat4& viewProjection, float width, float height,
                  float x0, float y0, float x1, float y1, bool* edgeOn) {
  const Vec3 n = Unit(axis);
  if (edgeOn) *edgeOn = false;
  const Ray r0 = Pick::RayThroughPixel(viewProjection, width, height, x0, y0);
  const Ray r1 = Pick::RayThroughPixel(viewProjection, width, height, x1, y1);
  if (r0.direction.length() > 0.5f && r1.direction.length() > 0.5f) {
    const float n0 = n.dot(r0.direction);
    const float n1 = n.dot(r1.direction);
    // For unit directions this asks that both rays meet the ring's plane at about 2.9 degrees or
    // more; flatter ones would meet it far away and make the angle jump.
    if (std::fabs(n0) >= 0.05f && std::fabs(n1) >= 0.05f) {
      const float t0 = (centre - r0.origin).dot(n) / n0;
      const float t1 = (centre - r1.origin).dot(n) / n1;
      if (t0 > 0 && t1 > 0) {
        const Vec3 p0 = r0.origin + r0.direction * t0 - centre;
        const Vec3 p1 = r1.origin + r1.direction * t1 - centre;
        // The arms from the centre to the two plane points give the angle, signed about n and
        // within -180 to 180: from X to Y about Z is 90.
        if (p0.length() > 1e-6f && p1.length() > 1e-6f)
          return float(std::atan2(double(n.dot(p0.cross(p1))), double(p0.dot(p1))) * 180.0 / M_PI);
      }
    }
  }
  // Seen edge-on, behind the eye or at the centre: one degree per pixel across the line
  // from the centre to the press.
  if (edgeOn) *edgeOn = true;
  float cx = 0, cy = 0;
  if (!Pick::ToScreenPx(centre, viewProjection, width, height, cx, cy)) return 0;
  const float qx = x0 - cx, qy = y0 - cy;
  const float q = std::hypot(qx, qy);
  if (q < 0.001f) return 0;
  // With the press right of the centre, q points along x, so moving the pointer 30 pixels towards
  // smaller y gives 30 degrees, and sideways travel gives none.
  return (qy / q) * (x1 - x0) - (qx / q) * (y1 - y0);
}

}  // namespace TurnHandle
