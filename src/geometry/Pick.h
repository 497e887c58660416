#pragma once

// Screen picking for the 3D view. Every function takes the view-projection
// matrix (projection * view) and the view's size in pixels; pixels run from the
// top-left corner, y downward, with no half-pixel offset. Nothing here fails:
// a miss is false, a zero ray or zero, and out-parameters are written only on true.

#include "geometry/Camera.h"
#include "geometry/Mesh.h"

#include <vector>

namespace Pick {

// One face of a part: a run of consecutive triangles of its mesh.
struct FaceRun {
  int face = 0;
  int firstTriangle = 0;
  int triangleCount = 0;
};

// From the near plane into the scene (in orthographic projection from the near
// end of the depth range); the zero ray for an empty view or a singular matrix.
Ray RayThroughPixel(const Mat4& viewProjection, float width, float height, float x, float y);
// False for a point behind the eye or on the eye plane.
bool ToScreenPx(const Vec3& point, const Mat4& viewProjection, float width, float height, float& x, float& y);

// Two-sided; edges, corners and t = 0 count.
bool Triangle(const Ray& ray, const Vec3& a, const Vec3& b, const Vec3& c, float& t);
// The entry distance, 0 when the ray starts inside.
bool Box(const Ray& ray, const Vec3& boxMin, const Vec3& boxMax, float& t);
// The nearest triangle of the mesh moved by offset; of equal distances the lower index.
bool MeshTriangle(const Ray& ray, const Mesh& mesh, const Vec3& offset, float& t, int& triangle);
bool MeshHit(const Ray& ray, const Mesh& mesh, const Vec3& offset, float& t);

float DistanceToSegmentPx(float px, float py, float ax, float ay, float bx, float by);

// The faces whose every vertex lies inside the rectangle (bounds included) and of
// which some triangle's centre is seen, in the order of the runs.
std::vector<int> FacesInsideRect(const Mesh& mesh, const Vec3& offset, const std::vector<FaceRun>& runs,
                                 const Mat4& viewProjection, float width, float height, float x0, float y0,
                                 float x1, float y1);

}  // namespace Pick
