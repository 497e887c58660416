#pragma once

// The placement arithmetic that moves, turns and scales parts in the window. Pure
// functions over plain values; no window code.

#include "geometry/Mesh.h"

#include <QString>

// Nine floats stored row by row: entry (row r, column c) is m[3r + c]. A Mat3 made
// without values is the identity.
struct Mat3 {
  float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

  // The matrix times the column vector v, in single precision.
  Vec3 operator*(const Vec3& v) const;
  // this times right, accumulated in double precision.
  Mat3 operator*(const Mat3& right) const;
  Mat3 Transposed() const;
  bool operator==(const Mat3&) const = default;
};

// A one-click body about to be placed: its kind, the two footprint corners, its height,
// and the face it stands on when it stands on one.
struct Placement {
  QString kind;
  Vec3 firstMm;
  Vec3 farMm;
  float heightMm = 0;
  bool onFace = false;
  Vec3 facePointMm;
  Vec3 faceNormal;
};

namespace Placing {

// The right-handed turn by deg degrees about axis (normalised first; an axis shorter
// than 1e-8 counts as zero), computed in double precision.
Mat3 AboutAxis(const Vec3& axis, float deg);
// The axis-aligned box that holds the eight corners of lo..hi turned by m about the origin.
void TurnedBox(const Vec3& lo, const Vec3& hi, const Mat3& m, Vec3& outLo, Vec3& outHi);

}  // namespace Placing
