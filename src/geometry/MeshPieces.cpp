/*
 * Joins triangles across shared edges with a union-find, then grows one box per joined set in a
 * single pass over the corners.
 */
#include "geometry/MeshPieces.h"

#include <numeric>

namespace {

int Root(std::vector<int>& up, int t) {
  while (up[size_t(t)] != t) {
    // Pointing each visited triangle at its grandparent shortens later walks without changing any
    // root.
    up[size_t(t)] = up[size_t(up[size_t(t)])];
    t = up[size_t(t)];
  }
  return t;
}

}  // namespace

std::vector<PieceBox> MeshPieceBoxes(const Mesh& mesh, const MeshEdges& edges) {
  const size_t triangles = mesh.vertices.size() / 3;
  if (triangles == 0 || edges.faceNormals.size() != triangles) return {};
  std::vector<int> up(triangles);
  std::iota(up.begin(), up.end(), 0);
  for (const MeshEdge& edge : edges.edges) {
    if (edge.face0 < 0 || edge.face1 < 0 || size_t(edge.face0) >= triangles || size_t(edge.face1) >= triangles)
      continue;
    const int a = Root(up, edge.face0);
    const int b = Root(up, edge.face1);
    // The lower root wins, so a root is its piece's lowest triangle: joining 2 with 5, then 5 with
    // 1, leaves 1 as root of all three.
    if (a != b) up[size_t(std::max(a, b))] = std::min(a, b);
  }
  // A piece is numbered by the first triangle it holds, its root after the joins above.
  std::vector<int> pieceOf(triangles, -1);
  std::vector<PieceBox> boxes;
  for (size_t t = 0; t < triangles; ++t) {
    const int root = Root(up, int(t));
    int& piece = pieceOf[size_t(root)];
    if (piece < 0) {
      piece = int(boxes.size());
      boxes.push_back({{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}});
    }
    PieceBox& box = boxes[size_t(piece)];
    for (size_t c = 0; c < 3; ++c) {
      const Vec3 p = mesh.vertices[3 * t + c].position;
      // With the box as first argument, a NaN coordinate fails the comparison and leaves the box
      // unchanged.
      box.lo = {std::min(box.lo.x, p.x), std::min(box.lo.y, p.y), std::min(box.lo.z, p.z)};
      box.hi = {std::max(box.hi.x, p.x), std::max(box.hi.y, p.y), std::max(box.hi.z, p.z)};
    }
  }
  return boxes;
}
