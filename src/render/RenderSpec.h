#pragma once
// One render request, the spec object the engine's render verb reads, and the camera
// copied from the viewport into an explicit render camera. Plain values and pure
// functions: nothing here holds state or fails.

#include <QJsonObject>
#include <QMap>
#include <QString>

#include <array>

// An explicit render camera, lengths in millimetres.
struct RenderCamera {
  std::array<double, 3> eyeMm{0, 0, 0};
  std::array<double, 3> lookAtMm{0, 0, 0};
  double lensMm = 50;
  // The lens worked out from the viewport lay outside 10..300 mm and was held there.
  bool lensHeld = false;
  // The viewport was orthographic; the camera stands where a 50 mm lens frames the same.
  bool fromOrtho = false;
};

// One render request, with the values a fresh request holds.
struct RenderAsk {
  QString name;
  QString of;
  QString assembly;
  bool fromView = false;
  QString view;
  RenderCamera camera;
  QMap<QString, QString> materials;  // part name, or "*" for every part, to a look
  QString lighting = QStringLiteral("studio");
  QString background = QStringLiteral("#ffffff");
  int width = 1280;
  int height = 720;
  int samples = 64;
  QString device = QStringLiteral("cpu");
  bool denoise = false;
  QString preset;
  QString ground;
  double elevationDeg = 35;
  double azimuthDeg = 135;
};

// What the viewport shows at this moment, as the main window hands it to the panel.
struct RenderViewNow {
  bool hasCamera = false;
  std::array<double, 3> eyeMm{0, 0, 0};
  std::array<double, 3> targetMm{0, 0, 0};
  double fovDeg = 90;
  bool orthographic = true;
  double halfHeightMm = 0;
  QString frontPath;
  qint64 triangles = 0;
  // The box round the parts the viewport shows, in mm; absent while none is known.
  bool hasBounds = false;
  std::array<double, 3> boundsMinMm{0, 0, 0};
  std::array<double, 3> boundsMaxMm{0, 0, 0};
  // Whether the viewport showed every shown part whole: only then must the picture too.
  // A view zoomed in on a detail renders that detail.
  bool boundsShownWhole = false;
};

QJsonObject RenderSpecJson(const RenderAsk& ask);
// The focal length on the render script's 36 mm sensor that gives this vertical field
// of view on an image of this size; 50 when the angle or the image is degenerate.
double RenderLensFor(double fovDeg, int width, int height);
// The inverse of RenderLensFor; 0 when the lens or the image is degenerate.
double RenderFovFor(double lensMm, int width, int height);
RenderCamera RenderCameraFromView(const std::array<double, 3>& eye, const std::array<double, 3>& target,
                                  double fovDeg, bool orthographic, double halfHeightMm, int width, int height);
// The camera moved back along its own line of sight, never nearer, until the whole box
// lies inside the picture of this size with a twentieth of each side to spare; its
// direction, target and lens are kept.
RenderCamera RenderCameraTakingIn(const RenderCamera& camera, const std::array<double, 3>& boxMinMm,
                                  const std::array<double, 3>& boxMaxMm, int width, int height);
// "metal", "plastic", "rubber" or empty for a material card's family.
QString RenderLookForFamily(const QString& family);
