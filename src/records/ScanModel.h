#pragma once

// What the scan workbench keeps of each curve and surface the engine built on a scan:
// plain values, copied member by member; and the pure functions that carry curves,
// surfaces and point lists across the engine's JSON, measure how far the window's own
// evaluation lies from the engine's samples, and colour what the viewport draws.

#include "geometry/Mesh.h"
#include "geometry/Nurbs.h"
#include "geometry/ScanIndex.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The fit figures of one engine answer; all zero and empty when the answer had none.
struct ScanFit {
  bool present = false;
  int points = 0;
  double toleranceMm = 0;
  double maxDeviationMm = 0;
  double meanDeviationMm = 0;
  bool met = false;
  QStringList tries;  // one line per attempt, in the answer's order
};

// One curve built on the scan.
struct ScanCurve {
  QString name;    // "Curve %1"
  QString madeBy;  // the title of the command whose answer made it
  NurbsCurve nurbs;
  double lengthMm = 0;
  ScanFit fit;
  QString engine;
  bool ticked = true;       // takes part in the commands on ticked curves
  double kernelGapMm = -1;  // -1 when it could not be measured
};

// One surface fitted, lofted or rebuilt on the scan.
struct ScanSurface {
  QString name;    // "Surface %1"
  QString madeBy;  // the title of the command whose answer made or last rebuilt it
  NurbsSurface nurbs;
  double areaMm2 = 0;
  ScanFit fit;
  QString engine;
  bool ticked = true;       // takes part in Sew
  double kernelGapMm = -1;  // -1 when it could not be measured
  double movedMm = -1;      // how far the engine says the surface moved; -1 when it did not say
};

// How far one surface's sampled grid lies from the scan; all zero and empty unless ok.
struct ScanDeviation {
  bool ok = false;
  double minMm = 0;  // signed: positive on the side the nearest scan triangle faces
  double maxMm = 0;
  double meanAbsMm = 0;
  int count = 0;
  QList<double> distancesMm;  // one per grid point, in grid order
};

namespace ScanModel {

// The engine's JSON forms of a curve and a surface. Nothing is checked on writing;
// "weights" is written only when there are weights, a surface's in rows of the v count.
QJsonObject CurveToJson(const NurbsCurve& curve);
QJsonObject SurfaceToJson(const NurbsSurface& surface);
// Empty when out now holds a sound record, else the first fault; on a refusal out keeps
// what was read before it, which the caller discards.
QString CurveFromJson(const QJsonObject& object, NurbsCurve& out);
QString SurfaceFromJson(const QJsonObject& object, NurbsSurface& out);
// Never refuses: missing members read as zero, false or empty.
ScanFit FitFromJson(const QJsonObject& object);

// One [x, y, z] per point, in order.
QJsonArray PointsJson(const QList<Vec3>& points);
// At most limit of the points, evenly spread, the first kept and the last never, when
// 0 < limit < the number of points; otherwise all of them.
QList<Vec3> Thin(const QList<Vec3>& points, int limit);

// The largest distance between the window's evaluation and the engine's samples at the
// same parameters: -1 when nothing could be compared, 1e30 for a sample that cannot be
// read.
double CurveKernelGapMm(const NurbsCurve& curve, const QJsonObject& samples);
double SurfaceKernelGapMm(const NurbsSurface& surface, const QJsonObject& samples);

// The grid's signed distances from the scan; not ok for an empty index or grid.
ScanDeviation Deviation(const ScanIndex& index, const SurfaceGrid& grid);
// Blue through green to red, symmetric about zero over -range..range.
Vec3 DeviationColour(double distance, double range);
// Blue, cyan, green, yellow, red evenly over low..high.
Vec3 CurvatureColour(double value, double low, double high);
// segments + 1 points evenly over the curve's range; empty for an unsound curve or a
// negative count.
QList<Vec3> CurvePolyline(const NurbsCurve& curve, int segments);

}  // namespace ScanModel
