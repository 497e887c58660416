#pragma once

// The pure side of modelling by hand in the 3D view: the placement arithmetic that
// moves, turns and scales parts (Mat3, Placing), and the HandModelling functions that
// list the bodies of a part spec, carry features along with an edited body, compose
// the part-session requests of direct face and edge edits, word preview reports and
// read a flat face's outline. Nothing here keeps state or touches a window.

#include "geometry/Mesh.h"
#include "partfacts/PartSession.h"

#include <QColor>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// Nine floats stored row by row: entry (row r, column c) is m[3r + c]. A Mat3 made
// without values is the identity. (Mat4 of the geometry library is column-major.)
struct Mat3 {
  float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

  // The matrix times the column vector v, in single precision.
  Vec3 operator*(const Vec3& v) const;
  // this · right, each entry accumulated in double precision and rounded once.
  Mat3 operator*(const Mat3& right) const;
  Mat3 Transposed() const;
  float Determinant() const;
  bool operator==(const Mat3&) const = default;
};

// One body placement made in the viewport: a footprint and a height, either local to the
// origin and stood at standAt turned to up (stood), or with its corners on the ground.
struct Placement {
  QString kind;
  Vec3 start;  // a corner for a box, the centre for a round kind
  Vec3 end;    // the opposite corner, or a point on the rim
  float heightMm = 0;
  bool stood = false;
  Vec3 standAt;
  Vec3 up{0, 0, 1};

  // The body node of the footprint, about the origin when stood.
  QJsonObject LocalNode() const;
  // The node where the body lands: stood at standAt turned to up, or LocalNode.
  QJsonObject Node() const;
  // A point of the local footprint carried to where the body stands.
  Vec3 StandPoint(const Vec3& local) const;
};

namespace Placing {

// A part's place: the spec's atMm (mm) and rotateDeg (degrees about X, Y, Z). A point p
// of the part lies at FromRotateDeg(rotateDeg) · p + atMm.
struct Pose {
  Vec3 atMm;
  Vec3 rotateDeg;
};

// Rz · Ry · Rx of the three angles in degrees.
Mat3 FromRotateDeg(const Vec3& deg);
// The angles that FromRotateDeg turns back into m, each in (-180, 180]; near a pitch of
// ±90° the roll is 0 and the whole turn about Z goes into the yaw.
Vec3 RotateDegOf(const Mat3& m);
// The right-handed turn by deg about axis (any length; shorter than 1e-8 counts as zero).
Mat3 AboutAxis(const Vec3& axis, float deg);
Mat3 Scaling(const Vec3& factors);
// pivot + m · (p − pivot).
Vec3 TurnedAbout(const Vec3& p, const Vec3& pivot, const Mat3& m);
// The pose after a typed or dragged move (turn false) or turn (turn true). In a frame,
// v is given in the frame's axes (a displacement or a turn about point); otherwise v is
// the target point that point is to land on, or the new absolute rotateDeg.
Pose Transformed(bool turn, const Vec3& v, bool inFrame, const Pose& pose, const Vec3& point, const Mat3& frame);
// r and t with r · pa + t = pb for every point carried rigidly from pose a to pose b.
void MotionBetween(const Pose& a, const Pose& b, Mat3& r, Vec3& t);
// The mirror image of p in the plane through q with normal n.
Vec3 Reflected(const Vec3& p, const Vec3& q, const Vec3& n);
// The nearest multiple of step, halves upward; a step of 0 or less leaves v as it is.
float GridSnap(float v, float step);
// The axis-aligned box of the box lo..hi turned by m about the origin.
void TurnedBox(const Vec3& lo, const Vec3& hi, const Mat3& m, Vec3& outLo, Vec3& outHi);
// The shift that puts the moving interval's side onto the target's side; a mode of 0 or
// below names the minimum, 1 the centre, above 1 the maximum.
float AlignShift(float pMin, float pMax, int pMode, float tMin, float tMax, int tMode);

}  // namespace Placing

namespace HandModelling {

// ---------------------------------------------------------------------------
// Bodies and colours

// One body of a part spec: its dotted address and a copy of its node.
struct BodyAt {
  QString address;
  QJsonObject node;
};

// One named body colour.
struct Swatch {
  QString name;
  QColor colour;
};

// The bodies under "solid", depth first (a, b, of, then the other members in key order).
QList<BodyAt> BodiesOf(const QJsonObject& spec);
// The body's node as compact JSON: the key its colour is kept under.
QString BodyKey(const QJsonObject& node);
// The body that the address names, contains or lies in; empty when none.
QString BodyAddressFor(const QJsonObject& spec, const QString& address);
// Carries the colour of the one body an edit rewrote to its new key; the old key's
// entry stays. True when a colour was carried.
bool FollowColours(const QJsonObject& oldSpec, const QJsonObject& newSpec, QHash<QString, QString>& colours);
// The eight swatches, always the same list.
const QList<Swatch>& Swatches();

// ---------------------------------------------------------------------------
// Carried edits: a body moved, turned or resized with the features built on it.

// An empty spec with an empty refusal means the edit does not apply here and the caller
// edits the field alone.
struct CarriedEdit {
  QJsonObject spec;
  int carried = 0;
  QString refusal;
};

CarriedEdit CarriedPlacement(const QJsonObject& spec, const QString& address, const Vec3& rotateDeg,
                             const Vec3& atMm);
// One field set (atMm[i], rotateDeg[i], a box's sizeMm[i], a cylinder's or cone's
// heightMm) with the features on the body carried along.
CarriedEdit CarriedField(const QJsonObject& spec, const QString& fieldAddress, double value);
// The addresses of the cut tools and lofted bosses built on the body, nearest first.
QStringList FeaturesOn(const QJsonObject& spec, const QString& address);
// True when the body and what is built on it are every body of the part.
bool CarriesWholePart(const QJsonObject& spec, const QString& address);

// ---------------------------------------------------------------------------
// Direct face and edge edits

// What the user chose for one direct face edit.
struct DirectAsk {
  QString kind;
  QStringList faces;
  bool turn = false;
  std::array<double, 3> moveMm{};
  double turnDeg = 0;
  QString aboutEdge;
  double distanceMm = 0;
};

// What a push or pull of a face becomes: "pad", "pocket", or an empty kind and a reason.
struct PushPullFeature {
  QString kind;
  double sizeMm = 0;
  QString reason;
};

QStringList DirectKinds();
QString DirectTitle(const QString& kind);
QJsonObject DirectEdit(const DirectAsk& ask);
QJsonObject EdgeEdit(const QString& kind, double sizeMm, bool hasRadius2, double radius2Mm, bool hasAngle,
                     double angleDeg, bool tangentChain, const QJsonArray& edges);
PushPullFeature PushPullFor(double distanceMm);
QString PushPullSaid(double distanceMm);
// The pointer's travel (dx, dy) projected on the screen vector (nx, ny) of one mm along
// a face normal, rounded to stepMm (halves away from zero) when it is above 0.
double DragAlongNormalMm(double dx, double dy, double nx, double ny, double stepMm);
double RetryTolerance(double toleranceMm);

// ---------------------------------------------------------------------------
// Preview reports: plain sentences, one a line, from a part.preview answer.

QString DirectReport(const QJsonObject& answer);
QString PrecisionReport(const QJsonObject& answer);

// ---------------------------------------------------------------------------
// Face outlines

// The outline of one flat face, read from the preview mesh.
struct FaceOutline {
  bool ok = false;
  QString reason;
  QList<Vec3> points;
  bool circle = false;
  Vec3 centre;
  double radiusMm = 0;
  Vec3 normal;
  bool offset = false;
  int holes = 0;
};

FaceOutline OutlineOfFace(const Mesh& mesh, const PartFaceRun& run, const PartSubshape& face,
                          const QList<PartSubshape>& subshapes);
// The outline's lines (or circle) in the sketch plane through originMm with the axes given.
QJsonArray SketchEntities(const FaceOutline& outline, const Vec3& originMm, const Vec3& xAxis, const Vec3& yAxis);

// ---------------------------------------------------------------------------
// One-click bodies

// "box", "cylinder", "sphere", "cone", "torus", in that order.
QStringList OneClickKinds();
// Twice the grid step, or 20 mm without a step.
double DefaultSizeMm(double stepMm);
// The default footprint of a one-click kind; false, outputs untouched, for another kind.
bool DefaultFootprint(const QString& kind, double stepMm, Vec3& start, Vec3& end, float& heightMm);
// The body node a click makes of a one-click kind, before it is stood anywhere; empty
// for another kind.
QJsonObject DefaultNode(const QString& kind, double stepMm);
// The dragged footprint's far corner on the grid, at a finer step where the grid step
// would give the footprint no width or depth.
Vec3 SnapFootprintEnd(const Vec3& start, const Vec3& end, float stepMm);
// bodies family (HandModellingSaid.cpp): the size a click gives a one-click kind, in
// words ("r 10 mm, h 20 mm"); empty for another kind.
QString DefaultSizeSaid(const QString& kind, double stepMm);
// The rotateDeg angles that turn the z axis onto up.
Vec3 TurnDegForUp(const Vec3& up);
// The node stood at a world point and turned to up; any earlier turn is replaced.
QJsonObject StandNodeOn(const QJsonObject& node, const Vec3& at, const Vec3& up);
// The z of an unturned box, cylinder, cone, sphere or torus's lowest point; false for a
// turned body, another kind or an "atMm" without three entries.
bool BottomOfUpright(const QJsonObject& node, double& bottomMm);
// The "atMm" z, as text, that keeps a sphere or torus resting on the ground when its
// radius field ("radiusMm" of a sphere, "tubeRadiusMm" of a torus) becomes value;
// empty for a body not on the ground, another kind or field, or a value of 0 or less.
QString GroundedZAfter(const QJsonObject& node, const QString& field, double value);

// ---------------------------------------------------------------------------
// Wheel glide

// The zoom of wheel turns still to be applied, drained a little each tick so that a
// turn zooms over a few frames instead of in one jump.
struct WheelGlide {
  float amount = 0;  // wheel steps still to apply

  // This tick's step: a rest of at most 0.02 step whole, else 0.35 of what is left.
  float Tick();
};

}  // namespace HandModelling
