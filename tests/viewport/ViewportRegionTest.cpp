#include "KeskTest.h"
#include "ViewportFixtures.h"

#include "viewport/ViewportWidget.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace ViewportFixtures;

namespace {

// A flat plate 0..30 by 0..10 at z 0 made of three squares, each its own face of two
// triangles, so that each long side is drawn as three mesh segments.
std::vector<Vec3> RegionPlateTriangles() {
  std::vector<Vec3> corners;
  for (int k = 0; k < 3; ++k) {
    const float x0 = 10.0f * float(k), x1 = x0 + 10;
    corners.insert(corners.end(),
                   {{x0, 0, 0}, {x1, 0, 0}, {x1, 10, 0}, {x0, 0, 0}, {x1, 10, 0}, {x0, 10, 0}});
  }
  return corners;
}

// The plate's four kernel edges: 1 along y 0, 2 along y 10 (curves through their
// points, so that each holds three mesh segments), 3 along x 0, 4 along x 30.
QList<PartSubshape> RegionPlateEdges() {
  const QStringList tokens{"edge:BSplineCurve:30:15,0,0:-:-:1", "edge:BSplineCurve:30:15,10,0:-:-:2",
                           "edge:Line:10:0,5,0:0,1,0:-:3", "edge:Line:10:30,5,0:0,1,0:-:4"};
  QList<PartSubshape> list;
  for (const QString& token : tokens) {
    PartSubshape s;
    if (!SubshapeOfToken(token, s)) qFatal("bad token %s", qPrintable(token));
    list.append(s);
  }
  list[0].curvePointsMm = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}};
  list[1].curvePointsMm = {{0, 10, 0}, {10, 10, 0}, {20, 10, 0}, {30, 10, 0}};
  return list;
}

QPoint RegionPixelAt(const ViewportWidget& view, const Vec3& world) {
  float x = 0, y = 0;
  if (!Pick::ToScreenPx(world, view.ViewProjectionNow(), float(view.width()), float(view.height()), x, y))
    return {-1000, -1000};
  return QPointF(x, y).toPoint();
}

// A lasso through the world points, seen in the view, finished at the first of them.
void DragRegionLasso(ViewportWidget& view, const std::vector<Vec3>& around) {
  view.SetRegionShape(RegionShape::Lasso);
  view.StartRegionDrag(RegionPixelAt(view, around.front()));
  for (size_t i = 1; i < around.size(); ++i) view.ExtendRegionDrag(RegionPixelAt(view, around[i]));
  view.FinishRegion(RegionPixelAt(view, around.front()));
}

ViewportPart RegionBoxPart(const QString& name, const Vec3& at) {
  ViewportPart part;
  part.name = name;
  part.mesh = BoxMesh({0, 0, 0}, {10, 10, 10});
  part.fromMesh = true;
  part.hasBox = true;
  part.boxMin = part.mesh.boxMin;
  part.boxMax = part.mesh.boxMax;
  part.atMm = at;
  return part;
}

}  // namespace

// Region selection in the view: what a finished region takes and says, the selection
// beside the selected part, groups and layer states.
class ViewportRegionTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  QString plate;

  // The plate previewed as the part in hand with its kernel edges, seen from above;
  // with a second part beside it when asked.
  void ShowPlate(ViewportWidget& view, bool second) {
    view.resize(400, 300);
    QList<PartFaceRun> runs{{1, 0, 2}, {2, 2, 2}, {3, 4, 2}};
    QString reason;
    QVERIFY2(view.ShowPreview(plate, "plate", runs, reason), qPrintable(reason));
    view.SetPartEdges(RegionPlateEdges());
    if (second) {
      std::vector<ViewportPart> list{view.Parts().front(), RegionBoxPart("beside", {0, 40, 0})};
      view.TakeParts(std::move(list));
    }
    view.PutEyeOn({0, 0, 1});
    view.FrameAll();
  }

 private slots:
  void initTestCase() {
    plate = dir.filePath("plate.stl");
    QVERIFY(WriteStl(plate, RegionPlateTriangles()));
  }

  // The lasso holds the first two squares of the plate and its x 0 side, crosses its
  // long sides and stays clear of the part beside it.
  void whatARegionTakes_data() {
    QTest::addColumn<bool>("second");
    QTest::addColumn<bool>("hideSecond");
    QTest::addColumn<int>("takes");
    QTest::addColumn<bool>("crossing");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QList<int>>("taken");
    const QList<int> none;
    QTest::newRow("faces, one part, window") << false << false << 0 << false << "faces" << QList<int>{1, 2};
    QTest::newRow("faces, one part, crossing")
        << false << false << 0 << true << "faces" << QList<int>{1, 2, 3};
    QTest::newRow("faces, two parts: a part region") << true << false << 0 << false << "parts" << none;
    QTest::newRow("faces, two parts crossing: the plate")
        << true << false << 0 << true << "parts" << QList<int>{0};
    QTest::newRow("faces, the other hidden") << true << true << 0 << false << "faces" << QList<int>{1, 2};
    // Each long side is three segments, only two of them inside: the window rule leaves it.
    QTest::newRow("edges, window") << false << false << 2 << false << "edges" << QList<int>{3};
    QTest::newRow("edges, crossing") << false << false << 2 << true << "edges" << QList<int>{1, 2, 3};
    QTest::newRow("edges, two parts give nothing") << true << false << 2 << true << "edges" << none;
    QTest::newRow("parts, crossing") << false << false << 1 << true << "parts" << QList<int>{0};
  }

  void whatARegionTakes() {
    QFETCH(bool, second);
    QFETCH(bool, hideSecond);
    QFETCH(int, takes);
    QFETCH(bool, crossing);
    QFETCH(QString, said);
    QFETCH(QList<int>, taken);
    ViewportWidget view;
    ShowPlate(view, second);
    if (hideSecond) view.SetPartHidden(1, true);
    view.regionTakes = takes;
    view.SetRegionCrossing(crossing);
    QSignalSpy faces(&view, &ViewportWidget::RegionPicked);
    QSignalSpy parts(&view, &ViewportWidget::PartsRegionPicked);
    QSignalSpy edges(&view, &ViewportWidget::EdgesRegionPicked);
    DragRegionLasso(view, {{-3, -3, 0}, {21, -3, 0}, {21, 13, 0}, {-3, 13, 0}});
    QCOMPARE(faces.count() + parts.count() + edges.count(), 1);
    if (said == "faces") {
      QCOMPARE(faces.count(), 1);
      QCOMPARE(faces.last().at(1).value<QList<int>>(), taken);
      QCOMPARE(view.RegionFaces(), taken);
    } else if (said == "parts") {
      QCOMPARE(parts.count(), 1);
      QCOMPARE(parts.last().at(0).value<QList<int>>(), taken);
    } else {
      QCOMPARE(edges.count(), 1);
      QCOMPARE(edges.last().at(0).value<QList<int>>(), taken);
    }
  }

  void aPartRegionSelectsAndAnEmptyOneKeepsTheSelection() {
    ViewportWidget view;
    view.resize(400, 300);
    std::vector<ViewportPart> list{RegionBoxPart("a", {0, 0, 0}), RegionBoxPart("b", {20, 0, 0}),
                                   RegionBoxPart("c", {40, 0, 0}), RegionBoxPart("d", {60, 0, 0})};
    view.TakeParts(std::move(list));
    view.PutEyeOn({0, 0, 1});
    view.FrameAll();
    view.regionTakes = 1;
    view.SetPartLayerState(1, false, true, false, {});
    QSignalSpy picked(&view, &ViewportWidget::PartsRegionPicked);
    QSignalSpy selected(&view, &ViewportWidget::PartSelected);
    // Around a, b and c: the locked b is never taken.
    DragRegionLasso(view, {{-2, -2, 0}, {52, -2, 0}, {52, 12, 0}, {-2, 12, 0}});
    QCOMPARE(picked.last().at(0).value<QList<int>>(), (QList<int>{0, 2}));
    QCOMPARE(view.SelectedParts(), (QList<int>{0, 2}));
    QCOMPARE(selected.count(), 1);
    view.SetPartLayerState(2, true, false, false, {});
    QCOMPARE(view.SelectedParts(), QList<int>{0});
    // Where nothing stands: the signal still comes, and the selection stays.
    view.SelectGroup("pair", {0, 3});
    DragRegionLasso(view, {{100, 100, 0}, {120, 100, 0}, {120, 120, 0}});
    QCOMPARE(picked.count(), 2);
    QCOMPARE(picked.last().at(0).value<QList<int>>(), QList<int>{});
    QCOMPARE(view.SelectedParts(), (QList<int>{0, 3}));
  }

  void anUndrawnRegionEndsQuietly_data() {
    QTest::addColumn<int>("shape");
    QTest::addColumn<QList<QPoint>>("points");
    QTest::newRow("rectangle of one pixel") << 0 << QList<QPoint>{{10, 10}, {11, 11}};
    QTest::newRow("circle of one pixel") << 1 << QList<QPoint>{{10, 10}, {11, 10}};
    QTest::newRow("lasso of two points") << 2 << QList<QPoint>{{10, 10}, {80, 80}};
  }

  void anUndrawnRegionEndsQuietly() {
    QFETCH(int, shape);
    QFETCH(QList<QPoint>, points);
    ViewportWidget view;
    view.resize(400, 300);
    view.TakeParts({RegionBoxPart("a", {0, 0, 0})});
    view.regionTakes = 1;
    view.SetRegionCrossing(true);
    view.SetRegionShape(RegionShape(shape));
    QSignalSpy picked(&view, &ViewportWidget::PartsRegionPicked);
    view.StartRegionDrag(points.front());
    view.FinishRegion(points.back());
    QCOMPARE(picked.count(), 0);
    QVERIFY(view.RegionPoints().empty());
    QVERIFY(view.RegionRect().isNull());
  }

  void boundsAreWidenedToWholePixels() {
    ViewportWidget view;
    view.resize(400, 300);
    view.regionTakes = 1;
    view.SetRegionShape(RegionShape::Circle);
    QSignalSpy picked(&view, &ViewportWidget::PartsRegionPicked);
    // A circle about (20, 20) of radius 5 reaches 15..25 each way.
    view.StartRegionDrag({20, 20});
    view.FinishRegion({23, 24});
    QCOMPARE(picked.last().at(1).toRect(), QRect(QPoint(15, 15), QPoint(25, 25)));
    // A paint stroke is widened by its 16 px brush on each side.
    view.SetRegionShape(RegionShape::Paint);
    view.StartRegionDrag({40, 50});
    view.FinishRegion({44, 50});
    QCOMPARE(picked.last().at(1).toRect(), QRect(QPoint(24, 34), QPoint(60, 66)));
    QCOMPARE(view.RegionRect(), QRect(QPoint(24, 34), QPoint(60, 66)));
  }

  void groupsAndTheSelectionBeside() {
    ViewportWidget view;
    std::vector<ViewportPart> list;
    for (int i = 0; i < 4; ++i)
      list.push_back(RegionBoxPart(QString("p%1").arg(i), {20.0f * float(i), 0, 0}));
    view.TakeParts(std::move(list));
    QSignalSpy selected(&view, &ViewportWidget::PartSelected);
    view.SelectGroup("front", {3, 3, -1, 1});
    QCOMPARE(view.SelectedPart(), 3);
    QCOMPARE(view.AlsoSelected(), QList<int>{1});
    QCOMPARE(view.SelectedGroup(), QString("front"));
    QCOMPARE(selected.last(), (QList<QVariant>{3, QString("front")}));
    QVERIFY(view.IsSelectedIndex(1) && view.IsSelectedIndex(3) && !view.IsSelectedIndex(0));
    // The selected part, repeats and indices out of range never stand beside it.
    view.SetAlsoSelected({0, 3, 0, 7, -2, 2});
    QCOMPARE(view.AlsoSelected(), (QList<int>{0, 2}));
    QCOMPARE(view.SelectedParts(), (QList<int>{3, 0, 2}));
    // A layer change that leaves a part shown and unlocked keeps it beside; hiding drops it.
    view.SetPartLayerState(0, false, false, true, {1, 0, 0});
    QCOMPARE(view.AlsoSelected(), (QList<int>{0, 2}));
    view.SetPartLayerState(0, true, false, true, {1, 0, 0});
    QCOMPARE(view.AlsoSelected(), QList<int>{2});
    view.SetPartLayerState(0, false, false, true, {1, 0, 0});
    bool tinted = false;
    QCOMPARE(view.PartTint(0, tinted), (Vec3{1, 0, 0}));
    QVERIFY(tinted);
    QCOMPARE(view.PartTint(9, tinted), Vec3{});
    QVERIFY(!tinted);
    // Locking the selected part lets it go; a single selection forgets the group.
    view.SetPartLayerState(3, false, true, false, {});
    QCOMPARE(view.SelectedPart(), -1);
    QVERIFY(view.PartLocked(3) && !view.PartLocked(9) && !view.PartLayerHidden(3));
    view.SelectGroup("none", {-1, 4});
    QCOMPARE(view.SelectedPart(), -1);
    QCOMPARE(view.PartNames(), (QStringList{"p0", "p1", "p2", "p3"}));
  }

  void thePartInHandIsNotABodyWhileAFaceIsPicked() {
    ViewportWidget view;
    ShowPlate(view, false);
    view.SelectPart(0);
    QVERIFY(view.BodyDrawnSelected(0));
    view.SelectFaces({2});
    view.SelectPart(0);
    QVERIFY(view.IsSelectedIndex(0));
    QVERIFY(!view.BodyDrawnSelected(0));
  }

  void boundsOfAPart() {
    ViewportWidget view;
    ViewportPart boxed = RegionBoxPart("measured", {5, 0, 0});
    boxed.fromMesh = false;
    boxed.mesh = Mesh();
    ViewportPart bare = RegionBoxPart("bare", {0, 0, 0});
    bare.fromMesh = false;
    bare.hasBox = false;
    view.TakeParts({RegionBoxPart("read", {0, 0, 2}), boxed, bare});
    Vec3 min{-7, -7, -7}, max{-7, -7, -7};
    QVERIFY(view.PartBounds(0, min, max));
    QCOMPARE(min, (Vec3{0, 0, 2}));
    QCOMPARE(max, (Vec3{10, 10, 12}));
    QVERIFY(view.PartBounds(1, min, max));
    QCOMPARE(min, (Vec3{5, 0, 0}));
    min = {-7, -7, -7};
    QVERIFY(!view.PartBounds(2, min, max));
    QVERIFY(!view.PartBounds(3, min, max));
    QCOMPARE(min, (Vec3{-7, -7, -7}));
  }

  void theOutlineIsPainted_data() {
    QTest::addColumn<int>("shape");
    QTest::addColumn<bool>("crossing");
    QTest::newRow("lasso") << 2 << false;
    QTest::newRow("circle crossing") << 1 << true;
    QTest::newRow("paint") << 3 << false;
  }

  void theOutlineIsPainted() {
    QFETCH(int, shape);
    QFETCH(bool, crossing);
    ViewportWidget view;
    view.resize(200, 200);
    view.SetRegionShape(RegionShape(shape));
    view.SetRegionCrossing(crossing);
    view.StartRegionDrag({100, 100});
    view.ExtendRegionDrag({160, 100});
    view.ExtendRegionDrag({160, 160});
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::black);
    {
      QPainter painter(&image);
      view.DrawRegionOutline(painter);
    }
    // Inside: the fill over black; far outside: untouched.
    const QColor inside = image.pixelColor(shape == 3 ? 130 : 150, shape == 3 ? 108 : 110);
    QCOMPARE(inside.red(), 0);
    QVERIFY2(std::abs(inside.green() - 112 * 64 / 255) <= 2 && std::abs(inside.blue() - 224 * 64 / 255) <= 2,
             qPrintable(inside.name()));
    QCOMPARE(image.pixelColor(20, 20), QColor(Qt::black));
  }

  // A finished region stays drawn as the outline of the shape it was dragged, not filled
  // and not as the rectangle around it: inside it nothing is painted over the part, its
  // side is drawn, and a triangle's corner beyond its long side is left as it was.
  void aFinishedRegionIsDrawnAsItsOutline_data() {
    QTest::addColumn<int>("shape");
    QTest::addColumn<bool>("crossing");
    QTest::addColumn<bool>("cornerDrawn");
    QTest::newRow("lasso") << 2 << false << false;
    QTest::newRow("lasso crossing") << 2 << true << false;
    QTest::newRow("rectangle") << 0 << false << true;
    QTest::newRow("rectangle crossing") << 0 << true << true;
  }
  void aFinishedRegionIsDrawnAsItsOutline() {
    QFETCH(int, shape);
    QFETCH(bool, crossing);
    QFETCH(bool, cornerDrawn);
    ViewportWidget view;
    view.resize(200, 200);
    view.SetRegionArmed(true);
    view.SetRegionShape(RegionShape(shape));
    view.SetRegionCrossing(crossing);
    // Parts are what a region takes here; with none shown, it takes nothing and ends.
    view.regionTakes = 1;
    // The lasso runs round a triangle back to its start; the rectangle's corners are the
    // press and the release.
    view.StartRegionDrag({20, 20});
    view.ExtendRegionDrag({180, 20});
    view.ExtendRegionDrag({20, 180});
    if (shape == 0) view.ExtendRegionDrag({180, 180});
    const auto paint = [&view] {
      QImage image(200, 200, QImage::Format_ARGB32);
      image.fill(Qt::black);
      QPainter painter(&image);
      view.DrawRegion(painter);
      return image;
    };
    const auto drawn = [](const QImage& image, int x, int y) { return image.pixelColor(x, y) != QColor(Qt::black); };
    QVERIFY(drawn(paint(), 50, 50));  // filled while it is dragged
    view.FinishRegion(shape == 0 ? QPoint(180, 180) : QPoint(20, 20));
    QCOMPARE(view.RegionRect(), QRect(QPoint(20, 20), QPoint(180, 180)));
    const QImage image = paint();
    QVERIFY(!drawn(image, 50, 50));
    QVERIFY(!drawn(image, 100, 60));
    // The top side, solid or dashed: some pixel along it is drawn.
    bool side = false;
    for (int x = 40; x < 160 && !side; ++x) side = drawn(image, x, 20);
    QVERIFY(side);
    bool corner = false;
    for (int x = 150; x < 182 && !corner; ++x) corner = drawn(image, x, 179) || drawn(image, x, 180);
    QCOMPARE(corner, cornerDrawn);
  }

  // A finished paint stroke is drawn as the edge of where the brush reached: its middle
  // is left as it was and its rim is drawn.
  void aFinishedPaintStrokeIsDrawnAsItsEdge() {
    ViewportWidget view;
    view.resize(200, 200);
    view.SetRegionArmed(true);
    view.SetRegionShape(RegionShape::Paint);
    view.regionTakes = 1;
    view.StartRegionDrag({40, 100});
    view.ExtendRegionDrag({160, 100});
    view.FinishRegion({160, 100});
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::black);
    {
      QPainter painter(&image);
      view.DrawRegion(painter);
    }
    QCOMPARE(image.pixelColor(100, 100), QColor(Qt::black));
    QCOMPARE(image.pixelColor(100, 95), QColor(Qt::black));
    bool rim = false;
    for (int y = 80; y <= 88 && !rim; ++y) rim = image.pixelColor(100, y) != QColor(Qt::black);
    QVERIFY(rim);
    QCOMPARE(image.pixelColor(100, 40), QColor(Qt::black));
  }
};

KESK_TEST(ViewportRegionTest)

#include "ViewportRegionTest.moc"
