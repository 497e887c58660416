#include "viewport/ViewportWidget.h"

#include <QPainter>

// ---- drawing the control net of the current surface and its handle ----

namespace {

const Vec3 kPoleNetInk{0.86f, 0.86f, 0.86f};
const Vec3 kPoleArmInk[3] = {{0.85f, 0.15f, 0.15f}, {0.15f, 0.75f, 0.15f}, {0.15f, 0.35f, 0.95f}};
const Vec3 kPoleDraggedInk{1, 1, 1};
// Above 1 pulls a line's fragments towards the eye.
constexpr float kPoleHandleNudge = 1.002f;

void PutPoleLine(std::vector<GridVertex>& lines, const Vec3& a, const Vec3& b, const Vec3& colour) {
  lines.push_back({a.x, a.y, a.z, colour.x, colour.y, colour.z});
  lines.push_back({b.x, b.y, b.z, colour.x, colour.y, colour.z});
}

Vec3 PoleNetPoint(const NurbsSurface& net, int u, int v) {
  const P3& p = net.poles[size_t(u) * size_t(net.vCount) + size_t(v)];
  return {float(p.x), float(p.y), float(p.z)};
}

// A net whose rows are not all whole has no shape to draw.
bool PoleNetIsWhole(const NurbsSurface& net) {
  return net.uCount > 0 && net.vCount > 0 && net.poles.size() == size_t(net.uCount) * size_t(net.vCount);
}

}  // namespace

void ViewportWidget::ControlNetLines(std::vector<GridVertex>& net, std::vector<GridVertex>& handle) const {
  net.clear();
  handle.clear();
  const ScanSurface* surface = CurrentSurface();
  if (!controlNet || !surface || !PoleNetIsWhole(surface->nurbs)) return;
  const NurbsSurface& nurbs = surface->nurbs;
  for (int u = 0; u < nurbs.uCount; ++u) {
    for (int v = 0; v < nurbs.vCount; ++v) {
      if (v + 1 < nurbs.vCount)
        PutPoleLine(net, PoleNetPoint(nurbs, u, v), PoleNetPoint(nurbs, u, v + 1), kPoleNetInk);
      if (u + 1 < nurbs.uCount)
        PutPoleLine(net, PoleNetPoint(nurbs, u, v), PoleNetPoint(nurbs, u + 1, v), kPoleNetInk);
    }
  }
  if (ChosenPoleIndex() < 0) return;
  const Vec3 origin = PoleWorld();
  const float arm = 35 * PoleGizmoScale();
  const Vec3 axes[3] = {{arm, 0, 0}, {0, arm, 0}, {0, 0, arm}};
  for (int k = 0; k < 3; ++k) {
    const bool dragged = int(dragAxis) == k + 1;
    PutPoleLine(handle, origin, origin + axes[k], dragged ? kPoleDraggedInk : kPoleArmInk[k]);
  }
}

void ViewportWidget::DrawScan() {
  std::vector<GridVertex> net, handle;
  ControlNetLines(net, handle);
  if (!net.empty()) DrawLineSet(net.data(), int(net.size()), 1, false);
  // The x and y arms lie along the net's own lines through the chosen point; drawn a
  // hair nearer the eye, they win the depth test there.
  if (!handle.empty())
    DrawLineSetWith(handle.data(), int(handle.size()), 2, false, camera.ViewMatrix(),
                    camera.ProjectionMatrix(ViewAspect()), kPoleHandleNudge);
}

void ViewportWidget::DrawScanOverlay() {
  if (!scanDoc || scanDoc->mesh.vertices.empty()) return;
  const ScanSurface* surface = CurrentSurface();
  if (!controlNet || !surface || !PoleNetIsWhole(surface->nurbs)) return;
  const NurbsSurface& nurbs = surface->nurbs;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(21, 21, 21), 1));
  const Mat4 vp = ViewProjectionNow();
  const float w = float(width()), h = float(height());
  for (int u = 0; u < nurbs.uCount; ++u) {
    for (int v = 0; v < nurbs.vCount; ++v) {
      float x = 0, y = 0;
      if (!Pick::ToScreenPx(PoleNetPoint(nurbs, u, v), vp, w, h, x, y)) continue;
      const bool chosen = u == poleU && v == poleV;
      const double side = chosen ? 10 : 7;
      painter.setBrush(chosen ? QColor(255, 255, 255) : QColor(0, 112, 224));
      painter.drawRect(QRectF(x - side / 2, y - side / 2, side, side));
    }
  }
}
