// A scan verb answer as the window reads it: any JSON text gives curves and surfaces that
// are either refused with a sentence or sound enough to evaluate, fit figures that are
// absent or read, thinned lists within their limit, and kernel gaps that are -1, 1e30 or
// a distance.

#include "FuzzTarget.h"
#include "records/ScanModel.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

void ScanAnswerGap(double gap) {
  KESK_FUZZ_EXPECT(gap == -1 || gap == 1e30 || gap >= 0);
}

void ScanAnswerThin(const QList<Vec3>& points) {
  const int n = int(points.size());
  for (int limit : {-1, 0, 1, 3, n - 1, n, n + 1}) {
    const QList<Vec3> thinned = ScanModel::Thin(points, limit);
    if (limit > 0) KESK_FUZZ_EXPECT(thinned.size() <= limit);
    if (limit <= 0 || limit >= n) KESK_FUZZ_EXPECT(thinned.size() == n);
    if (!thinned.isEmpty()) KESK_FUZZ_EXPECT(thinned.first() == points.first());
  }
}

}  // namespace

KESK_FUZZ_TARGET(scan_answer) {
  const QJsonObject answer =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size))).object();
  const QJsonObject samples = answer.value("samples").toObject();

  NurbsCurve curve;
  const QString curveWhy = ScanModel::CurveFromJson(answer.value("curve").toObject(), curve);
  if (curveWhy.isEmpty()) {
    KESK_FUZZ_EXPECT(NurbsCurveProblem(curve).empty());
    double first = 0, last = 0;
    CurveRange(curve, first, last);
    CurvePoint(curve, first);
    CurvePoint(curve, last);
    NurbsCurve again;
    KESK_FUZZ_EXPECT(ScanModel::CurveFromJson(ScanModel::CurveToJson(curve), again).isEmpty());
    KESK_FUZZ_EXPECT(again.poles.size() == curve.poles.size() && again.weights == curve.weights);
  }
  // The gap is measured whether or not the curve was refused: a record that cannot be
  // evaluated compares nothing.
  ScanAnswerGap(ScanModel::CurveKernelGapMm(curve, samples));

  NurbsSurface surface;
  const QString surfaceWhy = ScanModel::SurfaceFromJson(answer.value("surface").toObject(), surface);
  if (surfaceWhy.isEmpty()) {
    KESK_FUZZ_EXPECT(NurbsSurfaceProblem(surface).empty());
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    SurfaceRange(surface, u0, u1, v0, v1);
    SurfaceAt(surface, u0, v0);
    SurfaceAt(surface, u1, v1);
    NurbsSurface again;
    KESK_FUZZ_EXPECT(ScanModel::SurfaceFromJson(ScanModel::SurfaceToJson(surface), again).isEmpty());
    KESK_FUZZ_EXPECT(again.uCount == surface.uCount && again.vCount == surface.vCount &&
                     again.weights == surface.weights);
  }
  ScanAnswerGap(ScanModel::SurfaceKernelGapMm(surface, samples));

  const QJsonObject fitObject = answer.value("fit").toObject();
  const ScanFit fit = ScanModel::FitFromJson(fitObject);
  KESK_FUZZ_EXPECT(fit.present == !fitObject.isEmpty());
  if (!fit.present) KESK_FUZZ_EXPECT(fit.tries.isEmpty() && fit.points == 0 && !fit.met);

  QList<Vec3> points;
  for (const P3& p : curve.poles) points.append({float(p.x), float(p.y), float(p.z)});
  for (const P3& p : surface.poles) points.append({float(p.x), float(p.y), float(p.z)});
  ScanAnswerThin(points);
  KESK_FUZZ_EXPECT(ScanModel::PointsJson(points).size() == points.size());
}
