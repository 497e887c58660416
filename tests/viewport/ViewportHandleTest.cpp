/*
 * Checks the viewport's transform handle, point snaps, placement clearance and mesh baking by
 * calling the widget's methods directly, on views that are not shown. OnePart or a hand-built list
 * gives the view a part; HandlePixelOf and RingPixel then turn world points into the pixels a
 * pointer would press. A drag runs through Start, Drag and End, or is cut short by
 * CancelHandleDrag, while signal spies count what the view reports. Those pixels depend on the
 * view's size, eye and handle, so these have to be set before a pixel is worked out.
 */
#include "GeometryMetaTypes.h"
#include "KeskTest.h"

#include "geometry/Pick.h"
#include "viewport/TurnHandle.h"
#include "viewport/ViewportWidget.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>


namespace {

// Compares axis by axis, not by distance, so a point may be off by the full tolerance on all three
// axes and still pass.
bool HandleNear(const Vec3& a, const Vec3& b, float within = 1e-4f) {
  return std::fabs(a.x - b.x) <= within && std::fabs(a.y - b.y) <= within && std::fabs(a.z - b.z) <= within;
}

QByteArray Said(const Vec3& v) {
  return QStringLiteral("(%1, %2, %3)").arg(v.x).arg(v.y).arg(v.z).toUtf8();
}

// A macro, because QVERIFY2 returns from the function it stands in and reports that line. A braced
// Vec3 with commas needs its own parentheses here, or the preprocessor splits it into several
// arguments.
#define NEAR3(a, b, within) QVERIFY2(HandleNear(a, b, within), Said(a) + " against " + Said(b))

QPointF HandlePixelOf(const ViewportWidget& view, const Vec3& world) {
  float x = 0, y = 0;
  Pick::ToScreenPx(world, view.ViewProjectionNow(), float(view.width()), float(view.height()), x, y);
  return {x, y};
}

// A 400 x 300 view of one selected part, the box 0..10 at atMm, from the front (+X to
// the right, +Z up) unless another eye is given.
void OnePart(ViewportWidget& view, const Vec3& atMm = {}, const Vec3& turn = {}, const Vec3& eye = {0, -1, 0}) {
  view.resize(400, 300);
  std::vector<ViewportPart> list(1);
  list[0].name = "a";
  list[0].hasBox = true;
  // The box is in the part's own coordinates and atMm is added on top: with atMm at (100, 0, 0)
  // the part spans 100..110 along x and its middle is at x = 105.
  list[0].boxMax = {10, 10, 10};
  list[0].atMm = atMm;
  list[0].rotateDeg = turn;
  view.TakeParts(std::move(list));
  view.SelectPart(0);
  view.PutEyeOn(eye);
}

// A point of ring i of the selected part's handle, k of 24 steps round it.
QPointF RingPixel(const ViewportWidget& view, int ring, int k) {
  // 24 steps have 25 end points. One step is 15 degrees, so going from k = 3 to k = 9 is a quarter
  // turn.
  Vec3 points[25];
  TurnHandle::RingPoints(view.HandlePoint(), view.HandleScale(), view.HandleFrame(), ring, points);
  return HandlePixelOf(view, points[k]);
}

}  // namespace

// The transform handle's frame and pivot, and its rotate and scale drags.
class ViewportHandleTest : public QObject {
  Q_OBJECT

 private slots:
  void theHandleFrameFollowsTheCoordinates_data() {
    QTest::addColumn<int>("coords");
    QTest::addColumn<Vec3>("turn");
    QTest::addColumn<bool>("picked");
    QTest::addColumn<Vec3>("direction");
    QTest::addColumn<Vec3>("x");
    QTest::addColumn<Vec3>("y");
    QTest::addColumn<Vec3>("z");
    const Vec3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
    QTest::newRow("world, turned part") << 0 << Vec3{0, 0, 90} << false << Vec3{} << X << Y << Z;
    // A quarter turn about z takes x to y and y to -x, and the local frame turns along with the
    // part.
    QTest::newRow("local, a quarter turn about z") << 1 << Vec3{0, 0, 90} << false << Vec3{} << Y << Vec3{-1, 0, 0}
                                                   << Z;
    // The view frame has x to the right and y up on the screen, and z pointing at the eye, which
    // is on the -Y side. X cross Z is (0, -1, 0), so the frame stays right-handed.
    QTest::newRow("view from the front") << 2 << Vec3{} << false << Vec3{} << X << Z << Vec3{0, -1, 0};
    QTest::newRow("picked along x") << 3 << Vec3{} << true << X << Y << Z << X;
    // The picked direction becomes the frame's z axis, brought to unit length: -4 along z gives
    // -1. Y is flipped with it to keep the frame right-handed.
    QTest::newRow("picked along -z") << 3 << Vec3{} << true << Vec3{0, 0, -4} << X << Vec3{0, -1, 0}
                                     << Vec3{0, 0, -1};
    // A zero direction cannot give an axis, so the frame falls back to the world's. The next row
    // does the same when nothing is picked, even though a direction is passed.
    QTest::newRow("picked with no direction") << 3 << Vec3{} << true << Vec3{} << X << Y << Z;
    QTest::newRow("nothing picked") << 3 << Vec3{} << false << X << X << Y << Z;
  }

  void theHandleFrameFollowsTheCoordinates() {
    QFETCH(int, coords);
    QFETCH(Vec3, turn);
    QFETCH(bool, picked);
    QFETCH(Vec3, direction);
    QFETCH(Vec3, x);
    QFETCH(Vec3, y);
    QFETCH(Vec3, z);
    ViewportWidget view;
    OnePart(view, {}, turn);
    view.SetCoords(ViewportWidget::Coords(coords));
    view.SetPickedPoint(picked, {1, 2, 3}, direction);
    const TurnHandle::Frame frame = view.HandleFrame();
    NEAR3(frame.axis[0], x, 1e-5f);
    NEAR3(frame.axis[1], y, 1e-5f);
    NEAR3(frame.axis[2], z, 1e-5f);
    NEAR3(view.HandleAxis(GizmoAxis::Y), y, 1e-5f);
    QCOMPARE(view.HandleAxis(GizmoAxis::None), Vec3{});
  }

  void theHandleStandsWhereThePivotRuleSays_data() {
    QTest::addColumn<int>("pivot");
    QTest::addColumn<bool>("picked");
    QTest::addColumn<Vec3>("expected");
    QTest::newRow("centre") << 0 << true << Vec3{105, 5, 5};
    QTest::newRow("origin") << 1 << true << Vec3{100, 0, 0};
    QTest::newRow("picked point") << 2 << true << Vec3{1, 2, 3};
    // Without a picked point the rule falls back to the middle of the box, not to the part's
    // origin.
    QTest::newRow("picked point, nothing picked") << 2 << false << Vec3{105, 5, 5};
  }

  void theHandleStandsWhereThePivotRuleSays() {
    QFETCH(int, pivot);
    QFETCH(bool, picked);
    QFETCH(Vec3, expected);
    ViewportWidget view;
    OnePart(view, {100, 0, 0});
    view.SetPivot(ViewportWidget::Pivot(pivot));
    view.SetPickedPoint(picked, {1, 2, 3}, {0, 0, 1});
    QCOMPARE(view.PivotPoint(), expected);
    QCOMPARE(view.HandlePoint(), expected);
    // An index with no part behind it gives the zero vector, and so does the handle once nothing
    // is selected.
    QCOMPARE(view.PivotOf(5), Vec3{});
    view.SelectPart(-1);
    QCOMPARE(view.HandlePoint(), Vec3{});
  }

  void aRingDragTurnsThePartAboutTheRingInFiveDegreeSteps() {
    ViewportWidget view;
    OnePart(view, {}, {}, {0, 0, 1});
    QSignalSpy moved(&view, &ViewportWidget::PartMoved);
    QSignalSpy turned(&view, &ViewportWidget::PartTurnEnded);
    // Seen from above, ring 2 (about Z) is a circle round the handle.
    const QPointF press = RingPixel(view, 2, 3);
    // Halfway from the handle's middle to the ring lies inside the circle but not on its line, so
    // a press there must not start a drag.
    const QPointF inside = (press + HandlePixelOf(view, view.HandlePoint())) / 2;
    QVERIFY(!view.StartRingDrag(float(inside.x()), float(inside.y())));
    QVERIFY(view.StartRingDrag(float(press.x()), float(press.y())));
    QCOMPARE(view.DraggedRing(), 2);
    // A quarter turn round the circle.
    view.DragRing(RingPixel(view, 2, 9));
    QCOMPARE(view.RingAngle(), 90.0f);
    QCOMPARE(view.RingReadoutText(), QString("90.0 deg"));
    // PartMoved comes while the drag is going on, PartTurnEnded only when it is released, which is
    // why turned is still empty further down.
    QCOMPARE(moved.count(), 1);
    NEAR3(view.TurnOf(0), (Vec3{0, 0, 90}), 1e-3f);
    // Turned about the line through the box's middle (5, 5, 5): the corner at the origin
    // goes to (10, 0, 0), and the drawn box turns with it.
    NEAR3(view.Parts()[0].atMm, (Vec3{10, 0, 0}), 1e-3f);
    // The quarter turn sends (x, y) to (-y, x), so the box 0..10 becomes -10..0 along x in the
    // part's own coordinates. With atMm now at x = 10 it fills the same 0..10 in the world as
    // before.
    NEAR3(view.Parts()[0].boxMin, (Vec3{-10, 0, 0}), 1e-3f);
    NEAR3(view.HandlePoint(), (Vec3{5, 5, 5}), 1e-3f);
    QCOMPARE(turned.count(), 0);
    view.EndRingDrag();
    QCOMPARE(view.DraggedRing(), -1);
    QCOMPARE(turned.count(), 1);
    // The signal carries the part's index and name, then the turn before and after, then the
    // position before and after.
    const QList<QVariant> args = turned.last();
    QCOMPARE(args.at(0).toInt(), 0);
    QCOMPARE(args.at(1).toString(), QString("a"));
    QCOMPARE(args.at(2).value<Vec3>(), Vec3{});
    NEAR3(args.at(3).value<Vec3>(), (Vec3{0, 0, 90}), 1e-3f);
    QCOMPARE(args.at(4).value<Vec3>(), Vec3{});
    NEAR3(args.at(5).value<Vec3>(), (Vec3{10, 0, 0}), 1e-3f);

    // Less than half a step from the press snaps to no turn and ends unsaid.
    const QPointF again = RingPixel(view, 2, 3);
    QVERIFY(view.StartRingDrag(float(again.x()), float(again.y())));
    view.DragRing(again + QPointF(1, 1));
    QCOMPARE(view.RingAngle(), 0.0f);
    view.EndRingDrag();
    QCOMPARE(turned.count(), 1);
  }

  void aCancelledRingDragPutsThePartBackUnsaid() {
    ViewportWidget view;
    // A start away from the origin tells a part put back where it was from one merely reset to
    // zero.
    OnePart(view, {3, 4, 5}, {}, {0, 0, 1});
    QSignalSpy moved(&view, &ViewportWidget::PartMoved);
    QSignalSpy turned(&view, &ViewportWidget::PartTurnEnded);
    // With no drag under way there is nothing to cancel: the call returns false and sends no
    // signal.
    QVERIFY(!view.CancelHandleDrag());
    QCOMPARE(moved.count(), 0);
    const QPointF press = RingPixel(view, 2, 3);
    QVERIFY(view.StartRingDrag(float(press.x()), float(press.y())));
    view.DragRing(RingPixel(view, 2, 9));
    QVERIFY(view.CancelHandleDrag());
    // One PartMoved for the drag and one for putting the part back, so a listener that follows the
    // part ends up at the old position too.
    QCOMPARE(moved.count(), 2);
    QCOMPARE(view.TurnOf(0), Vec3{});
    QCOMPARE(view.Parts()[0].atMm, (Vec3{3, 4, 5}));
    NEAR3(view.Parts()[0].boxMax, (Vec3{10, 10, 10}), 1e-6f);
    // The cancel has already ended the drag, so a release that comes after it must not report a
    // turn.
    view.EndRingDrag();
    QCOMPARE(turned.count(), 0);
  }

  void aScaleDragStretchesTheViewOnlyAndSaysThePercent() {
    ViewportWidget view;
    OnePart(view);
    view.SetScaleArmed(true);
    QSignalSpy scaled(&view, &ViewportWidget::PartScaleEnded);
    QSignalSpy moved(&view, &ViewportWidget::PartMoved);
    // Starts at a value the part does not have at rest, so the zero found later can only have been
    // written by the slot.
    Vec3 atWhenSaid{-1, -1, -1}, boxWhenSaid;
    // The slot runs inside the emit, so it sees the part just as the view holds it when the signal
    // goes out, not after EndScaleDrag has returned.
    connect(&view, &ViewportWidget::PartScaleEnded, this, [&] {
      atWhenSaid = view.Parts()[0].atMm;
      boxWhenSaid = view.Parts()[0].boxMax;
    });
    // Halfway along the X arrow.
    const QPointF onArrow = HandlePixelOf(view, view.HandlePoint() + Vec3{20 * view.HandleScale(), 0, 0});
    QVERIFY(view.StartScaleDrag(float(onArrow.x()), float(onArrow.y())));
    const QPoint press = onArrow.toPoint();
    view.DragScale(press + QPoint(30, 0));  // one percent a pixel along the arrow
    QCOMPARE(view.ScalePercent(), 130.0f);
    QCOMPARE(view.RingReadoutText(), QString("130 %"));
    // Stretched about the middle of the box, along X only.
    NEAR3(view.Parts()[0].atMm, (Vec3{-1.5f, 0, 0}), 1e-3f);
    // At 130 percent about x = 5 the origin goes to 5 - 1.3 * 5 = -1.5 and the box grows to 13.
    // The part then spans -1.5..11.5, with its middle still at 5.
    NEAR3(view.Parts()[0].boxMax, (Vec3{13, 10, 10}), 1e-3f);
    view.EndScaleDrag();
    QCOMPARE(scaled.count(), 1);
    const QList<QVariant> args = scaled.last();
    QCOMPARE(args.at(0).toInt(), 0);
    QCOMPARE(args.at(2).toInt(), 0);
    QCOMPARE(args.at(3).toFloat(), 130.0f);
    // Besides the percent the signal gives the pivot and the axis direction, as the stretched view
    // has been undone by then.
    QCOMPARE(args.at(4).value<Vec3>(), (Vec3{5, 5, 5}));
    QCOMPARE(args.at(5).value<Vec3>(), (Vec3{1, 0, 0}));
    // The view's part was back at rest when the signal came.
    QCOMPARE(atWhenSaid, Vec3{});
    NEAR3(boxWhenSaid, (Vec3{10, 10, 10}), 1e-5f);
    QCOMPARE(moved.count(), 0);

    // Pulled back past the pivot it stops at one percent; released at rest it says nothing.
    QVERIFY(view.StartScaleDrag(float(onArrow.x()), float(onArrow.y())));
    // At one percent a pixel, 400 pixels back would be -300 percent, which would turn the part
    // inside out. Held at 1 percent, the 10 mm side becomes 0.1 mm.
    view.DragScale(press - QPoint(400, 0));
    QCOMPARE(view.ScalePercent(), 1.0f);
    NEAR3(view.Parts()[0].boxMax - view.Parts()[0].boxMin, (Vec3{0.1f, 10, 10}), 1e-4f);
    view.DragScale(press);
    view.EndScaleDrag();
    QCOMPARE(scaled.count(), 1);
  }

  void armingOneModeClearsTheOthers() {
    ViewportWidget view;
    view.SetMoveArmed(true);
    view.SetRotateArmed(true);
    QVERIFY(view.RotateArmed() && !view.MoveArmed());
    view.SetScaleArmed(true);
    QVERIFY(view.ScaleArmed() && !view.RotateArmed());
    view.SetMoveArmed(true);
    QVERIFY(view.MoveArmed() && !view.ScaleArmed() && !view.RotateArmed());
    // Only 0, 1 and 2 restrict the move handle to one arrow, which hides the plane squares.
    OnePart(view, {}, {}, {1, -1, 1});
    std::vector<GridVertex> arms, planes;
    view.SetHandleAxisOnly(1);
    view.GizmoLines(arms, planes);
    QVERIFY(planes.empty());
    // 7 names no axis, so it lifts the restriction. From the eye at (1, -1, 1) all three squares
    // show, with eight vertices each: 24.
    view.SetHandleAxisOnly(7);
    view.GizmoLines(arms, planes);
    QCOMPARE(planes.size(), size_t(24));
  }

  void pointSnapsFindCornersMiddlesAndFaceCentres_data() {
    QTest::addColumn<int>("snaps");  // 1 vertex, 2 edge midpoint, 4 face centre
    QTest::addColumn<Vec3>("near");
    QTest::addColumn<float>("off");  // pixels to the right of near's pixel
    QTest::addColumn<int>("skip");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Vec3>("at");
    // The reach lies between 11.5 and 12.5 pixels, as this row and the next show from either side
    // of the corner.
    QTest::newRow("a corner") << 1 << Vec3{100, 0, 0} << 11.5f << -1 << "Vertex" << Vec3{100, 0, 0};
    QTest::newRow("12 px is out of reach") << 1 << Vec3{100, 0, 0} << -12.5f << -1 << "" << Vec3{};
    QTest::newRow("a smooth edge offers nothing") << 1 << Vec3{100, 0, 10} << 0.0f << -1 << "" << Vec3{};
    QTest::newRow("the middle of an edge") << 2 << Vec3{105, 0, 0} << 3.0f << -1 << "Edge Midpoint"
                                           << Vec3{105, 0, 0};
    // The front and back face centres share a pixel: the first in -X, +X, -Y, +Y order wins.
    QTest::newRow("a box face") << 4 << Vec3{105, 0, 5} << 0.0f << -1 << "Box Face Centre" << Vec3{105, 0, 5};
    // All three snaps are on and the pointer is right on a corner, but part 0 is skipped and there
    // is no other part to offer a point.
    QTest::newRow("the part skipped") << 7 << Vec3{100, 0, 0} << 0.0f << 0 << "" << Vec3{};
  }

  void pointSnapsFindCornersMiddlesAndFaceCentres() {
    QFETCH(int, snaps);
    QFETCH(Vec3, near);
    QFETCH(float, off);
    QFETCH(int, skip);
    QFETCH(QString, kind);
    QFETCH(Vec3, at);
    ViewportWidget view;
    view.resize(400, 300);
    std::vector<ViewportPart> list(1);
    list[0].name = "a";
    list[0].hasBox = true;
    list[0].boxMax = {10, 10, 10};
    list[0].atMm = {100, 0, 0};
    // Edges are given in the part's own coordinates, so this one starts at x = 100 in the world.
    // Only its ends count as corners; the second edge is not marked sharp, which the smooth edge
    // row relies on.
    list[0].edges.Add({0, 0, 0}, {10, 0, 0}, {}, {}).sharp = true;
    list[0].edges.Add({0, 0, 10}, {10, 0, 10}, {}, {});
    view.TakeParts(std::move(list));
    view.PutEyeOn({0, -1, 0});
    view.SetPointSnaps(snaps & 1, snaps & 2, snaps & 4);
    const QPointF p = HandlePixelOf(view, near);
    Vec3 found{-1, -1, -1};
    QString said = "untouched";
    QCOMPARE(view.PointSnapNear(float(p.x()) + off, float(p.y()), skip, found, said), !kind.isEmpty());
    if (kind.isEmpty()) {
      // A miss leaves the caller's kind text as it was.
      QCOMPARE(said, QString("untouched"));
      return;
    }
    QCOMPARE(said, kind);
    QCOMPARE(found, at);
  }

  void aPointPickLooksForEverySnapOnce() {
    ViewportWidget view;
    view.resize(400, 300);
    std::vector<ViewportPart> list(1);
    list[0].name = "a";
    list[0].edges.Add({0, 0, 0}, {10, 0, 0}, {}, {}).sharp = true;
    view.TakeParts(std::move(list));
    view.PutEyeOn({0, -1, 0});
    const QPointF p = HandlePixelOf(view, {5, 0, 0});
    Vec3 at;
    QString kind = "stale";
    QVERIFY(view.PickPointAt(float(p.x()), float(p.y()), at, kind));
    QCOMPARE(kind, QString("Edge Midpoint"));
    QCOMPARE(at, (Vec3{5, 0, 0}));
    // The pick considered edge midpoints although no snap is switched on, and it must leave the
    // switches off afterwards.
    QVERIFY(!view.PointSnap("Vertex") && !view.PointSnap("Edge Midpoint") && !view.PointSnap("Face Centre"));
    QVERIFY(!view.PickPointAt(float(p.x()), float(p.y()) - 100, at, kind));
    // Unlike PointSnapNear, a missed pick empties the kind, so a stale name does not outlive it.
    QCOMPARE(kind, QString());
  }

  void aPlacementIsMovedClearOfThePartsDrawn_data() {
    QTest::addColumn<bool>("stood");
    QTest::addColumn<Vec3>("standAt");
    QTest::addColumn<Vec3>("up");
    QTest::addColumn<Vec3>("start");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<Vec3>("standAtAfter");
    QTest::addColumn<Vec3>("startAfter");
    // The part fills 0..10 in every axis, so the margin is the grid step of 2 mm. A stood
    // box of side 4 spans -2..2 about where it stands.
    QTest::newRow("on the ground, over the part") << true << Vec3{5, 5, 0} << Vec3{0, 0, 1} << Vec3{-2, -2, 0}
                                                  << true << Vec3{14, 5, 0} << Vec3{-2, -2, 0};
    // At x = 12 the box spans 10..14 and shares the plane x = 10 with the part, which counts as a
    // clash. Moved to 14 it spans 12..16, leaving the margin of 2.
    QTest::newRow("only touching") << true << Vec3{12, 5, 0} << Vec3{0, 0, 1} << Vec3{-2, -2, 0} << true
                                   << Vec3{14, 5, 0} << Vec3{-2, -2, 0};
    // A gap of 0.1 mm is enough to be left alone: the margin is applied when a body has to move,
    // not demanded of one that is clear.
    QTest::newRow("clear already") << true << Vec3{12.1f, 5, 0} << Vec3{0, 0, 1} << Vec3{-2, -2, 0} << false
                                   << Vec3{12.1f, 5, 0} << Vec3{-2, -2, 0};
    // A body on a face moves along up instead of sideways. Up has length 2 here and the move is
    // still 2 mm, not 4, so its length must not count.
    QTest::newRow("on the top face") << true << Vec3{5, 5, 10} << Vec3{0, 0, 2} << Vec3{-2, -2, 0} << true
                                     << Vec3{5, 5, 12} << Vec3{-2, -2, 0};
    // A footprint that is not stood is moved by its start and end: 3..7 along x becomes 12..16.
    QTest::newRow("a dragged footprint") << false << Vec3{} << Vec3{0, 0, 1} << Vec3{3, 3, 0} << true << Vec3{}
                                         << Vec3{12, 3, 0};
  }

  void aPlacementIsMovedClearOfThePartsDrawn() {
    QFETCH(bool, stood);
    QFETCH(Vec3, standAt);
    QFETCH(Vec3, up);
    QFETCH(Vec3, start);
    QFETCH(bool, moved);
    QFETCH(Vec3, standAtAfter);
    QFETCH(Vec3, startAfter);
    ViewportWidget view;
    Placement placement;
    placement.kind = "box";
    placement.start = start;
    placement.end = start + Vec3{4, 4, 0};
    placement.heightMm = 4;
    placement.stood = stood;
    placement.standAt = standAt;
    placement.up = up;
    // Starts true so that the check after the first call proves ClearOfParts writes false itself
    // when it moves nothing.
    bool said = true;
    QCOMPARE(view.ClearOfParts(placement, said).standAt, standAt);  // nothing drawn
    QVERIFY(!said);
    std::vector<ViewportPart> list(1);
    list[0].hasBox = true;
    list[0].boxMax = {10, 10, 10};
    view.TakeParts(std::move(list));  // a 17 mm diagonal: a 2 mm grid
    QCOMPARE(view.GridStepMm(), 2.0f);
    const Placement clear = view.ClearOfParts(placement, said);
    QCOMPARE(said, moved);
    QVERIFY2((clear.standAt - standAtAfter).length() < 1e-4f, Said(clear.standAt));
    QVERIFY2((clear.start - startAfter).length() < 1e-4f, Said(clear.start));
    // Start and end have to shift by the same amount, or the footprint would change size.
    QCOMPARE(clear.end - clear.start, (Vec3{4, 4, 0}));
  }

  void bakingStartsFromTheMeshAsRead() {
    ViewportWidget view;
    view.resize(400, 300);
    std::vector<ViewportPart> list(1);
    list[0].name = "a";
    list[0].fromMesh = true;
    list[0].hasBox = true;
    // One triangle tilted 45 degrees about Y, facing (-1, 0, 1) / sqrt 2.
    for (const Vec3& p : {Vec3{0, 0, 0}, Vec3{1, 0, 1}, Vec3{0, 1, 0}})
      list[0].mesh.vertices.push_back({p, Vec3{-1, 0, 1} * (1 / std::sqrt(2.0f))});
    list[0].mesh.boxMin = {0, 0, 0};
    list[0].mesh.boxMax = {1, 1, 1};
    list[0].boxMax = {1, 1, 1};
    view.TakeParts(std::move(list));
    QCOMPARE(view.TurnedParts(), 0);
    view.SetTurn(0, {0, 0, 90});
    QCOMPARE(view.TurnedParts(), 1);
    const Mesh once = view.Parts()[0].mesh;
    // The same turn again must change nothing. Baked on top of the turned mesh, the corner (1, 0,
    // 1) would go on from (0, 1, 1) to (-1, 0, 1).
    view.SetTurn(0, {0, 0, 90});
    QCOMPARE(view.Parts()[0].mesh.vertices[1].position, once.vertices[1].position);
    NEAR3(once.vertices[1].position, (Vec3{0, 1, 1}), 1e-6f);
    NEAR3(view.Parts()[0].boxMin, (Vec3{-1, 0, 0}), 1e-6f);
    // Stretched twice along X the normal stays across the stretched face, of unit length.
    ViewportPart& part = const_cast<ViewportPart&>(view.Parts()[0]);
    // The fields are written directly, so the mesh follows only once BakeTurn is called. The turn
    // is cleared first to leave the stretch alone in the result.
    part.rotateDeg = {};
    part.scale.m[0] = 2;
    view.BakeTurn(part);
    const std::array<Vertex, 3> v = view.Parts()[0].mesh.vertices.Triangle(0);
    const Vec3 n = v[0].normal;
    QVERIFY(std::fabs(n.length() - 1) < 1e-5f);
    // The stretch takes the edge (1, 0, 1) to (2, 0, 1). Stretching the normal the same way gives
    // (-2, 0, 1), whose dot product with it is -3; dividing its x by 2 instead gives (-0.5, 0, 1)
    // and zero.
    QVERIFY(std::fabs(n.dot(v[1].position - v[0].position)) < 1e-5f);
    QVERIFY(std::fabs(n.dot(v[2].position - v[0].position)) < 1e-5f);
    QCOMPARE(view.TurnOf(-1), Vec3{});
  }
};

KESK_TEST(ViewportHandleTest)

#include "ViewportHandleTest.moc"
