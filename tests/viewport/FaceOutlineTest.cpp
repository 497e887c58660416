/*
 * Builds small triangle meshes by hand, has HandModelling::OutlineOfFace read the border of the
 * flat face they form, and checks the loop, circle or refusal that comes back. Most outlines then
 * go through SketchEntities, which turns them into sketch JSON in a plane given by an origin and
 * two axes. The part's named edges decide the form of the answer: straight edges give lines, a
 * matching circle edge gives a circle, and neither gives an offset outline. Each slot makes its
 * own mesh and face, so the slots share no state and can run in any order.
 */
#include "KeskTest.h"

#include "viewport/HandModelling.h"

#include <QJsonDocument>
#include <QTest>

#include <cmath>

namespace {

// The corners of the triangles that have an area run anticlockwise seen from +z, and the expected
// outlines go round the same way.
struct Tri {
  Vec3 a, b, c;
};

// Corners are pushed afresh for each triangle, with no index or sharing, so neighbouring triangles
// meet only by position. Finding which sides are inside the face therefore depends on welding
// equal positions.
Mesh MeshOf(const std::vector<Tri>& triangles) {
  Mesh mesh;
  for (const Tri& t : triangles)
    for (const Vec3& p : {t.a, t.b, t.c}) mesh.vertices.push_back({p, {0, 0, 1}});
  return mesh;
}

// The run covers the whole mesh from triangle 0, counted as three vertices to a triangle. Its
// leading 3 is the same face number that Plane() puts in index, and the refusal texts quote it.
PartFaceRun RunOf(const Mesh& mesh) {
  return {3, 0, int(mesh.vertices.size() / 3)};
}

// The axis has length 2 on purpose of the check: the first test expects the normal (0, 0, 1), so a
// copy of the axis without scaling to unit length would fail.
PartSubshape Plane(const char* geometry = "Plane") {
  PartSubshape face;
  face.kind = "face";
  face.geometry = geometry;
  face.index = 3;
  face.hasAxis = true;
  face.axis = {0, 0, 2};
  return face;
}

// A token that does not parse stops the whole run through qFatal, so a typing slip in a fixture
// cannot pass for an outline that found no edge.
PartSubshape Token(const QString& token) {
  PartSubshape s;
  if (!SubshapeOfToken(token, s)) qFatal("bad token %s", qPrintable(token));
  return s;
}

// The four sides of the rectangle (0, 0)..(4, 2) in z = 0.
QList<PartSubshape> RectangleEdges() {
  // For a line the fields read as length, midpoint, direction, a dash for no radius, and index.
  // The first is 4 long, centred on (2, 0, 0) and runs along x, which makes it the bottom side.
  return {Token("edge:Line:4:2,0,0:1,0,0:-:1"), Token("edge:Line:2:4,1,0:0,1,0:-:2"),
          Token("edge:Line:4:2,2,0:1,0,0:-:3"), Token("edge:Line:2:0,1,0:0,1,0:-:4")};
}

// A fan of n triangles round centre at radius r in z = c.z.
Mesh Fan(const Vec3& c, float r, int n) {
  std::vector<Tri> triangles;
  for (int i = 0; i < n; ++i) {
    // The last triangle ends at the angle 2 pi, not 0, and sin(2 pi) in floating point is not
    // quite zero. Its corner therefore differs minutely from the first one, and the ring closes
    // through welding.
    const double a0 = 2 * M_PI * i / n, a1 = 2 * M_PI * (i + 1) / n;
    triangles.push_back({c, c + Vec3{float(r * std::cos(a0)), float(r * std::sin(a0)), 0},
                         c + Vec3{float(r * std::cos(a1)), float(r * std::sin(a1)), 0}});
  }
  return MeshOf(triangles);
}

QString Said(const QList<Vec3>& points) {
  QStringList out;
  for (const Vec3& p : points) out << QStringLiteral("(%1 %2 %3)").arg(p.x).arg(p.y).arg(p.z);
  return out.join(' ');
}

QString Compact(const QJsonArray& array) {
  return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

}  // namespace

class FaceOutlineTest : public QObject {
  Q_OBJECT

 private slots:
  void aRectangleOfTwoTrianglesHasFourCorners() {
    // The second triangle repeats the corner (4, 2) a little off, within one weld quantum:
    // the position kept for a weld key is the last one seen.
    const Mesh mesh = MeshOf({{{0, 0, 0}, {4, 0, 0}, {4, 2, 0}}, {{0, 0, 0}, {4.00004f, 2, 0}, {0, 2, 0}}});
    const HandModelling::FaceOutline outline =
        HandModelling::OutlineOfFace(mesh, RunOf(mesh), Plane(), RectangleEdges());
    QVERIFY2(outline.ok, qPrintable(outline.reason));
    QCOMPARE(Said(outline.points), QString("(0 0 0) (4 0 0) (4.00004 2 0) (0 2 0)"));
    QCOMPARE(outline.normal, (Vec3{0, 0, 1}));
    QVERIFY(!outline.circle && !outline.offset);
    QCOMPARE(outline.holes, 0);

    // The axes are turned a quarter and the origin is off the face. Corner (4, 0, 0) less (1, 0,
    // 5) is (3, 0, -5): along (0, 1, 0) that is 0 and along (-1, 0, 0) it is -3, hence [0,-3]. The
    // height of 5 drops out. 4.00004f is not exactly 4.00004, so the short -3.00004 also shows
    // that lengths are rounded before they are written.
    QCOMPARE(Compact(HandModelling::SketchEntities(outline, {1, 0, 5}, {0, 1, 0}, {-1, 0, 0})),
             QString(R"([{"fromMm":[0,1],"id":1,"kind":"line","toMm":[0,-3]},)"
                     R"({"fromMm":[0,-3],"id":2,"kind":"line","toMm":[2,-3.00004]},)"
                     R"({"fromMm":[2,-3.00004],"id":3,"kind":"line","toMm":[2,1]},)"
                     R"({"fromMm":[2,1],"id":4,"kind":"line","toMm":[0,1]}])"));
  }

  void collinearPiecesOfASideAreOneSide() {
    // The rectangle is split at x = 2, which puts an extra vertex in the middle of the bottom and
    // the top side. With straight edges named, both must vanish from the outline.
    const Mesh mesh = MeshOf({{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}},
                              {{0, 0, 0}, {2, 2, 0}, {0, 2, 0}},
                              {{2, 0, 0}, {4, 0, 0}, {4, 2, 0}},
                              {{2, 0, 0}, {4, 2, 0}, {2, 2, 0}}});
    const HandModelling::FaceOutline outline =
        HandModelling::OutlineOfFace(mesh, RunOf(mesh), Plane(), RectangleEdges());
    QVERIFY2(outline.ok, qPrintable(outline.reason));
    QCOMPARE(Said(outline.points), QString("(0 0 0) (4 0 0) (4 2 0) (0 2 0)"));
    QVERIFY(!outline.offset);

    // The same face on a part that names no straight edge: sketched by an offset instead.
    const HandModelling::FaceOutline curved = HandModelling::OutlineOfFace(mesh, RunOf(mesh), Plane(), {});
    QVERIFY(curved.ok && curved.offset && !curved.circle);
    // Without a named straight edge the points at x = 2 stay, since nothing says that they lie
    // inside one side.
    QCOMPARE(Said(curved.points), QString("(0 0 0) (2 0 0) (4 0 0) (4 2 0) (2 2 0) (0 2 0)"));
    QCOMPARE(curved.holes, 0);
  }

  void aSquareWithAHoleKeepsTheOuterLoop() {
    const Vec3 o[4] = {{-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0}};
    const Vec3 in[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    std::vector<Tri> triangles;
    for (int k = 0; k < 4; ++k) {
      const int n = (k + 1) % 4;
      // Each pass fills the strip between one outer and one inner side with two triangles. Only
      // the sides of the two squares are then left unshared, which gives two separate loops.
      triangles.push_back({o[k], o[n], in[n]});
      triangles.push_back({o[k], in[n], in[k]});
    }
    const Mesh mesh = MeshOf(triangles);
    const HandModelling::FaceOutline outline = HandModelling::OutlineOfFace(mesh, RunOf(mesh), Plane(), {});
    QVERIFY2(outline.ok, qPrintable(outline.reason));
    QVERIFY(outline.offset);
    QCOMPARE(outline.holes, 1);
    QCOMPARE(Said(outline.points), QString("(-5 -5 0) (5 -5 0) (5 5 0) (-5 5 0)"));
  }

  void aRoundCapIsACircleOnlyWhenAnEdgeMatches() {
    const Mesh cap = Fan({10, 0, 3}, 5, 48);
    // The line comes first in the list, so the search has to pass over an edge of another kind to
    // reach the circle.
    const QList<PartSubshape> circle{Token("edge:Line:4:2,0,0:1,0,0:-:1"),
                                     Token("edge:Circle:31.4159:10,0,3:0,0,1:5:2")};
    HandModelling::FaceOutline outline = HandModelling::OutlineOfFace(cap, RunOf(cap), Plane(), circle);
    QVERIFY2(outline.ok, qPrintable(outline.reason));
    QVERIFY(outline.circle && !outline.offset);
    QVERIFY(outline.points.isEmpty());
    QCOMPARE(outline.centre, (Vec3{10, 0, 3}));
    QCOMPARE(outline.radiusMm, 5.0);
    QCOMPARE(Compact(HandModelling::SketchEntities(outline, {10, 0, 3}, {1, 0, 0}, {0, 1, 0})),
             QString(R"([{"centreMm":[0,0],"id":1,"kind":"circle","radiusMm":5}])"));

    // A circle edge 0.02 mm larger than the cap is beyond 0.001 x r + 0.005.
    outline = HandModelling::OutlineOfFace(cap, RunOf(cap), Plane(), {Token("edge:Circle:31.4:10,0,3:0,0,1:5.02:2")});
    QVERIFY(outline.ok && !outline.circle && outline.offset);
    QCOMPARE(outline.points.size(), 48);
    // For r = 5 the allowance is 0.001 x 5 + 0.005 = 0.01 mm. An edge of radius 5.009 is 0.009 off
    // and matches, where 5.02 was 0.02 off.
    outline = HandModelling::OutlineOfFace(cap, RunOf(cap), Plane(), {Token("edge:Circle:31.4:10,0,3:0,0,1:5.009:2")});
    QVERIFY(outline.circle);

    // Five boundary points are never a circle.
    const Mesh pentagon = Fan({10, 0, 3}, 5, 5);
    // The pentagon's corners lie at the same centre and radius as the circle edge, so the number
    // of points is what rules the circle out.
    outline = HandModelling::OutlineOfFace(pentagon, RunOf(pentagon), Plane(), circle);
    QVERIFY(outline.ok && !outline.circle && outline.offset);
    QCOMPARE(outline.points.size(), 5);
  }

  void refusals_data() {
    QTest::addColumn<QString>("geometry");
    // An index into the meshes array in refusals(), so the order there and the numbers here must
    // change together.
    QTest::addColumn<int>("mesh");
    QTest::addColumn<int>("extraTriangles");
    QTest::addColumn<QString>("reason");
    QTest::newRow("curved") << "Cylinder" << 0 << 0 << "face 3 is a Cylinder, and a push or a pull moves a flat face";
    QTest::newRow("unnamed") << "" << 0 << 0 << "face 3 is a face, and a push or a pull moves a flat face";
    QTest::newRow("run beyond the mesh")
        << "Plane" << 0 << 1 << "face 3 has no triangles in the preview on screen, so it has no outline to read";
    QTest::newRow("empty run") << "Plane" << 0 << -1
                               << "face 3 has no triangles in the preview on screen, so it has no outline to read";
    // The two triangles touch at (1, 1, 0) alone, so two ways lead on from that corner.
    QTest::newRow("two loops at one vertex")
        << "Plane" << 1 << 0 << "the outline of face 3 meets itself at a corner, so it has no one way round";
    // The third corner is 0.00001 from the first and welds onto it, which leaves no loop with an
    // area.
    QTest::newRow("welded flat") << "Plane" << 2 << 0 << "face 3 has no closed outline in the preview on screen";
    // refusals() passes a straight edge along this line, so the middle corner at x = 2 is merged
    // away and too few remain.
    QTest::newRow("all in a line") << "Plane" << 3 << 0 << "the outline of face 3 has fewer than three corners";
  }
  void refusals() {
    QFETCH(QString, geometry);
    QFETCH(int, mesh);
    QFETCH(int, extraTriangles);
    QFETCH(QString, reason);
    const std::vector<Tri> meshes[4] = {
        {{{0, 0, 0}, {4, 0, 0}, {4, 2, 0}}},
        {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{1, 1, 0}, {2, 1, 0}, {2, 2, 0}}},
        {{{0, 0, 0}, {1, 0, 0}, {0.00001f, 0, 0}}},
        {{{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}},
    };
    const Mesh m = MeshOf(meshes[mesh]);
    PartFaceRun run = RunOf(m);
    // One more makes the run claim a second triangle that the mesh lacks, and -1 brings it down to
    // none.
    run.count += extraTriangles;
    PartSubshape face = Plane();
    face.geometry = geometry;
    const HandModelling::FaceOutline outline =
        HandModelling::OutlineOfFace(m, run, face, {Token("edge:Line:4:2,0,0:1,0,0:-:1")});
    QVERIFY(!outline.ok);
    QCOMPARE(outline.reason, reason);
    // A refused outline gives an empty array, so a caller that skips the ok check still gets no
    // entities.
    QCOMPARE(HandModelling::SketchEntities(outline, {}, {1, 0, 0}, {0, 1, 0}), QJsonArray());
  }

  void aTriangleSketchesAsThreeClosedLines() {
    const Mesh mesh = MeshOf({{{0, 0, 0}, {3, 0, 0}, {0, 4, 0}}});
    // The sides are 3, 4 and 5 long. The slanted one goes from (3, 0) to (0, 4), so its midpoint
    // is (1.5, 2) and its direction (-3, 4) / 5 = (-0.6, 0.8).
    const QList<PartSubshape> sides{Token("edge:Line:3:1.5,0,0:1,0,0:-:1"), Token("edge:Line:4:0,2,0:0,1,0:-:2"),
                                    Token("edge:Line:5:1.5,2,0:-0.6,0.8,0:-:3")};
    const HandModelling::FaceOutline outline = HandModelling::OutlineOfFace(mesh, RunOf(mesh), Plane(), sides);
    QVERIFY2(outline.ok && !outline.offset, qPrintable(outline.reason));
    QCOMPARE(Compact(HandModelling::SketchEntities(outline, {}, {1, 0, 0}, {0, 1, 0})),
             QString(R"([{"fromMm":[0,0],"id":1,"kind":"line","toMm":[3,0]},)"
                     R"({"fromMm":[3,0],"id":2,"kind":"line","toMm":[0,4]},)"
                     R"({"fromMm":[0,4],"id":3,"kind":"line","toMm":[0,0]}])"));
  }
};

KESK_TEST(FaceOutlineTest)
#include "FaceOutlineTest.moc"
