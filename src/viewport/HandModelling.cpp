#include "viewport/HandModelling.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegree = 0.017453292519943295;

}  // namespace

Vec3 Mat3::operator*(const Vec3& v) const {
  return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
          m[6] * v.x + m[7] * v.y + m[8] * v.z};
}

Mat3 Mat3::operator*(const Mat3& right) const {
  Mat3 out;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double sum = 0;
      for (int k = 0; k < 3; ++k) sum += double(m[3 * i + k]) * double(right.m[3 * k + j]);
      out.m[3 * i + j] = float(sum);
    }
  return out;
}

Mat3 Mat3::Transposed() const {
  Mat3 out;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) out.m[3 * i + j] = m[3 * j + i];
  return out;
}

namespace Placing {

Mat3 AboutAxis(const Vec3& axis, float deg) {
  const float length = axis.length();
  double x = 0, y = 0, z = 0;
  if (!(length < 1e-8f)) {
    x = double(axis.x / length);
    y = double(axis.y / length);
    z = double(axis.z / length);
  }
  const double c = std::cos(double(deg) * kDegree);
  const double s = std::sin(double(deg) * kDegree);
  const double t = 1 - c;
  Mat3 r;
  const double e[9] = {t * x * x + c,     t * x * y - s * z, t * x * z + s * y,
                       t * x * y + s * z, t * y * y + c,     t * y * z - s * x,
                       t * x * z - s * y, t * y * z + s * x, t * z * z + c};
  for (int i = 0; i < 9; ++i) r.m[i] = float(e[i]);
  return r;
}

void TurnedBox(const Vec3& lo, const Vec3& hi, const Mat3& m, Vec3& outLo, Vec3& outHi) {
  outLo = {1e30f, 1e30f, 1e30f};
  outHi = {-1e30f, -1e30f, -1e30f};
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    const Vec3 p = m * corner;
    outLo = {std::min(outLo.x, p.x), std::min(outLo.y, p.y), std::min(outLo.z, p.z)};
    outHi = {std::max(outHi.x, p.x), std::max(outHi.y, p.y), std::max(outHi.z, p.z)};
  }
}

}  // namespace Placing
