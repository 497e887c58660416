/*
 * Cuts small meshes with a plane through SectionMesh and checks the polylines that come back:
 * their number, order, length, direction and exact points. Closed solids must give loops that
 * repeat their first point at the end, while loose triangles give open chains. The helpers build
 * meshes whose cut is known beforehand, so the expected points can be written down directly.
 */
#include "KeskTest.h"

#include "MeshTestKit.h"
#include "geometry/Section.h"

#include <QtTest>

using namespace MeshTestKit;

namespace {

// Adds no closing segment, so a loop reaches its full perimeter only if its last point repeats the
// first. A line of fewer than two points has length 0.
float LengthOf(const std::vector<Vec3>& line) {
  float length = 0;
  for (size_t i = 1; i < line.size(); ++i) length += (line[i] - line[i - 1]).length();
  return length;
}

// The triangles of a come first and those of b follow. The vertex count of b must be a multiple of
// three, or the loop reads past its end.
Mesh Merge(const Mesh& a, const Mesh& b) {
  Mesh out = a;
  for (size_t i = 0; i < b.vertices.size(); i += 3)
    AddTriangle(out, b.vertices[i].position, b.vertices[i + 1].position, b.vertices[i + 2].position);
  return out;
}

// A triangle whose cut by z = 0 runs exactly from (x0, y0) to (x1, y1).
void AddCutFrom(Mesh& mesh, float x0, float y0, float x1, float y1) {
  // The side from z = 1 to z = -1 crosses zero halfway, at (x0, y0), and the third corner already
  // lies in the plane. Both ends are thus free of rounding.
  AddTriangle(mesh, {x0, y0, 1}, {x0, y0, -1}, {x1, y1, 0});
}

}  // namespace

class SectionTest : public QObject {
  Q_OBJECT

 private slots:
  void cutsACubeIntoOneClosedLoop_data() {
    QTest::addColumn<Vec3>("normal");
    QTest::newRow("unit normal") << Vec3{0, 0, 1};
    QTest::newRow("long normal") << Vec3{0, 0, 5};
    QTest::newRow("reversed") << Vec3{0, 0, -1};
  }
  void cutsACubeIntoOneClosedLoop() {
    QFETCH(Vec3, normal);
    const auto lines = SectionMesh(Cube(10), {3, 3, 5}, normal);
    QCOMPARE(lines.size(), size_t(1));
    const std::vector<Vec3>& loop = lines[0];
    QVERIFY(Near(loop.front(), loop.back(), 1e-5f));
    // The cut is a 10 by 10 square, with a perimeter of 40.
    QVERIFY(qAbs(LengthOf(loop) - 40) < 1e-4f);
    for (const Vec3& p : loop) QCOMPARE(p.z, 5.0f);
    // Every side of the square is walked: the loop passes all four corners' neighbourhoods.
    for (const Vec3& corner : {Vec3{0, 0, 5}, Vec3{10, 0, 5}, Vec3{10, 10, 5}, Vec3{0, 10, 5}}) {
      bool seen = false;
      for (const Vec3& p : loop) seen |= Near(p, corner, 1e-4f);
      QVERIFY(seen);
    }
  }

  void givesNothingWhereNothingIsCut_data() {
    QTest::addColumn<Mesh>("mesh");
    QTest::addColumn<Vec3>("point");
    QTest::addColumn<Vec3>("normal");
    QTest::newRow("zero normal") << Cube(10) << Vec3{5, 5, 5} << Vec3{0, 0, 0};
    QTest::newRow("plane misses") << Cube(10) << Vec3{0, 0, 11} << Vec3{0, 0, 1};
    // Touching along the edge x = 0, z = 0 with everything else on the positive side.
    QTest::newRow("touches one edge") << Cube(10) << Vec3{0, 0, 0} << Vec3{1, 0, 1};
    Mesh flat;
    // All three corners lie in the plane, so no side crosses it.
    AddTriangle(flat, {0, 0, 2}, {1, 0, 2}, {0, 1, 2});
    QTest::newRow("triangle in the plane") << flat << Vec3{0, 0, 2} << Vec3{0, 0, 1};
    Mesh two;
    // The two points lie on opposite sides of the plane, but without a third there is no triangle
    // to cut.
    two.vertices = {{{0, 0, -1}, {}}, {{0, 0, 1}, {}}};
    QTest::newRow("two vertices") << two << Vec3{0, 0, 0} << Vec3{0, 0, 1};
  }
  void givesNothingWhereNothingIsCut() {
    QFETCH(Mesh, mesh);
    QFETCH(Vec3, point);
    QFETCH(Vec3, normal);
    QVERIFY(SectionMesh(mesh, point, normal).empty());
  }

  void putsTheLongestFirst() {
    // The small box goes first, so keeping the input order would fail: its outline measures 4 * 4
    // = 16 against 40 for the cube.
    const Mesh mesh = Merge(Box({20, 0, 0}, {24, 4, 4}), Cube(10));
    const auto lines = SectionMesh(mesh, {0, 0, 2}, {0, 0, 1});
    QCOMPARE(lines.size(), size_t(2));
    QVERIFY(qAbs(LengthOf(lines[0]) - 40) < 1e-4f);
    QVERIFY(qAbs(LengthOf(lines[1]) - 16) < 1e-4f);
  }

  // The chain runs in the direction of its first segment and is not closed.
  void chainsAnOpenStrip() {
    Mesh strip;
    // The middle segment comes first, then the one before it and the one after it, so the chain
    // has to grow at both ends.
    AddCutFrom(strip, 1, 0, 2, 0);
    AddCutFrom(strip, 0, 0, 1, 0);
    AddCutFrom(strip, 2, 0, 3, 1);
    const auto lines = SectionMesh(strip, {0, 0, 0}, {0, 0, 1});
    QCOMPARE(lines.size(), size_t(1));
    const std::vector<Vec3> expected = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 1, 0}};
    QCOMPARE(lines[0], expected);
  }

  // Ends join on equal keys of the 1e-5 mm grid, not on nearness.
  void joinsEndsByGridKey_data() {
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("right");
    QTest::addColumn<int>("polylines");
    // In steps of 1e-5 these are 100000.4 and 100000.6, which round to different keys. In the next
    // row, 100000.1 and 100000.4 round to the same one although they lie further apart.
    QTest::newRow("2e-6 apart across a boundary") << 1.000004f << 1.000006f << 2;
    QTest::newRow("3e-6 apart in one cell") << 1.000001f << 1.000004f << 1;
  }
  void joinsEndsByGridKey() {
    QFETCH(float, left);
    QFETCH(float, right);
    QFETCH(int, polylines);
    Mesh mesh;
    AddCutFrom(mesh, 0, 0, left, 0);
    AddCutFrom(mesh, right, 0, 2, 0);
    const auto lines = SectionMesh(mesh, {0, 0, 0}, {0, 0, 1});
    QCOMPARE(int(lines.size()), polylines);
    if (polylines == 1) {
      // Joined points are not merged: both ends are kept as computed.
      const std::vector<Vec3> expected = {{0, 0, 0}, {left, 0, 0}, {2, 0, 0}};
      // The joint appears once, with the value of left from the first segment.
      QCOMPARE(lines[0], expected);
    }
  }

  void survivesNonFiniteCoordinates() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Mesh mesh = Cube(10);
    AddTriangle(mesh, {nan, 0, -1}, {0, nan, 1}, {1, 1, 1});
    AddTriangle(mesh, {inf, 0, -1}, {0, 0, 1}, {-inf, 1, 1});
    // The difference between 3e38 and -3e38 does not fit in a float and overflows to infinity.
    AddTriangle(mesh, {3e38f, 0, -1}, {-3e38f, 0, 1}, {0, 3e38f, 1});
    // The added triangles end at z = 1, well below the plane, but infinity or NaN times a zero
    // component of the normal is NaN, so their distances to the plane can be NaN too. The cut
    // through the cube must still come out.
    const auto lines = SectionMesh(mesh, {0, 0, 5}, {0, 0, 1});
    QVERIFY(!lines.empty());
  }
};

KESK_TEST(SectionTest)
#include "SectionTest.moc"
