/*
 * Keeps an eye on a sphere about a target and derives the view and projection matrices from it.
 * The moving methods change only target, yaw, pitch and distance, and the matrices are computed
 * anew on each call, so nothing has to be refreshed after a move.
 */
#include "geometry/Camera.h"

#include <algorithm>
#include <cmath>

namespace {

// About 89 degrees. At 90 the line of sight would be parallel to kWorldUp, and their cross
// product, from which ViewMatrix and Pan take the sideways direction, would be zero.
constexpr float kPitchLimit = 1.5533f;
constexpr float kDegToRad = 0.017453292f;
constexpr double kPi = 3.14159265358979323846;

Vec3 EyeDirection(float yaw, float pitch) {
  return {std::cos(pitch) * std::sin(yaw), std::cos(pitch) * std::cos(yaw), std::sin(pitch)};
}

float ClampedFov(float fovDeg) {
  return std::clamp(fovDeg, 5.0f, 170.0f);
}

// Unlike std::clamp this stays defined when least exceeds greatest, which the camera's public
// limit fields allow.
float WithinLimits(float d, float least, float greatest) {
  return d < least ? least : std::min(d, greatest);
}

}  // namespace

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 out;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.m[4 * k + r] * b.m[4 * c + k];
      out.m[4 * c + r] = sum;
    }
  return out;
}

Vec3 Camera::EyePosition() const {
  return target + EyeDirection(yaw, pitch) * distance;
}

Vec3 Camera::FacingEye() const {
  if (!orthographic) return EyePosition();
  // With the default distance 500 and depth range of 2000 mm the point lies 2,000,000 mm out, so
  // directions to it are almost parallel across the scene.
  const float far = 1000.0f * std::max(std::max(1.0f, distance), depthFar - depthNear);
  return target + EyeDirection(yaw, pitch) * far;
}

Mat4 Camera::ViewMatrix() const {
  const Vec3 e = EyePosition();
  const Vec3 f = (target - e).normalized();
  const Vec3 s = f.cross(kWorldUp).normalized();
  const Vec3 u = s.cross(f);
  Mat4 v;
  v.m[0] = s.x;
  v.m[4] = s.y;
  v.m[8] = s.z;
  v.m[12] = -s.dot(e);
  v.m[1] = u.x;
  v.m[5] = u.y;
  v.m[9] = u.z;
  v.m[13] = -u.dot(e);
  // The view looks along its own negative z, so points in front of the eye get a negative z.
  v.m[2] = -f.x;
  v.m[6] = -f.y;
  v.m[10] = -f.z;
  v.m[14] = f.dot(e);
  v.m[15] = 1;
  return v;
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  Mat4 p;
  if (orthographic) {
    const float h = std::max(0.001f, HalfHeightMm());
    const float w = std::max(0.001f, aspect) * h;
    p.m[0] = 1 / w;
    p.m[5] = 1 / h;
    // A point at depthNear has z = -depthNear and maps to +1; one at depthFar maps to -1.
    p.m[10] = 2 / (depthFar - depthNear);
    p.m[14] = (depthFar + depthNear) / (depthFar - depthNear);
    p.m[15] = 1;
    return p;
  }
  const float g = 1 / std::tan(ClampedFov(fovDeg) * kDegToRad * 0.5f);
  // Clip depth z + 2n over w = -z: +1 on the near plane, towards -1 at infinity.
  p.m[0] = g / aspect;
  p.m[5] = g;
  p.m[10] = 1;
  p.m[11] = -1;
  p.m[14] = 2 * NearMm();
  return p;
}

float Camera::NearMm() const {
  return std::clamp(0.001f * distance, 0.01f, 10.0f);
}

float Camera::HalfHeightMm() const {
  float k = 0;
  // The two constants are the tangents of 2.5 and 85 degrees, so this height agrees with the
  // clamped angle in ProjectionMatrix.
  if (fovDeg < 5)
    k = 0.043660942f;
  else if (fovDeg > 170)
    k = 11.430045f;
  else
    k = std::tan(fovDeg * kDegToRad * 0.5f);
  return k * distance;
}

void Camera::SetDepthRange(float near, float far) {
  // The negated test also refuses a NaN, and keeps the divisor depthFar - depthNear above zero.
  if (!(far > near)) return;
  depthNear = near;
  depthFar = far;
}

void Camera::FocusOn(const Vec3& centre, float radius) {
  target = centre;
  distance = radius < 1e-6f ? 500.0f : std::max(1.0f, 2.5f * radius);
}

void Camera::FrameOn(const Vec3& centre, float radius, float margin) {
  target = centre;
  if (radius < 1e-6f) {
    distance = 500;
    return;
  }
  const double fill = std::clamp(1.0 - 2.0 * margin, 0.1, 1.0);
  const double a = std::tan(0.5 * fovDeg * kPi / 180.0) * fill;
  // The view's edge must touch the sphere, not cut through its centre plane, hence the sine. At 90
  // degrees with margin 0.1, a is 0.8, and radius 100 needs about 160 mm rather than 125.
  const double touching = radius / std::sin(std::atan(a));
  distance = static_cast<float>(std::max(1.0, std::max(touching, radius / a)));
}

void Camera::Orbit(float dx, float dy) {
  yaw -= dx * 0.008f;
  pitch = std::clamp(pitch - dy * 0.008f, -kPitchLimit, kPitchLimit);
}

void Camera::Pan(float dx, float dy, float viewHeight) {
  const Vec3 f = (target - EyePosition()).normalized();
  const Vec3 r = f.cross(kWorldUp).normalized();
  const Vec3 u = r.cross(f);
  // Distance 500 over a view 1000 pixels high moves the target 0.5 mm a pixel at speed 1.
  const float k = speed * (viewHeight < 1 ? distance : distance / viewHeight);
  target = target + r * (-dx * k) + u * (dy * k);
}

void Camera::Dolly(float amount) {
  const float step = dollyByDistance ? std::min(distance / 1000.0f, 1000.0f) : 1.0f;
  distance = WithinLimits(distance - amount * speed * step, leastDistance, greatestDistance);
}

void Camera::ZoomBy(float factor) {
  if (!(factor > 0)) return;
  distance = WithinLimits(factor * distance, leastDistance, greatestDistance);
}

void Camera::PutEyeOn(const Vec3& direction) {
  if (!(direction.length() >= 1e-8f)) return;
  const Vec3 n = direction.normalized();
  // Rounding can leave n.z slightly past 1, where asin would return a NaN.
  if (n.z >= 1)
    pitch = kPitchLimit;
  else if (n.z <= -1)
    pitch = -kPitchLimit;
  else
    pitch = std::clamp(std::asin(n.z), -kPitchLimit, kPitchLimit);
  // Straight above or below, atan2 would turn on rounding noise. The fixed yaw puts +y up on
  // screen when seen from above.
  yaw = std::fabs(n.x) < 1e-4f && std::fabs(n.y) < 1e-4f ? static_cast<float>(kPi) : std::atan2(n.x, n.y);
}
