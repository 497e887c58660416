/*
 * Turns a few picked points into sketch geometry. Each builder measures and checks its input, adds
 * lines, arcs or circles to the document, ties them with constraints, and reports ids, ends,
 * length and a note through SketchShapeMade. Refusals come before the first add, so a false return
 * leaves the document unchanged with only the reason written. Arcs run anticlockwise between two
 * angles in degrees, which is why a shape drawn clockwise has its angles and ends swapped. Pass a
 * fresh SketchShapeMade: the tie count is added to, not reset, and not every field is written by
 * every builder.
 */
#include "sketch/SketchShapes.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double kPi = 3.141592653589793;

double Degrees(double radians) {
  return radians * 180.0 / kPi;
}

double Radians(double degrees) {
  return degrees * kPi / 180.0;
}

double Distance(const SketchPointMm& a, const SketchPointMm& b) {
  return std::hypot(a.u - b.u, a.v - b.v);
}

// The direction from a to b, in degrees between -180 and 180.
double AngleOf(const SketchPointMm& a, const SketchPointMm& b) {
  return Degrees(std::atan2(b.v - a.v, b.u - a.u));
}

// A figure in a note: six significant digits.
std::string Mm(double value) {
  char buffer[64];
  // Precision is for reading, not for storage: 12.3456789 becomes 12.3457 and 1234567 becomes
  // 1.23457e+06.
  std::snprintf(buffer, sizeof buffer, "%.6g", value);
  return buffer;
}

// The id must belong to an arc already in the document, as the lookup is used without a null
// check. Radius 10 over a 90 degree sweep gives 15.708.
double ArcLength(const SketchDoc& doc, int arc) {
  const SketchEntity* e = doc.Find(arc);
  return e->radius * SketchArcSweepDeg(*e) * kPi / 180.0;
}

double SweepOf(const SketchDoc& doc, int arc) {
  return SketchArcSweepDeg(*doc.Find(arc));
}

// Every constraint in these builders goes through here, which keeps made.ties in step with the
// calls made.
void AddTie(SketchDoc& doc, const char* kind, std::vector<SketchRef> refs, SketchShapeMade& made) {
  SketchConstraint c;
  c.kind = kind;
  c.refs = std::move(refs);
  doc.AddConstraint(c);
  ++made.ties;
}

void Whole(SketchDoc& doc, const char* kind, int a, SketchShapeMade& made) {
  AddTie(doc, kind, {{a, SketchAt::Whole}}, made);
}

void WholePair(SketchDoc& doc, const char* kind, int a, int b, SketchShapeMade& made) {
  AddTie(doc, kind, {{a, SketchAt::Whole}, {b, SketchAt::Whole}}, made);
}

void Coincident(SketchDoc& doc, int a, SketchAt atA, int b, SketchAt atB, SketchShapeMade& made) {
  AddTie(doc, "Coincident", {{a, atA}, {b, atB}}, made);
}

// Names the two ends that meet, unlike a Tangent between whole pieces. The slot and the tangent
// arc add no Coincident beside it, so this is the only tie between those ends.
void TangentEnds(SketchDoc& doc, int a, SketchAt atA, int b, SketchAt atB, SketchShapeMade& made) {
  AddTie(doc, "Tangent", {{a, atA}, {b, atB}}, made);
}

// Always false, so a guard can set its sentence and leave in one return.
bool Refuse(std::string& reason, const char* sentence) {
  reason = sentence;
  return false;
}

}  // namespace

bool SketchArcThroughThree(SketchDoc& doc, const SketchPointMm& first, const SketchPointMm& through,
                           const SketchPointMm& last, SketchShapeMade& made, std::string& reason) {
  const SketchPointMm& p1 = first;
  const SketchPointMm& p2 = through;
  const SketchPointMm& p3 = last;
  // Four times the signed area of the triangle: positive when the three points turn left, near
  // zero when they are in line. For (1,0), (0,1), (-1,0) it is 4, giving centre (0,0), radius 1
  // and an arc from 0 to 180 degrees.
  const double k = 2 * ((p2.u - p1.u) * (p3.v - p1.v) - (p2.v - p1.v) * (p3.u - p1.u));
  // Written as a negated comparison so that NaN is refused too; the other size checks here do the
  // same.
  if (!(std::fabs(k) >= 1e-9)) return Refuse(reason, "Points are on one line. Pick three points that are not in line.");
  const double s1 = p1.u * p1.u + p1.v * p1.v;
  const double s2 = p2.u * p2.u + p2.v * p2.v;
  const double s3 = p3.u * p3.u + p3.v * p3.v;
  const SketchPointMm centre{((p3.v - p1.v) * s2 + (p2.v - p3.v) * s1 + (p1.v - p2.v) * s3) / k,
                             ((p1.u - p3.u) * s2 + (p3.u - p2.u) * s1 + (p2.u - p1.u) * s3) / k};
  const double r = Distance(p1, centre);
  if (!(r >= 0.01)) return Refuse(reason, "Arc too small. Draw a larger arc.");
  const double a1 = AngleOf(centre, p1);
  const double a3 = AngleOf(centre, p3);
  const bool anticlockwise = k > 0;
  // When the points turn right, the arc has to run from last to first. Unswapped angles would draw
  // the rest of the circle and miss the middle point.
  const int arc = anticlockwise ? doc.AddArc(centre, r, a1, a3) : doc.AddArc(centre, r, a3, a1);
  made.entities = {arc};
  made.startEntity = arc;
  // Start still means the first picked point, which is the arc's End when the angles were swapped.
  made.startAt = anticlockwise ? SketchAt::Start : SketchAt::End;
  made.endEntity = arc;
  made.endAt = anticlockwise ? SketchAt::End : SketchAt::Start;
  made.areaMm2 = 0;
  made.lengthMm = ArcLength(doc, arc);
  made.note = "arc  radius " + Mm(r) + " mm, " + Mm(SweepOf(doc, arc)) + " degrees  length " + Mm(made.lengthMm) +
              " mm";
  return true;
}

// The third point gives a direction only; its distance does not affect the radius. Centre (0,0),
// start (10,0) and toward (0,3) make a 90 degree arc of radius 10. The sweep is always
// anticlockwise, so a point just clockwise of the start gives nearly a full turn.
bool SketchArcFromCentre(SketchDoc& doc, const SketchPointMm& centre, const SketchPointMm& start,
                         const SketchPointMm& toward, SketchShapeMade& made, std::string& reason) {
  const double r = Distance(centre, start);
  if (!(r >= 0.01)) return Refuse(reason, "Arc too small. Draw a larger arc.");
  if (!(Distance(centre, toward) >= 0.01)) return Refuse(reason, "Third point is on the centre. Pick another point.");
  const int arc = doc.AddArc(centre, r, AngleOf(centre, start), AngleOf(centre, toward));
  made.entities = {arc};
  made.startEntity = arc;
  // The reported ends follow the first two picks: the centre, then the arc's start point.
  made.startAt = SketchAt::Centre;
  made.endEntity = arc;
  made.endAt = SketchAt::Start;
  made.areaMm2 = 0;
  made.lengthMm = ArcLength(doc, arc);
  made.note = "arc  radius " + Mm(r) + " mm, " + Mm(SweepOf(doc, arc)) + " degrees anticlockwise  length " +
              Mm(made.lengthMm) + " mm";
  return true;
}

bool SketchRectangle(SketchDoc& doc, const SketchPointMm& corner, const SketchPointMm& opposite, SketchShapeMade& made,
                     std::string& reason) {
  const double w = std::fabs(opposite.u - corner.u);
  const double h = std::fabs(opposite.v - corner.v);
  if (!(w >= 0.01 && h >= 0.01)) return Refuse(reason, "Rectangle too small. Draw a larger rectangle.");
  const SketchPointMm p1 = corner;
  // Mixing the coordinates keeps the first and third lines horizontal and the other two vertical,
  // whichever way the rectangle was dragged.
  const SketchPointMm p2{opposite.u, corner.v};
  const SketchPointMm p3 = opposite;
  const SketchPointMm p4{corner.u, opposite.v};
  const int l1 = doc.AddLine(p1, p2);
  const int l2 = doc.AddLine(p2, p3);
  const int l3 = doc.AddLine(p3, p4);
  const int l4 = doc.AddLine(p4, p1);
  made.entities = {l1, l2, l3, l4};
  // Four joins close the loop and four directions keep it square. Of the 16 line coordinates, 12
  // are bound, leaving position, width and height free.
  Coincident(doc, l1, SketchAt::End, l2, SketchAt::Start, made);
  Coincident(doc, l2, SketchAt::End, l3, SketchAt::Start, made);
  Coincident(doc, l3, SketchAt::End, l4, SketchAt::Start, made);
  Coincident(doc, l4, SketchAt::End, l1, SketchAt::Start, made);
  Whole(doc, "Horizontal", l1, made);
  Whole(doc, "Vertical", l2, made);
  Whole(doc, "Horizontal", l3, made);
  Whole(doc, "Vertical", l4, made);
  made.startEntity = l1;
  made.startAt = SketchAt::Start;
  // The second line ends on the opposite corner, the second point picked.
  made.endEntity = l2;
  made.endAt = SketchAt::End;
  made.startIsLineEnd = true;
  made.endIsLineEnd = true;
  made.areaMm2 = w * h;
  made.lengthMm = 2 * (w + h);
  made.note = "rectangle  " + Mm(w) + " x " + Mm(h) + " mm  4 lines, 8 ties";
  return true;
}

bool SketchSlot(SketchDoc& doc, const SketchPointMm& centre1, const SketchPointMm& centre2, double radiusMm,
                SketchShapeMade& made, std::string& reason) {
  const double r = radiusMm;
  const double length = Distance(centre1, centre2);
  if (!(r >= 0.01)) return Refuse(reason, "Slot radius too small. Enter a larger radius.");
  if (!(length >= 0.01)) return Refuse(reason, "Slot too short. Draw a longer slot.");
  const double t = AngleOf(centre1, centre2);
  const double tr = Radians(t);
  // Offset of length r to the left of the centre line. Centres (0,0) and (10,0) with radius 2 give
  // (0,2), so the first line runs from (0,2) to (10,2) and the other returns along v = -2.
  const SketchPointMm n{-r * std::sin(tr), r * std::cos(tr)};
  const int f = doc.AddLine({centre1.u + n.u, centre1.v + n.v}, {centre2.u + n.u, centre2.v + n.v});
  const int i = doc.AddArc(centre2, r, t - 90, t + 90);
  const int b = doc.AddLine({centre2.u - n.u, centre2.v - n.v}, {centre1.u - n.u, centre1.v - n.v});
  const int nArc = doc.AddArc(centre1, r, t + 90, t + 270);
  made.entities = {f, i, b, nArc};
  // The lines run round clockwise while arcs are stored anticlockwise, so End meets End and Start
  // meets Start. In the example the first line ends at (10,2), the 90 degree end of the second
  // centre's arc.
  TangentEnds(doc, f, SketchAt::End, i, SketchAt::End, made);
  TangentEnds(doc, i, SketchAt::Start, b, SketchAt::Start, made);
  TangentEnds(doc, b, SketchAt::End, nArc, SketchAt::End, made);
  TangentEnds(doc, nArc, SketchAt::Start, f, SketchAt::Start, made);
  // Tangency alone would let the two radii differ and the slot taper.
  WholePair(doc, "Equal", nArc, i, made);
  made.startEntity = nArc;
  made.startAt = SketchAt::Centre;
  made.endEntity = i;
  made.endAt = SketchAt::Centre;
  // A rectangle between the centres plus one full circle from the two half-round ends: 40 + 12.566
  // for length 10 and radius 2.
  made.areaMm2 = 2 * r * length + kPi * r * r;
  made.lengthMm = 2 * length + 2 * kPi * r;
  made.note = "slot  " + Mm(length) + " mm between centres, radius " + Mm(r) + " mm  2 lines and 2 arcs, 5 ties";
  return true;
}

bool SketchTangentArc(SketchDoc& doc, const SketchRef& start, const SketchPointMm& end, SketchShapeMade& made,
                      std::string& reason) {
  const SketchEntity* from = start.entity != 0 && start.entity != -1 ? doc.Find(start.entity) : nullptr;
  if (!from || from->kind == SketchEntityKind::Circle || (start.at != SketchAt::Start && start.at != SketchAt::End))
    return Refuse(reason, "Tangent arc needs a start. Start on the end of a line or arc.");
  SketchPointMm p;
  if (!doc.PointOf(start.entity, start.at, p))
    return Refuse(reason, "Start point not found. Start on the end of a line or arc.");
  const bool atEnd = start.at == SketchAt::End;
  // Direction leading out of the piece at the chosen end. An arc's End continues anticlockwise,
  // while its Start leaves the opposite way, hence the flipped signs.
  SketchPointMm t;
  if (from->kind == SketchEntityKind::Line) {
    const SketchPointMm& other = atEnd ? from->from : from->to;
    t = {p.u - other.u, p.v - other.v};
  } else if (atEnd) {
    const double a = Radians(from->toDeg);
    t = {-std::sin(a), std::cos(a)};
  } else {
    const double a = Radians(from->fromDeg);
    t = {std::sin(a), -std::cos(a)};
  }
  const double tLength = std::hypot(t.u, t.v);
  // Only a line can fail this, since the arc directions have unit length.
  if (!(tLength >= 1e-12)) return Refuse(reason, "Line has no length. Start on another line.");
  const SketchPointMm d{end.u - p.u, end.v - p.v};
  const double dLength = std::hypot(d.u, d.v);
  if (!(dLength >= 0.01)) return Refuse(reason, "Arc ends where it starts. Pick another end point.");
  const SketchPointMm normal{-t.v / tLength, t.u / tLength};
  // Signed distance of the end point to the left of the tangent; its sign decides which way the
  // arc turns.
  const double f = normal.u * d.u + normal.v * d.v;
  // The limit grows with the distance, so a long, almost straight pick is judged in proportion.
  if (!(std::fabs(f) >= 1e-9 * std::max(dLength, 1.0)))
    return Refuse(reason, "Arc would be straight. Move the end point off the line.");
  // The centre lies on the normal, equally far from both points, which solves to d squared over
  // 2f. From (0,0) heading along +u to (10,10), f is 10 and w is 200 / 20 = 10, so the centre is
  // (0,10).
  const double w = dLength * dLength / (2 * f);
  const SketchPointMm centre{p.u + w * normal.u, p.v + w * normal.v};
  const double r = std::fabs(w);
  const bool left = w > 0;
  const int startId = from->id;  // read before adding: the entity list may move
  const int arc = left ? doc.AddArc(centre, r, AngleOf(centre, p), AngleOf(centre, end))
                       : doc.AddArc(centre, r, AngleOf(centre, end), AngleOf(centre, p));
  TangentEnds(doc, startId, start.at, arc, left ? SketchAt::Start : SketchAt::End, made);
  made.entities = {arc};
  // No start is reported; the Tangent tie above already joins that end.
  made.startEntity = 0;
  made.startAt = SketchAt::Whole;
  made.endEntity = arc;
  made.endAt = left ? SketchAt::End : SketchAt::Start;
  made.startIsLineEnd = false;
  made.endIsLineEnd = false;
  made.lengthMm = ArcLength(doc, arc);
  made.note = "tangent arc  radius " + Mm(r) + " mm, " + Mm(SweepOf(doc, arc)) + " deg, turning " +
              (left ? "left" : "right") + " off #" + std::to_string(startId) + "  1 arc, 1 tie";
  return true;
}

// The pointer marks a corner, or with aroundCircle the middle of a flat. For a hexagon with the
// pointer 10 mm away, the sides are 10 mm in the first case and 11.547 mm in the second.
bool SketchPolygon(SketchDoc& doc, const SketchPointMm& centre, const SketchPointMm& pointer, int sides,
                   SketchShapeMade& made, std::string& reason, bool aroundCircle) {
  const int n = sides;
  if (n < 3) return Refuse(reason, "Polygon needs at least 3 sides.");
  const double d = Distance(centre, pointer);
  const double pointerAngle = std::atan2(pointer.v - centre.v, pointer.u - centre.u);
  double cornerRadius = d;
  double side = 2 * d * std::sin(kPi / n);
  double a0 = pointerAngle;
  if (aroundCircle) {
    cornerRadius = d / std::cos(kPi / n);
    side = 2 * cornerRadius * std::sin(kPi / n);
    // Half a step back puts the middle of the first side under the pointer.
    a0 = pointerAngle - kPi / n;
  }
  if (!(side >= 0.01)) return Refuse(reason, "Polygon too small. Draw a larger polygon.");

  std::vector<SketchPointMm> corners(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    const double a = a0 + 2 * kPi * k / n;
    corners[size_t(k)] = {centre.u + cornerRadius * std::cos(a), centre.v + cornerRadius * std::sin(a)};
  }
  std::vector<int> lines(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) lines[size_t(k)] = doc.AddLine(corners[size_t(k)], corners[size_t((k + 1) % n)]);
  const int circle = doc.AddCircle(centre, cornerRadius, true);
  made.entities.assign(lines.begin(), lines.end());
  made.entities.push_back(circle);
  // Counting from 1 lets the last pass wrap round and join the final line to the first.
  for (int k = 1; k <= n; ++k)
    Coincident(doc, lines[size_t(k - 1)], SketchAt::End, lines[size_t(k % n)], SketchAt::Start, made);
  for (int k = 0; k < n; ++k)
    AddTie(doc, "PointOnObject", {{lines[size_t(k)], SketchAt::Start}, {circle, SketchAt::Whole}}, made);
  // One fewer than the sides, because the last equality follows from the others. A hexagon gets 6
  // + 6 + 5 = 17 ties, which leaves centre, size and rotation free.
  for (int k = 0; k + 1 < n; ++k) WholePair(doc, "Equal", lines[size_t(k)], lines[size_t(k + 1)], made);
  made.startEntity = circle;
  made.startAt = SketchAt::Centre;
  made.endEntity = lines[0];
  made.endAt = SketchAt::Start;
  made.endIsLineEnd = true;
  made.extra = circle;
  made.areaMm2 = n * cornerRadius * cornerRadius * std::sin(2 * kPi / n) / 2;
  made.lengthMm = n * side;
  const std::string count = std::to_string(n);
  if (!aroundCircle) {
    made.note = count + "-sided polygon  radius " + Mm(cornerRadius) + " mm, side " + Mm(side) + " mm  " + count +
                " lines and a construction circle";
    return true;
  }
  const int inner = doc.AddCircle(centre, d, true);
  made.entities.push_back(inner);
  Coincident(doc, inner, SketchAt::Centre, circle, SketchAt::Centre, made);
  // One side is enough: equal sides with corners on the outer circle put every flat at the same
  // distance from the shared centre.
  WholePair(doc, "Tangent", lines[0], inner, made);
  made.extra = inner;
  // The pointer lies on a flat here, not on a corner, so the end reported above is withdrawn.
  made.endEntity = 0;
  made.endAt = SketchAt::Whole;
  made.endIsLineEnd = false;
  made.note = count + "-sided polygon around a circle  " + Mm(d) + " mm to the flats, " + Mm(cornerRadius) +
              " mm to the corners, side " + Mm(side) + " mm  " + count + " lines and two construction circles";
  return true;
}

// These strings are also what SketchToolNamed compares against, so changing one changes the text
// it accepts. Unlisted values read as "None".
const char* SketchToolName(SketchTool tool) {
  switch (tool) {
    case SketchTool::Select: return "Select";
    case SketchTool::Line: return "Line";
    case SketchTool::Circle: return "Circle";
    case SketchTool::Rectangle: return "Rectangle";
    case SketchTool::ArcThreePoints: return "Arc 3 Points";
    case SketchTool::ArcCentre: return "Arc Centre";
    case SketchTool::Polygon: return "Polygon";
    case SketchTool::Slot: return "Slot";
    case SketchTool::TangentArc: return "Tangent Arc";
    default: return "None";
  }
}

// Exact, case-sensitive match; tool is left untouched when nothing fits. The upper bound must
// cover the highest tool value, or that tool cannot be found by name.
bool SketchToolNamed(const std::string& text, SketchTool& tool) {
  for (int value = 0; value <= 9; ++value) {
    if (text == SketchToolName(SketchTool(value))) {
      tool = SketchTool(value);
      return true;
    }
  }
  return false;
}
