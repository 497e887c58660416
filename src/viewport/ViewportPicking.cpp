// What lies under a pixel of the view, where a point lands on screen, where the
// handle stands and how it is drawn, and the arming of the hand tools.

#include "viewport/ViewportWidget.h"

#include "common/Figures.h"
#include "geometry/Silhouette.h"

#include <QCursor>
#include <QJsonArray>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Indexed 0, 1, 2 for X, Y, Z, the same order as kWorldAxes and the axes of the handle's frame.
const Vec3 kAxisInk[3] = {{0.85f, 0.15f, 0.15f}, {0.15f, 0.75f, 0.15f}, {0.15f, 0.35f, 0.95f}};
const Vec3 kActiveInk{1, 1, 1};
const Vec3 kWorldAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

// A direction shorter than half a unit means that no ray could be made for the pixel. The distance
// formulas below count on a direction of length one.
bool NoRay(const Ray& ray) {
  return ray.direction.length() < 0.5f;
}

GridVertex At(const Vec3& p, const Vec3& c) {
  return {p.x, p.y, p.z, c.x, c.y, c.z};
}

}  // namespace

Ray ViewportWidget::RayAt(float x, float y) const {
  return Pick::RayThroughPixel(ViewProjectionNow(), float(width()), float(height()), x, y);
}

// Triangle, face, edge and vertex picks work only in this state, because the face table and the
// edge numbers describe a single part's mesh.
bool ViewportWidget::OpenPartShown() const {
  return parts.size() == 1 && parts.front().fromMesh;
}

int ViewportWidget::TriangleUnderPixel(float x, float y) const {
  if (!OpenPartShown()) return -1;
  const Ray ray = RayAt(x, y);
  if (NoRay(ray)) return -1;
  float t = 0;
  int triangle = -1;
  const ViewportPart& part = parts.front();
  if (!NearestTriangle(ray, part.mesh, part.atMm, t, triangle)) return -1;
  return triangle;
}

// The face table is looked at first, so that without one no ray is cast at all.
int ViewportWidget::FaceUnderPixel(float x, float y) const {
  if (faceRuns.empty()) return -1;
  const int triangle = TriangleUnderPixel(x, y);
  if (triangle < 0) return -1;
  return FaceOfTriangle(triangle);
}

// The point is in world coordinates and is written only when true is returned.
bool ViewportWidget::SurfacePointUnderPixel(float x, float y, Vec3& point) const {
  if (!OpenPartShown()) return false;
  const Ray ray = RayAt(x, y);
  if (NoRay(ray)) return false;
  float t = 0;
  int triangle = -1;
  const ViewportPart& part = parts.front();
  if (!NearestTriangle(ray, part.mesh, part.atMm, t, triangle)) return false;
  point = ray.origin + ray.direction * t;
  return true;
}

// Finds the point of the edge nearest the pointer's ray, then casts a second ray at that point and
// compares distances. Whenever this can't be worked out the answer is false, so the edge counts as
// visible.
bool ViewportWidget::EdgeHiddenFrom(const Vec3& a, const Vec3& b, float x, float y) const {
  if (!OpenPartShown()) return false;
  const Ray ray = RayAt(x, y);
  if (NoRay(ray)) return false;
  const Vec3 w = b - a;
  const float B = w.dot(ray.direction);
  const float C = w.dot(w) - B * B;
  Vec3 q = a;
  // C is the squared length of the edge across the ray. It nears zero when the edge has no length
  // or runs along the ray; dividing would then blow up, and end a serves instead.
  if (C > 1e-12f) {
    const Vec3 ao = a - ray.origin;
    float t = (ao.dot(ray.direction) * B - ao.dot(w)) / C;
    // Keeps the point on the edge itself, not on the endless line through it.
    t = std::clamp(t, 0.0f, 1.0f);
    q = a + w * t;
  }
  float qx = 0, qy = 0;
  if (!Pick::ToScreenPx(q, ViewProjectionNow(), float(width()), float(height()), qx, qy)) return false;
  // Aimed through the edge point's own pixel, not the pointer's: the pointer may be several pixels
  // off and over a surface at quite another depth.
  const Ray second = RayAt(qx, qy);
  if (NoRay(second)) return false;
  float h = 0;
  int hit = -1;
  const ViewportPart& part = parts.front();
  if (!NearestTriangle(second, part.mesh, part.atMm, h, hit)) return false;
  const float s = (q - second.origin).dot(second.direction);
  // The edge lies on the surface it bounds, so both distances nearly agree and need slack: half a
  // percent, at least 0.01. At s = 100 the slack is 0.5, so a hit at 99.8 leaves the edge visible
  // and a hit at 90 hides it.
  return s - std::max(0.005f * s, 0.01f) > h;
}

// The point is taken relative to the first part's placement, as EyeNow gives the eye.
// PixelForGround takes its point as it stands.
bool ViewportWidget::PixelOfWorld(const Vec3& point, float& x, float& y) const {
  const Vec3 p = parts.empty() ? point : point + parts.front().atMm;
  return Pick::ToScreenPx(p, ViewProjectionNow(), float(width()), float(height()), x, y);
}

// Gives the vertex's pixel only if it is in front of the camera and not behind the mesh; on false
// the pixel is left unwritten. A ray that misses the mesh counts as a clear view.
bool ViewportWidget::VertexPixel(int vertex, QPointF& pixel) const {
  if (!OpenPartShown()) return false;
  const ViewportPart& part = parts.front();
  if (part.hidden || part.layerHidden) return false;
  const PartSubshape* found = nullptr;
  for (const PartSubshape& s : partEdges)
    if (s.kind == QLatin1String("vertex") && s.index == vertex) {
      found = &s;
      break;
    }
  if (!found) return false;
  const Vec3 p =
      Vec3{float(found->centreMm[0]), float(found->centreMm[1]), float(found->centreMm[2])} + part.atMm;
  float x = 0, y = 0;
  if (!Pick::ToScreenPx(p, ViewProjectionNow(), float(width()), float(height()), x, y)) return false;
  const Ray ray = RayAt(x, y);
  if (!NoRay(ray)) {
    float h = 0;
    int hit = -1;
    if (NearestTriangle(ray, part.mesh, part.atMm, h, hit)) {
      // The vertex touches the surface, so its distance may exceed the hit's by a little. The
      // slack grows with the mesh but stays 0.01 up to a diagonal of 2000; a diagonal of 10000
      // gives 0.05.
      const float diagonal = (part.mesh.boxMax - part.mesh.boxMin).length();
      if ((p - ray.origin).length() > h + std::max(0.5f * diagonal * 1e-5f, 0.01f)) return false;
    }
  }
  pixel = QPointF(x, y);
  return true;
}

// Vertices share the reach of edges. The comparison is strict, so one exactly at the radius is
// missed and of two equally near the first in the table wins.
int ViewportWidget::VertexUnderPixel(float x, float y) const {
  int best = -1;
  double bestDistance = EdgePickRadiusPx();
  for (const PartSubshape& s : partEdges) {
    if (s.kind != QLatin1String("vertex")) continue;
    QPointF pixel;
    if (!VertexPixel(s.index, pixel)) continue;
    const double d = std::hypot(pixel.x() - x, pixel.y() - y);
    if (d < bestDistance) {
      bestDistance = d;
      best = s.index;
    }
  }
  return best;
}

// Takes the nearest hit over all parts. Hidden parts and parts on hidden or locked layers are
// passed through, so a part behind them can be picked.
int ViewportWidget::PartUnderPixel(float x, float y) const {
  if (parts.empty()) return -1;
  const Ray ray = RayAt(x, y);
  if (NoRay(ray)) return -1;
  int best = -1;
  float bestT = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < parts.size(); ++i) {
    const ViewportPart& part = parts[i];
    if (part.hidden || part.layerHidden || part.layerLocked) continue;
    float t = 0;
    int hit = -1;
    if (part.fromMesh) {
      float boxT = 0;
      // A cheap rejection before the triangles. The box already has the turn applied and lacks
      // only atMm, so the world ray suits turned parts too.
      if (!Pick::Box(ray, part.boxMin + part.atMm, part.boxMax + part.atMm, boxT)) continue;
      const Mesh& mesh = Holder(part).mesh;
      if (part.turned) {
        // Into the part's own frame: a turned part that shares a mesh is hit where it is drawn.
        const Ray local{ToLocal(part, ray.origin), part.turn.Transposed() * ray.direction};
        // The ray is already in the part's frame, so the offset is zero. Rotating keeps lengths,
        // so this t can be compared directly with the t of other parts.
        if (!NearestTriangle(local, mesh, {0, 0, 0}, t, hit)) continue;
      } else if (!NearestTriangle(ray, mesh, part.atMm, t, hit)) {
        continue;
      }
    } else if (part.hasBox) {
      if (!Pick::Box(ray, part.boxMin + part.atMm, part.boxMax + part.atMm, t)) continue;
    } else {
      continue;
    }
    // Strictly nearer, so of two hits at the same distance the earlier part is kept.
    if (t < bestT) {
      bestT = t;
      best = int(i);
    }
  }
  return best;
}

// Collects the visible mesh edges within reach, chooses one, and then lets a thinly drawn face
// take the pointer back. Returns the edge number that edgeOfSegment holds for the chosen segment,
// or -1; kind is filled only when an edge was chosen.
int ViewportWidget::EdgeUnderPixel(float x, float y, bool& onEdge, QString& kind) const {
  kind.clear();
  onEdge = false;
  if (!OpenPartShown()) return -1;
  const ViewportPart& part = parts.front();
  // One entry per mesh edge, as SetPartEdges writes it: a curved part has many
  // smooth edges besides its feature edges.
  if (part.edges.edges.size() != edgeOfSegment.size()) return -1;
  // Two eyes: this one in the part's frame, where the edge data lies, and the next in world
  // coordinates, for measuring depth.
  const Vec3 eye = camera.FacingEye() - part.atMm;
  const Vec3 eyeWorld = camera.FacingEye();
  const Mat4 vp = ViewProjectionNow();
  const float w = float(width()), h = float(height());
  int choice = -1;
  float choiceDistance = 0, choiceDepth = 0;
  // The edges' pixels under this view, made once for every pointer move until the view,
  // the size or the edges change.
  const std::vector<float>& ends = EdgePixelsNow(part, eye, vp, w, h);
  // Over a face that a click could pick, an edge wins only close to it: a thin face seen
  // from the side lies wholly within the full reach of its two long edges.
  const int triangleUnder =
      PickFilterNow() != PickFilter::Edge && !faceRuns.empty() ? TriangleUnderPixel(x, y) : -1;
  const bool overFace = triangleUnder >= 0;
  const int faceUnder = overFace ? FaceOfTriangle(triangleUnder) : -1;
  const float reach = overFace ? EdgeOverFaceRadiusPx() : EdgePickRadiusPx();
  for (size_t i = 0; i < part.edges.edges.size(); ++i) {
    // Four floats an edge, x and y of each end, in the order of the edge list.
    const float* e = &ends[4 * i];
    const float ax = e[0], ay = e[1], bx = e[2], by = e[3];
    // Not on screen, or plainly farther than the reach (NaN fails every test).
    if (!(x >= std::min(ax, bx) - reach - 1 && x <= std::max(ax, bx) + reach + 1 &&
          y >= std::min(ay, by) - reach - 1 && y <= std::max(ay, by) + reach + 1))
      continue;
    const MeshEdge& edge = part.edges.edges[i];
    const Vec3 a = part.edges.End0(edge) + part.atMm;
    const Vec3 b = part.edges.End1(edge) + part.atMm;
    const float distance = Pick::DistanceToSegmentPx(x, y, ax, ay, bx, by);
    if (distance > reach) continue;
    // Left to last because it casts a ray at the mesh, while the tests above only compare pixels.
    if (EdgeHiddenFrom(a, b, x, y)) continue;
    onEdge = true;
    const float depth = ((a + b) * 0.5f - eyeWorld).length();
    // A clearly closer edge wins; within half a pixel the one nearer the eye does. Against a
    // choice at 3.0 pixels and depth 50, an edge at 2.4 wins at any depth, and one at 3.3 wins
    // only if its depth is below 50.
    const bool take = choice < 0 || distance < choiceDistance - 0.5f ||
                      (distance < choiceDistance + 0.5f && depth < choiceDepth);
    if (take) {
      choice = int(i);
      choiceDistance = distance;
      choiceDepth = depth;
    }
  }
  if (choice < 0) return -1;
  // Within half a pixel the edge keeps the pointer without further test, which also keeps the
  // divisions by choiceDistance below away from zero.
  if (faceUnder >= 1 && choiceDistance > 0.5f) {
    // A face drawn only a few pixels across lies wholly within the reach of its edges;
    // the edge keeps the pointer only in the third of the face's width next to it, so
    // the face's middle stays the face's however thin it is drawn.
    const float* e = &ends[4 * size_t(choice)];
    const float dx = e[2] - e[0], dy = e[3] - e[1];
    const float lengthSquared = dx * dx + dy * dy;
    // How far along the edge the pointer's foot lies, from 0 to 1. An edge seen end on is nearly a
    // point on screen, so its start is used rather than dividing by almost nothing.
    const float s =
        lengthSquared < 1e-6f ? 0 : std::clamp(((x - e[0]) * dx + (y - e[1]) * dy) / lengthSquared, 0.f, 1.f);
    const float footX = e[0] + s * dx, footY = e[1] + s * dy;
    const float ux = (x - footX) / choiceDistance, uy = (y - footY) / choiceDistance;
    const float across = 3 * choiceDistance;
    float width = across;
    // Walks from the edge through the pointer and on across the face, a pixel at a time. With the
    // pointer 4 pixels off, steps 5 to 11 are tried: leaving the face at 9 gives it the pointer,
    // as 4 is more than a third of 9, while still being on it at 11 leaves the edge chosen.
    for (float step = choiceDistance + 1; step < across; step += 1) {
      if (FaceUnderPixel(footX + ux * step, footY + uy * step) != faceUnder) {
        width = step;
        break;
      }
    }
    if (width < across) {
      // The loop above has already set this, so it must be taken back along with the choice.
      onEdge = false;
      return -1;
    }
  }
  const MeshEdge& chosen = part.edges.edges[size_t(choice)];
  // A negative second face means that only one face meets the edge, so it is an open border
  // whatever its sharp flag says.
  if (chosen.face1 < 0)
    kind = QStringLiteral("boundary");
  else if (chosen.sharp)
    kind = QStringLiteral("crease");
  else
    kind = QStringLiteral("silhouette");
  return edgeOfSegment[size_t(choice)];
}

bool ViewportWidget::PixelForGround(const Vec3& point, QPointF& pixel) const {
  float x = 0, y = 0;
  if (!Pick::ToScreenPx(point, ViewProjectionNow(), float(width()), float(height()), x, y)) return false;
  pixel = QPointF(x, y);
  return true;
}

// Prefers a point on the ground, which stays meaningful when the view changes, and falls back to
// the bare pixel where the ray finds no ground. The key tells the reader which of the two it got.
QJsonObject ViewportWidget::PointerRequestAt(const QPointF& pixel) const {
  Vec3 ground;
  if (GroundPointUnderPixel(float(pixel.x()), float(pixel.y()), ground))
    return {{QStringLiteral("ground"), QJsonArray{double(ground.x), double(ground.y), double(ground.z)}}};
  return {{QStringLiteral("at"), QJsonArray{pixel.x(), pixel.y()}}};
}

// The box is already in world axes with the turn applied, so its centre needs only atMm added. Any
// pivot rule other than Center is left to PivotPoint.
Vec3 ViewportWidget::HandlePoint() const {
  if (selectedPart < 0 || size_t(selectedPart) >= parts.size()) return {};
  if (pivotRule != Pivot::Center) return PivotPoint();
  const ViewportPart& part = parts[size_t(selectedPart)];
  return (part.boxMin + part.boxMax) * 0.5f + part.atMm;
}

float ViewportWidget::GizmoScaleNow(const Mat4& view) const {
  const Vec3 p = HandlePoint();
  // The third row of the view matrix gives the point's z in camera space. The camera looks down
  // negative z, so it is negated to get a depth that grows away from the eye.
  float depth = -(view.m[2] * p.x + view.m[6] * p.y + view.m[10] * p.z + view.m[14]);
  // A handle close to the eye or behind it would otherwise get a tiny or negative scale.
  if (depth < 1) depth = 1;
  return Gizmo::UniformScale(depth, float(height()), camera.fovDeg);
}

// ---- the move gizmo ----

void ViewportWidget::GizmoLines(std::vector<GridVertex>& arms, std::vector<GridVertex>& planes) const {
  // Emptied before the selection is checked, so a caller with nothing selected gets empty lists
  // rather than old lines.
  arms.clear();
  planes.clear();
  if (selectedPart < 0 || size_t(selectedPart) >= parts.size()) return;
  const Vec3 pivot = HandlePoint();
  // Scaled with depth so that the arms keep their size on screen. HandleDragPixels uses the same
  // 35, and the two must change together or its drags would no longer start halfway along the
  // drawn arm.
  const float length = 35 * GizmoScaleNow(camera.ViewMatrix());
  const TurnHandle::Frame frame = HandleFrame();
  const int active = activeAxis == GizmoAxis::None ? -1 : int(activeAxis) - 1;
  Vec3 ink[3];
  for (int k = 0; k < 3; ++k) {
    ink[k] = k == active ? kActiveInk : kAxisInk[k];
    arms.push_back(At(pivot, ink[k]));
    arms.push_back(At(pivot + frame.axis[k] * length, ink[k]));
  }
  if (!(moveArmed || activePlane >= 0) || axisOnly >= 0) return;
  const Vec3 toEye = (camera.FacingEye() - pivot).normalized();
  for (int k = 0; k < 3; ++k) {
    // A square seen at less than about 11.5 degrees (sine 0.2) is left out, being too thin to aim
    // at. The active one is drawn regardless, so it can't vanish in mid-drag.
    if (k != activePlane && std::fabs(toEye.dot(frame.axis[k])) < 0.2f) continue;
    Vec3 corners[4];
    if (!GizmoPlaneCorners(k, corners)) continue;
    const Vec3 colour = k == activePlane ? kActiveInk : ink[k];
    for (int c = 0; c < 4; ++c) {
      planes.push_back(At(corners[c], colour));
      // The remainder joins the fourth corner back to the first, so each square gives four lines,
      // or eight vertices.
      planes.push_back(At(corners[(c + 1) % 4], colour));
    }
  }
}

void ViewportWidget::DrawGizmo() {
  if (selectedPart < 0 || size_t(selectedPart) >= parts.size()) return;
  // The rings replace the arms and squares, also while a ring is being dragged with the rotate
  // tool not armed.
  if (rotateArmed || ringDragged) {
    DrawRings();
    return;
  }
  std::vector<GridVertex> arms, planes;
  GizmoLines(arms, planes);
  // Two pixels wide on any screen: the mark width is two pixels times the pixel ratio.
  const float wide = markLineWidthPx;
  if (!arms.empty()) DrawLineSet(arms.data(), int(arms.size()), wide, true);
  if (!planes.empty()) DrawLineSet(planes.data(), int(planes.size()), wide, true);
}

// ---- arming ----

void ViewportWidget::ArmPlacement(const QString& kind, float heightMm) {
  placementArmed = true;
  // Arming again while a body is being placed drops that drag and starts with the new kind.
  placing = false;
  placement.kind = kind;
  placement.heightMm = heightMm;
  setCursor(Qt::CrossCursor);
  update();
}

void ViewportWidget::DisarmPlacement() {
  // Leaving early keeps the cursor alone unless placement had set it; another tool may have its
  // own cursor showing.
  if (!placementArmed) return;
  placementArmed = false;
  placing = false;
  oneClickPress = false;
  hoverPlacementShown = false;
  placement.kind.clear();
  unsetCursor();
  update();
}

// Move, rotate and scale exclude each other when this one is armed. Disarming it does not bring
// either of the others back.
void ViewportWidget::SetMoveArmed(bool on) {
  if (moveArmed == on) return;
  moveArmed = on;
  if (on) {
    rotateArmed = false;
    scaleArmed = false;
  }
  update();
}

void ViewportWidget::SetRegionArmed(bool on) {
  if (regionArmed == on) return;
  regionArmed = on;
  // Disarming drops the rectangle and the faces found in it; arming leaves them until a new drag.
  if (!on) {
    regionDragging = false;
    regionRect = QRect();
    regionFaces.clear();
  }
  update();
}

void ViewportWidget::DrawRegion(QPainter& painter) const {
  if (regionRect.isNull() || !(regionDragging || regionArmed || faceBand)) return;
  // A finished region stays drawn as the shape it took, not as the rectangle around it.
  if (RegionNow().shape != RegionShape::Rectangle || regionCrossing) {
    DrawRegionOutline(painter);
    return;
  }
  painter.save();
  // Without smoothing the one-pixel outline stays sharp instead of being spread over two rows of
  // grey.
  painter.setRenderHint(QPainter::Antialiasing, false);
  const QColor ink(0, 112, 224);
  QColor fill = ink;
  fill.setAlpha(64);
  painter.setPen(QPen(ink, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
  // A finished rectangle stays as its outline, as every finished region does.
  painter.setBrush(regionDragging || faceBand ? QBrush(fill) : QBrush(Qt::NoBrush));
  // Normalized because a drag up or to the left gives negative sizes. The last row and column come
  // off since Qt draws a one-pixel outline that much larger than the rectangle.
  painter.drawRect(regionRect.normalized().adjusted(0, 0, -1, -1));
  painter.setBrush(Qt::NoBrush);
  painter.restore();
}

// Turns a drag of so many pixels along an axis into the two mouse points that carry it out. On
// false, why holds a message for the user and the points are left unwritten.
bool ViewportWidget::HandleDragPixels(GizmoAxis axis, float pixels, QPointF& from, QPointF& to,
                                      QString& why) const {
  if (selectedPart < 0 || size_t(selectedPart) >= parts.size()) {
    why = QStringLiteral("Nothing selected.");
    return false;
  }
  if (!showHandle) {
    why = QStringLiteral("Handle hidden. Turn it on in View > Show.");
    return false;
  }
  if (!moveArmed) {
    why = QStringLiteral("Move is off. Turn on Move to drag.");
    return false;
  }
  if (axis == GizmoAxis::None) {
    why = QStringLiteral("No axis given. Use X, Y or Z.");
    return false;
  }
  const float s = GizmoScaleNow(camera.ViewMatrix());
  const Vec3 c = HandlePoint();
  const Vec3 tip = c + kWorldAxes[int(axis) - 1] * (s * 35);
  const Mat4 vp = ViewProjectionNow();
  float cx = 0, cy = 0, tx = 0, ty = 0;
  if (!Pick::ToScreenPx(c, vp, float(width()), float(height()), cx, cy) ||
      !Pick::ToScreenPx(tip, vp, float(width()), float(height()), tx, ty)) {
    why = QStringLiteral("Handle is behind the camera. Rotate the view.");
    return false;
  }
  const double length = std::hypot(double(tx - cx), double(ty - cy));
  // An axis pointing nearly at the viewer has no dependable direction on screen, and its length is
  // the divisor below.
  if (length < 4) {
    why = QStringLiteral("Axis is %1 pixels long on screen. Rotate the view before dragging.")
              .arg(Figures::Places(length, 1, Figures::Zeros::Keep));
    return false;
  }
  // Starts halfway along the arm, clear of the centre where the three arms meet. With the centre
  // at (100, 100), the tip at (160, 100) and 20 pixels, the drag runs from (130, 100) to (150,
  // 100); a negative count goes the other way.
  from = QPointF((cx + tx) / 2.0, (cy + ty) / 2.0);
  to = from + QPointF((tx - cx) / length, (ty - cy) / length) * double(pixels);
  return true;
}

// Both ends are projected into locals first, so the results are written together or not at all.
bool ViewportWidget::GroundDragPixels(const Vec3& from, const Vec3& to, QPointF& fromPx, QPointF& toPx,
                                      QString& why) const {
  QPointF a, b;
  if (!PixelForGround(from, a) || !PixelForGround(to, b)) {
    why = QStringLiteral("%1, %2 mm or %3, %4 mm is behind the camera.")
              .arg(Figures::Places(from.x, 2, Figures::Zeros::Keep),
                   Figures::Places(from.y, 2, Figures::Zeros::Keep),
                   Figures::Places(to.x, 2, Figures::Zeros::Keep),
                   Figures::Places(to.y, 2, Figures::Zeros::Keep));
    return false;
  }
  fromPx = a;
  toPx = b;
  return true;
}

// ---- the trees that keep picks quick ----

bool ViewportWidget::NearestTriangle(const Ray& ray, const Mesh& mesh, const Vec3& offset, float& t,
                                     int& triangle) const {
  // A small mesh is scanned: a tree would cost more than it saves.
  if (mesh.vertices.size() < 3 * 4096) return Pick::MeshTriangle(ray, mesh, offset, t, triangle);
  // Fits ties a tree to the mesh it was built from, so parts sharing a holder's mesh also share
  // its tree.
  for (const std::shared_ptr<const TriangleTree>& tree : pickTrees)
    if (tree->Fits(mesh)) return tree->Nearest(ray, mesh, offset, t, triangle);
  // Trees of meshes no longer drawn, or rewritten since, are dropped before a new one is made.
  std::vector<std::shared_ptr<const TriangleTree>> kept;
  for (const std::shared_ptr<const TriangleTree>& tree : pickTrees) {
    bool used = false;
    // A part with a holder keeps no mesh of its own, so only the holders can keep a tree in use.
    for (const ViewportPart& part : parts)
      if (part.holder < 0 && tree->Fits(part.mesh)) {
        used = true;
        break;
      }
    if (used) kept.push_back(tree);
  }
  // Added last, since the search below takes it from the back. Building happens on the first pick
  // after a mesh changes, and later picks reuse the tree.
  kept.push_back(std::make_shared<const TriangleTree>(mesh));
  pickTrees = std::move(kept);
  return pickTrees.back()->Nearest(ray, mesh, offset, t, triangle);
}

// Projects the edges' ends once and hands back the cached list while nothing has changed. The
// reference points into that cache, so the next call with another view or edge set overwrites what
// it refers to.
const std::vector<float>& ViewportWidget::EdgePixelsNow(const ViewportPart& part, const Vec3& eye, const Mat4& vp,
                                                        float w, float h) const {
  const MeshEdges& set = part.edges;
  const std::vector<MeshEdge>& edges = set.edges;
  const size_t n = edges.size();
  const std::uint64_t stamp = EdgeSampleStamp(set);
  EdgePixels& cache = edgePixels;
  // The address alone proves nothing, as edges may be rewritten in place or new ones land in the
  // same memory; the count and stamp cover that. The rest is compared exactly, so the slightest
  // camera move rebuilds the list.
  const bool same = cache.storage == edges.data() && cache.count == n && cache.stamp == stamp && cache.w == w &&
                    cache.h == h && cache.at == part.atMm && cache.eye == eye &&
                    std::memcmp(cache.vp.m, vp.m, sizeof vp.m) == 0;
  if (same) return cache.ends;
  cache.storage = edges.data();
  cache.count = n;
  cache.stamp = stamp;
  cache.w = w;
  cache.h = h;
  cache.at = part.atMm;
  cache.eye = eye;
  cache.vp = vp;
  // Not a number marks an edge without pixels, and EdgeUnderPixel's range test fails on it, which
  // skips the edge.
  cache.ends.assign(4 * n, std::numeric_limits<float>::quiet_NaN());
  for (size_t i = 0; i < n; ++i) {
    const MeshEdge& edge = edges[i];
    if (!EdgeIsOnScreen(set, edge, eye)) continue;
    float* e = &cache.ends[4 * i];
    float ax = 0, ay = 0, bx = 0, by = 0;
    // Both ends must project before either is stored, so an edge with one end behind the camera is
    // left out whole and never half filled.
    if (!Pick::ToScreenPx(set.End0(edge) + part.atMm, vp, w, h, ax, ay) ||
        !Pick::ToScreenPx(set.End1(edge) + part.atMm, vp, w, h, bx, by))
      continue;
    e[0] = ax;
    e[1] = ay;
    e[2] = bx;
    e[3] = by;
  }
  return cache.ends;
}
