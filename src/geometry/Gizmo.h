#pragma once

// The move gizmo: three arms along the world axes that keep one size on screen.

#include "geometry/Camera.h"

enum class GizmoAxis { None = 0, X = 1, Y = 2, Z = 3 };

namespace Gizmo {

// The size unit in mm at depth mm in front of the eye: twice what one pixel covers there.
float UniformScale(float depth, float viewHeight, float fovDeg);
// The arm within 8 pixels of the pointer, the nearest first and X before Y before Z.
GizmoAxis Pick(const Vec3& centre, float size, const Mat4& viewProjection, float width, float height,
               float px, float py);
// The pointer's move in mm along the axis; 0 when the axis is seen end-on or off screen.
float DragAlong(GizmoAxis axis, const Vec3& centre, const Mat4& viewProjection, float width, float height,
                float fromX, float fromY, float toX, float toY);
// Halves round away from zero; a step of 0 or less leaves the value as it is.
float SnapToGrid(float value, float step);

}  // namespace Gizmo
