#include "KeskTest.h"
#include "ViewportFixtures.h"

#include "common/Sidecar.h"
#include "viewport/ViewportWidget.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace ViewportFixtures;

namespace {

// The box's six faces in the fixture's triangle order, two triangles each.
QList<PartFaceRun> PickingSixFaces() {
  QList<PartFaceRun> runs;
  for (int f = 0; f < 6; ++f) runs.append({f + 1, 2 * f, 2});
  return runs;
}

PartSubshape PickingToken(const QString& token) {
  PartSubshape s;
  if (!SubshapeOfToken(token, s)) qFatal("bad token %s", qPrintable(token));
  return s;
}

// The kernel's twelve edges and eight vertices of the box 0..10.
QList<PartSubshape> BoxSubshapes() {
  QList<PartSubshape> list;
  int index = 0;
  for (int axis = 0; axis < 3; ++axis)
    for (int k = 0; k < 4; ++k) {
      const double a = (k & 1) ? 10 : 0, b = (k & 2) ? 10 : 0;
      double c[3];
      c[axis] = 5;
      c[(axis + 1) % 3] = a;
      c[(axis + 2) % 3] = b;
      const QString dir = axis == 0 ? "1,0,0" : axis == 1 ? "0,1,0" : "0,0,1";
      list.append(PickingToken(
          QString("edge:Line:10:%1,%2,%3:%4:-:%5").arg(c[0]).arg(c[1]).arg(c[2]).arg(dir).arg(++index)));
    }
  for (int i = 0; i < 8; ++i)
    list.append(PickingToken(QString("vertex:Point:0:%1,%2,%3:-:-:%4")
                          .arg((i & 1) ? 10 : 0)
                          .arg((i & 2) ? 10 : 0)
                          .arg((i & 4) ? 10 : 0)
                          .arg(i + 1)));
  return list;
}

// The kernel's twelve edges of the box min..max, numbered as BoxSubshapes numbers the cube's.
QList<PartSubshape> PickingBoxEdges(const Vec3& min, const Vec3& max) {
  QList<PartSubshape> list;
  const double lo[3] = {min.x, min.y, min.z}, hi[3] = {max.x, max.y, max.z};
  int index = 0;
  for (int axis = 0; axis < 3; ++axis)
    for (int k = 0; k < 4; ++k) {
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      double c[3];
      c[axis] = (lo[axis] + hi[axis]) / 2;
      c[u] = (k & 1) ? hi[u] : lo[u];
      c[v] = (k & 2) ? hi[v] : lo[v];
      const QString dir = axis == 0 ? "1,0,0" : axis == 1 ? "0,1,0" : "0,0,1";
      list.append(PickingToken(QString("edge:Line:%1:%2,%3,%4:%5:-:%6")
                                   .arg(hi[axis] - lo[axis])
                                   .arg(c[0])
                                   .arg(c[1])
                                   .arg(c[2])
                                   .arg(dir)
                                   .arg(++index)));
    }
  return list;
}

ViewportPart MeshPart(const QString& name, const Vec3& at) {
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

QPointF PixelOf(const ViewportWidget& view, const Vec3& world) {
  float x = 0, y = 0;
  if (!Pick::ToScreenPx(world, view.ViewProjectionNow(), float(view.width()), float(view.height()), x, y))
    return {-1000, -1000};
  return {x, y};
}

}  // namespace

// Picks under a pixel, the selection and what is lit, and the part session's previews.
class ViewportPickingTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  QString cube;

  // A view of 400 x 300 showing the previewed box 0..10 from above.
  void ShowCube(ViewportWidget& view, const Vec3& eye = {0, 0, 1}) {
    view.resize(400, 300);
    QString reason;
    QVERIFY2(view.ShowPreview(cube, "cube", PickingSixFaces(), reason), qPrintable(reason));
    view.PutEyeOn(eye);
  }

 private slots:
  void initTestCase() {
    cube = dir.filePath("cube.stl");
    QVERIFY(WriteStl(cube, BoxTriangles({0, 0, 0}, {10, 10, 10})));
  }

  void picksOnTheOpenPart() {
    ViewportWidget view;
    ShowCube(view);
    const QPointF top = PixelOf(view, {5, 5, 10});
    QCOMPARE(view.FaceUnderPixel(float(top.x()), float(top.y())), 2);
    const int triangle = view.TriangleUnderPixel(float(top.x()), float(top.y()));
    QVERIFY(triangle == 2 || triangle == 3);
    Vec3 point;
    QVERIFY(view.SurfacePointUnderPixel(float(top.x()), float(top.y()), point));
    QVERIFY(std::fabs(point.z - 10) < 1e-3f);
    QCOMPARE(view.PartUnderPixel(float(top.x()), float(top.y())), 0);
    // Beside the part: the ground, and no face or part.
    const QPointF beside = PixelOf(view, {-8, 5, 0});
    QCOMPARE(view.FaceUnderPixel(float(beside.x()), float(beside.y())), -1);
    QCOMPARE(view.PartUnderPixel(float(beside.x()), float(beside.y())), -1);
    Vec3 ground;
    QVERIFY(view.GroundPointUnderPixel(float(beside.x()), float(beside.y()), ground));
    QVERIFY(std::fabs(ground.x + 8) < 1e-2f && std::fabs(ground.y - 5) < 1e-2f && ground.z == 0);
    const QJsonObject request = view.PointerRequestAt(beside);
    QCOMPARE(request.keys(), QStringList{"ground"});
    QCOMPARE(request.value("ground").toArray().at(2).toDouble(), 0.0);
  }

  void aLevelViewHasNoGroundAndTheRequestIsThePixel() {
    ViewportWidget view;
    ShowCube(view, {0, -1, 0});
    Vec3 ground;
    QVERIFY(!view.GroundPointUnderPixel(200, 150, ground));
    QCOMPARE(view.PointerRequestAt(QPointF(12, 34)), (QJsonObject{{"at", QJsonArray{12.0, 34.0}}}));
  }

  void facesAndEdgesNeedExactlyOnePart() {
    ViewportWidget view;
    view.resize(400, 300);
    std::vector<ViewportPart> list;
    list.push_back(MeshPart("a", {0, 0, 0}));
    list.push_back(MeshPart("b", {0, 0, 0}));  // the same place: the earlier one wins
    list.push_back(MeshPart("c", {30, 0, 0}));
    list[2].layerLocked = true;
    list.push_back(MeshPart("d", {60, 0, 0}));
    list[3].layerHidden = true;
    view.TakeParts(std::move(list));
    view.PutEyeOn({0, 0, 1});
    const QPointF a = PixelOf(view, {5, 5, 10});
    QCOMPARE(view.PartUnderPixel(float(a.x()), float(a.y())), 0);
    QCOMPARE(view.TriangleUnderPixel(float(a.x()), float(a.y())), -1);
    bool onEdge = true;
    QString kind = "x";
    QCOMPARE(view.EdgeUnderPixel(float(a.x()), float(a.y()), onEdge, kind), -1);
    QVERIFY(!onEdge);
    QCOMPARE(kind, QString());
    const QPointF c = PixelOf(view, {35, 5, 10});
    QCOMPARE(view.PartUnderPixel(float(c.x()), float(c.y())), -1);
    const QPointF d = PixelOf(view, {65, 5, 10});
    QCOMPARE(view.PartUnderPixel(float(d.x()), float(d.y())), -1);
  }

  void aTurnedPartSharingAMeshIsHitWhereItIsDrawn() {
    ViewportWidget view;
    view.resize(400, 300);
    std::vector<ViewportPart> list;
    list.push_back(MeshPart("holder", {-100, 0, 0}));
    ViewportPart turned;
    turned.name = "turned";
    turned.fromMesh = true;
    turned.hasBox = true;
    turned.holder = 0;
    turned.turn = Placing::AboutAxis({0, 0, 1}, 90);  // the box 0..10 turned to x -10..0
    turned.turned = true;
    turned.atMm = {50, 0, 0};
    Placing::TurnedBox({0, 0, 0}, {10, 10, 10}, turned.turn, turned.boxMin, turned.boxMax);
    list.push_back(turned);
    view.TakeParts(std::move(list));
    view.PutEyeOn({0, 0, 1});
    const QPointF drawn = PixelOf(view, {45, 5, 10});
    QCOMPARE(view.PartUnderPixel(float(drawn.x()), float(drawn.y())), 1);
    const QPointF unturned = PixelOf(view, {55, 5, 10});
    QCOMPARE(view.PartUnderPixel(float(unturned.x()), float(unturned.y())), -1);
  }

  void edgesAndVerticesOfTheKernel() {
    ViewportWidget view;
    ShowCube(view, {1, -1.3f, 0.8f});
    view.SetPartEdges(BoxSubshapes());
    // Every mesh edge gets its entry; the twelve box edges are matched, the face
    // diagonals lie on no kernel edge.
    QCOMPARE(view.EdgeOfSegment().size(), view.Parts()[0].edges.edges.size());
    QCOMPARE(view.SegmentsMatched(), 12);
    QVERIFY(std::count(view.EdgeOfSegment().begin(), view.EdgeOfSegment().end(), -1) > 0);

    // The front bottom edge along X (y 0, z 0) is edge 1.
    const QPointF mid = PixelOf(view, {5, 0, 0});
    bool onEdge = false;
    QString kind;
    QCOMPARE(view.EdgeUnderPixel(float(mid.x()), float(mid.y() + 2), onEdge, kind), 1);
    QVERIFY(onEdge);
    QCOMPARE(kind, QString("crease"));
    // The back bottom edge (y 10, z 0) is hidden behind the box.
    const QPointF back = PixelOf(view, {5, 10, 0});
    QVERIFY(view.EdgeUnderPixel(float(back.x()), float(back.y()), onEdge, kind) != 3);
    QCOMPARE(view.EdgeUnderPixel(float(mid.x()), float(mid.y() + 30), onEdge, kind), -1);
    // The edges' pixels follow the view: seen from another side the same edge lies elsewhere.
    view.PutEyeOn({1, -1.3f, -0.8f});
    const QPointF below = PixelOf(view, {5, 0, 0});
    QVERIFY((below - mid).manhattanLength() > 20);
    QCOMPARE(view.EdgeUnderPixel(float(below.x()), float(below.y()), onEdge, kind), 1);
    QCOMPARE(view.EdgeUnderPixel(float(mid.x()), float(mid.y() + 2), onEdge, kind) == 1,
             (below - mid - QPointF(0, 2)).manhattanLength() < 8);
    view.PutEyeOn({1, -1.3f, 0.8f});

    // The front corner (10, 0, 10) is vertex 6; the hidden back corner (0, 10, 0) is not seen.
    QPointF pixel;
    QVERIFY(view.VertexPixel(6, pixel));
    QCOMPARE(view.VertexUnderPixel(float(pixel.x() + 3), float(pixel.y() + 3)), 6);
    QVERIFY(!view.VertexPixel(3, pixel));
    QVERIFY(!view.VertexPixel(99, pixel));
    QVERIFY(view.VertexPixel(6, pixel));
    QCOMPARE(view.VertexUnderPixel(float(pixel.x() + 8), float(pixel.y())), -1);
  }

  // A point at a given number of pixels square off the front bottom edge (edge 1): positive
  // steps go up onto the front face, negative ones below the box where no face is drawn.
  void anEdgeWinsOverAFaceOnlyCloseToIt_data() {
    QTest::addColumn<int>("filter");
    QTest::addColumn<double>("offset");
    QTest::addColumn<int>("edge");
    const int any = int(ViewportWidget::PickFilter::Any), edges = int(ViewportWidget::PickFilter::Edge);
    QTest::newRow("on the face, next to the edge") << any << 2.0 << 1;
    QTest::newRow("on the face, a few pixels in") << any << 6.0 << -1;
    QTest::newRow("off the part, a few pixels out") << any << -6.0 << 1;
    QTest::newRow("edges only, a few pixels in") << edges << 6.0 << 1;
  }
  void anEdgeWinsOverAFaceOnlyCloseToIt() {
    QFETCH(int, filter);
    QFETCH(double, offset);
    QFETCH(int, edge);
    ViewportWidget view;
    ShowCube(view, {1, -1.3f, 0.8f});
    view.SetPartEdges(BoxSubshapes());
    view.SetPickFilter(ViewportWidget::PickFilter(filter));
    const QPointF a = PixelOf(view, {0, 0, 0}), b = PixelOf(view, {10, 0, 0});
    QPointF normal(a.y() - b.y(), b.x() - a.x());
    normal /= std::hypot(normal.x(), normal.y());
    const QPointF mid = (a + b) / 2;
    if (QPointF::dotProduct(PixelOf(view, {5, 0, 5}) - mid, normal) < 0) normal = -normal;
    const QPointF at = mid + normal * offset;
    QCOMPARE(view.FaceUnderPixel(float(at.x()), float(at.y())) >= 1, offset > 0);
    bool onEdge = false;
    QString kind;
    QCOMPARE(view.EdgeUnderPixel(float(at.x()), float(at.y()), onEdge, kind), edge);
  }

  // A plate of 160 x 80 x 10 as a part opens: framed at the first camera in a view of the
  // window's size at either screen, or squeezed by a panel below it. A click in the middle of
  // a side face picks that face however thin it is drawn; next to its edge as drawn, the edge.
  void aClickInsideAThinSideFacePicksTheFace_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("face");
    QTest::addColumn<double>("above");
    QTest::addColumn<int>("edge");
    const QList<std::pair<const char*, QSize>> sizes = {
        {"1366", {978, 490}}, {"1920", {1610, 770}}, {"squeezed", {978, 250}}};
    for (const auto& size : sizes) {
      // Faces 3 and 4 are the sides the first camera sees (y = -40 and x = 80); edge 1 is the
      // long side's bottom edge. A negative height is the face's middle.
      QTest::addRow("%s, long side, middle", size.first) << size.second << 3 << -1.0 << -1;
      QTest::addRow("%s, short side, middle", size.first) << size.second << 4 << -1.0 << -1;
      QTest::addRow("%s, long side, a pixel over its edge", size.first) << size.second << 3 << 1.0 << 1;
    }
    QTest::newRow("1920, long side, five pixels over its edge") << QSize(1610, 770) << 3 << 5.0 << -1;
  }
  void aClickInsideAThinSideFacePicksTheFace() {
    QFETCH(QSize, size);
    QFETCH(int, face);
    QFETCH(double, above);
    QFETCH(int, edge);
    QTemporaryDir plateDir;
    const QString plate = plateDir.filePath("plate.stl");
    const Vec3 lo{-80, -40, 0}, hi{80, 40, 10};
    QVERIFY(WriteStl(plate, BoxTriangles(lo, hi)));
    ViewportWidget view;
    view.resize(size);
    QString reason;
    QVERIFY2(view.ShowPreview(plate, "plate", PickingSixFaces(), reason), qPrintable(reason));
    view.SetPartEdges(PickingBoxEdges(lo, hi));
    const QPointF bottom = PixelOf(view, face == 3 ? Vec3{0, -40, 0} : Vec3{80, 0, 0});
    const QPointF top = PixelOf(view, face == 3 ? Vec3{0, -40, 10} : Vec3{80, 0, 10});
    const QPointF at = above < 0 ? (bottom + top) / 2 : bottom - QPointF(0, above);
    QCOMPARE(view.FaceUnderPixel(float(at.x()), float(at.y())), face);
    bool onEdge = false;
    QString kind;
    QCOMPARE(view.EdgeUnderPixel(float(at.x()), float(at.y()), onEdge, kind), edge);
    QCOMPARE(onEdge, edge >= 1);
  }

  void curvedKernelEdgesAreMatchedByTheirPoints() {
    ViewportWidget view;
    ShowCube(view);
    // The top front edge given only by points along it, as the kernel gives a curve.
    PartSubshape curve;
    curve.kind = "edge";
    curve.geometry = "BSplineCurve";
    curve.token = "edge:BSplineCurve:10:5,0,10:-:-:7";
    curve.index = 7;
    for (int k = 0; k <= 20; ++k) curve.curvePointsMm.append(Vec3{float(k) / 2, 0, 10});
    PartSubshape far = curve;
    far.index = 8;
    far.curvePointsMm = {Vec3{50, 50, 50}, Vec3{60, 50, 50}};
    view.SetPartEdges({far, curve});
    QCOMPARE(view.SegmentsMatched(), 1);
  }

  void edgesWithTwoPartsAreKeptButNotMatched() {
    ViewportWidget view;
    std::vector<ViewportPart> list;
    list.push_back(MeshPart("a", {0, 0, 0}));
    list.push_back(MeshPart("b", {30, 0, 0}));
    view.TakeParts(std::move(list));
    view.SetPartEdges(BoxSubshapes());
    QCOMPARE(view.PartEdges().size(), 20);
    QVERIFY(view.EdgeOfSegment().empty());
    QCOMPARE(view.SegmentsMatched(), 0);
  }

  void aFaceTableMustCoverTheMesh_data() {
    QTest::addColumn<QList<PartFaceRun>>("runs");
    QTest::addColumn<QString>("reason");
    QTest::newRow("short by one") << QList<PartFaceRun>{{1, 0, 5}, {2, 5, 5}, {3, 10, 1}}
                                  << "the face table covers 11 triangles and the mesh holds 12";
    QTest::newRow("empty") << QList<PartFaceRun>{}
                           << "the face table covers 0 triangles and the mesh holds 12";
  }

  void aFaceTableMustCoverTheMesh() {
    QFETCH(QList<PartFaceRun>, runs);
    QFETCH(QString, reason);
    ViewportWidget view;
    ShowCube(view);
    QString said;
    QVERIFY(!view.ShowPreview(cube, "other", runs, said));
    QCOMPARE(said, reason);
    QCOMPARE(view.Parts()[0].name, QString("cube"));
    QCOMPARE(view.AllFaces(), (QList<int>{1, 2, 3, 4, 5, 6}));
  }

  void aPreviewThatIsNotARegularFileIsNotRead() {
    ViewportWidget view;
    QString reason;
    QVERIFY(!view.ShowPreview(dir.path(), "folder", PickingSixFaces(), reason));
    QCOMPARE(reason, QString("%1 is not a regular file of at most %2 MB, so it was not read")
                         .arg(dir.path(), QString::number(Sidecar::kMaxBytes / (1024 * 1024))));
    QVERIFY(view.Parts().empty());
  }

  void onlyTheFirstPreviewFramesAndTheSelectionIsSaid() {
    ViewportWidget view;
    view.resize(400, 300);
    QSignalSpy selected(&view, &ViewportWidget::PartSelected);
    QSignalSpy cleared(&view, &ViewportWidget::SelectionCleared);
    QString reason;
    const Vec3 before = view.CameraNow().target;
    QVERIFY(view.ShowPreview(cube, "cube", PickingSixFaces(), reason));
    QVERIFY(!(view.CameraNow().target == before));
    QCOMPARE(view.SelectedPart(), -1);
    QCOMPARE(selected.count() + cleared.count(), 0);
    view.SelectPart(0);
    QCOMPARE(selected.count(), 1);
    view.CameraNow().target = {1, 2, 3};
    QVERIFY(view.ShowPreview(cube, "cube v2", PickingSixFaces(), reason));
    QCOMPARE(view.CameraNow().target, (Vec3{1, 2, 3}));
    // Drawn selected, it stays selected, and the new name is said.
    QCOMPARE(view.SelectedPart(), 0);
    QCOMPARE(selected.count(), 2);
    QCOMPARE(selected.last().at(1).toString(), QString("cube v2"));
    // A lit face means the body is not drawn selected: the selection goes, and is said.
    view.LightFace(2);
    QVERIFY(view.ShowPreview(cube, "cube v3", PickingSixFaces(), reason));
    QCOMPARE(view.SelectedPart(), -1);
    QCOMPARE(cleared.count(), 1);
  }

  void selectingParts() {
    ViewportWidget view;
    std::vector<ViewportPart> list;
    list.push_back(MeshPart("a", {0, 0, 0}));
    list.push_back(MeshPart("b", {30, 0, 0}));
    view.TakeParts(std::move(list));
    QSignalSpy selected(&view, &ViewportWidget::PartSelected);
    QSignalSpy cleared(&view, &ViewportWidget::SelectionCleared);
    view.SelectPart(1);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.last(), (QList<QVariant>{1, QString("b")}));
    view.SelectPart(1);
    QCOMPARE(selected.count(), 1);
    view.SelectPart(2);  // past the end: none
    QCOMPARE(cleared.count(), 1);
    view.SelectPart(-1);
    QCOMPARE(cleared.count(), 1);
    // Replacing the parts drops the selection and says so.
    view.SelectPart(0);
    view.ClearParts();
    QCOMPARE(cleared.count(), 2);
  }

  void lightingFacesAndEdges() {
    ViewportWidget view;
    ShowCube(view);
    view.SetPartEdges(BoxSubshapes());
    QSignalSpy picked(&view, &ViewportWidget::FacePicked);
    view.SelectFaces({3, 0, 3, 7, 5, 99});
    QCOMPARE(view.LitFace(), 5);
    QCOMPARE(view.PickedFacesBeside(), (QList<int>{3}));
    QCOMPARE(picked.last(), (QList<QVariant>{5, -1}));
    QCOMPARE(view.PickedFaces(), (QList<int>{3, 5}));
    view.SelectFaces({});
    QCOMPARE(picked.last(), (QList<QVariant>{-1, -1}));
    QCOMPARE(view.LitFace(), -1);

    view.LightNodeFaces({6, 9, 2, 4});
    QCOMPARE(view.NodeFaces(), (QList<int>{2, 4, 6}));
    view.LightFace(3);
    QCOMPARE(view.NodeFaces(), (QList<int>{2, 4, 6}));
    view.LightFace(42);
    QCOMPARE(view.LitFace(), -1);
    QCOMPARE(view.NodeFaces(), QList<int>{});

    view.LightEdge(4, {4, 9, 9, 12, 40});
    QCOMPARE(view.LitEdge(), 4);
    QCOMPARE(view.LitEdgesAlso(), (QList<int>{9, 9, 12}));
    view.LightEdge(13, {});  // 13 is a vertex, not an edge
    QCOMPARE(view.LitEdge(), -1);

    // The lit face and the picks beside it go together: half a selection left behind
    // would be counted as picked with no face lit.
    view.SelectFaces({1, 2});
    view.ForgetWhatWasLit();
    QCOMPARE(view.LitFace(), -1);
    QCOMPARE(view.PickedFacesBeside(), QList<int>{});
    QVERIFY(view.PartEdges().isEmpty());
  }

  void normalToTheLitFace() {
    ViewportWidget view;
    QString why;
    QVERIFY(!view.NormalToSelection(&why));
    QCOMPARE(why, QString("select a face first"));
    ShowCube(view, {1, -1, 1});
    view.LightFace(4);  // the fixture's +X face
    QVERIFY(view.NormalToSelection(&why));
    const Vec3 look = (view.CameraNow().EyePosition() - view.CameraNow().target).normalized();
    QVERIFY2((look - Vec3{1, 0, 0}).length() < 1e-3f,
             qPrintable(QString("%1 %2 %3").arg(look.x).arg(look.y).arg(look.z)));
  }

  void preselectionFollowsTheFilter() {
    ViewportWidget view;
    ShowCube(view);
    const QPointF top = PixelOf(view, {5, 5, 10});
    view.Preselect(float(top.x()), float(top.y()));
    QCOMPARE(view.PreselectedFace(), 2);
    view.SetPickFilter(ViewportWidget::PickFilter::Edge);
    view.Preselect(float(top.x()), float(top.y()));
    QCOMPARE(view.PreselectedFace(), -1);
    view.SetPickFilter(ViewportWidget::PickFilter::Body);
    view.Preselect(float(top.x()), float(top.y()));
    QCOMPARE(view.PreselectedFace(), -1);
    QCOMPARE(view.PreselectedEdge(), -1);
  }

  void aSlowHoverPickIsNotRepeatedAtOnce() {
    ViewportWidget view;
    ShowCube(view);
    const QPointF top = PixelOf(view, {5, 5, 10});
    QSignalSpy hovered(&view, &ViewportWidget::PartHovered);
    view.PreselectPart(top);
    QCOMPARE(hovered.count(), 1);
    QCOMPARE(hovered.last().at(0).toString(), QString("cube"));
    view.SetLastPartPickMs(10);
    view.PreselectPart(QPointF(1, 1));  // off the part, but the last pick was slow and recent
    QCOMPARE(view.HoveredPart(), 0);
    view.SetLastPartPickMs(0);
    view.PreselectPart(QPointF(1, 1));
    QCOMPARE(view.HoveredPart(), -1);
    QCOMPARE(hovered.last().at(0).toString(), QString());
  }
};

KESK_TEST(ViewportPickingTest)
#include "ViewportPickingTest.moc"
