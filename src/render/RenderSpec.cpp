/*
 * Turns a render request into the JSON spec and works out the camera that goes into it.
 * RenderCameraFromView converts a viewer's eye, target and field of view into a position and lens,
 * using RenderLensFor and its inverse RenderFovFor; RenderCameraTakingIn can then move that camera
 * back until a box fits. RenderSpecJson writes the result with lengths rounded to three decimals.
 * Lengths are in millimetres, field of view is vertical and in degrees, and the functions share no
 * changing state.
 */
#include "render/RenderSpec.h"

#include <QJsonArray>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRenderPi = 3.14159265358979323846;

// Half away from zero, to three decimal places: what the spec file carries of a length.
// A value that rounds to zero is written as 0, never as -0.
double RenderSpecRound3(double v) {
  const double r = std::round(v * 1000.0) / 1000.0;
  // -0.0 equals 0 in the comparison, so -0.0004, which rounds to -0.0, leaves here as plain 0.
  return r == 0 ? 0.0 : r;
}

QJsonArray RenderSpecThree(const std::array<double, 3>& v) {
  return QJsonArray{RenderSpecRound3(v[0]), RenderSpecRound3(v[1]), RenderSpecRound3(v[2])};
}

}  // namespace

// Builds the spec from choices that exclude each other: assembly or single part, named view or
// placed camera, world preset or lighting with background. The first of each pair wins, and the
// other's fields in the ask are ignored.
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
    // A named view takes a fixed lens; ask.camera, with its own lens, is not consulted.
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
    // The sun's angles are written for this preset alone; with another one, the values in the ask
    // are dropped.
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

// Gives the lens whose vertical field of view is fovDeg. Dividing by 360 halves the angle and
// turns it into radians at once; 18 is half the 36 mm sensor. At 45 degrees and 1920 x 1080, t is
// 0.4142 and the lens 18 * 1080 / (1920 * 0.4142), about 24.4 mm.
double RenderLensFor(double fovDeg, int width, int height) {
  const double t = std::tan(fovDeg * kRenderPi / 360.0);
  // Written as !(t > 0) so that NaN is caught along with zero and negative values.
  if (!(t > 0) || width <= 0 || height <= 0) return 50;
  // In a portrait picture the sensor's longer side is the height, so the vertical angle needs no
  // correction for the aspect ratio.
  if (width < height) return 18.0 / t;
  return 18.0 * height / (width * t);
}

// The inverse of RenderLensFor: 50 mm at 1920 x 1080 gives about 22.9 degrees. Unusable input
// gives 0, which callers can tell from a real angle.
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
    // The lens is held between 10 and 300 mm, and lensHeld records that the picture will not match
    // the viewer. A 100 degree view at 1920 x 1080 asks for about 8.5 mm and gets 10.
    camera.lensMm = raw < 10 ? 10 : (raw > 300 ? 300 : raw);
    camera.lensHeld = camera.lensMm != raw;
    return camera;
  }
  camera.fromOrtho = true;
  const std::array<double, 3> d{eye[0] - target[0], eye[1] - target[1], eye[2] - target[2]};
  const double dist = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  const double t50 = std::tan(RenderFovFor(50, width, height) * kRenderPi / 360.0);
  // An orthographic view has no perspective distance, so the eye is placed where a 50 mm lens sees
  // the same half height at the target. With halfHeightMm 100 at 1920 x 1080, t50 is 0.2025 and
  // the distance about 494 mm.
  const double distance = t50 > 0 ? halfHeightMm / t50 : dist;
  if (dist > 0) {
    for (int i = 0; i < 3; ++i) camera.eyeMm[i] = target[i] + d[i] / dist * distance;
  } else {
    // Eye and target coincide, so there is no direction to keep; the camera goes straight above
    // the target.
    camera.eyeMm = {target[0], target[1], target[2] + distance};
  }
  return camera;
}

// Keeps the direction, target and lens and changes only the distance, which can grow but never
// shrink. A camera without a direction, lens or picture size comes back unchanged.
RenderCamera RenderCameraTakingIn(const RenderCamera& camera, const std::array<double, 3>& boxMinMm,
                                  const std::array<double, 3>& boxMaxMm, int width, int height) {
  RenderCamera taking = camera;
  const std::array<double, 3>& at = camera.lookAtMm;
  std::array<double, 3> back{camera.eyeMm[0] - at[0], camera.eyeMm[1] - at[1], camera.eyeMm[2] - at[2]};
  const double distance = std::sqrt(back[0] * back[0] + back[1] * back[1] + back[2] * back[2]);
  if (!(distance > 0) || width <= 0 || height <= 0 || !(camera.lensMm > 0)) return taking;
  for (double& v : back) v /= distance;
  // The render script's frame: right is the line of sight across the world's up (+Z, or
  // +Y looking straight up or down), up is right across the line of sight.
  const std::array<double, 3> look{-back[0], -back[1], -back[2]};
  // The switch keeps the cross product below away from zero length, which would make the division
  // by across fail.
  const std::array<double, 3> worldUp =
      std::fabs(look[2]) > 0.9999 ? std::array<double, 3>{0, 1, 0} : std::array<double, 3>{0, 0, 1};
  std::array<double, 3> right{look[1] * worldUp[2] - look[2] * worldUp[1], look[2] * worldUp[0] - look[0] * worldUp[2],
                              look[0] * worldUp[1] - look[1] * worldUp[0]};
  const double across = std::sqrt(right[0] * right[0] + right[1] * right[1] + right[2] * right[2]);
  for (double& v : right) v /= across;
  const std::array<double, 3> up{right[1] * look[2] - right[2] * look[1], right[2] * look[0] - right[0] * look[2],
                                 right[0] * look[1] - right[1] * look[0]};
  // The 36 mm sensor spans the longer side of the picture.
  const double longer = 18.0 / camera.lensMm;
  const double shorter = longer * std::min(width, height) / std::max(width, height);
  const double spare = 0.9;  // a twentieth of the picture on each side
  const double tanX = (width >= height ? longer : shorter) * spare;
  const double tanY = (width >= height ? shorter : longer) * spare;
  double need = distance;
  for (int i = 0; i < 8; ++i) {
    const std::array<double, 3> corner{(i & 1 ? boxMaxMm[0] : boxMinMm[0]) - at[0],
                                       (i & 2 ? boxMaxMm[1] : boxMinMm[1]) - at[1],
                                       (i & 4 ? boxMaxMm[2] : boxMinMm[2]) - at[2]};
    const auto dot = [&corner](const std::array<double, 3>& axis) {
      return corner[0] * axis[0] + corner[1] * axis[1] + corner[2] * axis[2];
    };
    const double toward = dot(back);
    // A corner fits when its sideways offset divided by its depth, need - toward, is within the
    // tangent; solved for need, that is this sum. With a 50 mm lens and a square picture tanX is
    // 0.324, so a corner 50 mm toward the camera and 50 mm aside needs 50 + 154.3 = 204.3 mm.
    need = std::max({need, toward + std::fabs(dot(right)) / tanX, toward + std::fabs(dot(up)) / tanY});
  }
  for (int i = 0; i < 3; ++i) taking.eyeMm[i] = at[i] + back[i] * need;
  return taking;
}

// The order matters: a family starting "Standard/Thermoplast" is plastic even if it also contains
// "elastomer". The plain names must match exactly, case included, while rubber is found anywhere
// in the name. An empty result means no look is known for the family.
QString RenderLookForFamily(const QString& family) {
  if (family.startsWith(QLatin1String("Standard/Metal"))) return QStringLiteral("metal");
  if (family.startsWith(QLatin1String("Standard/Thermoplast"))) return QStringLiteral("plastic");
  // The shelf of this machine's engine names its families by the plain material; a steel
  // card drawn in the default plastic would be a picture of another part.
  static const QStringList kMetalFamilies{QStringLiteral("Steel"), QStringLiteral("Aluminium"),
                                          QStringLiteral("Titanium")};
  if (kMetalFamilies.contains(family)) return QStringLiteral("metal");
  if (family == QLatin1String("Plastic")) return QStringLiteral("plastic");
  if (family.contains(QLatin1String("rubber"), Qt::CaseInsensitive) ||
      family.contains(QLatin1String("elastomer"), Qt::CaseInsensitive))
    return QStringLiteral("rubber");
  return QString();
}
