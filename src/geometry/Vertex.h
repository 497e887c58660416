#pragma once

// Points, directions and the corners of triangles. Standard C++ only.

#include <algorithm>
#include <cmath>

struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;

  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3 operator*(float f) const { return {x * f, y * f, z * f}; }
  Vec3& operator+=(const Vec3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  bool operator==(const Vec3&) const = default;

  float dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
  // Right-handed.
  Vec3 cross(const Vec3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  // The zero vector when shorter than 1e-8; every normalisation of a Vec3 goes through here.
  Vec3 normalized() const {
    const float l = length();
    if (l < 1e-8f) return {};
    return {x / l, y / l, z / l};
  }
};

inline Vec3 operator*(float f, const Vec3& v) {
  return v * f;
}
inline float Dot(const Vec3& a, const Vec3& b) {
  return a.dot(b);
}
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
  return a.cross(b);
}
inline float Length(const Vec3& v) {
  return v.length();
}
// Widens the box lo..hi to take p.
inline void GrowBox(Vec3& lo, Vec3& hi, const Vec3& p) {
  lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
  hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
}

// One corner of one triangle.
struct Vertex {
  Vec3 position;
  // Unit or zero, except a normal kept as an STL file stored it.
  Vec3 normal;
  bool operator==(const Vertex&) const = default;
};
