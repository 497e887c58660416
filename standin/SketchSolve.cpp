// The stand-in's sketch solver. Each line has four unknowns (its two ends), each circle
// three (centre and radius) and each arc five (centre, radius and its two angles); each
// constraint gives one or more residuals that are 0 when it holds. A damped Newton step
// of least norm (Levenberg-Marquardt on J J^T) moves the drawing as little as it must.
// A sketch whose residuals cannot all reach 0 is not solved: the constraints left
// unmet are named as conflicting and the drawing is given back as it came.

#include "SketchSolve.h"

#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace SketchSolve {

namespace {

constexpr double kSolvePi = 3.14159265358979323846;
// A residual this small (mm, or radians) counts as met.
constexpr double kSolveMet = 1e-7;

// Maps one sketch entity to its slice of the flat vector of unknowns. A line, a circle and an arc
// read in that order start at 0, 4 and 7 and take 4, 3 and 5 places.
struct SolveEntity {
  int id = 0;
  QString kind;  // "line", "circle" or "arc"
  int at = 0;    // its first unknown
  int size = 0;  // how many unknowns it has
};

// A place a constraint names: an entity (its index among the solver's entities) or the
// origin (-1), the x axis (-2) or the y axis (-3), and which point of it ("" the whole).
struct SolveRef {
  int entity = 0;
  QString at;
};

struct SolvePoint {
  double u = 0;
  double v = 0;
};

using SolveX = std::vector<double>;
using SolveRowsFn = std::function<void(const SolveX&, std::vector<double>&)>;

// One constraint made ready for the solver. rowsOf appends its residuals to the vector it is given
// and does not clear it. rows must equal the number it appends, because Solve walks the joined
// residual list by these counts to find which constraint a row belongs to.
struct SolveConstraint {
  QString name;
  int rows = 0;
  SolveRowsFn rowsOf;
};

double SolveCross(const SolvePoint& a, const SolvePoint& b) { return a.u * b.v - a.v * b.u; }
double SolveDot(const SolvePoint& a, const SolvePoint& b) { return a.u * b.u + a.v * b.v; }
// The floor of 1e-12 lets callers divide by the result even for a line whose two ends coincide.
double SolveNorm(const SolvePoint& a) { return std::max(std::hypot(a.u, a.v), 1e-12); }
SolvePoint SolveMinus(const SolvePoint& a, const SolvePoint& b) { return {a.u - b.u, a.v - b.v}; }
// Brings an angle into the range above -pi up to and including pi, so that two directions a full
// turn apart count as equal: 340 degrees becomes -20.
double SolveWrap(double a) {
  while (a > kSolvePi) a -= 2 * kSolvePi;
  while (a <= -kSolvePi) a += 2 * kSolvePi;
  return a;
}

// Holds the unknowns, the entities that own them and the constraints as functions over them. Those
// functions capture this object's address, so it must stay where it is, neither copied nor moved,
// while its constraints are in use. Entities are read before constraints, since building a
// constraint looks up entity indexes and reads the starting values.
class SolveSketch {
 public:
  std::vector<SolveEntity> entities;
  // The drawing as it was given. It stays unchanged during the solve, because Block measures
  // against it and SolveWritten compares with it to see what moved.
  SolveX x0;
  std::vector<SolveConstraint> constraints;

  bool ReadEntities(const QJsonArray& array) {
    for (const QJsonValue& value : array) {
      const QJsonObject e = value.toObject();
      SolveEntity entity;
      entity.id = e.value("id").toInt();
      entity.kind = e.value("kind").toString();
      entity.at = int(x0.size());
      // Both layouts begin with a point, so a line's start and a round's centre take the first two
      // unknowns. A missing coordinate reads as 0.
      const QJsonArray from = e.value(entity.kind == "line" ? "fromMm" : "centreMm").toArray();
      x0.push_back(from.at(0).toDouble());
      x0.push_back(from.at(1).toDouble());
      if (entity.kind == "line") {
        const QJsonArray to = e.value("toMm").toArray();
        x0.push_back(to.at(0).toDouble());
        x0.push_back(to.at(1).toDouble());
      } else if (entity.kind == "circle" || entity.kind == "arc") {
        x0.push_back(e.value("radiusMm").toDouble());
        if (entity.kind == "arc") {
          // Angles are kept in radians among the unknowns and turned back into degrees by
          // SolveWritten.
          x0.push_back(e.value("fromDeg").toDouble() * kSolvePi / 180);
          x0.push_back(e.value("toDeg").toDouble() * kSolvePi / 180);
        }
      } else {
        // An unknown kind has already pushed two values. Taking them back keeps the next entity's
        // start right and leaves no unknown without an owner, which would otherwise add to the
        // freedom counted.
        x0.resize(size_t(entity.at));
        continue;
      }
      entity.size = int(x0.size()) - entity.at;
      entities.push_back(entity);
    }
    return true;
  }

  // Turns one constraint's JSON into residual functions and appends it. On false, why holds the
  // reason and nothing is appended.
  bool ReadConstraint(const QJsonObject& c, const QString& name, QString& why) {
    const QString kind = c.value("kind").toString();
    std::vector<SolveRef> refs;
    for (const QJsonValue& value : c.value("of").toArray()) {
      const QJsonObject of = value.toObject();
      SolveRef ref;
      ref.at = of.value("at").toString();
      const QJsonValue place = of.value("of");
      if (place.isString()) {
        const QString text = place.toString();
        // The 0 stands for a text that is none of the three names. It is also a valid entity
        // index, so the test further down looks at isString as well before refusing.
        ref.entity = text == "origin" ? -1 : text == "x-axis" ? -2 : text == "y-axis" ? -3 : 0;
      } else {
        ref.entity = IndexOf(place.toInt());
        // This must be tested here: the -1 that IndexOf gives for an id not found would otherwise
        // be read as the origin.
        if (ref.entity < 0) {
          why = QString("the constraint %1 (%2) names geometry %3, which the sketch does not hold")
                    .arg(name, kind, QString::number(place.toInt()));
          return false;
        }
      }
      if (ref.entity == 0 && place.isString()) {
        why = QString("the constraint %1 (%2) names %3, which the solver does not know")
                  .arg(name, kind, place.toString());
        return false;
      }
      refs.push_back(ref);
    }
    const bool degrees = c.contains("valueDeg");
    // Angles go into the residuals in radians and lengths in mm. A constraint with neither value
    // gets 0, which kinds such as Parallel do not use.
    const double value = degrees ? c.value("valueDeg").toDouble() * kSolvePi / 180 : c.value("valueMm").toDouble();
    SolveConstraint made;
    made.name = name;
    if (!Build(kind, refs, value, made)) {
      // Build fails in two ways, and the message tells them apart: a kind that is not in the list,
      // or a known kind whose references do not fit, such as Radius on a line.
      why = kind.isEmpty() || !Known(kind)
                ? QString("the solver does not know the constraint kind \"%1\"").arg(kind)
                : QString("the constraint %1 (%2) names geometry a %2 cannot hold").arg(name, kind);
      return false;
    }
    constraints.push_back(std::move(made));
    return true;
  }

  // Rows come out in constraint order, each constraint's together. SolveJacobian and Solve rely on
  // that order being the same at each x.
  void Residuals(const SolveX& x, std::vector<double>& r) const {
    r.clear();
    for (const SolveConstraint& c : constraints) c.rowsOf(x, r);
  }

 private:
  int IndexOf(int id) const {
    for (size_t i = 0; i < entities.size(); ++i)
      if (entities[i].id == id) return int(i);
    return -1;
  }

  // Serves only to choose the error message. A kind added to Build needs its name here too, or a
  // wrong reference to it is reported as an unknown kind.
  static bool Known(const QString& kind) {
    static const QStringList kinds{"Coincident", "PointOnObject", "Horizontal", "Vertical", "Parallel",
                                   "Perpendicular", "Tangent", "Equal", "Symmetric", "Block",
                                   "Distance", "DistanceX", "DistanceY", "Radius", "Diameter", "Angle"};
    return kinds.contains(kind);
  }

  bool IsAxis(const SolveRef& r) const { return r.entity == -2 || r.entity == -3; }
  const SolveEntity* Entity(const SolveRef& r) const { return r.entity >= 0 ? &entities[size_t(r.entity)] : nullptr; }
  // The origin is a point whatever its "at" says, an entity only when "at" names one of its
  // points, and an axis never.
  bool IsPoint(const SolveRef& r) const { return r.entity == -1 || (r.entity >= 0 && !r.at.isEmpty()); }
  bool IsLine(const SolveRef& r) const {
    return r.at.isEmpty() && (IsAxis(r) || (Entity(r) && Entity(r)->kind == "line"));
  }
  bool IsRound(const SolveRef& r) const { return r.at.isEmpty() && Entity(r) && Entity(r)->kind != "line"; }

  // The origin has no entity and gives (0, 0). A line gives its start unless "end" or "centre" is
  // asked. A round gives its centre for an empty "at", which Off and Touching depend on when they
  // pass a whole circle or arc.
  SolvePoint PointOf(const SolveX& x, const SolveRef& r) const {
    const SolveEntity* e = Entity(r);
    if (!e) return {};
    const double* p = &x[size_t(e->at)];
    if (e->kind == "line") {
      if (r.at == "end") return {p[2], p[3]};
      if (r.at == "centre") return {(p[0] + p[2]) / 2, (p[1] + p[3]) / 2};
      return {p[0], p[1]};
    }
    if (e->kind == "arc" && (r.at == "start" || r.at == "end")) {
      const double a = r.at == "start" ? p[3] : p[4];
      return {p[0] + p[2] * std::cos(a), p[1] + p[2] * std::sin(a)};
    }
    return {p[0], p[1]};
  }

  // A line as a point on it and its direction.
  void LineOf(const SolveX& x, const SolveRef& r, SolvePoint& a, SolvePoint& d) const {
    // An axis has no unknowns, so it must be answered before Entity is dereferenced. The direction
    // given is not of unit length; callers that need a distance or an angle divide by its norm.
    if (IsAxis(r)) {
      a = {0, 0};
      d = r.entity == -2 ? SolvePoint{1, 0} : SolvePoint{0, 1};
      return;
    }
    const double* p = &x[size_t(Entity(r)->at)];
    a = {p[0], p[1]};
    d = {p[2] - p[0], p[3] - p[1]};
  }

  double RadiusOf(const SolveX& x, const SolveRef& r) const { return x[size_t(Entity(r)->at) + 2]; }

  // The direction an entity runs in at one of its points.
  SolvePoint TangentAt(const SolveX& x, const SolveRef& r) const {
    const SolveEntity* e = Entity(r);
    const double* p = &x[size_t(e->at)];
    if (e->kind == "line") return {p[2] - p[0], p[3] - p[1]};
    // The radius to the point, turned a quarter turn: for a point straight right of the centre the
    // tangent points straight up.
    const SolvePoint radial = SolveMinus(PointOf(x, r), {p[0], p[1]});
    return {-radial.v, radial.u};
  }

  // One residual: how far the point p is off the whole w (a line, an axis or a round).
  double Off(const SolveX& x, const SolvePoint& p, const SolveRef& w) const {
    if (IsLine(w)) {
      SolvePoint a, d;
      LineOf(x, w, a, d);
      // The distance is signed by side: for the x axis, a point 3 mm above gives -3 and one 3 mm
      // below gives 3. Callers for which either side will do take the absolute value.
      return SolveCross(SolveMinus(p, a), d) / SolveNorm(d);
    }
    // Positive outside the circle and negative inside. An arc counts as its full circle here,
    // since its end angles play no part.
    return SolveNorm(SolveMinus(p, PointOf(x, w))) - RadiusOf(x, w);
  }

  // How far two wholes are from touching; external or internal as the drawing starts.
  SolveRowsFn Touching(const SolveRef& a, const SolveRef& b) const {
    if (IsLine(a) != IsLine(b)) {
      const SolveRef line = IsLine(a) ? a : b;
      const SolveRef round = IsLine(a) ? b : a;
      return [this, line, round](const SolveX& x, std::vector<double>& r) {
        // The absolute value lets the round touch the line from whichever side it lies on.
        r.push_back(std::fabs(Off(x, PointOf(x, round), line)) - RadiusOf(x, round));
      };
    }
    const auto gap = [this, a, b](const SolveX& x, bool inside) {
      const double d = SolveNorm(SolveMinus(PointOf(x, a), PointOf(x, b)));
      return inside ? d - std::fabs(RadiusOf(x, a) - RadiusOf(x, b)) : d - (RadiusOf(x, a) + RadiusOf(x, b));
    };
    // The choice is made once, from the starting drawing, so that the residual does not switch
    // form between steps. With radii 5 and 3 and centres 7 apart the internal gap is 5 and the
    // external -1, so external is chosen; with centres 3 apart they are 1 and -5, so internal is.
    const bool inside = std::fabs(gap(x0, true)) < std::fabs(gap(x0, false));
    return [gap, inside](const SolveX& x, std::vector<double>& r) { r.push_back(gap(x, inside)); };
  }

  // Chooses the residuals for a kind by the number and sort of its references, and returns false
  // when no form fits. The starting values in x0 must be complete, since some forms settle a side
  // or sign from them.
  bool Build(const QString& kind, const std::vector<SolveRef>& refs, double value, SolveConstraint& c) const {
    const size_t n = refs.size();
    const auto rows = [&c](int count, SolveRowsFn fn) {
      c.rows = count;
      c.rowsOf = std::move(fn);
      return true;
    };
    // A point on a point takes away two freedoms and needs two rows. A point on a line, axis or
    // round can still slide along it and needs one.
    const auto onObject = [this, &rows](const SolveRef& p, const SolveRef& w) {
      if (IsPoint(w))
        return rows(2, [this, p, w](const SolveX& x, std::vector<double>& r) {
          const SolvePoint d = SolveMinus(PointOf(x, p), PointOf(x, w));
          r.push_back(d.u);
          r.push_back(d.v);
        });
      return rows(1, [this, p, w](const SolveX& x, std::vector<double>& r) { r.push_back(Off(x, PointOf(x, p), w)); });
    };
    if (kind == "Coincident" && n == 2) {
      if (IsPoint(refs[0]) && IsPoint(refs[1])) return onObject(refs[0], refs[1]);
      if (IsPoint(refs[0])) return onObject(refs[0], refs[1]);
      if (IsPoint(refs[1])) return onObject(refs[1], refs[0]);
      return false;
    }
    if (kind == "PointOnObject" && n == 2) {
      // A whole circle or arc given as the first reference stands for its centre. A whole line has
      // no such point and is refused by the next test.
      const SolveRef p = IsPoint(refs[0]) || !IsRound(refs[0]) ? refs[0] : SolveRef{refs[0].entity, "centre"};
      if (!IsPoint(p) && !IsRound(refs[0])) return false;
      return onObject(p, refs[1]);
    }
    if ((kind == "Horizontal" || kind == "Vertical") && (n == 1 || n == 2)) {
      const bool across = kind == "Vertical";
      // The Entity test shuts out the axes, which have no unknowns to move.
      if (n == 1 && IsLine(refs[0]) && Entity(refs[0]))
        return rows(1, [this, r0 = refs[0], across](const SolveX& x, std::vector<double>& r) {
          SolvePoint a, d;
          LineOf(x, r0, a, d);
          r.push_back(across ? d.u : d.v);
        });
      if (n == 2 && IsPoint(refs[0]) && IsPoint(refs[1]))
        return rows(1, [this, p = refs[0], q = refs[1], across](const SolveX& x, std::vector<double>& r) {
          const SolvePoint d = SolveMinus(PointOf(x, q), PointOf(x, p));
          r.push_back(across ? d.u : d.v);
        });
      return false;
    }
    if ((kind == "Parallel" || kind == "Perpendicular") && n == 2 && IsLine(refs[0]) && IsLine(refs[1])) {
      const bool square = kind == "Perpendicular";
      return rows(1, [this, a = refs[0], b = refs[1], square](const SolveX& x, std::vector<double>& r) {
        SolvePoint pa, da, pb, db;
        LineOf(x, a, pa, da);
        LineOf(x, b, pb, db);
        // Dividing by both lengths leaves the sine or cosine of the angle between the lines, so
        // that long lines weigh no more than short ones. Lines of 10 and 20 mm at 30 degrees give
        // 100 / 200 = 0.5 for Parallel.
        r.push_back((square ? SolveDot(da, db) : SolveCross(da, db)) / (SolveNorm(da) * SolveNorm(db)));
      });
    }
    if (kind == "Tangent" && n == 2) {
      const SolveRef& a = refs[0];
      const SolveRef& b = refs[1];
      if (!IsPoint(a) && !IsPoint(b)) {
        if (IsLine(a) && IsLine(b)) return false;
        return rows(1, Touching(a, b));
      }
      if (IsPoint(a) && IsPoint(b) && Entity(a) && Entity(b)) {
        // Two ends that meet and run on in one direction.
        return rows(3, [this, a, b](const SolveX& x, std::vector<double>& r) {
          const SolvePoint d = SolveMinus(PointOf(x, a), PointOf(x, b));
          r.push_back(d.u);
          r.push_back(d.v);
          const SolvePoint ta = TangentAt(x, a);
          const SolvePoint tb = TangentAt(x, b);
          r.push_back(SolveCross(ta, tb) / (SolveNorm(ta) * SolveNorm(tb)));
        });
      }
      // A point of one entity on the other, and the two touching there.
      const SolveRef point = IsPoint(a) ? a : b;
      const SolveRef whole = IsPoint(a) ? b : a;
      if (!Entity(point) || IsPoint(whole)) return false;
      // The same entity with an empty "at", so that Touching sees it as a whole line or round and
      // not as the point on it.
      const SolveRef of{point.entity, QString()};
      if (IsLine(of) && IsLine(whole)) return false;
      const SolveRowsFn touching = Touching(of, whole);
      return rows(2, [this, point, whole, touching](const SolveX& x, std::vector<double>& r) {
        r.push_back(Off(x, PointOf(x, point), whole));
        touching(x, r);
      });
    }
    if (kind == "Equal" && n == 2) {
      if (IsLine(refs[0]) && IsLine(refs[1]) && Entity(refs[0]) && Entity(refs[1]))
        return rows(1, [this, a = refs[0], b = refs[1]](const SolveX& x, std::vector<double>& r) {
          SolvePoint pa, da, pb, db;
          LineOf(x, a, pa, da);
          LineOf(x, b, pb, db);
          r.push_back(SolveNorm(da) - SolveNorm(db));
        });
      if (IsRound(refs[0]) && IsRound(refs[1]))
        return rows(1, [this, a = refs[0], b = refs[1]](const SolveX& x, std::vector<double>& r) {
          r.push_back(RadiusOf(x, a) - RadiusOf(x, b));
        });
      return false;
    }
    if (kind == "Symmetric" && n == 3 && IsPoint(refs[0]) && IsPoint(refs[1])) {
      const SolveRef p = refs[0], q = refs[1], m = refs[2];
      if (IsPoint(m))
        return rows(2, [this, p, q, m](const SolveX& x, std::vector<double>& r) {
          const SolvePoint a = PointOf(x, p), b = PointOf(x, q), c = PointOf(x, m);
          r.push_back((a.u + b.u) / 2 - c.u);
          r.push_back((a.v + b.v) / 2 - c.v);
        });
      if (!IsLine(m)) return false;
      // Two conditions make a mirror pair: the middle lies on the line, and the join runs square
      // to it. For (-4, 2) and (4, 2) about the y axis the middle is (0, 2) and the join (8, 0),
      // so both rows are 0.
      return rows(2, [this, p, q, m](const SolveX& x, std::vector<double>& r) {
        const SolvePoint a = PointOf(x, p), b = PointOf(x, q);
        SolvePoint on, d;
        LineOf(x, m, on, d);
        const SolvePoint middle{(a.u + b.u) / 2, (a.v + b.v) / 2};
        r.push_back(SolveCross(SolveMinus(middle, on), d) / SolveNorm(d));
        r.push_back(SolveDot(SolveMinus(b, a), d) / SolveNorm(d));
      });
    }
    if (kind == "Block" && n >= 1) {
      std::vector<int> held;
      for (const SolveRef& ref : refs) {
        const SolveEntity* e = Entity(ref);
        if (!e) return false;
        // The whole entity is held even when the reference names just one of its points. Each
        // unknown gets a row of its own, so a line adds four and an arc five.
        for (int i = 0; i < e->size; ++i) held.push_back(e->at + i);
      }
      return rows(int(held.size()), [this, held](const SolveX& x, std::vector<double>& r) {
        for (const int i : held) r.push_back(x[size_t(i)] - x0[size_t(i)]);
      });
    }
    if (kind == "Distance") {
      if (n == 1 && IsLine(refs[0]) && Entity(refs[0]))
        return rows(1, [this, a = refs[0], value](const SolveX& x, std::vector<double>& r) {
          SolvePoint on, d;
          LineOf(x, a, on, d);
          r.push_back(SolveNorm(d) - value);
        });
      if (n == 2 && IsPoint(refs[0]) && IsPoint(refs[1]))
        return rows(1, [this, p = refs[0], q = refs[1], value](const SolveX& x, std::vector<double>& r) {
          r.push_back(SolveNorm(SolveMinus(PointOf(x, p), PointOf(x, q))) - value);
        });
      if (n == 2 && (IsPoint(refs[0]) != IsPoint(refs[1])) && (IsLine(refs[0]) || IsLine(refs[1]))) {
        const SolveRef p = IsPoint(refs[0]) ? refs[0] : refs[1];
        const SolveRef w = IsPoint(refs[0]) ? refs[1] : refs[0];
        return rows(1, [this, p, w, value](const SolveX& x, std::vector<double>& r) {
          // The value is a plain distance, so the point may lie on either side of the line.
          r.push_back(std::fabs(Off(x, PointOf(x, p), w)) - value);
        });
      }
      return false;
    }
    if (kind == "DistanceX" || kind == "DistanceY") {
      const bool across = kind == "DistanceX";
      const auto along = [across](const SolvePoint& d) { return across ? d.u : d.v; };
      if (n == 2 && IsPoint(refs[0]) && IsPoint(refs[1]))
        return rows(1, [this, p = refs[0], q = refs[1], along, value](const SolveX& x, std::vector<double>& r) {
          // Signed, second point minus first, so the order of the references matters: from u = 2
          // to u = 10 is 8, the other way round -8.
          r.push_back(along(SolveMinus(PointOf(x, q), PointOf(x, p))) - value);
        });
      if (n == 1 && IsPoint(refs[0]))
        return rows(1, [this, p = refs[0], along, value](const SolveX& x, std::vector<double>& r) {
          r.push_back(along(PointOf(x, p)) - value);
        });
      if (n == 1 && IsLine(refs[0]) && Entity(refs[0])) {
        SolvePoint on, d;
        LineOf(x0, refs[0], on, d);
        // A single line has no chosen order of its ends, so the sign is taken from the way it was
        // drawn. A line from u = 10 to u = 4 measured as 6 gives -1 * -6 - 6 = 0 and is not
        // flipped.
        const double sign = along(d) < 0 ? -1 : 1;
        return rows(1, [this, a = refs[0], along, sign, value](const SolveX& x, std::vector<double>& r) {
          SolvePoint p, dd;
          LineOf(x, a, p, dd);
          r.push_back(sign * along(dd) - value);
        });
      }
      return false;
    }
    if ((kind == "Radius" || kind == "Diameter") && n == 1 && IsRound(refs[0])) {
      const double times = kind == "Diameter" ? 2 : 1;
      return rows(1, [this, a = refs[0], times, value](const SolveX& x, std::vector<double>& r) {
        r.push_back(times * RadiusOf(x, a) - value);
      });
    }
    if (kind == "Angle" && (n == 1 || n == 2) && IsLine(refs[0]) && (n == 1 || IsLine(refs[1]))) {
      return rows(1, [this, refs, value](const SolveX& x, std::vector<double>& r) {
        SolvePoint on, d;
        LineOf(x, refs[0], on, d);
        double turned = std::atan2(d.v, d.u);
        if (refs.size() == 2) {
          SolvePoint to, e;
          LineOf(x, refs[1], to, e);
          turned = std::atan2(e.v, e.u) - turned;
        }
        // With two lines the angle runs from the first to the second. Directions of 170 and -170
        // degrees with a value of 20 give -340 - 20 = -360, which wraps to 0; without the wrap a
        // constraint that holds would look a full turn off.
        r.push_back(SolveWrap(turned - value));
      });
    }
    return false;
  }
};

// Gives 0 for an empty list, so a sketch without constraints counts as met and is not moved.
double SolveLargest(const std::vector<double>& r) {
  double most = 0;
  for (const double v : r) most = std::max(most, std::fabs(v));
  return most;
}

double SolveSquares(const std::vector<double>& r) {
  double sum = 0;
  for (const double v : r) sum += v * v;
  return sum;
}

// d(residual i)/d(unknown j) by central differences, row by row.
std::vector<std::vector<double>> SolveJacobian(const SolveSketch& s, const SolveX& x, size_t rows) {
  std::vector<std::vector<double>> j(rows, std::vector<double>(x.size(), 0));
  SolveX moved = x;
  std::vector<double> up, down;
  for (size_t k = 0; k < x.size(); ++k) {
    // The step grows with the unknown, so that it does not drown in rounding: 1e-7 up to a size of
    // 1, and 2.5e-5 at 250.
    const double h = 1e-7 * std::max(1.0, std::fabs(x[k]));
    moved[k] = x[k] + h;
    s.Residuals(moved, up);
    moved[k] = x[k] - h;
    s.Residuals(moved, down);
    // Put back before the next column, so that each column measures one unknown alone.
    moved[k] = x[k];
    for (size_t i = 0; i < rows; ++i) j[i][k] = (up[i] - down[i]) / (2 * h);
  }
  return j;
}

// Solves a y = b in place by elimination with partial pivoting; false when singular.
bool SolveLinear(std::vector<std::vector<double>>& a, std::vector<double>& b) {
  const size_t n = b.size();
  for (size_t col = 0; col < n; ++col) {
    size_t pivot = col;
    for (size_t row = col + 1; row < n; ++row)
      if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
    // The largest entry left in the column is practically zero, so dividing by it would give no
    // usable answer. SolveDescend answers a false by raising the damping.
    if (std::fabs(a[pivot][col]) < 1e-300) return false;
    std::swap(a[pivot], a[col]);
    std::swap(b[pivot], b[col]);
    for (size_t row = col + 1; row < n; ++row) {
      const double f = a[row][col] / a[col][col];
      if (f == 0) continue;
      for (size_t k = col; k < n; ++k) a[row][k] -= f * a[col][k];
      b[row] -= f * b[col];
    }
  }
  // Back substitution from the last row up, with b turning into the answer. The test and decrement
  // in one let the unsigned index stop after 0 without wrapping.
  for (size_t col = n; col-- > 0;) {
    double sum = b[col];
    for (size_t k = col + 1; k < n; ++k) sum -= a[col][k] * b[k];
    b[col] = sum / a[col][col];
  }
  return true;
}

// Damped Newton steps of least norm until every residual is met or no step helps.
SolveX SolveDescend(const SolveSketch& s, std::vector<double>& r) {
  SolveX x = s.x0;
  // r is kept in step with x from here on, so that the caller gets the residuals of the very
  // drawing returned.
  s.Residuals(x, r);
  double cost = SolveSquares(r);
  double damping = 1e-9;
  // The loop aims at 1e-10, a thousandth of what Solve accepts, so that an answer that converges
  // passes with room to spare.
  for (int step = 0; step < 200 && SolveLargest(r) > kSolveMet * 1e-3; ++step) {
    const std::vector<std::vector<double>> j = SolveJacobian(s, x, r.size());
    const size_t m = r.size();
    std::vector<std::vector<double>> jjt(m, std::vector<double>(m, 0));
    for (size_t i = 0; i < m; ++i)
      for (size_t k = i; k < m; ++k) {
        double sum = 0;
        for (size_t c = 0; c < x.size(); ++c) sum += j[i][c] * j[k][c];
        jjt[i][k] = jjt[k][i] = sum;
      }
    bool better = false;
    while (!better && damping < 1e10) {
      std::vector<std::vector<double>> a = jjt;
      // Constraints that repeat each other make J J^T singular. The small amount added to the
      // diagonal lets the system be solved all the same, and a larger one shortens the step.
      for (size_t i = 0; i < m; ++i) a[i][i] += damping;
      std::vector<double> y = r;
      if (!SolveLinear(a, y)) {
        damping *= 10;
        continue;
      }
      SolveX next = x;
      for (size_t c = 0; c < x.size(); ++c)
        for (size_t i = 0; i < m; ++i) next[c] -= j[i][c] * y[i];
      std::vector<double> rn;
      s.Residuals(next, rn);
      const double nextCost = SolveSquares(rn);
      // A step is kept only if it lowers the sum of squares, so the drawing never gets worse by
      // that measure. Otherwise the same Jacobian is tried again with ten times the damping.
      if (nextCost < cost) {
        x = std::move(next);
        r = std::move(rn);
        cost = nextCost;
        damping = std::max(damping * 0.1, 1e-12);
        better = true;
      } else {
        damping *= 10;
      }
    }
    if (!better) break;
  }
  return x;
}

// Writes the answer into a copy of the given array. Just the values that moved are replaced, so
// unmoved numbers and other keys of an entity stay as they came.
QJsonArray SolveWritten(const QJsonArray& given, const SolveSketch& s, const SolveX& x) {
  QJsonArray out = given;
  const auto moved = [&](size_t i) { return std::fabs(x[i] - s.x0[i]) > 1e-12 * std::max(1.0, std::fabs(s.x0[i])); };
  const auto pair = [&](size_t i, QJsonObject& e, const char* key) {
    if (moved(i) || moved(i + 1)) e.insert(key, QJsonArray{x[i], x[i + 1]});
  };
  size_t next = 0;
  for (qsizetype k = 0; k < out.size() && next < s.entities.size(); ++k) {
    QJsonObject e = out[k].toObject();
    const SolveEntity& entity = s.entities[next];
    // The given array may hold entries ReadEntities passed over. Since next advances only on a
    // match of id and kind, those are left alone and the rest stay paired with their unknowns.
    if (e.value("id").toInt() != entity.id || e.value("kind").toString() != entity.kind) continue;
    ++next;
    const size_t at = size_t(entity.at);
    if (entity.kind == "line") {
      pair(at, e, "fromMm");
      pair(at + 2, e, "toMm");
    } else {
      pair(at, e, "centreMm");
      if (moved(at + 2)) e.insert("radiusMm", std::fabs(x[at + 2]));
      if (entity.kind == "arc") {
        if (moved(at + 3)) e.insert("fromDeg", x[at + 3] * 180 / kSolvePi);
        if (moved(at + 4)) e.insert("toDeg", x[at + 4] * 180 / kSolvePi);
      }
    }
    out.replace(k, e);
  }
  return out;
}

}  // namespace

// A return of true does not mean the sketch was solved: constraints that cannot all hold also
// return true, and are named in outcome.conflicting. On false, outcome is left untouched.
bool Solve(const QJsonArray& entities, const QJsonArray& constraints, const QStringList& names, Outcome& outcome,
           QString& why) {
  SolveSketch s;
  s.ReadEntities(entities);
  for (qsizetype i = 0; i < constraints.size(); ++i)
    if (!s.ReadConstraint(constraints[i].toObject(), names.value(i), why)) return false;

  std::vector<double> r;
  const SolveX x = SolveDescend(s, r);
  outcome = Outcome();
  const bool met = SolveLargest(r) <= kSolveMet;

  // The freedom left and the constraints that add nothing: the rank the constraints'
  // rows reach, taken in order, at the answer.
  const std::vector<std::vector<double>> j = SolveJacobian(s, x, r.size());
  // Unit vectors square to one another, spanning the rows taken so far. A new row adds to the rank
  // only if something of it remains after its parts along these are removed. As the rows are taken
  // in order, the later of two equal constraints is the one found to add nothing.
  std::vector<std::vector<double>> basis;
  size_t row = 0;
  for (const SolveConstraint& c : s.constraints) {
    int added = 0;
    for (int k = 0; k < c.rows; ++k, ++row) {
      std::vector<double> v = j[row];
      double length = 0;
      for (const double e : v) length += e * e;
      length = std::sqrt(length);
      if (length < 1e-12) continue;
      // The second pass removes what rounding left behind in the first, which matters for rows
      // that are nearly dependent.
      for (int pass = 0; pass < 2; ++pass)
        for (const std::vector<double>& b : basis) {
          double along = 0;
          for (size_t i = 0; i < v.size(); ++i) along += v[i] * b[i];
          for (size_t i = 0; i < v.size(); ++i) v[i] -= along * b[i];
        }
      double left = 0;
      for (const double e : v) left += e * e;
      left = std::sqrt(left);
      // The remainder is judged against the row's own length, so that the differences' small
      // errors do not pass for a new direction.
      if (left <= 1e-6 * length) continue;
      for (double& e : v) e /= left;
      basis.push_back(std::move(v));
      ++added;
    }
    // The rank is still gathered for an unsolved sketch, because dof needs it; only the redundancy
    // names are withheld.
    if (!met) continue;
    if (added == 0 && c.rows > 0) outcome.redundant << c.name;
    // A Coincident that puts a line's start on the origin, followed by a Block of that line, is
    // such a case: two of the Block's four rows are already held, so it adds only two.
    if (added > 0 && added < c.rows) outcome.partiallyRedundant << c.name;
  }
  // Unknowns less independent rows: one line with Horizontal and Distance has 4 - 2 = 2 left, its
  // free shift in u and v.
  outcome.dof = int(x.size()) - int(basis.size());

  if (!met) {
    // The least-squares answer leaves the constraints that fight each other unmet.
    row = 0;
    for (const SolveConstraint& c : s.constraints) {
      bool unmet = false;
      // Uses a limit ten times wider than the one for the whole sketch, 1e-6, so that a constraint
      // barely off is not named along with those that truly clash.
      for (int k = 0; k < c.rows; ++k, ++row) unmet = unmet || std::fabs(r[row]) > kSolveMet * 10;
      if (unmet) outcome.conflicting << c.name;
    }
    outcome.entities = entities;
    return true;
  }
  outcome.entities = SolveWritten(entities, s, x);
  return true;
}

}  // namespace SketchSolve
