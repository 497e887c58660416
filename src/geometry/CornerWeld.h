#pragma once

#include "geometry/Mesh.h"

#include <cstdint>
#include <vector>

// Which corners of a mesh are one and the same vertex: equal position and equal normal,
// so that smooth regions share and creases stay split. The viewport draws a mesh as
// these shared vertices with an index per corner, and holds a part's mesh in that form
// (MeshCorners::Compact).
struct CornerWeld {
  std::vector<std::uint32_t> shared;  // per corner: its shared vertex
  std::vector<std::uint32_t> first;   // per shared vertex: the first corner that is it
};

CornerWeld WeldCorners(const MeshCorners& corners);

// The same weld, numbered alike, where the corners that can be equal are known to lie in
// groups: group g is byGroup[start[g]] .. byGroup[start[g + 1] - 1], in rising order, every
// corner is in one group, and no two corners of different groups are equal. Each corner is
// then sought only among its group, not in a table the size of the mesh.
CornerWeld WeldCornersInGroups(const MeshCorners& corners, const std::vector<std::int32_t>& start,
                               const std::vector<std::int32_t>& byGroup);

// The same weld made group by group, for a pass that visits the groups anyway and can
// weld each while its corners are at hand: Take(corners, group, size) for every group
// (any order), then Numbered() numbers the weld as WeldCornersInGroups does. The numbers
// are written into room, memory the caller no longer needs, where its capacity holds them:
// fresh pages cost a fault each on the way to a large part's first frame. Pages of room
// past the numbers are given back.
class GroupWeld {
 public:
  explicit GroupWeld(std::size_t corners, std::vector<std::uint32_t> room = {});
  void Take(const Vertex* corners, const std::int32_t* group, std::size_t size);
  CornerWeld Numbered();

 private:
  CornerWeld weld_;  // shared holds each corner's earliest equal corner until numbered
  std::vector<std::uint32_t> seen_;
  std::vector<std::uint32_t> table_;
};

// True when every corner still equals the first corner of its shared vertex: a mesh
// turned, scaled or moved as a whole keeps its weld, one rebuilt or edited corner by
// corner does not.
bool WeldStillHolds(const CornerWeld& weld, const MeshCorners& corners);
