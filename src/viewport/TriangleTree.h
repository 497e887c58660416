#pragma once

// A bounding volume tree over the triangles of one mesh, so that a ray through the
// pointer tests the few triangles near it instead of every triangle: picking under the
// pointer on a part of a million triangles must fit between two pointer moves. It gives
// exactly the answer of the full scan (Pick::MeshTriangle): the nearest hit, of equal
// distances the lower index, with the same triangle test on the same offset corners.

#include "geometry/Camera.h"
#include "geometry/Mesh.h"

#include <cstdint>
#include <vector>

class TriangleTree {
 public:
  // Built over the mesh's triangles in the mesh's own frame.
  explicit TriangleTree(const Mesh& mesh);

  // The nearest triangle of mesh (the one the tree was built from) that the ray meets,
  // the mesh standing at offset.
  bool Nearest(const Ray& ray, const Mesh& mesh, const Vec3& offset, float& t, int& triangle) const;

  // Whether the tree still belongs to this mesh: the same vertex storage, count, box and
  // a sample of corners, so that a mesh rewritten in place is noticed.
  bool Fits(const Mesh& mesh) const;

 private:
  struct Node {
    float lo[3];
    float hi[3];
    // A leaf holds triangles first .. first + count of order; an inner node has count 0
    // and its children at first and first + 1.
    std::int32_t first = 0;
    std::int32_t count = 0;
  };
  static std::uint64_t Stamp(const Mesh& mesh);

  std::vector<Node> nodes;
  std::vector<std::int32_t> order;
  float margin = 0;
  const void* storage = nullptr;
  std::size_t vertexCount = 0;
  std::uint64_t stamp = 0;
};
