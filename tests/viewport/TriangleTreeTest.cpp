#include "GeometryMetaTypes.h"
#include "KeskTest.h"

#include "geometry/Pick.h"
#include "viewport/Region.h"
#include "viewport/TriangleTree.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>


namespace {

// A crumpled sheet of n x n cells over 0..100 mm, two triangles a cell, with a second
// copy of its first cells laid exactly on top (equal distances: the lower index wins),
// and a few scattered triangles that cross it.
Mesh Crumpled(int n) {
  Mesh mesh;
  auto height = [](float x, float y) { return 6 * std::sin(x / 9) * std::cos(y / 13); };
  auto put = [&mesh](const Vec3& p) {
    mesh.vertices.push_back({p, {}});
    mesh.boxMin = {std::min(mesh.boxMin.x, p.x), std::min(mesh.boxMin.y, p.y), std::min(mesh.boxMin.z, p.z)};
    mesh.boxMax = {std::max(mesh.boxMax.x, p.x), std::max(mesh.boxMax.y, p.y), std::max(mesh.boxMax.z, p.z)};
  };
  mesh.boxMin = {1e30f, 1e30f, 1e30f};
  mesh.boxMax = {-1e30f, -1e30f, -1e30f};
  const float step = 100.0f / float(n);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const float x0 = float(i) * step, y0 = float(j) * step, x1 = x0 + step, y1 = y0 + step;
      const Vec3 a{x0, y0, height(x0, y0)}, b{x1, y0, height(x1, y0)}, c{x1, y1, height(x1, y1)},
          d{x0, y1, height(x0, y1)};
      for (const Vec3& p : {a, b, c, a, c, d}) put(p);
    }
  const size_t copied = mesh.vertices.size() / 4;
  for (size_t k = 0; k < copied; ++k) put(mesh.vertices[k].position);
  QRandomGenerator random(7);
  for (int k = 0; k < 300; ++k) {
    const Vec3 centre{float(random.bounded(100.0)), float(random.bounded(100.0)), float(random.bounded(20.0) - 10)};
    for (int c = 0; c < 3; ++c)
      put(centre + Vec3{float(random.bounded(8.0) - 4), float(random.bounded(8.0) - 4), float(random.bounded(8.0) - 4)});
  }
  return mesh;
}

}  // namespace

// Picking through the tree answers exactly what the full scan answers.
class TriangleTreeTest : public QObject {
  Q_OBJECT

 private slots:
  void theTreeFindsWhatTheFullScanFinds_data() {
    QTest::addColumn<Vec3>("offset");
    QTest::newRow("at the origin") << Vec3{0, 0, 0};
    QTest::newRow("moved far") << Vec3{2500.5f, -730.25f, 41};
  }

  void theTreeFindsWhatTheFullScanFinds() {
    QFETCH(Vec3, offset);
    const Mesh mesh = Crumpled(60);
    const TriangleTree tree(mesh);
    QVERIFY(tree.Fits(mesh));
    QRandomGenerator random(11);
    int hits = 0;
    for (int k = 0; k < 3000; ++k) {
      Ray ray;
      // Rays from above, from the side and from inside the sheet's box, some along an axis.
      const int kind = k % 4;
      const Vec3 at{float(random.bounded(110.0) - 5), float(random.bounded(110.0) - 5), 0};
      if (kind == 0) {
        ray.origin = at + Vec3{0, 0, 50};
        ray.direction = {0, 0, -1};
      } else if (kind == 1) {
        ray.origin = at + Vec3{0, -200, float(random.bounded(16.0) - 8)};
        ray.direction = Vec3{float(random.bounded(0.2) - 0.1), 1, 0}.normalized();
      } else {
        ray.origin = at + Vec3{0, 0, float(random.bounded(30.0) - 15)};
        ray.direction = Vec3{float(random.bounded(2.0) - 1), float(random.bounded(2.0) - 1),
                             float(random.bounded(2.0) - 1)}
                            .normalized();
      }
      ray.origin = ray.origin + offset;
      float scanT = 0, treeT = 0;
      int scanTriangle = -1, treeTriangle = -1;
      const bool scanHit = Pick::MeshTriangle(ray, mesh, offset, scanT, scanTriangle);
      const bool treeHit = tree.Nearest(ray, mesh, offset, treeT, treeTriangle);
      QCOMPARE(treeHit, scanHit);
      if (!scanHit) continue;
      ++hits;
      QCOMPARE(treeTriangle, scanTriangle);
      QCOMPARE(treeT, scanT);
    }
    QVERIFY(hits > 1000);  // the rays above mostly meet the sheet
  }

  void aMeshRewrittenInPlaceNoLongerFits() {
    Mesh mesh = Crumpled(20);
    const TriangleTree tree(mesh);
    QVERIFY(tree.Fits(mesh));
    for (Vertex& v : mesh.vertices.Flat()) v.position = v.position + Vec3{0, 0, 1};
    mesh.boxMin = mesh.boxMin + Vec3{0, 0, 1};
    mesh.boxMax = mesh.boxMax + Vec3{0, 0, 1};
    QVERIFY(!tree.Fits(mesh));
    const Mesh copy = mesh;
    QVERIFY(!TriangleTree(mesh).Fits(copy));  // another storage is another mesh
  }

  void regionFacesAgreeWithTheFullScan_data() {
    QTest::addColumn<QRectF>("rect");
    QTest::newRow("all") << QRectF(QPointF(0, 0), QPointF(400, 400));
    QTest::newRow("a corner") << QRectF(QPointF(40, 50), QPointF(210, 160));
    QTest::newRow("one pixel") << QRectF(QPointF(200, 200), QPointF(200, 200));
  }

  void regionFacesAgreeWithTheFullScan() {
    QFETCH(QRectF, rect);
    const Mesh mesh = Crumpled(40);
    // Faces of one row of cells each; the overlapping copy and the scattered triangles
    // are faces of their own and hide parts of the sheet.
    std::vector<Pick::FaceRun> runs;
    for (int j = 0; j < 40; ++j) runs.push_back({j + 1, 80 * j, 80});
    runs.push_back({100, 3200, 800});
    for (int k = 0; k < 300; ++k) runs.push_back({200 + k, 4000 + k, 1});
    Camera camera;
    camera.target = {50, 50, 0};
    camera.PutEyeOn({0.4f, -0.6f, 1});
    camera.FrameOn({50, 50, 0}, 75, 0.12f);
    const Mat4 vp = camera.ProjectionMatrix(1) * camera.ViewMatrix();
    const Vec3 at{3, -2, 1};
    const std::vector<int> scanned = Pick::FacesInsideRect(mesh, at, runs, vp, 400, 400, float(rect.left()),
                                                           float(rect.top()), float(rect.right()),
                                                           float(rect.bottom()));
    const std::vector<int> gridded = RegionPick::FacesInsideRect(mesh, at, runs, vp, 400, 400, float(rect.left()),
                                                                 float(rect.top()), float(rect.right()),
                                                                 float(rect.bottom()));
    QCOMPARE(gridded, scanned);
  }
};

KESK_TEST(TriangleTreeTest)

#include "TriangleTreeTest.moc"
