/*
 * Sorts the triangles of a mesh into a uniform grid and answers ray and nearest-point queries from
 * the cells near the ray or point. Build has to run first, and again after the mesh changes; it
 * lays the cell lists end to end, so that cell c owns the entries from cellStart[c] up to
 * cellStart[c + 1]. Ray walks the cells in the order the ray meets them and Nearest opens growing
 * shells around the point, both stopping once no unopened cell can beat the best triangle.
 * LayOntoScan pulls polyline samples onto the surface through Nearest, and MakeScanPanel generates
 * a bumpy rectangular sheet from a seed.
 */
#include "geometry/ScanIndex.h"

#include "geometry/Numeric.h"
#include "geometry/Scan.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kPi = 3.14159265358979f;

// Cell number of a coordinate along one axis, clamped to the grid so that the result can index
// cells directly. With origin 0, cell size 2 and 5 cells, 5.0 falls in cell 2 and 11.0 in the last
// cell, 4. Nearest relies on the clamp for points outside the grid.
int CellOf(float coordinate, float origin, float cellSize, int count) {
  return int(Numeric::TruncClamp((double(coordinate) - origin) / cellSize, 0, count - 1, 0));
}

// Two-sided Möller-Trumbore; t is 0 when the triangle is missed. Written out in scalars:
// a lightly optimised build leaves Vec3's cross and dot as calls, and rays test many
// triangles.
float RayTriangle(const Vec3& o, const Vec3& d, const Vec3& a, const Vec3& b, const Vec3& c) {
  const float e1x = b.x - a.x, e1y = b.y - a.y, e1z = b.z - a.z;
  const float e2x = c.x - a.x, e2y = c.y - a.y, e2z = c.z - a.z;
  const float px = d.y * e2z - d.z * e2y, py = d.z * e2x - d.x * e2z, pz = d.x * e2y - d.y * e2x;
  const float det = e1x * px + e1y * py + e1z * pz;
  // The determinant nears zero when the ray runs parallel to the triangle or the triangle has no
  // area. Only its size is tested, not its sign, which is what makes both faces count.
  if (std::fabs(det) < 1e-12f) return 0;
  const float inv = 1.0f / det;
  const float sx = o.x - a.x, sy = o.y - a.y, sz = o.z - a.z;
  const float u = (sx * px + sy * py + sz * pz) * inv;
  if (u < 0 || u > 1) return 0;
  const float qx = sy * e1z - sz * e1y, qy = sz * e1x - sx * e1z, qz = sx * e1y - sy * e1x;
  const float v = (d.x * qx + d.y * qy + d.z * qz) * inv;
  if (v < 0 || u + v > 1) return 0;
  // This is negative for a triangle behind the ray's origin, so callers must accept only values
  // above 0.
  return (e2x * qx + e2y * qy + e2z * qz) * inv;
}

// Finds which feature of the triangle p lies nearest to: the three corners and three edges are
// ruled out in turn, and what remains projects into the interior. va, vb and vc are the
// unnormalised weights of a, b and c; a weight that is not positive means p lies on the outer side
// of the opposite edge.
Vec3 ClosestOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
  const Vec3 ab = b - a;
  const Vec3 ac = c - a;
  const Vec3 ap = p - a;
  const float d1 = ab.dot(ap), d2 = ac.dot(ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const Vec3 bp = p - b;
  const float d3 = ab.dot(bp), d4 = ac.dot(bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const Vec3 cp = p - c;
  const float d5 = ab.dot(cp), d6 = ac.dot(cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // All three weights are positive here, so the sum can be divided by; the weight of a is implied
  // by starting from a.
  const float w = 1.0f / (va + vb + vc);
  return a + ab * (vb * w) + ac * (vc * w);
}

}  // namespace

void ScanIndex::Build(const Mesh& m) {
  mesh = &m;
  // Each three vertices form one triangle and a trailing incomplete group is ignored.
  triangleCount = int(std::min<size_t>(m.vertices.size() / 3, size_t(std::numeric_limits<int>::max())));
  cellStart.clear();
  cellTriangles.clear();
  origin = {};
  cellSize = 0;
  cellsX = cellsY = cellsZ = 0;
  // Leaving cellStart empty is what makes both queries return no hit for an empty mesh.
  if (triangleCount == 0) return;

  origin = m.boxMin;
  double area = 0;
  for (int t = 0; t < triangleCount; ++t) {
    const Vec3& a = m.vertices[size_t(3 * t)].position;
    area += 0.5 * double((m.vertices[size_t(3 * t + 1)].position - a)
                             .cross(m.vertices[size_t(3 * t + 2)].position - a)
                             .length());
  }
  // Written as a negation so that a NaN area also takes the floor.
  if (!(area >= 1e-6)) area = 1e-6;
  const float meanSide = float(std::sqrt(area / triangleCount));
  const Vec3 extent = m.boxMax - m.boxMin;
  const float longest = std::max({extent.x, extent.y, extent.z});
  // The cell side is twice the root of the mean triangle area, but never below 1/200 of the
  // longest box side, which keeps the grid to about 200 cells per axis. For 10000 triangles of
  // total area 5000 in a box 100 long, the mean side is 0.71, so cells are 1.41 wide rather than
  // 0.5.
  cellSize = std::max({longest / 200.0f, 2.0f * meanSide, 0.001f});

  // Six inclusive cell bounds per triangle: low and high x, then y, then z. They are kept so that
  // the counting and filling passes below visit exactly the same cells.
  std::vector<int> ranges(size_t(triangleCount) * 6);
  while (true) {
    auto count = [this](float span) {
      // The extra cell gives a coordinate on the upper face of the box a cell of its own: a span
      // of 9 with cells of 3 gives 4 cells, and 9 / 3 lands in cell 3. A flat axis gets a single
      // cell.
      const int64_t n = Numeric::TruncClamp(std::ceil(double(span) / cellSize) + 1, 0, 1 << 20, 0);
      return n <= 0 ? 1 : int(n);
    };
    cellsX = count(extent.x);
    cellsY = count(extent.y);
    cellsZ = count(extent.z);
    int64_t entries = 0;
    for (int t = 0; t < triangleCount; ++t) {
      const Vec3& a = m.vertices[size_t(3 * t)].position;
      const Vec3& b = m.vertices[size_t(3 * t + 1)].position;
      const Vec3& c = m.vertices[size_t(3 * t + 2)].position;
      int* r = &ranges[size_t(t) * 6];
      r[0] = CellOf(std::min({a.x, b.x, c.x}), origin.x, cellSize, cellsX);
      r[1] = CellOf(std::max({a.x, b.x, c.x}), origin.x, cellSize, cellsX);
      r[2] = CellOf(std::min({a.y, b.y, c.y}), origin.y, cellSize, cellsY);
      r[3] = CellOf(std::max({a.y, b.y, c.y}), origin.y, cellSize, cellsY);
      r[4] = CellOf(std::min({a.z, b.z, c.z}), origin.z, cellSize, cellsZ);
      r[5] = CellOf(std::max({a.z, b.z, c.z}), origin.z, cellSize, cellsZ);
      // A triangle is listed in every cell its bounding box touches, even those its surface
      // misses. The cast comes first so that the product is formed in 64 bits.
      entries += int64_t(r[1] - r[0] + 1) * (r[3] - r[2] + 1) * (r[5] - r[4] + 1);
    }
    // Offsets are ints: a scan of long thin triangles that would list more
    // entries than that gets coarser cells instead of overflowing.
    if (entries < std::numeric_limits<int>::max()) break;
    cellSize *= 2;
  }

  const size_t cells = size_t(cellsX) * size_t(cellsY) * size_t(cellsZ);
  cellStart.assign(cells + 1, 0);
  auto forCells = [&](int t, auto&& visit) {
    const int* r = &ranges[size_t(t) * 6];
    for (int z = r[4]; z <= r[5]; ++z)
      for (int y = r[2]; y <= r[3]; ++y)
        for (int x = r[0]; x <= r[1]; ++x)
          visit(size_t(x) + size_t(cellsX) * (size_t(y) + size_t(cellsY) * size_t(z)));
  };
  // Counts go one slot late so that the running sum turns them into start offsets. Cells holding
  // 2, 0 and 3 triangles give 0, 2, 0, 3 and then 0, 2, 2, 5, where cell 1 is the empty range from
  // 2 to 2.
  for (int t = 0; t < triangleCount; ++t) forCells(t, [&](size_t cell) { ++cellStart[cell + 1]; });
  for (size_t i = 0; i < cells; ++i) cellStart[i + 1] += cellStart[i];
  cellTriangles.resize(size_t(cellStart[cells]));
  // A separate write cursor per cell, because cellStart itself must keep the starts.
  std::vector<int> fill(cellStart.begin(), cellStart.end() - 1);
  for (int t = 0; t < triangleCount; ++t)
    forCells(t, [&](size_t cell) { cellTriangles[size_t(fill[cell]++)] = t; });
}

// Clips the ray to the grid's box, then steps from cell to cell across whichever wall comes next.
// The direction need not have unit length, since all parameters are multiples of it.
ScanHit ScanIndex::Ray(const Vec3& o, const Vec3& d) const {
  ScanHit hit;
  if (!mesh || triangleCount == 0 || cellStart.empty()) return hit;
  const float oa[3] = {o.x, o.y, o.z};
  const float da[3] = {d.x, d.y, d.z};
  const float lo[3] = {origin.x, origin.y, origin.z};
  const int counts[3] = {cellsX, cellsY, cellsZ};

  // Starting at 0 drops the part of the box behind the origin, so a ray that begins inside the
  // grid starts in its own cell.
  float tEnter = 0;
  float tExit = 1e30f;
  for (int i = 0; i < 3; ++i) {
    const float high = lo[i] + float(counts[i]) * cellSize;
    if (std::fabs(da[i]) < 1e-12f) {
      // A ray parallel to these two walls never crosses them, so it either stays between them
      // throughout or misses the grid.
      if (!(oa[i] >= lo[i] && oa[i] <= high)) return hit;
      continue;
    }
    float t1 = (lo[i] - oa[i]) / da[i];
    float t2 = (high - oa[i]) / da[i];
    if (t1 > t2) std::swap(t1, t2);
    tEnter = std::max(tEnter, t1);
    tExit = std::min(tExit, t2);
  }
  if (tExit < tEnter) return hit;

  // The small nudge moves the start off the entry wall, where rounding could choose the cell on
  // the wrong side.
  const float tStart = tEnter + 1e-4f;
  int cell[3], step[3];
  float next[3], delta[3];
  for (int i = 0; i < 3; ++i) {
    cell[i] = CellOf(oa[i] + da[i] * tStart, lo[i], cellSize, counts[i]);
    step[i] = da[i] > 0 ? 1 : -1;
    if (std::fabs(da[i]) < 1e-12f) {
      next[i] = 1e30f;
      delta[i] = 1e30f;
    } else {
      // The ray parameter at the next wall on this axis: the upper wall when moving up, the lower
      // one when moving down. With lo 0, cells of 2, origin 1 and direction 0.5, the first wall is
      // at 2 and delta is 4, so the following one is at 6.
      next[i] = (float(cell[i] + (da[i] > 0 ? 1 : 0)) * cellSize + lo[i] - oa[i]) / da[i];
      delta[i] = cellSize / std::fabs(da[i]);
    }
  }

  const MeshCorners& v = mesh->vertices;
  float best = 1e30f;
  int bestTriangle = -1;
  while (true) {
    const size_t index =
        size_t(cell[0]) + size_t(cellsX) * (size_t(cell[1]) + size_t(cellsY) * size_t(cell[2]));
    for (int i = cellStart[index]; i < cellStart[index + 1]; ++i) {
      const int t = cellTriangles[size_t(i)];
      const float at = RayTriangle(o, d, v[size_t(3 * t)].position, v[size_t(3 * t + 1)].position,
                                   v[size_t(3 * t + 2)].position);
      if (at > 0 && at < best) {
        best = at;
        bestTriangle = t;
      }
    }
    int axis = 0;
    if (next[1] <= next[axis]) axis = 1;
    if (next[2] <= next[axis]) axis = 2;
    // A triangle spanning several cells can be hit beyond the current one, where a later cell may
    // still hold something nearer. With best at 5 and the next wall at 3 the walk goes on; it ends
    // once the next wall is at 5 or more.
    if (bestTriangle >= 0 && best <= next[axis]) break;
    cell[axis] += step[axis];
    if (cell[axis] < 0 || cell[axis] >= counts[axis]) break;
    next[axis] += delta[axis];
  }
  if (bestTriangle < 0) return hit;
  hit.hit = true;
  hit.triangle = bestTriangle;
  hit.distance = best;
  hit.point = o + d * best;
  return hit;
}

// Searches cube-shaped shells of cells around the point's own cell, or around the closest border
// cell when the point lies outside the grid.
ScanHit ScanIndex::Nearest(const Vec3& p, float& signedDistance) const {
  ScanHit hit;
  signedDistance = 0;
  if (!mesh || triangleCount == 0 || cellStart.empty()) return hit;
  const int sx = CellOf(p.x, origin.x, cellSize, cellsX);
  const int sy = CellOf(p.y, origin.y, cellSize, cellsY);
  const int sz = CellOf(p.z, origin.z, cellSize, cellsZ);
  const MeshCorners& v = mesh->vertices;
  // A squared distance until the very end, so every comparison below is between squares.
  float best = 1e30f;
  int bestTriangle = -1;
  Vec3 bestPoint;
  // How far p lies outside a box along one axis; the hot loop below is written without
  // std::min and std::max, which a lightly optimised build leaves as calls.
  auto beyond = [](float value, float low, float high) {
    return value < low ? low - value : value > high ? value - high : 0.0f;
  };
  auto visit = [&](int x, int y, int z) {
    // A triangle's nearest point lies in a cell the triangle is listed in, so a cell
    // farther than the best so far holds nothing nearer.
    const float cx = origin.x + float(x) * cellSize, cy = origin.y + float(y) * cellSize,
                cz = origin.z + float(z) * cellSize;
    const float ox = beyond(p.x, cx, cx + cellSize), oy = beyond(p.y, cy, cy + cellSize),
                oz = beyond(p.z, cz, cz + cellSize);
    if (ox * ox + oy * oy + oz * oz > best) return;
    const size_t index = size_t(x) + size_t(cellsX) * (size_t(y) + size_t(cellsY) * size_t(z));
    for (int i = cellStart[index]; i < cellStart[index + 1]; ++i) {
      const int t = cellTriangles[size_t(i)];
      const Vec3& a = v[size_t(3 * t)].position;
      const Vec3& b = v[size_t(3 * t + 1)].position;
      const Vec3& c = v[size_t(3 * t + 2)].position;
      // The triangle's box first: most triangles of a cell lie farther than the best.
      const float lx = a.x < b.x ? (a.x < c.x ? a.x : c.x) : (b.x < c.x ? b.x : c.x);
      const float hx = a.x > b.x ? (a.x > c.x ? a.x : c.x) : (b.x > c.x ? b.x : c.x);
      const float ly = a.y < b.y ? (a.y < c.y ? a.y : c.y) : (b.y < c.y ? b.y : c.y);
      const float hy = a.y > b.y ? (a.y > c.y ? a.y : c.y) : (b.y > c.y ? b.y : c.y);
      const float lz = a.z < b.z ? (a.z < c.z ? a.z : c.z) : (b.z < c.z ? b.z : c.z);
      const float hz = a.z > b.z ? (a.z > c.z ? a.z : c.z) : (b.z > c.z ? b.z : c.z);
      const float tx = beyond(p.x, lx, hx), ty = beyond(p.y, ly, hy), tz = beyond(p.z, lz, hz);
      if (tx * tx + ty * ty + tz * tz >= best) continue;
      const Vec3 q = ClosestOnTriangle(p, a, b, c);
      const Vec3 gap = q - p;
      const float squared = gap.dot(gap);
      if (squared < best) {
        best = squared;
        bestTriangle = t;
        bestPoint = q;
      }
    }
  };
  // Shell k holds every triangle nearer than k cells plus the point's own clearance from
  // its cell's walls; a point near the scan mostly ends in its own cell. A point outside
  // the grid has no clearance.
  const float pa[3] = {p.x, p.y, p.z};
  const float lo[3] = {origin.x, origin.y, origin.z};
  const int at[3] = {sx, sy, sz};
  float clearance = cellSize;
  for (int i = 0; i < 3; ++i) {
    const float low = lo[i] + float(at[i]) * cellSize;
    clearance = std::min({clearance, pa[i] - low, low + cellSize - pa[i]});
  }
  // A point outside the grid has a negative clearance on some axis; it becomes 0 so that the reach
  // below is not understated.
  if (!(clearance > 0)) clearance = 0;
  // The starting cell is inside the grid, so this many shells cover all of it, even from a corner.
  const int shells = std::max({cellsX, cellsY, cellsZ});
  for (int k = 0; k <= shells; ++k) {
    for (int dz = -k; dz <= k; ++dz) {
      const int z = sz + dz;
      if (z < 0 || z >= cellsZ) continue;
      for (int dy = -k; dy <= k; ++dy) {
        const int y = sy + dy;
        if (y < 0 || y >= cellsY) continue;
        // Inside the shell only its two x faces are new.
        const bool face = dz == -k || dz == k || dy == -k || dy == k;
        // For k = 2, dz = 0 and dy = 1, dx takes only -2 and 2, as the cells between were opened
        // by earlier shells. At k = 0 the step must be 1, since 2 * k would never advance.
        for (int dx = -k; dx <= k; dx += face || k == 0 ? 1 : 2 * k) {
          const int x = sx + dx;
          if (x >= 0 && x < cellsX) visit(x, y, z);
        }
      }
    }
    // With cells of 2 and a clearance of 0.5, the own cell settles the search only for a best of
    // at most 0.25 (squared); after shell 1 the limit is 2.5 squared, or 6.25.
    const float reach = float(k) * cellSize + clearance;
    if (bestTriangle >= 0 && best <= reach * reach) break;
  }
  if (bestTriangle < 0) return hit;
  hit.hit = true;
  hit.triangle = bestTriangle;
  hit.point = bestPoint;
  hit.distance = std::sqrt(best);
  const Vec3& a = v[size_t(3 * bestTriangle)].position;
  // Left unnormalised because only the sign of the dot product is used; a point in the triangle's
  // plane counts as positive.
  const Vec3 n =
      (v[size_t(3 * bestTriangle + 1)].position - a).cross(v[size_t(3 * bestTriangle + 2)].position - a);
  signedDistance = (p - bestPoint).dot(n) >= 0 ? hit.distance : -hit.distance;
  return hit;
}

std::vector<Vec3> LayOntoScan(const ScanIndex& index, const std::vector<Vec3>& points, float step) {
  std::vector<Vec3> out;
  if (points.empty()) return out;
  if (!(step >= 0.001f)) step = 0.001f;
  out.push_back(points[0]);
  for (size_t i = 1; i < points.size(); ++i) {
    const Vec3& a = points[i - 1];
    const Vec3& b = points[i];
    const double pieces = std::ceil(double((b - a).length()) / step);
    // A gap of 10 with step 3 gives 4 pieces and so three samples, at 2.5, 5 and 7.5. Coincident
    // points give one piece and no samples, yet both are kept.
    const int m = std::max(1, int(Numeric::TruncClamp(pieces, 0, std::numeric_limits<int>::max(), 0)));
    for (int j = 1; j < m; ++j) {
      const Vec3 sample = a + (b - a) * (float(j) / float(m));
      float ignored = 0;
      const ScanHit near = index.Nearest(sample, ignored);
      // Without a hit, as with an index that holds no triangles, the sample stays on the straight
      // line.
      out.push_back(near.hit ? near.point : sample);
    }
    out.push_back(b);
  }
  return out;
}

// An arch across the depth, a rise along the width and a shallow bulge. Halfway along the depth
// the arch gives its full 34, and at both depth edges 0. width and depth must not be zero.
float ScanPanelHeight(float x, float y, float width, float depth) {
  const float u = x / width;
  const float v = y / depth;
  const float across = 2 * v - 1;
  return 34 * (1 - across * across) + 22 * u * u + 6 * std::sin(kPi * u) * std::sin(kPi * v / 2);
}

Mesh MakeScanPanel(int cellsAcross, int cellsDeep, float width, float depth, float noise, uint32_t seed) {
  Mesh mesh;
  if (cellsAcross <= 0 || cellsDeep <= 0) return mesh;
  uint32_t state = seed * 2654435761u + 1u;
  // Advances the state, relying on unsigned wrap-around, and returns its top 24 bits scaled to 0
  // through 1, both included. The panel depends on the order and number of draws, so an added or
  // moved call changes everything after it.
  auto draw = [&state] {
    state = state * 1664525u + 1013904223u;
    return float(state >> 8) / 16777215.0f;
  };
  const float cx = width / float(cellsAcross);
  const float cy = depth / float(cellsDeep);
  const int stride = cellsAcross + 1;
  std::vector<Vec3> positions;
  positions.reserve(size_t(stride) * size_t(cellsDeep + 1));
  for (int j = 0; j <= cellsDeep; ++j) {
    for (int i = 0; i <= cellsAcross; ++i) {
      float x = float(i) * cx;
      float y = float(j) * cy;
      // Border vertices stay put, keeping the outline an exact rectangle. Inner ones move by at
      // most 0.33 of a cell, so neighbours in a row stay at least 0.34 of a cell apart in x.
      if (i != 0 && j != 0 && i != cellsAcross && j != cellsDeep) {
        x += (draw() - 0.5f) * cx * 0.66f;
        y += (draw() - 0.5f) * cy * 0.66f;
      }
      const float z = ScanPanelHeight(x, y, width, depth) + noise * (2 * draw() - 1);
      positions.push_back({x, y, z});
    }
  }
  std::vector<int> indices;
  indices.reserve(size_t(cellsAcross) * size_t(cellsDeep) * 6);
  for (int j = 0; j < cellsDeep; ++j) {
    for (int i = 0; i < cellsAcross; ++i) {
      const int o = j * stride + i;
      // Picks one of the two diagonals at random. With a stride of 4, quad 5 becomes 5-6-10 and
      // 5-10-9, or 5-6-9 and 6-10-9.
      if (draw() < 0.5f) {
        indices.insert(indices.end(), {o, o + 1, o + stride + 1, o, o + stride + 1, o + stride});
      } else {
        indices.insert(indices.end(), {o, o + 1, o + stride, o + 1, o + stride + 1, o + stride});
      }
    }
  }
  ScanDetail::FromIndexed(positions, indices, mesh);
  return mesh;
}
