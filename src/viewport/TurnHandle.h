#pragma once

// The pure geometry of the transform handle: its frame of three axes, which arrow or
// ring lies under a pixel, and how pointer travel becomes millimetres along an arrow or
// degrees about a ring. Sizes are in handle units s (the world length of two pixels at
// the handle's depth): arrows 35 s long, rings of radius 56 s, hits below 8 pixels.

#include "geometry/Camera.h"
#include "viewport/HandModelling.h"

namespace TurnHandle {

// The handle's X, Y and Z directions in world axes; each unit or zero.
struct Frame {
  Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

// The matrix whose columns are the frame's axes: frame coordinates into world ones.
Mat3 FrameMap(const Frame& frame);
// The arrow 0..2 under the pixel, or -1.
int ArrowAt(const Vec3& at, float scale, const Frame& frame, const Mat4& viewProjection, float width, float height,
            float x, float y);
// The millimetres along axis that the pointer travelled from (x0, y0) to (x1, y1).
float DragAlong(const Vec3& axis, const Vec3& at, const Mat4& viewProjection, float width, float height, float x0,
                float y0, float x1, float y1);
// The 25 points of ring 0..2's polyline; the last equals the first.
void RingPoints(const Vec3& centre, float scale, const Frame& frame, int ring, Vec3* points);
// The ring 0..2 under the pixel, or -1.
int RingAt(const Vec3& centre, float scale, const Frame& frame, const Mat4& viewProjection, float width,
           float height, float x, float y);
// The signed angle in degrees about axis from the press (x0, y0) to the pointer (x1, y1);
// edgeOn, when given, tells that the ring was seen edge-on and the screen rule applied.
float RingDragDeg(const Vec3& centre, const Vec3& axis, const Mat4& viewProjection, float width, float height,
                  float x0, float y0, float x1, float y1, bool* edgeOn);

}  // namespace TurnHandle
