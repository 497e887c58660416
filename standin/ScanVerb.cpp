// "cad scan <request.json> --json": answers one scan request by its "op".
//   "curve"    a degree-1 NURBS curve through the points thinned to at most 12, with its
//              length, its fit to every point asked and samples at its own knots
//   "fit"      a flat degree-1 surface over the box of the points (or of the curves'
//              control points), at their mean height, with its area, fit, samples and
//              continuity; "loft" the same over the curves, with no tolerance
//   "rebuild"  the surface asked with one control point more ("increase") or fewer
//              ("decrease") each way, the same flat patch, and "movedMm" 0
//   "poles"    the surface back as it stands, with its area and samples
//   "sew"      writes "<name>.sewn.step" and "<name>.cadscan.json" in the folder it runs
//              in and answers "sewn": one open shell of the surfaces asked, no solid
//
//   KESK_STANDIN_SCAN_LOG          a file in the data folder: each request read is
//                                  appended as one compact line
//   KESK_STANDIN_SCAN_SHORT_POLE   set: the curve's first control point has two numbers
//   KESK_STANDIN_SCAN_ARRAY        set: the answer is an array, not an object
//   KESK_STANDIN_SCAN_SAMPLES_OFF  set: a curve's samples lie 0.5 mm above the curve

#include "Verbs.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using ScanPoint = std::array<double, 3>;

bool ScanPointOf(const QJsonValue& value, ScanPoint& p) {
  const QJsonArray a = value.toArray();
  if (a.size() != 3) return false;
  for (int c = 0; c < 3; ++c) p[size_t(c)] = a.at(c).toDouble();
  return true;
}

QJsonArray ScanPointJson(const ScanPoint& p) { return QJsonArray{p[0], p[1], p[2]}; }

// Evenly spaced knots 0 to 1 of a degree-1 curve or direction with n control points.
QJsonArray ScanKnots(int n) {
  QJsonArray knots;
  for (int i = 0; i < n; ++i) knots.append(n > 1 ? double(i) / (n - 1) : 0.0);
  return knots;
}

QJsonArray ScanMults(int n) {
  QJsonArray mults;
  for (int i = 0; i < n; ++i) mults.append(i == 0 || i == n - 1 ? 2 : 1);
  return mults;
}

double ScanSegmentDistance(const ScanPoint& p, const ScanPoint& a, const ScanPoint& b) {
  ScanPoint ab{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double length2 = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
  double t = 0;
  if (length2 > 0) t = std::clamp(((p[0] - a[0]) * ab[0] + (p[1] - a[1]) * ab[1] + (p[2] - a[2]) * ab[2]) / length2, 0.0, 1.0);
  const ScanPoint q{a[0] + t * ab[0], a[1] + t * ab[1], a[2] + t * ab[2]};
  return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

QJsonObject ScanFitOf(const QList<double>& distances, double tolerance) {
  double most = 0;
  double sum = 0;
  for (const double d : distances) {
    most = std::max(most, d);
    sum += d;
  }
  return QJsonObject{{"points", int(distances.size())},
                     {"toleranceMm", tolerance},
                     {"maxDeviationMm", most},
                     {"meanDeviationMm", distances.isEmpty() ? 0.0 : sum / double(distances.size())},
                     {"met", most <= tolerance}};
}

QJsonObject ScanCurveAnswer(const QJsonObject& request) {
  QList<ScanPoint> points;
  for (const QJsonValue& value : request.value("pointsMm").toArray()) {
    ScanPoint p;
    if (ScanPointOf(value, p)) points << p;
  }
  if (points.size() < 2) return {};
  const int n = int(std::min<qsizetype>(12, points.size()));
  QList<ScanPoint> poles;
  for (int i = 0; i < n; ++i) poles << points.at(qsizetype(std::lround(double(i) * double(points.size() - 1) / (n - 1))));
  double length = 0;
  for (int i = 1; i < n; ++i)
    length += std::hypot(poles[i][0] - poles[i - 1][0], poles[i][1] - poles[i - 1][1], poles[i][2] - poles[i - 1][2]);
  QList<double> distances;
  for (const ScanPoint& p : points) {
    double nearest = 1e300;
    for (int i = 1; i < n; ++i) nearest = std::min(nearest, ScanSegmentDistance(p, poles[i - 1], poles[i]));
    distances << nearest;
  }
  QJsonArray poleItems;
  QJsonArray samplePoints;
  for (const ScanPoint& p : poles) {
    poleItems.append(ScanPointJson(p));
    const double off = qEnvironmentVariableIsEmpty("KESK_STANDIN_SCAN_SAMPLES_OFF") ? 0.0 : 0.5;
    samplePoints.append(QJsonArray{ScanPointJson({p[0], p[1], p[2] + off})});
  }
  if (!qEnvironmentVariableIsEmpty("KESK_STANDIN_SCAN_SHORT_POLE")) poleItems[0] = QJsonArray{0, 0};
  const QJsonArray knots = ScanKnots(n);
  return QJsonObject{
      {"curve", QJsonObject{{"degree", 1}, {"poles", poleItems}, {"knots", knots}, {"mults", ScanMults(n)}}},
      {"lengthMm", length},
      {"fit", ScanFitOf(distances, request.value("toleranceMm").toDouble(0.1))},
      {"samples", QJsonObject{{"u", knots}, {"pointsMm", samplePoints}}},
      {"engine", "stand-in cad scan"}};
}

// A flat patch of nu by nv control points over the box, at the height z.
QJsonObject ScanPatch(double x0, double y0, double x1, double y1, double z, int nu, int nv, QJsonObject& samples) {
  QJsonArray rows;
  for (int i = 0; i < nu; ++i) {
    QJsonArray row;
    for (int j = 0; j < nv; ++j)
      row.append(ScanPointJson({x0 + (x1 - x0) * i / (nu - 1), y0 + (y1 - y0) * j / (nv - 1), z}));
    rows.append(row);
  }
  samples = QJsonObject{{"u", ScanKnots(nu)}, {"v", ScanKnots(nv)}, {"pointsMm", rows}};
  return QJsonObject{{"uDegree", 1},         {"vDegree", 1},         {"poles", rows},
                     {"uKnots", ScanKnots(nu)}, {"vKnots", ScanKnots(nv)}, {"uMults", ScanMults(nu)},
                     {"vMults", ScanMults(nv)}};
}

QJsonObject ScanSurfaceAnswer(const QJsonObject& request, const QString& op) {
  QList<ScanPoint> points;
  for (const QJsonValue& value : request.value("pointsMm").toArray()) {
    ScanPoint p;
    if (ScanPointOf(value, p)) points << p;
  }
  for (const QJsonValue& curve : request.value("curves").toArray())
    for (const QJsonValue& value : curve.toObject().value("poles").toArray()) {
      ScanPoint p;
      if (ScanPointOf(value, p)) points << p;
    }
  int nu = 2;
  int nv = 2;
  if (op == QLatin1String("rebuild") || op == QLatin1String("poles")) {
    const QJsonArray rows = request.value("surface").toObject().value("poles").toArray();
    for (const QJsonValue& row : rows)
      for (const QJsonValue& value : row.toArray()) {
        ScanPoint p;
        if (ScanPointOf(value, p)) points << p;
      }
    nu = std::max(2, int(rows.size()));
    nv = std::max(2, int(rows.isEmpty() ? 0 : rows.first().toArray().size()));
    if (op == QLatin1String("rebuild")) {
      const int step = request.value("change").toString() == QLatin1String("decrease") ? -1 : 1;
      nu = std::max(2, nu + step);
      nv = std::max(2, nv + step);
    }
  }
  if (points.isEmpty()) return {};
  ScanPoint lo = points.first();
  ScanPoint hi = points.first();
  double z = 0;
  for (const ScanPoint& p : points) {
    for (int c = 0; c < 3; ++c) {
      lo[size_t(c)] = std::min(lo[size_t(c)], p[size_t(c)]);
      hi[size_t(c)] = std::max(hi[size_t(c)], p[size_t(c)]);
    }
    z += p[2];
  }
  z /= double(points.size());
  if (hi[0] - lo[0] < 1e-6) hi[0] = lo[0] + 1;
  if (hi[1] - lo[1] < 1e-6) hi[1] = lo[1] + 1;
  QJsonObject samples;
  const QJsonObject surface = ScanPatch(lo[0], lo[1], hi[0], hi[1], z, nu, nv, samples);
  QJsonObject answer{{"surface", surface},
                     {"areaMm2", (hi[0] - lo[0]) * (hi[1] - lo[1])},
                     {"samples", samples},
                     {"engine", "stand-in cad scan"}};
  if (op == QLatin1String("poles")) return answer;
  if (op != QLatin1String("loft")) {
    QList<double> distances;
    for (const ScanPoint& p : points) distances << std::fabs(p[2] - z);
    answer.insert("fit", ScanFitOf(distances, request.value("toleranceMm").toDouble(0.1)));
  }
  if (op == QLatin1String("fit")) answer.insert("continuity", "G2 inside the one patch");
  if (op == QLatin1String("rebuild")) answer.insert("movedMm", 0);
  return answer;
}

QJsonObject ScanSewAnswer(const QJsonObject& request) {
  const QString name = request.value("name").toString();
  if (name.isEmpty() || name.contains('/') || name.startsWith('.') || name.startsWith('-')) return {};
  const int faces = int(request.value("surfaces").toArray().size());
  const QString stepName = name + QStringLiteral(".sewn.step");
  const QByteArray step = QStringLiteral("ISO-10303-21;\nHEADER;\nFILE_NAME('%1');\nENDSEC;\nDATA;\nENDSEC;\n"
                                         "END-ISO-10303-21;\n")
                              .arg(name)
                              .toUtf8();
  QFile stepFile(stepName);
  if (!stepFile.open(QIODevice::WriteOnly) || stepFile.write(step) != step.size()) return {};
  stepFile.close();
  const QJsonObject sewn{
      {"step", QJsonObject{{"path", stepName},
                           {"sha256", QString::fromLatin1(QCryptographicHash::hash(step, QCryptographicHash::Sha256).toHex())}}},
      {"built", QJsonObject{{"faces", faces}, {"shells", 1}, {"solids", 0}, {"volumeMm3", QJsonValue()}, {"areaMm2", 900.0 * faces}}},
      {"exported", QJsonObject{{"faces", faces}, {"solids", 0}}},
      {"freeEdges", 4},
      {"solid", false}};
  QFile record(name + QStringLiteral(".cadscan.json"));
  if (!record.open(QIODevice::WriteOnly)) return {};
  record.write(QJsonDocument(QJsonObject{{"name", name}, {"sewn", sewn}}).toJson(QJsonDocument::Indented));
  return QJsonObject{{"sewn", sewn}, {"engine", "stand-in cad scan"}};
}

int ScanVerb(const QStringList& args) {
  QStringList operands = Verbs::Operands(args, 2);
  operands.removeAll(QStringLiteral("--json"));
  if (operands.size() != 1) {
    Verbs::Say(QStringLiteral("cad scan takes one request file"));
    return 2;
  }
  QFile file(operands.first());
  if (!file.open(QIODevice::ReadOnly)) {
    Verbs::Say(QStringLiteral("cad scan could not read %1: %2").arg(operands.first(), file.errorString()));
    return 2;
  }
  const QByteArray bytes = file.readAll();
  const QJsonObject request = QJsonDocument::fromJson(bytes).object();
  const QString log = qEnvironmentVariable("KESK_STANDIN_SCAN_LOG");
  if (!log.isEmpty() && !log.contains('/')) {
    QFile kept(QDir(Verbs::DataFolder()).filePath(log));
    if (Verbs::OpenPrivate(kept, QIODevice::WriteOnly | QIODevice::Append))
      kept.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
  }
  if (!qEnvironmentVariableIsEmpty("KESK_STANDIN_SCAN_ARRAY")) {
    Verbs::PrintJson(QJsonArray{request.value("op")});
    return 0;
  }
  const QString op = request.value("op").toString();
  QJsonObject answer;
  if (op == QLatin1String("curve"))
    answer = ScanCurveAnswer(request);
  else if (op == QLatin1String("sew"))
    answer = ScanSewAnswer(request);
  else if (op == QLatin1String("fit") || op == QLatin1String("loft") || op == QLatin1String("rebuild") ||
           op == QLatin1String("poles"))
    answer = ScanSurfaceAnswer(request, op);
  else {
    Verbs::Say(QStringLiteral("cad scan does not know the operation %1").arg(op));
    return 2;
  }
  if (answer.isEmpty()) {
    Verbs::Say(QStringLiteral("cad scan: the %1 request gives nothing to build on").arg(op));
    return 2;
  }
  Verbs::PrintJson(answer);
  return 0;
}

}  // namespace

const Verbs::Registration cadScan({"cad", "scan"}, ScanVerb);
