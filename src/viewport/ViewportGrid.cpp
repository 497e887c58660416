// The ground grid that follows the view, and the small builders of line sets.

#include "viewport/ViewportWidget.h"

#include <algorithm>
#include <cmath>

namespace {

const Vec3 kGridMinor{35 / 255.f, 37 / 255.f, 39 / 255.f};
const Vec3 kGridMajor{48 / 255.f, 51 / 255.f, 54 / 255.f};
const Vec3 kAxisX{179 / 255.f, 0, 38 / 255.f};
const Vec3 kAxisY{0, 140 / 255.f, 38 / 255.f};

GridVertex Line(const Vec3& p, const Vec3& c) {
  return {p.x, p.y, p.z, c.x, c.y, c.z};
}

Vec3 Mix(const Vec3& a, const Vec3& b, float t) {
  return a + (b - a) * t;
}

float Snapped(float v, float step) {
  return std::round(v / step) * step;
}

}  // namespace

// Meets the pixel's ray with the plane z = 0. It returns false and leaves point as it was when the
// direction is too short to be a ray, when the ray runs along the plane, or when the ground lies
// behind the ray's start.
bool ViewportWidget::GroundPointUnderPixel(float x, float y, Vec3& point) const {
  const Ray ray = Pick::RayThroughPixel(ViewProjectionNow(), float(width()), float(height()), x, y);
  if (ray.direction.length() < 0.5f) return false;
  if (std::fabs(ray.direction.z) < 1e-6f) return false;
  // Solves origin.z + t * direction.z = 0: a start 100 above the ground with a direction z of -0.5
  // gives t = 200. The near-zero check above guards this division.
  const float t = -ray.origin.z / ray.direction.z;
  // The negated form turns away NaN along with zero and negative t.
  if (!(t > 0)) return false;
  point = ray.origin + ray.direction * t;
  point.z = 0;
  return true;
}

// The pixel is kept so that SayAgainUnderPointer can ask again without a new pointer event.
// GroundPointMoved goes out only when the answer differs from the last one, while the part and
// field reports are asked for on every call.
void ViewportWidget::SayGroundUnder(const QPointF& pixel) {
  pointerOver = true;
  pointerAt = pixel;
  Vec3 at;
  const bool on = GroundPointUnderPixel(float(pixel.x()), float(pixel.y()), at);
  const bool same = on ? (groundUnder && at.x == groundUnderMm.x && at.y == groundUnderMm.y) : !groundUnder;
  if (!same) {
    groundUnder = on;
    groundUnderMm = on ? at : Vec3{};
    emit GroundPointMoved(groundUnder, groundUnderMm);
  }
  SayPartUnder(pixel);
  SayFieldUnder(pixel);
}

// Writes a placed sketch point into the same fields as the pointer's ground report, so the next
// SayGroundUnder compares against it and replaces it if the pointer's point differs.
void ViewportWidget::SayPointPlaced(const SketchPointMm& at) {
  const Vec3 world = SketchWorld(at);
  if (groundUnder && world.x == groundUnderMm.x && world.y == groundUnderMm.y && world.z == groundUnderMm.z) return;
  groundUnder = true;
  groundUnderMm = world;
  emit GroundPointMoved(true, groundUnderMm);
}

void ViewportWidget::SetPartPointWanted(bool wanted) {
  partPointWanted = wanted;
  if (!wanted) SayNoPartUnder();
}

void ViewportWidget::SayPartUnder(const QPointF& pixel) {
  if (!partPointWanted) return;
  Vec3 at;
  if (!SurfacePointUnderPixel(float(pixel.x()), float(pixel.y()), at)) {
    SayNoPartUnder();
    return;
  }
  if (partUnder && at == partUnderMm) return;
  partUnder = true;
  partUnderMm = at;
  emit PartPointMoved(true, partUnderMm);
}

void ViewportWidget::SayAgainUnderPointer() {
  if (pointerOver) SayGroundUnder(pointerAt);
}

void ViewportWidget::SayNoPartUnder() {
  if (!partUnder) return;
  partUnder = false;
  partUnderMm = Vec3{};
  emit PartPointMoved(false, partUnderMm);
}

GroundView ViewportWidget::GroundForView() const {
  GroundView ground;
  const float h = float(std::max(1, height()));
  const float w = float(std::max(1, width()));
  // Millimetres of the view covered by one pixel; the step, the weight and the reach below all
  // derive from it.
  const float g = 2 * camera.HalfHeightMm() / h;
  if (!(g > 0) || !std::isfinite(g)) return ground;
  float step = 1;
  // The smallest power of ten that puts neighbouring lines at least 8 pixels apart, held between 1
  // and 1000000 mm. At g = 0.5 the bound is 4 mm, so the step is 10.
  if (!(8 * g < 1)) step = std::clamp(std::pow(10.0f, std::ceil(std::log10(8 * g))), 1.0f, 1000000.0f);
  ground.stepMm = step;
  // How far the step is above its 8 pixel minimum, on a log scale: 0 at 8 pixels, 1 at 80. Step 10
  // at g = 0.5 gives log10(10 / 4), about 0.4.
  ground.weight = std::clamp(std::log10(step / (8 * g)), 0.0f, 1.0f);
  Vec3 centre;
  if (!GroundPointUnderPixel(w / 2, h / 2, centre)) centre = {camera.target.x, camera.target.y, 0};
  // The centre moves in jumps of ten steps, so small pans leave it equal and UpdateDrawnGround has
  // nothing to rebuild. With step 10, a centre at 137 becomes 100.
  ground.centreMm = {Snapped(centre.x, 10 * step), Snapped(centre.y, 10 * step), 0};
  float cap = std::max(w, h) * g * 40;
  float reach = 0;
  for (int i = 0; i <= 4; ++i)
    for (int j = 0; j <= 4; ++j) {
      // Only the border of the 5 by 5 sample points is tried. One border point that misses the
      // ground marks the view as clipped, and the measured reach then no longer limits the extent.
      if (i != 0 && i != 4 && j != 0 && j != 4) continue;
      Vec3 p;
      if (GroundPointUnderPixel(float(i) * w / 4, float(j) * h / 4, p))
        reach = std::max(reach, (p - ground.centreMm).length());
      else
        ground.clipped = true;
    }
  // GroundVertexAbout starts fading at 0.55 of the extent, so dividing by 0.55 keeps the farthest
  // sampled ground point inside the unfaded part.
  if (!ground.clipped) cap = std::min(cap, reach / 0.55f);
  const float tens = 10 * step;
  // Rounded up to whole tens of steps so the extent changes rarely. The ceiling of 6000 steps
  // equals the 60 lines each way that GridVertices allows its coarsest level, whose spacing is 100
  // steps.
  ground.extentMm = std::min(6000 * step, std::max(tens, std::ceil(cap / tens) * tens));
  return ground;
}

void ViewportWidget::UpdateDrawnGround() {
  GroundView ground = GroundForView();
  // Rounding to 64ths keeps a tiny zoom from counting as a change and forcing new vertices.
  ground.weight = std::round(ground.weight * 64) / 64;
  const bool same = ground.stepMm == groundDrawn.stepMm && ground.weight == groundDrawn.weight &&
                    ground.extentMm == groundDrawn.extentMm && ground.centreMm == groundDrawn.centreMm;
  if (same) return;
  groundDrawn = ground;
  gridDirty = true;
}

float ViewportWidget::GridSpacingDrawnMm() const {
  if (SketchOpen() && SketchGridShown()) return gridStepMm;
  return groundDrawn.stepMm > 0 ? groundDrawn.stepMm : gridStepMm;
}

// The colour holds out to 0.55 of the extent, then blends into the background's bottom colour by
// the full extent. With extent 100, a vertex at distance 77.5 is half blended.
GridVertex ViewportWidget::GroundVertexAbout(float x, float y, float cx, float cy, const Vec3& colour, float extent,
                                             bool fade) const {
  Vec3 c = colour;
  if (fade) {
    const float d = std::hypot(x - cx, y - cy);
    const float f = std::clamp((d - 0.55f * extent) / std::max(0.000001f, 0.45f * extent), 0.0f, 1.0f);
    c = Mix(colour, Ink().bottom, f);
  }
  return Line({x, y, 0}, c);
}

std::vector<GridVertex> ViewportWidget::GridVertices() const {
  std::vector<GridVertex> out;
  const GroundView& ground = groundDrawn;
  if (ground.stepMm > 0) {
    if (!(ground.extentMm > 0)) return out;
    const float cx = ground.centreMm.x;
    const float cy = ground.centreMm.y;
    const Vec3 bottom = Ink().bottom;
    // Three levels, each ten times coarser. As the weight falls to 0 the finest lines sink into
    // the background and the next level takes the minor colour; the step then grows tenfold with
    // weight 1, so the same lines keep their colours across the change.
    for (int k = 0; k < 3; ++k) {
      const float s = ground.stepMm * (k == 0 ? 1.0f : k == 1 ? 10.0f : 100.0f);
      const float n = std::min(60 * s, ground.extentMm);
      const Vec3 colour = k == 0 ? Mix(bottom, kGridMinor, ground.weight)
                          : k == 1 ? Mix(kGridMinor, kGridMajor, ground.weight)
                                   : kGridMajor;
      for (int direction = 0; direction < 2; ++direction) {
        const float c = direction == 0 ? cx : cy;
        const long long from = (long long)std::ceil((c - n) / s);
        const long long to = (long long)std::floor((c + n) / s);
        for (long long i = from; i <= to; ++i) {
          if (k < 2 && i % 10 == 0) continue;
          const float at = float(i) * s;
          const bool axis = std::fabs(at) < 0.001f * ground.stepMm;
          // Lines x = at run along Y (the Y axis at x = 0); lines y = at run along X.
          const Vec3 lineColour = axis ? (direction == 0 ? kAxisY : kAxisX) : colour;
          // Colour is set per vertex, so a line needs many short pieces for the fade to follow the
          // distance from the centre.
          for (int seg = 0; seg < 32; ++seg) {
            for (int end = 0; end < 2; ++end) {
              const float along = -n + 2 * n * float(seg + end) / 32;
              const float x = direction == 0 ? at : cx + along;
              const float y = direction == 0 ? cy + along : at;
              out.push_back(GroundVertexAbout(x, y, cx, cy, lineColour, n, !axis));
            }
          }
        }
      }
    }
    return out;
  }
  // No ground could be chosen for the view: a fixed grid about the origin.
  const float s = gridStepMm;
  const float r = 60 * s;
  // 121 lines, 120 pieces and 4 vertices for each piece pair make 58080.
  out.reserve(58080);
  for (int i = -60; i <= 60; ++i) {
    const float at = float(i) * s;
    Vec3 alongY = i % 5 == 0 ? kGridMajor : kGridMinor;
    Vec3 alongX = alongY;
    const bool axis = i == 0;
    if (axis) {
      alongY = kAxisY;
      alongX = kAxisX;
    }
    for (int seg = 0; seg < 120; ++seg) {
      const float a = -r + float(seg) * s;
      const float b = a + s;
      out.push_back(GroundVertexAbout(at, a, 0, 0, alongY, r, !axis));
      out.push_back(GroundVertexAbout(at, b, 0, 0, alongY, r, !axis));
      out.push_back(GroundVertexAbout(a, at, 0, 0, alongX, r, !axis));
      out.push_back(GroundVertexAbout(b, at, 0, 0, alongX, r, !axis));
    }
  }
  return out;
}

// Needs a current GL context with gridBuffer bound, because the attribute pointers refer to the
// buffer bound at the time of the call. The stride of 24 bytes is six floats, with the colour
// starting after the three of the position.
void ViewportWidget::RebuildGrid() {
  const std::vector<GridVertex> vertices = GridVertices();
  gridVertexCount = int(vertices.size());
  gridBuffer.allocate(vertices.data(), int(vertices.size() * sizeof(GridVertex)));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
  gridDirty = false;
  ++gridGeneration;
}

// Plane 0 draws across X, 1 across Y, and other values across Z. It adds 64 separate segments as
// 128 vertices, in the pair layout the other line builders use.
void ViewportWidget::AppendCircle(std::vector<GridVertex>& out, const Vec3& centre, float radius, int plane,
                                  const Vec3& colour) {
  auto at = [&](int k) {
    const double a = 2 * M_PI * k / 64;
    const float c = float(std::cos(a)) * radius;
    const float s = float(std::sin(a)) * radius;
    if (plane == 0) return centre + Vec3{0, c, s};
    if (plane == 1) return centre + Vec3{c, 0, s};
    return centre + Vec3{c, s, 0};
  };
  for (int k = 0; k < 64; ++k) {
    out.push_back(Line(at(k), colour));
    out.push_back(Line(at(k + 1), colour));
  }
}

// Corners 0 to 3 must go round one face and 4 to 7 round the opposite face in the same order, with
// corner i + 4 facing corner i. The box may be turned or skewed.
void ViewportWidget::AppendEightCorners(std::vector<GridVertex>& out, const Vec3* corners, const Vec3& colour) {
  static const int kPairs[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                    {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (const auto& pair : kPairs) {
    out.push_back(Line(corners[pair[0]], colour));
    out.push_back(Line(corners[pair[1]], colour));
  }
}

void ViewportWidget::AppendBox(std::vector<GridVertex>& out, const Vec3& min, const Vec3& max, const Vec3& colour) {
  const Vec3 corners[8] = {{min.x, min.y, min.z}, {max.x, min.y, min.z}, {max.x, max.y, min.z},
                           {min.x, max.y, min.z}, {min.x, min.y, max.z}, {max.x, min.y, max.z},
                           {max.x, max.y, max.z}, {min.x, max.y, max.z}};
  AppendEightCorners(out, corners, colour);
}
