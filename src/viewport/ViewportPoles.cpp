#include "viewport/ViewportWidget.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// ---- choosing a control point of the current surface and dragging it by its handle ----

namespace {

// A control point is chosen by a press closer than this to it on screen.
constexpr float kPoleChooseRadiusPx = 12;
// The handle's arms are this many size units long.
constexpr float kPoleArmUnits = 35;

Vec3 PoleAxisDirection(GizmoAxis axis) {
  if (axis == GizmoAxis::X) return {1, 0, 0};
  if (axis == GizmoAxis::Y) return {0, 1, 0};
  return {0, 0, 1};
}

Vec3 PoleAsVec3(const P3& p) {
  return {float(p.x), float(p.y), float(p.z)};
}

// A scan position on the 0.001 mm lattice.
struct ScanLatticePoint {
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::int64_t z = 0;
  bool operator==(const ScanLatticePoint&) const = default;
};

// The lattice points met so far, in an open table: a scan of a million vertices puts
// every one of them through it.
class ScanLatticeSeen {
 public:
  explicit ScanLatticeSeen(size_t expected) {
    size_t capacity = 64;
    while (capacity < 2 * expected) capacity *= 2;
    places.resize(capacity);
    used.assign(capacity, 0);
  }

  // True when the point was not met before.
  bool Insert(const ScanLatticePoint& p) {
    if (2 * (count + 1) > places.size()) Grow();
    return Place(p);
  }

 private:
  std::vector<ScanLatticePoint> places;
  std::vector<unsigned char> used;
  size_t count = 0;

  static size_t Hash(const ScanLatticePoint& p) {
    // The products wrap as 64-bit words do, whatever the coordinates.
    const std::uint64_t h = (std::uint64_t(p.x) * 73856093u) ^ (std::uint64_t(p.y) * 19349663u) ^
                            (std::uint64_t(p.z) * 83492791u);
    // Lattice steps of a regular mesh leave the low bits, which the table's mask keeps,
    // in a few patterns: mix every bit into them.
    std::uint64_t m = h ^ (h >> 33);
    m *= 0xff51afd7ed558ccdull;
    m ^= m >> 33;
    m *= 0xc4ceb9fe1a85ec53ull;
    return size_t(m ^ (m >> 33));
  }

  bool Place(const ScanLatticePoint& p) {
    const size_t mask = places.size() - 1;
    for (size_t i = Hash(p) & mask;; i = (i + 1) & mask) {
      if (!used[i]) {
        used[i] = 1;
        places[i] = p;
        ++count;
        return true;
      }
      if (places[i] == p) return false;
    }
  }

  void Grow() {
    std::vector<ScanLatticePoint> old;
    std::vector<unsigned char> oldUsed;
    old.swap(places);
    oldUsed.swap(used);
    places.resize(old.size() * 2);
    used.assign(old.size() * 2, 0);
    count = 0;
    for (size_t i = 0; i < old.size(); ++i)
      if (oldUsed[i]) Place(old[i]);
  }
};

}  // namespace

bool ViewportWidget::ChoosePole(int u, int v) {
  const ScanSurface* surface = CurrentSurface();
  if (!surface || u < 0 || v < 0 || u >= surface->nurbs.uCount || v >= surface->nurbs.vCount) return false;
  poleU = u;
  poleV = v;
  emit PoleChosen(scanCurrent, u, v);
  update();
  return true;
}

Vec3 ViewportWidget::PoleWorld() const {
  const int index = ChosenPoleIndex();
  if (index < 0) return {};
  return PoleAsVec3(scanDoc->surfaces[scanCurrent].nurbs.poles[size_t(index)]);
}

float ViewportWidget::PoleGizmoScale() const {
  const Vec3 p = PoleWorld();
  const Mat4 view = camera.ViewMatrix();
  float depth = -(view.m[2] * p.x + view.m[6] * p.y + view.m[10] * p.z + view.m[14]);
  if (depth < 1) depth = 1;
  // The view's height, as the part handle uses, so that both handles stand one size.
  return Gizmo::UniformScale(depth, float(height()), camera.fovDeg);
}

bool ViewportWidget::PoleAxisPixel(GizmoAxis axis, float pixels, QPointF& pixel, QString& reason) const {
  if (ChosenPoleIndex() < 0) {
    reason = QStringLiteral("no control point is chosen, so there is no handle on screen");
    return false;
  }
  if (axis == GizmoAxis::None) {
    reason = QStringLiteral("no axis was named; the handle has three, x, y and z");
    return false;
  }
  const Vec3 base = PoleWorld();
  const Vec3 tip = base + PoleAxisDirection(axis) * (kPoleArmUnits * PoleGizmoScale());
  const Mat4 vp = ViewProjectionNow();
  const float w = float(width()), h = float(height());
  float bx = 0, by = 0, tx = 0, ty = 0;
  if (!Pick::ToScreenPx(base, vp, w, h, bx, by) || !Pick::ToScreenPx(tip, vp, w, h, tx, ty)) {
    reason = QStringLiteral("the handle is behind the eye");
    return false;
  }
  const float dx = tx - bx, dy = ty - by;
  const float length = std::hypot(dx, dy);
  if (length < 4) {
    reason = QStringLiteral("this arrow points at the eye; turn the view before dragging it");
    return false;
  }
  pixel = QPointF((bx + tx) / 2 + pixels * dx / length, (by + ty) / 2 + pixels * dy / length);
  return true;
}

bool ViewportWidget::PolePixel(int row, int column, QPointF& pixel, QString& reason) const {
  const ScanSurface* surface = CurrentSurface();
  if (!surface) {
    reason = QStringLiteral("no surface is current, so there is no control point to point at");
    return false;
  }
  const NurbsSurface& net = surface->nurbs;
  const size_t index = size_t(row) * size_t(net.vCount) + size_t(column);
  if (row < 0 || column < 0 || row >= net.uCount || column >= net.vCount || index >= net.poles.size()) {
    reason = QStringLiteral("the current surface has %1 by %2 control points")
                 .arg(QString::number(net.uCount), QString::number(net.vCount));
    return false;
  }
  float x = 0, y = 0;
  if (!Pick::ToScreenPx(PoleAsVec3(net.poles[index]), ViewProjectionNow(), float(width()), float(height()), x,
                        y)) {
    reason = QStringLiteral("that control point is behind the eye");
    return false;
  }
  pixel = QPointF(x, y);
  return true;
}

bool ViewportWidget::ScanPress(QMouseEvent* e) {
  if (!scanDoc || scanDoc->mesh.vertices.empty() || e->button() != Qt::LeftButton) return false;
  const float px = float(e->position().x()), py = float(e->position().y());
  const Mat4 vp = ViewProjectionNow();
  const float w = float(width()), h = float(height());
  if (scanTool == ScanTool::CurveOnScan) {
    // A click beside the scan adds nothing, but it is still the tool's and never turns the view.
    const Ray ray = Pick::RayThroughPixel(vp, w, h, px, py);
    const ScanHit hit = scanDoc->index.Ray(ray.origin, ray.direction);
    if (hit.hit) {
      scanPicks.append(hit.point);
      emit ScanPicked(int(scanPicks.size()));
    }
  } else if (scanTool == ScanTool::FitSurface) {
    scanRegionDragging = true;
    scanRegionPress = e->position().toPoint();
    scanRegion = QRect(scanRegionPress, QSize(0, 0));
  } else {
    const ScanSurface* surface = CurrentSurface();
    if (!controlNet || !surface) return false;
    bool onArm = false;
    if (ChosenPoleIndex() >= 0) {
      const GizmoAxis arm = Gizmo::Pick(PoleWorld(), PoleGizmoScale(), vp, w, h, px, py);
      if (arm != GizmoAxis::None) {
        dragAxis = arm;
        dragLastPx = e->position().toPoint();
        onArm = true;
      }
    }
    if (!onArm) {
      const NurbsSurface& net = surface->nurbs;
      int bestU = -1, bestV = -1;
      float best = kPoleChooseRadiusPx;
      for (int u = 0; u < net.uCount; ++u) {
        for (int v = 0; v < net.vCount; ++v) {
          const size_t index = size_t(u) * size_t(net.vCount) + size_t(v);
          if (index >= net.poles.size()) break;
          float x = 0, y = 0;
          if (!Pick::ToScreenPx(PoleAsVec3(net.poles[index]), vp, w, h, x, y)) continue;
          const float d = std::hypot(x - px, y - py);
          if (d < best) {
            best = d;
            bestU = u;
            bestV = v;
          }
        }
      }
      if (bestU < 0) return false;
      ChoosePole(bestU, bestV);
    }
  }
  // The moves that follow belong to the scan or to nothing; they never turn the view.
  pressedButton = 0;
  update();
  return true;
}

bool ViewportWidget::ScanMove(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  if (scanRegionDragging) {
    // Left as dragged; whoever draws it normalises it.
    scanRegion = QRect(scanRegionPress, at);
    update();
    return true;
  }
  if (dragAxis == GizmoAxis::None || ChosenPoleIndex() < 0) return false;
  const float mm =
      Gizmo::DragAlong(dragAxis, PoleWorld(), ViewProjectionNow(), float(width()), float(height()),
                       float(dragLastPx.x()), float(dragLastPx.y()), float(at.x()), float(at.y()));
  dragLastPx = at;
  P3& pole = scanDoc->surfaces[scanCurrent].nurbs.poles[size_t(ChosenPoleIndex())];
  if (dragAxis == GizmoAxis::X) pole.x += mm;
  if (dragAxis == GizmoAxis::Y) pole.y += mm;
  if (dragAxis == GizmoAxis::Z) pole.z += mm;
  ScanChanged();
  emit PoleDragged(scanCurrent, poleU, poleV);
  return true;
}

bool ViewportWidget::ScanRelease(QMouseEvent* e) {
  if (scanRegionDragging) {
    scanRegionDragging = false;
    // Corner to corner whichever way it was dragged (QRect::normalized would move the
    // corners of a rectangle dragged up and to the left by a pixel).
    const QPoint end = e->position().toPoint();
    scanRegion = QRect(QPoint(std::min(scanRegionPress.x(), end.x()), std::min(scanRegionPress.y(), end.y())),
                       QPoint(std::max(scanRegionPress.x(), end.x()), std::max(scanRegionPress.y(), end.y())));
    // A rectangle this thin is a slip of the hand, not a region.
    if (scanRegion.width() <= 3 || scanRegion.height() <= 3) scanRegion = QRect();
    update();
    if (!scanRegion.isNull()) emit ScanRegionDrawn(scanRegion);
    return true;
  }
  if (dragAxis != GizmoAxis::None) {
    dragAxis = GizmoAxis::None;
    update();
    emit PoleMoved(scanCurrent, poleU, poleV);
    return true;
  }
  return scanDoc && !scanDoc->mesh.vertices.empty() && e->button() == Qt::LeftButton &&
         scanTool == ScanTool::CurveOnScan;
}

QList<Vec3> ViewportWidget::ScanPointsInRect(const QRect& rect) const {
  QList<Vec3> out;
  if (!scanDoc || scanDoc->mesh.vertices.empty()) return out;
  const Vec3 eye = camera.EyePosition();
  const Mat4 vp = ViewProjectionNow();
  const float w = float(width()), h = float(height());
  // The mesh repeats each shared position once per triangle: a 0.001 mm lattice keeps
  // one projection and one ray per position. The lattice point itself is the key (the
  // hash alone makes points mirrored about the origin collide, and one of them would
  // be lost).
  auto lattice = [](float mm) { return std::int64_t(std::llround(double(mm) / 0.001)); };
  // Most positions are shared by about six triangles.
  ScanLatticeSeen seen(scanDoc->mesh.vertices.size() / 4);
  for (const Vertex& vertex : scanDoc->mesh.vertices) {
    const Vec3& p = vertex.position;
    if (!seen.Insert({lattice(p.x), lattice(p.y), lattice(p.z)})) continue;
    float x = 0, y = 0;
    if (!Pick::ToScreenPx(p, vp, w, h, x, y)) continue;
    // Beside the eye a point projects far off screen, past what a pixel number holds.
    if (!(std::fabs(x) < 1e9f && std::fabs(y) < 1e9f)) continue;
    if (!rect.contains(QPoint(int(std::trunc(x)), int(std::trunc(y))))) continue;
    const Vec3 toward = p - eye;
    const float d = toward.length();
    if (!(d > 0)) continue;
    const ScanHit hit = scanDoc->index.Ray(eye, toward * (1 / d));
    // A point on the front sheet meets itself: the tolerance keeps it.
    if (hit.hit && hit.distance < d - std::max(0.002f * d, 0.05f)) continue;
    out.append(p);
  }
  return out;
}
