#pragma once

// The pieces a mesh falls into: sets of triangles joined edge to edge, such as the bodies
// of a part of several solids that do not touch. Standard C++ only.

#include "geometry/Mesh.h"

#include <vector>

struct PieceBox {
  Vec3 lo;
  Vec3 hi;
  bool operator==(const PieceBox&) const = default;
};

// The box of each piece of mesh, found through the edges that SmoothAndEdge found on it,
// in the order of each piece's first triangle. Empty when the edges were not found on
// this mesh (their face count is not its triangle count) or the mesh has no triangles:
// the caller then has only the mesh's own box.
std::vector<PieceBox> MeshPieceBoxes(const Mesh& mesh, const MeshEdges& edges);
