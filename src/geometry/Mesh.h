#pragma once

// The geometry library's basic value types and the STL reader. Standard C++
// only: the viewport runs these on its mesh-reading worker threads, so nothing
// here holds shared or static state.

#include "geometry/MeshCorners.h"
#include "geometry/Vertex.h"

#include <cstdint>
#include <string>
#include <vector>

// Triangles in millimetres: corners 3t, 3t + 1 and 3t + 2 form triangle t, each read
// as a vertex of its own (held once for equal corners when compact: see MeshCorners).
// Edges live apart in MeshEdges.
struct Mesh {
  MeshCorners vertices;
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

// The facets a binary STL's head says it holds, where the file's size agrees with them;
// 0 for any other file (an ASCII STL, a binary one cut short, one that cannot be read).
uint64_t BinaryStlFacets(const std::string& path);

// A flat square of side size in the XZ plane, centred on the origin, with
// 2 x columns x rows triangles facing +Y.
Mesh GenerateBenchmarkPlane(int columns, int rows, float size);
