#include "KeskTest.h"

#include "MeshTestKit.h"
#include "geometry/Silhouette.h"
#include "geometry/SmoothAndEdge.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

using namespace MeshTestKit;

namespace {

MeshEdge Smooth(const Vec3& n0, const Vec3& n1, const Vec3& at = {}) {
  MeshEdge e;
  e.end0 = at;
  e.end1 = at + Vec3{1, 0, 0};
  e.normal0 = n0;
  e.normal1 = n1;
  e.face0 = 0;
  e.face1 = 1;
  return e;
}

// The edge-by-edge answer that the runs must reproduce.
std::vector<float> BruteForce(const MeshEdges& edges, const Vec3& eye) {
  std::vector<float> out;
  for (const MeshEdge& e : edges.edges) {
    if (!e.sharp && !e.flat && EdgeIsOnScreen(e, eye))
      out.insert(out.end(), {e.end0.x, e.end0.y, e.end0.z, e.end1.x, e.end1.y, e.end1.z});
  }
  return out;
}

}  // namespace

class SilhouetteTest : public QObject {
  Q_OBJECT

 private slots:
  void decidesOneEdge_data() {
    QTest::addColumn<MeshEdge>("edge");
    QTest::addColumn<Vec3>("eye");
    QTest::addColumn<bool>("onScreen");
    MeshEdge sharp = Smooth({0, 0, 1}, {0, 0, 1});
    sharp.sharp = true;
    MeshEdge flat = Smooth({0, 0, 1}, {0, 0.1f, 1});
    flat.flat = true;
    const MeshEdge ridge = Smooth({0, -1, 1}, {0, 1, 1});
    QTest::newRow("sharp from anywhere") << sharp << Vec3{0, 0, -5} << true;
    QTest::newRow("flat from nowhere") << flat << Vec3{0, 5, 0.1f} << false;
    QTest::newRow("ridge from above") << ridge << Vec3{0, 0, 5} << false;
    QTest::newRow("ridge from below") << ridge << Vec3{0, 0, -5} << false;
    QTest::newRow("ridge from one side") << ridge << Vec3{0, 5, 1} << true;
    QTest::newRow("both faces edge-on") << Smooth({0, 1, 0}, {0, -1, 0}) << Vec3{0, 0, 5} << false;
    QTest::newRow("one face edge-on") << Smooth({0, 1, 0}, {0, 0, 1}) << Vec3{0, 0, 5} << true;
  }
  void decidesOneEdge() {
    QFETCH(MeshEdge, edge);
    QFETCH(Vec3, eye);
    QFETCH(bool, onScreen);
    QCOMPARE(EdgeIsOnScreen(edge, eye), onScreen);
    QCOMPARE(EdgeIsDrawn(edge, eye, false, false), onScreen);
    QVERIFY(EdgeIsDrawn(edge, eye, true, false));
    QVERIFY(EdgeIsDrawn(edge, eye, false, true));
  }

  void buildsRunsOfCandidates() {
    MeshEdges edges;
    MeshEdge sharp = Smooth({0, 0, 1}, {0, 1, 0});
    sharp.sharp = true;
    MeshEdge flat = Smooth({0, 0, 1}, {0, 0.01f, 1});
    flat.flat = true;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    edges.edges = {sharp, flat, Smooth({0, 0, 1}, {0, 0, 1}), Smooth({0, 0, 1}, {0, 0.6f, 0.8f}, {2, 0, 0}),
                   Smooth({nan, 0, 1}, {nan, 0, 1}, {0, 2, 0})};
    for (int i = 0; i < 128; ++i)
      edges.edges.push_back(Smooth({0, 0, 1}, {0, -0.6f, 0.8f}, {0, 0, float(i)}));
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
    edges.edges = {Smooth({0, 0.5f, 1}, {0, -0.5f, 1}), Smooth({0, 0.5f, -1}, {0, -0.5f, -1})};
    const SilhouetteRuns runs = BuildSilhouetteRuns(edges);
    QCOMPARE(runs.runs.size(), size_t(8));
    QCOMPARE(runs.runs[3], 0.0f);
    QCOMPARE(runs.runs[7], -1.0f);
    QCOMPARE((Vec3{runs.runs[4], runs.runs[5], runs.runs[6]}), (Vec3{0, 0, 1}));
    // A run that no cone holds is tested even when the normals no longer agree
    // with how it was built.
    edges.edges[0].normal1 = {0, 0, -1};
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
      edges.edges.push_back(Smooth(Vec3{0.1f, 0, 1}.normalized(), Vec3{-0.1f, 0, 1}.normalized(), {x, y, 0}));
    }
    const SilhouetteRuns runs = BuildSilhouetteRuns(edges);
    QCOMPARE(runs.runs.size(), size_t(8));
    QVERIFY(runs.runs[7] > 0);
    // Turn one edge into a silhouette behind the runs' back: only a run that is
    // tested can report it.
    MeshEdges changed = edges;
    changed.edges[10].normal1 = {0, 0, -1};
    for (const Vec3& eye : {Vec3{4, 4, 1000}, Vec3{4, 4, -1000}}) {
      std::vector<float> out;
      SilhouetteLines(changed, runs, eye, out);
      QVERIFY(out.empty());
    }
    std::vector<float> inside;
    SilhouetteLines(changed, runs, {4, 4, 1}, inside);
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
    }
    QVERIFY(lines > 200);
  }
};

KESK_TEST(SilhouetteTest)
#include "SilhouetteTest.moc"
