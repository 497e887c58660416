#include "KeskTest.h"

#include "MeshTestKit.h"
#include "geometry/SmoothAndEdge.h"

#include <QtTest>

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <tuple>

using namespace MeshTestKit;

namespace {

std::set<std::tuple<float, float, float>> EndPoints(const MeshEdges& e) {
  std::set<std::tuple<float, float, float>> out;
  for (const MeshEdge& edge : e.edges) {
    out.insert({e.End0(edge).x, e.End0(edge).y, e.End0(edge).z});
    out.insert({e.End1(edge).x, e.End1(edge).y, e.End1(edge).z});
  }
  return out;
}

// An edge by its two ends, whichever way round.
using Ends = std::array<float, 6>;
Ends EndsOf(const Vec3& a, const Vec3& b) {
  return std::min(Ends{a.x, a.y, a.z, b.x, b.y, b.z}, Ends{b.x, b.y, b.z, a.x, a.y, a.z});
}

Vec3 FaceNormal(const Mesh& m, int t) {
  const Vec3& a = m.vertices[size_t(3 * t)].position;
  return (m.vertices[size_t(3 * t + 1)].position - a)
      .cross(m.vertices[size_t(3 * t + 2)].position - a)
      .normalized();
}

}  // namespace

class SmoothAndEdgeTest : public QObject {
  Q_OBJECT

 private slots:
  void edgesACube() {
    Mesh cube = Cube(10);
    for (Vertex& v : cube.vertices.Flat()) v.normal = {};
    const MeshEdges e = SmoothAndEdge(cube, 25, 1e-4f);
    QCOMPARE(EndPoints(e).size(), size_t(8));
    QCOMPARE(e.edges.size(), size_t(18));
    QCOMPARE(e.sharpCount, 12);
    QCOMPARE(e.boundaryCount, 0);
    QCOMPARE(e.smoothCount, 6);
    int sharp = 0, flat = 0;
    for (const MeshEdge& edge : e.edges) {
      QVERIFY(edge.sharp != edge.flat);
      sharp += edge.sharp;
      flat += edge.flat;
      QVERIFY(edge.face0 >= 0 && edge.face1 >= 0 && edge.face0 < edge.face1);
      QCOMPARE(e.Normal0(edge), FaceNormal(cube, edge.face0));
      QCOMPARE(e.Normal1(edge), FaceNormal(cube, edge.face1));
      // Diagonals join the two triangles of one face; cube edges two faces at a right angle.
      QCOMPARE(edge.flat, e.Normal0(edge) == e.Normal1(edge));
      const float length = (e.End1(edge) - e.End0(edge)).length();
      QCOMPARE(length, edge.flat ? std::sqrt(200.0f) : 10.0f);
    }
    QCOMPARE(sharp, 12);
    QCOMPARE(flat, 6);
    for (int t = 0; t < 12; ++t)
      for (int k = 0; k < 3; ++k) QCOMPARE(cube.vertices[size_t(3 * t + k)].normal, FaceNormal(cube, t));
    QVERIFY(e.buildMs > 0);
  }

  void edgesOneTriangle() {
    Mesh mesh;
    AddTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const MeshEdges e = SmoothAndEdge(mesh, 25, 1e-4f);
    QCOMPARE(e.edges.size(), size_t(3));
    QCOMPARE(e.boundaryCount, 3);
    QCOMPARE(e.sharpCount, 0);
    for (const MeshEdge& edge : e.edges) {
      QVERIFY(edge.sharp && !edge.flat);
      QCOMPARE(edge.face0, 0);
      QCOMPARE(edge.face1, -1);
      QCOMPARE(e.Normal0(edge), (Vec3{0, 0, 1}));
      QCOMPARE(e.Normal1(edge), e.Normal0(edge));
    }
  }

  void leavesTinyMeshesAlone() {
    Mesh mesh;
    mesh.vertices = {{{0, 0, 0}, {1, 2, 3}}, {{1, 0, 0}, {4, 5, 6}}};
    const MeshEdges e = SmoothAndEdge(mesh, 25, 1e-4f);
    QVERIFY(e.edges.empty());
    QCOMPARE(e.sharpCount + e.boundaryCount + e.smoothCount, 0);
    QCOMPARE(e.buildMs, 0.0);
    QCOMPARE(mesh.vertices[1].normal, (Vec3{4, 5, 6}));
  }

  // Corners weld on equal grid keys, not on nearness.
  void weldsByGridKey_data() {
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("right");
    QTest::addColumn<int>("edges");
    QTest::newRow("apart by 2e-6 across a boundary") << 0.000049f << 0.000051f << 6;
    QTest::newRow("apart by 9e-5 in one cell") << -0.000045f << 0.000045f << 5;
  }
  void weldsByGridKey() {
    QFETCH(float, left);
    QFETCH(float, right);
    QFETCH(int, edges);
    Mesh mesh;
    AddTriangle(mesh, {left, 0, 0}, {1, 1, 0}, {0.5f, 1, 0});
    AddTriangle(mesh, {1, 1, 0}, {right, 0, 0}, {1, 0, 0});
    const MeshEdges e = SmoothAndEdge(mesh, 25, 1e-4f);
    QCOMPARE(int(e.edges.size()), edges);
    QCOMPARE(e.boundaryCount, edges == 5 ? 4 : 6);
    // The welded vertex keeps the first corner's position; positions never move.
    QCOMPARE(mesh.vertices[4].position.x, right);
    if (edges == 5) {
      int found = 0;
      for (const MeshEdge& edge : e.edges) found += e.End0(edge).x == left || e.End1(edge).x == left;
      QCOMPARE(found, 3);
    }
  }

  void weldsHugeAndNonFiniteCoordinatesWithoutFault() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Mesh mesh;
    AddTriangle(mesh, {1e30f, 0, 0}, {3e38f, 1, 0}, {0, 1, 0});
    AddTriangle(mesh, {nan, 0, 0}, {inf, 1, 0}, {-inf, nan, 0});
    AddTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const MeshEdges e = SmoothAndEdge(mesh, 25, 1e-4f);
    QCOMPARE(int(e.edges.size()), e.sharpCount + e.boundaryCount + e.smoothCount);
    QVERIFY(!e.edges.empty());
  }

  // Every listing of a face around a vertex counts once, without weights.
  void smoothsWithThePlainSumOfNearFaces() {
    Mesh dome;
    const Vec3 apex{0, 0, 0.5f};
    const float angles[] = {0.0f, 0.4f, 2.0f, 3.5f, 5.0f};
    for (int i = 0; i < 5; ++i) {
      const float a0 = angles[i], a1 = i == 4 ? angles[0] + 6.2831853f : angles[i + 1];
      AddTriangle(dome, apex, {3 * std::cos(a0), 3 * std::sin(a0), 0.2f},
                  {3 * std::cos(a1), 3 * std::sin(a1), 0.2f});
    }
    Mesh creased = dome;
    const MeshEdges e = SmoothAndEdge(dome, 25, 1e-4f);
    QCOMPARE(e.sharpCount, 0);
    Vec3 sum;
    for (int t = 0; t < 5; ++t) sum += FaceNormal(dome, t);
    for (int t = 0; t < 5; ++t) QVERIFY(Near(dome.vertices[size_t(3 * t)].normal, sum.normalized()));
    // A rim corner shares the apex's two faces only.
    QVERIFY(Near(dome.vertices[2].normal, (FaceNormal(dome, 0) + FaceNormal(dome, 1)).normalized()));

    // With a crease of 1 degree every corner keeps its own face normal.
    const MeshEdges sharp = SmoothAndEdge(creased, 1, 1e-4f);
    QCOMPARE(sharp.sharpCount, 5);
    for (int t = 0; t < 5; ++t) QVERIFY(Near(creased.vertices[size_t(3 * t)].normal, FaceNormal(creased, t)));
  }

  // A crease needs the cosine strictly above the faces' dot product.
  void coplanarFacesAreNoCreaseAtZeroDegrees() {
    Mesh mesh;
    AddTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {1, 1, 0});
    AddTriangle(mesh, {0, 0, 0}, {1, 1, 0}, {0, 1, 0});
    const MeshEdges e = SmoothAndEdge(mesh, 0, 1e-4f);
    QCOMPARE(e.sharpCount, 0);
    QCOMPARE(e.smoothCount, 1);
    QCOMPARE(e.boundaryCount, 4);
  }

  // A triangle without area takes its first corner's stored normal as its face
  // normal, and a side whose two ends weld together is no edge.
  void degenerateTriangleKeepsItsStoredNormal() {
    Mesh mesh;
    mesh.vertices = {{{0, 0, 0}, {0, 0, 2}}, {{0.00001f, 0, 0}, {5, 5, 5}}, {{1, 0, 0}, {5, 5, 5}}};
    const MeshEdges e = SmoothAndEdge(mesh, 25, 1e-4f);
    QCOMPARE(e.edges.size(), size_t(1));
    const MeshEdge& edge = e.edges[0];
    QCOMPARE(e.End0(edge), (Vec3{0, 0, 0}));
    QCOMPARE(e.End1(edge), (Vec3{1, 0, 0}));
    // Both remaining sides are the same edge of the same triangle.
    QCOMPARE(edge.face0, 0);
    QCOMPARE(edge.face1, 0);
    QCOMPARE(e.Normal0(edge), (Vec3{0, 0, 1}));
    QCOMPARE(e.Normal1(edge), (Vec3{0, 0, 1}));
    QVERIFY(edge.flat && !edge.sharp);
    QCOMPARE(e.smoothCount, 1);
    QCOMPARE(e.boundaryCount, 0);
    for (const Vertex& v : mesh.vertices) QCOMPARE(v.normal, (Vec3{0, 0, 1}));
  }

  void judgesANonManifoldEdgeByItsFirstTwoFaces() {
    Mesh mesh;
    AddTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0.5f, 1, 0});
    AddTriangle(mesh, {1, 0, 0}, {0, 0, 0}, {0.5f, 0, 1});
    AddTriangle(mesh, {1, 0, 0}, {0, 0, 0}, {0.5f, -1, 0});
    const MeshEdges e = SmoothAndEdge(mesh, 25, 1e-4f);
    QCOMPARE(e.edges.size(), size_t(7));
    int shared = 0;
    for (const MeshEdge& edge : e.edges) {
      if (edge.face1 < 0) continue;
      ++shared;
      QCOMPARE(edge.face0, 0);
      QCOMPARE(edge.face1, 1);
      QVERIFY(edge.sharp);                   // a right angle, judged without the third face
      QCOMPARE(e.End0(edge), (Vec3{0, 0, 0}));  // lower welded number first
    }
    QCOMPARE(shared, 1);
  }

  void findingTheEdgesBesideGivesTheSameResult_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("a cube: creases only") << 0;
    QTest::newRow("a sphere: smooth, closed") << 1;
    QTest::newRow("sheets with boundaries, a non-manifold side and a degenerate triangle") << 2;
  }

  // The edges found on a second thread while the corners are smoothed: the smoothed
  // mesh, the drawing's weld and every edge, point and count come out as they do on one.
  void findingTheEdgesBesideGivesTheSameResult() {
    QFETCH(int, kind);
    Mesh mesh;
    if (kind == 0) {
      mesh = Cube(10);
    } else if (kind == 1) {
      mesh = Sphere(40, 60, 25);
    } else {
      for (int i = 0; i < 400; ++i) {
        const float x = float(i % 20), y = float(i / 20);
        AddTriangle(mesh, {x, y, 0}, {x + 1, y, 0.3f * x}, {x + 1, y + 1, 0});
        AddTriangle(mesh, {x, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0.1f * y});
      }
      AddTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0.5f, 0, 2});
      AddTriangle(mesh, {3, 3, 3}, {3, 3, 3}, {4, 3, 3});
    }
    Mesh alone = mesh;
    Mesh besideMesh = mesh;
    CornerWeld aloneWeld, besideWeld;
    const MeshEdges one = SmoothAndEdge(alone, 25, 1e-4f, &aloneWeld);
    // The mesh made compact as soon as its corners are smoothed, the edges still found beside.
    int called = 0;
    CornerWeld seen;
    const MeshEdges two = SmoothAndEdge(besideMesh, 25, 1e-4f, &besideWeld, true, [&] {
      ++called;
      seen = besideWeld;
      besideMesh.vertices.Compact(std::move(besideWeld.shared), besideWeld.first);
    });
    QCOMPARE(called, 1);
    QVERIFY(besideMesh.vertices.IsCompact());
    QVERIFY(!one.edges.empty());
    QCOMPARE(two.edges.size(), one.edges.size());
    for (size_t i = 0; i < one.edges.size(); ++i) {
      const MeshEdge& a = one.edges[i];
      const MeshEdge& b = two.edges[i];
      QCOMPARE(b.point0, a.point0);
      QCOMPARE(b.point1, a.point1);
      QCOMPARE(b.sharp, a.sharp);
      QCOMPARE(b.flat, a.flat);
      QCOMPARE(b.face0, a.face0);
      QCOMPARE(b.face1, a.face1);
    }
    QCOMPARE(two.points, one.points);
    QCOMPARE(two.faceNormals, one.faceNormals);
    QCOMPARE(two.sharpCount, one.sharpCount);
    QCOMPARE(two.boundaryCount, one.boundaryCount);
    QCOMPARE(two.smoothCount, one.smoothCount);
    QCOMPARE(seen.shared, aloneWeld.shared);
    QCOMPARE(seen.first, aloneWeld.first);
    QCOMPARE(Positions(besideMesh), Positions(alone));
    for (size_t c = 0; c < alone.vertices.size(); ++c)
      QCOMPARE(besideMesh.vertices[c].normal, alone.vertices[c].normal);
  }

  // Along a long strip the spatial order follows x, and edges of one cell keep
  // the order in which they were met.
  void ordersEdgesAlongAStrip() {
    Mesh strip;
    for (int i = 0; i < 3000; ++i) {
      const float x = float(i);
      AddTriangle(strip, {x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 0});
      AddTriangle(strip, {x, 0, 0}, {x + 1, 1, 0}, {x, 1, 0});
    }
    // Shuffle the triangles so that first appearance is not already along x.
    Mesh shuffled = strip;
    for (int t = 0; t < 6000; ++t) {
      const int from = (t * 7919) % 6000;
      for (int k = 0; k < 3; ++k)
        shuffled.vertices.Flat()[size_t(3 * t + k)] = strip.vertices[size_t(3 * from + k)];
    }
    std::map<Ends, int> met;  // the order in which the triangles' sides first name each edge
    for (size_t c = 0; c < shuffled.vertices.size(); ++c) {
      const size_t next = c - c % 3 + (c + 1) % 3;
      met.try_emplace(EndsOf(shuffled.vertices[c].position, shuffled.vertices[next].position),
                      int(met.size()));
    }
    const MeshEdges e = SmoothAndEdge(shuffled, 25, 1e-4f);
    QCOMPARE(e.edges.size(), size_t(3 * 3000 + 3000 + 1));  // bottom, top, diagonal, rungs
    QCOMPARE(met.size(), e.edges.size());
    // 9001 edges: 4 bits per axis, 16 cells over the 3000 mm extent.
    const float cell = 3000.0f / 16;
    int last = -1;
    int lastMet = -1;
    for (const MeshEdge& edge : e.edges) {
      const int c = std::min(15, int((e.End0(edge).x + e.End1(edge).x) * 0.5f / cell));
      QVERIFY2(c >= last, "edges go back along x");
      const int order = met.at(EndsOf(e.End0(edge), e.End1(edge)));
      if (c == last) QVERIFY2(order > lastMet, "edges of one cell out of the order they were met");
      last = c;
      lastMet = order;
    }
    QCOMPARE(last, 15);
  }
};

KESK_TEST(SmoothAndEdgeTest)
#include "SmoothAndEdgeTest.moc"
