#pragma once

// The orbit camera of the 3D view. Both projections use reversed depth: the near
// plane maps to +1 and farther points to smaller values, so the viewport clears
// depth to 0 and tests with greater-than. Lengths in mm, angles in radians except
// the field of view, which is in degrees.

#include "geometry/Mesh.h"

// Column-major: row r, column c at m[4c + r]; translation in m[12..14]. A point p
// maps as M * (p, 1). QMatrix4x4(const float*) reads rows, so hand it the transpose.
struct Mat4 {
  float m[16] = {};
};

// a * b: b applies first, so view-projection = projection * view.
Mat4 operator*(const Mat4& a, const Mat4& b);

// The direction is of unit length, or all zero when no ray could be formed.
struct Ray {
  Vec3 origin;
  Vec3 direction;
};

inline constexpr Vec3 kWorldUp{0, 0, 1};

// The eye sits at target + distance * (cos pitch sin yaw, cos pitch cos yaw, sin pitch).
// The start values give an isometric view from (1, -1, 1).
struct Camera {
  float speed = 1;
  bool dollyByDistance = false;
  float fovDeg = 90;  // the projection and the half height clamp it to 5..170
  bool orthographic = true;
  float depthNear = -1000;  // mm in front of the eye; may lie behind it
  float depthFar = 1000;
  Vec3 target;
  float yaw = 2.3561945f;
  float pitch = 0.6154797f;  // kept within -1.5533..1.5533
  float distance = 500;
  float greatestDistance = 1000000;
  float leastDistance = 1;

  Vec3 EyePosition() const;
  // In orthographic projection a point far out along the eye direction, for facing and lighting.
  Vec3 FacingEye() const;
  Mat4 ViewMatrix() const;
  // Perspective without a far plane, or orthographic over depthNear..depthFar.
  Mat4 ProjectionMatrix(float aspect) const;
  float NearMm() const;
  float HalfHeightMm() const;

  // Ignored unless far > near.
  void SetDepthRange(float near, float far);
  void FocusOn(const Vec3& centre, float radius);
  // Fits the sphere inside the view less margin on each side (the unclamped field of view).
  void FrameOn(const Vec3& centre, float radius, float margin);
  // Pixel deltas of a drag, screen y growing downward.
  void Orbit(float dx, float dy);
  void Pan(float dx, float dy, float viewHeight);
  void Dolly(float amount);
  // Ignored unless factor > 0.
  void ZoomBy(float factor);
  // Turns so that the eye lies along direction from the target; a zero direction is ignored.
  void PutEyeOn(const Vec3& direction);
};
