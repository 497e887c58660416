/*
 * Exercises the sketch mode of a ViewportWidget that is never shown, checking what it answers,
 * keeps, writes and paints. Where a method has a twin ending in _data, QtTest runs it once per row
 * of that twin, and QFETCH reads the columns by name and type, so both must change together. Tests
 * that need a widget build their own, so no state passes between them. The painting tests depend
 * on order: resize, open the sketch, fill its document, call PaintLabels, and only then read
 * SketchMarks, comparing the boxes with the pixels SketchPixelFor gives.
 */
#include "KeskTest.h"

#include "viewport/ViewportWidget.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>

// The sketch state of the viewport: steps, refusals, the texts the hand reads, and the
// dimension figures painted over the view.
class ViewportSketchTest : public QObject {
  Q_OBJECT

 private slots:
  // Expected steps are 1, 2 or 5 times a power of ten, rounded up: 7 gives 10, 12 gives 20, 0.3
  // gives 0.5. Zero, negative and non-finite sizes have no such step and fall back to 1. NaN needs
  // its own row because it compares false with everything, so a plain "not above zero" test can
  // let it through.
  void adaptiveStep_data() {
    QTest::addColumn<double>("mm");
    QTest::addColumn<double>("step");
    QTest::newRow("zero") << 0.0 << 1.0;
    QTest::newRow("negative") << -3.0 << 1.0;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 1.0;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 1.0;
    QTest::newRow("a step already") << 5.0 << 5.0;
    // Strict rounding up would turn this tiny excess into 10 and double the step. The row after
    // it, 5.1, shows that a real excess does go up.
    QTest::newRow("within the tolerance") << 5.000000001 << 5.0;
    QTest::newRow("just over five") << 5.1 << 10.0;
    QTest::newRow("0.3") << 0.3 << 0.5;
    QTest::newRow("7") << 7.0 << 10.0;
    QTest::newRow("12") << 12.0 << 20.0;
    QTest::newRow("2.0000000001") << 2.0000000001 << 2.0;
  }

  void adaptiveStep() {
    QFETCH(double, mm);
    QFETCH(double, step);
    // QCOMPARE on doubles allows a tiny relative difference, so a step computed as 5 times 0.1
    // still matches 0.5.
    QCOMPARE(ViewportWidget::AdaptiveSnapMm(mm), step);
  }

  // The number in "which" picks the case in the switch of refusals(), so a new row needs a case
  // there too. Sentences are compared whole, down to "1 side" against "0 sides".
  void refusals_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("snap in lower case")
        << 0 << "grid is not a snap. Use Endpoint, Midpoint, Center, Perpendicular, Intersection, Tangent or Grid.";
    QTest::newRow("one side") << 1 << "Polygon needs at least 3 sides (1 side given).";
    QTest::newRow("no sides") << 2 << "Polygon needs at least 3 sides (0 sides given).";
    QTest::newRow("small slot") << 3 << "Slot radius 0.005 mm is below the 0.01 mm minimum.";
    // A refused NaN is written as a dash. Since NaN < 0.01 is false, the limit has to be tested so
    // that NaN fails it as well, for example by refusing whatever is not >= 0.01.
    QTest::newRow("slot not a number") << 4 << "Slot radius - mm is below the 0.01 mm minimum.";
    QTest::newRow("one element") << 5 << "Sketch has 1 element on the XY plane. Cannot move it to YZ.";
    QTest::newRow("no sketch open") << 6 << "Open a sketch first.";
  }

  void refusals() {
    QFETCH(int, which);
    QFETCH(QString, sentence);
    ViewportWidget view;
    view.resize(400, 300);
    QString why;
    // Starting from true means a row whose number matches no case fails at the final check instead
    // of passing unnoticed.
    bool answer = true;
    switch (which) {
      case 0:
        answer = view.SetSketchSnap("grid", true, why);
        QVERIFY(!view.SketchSnapOn("Grid"));
        break;
      case 1:
        answer = view.SetPolygonSides(1, why);
        break;
      case 2:
        answer = view.SetPolygonSides(0, why);
        break;
      case 3:
        answer = view.SetSlotRadiusMm(0.005, why);
        break;
      case 4:
        answer = view.SetSlotRadiusMm(std::numeric_limits<double>::quiet_NaN(), why);
        break;
      // One line is enough to pin the sketch to its plane. The plane is read back afterwards to
      // show that the refusal came before any change; openMoveAndStop covers the empty sketch,
      // which may move.
      case 5:
        view.StartSketch(SketchPlane::XY);
        view.SketchNow().AddLine({0, 0}, {10, 0});
        answer = view.SetSketchPlane(SketchPlane::YZ, why);
        QCOMPARE(view.SketchNow().plane, SketchPlane::XY);
        break;
      case 6: {
        // Preset to a recognisable value, so the comparison below proves that a refusal leaves the
        // caller's point untouched.
        QPointF pixel(3, 4);
        answer = view.SketchPixelFor({1, 2}, pixel, why);
        QCOMPARE(pixel, QPointF(3, 4));
        break;
      }
    }
    QVERIFY(!answer);
    QCOMPARE(why, sentence);
  }

  void namesAreExact() {
    ViewportWidget view;
    QString why;
    QVERIFY(view.SetSketchSnap("Grid", true, why));
    QVERIFY(view.SketchSnapOn("Grid"));
    QVERIFY(view.SetSketchSnap("Tangent", false, why));
    QVERIFY(!view.SketchSnapOn("Tangent"));
    // Endpoint is on without having been set here, and switching other snaps leaves it alone.
    QVERIFY(view.SketchSnapOn("Endpoint"));
    // A wrong name is reported by the return value alone and changes nothing: the correctly
    // spelled option is still on in the next check.
    QVERIFY(!view.SetSketchShow("show points", false));
    QVERIFY(view.SketchShowOn("Show Points"));
    QVERIFY(view.SetSketchShow("Show Points", false));
    QVERIFY(!view.SketchShowOn("Show Points"));
    QVERIFY(!view.SketchShowOn("Nothing"));
    // Three sides and 0.01 mm are the smallest values accepted; refusals() tries values below
    // both.
    QVERIFY(view.SetPolygonSides(3, why));
    QVERIFY(view.SetSlotRadiusMm(0.01, why));
  }

  void openMoveAndStop() {
    ViewportWidget view;
    view.resize(400, 300);
    // Both spies are attached before the sketch opens, so the counts further down also cover
    // signals sent while opening or moving it.
    QSignalSpy picked(&view, &ViewportWidget::SketchPicked);
    QSignalSpy edited(&view, &ViewportWidget::SketchEdited);
    view.StartSketch(SketchPlane::XY);
    QVERIFY(view.Sketching());
    QCOMPARE(view.SketchToolNow(), SketchTool::Select);
    QCOMPARE(view.GridStepMm(), 10.0f);
    QString why;
    // An empty sketch moves, leaving a face it was on.
    view.StartSketchOnFace(SketchFrame{{0, 0, 5}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, "Face 3", "Sketch1");
    QCOMPARE(view.SketchPlaceSaid(), QString("Face 3"));
    QVERIFY(view.SetSketchPlane(SketchPlane::YZ, why));
    QCOMPARE(view.SketchPlaceSaid(), QString("YZ"));
    QVERIFY(!view.SketchNow().onFace);
    // Clearing a selection that is already empty must stay silent.
    view.ClearSketchSelection();
    QCOMPARE(picked.count(), 0);
    view.SetSketchPicks({1});
    view.ClearSketchSelection();
    // One signal for SetSketchPicks and ClearSketchSelection together, so only one of the two
    // announces itself.
    QCOMPARE(picked.count(), 1);
    view.SketchNow().AddLine({0, 0}, {5, 0});
    // The line went straight into the document, which tells the widget nothing. SketchTouched is
    // what sends SketchEdited and marks the sketch as touched, so it has to follow a direct edit.
    view.SketchTouched();
    QCOMPARE(edited.count(), 1);
    QVERIFY(view.SketchWasTouched());
    SketchSolution solution;
    solution.answered = true;
    solution.dof = 3;
    // Handing over a solution clears the touched mark, since the answer now matches the drawing.
    view.SetSketchSolution(solution);
    QVERIFY(!view.SketchWasTouched());
    view.StopSketch();
    QVERIFY(!view.Sketching());
    QCOMPARE(view.SketchToolNow(), SketchTool::None);
    // The document and the solution outlive the sketch mode.
    QCOMPARE(view.SketchNow().entities.size(), size_t(1));
    QCOMPARE(view.SketchSolutionNow().dof, 3);
  }

  // Framing while sketching: an empty sketch frames ten grid steps about its plane's
  // origin; with entities, Frame Selection takes the entities alone, parts or not.
  void framingAnOpenSketch() {
    ViewportWidget view;
    view.resize(400, 300);
    view.StartSketchOnFace(SketchFrame{{0, 0, 5}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, "Face 3", "Sketch1");
    // Moves the target far off first, so the check cannot pass merely because the camera was
    // already in the right place.
    view.CameraNow().target = {300, 300, 300};
    view.FrameAll();
    const Camera empty = view.CameraNow();
    QCOMPARE(empty.target, (Vec3{0, 0, 5}));
    Camera expected = view.CameraNow();
    const float step = view.GridStepMm();
    // The radius is half the diagonal of a square ten steps wide: at a 10 mm step, 5 * 10 * 1.414
    // = 70.7 mm. The camera is a copy of the framed one, so only what FrameOn sets can differ.
    expected.FrameOn({0, 0, 5}, std::sqrt(2.0f) * 5 * step, 0.12f);
    QCOMPARE(empty.distance, expected.distance);

    view.SketchNow().AddLine({10, 20}, {30, 60});
    view.SketchTouched();
    view.CameraNow().target = {300, 300, 300};
    view.FrameSelection();
    // The middle of (10, 20) and (30, 60) is (20, 40) in the sketch, and the face's frame lifts it
    // to z = 5.
    QCOMPARE(view.CameraNow().target, (Vec3{20, 40, 5}));

    // Without a sketch open and with nothing drawn, nothing moves.
    view.StopSketch();
    view.CameraNow().target = {300, 300, 300};
    view.FrameAll();
    QCOMPARE(view.CameraNow().target, (Vec3{300, 300, 300}));
  }

  // Expected texts have three fields parted by tabs: the snap's name, what it caught, and the
  // position to three decimals. A kind of 0 gives the bare word "none" with no tabs.
  void hoverSnapSaid_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("entity");
    QTest::addColumn<int>("other");
    QTest::addColumn<double>("u");
    QTest::addColumn<double>("v");
    QTest::addColumn<QString>("said");
    QTest::newRow("none") << 0 << 0 << 0 << 0.0 << 0.0 << "none";
    QTest::newRow("origin") << int(SketchSnapKind::Origin) << -1 << 0 << 0.0 << 0.0 << "Origin\torigin\t0.000, 0.000";
    QTest::newRow("intersection") << int(SketchSnapKind::Intersection) << 3 << 5 << 1.5 << -2.25
                                  << "Intersection\t3 and 5\t1.500, -2.250";
    // The hit carries entity 4, yet the text shows a dash: a grid point belongs to no entity, so
    // the number is ignored.
    QTest::newRow("grid") << int(SketchSnapKind::Grid) << 4 << 0 << 10.0 << 20.0 << "Grid\t-\t10.000, 20.000";
    // 0.1236 becomes 0.124, which shows rounding rather than cutting off.
    QTest::newRow("on edge") << int(SketchSnapKind::OnEdge) << 2 << 0 << 0.1236 << 7.0 << "On Edge\t2\t0.124, 7.000";
  }

  void hoverSnapSaid() {
    QFETCH(int, kind);
    QFETCH(int, entity);
    QFETCH(int, other);
    QFETCH(double, u);
    QFETCH(double, v);
    QFETCH(QString, said);
    ViewportWidget view;
    SketchSnapHit hit;
    hit.kind = SketchSnapKind(kind);
    hit.entity = entity;
    hit.other = other;
    hit.point = {u, v};
    view.SetHoverSnap(hit);
    QCOMPARE(view.HoverSnapSaid(), said);
  }

  void whyNothingWasDrawn() {
    // The advice to turn off Grid snap depends on the last argument: 5 with 0.5 gives it, while 5
    // with 0 gives the plain advice to click elsewhere.
    QCOMPARE(ViewportWidget::WhyNothingWasDrawn(SketchTool::Line, 0, 0),
             QString("Line too short. Click a second point away from the first."));
    QCOMPARE(ViewportWidget::WhyNothingWasDrawn(SketchTool::Line, 5, 0.5),
             QString("Line too short. Draw a longer line or turn off Grid snap."));
    QCOMPARE(ViewportWidget::WhyNothingWasDrawn(SketchTool::Line, 5, 0),
             QString("Line too short. Click a second point away from the first."));
  }

  void snapRadiusFollowsTheGrid() {
    ViewportWidget view;
    view.resize(400, 300);
    view.StartSketch(SketchPlane::XY);
    QString why;
    QCOMPARE(view.SketchSnapMm(), 0.0);
    // The reach is fixed at 12 pixels on screen, so in millimetres it changes with the zoom. The
    // 300 is the widget's height set above and must match it.
    const double twelvePixels = 12.0 * MillimetresPerPixel(view.CameraNow(), 300);
    QCOMPARE(view.SketchSnapRadiusMm(), twelvePixels);
    QVERIFY(view.SetSketchSnap("Grid", true, why));
    const double step = ViewportWidget::AdaptiveSnapMm(10.0 * MillimetresPerPixel(view.CameraNow(), 300));
    QCOMPARE(view.SketchSnapMm(), step);
    // With Grid on, the reach is also held to half a step. At 0.5 mm per pixel, 10 pixels are 5 mm
    // and the step is 5, so the reach is 2.5 mm rather than the 6 mm of 12 pixels.
    QCOMPARE(view.SketchSnapRadiusMm(), std::min(step / 2, twelvePixels));
  }

  // Figures painted into a picture: what is written where, and its colour.
  void dimensionFigures() {
    ViewportWidget view;
    view.resize(400, 300);
    view.StartSketch(SketchPlane::XY);
    SketchDoc& doc = view.SketchNow();
    const int circle = doc.AddCircle({0, 0}, 10, false);
    const int arc = doc.AddArc({30, 0}, 5, 0, 90);
    const int line = doc.AddLine({-20, -20}, {20, -20});
    SketchConstraint radius{"c1", "Radius", {{circle, SketchAt::Whole}}, true, 10, false};
    SketchConstraint arcRadius{"c2", "Radius", {{arc, SketchAt::Whole}}, true, 5, false};
    SketchConstraint length{"c3", "Distance", {{line, SketchAt::Whole}}, true, 40, false};
    doc.AddConstraint(radius);
    doc.AddConstraint(arcRadius);
    doc.AddConstraint(length);
    SketchSolution solution;
    solution.answered = true;
    // Solutions name constraints by their id, so this must match the id of the length above; it is
    // what turns that figure red.
    solution.conflicting = {"c3"};
    view.SetSketchSolution(solution);
    QImage image(400, 300, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    view.PaintLabels(painter);
    painter.end();
    const QList<ViewportWidget::SketchMark>& marks = view.SketchMarks();
    QCOMPARE(marks.size(), 2);  // the radius on the arc writes nothing
    // This is the constraint's position in the document's list, whereas the entity below is the id
    // AddCircle returned.
    QCOMPARE(marks[0].constraint, 0);
    QCOMPARE(marks[0].kind, QString("Radius"));
    QCOMPARE(marks[0].entity, circle);
    QPointF at;
    QString why;
    // 7.0710678 is 10 times the cosine of 45 degrees: the rim point up and to the right of the
    // centre.
    QVERIFY(view.SketchPixelFor({7.0710678, 7.0710678}, at, why));
    // The box starts 8 pixels right of the rim point and ends 8 above it; pixel y grows downwards,
    // hence the minus. The tolerance allows for rounding to half a pixel.
    QVERIFY(std::fabs(marks[0].rect.left() - (at.x() + 8)) < 0.51);
    QVERIFY(std::fabs(marks[0].rect.bottom() - (at.y() - 8)) < 0.51);
    // The horizontal line's figure sits 10 pixels off its middle, red for trouble: below
    // it, as 10 pixels above it the circle's rim, 13 pixels up, would cross the figure.
    QVERIFY(view.SketchPixelFor({0, -20}, at, why));
    QVERIFY(std::fabs(marks[1].rect.center().x() - at.x()) < 0.51);
    QVERIFY(std::fabs(marks[1].rect.center().y() - (at.y() + 10)) < 0.51);
    bool red = false;
    const QRect box = marks[1].rect.toRect();
    // Smoothed text blends its edges with the background, so one pixel of the exact colour is
    // enough.
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x)
        if (image.pixelColor(x, y) == QColor(239, 53, 53)) red = true;
    QVERIFY(red);
    view.SetSketchShow("Show Dimensions", false);
    // Left unfilled because its pixels are never read; this pass only shows that painting with
    // dimensions hidden empties the list of marks.
    QImage again(400, 300, QImage::Format_ARGB32);
    QPainter second(&again);
    view.PaintLabels(second);
    second.end();
    QVERIFY(view.SketchMarks().isEmpty());
  }

  // A circle's figure stands wholly off the circle's line, up and to the right of its
  // rim, whatever the circle's size on screen and however wide the figure.
  void ACircleFigureStandsOffItsLine_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("value");
    QTest::newRow("diameter 40") << "Diameter" << 20.0 << 40.0;
    // The hard case: a wide text beside a tiny circle, where a figure centred on its anchor would
    // lie across the line.
    QTest::newRow("a long diameter on a small circle") << "Diameter" << 3.0 << 6.125;
    QTest::newRow("radius 10") << "Radius" << 10.0 << 10.0;
  }
  void ACircleFigureStandsOffItsLine() {
    QFETCH(QString, kind);
    QFETCH(double, radius);
    QFETCH(double, value);
    ViewportWidget view;
    view.resize(400, 300);
    view.StartSketch(SketchPlane::XY);
    SketchDoc& doc = view.SketchNow();
    const int circle = doc.AddCircle({0, 0}, radius, false);
    doc.AddConstraint(SketchConstraint{"c1", kind.toStdString(), {{circle, SketchAt::Whole}}, true, value, false});
    QImage image(400, 300, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    view.PaintLabels(painter);
    painter.end();
    const QList<ViewportWidget::SketchMark> marks = view.SketchMarks();
    QCOMPARE(marks.size(), 1);
    QPointF centre, rim;
    QString why;
    QVERIFY(view.SketchPixelFor({0, 0}, centre, why));
    QVERIFY(view.SketchPixelFor({0.7071067811865476 * radius, 0.7071067811865476 * radius}, rim, why));
    // The circle's radius in pixels, measured through the same projection the figure uses, so the
    // test holds at any zoom.
    const double onScreen = std::hypot(rim.x() - centre.x(), rim.y() - centre.y());
    const QRectF box = marks[0].rect;
    // The point of the figure nearest the centre lies outside the circle.
    const double nx = std::clamp(centre.x(), box.left(), box.right());
    const double ny = std::clamp(centre.y(), box.top(), box.bottom());
    // Clamping the centre into the box gives the box's nearest point. If the box covered the
    // centre, that distance would be 0 and the check would fail.
    QVERIFY2(std::hypot(nx - centre.x(), ny - centre.y()) > onScreen + 1,
             qPrintable(QString("figure %1,%2 %3x%4; circle of %5 px").arg(box.left()).arg(box.top())
                            .arg(box.width()).arg(box.height()).arg(onScreen)));
    QVERIFY(std::fabs(box.left() - (rim.x() + 8)) < 0.51);
    QVERIFY(std::fabs(box.bottom() - (rim.y() - 8)) < 0.51);
  }

  // A small circle inside a rectangle has no room by its rim: its figure stands further
  // off, clear of the rectangle, and a leader takes it back to the circle it measures.
  void ACircleFigurePushedOffLeadsBackToItsRim() {
    ViewportWidget view;
    view.resize(400, 300);
    view.StartSketch(SketchPlane::XY);
    QPointF origin, oneMm;
    QString why;
    QVERIFY(view.SketchPixelFor({0, 0}, origin, why));
    QVERIFY(view.SketchPixelFor({1, 0}, oneMm, why));
    // Pixels per millimetre, taken from two projected points, let the shapes below be sized in
    // pixels whatever the camera's distance.
    const double perMm = std::hypot(oneMm.x() - origin.x(), oneMm.y() - origin.y());
    QVERIFY(perMm > 0);
    // As the walk drew it: a 100 by 50 pixel rectangle round a circle 25 pixels across.
    const double hw = 50 / perMm, hh = 25 / perMm, r = 12.5 / perMm;
    SketchDoc& doc = view.SketchNow();
    doc.AddLine({-hw, -hh}, {hw, -hh});
    doc.AddLine({hw, -hh}, {hw, hh});
    doc.AddLine({hw, hh}, {-hw, hh});
    doc.AddLine({-hw, hh}, {-hw, -hh});
    // By its rim the figure would begin 12.5 * 0.707 + 8 = 16.8 pixels above the centre, while the
    // rectangle's top side lies at 25, so text taller than about 8 pixels would cross it.
    const int circle = doc.AddCircle({0, 0}, r, false);
    doc.AddConstraint(SketchConstraint{"c1", "Diameter", {{circle, SketchAt::Whole}}, true, 2 * r, false});
    QImage image(400, 300, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    view.PaintLabels(painter);
    painter.end();
    const QList<ViewportWidget::SketchMark> marks = view.SketchMarks();
    QCOMPARE(marks.size(), 1);
    const QRectF box = marks[0].rect;
    QPointF centre;
    QVERIFY(view.SketchPixelFor({0, 0}, centre, why));
    const QPointF end(std::clamp(centre.x(), box.left(), box.right()), std::clamp(centre.y(), box.top(), box.bottom()));
    const QPointF out = end - centre;
    // A figure left by the rim has its near corner 16.8 pixels off on both axes, about 23.8 from
    // the centre. The limit of 24.5 below therefore tells a pushed figure from one that stayed.
    const double reach = std::hypot(out.x(), out.y());
    // Off the rectangle: further from the circle than a figure by its rim stands.
    QVERIFY2(reach > 12.5 + 12, qPrintable(QString("figure %1 px from the centre").arg(reach)));
    // Dividing by the reach gives a unit direction, so this is the rim point facing the figure,
    // where the leader should begin.
    const QPointF rim = centre + out / reach * 12.5;
    // Looks at a 3 by 3 patch, since a thin line may land a pixel beside the rounded point. The
    // picture was filled with black, so a grey above 60 means something was painted there.
    const auto lit = [&image](QPointF at) {
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (qGray(image.pixel(int(std::lround(at.x())) + dx, int(std::lround(at.y())) + dy)) > 60) return true;
      return false;
    };
    // Sampled inside the leader's length, away from both ends, so that neither the rim nor the
    // figure itself can stand in for it.
    for (const double t : {0.2, 0.8})
      QVERIFY2(lit(rim + (end - rim) * t), qPrintable(QString("no leader at %1 of the way to the figure").arg(t)));
  }

  void entityColours() {
    ViewportWidget view;
    view.resize(400, 300);
    view.StartSketch(SketchPlane::XY);
    SketchDoc& doc = view.SketchNow();
    const int plain = doc.AddLine({0, 0}, {10, 0});
    const int picked = doc.AddLine({0, 5}, {10, 5});
    const int troubled = doc.AddLine({0, 10}, {10, 10});
    doc.AddConstraint({"bad", "Horizontal", {{troubled, SketchAt::Whole}}, false, 0, false});
    // The third line is both selected and in trouble, which lets the colours below show which of
    // the two wins.
    view.SetSketchPicks({picked, troubled});
    SketchSolution solution;
    solution.answered = true;
    solution.fullyConstrained = true;
    solution.redundant = {"bad"};
    view.SetSketchSolution(solution);
    std::vector<GridVertex> grid, lines, crosses;
    view.SketchLines(grid, lines, crosses);
    // Two vertices for each of three lines, in the order they were added, so line n starts at
    // index 2n.
    QCOMPARE(lines.size(), size_t(6));
    // Comparing as 8-bit colours removes the small differences of float channels.
    auto colour = [](const GridVertex& v) { return QColor::fromRgbF(v.r, v.g, v.b); };
    QCOMPARE(colour(lines[0]).rgb(), QColor(192, 192, 192).rgb());  // fully solved, current
    // Selected in the blue that says selected everywhere in the window, and only then.
    QCOMPARE(colour(lines[2]).rgb(), QColor(0x00, 0x70, 0xe0).rgb());
    QCOMPARE(colour(lines[4]).rgb(), QColor(239, 53, 53).rgb());    // trouble wins over selected
    // Three lines with two end points each, and four vertices for a cross of two strokes: 24.
    QCOMPARE(crosses.size(), size_t(3 * 2 * 4));
    // The edit makes the solution out of date, so the plain line loses its solved grey and turns
    // white although fullyConstrained is still set in it.
    view.SketchTouched();
    lines.clear();
    crosses.clear();
    grid.clear();
    view.SketchLines(grid, lines, crosses);
    QCOMPARE(colour(lines[0]).rgb(), QColor(255, 255, 255).rgb());
    view.SetSketchShow("Show Points", false);
    // Emptied first, so that crosses left from the previous call cannot be mistaken for new ones.
    crosses.clear();
    view.SketchLines(grid, lines, crosses);
    QVERIFY(crosses.empty());
    Q_UNUSED(plain);
  }
};

// The class has Q_OBJECT inside a .cpp file, so the moc output is included below, after the class
// it describes; without it the meta-object would be missing at link time.
KESK_TEST(ViewportSketchTest)

#include "ViewportSketchTest.moc"
