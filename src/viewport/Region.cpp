#include "viewport/Region.h"

#include <algorithm>
#include <cmath>

namespace {

float Cross(float ax, float ay, float bx, float by, float px, float py) {
  return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

bool InBox(float px, float py, float ax, float ay, float bx, float by) {
  return std::min(ax, bx) <= px && px <= std::max(ax, bx) && std::min(ay, by) <= py && py <= std::max(ay, by);
}

bool Opposite(float a, float b) {
  return (a > 0 && b < 0) || (a < 0 && b > 0);
}

float Distance(float ax, float ay, float bx, float by) {
  return std::hypot(ax - bx, ay - by);
}

}  // namespace

bool SegmentsMeet(float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy) {
  const float o1 = Cross(cx, cy, dx, dy, ax, ay);
  const float o2 = Cross(cx, cy, dx, dy, bx, by);
  const float o3 = Cross(ax, ay, bx, by, cx, cy);
  const float o4 = Cross(ax, ay, bx, by, dx, dy);
  if (Opposite(o1, o2) && Opposite(o3, o4)) return true;
  if (o1 == 0 && InBox(ax, ay, cx, cy, dx, dy)) return true;
  if (o2 == 0 && InBox(bx, by, cx, cy, dx, dy)) return true;
  if (o3 == 0 && InBox(cx, cy, ax, ay, bx, by)) return true;
  if (o4 == 0 && InBox(dx, dy, ax, ay, bx, by)) return true;
  return false;
}

ScreenRegion ScreenRegion::Of(RegionShape shape, const std::vector<RegionPx>& points, float brushRadius) {
  ScreenRegion region;
  region.shape = shape;
  region.points = points;
  region.brushRadius = brushRadius;
  return region;
}

bool ScreenRegion::Drawn() const {
  if (points.empty()) return false;
  if (points.size() == 1) return shape == RegionShape::Paint;
  const RegionPx& first = points.front();
  const RegionPx& last = points.back();
  switch (shape) {
    case RegionShape::Rectangle:
      return std::fabs(last.x - first.x) >= 2 || std::fabs(last.y - first.y) >= 2;
    case RegionShape::Circle:
      return Distance(first.x, first.y, last.x, last.y) >= 2;
    case RegionShape::Lasso:
      return points.size() >= 3;
    case RegionShape::Paint:
      return true;
  }
  return false;
}

void ScreenRegion::Bounds(float& minX, float& minY, float& maxX, float& maxY) const {
  minX = minY = maxX = maxY = 0;
  if (points.empty()) return;
  const RegionPx& first = points.front();
  const RegionPx& last = points.back();
  if (shape == RegionShape::Circle) {
    const float r = Distance(first.x, first.y, last.x, last.y);
    minX = first.x - r;
    maxX = first.x + r;
    minY = first.y - r;
    maxY = first.y + r;
    return;
  }
  if (shape == RegionShape::Rectangle) {
    minX = std::min(first.x, last.x);
    maxX = std::max(first.x, last.x);
    minY = std::min(first.y, last.y);
    maxY = std::max(first.y, last.y);
    return;
  }
  if (shape != RegionShape::Lasso && shape != RegionShape::Paint) return;
  minX = maxX = first.x;
  minY = maxY = first.y;
  for (const RegionPx& p : points) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  if (shape == RegionShape::Paint) {
    minX -= brushRadius;
    minY -= brushRadius;
    maxX += brushRadius;
    maxY += brushRadius;
  }
}

bool ScreenRegion::Contains(float x, float y) const {
  if (points.empty()) return false;
  const RegionPx& first = points.front();
  const RegionPx& last = points.back();
  switch (shape) {
    case RegionShape::Rectangle:
      return std::min(first.x, last.x) <= x && x <= std::max(first.x, last.x) && std::min(first.y, last.y) <= y &&
             y <= std::max(first.y, last.y);
    case RegionShape::Circle:
      return Distance(first.x, first.y, x, y) <= Distance(first.x, first.y, last.x, last.y);
    case RegionShape::Lasso: {
      bool inside = false;
      for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const RegionPx& pi = points[i];
        const RegionPx& pj = points[j];
        if ((pi.y > y) != (pj.y > y) && x < (y - pi.y) * (pj.x - pi.x) / (pj.y - pi.y) + pi.x) inside = !inside;
      }
      return inside;
    }
    case RegionShape::Paint:
      if (points.size() == 1) return Distance(first.x, first.y, x, y) <= brushRadius;
      for (size_t k = 1; k < points.size(); ++k)
        if (Pick::DistanceToSegmentPx(x, y, points[k - 1].x, points[k - 1].y, points[k].x, points[k].y) <=
            brushRadius)
          return true;
      return false;
  }
  return false;
}

bool ScreenRegion::InsidePoint(RegionPx& at) const {
  if (points.empty()) return false;
  const RegionPx& first = points.front();
  const RegionPx& last = points.back();
  switch (shape) {
    case RegionShape::Circle:
    case RegionShape::Paint:
      at = first;
      return true;
    case RegionShape::Rectangle:
      at = {(first.x + last.x) * 0.5f, (first.y + last.y) * 0.5f};
      return true;
    case RegionShape::Lasso:
      for (const RegionPx& p : points)
        for (const RegionPx& d : {RegionPx{1.5f, 1.5f}, RegionPx{1.5f, -1.5f}, RegionPx{-1.5f, 1.5f},
                                  RegionPx{-1.5f, -1.5f}})
          if (Contains(p.x + d.x, p.y + d.y)) {
            at = {p.x + d.x, p.y + d.y};
            return true;
          }
      return false;
  }
  return false;
}

std::vector<RegionPx> ScreenRegion::Outline() const {
  if (points.empty()) return {};
  const RegionPx& first = points.front();
  const RegionPx& last = points.back();
  switch (shape) {
    case RegionShape::Rectangle:
      return {{first.x, first.y}, {last.x, first.y}, {last.x, last.y}, {first.x, last.y}};
    case RegionShape::Circle: {
      const float r = Distance(first.x, first.y, last.x, last.y);
      std::vector<RegionPx> out;
      out.reserve(64);
      for (int i = 0; i < 64; ++i) {
        const double theta = 2 * M_PI * i / 64;
        out.push_back({float(first.x + r * std::cos(theta)), float(first.y + r * std::sin(theta))});
      }
      return out;
    }
    case RegionShape::Lasso:
    case RegionShape::Paint:
      return points;
  }
  return {};
}

bool ScreenRegion::Touches(float x0, float y0, float x1, float y1) const {
  if (Contains(x0, y0) || Contains(x1, y1)) return true;
  if (points.empty()) return false;
  const RegionPx& first = points.front();
  switch (shape) {
    case RegionShape::Rectangle:
    case RegionShape::Lasso: {
      const std::vector<RegionPx> outline = Outline();
      for (size_t i = 0; i < outline.size(); ++i) {
        const RegionPx& a = outline[i];
        const RegionPx& b = outline[(i + 1) % outline.size()];
        if (SegmentsMeet(x0, y0, x1, y1, a.x, a.y, b.x, b.y)) return true;
      }
      return false;
    }
    case RegionShape::Circle: {
      const RegionPx& last = points.back();
      return Pick::DistanceToSegmentPx(first.x, first.y, x0, y0, x1, y1) <=
             Distance(first.x, first.y, last.x, last.y);
    }
    case RegionShape::Paint:
      if (points.size() == 1) return Pick::DistanceToSegmentPx(first.x, first.y, x0, y0, x1, y1) <= brushRadius;
      for (size_t k = 1; k < points.size(); ++k) {
        const RegionPx& a = points[k - 1];
        const RegionPx& b = points[k];
        float d = 0;
        if (!SegmentsMeet(x0, y0, x1, y1, a.x, a.y, b.x, b.y))
          d = std::min({Pick::DistanceToSegmentPx(x0, y0, a.x, a.y, b.x, b.y),
                        Pick::DistanceToSegmentPx(x1, y1, a.x, a.y, b.x, b.y),
                        Pick::DistanceToSegmentPx(a.x, a.y, x0, y0, x1, y1),
                        Pick::DistanceToSegmentPx(b.x, b.y, x0, y0, x1, y1)});
        if (d <= brushRadius) return true;
      }
      return false;
  }
  return false;
}

bool ScreenRegion::TouchesTriangle(const RegionPx& a, const RegionPx& b, const RegionPx& c) const {
  if (Touches(a.x, a.y, b.x, b.y) || Touches(b.x, b.y, c.x, c.y) || Touches(c.x, c.y, a.x, a.y)) return true;
  RegionPx p;
  if (!InsidePoint(p)) return false;
  const float e1 = Cross(a.x, a.y, b.x, b.y, p.x, p.y);
  const float e2 = Cross(b.x, b.y, c.x, c.y, p.x, p.y);
  const float e3 = Cross(c.x, c.y, a.x, a.y, p.x, p.y);
  const bool noneNegative = e1 >= 0 && e2 >= 0 && e3 >= 0;
  const bool nonePositive = e1 <= 0 && e2 <= 0 && e3 <= 0;
  return noneNegative || nonePositive;
}

namespace RegionPick {

namespace {

bool Project(const Vec3& p, const Mat4& vp, float w, float h, RegionPx& out) {
  return Pick::ToScreenPx(p, vp, w, h, out.x, out.y);
}

// The nearest triangle along rays through pixels of one view, the same answer as
// Pick::MeshTriangle but without testing every triangle per ray. A ray through a pixel
// can only meet a triangle whose screen image holds that pixel, so each cast tests the
// triangles listed in the pixel's grid cell (screen boxes widened by a margin) and the
// few that cannot be put on screen; it takes the nearest hit, of equal distances the
// lower index, as the full scan does. Small meshes and pixels off the view are scanned.
class PixelCaster {
 public:
  PixelCaster(const Mesh& mesh, const Vec3& at, const Mat4& vp, float w, float h)
      : mesh_(mesh), at_(at), vp_(vp), width_(w), height_(h) {}

  bool Nearest(const Ray& ray, float px, float py, int& triangle) const {
    if (!built_) Build();
    // Inside the span, every triangle a ray can meet is listed in the pixel's cell; outside
    // it, none is, so the whole mesh is scanned.
    if (!gridded_ || !(px >= lowX_ && px < highX_ && py >= lowY_ && py < highY_)) {
      float t = 0;
      return Pick::MeshTriangle(ray, mesh_, at_, t, triangle);
    }
    float boxT = 0;
    if (!Pick::Box(ray, mesh_.boxMin + at_, mesh_.boxMax + at_, boxT)) return false;
    const size_t cellIndex = size_t(std::min(int((py - lowY_) / cell_), rows_ - 1)) * columns_ +
                             size_t(std::min(int((px - lowX_) / cell_), columns_ - 1));
    const int* a = items_.data() + starts_[cellIndex];
    const int* aEnd = items_.data() + starts_[cellIndex + 1];
    const int* b = always_.data();
    const int* bEnd = b + always_.size();
    float best = 1e30f;
    int bestIndex = -1;
    // Both lists ascend: walking them merged keeps the lower index first among equal hits.
    while (a != aEnd || b != bEnd) {
      const int t = (b == bEnd || (a != aEnd && *a < *b)) ? *a++ : *b++;
      const std::array<Vertex, 3> v = mesh_.vertices.Triangle(size_t(t));
      float hit = 0;
      if (Pick::Triangle(ray, v[0].position + at_, v[1].position + at_, v[2].position + at_, hit) && hit < best) {
        best = hit;
        bestIndex = t;
      }
    }
    if (bestIndex < 0) return false;
    triangle = bestIndex;
    return true;
  }

 private:
  static constexpr size_t kGridFrom = 512;
  static constexpr double kMostCells = 4096;

  // Made on the first cast, so a region that casts no ray costs no grid.
  void Build() const {
    built_ = true;
    const float w = width_, h = height_;
    const size_t n = mesh_.vertices.size() / 3;
    if (n < kGridFrom || !(w >= 1) || !(h >= 1) || !(w * h <= 1e8f) || n > size_t(1) << 30) return;
    // Float rounding of the ray and of the triangle test moves a hit by far less than
    // this on any view a person works in.
    const float margin = 2;

    // Screen boxes first: the grid spans where they fall, up to a view's size beyond each
    // side (a face may show with its centroid off the view).
    std::vector<float> boxes(n * 4);  // x0, y0, x1, y1; NaN x0: listed apart
    float lowX = w, lowY = h, highX = 0, highY = 0;
    for (size_t t = 0; t < n; ++t) {
      float* box = &boxes[4 * t];
      RegionPx px[3];
      bool placed = true;
      for (int k = 0; k < 3 && placed; ++k)
        placed = Project(mesh_.vertices[3 * t + k].position + at_, vp_, w, h, px[k]) && std::isfinite(px[k].x) &&
                 std::isfinite(px[k].y);
      if (!placed) {
        box[0] = NAN;
        continue;
      }
      box[0] = std::max(std::min({px[0].x, px[1].x, px[2].x}) - margin, -w);
      box[1] = std::max(std::min({px[0].y, px[1].y, px[2].y}) - margin, -h);
      box[2] = std::min(std::max({px[0].x, px[1].x, px[2].x}) + margin, 2 * w);
      box[3] = std::min(std::max({px[0].y, px[1].y, px[2].y}) + margin, 2 * h);
      if (box[0] > box[2] || box[1] > box[3]) continue;  // wholly beyond the span
      lowX = std::min(lowX, box[0]);
      lowY = std::min(lowY, box[1]);
      highX = std::max(highX, box[2]);
      highY = std::max(highY, box[3]);
    }
    lowX_ = std::min(lowX, 0.0f);
    lowY_ = std::min(lowY, 0.0f);
    highX_ = std::max(highX, w);
    highY_ = std::max(highY, h);
    const double target = std::clamp(double(n) / 2, 1.0, double(1 << 20));
    cell_ = float(std::max(double(margin), std::sqrt(double(highX_ - lowX_) * (highY_ - lowY_) / target)));
    columns_ = std::max(1, int(std::ceil((highX_ - lowX_) / cell_)));
    rows_ = std::max(1, int(std::ceil((highY_ - lowY_) / cell_)));

    std::vector<int> cells(n * 4);  // first column, first row, last column, last row; -1: none
    std::vector<long long> counts(size_t(columns_) * rows_ + 1, 0);
    for (size_t t = 0; t < n; ++t) {
      const float* box = &boxes[4 * t];
      int* c = &cells[4 * t];
      c[0] = -1;
      if (std::isnan(box[0])) {
        always_.push_back(int(t));
        continue;
      }
      if (box[0] > box[2] || box[1] > box[3]) continue;  // no pixel of the span can meet it
      c[0] = std::clamp(int(std::floor((box[0] - lowX_) / cell_)), 0, columns_ - 1);
      c[1] = std::clamp(int(std::floor((box[1] - lowY_) / cell_)), 0, rows_ - 1);
      c[2] = std::clamp(int(std::floor((box[2] - lowX_) / cell_)), 0, columns_ - 1);
      c[3] = std::clamp(int(std::floor((box[3] - lowY_) / cell_)), 0, rows_ - 1);
      if (double(c[2] - c[0] + 1) * (c[3] - c[1] + 1) > kMostCells) {
        c[0] = -1;
        always_.push_back(int(t));
        continue;
      }
      for (int r = c[1]; r <= c[3]; ++r)
        for (int k = c[0]; k <= c[2]; ++k) ++counts[size_t(r) * columns_ + k + 1];
    }
    for (size_t i = 1; i < counts.size(); ++i) counts[i] += counts[i - 1];
    // Triangles that each cover many cells (a close-up view) would make the grid larger
    // than it is worth: those views scan instead.
    if (counts.back() > 16 * (long long)n + (1 << 20)) return;
    starts_ = counts;
    items_.resize(size_t(counts.back()));
    for (size_t t = 0; t < n; ++t) {
      const int* c = &cells[4 * t];
      if (c[0] < 0) continue;
      for (int r = c[1]; r <= c[3]; ++r)
        for (int k = c[0]; k <= c[2]; ++k) items_[size_t(counts[size_t(r) * columns_ + k]++)] = int(t);
    }
    gridded_ = true;
  }

  const Mesh& mesh_;
  Vec3 at_;
  Mat4 vp_;
  float width_ = 0;
  float height_ = 0;
  mutable bool built_ = false;
  mutable bool gridded_ = false;
  mutable float lowX_ = 0;
  mutable float lowY_ = 0;
  mutable float highX_ = 0;
  mutable float highY_ = 0;
  mutable float cell_ = 1;
  mutable int columns_ = 0;
  mutable int rows_ = 0;
  mutable std::vector<long long> starts_;
  mutable std::vector<int> items_;
  mutable std::vector<int> always_;
};

// Whether the triangle shows as the face first..first + count at its centroid: only
// this mesh can hide it.
bool TriangleSeenAs(const PixelCaster& caster, const Mesh& mesh, const Vec3& at, int triangle, int first,
                    int count, const Mat4& vp, float w, float h) {
  const size_t v = size_t(triangle) * 3;
  const Vec3 centroid =
      (mesh.vertices[v].position + mesh.vertices[v + 1].position + mesh.vertices[v + 2].position) * (1.0f / 3) + at;
  RegionPx px;
  if (!Project(centroid, vp, w, h, px)) return false;
  const Ray ray = Pick::RayThroughPixel(vp, w, h, px.x, px.y);
  int hit = -1;
  if (!caster.Nearest(ray, px.x, px.y, hit)) return false;
  return first <= hit && hit < first + count;
}

// The triangle's corners on screen; false when any lies behind the eye.
bool Corners(const Mesh& mesh, const Vec3& at, int triangle, const Mat4& vp, float w, float h, RegionPx (&px)[3]) {
  const size_t v = size_t(triangle) * 3;
  for (int k = 0; k < 3; ++k)
    if (!Project(mesh.vertices[v + k].position + at, vp, w, h, px[k])) return false;
  return true;
}

}  // namespace

namespace {

std::vector<int> FacesTaken(const Mesh& mesh, const Vec3& at, const std::vector<Pick::FaceRun>& runs,
                            const Mat4& viewProjection, float width, float height, const ScreenRegion& region,
                            bool crossing) {
  std::vector<int> taken;
  const PixelCaster caster(mesh, at, viewProjection, width, height);
  const long long triangles = (long long)(mesh.vertices.size() / 3);
  for (const Pick::FaceRun& run : runs) {
    if (run.triangleCount < 1 || run.firstTriangle < 0 ||
        (long long)run.firstTriangle + run.triangleCount > triangles)
      continue;
    const int end = run.firstTriangle + run.triangleCount;
    bool take = false;
    if (!crossing) {
      bool inside = true;
      for (int t = run.firstTriangle; inside && t < end; ++t) {
        RegionPx px[3];
        inside = Corners(mesh, at, t, viewProjection, width, height, px) && region.Contains(px[0].x, px[0].y) &&
                 region.Contains(px[1].x, px[1].y) && region.Contains(px[2].x, px[2].y);
      }
      for (int t = run.firstTriangle; inside && !take && t < end; ++t)
        take = TriangleSeenAs(caster, mesh, at, t, run.firstTriangle, run.triangleCount, viewProjection, width, height);
    } else {
      for (int t = run.firstTriangle; !take && t < end; ++t) {
        RegionPx px[3];
        take = Corners(mesh, at, t, viewProjection, width, height, px) &&
               region.TouchesTriangle(px[0], px[1], px[2]) &&
               TriangleSeenAs(caster, mesh, at, t, run.firstTriangle, run.triangleCount, viewProjection, width, height);
      }
    }
    if (take) taken.push_back(run.face);
  }
  return taken;
}

}  // namespace

std::vector<int> Faces(const Mesh& mesh, const Vec3& at, const std::vector<Pick::FaceRun>& runs,
                       const Mat4& viewProjection, float width, float height, const ScreenRegion& region,
                       bool crossing) {
  if (!region.Drawn()) return {};
  return FacesTaken(mesh, at, runs, viewProjection, width, height, region, crossing);
}

std::vector<int> FacesInsideRect(const Mesh& mesh, const Vec3& at, const std::vector<Pick::FaceRun>& runs,
                                 const Mat4& viewProjection, float width, float height, float x0, float y0, float x1,
                                 float y1) {
  const ScreenRegion rect = ScreenRegion::Of(RegionShape::Rectangle, {{x0, y0}, {x1, y1}});
  return FacesTaken(mesh, at, runs, viewProjection, width, height, rect, false);
}

namespace {

// The region's containment test for the many corners a part's window rule asks about.
// A lasso keeps its edges in horizontal bands, so that a corner is tested only against
// the edges that span its row: the same even-odd flips as ScreenRegion::Contains, in a
// fraction of the time for a lasso of hundreds of points. Other shapes ask the region.
class RegionCornerTest {
 public:
  // Bands are built only when asked for: the crossing rule does not test corners alone.
  RegionCornerTest(const ScreenRegion& region, bool banded) : region(region) {
    if (!banded || region.shape != RegionShape::Lasso || region.points.size() < 16) return;
    const std::vector<RegionPx>& p = region.points;
    low = high = p.front().y;
    for (const RegionPx& q : p) {
      low = std::min(low, q.y);
      high = std::max(high, q.y);
    }
    if (!(high > low)) return;
    const int count = int(std::min<size_t>(p.size(), 1024));
    band = (high - low) / float(count);
    if (!(band > 0)) return;
    // The bands' edges sit in one array, band after band, counted first and then placed:
    // the bands are made afresh for every part a lasso is tried on, most parts are a few
    // triangles, and a vector per band cost more to make than such a part costs to test.
    starts.assign(size_t(count) + 1, 0);
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
      for (int b = BandOf(std::min(p[i].y, p[j].y)), to = BandOf(std::max(p[i].y, p[j].y)); b <= to; ++b)
        ++starts[size_t(b) + 1];
    for (size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
    edges.resize(starts.back());
    std::vector<uint32_t> next(starts.begin(), starts.end() - 1);
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
      for (int b = BandOf(std::min(p[i].y, p[j].y)), to = BandOf(std::max(p[i].y, p[j].y)); b <= to; ++b)
        edges[next[size_t(b)]++] = {uint32_t(i), uint32_t(j)};
  }

  bool Contains(float x, float y) const {
    if (starts.empty()) return region.Contains(x, y);
    // No edge spans a row outside the lasso's height: nothing flips there.
    if (!(y >= low && y < high)) return false;
    const std::vector<RegionPx>& p = region.points;
    bool inside = false;
    const size_t b = size_t(BandOf(y));
    for (uint32_t e = starts[b]; e < starts[b + 1]; ++e) {
      const RegionPx& pi = p[edges[e].first];
      const RegionPx& pj = p[edges[e].second];
      if ((pi.y > y) != (pj.y > y) && x < (y - pi.y) * (pj.x - pi.x) / (pj.y - pi.y) + pi.x) inside = !inside;
    }
    return inside;
  }

 private:
  int BandOf(float y) const {
    const float at = std::floor((y - low) / band);
    return int(std::clamp(at, 0.0f, float(starts.size() - 2)));
  }

  const ScreenRegion& region;
  float low = 0;
  float high = 0;
  float band = 0;
  // Band b's edges are edges[starts[b]] up to edges[starts[b + 1]].
  std::vector<uint32_t> starts;
  std::vector<std::pair<uint32_t, uint32_t>> edges;
};

}  // namespace

bool PartIn(const Mesh& mesh, const Vec3& at, const Mat4& viewProjection, float width, float height,
            const ScreenRegion& region, bool crossing, int budget) {
  if (!region.Drawn() || mesh.vertices.size() < 3) return false;
  const long long n = (long long)(mesh.vertices.size() / 3);
  const long long step = (budget > 0 && budget < n) ? n / budget : 1;
  const RegionCornerTest inRegion(region, !crossing);
  for (long long t = 0; t < n; t += step) {
    RegionPx px[3];
    const bool front = Corners(mesh, at, int(t), viewProjection, width, height, px);
    if (!crossing) {
      if (!front || !inRegion.Contains(px[0].x, px[0].y) || !inRegion.Contains(px[1].x, px[1].y) ||
          !inRegion.Contains(px[2].x, px[2].y))
        return false;
    } else if (front && region.TouchesTriangle(px[0], px[1], px[2])) {
      return true;
    }
  }
  return !crossing;
}

bool BoxIn(const Vec3& min, const Vec3& max, const Mat4& viewProjection, float width, float height,
           const ScreenRegion& region, bool crossing) {
  if (!region.Drawn()) return false;
  RegionPx px[8];
  bool front[8];
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner{(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
    front[i] = Project(corner, viewProjection, width, height, px[i]);
  }
  if (!crossing) {
    for (int i = 0; i < 8; ++i)
      if (!front[i] || !region.Contains(px[i].x, px[i].y)) return false;
    return true;
  }
  for (int i = 0; i < 8; ++i)
    for (int k = 0; k < 3; ++k) {
      if (i & (1 << k)) continue;
      const int j = i | (1 << k);
      if (front[i] && front[j] && region.Touches(px[i].x, px[i].y, px[j].x, px[j].y)) return true;
    }
  return false;
}

}  // namespace RegionPick
