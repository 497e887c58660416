/*
 * Carries NURBS curves, surfaces and point lists between plain structs and the engine's JSON, then
 * measures and colours what was built from them. The curve and surface readers reset their output,
 * fill it member by member and end with the NURBS problem check, so an empty answer means both
 * that the JSON could be read and that the net was accepted. The gap functions and CurvePolyline
 * repeat that check before they evaluate, because their record may come from elsewhere. No state
 * is kept between calls, so they need no order.
 */
#include "records/ScanModel.h"

#include "common/Figures.h"

#include <QJsonValue>

#include <cmath>
#include <limits>

namespace {

// A JSON number without a fractional part that fits an int; anything else reads as 0.
int ScanWhole(const QJsonValue& value) {
  if (!value.isDouble()) return 0;
  const double number = value.toDouble();
  if (!std::isfinite(number) || number != std::trunc(number)) return 0;
  // The limits are compared as doubles before the cast, because converting a double that does not
  // fit an int is undefined in C++. 4.0 reads as 4, while 2.5 and 3000000000 both read as 0.
  if (number < double(std::numeric_limits<int>::min()) || number > double(std::numeric_limits<int>::max()))
    return 0;
  return int(number);
}

// True when the value is an array of exactly three numbers, which out then holds.
bool Point(const QJsonValue& value, P3& out) {
  if (!value.isArray()) return false;
  const QJsonArray array = value.toArray();
  if (array.size() != 3) return false;
  for (const QJsonValue& entry : array)
    if (!entry.isDouble()) return false;
  // Written only once all three entries have passed, so a refused point leaves out as it was.
  out = {array.at(0).toDouble(), array.at(1).toDouble(), array.at(2).toDouble()};
  return true;
}

// Every entry of an array, which must all be numbers; a value that is not an array has none.
bool Numbers(const QJsonValue& value, std::vector<double>& out) {
  out.clear();
  // A missing or non-array value becomes an empty array, so the answer is true with out empty. The
  // curve and surface readers leave such a gap to the problem check at their end.
  const QJsonArray array = value.toArray();
  for (const QJsonValue& entry : array) {
    if (!entry.isDouble()) return false;
    out.push_back(entry.toDouble());
  }
  return true;
}

// As Numbers, each entry as a whole number: a fraction, or one beyond an int, becomes 0.
bool Counts(const QJsonValue& value, std::vector<int>& out) {
  out.clear();
  const QJsonArray array = value.toArray();
  for (const QJsonValue& entry : array) {
    if (!entry.isDouble()) return false;
    // Only an entry that is no number refuses the list: [2, 1.5, 2] gives 2, 0, 2 and true, while
    // [2, "x"] gives false with the 2 already stored.
    out.push_back(ScanWhole(entry));
  }
  return true;
}

QJsonArray ScanPointJson(const P3& p) {
  return QJsonArray{p.x, p.y, p.z};
}

QJsonArray ScanDoublesJson(const std::vector<double>& values) {
  QJsonArray out;
  for (double value : values) out.append(value);
  return out;
}

QJsonArray ScanIntsJson(const std::vector<int>& values) {
  QJsonArray out;
  for (int value : values) out.append(value);
  return out;
}

// Linear mix of two colours: f = 0 gives a and f = 1 gives b. f is not clamped, so the caller
// keeps it within 0..1.
Vec3 ScanMix(const Vec3& a, const Vec3& b, float f) {
  return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
}

// Stands in for the distance of a sample that cannot be read. It is far above any real gap, so it
// wins the running maximum, and being positive it cannot be confused with the -1 that means
// nothing was compared.
constexpr double kUnreadableSampleMm = 1e30;

}  // namespace

namespace ScanModel {

QJsonObject CurveToJson(const NurbsCurve& curve) {
  QJsonArray poles;
  for (const P3& p : curve.poles) poles.append(ScanPointJson(p));
  QJsonObject out{{QStringLiteral("degree"), curve.degree},
                  {QStringLiteral("poles"), poles},
                  {QStringLiteral("knots"), ScanDoublesJson(curve.knots)},
                  {QStringLiteral("mults"), ScanIntsJson(curve.mults)}};
  // CurveFromJson looks for the key itself, so leaving it out brings a curve without weights back
  // without weights.
  if (!curve.weights.empty()) out.insert(QStringLiteral("weights"), ScanDoublesJson(curve.weights));
  return out;
}

QJsonObject SurfaceToJson(const NurbsSurface& surface) {
  // Written as it stands: a net that is not whole rows still gives every point it has.
  const size_t columns = surface.vCount > 0 ? size_t(surface.vCount) : std::max<size_t>(1, surface.poles.size());
  QJsonArray poles;
  // Poles lie row after row with v running fastest. With vCount 3 and 7 poles the rows start at 0,
  // 3 and 6, and the last holds one point. columns is at least 1, so the loop moves on even when
  // vCount is 0, and then all poles share one row.
  for (size_t start = 0; start < surface.poles.size(); start += columns) {
    QJsonArray row;
    for (size_t k = start; k < std::min(surface.poles.size(), start + columns); ++k)
      row.append(ScanPointJson(surface.poles[k]));
    poles.append(row);
  }
  QJsonObject out{{QStringLiteral("uDegree"), surface.uDegree},
                  {QStringLiteral("vDegree"), surface.vDegree},
                  {QStringLiteral("poles"), poles},
                  {QStringLiteral("uKnots"), ScanDoublesJson(surface.uKnots)},
                  {QStringLiteral("vKnots"), ScanDoublesJson(surface.vKnots)},
                  {QStringLiteral("uMults"), ScanIntsJson(surface.uMults)},
                  {QStringLiteral("vMults"), ScanIntsJson(surface.vMults)}};
  if (!surface.weights.empty()) {
    // Worked out from the weights' own number, not the poles', so a weight list of another length
    // is still written whole.
    const size_t wide =
        surface.vCount > 0 ? size_t(surface.vCount) : std::max<size_t>(1, surface.weights.size());
    QJsonArray weights;
    for (size_t start = 0; start < surface.weights.size(); start += wide) {
      QJsonArray row;
      for (size_t k = start; k < std::min(surface.weights.size(), start + wide); ++k)
        row.append(surface.weights[k]);
      weights.append(row);
    }
    out.insert(QStringLiteral("weights"), weights);
  }
  return out;
}

QString CurveFromJson(const QJsonObject& object, NurbsCurve& out) {
  // Reset first, so a struct used again keeps no poles or weights from an earlier read.
  out = NurbsCurve();
  out.degree = ScanWhole(object.value(QStringLiteral("degree")));
  const QJsonArray poles = object.value(QStringLiteral("poles")).toArray();
  for (const QJsonValue& entry : poles) {
    P3 p;
    if (!Point(entry, p)) return QStringLiteral("a control point of the curve is not three numbers");
    out.poles.push_back(p);
  }
  if (!Numbers(object.value(QStringLiteral("knots")), out.knots) ||
      !Counts(object.value(QStringLiteral("mults")), out.mults))
    return QStringLiteral("the curve's knots are not numbers");
  // Absent weights are allowed and leave the list empty. A weights member that is not an array
  // also reads as an empty list.
  if (object.contains(QStringLiteral("weights")) && !Numbers(object.value(QStringLiteral("weights")), out.weights))
    return QStringLiteral("the curve's weights are not numbers");
  return QString::fromStdString(NurbsCurveProblem(out));
}

QString SurfaceFromJson(const QJsonObject& object, NurbsSurface& out) {
  out = NurbsSurface();
  out.uDegree = ScanWhole(object.value(QStringLiteral("uDegree")));
  out.vDegree = ScanWhole(object.value(QStringLiteral("vDegree")));
  const QJsonArray rows = object.value(QStringLiteral("poles")).toArray();
  out.uCount = int(rows.size());
  // The first row sets the width for the whole net. A first row that is not an array counts as
  // zero wide.
  out.vCount = rows.isEmpty() ? 0 : int(rows.first().toArray().size());
  for (const QJsonValue& rowValue : rows) {
    const QJsonArray row = rowValue.toArray();
    // Holding each row to the first one's width makes poles.size() equal uCount * vCount at the
    // end, which indexing by row and column relies on. Rows of 4, 4 and 3 are refused at the
    // third, with 8 points already stored.
    if (int(row.size()) != out.vCount) return QStringLiteral("the surface's rows of control points differ in length");
    for (const QJsonValue& entry : row) {
      P3 p;
      if (!Point(entry, p)) return QStringLiteral("a control point of the surface is not three numbers");
      out.poles.push_back(p);
    }
  }
  if (!Numbers(object.value(QStringLiteral("uKnots")), out.uKnots) ||
      !Numbers(object.value(QStringLiteral("vKnots")), out.vKnots) ||
      !Counts(object.value(QStringLiteral("uMults")), out.uMults) ||
      !Counts(object.value(QStringLiteral("vMults")), out.vMults))
    return QStringLiteral("the surface's knots are not numbers");
  if (object.contains(QStringLiteral("weights"))) {
    // The count is judged with the rest of the net below, so rows are not measured here.
    const QJsonArray weightRows = object.value(QStringLiteral("weights")).toArray();
    // Flattened in the same row order as the poles, so weight k belongs to pole k. An entry that
    // is no number becomes 0 here, where the curve reader refuses it.
    for (const QJsonValue& rowValue : weightRows)
      for (const QJsonValue& entry : rowValue.toArray()) out.weights.push_back(entry.isDouble() ? entry.toDouble() : 0);
  }
  return QString::fromStdString(NurbsSurfaceProblem(out));
}

ScanFit FitFromJson(const QJsonObject& object) {
  ScanFit fit;
  // An empty object stands for an answer without a fit. One with any member at all counts as
  // present, and members it lacks take their defaults.
  if (object.isEmpty()) return fit;
  fit.present = true;
  fit.points = ScanWhole(object.value(QStringLiteral("points")));
  fit.toleranceMm = object.value(QStringLiteral("toleranceMm")).toDouble(0);
  fit.maxDeviationMm = object.value(QStringLiteral("maxDeviationMm")).toDouble(0);
  fit.meanDeviationMm = object.value(QStringLiteral("meanDeviationMm")).toDouble(0);
  fit.met = object.value(QStringLiteral("met")).toBool(false);
  const QJsonArray tries = object.value(QStringLiteral("tries")).toArray();
  for (const QJsonValue& entry : tries) {
    const QJsonObject attempt = entry.toObject();
    const QJsonArray poles = attempt.value(QStringLiteral("poles")).toArray();
    // QJsonArray::at gives an undefined value past the end, so a poles list that is missing or
    // short reads as 0: [8, 6] starts the line with "8x6" and [8] with "8x0".
    fit.tries.append(QStringLiteral("%1x%2 %3")
                         .arg(QString::number(ScanWhole(poles.at(0))), QString::number(ScanWhole(poles.at(1))),
                              Figure(attempt.value(QStringLiteral("maxDeviationMm")).toDouble(0),
                                     QStringLiteral("mm"), 4)));
  }
  return fit;
}

QJsonArray PointsJson(const QList<Vec3>& points) {
  QJsonArray out;
  for (const Vec3& p : points) out.append(QJsonArray{double(p.x), double(p.y), double(p.z)});
  return out;
}

QList<Vec3> Thin(const QList<Vec3>& points, int limit) {
  const qsizetype n = points.size();
  if (limit <= 0 || limit >= n) return points;
  // Here limit is below n, so step is above 1 and no index comes up twice. 10 points thinned to 4
  // give a step of 2.5 and the indices 0, 2, 5 and 7.
  const double step = double(n) / double(limit);
  QList<Vec3> out;
  out.reserve(limit);
  for (int i = 0; i < limit; ++i) out.append(points.at(qsizetype(double(i) * step)));
  return out;
}

double CurveKernelGapMm(const NurbsCurve& curve, const QJsonObject& samples) {
  const QJsonArray us = samples.value(QStringLiteral("u")).toArray();
  const QJsonArray points = samples.value(QStringLiteral("pointsMm")).toArray();
  if (us.isEmpty() || points.size() != us.size()) return -1;
  // The evaluator trusts its record; one it cannot evaluate has nothing to compare.
  if (!NurbsCurveProblem(curve).empty()) return -1;
  double gap = 0;
  for (qsizetype i = 0; i < us.size(); ++i) {
    P3 engine;
    double distance = kUnreadableSampleMm;
    if (Point(points.at(i).toArray().at(0), engine)) {
      const P3 ours = CurvePoint(curve, us.at(i).toDouble(0));
      distance = P3{ours.x - engine.x, ours.y - engine.y, ours.z - engine.z}.Length();
    }
    if (distance > gap) gap = distance;
  }
  return gap;
}

double SurfaceKernelGapMm(const NurbsSurface& surface, const QJsonObject& samples) {
  const QJsonArray us = samples.value(QStringLiteral("u")).toArray();
  const QJsonArray vs = samples.value(QStringLiteral("v")).toArray();
  const QJsonArray rows = samples.value(QStringLiteral("pointsMm")).toArray();
  if (us.isEmpty() || vs.isEmpty() || rows.size() != us.size()) return -1;
  if (!NurbsSurfaceProblem(surface).empty()) return -1;
  double gap = 0;
  for (qsizetype i = 0; i < us.size(); ++i) {
    const QJsonArray row = rows.at(i).toArray();
    // One row of the wrong length voids the whole comparison, even when earlier rows were already
    // measured, since its points could not be matched to their v values.
    if (row.size() != vs.size()) return -1;
    for (qsizetype j = 0; j < vs.size(); ++j) {
      P3 engine;
      double distance = kUnreadableSampleMm;
      if (Point(row.at(j), engine)) {
        const P3 ours = SurfaceAt(surface, us.at(i).toDouble(0), vs.at(j).toDouble(0)).point;
        distance = P3{ours.x - engine.x, ours.y - engine.y, ours.z - engine.z}.Length();
      }
      if (distance > gap) gap = distance;
    }
  }
  return gap;
}

ScanDeviation Deviation(const ScanIndex& index, const SurfaceGrid& grid) {
  ScanDeviation out;
  if (index.triangleCount <= 0 || grid.points.empty()) return out;
  out.ok = true;
  // Both seeds lie outside any real distance, so the first point replaces them.
  out.minMm = 1e30;
  out.maxMm = -1e30;
  double sum = 0;
  out.distancesMm.reserve(qsizetype(grid.points.size()));
  for (const P3& p : grid.points) {
    float signedDistance = 0;
    index.Nearest({float(p.x), float(p.y), float(p.z)}, signedDistance);
    const double d = signedDistance;
    out.distancesMm.append(d);
    out.minMm = std::min(out.minMm, d);
    out.maxMm = std::max(out.maxMm, d);
    // The mean takes magnitudes while the least and greatest keep their signs: -2, 1 and 3 give a
    // minimum of -2, a maximum of 3 and a mean of 2. The guard at the top rules out dividing by a
    // zero count.
    sum += std::fabs(d);
  }
  out.count = int(grid.points.size());
  out.meanAbsMm = sum / out.count;
  return out;
}

Vec3 DeviationColour(double distance, double range) {
  // Put as a negated comparison so that a range that is no number also ends here, in plain green,
  // and never reaches the division.
  if (!(range > 0)) return {0.20f, 0.78f, 0.30f};
  const float t = float(distance / range);
  // A distance that is no number shows as the far side's blue rather than a made-up shade.
  if (!(t >= -1)) return {0.13f, 0.39f, 0.95f};
  if (t > 1) return {0.93f, 0.22f, 0.17f};
  // The slopes meet the fixed end colours exactly: t = -1 gives 0.13, 0.39, 0.95 and, in the line
  // below, t = 1 gives 0.93, 0.22, 0.17. Change an end colour and its slope must change too, or
  // the shade jumps at the edge of the range.
  if (t < 0) return {0.20f + 0.07f * t, 0.78f + 0.39f * t, 0.30f - 0.65f * t};
  return {0.20f + 0.73f * t, 0.78f - 0.56f * t, 0.30f - 0.13f * t};
}

Vec3 CurvatureColour(double value, double low, double high) {
  static const Vec3 kStops[5] = {{0.13f, 0.30f, 0.95f},
                                 {0.10f, 0.80f, 0.90f},
                                 {0.20f, 0.80f, 0.30f},
                                 {0.95f, 0.85f, 0.15f},
                                 {0.93f, 0.22f, 0.17f}};
  // With no spread between low and high there is nothing to scale by, so every value gets the
  // middle green.
  if (!(high > low)) return kStops[2];
  const double t = (value - low) / (high - low);
  if (!(t >= 0)) return kStops[0];
  if (t > 1) return kStops[4];
  const float x = float(4 * t);
  // Five stops make four spans. For 6 in 0..10, x is 2.4, so the colour lies 0.4 of the way from
  // green to yellow. At t = 1, x is 4, and the cap at 3 keeps i + 1 inside the table while the mix
  // still gives full red.
  const int i = std::min(3, int(x));
  return ScanMix(kStops[i], kStops[i + 1], x - float(i));
}

QList<Vec3> CurvePolyline(const NurbsCurve& curve, int segments) {
  QList<Vec3> out;
  if (segments < 0 || !NurbsCurveProblem(curve).empty()) return out;
  double first = 0, last = 0;
  CurveRange(curve, first, last);
  out.reserve(segments + 1);
  for (int i = 0; i <= segments; ++i) {
    // The last point takes last itself, so rounding cannot push it off the end of the range. Zero
    // segments give the single point at first and avoid dividing by zero.
    const double t = segments == 0 ? first : i == segments ? last : first + (last - first) * i / segments;
    const P3 p = CurvePoint(curve, t);
    out.append({float(p.x), float(p.y), float(p.z)});
  }
  return out;
}

}  // namespace ScanModel
