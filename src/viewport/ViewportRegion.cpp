// Region selection in the view: the region's settings, finishing a region drag into
// parts, faces or edges, drawing the region while it is dragged, the scope of clicks,
// the parts selected beside the selected part, named groups and each part's layer state.

#include "viewport/ViewportWidget.h"

#include "geometry/Silhouette.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// A part's world placement as a matrix: its turn, then its position.
Mat4 RegionPlacementOf(const ViewportPart& part) {
  Mat4 m;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m.m[4 * c + r] = part.turn.m[3 * r + c];
  m.m[12] = part.atMm.x;
  m.m[13] = part.atMm.y;
  m.m[14] = part.atMm.z;
  m.m[15] = 1;
  return m;
}

bool RegionIndexValid(const std::vector<ViewportPart>& parts, int index) {
  return index >= 0 && size_t(index) < parts.size();
}

}  // namespace

void ViewportWidget::SetRegionShape(RegionShape shape) {
  regionShape = int(shape);
  update();
}

void ViewportWidget::SetRegionCrossing(bool crossing) {
  regionCrossing = crossing;
  update();
}

ScreenRegion ViewportWidget::RegionNow() const {
  const RegionShape shape =
      regionShape >= 1 && regionShape <= 3 ? RegionShape(regionShape) : RegionShape::Rectangle;
  return ScreenRegion::Of(shape, regionPoints, 16);
}

void ViewportWidget::StartRegionDrag(const QPoint& press) {
  regionStart = press;
  regionRect = QRect(press, QSize(0, 0));
  regionDragging = true;
  regionPoints = {{float(press.x()), float(press.y())}};
  update();
}

void ViewportWidget::ExtendRegionDrag(const QPoint& at) {
  regionRect = QRect(regionStart, at);
  regionPoints.push_back({float(at.x()), float(at.y())});
  update();
}

int ViewportWidget::LoneShownPart() const {
  int found = -1;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].hidden || parts[i].layerHidden) continue;
    if (found >= 0) return -1;
    found = int(i);
  }
  return found;
}

void ViewportWidget::FinishRegion(const QPoint& release) {
  regionDragging = false;
  regionPoints.push_back({float(release.x()), float(release.y())});
  const QPoint press = regionPoints.empty() ? release
                                            : QPoint(int(std::lround(regionPoints.front().x)),
                                                     int(std::lround(regionPoints.front().y)));
  regionRect = QRect(press, release).normalized();
  const ScreenRegion region = RegionNow();
  if (!region.Drawn()) {
    regionRect = QRect();
    regionPoints.clear();
    update();
    return;
  }
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  region.Bounds(minX, minY, maxX, maxY);
  const QRect bounds(QPoint(int(std::floor(minX)), int(std::floor(minY))),
                     QPoint(int(std::ceil(maxX)), int(std::ceil(maxY))));
  regionRect = bounds;
  if (regionTakes == 2) {
    regionFaces.clear();
    const QList<int> edges = EdgesInRegion(region, regionCrossing);
    update();
    emit EdgesRegionPicked(edges, bounds);
    return;
  }
  if (regionTakes == 0 && !faceRuns.empty() && LoneShownPart() == 0) {
    regionFaces = FacesInRegion(region, regionCrossing);
    update();
    emit RegionPicked(bounds, regionFaces);
    return;
  }
  regionFaces.clear();
  regionParts = PartsInRegion(region, regionCrossing);
  if (!regionParts.isEmpty()) {
    SelectPart(regionParts.front());
    SetAlsoSelected(regionParts.mid(1));
  }
  update();
  emit PartsRegionPicked(regionParts, bounds);
}

QList<int> ViewportWidget::PartsInRegion(const ScreenRegion& region, bool crossing) const {
  QList<int> taken;
  const Mat4 vp = ViewProjectionNow();
  const float w = float(width()), h = float(height());
  for (size_t i = 0; i < parts.size(); ++i) {
    const ViewportPart& part = parts[i];
    if (part.hidden || part.layerHidden || part.layerLocked) continue;
    bool in = false;
    if (!part.fromMesh) {
      in = RegionPick::BoxIn(part.atMm + part.boxMin, part.atMm + part.boxMax, vp, w, h, region, crossing);
    } else if (part.turned) {
      // The turn lives in the matrix, so the mesh is read in its own axes.
      in = RegionPick::PartIn(Holder(part).mesh, Vec3{}, vp * RegionPlacementOf(part), w, h, region, crossing,
                              20000);
    } else {
      in = RegionPick::PartIn(Holder(part).mesh, part.atMm, vp, w, h, region, crossing, 20000);
    }
    if (in) taken.append(int(i));
  }
  return taken;
}

QList<int> ViewportWidget::FacesInRegion(const ScreenRegion& region, bool crossing) const {
  if (faceRuns.empty() || LoneShownPart() != 0) return {};
  const ViewportPart& part = parts.front();
  if (!part.fromMesh || part.layerLocked) return {};
  const std::vector<int> found = RegionPick::Faces(part.mesh, part.atMm, faceRuns, ViewProjectionNow(),
                                                   float(width()), float(height()), region, crossing);
  return QList<int>(found.begin(), found.end());
}

QList<int> ViewportWidget::EdgesInRegion(const ScreenRegion& region, bool crossing) const {
  if (LoneShownPart() != 0) return {};
  const ViewportPart& part = parts.front();
  if (!part.fromMesh || part.layerLocked) return {};
  const std::vector<MeshEdge>& edges = part.edges.edges;
  if (edgeOfSegment.size() != edges.size()) return {};
  const Vec3 eye = camera.FacingEye() - part.atMm;
  const Mat4 vp = ViewProjectionNow();
  const float w = float(width()), h = float(height());
  struct Flags {
    bool allInside = false;
    bool anyTouch = false;
  };
  // Ordered by edge number, so the answer comes out ascending.
  std::map<int, Flags> seen;
  for (size_t i = 0; i < edges.size(); ++i) {
    const int number = edgeOfSegment[i];
    if (number <= 0 || !EdgeIsOnScreen(part.edges, edges[i], eye)) continue;
    float ax = 0, ay = 0, bx = 0, by = 0;
    if (!Pick::ToScreenPx(part.edges.End0(edges[i]) + part.atMm, vp, w, h, ax, ay) ||
        !Pick::ToScreenPx(part.edges.End1(edges[i]) + part.atMm, vp, w, h, bx, by))
      continue;
    const bool inside = region.Contains(ax, ay) && region.Contains(bx, by);
    const bool touch = region.Touches(ax, ay, bx, by);
    const auto found = seen.find(number);
    if (found == seen.end()) {
      seen[number] = {inside, touch};
    } else {
      found->second.allInside = found->second.allInside && inside;
      found->second.anyTouch = found->second.anyTouch || touch;
    }
  }
  QList<int> taken;
  for (const auto& [number, flags] : seen)
    if (crossing ? flags.anyTouch : flags.allInside) taken.append(number);
  return taken;
}

void ViewportWidget::DrawRegionOutline(QPainter& painter) const {
  const ScreenRegion region = RegionNow();
  if (region.points.empty()) return;
  const QColor ink(0, 112, 224);
  QColor fill = ink;
  fill.setAlpha(64);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  QPen outline(ink, 1, regionCrossing ? Qt::DashLine : Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
  // Filled only while it is dragged: a finished region left filled read as a box still
  // being drawn over the part, hiding what it had taken.
  const bool finished = !regionDragging;
  if (region.shape == RegionShape::Paint) {
    QPainterPath path;
    path.moveTo(region.points.front().x, region.points.front().y);
    for (size_t i = 1; i < region.points.size(); ++i) path.lineTo(region.points[i].x, region.points[i].y);
    painter.setBrush(Qt::NoBrush);
    if (finished) {
      // The stroke's own edge, where the brush reached.
      QPainterPathStroker stroker;
      stroker.setWidth(2 * region.brushRadius);
      stroker.setCapStyle(Qt::RoundCap);
      stroker.setJoinStyle(Qt::RoundJoin);
      painter.setPen(outline);
      painter.drawPath(stroker.createStroke(path).simplified());
    } else {
      painter.setPen(QPen(fill, 2 * region.brushRadius, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      painter.drawPath(path);
      painter.setPen(outline);
      painter.drawPath(path);
    }
  } else {
    QPolygonF polygon;
    for (const RegionPx& p : region.Outline()) polygon.append(QPointF(p.x, p.y));
    painter.setPen(outline);
    painter.setBrush(finished ? QBrush(Qt::NoBrush) : QBrush(fill));
    painter.drawPolygon(polygon, Qt::OddEvenFill);
    painter.setBrush(Qt::NoBrush);
  }
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.restore();
}

void ViewportWidget::SetScope(Scope scope) {
  scopeNow = scope;
  update();
}

void ViewportWidget::SelectGroup(const QString& name, const QList<int>& indices) {
  QList<int> valid;
  for (int index : indices)
    if (RegionIndexValid(parts, index) && !valid.contains(index)) valid.append(index);
  if (valid.isEmpty()) {
    SelectPart(-1);
    return;
  }
  // Set directly: SelectPart would empty the list beside it and forget the group.
  selectedPart = valid.front();
  SetAlsoSelected(valid.mid(1));
  selectedGroup = name;
  update();
  emit PartSelected(valid.front(), name);
}

void ViewportWidget::SetAlsoSelected(const QList<int>& indices) {
  alsoSelected.clear();
  for (int index : indices) {
    if (!RegionIndexValid(parts, index) || index == selectedPart || alsoSelected.contains(index)) continue;
    alsoSelected.append(index);
  }
}

bool ViewportWidget::IsSelectedIndex(size_t index) const {
  return (selectedPart >= 0 && size_t(selectedPart) == index) ||
         (index <= size_t(INT_MAX) && alsoSelected.contains(int(index)));
}

QStringList ViewportWidget::PartNames() const {
  QStringList names;
  for (const ViewportPart& part : parts) names.append(part.name);
  return names;
}

void ViewportWidget::SetPartLayerState(int index, bool hidden, bool locked, bool tinted, const Vec3& colour) {
  if (!RegionIndexValid(parts, index)) return;
  ViewportPart& part = parts[size_t(index)];
  // The layer pass runs at every change of the parts, the first frame of a part
  // included: a state that stays as it was asks for no frame, which for a part of a
  // million triangles is a second drawing of the whole scene.
  // A part's colour shows only while it is tinted.
  const bool same = part.layerHidden == hidden && part.layerLocked == locked && part.layerTinted == tinted &&
                    (!tinted || part.layerColour == colour);
  part.layerHidden = hidden;
  part.layerLocked = locked;
  part.layerTinted = tinted;
  part.layerColour = colour;
  // Only a part that can no longer be picked lets go of the selection: the layer pass
  // sets every part's state after each layer command, and a tint change must not
  // drop what the person had selected beside the current part.
  if (hidden || locked) {
    if (index == selectedPart) SelectPart(-1);
    alsoSelected.removeAll(index);
  }
  if (!same) update();
}

bool ViewportWidget::PartLocked(int index) const {
  return RegionIndexValid(parts, index) && parts[size_t(index)].layerLocked;
}

bool ViewportWidget::PartLayerHidden(int index) const {
  return RegionIndexValid(parts, index) && parts[size_t(index)].layerHidden;
}

Vec3 ViewportWidget::PartTint(int index, bool& tinted) const {
  if (!RegionIndexValid(parts, index)) {
    tinted = false;
    return {};
  }
  tinted = parts[size_t(index)].layerTinted;
  return parts[size_t(index)].layerColour;
}

bool ViewportWidget::PartBounds(int index, Vec3& min, Vec3& max) const {
  if (!RegionIndexValid(parts, index)) return false;
  const ViewportPart& part = parts[size_t(index)];
  if (!part.fromMesh && !part.hasBox) return false;
  min = part.atMm + part.boxMin;
  max = part.atMm + part.boxMax;
  return true;
}
