/*
 * Checks the arithmetic and the JSON behind a render request without starting a renderer. Lens and
 * field of view are converted both ways, RenderCameraFromView turns a view into a camera, and
 * RenderCameraTakingIn moves that camera back until a box fits the picture. RenderSpecReach
 * projects the box by its own calculation, so the framing is not judged by the code under test.
 * The remaining cases map material families to looks and compare the JSON that RenderSpecJson
 * writes as text.
 */
#include "KeskTest.h"

#include "render/RenderSpec.h"

#include <QJsonDocument>
#include <QtTest>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using RenderSpecThree = std::array<double, 3>;

// How far out of the picture's middle the box's farthest corner lands, as Blender's
// camera sees it: 1 on the picture's edge, above 1 cut off.
double RenderSpecReach(const RenderCamera& camera, const RenderSpecThree& low, const RenderSpecThree& high,
                       int width, int height) {
  const auto minus = [](const RenderSpecThree& a, const RenderSpecThree& b) {
    return RenderSpecThree{a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  };
  const auto dot = [](const RenderSpecThree& a, const RenderSpecThree& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  };
  const auto cross = [](const RenderSpecThree& a, const RenderSpecThree& b) {
    return RenderSpecThree{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  };
  // Divides by the length, so the vector must not be zero: the eye and the point looked at have to
  // differ.
  const auto unit = [&dot](RenderSpecThree a) {
    const double l = std::sqrt(dot(a, a));
    return RenderSpecThree{a[0] / l, a[1] / l, a[2] / l};
  };
  const RenderSpecThree look = unit(minus(camera.lookAtMm, camera.eyeMm));
  // Right is taken from the look direction and the z axis. Looking straight up or down, that
  // product shrinks to nothing, so the y axis stands in; the row seen from the top needs this.
  const RenderSpecThree right =
      unit(cross(look, std::fabs(look[2]) > 0.9999 ? RenderSpecThree{0, 1, 0} : RenderSpecThree{0, 0, 1}));
  const RenderSpecThree up = cross(right, look);
  // 18 mm is half of a 36 mm wide sensor, so this is the tangent of half the angle across the
  // longer side: 0.36 for a 50 mm lens. At 1280 x 720 the shorter side then gets 0.36 * 720 / 1280
  // = 0.2025.
  const double longer = 18.0 / camera.lensMm;
  const double shorter = longer * std::min(width, height) / std::max(width, height);
  const double tanX = width >= height ? longer : shorter, tanY = width >= height ? shorter : longer;
  double reach = 0;
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i choose low or high for x, y and z, so 0 to 7 visits the eight
    // corners; 5 takes high x, low y and high z.
    const RenderSpecThree corner{i & 1 ? high[0] : low[0], i & 2 ? high[1] : low[1], i & 4 ? high[2] : low[2]};
    const RenderSpecThree seen = minus(corner, camera.eyeMm);
    const double depth = dot(seen, look);
    // Sideways distance over depth, over the tangent, is the share of the half picture: 90 mm to
    // the right at a depth of 500 mm with 0.36 gives 0.5, halfway to the edge. This holds for
    // corners in front of the eye, where the depth is positive.
    reach = std::max({reach, std::fabs(dot(seen, right)) / depth / tanX, std::fabs(dot(seen, up)) / depth / tanY});
  }
  return reach;
}

}  // namespace

// Lets QtTest store the type in a data column. The macro has to stand at global scope, and the
// alias keeps the comma of std::array<double, 3> out of its argument.
Q_DECLARE_METATYPE(RenderSpecThree)

class RenderSpecTest : public QObject {
  Q_OBJECT

 private slots:
  void LensFromFieldOfView_data() {
    QTest::addColumn<double>("fov");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("lens");
    // The angle spans the picture's height while the lens goes by the longer side: 18 * 720 / 1280
    // / tan(22.5 degrees) is 24.4438. In portrait the height is the longer side, so 18 / tan(30
    // degrees) gives 31.1769.
    QTest::newRow("landscape") << 45.0 << 1280 << 720 << 24.4438;
    QTest::newRow("portrait") << 60.0 << 720 << 1280 << 31.1769;
    QTest::newRow("square uses the landscape rule") << 90.0 << 500 << 500 << 18.0;
    // An angle or a size that cannot be used falls back to a 50 mm lens.
    QTest::newRow("no angle") << 0.0 << 1280 << 720 << 50.0;
    QTest::newRow("negative angle") << -10.0 << 1280 << 720 << 50.0;
    QTest::newRow("no width") << 45.0 << 0 << 720 << 50.0;
  }
  void LensFromFieldOfView() {
    QFETCH(double, fov);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(double, lens);
    QVERIFY2(std::fabs(RenderLensFor(fov, width, height) - lens) < 1e-3,
             qPrintable(QString::number(RenderLensFor(fov, width, height), 'g', 10)));
  }

  // Run for a wide and a tall picture because the longer side changes the formula. Unusable input
  // is not inverted: the lens falls back to 50, but the angle becomes 0.
  void FieldOfViewFromLensIsTheInverse() {
    for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{720, 1280}})
      QVERIFY(std::fabs(RenderFovFor(RenderLensFor(37.5, w, h), w, h) - 37.5) < 1e-9);
    QCOMPARE(RenderFovFor(0, 1280, 720), 0.0);
    QCOMPARE(RenderFovFor(50, 1280, 0), 0.0);
  }

  void PerspectiveCameraHoldsTheLensToWhatTheEngineTakes_data() {
    QTest::addColumn<double>("fov");
    QTest::addColumn<double>("lens");
    QTest::addColumn<bool>("held");
    QTest::newRow("10 degrees") << 10.0 << 115.7 << false;
    // Unheld, 170 degrees would need a lens of about 0.9 mm and 1 degree one of about 1160 mm.
    // They are held to 10 and 300, and lensHeld reports it.
    QTest::newRow("170 degrees") << 170.0 << 10.0 << true;
    QTest::newRow("1 degree") << 1.0 << 300.0 << true;
  }
  void PerspectiveCameraHoldsTheLensToWhatTheEngineTakes() {
    QFETCH(double, fov);
    QFETCH(double, lens);
    QFETCH(bool, held);
    const RenderCamera camera = RenderCameraFromView({10, 20, 30}, {1, 2, 3}, fov, false, 0, 1920, 1080);
    QVERIFY2(std::fabs(camera.lensMm - lens) < 0.05, qPrintable(QString::number(camera.lensMm)));
    QCOMPARE(camera.lensHeld, held);
    QCOMPARE(camera.fromOrtho, false);
    QCOMPARE(camera.eyeMm, (std::array<double, 3>{10, 20, 30}));
    QCOMPARE(camera.lookAtMm, (std::array<double, 3>{1, 2, 3}));
  }

  void OrthographicCameraKeepsDirectionAndFraming() {
    // Dividing by 360 and not by 180 takes half of the angle in radians. The tangent is 0.2025
    // here, so a flat view showing 90 mm above its middle needs the camera 90 / 0.2025, about
    // 444.4 mm, away.
    const double t50 = std::tan(RenderFovFor(50, 1280, 720) * M_PI / 360.0);
    const double distance = 90 / t50;
    // The eye sits 10 mm from the target and ends up at 444.4 mm: a flat view gives the direction,
    // and its half height sets the distance. The 30 degrees have no part in the expected values.
    const RenderCamera along = RenderCameraFromView({10, 0, 0}, {0, 0, 0}, 30, true, 90, 1280, 720);
    QVERIFY(along.fromOrtho);
    QCOMPARE(along.lensMm, 50.0);
    QVERIFY(std::fabs(along.eyeMm[0] - distance) < 1e-9);
    QCOMPARE(along.eyeMm[1], 0.0);
    QCOMPARE(along.eyeMm[2], 0.0);
    // An eye on the target looks down from straight above it.
    const RenderCamera onTarget = RenderCameraFromView({5, 5, 5}, {5, 5, 5}, 30, true, 90, 1280, 720);
    QCOMPARE(onTarget.eyeMm[0], 5.0);
    QCOMPARE(onTarget.eyeMm[1], 5.0);
    QVERIFY(std::fabs(onTarget.eyeMm[2] - (5 + distance)) < 1e-9);
  }

  // The picture takes in the whole part: a flat viewport framed on the plate, turned
  // into a perspective camera at the pivot, cut its near corner; the camera stands back
  // along its own line until the farthest corner is a twentieth of the picture inside
  // the edge, and a camera already far enough is left where it is.
  void TheCameraTakesInTheWholePart_data() {
    QTest::addColumn<bool>("orthographic");
    QTest::addColumn<double>("halfHeightMm");
    QTest::addColumn<RenderSpecThree>("eye");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("widened");
    QTest::newRow("flat view, iso") << true << 45.0 << RenderSpecThree{156, -61, 105} << 1280 << 720 << true;
    // The same half height puts a portrait camera at 45 / 0.36 = 125 mm, where the landscape one
    // stands at about 222 mm, and the width is now the narrow side.
    QTest::newRow("flat view, portrait picture") << true << 45.0 << RenderSpecThree{156, -61, 105} << 720 << 1280
                                                 << true;
    QTest::newRow("flat view, from the top") << true << 40.0 << RenderSpecThree{56, 39, 300} << 1280 << 720 << true;
    // 400 / 0.2025 puts the camera nearly two metres away, so the plate already fits and the
    // camera must not move closer.
    QTest::newRow("flat view, far out") << true << 400.0 << RenderSpecThree{156, -61, 105} << 1280 << 720 << false;
    QTest::newRow("perspective, near") << false << 0.0 << RenderSpecThree{90, 5, 40} << 1280 << 720 << true;
  }
  void TheCameraTakesInTheWholePart() {
    QFETCH(bool, orthographic);
    QFETCH(double, halfHeightMm);
    QFETCH(RenderSpecThree, eye);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, widened);
    // The plate with a hole, 112 x 78 x 10 mm, looked at from its middle.
    const RenderSpecThree low{0, 0, 0}, high{112, 78, 10}, middle{56, 39, 5};
    const RenderCamera fromView =
        RenderCameraFromView(eye, middle, 30, orthographic, halfHeightMm, width, height);
    const RenderCamera taking = RenderCameraTakingIn(fromView, low, high, width, height);
    // Fitting the part may move the eye and nothing else.
    QCOMPARE(taking.lookAtMm, middle);
    QCOMPARE(taking.lensMm, fromView.lensMm);
    QCOMPARE(taking.fromOrtho, fromView.fromOrtho);
    const double reach = RenderSpecReach(taking, low, high, width, height);
    // The limit is 0.9 because reach counts from the middle: a tenth of the half picture is a
    // twentieth of the whole. A camera that already fits must come back exactly equal, not merely
    // close.
    if (!widened) {
      QCOMPARE(taking.eyeMm, fromView.eyeMm);
      QVERIFY(reach < 0.9);
      return;
    }
    // Guards the row itself: if the starting view already fitted, the checks below would prove
    // nothing.
    QVERIFY2(RenderSpecReach(fromView, low, high, width, height) > 0.9, "the fixture's view is no tight one");
    // Reaching exactly 0.9 shows that the camera went back as far as needed and no farther.
    QVERIFY2(std::fabs(reach - 0.9) < 1e-9, qPrintable(QString::number(reach, 'g', 12)));
    // Along the same line as before, farther out.
    const auto along = [&middle](const RenderSpecThree& p, int i) { return p[size_t(i)] - middle[size_t(i)]; };
    const double before = std::hypot(along(fromView.eyeMm, 0), along(fromView.eyeMm, 1), along(fromView.eyeMm, 2));
    const double after = std::hypot(along(taking.eyeMm, 0), along(taking.eyeMm, 1), along(taking.eyeMm, 2));
    QVERIFY(after > before);
    // Divided by their own lengths, the two offsets become unit directions, which agree in x, y
    // and z when the camera moved straight back.
    for (int i = 0; i < 3; ++i)
      QVERIFY(std::fabs(along(taking.eyeMm, i) / after - along(fromView.eyeMm, i) / before) < 1e-12);
  }

  void LookForFamily_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("look");
    QTest::newRow("metal") << "Standard/Metal/Steel" << "metal";
    // The Standard/ prefixes are matched with their case.
    QTest::newRow("lower-case prefix is no metal") << "standard/metal" << "";
    QTest::newRow("thermoplast") << "Standard/Thermoplast/ABS" << "plastic";
    // The name also contains elastomer, so the prefix has to be tested before the search for that
    // word, or this would come out as rubber.
    QTest::newRow("prefix before elastomer") << "Standard/Thermoplast elastomer" << "plastic";
    QTest::newRow("rubber in capitals") << "Custom/Rubber" << "rubber";
    QTest::newRow("elastomer") << "Seals/ELASTOMER" << "rubber";
    QTest::newRow("wood") << "Standard/Wood" << "";
    // Names without a path must match as a whole, which is why Steelwork further down gets no
    // look.
    QTest::newRow("the shelf's steel") << "Steel" << "metal";
    QTest::newRow("the shelf's aluminium") << "Aluminium" << "metal";
    QTest::newRow("the shelf's titanium") << "Titanium" << "metal";
    QTest::newRow("the shelf's plastic") << "Plastic" << "plastic";
    QTest::newRow("the shelf's wood") << "Wood" << "";
    QTest::newRow("a steel only in part") << "Steelwork" << "";
  }
  void LookForFamily() {
    QFETCH(QString, family);
    QFETCH(QString, look);
    QCOMPARE(RenderLookForFamily(family), look);
  }

  // The values are picked for rounding to three decimals: 12.34567 becomes 12.346, 1.0005 becomes
  // 1.001, and -0.0004 becomes 0 with no minus sign. Comparing text works because QJsonObject
  // keeps its keys sorted. With a preset set, world is written and lighting and background are
  // left out.
  void SpecOfAnExplicitCameraAndOutdoorWorld() {
    RenderAsk ask;
    ask.name = "bracket";
    ask.of = "bracket.step";
    ask.camera.eyeMm = {12.34567, -0.0004, 100};
    ask.camera.lookAtMm = {1.0005, 2, 3};
    ask.camera.lensMm = 24.44379;
    ask.materials.insert("*", "metal");
    ask.preset = "outdoor";
    ask.ground = "grass";
    ask.elevationDeg = 12.125;
    ask.azimuthDeg = 200.5;
    ask.denoise = true;
    const QByteArray written = QJsonDocument(RenderSpecJson(ask)).toJson(QJsonDocument::Compact);
    QCOMPARE(QString::fromUtf8(written),
             QString(R"({"camera":{"atMm":[12.346,0,100],"lensMm":24.444,"lookAtMm":[1.001,2,3]},"denoise":true,)"
                     R"("device":"cpu","materials":{"*":"metal"},"name":"bracket","of":"bracket.step",)"
                     R"("resolution":[1280,720],"samples":64,)"
                     R"("world":{"ground":"grass","preset":"outdoor","sun":{"azimuthDeg":200.5,"elevationDeg":12.125}}})"));
  }

  void SpecOfANamedViewOfAnAssemblyWithLights() {
    RenderAsk ask;
    ask.name = "rig";
    // The assembly takes the place of the single part, so this name must not show up in the spec.
    ask.of = "ignored.step";
    ask.assembly = "rig.cadasm.json";
    ask.fromView = true;
    ask.view = "iso";
    // Set to something other than 50, so that the 50 written for a named view cannot have come
    // from this camera.
    ask.camera.lensMm = 135;
    const QByteArray written = QJsonDocument(RenderSpecJson(ask)).toJson(QJsonDocument::Compact);
    QCOMPARE(QString::fromUtf8(written),
             QString(R"({"assembly":"rig.cadasm.json","background":"#ffffff","camera":{"lensMm":50,"view":"iso"},)"
                     R"("denoise":false,"device":"cpu","lighting":"studio","name":"rig","resolution":[1280,720],)"
                     R"("samples":64})"));
  }

  void WorldsOtherThanOutdoorCarryNoSun_data() {
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("ground");
    QTest::addColumn<QString>("world");
    // An empty ground leaves its key out of the world.
    QTest::newRow("studio") << "studio" << "" << R"({"preset":"studio"})";
    QTest::newRow("hdri with shadow") << "hdri" << "shadow" << R"({"ground":"shadow","preset":"hdri"})";
  }
  void WorldsOtherThanOutdoorCarryNoSun() {
    QFETCH(QString, preset);
    QFETCH(QString, ground);
    QFETCH(QString, world);
    RenderAsk ask;
    ask.preset = preset;
    ask.ground = ground;
    const QJsonObject spec = RenderSpecJson(ask);
    QCOMPARE(QString::fromUtf8(QJsonDocument(spec.value("world").toObject()).toJson(QJsonDocument::Compact)), world);
    QVERIFY(!spec.contains("lighting") && !spec.contains("background"));
    // A missing key reads as an empty string too, so the check after this one is what proves that
    // of is written even when it is empty.
    QCOMPARE(spec.value("of").toString(), QString());
    QVERIFY(spec.contains("of"));
  }
};

KESK_TEST(RenderSpecTest)
#include "RenderSpecTest.moc"
