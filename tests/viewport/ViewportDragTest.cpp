/*
 * These tests drive the viewport's transform handle with synthetic mouse events and check where
 * the part ends up, what the readouts say and which signals are sent. A test sets up one box with
 * DragOneBox, arms moving or rotating, finds the handle's pixel and presses there, then sends
 * moves and releases. The view is never shown, because events go straight to the widget and
 * results are read back from it. Expected distances come from DragMmPerPixel, so it has to be read
 * before the press, with the camera already placed.
 */
#include "GeometryMetaTypes.h"
#include "KeskTest.h"

#include "common/Figures.h"
#include "geometry/Gizmo.h"
#include "geometry/Pick.h"
#include "viewport/TurnHandle.h"
#include "viewport/ViewportWidget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {

bool DragNear(const Vec3& a, const Vec3& b, float within) {
  return (a - b).length() <= within;
}

// Returns bytes rather than a QString so that two results can be joined with + and passed to
// QVERIFY2, which takes a C string.
QByteArray DragSaid(const Vec3& v) {
  return QStringLiteral("(%1, %2, %3)").arg(v.x).arg(v.y).arg(v.z).toUtf8();
}

QPointF DragPixelOf(const ViewportWidget& view, const Vec3& world) {
  float x = 0, y = 0;
  Pick::ToScreenPx(world, view.ViewProjectionNow(), float(view.width()), float(view.height()), x, y);
  return {x, y};
}

// A 400 x 300 view of one selected box 0..40 at atMm, seen along eye, the grid fitted.
void DragOneBox(ViewportWidget& view, const Vec3& atMm, const Vec3& eye) {
  view.resize(400, 300);
  std::vector<ViewportPart> list(1);
  list[0].name = "box";
  list[0].hasBox = true;
  list[0].boxMax = {40, 40, 40};
  list[0].atMm = atMm;
  view.TakeParts(std::move(list));
  view.FitToParts();
  // The index is valid only once TakeParts has handed the list over.
  view.SelectPart(0);
  view.PutEyeOn(eye);
}

// A move of the pointer with the left button held and the modifiers given.
void DragPointerTo(ViewportWidget& view, const QPoint& at, Qt::KeyboardModifiers modifiers = {}) {
  // In a Qt move event no button has changed, hence NoButton, while the held buttons are listed
  // separately. Without LeftButton there the move would not read as a drag. sendEvent delivers at
  // once, so callers can check the part on the next line.
  QMouseEvent move(QEvent::MouseMove, QPointF(at), view.mapToGlobal(QPointF(at)), Qt::NoButton, Qt::LeftButton,
                   modifiers);
  QApplication::sendEvent(&view, &move);
}

// Millimetres along world X for one pixel to the right.
float DragMmPerPixel(const ViewportWidget& view) {
  return TurnHandle::DragAlong({1, 0, 0}, view.HandlePoint(), view.ViewProjectionNow(), float(view.width()),
                               float(view.height()), 0, 0, 1, 0);
}

}  // namespace

// The move, plane and ring drags of the transform handle driven by mouse events.
class ViewportDragTest : public QObject {
  Q_OBJECT

 private slots:
  void aSlowArrowDragStillMovesOnTheGrid_data() {
    QTest::addColumn<int>("coords");
    QTest::addColumn<Vec3>("start");
    QTest::newRow("world, on the grid") << int(ViewportWidget::Coords::World) << Vec3{0, 0, 0};
    // A start off the grid tells the two frames apart: world also snaps the 4 and the 7, while
    // local leaves them and moves along X only.
    QTest::newRow("world, off the grid") << int(ViewportWidget::Coords::World) << Vec3{3, 4, 7};
    QTest::newRow("local, off the grid") << int(ViewportWidget::Coords::Local) << Vec3{3, 4, 7};
  }

  // Sends the drag one pixel at a time. If each event's own travel were snapped, every one would
  // round to zero and the part would never move, so the snap has to work on the total since the
  // press.
  void aSlowArrowDragStillMovesOnTheGrid() {
    QFETCH(int, coords);
    QFETCH(Vec3, start);
    ViewportWidget view;
    DragOneBox(view, start, {0, -1, 0});
    view.SetCoords(ViewportWidget::Coords(coords));
    view.SetMoveArmed(true);
    const float step = view.GridStepMm();
    const float perPixel = DragMmPerPixel(view);
    // Each event travels far less than half a grid step.
    QVERIFY2(perPixel > 0 && perPixel < step / 8, qPrintable(QString("%1 mm a pixel").arg(perPixel)));
    QSignalSpy ended(&view, &ViewportWidget::PartMoveEnded);
    QPointF from, to;
    QString why;
    QVERIFY2(view.HandleDragPixels(GizmoAxis::X, 10, from, to, why), qPrintable(why));
    const QPoint press = from.toPoint();
    QTest::mousePress(&view, Qt::LeftButton, {}, press);
    // The total is at least 1.7 steps and, with a pixel under an eighth of a step, less than
    // 1.825, so travel rounds to two whole steps, clear of the turning points at 1.5 and 2.5.
    const int pixels = int(std::ceil(1.7f * step / perPixel));
    for (int i = 1; i <= pixels; ++i) DragPointerTo(view, press + QPoint(i, 0));
    const float travel = perPixel * float(pixels);
    // World snaps every coordinate of the place; other frames count whole steps of travel.
    const Vec3 expected = coords == int(ViewportWidget::Coords::World)
                              ? Vec3{Gizmo::SnapToGrid(start.x + travel, step), Gizmo::SnapToGrid(start.y, step),
                                     Gizmo::SnapToGrid(start.z, step)}
                              : start + Vec3{Gizmo::SnapToGrid(travel, step), 0, 0};
    QVERIFY2(DragNear(view.Parts()[0].atMm, expected, 1e-3f), DragSaid(view.Parts()[0].atMm) + " against " + DragSaid(expected));
    QVERIFY(view.Parts()[0].atMm.x > start.x);
    // The readout gives the straight distance from the start, so in the world row off the grid it
    // includes the shifts of Y and Z as well as X.
    QCOMPARE(view.MoveReadoutText(),
             Figure(double((view.Parts()[0].atMm - start).length()), "mm", 4) + QStringLiteral("  Grid"));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, press + QPoint(pixels, 0));
    QCOMPARE(ended.count(), 1);
    // Arguments 2 and 3 of the signal are the place before the drag and the place after it.
    QCOMPARE(ended.last().at(2).value<Vec3>(), start);
    QCOMPARE(ended.last().at(3).value<Vec3>(), view.Parts()[0].atMm);
  }

  void ctrlHoldsTheSnapsOffForThatEventOnly() {
    ViewportWidget view;
    DragOneBox(view, {}, {0, -1, 0});
    view.SetMoveArmed(true);
    const float perPixel = DragMmPerPixel(view);
    QPointF from, to;
    QString why;
    QVERIFY(view.HandleDragPixels(GizmoAxis::X, 10, from, to, why));
    const QPoint press = from.toPoint();
    QTest::mousePress(&view, Qt::LeftButton, {}, press);
    DragPointerTo(view, press + QPoint(7, 0), Qt::ControlModifier);
    QVERIFY(std::fabs(view.Parts()[0].atMm.x - 7 * perPixel) < 1e-3f);
    QVERIFY2(view.MoveReadoutText().endsWith(" mm  snaps off"), qPrintable(view.MoveReadoutText()));
    // The same drag goes on without Ctrl. The snap takes all 8 pixels since the press, not the one
    // since the last event.
    DragPointerTo(view, press + QPoint(8, 0));
    QCOMPARE(view.Parts()[0].atMm.x, Gizmo::SnapToGrid(8 * perPixel, view.GridStepMm()));
    QVERIFY(view.MoveReadoutText().endsWith("  Grid"));
  }

  void aPlaneDragIsAbsoluteFromThePress() {
    ViewportWidget view;
    DragOneBox(view, {}, {0, -1, 0});
    view.SetMoveArmed(true);
    const float step = view.GridStepMm();
    const float perPixel = DragMmPerPixel(view);
    QSignalSpy moved(&view, &ViewportWidget::PartMoved);
    QSignalSpy ended(&view, &ViewportWidget::PartMoveEnded);
    // Plane 1 faces the eye; the other two squares are seen edge-on.
    Vec3 corners[4];
    QVERIFY(view.HandlePlaneCorners(1, corners));
    const QPoint press = DragPixelOf(view, (corners[0] + corners[2]) * 0.5f).toPoint();
    QCOMPARE(view.HandlePlaneAt(float(press.x()), float(press.y())), 1);
    // An edge-on square still has corners to give, but it must not be hit: HandlePlaneAt answers
    // -1 at its centre.
    QVERIFY(view.HandlePlaneCorners(0, corners));
    const QPointF edgeOn = DragPixelOf(view, (corners[0] + corners[2]) * 0.5f);
    QCOMPARE(view.HandlePlaneAt(float(edgeOn.x()), float(edgeOn.y())), -1);
    QTest::mousePress(&view, Qt::LeftButton, {}, press);
    // Screen Y grows downwards, so -20 pixels is 20 up, along +Z.
    DragPointerTo(view, press + QPoint(30, -20), Qt::ControlModifier);
    QVERIFY2(DragNear(view.Parts()[0].atMm, Vec3{30 * perPixel, 0, 20 * perPixel}, 1e-3f), DragSaid(view.Parts()[0].atMm));
    // Offsets count from the press, so this gives 10 pixels along X and none along Z. Adding it to
    // the previous move would give 40 and 20.
    DragPointerTo(view, press + QPoint(10, 0), Qt::ControlModifier);
    QVERIFY2(DragNear(view.Parts()[0].atMm, Vec3{10 * perPixel, 0, 0}, 1e-3f), DragSaid(view.Parts()[0].atMm));
    // With the grid on, both axes of the plane count whole grid steps from the press.
    DragPointerTo(view, press + QPoint(30, -20));
    const Vec3 snapped{Gizmo::SnapToGrid(30 * perPixel, step), 0, Gizmo::SnapToGrid(20 * perPixel, step)};
    QVERIFY2(DragNear(view.Parts()[0].atMm, snapped, 1e-4f), DragSaid(view.Parts()[0].atMm));
    QCOMPARE(moved.count(), 3);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, press + QPoint(30, -20));
    // If the grid step is so coarse that both travels round to zero, the part ends where it began
    // and no end is reported.
    QCOMPARE(ended.count(), snapped == Vec3{} ? 0 : 1);
  }

  void ringAnglesSnapToFiveDegrees_data() {
    QTest::addColumn<double>("degrees");
    QTest::addColumn<float>("snapped");
    // The rows sit 0.1 degrees either side of a turning point: 2.4 / 5 = 0.48 rounds to 0, 2.6 / 5
    // = 0.52 to one step, and -7.6 / 5 = -1.52 to minus two.
    QTest::newRow("2.4") << 2.4 << 0.0f;
    QTest::newRow("2.6") << 2.6 << 5.0f;
    QTest::newRow("-2.4") << -2.4 << 0.0f;
    QTest::newRow("-2.6") << -2.6 << -5.0f;
    QTest::newRow("-7.6") << -7.6 << -10.0f;
  }

  void ringAnglesSnapToFiveDegrees() {
    QFETCH(double, degrees);
    QFETCH(float, snapped);
    ViewportWidget view;
    DragOneBox(view, {}, {0, 0, 1});  // from above: ring 2 turns about Z, towards the eye
    view.SetRotateArmed(true);
    QSignalSpy turned(&view, &ViewportWidget::PartTurnEnded);
    QSignalSpy moved(&view, &ViewportWidget::PartMoved);
    Vec3 ring[25];
    TurnHandle::RingPoints(view.HandlePoint(), view.HandleScale(), view.HandleFrame(), 2, ring);
    const QPoint press = DragPixelOf(view, ring[3]).toPoint();
    QTest::mousePress(&view, Qt::LeftButton, {}, press);
    QCOMPARE(view.DraggedRing(), 2);
    // Far out along the turned direction, so that whole pixels hold the angle closely.
    const QPointF centre = DragPixelOf(view, view.HandlePoint());
    // Measured from the rounded press pixel, not the exact ring point, so the press adds no error
    // to the angle.
    const QPointF v = QPointF(press) - centre;
    const double a = degrees * M_PI / 180;
    // A counterclockwise turn with Y pointing down: for v = (10, 0) and 90 degrees this gives (0,
    // -10), straight up on screen.
    const QPointF turnedV(v.x() * std::cos(a) + v.y() * std::sin(a), -v.x() * std::sin(a) + v.y() * std::cos(a));
    const QPoint pointer = (centre + turnedV * 40).toPoint();
    DragPointerTo(view, pointer);
    QCOMPARE(view.RingAngle(), snapped);
    QCOMPARE(view.RingReadoutText(), QString::number(double(snapped), 'f', 1) + " deg");
    // The move is reported even when the angle snaps to 0, whereas the end of the turn is reported
    // only for a real change.
    QCOMPARE(moved.count(), 1);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, pointer);
    QCOMPARE(turned.count(), snapped == 0 ? 0 : 1);
    if (snapped != 0) QVERIFY(std::fabs(turned.last().at(3).value<Vec3>().z - snapped) < 1e-3f);
  }

  void aRightPressCancelsARingDragUnsaid() {
    ViewportWidget view;
    // A place off the origin shows that cancelling restores the old place and does not just zero
    // it.
    DragOneBox(view, {1, 2, 3}, {0, 0, 1});
    view.SetRotateArmed(true);
    QSignalSpy turned(&view, &ViewportWidget::PartTurnEnded);
    QSignalSpy moved(&view, &ViewportWidget::PartMoved);
    Vec3 ring[25];
    TurnHandle::RingPoints(view.HandlePoint(), view.HandleScale(), view.HandleFrame(), 2, ring);
    QTest::mousePress(&view, Qt::LeftButton, {}, DragPixelOf(view, ring[3]).toPoint());
    DragPointerTo(view, DragPixelOf(view, ring[9]).toPoint());
    // Ring points lie 15 degrees apart, so from 3 to 9 is 90 degrees, and the five-degree snap
    // absorbs the rounding to whole pixels.
    QVERIFY(std::fabs(view.TurnOf(0).z - 90) < 1e-3f);
    QTest::mousePress(&view, Qt::RightButton, {}, DragPixelOf(view, ring[9]).toPoint());
    // One report is for the drag and one for putting the part back.
    QCOMPARE(moved.count(), 2);
    QCOMPARE(view.TurnOf(0), Vec3{});
    QCOMPARE(view.Parts()[0].atMm, (Vec3{1, 2, 3}));
    QCOMPARE(view.DraggedRing(), -1);
    QTest::mouseRelease(&view, Qt::RightButton, {}, DragPixelOf(view, ring[9]).toPoint());
    // The left button is still down after the cancel, so its late release must not report a
    // finished turn.
    QTest::mouseRelease(&view, Qt::LeftButton, {}, DragPixelOf(view, ring[9]).toPoint());
    QCOMPARE(turned.count(), 0);
  }
};

// The class has Q_OBJECT in a .cpp file, so the moc output has to be included below it or the test
// will not link.
KESK_TEST(ViewportDragTest)

#include "ViewportDragTest.moc"
