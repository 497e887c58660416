#pragma once

// A region drawn on the 3D view with the pointer (rectangle, circle, lasso or paint
// stroke), in widget pixels (x right, y down), and the tests that decide which faces,
// parts and boxes it takes. Pure values and functions; no widget code.

#include "geometry/Camera.h"
#include "geometry/Mesh.h"
#include "geometry/Pick.h"

#include <vector>

enum class RegionShape : int { Rectangle = 0, Circle = 1, Lasso = 2, Paint = 3 };

struct RegionPx {
  float x = 0;
  float y = 0;
};

struct ScreenRegion {
  RegionShape shape = RegionShape::Rectangle;
  // The press point first, then every pointer position of the drag, the release last.
  std::vector<RegionPx> points;
  // Used by Paint only.
  float brushRadius = 16;

  static ScreenRegion Of(RegionShape shape, const std::vector<RegionPx>& points, float brushRadius = 16);

  // Enough was drawn to select anything.
  bool Drawn() const;
  void Bounds(float& minX, float& minY, float& maxX, float& maxY) const;
  // Borders included.
  bool Contains(float x, float y) const;
  // One pixel inside the region; false when none is found.
  bool InsidePoint(RegionPx& at) const;
  std::vector<RegionPx> Outline() const;
  bool Touches(float x0, float y0, float x1, float y1) const;
  // Also true for a triangle that encloses the whole region.
  bool TouchesTriangle(const RegionPx& a, const RegionPx& b, const RegionPx& c) const;
};

// Whether the segments ab and cd share a point (touching ends and collinear overlaps count).
bool SegmentsMeet(float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy);

namespace RegionPick {

// The face numbers taken, in run order. The window rule (crossing false) takes a face
// wholly inside the region, the crossing rule one that touches it; either way some
// triangle of the face must show at its centroid (only this mesh hides it).
std::vector<int> Faces(const Mesh& mesh, const Vec3& at, const std::vector<Pick::FaceRun>& runs,
                       const Mat4& viewProjection, float width, float height, const ScreenRegion& region,
                       bool crossing);
// The faces whose every corner lies inside the rectangle x0..x1, y0..y1 (borders
// included, in either order) and of which some triangle shows at its centroid.
std::vector<int> FacesInsideRect(const Mesh& mesh, const Vec3& at, const std::vector<Pick::FaceRun>& runs,
                                 const Mat4& viewProjection, float width, float height, float x0, float y0, float x1,
                                 float y1);
// Whether the mesh is taken, testing every (n / budget)-th triangle when it has more
// than budget; hidden triangles count.
bool PartIn(const Mesh& mesh, const Vec3& at, const Mat4& viewProjection, float width, float height,
            const ScreenRegion& region, bool crossing, int budget);
// Whether the world box is taken: all corners inside, or (crossing) an edge touching.
bool BoxIn(const Vec3& min, const Vec3& max, const Mat4& viewProjection, float width, float height,
           const ScreenRegion& region, bool crossing);

}  // namespace RegionPick
