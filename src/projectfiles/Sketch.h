#pragma once

// The window's model of one 2D sketch and the pure functions over it: snapping a
// pointer, typed values of a stroke, the constraints that snaps, typed values and
// picked geometry give, the chain of lines a body is made from and the glyphs drawn
// over the sketch. Standard C++ only (the frame's vectors are the geometry library's
// Vec3), so the sketch file reader built on it stays in the bottom layer.
//
// Geometry is in millimetres on the sketch plane as (u, v); angles are in degrees
// from +u towards +v, and arcs run anticlockwise from fromDeg to toDeg.

#include "geometry/Mesh.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SketchPointMm {
  double u = 0;
  double v = 0;
  bool operator==(const SketchPointMm&) const = default;
};

enum class SketchPlane : int32_t { XY = 0, XZ = 1, YZ = 2 };

struct SketchFrame {
  Vec3 originMm{0, 0, 0};
  Vec3 xDir{1, 0, 0};
  Vec3 yDir{0, 1, 0};
  Vec3 normal{0, 0, 1};
  bool operator==(const SketchFrame&) const = default;
};

enum class SketchEntityKind : int32_t { Line = 0, Circle = 1, Arc = 2 };

struct SketchEntity {
  int32_t id = 0;
  SketchEntityKind kind = SketchEntityKind::Line;
  SketchPointMm from;  // a line's start; the centre of a circle or arc
  SketchPointMm to;    // a line's end
  double radius = 0;
  double fromDeg = 0;
  double toDeg = 0;
  bool construction = false;
  bool operator==(const SketchEntity&) const = default;
};

enum class SketchAt : int32_t { Whole = 0, Start = 1, End = 2, Centre = 3 };

struct SketchRef {
  // An entity number, or -1 the sketch origin, -2 the x axis, -3 the y axis.
  int32_t entity = 0;
  SketchAt at = SketchAt::Whole;
  bool operator==(const SketchRef&) const = default;
};

struct SketchConstraint {
  std::string name;  // given by the solver; empty until it has named the constraint
  std::string kind;
  std::vector<SketchRef> refs;
  bool hasValue = false;
  double value = 0;
  bool degrees = false;
  bool operator==(const SketchConstraint&) const = default;
};

enum class SketchTool : int32_t {
  None = 0,
  Select = 1,
  Line = 2,
  Circle = 3,
  Rectangle = 4,
  ArcThreePoints = 5,
  ArcCentre = 6,
  Polygon = 7,
  Slot = 8,
  TangentArc = 9
};

struct SketchDoc {
  SketchPlane plane = SketchPlane::XY;
  SketchFrame frame;
  bool onFace = false;
  std::string faceToken;
  std::string partSketchName;
  std::vector<SketchEntity> entities;
  std::vector<SketchConstraint> constraints;
  int32_t nextId = 1;

  static Vec3 AxisU(SketchPlane plane);
  static Vec3 AxisV(SketchPlane plane);
  static Vec3 Normal(SketchPlane plane);
  static std::string PlaneName(SketchPlane plane);
  static bool PlaneNamed(const std::string& text, SketchPlane& plane);

  // Placement.
  void SetPlane(SketchPlane to);
  void PlaceOnFace(const SketchFrame& onFrame, const std::string& token, const std::string& sketchName);
  void Clear();

  // Adding: each returns the number (or, for a constraint, the position) added.
  int AddLine(const SketchPointMm& from, const SketchPointMm& to);
  int AddCircle(const SketchPointMm& centre, double radius, bool construction);
  int AddArc(const SketchPointMm& centre, double radius, double fromDeg, double toDeg);
  int AddConstraint(const SketchConstraint& constraint);

  // Finding. Find gives null when no entity has the number; the pointer holds until
  // the entity list next changes.
  const SketchEntity* Find(int id) const;
  bool PointOf(int id, SketchAt at, SketchPointMm& out) const;

  // Changing.
  bool RemoveEntity(int id, int& removedConstraints);
  bool RemoveConstraintAt(int index);
  bool SetConstraintValue(int index, double value);
  bool MoveEntity(int id, const SketchPointMm& from, const SketchPointMm& to, double radius);

  // The engine's answers.
  int TakeSolvedGeometry(const std::vector<SketchEntity>& solved, int& missing);
  bool TakeConstraintNames(const std::vector<std::string>& names);
  void Adopt(SketchPlane to, const std::vector<SketchEntity>& withEntities,
             const std::vector<SketchConstraint>& withConstraints);
  // The same, taking the lists over rather than copying them (a large file read).
  void Adopt(SketchPlane to, std::vector<SketchEntity>&& withEntities, std::vector<SketchConstraint>&& withConstraints);

  // Snapping queries. Each takes the candidate at or below the best distance so far
  // (starting at tol), so of two at the same distance the later one wins; each
  // returns false and leaves its outputs alone when nothing lies within tol.
  bool RayMeetsPlane(const Vec3& origin, const Vec3& direction, SketchPointMm& out) const;
  static SketchPointMm Snapped(const SketchPointMm& p, double stepMm);
  bool NearestPoint(const SketchPointMm& p, double tol, int& id, SketchAt& at, SketchPointMm& out) const;
  bool NearestMidpoint(const SketchPointMm& p, double tol, int& id, SketchPointMm& out) const;
  bool NearestIntersection(const SketchPointMm& p, double tol, int& first, int& second, SketchPointMm& out) const;
  bool PerpendicularFoot(const SketchPointMm& from, const SketchPointMm& p, double tol, int& id,
                         SketchPointMm& out) const;
  bool TangentPoint(const SketchPointMm& from, const SketchPointMm& p, double tol, int& id,
                    SketchPointMm& out) const;
  bool NearestEntity(const SketchPointMm& p, double tol, int& id) const;
};

double SketchArcSweepDeg(const SketchEntity& arc);
SketchPointMm SketchArcEnd(const SketchEntity& arc, bool end);
int SketchToolTakes(SketchTool tool);

// ---- Snapping and typed values ----

enum class SketchSnapKind : int32_t {
  None = 0,
  Origin = 1,
  Endpoint = 2,
  Midpoint = 3,
  Center = 4,
  Perpendicular = 5,
  Intersection = 6,
  Grid = 7,
  Tangent = 8,
  OnEdge = 9,
  Horizontal = 10,
  Vertical = 11
};

struct SketchSnapHit {
  SketchSnapKind kind = SketchSnapKind::None;
  int32_t entity = 0;
  SketchAt at = SketchAt::Whole;
  int32_t other = 0;
  SketchPointMm point;
};

struct SketchSnapWants {
  bool endpoints = false;
  bool midpoints = false;
  bool centres = false;
  bool perpendicular = false;
  bool intersections = false;
  bool tangent = false;
  bool onEdge = false;
  bool alignment = false;
  double gridMm = 0;
};

struct SketchTyped {
  bool hasFirst = false;
  double first = 0;
  bool hasSecond = false;
  double second = 0;
};

double SketchDistanceToSegment(const SketchPointMm& p, const SketchPointMm& a, const SketchPointMm& b);
SketchSnapHit SketchSnapAt(const SketchDoc& doc, const SketchPointMm& p, double tol, const SketchSnapWants& wants,
                           const SketchPointMm* previous);
const char* SketchSnapName(SketchSnapKind kind);
bool SketchTypedNames(SketchTool tool, std::string& first, std::string& second);
void SketchTypedLive(SketchTool tool, const SketchPointMm& from, const SketchPointMm& to, double& first,
                     double& second);
SketchPointMm SketchTypedPlace(SketchTool tool, const SketchPointMm& from, const SketchPointMm& pointer,
                               const SketchTyped& typed);

// ---- Constraints from snaps, typed values and picks ----

void SketchConstraintsOfSnap(const SketchSnapHit& hit, int entity, SketchAt at, bool isLine,
                             std::vector<SketchConstraint>& out);
void SketchTypedConstraints(SketchTool tool, const SketchDoc& doc, const std::vector<int>& made, int extra,
                            const SketchTyped& typed, std::vector<SketchConstraint>& out);

// The eleven pick commands, in the order the panel shows them. A length the sentence
// names is written by lengthSaid when one is given (the window's unit system), else in
// millimetres.
const std::vector<std::string>& SketchPickedKinds();
bool SketchConstraintsFromPicks(const SketchDoc& doc, const std::vector<int>& picks, const std::string& command,
                                double value, std::vector<SketchConstraint>& out, std::string& said,
                                const std::function<std::string(double mm)>& lengthSaid = {});
double SketchAngleFromTo(const SketchEntity& from, const SketchEntity& to);

// ---- Profile chain and constraint glyphs ----

struct SketchChain {
  std::vector<SketchPointMm> outline;
  int lines = 0;
  int circles = 0;
  int arcs = 0;
  int reached = 0;
  int looseEnds = 0;
  int forks = 0;
  bool closed = false;
};

struct SketchGlyph {
  int constraint = 0;
  std::string kind;
  int entity = 0;
  SketchPointMm point;
  bool onPoint = false;
  int slot = 0;
};

SketchChain SketchChainOf(const SketchDoc& doc);
std::vector<SketchGlyph> SketchGlyphsOf(const SketchDoc& doc);
bool SketchAngleMark(const SketchDoc& doc, const SketchConstraint& angleConstraint, SketchPointMm& centre,
                     double& startDeg, double& sweepDeg);
