#include "KeskTest.h"

#include "MeshTestKit.h"
#include "geometry/Silhouette.h"
#include "geometry/SmoothAndEdge.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

using namespace MeshTestKit;

namespace {

// Appends a smooth edge one millimetre along x from at, between faces of normals n0 and n1.
MeshEdge& Smooth(MeshEdges& edges, const Vec3& n0, const Vec3& n1, const Vec3& at = {}) {
  return edges.Add(at, at + Vec3{1, 0, 0}, n0, n1);
}

// The edge-by-edge answer that the runs must reproduce; with outward set, each end is
// followed by the sum of the edge's two face normals.
std::vector<float> BruteForce(const MeshEdges& edges, const Vec3& eye, bool outward = false) {
  std::vector<float> out;
  for (const MeshEdge& e : edges.edges) {
    if (!e.sharp && !e.flat && EdgeIsOnScreen(edges, e, eye)) {
      const Vec3& a = edges.End0(e);
      const Vec3& b = edges.End1(e);
      const Vec3 n = edges.Normal0(e) + edges.Normal1(e);
      if (outward)
        out.insert(out.end(), {a.x, a.y, a.z, n.x, n.y, n.z, b.x, b.y, b.z, n.x, n.y, n.z});
      else
        out.insert(out.end(), {a.x, a.y, a.z, b.x, b.y, b.z});
    }
  }
  return out;
}

}  // namespace

class SilhouetteTest : public QObject {
  Q_OBJECT

 private slots:
  void decidesOneEdge_data() {
    QTest::addColumn<Vec3>("normal0");
    QTest::addColumn<Vec3>("normal1");
    QTest::addColumn<int>("kind");  // 1 sharp, 2 flat
    QTest::addColumn<Vec3>("eye");
    QTest::addColumn<bool>("onScreen");
    const Vec3 up{0, 0, 1}, left{0, -1, 1}, right{0, 1, 1};
    QTest::newRow("sharp from anywhere") << up << up << 1 << Vec3{0, 0, -5} << true;
    QTest::newRow("flat from nowhere") << up << Vec3{0, 0.1f, 1} << 2 << Vec3{0, 5, 0.1f} << false;
    QTest::newRow("ridge from above") << left << right << 0 << Vec3{0, 0, 5} << false;
    QTest::newRow("ridge from below") << left << right << 0 << Vec3{0, 0, -5} << false;
    QTest::newRow("ridge from one side") << left << right << 0 << Vec3{0, 5, 1} << true;
    QTest::newRow("both faces edge-on") << Vec3{0, 1, 0} << Vec3{0, -1, 0} << 0 << Vec3{0, 0, 5} << false;
    QTest::newRow("one face edge-on") << Vec3{0, 1, 0} << up << 0 << Vec3{0, 0, 5} << true;
  }
  void decidesOneEdge() {
    QFETCH(Vec3, normal0);
    QFETCH(Vec3, normal1);
    QFETCH(int, kind);
    QFETCH(Vec3, eye);
    QFETCH(bool, onScreen);
    // Another edge first, so that the one judged names points and faces past the first.
    MeshEdges edges;
    Smooth(edges, {0, 0, -1}, {0, 0, -1}, {3, 3, 3});
    MeshEdge& edge = Smooth(edges, normal0, normal1);
    edge.sharp = kind == 1;
    edge.flat = kind == 2;
    QCOMPARE(EdgeIsOnScreen(edges, edge, eye), onScreen);
    QCOMPARE(EdgeIsDrawn(edges, edge, eye, false, false), onScreen);
    QVERIFY(EdgeIsDrawn(edges, edge, eye, true, false));
    QVERIFY(EdgeIsDrawn(edges, edge, eye, false, true));
  }

  void buildsRunsOfCandidates() {
    MeshEdges edges;
    Smooth(edges, {0, 0, 1}, {0, 1, 0}).sharp = true;
    Smooth(edges, {0, 0, 1}, {0, 0.01f, 1}).flat = true;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Smooth(edges, {0, 0, 1}, {0, 0, 1});
    Smooth(edges, {0, 0, 1}, {0, 0.6f, 0.8f}, {2, 0, 0});
    Smooth(edges, {nan, 0, 1}, {nan, 0, 1}, {0, 2, 0});
    for (int i = 0; i < 128; ++i) Smooth(edges, {0, 0, 1}, {0, -0.6f, 0.8f}, {0, 0, float(i)});
    const SilhouetteRuns runs = BuildSilhouetteRuns(edges);
    QCOMPARE(runs.candidates.size(), size_t(130));
    QCOMPARE(runs.candidates[0], 3);
    QCOMPARE(runs.candidates[1], 4);  // NaN never equals itself
    QCOMPARE(runs.runs.size(), size_t(3 * 8));

    // The last run: two edges at z 126 and 127, x from 0 to 1.
    const float* r = &runs.runs[16];
    QCOMPARE(r[0], 0.5f);
    QCOMPARE(r[1], 0.0f);
    QCOMPARE(r[2], 126.5f);
    QVERIFY(qAbs(r[3] - std::sqrt(0.5f)) < 1e-6f);
    const Vec3 axis = Vec3{0, -1.2f, 3.6f}.normalized();
    QVERIFY(Near({r[4], r[5], r[6]}, axis));
    QVERIFY(qAbs(r[7] - std::sin(std::acos(axis.z) + 0.001f)) < 1e-6f);
  }

  void runsWithoutAConeAreAlwaysTested() {
    // Smooth edges on opposite sides of a thin plate: the normals cancel out.
    MeshEdges edges;
    Smooth(edges, {0, 0.5f, 1}, {0, -0.5f, 1});
    Smooth(edges, {0, 0.5f, -1}, {0, -0.5f, -1});
    SilhouetteRuns runs = BuildSilhouetteRuns(edges);
    QCOMPARE(runs.runs.size(), size_t(8));
    QCOMPARE(runs.runs[3], 0.0f);
    QCOMPARE(runs.runs[7], -1.0f);
    QCOMPARE((Vec3{runs.runs[4], runs.runs[5], runs.runs[6]}), (Vec3{0, 0, 1}));
    // A run that no cone holds is tested even when the normals no longer agree
    // with how it was built.
    runs.normals[1] = {0, 0, -1};
    std::vector<float> out;
    SilhouetteLines(edges, runs, {0, 0, 1000}, out);
    QCOMPARE(out.size(), size_t(6));
  }

  // A run whose faces all face the eye (or all face away) is skipped whole,
  // unless the eye is inside its sphere.
  void skipsRunsThatCannotHoldTheOutline() {
    MeshEdges edges;
    for (int i = 0; i < 64; ++i) {
      const float x = float(i % 8), y = float(i / 8);
      Smooth(edges, Vec3{0.1f, 0, 1}.normalized(), Vec3{-0.1f, 0, 1}.normalized(), {x, y, 0});
    }
    const SilhouetteRuns runs = BuildSilhouetteRuns(edges);
    QCOMPARE(runs.runs.size(), size_t(8));
    QVERIFY(runs.runs[7] > 0);
    // Turn one edge into a silhouette behind the runs' back: only a run that is
    // tested can report it.
    SilhouetteRuns changed = runs;
    changed.normals[2 * 10 + 1] = {0, 0, -1};
    for (const Vec3& eye : {Vec3{4, 4, 1000}, Vec3{4, 4, -1000}}) {
      std::vector<float> out;
      SilhouetteLines(edges, changed, eye, out);
      QVERIFY(out.empty());
    }
    std::vector<float> inside;
    SilhouetteLines(edges, changed, {4, 4, 1}, inside);
    QCOMPARE(inside.size(), size_t(6));
  }

  void matchesTheEdgeByEdgeTest() {
    // Coarse enough that neighbouring faces differ by more than the 5 flat degrees.
    Mesh sphere = Sphere(24, 48, 50);
    const MeshEdges edges = SmoothAndEdge(sphere, 25, 1e-4f);
    const SilhouetteRuns runs = BuildSilhouetteRuns(edges);
    QVERIFY(runs.runs.size() > 8 * 20);
    QRandomGenerator random(20240611);
    int lines = 0;
    for (int i = 0; i < 300; ++i) {
      // Eyes far, near, at the surface and inside.
      const float radius = std::array{500.0f, 80.0f, 50.5f, 20.0f}[size_t(i % 4)];
      const Vec3 eye =
          Vec3{float(random.bounded(2.0) - 1), float(random.bounded(2.0) - 1), float(random.bounded(2.0) - 1)}
              .normalized() *
          radius;
      // Lines already in the array stay in front.
      std::vector<float> out = {7, 7, 7, 8, 8, 8};
      SilhouetteLines(edges, runs, eye, out);
      std::vector<float> expected = BruteForce(edges, eye);
      expected.insert(expected.begin(), {7, 7, 7, 8, 8, 8});
      QCOMPARE(out, expected);
      lines += out.size() > 6;
      // The same lines with the way out of the surface at each end.
      std::vector<float> outward = {7, 7, 7, 8, 8, 8};
      SilhouetteLinesOutward(edges, runs, eye, outward);
      expected = BruteForce(edges, eye, true);
      expected.insert(expected.begin(), {7, 7, 7, 8, 8, 8});
      QCOMPARE(outward, expected);
    }
    QVERIFY(lines > 200);
  }
};

KESK_TEST(SilhouetteTest)
#include "SilhouetteTest.moc"
