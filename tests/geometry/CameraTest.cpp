/*
 * Checks the camera against closed-form values: its eye position, its matrices, and what each
 * movement does to its fields. Qt Test runs the private slots; one ending in _data fills a table,
 * and the slot of the same name then runs once per row. Each test builds its own Camera, but many
 * expected numbers rest on the defaults: 500 mm distance, 90 degree field of view, orthographic,
 * speed 1. Changing a default breaks tests that never mention it.
 */
#include "KeskTest.h"
#include "GeometryMetaTypes.h"

#include "MeshTestKit.h"
#include "geometry/Camera.h"

#include <QtTest>

#include <cmath>


namespace {

const double kPi = 3.14159265358979323846;

// Row r, column c of a column-major matrix applied to (p, 1), in double.
double Row(const Mat4& m, int r, const Vec3& p) {
  // Each product and the sum are double. The far depth check needs this: -1 + 1e-9 would round to
  // -1 in float.
  return double(m.m[r]) * p.x + double(m.m[4 + r]) * p.y + double(m.m[8 + r]) * p.z + m.m[12 + r];
}

// A failing QVERIFY2 returns from the function it stands in, so use this directly in a test slot;
// from a helper the test would carry on. Matrix literals passed in need their own parentheses, as
// commas inside braces would split the macro's arguments. A NaN element fails, since its
// comparison is false.
#define COMPARE_MAT(actual, expected, tolerance)                                                     \
  do {                                                                                               \
    const Mat4 a_ = (actual);                                                                        \
    const std::array<double, 16> e_ = expected;                                                      \
    for (int i_ = 0; i_ < 16; ++i_)                                                                  \
      QVERIFY2(std::fabs(a_.m[i_] - e_[i_]) <= (tolerance),                                          \
               qPrintable(QStringLiteral("m[%1] is %2, not %3").arg(i_).arg(a_.m[i_]).arg(e_[i_]))); \
  } while (false)

// Looking from +Y at the origin, 500 mm away: screen right is -X, screen up is +Z.
Camera FromFront() {
  Camera c;
  c.yaw = 0;
  c.pitch = 0;
  return c;
}

}  // namespace

class CameraTest : public QObject {
  Q_OBJECT

 private slots:
  void startViewIsIsometric() {
    const Camera c;
    const double r = 500 / std::sqrt(3.0);
    COMPARE_VEC(c.EyePosition(), (Vec3{float(r), float(-r), float(r)}), 1e-3);
    // Rows: right (1, 1, 0)/sqrt 2, up (-1, 1, 2)/sqrt 6, back (1, -1, 1)/sqrt 3; the origin 500 mm ahead.
    const double s2 = 1 / std::sqrt(2.0), s6 = 1 / std::sqrt(6.0), s3 = 1 / std::sqrt(3.0);
    COMPARE_MAT(c.ViewMatrix(),
                (std::array<double, 16>{s2, -s6, s3, 0, s2, s6, -s3, 0, 0, 2 * s6, s3, 0, 0, 0, -500, 1}),
                2e-5);
    // View space looks down -Z, so a point ahead has negative z.
    QVERIFY(std::fabs(Row(c.ViewMatrix(), 2, Vec3{}) + 500) < 1e-3);
  }

  void orthographicProjection() {
    Camera c = FromFront();
    c.SetDepthRange(10, 110);
    // Half height tan(45 deg) * 500, twice as wide.
    COMPARE_MAT(c.ProjectionMatrix(2),
                (std::array<double, 16>{0.001, 0, 0, 0, 0, 0.002, 0, 0, 0, 0, 0.02, 0, 0, 0, 1.2, 1}), 1e-7);
    const Mat4 p = c.ProjectionMatrix(2);
    // Depth is reversed: 0.02 * -10 + 1.2 = 1 at the near end, 0.02 * -110 + 1.2 = -1 at the far
    // end. 0.02 is 2 / (110 - 10) and 1.2 is (110 + 10) / (110 - 10).
    QVERIFY(std::fabs(Row(p, 2, Vec3{0, 0, -10}) - 1) < 1e-6);
    QVERIFY(std::fabs(Row(p, 2, Vec3{0, 0, -110}) + 1) < 1e-6);
    QCOMPARE(Row(p, 3, Vec3{5, 5, 100}), 1.0);
  }

  void perspectiveHasReversedDepthAndNoFarPlane() {
    Camera c = FromFront();
    c.orthographic = false;
    QCOMPARE(c.NearMm(), 0.5f);
    COMPARE_MAT(c.ProjectionMatrix(2),
                (std::array<double, 16>{0.5, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -1, 0, 0, 1, 0}), 1e-6);
    const Mat4 p = c.ProjectionMatrix(2);
    // Depth after the divide by w, here (z + 1) / -z: 1 at z = -0.5, 0 at -1, -0.9 at -10, then
    // towards -1 without reaching it.
    auto depth = [&](float z) { return Row(p, 2, Vec3{0, 0, z}) / Row(p, 3, Vec3{0, 0, z}); };
    QVERIFY(std::fabs(depth(-0.5f) - 1) < 1e-6);
    QVERIFY(depth(-10) < depth(-1));
    const double far = depth(-1e9f);
    QVERIFY2(far > -1 && far < -0.999999, qPrintable(QString::number(far, 'g', 17)));
  }

  void fieldOfViewClamped_data() {
    QTest::addColumn<float>("fov");
    QTest::addColumn<double>("g");
    QTest::addColumn<double>("halfHeightPerMm");
    // g is 1 / tan(fov / 2) and the last column is tan(fov / 2), so 5 degrees gives tan 2.5 =
    // 0.04366.
    QTest::newRow("2 as 5") << 2.0f << 22.9037655 << 0.043660942;
    QTest::newRow("5") << 5.0f << 22.9037655 << 0.043660942;
    QTest::newRow("90") << 90.0f << 1.0 << 1.0;
    QTest::newRow("200 as 170") << 200.0f << 0.0874886635 << 11.430045;
  }

  void fieldOfViewClamped() {
    QFETCH(float, fov);
    QFETCH(double, g);
    QFETCH(double, halfHeightPerMm);
    Camera c = FromFront();
    c.fovDeg = fov;
    // Tolerances scale with the expected value, as the half height runs from about 21.8 to 5715 mm
    // over the rows.
    QVERIFY(std::fabs(c.HalfHeightMm() - halfHeightPerMm * 500) < 1e-4 * halfHeightPerMm * 500);
    // The orthographic m[5] is 1 / half height and so depends on the distance; the perspective one
    // below is g alone.
    QVERIFY(std::fabs(c.ProjectionMatrix(1).m[5] - 1 / halfHeightPerMm / 500) < 1e-5 / halfHeightPerMm / 500);
    c.orthographic = false;
    QVERIFY2(std::fabs(c.ProjectionMatrix(1).m[5] - g) < 1e-5 * g,
             qPrintable(QString::number(c.ProjectionMatrix(1).m[5])));
  }

  void nearDistance_data() {
    QTest::addColumn<float>("distance");
    QTest::addColumn<float>("near");
    // Near is a thousandth of the distance, held between 0.01 and 10: 5 mm would give 0.005, and
    // 50000 mm would give 50.
    QTest::newRow("5 mm") << 5.0f << 0.01f;
    QTest::newRow("1000 mm") << 1000.0f << 1.0f;
    QTest::newRow("50000 mm") << 50000.0f << 10.0f;
  }

  void nearDistance() {
    QFETCH(float, distance);
    QFETCH(float, near);
    Camera c;
    c.distance = distance;
    QCOMPARE(c.NearMm(), near);
  }

  void facingEye() {
    Camera c = FromFront();
    // 1000 times the larger of the distance and the depth range (2000).
    COMPARE_VEC(c.FacingEye(), (Vec3{0, 2e6f, 0}), 1);
    c.orthographic = false;
    QCOMPARE(c.FacingEye(), c.EyePosition());
  }

  void depthRange() {
    Camera c;
    // An empty, a reversed and a NaN range are each refused whole, so the defaults remain.
    c.SetDepthRange(5, 5);
    c.SetDepthRange(10, -10);
    c.SetDepthRange(std::nanf(""), 10);
    QCOMPARE(c.depthNear, -1000.0f);
    QCOMPARE(c.depthFar, 1000.0f);
    // A negative near value is valid: the range may start behind the eye.
    c.SetDepthRange(-3, 7);
    QCOMPARE(c.depthNear, -3.0f);
    QCOMPARE(c.depthFar, 7.0f);
  }

  void orbit() {
    Camera c;
    // At speed 1 a unit of drag turns 0.008 radians, so -1000 asks for 8 radians of pitch and is
    // stopped at 1.5533, just short of a quarter turn.
    c.Orbit(0, -1000);
    QCOMPARE(c.pitch, 1.5533f);
    c.Orbit(0, 2000);
    QCOMPARE(c.pitch, -1.5533f);
    c = Camera();
    c.Orbit(100, 10);
    QVERIFY(std::fabs(c.yaw - (2.3561945f - 0.8f)) < 1e-6);
    QVERIFY(std::fabs(c.pitch - (0.6154797f - 0.08f)) < 1e-6);
    c.Orbit(-1e4f, 0);  // yaw is not wrapped
    // The drag adds 80 radians to about 1.56; a wrapped yaw would stay within one turn.
    QVERIFY(c.yaw > 70);
  }

  // The target moves 500 / height mm per pixel, times the speed: 100 pixels of 1000 give 50 mm.
  void pan_data() {
    QTest::addColumn<float>("speed");
    QTest::addColumn<float>("dx");
    QTest::addColumn<float>("dy");
    QTest::addColumn<float>("height");
    QTest::addColumn<Vec3>("target");
    // Dragging right moves the target towards screen left (+X here); dragging down moves it up.
    QTest::newRow("right") << 1.0f << 100.0f << 0.0f << 1000.0f << Vec3{50, 0, 0};
    QTest::newRow("down") << 1.0f << 0.0f << 100.0f << 1000.0f << Vec3{0, 0, 50};
    QTest::newRow("whole height") << 1.0f << 0.0f << -1000.0f << 1000.0f << Vec3{0, 0, -500};
    QTest::newRow("speed 2") << 2.0f << -10.0f << 10.0f << 1000.0f << Vec3{-10, 0, 10};
    // A height of 0 counts as 1, so one pixel gives 500 mm and nothing is divided by zero.
    QTest::newRow("no height") << 1.0f << 1.0f << 0.0f << 0.0f << Vec3{500, 0, 0};
  }

  void pan() {
    QFETCH(float, speed);
    QFETCH(float, dx);
    QFETCH(float, dy);
    QFETCH(float, height);
    QFETCH(Vec3, target);
    Camera c = FromFront();
    c.speed = speed;
    c.Pan(dx, dy, height);
    COMPARE_VEC(c.target, target, 1e-4);
    QCOMPARE(c.distance, 500.0f);
  }

  void dollyAndZoom_data() {
    QTest::addColumn<bool>("byDistance");
    QTest::addColumn<float>("speed");
    QTest::addColumn<float>("dolly");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<float>("distance");
    QTest::newRow("dolly in") << false << 1.0f << 10.0f << 1.0f << 490.0f;
    QTest::newRow("dolly out, speed 3") << false << 3.0f << -10.0f << 1.0f << 530.0f;
    // Here a unit is a thousandth of the current distance: 10 * 0.001 * 500 = 5 mm.
    QTest::newRow("dolly by distance") << true << 1.0f << 10.0f << 1.0f << 495.0f;
    // The distance is held between 1 and 1e6 mm; 500 - 600 would carry the eye past the target.
    // The last two zoom rows meet the same limits.
    QTest::newRow("dolly past the nearest") << false << 1.0f << 600.0f << 1.0f << 1.0f;
    QTest::newRow("dolly past the farthest") << false << 1.0f << -2e6f << 1.0f << 1e6f;
    // Zoom multiplies the distance, so a factor above 1 moves the eye away.
    QTest::newRow("zoom 2") << false << 1.0f << 0.0f << 2.0f << 1000.0f;
    QTest::newRow("zoom 0 ignored") << false << 1.0f << 0.0f << 0.0f << 500.0f;
    QTest::newRow("zoom -2 ignored") << false << 1.0f << 0.0f << -2.0f << 500.0f;
    QTest::newRow("zoom NaN ignored") << false << 1.0f << 0.0f << std::nanf("") << 500.0f;
    QTest::newRow("zoom 1e9") << false << 1.0f << 0.0f << 1e9f << 1e6f;
    QTest::newRow("zoom 1e-9") << false << 1.0f << 0.0f << 1e-9f << 1.0f;
  }

  void dollyAndZoom() {
    QFETCH(bool, byDistance);
    QFETCH(float, speed);
    QFETCH(float, dolly);
    QFETCH(float, zoom);
    QFETCH(float, distance);
    Camera c;
    c.dollyByDistance = byDistance;
    c.speed = speed;
    if (dolly != 0) c.Dolly(dolly);
    // Dolly rows pass a zoom of 1, which leaves the distance as Dolly set it.
    c.ZoomBy(zoom);
    QCOMPARE(c.distance, distance);
  }

  void focusAndFrame_data() {
    QTest::addColumn<float>("fov");
    QTest::addColumn<float>("radius");
    QTest::addColumn<float>("margin");
    QTest::addColumn<float>("focus");
    QTest::addColumn<float>("frame");
    // Focus is 2.5 radii. Frame is radius / sin(atan(fill * tan(fov / 2))) with fill = 1 - 2 *
    // margin: margin 0.1 gives fill 0.8 and 10 * sqrt(1.64) / 0.8 = 16.008.
    QTest::newRow("radius 10, margin 0.1") << 90.0f << 10.0f << 0.1f << 25.0f << 16.0078106f;
    // Fill 1 - 2 * 0.6 is held at 0.1, as for a margin of 0.45.
    QTest::newRow("margin 0.6") << 90.0f << 10.0f << 0.6f << 25.0f << 100.498756f;
    QTest::newRow("margin 0.45") << 90.0f << 10.0f << 0.45f << 25.0f << 100.498756f;
    // With no size to fit, the target still moves but the distance stays.
    QTest::newRow("zero radius") << 90.0f << 0.0f << 0.3f << 500.0f << 500.0f;
    // Both results are raised to at least 1 mm; 2.5 * 0.001 would be 0.0025.
    QTest::newRow("tiny radius") << 90.0f << 1e-3f << 0.0f << 1.0f << 1.0f;
    QTest::newRow("radius 0.1") << 90.0f << 0.1f << 0.0f << 1.0f << 1.0f;
    // Framing takes the field of view as it is: 4 degrees, not the projection's 5.
    QTest::newRow("fov below the clamp") << 4.0f << 10.0f << 0.0f << 25.0f << 286.537083f;
  }

  void focusAndFrame() {
    QFETCH(float, fov);
    QFETCH(float, radius);
    QFETCH(float, margin);
    QFETCH(float, focus);
    QFETCH(float, frame);
    const Vec3 centre{1, 2, 3};
    Camera c;
    c.fovDeg = fov;
    c.leastDistance = 50;  // the limits are not applied
    c.FocusOn(centre, radius);
    QCOMPARE(c.target, centre);
    QCOMPARE(c.distance, focus);
    // Start afresh, or the zero radius row would see what FocusOn left behind.
    c = Camera();
    c.fovDeg = fov;
    c.leastDistance = 50;
    c.FrameOn(centre, radius, margin);
    QCOMPARE(c.target, centre);
    QVERIFY2(std::fabs(c.distance - frame) < 1e-5 * frame, qPrintable(QString::number(c.distance, 'g', 9)));
  }

  void putEyeOn_data() {
    QTest::addColumn<Vec3>("direction");
    QTest::addColumn<float>("pitch");
    QTest::addColumn<float>("yaw");
    // A vertical direction has no heading, so yaw becomes pi and not the 0.5 set before; pitch
    // stops at the same limit as in orbit.
    QTest::newRow("straight up") << Vec3{0, 0, 5} << 1.5533f << float(kPi);
    QTest::newRow("straight down") << Vec3{0, 0, -1} << -1.5533f << float(kPi);
    QTest::newRow("+X") << Vec3{1, 0, 0} << 0.0f << float(kPi / 2);
    // Yaw turns from +Y towards +X, so +X is pi / 2 and -Y is pi. The direction's length plays no
    // part.
    QTest::newRow("-Y") << Vec3{0, -3, 0} << 0.0f << float(kPi);
    QTest::newRow("isometric") << Vec3{1, -1, 1} << 0.6154797f << float(3 * kPi / 4);
    QTest::newRow("zero ignored") << Vec3{} << 0.25f << 0.5f;
  }

  void putEyeOn() {
    QFETCH(Vec3, direction);
    QFETCH(float, pitch);
    QFETCH(float, yaw);
    Camera c;
    c.pitch = 0.25f;
    c.yaw = 0.5f;
    c.target = {10, 20, 30};
    c.PutEyeOn(direction);
    QVERIFY2(std::fabs(c.pitch - pitch) < 1e-6, qPrintable(QString::number(c.pitch)));
    QVERIFY2(std::fabs(c.yaw - yaw) < 1e-6, qPrintable(QString::number(c.yaw)));
    QCOMPARE(c.distance, 500.0f);
    // Near vertical, the pitch limit leaves the eye about a degree off the direction asked for, so
    // the comparison is skipped. A zero direction is skipped too, as 0 < 0 is false.
    if (std::fabs(direction.z) < direction.length() * 0.99f)
      COMPARE_VEC((c.EyePosition() - c.target).normalized(), direction.normalized(), 1e-6);
  }
};

KESK_TEST(CameraTest)
#include "CameraTest.moc"
