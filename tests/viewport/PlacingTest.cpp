/*
 * Checks the placing maths against poses, boxes and points whose results can be worked out by
 * hand: turn matrices, angles read back from them, snapping, aligning, moving between poses and
 * reflecting. The slots share no state, so their order does not matter. QTest runs a slot once for
 * each row filled in by the slot of the same name ending in _data. Near and AngleGap take up the
 * rounding that sines and cosines leave. Many expectations are themselves built with
 * Placing::FromRotateDeg, so when several slots fail together, look at turnsApplyXThenYThenZ
 * first.
 */
#include "KeskTest.h"
#include "GeometryMetaTypes.h"

#include "viewport/HandModelling.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>

// Lets a Mat3 travel through QTest::addColumn and QFETCH in the turnedBox rows.
Q_DECLARE_METATYPE(Mat3)

namespace {

// The angular difference in degrees, taken round the circle.
double AngleGap(double a, double b) {
  // 179.99 and -179.99 differ by 359.98 as numbers but by 0.02 as directions; the second step
  // takes the shorter way round.
  double d = std::fmod(std::fabs(a - b), 360.0);
  return std::min(d, 360 - d);
}

// Compares each component by itself, not the distance. A NaN component fails its comparison, so it
// never counts as near.
bool Near(const Vec3& a, const Vec3& b, float tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

bool Near(const Mat3& a, const Mat3& b, float tolerance) {
  for (int i = 0; i < 9; ++i)
    if (std::fabs(a.m[i] - b.m[i]) > tolerance) return false;
  return true;
}

Mat3 Rows(float a, float b, float c, float d, float e, float f, float g, float h, float i) {
  Mat3 m;
  const float values[9] = {a, b, c, d, e, f, g, h, i};
  std::copy(values, values + 9, m.m);
  return m;
}

}  // namespace

class PlacingTest : public QObject {
  Q_OBJECT

 private slots:
  void matricesAreRowMajorAndMultiplyInOrder() {
    // The last entry is 10 because 9 would make the rows dependent and the determinant 0. Here it
    // is 1·(50 - 48) - 2·(40 - 42) + 3·(32 - 35) = -3.
    const Mat3 a = Rows(1, 2, 3, 4, 5, 6, 7, 8, 10);
    QCOMPARE((a * Vec3{1, 0, 0}), (Vec3{1, 4, 7}));
    QCOMPARE((a.Transposed() * Vec3{1, 0, 0}), (Vec3{1, 2, 3}));
    QCOMPARE(a.Determinant(), -3.0f);
    // On the right this matrix swaps the columns of a, on the left its rows, so the two products
    // below tell the order of multiplication apart.
    const Mat3 b = Rows(0, 1, 0, 1, 0, 0, 0, 0, 1);  // swaps x and y
    QCOMPARE(a * b, Rows(2, 1, 3, 5, 4, 6, 8, 7, 10));
    QCOMPARE(b * a, Rows(4, 5, 6, 1, 2, 3, 7, 8, 10));
    QCOMPARE(Mat3(), Rows(1, 0, 0, 0, 1, 0, 0, 0, 1));
    QCOMPARE((Placing::Scaling({2, 3, 4})), Rows(2, 0, 0, 0, 3, 0, 0, 0, 4));
  }

  void turnsApplyXThenYThenZ() {
    QCOMPARE((Placing::FromRotateDeg({0, 0, 0})), Mat3());
    QVERIFY(Near(Placing::FromRotateDeg({0, 0, 90}) * Vec3{1, 0, 0}, {0, 1, 0}, 1e-6f));
    // X first: y goes to z, then the turn about Z leaves z alone.
    QVERIFY(Near(Placing::FromRotateDeg({90, 0, 90}) * Vec3{0, 1, 0}, {0, 0, 1}, 1e-6f));
    // Y first would have sent x to -z; Z after Y turns -z nowhere, X first sends x nowhere.
    QVERIFY(Near(Placing::FromRotateDeg({90, 90, 0}) * Vec3{1, 0, 0}, {0, 0, -1}, 1e-6f));
    // The axis has length 5 and still gives a plain turn of 90°, so its length must be divided
    // out.
    QVERIFY(Near(Placing::AboutAxis({0, 0, 5}, 90), Placing::FromRotateDeg({0, 0, 90}), 1e-6f));
    QCOMPARE((Placing::AboutAxis({1, 0, 0}, 0)), Mat3());
    // An axis too short to give a direction leaves only the cosine on the diagonal: cos 60° = 0.5.
    // That is not a rotation, so callers need a real axis unless the angle is 0.
    const Mat3 tiny = Placing::AboutAxis({1e-9f, 0, 0}, 60);
    QCOMPARE(tiny, Rows(0.5f, 0, 0, 0, 0.5f, 0, 0, 0, 0.5f));
    QCOMPARE((Placing::AboutAxis({}, 0)), Mat3());
  }

  void anglesComeBackFromTheirMatrix() {
    QRandomGenerator random(20261217);
    for (int i = 0; i < 2000; ++i) {
      // The pitch stays within 89.9° of level, because at 90° roll and yaw can no longer be told
      // apart. The fixed seed gives the same 2000 triples on each run.
      const Vec3 v{float(random.bounded(360.0) - 179.999), float(random.bounded(179.8) - 89.9),
                   float(random.bounded(360.0) - 179.999)};
      const Mat3 m = Placing::FromRotateDeg(v);
      const Vec3 back = Placing::RotateDegOf(m);
      // The range is half open: 180 may come back, -180 may not, so each direction has one
      // spelling.
      for (float a : {back.x, back.y, back.z}) QVERIFY2(a > -180 && a <= 180, qPrintable(QString::number(a)));
      QVERIFY2(AngleGap(back.x, v.x) < 0.05 && AngleGap(back.y, v.y) < 0.05 && AngleGap(back.z, v.z) < 0.05,
               qPrintable(QStringLiteral("%1 %2 %3 came back as %4 %5 %6")
                              .arg(v.x).arg(v.y).arg(v.z).arg(back.x).arg(back.y).arg(back.z)));
      // The angles may differ slightly from the input, but they must rebuild the same matrix.
      QVERIFY(Near(Placing::FromRotateDeg(back), m, 2e-5f));
    }
    QCOMPARE(Placing::RotateDegOf(Mat3()), (Vec3{0, 0, 0}));
    const Vec3 wrapped = Placing::RotateDegOf(Placing::FromRotateDeg({190, 0, 0}));
    QVERIFY(std::fabs(wrapped.x + 170) < 1e-3f);
    QCOMPARE((Placing::RotateDegOf(Placing::FromRotateDeg({0, 0, 180})).z), 180.0f);
  }

  void pitchAtOrBeyondNinetyPutsTheTurnIntoTheYaw() {
    // At a pitch of 90° the roll and the yaw turn about the same axis: roll 20 and
    // yaw 30 read back as roll 0 and yaw 30 - 20.
    const Mat3 m = Placing::FromRotateDeg({20, 90, 30});
    // Entry 6 is the bottom left one and holds minus the sine of the pitch, so -1 means 90° up.
    QCOMPARE(m.m[6], -1.0f);
    const Vec3 back = Placing::RotateDegOf(m);
    // QCOMPARE uses a relative tolerance for floats, which shrinks to nothing against 0: the roll
    // must be exactly 0 here.
    QCOMPARE(back.x, 0.0f);
    QVERIFY(std::fabs(back.y - 90) < 1e-4f);
    QVERIFY(std::fabs(back.z - 10) < 1e-3f);
    QVERIFY(Near(Placing::FromRotateDeg(back), m, 1e-5f));

    Mat3 below = Placing::FromRotateDeg({0, 90, 0});
    // Rounding in a product of matrices can push this entry just past 1 in size, where an arcsine
    // gives NaN. The pitch must still read as 90 and the roll as 0.
    below.m[6] = -1.0000002f;
    const Vec3 up = Placing::RotateDegOf(below);
    QCOMPARE(up.y, 90.0f);
    QCOMPARE(up.x, 0.0f);
    Mat3 above = Placing::FromRotateDeg({0, -90, 45});
    above.m[6] = 1.0000002f;
    const Vec3 down = Placing::RotateDegOf(above);
    QCOMPARE(down.y, -90.0f);
    QVERIFY(!std::isnan(down.z));
    QVERIFY(std::fabs(down.z - 45) < 1e-3f);
  }

  // Halves go up the number line, not away from zero: -2.5 with step 1 gives -2, where std::round
  // would give -3. A step of 0 or less leaves the value as it is.
  void gridSnap_data() {
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("step");
    QTest::addColumn<float>("snapped");
    QTest::newRow("down") << 7.4f << 5.0f << 5.0f;
    QTest::newRow("half goes up") << 7.5f << 5.0f << 10.0f;
    QTest::newRow("positive half") << 2.5f << 1.0f << 3.0f;
    QTest::newRow("negative half goes up too") << -2.5f << 1.0f << -2.0f;
    QTest::newRow("negative") << -2.6f << 1.0f << -3.0f;
    QTest::newRow("fine step") << 0.26f << 0.25f << 0.25f;
    QTest::newRow("no step") << 7.4f << 0.0f << 7.4f;
    QTest::newRow("negative step") << 7.4f << -1.0f << 7.4f;
  }
  void gridSnap() {
    QFETCH(float, value);
    QFETCH(float, step);
    QFETCH(float, snapped);
    QCOMPARE(Placing::GridSnap(value, step), snapped);
  }

  void turnedBox_data() {
    QTest::addColumn<Vec3>("lo");
    QTest::addColumn<Vec3>("hi");
    QTest::addColumn<Mat3>("turn");
    QTest::addColumn<Vec3>("outLo");
    QTest::addColumn<Vec3>("outHi");
    QTest::newRow("identity") << Vec3{-1, 2, 3} << Vec3{4, 5, 6} << Mat3() << Vec3{-1, 2, 3} << Vec3{4, 5, 6};
    // The corner (0, 1) turns to x = -0.7071, (1, 0) to x = 0.7071 and (1, 1) to y = 1.4142, so
    // the new box is wider than the old one.
    QTest::newRow("45 about z") << Vec3{0, 0, 0} << Vec3{1, 1, 1} << Placing::FromRotateDeg({0, 0, 45})
                                << Vec3{-0.70710677f, 0, 0} << Vec3{0.70710677f, 1.4142135f, 1};
    // Negative factors swap the ends: z from 3 to 6 becomes -6 to -12, and the lower bound must
    // still come out as -12.
    QTest::newRow("mirror") << Vec3{1, 2, 3} << Vec3{2, 4, 6} << Placing::Scaling({-1, 1, -2}) << Vec3{-2, 2, -12}
                            << Vec3{-1, 4, -6};
  }
  void turnedBox() {
    QFETCH(Vec3, lo);
    QFETCH(Vec3, hi);
    QFETCH(Mat3, turn);
    QFETCH(Vec3, outLo);
    QFETCH(Vec3, outHi);
    Vec3 a, b;
    Placing::TurnedBox(lo, hi, turn, a, b);
    QVERIFY(Near(a, outLo, 1e-6f));
    QVERIFY(Near(b, outHi, 1e-6f));
  }

  // The moving range is 2 to 4 and the target 10 to 20, modes 0, 1 and 2 picking min, centre and
  // max. Centre onto centre is 15 - 3 = 12, max onto min 10 - 4 = 6. Modes outside 0 to 2 act as
  // the nearest end.
  void alignShift_data() {
    QTest::addColumn<int>("movingMode");
    QTest::addColumn<int>("targetMode");
    QTest::addColumn<float>("shift");
    QTest::newRow("min onto min") << 0 << 0 << 8.0f;
    QTest::newRow("centre onto centre") << 1 << 1 << 12.0f;
    QTest::newRow("max onto max") << 2 << 2 << 16.0f;
    QTest::newRow("max onto min") << 2 << 0 << 6.0f;
    QTest::newRow("five is max") << 5 << 5 << 16.0f;
    QTest::newRow("minus three is min") << -3 << -3 << 8.0f;
    QTest::newRow("min onto max") << 0 << 2 << 18.0f;
  }
  void alignShift() {
    QFETCH(int, movingMode);
    QFETCH(int, targetMode);
    QFETCH(float, shift);
    QCOMPARE(Placing::AlignShift(2, 4, movingMode, 10, 20, targetMode), shift);
  }

  void motionBetween_data() {
    QTest::addColumn<Vec3>("aAt");
    QTest::addColumn<Vec3>("aTurn");
    QTest::addColumn<Vec3>("bAt");
    QTest::addColumn<Vec3>("bTurn");
    QTest::newRow("same pose") << Vec3{3, 4, 5} << Vec3{10, 20, 30} << Vec3{3, 4, 5} << Vec3{10, 20, 30};
    QTest::newRow("moved only") << Vec3{0, 0, 0} << Vec3{} << Vec3{5, -2, 1} << Vec3{};
    QTest::newRow("turned about z") << Vec3{10, 0, 0} << Vec3{} << Vec3{0, 10, 0} << Vec3{0, 0, 90};
    QTest::newRow("both") << Vec3{1, 2, 3} << Vec3{30, -40, 50} << Vec3{-7, 8, 0} << Vec3{-60, 10, 170};
  }
  // The result is a motion in world space, applied as r * p + t to points already placed by pose
  // a. In the row turned about z, r alone carries (10, 0, 0) to (0, 10, 0), so t is zero there.
  void motionBetween() {
    QFETCH(Vec3, aAt);
    QFETCH(Vec3, aTurn);
    QFETCH(Vec3, bAt);
    QFETCH(Vec3, bTurn);
    Mat3 r;
    Vec3 t;
    Placing::MotionBetween({aAt, aTurn}, {bAt, bTurn}, r, t);
    // A point fixed to the part lands where pose b puts it.
    for (const Vec3& local : {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 2, 0}, Vec3{3, -1, 4}}) {
      const Vec3 fromA = Placing::FromRotateDeg(aTurn) * local + aAt;
      const Vec3 fromB = Placing::FromRotateDeg(bTurn) * local + bAt;
      QVERIFY(Near(r * fromA + t, fromB, 1e-4f));
    }
    if (aAt == bAt && aTurn == bTurn) {
      QVERIFY(Near(r, Mat3(), 1e-6f));
      QVERIFY(Near(t, {}, 1e-5f));
    }
  }

  // The first flag of Transformed chooses turn or move, the second whether the value is relative
  // or a target. The vector after the pose is the reference point: subtracted from the target in a
  // move, the pivot in a turn.
  void transformsInAndOutOfAFrame() {
    const Placing::Pose pose{{10, 0, 0}, {0, 0, 0}};
    const Mat3 frame = Placing::FromRotateDeg({0, 0, 90});
    // A move in the frame's axes: its x is world y.
    Placing::Pose moved = Placing::Transformed(false, {5, 0, 0}, true, pose, {}, frame);
    QVERIFY(Near(moved.atMm, {10, 5, 0}, 1e-6f));
    // A move to a target point: the reference point lands on it.
    moved = Placing::Transformed(false, {7, 7, 7}, false, pose, {1, 1, 1}, Mat3());
    QCOMPARE(moved.atMm, (Vec3{16, 6, 6}));
    // A turn about Z in the frame about the origin: the part swings round the pivot.
    Placing::Pose turned = Placing::Transformed(true, {0, 0, 90}, true, pose, {0, 0, 0}, Mat3());
    QVERIFY(Near(turned.atMm, {0, 10, 0}, 1e-5f));
    QVERIFY(Near(turned.rotateDeg, {0, 0, 90}, 1e-4f));
    // An absolute turn: the new angles are taken as given.
    turned = Placing::Transformed(true, {0, 0, 180}, false, {{10, 0, 0}, {0, 0, 90}}, {0, 0, 0}, Mat3());
    // The part already stands at 90°, so reaching 180° swings it round the pivot by only the
    // missing 90°: (10, 0, 0) goes to (0, 10, 0), not to (-10, 0, 0).
    QCOMPARE(turned.rotateDeg, (Vec3{0, 0, 180}));
    QVERIFY(Near(turned.atMm, {0, 10, 0}, 1e-5f));
    QVERIFY(Near(Placing::TurnedAbout({2, 1, 0}, {1, 1, 0}, frame), {1, 2, 0}, 1e-6f));
  }

  void reflection() {
    // The point is 4 above the plane z = 1 and lands 4 below it, at -3. The normal's length of 2
    // must not count; one too short to give a direction, as in the next check, returns the point
    // unchanged.
    QVERIFY(Near(Placing::Reflected({3, 4, 5}, {0, 0, 1}, {0, 0, 2}), {3, 4, -3}, 1e-6f));
    QCOMPARE((Placing::Reflected({3, 4, 5}, {0, 0, 1}, {0, 0, 1e-9f})), (Vec3{3, 4, 5}));
  }
};

KESK_TEST(PlacingTest)
#include "PlacingTest.moc"
