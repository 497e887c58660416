/*
 * Works out modelling edits as plain values: a part's JSON tree goes in, and a new tree, an
 * operation object or a text comes out. Bodies are the leaves of that tree, reached by dotted
 * addresses such as solid.a.b, and a moved or resized body takes the cuts and bosses on it along
 * through one shared motion. Poses are handled in float, while carried edits are computed in
 * double and rounded to six decimals on writing. A flat face is read back from the preview's
 * triangles as an outline and then turned into sketch entities. One-click bodies begin as a
 * footprint, become a node, and may then be stood on a point along an up direction.
 */
#include "viewport/HandModelling.h"

#include "common/Figures.h"
#include "geometry/Gizmo.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QSet>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

// Radians in one degree: multiplying goes to radians, dividing comes back to degrees.
constexpr double kDegree = 0.017453292519943295;

// Key of the root node in a spec and also the first piece of every body address, which is why
// address walks begin at the second piece.
const QString kSolid = QStringLiteral("solid");

}  // namespace

// ---------------------------------------------------------------------------
// Mat3

Vec3 Mat3::operator*(const Vec3& v) const {
  // The nine entries are stored row by row and the vector is a column, so in a product of matrices
  // the right-hand one acts first.
  return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
          m[6] * v.x + m[7] * v.y + m[8] * v.z};
}

Mat3 Mat3::operator*(const Mat3& right) const {
  Mat3 out;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // Each entry is summed in double and rounded to float once, so the three products do not
      // each add a rounding of their own.
      double sum = 0;
      for (int k = 0; k < 3; ++k) sum += double(m[3 * i + k]) * double(right.m[3 * k + j]);
      out.m[3 * i + j] = float(sum);
    }
  return out;
}

// For a pure rotation the transpose is the inverse; the placing code relies on this to undo a
// turn.
Mat3 Mat3::Transposed() const {
  Mat3 out;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) out.m[3 * i + j] = m[3 * j + i];
  return out;
}

// Expanded along the first row in double. A rotation gives 1, and a matrix that mirrors gives a
// negative value.
float Mat3::Determinant() const {
  const double a = m[0], b = m[1], c = m[2], d = m[3], e = m[4], f = m[5], g = m[6], h = m[7], i = m[8];
  return float(a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g));
}

// ---------------------------------------------------------------------------
// Placing

namespace Placing {

namespace {

Mat3 FromRows(const double (&e)[9]) {
  Mat3 r;
  for (int i = 0; i < 9; ++i) r.m[i] = float(e[i]);
  return r;
}

// Degrees in (-180, 180], tiny values made exactly 0.
float Reduced(double radians) {
  double deg = radians / kDegree;
  // fmod keeps the sign and leaves a value between -360 and 360, so one correction by 360 is
  // enough: 270 becomes -90, and -180 becomes 180.
  deg = std::fmod(deg, 360.0);
  if (deg <= -180) deg += 360;
  if (deg > 180) deg -= 360;
  // This also turns -0 into plain 0.
  if (std::fabs(deg) < 1e-9) deg = 0;
  // Just above -180 in double can round to -180 in float (a half turn read back from
  // float π): keep the result inside (-180, 180] after the rounding too.
  const float out = float(deg);
  return out <= -180 ? 180.0f : out;
}

// Made unit in single precision and widened; the zero vector when shorter than 1e-8.
void UnitOf(const Vec3& v, double& x, double& y, double& z) {
  const float length = v.length();
  x = y = z = 0;
  // The outputs are already zero here, so a vector too short to have a direction returns as zero
  // without a division.
  if (length < 1e-8f) return;
  x = double(v.x / length);
  y = double(v.y / length);
  z = double(v.z / length);
}

}  // namespace

// Turns about the fixed x axis first, then y, then z. With (90, 0, 90) the y axis goes to z in the
// first turn and stays there through the last. RotateDegOf and TurnOf count on this same order.
Mat3 FromRotateDeg(const Vec3& deg) {
  const double ax = double(deg.x) * kDegree, ay = double(deg.y) * kDegree, az = double(deg.z) * kDegree;
  const double cx = std::cos(ax), sx = std::sin(ax), cy = std::cos(ay), sy = std::sin(ay), cz = std::cos(az),
               sz = std::sin(az);
  const Mat3 rx = FromRows({1, 0, 0, 0, cx, -sx, 0, sx, cx});
  const Mat3 ry = FromRows({cy, 0, sy, 0, 1, 0, -sy, 0, cy});
  const Mat3 rz = FromRows({cz, -sz, 0, sz, cz, 0, 0, 0, 1});
  return (rz * ry) * rx;
}

// Reads the angles back from the product that FromRotateDeg builds: entry 6 is minus the sine of
// the pitch, entries 7 and 8 hold the roll, and 3 and 0 the yaw. The angles come back reduced, so
// 270 returns as -90.
Vec3 RotateDegOf(const Mat3& m) {
  const float s = m.m[6];
  double pitch = 0;
  bool degenerate = false;
  // Rounding can leave the entry just outside -1 to 1, where asin gives no number, so the pitch is
  // set to a quarter turn outright.
  if (s < -1) {
    pitch = std::asin(1.0);
    degenerate = true;
  } else if (s > 1) {
    pitch = std::asin(-1.0);
    degenerate = true;
  } else {
    pitch = std::asin(-double(s));
    // Within a hair of a quarter turn of pitch, the entries that hold roll and yaw shrink towards
    // zero and their angles become noise.
    degenerate = !(std::fabs(s) < 0.999999f);
  }
  float roll = 0, yaw = 0;
  if (!degenerate) {
    roll = std::atan2(m.m[7], m.m[8]);
    yaw = std::atan2(m.m[3], m.m[0]);
  } else {
    // At this pitch roll and yaw turn about the same line, so only their combination is defined.
    // Roll stays 0 and yaw takes the whole turn, which still rebuilds the same orientation.
    yaw = std::atan2(-m.m[1], m.m[4]);
  }
  return {Reduced(double(roll)), Reduced(pitch), Reduced(double(yaw))};
}

// Right-handed turn about a line through the origin; the axis may have any length from 1e-8 up, as
// it is made unit first. About z by 90 degrees, c is 0 and s is 1, so x goes to y.
Mat3 AboutAxis(const Vec3& axis, float deg) {
  double x, y, z;
  UnitOf(axis, x, y, z);
  const double c = std::cos(double(deg) * kDegree);
  const double s = std::sin(double(deg) * kDegree);
  const double t = 1 - c;
  return FromRows({t * x * x + c, t * x * y - s * z, t * x * z + s * y, t * x * y + s * z, t * y * y + c,
                   t * y * z - s * x, t * x * z - s * y, t * y * z + s * x, t * z * z + c});
}

// Only the diagonal is written; the other six entries keep what a default Mat3 holds.
Mat3 Scaling(const Vec3& f) {
  Mat3 r;
  r.m[0] = f.x;
  r.m[4] = f.y;
  r.m[8] = f.z;
  return r;
}

// The pivot is the one point sure to stay put: the offset from it is turned and then added back.
Vec3 TurnedAbout(const Vec3& p, const Vec3& pivot, const Mat3& m) {
  return pivot + m * (p - pivot);
}

// Applies a typed move or turn to a pose. In a frame, v is a step or a turn along that frame's
// axes. Outside one, v is absolute: the place where point should land, or the angles the pose
// should end with.
Pose Transformed(bool turn, const Vec3& v, bool inFrame, const Pose& pose, const Vec3& point, const Mat3& frame) {
  Pose out = pose;
  if (!turn) {
    if (inFrame)
      out.atMm += frame * v;
    else
      out.atMm += v - point;
    return out;
  }
  if (inFrame) {
    // The turn is taken into the frame's axes and back out again. The transpose undoes the frame
    // only while its axes are unit and square to each other.
    const Mat3 d = frame * FromRotateDeg(v) * frame.Transposed();
    out.rotateDeg = RotateDegOf(d * FromRotateDeg(pose.rotateDeg));
    out.atMm = TurnedAbout(pose.atMm, point, d);
    return out;
  }
  // The motion from the old orientation to the asked one, needed so that the pose's origin swings
  // about point by the same turn.
  const Mat3 d = FromRotateDeg(v) * FromRotateDeg(pose.rotateDeg).Transposed();
  // The angles are stored as given instead of being read back from a matrix, so an entered 270
  // stays 270.
  out.rotateDeg = v;
  out.atMm = TurnedAbout(pose.atMm, point, d);
  return out;
}

// Gives r and t so that r * p + t carries any point fixed to pose a to where it belongs under pose
// b. The shift follows from the turn: a's origin has to land on b's.
void MotionBetween(const Pose& a, const Pose& b, Mat3& r, Vec3& t) {
  r = FromRotateDeg(b.rotateDeg) * FromRotateDeg(a.rotateDeg).Transposed();
  t = b.atMm - r * a.atMm;
}

// Mirrors p in the plane through q with normal n, by going back twice the signed distance. The
// normal need not be unit; one shorter than 1e-8 leaves the point where it is.
Vec3 Reflected(const Vec3& p, const Vec3& q, const Vec3& n) {
  double x, y, z;
  UnitOf(n, x, y, z);
  const Vec3 unit{float(x), float(y), float(z)};
  const float d = (p - q).dot(unit);
  return p - unit * (2 * d);
}

float GridSnap(float v, float step) {
  // Written as a negated test so that a step that is not a number leaves the value alone too,
  // along with zero and negative steps.
  if (!(step > 0)) return v;
  const double s = step;
  // Halves go up on both sides of zero: with a step of 5, 2.5 becomes 5 and -2.5 becomes 0.
  // Rounding away from zero would send the second to -5.
  return float(std::floor((double(v) + 0.5 * s) / s) * s);
}

// Finds the upright box round the eight turned corners. The limits start inside out so that the
// first corner sets them all.
void TurnedBox(const Vec3& lo, const Vec3& hi, const Mat3& m, Vec3& outLo, Vec3& outHi) {
  outLo = {1e30f, 1e30f, 1e30f};
  outHi = {-1e30f, -1e30f, -1e30f};
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i choose low or high for x, y and z, which runs through all eight
    // corners.
    const Vec3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    const Vec3 p = m * corner;
    outLo = {std::min(outLo.x, p.x), std::min(outLo.y, p.y), std::min(outLo.z, p.z)};
    outHi = {std::max(outHi.x, p.x), std::max(outHi.y, p.y), std::max(outHi.z, p.z)};
  }
}

float AlignShift(float pMin, float pMax, int pMode, float tMin, float tMax, int tMode) {
  const auto side = [](float lo, float hi, int mode) {
    if (mode <= 0) return lo;
    if (mode == 1) return (lo + hi) * 0.5f;
    return hi;
  };
  return side(tMin, tMax, tMode) - side(pMin, pMax, pMode);
}

}  // namespace Placing

// ---------------------------------------------------------------------------
// HandModelling

namespace HandModelling {

namespace {

// Vector in double for carried edits and outlines. A float near 1000 moves in steps of about
// 0.00006, too coarse for the six decimals written to a spec.
struct D3 {
  double x = 0;
  double y = 0;
  double z = 0;

  // Lets the resize code address an axis by number; an index other than 0 or 1 gives z.
  double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  D3 operator+(const D3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  D3 operator-(const D3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  D3 operator*(double f) const { return {x * f, y * f, z * f}; }
  double dot(const D3& o) const { return x * o.x + y * o.y + z * o.z; }
  D3 cross(const D3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
  double length() const { return std::sqrt(dot(*this)); }
};

D3 Wide(const Vec3& v) {
  return {double(v.x), double(v.y), double(v.z)};
}

// Row-major 3 by 3 in double precision.
struct M3 {
  // Identity by default, so a frame or a motion whose matrix is never set does not turn anything.
  double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

  D3 operator*(const D3& v) const {
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
            m[6] * v.x + m[7] * v.y + m[8] * v.z};
  }
  M3 operator*(const M3& r) const {
    M3 out;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        double sum = 0;
        for (int k = 0; k < 3; ++k) sum += m[3 * i + k] * r.m[3 * k + j];
        out.m[3 * i + j] = sum;
      }
    return out;
  }
  M3 Transposed() const {
    M3 out;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) out.m[3 * i + j] = m[3 * j + i];
    return out;
  }
  // For a frame's axes, column c is the local axis c as seen in the part.
  D3 Column(int c) const { return {m[c], m[3 + c], m[6 + c]}; }
};

// Six decimals, never -0.
double Six(double v) {
  const double r = std::round(v * 1e6) / 1e6;
  // A tiny negative value rounds to -0, which compares equal to 0 and is swapped for plain 0 here.
  return r == 0 ? 0.0 : r;
}

// A missing entry or one that is not a number reads as 0.
double At(const QJsonArray& array, int index) {
  if (index < 0 || index >= array.size()) return 0;
  return array.at(index).toDouble(0);
}

QJsonArray Json(const D3& d) {
  return QJsonArray{Six(d.x), Six(d.y), Six(d.z)};
}

// Anything but an array of exactly three reads as zeros, so a node without atMm or rotateDeg
// counts as unturned at the origin.
D3 Triple(const QJsonValue& value) {
  if (!value.isArray()) return {};
  const QJsonArray array = value.toArray();
  if (array.size() != 3) return {};
  return {At(array, 0), At(array, 1), At(array, 2)};
}

// Replaces the node at the end of the key path by rebuilding each object on the way down. The
// input stays as it was, and siblings along the path are copied over unchanged.
QJsonObject WithNodeAt(const QJsonObject& node, const QStringList& keys, qsizetype i,
                       const QJsonObject& replacement) {
  if (i >= keys.size()) return replacement;
  QJsonObject out = node;
  const QString& key = keys.at(i);
  out.insert(key, WithNodeAt(node.value(key).toObject(), keys, i + 1, replacement));
  return out;
}

QJsonObject SpecWith(const QJsonObject& spec, const QString& address, const QJsonObject& replacement) {
  const QStringList pieces = address.split(QLatin1Char('.'), Qt::KeepEmptyParts);
  QJsonObject out = spec;
  // Piece 0 is the root's own name, so the walk starts at piece 1. For the address "solid" no
  // piece is left and the replacement becomes the whole solid.
  out.insert(kSolid, WithNodeAt(spec.value(kSolid).toObject(), pieces, 1, replacement));
  return out;
}

// Walks down depth first and adds each node that has no shape members, building its address on the
// way: the members a and b under solid give solid.a and solid.b.
void CollectBodies(const QJsonObject& node, const QString& address, QList<BodyAt>& list) {
  const QStringList members = ShapeMembersOf(node);
  if (members.isEmpty()) {
    list.append({address, node});
    return;
  }
  for (const QString& key : members)
    CollectBodies(node.value(key).toObject(), address + QLatin1Char('.') + key, list);
}

// A body is a leaf: a solid that is not made from other solids.
bool IsBody(const QJsonObject& node) {
  return IsSolidNode(node) && ShapeMembersOf(node).isEmpty();
}

// ---- frames, boxes and motions

M3 TurnOf(const D3& deg) {
  // Same order of turns as Placing::FromRotateDeg, kept in double throughout; the two have to
  // agree or carried features would drift from their body.
  const double ax = deg.x * kDegree, ay = deg.y * kDegree, az = deg.z * kDegree;
  const double cx = std::cos(ax), sx = std::sin(ax), cy = std::cos(ay), sy = std::sin(ay), cz = std::cos(az),
               sz = std::sin(az);
  const M3 rx{{1, 0, 0, 0, cx, -sx, 0, sx, cx}};
  const M3 ry{{cy, 0, sy, 0, 1, 0, -sy, 0, cy}};
  const M3 rz{{cz, -sz, 0, sz, cz, 0, 0, 0, 1}};
  return (rz * ry) * rx;
}

// Where a node stands: its local point p lies at origin + axes * p in the part, and the transposed
// axes lead back.
struct Frame {
  D3 origin;
  M3 axes;
};

Frame FrameOf(const QJsonObject& node) {
  return {Triple(node.value(QLatin1String("atMm"))), TurnOf(Triple(node.value(QLatin1String("rotateDeg"))))};
}

// Upright box in part coordinates. It starts inside out, so the first point sets both ends, and a
// box that never got a point can be told by lo lying above hi.
struct Box3 {
  D3 lo{1e300, 1e300, 1e300};
  D3 hi{-1e300, -1e300, -1e300};

  void Add(const D3& p) {
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::min(lo[i], p[i]);
      hi[i] = std::max(hi[i], p[i]);
    }
  }
  // Boxes touch unless a gap of more than 0.001 parts them on some axis, so a boss that only rests
  // on a face counts, even with 0.0005 of rounding between them.
  bool Touches(const Box3& o) const {
    for (int i = 0; i < 3; ++i)
      if (lo[i] - o.hi[i] > 0.001 || o.lo[i] - hi[i] > 0.001) return false;
    return true;
  }
};

double Number(const QJsonObject& node, const char* key) {
  return node.value(QLatin1String(key)).toDouble(0);
}

// The node's local box (lo..hi) or, for a loft, its section points; false for a kind
// without a box or a box whose condition fails.
bool LocalExtent(const QJsonObject& node, D3& lo, D3& hi, std::vector<D3>& points, bool& pointsOnly) {
  const QString kind = node.value(QLatin1String("kind")).toString();
  pointsOnly = false;
  if (kind == QLatin1String("box")) {
    const QJsonArray size = node.value(QLatin1String("sizeMm")).toArray();
    // A box has its origin at a corner, unlike the round kinds below, which are centred on their
    // axis.
    lo = {};
    hi = {At(size, 0), At(size, 1), At(size, 2)};
    return true;
  }
  double r = 0, h = 0;
  bool upright = true;
  if (kind == QLatin1String("cylinder")) {
    r = Number(node, "radiusMm");
    h = Number(node, "heightMm");
  } else if (kind == QLatin1String("cone")) {
    // The wider end decides, so the extent covers the cone whichever way it tapers.
    r = std::max(Number(node, "radius1Mm"), Number(node, "radius2Mm"));
    h = Number(node, "heightMm");
  } else if (kind == QLatin1String("prism")) {
    r = Number(node, "circumradiusMm");
    h = Number(node, "heightMm");
  } else if (kind == QLatin1String("sphere")) {
    r = Number(node, "radiusMm");
    if (!(r > 0)) return false;
    lo = {-r, -r, -r};
    hi = {r, r, r};
    return true;
  } else if (kind == QLatin1String("loft")) {
    // A loft is given by its own section points; no box is put round them here, which keeps the
    // extent tighter once the loft is turned.
    pointsOnly = true;
    for (const QJsonValue& section : node.value(QLatin1String("sectionsMm")).toArray())
      for (const QJsonValue& point : section.toArray()) points.push_back(Triple(point));
    return !points.empty();
  } else {
    // Kinds not named above, such as a torus, have no extent. As a result FeaturesOn finds nothing
    // on them and skips them as tools.
    upright = false;
  }
  if (!upright || !(r > 0) || !(h > 0)) return false;
  lo = {-r, -r, 0};
  hi = {r, r, h};
  return true;
}

// Adds the node's extent, carried into the part by its frame, to box.
bool WorldBox(const QJsonObject& node, Box3& box) {
  D3 lo, hi;
  std::vector<D3> points;
  bool pointsOnly = false;
  if (!LocalExtent(node, lo, hi, points, pointsOnly)) return false;
  const Frame frame = FrameOf(node);
  // A box extent is turned into its eight corners so that both sorts of extent pass through the
  // frame in the same way.
  if (!pointsOnly)
    for (int i = 0; i < 8; ++i) points.push_back({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
  for (const D3& p : points) box.Add(frame.origin + frame.axes * p);
  return !(box.lo.x > box.hi.x);
}

// Describes one of two changes. A rigid motion uses turn and the two origins; a resize uses frame,
// the sizes and flags, which mark the local axes that change. The fields of the other kind keep
// their defaults and are not read by Moved.
struct Motion {
  M3 turn;
  D3 oldOrigin;
  D3 newOrigin;
  bool resize = false;
  Frame frame;
  D3 oldSizes;
  D3 newSizes;
  bool flags[3] = {false, false, false};
};

// Maps a coordinate along a resized axis: below the origin it stays, past the far face it moves
// with that face, and in between it keeps its proportion. With 10 growing to 20, -2 stays, 5
// becomes 10 and 12 becomes 22. The division is reached only with oldSize above 0.
double Stretched(double v, double oldSize, double newSize) {
  if (!(v > 0)) return v;
  if (v >= oldSize) return v + (newSize - oldSize);
  return v * newSize / oldSize;
}

D3 Moved(const Motion& motion, const D3& p) {
  if (!motion.resize) return motion.newOrigin + motion.turn * (p - motion.oldOrigin);
  // The resize is worked out in the body's own axes, because a turned body does not grow along the
  // part's axes.
  D3 l = motion.frame.axes.Transposed() * (p - motion.frame.origin);
  for (int i = 0; i < 3; ++i)
    if (motion.flags[i]) l[i] = Stretched(l[i], motion.oldSizes[i], motion.newSizes[i]);
  return motion.frame.origin + motion.frame.axes * l;
}

// RotateDegOf in double precision: a tighter threshold, no reduction, no snapping.
D3 AnglesOf(const M3& m) {
  const double s = m.m[6];
  double pitch = 0;
  bool degenerate = false;
  if (s < -1) {
    pitch = std::asin(1.0);
    degenerate = true;
  } else if (s > 1) {
    pitch = std::asin(-1.0);
    degenerate = true;
  } else {
    pitch = std::asin(-s);
    degenerate = !(std::fabs(s) < 0.999999999);
  }
  double roll = 0, yaw = 0;
  if (!degenerate) {
    roll = std::atan2(m.m[7], m.m[8]);
    yaw = std::atan2(m.m[3], m.m[0]);
  } else {
    yaw = std::atan2(-m.m[1], m.m[4]);
  }
  // The angles come out of asin and atan2 within a half turn either way, so no reduction is
  // needed.
  const double toDeg = 180 / 3.141592653589793;
  return {roll * toDeg, pitch * toDeg, yaw * toDeg};
}

// Moves one feature along with its body. A rigid motion turns and shifts the node as a whole. A
// resize moves its origin and keeps its size and angles, so a hole stays as wide as it was; a loft
// also has its points rewritten.
QJsonObject Carried(const QJsonObject& node, const Motion& motion) {
  QJsonObject out = node;
  const Frame own = FrameOf(node);
  const D3 newOrigin = Moved(motion, own.origin);
  out.insert(QLatin1String("atMm"), Json(newOrigin));
  if (!motion.resize) {
    const D3 angles = AnglesOf(motion.turn * own.axes);
    // The key is added only when the node had it or now needs it, so a feature that was never
    // turned does not gain a rotateDeg of zeros.
    if (node.contains(QLatin1String("rotateDeg")) ||
        std::fabs(angles.x) + std::fabs(angles.y) + std::fabs(angles.z) > 1e-9)
      out.insert(QLatin1String("rotateDeg"), Json(angles));
    return out;
  }
  if (node.value(QLatin1String("kind")).toString() != QLatin1String("loft")) return out;

  // A loft standing along the resized axis keeps its length: its points shift with its
  // origin along that axis instead of stretching.
  const M3& body = motion.frame.axes;
  const D3 loftZ = own.axes.Column(2);
  int along = -1;
  // fabs accepts a loft that points either way along the axis. With none parallel, along stays -1
  // and each resized axis stretches the points.
  for (int i : {2, 1, 0})
    if (std::fabs(loftZ.dot(body.Column(i))) > 0.999999999) {
      along = i;
      break;
    }
  const M3 bodyT = body.Transposed();
  // How far the loft's origin went along its axis, in the body's frame. For a body growing from 10
  // to 20, a pocket starting at 10 with its floor at 5 shifts by 10 and ends at 20 and 15, still 5
  // deep; stretching would have put the floor at 10.
  const double shift = along < 0 ? 0.0 : (bodyT * (newOrigin - own.origin))[along];
  const M3 loftT = own.axes.Transposed();
  QJsonArray sections;
  for (const QJsonValue& section : node.value(QLatin1String("sectionsMm")).toArray()) {
    QJsonArray points;
    for (const QJsonValue& point : section.toArray()) {
      // Each point goes from the loft's frame to the part, then to the body's frame where the
      // resize applies, and back by the same way.
      const D3 inPart = own.origin + own.axes * Triple(point);
      D3 l = bodyT * (inPart - motion.frame.origin);
      for (int i = 0; i < 3; ++i) {
        if (!motion.flags[i]) continue;
        if (i == along)
          l[i] += shift;
        else
          l[i] = Stretched(l[i], motion.oldSizes[i], motion.newSizes[i]);
      }
      const D3 back = motion.frame.origin + body * l;
      // Measured from the new origin, because atMm has already moved; using the old one would
      // count the move twice.
      points.append(Json(loftT * (back - newOrigin)));
    }
    sections.append(points);
  }
  out.insert(QLatin1String("sectionsMm"), sections);
  return out;
}

// Puts the changed body into the spec and carries along each feature that FeaturesOn finds. The
// result holds the new spec and the number of features, or an empty spec and a reason when there
// was nothing to carry.
CarriedEdit Apply(const QJsonObject& spec, const QString& address, const QJsonObject& newBody,
                  const Motion& motion) {
  const QStringList carried = FeaturesOn(spec, address);
  if (carried.isEmpty()) return {QJsonObject(), 0, QStringLiteral("nothing was built on that body")};
  QJsonObject out = SpecWith(spec, address, newBody);
  // Each feature is read from the spec as it came in and written to the growing copy. Only leaves
  // are replaced, so the addresses found at the start stay valid throughout.
  for (const QString& at : carried) out = SpecWith(out, at, Carried(NodeAt(spec, at), motion));
  return {out, int(carried.size()), QString()};
}

CarriedEdit PlacedAt(const QJsonObject& spec, const QString& address, const QJsonObject& node,
                     const D3& rotateDeg, const D3& atMm) {
  const Frame frame = FrameOf(node);
  Motion motion;
  // Undoes the old orientation and then applies the new one, which leaves the turn that features
  // on the body have to follow.
  motion.turn = TurnOf(rotateDeg) * frame.axes.Transposed();
  motion.oldOrigin = frame.origin;
  motion.newOrigin = atMm;
  QJsonObject body = node;
  body.insert(QLatin1String("atMm"), Json(atMm));
  // As with carried features, an unturned body that stays unturned does not gain a rotateDeg.
  if (node.contains(QLatin1String("rotateDeg")) || rotateDeg.x != 0 || rotateDeg.y != 0 || rotateDeg.z != 0)
    body.insert(QLatin1String("rotateDeg"), Json(rotateDeg));
  return Apply(spec, address, body, motion);
}

// Addresses of the solids that make up the part; a solid without members is itself the one leaf.
QStringList Leaves(const QJsonObject& spec) {
  const QJsonObject solid = spec.value(kSolid).toObject();
  QStringList out;
  if (ShapeMembersOf(solid).isEmpty()) {
    out.append(kSolid);
    return out;
  }
  for (const BodyAt& body : BodiesOf(spec)) out.append(body.address);
  return out;
}

}  // namespace

QList<BodyAt> BodiesOf(const QJsonObject& spec) {
  QList<BodyAt> list;
  const QJsonObject solid = spec.value(kSolid).toObject();
  // A spec without a solid has no bodies, instead of one empty body at the root address.
  if (solid.isEmpty()) return list;
  CollectBodies(solid, kSolid, list);
  return list;
}

// QJsonObject keeps its keys in order, so equal nodes give equal text. Two bodies with identical
// nodes therefore share one key, and with it one colour.
QString BodyKey(const QJsonObject& node) {
  return QString::fromUtf8(QJsonDocument(node).toJson(QJsonDocument::Compact));
}

QString BodyAddressFor(const QJsonObject& spec, const QString& address) {
  if (address.isEmpty()) return QString();
  const QList<BodyAt> bodies = BodiesOf(spec);
  // The dot keeps the match to whole pieces of an address, so solid.a does not catch a member
  // whose name merely begins with a.
  const QString below = address + QLatin1Char('.');
  // An operation's address stands for the first body beneath it: solid.a gives solid.a.a when that
  // is a body.
  for (const BodyAt& body : bodies)
    if (body.address == address || body.address.startsWith(below)) return body.address;
  // Otherwise the address may point into a body, as solid.a.heightMm does, and the body that
  // contains it is the answer.
  for (const BodyAt& body : bodies)
    if (address.startsWith(body.address + QLatin1Char('.'))) return body.address;
  return QString();
}

// Keeps a body's colour when its node changes, since colours are stored under the node's text.
// Returns true only when an entry was added.
bool FollowColours(const QJsonObject& oldSpec, const QJsonObject& newSpec, QHash<QString, QString>& colours) {
  QSet<QString> before, after;
  for (const BodyAt& body : BodiesOf(oldSpec)) before.insert(BodyKey(body.node));
  for (const BodyAt& body : BodiesOf(newSpec)) after.insert(BodyKey(body.node));
  const QSet<QString> gone = before - after;
  const QSet<QString> fresh = after - before;
  // One key gone and one new means a single body changed. With more, or with an addition or a
  // removal alone, there is no telling which body became which.
  if (gone.size() != 1 || fresh.size() != 1) return false;
  const QString& goneKey = *gone.constBegin();
  const QString& freshKey = *fresh.constBegin();
  if (colours.isEmpty() || !colours.contains(goneKey) || colours.contains(freshKey)) return false;
  // The old key stays in the table, so a spec that returns to the earlier node finds its colour
  // again.
  colours.insert(freshKey, colours.value(goneKey));
  return true;
}

const QList<Swatch>& Swatches() {
  // Built on the first call and kept, so the returned reference stays good for later calls.
  static const QList<Swatch> swatches{
      {QStringLiteral("Red"), QColor(0xc8, 0x48, 0x3e)},    {QStringLiteral("Orange"), QColor(0xd9, 0x8a, 0x2b)},
      {QStringLiteral("Yellow"), QColor(0xd6, 0xc4, 0x45)}, {QStringLiteral("Green"), QColor(0x4e, 0x9f, 0x55)},
      {QStringLiteral("Teal"), QColor(0x3a, 0x9c, 0x95)},   {QStringLiteral("Sky"), QColor(0x6f, 0xb8, 0xe6)},
      {QStringLiteral("Violet"), QColor(0x8b, 0x6b, 0xc8)}, {QStringLiteral("Pink"), QColor(0xd4, 0x6a, 0x9c)},
  };
  return swatches;
}

// ---- carried edits

QStringList FeaturesOn(const QJsonObject& spec, const QString& address) {
  // Climbs from the body towards the root and collects the cuts and fused lofts applied on the way
  // that touch the body or a feature already collected. The result runs from the innermost feature
  // outwards, and is empty for a body without an extent.
  QStringList found;
  const QJsonObject body = NodeAt(spec, address);
  if (!IsBody(body)) return found;
  // Starts with the body's own box and grows with each feature found.
  std::vector<Box3> touched(1);
  if (!WorldBox(body, touched.front())) return found;
  QString at = address;
  for (qsizetype dot = at.lastIndexOf(QLatin1Char('.')); dot >= 0; dot = at.lastIndexOf(QLatin1Char('.'))) {
    const QString step = at.mid(dot + 1);
    const QString parentAddress = at.left(dot);
    // Has to be shortened before the tests below, because each continue goes back to the loop's
    // step, which looks for the last dot in it.
    at = parentAddress;
    // Arriving from a means the parent works on this body. Arriving from b would make the body
    // itself the tool there, so that parent adds no feature to it.
    if (step != QLatin1String("a")) continue;
    const QJsonObject parent = NodeAt(spec, parentAddress);
    if (!parent.contains(QLatin1String("b"))) continue;
    const QJsonObject tool = parent.value(QLatin1String("b")).toObject();
    if (!IsBody(tool)) continue;
    const QString kind = parent.value(QLatin1String("kind")).toString();
    const bool cut = kind == QLatin1String("cut");
    // Of the fused solids only a loft counts as a boss; another kind fused on is treated as a body
    // in its own right and stays behind.
    const bool boss =
        kind == QLatin1String("fuse") && tool.value(QLatin1String("kind")).toString() == QLatin1String("loft");
    if (!cut && !boss) continue;
    Box3 box;
    if (!WorldBox(tool, box)) continue;
    const bool touches = std::any_of(touched.begin(), touched.end(), [&](const Box3& b) { return b.Touches(box); });
    if (!touches) continue;
    // A later feature may touch only an earlier one: a hole through a boss follows the body
    // although it never reaches the body's box.
    touched.push_back(box);
    found.append(parentAddress + QStringLiteral(".b"));
  }
  return found;
}

// True when the body and its features are all the leaves there are: a box with two holes in it has
// three leaves and two features.
bool CarriesWholePart(const QJsonObject& spec, const QString& address) {
  const QStringList leaves = Leaves(spec);
  return leaves.size() == FeaturesOn(spec, address).size() + 1 && leaves.contains(address);
}

CarriedEdit CarriedPlacement(const QJsonObject& spec, const QString& address, const Vec3& rotateDeg,
                             const Vec3& atMm) {
  const QJsonObject node = NodeAt(spec, address);
  if (!IsBody(node)) return {QJsonObject(), 0, QStringLiteral("that is not a body")};
  // Widening a float brings its error along, 0.1 becoming 0.10000000149, and the rounding to six
  // decimals on writing removes it again.
  return PlacedAt(spec, address, node, Wide(rotateDeg), Wide(atMm));
}

// Sets one number of a body and carries its features along. An address such as solid.a.sizeMm[2]
// splits into the body solid.a, the field sizeMm and the index 2. A field or kind it does not
// handle gives an empty result without a reason.
CarriedEdit CarriedField(const QJsonObject& spec, const QString& fieldAddress, double value) {
  const qsizetype dot = fieldAddress.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return {};
  const QString address = fieldAddress.left(dot);
  QString name = fieldAddress.mid(dot + 1);
  int index = -1;
  if (name.endsWith(QLatin1Char(']'))) {
    const qsizetype open = name.indexOf(QLatin1Char('['));
    if (open < 0) return {};
    const QString digits = name.mid(open + 1, name.size() - open - 2);
    // Compared as text, so only the three plain indices pass; 3, 01 and an empty pair of brackets
    // are refused before they can index a vector.
    if (digits != QLatin1String("0") && digits != QLatin1String("1") && digits != QLatin1String("2")) return {};
    index = digits.toInt();
    name = name.left(open);
  }
  const QJsonObject node = NodeAt(spec, address);
  if (!IsBody(node) || !std::isfinite(value)) return {};
  const QString kind = node.value(QLatin1String("kind")).toString();

  // One number of a place or an angle is a rigid motion. The other two numbers are kept, and zero
  // or negative values are fine here, unlike for sizes.
  if ((name == QLatin1String("atMm") || name == QLatin1String("rotateDeg")) && index >= 0) {
    D3 rotate = Triple(node.value(QLatin1String("rotateDeg")));
    D3 at = Triple(node.value(QLatin1String("atMm")));
    (name == QLatin1String("atMm") ? at : rotate)[index] = value;
    return PlacedAt(spec, address, node, rotate, at);
  }

  Motion motion;
  motion.resize = true;
  motion.frame = FrameOf(node);
  QJsonObject body = node;
  int axis = -1;
  if (name == QLatin1String("sizeMm") && index >= 0 && kind == QLatin1String("box")) {
    const QJsonArray size = node.value(QLatin1String("sizeMm")).toArray();
    motion.oldSizes = {At(size, 0), At(size, 1), At(size, 2)};
    motion.newSizes = motion.oldSizes;
    motion.newSizes[index] = value;
    axis = index;
    // The whole triple is written back, the two other sizes rounded to six decimals with it.
    body.insert(QLatin1String("sizeMm"), Json(motion.newSizes));
  } else if (name == QLatin1String("heightMm") && index < 0 &&
             (kind == QLatin1String("cylinder") || kind == QLatin1String("cone"))) {
    // Cylinders and cones stand along their local z, so a height is a resize of axis 2. The other
    // two sizes stay 0 and are never read, as their flags stay off.
    motion.oldSizes.z = Number(node, "heightMm");
    motion.newSizes.z = value;
    axis = 2;
    body.insert(QLatin1String("heightMm"), Six(value));
  } else {
    // Radii and the sizes of other kinds end here, as they are not a stretch along one local axis.
    return {};
  }
  // Both sizes have to be above zero for the proportion between them to mean something; the
  // negated tests also turn away values that are not numbers.
  if (!(motion.oldSizes[axis] > 0) || !(value > 0)) return {};
  motion.flags[axis] = true;
  return Apply(spec, address, body, motion);
}

// ---- direct and edge edits

QStringList DirectKinds() {
  return {QStringLiteral("moveface"), QStringLiteral("offsetface"), QStringLiteral("deleteface"),
          QStringLiteral("blend")};
}

QString DirectTitle(const QString& kind) {
  if (kind == QLatin1String("moveface")) return QStringLiteral("Move Face");
  if (kind == QLatin1String("offsetface")) return QStringLiteral("Offset Face");
  if (kind == QLatin1String("deleteface")) return QStringLiteral("Delete Face");
  if (kind == QLatin1String("blend")) return QStringLiteral("Blend Faces");
  // An empty title tells the caller that the kind is not a direct edit.
  return QString();
}

namespace {

// Builds the operation on the root solid that both direct and edge edits use. The node's "of"
// field carries the $here marker in place of a copy of the part, so the operation stays small
// however large the part is.
QJsonObject Wrap(const QJsonObject& node) {
  return QJsonObject{{QStringLiteral("op"), QStringLiteral("part.node")},
                     {QStringLiteral("how"), QStringLiteral("wrap")},
                     {QStringLiteral("address"), kSolid},
                     {QStringLiteral("node"), node}};
}

QJsonObject Here() {
  return QJsonObject{{QStringLiteral("kind"), QStringLiteral("$here")}};
}

}  // namespace

QJsonObject DirectEdit(const DirectAsk& ask) {
  QJsonObject node{{QStringLiteral("kind"), ask.kind},
                   {QStringLiteral("of"), Here()},
                   {QStringLiteral("faces"), QJsonArray::fromStringList(ask.faces)}};
  if (ask.kind == QLatin1String("moveface")) {
    // A face move is either a turn about an edge or a shift, and only the fields of the one asked
    // for are written. Deleting and blending need nothing beyond the faces.
    if (ask.turn) {
      node.insert(QStringLiteral("turnDeg"), ask.turnDeg);
      node.insert(QStringLiteral("aboutEdge"), ask.aboutEdge);
    } else {
      node.insert(QStringLiteral("moveMm"), QJsonArray{ask.moveMm[0], ask.moveMm[1], ask.moveMm[2]});
    }
  } else if (ask.kind == QLatin1String("offsetface")) {
    node.insert(QStringLiteral("distanceMm"), ask.distanceMm);
  }
  return Wrap(node);
}

QJsonObject EdgeEdit(const QString& kind, double sizeMm, bool hasRadius2, double radius2Mm, bool hasAngle,
                     double angleDeg, bool tangentChain, const QJsonArray& edges) {
  const bool fillet = kind == QLatin1String("fillet");
  QJsonObject node{{QStringLiteral("kind"), kind}, {QStringLiteral("of"), Here()}, {QStringLiteral("edges"), edges}};
  // The same size goes under a different key: a radius for a fillet, a distance for anything else.
  node.insert(fillet ? QStringLiteral("radiusMm") : QStringLiteral("distanceMm"), sizeMm);
  node.insert(QStringLiteral("tangentChain"), tangentChain);
  // The has flags separate a value not given from one given as 0; a value that does not belong to
  // the kind is dropped.
  if (fillet && hasRadius2) node.insert(QStringLiteral("radius2Mm"), radius2Mm);
  if (kind == QLatin1String("chamfer") && hasAngle) node.insert(QStringLiteral("angleDeg"), angleDeg);
  return Wrap(node);
}

// The sign picks the feature and the size is passed on as a positive number: 3 gives a pad of 3,
// -3 a pocket of 3. A distance under 1e-6 or one that is not finite gives a reason and no kind.
PushPullFeature PushPullFor(double distanceMm) {
  const double m = std::fabs(distanceMm);
  if (!std::isfinite(m) || m < 1e-6)
    return {QString(), 0, QStringLiteral("a push or a pull of 0 mm changes nothing, so nothing was sent")};
  return {distanceMm > 0 ? QStringLiteral("pad") : QStringLiteral("pocket"), m, QString()};
}

QString PushPullSaid(double distanceMm) {
  // The word carries the direction, so the figure is shown without its sign: -2.5 reads as a push
  // of 2.5 mm.
  return QStringLiteral("%1 %2").arg(distanceMm < 0 ? QStringLiteral("push") : QStringLiteral("pull"),
                                     FigureAt(std::fabs(distanceMm), QStringLiteral("mm"), 2, Figures::Zeros::Trim));
}

// Turns a pointer drag into millimetres along a normal, where (nx, ny) is how far one millimetre
// of it reaches on screen. The drag is projected on that vector: (6, 8) along (3, 4) gives 50 /
// 25, or 2 mm.
double DragAlongNormalMm(double dx, double dy, double nx, double ny, double stepMm) {
  const double q = nx * nx + ny * ny;
  // A normal that points almost at the viewer has no length on screen, and dividing by it would
  // throw the face far away, so the drag counts as 0.
  if (q < 1e-9) return 0;
  const double d = (dx * nx + dy * ny) / q;
  // Snaps the distance, not the pointer: with a step of 0.5, 2.3 becomes 2.5.
  if (stepMm > 0) return std::round(d / stepMm) * stepMm;
  return d;
}

double RetryTolerance(double toleranceMm) {
  const double t = toleranceMm * 10;
  if (t <= 1e-4) return 1e-4;
  if (t >= 1) return 1;
  return t;
}

// ---- preview reports

namespace {

QString Plain(double v) {
  return Figures::TrimZeros(Figures::Number(v, 4));
}

QString Counted(qsizetype n, const char* one, const char* many) {
  // The singular comes as a complete text, the plural as the noun alone, so 0 reads as "0 faces".
  return n == 1 ? QString::fromLatin1(one) : QStringLiteral("%1 %2").arg(QString::number(n), QLatin1String(many));
}

}  // namespace

QString DirectReport(const QJsonObject& answer) {
  QStringList lines;
  const QJsonArray reports = answer.value(QLatin1String("directReports")).toArray();
  if (!reports.isEmpty()) {
    // Only the last report is put into words; those before it in the array are passed over.
    const QJsonObject report = reports.last().toObject();
    const QString operation = report.value(QLatin1String("operation")).toString();
    const QString faces = Counted(report.value(QLatin1String("faces")).toArray().size(), "1 face", "faces");
    const QString how = report.value(QLatin1String("how")).toString();
    if (operation == QLatin1String("moveface")) {
      if (how == QLatin1String("turn")) {
        lines.append(QStringLiteral("Turned %1 by %2 degrees about the edge.")
                         .arg(faces, Plain(report.value(QLatin1String("turnDeg")).toDouble())));
      } else if (how == QLatin1String("feature")) {
        lines.append(QStringLiteral("Moved the feature of %1 as one piece.").arg(faces));
      } else {
        // The shift may hold several values, and they are listed in the order given, parted by
        // commas.
        QStringList along;
        for (const QJsonValue& v : report.value(QLatin1String("alongNormalMm")).toArray())
          along.append(Plain(v.toDouble()));
        lines.append(QStringLiteral("Moved %1 along its normal: %2 mm.").arg(faces, along.join(QStringLiteral(", "))));
      }
    } else if (operation == QLatin1String("offsetface")) {
      lines.append(
          QStringLiteral("Offset %1 by %2 mm.").arg(faces, Plain(report.value(QLatin1String("distanceMm")).toDouble())));
    } else if (operation == QLatin1String("deleteface")) {
      lines.append(QStringLiteral("Removed %1 and closed the gap.").arg(faces));
    } else if (operation == QLatin1String("blend")) {
      lines.append(QStringLiteral("Blend of %1 sides adds %2 mm³; tangent to the faces beyond within %3 degrees.")
                       .arg(QString::number(report.value(QLatin1String("sides")).toInteger()),
                            Plain(report.value(QLatin1String("blendVolumeMm3")).toDouble()),
                            Figures::Number(report.value(QLatin1String("seamDeviationDeg")).toDouble(), 3)));
    }
    // Added whatever the operation was, so a report of an unfamiliar kind still shows what it did
    // to the volume.
    lines.append(QStringLiteral("Volume %1 mm³ before, %2 mm³ after.")
                     .arg(Plain(report.value(QLatin1String("volumeBeforeMm3")).toDouble()),
                          Plain(report.value(QLatin1String("volumeAfterMm3")).toDouble())));
  }
  // Stands outside the test for reports, so an answer without any still gives the preview's
  // volume.
  lines.append(QStringLiteral("Preview volume: %1 mm³. Apply keeps this shape.")
                   .arg(Plain(answer.value(QLatin1String("volumeMm3")).toDouble())));
  return lines.join(QLatin1Char('\n'));
}

QString PrecisionReport(const QJsonObject& answer) {
  QStringList lines;
  for (const QJsonValue& value : answer.value(QLatin1String("edgeReports")).toArray()) {
    const QJsonObject report = value.toObject();
    lines.append(QStringLiteral("%1: %2 selected.")
                     .arg(report.value(QLatin1String("operation")).toString(),
                          Counted(report.value(QLatin1String("edges")).toArray().size(), "1 edge", "edges")));
  }
  const QString mm = QStringLiteral("mm");
  const QString mm3 = QStringLiteral("mm3");
  for (const QJsonValue& value : answer.value(QLatin1String("booleanReports")).toArray()) {
    const QJsonObject report = value.toObject();
    const QJsonArray slivers = report.value(QLatin1String("slivers")).toArray();
    lines.append(QStringLiteral("%1: tolerance %2.")
                     .arg(report.value(QLatin1String("operation")).toString(),
                          Figure(report.value(QLatin1String("toleranceMm")).toDouble(), mm, 4)));
    // The count comes first, then one line for each small solid; with none found the text ends at
    // "0 found".
    lines.append(QStringLiteral("Small-solid threshold: %1; %2 found.")
                     .arg(Figure(report.value(QLatin1String("sliverThresholdMm3")).toDouble(), mm3, 4),
                          QString::number(slivers.size())));
    for (const QJsonValue& s : slivers) {
      const QJsonObject sliver = s.toObject();
      const QJsonArray centre = sliver.value(QLatin1String("centreMm")).toArray();
      // Centre coordinates missing from the answer read as 0.
      lines.append(QStringLiteral("Solid %1: %2 at (%3).")
                       .arg(QString::number(sliver.value(QLatin1String("solid")).toInteger()),
                            Figure(sliver.value(QLatin1String("volumeMm3")).toDouble(), mm3, 4),
                            FigureJoined3(At(centre, 0), At(centre, 1), At(centre, 2), QStringLiteral(", "), mm, 3,
                                          Figures::Zeros::Trim)));
    }
  }
  lines.append(QStringLiteral("Preview volume: %1. Apply keeps this shape.")
                   .arg(Figure(answer.value(QLatin1String("volumeMm3")).toDouble(), mm3, 4)));
  return lines.join(QLatin1Char('\n'));
}

// ---- face outlines

namespace {

// A welded point: each coordinate in units of 0.0001 mm, halves away from zero.
using Key = std::array<long long, 3>;

Key KeyOf(const Vec3& p) {
  return {std::llround(double(p.x) * 10000), std::llround(double(p.y) * 10000), std::llround(double(p.z) * 10000)};
}

double DistanceToSegment(const D3& p, const D3& a, const D3& b) {
  const D3 ab = b - a;
  const double ll = ab.dot(ab);
  double t = ll > 0 ? (p - a).dot(ab) / ll : 0;
  // Beyond either end the nearest point is that end itself. A segment of no length keeps t at 0,
  // which gives the distance to a.
  t = std::clamp(t, 0.0, 1.0);
  return (p - (a + ab * t)).length();
}

D3 UnitOf(const D3& v) {
  const double l = v.length();
  // The zero vector stays zero, so two coincident points do not cause a division by zero.
  return l > 0 ? v * (1 / l) : D3{};
}

// Both ends have to lie within 0.005 mm of the same edge; the whole stretch between them is then
// just as near, so no points in between need testing.
bool OnStraightEdge(const D3& p, const D3& q, const QList<PartSubshape>& subshapes) {
  for (const PartSubshape& s : subshapes) {
    Vec3 from, to;
    if (!KernelEdgeEnds(s, from, to)) continue;
    if (DistanceToSegment(p, Wide(from), Wide(to)) <= 0.005 && DistanceToSegment(q, Wide(from), Wide(to)) <= 0.005)
      return true;
  }
  return false;
}

}  // namespace

// Finds the rim of a flat face in the preview's triangles, chains it into loops, and then picks
// the simplest description that fits: the largest loop when there are holes, a circle, straight
// corners, or else the raw mesh points with offset set. Failures come back with ok false and a
// reason worded for a person.
FaceOutline OutlineOfFace(const Mesh& mesh, const PartFaceRun& run, const PartSubshape& face,
                          const QList<PartSubshape>& subshapes) {
  FaceOutline out;
  const QString index = QString::number(face.index);
  const auto refuse = [&out](const QString& reason) {
    out.ok = false;
    out.reason = reason;
    return out;
  };
  if (face.geometry != QLatin1String("Plane") || !face.hasAxis)
    return refuse(QStringLiteral("face %1 is a %2, and a push or a pull moves a flat face")
                      .arg(index, face.geometry.isEmpty() ? QStringLiteral("face") : face.geometry));
  out.normal = Vec3{float(face.axis[0]), float(face.axis[1]), float(face.axis[2])}.normalized();
  // Counted in 64 bits, so neither this sum nor three corners for each triangle can overflow an
  // int. The run counts triangles, not vertices.
  const long long end = (long long)run.first + run.count;
  if (run.count < 1 || run.first < 0 || (long long)mesh.vertices.size() < 3 * end)
    return refuse(QStringLiteral("face %1 has no triangles in the preview on screen, so it has no outline to read")
                      .arg(index));

  std::map<Key, Vec3> positions;
  std::map<std::pair<Key, Key>, int> edges;
  for (long long t = run.first; t < end; ++t) {
    for (int k = 0; k < 3; ++k) {
      const Vec3& p = mesh.vertices[size_t(3 * t + k)].position;
      const Vec3& q = mesh.vertices[size_t(3 * t + (k + 1) % 3)].position;
      const Key a = KeyOf(p), b = KeyOf(q);
      // An edge whose ends weld into one point has no direction and would chain a corner to
      // itself.
      if (a == b) continue;
      positions[a] = p;
      positions[b] = q;
      // Edges are counted by direction. Neighbouring triangles run along their shared edge in
      // opposite directions, while an edge on the rim has no such partner.
      ++edges[{a, b}];
    }
  }
  std::map<Key, Key> next;
  int boundary = 0;
  for (const auto& [edge, count] : edges) {
    if (count != 1 || edges.count({edge.second, edge.first})) continue;
    // A corner may lead to only one next corner. Where two loops meet in a point, there would be
    // two ways on and the chain could mix them.
    if (next.count(edge.first))
      return refuse(QStringLiteral("the outline of face %1 meets itself at a corner, so it has no one way round")
                        .arg(index));
    next[edge.first] = edge.second;
    ++boundary;
  }
  // Two edges cannot enclose anything, and an empty set would leave no loop to read below.
  if (boundary <= 2) return refuse(QStringLiteral("face %1 has no closed outline in the preview on screen").arg(index));

  std::vector<std::vector<Vec3>> loops;
  std::set<Key> taken;
  // Takes each corner not yet used and follows the chain until it meets a used one; each pass
  // gives one loop, so a plate with two holes yields three.
  for (const auto& [first, unused] : next) {
    (void)unused;
    if (taken.count(first)) continue;
    std::vector<Vec3> loop;
    Key at = first;
    while (!taken.count(at)) {
      taken.insert(at);
      loop.push_back(positions[at]);
      const auto found = next.find(at);
      if (found == next.end())
        return refuse(QStringLiteral("the outline of face %1 does not close in the preview on screen").arg(index));
      at = found->second;
    }
    loops.push_back(std::move(loop));
  }

  const D3 normal = Wide(out.normal);
  if (loops.size() > 1) {
    size_t best = 0;
    double bestArea = -1;
    for (size_t i = 0; i < loops.size(); ++i) {
      // Summing the cross products of neighbouring points gives twice the area along the normal,
      // wherever the origin lies. The absolute value ignores which way the loop runs.
      D3 sum;
      const std::vector<Vec3>& loop = loops[i];
      for (size_t j = 0; j < loop.size(); ++j) sum = sum + Wide(loop[j]).cross(Wide(loop[(j + 1) % loop.size()]));
      const double area = std::fabs(normal.dot(sum)) / 2;
      // Holes lie inside the outer rim, so the largest area is the rim: a 10 by 10 face with a 4
      // by 4 hole compares 100 with 16.
      if (area > bestArea) {
        bestArea = area;
        best = i;
      }
    }
    out.ok = true;
    out.points = QList<Vec3>(loops[best].begin(), loops[best].end());
    out.offset = true;
    out.holes = int(loops.size()) - 1;
    return out;
  }

  const std::vector<Vec3>& loop = loops.front();
  // The points round a full circle average close to its centre, which quickly rules out circles
  // elsewhere on the part.
  D3 mean;
  for (const Vec3& p : loop) mean = mean + Wide(p);
  mean = mean * (1.0 / double(loop.size()));
  for (const PartSubshape& s : subshapes) {
    if (s.kind != QLatin1String("edge") || s.geometry != QLatin1String("Circle") || !s.hasRadius) continue;
    const std::array<double, 3>& c = s.hasCurveCentre ? s.curveCentreMm : s.centreMm;
    const D3 centre{c[0], c[1], c[2]};
    const double r = s.radiusMm;
    // The allowance grows with the radius: a circle of 10 mm may be off by 0.015 mm.
    const double t = 0.001 * r + 0.005;
    // At least six points are asked for, as the corners of a square or a regular pentagon also lie
    // on a circle about their middle.
    if (!((mean - centre).length() <= t) || loop.size() <= 5) continue;
    const bool round = std::all_of(loop.begin(), loop.end(),
                                   [&](const Vec3& p) { return std::fabs((Wide(p) - centre).length() - r) <= t; });
    if (!round) continue;
    out.ok = true;
    out.circle = true;
    // Centre and radius come from the edge, not from the mesh points, so the preview's facets do
    // not show up in the sketch.
    out.centre = Vec3{float(centre.x), float(centre.y), float(centre.z)};
    out.radiusMm = r;
    return out;
  }

  const size_t n = loop.size();
  // Without subshapes nothing can vouch for a straight side, so the loop is passed on as mesh
  // points instead of corners.
  bool straight = !subshapes.isEmpty();
  for (size_t j = 0; straight && j < n; ++j)
    straight = OnStraightEdge(Wide(loop[j]), Wide(loop[(j + 1) % n]), subshapes);
  if (!straight) {
    out.ok = true;
    out.points = QList<Vec3>(loop.begin(), loop.end());
    out.offset = true;
    return out;
  }
  QList<Vec3> corners;
  for (size_t j = 0; j < n; ++j) {
    // Adding n before taking 1 away keeps the unsigned index from dropping below zero at the first
    // point.
    const D3 before = UnitOf(Wide(loop[j]) - Wide(loop[(j + n - 1) % n]));
    const D3 after = UnitOf(Wide(loop[(j + 1) % n]) - Wide(loop[j]));
    // A point is dropped when the rim runs straight on through it. One where the rim doubles back
    // is just as parallel, but its dot product is negative and it stays.
    if (before.cross(after).length() < 1e-5 && before.dot(after) > 0) continue;
    corners.append(loop[j]);
  }
  if (corners.size() < 3)
    return refuse(QStringLiteral("the outline of face %1 has fewer than three corners").arg(index));
  out.ok = true;
  out.points = corners;
  return out;
}

// Writes the outline in the sketch's own coordinates, as one circle or as a closed ring of lines
// numbered from 1. The axes have to be unit and square to each other for the lengths to come out
// right.
QJsonArray SketchEntities(const FaceOutline& outline, const Vec3& originMm, const Vec3& xAxis, const Vec3& yAxis) {
  QJsonArray entities;
  if (!outline.ok) return entities;
  const D3 o = Wide(originMm), x = Wide(xAxis), y = Wide(yAxis);
  // Two lines that meet pass the same point through this, so their ends round alike and coincide
  // exactly.
  const auto uv = [&](const Vec3& p) {
    const D3 d = Wide(p) - o;
    return QJsonArray{Six(d.dot(x)), Six(d.dot(y))};
  };
  if (outline.circle) {
    entities.append(QJsonObject{{QStringLiteral("id"), 1},
                                {QStringLiteral("kind"), QStringLiteral("circle")},
                                {QStringLiteral("centreMm"), uv(outline.centre)},
                                {QStringLiteral("radiusMm"), outline.radiusMm}});
    return entities;
  }
  const qsizetype n = outline.points.size();
  // The remainder joins the last point to the first, which closes the ring.
  for (qsizetype i = 0; i < n; ++i)
    entities.append(QJsonObject{{QStringLiteral("id"), int(i + 1)},
                                {QStringLiteral("kind"), QStringLiteral("line")},
                                {QStringLiteral("fromMm"), uv(outline.points.at(i))},
                                {QStringLiteral("toMm"), uv(outline.points.at((i + 1) % n))}});
  return entities;
}

}  // namespace HandModelling

// ---------------------------------------------------------------------------
// One-click bodies

namespace {

double Millionth(double v) {
  const double r = std::round(v * 1e6) / 1e6;
  return r == 0 ? 0 : r;  // never -0 in a spec
}

}  // namespace

namespace HandModelling {

QStringList OneClickKinds() {
  return {QStringLiteral("box"), QStringLiteral("cylinder"), QStringLiteral("sphere"), QStringLiteral("cone"),
          QStringLiteral("torus")};
}

// Two grid steps, or 20 mm without a grid.
double DefaultSizeMm(double stepMm) {
  return stepMm > 0 ? 2 * stepMm : 20;
}

// Fills in the drag that would have drawn the kind at its default size. With a step of 10 the size
// is 20: a box runs from -10 to 10 with height 20, a torus reaches 6.67 with height 3.33, the
// others reach 10 with height 20. An unknown kind returns false and leaves the outputs alone.
bool DefaultFootprint(const QString& kind, double stepMm, Vec3& start, Vec3& end, float& heightMm) {
  const QString k = kind.toLower();
  if (!OneClickKinds().contains(k)) return false;
  const float s = float(DefaultSizeMm(stepMm));
  if (k == QLatin1String("box")) {
    start = {-s / 2, -s / 2, 0};
    end = {s / 2, s / 2, 0};
    heightMm = s;
  } else if (k == QLatin1String("torus")) {
    start = {0, 0, 0};
    end = {s / 3, 0, 0};
    heightMm = s / 6;
  } else {
    start = {0, 0, 0};
    end = {s / 2, 0, 0};
    heightMm = s;
  }
  return true;
}

QJsonObject DefaultNode(const QString& kind, double stepMm) {
  Vec3 start;
  Vec3 end;
  float heightMm = 0;
  if (!DefaultFootprint(kind, stepMm, start, end, heightMm)) return QJsonObject();
  return NodeForFootprint(kind, start, end, heightMm);
}

// Snaps the drag's end without letting it collapse onto the start. The grid is tried at full, a
// tenth and a hundredth of the step: from 0 to 3 a step of 10 may snap back to 0, while a step of
// 1 keeps 3.
Vec3 SnapFootprintEnd(const Vec3& start, const Vec3& end, float stepMm) {
  if (!(stepMm > 0)) return {end.x, end.y, 0};
  float step = stepMm;
  for (int i = 0; i < 3; ++i, step /= 10) {
    const float x = Gizmo::SnapToGrid(end.x, step);
    const float y = Gizmo::SnapToGrid(end.y, step);
    // An axis passes when the pointer hardly left the start on it, or when the snapped value still
    // lies away from the start.
    const bool xFine = std::fabs(end.x - start.x) <= 0.01f || std::fabs(x - start.x) > 0.01f;
    const bool yFine = std::fabs(end.y - start.y) <= 0.01f || std::fabs(y - start.y) > 0.01f;
    if (xFine && yFine) return {x, y, 0};
  }
  // Even the finest grid would flatten the footprint, so the end is used as it is.
  return {end.x, end.y, 0};
}

// Angles that tip the z axis onto up, which may have any length; a zero vector counts as z. An up
// along x gives (0, 90, 0).
Vec3 TurnDegForUp(const Vec3& up) {
  const float length = up.length();
  const Vec3 u = length > 0 ? up * (1.0f / length) : Vec3{0, 0, 1};
  if (u.z > 0.999999f) return {0, 0, 0};
  // Straight down has no single axis to tip about, as the one computed below would vanish, so a
  // half turn about x is used.
  if (u.z < -0.999999f) return {180, 0, 0};
  // The cross product of z and up: the line square to both, about which the shortest tip turns.
  const Vec3 axis{-u.y, u.x, 0};
  const float angle = float(std::acos(std::clamp(double(u.z), -1.0, 1.0)) / kDegree);
  return Placing::RotateDegOf(Placing::AboutAxis(axis, angle));
}

// Takes a node made on the ground plane and stands it at a point, with its z along up. The turn
// replaces any rotateDeg the node had instead of adding to it, so the node is expected to come in
// unturned.
QJsonObject StandNodeOn(const QJsonObject& node, const Vec3& at, const Vec3& up) {
  if (node.isEmpty()) return node;
  const Vec3 t = TurnDegForUp(up);
  const bool turned = t.x != 0 || t.y != 0 || t.z != 0;
  const QJsonArray given = node.value(QLatin1String("atMm")).toArray();
  Vec3 p{float(given.at(0).toDouble()), float(given.at(1).toDouble()), float(given.at(2).toDouble())};
  // The node's own offset is turned before the shift to at, so a body drawn 5 along x lands 5
  // along the tilted x: for an up along x, that is 5 down.
  if (turned) p = Placing::FromRotateDeg(t) * p;
  QJsonObject out = node;
  out.insert(QLatin1String("atMm"), QJsonArray{Millionth(double(p.x) + double(at.x)),
                                               Millionth(double(p.y) + double(at.y)),
                                               Millionth(double(p.z) + double(at.z))});
  if (turned)
    out.insert(QLatin1String("rotateDeg"), QJsonArray{Millionth(t.x), Millionth(t.y), Millionth(t.z)});
  else
    out.remove(QLatin1String("rotateDeg"));
  return out;
}

// Height of a body's lowest point, read straight from its numbers. That works only without any
// turn, so one angle other than 0 gives false, as does a kind not listed.
bool BottomOfUpright(const QJsonObject& node, double& bottomMm) {
  for (const QJsonValue& angle : node.value(QLatin1String("rotateDeg")).toArray())
    if (angle.toDouble() != 0) return false;
  const QJsonArray at = node.value(QLatin1String("atMm")).toArray();
  if (at.size() != 3) return false;
  const double z = at.at(2).toDouble();
  const QString kind = node.value(QLatin1String("kind")).toString();
  // These kinds have their origin at the base, so its height is the bottom; the sphere and the
  // torus below have theirs in the middle.
  if (kind == QLatin1String("box") || kind == QLatin1String("cylinder") || kind == QLatin1String("cone")) {
    bottomMm = z;
  } else if (kind == QLatin1String("sphere")) {
    bottomMm = z - node.value(QLatin1String("radiusMm")).toDouble();
  } else if (kind == QLatin1String("torus")) {
    bottomMm = z - node.value(QLatin1String("tubeRadiusMm")).toDouble();
  } else {
    return false;
  }
  return true;
}

// Gives the new z for a round body on the ground whose radius is being changed: a sphere at z 10
// with radius 10 set to 15 gives "15", which keeps it resting at 0. An empty text means z needs no
// change.
QString GroundedZAfter(const QJsonObject& node, const QString& field, double value) {
  double bottom = 0;
  if (!BottomOfUpright(node, bottom) || !(std::fabs(bottom) <= 0.001)) return QString();
  const QString kind = node.value(QLatin1String("kind")).toString();
  const bool radius = (kind == QLatin1String("sphere") && field == QLatin1String("radiusMm")) ||
                      (kind == QLatin1String("torus") && field == QLatin1String("tubeRadiusMm"));
  if (!radius || !(value > 0)) return QString();
  // A grounded round body's centre stands one radius above the ground. The text goes
  // into the spec, so it is the fewest places that read back as the very number, not a
  // display figure rounded to nine digits.
  for (int places = 0; places <= 17; ++places) {
    const QString text = QString::number(value, 'f', places);
    if (text.toDouble() == value) return text;
  }
  // A value too small for seventeen decimal places, such as 1e-30, ends up here; seventeen
  // significant digits read back as the same double.
  return QString::number(value, 'g', 17);
}

// Hands out a wheel movement in shrinking parts, 35 percent of what is left at each tick: 1 gives
// 0.35 and then 0.2275. Once 0.02 or less remains it is given whole, so the glide ends and later
// ticks return 0.
float WheelGlide::Tick() {
  if (std::fabs(amount) <= 0.02f) {
    const float all = amount;
    amount = 0;
    return all;
  }
  const float step = 0.35f * amount;
  amount -= step;
  return step;
}

}  // namespace HandModelling

// The body as drawn on its own ground plane, before any standing.
QJsonObject Placement::LocalNode() const {
  return NodeForFootprint(kind, start, end, heightMm);
}

QJsonObject Placement::Node() const {
  return stood ? HandModelling::StandNodeOn(LocalNode(), standAt, up) : LocalNode();
}

// Applies the same turn and shift as StandNodeOn, so points shown for the placement line up with
// the body that Node gives. Nothing is rounded here.
Vec3 Placement::StandPoint(const Vec3& local) const {
  return standAt + Placing::FromRotateDeg(HandModelling::TurnDegForUp(up)) * local;
}
