/*
 * Holds a flat drawing of lines, circles and arcs in millimetres on a plane or face, together with
 * the constraints that tie them, and works out what the pointer, the typed values and the picks
 * mean for it. A pointer ray becomes plane coordinates, SketchSnapAt moves them to a nearby
 * feature, and the snap or the typed numbers then become constraints on the entity drawn. Entities
 * and constraints refer to each other by entity number: numbers handed out start at 1, 0 stands
 * for no entity and -1 for the sketch origin. Constraints are just recorded here; solved positions
 * come in from outside through TakeSolvedGeometry, matched by number. The remaining functions read
 * the document without changing it, to join its lines into an outline and to place constraint
 * marks.
 */
#include "projectfiles/Sketch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <unordered_map>

namespace {

constexpr double kPi = 3.141592653589793;

double Radians(double degrees) {
  return degrees * kPi / 180.0;
}

double Degrees(double radians) {
  return radians * 180.0 / kPi;
}

double Length(double u, double v) {
  return std::sqrt(u * u + v * v);
}

double Distance(const SketchPointMm& a, const SketchPointMm& b) {
  return Length(a.u - b.u, a.v - b.v);
}

// An angle brought into [0, 360). The floating remainder gives the same turn as
// adding or taking away whole turns, and cannot loop for ever on a huge angle read
// from a file.
double Turn360(double degrees) {
  // The remainder keeps the sign of its input, so -90 stays -90 and becomes 270 on the next line.
  // A tiny negative such as -1e-20 plus 360 rounds to exactly 360, which the last test turns back
  // into 0 to keep the range half open.
  double a = std::fmod(degrees, 360.0);
  if (a < 0) a += 360.0;
  if (a >= 360.0) a -= 360.0;
  return a;
}

// Whether the direction of p about an arc's centre lies within the arc's sweep.
bool WithinSweep(const SketchEntity& arc, double angleDeg, double slack) {
  // The direction is measured anticlockwise from the arc's start and compared with the sweep,
  // which works across zero as well. For an arc from 350 to 20 the sweep is 30; a direction of 10
  // lies 20 past the start and is inside, one of 40 lies 50 past it and is outside.
  return Turn360(angleDeg - arc.fromDeg) <= SketchArcSweepDeg(arc) + slack;
}

// A constraint without a number. The order of refs carries meaning, such as which item is mirrored
// and which is the mirror, so it is kept as given.
SketchConstraint Tie(const char* kind, std::vector<SketchRef> refs) {
  SketchConstraint c;
  c.kind = kind;
  c.refs = std::move(refs);
  return c;
}

// A constraint with a number. hasValue is what lets SetConstraintValue change it later, and what
// makes SketchGlyphsOf pass it over.
SketchConstraint Valued(const char* kind, std::vector<SketchRef> refs, double value, bool degrees) {
  SketchConstraint c = Tie(kind, std::move(refs));
  c.hasValue = true;
  c.value = value;
  c.degrees = degrees;
  return c;
}

// A number in a pick sentence: six significant digits, as people read them.
std::string Figure(double value) {
  char buffer[64];
  // %g drops trailing zeros and turns to an exponent for large numbers: 12.50 reads 12.5, and
  // 1234567 reads 1.23457e+06.
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

std::string Id(int id) {
  return "#" + std::to_string(id);
}

// Arcs are counted as circles by the caller. Two lines and one circle give "2 lines and 1 circle";
// a count of zero is left out of the sentence.
std::string Picked(int lines, int circles) {
  auto counted = [](int n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
  };
  if (lines == 0) return counted(circles, "circle");
  if (circles == 0) return counted(lines, "line");
  return counted(lines, "line") + " and " + counted(circles, "circle");
}

// The next entity number. A sketch read from a file may already hold the largest
// number there is; the count then stays there rather than overflowing.
int32_t TakeId(int32_t& nextId) {
  const int32_t id = nextId;
  if (nextId < std::numeric_limits<int32_t>::max()) ++nextId;
  return id;
}

bool IsRound(const SketchEntity& e) {
  return e.kind == SketchEntityKind::Circle || e.kind == SketchEntityKind::Arc;
}

}  // namespace

// ---- Document ----

Vec3 SketchDoc::AxisU(SketchPlane plane) {
  // For each plane AxisU, AxisV and Normal form a right-handed set, U cross V giving the normal.
  // For YZ, (0, 0, -1) cross (0, 1, 0) is (1, 0, 0). Changing one of the three alone would mirror
  // the sketch or turn its facing side.
  switch (plane) {
    case SketchPlane::XZ: return {1, 0, 0};
    case SketchPlane::YZ: return {0, 0, -1};
    default: return {1, 0, 0};
  }
}

Vec3 SketchDoc::AxisV(SketchPlane plane) {
  switch (plane) {
    case SketchPlane::XZ: return {0, 0, 1};
    case SketchPlane::YZ: return {0, 1, 0};
    default: return {0, 1, 0};
  }
}

Vec3 SketchDoc::Normal(SketchPlane plane) {
  switch (plane) {
    case SketchPlane::XZ: return {0, -1, 0};
    case SketchPlane::YZ: return {1, 0, 0};
    default: return {0, 0, 1};
  }
}

std::string SketchDoc::PlaneName(SketchPlane plane) {
  switch (plane) {
    case SketchPlane::XZ: return "XZ";
    case SketchPlane::YZ: return "YZ";
    default: return "XY";
  }
}

// The reverse of PlaneName. The match is exact, so "xy" is refused, and plane keeps its former
// value when false is returned.
bool SketchDoc::PlaneNamed(const std::string& text, SketchPlane& plane) {
  if (text == "XY") {
    plane = SketchPlane::XY;
  } else if (text == "XZ") {
    plane = SketchPlane::XZ;
  } else if (text == "YZ") {
    plane = SketchPlane::YZ;
  } else {
    return false;
  }
  return true;
}

// Puts the sketch on a main plane through the part's zero point and forgets any face it lay on.
// The entities keep their u and v, so the same drawing then stands on the new plane.
void SketchDoc::SetPlane(SketchPlane to) {
  plane = to;
  frame.originMm = {0, 0, 0};
  frame.xDir = AxisU(to);
  frame.yDir = AxisV(to);
  frame.normal = Normal(to);
  onFace = false;
  faceToken.clear();
  partSketchName.clear();
}

// The plane field is left as it was, so onFace has to be looked at before plane is taken as the
// place of the sketch.
void SketchDoc::PlaceOnFace(const SketchFrame& onFrame, const std::string& token, const std::string& sketchName) {
  frame = onFrame;
  onFace = true;
  faceToken = token;
  partSketchName = sketchName;
}

// Empties the drawing but keeps its plane or face. Numbering starts over, so a number remembered
// from before the call may later name a different entity.
void SketchDoc::Clear() {
  entities.clear();
  constraints.clear();
  nextId = 1;
}

int SketchDoc::AddLine(const SketchPointMm& from, const SketchPointMm& to) {
  SketchEntity e;
  e.id = TakeId(nextId);
  e.kind = SketchEntityKind::Line;
  e.from = from;
  e.to = to;
  entities.push_back(e);
  return e.id;
}

// The centre goes into from, the same field that holds a line's start. Code that reads from must
// therefore look at the kind first.
int SketchDoc::AddCircle(const SketchPointMm& centre, double radius, bool construction) {
  SketchEntity e;
  e.id = TakeId(nextId);
  e.kind = SketchEntityKind::Circle;
  e.from = centre;
  e.radius = radius;
  e.construction = construction;
  entities.push_back(e);
  return e.id;
}

// The angles are stored as given, without being brought into one turn. They are read anticlockwise
// from fromDeg to toDeg, so swapping them gives the other part of the circle.
int SketchDoc::AddArc(const SketchPointMm& centre, double radius, double fromDeg, double toDeg) {
  SketchEntity e;
  e.id = TakeId(nextId);
  e.kind = SketchEntityKind::Arc;
  e.from = centre;
  e.radius = radius;
  e.fromDeg = fromDeg;
  e.toDeg = toDeg;
  entities.push_back(e);
  return e.id;
}

// The result is a position in the list, not a lasting number: removing an earlier constraint, or
// an entity that one refers to, shifts it.
int SketchDoc::AddConstraint(const SketchConstraint& constraint) {
  constraints.push_back(constraint);
  return int(constraints.size()) - 1;
}

// The pointer leads into the entities vector, so adding or removing entities can leave it
// dangling. If a number occurs twice, the first entity with it is found.
const SketchEntity* SketchDoc::Find(int id) const {
  for (const SketchEntity& e : entities)
    if (e.id == id) return &e;
  return nullptr;
}

// A line has a start and an end, a circle a centre, an arc all three. Other combinations, Whole
// among them, return false and leave out untouched. Arc ends are computed from the angles, since
// an arc stores no end points.
bool SketchDoc::PointOf(int id, SketchAt at, SketchPointMm& out) const {
  const SketchEntity* e = Find(id);
  if (!e) return false;
  switch (e->kind) {
    case SketchEntityKind::Line:
      if (at == SketchAt::Start) {
        out = e->from;
        return true;
      }
      if (at == SketchAt::End) {
        out = e->to;
        return true;
      }
      return false;
    case SketchEntityKind::Circle:
      if (at == SketchAt::Centre) {
        out = e->from;
        return true;
      }
      return false;
    case SketchEntityKind::Arc:
      if (at == SketchAt::Start || at == SketchAt::End) {
        out = SketchArcEnd(*e, at == SketchAt::End);
        return true;
      }
      if (at == SketchAt::Centre) {
        out = e->from;
        return true;
      }
      return false;
  }
  return false;
}

// Takes every constraint that names the entity along with it, in whichever of its refs, so that
// none is left pointing at a number that is gone. Removing a line held parallel to another drops
// that constraint for both, and removedConstraints reports how many went.
bool SketchDoc::RemoveEntity(int id, int& removedConstraints) {
  removedConstraints = 0;
  if (!Find(id)) return false;
  std::erase_if(entities, [id](const SketchEntity& e) { return e.id == id; });
  const size_t before = constraints.size();
  std::erase_if(constraints, [id](const SketchConstraint& c) {
    return std::any_of(c.refs.begin(), c.refs.end(), [id](const SketchRef& r) { return r.entity == id; });
  });
  removedConstraints = int(before - constraints.size());
  return true;
}

bool SketchDoc::RemoveConstraintAt(int index) {
  if (index < 0 || index >= int(constraints.size())) return false;
  constraints.erase(constraints.begin() + index);
  return true;
}

// False means a bad index or a constraint that carries no number; in both cases nothing is
// changed.
bool SketchDoc::SetConstraintValue(int index, double value) {
  if (index < 0 || index >= int(constraints.size())) return false;
  SketchConstraint& c = constraints[size_t(index)];
  if (c.hasValue) c.value = value;
  return c.hasValue;
}

// All three values are written whatever the kind, so the caller passes the current ones for those
// that should stay. An arc's angles are not touched.
bool SketchDoc::MoveEntity(int id, const SketchPointMm& from, const SketchPointMm& to, double radius) {
  for (SketchEntity& e : entities) {
    if (e.id != id) continue;
    e.from = from;
    e.to = to;
    e.radius = radius;
    return true;
  }
  return false;
}

// Entities are matched by number, so the solved list may be in another order. One without a match
// keeps its geometry and counts as missing; solved entries unknown to the document are ignored.
// Kind and construction flag stay the document's own.
int SketchDoc::TakeSolvedGeometry(const std::vector<SketchEntity>& solved, int& missing) {
  missing = 0;
  int taken = 0;
  for (SketchEntity& e : entities) {
    const auto found = std::find_if(solved.begin(), solved.end(), [&e](const SketchEntity& s) { return s.id == e.id; });
    if (found == solved.end()) {
      ++missing;
      continue;
    }
    e.from = found->from;
    e.to = found->to;
    e.radius = found->radius;
    e.fromDeg = found->fromDeg;
    e.toDeg = found->toDeg;
    ++taken;
  }
  return taken;
}

// Names are matched by position, so a list of another length is refused before any name is
// changed.
bool SketchDoc::TakeConstraintNames(const std::vector<std::string>& names) {
  if (names.size() != constraints.size()) return false;
  for (size_t i = 0; i < names.size(); ++i) constraints[i].name = names[i];
  return true;
}

void SketchDoc::Adopt(SketchPlane to, const std::vector<SketchEntity>& withEntities,
                      const std::vector<SketchConstraint>& withConstraints) {
  // The explicit temporaries select the moving overload; passing the references on would call this
  // one again without end. They also finish copying before the document is changed, so its own
  // lists may be passed in.
  Adopt(to, std::vector<SketchEntity>(withEntities), std::vector<SketchConstraint>(withConstraints));
}

// Replaces the whole drawing. SetPlane drops any face, so a sketch on a face needs PlaceOnFace
// after this call. Numbering goes on above the largest number taken in: entities 3 and 7 make 8
// the next, and an empty list makes it 1.
void SketchDoc::Adopt(SketchPlane to, std::vector<SketchEntity>&& withEntities,
                      std::vector<SketchConstraint>&& withConstraints) {
  SetPlane(to);
  entities = std::move(withEntities);
  constraints = std::move(withConstraints);
  int32_t largest = 0;
  for (const SketchEntity& e : entities) largest = std::max(largest, e.id);
  // An id at the top of the 32-bit range would overflow the next number.
  nextId = largest >= std::numeric_limits<int32_t>::max() ? largest : std::max(largest + 1, 1);
}

// The result lies above 0 and up to 360. From 350 to 10 the difference is -340 and the sweep 20;
// equal angles give a whole turn instead of an empty arc.
double SketchArcSweepDeg(const SketchEntity& arc) {
  double sweep = std::fmod(arc.toDeg - arc.fromDeg, 360.0);
  if (sweep <= 0) sweep += 360.0;
  return sweep;
}

SketchPointMm SketchArcEnd(const SketchEntity& arc, bool end) {
  const double a = Radians(end ? arc.toDeg : arc.fromDeg);
  return {arc.from.u + arc.radius * std::cos(a), arc.from.v + arc.radius * std::sin(a)};
}

int SketchToolTakes(SketchTool tool) {
  switch (tool) {
    case SketchTool::Line:
    case SketchTool::Circle:
    case SketchTool::Rectangle:
    case SketchTool::Polygon:
    case SketchTool::Slot:
    case SketchTool::TangentArc: return 2;
    case SketchTool::ArcThreePoints:
    case SketchTool::ArcCentre: return 3;
    default: return 0;
  }
}

// ---- Snapping ----

bool SketchDoc::RayMeetsPlane(const Vec3& origin, const Vec3& direction, SketchPointMm& out) const {
  // Solves normal . (origin + t * direction - originMm) = 0 for t. From (0, 0, 10) looking along
  // (0, 0, -1) at the XY plane, d is -1 and t is -10 / -1 = 10. A ray nearly parallel to the plane
  // is refused, as dividing by so small a d would throw the point far away.
  const float d = frame.normal.dot(direction);
  if (std::fabs(d) < 0.001f) return false;
  const float t = frame.normal.dot(frame.originMm - origin) / d;
  // A plane behind the ray's start, or through it, is no hit. Written as a negation so that a t
  // that is not a number is refused too.
  if (!(t > 0)) return false;
  const Vec3 q = origin + direction * t - frame.originMm;
  out = {double(q.dot(frame.xDir)), double(q.dot(frame.yDir))};
  return true;
}

// Rounds each coordinate to the nearest multiple of the step: 12.4 with a step of 5 is 2.48 steps,
// so 10. A step of zero, below zero or not a number leaves the point as it is, which also avoids
// the division by zero.
SketchPointMm SketchDoc::Snapped(const SketchPointMm& p, double stepMm) {
  if (!(stepMm > 0)) return p;
  return {std::round(p.u / stepMm) * stepMm, std::round(p.v / stepMm) * stepMm};
}

// The search starts with tol as the best distance and accepts equal ones, so a point exactly at
// tol counts and of several equally near the last looked at wins. Where two lines share an end,
// the later line is named. The outputs are not written when nothing is found.
bool SketchDoc::NearestPoint(const SketchPointMm& p, double tol, int& id, SketchAt& at, SketchPointMm& out) const {
  double best = tol;
  bool found = false;
  auto consider = [&](const SketchEntity& e, SketchAt which, const SketchPointMm& q) {
    const double d = Distance(p, q);
    if (d <= best) {
      best = d;
      found = true;
      id = e.id;
      at = which;
      out = q;
    }
  };
  for (const SketchEntity& e : entities) {
    switch (e.kind) {
      case SketchEntityKind::Line:
        consider(e, SketchAt::Start, e.from);
        consider(e, SketchAt::End, e.to);
        break;
      case SketchEntityKind::Arc:
        consider(e, SketchAt::Start, SketchArcEnd(e, false));
        consider(e, SketchAt::End, SketchArcEnd(e, true));
        consider(e, SketchAt::Centre, e.from);
        break;
      case SketchEntityKind::Circle: consider(e, SketchAt::Centre, e.from); break;
    }
  }
  return found;
}

// Works as NearestPoint does for ties and for a search that finds nothing, but looks at the
// middles of lines alone.
bool SketchDoc::NearestMidpoint(const SketchPointMm& p, double tol, int& id, SketchPointMm& out) const {
  double best = tol;
  bool found = false;
  for (const SketchEntity& e : entities) {
    if (e.kind != SketchEntityKind::Line) continue;
    const SketchPointMm mid{(e.from.u + e.to.u) / 2, (e.from.v + e.to.v) / 2};
    const double d = Distance(p, mid);
    if (d <= best) {
      best = d;
      found = true;
      id = e.id;
      out = mid;
    }
  }
  return found;
}

bool SketchDoc::NearestIntersection(const SketchPointMm& p, double tol, int& first, int& second,
                                    SketchPointMm& out) const {
  double best = tol;
  bool found = false;
  const size_t n = entities.size();
  // The crossing is found as a point of the first line of the pair, so a crossing
  // within tol of p needs that line to pass within tol of p: the pairs of the other
  // lines are passed over without being solved. The slack covers the rounding of the
  // crossing along its line; the pairs looked at keep their order, so the answer is
  // the one every pair would give.
  for (size_t i = 0; i < n; ++i) {
    const SketchEntity& a = entities[i];
    if (a.kind != SketchEntityKind::Line) continue;
    const double au = a.from.u, av = a.from.v;
    const double dau = a.to.u - au, dav = a.to.v - av;
    const double reach = tol + 1e-9 * (1 + std::fabs(au) + std::fabs(av) + std::fabs(dau) + std::fabs(dav));
    if (SketchDistanceToSegment(p, a.from, a.to) > reach) continue;
    for (size_t j = i + 1; j < n; ++j) {
      const SketchEntity& c = entities[j];
      if (c.kind != SketchEntityKind::Line) continue;
      const double dcu = c.to.u - c.from.u, dcv = c.to.v - c.from.v;
      // k is the cross product of the two directions; near zero the lines are parallel and have no
      // single crossing. For (0, 0)-(10, 0) and (4, -2)-(4, 2), k is 40, s is 16 / 40 = 0.4 and t
      // is 20 / 40 = 0.5, which puts the crossing at (4, 0).
      const double k = dcv * dau - dcu * dav;
      if (std::fabs(k) < 1e-12) continue;
      const double wu = c.from.u - au, wv = c.from.v - av;
      const double s = (dcv * wu - dcu * wv) / k;
      const double t = (dav * wu - dau * wv) / k;
      // s and t are fractions along the two lines. Both must lie within 0 and 1, so a crossing of
      // their extensions does not count.
      if (!(s >= 0 && s <= 1 && t >= 0 && t <= 1)) continue;
      const SketchPointMm crossing{au + s * dau, av + s * dav};
      const double d = Distance(p, crossing);
      if (d <= best) {
        best = d;
        found = true;
        // The smaller number comes first, whatever order the entities are stored in.
        first = std::min(a.id, c.id);
        second = std::max(a.id, c.id);
        out = crossing;
      }
    }
  }
  return found;
}

// Drops a perpendicular from the point the line being drawn starts at, and accepts its foot when
// the pointer p is within tol of it. The two points play different parts: from fixes where the
// foot is, p decides whether it is meant.
bool SketchDoc::PerpendicularFoot(const SketchPointMm& from, const SketchPointMm& p, double tol, int& id,
                                  SketchPointMm& out) const {
  double best = tol;
  bool found = false;
  for (const SketchEntity& e : entities) {
    if (e.kind != SketchEntityKind::Line) continue;
    const double du = e.to.u - e.from.u, dv = e.to.v - e.from.v;
    const double length2 = du * du + dv * dv;
    if (length2 < 1e-12) continue;
    const double t = ((from.u - e.from.u) * du + (from.v - e.from.v) * dv) / length2;
    if (!(t >= 0 && t <= 1)) continue;
    const SketchPointMm foot{e.from.u + t * du, e.from.v + t * dv};
    // A start that already lies on the line is its own foot, and snapping there would draw a line
    // of no length.
    if (Distance(foot, from) < 0.01) continue;
    const double d = Distance(p, foot);
    if (d <= best) {
      best = d;
      found = true;
      id = e.id;
      out = foot;
    }
  }
  return found;
}

// From outside a circle two tangents can be drawn. Centre, from and touching point form a right
// triangle, so the angle at the centre between the last two has the cosine r / D. With radius 5
// and from 10 away on the u axis it is 60 degrees, and the touching points are (2.5, 4.33) and
// (2.5, -4.33).
bool SketchDoc::TangentPoint(const SketchPointMm& from, const SketchPointMm& p, double tol, int& id,
                             SketchPointMm& out) const {
  double best = tol;
  bool found = false;
  for (const SketchEntity& e : entities) {
    if (!IsRound(e)) continue;
    const SketchPointMm& c = e.from;
    const double r = e.radius;
    const double D = Distance(from, c);
    // On or inside the circle there is no such pair of points. The test also keeps r / D below 1,
    // within what acos accepts.
    if (D <= r + 0.01) continue;
    const double b = std::atan2(from.v - c.v, from.u - c.u);
    const double h = std::acos(r / D);
    for (const double a : {b + h, b - h}) {
      if (e.kind == SketchEntityKind::Arc && !WithinSweep(e, Degrees(a), 1e-9)) continue;
      const SketchPointMm q{c.u + r * std::cos(a), c.v + r * std::sin(a)};
      const double d = Distance(p, q);
      if (d <= best) {
        best = d;
        found = true;
        id = e.id;
        out = q;
      }
    }
  }
  return found;
}

// Distance is taken to the outline and not to the area: the centre of a circle of radius 10 is 10
// away from it. In a direction outside an arc's sweep the nearer of its two ends counts.
bool SketchDoc::NearestEntity(const SketchPointMm& p, double tol, int& id) const {
  double best = tol;
  bool found = false;
  for (const SketchEntity& e : entities) {
    double d = 0;
    if (e.kind == SketchEntityKind::Line) {
      d = SketchDistanceToSegment(p, e.from, e.to);
    } else {
      const double toCentre = Distance(p, e.from);
      d = std::fabs(toCentre - e.radius);
      if (e.kind == SketchEntityKind::Arc &&
          !WithinSweep(e, Degrees(std::atan2(p.v - e.from.v, p.u - e.from.u)), 0)) {
        d = std::min(Distance(p, SketchArcEnd(e, false)), Distance(p, SketchArcEnd(e, true)));
      }
    }
    if (d <= best) {
      best = d;
      found = true;
      id = e.id;
    }
  }
  return found;
}

// t is where p falls along the segment, held between 0 and 1 so that beyond an end the distance is
// to that end. A segment of almost no length is treated as the point a, since the division would
// fail.
double SketchDistanceToSegment(const SketchPointMm& p, const SketchPointMm& a, const SketchPointMm& b) {
  const double du = b.u - a.u, dv = b.v - a.v;
  const double length2 = du * du + dv * dv;
  if (length2 < 1e-12) return Distance(p, a);
  const double t = std::clamp(((p.u - a.u) * du + (p.v - a.v) * dv) / length2, 0.0, 1.0);
  return Distance(p, {a.u + t * du, a.v + t * dv});
}

// Kinds are tried in a fixed order and the first hit is returned, not the nearest of all kinds.
// With tol 1, an endpoint 0.9 away wins over a midpoint 0.1 away. Moving a block therefore changes
// which snap wins where features crowd together. previous is the point drawn from, and without one
// the perpendicular, tangent and alignment snaps are left out.
SketchSnapHit SketchSnapAt(const SketchDoc& doc, const SketchPointMm& p, double tol, const SketchSnapWants& wants,
                           const SketchPointMm* previous) {
  SketchSnapHit hit;
  hit.point = p;
  auto found = [&hit](SketchSnapKind kind, int entity, SketchAt at, int other, const SketchPointMm& point) {
    hit.kind = kind;
    hit.entity = entity;
    hit.at = at;
    hit.other = other;
    hit.point = point;
    return hit;
  };

  // Entity -1 stands for the origin, which belongs to no drawn entity. SketchConstraintsOfSnap
  // passes that number on, and RefPoint reads it as (0, 0).
  if (wants.endpoints && Length(p.u, p.v) <= tol) return found(SketchSnapKind::Origin, -1, SketchAt::Whole, 0, {0, 0});

  if (wants.endpoints || wants.centres) {
    int id = 0;
    SketchAt at = SketchAt::Whole;
    SketchPointMm q;
    if (doc.NearestPoint(p, tol, id, at, q)) {
      // The nearest point decides: one of a kind not wanted blocks the others.
      if (at == SketchAt::Centre && wants.centres) return found(SketchSnapKind::Center, id, at, 0, q);
      if (at != SketchAt::Centre && wants.endpoints) return found(SketchSnapKind::Endpoint, id, at, 0, q);
    }
  }
  if (wants.midpoints) {
    int id = 0;
    SketchPointMm q;
    if (doc.NearestMidpoint(p, tol, id, q)) return found(SketchSnapKind::Midpoint, id, SketchAt::Whole, 0, q);
  }
  if (wants.intersections) {
    int first = 0, second = 0;
    SketchPointMm q;
    if (doc.NearestIntersection(p, tol, first, second, q))
      return found(SketchSnapKind::Intersection, first, SketchAt::Whole, second, q);
  }
  if (previous) {
    if (wants.perpendicular) {
      int id = 0;
      SketchPointMm q;
      if (doc.PerpendicularFoot(*previous, p, tol, id, q))
        return found(SketchSnapKind::Perpendicular, id, SketchAt::Whole, 0, q);
    }
    if (wants.tangent) {
      int id = 0;
      SketchPointMm q;
      if (doc.TangentPoint(*previous, p, tol, id, q)) return found(SketchSnapKind::Tangent, id, SketchAt::Whole, 0, q);
    }
    // Near the previous point both offsets are within tol, so without this test each short move
    // would count as aligned.
    if (wants.alignment && Distance(p, *previous) > tol) {
      const double du = p.u - previous->u;
      const double dv = p.v - previous->v;
      // The grid rounds just the coordinate that is still free; the other is taken from the
      // previous point exactly, even if that point lies off the grid. With tol 1, an offset of
      // (20, 0.4) snaps horizontal and one of (0.8, 0.9) vertical, as it leans more that way.
      const SketchPointMm free = wants.gridMm > 0 ? SketchDoc::Snapped(p, wants.gridMm) : p;
      if (std::fabs(dv) <= tol && std::fabs(dv) <= std::fabs(du))
        return found(SketchSnapKind::Horizontal, 0, SketchAt::Whole, 0, {free.u, previous->v});
      if (std::fabs(du) <= tol) return found(SketchSnapKind::Vertical, 0, SketchAt::Whole, 0, {previous->u, free.v});
    }
  }
  if (wants.onEdge) {
    double best = tol;
    bool near = false;
    int bestId = 0;
    SketchPointMm bestPoint;
    // The nearest spot on an outline is needed here, not merely the entity, so the walk of
    // NearestEntity is not enough. An arc is passed over where the pointer's direction is outside
    // its sweep, since its ends are matters for the endpoint snap.
    for (const SketchEntity& e : doc.entities) {
      SketchPointMm q;
      if (e.kind == SketchEntityKind::Line) {
        const double du = e.to.u - e.from.u, dv = e.to.v - e.from.v;
        const double length2 = du * du + dv * dv;
        if (length2 < 1e-18) continue;
        const double t = std::clamp(((p.u - e.from.u) * du + (p.v - e.from.v) * dv) / length2, 0.0, 1.0);
        q = {e.from.u + t * du, e.from.v + t * dv};
      } else {
        const double wu = p.u - e.from.u, wv = p.v - e.from.v;
        const double toCentre = Length(wu, wv);
        // At the very centre there is no direction in which to push the point out to the rim.
        if (toCentre < 1e-12) continue;
        if (e.kind == SketchEntityKind::Arc && !WithinSweep(e, Degrees(std::atan2(wv, wu)), 0)) continue;
        q = {e.from.u + e.radius * wu / toCentre, e.from.v + e.radius * wv / toCentre};
      }
      const double d = Distance(p, q);
      if (d <= best) {
        best = d;
        near = true;
        bestId = e.id;
        bestPoint = q;
      }
    }
    if (near) return found(SketchSnapKind::OnEdge, bestId, SketchAt::Whole, 0, bestPoint);
  }
  // The grid has no tolerance and takes whatever is left, so it has to come last. With the grid
  // off the hit carries the pointer's own place.
  if (wants.gridMm > 0)
    return found(SketchSnapKind::Grid, 0, SketchAt::Whole, 0, SketchDoc::Snapped(p, wants.gridMm));
  return hit;
}

const char* SketchSnapName(SketchSnapKind kind) {
  switch (kind) {
    case SketchSnapKind::Origin: return "Origin";
    case SketchSnapKind::Endpoint: return "Endpoint";
    case SketchSnapKind::Midpoint: return "Midpoint";
    case SketchSnapKind::Center: return "Center";
    case SketchSnapKind::Perpendicular: return "Perpendicular";
    case SketchSnapKind::Intersection: return "Intersection";
    case SketchSnapKind::Grid: return "Grid";
    case SketchSnapKind::Tangent: return "Tangent";
    case SketchSnapKind::OnEdge: return "On Edge";
    case SketchSnapKind::Horizontal: return "Horizontal";
    case SketchSnapKind::Vertical: return "Vertical";
    default: return "";
  }
}

// The names of the values that can be typed for a tool. An empty second means the tool takes one
// value, and false means it takes none; both strings are cleared in each case.
bool SketchTypedNames(SketchTool tool, std::string& first, std::string& second) {
  first.clear();
  second.clear();
  switch (tool) {
    case SketchTool::Line:
      first = "Length";
      second = "Angle";
      return true;
    case SketchTool::Circle: first = "Diameter"; return true;
    case SketchTool::Rectangle:
      first = "Width";
      second = "Height";
      return true;
    case SketchTool::Polygon:
      first = "Radius";
      second = "Angle";
      return true;
    case SketchTool::TangentArc: first = "Radius"; return true;
    default: return false;
  }
}

// Reads back from the pointer what SketchTypedPlace would need to put it there. From (0, 0) to (3,
// 4) a line shows 5 and about 53.13 degrees, a circle a diameter of 10, and a rectangle 3 by 4.
void SketchTypedLive(SketchTool tool, const SketchPointMm& from, const SketchPointMm& to, double& first,
                     double& second) {
  first = 0;
  second = 0;
  const double du = to.u - from.u, dv = to.v - from.v;
  if (tool == SketchTool::Rectangle) {
    first = std::fabs(du);
    second = std::fabs(dv);
    return;
  }
  const double length = Length(du, dv);
  first = tool == SketchTool::Circle ? 2 * length : length;
  second = length > 1e-12 ? Degrees(std::atan2(dv, du)) : 0;
}

// Puts the second point where the typed values say and leaves to the pointer whatever was not
// typed. A line with just an angle typed keeps the pointer's distance, and one with just a length
// keeps its direction.
SketchPointMm SketchTypedPlace(SketchTool tool, const SketchPointMm& from, const SketchPointMm& pointer,
                               const SketchTyped& typed) {
  const double du = pointer.u - from.u, dv = pointer.v - from.v;
  if (tool == SketchTool::TangentArc) return pointer;
  if (tool == SketchTool::Rectangle) {
    const double w = typed.hasFirst ? std::fabs(typed.first) : std::fabs(du);
    const double h = typed.hasSecond ? std::fabs(typed.second) : std::fabs(dv);
    // The typed size has no side of its own; the pointer chooses it. From (0, 0) with the pointer
    // at (-3, 2) and a width of 10 the corner is (-10, 2).
    return {from.u + (du < 0 ? -w : w), from.v + (dv < 0 ? -h : h)};
  }
  double r = Length(du, dv);
  double a = r > 1e-12 ? std::atan2(dv, du) : 0;
  if (typed.hasSecond && tool != SketchTool::Circle) {
    a = Radians(typed.second);
    if (typed.hasFirst) r = typed.first;
  } else if (typed.hasFirst) {
    // A circle's typed value is its diameter, so the rim point lies at half of it. For the other
    // tools a negative length keeps its sign here and puts the point on the opposite side.
    r = tool == SketchTool::Circle ? std::fabs(typed.first) / 2 : typed.first;
  }
  return {from.u + r * std::cos(a), from.v + r * std::sin(a)};
}

// ---- Constraints from snaps and typed values ----

void SketchConstraintsOfSnap(const SketchSnapHit& hit, int entity, SketchAt at, bool isLine,
                             std::vector<SketchConstraint>& out) {
  // Without an entity there is nothing to tie. The list is added to and not emptied, so the snaps
  // of both ends of a line can be gathered in one list.
  if (entity == 0) return;
  const SketchRef point{entity, at};
  const SketchRef whole{entity, SketchAt::Whole};
  const SketchRef onWhole{hit.entity, SketchAt::Whole};
  switch (hit.kind) {
    case SketchSnapKind::Origin:
    case SketchSnapKind::Endpoint:
    case SketchSnapKind::Center: out.push_back(Tie("Coincident", {point, {hit.entity, hit.at}})); break;
    case SketchSnapKind::Midpoint:
      // Two ends mirrored about a point make that point the middle of the line.
      out.push_back(Tie("Symmetric", {{hit.entity, SketchAt::Start}, {hit.entity, SketchAt::End}, point}));
      break;
    case SketchSnapKind::Perpendicular:
      // The first constraint holds just the direction and the second puts the end on the other
      // line; both are needed to keep the foot. An entity that is no line has no direction to hold
      // and gets the second alone.
      if (isLine) out.push_back(Tie("Perpendicular", {whole, onWhole}));
      out.push_back(Tie("PointOnObject", {point, onWhole}));
      break;
    case SketchSnapKind::Intersection:
      out.push_back(Tie("PointOnObject", {point, onWhole}));
      out.push_back(Tie("PointOnObject", {point, {hit.other, SketchAt::Whole}}));
      break;
    // For a line, the ref to its end ties tangency to that very point, so no separate constraint
    // is needed to keep the end on the curve.
    case SketchSnapKind::Tangent: out.push_back(Tie(isLine ? "Tangent" : "PointOnObject", {point, onWhole})); break;
    case SketchSnapKind::OnEdge: out.push_back(Tie("PointOnObject", {point, onWhole})); break;
    case SketchSnapKind::Horizontal:
      if (isLine) out.push_back(Tie("Horizontal", {whole}));
      break;
    case SketchSnapKind::Vertical:
      if (isLine) out.push_back(Tie("Vertical", {whole}));
      break;
    default: break;
  }
}

// made holds the numbers of the entities drawn, in drawing order, and extra one more entity or 0.
// Values that were not typed give no constraint. Unlike SketchConstraintsOfSnap this empties out
// first.
void SketchTypedConstraints(SketchTool tool, const SketchDoc& doc, const std::vector<int>& made, int extra,
                            const SketchTyped& typed, std::vector<SketchConstraint>& out) {
  out.clear();
  if (made.empty()) return;
  const SketchRef m0{made[0], SketchAt::Whole};
  switch (tool) {
    case SketchTool::Line:
      if (typed.hasFirst) out.push_back(Valued("Distance", {m0}, std::fabs(typed.first), false));
      if (typed.hasSecond) {
        // The angle is brought into one turn just to recognise the axis directions: -90 becomes
        // 270 and gives Vertical, 180 gives Horizontal. These carry no number. Other angles keep
        // the number as it was typed. 360 is tested as well, for an angle a hair below a full
        // turn.
        double b = std::fmod(typed.second, 360.0);
        if (b < 0) b += 360.0;
        auto near = [b](double to) { return std::fabs(b - to) <= 1e-9; };
        if (near(0) || near(180) || near(360)) {
          out.push_back(Tie("Horizontal", {m0}));
        } else if (near(90) || near(270)) {
          out.push_back(Tie("Vertical", {m0}));
        } else {
          out.push_back(Valued("Angle", {m0}, typed.second, true));
        }
      }
      break;
    case SketchTool::Circle:
      if (typed.hasFirst) out.push_back(Valued("Diameter", {m0}, std::fabs(typed.first), false));
      break;
    case SketchTool::Rectangle: {
      // The first line made takes the width and the second the height. Going through
      // SketchConstraintsFromPicks puts each line's ends in the right order whichever way the
      // rectangle was dragged. Each call empties made1, so its result is copied out before the
      // next one.
      std::vector<SketchConstraint> made1;
      std::string said;
      if (typed.hasFirst &&
          SketchConstraintsFromPicks(doc, {made[0]}, "DistanceX", std::fabs(typed.first), made1, said))
        out.insert(out.end(), made1.begin(), made1.end());
      if (typed.hasSecond && made.size() >= 2 &&
          SketchConstraintsFromPicks(doc, {made[1]}, "DistanceY", std::fabs(typed.second), made1, said))
        out.insert(out.end(), made1.begin(), made1.end());
      break;
    }
    case SketchTool::Polygon:
      if (typed.hasFirst && extra != 0)
        out.push_back(Valued("Radius", {{extra, SketchAt::Whole}}, std::fabs(typed.first), false));
      break;
    case SketchTool::TangentArc:
      if (typed.hasFirst) out.push_back(Valued("Radius", {m0}, std::fabs(typed.first), false));
      break;
    default: break;
  }
}

// ---- Constraint commands on picks ----

const std::vector<std::string>& SketchPickedKinds() {
  // SketchConstraintsFromPicks refuses a command missing from this list before it looks at the
  // picks, so a new command needs both an entry here and a branch there.
  static const std::vector<std::string> kinds{"Parallel", "Perpendicular", "Tangent",   "Equal",
                                              "Symmetric", "PointOnObject", "Block",     "Diameter",
                                              "DistanceX", "DistanceY",     "Angle"};
  return kinds;
}

// Anticlockwise from the first line to the second, from 0 up to but not including 360. Each line
// counts in the direction it was drawn, so drawing one the other way adds half a turn. Directions
// of 10 and 350 give 340, and 20 when swapped.
double SketchAngleFromTo(const SketchEntity& from, const SketchEntity& to) {
  const double a = Degrees(std::atan2(from.to.v - from.from.v, from.to.u - from.from.u));
  const double b = Degrees(std::atan2(to.to.v - to.from.v, to.to.u - to.from.u));
  return Turn360(b - a);
}

// On success out holds the new constraints and said tells what they do; on refusal out is empty
// and said gives the reason. The document is not changed, so the caller adds the result. The order
// of the picks matters for some commands, and value is taken as it comes.
bool SketchConstraintsFromPicks(const SketchDoc& doc, const std::vector<int>& picks, const std::string& command,
                                double value, std::vector<SketchConstraint>& out, std::string& said,
                                const std::function<std::string(double mm)>& lengthSaid) {
  out.clear();
  const auto length = [&lengthSaid](double mm) { return lengthSaid ? lengthSaid(mm) : Figure(mm) + " mm"; };
  std::vector<const SketchEntity*> found;
  int lines = 0;
  int circles = 0;
  for (const int pick : picks) {
    const SketchEntity* e = doc.Find(pick);
    // A pick that no longer exists is dropped before counting, so one good pick and one stale one
    // are treated as a single pick.
    if (!e) continue;
    found.push_back(e);
    if (e->kind == SketchEntityKind::Line) ++lines;
    if (IsRound(*e)) ++circles;
  }
  const std::vector<std::string>& kinds = SketchPickedKinds();
  if (std::find(kinds.begin(), kinds.end(), command) == kinds.end()) {
    said = command + " is not available.";
    return false;
  }
  if (found.empty()) {
    said = "Nothing selected. Select the geometry first.";
    return false;
  }
  const size_t n = found.size();
  auto isLine = [](const SketchEntity* e) { return e->kind == SketchEntityKind::Line; };
  auto whole = [](const SketchEntity* e) { return SketchRef{e->id, SketchAt::Whole}; };
  const char* kind = command.c_str();
  auto refuse = [&said](const char* sentence) {
    said = sentence;
    return false;
  };
  // Adds the constraint, sets the sentence and returns true, so a branch ends in one statement
  // just as it does with refuse.
  auto made = [&out, &said](SketchConstraint c, std::string sentence) {
    out.push_back(std::move(c));
    said = std::move(sentence);
    return true;
  };

  if (command == "Parallel" || command == "Perpendicular") {
    if (n != 2 || lines != 2) return refuse("Select two lines.");
    const char* how = command == "Parallel" ? "parallel to" : "square to";
    return made(Tie(kind, {whole(found[0]), whole(found[1])}),
                "holds line " + Id(found[0]->id) + " " + how + " line " + Id(found[1]->id));
  }
  if (command == "Tangent") {
    if (n != 2 || circles < 1) return refuse("Select two items, one of them a circle.");
    return made(Tie(kind, {whole(found[0]), whole(found[1])}),
                "holds " + Id(found[0]->id) + " touching " + Id(found[1]->id) + " without crossing it");
  }
  if (command == "Equal") {
    if (n != 2 || !(lines == 2 || circles == 2)) return refuse("Select two lines or two circles.");
    return made(Tie(kind, {whole(found[0]), whole(found[1])}),
                "gives " + Id(found[1]->id) + (lines == 2 ? " the length of " : " the radius of ") + Id(found[0]->id));
  }
  if (command == "Symmetric") {
    // The first line picked is the one mirrored, the second is the mirror.
    if (n == 2 && lines == 2) {
      return made(Tie(kind, {{found[0]->id, SketchAt::Start}, {found[0]->id, SketchAt::End}, whole(found[1])}),
                  "mirrors the two ends of line " + Id(found[0]->id) + " about line " + Id(found[1]->id));
    }
    if (n == 3 && lines == 1 && circles == 2) {
      // The line may have been picked in any place among the three; the two circles keep their
      // order.
      std::vector<const SketchEntity*> round;
      const SketchEntity* line = nullptr;
      for (const SketchEntity* e : found) {
        if (isLine(e)) {
          line = e;
        } else {
          round.push_back(e);
        }
      }
      return made(Tie(kind, {{round[0]->id, SketchAt::Centre}, {round[1]->id, SketchAt::Centre}, whole(line)}),
                  "mirrors the centres of " + Id(round[0]->id) + " and " + Id(round[1]->id) + " about line " +
                      Id(line->id));
    }
    return refuse("Select two lines, or two circles and a line.");
  }
  if (command == "PointOnObject") {
    if (n != 2 || !IsRound(*found[0])) return refuse("Select a circle first, then the item for its centre.");
    return made(Tie(kind, {{found[0]->id, SketchAt::Centre}, whole(found[1])}),
                "puts the centre of " + Id(found[0]->id) + " on " + Id(found[1]->id));
  }
  if (command == "Block") {
    // Each item gets a constraint of its own, so one can be removed later without freeing the
    // others.
    for (const SketchEntity* e : found) out.push_back(Tie(kind, {whole(e)}));
    said = "fixes " + Picked(lines, circles) + " where " + (n == 1 ? "it is" : "they are");
    return true;
  }
  if (command == "Diameter") {
    if (n != 1 || circles != 1) return refuse("Select one circle.");
    return made(Valued(kind, {whole(found[0])}, value, false),
                "gives circle " + Id(found[0]->id) + " a diameter of " + length(value));
  }
  if (command == "DistanceX" || command == "DistanceY") {
    if (n != 1 || lines != 1) return refuse("Select one line.");
    const SketchEntity& e = *found[0];
    const bool across = command == "DistanceX";
    // The end with the smaller coordinate is named first, so a positive value fits the line as it
    // lies. A line drawn from u = 10 to u = 2 lists its end before its start for DistanceX.
    const bool startFirst = across ? e.from.u <= e.to.u : e.from.v <= e.to.v;
    const SketchRef start{e.id, SketchAt::Start};
    const SketchRef end{e.id, SketchAt::End};
    return made(Valued(kind, startFirst ? std::vector<SketchRef>{start, end} : std::vector<SketchRef>{end, start},
                       value, false),
                "holds line " + Id(e.id) + " " + length(value) + (across ? " across" : " up") +
                    ", whichever way it was drawn");
  }
  if (command == "Angle") {
    if (n == 2 && lines == 2) {
      const SketchEntity* f = found[0];
      const SketchEntity* s = found[1];
      // Takes the two lines in the order that gives the smaller turn: 340 degrees from the first
      // to the second becomes 20 from the second to the first. The sentence is built after the
      // swap, so it names them in the order the constraint uses.
      if (SketchAngleFromTo(*f, *s) > 180) std::swap(f, s);
      return made(Valued(kind, {whole(f), whole(s)}, value, true),
                  "sets " + Figure(value) + " degrees from line " + Id(f->id) + " to line " + Id(s->id) +
                      ", anticlockwise");
    }
    if (n == 1 && lines == 1) {
      return made(Valued(kind, {whole(found[0])}, value, true),
                  "turns line " + Id(found[0]->id) + " to " + Figure(value) +
                      " degrees from the sketch's x axis, measured from where it starts");
    }
    return refuse("Select one line, or two lines.");
  }
  said = command + " is not available.";
  return false;
}

// ---- Profile chain ----

namespace {

// Corners of the chain, found by a hashed grid. The grid only narrows the search: of
// the corners within 0.01 mm the first made still wins, as a walk over every corner
// in order would give.
class Corners {
 public:
  static constexpr double kWeld = 0.01;
  // Twice the weld distance, so that two ends within it never lie two cells apart
  // whatever the rounding of the division.
  static constexpr double kCell = 0.02;

  // ends is the most corners there can be, one for each line end, so none of the containers has to
  // grow during the welding.
  explicit Corners(size_t ends) {
    points.reserve(ends);
    next_.reserve(ends);
    heads_.reserve(ends);
  }

  // Returns the corner p belongs to, making one if none is near. A corner stays where its first
  // point was and is not averaged, so joins do not creep: of points at 0, 0.008 and 0.016 the
  // second joins the first, and the third makes a new corner.
  int Weld(const SketchPointMm& p) {
    const int64_t cu = Cell(p.u);
    const int64_t cv = Cell(p.v);
    int chosen = -1;
    // Points within the weld distance can fall on two sides of a cell border, as 0.0199 and 0.0201
    // do, so the eight cells around are searched too.
    for (int64_t i = -1; i <= 1; ++i)
      for (int64_t j = -1; j <= 1; ++j) {
        const auto it = heads_.find(Key(cu + i, cv + j));
        if (it == heads_.end()) continue;
        // A list runs from the newest corner to the oldest and the cells come in no useful order,
        // so the lowest number is kept instead of stopping at the first match.
        for (int corner = it->second; corner >= 0; corner = next_[size_t(corner)])
          if ((chosen < 0 || corner < chosen) && Distance(points[size_t(corner)], p) <= kWeld) chosen = corner;
      }
    if (chosen >= 0) return chosen;
    const int made = int(points.size());
    points.push_back(p);
    // Different cells may share a key; they then share a list, which only widens the search.
    const auto [head, added] = heads_.try_emplace(Key(cu, cv), made);
    // The new corner goes to the front of its cell's list. The old front has to be read before it
    // is replaced on the next line. For a fresh cell the front is already the new corner, so -1 is
    // stored to keep it from pointing at itself.
    next_.push_back(added ? -1 : head->second);
    head->second = made;
    return made;
  }

  std::vector<SketchPointMm> points;

 private:
  // Coordinates too large (or not numbers) share the outermost cells; the distance
  // test still decides.
  static int64_t Cell(double x) {
    const double c = std::floor(x / kCell);
    // Turning a double outside the range of int64_t into one is undefined, so the value is held
    // back first. The negated test also catches a value that is not a number. The limits leave
    // room for the neighbours one cell further on.
    if (!(c > -1e15)) return -1000000000000000LL;
    if (c > 1e15) return 1000000000000000LL;
    return int64_t(c);
  }
  static uint64_t Key(int64_t a, int64_t b) {
    // Unsigned arithmetic wraps round without being undefined, which negative cell numbers rely
    // on.
    uint64_t k = uint64_t(a) * 0x9E3779B97F4A7C15ULL ^ (uint64_t(b) + 0x632BE59BD9B4E019ULL);
    k ^= k >> 31;
    return k;
  }
  struct Pass {
    // Key has already mixed the bits, so the map uses it as the hash without mixing again.
    size_t operator()(uint64_t k) const { return size_t(k); }
  };
  std::unordered_map<uint64_t, int, Pass> heads_;  // a cell's newest corner
  std::vector<int> next_;                          // the corner made before it in the same cell
};

}  // namespace

// Joins the lines into one outline by walking from corner to corner; circles and arcs are counted
// but take no part. Four lines forming a square have 8 ends on 4 corners, and give a closed
// outline of 4 points, the first not repeated at the end.
SketchChain SketchChainOf(const SketchDoc& doc) {
  SketchChain chain;
  std::vector<const SketchEntity*> lines;
  for (const SketchEntity& e : doc.entities) {
    if (e.kind == SketchEntityKind::Line) lines.push_back(&e);
    if (e.kind == SketchEntityKind::Circle) ++chain.circles;
    if (e.kind == SketchEntityKind::Arc) ++chain.arcs;
  }
  chain.lines = int(lines.size());
  if (lines.empty()) return chain;

  // cornerOf[2 i] is the corner of line i's start, cornerOf[2 i + 1] of its end.
  Corners corners(lines.size() * 2);
  std::vector<int> cornerOf(lines.size() * 2);
  for (size_t i = 0; i < lines.size(); ++i) {
    cornerOf[2 * i] = corners.Weld(lines[i]->from);
    cornerOf[2 * i + 1] = corners.Weld(lines[i]->to);
  }
  const size_t count = corners.points.size();
  // The ends at each corner, in end order: ends[first[c] .. first[c + 1]).
  std::vector<int> first(count + 1, 0);
  // Each count is stored one place further on, so that the running sum turns counts into starting
  // places. Ends at corners 0, 1, 1, 2 give 0, 1, 2, 1 and then 0, 1, 3, 4: corner 1 owns the
  // places 1 and 2.
  for (const int c : cornerOf) ++first[size_t(c) + 1];
  for (size_t c = 0; c < count; ++c) first[c + 1] += first[c];
  std::vector<int> ends(cornerOf.size());
  {
    // A copy is moved forward while filling, because first is still needed unchanged for the
    // degrees and the walk.
    std::vector<int> fill(first.begin(), first.end() - 1);
    for (size_t end = 0; end < cornerOf.size(); ++end) ends[size_t(fill[size_t(cornerOf[end])]++)] = int(end);
  }
  int start = -1;
  for (size_t c = 0; c < count; ++c) {
    const int degree = first[c + 1] - first[c];
    if (degree == 1) {
      ++chain.looseEnds;
      // An open chain has to be walked from one of its loose ends to be reached whole. Without a
      // loose end the walk starts at corner 0, the start of the first line.
      if (start < 0) start = int(c);
    }
    if (degree > 2) ++chain.forks;
  }
  if (start < 0) start = 0;

  std::vector<bool> used(lines.size(), false);
  // Lines once used stay used, so each corner's ends are passed over once.
  std::vector<int> cursor(first.begin(), first.end() - 1);
  chain.outline.push_back(corners.points[size_t(start)]);
  int current = start;
  for (;;) {
    int& at = cursor[size_t(current)];
    const int last = first[size_t(current) + 1];
    while (at < last && used[size_t(ends[size_t(at)]) / 2]) ++at;
    // No unused line leaves this corner, so the chain ends here and stays open.
    if (at == last) break;
    const int end = ends[size_t(at)];
    const size_t line = size_t(end) / 2;
    // The two ends of line i are numbered 2i and 2i + 1, so flipping the lowest bit gives the
    // opposite end of the same line.
    const int other = cornerOf[size_t(end ^ 1)];
    used[line] = true;
    ++chain.reached;
    if (other == start) {
      // Coming back to the start is not enough: two separate squares stop after 4 of 8 lines, and
      // the outline is then not closed. A loose end or a fork anywhere among the lines rules it
      // out as well.
      chain.closed = chain.reached == chain.lines && chain.looseEnds == 0 && chain.forks == 0;
      break;
    }
    chain.outline.push_back(corners.points[size_t(other)]);
    current = other;
  }
  return chain;
}

// ---- Constraint glyphs ----

namespace {

// The origin has a place whatever its at says. Any other ref to a whole entity names no single
// point and gives false, as does an entity that is not found.
bool RefPoint(const SketchDoc& doc, const SketchRef& ref, SketchPointMm& out) {
  if (ref.entity == -1) {
    out = {0, 0};
    return true;
  }
  if (ref.at == SketchAt::Whole) return false;
  return doc.PointOf(ref.entity, ref.at, out);
}

// A spot on the outline for a mark: the middle of a line, the top of a circle, or halfway along an
// arc's sweep. Adding half the sweep to the start works across zero, where averaging the angles
// would not: 350 to 10 gives 360, not 180.
SketchPointMm BesideEntity(const SketchEntity& e) {
  switch (e.kind) {
    case SketchEntityKind::Line: return {(e.from.u + e.to.u) / 2, (e.from.v + e.to.v) / 2};
    case SketchEntityKind::Arc: {
      const double a = Radians(e.fromDeg + SketchArcSweepDeg(e) / 2);
      return {e.from.u + e.radius * std::cos(a), e.from.v + e.radius * std::sin(a)};
    }
    case SketchEntityKind::Circle: break;
  }
  return {e.from.u, e.from.v + e.radius};
}

// Where a tangent between two entities is drawn; false when it has no one place.
bool TangentAt(const SketchEntity& a, const SketchEntity& b, SketchPointMm& out) {
  if (IsRound(a) && IsRound(b)) {
    const double du = b.from.u - a.from.u, dv = b.from.v - a.from.v;
    const double d = Length(du, dv);
    if (d < 1e-12) return false;
    // From the first centre towards the second, one radius out. For a circle of radius 5 at (0, 0)
    // and one of radius 3 at (8, 0) this is (5, 0), where they touch. Circles with one centre have
    // no such direction and were turned away above.
    out = {a.from.u + a.radius * du / d, a.from.v + a.radius * dv / d};
    return true;
  }
  if (IsRound(a) == IsRound(b)) return false;
  const SketchEntity& line = IsRound(a) ? b : a;
  const SketchEntity& round = IsRound(a) ? a : b;
  const double du = line.to.u - line.from.u, dv = line.to.v - line.from.v;
  const double length2 = du * du + dv * dv;
  if (length2 < 1e-12) return false;
  // The foot of the round one's centre on the line. t is not held between 0 and 1, so the mark may
  // lie beyond the line's ends.
  const double t = ((round.from.u - line.from.u) * du + (round.from.v - line.from.v) * dv) / length2;
  out = {line.from.u + t * du, line.from.v + t * dv};
  return true;
}

}  // namespace

// Makes the marks for constraints without a number. Those about a point get one mark at that
// point; the rest get one beside each entity they name, so a Parallel between two lines gives two
// marks with the same constraint index. Refs whose entity is missing give no mark.
std::vector<SketchGlyph> SketchGlyphsOf(const SketchDoc& doc) {
  std::vector<SketchGlyph> glyphs;
  std::unordered_map<int, int> glyphsOn;
  for (size_t index = 0; index < doc.constraints.size(); ++index) {
    const SketchConstraint& c = doc.constraints[index];
    if (c.hasValue || c.refs.empty()) continue;
    const bool pointRef =
        std::any_of(c.refs.begin(), c.refs.end(), [](const SketchRef& r) { return r.at != SketchAt::Whole; });
    auto onPoint = [&](const SketchPointMm& p) {
      SketchGlyph g;
      g.constraint = int(index);
      g.kind = c.kind;
      g.point = p;
      g.onPoint = true;
      glyphs.push_back(g);
    };

    if (c.kind == "Coincident" || c.kind == "PointOnObject" || (c.kind == "Tangent" && pointRef)) {
      // When the first ref is the origin the other one is used, so the mark follows the drawn
      // point even while the two are still apart.
      const SketchRef& ref = c.refs[0].entity == -1 && c.refs.size() > 1 ? c.refs[1] : c.refs[0];
      SketchPointMm p;
      if (RefPoint(doc, ref, p)) onPoint(p);
      continue;
    }
    if (c.kind == "Symmetric" && c.refs.size() == 3) {
      SketchPointMm p;
      // Mirrored about a point, the mark sits on that point. Mirrored about a line, it sits
      // halfway between the two mirrored points, which lies on the line once the constraint holds.
      if (c.refs[2].at != SketchAt::Whole) {
        if (RefPoint(doc, c.refs[2], p)) onPoint(p);
      } else {
        SketchPointMm a, b;
        if (RefPoint(doc, c.refs[0], a) && RefPoint(doc, c.refs[1], b)) onPoint({(a.u + b.u) / 2, (a.v + b.v) / 2});
      }
      continue;
    }
    if (c.kind == "Tangent" && c.refs.size() == 2) {
      const SketchEntity* a = c.refs[0].entity > 0 ? doc.Find(c.refs[0].entity) : nullptr;
      const SketchEntity* b = c.refs[1].entity > 0 ? doc.Find(c.refs[1].entity) : nullptr;
      SketchPointMm p;
      if (a && b && TangentAt(*a, *b, p)) onPoint(p);
      continue;
    }
    for (const SketchRef& ref : c.refs) {
      if (ref.entity <= 0) continue;
      const SketchEntity* e = doc.Find(ref.entity);
      if (!e) continue;
      SketchGlyph g;
      g.constraint = int(index);
      g.kind = c.kind;
      g.entity = e->id;
      g.point = BesideEntity(*e);
      // Counts the marks already beside this entity, the first getting 0 and the next 1, so that
      // marks sharing one place can be told apart when they are laid out.
      g.slot = glyphsOn[e->id]++;
      glyphs.push_back(g);
    }
  }
  return glyphs;
}

// Gives the centre, start and sweep for drawing an Angle constraint, in degrees. The outputs are
// not written when false is returned, which happens for another kind, a missing number, a ref that
// is no line, and parallel lines.
bool SketchAngleMark(const SketchDoc& doc, const SketchConstraint& angleConstraint, SketchPointMm& centre,
                     double& startDeg, double& sweepDeg) {
  const SketchConstraint& c = angleConstraint;
  if (c.kind != "Angle" || !c.hasValue || c.refs.empty()) return false;
  const SketchEntity* a = doc.Find(c.refs[0].entity);
  if (!a || a->kind != SketchEntityKind::Line) return false;
  if (c.refs.size() == 1) {
    // A single line is measured against the sketch's u axis, so the mark starts at 0 degrees about
    // the line's start.
    centre = a->from;
    startDeg = 0;
    sweepDeg = c.value;
    return true;
  }
  const SketchEntity* b = doc.Find(c.refs[1].entity);
  if (!b || b->kind != SketchEntityKind::Line) return false;
  const double au = a->to.u - a->from.u, av = a->to.v - a->from.v;
  const double bu = b->to.u - b->from.u, bv = b->to.v - b->from.v;
  const double cross = au * bv - av * bu;
  if (std::fabs(cross) < 1e-12) return false;
  // Finds where the two lines cross when extended, so s may lie outside 0 to 1. For (0, 0)-(10, 0)
  // and (4, -3)-(4, 5), cross is 80 and s is 32 / 80 = 0.4, which puts the centre at (4, 0).
  const double s = ((b->from.u - a->from.u) * bv - (b->from.v - a->from.v) * bu) / cross;
  centre = {a->from.u + s * au, a->from.v + s * av};
  startDeg = Degrees(std::atan2(av, au));
  // The sweep is the number the constraint asks for, not the angle measured between the lines, so
  // the two differ until the geometry has been solved.
  sweepDeg = c.value;
  return true;
}
