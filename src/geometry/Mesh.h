#pragma once

// The geometry library's basic value types and the STL reader. Standard C++
// only: the viewport runs these on its mesh-reading worker threads, so nothing
// here holds shared or static state.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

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
};

// Triangles in millimetres: vertices 3t, 3t + 1 and 3t + 2 form triangle t, and
// no vertex record is shared between triangles. Edges live apart in MeshEdges.
struct Mesh {
  std::vector<Vertex> vertices;
  Vec3 boxMin{1e30f, 1e30f, 1e30f};
  Vec3 boxMax{-1e30f, -1e30f, -1e30f};
};

// One edge of a welded mesh, shared by one or two triangles. Its ends and the normals
// of its faces live once in MeshEdges, shared with the neighbouring edges: a part of a
// million triangles has a million and a half edges, and each holds only numbers. The two
// marks ride in the top bits of the ends' numbers, so that an edge takes 16 bytes, not 20:
// a set has fewer than 2^31 points, as the weld that finds them counts them in int32_t.
struct MeshEdge {
  std::uint32_t point0 : 31 = 0;  // in MeshEdges::points: the end with the lower welded number
  bool sharp : 1 = false;         // boundary or crease
  std::uint32_t point1 : 31 = 0;
  bool flat : 1 = false;  // not sharp, faces within 5 degrees: never a silhouette
  int32_t face0 = -1;
  int32_t face1 = -1;  // -1 on a boundary
};
static_assert(sizeof(MeshEdge) == 16);

struct MeshEdges {
  std::vector<MeshEdge> edges;  // in spatial (Morton) order
  std::vector<Vec3> points;     // the welded points the edges end at
  std::vector<Vec3> faceNormals;  // one a triangle of the mesh the edges were found on
  int sharpCount = 0;           // creases with two faces
  int boundaryCount = 0;
  int smoothCount = 0;
  double buildMs = 0;

  const Vec3& End0(const MeshEdge& edge) const { return points[edge.point0]; }
  const Vec3& End1(const MeshEdge& edge) const { return points[edge.point1]; }
  Vec3 Middle(const MeshEdge& edge) const { return (End0(edge) + End1(edge)) * 0.5f; }
  // Face normal of the first triangle, and of the second: the first's again on a boundary.
  const Vec3& Normal0(const MeshEdge& edge) const { return faceNormals[size_t(edge.face0)]; }
  const Vec3& Normal1(const MeshEdge& edge) const {
    return faceNormals[size_t(edge.face1 < 0 ? edge.face0 : edge.face1)];
  }
  // Appends an edge from a to b between faces of normals n0 and n1 (one face, n0, on a
  // boundary), with points and normals of its own: for sets put together by hand.
  MeshEdge& Add(const Vec3& a, const Vec3& b, const Vec3& n0, const Vec3& n1, bool boundary = false);
};

// A stamp of up to 64 edges' ends sampled across the set: a set rewritten in place (a turn
// baked into its points) gets another stamp, so caches keyed on the set's storage notice.
std::uint64_t EdgeSampleStamp(const MeshEdges& edges);

// Appends the triangles of an ASCII or binary STL file to mesh and widens its
// box. False with one sentence in reason on failure; the reason is untouched
// on success.
bool LoadMeshFromSTL(const std::string& path, Mesh& mesh, std::string& reason);

// A flat square of side size in the XZ plane, centred on the origin, with
// 2 x columns x rows triangles facing +Y.
Mesh GenerateBenchmarkPlane(int columns, int rows, float size);
