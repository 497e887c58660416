#pragma once

#include "geometry/Mesh.h"

#include <cstdint>
#include <vector>

// Which corners of a mesh are one and the same vertex for drawing: equal position and
// equal normal, so that smooth regions share and creases stay split. The
// viewport draws a mesh as these shared vertices with an index per corner, and keeps the
// weld from one upload to the next while the corners still agree with it.
struct CornerWeld {
  std::vector<std::uint32_t> shared;  // per corner: its shared vertex
  std::vector<std::uint32_t> first;   // per shared vertex: the first corner that is it
};

CornerWeld WeldCorners(const std::vector<Vertex>& corners);

// True when every corner still equals the first corner of its shared vertex: a mesh
// turned, scaled or moved as a whole keeps its weld, one rebuilt or edited corner by
// corner does not.
bool WeldStillHolds(const CornerWeld& weld, const std::vector<Vertex>& corners);
