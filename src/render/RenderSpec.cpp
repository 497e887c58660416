#include "render/RenderSpec.h"

#include <QJsonArray>

#include <cmath>

namespace {

constexpr double kRenderPi = 3.14159265358979323846;

// Half away from zero, to three decimal places: what the spec file carries of a length.
// A value that rounds to zero is written as 0, never as -0.
double RenderSpecRound3(double v) {
  const double r = std::round(v * 1000.0) / 1000.0;
  return r == 0 ? 0.0 : r;
}

QJsonArray RenderSpecThree(const std::array<double, 3>& v) {
  return QJsonArray{RenderSpecRound3(v[0]), RenderSpecRound3(v[1]), RenderSpecRound3(v[2])};
}

}  // namespace

QJsonObject RenderSpecJson(const RenderAsk& ask) {
  QJsonObject spec;
  spec.insert(QStringLiteral("name"), ask.name);
  if (!ask.assembly.isEmpty())
    spec.insert(QStringLiteral("assembly"), ask.assembly);
  else
    spec.insert(QStringLiteral("of"), ask.of);
  QJsonObject camera;
  if (ask.fromView) {
    camera.insert(QStringLiteral("view"), ask.view);
    camera.insert(QStringLiteral("lensMm"), 50);
  } else {
    camera.insert(QStringLiteral("atMm"), RenderSpecThree(ask.camera.eyeMm));
    camera.insert(QStringLiteral("lookAtMm"), RenderSpecThree(ask.camera.lookAtMm));
    camera.insert(QStringLiteral("lensMm"), RenderSpecRound3(ask.camera.lensMm));
  }
  spec.insert(QStringLiteral("camera"), camera);
  if (!ask.materials.isEmpty()) {
    QJsonObject looks;
    for (auto it = ask.materials.cbegin(); it != ask.materials.cend(); ++it) looks.insert(it.key(), it.value());
    spec.insert(QStringLiteral("materials"), looks);
  }
  if (!ask.preset.isEmpty()) {
    QJsonObject world{{QStringLiteral("preset"), ask.preset}};
    if (!ask.ground.isEmpty()) world.insert(QStringLiteral("ground"), ask.ground);
    if (ask.preset == QLatin1String("outdoor"))
      world.insert(QStringLiteral("sun"), QJsonObject{{QStringLiteral("elevationDeg"), ask.elevationDeg},
                                                      {QStringLiteral("azimuthDeg"), ask.azimuthDeg}});
    spec.insert(QStringLiteral("world"), world);
  } else {
    spec.insert(QStringLiteral("lighting"), ask.lighting);
    spec.insert(QStringLiteral("background"), ask.background);
  }
  spec.insert(QStringLiteral("resolution"), QJsonArray{ask.width, ask.height});
  spec.insert(QStringLiteral("samples"), ask.samples);
  spec.insert(QStringLiteral("device"), ask.device);
  spec.insert(QStringLiteral("denoise"), ask.denoise);
  return spec;
}

double RenderLensFor(double fovDeg, int width, int height) {
  const double t = std::tan(fovDeg * kRenderPi / 360.0);
  if (!(t > 0) || width <= 0 || height <= 0) return 50;
  if (width < height) return 18.0 / t;
  return 18.0 * height / (width * t);
}

double RenderFovFor(double lensMm, int width, int height) {
  if (!(lensMm > 0) || width <= 0 || height <= 0) return 0;
  if (width < height) return std::atan(18.0 / lensMm) * 360.0 / kRenderPi;
  return std::atan(18.0 * height / (width * lensMm)) * 360.0 / kRenderPi;
}

RenderCamera RenderCameraFromView(const std::array<double, 3>& eye, const std::array<double, 3>& target,
                                  double fovDeg, bool orthographic, double halfHeightMm, int width, int height) {
  RenderCamera camera;
  camera.lookAtMm = target;
  if (!orthographic) {
    camera.eyeMm = eye;
    const double raw = RenderLensFor(fovDeg, width, height);
    camera.lensMm = raw < 10 ? 10 : (raw > 300 ? 300 : raw);
    camera.lensHeld = camera.lensMm != raw;
    return camera;
  }
  camera.fromOrtho = true;
  const std::array<double, 3> d{eye[0] - target[0], eye[1] - target[1], eye[2] - target[2]};
  const double dist = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  const double t50 = std::tan(RenderFovFor(50, width, height) * kRenderPi / 360.0);
  const double distance = t50 > 0 ? halfHeightMm / t50 : dist;
  if (dist > 0) {
    for (int i = 0; i < 3; ++i) camera.eyeMm[i] = target[i] + d[i] / dist * distance;
  } else {
    camera.eyeMm = {target[0], target[1], target[2] + distance};
  }
  return camera;
}

QString RenderLookForFamily(const QString& family) {
  if (family.startsWith(QLatin1String("Standard/Metal"))) return QStringLiteral("metal");
  if (family.startsWith(QLatin1String("Standard/Thermoplast"))) return QStringLiteral("plastic");
  if (family.contains(QLatin1String("rubber"), Qt::CaseInsensitive) ||
      family.contains(QLatin1String("elastomer"), Qt::CaseInsensitive))
    return QStringLiteral("rubber");
  return QString();
}
