/*
 * Feeds ViewportWidget parts that have a bounding box but no mesh, then reads back its camera,
 * world box and grid as numbers. The widgets are resized but never shown, and wheel input is sent
 * to them as events. Most expectations follow from two sizes: the diagonal of the world box, which
 * sets zoom limits, depth margin and grid step, and the camera distance, 500 mm at the start,
 * which sets the ground spacing for the view.
 */
#include "KeskTest.h"

#include "common/Preferences.h"
#include "viewport/ViewportWidget.h"

#include <QApplication>
#include <QJsonArray>
#include <QTest>
#include <QWheelEvent>

namespace {

ViewportPart BoxOnly(const Vec3& min, const Vec3& max) {
  ViewportPart part;
  part.name = "box";
  part.hasBox = true;
  part.boxMin = min;
  part.boxMax = max;
  return part;
}

std::vector<ViewportPart> One(const ViewportPart& part) {
  std::vector<ViewportPart> parts;
  parts.push_back(part);
  return parts;
}

// Sends a mouse wheel turn, with no pixel delta and no scroll phase, where 120 is one notch. The
// pointer is at (400, 300), the middle of an 800 x 600 view, so callers that expect the target to
// stay put must use that size.
void Wheel(ViewportWidget& view, int angle) {
  QWheelEvent event(QPointF(400, 300), QPointF(400, 300), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&view, &event);
}

// The tolerance is relative to b above 1 and absolute below it: 0.5 for an expected 5000, but
// 0.0001 for an expected 0.01. The expected value therefore goes second.
bool Same(float a, float b) {
  return std::fabs(a - b) <= 1e-4f * std::max(1.0f, std::fabs(b));
}

}  // namespace

// Zoom limits, the depth range, framing, the wheel and the ground grid, without a context.
class ViewportCameraTest : public QObject {
  Q_OBJECT

 private slots:
  void zoomLimitsAndDepthRange_data() {
    QTest::addColumn<bool>("anything");
    QTest::addColumn<Vec3>("size");
    QTest::addColumn<float>("least");
    QTest::addColumn<float>("greatest");
    QTest::addColumn<float>("margin");
    // With nothing to measure, the limits equal those of a 200 mm diagonal under the ratios of the
    // 500 mm row.
    QTest::newRow("an empty scene") << false << Vec3{} << 0.1f << 5000.0f << 400.0f;
    // The diagonal is about 0.87 mm, too small for the ratios, so the limits stop at fixed floors.
    QTest::newRow("a part below 1 mm") << true << Vec3{0.5f, 0.5f, 0.5f} << 0.01f << 1000.0f << 4.0f;
    // The plain case: 500 / 2000 = 0.25 for the least distance, 25 * 500 = 12500 for the greatest
    // and 2 * 500 = 1000 for the margin.
    QTest::newRow("a 500 mm diagonal") << true << Vec3{300, 400, 0} << 0.25f << 12500.0f << 1000.0f;
    // The least distance is capped at 1, where 5000 / 2000 would give 2.5; the other two keep
    // their ratios.
    QTest::newRow("a 5 m diagonal") << true << Vec3{3000, 4000, 0} << 1.0f << 125000.0f << 10000.0f;
  }

  void zoomLimitsAndDepthRange() {
    QFETCH(bool, anything);
    QFETCH(Vec3, size);
    QFETCH(float, least);
    QFETCH(float, greatest);
    QFETCH(float, margin);
    ViewportWidget view;
    view.resize(800, 600);
    if (anything) view.TakeParts(One(BoxOnly({}, size)));
    view.SetDepthRangeFromBounds();
    const Camera& camera = view.CameraNow();
    QVERIFY(Same(camera.leastDistance, least));
    QVERIFY(Same(camera.greatestDistance, greatest));
    // The near plane lies behind the eye, and the range is centred on the target: at distance 500
    // with margin 400 it runs from -400 to 1400, whose middle is 500.
    QVERIFY(Same(camera.depthNear, -margin));
    QVERIFY(Same(camera.depthFar, margin + 2 * camera.distance));
  }

  void theGridStepFollowsTheWorldBox_data() {
    QTest::addColumn<float>("diagonal");
    QTest::addColumn<float>("step");
    QTest::newRow("12 mm") << 12.0f << 1.0f;
    QTest::newRow("120 mm") << 120.0f << 10.0f;
    // The step is the first of 1, 2, 5, 10, 20 and so on that is at least a twelfth of the
    // diagonal: 120 / 12 gives 10 exactly, while 121 / 12 = 10.08 moves on to 20.
    QTest::newRow("121 mm") << 121.0f << 20.0f;
    QTest::newRow("600 km") << 600000.0f << 50000.0f;
    QTest::newRow("just over 600 km") << 600100.0f << 100000.0f;
  }

  void theGridStepFollowsTheWorldBox() {
    QFETCH(float, diagonal);
    QFETCH(float, step);
    ViewportWidget view;
    view.TakeParts(One(BoxOnly({}, {diagonal, 0, 0})));
    QCOMPARE(view.GridStepMm(), step);
  }

  void onlyTheFirstContentMovesTheCamera() {
    ViewportWidget view;
    view.resize(800, 600);
    view.FitToParts();  // nothing yet
    // Fitting an empty scene must not use up the first framing, or the part added next would not
    // be framed.
    QVERIFY(!view.FramedOnce());
    QCOMPARE(view.CameraNow().distance, 500.0f);
    view.TakeParts(One(BoxOnly({0, 0, 0}, {120, 0, 0})));
    QVERIFY(view.FramedOnce());
    QCOMPARE(view.CameraNow().target, (Vec3{60, 0, 0}));
    const float distance = view.CameraNow().distance;
    view.TakeParts(One(BoxOnly({1000, 0, 0}, {3400, 0, 0})));
    QCOMPARE(view.CameraNow().target, (Vec3{60, 0, 0}));
    QCOMPARE(view.CameraNow().distance, distance);
    // The grid does follow the new content although the camera stays: 2400 / 12 = 200.
    QCOMPARE(view.GridStepMm(), 200.0f);
  }

  void whatCountsInTheWorldBox() {
    ViewportWidget view;
    std::vector<ViewportPart> parts;
    parts.push_back(BoxOnly({0, 0, 0}, {1, 1, 1}));
    // The parts that must not count each stretch a different axis, to 50, 60 and 70, so a wrong
    // maximum shows which of them slipped in.
    parts.push_back(BoxOnly({0, 0, 0}, {50, 1, 1}));
    parts.back().hidden = true;
    parts.push_back(BoxOnly({0, 0, 0}, {1, 60, 1}));
    parts.back().layerHidden = true;
    parts.push_back(BoxOnly({0, 0, 0}, {1, 1, 70}));
    parts.back().hasBox = false;
    parts.push_back(BoxOnly({0, 0, 0}, {1, 1, 1}));
    // Placement is added to the box: 0..1 moved by -5 becomes -5..-4, and joined with the first
    // part X runs from -5 to 1.
    parts.back().atMm = {-5, 0, 0};
    view.TakeParts(std::move(parts));
    Vec3 min, max;
    QVERIFY(view.WorldBounds(min, max));
    QCOMPARE(min, (Vec3{-5, 0, 0}));
    QCOMPARE(max, (Vec3{1, 1, 1}));
    view.ClearParts();
    // A marker value: with no parts WorldBounds returns false and leaves its outputs as they were.
    min = {7, 7, 7};
    QVERIFY(!view.WorldBounds(min, max));
    QCOMPARE(min, (Vec3{7, 7, 7}));
  }

  void framingTheSelection() {
    ViewportWidget view;
    view.resize(800, 600);
    std::vector<ViewportPart> parts;
    parts.push_back(BoxOnly({0, 0, 0}, {10, 10, 10}));
    parts.push_back(BoxOnly({0, 0, 0}, {10, 10, 10}));
    parts.back().atMm = {100, 0, 0};
    parts.push_back(BoxOnly({0, 0, 0}, {10, 10, 10}));
    parts.back().hasBox = false;
    view.TakeParts(std::move(parts));
    view.SelectPart(1);
    view.FrameSelection();
    QCOMPARE(view.CameraNow().target, (Vec3{105, 5, 5}));
    view.SelectPart(2);
    view.CameraNow().target = {1, 2, 3};
    view.FrameSelection();  // a part without a box: nothing at all
    QCOMPARE(view.CameraNow().target, (Vec3{1, 2, 3}));
    // Index -1 clears the selection, and framing then takes in the whole scene: X from 0 to 110,
    // so its middle is 55.
    view.SelectPart(-1);
    view.FrameSelection();
    QCOMPARE(view.CameraNow().target, (Vec3{55, 5, 5}));
  }

  void aWheelNotchIsOneFifteenth_data() {
    QTest::addColumn<int>("angle");
    QTest::addColumn<bool>("inverted");
    QTest::addColumn<float>("factor");
    QTest::newRow("forward") << 120 << false << 1 / 1.15f;
    QTest::newRow("back") << -120 << false << 1.15f;
    QTest::newRow("forward, inverted") << 120 << true << 1.15f;
    // Notches multiply: two of them divide the distance by 1.15 * 1.15 = 1.3225, taking 500 to
    // about 378.
    QTest::newRow("two notches") << 240 << false << 1 / (1.15f * 1.15f);
  }

  void aWheelNotchIsOneFifteenth() {
    QFETCH(int, angle);
    QFETCH(bool, inverted);
    QFETCH(float, factor);
    Preferences::The()->SetInvertZoom(inverted);
    ViewportWidget view;
    view.resize(800, 600);
    const Vec3 target = view.CameraNow().target;
    Wheel(view, angle);
    // The preference is shared by the whole program, so it is reset before the checks, which
    // return early when they fail.
    Preferences::The()->SetInvertZoom(false);
    QVERIFY2(Same(view.CameraNow().distance, 500 * factor), qPrintable(QString::number(view.CameraNow().distance)));
    QCOMPARE(view.CameraNow().target, target);  // the pointer was in the middle
  }

  void zoomingTowardThePointerKeepsThePointUnderIt() {
    ViewportWidget view;
    view.resize(800, 600);
    // Looking straight down, the ray through the off-centre pixel is sure to meet the ground.
    view.PutEyeOn({0, 0, 1});
    Vec3 before;
    QVERIFY(view.GroundPointUnderPixel(600, 150, before));
    view.ZoomRatioToward(0.5f, QPointF(600, 150), true);
    QVERIFY(Same(view.CameraNow().distance, 250));
    Vec3 after;
    QVERIFY(view.GroundPointUnderPixel(600, 150, after));
    QVERIFY2((after - before).length() < 0.01f, qPrintable(QString("%1 %2").arg(after.x).arg(before.x)));
  }

  void aTrackpadBeginMovesNothing() {
    ViewportWidget view;
    view.resize(800, 600);
    const Camera before = view.CameraNow();
    // The begin event carries the same 30, 40 pixel delta as the update below, so only the scroll
    // phase can explain why one turns the camera and the other does not.
    QWheelEvent begin(QPointF(10, 10), QPointF(10, 10), QPoint(30, 40), QPoint(), Qt::NoButton, Qt::NoModifier,
                      Qt::ScrollBegin, false);
    QApplication::sendEvent(&view, &begin);
    QCOMPARE(view.CameraNow().yaw, before.yaw);
    QCOMPARE(view.CameraNow().pitch, before.pitch);
    QWheelEvent update(QPointF(10, 10), QPointF(10, 10), QPoint(30, 40), QPoint(), Qt::NoButton, Qt::NoModifier,
                       Qt::ScrollUpdate, false);
    QApplication::sendEvent(&view, &update);
    QVERIFY(view.CameraNow().yaw != before.yaw);  // two fingers orbit by default
  }

  void noGroundGivesTheFixedGrid() {
    ViewportWidget view;
    view.resize(800, 600);
    view.CameraNow().distance = 0;
    // A step of 0 means no ground could be worked out for this view; UpdateDrawnGround then uses a
    // grid of fixed size.
    QCOMPARE(view.GroundForView().stepMm, 0.0f);
    view.UpdateDrawnGround();
    QCOMPARE(view.GridVertices().size(), size_t(58080));
  }

  void theGroundFollowsTheView() {
    ViewportWidget view;
    view.resize(800, 600);
    view.PutEyeOn({0, 0, 1});
    // 2 x 500 mm over 600 pixels: 1.667 mm a pixel, so lines at least 8 pixels apart need 100 mm.
    GroundView ground = view.GroundForView();
    QCOMPARE(ground.stepMm, 100.0f);
    QVERIFY(!ground.clipped);
    const float weight = ground.weight;
    view.CameraNow().distance *= 10;
    ground = view.GroundForView();
    QCOMPARE(ground.stepMm, 1000.0f);
    // Distance and step both grew tenfold, so the lines are as many pixels apart as before and the
    // weight must not change.
    QVERIFY(Same(ground.weight, weight));
    view.CameraNow().distance = 0.5f;  // 1/600 mm a pixel
    // Eight pixels cover only about 0.013 mm here, but the step goes no lower than 1 mm.
    QCOMPARE(view.GroundForView().stepMm, 1.0f);
    view.resize(800, 0);  // no height counts as one pixel
    QVERIFY(view.GroundForView().stepMm > 0);
  }

  void theAxesStayAtFullColourToTheEdge() {
    ViewportWidget view;
    view.resize(800, 600);
    view.PutEyeOn({0, 0, 1});
    view.UpdateDrawnGround();
    const std::vector<GridVertex> grid = view.GridVertices();
    QVERIFY(!grid.empty());
    QVERIFY(grid.size() <= size_t(3 * 2 * 121 * 64));
    const GridVertex axisX{0, 0, 0, 179 / 255.f, 0, 38 / 255.f};
    int axisVertices = 0;
    float reach = 0;
    for (const GridVertex& v : grid) {
      // The colour is compared exactly, so axisX must be computed by the same divisions by 255 as
      // the drawn axis.
      if (v.y == 0 && v.r == axisX.r && v.g == axisX.g && v.b == axisX.b) {
        ++axisVertices;
        reach = std::max(reach, std::fabs(v.x - view.GroundDrawn().centreMm.x));
      }
    }
    QCOMPARE(axisVertices, 64);
    // The axis ends at 6000 steps from the drawn centre or at the ground's extent, whichever is
    // nearer.
    QVERIFY(Same(reach, std::min(60 * 100 * view.GroundDrawn().stepMm, view.GroundDrawn().extentMm)));
  }

  void lineSets() {
    std::vector<GridVertex> out;
    ViewportWidget::AppendBox(out, {0, 0, 0}, {1, 2, 3}, {1, 0, 0});
    // Vertices come in pairs, one pair a line: the 12 edges of a box take 24.
    QCOMPARE(out.size(), size_t(24));
    out.clear();
    ViewportWidget::AppendCircle(out, {1, 1, 1}, 2, 1, {0, 1, 0});
    QCOMPARE(out.size(), size_t(128));
    QCOMPARE(out[0].x, 3.0f);
    QCOMPARE(out[0].y, 1.0f);
    out.clear();
    AppendPlacementOutline(out, {{"kind", "cone"}, {"atMm", QJsonArray{0, 0, 0}}, {"radius1Mm", 5}, {"radius2Mm", 0},
                                 {"heightMm", 8}},
                           {1, 1, 1});
    // A top radius of 0 draws no second circle: 128 vertices for the base and four side lines of
    // two.
    QCOMPARE(out.size(), size_t(128 + 8));
    // The side lines start at index 128 and put their upper end second, so the odd indices from
    // 129 all hold the tip.
    for (size_t i = 129; i < out.size(); i += 2) QCOMPARE((Vec3{out[i].x, out[i].y, out[i].z}), (Vec3{0, 0, 8}));
    out.clear();
    // An unknown kind adds nothing to the list.
    AppendPlacementOutline(out, {{"kind", "prism"}}, {1, 1, 1});
    QVERIFY(out.empty());
  }
};

KESK_TEST(ViewportCameraTest)

#include "ViewportCameraTest.moc"
