/*
 * Checks how large the gizmo is drawn, which arm a pixel picks, how many mm a drag along an arm
 * means and how values snap to a grid. Picking and dragging work from a combined matrix and a
 * viewport size, so their tables share one front view with easy pixel numbers. That view shows the
 * Y arm as a point, so a separate test picks it from the tilted default view.
 */
#include "KeskTest.h"
#include "GeometryMetaTypes.h"

#include "geometry/Gizmo.h"
#include "geometry/Pick.h"

#include <QtTest>

#include <cmath>


namespace {

// Looking from (0, 500, 0) at the origin; orthographic over 1000 x 1000 pixels a
// pixel is a mm, px = 500 - x and py = 500 - z, and the Y arm points at the eye.
Mat4 GizmoFront(bool orthographic) {
  // The default 500 mm at 90 degrees shows 1000 mm of height, which the pixel numbers in the
  // tables rely on.
  Camera c;
  c.yaw = 0;
  c.pitch = 0;
  c.orthographic = orthographic;
  return c.ProjectionMatrix(1) * c.ViewMatrix();
}

}  // namespace

class GizmoTest : public QObject {
  Q_OBJECT

 private slots:
  void uniformScale() {
    // The scale is 4 * distance * tan(fov / 2) / height: 4 * 500 * 1 / 1000 = 2.
    QCOMPARE(Gizmo::UniformScale(500, 1000, 90), 2.0f);
    QVERIFY(std::fabs(Gizmo::UniformScale(100, 500, 60) - 0.8f * std::tan(0.5236f)) < 1e-4);
    // A height below one pixel gives 1, where the formula would give 4000.
    QCOMPARE(Gizmo::UniformScale(500, 0.5f, 90), 1.0f);
  }

  void pick_data() {
    QTest::addColumn<bool>("orthographic");
    QTest::addColumn<Vec3>("centre");
    QTest::addColumn<float>("px");
    QTest::addColumn<float>("py");
    QTest::addColumn<int>("axis");
    // The X arm runs from (500, 500) to (465, 500), the Z arm up to (500, 465).
    QTest::newRow("7.9 pixels from X") << true << Vec3{} << 480.0f << 507.9f << int(GizmoAxis::X);
    // The reach is strict: exactly 8 pixels away already misses.
    QTest::newRow("8 pixels from X") << true << Vec3{} << 480.0f << 508.0f << int(GizmoAxis::None);
    QTest::newRow("nearer Z") << true << Vec3{} << 503.0f << 480.0f << int(GizmoAxis::Z);
    // Distance is taken to the arm as a segment: this pixel is in line with Z but 8 past its end
    // at 465.
    QTest::newRow("beyond the Z end") << true << Vec3{} << 500.0f << 457.0f << int(GizmoAxis::None);
    // The nearest point of all three arms is the centre, 5 pixels away, and the tie goes to X.
    QTest::newRow("all equal: X first") << true << Vec3{} << 505.0f << 500.0f << int(GizmoAxis::X);
    QTest::newRow("moved centre") << true << Vec3{-100, 0, 0} << 580.0f << 502.0f << int(GizmoAxis::X);
    QTest::newRow("centre behind the eye")
        << false << Vec3{0, 600, 0} << 500.0f << 500.0f << int(GizmoAxis::None);
  }

  void pick() {
    QFETCH(bool, orthographic);
    QFETCH(Vec3, centre);
    QFETCH(float, px);
    QFETCH(float, py);
    QFETCH(int, axis);
    QCOMPARE(int(Gizmo::Pick(centre, 1, GizmoFront(orthographic), 1000, 1000, px, py)), axis);
  }

  void pickSeesTheYArmFromAnAngle() {
    Camera c;
    const Mat4 m = c.ProjectionMatrix(1) * c.ViewMatrix();
    float ex = 0, ey = 0;
    // The tip of the Y arm: 35 mm long at scale 1, so 70 at the scale of 2 given to Pick.
    QVERIFY(Pick::ToScreenPx({0, 70, 0}, m, 800, 800, ex, ey));
    QCOMPARE(Gizmo::Pick({}, 2, m, 800, 800, ex, ey + 3), GizmoAxis::Y);
  }

  void dragAlong_data() {
    QTest::addColumn<bool>("orthographic");
    QTest::addColumn<float>("size");
    QTest::addColumn<int>("axis");
    QTest::addColumn<Vec3>("centre");
    QTest::addColumn<QList<float>>("fromTo");
    QTest::addColumn<float>("mm");
    // X grows leftward on screen, so -10 pixels mean +10 mm.
    QTest::newRow("X, drawn leftward")
        << true << 1000.0f << int(GizmoAxis::X) << Vec3{} << QList<float>{500, 500, 490, 500} << 10.0f;
    QTest::newRow("X, across it") << true << 1000.0f << int(GizmoAxis::X) << Vec3{}
                                  << QList<float>{500, 500, 500, 470} << 0.0f;
    // Only movement along the arm counts: 20 pixels up become 20 mm, and the 3 sideways drop out.
    QTest::newRow("Z, upward") << true << 1000.0f << int(GizmoAxis::Z) << Vec3{}
                               << QList<float>{10, 10, 7, -10} << 20.0f;
    // 500 pixels over the same 1000 mm make each pixel 2 mm.
    QTest::newRow("half the pixels") << true << 500.0f << int(GizmoAxis::X) << Vec3{}
                                     << QList<float>{0, 0, 10, 0} << -20.0f;
    // Seen end-on, the arm has no length on screen to measure a drag against, so the answer is 0.
    QTest::newRow("Y, end-on") << true << 1000.0f << int(GizmoAxis::Y) << Vec3{} << QList<float>{0, 0, 40, 40}
                               << 0.0f;
    QTest::newRow("no axis") << true << 1000.0f << int(GizmoAxis::None) << Vec3{}
                             << QList<float>{0, 0, 40, 40} << 0.0f;
    QTest::newRow("behind the eye") << false << 1000.0f << int(GizmoAxis::X) << Vec3{0, 600, 0}
                                    << QList<float>{0, 0, 40, 40} << 0.0f;
  }

  void dragAlong() {
    QFETCH(bool, orthographic);
    QFETCH(float, size);
    QFETCH(int, axis);
    QFETCH(Vec3, centre);
    QFETCH(QList<float>, fromTo);
    QFETCH(float, mm);
    const float got = Gizmo::DragAlong(GizmoAxis(axis), centre, GizmoFront(orthographic), size, size, fromTo[0],
                                       fromTo[1], fromTo[2], fromTo[3]);
    QVERIFY2(std::fabs(got - mm) < 1e-3, qPrintable(QString::number(got)));
  }

  void snapToGrid_data() {
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("step");
    QTest::addColumn<float>("snapped");
    // Halves round away from zero: 7.5 / 5 = 1.5 becomes 2 steps, and -1.5 becomes -2.
    QTest::newRow("half up") << 7.5f << 5.0f << 10.0f;
    QTest::newRow("half down, away from zero") << -7.5f << 5.0f << -10.0f;
    QTest::newRow("nearer below") << 7.4f << 5.0f << 5.0f;
    QTest::newRow("fine step") << 2.4f << 0.5f << 2.5f;
    // A step that is not above 0 returns the value unchanged.
    QTest::newRow("step 0") << 7.5f << 0.0f << 7.5f;
    QTest::newRow("negative step") << 7.5f << -1.0f << 7.5f;
  }

  void snapToGrid() {
    QFETCH(float, value);
    QFETCH(float, step);
    QFETCH(float, snapped);
    QCOMPARE(Gizmo::SnapToGrid(value, step), snapped);
  }
};

KESK_TEST(GizmoTest)
#include "GizmoTest.moc"
