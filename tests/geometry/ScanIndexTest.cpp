/*
 * Checks ScanIndex, a grid of cells over a mesh's triangles, along with LayOntoScan and the panel
 * generator that supplies the test scans. Small meshes with hand-worked answers come first; then
 * random rays and points on a noisy panel are compared with an index whose grid is a single cell.
 * An index has to be filled by Build before Ray, Nearest or LayOntoScan is asked. The random seeds
 * are fixed, so a failure repeats on the next run.
 */
#include "KeskTest.h"

#include "MeshTestKit.h"
#include "geometry/ScanIndex.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

using namespace MeshTestKit;

namespace {

// An index of one large cell that lists every triangle: its answers are those
// of testing every triangle in order, which the grid must reproduce.
ScanIndex OneCell(const Mesh& mesh) {
  // Build comes first because the lines below rely on its triangleCount and replace the grid it
  // made. The one cell runs from 1000 mm below the box to 9000 mm above its lower corner, so the
  // points and ray origins the tests draw lie within it.
  ScanIndex index;
  index.Build(mesh);
  index.origin = mesh.boxMin - Vec3{1000, 1000, 1000};
  index.cellSize = 1e4f;
  index.cellsX = index.cellsY = index.cellsZ = 1;
  index.cellStart = {0, index.triangleCount};
  index.cellTriangles.resize(size_t(index.triangleCount));
  for (int t = 0; t < index.triangleCount; ++t) index.cellTriangles[size_t(t)] = t;
  return index;
}

// 40 x 30 fields of two triangles, 2400 in all, over 100 x 80 mm with noise 0.5. The last number
// is the seed.
Mesh Panel() {
  return MakeScanPanel(40, 30, 100, 80, 0.5f, 3);
}

}  // namespace

class ScanIndexTest : public QObject {
  Q_OBJECT

 private slots:
  void indexesOneTriangle() {
    Mesh mesh;
    AddTriangle(mesh, {0, 0, 0}, {10, 0, 0}, {0, 4, 0});
    ScanIndex index;
    index.Build(mesh);
    QCOMPARE(index.triangleCount, 1);
    // The triangle has area 10 * 4 / 2 = 20, and a cell is twice the root of that, about 8.94 mm.
    // The counts agree with the extent in cells rounded up, plus one: 10 / 8.94 gives 3, 4 / 8.94
    // gives 2 and the flat z gives 1.
    QCOMPARE(index.cellSize, 2 * std::sqrt(20.0f));
    QCOMPARE(index.cellsX, 3);
    QCOMPARE(index.cellsY, 2);
    QCOMPARE(index.cellsZ, 1);
    QCOMPARE(int(index.cellStart.size()), 3 * 2 * 1 + 1);
    // The box spans cells 0 and 1 along x only.
    QCOMPARE(index.cellStart, (std::vector<int>{0, 1, 2, 2, 2, 2, 2}));
    // Cell c lists the entries from cellStart[c] up to, not including, cellStart[c + 1]. Triangle
    // 0 is therefore stored twice, once for cell 0 and once for cell 1, and the remaining four
    // cells are empty ranges.
    QCOMPARE(index.cellTriangles, (std::vector<int>{0, 0}));

    // An index without triangles must still answer: no hit, triangle -1, and a signed distance
    // reset to 0 from the 5 put in.
    ScanIndex empty;
    empty.Build(Mesh());
    float signedDistance = 5;
    QVERIFY(!empty.Ray({0, 0, 1}, {0, 0, -1}).hit);
    QCOMPARE(empty.Nearest({0, 0, 1}, signedDistance).triangle, -1);
    QCOMPARE(signedDistance, 0.0f);
  }

  void castsRays_data() {
    QTest::addColumn<Vec3>("origin");
    QTest::addColumn<Vec3>("direction");
    QTest::addColumn<int>("triangle");
    QTest::addColumn<float>("distance");
    // Two triangles over one another at z = 0 and z = 2; the lower one comes first.
    QTest::newRow("from above") << Vec3{1, 1, 10} << Vec3{0, 0, -1} << 1 << 8.0f;
    QTest::newRow("from below") << Vec3{1, 1, -10} << Vec3{0, 0, 1} << 0 << 10.0f;
    QTest::newRow("between, upward") << Vec3{1, 1, 1} << Vec3{0, 0, 1} << 1 << 1.0f;
    QTest::newRow("between, downward") << Vec3{1, 1, 1} << Vec3{0, 0, -1} << 0 << 1.0f;
    // The triangle the ray starts on does not count, so a ray leaving a surface does not hit it at
    // distance 0.
    QTest::newRow("starting on a triangle") << Vec3{1, 1, 2} << Vec3{0, 0, 1} << -1 << 0.0f;
    // The ray has no y direction and y = 500 is beyond the mesh's 100, so it can never enter the
    // grid.
    QTest::newRow("parallel outside the range") << Vec3{1, 500, -10} << Vec3{0, 0, 1} << -1 << 0.0f;
    QTest::newRow("pointing away") << Vec3{1, 1, 10} << Vec3{0, 0, 1} << -1 << 0.0f;
    // Starts outside the mesh's box. After 5 mm it is at (-3 + 3, 1, 6 - 4) = (0, 1, 2), right on
    // an edge of the upper triangle.
    QTest::newRow("slanted") << Vec3{-3, 1, 6} << Vec3{0.6f, 0, -0.8f} << 1 << 5.0f;
  }
  void castsRays() {
    QFETCH(Vec3, origin);
    QFETCH(Vec3, direction);
    QFETCH(int, triangle);
    QFETCH(float, distance);
    Mesh mesh;
    AddTriangle(mesh, {0, 0, 0}, {100, 0, 0}, {0, 100, 0});
    AddTriangle(mesh, {0, 0, 2}, {4, 0, 2}, {0, 4, 2});
    ScanIndex index;
    index.Build(mesh);
    const ScanHit hit = index.Ray(origin, direction);
    QCOMPARE(hit.triangle, triangle);
    QCOMPARE(hit.hit, triangle >= 0);
    QVERIFY(qAbs(hit.distance - distance) < 1e-5f);
    if (hit.hit) QVERIFY(Near(hit.point, origin + direction * distance, 1e-5f));
  }

  void findsNearestPoints_data() {
    QTest::addColumn<Vec3>("point");
    QTest::addColumn<Vec3>("nearest");
    QTest::addColumn<float>("signedDistance");
    QTest::newRow("on the panel") << Vec3{3, 4, 0} << Vec3{3, 4, 0} << 0.0f;
    QTest::newRow("above") << Vec3{3, 4, 2.5f} << Vec3{3, 4, 0} << 2.5f;
    QTest::newRow("below") << Vec3{3, 4, -2.5f} << Vec3{3, 4, 0} << -2.5f;
    // In the plane of the panel but off it: the distance 5 comes out positive, as there is no side
    // to be on.
    QTest::newRow("beside a corner") << Vec3{-3, -4, 0} << Vec3{0, 0, 0} << 5.0f;
    // 40 mm sideways and 3 mm below: the root of 1600 + 9, negative because the point is under the
    // panel.
    QTest::newRow("far outside") << Vec3{60, 5, -3} << Vec3{20, 5, 0} << -std::sqrt(1609.0f);
  }
  void findsNearestPoints() {
    QFETCH(Vec3, point);
    QFETCH(Vec3, nearest);
    QFETCH(float, signedDistance);
    Mesh flat;
    for (int i = 0; i < 20; ++i)
      for (int j = 0; j < 20; ++j) {
        const float x = float(i), y = float(j);
        // Both triangles run anticlockwise seen from +z, which makes above the positive side.
        // Reversing them would flip the expected signs.
        AddTriangle(flat, {x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0});
        AddTriangle(flat, {x, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0});
      }
    ScanIndex index;
    index.Build(flat);
    float found = 99;
    const ScanHit hit = index.Nearest(point, found);
    QVERIFY(hit.hit);
    QVERIFY2(Near(hit.point, nearest, 1e-4f), qPrintable(Text(hit.point)));
    QVERIFY(qAbs(found - signedDistance) < 1e-3f);
    QCOMPARE(hit.distance, std::fabs(found));
    // A negative zero equals zero in a comparison, so its sign bit is looked at separately.
    if (signedDistance == 0) QVERIFY(!std::signbit(found));
  }

  void raysMatchBruteForceOnAPanel() {
    const Mesh panel = Panel();
    ScanIndex index;
    index.Build(panel);
    // With few cells the grid would be nearly the same as the single cell and the comparison would
    // show little.
    QVERIFY(index.cellsX > 10 && index.cellsY > 10);
    const ScanIndex brute = OneCell(panel);
    QRandomGenerator random(77);
    int hits = 0;
    for (int i = 0; i < 3000; ++i) {
      const Vec3 origin{float(random.bounded(140.0) - 20), float(random.bounded(120.0) - 20),
                        float(random.bounded(120.0) - 30)};
      const Vec3 direction =
          Vec3{float(random.bounded(2.0) - 1), float(random.bounded(2.0) - 1), float(random.bounded(2.0) - 1)}
              .normalized();
      const ScanHit hit = index.Ray(origin, direction);
      const ScanHit expected = brute.Ray(origin, direction);
      // The triangle number is not compared, since a ray through a shared edge meets two triangles
      // at the same distance.
      QCOMPARE(hit.hit, expected.hit);
      QCOMPARE(hit.distance, expected.distance);
      QCOMPARE(hit.point, expected.point);
      hits += hit.hit;
    }
    // Guards against a run in which almost all rays miss and the comparisons pass on empty
    // results.
    QVERIFY(hits > 500);
  }

  void nearestMatchesBruteForceOnAPanel() {
    const Mesh panel = Panel();
    ScanIndex index;
    index.Build(panel);
    const ScanIndex brute = OneCell(panel);
    QRandomGenerator random(78);
    // Points far and wide, and points within half a millimetre of the scan, whose search
    // mostly ends in their own cell.
    for (int i = 0; i < 4000; ++i) {
      Vec3 p{float(random.bounded(200.0) - 50), float(random.bounded(180.0) - 50),
             float(random.bounded(160.0) - 60)};
      if (i >= 2000)
        p = panel.vertices[size_t(random.bounded(int(panel.vertices.size())))].position +
            Vec3{float(random.bounded(1.0) - 0.5), float(random.bounded(1.0) - 0.5), float(random.bounded(1.0) - 0.5)};
      float signedDistance = 0, expectedSigned = 0;
      const ScanHit hit = index.Nearest(p, signedDistance);
      const ScanHit expected = brute.Nearest(p, expectedSigned);
      QVERIFY(hit.hit);
      // Of equally near triangles (a shared corner) either may be named.
      QCOMPARE(hit.distance, expected.distance);
      QCOMPARE(std::fabs(signedDistance), hit.distance);
      // Equally near triangles can face differently, so the side, and with it the sign, is
      // compared only when both searches name the same one.
      if (hit.triangle == expected.triangle) {
        QCOMPARE(hit.point, expected.point);
        QCOMPARE(signedDistance, expectedSigned);
      }
    }
  }

  void laysAPolylineOntoTheScan() {
    const Mesh panel = Panel();
    ScanIndex index;
    index.Build(panel);
    QVERIFY(LayOntoScan(index, {}, 2).empty());
    const Vec3 a{30, 40, 100}, b{40, 40, 100};
    const std::vector<Vec3> laid = LayOntoScan(index, {a, b}, 2);
    // 10 mm at a step of 2 makes five pieces and so six points. The two ends stay as given, at z =
    // 100 well above the scan; the four between them are laid onto it.
    QCOMPARE(laid.size(), size_t(6));
    QCOMPARE(laid.front(), a);
    QCOMPARE(laid.back(), b);
    for (size_t i = 1; i < 5; ++i) {
      float signedDistance = 1;
      const Vec3 sample = a + (b - a) * (float(i) / 5);
      QCOMPARE(laid[i], index.Nearest(sample, signedDistance).point);
      QVERIFY(qAbs(laid[i].z - ScanPanelHeight(laid[i].x, laid[i].y, 100, 80)) < 1.5f);
    }
    // A step of 0 is taken as 0.001 mm.
    QCOMPARE(LayOntoScan(index, {a, a + Vec3{0.0105f, 0, 0}}, 0).size(), size_t(12));
    // A segment of no length still keeps both its ends.
    QCOMPARE(LayOntoScan(index, {a, a}, 2).size(), size_t(2));
  }

  void makesAReproduciblePanel() {
    const Mesh panel = MakeScanPanel(4, 4, 100, 80, 0, 7);
    // 4 x 4 fields, two triangles each, three vertices of its own per triangle: 16 * 2 * 3 = 96.
    QCOMPARE(panel.vertices.size(), size_t(96));
    const Mesh again = MakeScanPanel(4, 4, 100, 80, 0, 7);
    QCOMPARE(Positions(panel), Positions(again));
    // Without noise the heights follow from x and y alone, so the seed must change more than the
    // noise.
    QVERIFY(Positions(MakeScanPanel(4, 4, 100, 80, 0, 8)) != Positions(panel));
    for (size_t t = 0; t < panel.vertices.size(); t += 3) {
      const Vec3& a = panel.vertices[t].position;
      // Seen from above the triangles run anticlockwise, as the sign of Nearest expects.
      QVERIFY((panel.vertices[t + 1].position - a).cross(panel.vertices[t + 2].position - a).z > 0);
      QCOMPARE(a.z, ScanPanelHeight(a.x, a.y, 100, 80));  // no noise
    }
    QCOMPARE(panel.boxMin.x, 0.0f);
    QCOMPARE(panel.boxMax.x, 100.0f);
    QCOMPARE(panel.boxMax.y, 80.0f);
    QCOMPARE(ScanPanelHeight(0, 0, 100, 80), 0.0f);
    QVERIFY(qAbs(ScanPanelHeight(100, 40, 100, 80) - 56) < 1e-4f);
    QVERIFY(MakeScanPanel(0, 4, 100, 80, 0, 7).vertices.empty());
  }

  void survivesNonFiniteInput() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Mesh mesh = Panel();
    // 1e38 is still a finite float, but its square is not, so areas and extents can overflow as
    // well as turn into NaN. The cell counts must stay at least 1 regardless.
    AddTriangle(mesh, {nan, 0, 0}, {1e38f, 0, 0}, {0, nan, 0});
    ScanIndex index;
    index.Build(mesh);
    QVERIFY(index.cellsX >= 1 && index.cellsY >= 1 && index.cellsZ >= 1);
    float signedDistance = 0;
    // For these three calls it is enough to return; what they answer for NaN is left open.
    index.Nearest({nan, 1, 1}, signedDistance);
    index.Ray({nan, 0, 0}, {0, 0, 1});
    index.Ray({1, 1, 100}, {nan, 0, -1});
    // Neither a NaN length nor a NaN step may decide the number of pieces: the segment falls back
    // to its two ends.
    QCOMPARE(LayOntoScan(index, {{0, 0, 0}, {nan, 0, 0}}, nan).size(), size_t(2));
  }
};

KESK_TEST(ScanIndexTest)
#include "ScanIndexTest.moc"
