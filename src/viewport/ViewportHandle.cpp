// The transform handle on the selected part: its frame and pivot, what of it lies under
// a pixel, the move, rotate and scale drags, the baking of a hand turn or stretch into
// the drawn mesh, and the readouts that follow the pointer.

#include "viewport/ViewportWidget.h"

#include "common/Figures.h"
#include "geometry/Pick.h"

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <limits>
#include <cmath>
#include <thread>

namespace {

const Vec3 kWorld[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

// Gives the zero vector for a length below 1e-8 or NaN, so callers never divide by a vanishing
// length.
Vec3 Unit(const Vec3& v) {
  const float length = v.length();
  if (!(length >= 1e-8f)) return {};
  return v * (1.0f / length);
}

// The nine numbers are stored row by row, so column 1 is made of entries 1, 4 and 7.
Vec3 Column(const Mat3& m, int c) {
  return {m.m[c], m.m[3 + c], m.m[6 + c]};
}

Vec3 Row(const Mat3& m, int r) {
  return {m.m[3 * r], m.m[3 * r + 1], m.m[3 * r + 2]};
}

Mat3 FromRows(const Vec3& a, const Vec3& b, const Vec3& c) {
  Mat3 m;
  const Vec3 rows[3] = {a, b, c};
  for (int r = 0; r < 3; ++r) {
    m.m[3 * r] = rows[r].x;
    m.m[3 * r + 1] = rows[r].y;
    m.m[3 * r + 2] = rows[r].z;
  }
  return m;
}

bool NearIdentity(const Mat3& m) {
  const Mat3 identity;
  for (int i = 0; i < 9; ++i)
    if (std::fabs(m.m[i] - identity.m[i]) > 1e-7f) return false;
  return true;
}

}  // namespace

// ---- frame and pivot ----

void ViewportWidget::SetCoords(Coords value) {
  coords = value;
  update();
}

void ViewportWidget::SetPivot(Pivot value) {
  pivotRule = value;
  update();
}

// The direction is stored at unit length, which the Pick frame in FrameOf relies on. One too short
// to normalise is replaced by +Z.
void ViewportWidget::SetPickedPoint(bool on, const Vec3& at, const Vec3& direction) {
  pickedOn = on;
  pickedAt = at;
  const float length = direction.length();
  pickedDirection = length > 1e-6f ? direction * (1.0f / length) : Vec3{0, 0, 1};
  update();
}

// The axes are in world directions. World coordinates, an index out of range under Local, and Pick
// with no picked point all keep the frame as constructed.
TurnHandle::Frame ViewportWidget::FrameOf(int index) const {
  TurnHandle::Frame frame;
  switch (coords) {
    case Coords::World:
      break;
    case Coords::Local:
      if (index >= 0 && size_t(index) < parts.size()) {
        const Mat3 m = Placing::FromRotateDeg(parts[size_t(index)].rotateDeg);
        // A rotation's columns are the images of the X, Y and Z axes, hence the part's own axes as
        // seen in the world.
        for (int k = 0; k < 3; ++k) frame.axis[k] = Unit(Column(m, k));
      }
      break;
    case Coords::View: {
      const Mat4 view = camera.ViewMatrix();
      // The 4 by 4 matrix is stored column by column, so entries k, 4 + k and 8 + k form row k of
      // its rotation: the camera's right, up and backward axes in the world.
      for (int k = 0; k < 3; ++k) frame.axis[k] = Unit(Vec3{view.m[k], view.m[4 + k], view.m[8 + k]});
      break;
    }
    case Coords::Pick:
      if (pickedOn) {
        const Vec3 n = pickedDirection;
        // The helper must not be nearly parallel to n, or the cross product would vanish. For n =
        // (0, 0, 1) the helper is X, y becomes (0, 1, 0) and the first axis (1, 0, 0), which is
        // the world frame again.
        const Vec3 r = std::fabs(n.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        const Vec3 y = Unit(n.cross(r));
        frame.axis[0] = Unit(y.cross(n));
        frame.axis[1] = y;
        frame.axis[2] = n;
      }
      break;
  }
  return frame;
}

TurnHandle::Frame ViewportWidget::HandleFrame() const {
  return FrameOf(selectedPart);
}

// With the picked point rule but nothing picked, the pivot falls through to the box centre. An
// index out of range gives the zero point.
Vec3 ViewportWidget::PivotOf(int index) const {
  if (index < 0 || size_t(index) >= parts.size()) return {};
  const ViewportPart& part = parts[size_t(index)];
  if (pivotRule == Pivot::Origin) return part.atMm;
  if (pivotRule == Pivot::PickedPoint && pickedOn) return pickedAt;
  // The box of the drawn mesh already carries the part's turn and stretch.
  return part.atMm + (part.boxMin + part.boxMax) * 0.5f;
}

Vec3 ViewportWidget::PivotPoint() const {
  return PivotOf(selectedPart);
}

Vec3 ViewportWidget::HandleAxis(GizmoAxis axis) const {
  if (axis == GizmoAxis::None) return {};
  return HandleFrame().axis[int(axis) - 1];
}

float ViewportWidget::HandleScale() const {
  return GizmoScaleNow(camera.ViewMatrix());
}

GizmoAxis ViewportWidget::HandleArrowAt(float x, float y) const {
  const Vec3 p = HandlePoint();
  const float s = HandleScale();
  const Mat4 vp = ViewProjectionNow();
  const float w = float(width()), h = float(height());
  // Both pickers end in the same numbering: GizmoAxis counts arrows from 1, while TurnHandle
  // counts from 0 and uses a negative for a miss.
  if (coords == Coords::World) return Gizmo::Pick(p, s, vp, w, h, x, y);
  const int i = TurnHandle::ArrowAt(p, s, HandleFrame(), vp, w, h, x, y);
  return i < 0 ? GizmoAxis::None : GizmoAxis(i + 1);
}

// Plane i is the one across axis i, so its square is spanned by the other two axes, from 0.25 to
// 0.45 of the arrow length. At handle scale 1 that is 8.75 to 15.75 mm along each. The array must
// have room for four corners.
bool ViewportWidget::HandlePlaneCorners(int plane, Vec3* corners) const {
  if (plane < 0 || plane > 2 || selectedPart < 0 || size_t(selectedPart) >= parts.size()) return false;
  const Vec3 p = HandlePoint();
  const TurnHandle::Frame frame = HandleFrame();
  const float length = 35 * HandleScale();
  const Vec3 u = frame.axis[(plane + 1) % 3] * length;
  const Vec3 v = frame.axis[(plane + 2) % 3] * length;
  corners[0] = p + u * 0.25f + v * 0.25f;
  corners[1] = p + u * 0.45f + v * 0.25f;
  corners[2] = p + u * 0.45f + v * 0.45f;
  corners[3] = p + u * 0.25f + v * 0.45f;
  return true;
}

bool ViewportWidget::GizmoPlaneCorners(int plane, Vec3 corners[4]) const {
  return HandlePlaneCorners(plane, corners);
}

// The plane goes through planeAnchor and not through the handle's present place, so the part's own
// movement during the drag does not shift what the pointer is measured against.
bool ViewportWidget::PlaneUnderPixel(int plane, float x, float y, Vec3& at) const {
  if (plane < 0 || plane > 2) return false;
  const Ray ray = RayAt(x, y);
  const Vec3 n = HandleFrame().axis[plane];
  const float across = ray.direction.dot(n);
  // A ray running nearly along the plane has no usable meeting point; the negated test also
  // catches NaN.
  if (!(std::fabs(across) >= 1e-6f)) return false;
  const float t = (planeAnchor - ray.origin).dot(n) / across;
  at = ray.origin + ray.direction * t;
  return true;
}

int ViewportWidget::HandlePlaneAt(float x, float y) const {
  const Vec3 p = HandlePoint();
  const Vec3 toEye = Unit(camera.FacingEye() - p);
  const TurnHandle::Frame frame = HandleFrame();
  const Mat4 vp = ViewProjectionNow();
  const float w = float(width()), h = float(height());
  for (int i = 0; i < 3; ++i) {
    Vec3 corners[4];
    if (!HandlePlaneCorners(i, corners)) return -1;
    // A square seen within about 11.5 degrees of edge-on is passed over, since 0.2 is the sine of
    // that angle: there a small pointer move would mean a very long travel in the plane.
    if (std::fabs(toEye.dot(frame.axis[i])) < 0.2f) continue;
    float px[4], py[4];
    bool front = true;
    for (int k = 0; k < 4 && front; ++k) front = Pick::ToScreenPx(corners[k], vp, w, h, px[k], py[k]);
    if (!front) continue;
    bool inside = false;
    // Counts how often a line from the pixel crosses the outline; an odd count means inside. The
    // first test also ensures that the two heights differ before they are divided by.
    for (int k = 0, j = 3; k < 4; j = k++)
      if ((py[k] > y) != (py[j] > y) && x < (px[j] - px[k]) * (y - py[k]) / (py[j] - py[k]) + px[k]) inside = !inside;
    if (inside) return i;
  }
  return -1;
}

// ---- arming ----

void ViewportWidget::SetRotateArmed(bool on) {
  if (rotateArmed == on) return;
  rotateArmed = on;
  if (on) {
    scaleArmed = false;
    moveArmed = false;
  }
  update();
}

void ViewportWidget::SetScaleArmed(bool on) {
  if (scaleArmed == on) return;
  scaleArmed = on;
  if (on) {
    rotateArmed = false;
    moveArmed = false;
  }
  update();
}

// ---- rotate drag ----

bool ViewportWidget::StartRingDrag(float x, float y) {
  if (selectedPart < 0 || size_t(selectedPart) >= parts.size()) return false;
  const Vec3 p = HandlePoint();
  const TurnHandle::Frame frame = HandleFrame();
  const int i = TurnHandle::RingAt(p, HandleScale(), frame, ViewProjectionNow(), float(width()), float(height()), x, y);
  if (i < 0) return false;
  ring = i;
  ringDragged = true;
  ringPress = QPointF(x, y);
  ringCentre = p;
  // The axis is kept from the press because under Local coordinates HandleFrame turns along with
  // the part.
  ringAxis = frame.axis[i];
  const ViewportPart& part = parts[size_t(selectedPart)];
  turnStart = part.rotateDeg;
  placeStart = part.atMm;
  ringAngle = 0;
  pressedButton = 0;
  update();
  return true;
}

void ViewportWidget::DragRing(const QPointF& pointer) {
  if (ring < 0 || selectedPart < 0 || size_t(selectedPart) >= parts.size()) return;
  const float a = TurnHandle::RingDragDeg(ringCentre, ringAxis, ViewProjectionNow(), float(width()), float(height()),
                                          float(ringPress.x()), float(ringPress.y()), float(pointer.x()),
                                          float(pointer.y()), nullptr);
  ringAngle = Placing::GridSnap(a, turnStep);
  const Mat3 r = Placing::AboutAxis(ringAxis, ringAngle);
  ViewportPart& part = parts[size_t(selectedPart)];
  // The drag's rotation stands on the left, so it acts about a world axis after the starting turn.
  // The place is carried about the ring's centre by the same rotation, and both must be set from
  // the press values, not from the last event's.
  part.rotateDeg = Placing::RotateDegOf(r * Placing::FromRotateDeg(turnStart));
  part.atMm = Placing::TurnedAbout(placeStart, ringCentre, r);
  // Must follow the change to rotateDeg, which the bake reads.
  BakeTurn(part);
  emit PartMoved();
  update();
}

// The part keeps its new turn here, and PartTurnEnded carries both the old and new state. A press
// that ended at angle zero is not announced.
void ViewportWidget::EndRingDrag() {
  const bool dragged = ring >= 0;
  ring = -1;
  ringDragged = false;
  if (dragged && selectedPart >= 0 && size_t(selectedPart) < parts.size()) {
    if (std::fabs(ringAngle) > 1e-6f) {
      const ViewportPart& part = parts[size_t(selectedPart)];
      emit PartTurnEnded(selectedPart, part.name, turnStart, part.rotateDeg, placeStart, part.atMm);
    }
    ringAngle = 0;
  }
  update();
}

// ---- scale drag ----

bool ViewportWidget::StartScaleDrag(float x, float y) {
  if (selectedPart < 0 || size_t(selectedPart) >= parts.size()) return false;
  const GizmoAxis a = HandleArrowAt(x, y);
  if (a == GizmoAxis::None) return false;
  scaleAxis = int(a) - 1;
  // The arrow is set during a scale drag as well, counted from 1, so a nonzero handleArrow alone
  // does not mean a move; other methods also look at scaleAxis.
  handleArrow = int(a);
  scalePress = QPoint(int(std::lround(x)), int(std::lround(y)));
  scalePivot = HandlePoint();
  scaleDirection = HandleAxis(a);
  scaleStart = parts[size_t(selectedPart)].atMm;
  scalePercent = 100;
  pressedButton = 0;
  update();
  return true;
}

void ViewportWidget::DragScale(const QPoint& pointer) {
  if (scaleAxis < 0 || selectedPart < 0 || size_t(selectedPart) >= parts.size()) return;
  const Mat4 vp = ViewProjectionNow();
  const float w = float(width()), h = float(height());
  float ax = 0, ay = 0, bx = 0, by = 0;
  // The pivot and a point one unit along the axis give the arrow's direction on screen. If either
  // cannot be projected, the last scale stays.
  if (!Pick::ToScreenPx(scalePivot, vp, w, h, ax, ay) ||
      !Pick::ToScreenPx(scalePivot + scaleDirection, vp, w, h, bx, by))
    return;
  const float vx = bx - ax, vy = by - ay;
  const float length = std::hypot(vx, vy);
  // An axis pointing at the eye shrinks to a dot, which gives the pointer's travel no direction to
  // be measured along.
  if (length < 0.001f) return;
  const QPoint travel = pointer - scalePress;
  // One pixel of travel along the arrow is one percent. With the arrow at (3, 0) and a travel of
  // (25, 40), the result is 75 / 3 + 100 = 125; movement across the arrow has no effect.
  const float raw = (vx * float(travel.x()) + vy * float(travel.y())) / length + 100;
  float p = Placing::GridSnap(raw, scaleStep);
  float f = p / 100;
  // Never squashed to nothing or turned inside out.
  if (!(p > 1)) {
    p = 1;
    f = 0.01f;
  }
  scalePercent = p;
  const Vec3 n = Unit(scaleDirection);
  Mat3 stretch;
  const float c[3] = {n.x, n.y, n.z};
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k) stretch.m[3 * r + k] += (f - 1) * c[r] * c[k];
  ViewportPart& part = parts[size_t(selectedPart)];
  part.scale = stretch;
  part.atMm = Placing::TurnedAbout(scaleStart, scalePivot, stretch);
  BakeTurn(part);
  update();
}

void ViewportWidget::EndScaleDrag() {
  const int axis = scaleAxis;
  handleArrow = 0;
  scaleAxis = -1;
  if (axis < 0 || selectedPart < 0 || size_t(selectedPart) >= parts.size()) {
    update();
    return;
  }
  // Taken before the reset below, since the signal at the end needs it. That signal goes out last,
  // when the drag state is cleared and the part already stands at rest, so a listener sees a
  // settled view.
  const float p = scalePercent;
  ViewportPart& part = parts[size_t(selectedPart)];
  // The viewport's part goes back to rest: the scale becomes real when the spec takes it.
  part.scale = Mat3();
  part.atMm = scaleStart;
  BakeTurn(part);
  scalePercent = 100;
  update();
  if (std::fabs(p - 100) > 0.0001f) emit PartScaleEnded(selectedPart, part.name, axis, p, scalePivot, scaleDirection);
}

// ---- move drags ----

void ViewportWidget::DragHandleArrow(const QPoint& previous, const QPoint& current) {
  if (selectedPart < 0 || size_t(selectedPart) >= parts.size()) return;
  const Vec3 axis = HandleAxis(GizmoAxis(handleArrow));
  // Measured between two pointer events at the handle's present place, so it must be read before
  // the part is moved below.
  const float d = TurnHandle::DragAlong(axis, HandlePoint(), ViewProjectionNow(), float(width()), float(height()),
                                        float(previous.x()), float(previous.y()), float(current.x()),
                                        float(current.y()));
  ViewportPart& part = parts[size_t(selectedPart)];
  // The travel since the press is kept unsnapped and the snap applies to the whole of
  // it: snapping each event's own travel would hold a slow drag in place for ever.
  arrowTravelMm += d;
  part.atMm = dragFromMm + axis * arrowTravelMm;
  snapTaken.clear();
  if (ctrlHeld) return;
  if (snapsOn) {
    snapTaken = QStringLiteral("Grid");
    // In world coordinates the place itself is snapped, in all three coordinates, so a part
    // standing off the grid is also pulled onto it across the arrow. In other frames only the
    // travel is snapped and the starting offset remains.
    if (coords == Coords::World) {
      part.atMm = {Gizmo::SnapToGrid(part.atMm.x, gridStepMm), Gizmo::SnapToGrid(part.atMm.y, gridStepMm),
                   Gizmo::SnapToGrid(part.atMm.z, gridStepMm)};
    } else {
      part.atMm = dragFromMm + axis * Gizmo::SnapToGrid(arrowTravelMm, gridStepMm);
    }
  }
  if (!(vertexSnap || edgeMidpointSnap || faceCentreSnap)) return;
  // The handle lands on a snap point near it, in all three coordinates.
  const Vec3 p = HandlePoint();
  float px = 0, py = 0;
  if (!Pick::ToScreenPx(p, ViewProjectionNow(), float(width()), float(height()), px, py)) return;
  Vec3 q;
  QString kind;
  if (!PointSnapNear(px, py, selectedPart, q, kind)) return;
  // Shifting by q - p brings the handle's pivot, not the part's own origin, onto the snap point.
  // This replaces the grid result, and snapTaken names the last snap that acted.
  part.atMm = part.atMm + (q - p);
  snapTaken = kind;
}

void ViewportWidget::DragHandlePlane(const QPoint& pointer) {
  if (activePlane < 0 || selectedPart < 0 || size_t(selectedPart) >= parts.size()) return;
  Vec3 hit;
  if (!PlaneUnderPixel(activePlane, float(pointer.x()), float(pointer.y()), hit)) return;
  ViewportPart& part = parts[size_t(selectedPart)];
  // Subtracting the anchor keeps the part from jumping to the pointer: with the pointer still on
  // the anchor, the part stays at dragFromMm.
  part.atMm = hit - planeAnchor + dragFromMm;
  snapTaken.clear();
  if (!snapsOn || ctrlHeld) return;
  snapTaken = QStringLiteral("Grid");
  const TurnHandle::Frame frame = HandleFrame();
  Vec3 at = dragFromMm;
  // Snaps the travel along the two axes lying in the plane; plane 2 uses axes 0 and 1. Building up
  // from dragFromMm leaves out any travel along the plane's normal.
  for (int k = 1; k <= 2; ++k) {
    const Vec3 a = frame.axis[(activePlane + k) % 3];
    at = at + a * Gizmo::SnapToGrid((part.atMm - dragFromMm).dot(a), gridStepMm);
  }
  part.atMm = at;
}

void ViewportWidget::EndMoveDrag() {
  handleArrow = 0;
  activePlane = -1;
  // Goes by dragPart, the part the drag belongs to, not by the current selection. Travel of 1e-6
  // mm or less counts as a click and is not announced.
  if (dragPart >= 0 && size_t(dragPart) < parts.size()) {
    const ViewportPart& part = parts[size_t(dragPart)];
    if ((part.atMm - dragFromMm).length() > 1e-6f) emit PartMoveEnded(dragPart, part.name, dragFromMm, part.atMm);
  }
  dragPart = -1;
  ctrlHeld = false;
  snapTaken.clear();
  update();
}

// Puts the dragged part back to its press state and returns true, or returns false and changes
// nothing when no drag is running. None of the ended signals is sent, only PartMoved.
bool ViewportWidget::CancelHandleDrag() {
  // A scale drag holds handleArrow too, so it is excluded here to reach its own branch. A move
  // alters the place alone, hence that branch needs no new bake.
  const bool moving = activePlane >= 0 || (handleArrow != 0 && scaleAxis < 0);
  if (moving) {
    if (dragPart >= 0 && size_t(dragPart) < parts.size()) parts[size_t(dragPart)].atMm = dragFromMm;
    dragPart = -1;
  } else if (ring >= 0) {
    if (selectedPart >= 0 && size_t(selectedPart) < parts.size()) {
      ViewportPart& part = parts[size_t(selectedPart)];
      part.rotateDeg = turnStart;
      part.atMm = placeStart;
      BakeTurn(part);
    }
    ring = -1;
    ringDragged = false;
    ringAngle = 0;
  } else if (scaleAxis >= 0) {
    if (selectedPart >= 0 && size_t(selectedPart) < parts.size()) {
      ViewportPart& part = parts[size_t(selectedPart)];
      part.scale = Mat3();
      part.atMm = scaleStart;
      BakeTurn(part);
    }
    scaleAxis = -1;
    scalePercent = 100;
  } else {
    return false;
  }
  snapTaken.clear();
  pressedButton = 0;
  handleArrow = 0;
  activePlane = -1;
  emit PartMoved();
  update();
  return true;
}

// ---- baking ----

void ViewportWidget::BakeTurn(ViewportPart& part) {
  const ptrdiff_t index = &part - parts.data();
  if (index < 0 || size_t(index) >= parts.size()) return;
  // A part that draws from another part's mesh gets its own first, since the bake writes into it.
  // The part is then looked up again by index.
  if (part.holder >= 0) OwnMesh(int(index));
  ViewportPart& p = parts[size_t(index)];
  // The rest state is saved once, before the first bake overwrites it. Starting from it each time
  // keeps repeated turns from adding up and lets a scale return exactly to rest.
  if (!p.asRead) p.asRead = std::make_shared<PartAsRead>(PartAsRead{p.mesh, p.edges, p.boxMin, p.boxMax});
  const PartAsRead& rest = *p.asRead;
  const Mat3 turn = Placing::FromRotateDeg(p.rotateDeg);
  // The turn acts first and the stretch second, so the stretch works along world directions and
  // not along the part's own axes.
  const Mat3 m = p.scale * turn;
  Mat3 normals = m;
  if (!NearIdentity(p.scale)) {
    // The cofactor of the stretch keeps normals across stretched faces.
    const Vec3 r0 = Row(p.scale, 0), r1 = Row(p.scale, 1), r2 = Row(p.scale, 2);
    // A stretch of 2 along X has the cofactor diagonal 1, 2, 2. A normal (1, 1, 0) becomes (1, 2,
    // 0), which is square to the face direction (1, -1, 0) stretched to (2, -1, 0); the plain
    // matrix would tilt it.
    normals = FromRows(r1.cross(r2), r2.cross(r0), r0.cross(r1)) * turn;
  }
  Mesh& mesh = p.mesh;
  // Baked vertex by vertex as the rest holds them: a compact rest gives a compact mesh
  // with the same corners' numbers, which the upload draws without welding again.
  mesh.vertices.ShapeLike(rest.mesh.vertices);
  const std::span<Vertex> baked = mesh.vertices.Held();
  const std::span<const Vertex> unbaked = rest.mesh.vertices.Held();
  // The edges are transformed in place below, so they must first be reset to rest or each bake
  // would turn them further.
  p.edges = rest.edges;
  // Every pointer move of a ring or scale drag bakes the whole mesh: a large one is
  // shared among threads, each writing its own stretch of vertices and edges.
  const size_t count = baked.size();
  const size_t edgeCount = p.edges.edges.size();
  const unsigned threads =
      count + edgeCount < 200000 ? 1u : std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<Vec3> los(threads, Vec3{1e30f, 1e30f, 1e30f}), his(threads, Vec3{-1e30f, -1e30f, -1e30f});
  auto bake = [&](unsigned k) {
    // Neighbouring slices share their bounds, so none overlap and nothing is left out: 10 vertices
    // among 4 threads split at 0, 2, 5, 7 and 10.
    const size_t from = count * k / threads, to = count * (k + 1) / threads;
    for (size_t i = from; i < to; ++i) {
      baked[i].position = m * unbaked[i].position;
      baked[i].normal = Unit(normals * unbaked[i].normal);
      GrowBox(los[k], his[k], baked[i].position);
    }
    const size_t points = p.edges.points.size();
    for (size_t i = points * k / threads; i < points * (k + 1) / threads; ++i) p.edges.points[i] = m * p.edges.points[i];
    const size_t faces = p.edges.faceNormals.size();
    for (size_t i = faces * k / threads; i < faces * (k + 1) / threads; ++i)
      p.edges.faceNormals[i] = Unit(normals * p.edges.faceNormals[i]);
  };
  std::vector<std::thread> workers;
  for (unsigned k = 1; k < threads; ++k) workers.emplace_back(bake, k);
  bake(0);
  // The workers hold references to locals of this method, and their boxes are read next, so they
  // must all finish here.
  for (std::thread& worker : workers) worker.join();
  Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (unsigned k = 0; k < threads; ++k) {
    GrowBox(lo, hi, los[k]);
    GrowBox(lo, hi, his[k]);
  }
  // With no vertices nothing has grown the box, so it is worked out from the rest box under the
  // same matrix.
  if (mesh.vertices.empty()) Placing::TurnedBox(rest.boxMin, rest.boxMax, m, lo, hi);
  mesh.boxMin = lo;
  mesh.boxMax = hi;
  p.boxMin = lo;
  p.boxMax = hi;
  partsUploadNeeded = true;
}

// Replaces the turn outright and leaves the place alone, so unlike a ring drag the part is not
// carried about the pivot.
void ViewportWidget::SetTurn(int index, const Vec3& deg) {
  if (index < 0 || size_t(index) >= parts.size()) return;
  parts[size_t(index)].rotateDeg = deg;
  BakeTurn(parts[size_t(index)]);
  emit PartMoved();
  update();
}

Vec3 ViewportWidget::TurnOf(int index) const {
  if (index < 0 || size_t(index) >= parts.size()) return {};
  return parts[size_t(index)].rotateDeg;
}

int ViewportWidget::TurnedParts() const {
  return int(std::count_if(parts.begin(), parts.end(),
                           [](const ViewportPart& part) { return part.rotateDeg.length() > 1e-6f; }));
}

// ---- readouts ----

bool ViewportWidget::ReadoutAnchor(const Vec3& centre, QPointF& anchor) const {
  const Mat4 view = camera.ViewMatrix();
  // The first row of the view's rotation is the screen's right, so the text starts beside the
  // handle whatever way the camera looks.
  const Vec3 right = Unit(Vec3{view.m[0], view.m[4], view.m[8]});
  float x = 0, y = 0;
  if (!Pick::ToScreenPx(centre + right * (75 * HandleScale()), ViewProjectionNow(), float(width()),
                        float(height()), x, y))
    return false;
  anchor = QPointF(x, y);
  return true;
}

QString ViewportWidget::RingReadoutText() const {
  if (ring >= 0) return QStringLiteral("%1 deg").arg(double(ringAngle), 0, 'f', 1);
  if (scaleAxis >= 0) return QStringLiteral("%1 %").arg(double(scalePercent), 0, 'f', 0);
  return {};
}

QString ViewportWidget::MoveReadoutText() const {
  // Tells a move from a scale drag, which sets handleArrow as well. The text gives the straight
  // distance from the press: a move of (3, 4, 0) reads as 5 mm.
  if ((handleArrow == 0 && activePlane < 0) || scaleAxis >= 0) return {};
  if (dragPart < 0 || size_t(dragPart) >= parts.size()) return {};
  QString text = Figure(double((parts[size_t(dragPart)].atMm - dragFromMm).length()), QStringLiteral("mm"), 4);
  if (ctrlHeld)
    text += QStringLiteral("  snaps off");
  else if (!snapTaken.isEmpty())
    text += QStringLiteral("  ") + snapTaken;
  return text;
}

void ViewportWidget::DrawRingReadout(QPainter& painter) const {
  const QString text = RingReadoutText();
  if (text.isEmpty()) return;
  QPointF anchor;
  if (!ReadoutAnchor(ring >= 0 ? ringCentre : scalePivot, anchor)) return;
  painter.save();
  painter.setPen(QColor(255, 255, 255));
  painter.drawText(anchor, text);
  painter.restore();
}

void ViewportWidget::DrawMoveReadout(QPainter& painter) const {
  const QString text = MoveReadoutText();
  if (text.isEmpty()) return;
  QPointF anchor;
  if (!ReadoutAnchor(HandlePoint(), anchor)) return;
  painter.save();
  // A dark halo first, so the text reads on any background.
  painter.setPen(QColor(21, 21, 21));
  for (const QPointF& shift : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)})
    painter.drawText(anchor + shift, text);
  painter.setPen(QColor(255, 255, 255));
  painter.drawText(anchor, text);
  painter.restore();
}

void ViewportWidget::DrawRings() {
  // During a drag the rings stay about the centre taken at the press, even if turning the part
  // shifts its pivot.
  const Vec3 centre = ring >= 0 ? ringCentre : HandlePoint();
  const float s = HandleScale();
  const TurnHandle::Frame frame = HandleFrame();
  const Vec3 ink[3] = {{0.85f, 0.15f, 0.15f}, {0.15f, 0.75f, 0.15f}, {0.15f, 0.35f, 0.95f}};
  std::vector<GridVertex> lines;
  // Three rings of 24 segments with two vertices each make 144.
  lines.reserve(144);
  for (int i = 0; i < 3; ++i) {
    Vec3 points[25];
    TurnHandle::RingPoints(centre, s, frame, i, points);
    const Vec3 c = i == ring ? Vec3{1, 1, 1} : ink[i];
    for (int k = 0; k < 24; ++k) {
      lines.push_back({points[k].x, points[k].y, points[k].z, c.x, c.y, c.z});
      lines.push_back({points[k + 1].x, points[k + 1].y, points[k + 1].z, c.x, c.y, c.z});
    }
  }
  // Shown through the parts: the rings are grabbed wherever they stand.
  DrawLineSet(lines.data(), int(lines.size()), markLineWidthPx, true);
}

// ---- point snaps ----

void ViewportWidget::SetPointSnaps(bool vertex, bool edgeMidpoint, bool faceCentre) {
  vertexSnap = vertex;
  edgeMidpointSnap = edgeMidpoint;
  faceCentreSnap = faceCentre;
}

bool ViewportWidget::PointSnap(const QString& name) const {
  if (name == QLatin1String("Vertex")) return vertexSnap;
  if (name == QLatin1String("Edge Midpoint")) return edgeMidpointSnap;
  if (name == QLatin1String("Face Centre")) return faceCentreSnap;
  return false;
}

void ViewportWidget::SetPointPickArmed(bool on) {
  pointPickArmed = on;
  update();
}

// Returns six floats for each edge: the pixels of both ends, then of the middle. They are kept
// until the view, the window size, the part's place or turn, or its edges change. The reference
// lasts only until this cache is refilled or resized.
const std::vector<float>& ViewportWidget::SnapPixelsNow(size_t index, const Mat4& vp, float w, float h) const {
  if (snapPixels.size() != parts.size()) snapPixels.resize(parts.size());
  const ViewportPart& part = parts[index];
  const MeshEdges& set = Holder(part).edges;
  const std::vector<MeshEdge>& edges = set.edges;
  SnapPixels& cache = snapPixels[index];
  // BakeTurn rewrites edges in place, so their address and count can stay equal while the contents
  // differ; the stamp is compared for that case.
  const std::uint64_t stamp = EdgeSampleStamp(set);
  const bool same = cache.storage == edges.data() && cache.count == edges.size() && cache.stamp == stamp &&
                    cache.w == w && cache.h == h && cache.at == part.atMm && cache.turned == part.turned &&
                    (!part.turned || cache.turn == part.turn) &&
                    std::memcmp(cache.vp.m, vp.m, sizeof vp.m) == 0;
  if (same) return cache.xy;
  cache.vp = vp;
  cache.w = w;
  cache.h = h;
  cache.at = part.atMm;
  cache.turned = part.turned;
  cache.turn = part.turn;
  cache.storage = edges.data();
  cache.count = edges.size();
  cache.stamp = stamp;
  const float none = std::numeric_limits<float>::quiet_NaN();
  // Starts as NaN throughout, so edges that are not sharp, skipped below, can never be chosen as a
  // snap point while the indexing by edge stays intact.
  cache.xy.assign(6 * edges.size(), none);
  for (size_t i = 0; i < edges.size(); ++i) {
    const MeshEdge& edge = edges[i];
    if (!edge.sharp) continue;
    float* e = &cache.xy[6 * i];
    const Vec3 ends[3] = {set.End0(edge), set.End1(edge), set.Middle(edge)};
    for (int k = 0; k < 3; ++k)
      if (!Pick::ToScreenPx(ToWorld(part, ends[k]), vp, w, h, e[2 * k], e[2 * k + 1])) {
        e[2 * k] = none;
        e[2 * k + 1] = none;
      }
  }
  return cache.xy;
}

// Finds the candidate nearest to the pixel, within 12 pixels, over all visible parts but skip; -1
// skips none. Comparisons are strict, so of two equally near points the first one met stays. at
// and kind are written only on success.
bool ViewportWidget::PointSnapNear(float x, float y, int skip, Vec3& at, QString& kind) const {
  const Mat4 vp = ViewProjectionNow();
  const float w = float(width()), h = float(height());
  float best = 12;
  float bestSquared = best * best;
  bool found = false;
  Vec3 bestPoint;
  const char* bestKind = nullptr;
  auto offer = [&](const Vec3& world, const char* name) {
    float px = 0, py = 0;
    if (!Pick::ToScreenPx(world, vp, w, h, px, py)) return;
    const float d = std::hypot(px - x, py - y);
    if (!(d < best)) return;
    best = d;
    bestSquared = d * d;
    bestPoint = world;
    bestKind = name;
    found = true;
  };
  for (size_t i = 0; i < parts.size(); ++i) {
    const ViewportPart& part = parts[i];
    if (int(i) == skip || part.hidden || part.layerHidden) continue;
    if (vertexSnap || edgeMidpointSnap) {
      // The edges' pixels as kept for this view; a point behind the eye is NaN and
      // fails every comparison.
      const std::vector<float>& xy = SnapPixelsNow(i, vp, w, h);
      const MeshEdges& set = Holder(part).edges;
      const std::vector<MeshEdge>& edges = set.edges;
      long long taken = -1;
      int takenEnd = 0;
      for (size_t e = 0; e < edges.size(); ++e) {
        const float* p = &xy[6 * e];
        // Slots 0 and 1 are the ends and 2 is the middle. Vertex alone runs over 0 and 1, midpoint
        // alone over 2, and both together over all three.
        for (int k = vertexSnap ? 0 : 2; k < (edgeMidpointSnap ? 3 : 2); ++k) {
          const float dx = p[2 * k] - x, dy = p[2 * k + 1] - y;
          const float squared = dx * dx + dy * dy;
          if (!(squared < bestSquared)) continue;
          // The exact distance decides, as for every other candidate.
          const float d = std::hypot(dx, dy);
          if (!(d < best)) continue;
          best = d;
          bestSquared = squared;
          taken = (long long)e;
          takenEnd = k;
        }
      }
      // Only the winning edge is turned into a world point. Since best carries over from earlier
      // parts, anything taken here is already nearer than their candidates.
      if (taken >= 0) {
        const MeshEdge& edge = edges[size_t(taken)];
        const Vec3 local = takenEnd == 0 ? set.End0(edge) : (takenEnd == 1 ? set.End1(edge) : set.Middle(edge));
        bestPoint = ToWorld(part, local);
        bestKind = takenEnd == 2 ? "Edge Midpoint" : "Vertex";
        found = true;
      }
    }
    if (!faceCentreSnap) continue;
    // Face runs are applied to the first part alone; the others offer the centres of their box
    // faces under a separate name.
    if (i == 0 && !faceRuns.empty()) {
      const MeshCorners& vertices = Holder(part).mesh.vertices;
      for (const Pick::FaceRun& run : faceRuns) {
        Vec3 sum;
        int count = 0;
        for (long long v = 3LL * run.firstTriangle; run.firstTriangle >= 0 && v < 3LL * (run.firstTriangle + run.triangleCount) &&
                                                    v < (long long)vertices.size();
             ++v, ++count)
          sum = sum + vertices[size_t(v)].position;
        // The mean is taken over triangle corners, so a vertex shared by several triangles counts
        // once for each. A run with no corners in range offers nothing.
        if (count > 0) offer(sum * (1.0f / float(count)) + part.atMm, "Face Centre");
      }
      continue;
    }
    if (!part.hasBox) continue;
    const Vec3 lo = part.boxMin + part.atMm, hi = part.boxMax + part.atMm, mid = (lo + hi) * 0.5f;
    const Vec3 centres[6] = {{lo.x, mid.y, mid.z}, {hi.x, mid.y, mid.z}, {mid.x, lo.y, mid.z},
                             {mid.x, hi.y, mid.z}, {mid.x, mid.y, lo.z}, {mid.x, mid.y, hi.z}};
    for (const Vec3& c : centres) offer(c, "Box Face Centre");
  }
  if (!found) return false;
  at = bestPoint;
  kind = QString::fromLatin1(bestKind);
  return true;
}

bool ViewportWidget::PickPointAt(float x, float y, Vec3& at, QString& kind) {
  kind.clear();
  const bool none = !(vertexSnap || edgeMidpointSnap || faceCentreSnap);
  // With every snap off, a pick still looks for all three kinds, this once.
  if (none) SetPointSnaps(true, true, true);
  bool found = PointSnapNear(x, y, -1, at, kind);
  // Setting all three to false restores the earlier state exactly, because this branch runs only
  // if all were off.
  if (none) SetPointSnaps(false, false, false);
  // The surface is tried only when no snap point was near enough, so a snap point wins even if the
  // surface lies exactly under the pixel.
  if (!found && SurfacePointUnderPixel(x, y, at)) {
    kind = QStringLiteral("Surface");
    found = true;
  }
  return found;
}
