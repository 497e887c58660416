// One-click body placement in the view: where a body lands under the pointer, the
// preview shown there, and the readout of the body being placed.

#include "viewport/ViewportWidget.h"

#include "common/Figures.h"
#include "geometry/Pick.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace {

// Clears the rounding noise a cross product leaves, so a body on an upright or level face stands
// exactly straight. The limit is about 0.8 degrees: (0.001, 0, -0.9999995) becomes (0, 0, -1).
// Other directions, and the zero vector, pass unchanged.
Vec3 SnappedToAxis(Vec3 n) {
  if (std::fabs(n.x) > 0.9999f) return {n.x > 0 ? 1.0f : -1.0f, 0, 0};
  if (std::fabs(n.y) > 0.9999f) return {0, n.y > 0 ? 1.0f : -1.0f, 0};
  if (std::fabs(n.z) > 0.9999f) return {0, 0, n.z > 0 ? 1.0f : -1.0f};
  return n;
}

QString NumbersText(const QJsonArray& numbers) {
  const QString mm = QStringLiteral("mm");
  const QString by = QStringLiteral(" x ");
  const Figures::Zeros keep = Figures::Zeros::Keep;
  switch (numbers.size()) {
    case 1:
      return FigureAt(numbers.at(0).toDouble(), mm, 2, keep);
    case 2:
      return FigureJoined2(numbers.at(0).toDouble(), numbers.at(1).toDouble(), by, mm, 2, keep);
    case 3:
      return FigureJoined3(numbers.at(0).toDouble(), numbers.at(1).toDouble(), numbers.at(2).toDouble(), by, mm, 2,
                           keep);
    // Lists longer than three give each number its own unit, and an empty list gives empty text.
    default: {
      QStringList parts;
      for (const QJsonValue& v : numbers) parts << FigureAt(v.toDouble(), mm, 2, keep);
      return parts.join(by);
    }
  }
}

}  // namespace

// Tries the face under the pointer first and then the ground. The result carries the kind even on
// failure, so found is what tells whether standAt and up may be used.
Placement ViewportWidget::ClickPlacementAt(const QString& kind, float x, float y, bool& found) const {
  found = false;
  Placement result;
  result.kind = kind;
  result.heightMm = 1;
  if (!HandModelling::DefaultFootprint(kind, gridStepMm, result.start, result.end, result.heightMm)) return result;
  result.stood = true;
  // Without a face table the mesh is not tried and the body goes to the ground.
  const int triangle = faceRuns.empty() ? -1 : TriangleUnderPixel(float(x), float(y));
  if (triangle >= 0) {
    const ViewportPart& part = parts.front();
    const std::array<Vertex, 3> v = part.mesh.vertices.Triangle(size_t(triangle));
    const Vec3 p0 = v[0].position + part.atMm, p1 = v[1].position + part.atMm, p2 = v[2].position + part.atMm;
    Vec3 n = (p1 - p0).cross(p2 - p0);
    // A triangle with no area gives a zero normal; across is then zero as well, and the code falls
    // through to the ground.
    n = n.length() >= 1e-8f ? n * (1.0f / n.length()) : Vec3{};
    n = SnappedToAxis(n);
    const Ray ray = RayAt(x, y);
    const float across = n.dot(ray.direction);
    if (std::fabs(across) > 1e-6f) {
      // Where the ray meets the triangle's plane. From a height of 10 looking straight down at a
      // face at 0, it is (0 - 10) / -1 = 10 along the ray.
      result.standAt = ray.origin + ray.direction * ((p0 - ray.origin).dot(n) / across);
      // Facing the viewer, so a click on the back of a face stands the body toward the eye.
      result.up = across < 0 ? n : n * -1.0f;
      found = true;
      const int face = FaceOfTriangle(triangle);
      const Pick::FaceRun* run = nullptr;
      for (const Pick::FaceRun& r : faceRuns)
        if (r.face == face) {
          run = &r;
          break;
        }
      // With no run for this face its centre can't be worked out, so the point under the pointer
      // stands.
      if (!run) return result;
      const size_t count = part.mesh.vertices.size() / 3;
      Vec3 weighted;
      double area = 0;
      // Counted in long long so that adding the run's length to its start can't overflow an int.
      for (long long t = run->firstTriangle; t < (long long)run->firstTriangle + run->triangleCount; ++t) {
        if (t < 0 || size_t(t) >= count) continue;
        const std::array<Vertex, 3> w = part.mesh.vertices.Triangle(size_t(t));
        const Vec3 cross = (w[1].position - w[0].position).cross(w[2].position - w[0].position);
        const float doubled = cross.length();
        // A sliver has no dependable normal and next to no weight, so it must not make a flat face
        // look curved.
        if (doubled < 1e-9f) continue;
        // A curved face stands the body where the ray met it.
        if (std::fabs((cross * (1.0f / doubled)).dot(n)) < 0.999f) return result;
        // Each triangle's centre weighted by twice its area; dividing by the sum of doubled areas
        // cancels the factor. Centres at x = 0 and x = 3 with areas 1 and 2 give (0 * 2 + 3 * 4) /
        // 6 = 2.
        weighted = weighted + (w[0].position + w[1].position + w[2].position) * (doubled / 3);
        area += doubled;
      }
      if (area > 0) {
        const Vec3 centroid = weighted * float(1 / area) + part.atMm;
        float cx = 0, cy = 0;
        // The body jumps to the middle of a flat face only if that is within 120 pixels of the
        // pointer. On a face drawn large it stays where the user points.
        if (Pick::ToScreenPx(centroid, ViewProjectionNow(), float(width()), float(height()), cx, cy) &&
            std::hypot(cx - x, cy - y) < 120)
          result.standAt = centroid;
      }
      return result;
    }
  }
  Vec3 ground;
  if (!GroundPointUnderPixel(x, y, ground)) return result;
  // Only the ground point is rounded to the grid; a point on a face keeps its exact place.
  if (snapsOn && gridStepMm > 0) {
    ground.x = Gizmo::SnapToGrid(ground.x, gridStepMm);
    ground.y = Gizmo::SnapToGrid(ground.y, gridStepMm);
  }
  result.standAt = ground;
  result.up = {0, 0, 1};
  found = true;
  return result;
}

// Compares the body's box with the box round all parts, not with each part, so a body in a gap
// between parts is moved too. The placement passed in is left alone and moved reports a change.
Placement ViewportWidget::ClearOfParts(const Placement& placement, bool& moved) const {
  moved = false;
  Placement out = placement;
  Vec3 worldLo, worldHi;
  if (parts.empty() || !WorldBounds(worldLo, worldHi)) return out;
  const float margin = std::max(gridStepMm, 1.0f);
  Vec3 lo, hi;
  // A box has start and end as opposite corners, in either order. Other kinds are taken as round,
  // with start at the centre and end on the rim; a torus reaches further out by heightMm.
  if (placement.kind.toLower() == QLatin1String("box")) {
    lo = {std::min(placement.start.x, placement.end.x), std::min(placement.start.y, placement.end.y), 0};
    hi = {std::max(placement.start.x, placement.end.x), std::max(placement.start.y, placement.end.y), 0};
  } else {
    float r = (placement.end - placement.start).length();
    if (placement.kind.toLower() == QLatin1String("torus")) r += placement.heightMm;
    lo = {placement.start.x - r, placement.start.y - r, 0};
    hi = {placement.start.x + r, placement.start.y + r, 0};
  }
  hi.z = placement.heightMm;
  Vec3 bodyLo{1e30f, 1e30f, 1e30f}, bodyHi{-1e30f, -1e30f, -1e30f};
  // The three bits of i choose low or high on each axis. All eight corners are needed because a
  // body standing on a slanted face has a different box in the world.
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    const Vec3 p = placement.stood ? placement.StandPoint(corner) : corner;
    bodyLo = {std::min(bodyLo.x, p.x), std::min(bodyLo.y, p.y), std::min(bodyLo.z, p.z)};
    bodyHi = {std::max(bodyHi.x, p.x), std::max(bodyHi.y, p.y), std::max(bodyHi.z, p.z)};
  }
  const float tolerance = 0.001f;
  // Boxes that only touch count as overlapping.
  const bool overlap = bodyLo.x <= worldHi.x + tolerance && worldLo.x <= bodyHi.x + tolerance &&
                       bodyLo.y <= worldHi.y + tolerance && worldLo.y <= bodyHi.y + tolerance &&
                       bodyLo.z <= worldHi.z + tolerance && worldLo.z <= bodyHi.z + tolerance;
  if (!overlap) return out;
  // Puts the body's low side one margin past the parts' high side. With the parts ending at x =
  // 50, the body starting at 20 and a margin of 10, the shift is 40 and the body then starts at
  // 60.
  const float shift = margin + (worldHi.x - bodyLo.x);
  if (!placement.stood) {
    // Both points move alike, so the footprint keeps its size.
    out.start.x += shift;
    out.end.x += shift;
  } else if (std::fabs(placement.standAt.z) <= tolerance && std::fabs(placement.up.z - 1) <= tolerance) {
    out.standAt.x += shift;
  } else {
    // A body on a face is raised along its up direction instead of sliding off sideways. Dividing
    // by the length makes the step equal to the margin whatever the length of up.
    const float length = placement.up.length();
    if (length >= 1e-8f) out.standAt = out.standAt + placement.up * (margin / length);
  }
  moved = true;
  return out;
}

void ViewportWidget::ShowHoverPlacement(const Placement& shown) {
  hoverPlacement = shown;
  hoverPlacementShown = true;
  update();
}

void ViewportWidget::HideHoverPlacement() {
  // Nothing shown means nothing to repaint, so repeated calls cost no redraw.
  if (!hoverPlacementShown) return;
  hoverPlacementShown = false;
  update();
}

QList<QPair<QString, QString>> ViewportWidget::PlaceReadoutRows() const {
  // The body being placed goes before the preview under the pointer. With neither the list is
  // empty and DrawPlaceReadout paints nothing.
  const Placement* shown = placing ? &placement : hoverPlacementShown ? &hoverPlacement : nullptr;
  if (!shown) return {};
  const QJsonObject node = shown->Node();
  const Figures::Zeros keep = Figures::Zeros::Keep;
  QList<QPair<QString, QString>> rows{{QStringLiteral("Kind"), shown->kind}};
  // Qt keeps object keys sorted, so the rows come in alphabetical order of key. Values that are
  // neither numbers nor lists get no row.
  for (auto it = node.begin(); it != node.end(); ++it) {
    const QString key = it.key();
    if (key == QLatin1String("kind") || key == QLatin1String("atMm") || key == QLatin1String("rotateDeg")) continue;
    if (it.value().isDouble())
      rows.append({key, FigureAt(it.value().toDouble(), QStringLiteral("mm"), 2, keep)});
    else if (it.value().isArray())
      rows.append({key, NumbersText(it.value().toArray())});
  }
  const QJsonArray at = node.value(QStringLiteral("atMm")).toArray();
  rows.append({QStringLiteral("At"), FigureJoined3(at.at(0).toDouble(), at.at(1).toDouble(), at.at(2).toDouble(),
                                                   QStringLiteral(", "), QStringLiteral("mm"), 2, keep)});
  rows.append({QStringLiteral("Grid"),
               snapsOn ? FigureAt(gridStepMm, QStringLiteral("mm"), 2, keep) : QStringLiteral("off")});
  return rows;
}

void ViewportWidget::DrawPlaceReadout(QPainter& painter) const {
  const QList<QPair<QString, QString>> rows = PlaceReadoutRows();
  if (rows.isEmpty()) return;
  painter.save();
  QFont font = painter.font();
  font.setPixelSize(12);
  painter.setFont(font);
  const QFontMetrics metrics(font);
  int widest = 0;
  // Only the values are measured. The labels have a fixed column from 24 to 103, so a longer label
  // would be cut off.
  for (const auto& row : rows) widest = std::max(widest, metrics.horizontalAdvance(row.second));
  const int count = int(rows.size());
  // A QRect made from two points includes both, so this leaves 8 pixels round the text: four rows
  // of 22 give a height of 104.
  painter.fillRect(QRect(QPoint(16, 16), QPoint(widest + 111, 22 * count + 31)), QColor(47, 47, 47));
  for (int i = 0; i < count; ++i) {
    const int top = 24 + 22 * i;
    painter.setPen(QColor(138, 143, 152));
    painter.drawText(QRect(QPoint(24, top), QPoint(103, top + 21)), Qt::AlignLeft | Qt::AlignVCenter,
                     rows[i].first);
    painter.setPen(QColor(192, 192, 192));
    painter.drawText(QRect(QPoint(104, top), QPoint(widest + 103, top + 21)), Qt::AlignLeft | Qt::AlignVCenter,
                     rows[i].second);
  }
  painter.restore();
}
