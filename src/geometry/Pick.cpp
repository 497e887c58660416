/*
 * Turns pixels into world rays and world points into pixels, and tests rays against triangles,
 * boxes and whole meshes. RayThroughPixel and ToScreenPx are inverses of each other and must keep
 * the same pixel convention. MeshTriangle runs Box as a cheap rejection before it tries the
 * triangles one by one with Triangle. FacesInsideRect joins both directions: it projects the
 * corners of a face, then casts a ray back through projected triangle centres to learn whether the
 * face is hidden. No state is kept between calls.
 */
#include "geometry/Pick.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Holds unprojected points in double, so that the difference of two of them is taken before
// anything is rounded to float.
struct D3 {
  double x = 0;
  double y = 0;
  double z = 0;
};

// The inverse by cofactors, in double so that the small entries of a perspective
// projection survive. False when the determinant is below 1e-20 in magnitude.
bool Invert(const Mat4& matrix, double inv[16]) {
  // Widened before any product is formed; multiplying the floats first would lose the digits that
  // the double cofactors are meant to keep.
  double a[16];
  for (int i = 0; i < 16; ++i) a[i] = matrix.m[i];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expands the determinant over four cofactors that are already computed.
  const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  // Written negated so that a NaN determinant is refused too. On false, inv already holds
  // undivided cofactors and must not be used.
  if (!(std::fabs(det) >= 1e-20)) return false;
  for (int i = 0; i < 16; ++i) inv[i] /= det;
  return true;
}

// Multiplies the column-major inverse by (x, y, z, 1) and divides by the resulting w. A w too
// close to zero, or NaN, gives the zero point instead of a division.
D3 Unproject(const double inv[16], double x, double y, double z) {
  const double w = inv[3] * x + inv[7] * y + inv[11] * z + inv[15];
  if (!(std::fabs(w) >= 1e-20)) return {};
  return {(inv[0] * x + inv[4] * y + inv[8] * z + inv[12]) / w,
          (inv[1] * x + inv[5] * y + inv[9] * z + inv[13]) / w,
          (inv[2] * x + inv[6] * y + inv[10] * z + inv[14]) / w};
}

}  // namespace

namespace Pick {

Ray RayThroughPixel(const Mat4& viewProjection, float width, float height, float x, float y) {
  Ray ray;
  if (!(width >= 1) || !(height >= 1)) return ray;
  double inv[16];
  if (!Invert(viewProjection, inv)) return ray;
  // Pixels become the range -1 to 1 with y turned upward. In an 800 x 600 view, pixel (200, 150)
  // gives nx = -0.5 and ny = 0.5.
  const double nx = 2.0 * x / width - 1.0;
  const double ny = 1.0 - 2.0 * y / height;
  // Depth +1 is the near plane of both projections; -1 would be infinity in perspective.
  const D3 p0 = Unproject(inv, nx, ny, 1.0);
  const D3 p1 = Unproject(inv, nx, ny, -0.99);
  const D3 d{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
  const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // Coinciding or NaN points leave the ray at its defaults. Between 1e-12 and 1e-8 the origin is
  // set but the direction keeps its default.
  if (!(length >= 1e-12)) return ray;
  ray.origin = {static_cast<float>(p0.x), static_cast<float>(p0.y), static_cast<float>(p0.z)};
  if (length >= 1e-8)
    ray.direction = {static_cast<float>(d.x / length), static_cast<float>(d.y / length),
                     static_cast<float>(d.z / length)};
  return ray;
}

// Computes only the x, y and w rows of the product, since depth is not needed. The result is not
// clamped: a point beside the view still returns true, with pixels below 0 or beyond the size, so
// callers test the bounds themselves.
bool ToScreenPx(const Vec3& p, const Mat4& viewProjection, float width, float height, float& x, float& y) {
  const float* m = viewProjection.m;
  const double w = double(m[3]) * p.x + double(m[7]) * p.y + double(m[11]) * p.z + m[15];
  if (!(w > 1e-5)) return false;
  const double cx = double(m[0]) * p.x + double(m[4]) * p.y + double(m[8]) * p.z + m[12];
  const double cy = double(m[1]) * p.x + double(m[5]) * p.y + double(m[9]) * p.z + m[13];
  // The reverse of the mapping in RayThroughPixel: cx / w = -0.5 at width 800 gives 0.25 * 800 =
  // 200.
  x = static_cast<float>((cx / w * 0.5 + 0.5) * width);
  y = static_cast<float>((1.0 - (cy / w * 0.5 + 0.5)) * height);
  return true;
}

// The comparisons are written so that NaN never counts as a hit.
bool Triangle(const Ray& ray, const Vec3& a, const Vec3& b, const Vec3& c, float& t) {
  // Möller-Trumbore: solves origin + t * direction = a + u * e1 + v * e2. For a = (0,0,0), b =
  // (1,0,0), c = (0,1,0) and a ray from (0.25, 0.25, 1) along (0, 0, -1), det is 1, u and v are
  // 0.25 and the hit is at t = 1.
  const Vec3 e1 = b - a;
  const Vec3 e2 = c - a;
  const Vec3 p = ray.direction.cross(e2);
  const float det = e1.dot(p);
  // Near zero when the ray runs parallel to the plane, the triangle has no area or the direction
  // is zero, so the zero ray never hits a triangle.
  if (!(std::fabs(det) >= 1e-12f)) return false;
  const float inv = 1.0f / det;
  const Vec3 s = ray.origin - a;
  const float u = s.dot(p) * inv;
  if (!(u >= 0 && u <= 1)) return false;
  const Vec3 q = s.cross(e1);
  const float v = ray.direction.dot(q) * inv;
  if (!(v >= 0 && u + v <= 1)) return false;
  const float hit = e2.dot(q) * inv;
  if (!(hit >= 0)) return false;
  // Counted in lengths of the direction, so it is a distance only for a unit direction.
  t = hit;
  return true;
}

bool Box(const Ray& ray, const Vec3& boxMin, const Vec3& boxMax, float& t) {
  // Starting at 0 rejects boxes behind the origin and makes the entry 0 for a ray that starts
  // inside.
  float tmin = 0;
  float tmax = 1e30f;
  const float origin[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
  const float direction[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
  const float low[3] = {boxMin.x, boxMin.y, boxMin.z};
  const float high[3] = {boxMax.x, boxMax.y, boxMax.z};
  for (int axis = 0; axis < 3; ++axis) {
    // Dividing by such a small component could give infinity. The ray stays at one coordinate
    // along this axis, so it is either between the two planes throughout or misses the box.
    if (std::fabs(direction[axis]) < 1e-12f) {
      if (!(origin[axis] >= low[axis] && origin[axis] <= high[axis])) return false;
      continue;
    }
    const float inv = 1.0f / direction[axis];
    float t1 = (low[axis] - origin[axis]) * inv;
    float t2 = (high[axis] - origin[axis]) * inv;
    // A negative direction meets the high plane first. From 5 along -1 through the slab 0 to 2, t1
    // = 5 and t2 = 3, swapped to enter at 3 and leave at 5.
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (!(tmin <= tmax)) return false;
  }
  t = tmin;
  return true;
}

bool MeshTriangle(const Ray& ray, const Mesh& mesh, const Vec3& offset, float& t, int& triangle) {
  if (mesh.vertices.size() < 3) return false;
  float boxT = 0;
  // Relies on the mesh's box enclosing its vertices: after vertices move, a stale box would hide
  // real hits. boxT itself is not used.
  if (!Box(ray, mesh.boxMin + offset, mesh.boxMax + offset, boxT)) return false;
  float best = 1e30f;
  int64_t bestIndex = -1;
  const size_t count = mesh.vertices.size() / 3;
  for (size_t i = 0; i < count; ++i) {
    float hit = 0;
    const std::array<Vertex, 3> v = mesh.vertices.Triangle(size_t(i));
    if (Triangle(ray, v[0].position + offset, v[1].position + offset, v[2].position + offset, hit) &&
        hit < best) {
      best = hit;
      bestIndex = static_cast<int64_t>(i);
    }
  }
  if (bestIndex < 0) return false;
  t = best;
  triangle = static_cast<int>(bestIndex);
  return true;
}

bool MeshHit(const Ray& ray, const Mesh& mesh, const Vec3& offset, float& t) {
  int triangle = 0;
  return MeshTriangle(ray, mesh, offset, t, triangle);
}

float DistanceToSegmentPx(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax;
  const float dy = by - ay;
  const float lengthSquared = dx * dx + dy * dy;
  // A segment shorter than about 0.001 pixel is treated as a point, which also avoids dividing by
  // zero.
  if (lengthSquared < 1e-6f) return std::hypot(px - ax, py - ay);
  // The foot of the perpendicular as a fraction of the segment. From (0,0) to (10,0), the point
  // (3,4) gives 30 / 100 = 0.3, so the foot is (3,0) and the distance 4.
  const float s = ((px - ax) * dx + (py - ay) * dy) / lengthSquared;
  if (s < 0) return std::hypot(px - ax, py - ay);
  if (s > 1) return std::hypot(px - bx, py - by);
  return std::hypot(px - (ax + s * dx), py - (ay + s * dy));
}

std::vector<int> FacesInsideRect(const Mesh& mesh, const Vec3& offset, const std::vector<FaceRun>& runs,
                                 const Mat4& viewProjection, float width, float height, float x0, float y0,
                                 float x1, float y1) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  std::vector<int> faces;
  const int64_t vertexCount = static_cast<int64_t>(mesh.vertices.size());
  for (const FaceRun& run : runs) {
    // The runs come from a record: a negative start or a run past the end is
    // skipped rather than read, and the bounds are taken in 64 bits.
    const int64_t first = run.firstTriangle;
    const int64_t end = first + run.triangleCount;
    if (run.triangleCount <= 0 || first < 0 || 3 * end > vertexCount) continue;

    bool inside = true;
    // Stops at the first corner outside. A corner behind the eye has no pixel and counts as
    // outside.
    for (int64_t k = 3 * first; k < 3 * end && inside; ++k) {
      float x = 0, y = 0;
      inside = ToScreenPx(mesh.vertices[k].position + offset, viewProjection, width, height, x, y) &&
               x >= x0 && x <= x1 && y >= y0 && y <= y1;
    }
    if (!inside) continue;

    for (int64_t i = first; i < end; ++i) {
      const std::array<Vertex, 3> v = mesh.vertices.Triangle(size_t(i));
      const Vec3 centre =
          ((v[0].position + offset) + (v[1].position + offset) + (v[2].position + offset)) * 0.33333334f;
      float x = 0, y = 0;
      if (!ToScreenPx(centre, viewProjection, width, height, x, y)) continue;
      const Ray ray = RayThroughPixel(viewProjection, width, height, x, y);
      float t = 0;
      int hit = -1;
      // Any triangle of the run may be the nearest hit, not just the one whose centre was aimed
      // at. Only this mesh can hide the face. Each attempt searches the whole mesh, so a fully
      // hidden face costs one search per projectable triangle.
      if (MeshTriangle(ray, mesh, offset, t, hit) && hit >= first && hit < end) {
        faces.push_back(run.face);
        // One visible triangle is enough, and leaving here keeps a run from adding its face twice.
        break;
      }
    }
  }
  return faces;
}

}  // namespace Pick
