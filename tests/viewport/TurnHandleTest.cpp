#include "KeskTest.h"

#include "viewport/TurnHandle.h"

#include <QTest>

#include <cmath>

namespace {

// A fixed orthographic view down -Z of a 512 x 256 view, one pixel a millimetre: the
// point (X, Y, Z) lands on the pixel (256 + X, 128 - Y), exactly in binary.
Mat4 TurnLookingDown() {
  Mat4 m;
  m.m[0] = 1.0f / 256;
  m.m[5] = 1.0f / 128;
  m.m[10] = 1.0f / 1024;
  m.m[15] = 1;
  return m;
}

const float kTurnW = 512, kTurnH = 256;

}  // namespace

// The transform handle's hit tests and drag arithmetic under a known camera.
class TurnHandleTest : public QObject {
  Q_OBJECT

 private slots:
  void hitsAreStrictlyNearerThanEightPixels_data() {
    QTest::addColumn<bool>("ring");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<int>("hit");
    // The X arrow runs from (256, 128) to (291, 128); the Z arrow points at the eye.
    QTest::newRow("arrow at 7.99 px") << false << 270.0f << 120.01f << 0;
    QTest::newRow("arrow at 8 px") << false << 270.0f << 120.0f << -1;
    QTest::newRow("arrow beyond its tip at 7.99 px") << false << 298.99f << 128.0f << 0;
    QTest::newRow("the Y arrow") << false << 252.0f << 100.0f << 1;
    // Ring 2 (about Z) is the circle of radius 56 round (256, 128); its point 3 lies at
    // (216.40202, 88.40202), and these pixels stand out from it along the radius.
    QTest::newRow("ring at 7.99 px") << true << 210.75224f << 82.75224f << 2;
    QTest::newRow("ring at 8.01 px") << true << 210.73809f << 82.73809f << -1;
    // Ring 1 (about Y) is seen edge-on as the line from (200, 128) to (312, 128).
    QTest::newRow("ring 1 edge-on at 8 px") << true << 192.0f << 128.0f << -1;
    QTest::newRow("ring 1 edge-on at 7.99 px") << true << 192.01f << 128.0f << 1;
  }

  void hitsAreStrictlyNearerThanEightPixels() {
    QFETCH(bool, ring);
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(int, hit);
    const TurnHandle::Frame world;
    if (ring)
      QCOMPARE(TurnHandle::RingAt({}, 1, world, TurnLookingDown(), kTurnW, kTurnH, x, y), hit);
    else
      QCOMPARE(TurnHandle::ArrowAt({}, 1, world, TurnLookingDown(), kTurnW, kTurnH, x, y), hit);
  }

  void aRingHasTwentyFivePointsTheLastTheFirst() {
    TurnHandle::Frame turned;
    turned.axis[0] = Vec3{1, 1, 0}.normalized();
    Vec3 points[25];
    TurnHandle::RingPoints({1, 2, 3}, 0.5f, turned, 0, points);
    QCOMPARE(points[24], points[0]);
    for (const Vec3& p : points) {
      QVERIFY(std::fabs((p - Vec3{1, 2, 3}).length() - 28) < 1e-4f);
      QVERIFY(std::fabs((p - Vec3{1, 2, 3}).dot(turned.axis[0])) < 1e-4f);
    }
  }

  void ringDragAngles_data() {
    QTest::addColumn<Vec3>("axis");
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<QPointF>("pointer");
    QTest::addColumn<float>("degrees");
    QTest::addColumn<bool>("edgeOn");
    // The axis at the eye: from right of the centre to straight above it, a right turn.
    QTest::newRow("quarter turn") << Vec3{0, 0, 1} << QPointF(356, 128) << QPointF(256, 28) << 90.0f << false;
    QTest::newRow("back the other way") << Vec3{0, 0, 1} << QPointF(356, 128) << QPointF(256, 228) << -90.0f
                                        << false;
    QTest::newRow("axis away from the eye") << Vec3{0, 0, -1} << QPointF(356, 128) << QPointF(256, 28) << -90.0f
                                            << false;
    // Seen edge-on: one degree a pixel across the line from the centre to the press.
    QTest::newRow("edge-on, up") << Vec3{0, 1, 0} << QPointF(356, 128) << QPointF(356, 98) << 30.0f << true;
    QTest::newRow("edge-on, down") << Vec3{0, 1, 0} << QPointF(356, 128) << QPointF(356, 158) << -30.0f << true;
    QTest::newRow("edge-on, along the line") << Vec3{0, 1, 0} << QPointF(356, 128) << QPointF(386, 128) << 0.0f
                                             << true;
    QTest::newRow("edge-on, pressed on the centre") << Vec3{0, 1, 0} << QPointF(256, 128) << QPointF(256, 98)
                                                    << 0.0f << true;
  }

  void ringDragAngles() {
    QFETCH(Vec3, axis);
    QFETCH(QPointF, press);
    QFETCH(QPointF, pointer);
    QFETCH(float, degrees);
    QFETCH(bool, edgeOn);
    bool seenEdgeOn = !edgeOn;
    const float a = TurnHandle::RingDragDeg({}, axis, TurnLookingDown(), kTurnW, kTurnH, float(press.x()), float(press.y()),
                                            float(pointer.x()), float(pointer.y()), &seenEdgeOn);
    QVERIFY2(std::fabs(a - degrees) < 1e-3f, qPrintable(QString::number(a)));
    QCOMPARE(seenEdgeOn, edgeOn);
  }

  void dragAlongAnArrow() {
    // One pixel is one millimetre along X; the Z arrow points at the eye and moves nothing.
    QCOMPARE(TurnHandle::DragAlong({2, 0, 0}, {}, TurnLookingDown(), kTurnW, kTurnH, 256, 128, 266, 140), 10.0f);
    QCOMPARE(TurnHandle::DragAlong({0, 1, 0}, {}, TurnLookingDown(), kTurnW, kTurnH, 256, 128, 266, 140), -12.0f);
    QCOMPARE(TurnHandle::DragAlong({0, 0, 1}, {}, TurnLookingDown(), kTurnW, kTurnH, 256, 128, 300, 20), 0.0f);
    QCOMPARE(TurnHandle::DragAlong({}, {}, TurnLookingDown(), kTurnW, kTurnH, 256, 128, 300, 20), 0.0f);
  }

  void theFrameMapCarriesFrameCoordinatesIntoTheWorld() {
    TurnHandle::Frame frame;
    frame.axis[0] = {0, 1, 0};
    frame.axis[1] = {-1, 0, 0};
    QCOMPARE(TurnHandle::FrameMap(frame) * (Vec3{1, 2, 3}), (Vec3{-2, 1, 3}));
  }
};

KESK_TEST(TurnHandleTest)

#include "TurnHandleTest.moc"
