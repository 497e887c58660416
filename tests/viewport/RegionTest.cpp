/*
 * Checks the regions a user draws on the screen and what they pick from meshes and boxes. The
 * first slots test regions alone, in pixels; the later ones project small meshes through a known
 * view and compare what RegionPick takes. The flag after the region chooses the rule: false is the
 * window rule, where everything must lie inside, true the crossing rule, where touching is enough.
 * TopDown gives pixels that can be worked out by hand, while the camera views bring in hidden
 * faces and points behind the eye. The last two slots compare RegionPick with a slower answer
 * worked out in the test, on input that is the same on each run.
 */
#include "KeskTest.h"

#include "viewport/Region.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>

// Both types are columns in the data slots below, and QTest can only store and fetch types known
// to Qt's meta-type system.
Q_DECLARE_METATYPE(RegionShape)
Q_DECLARE_METATYPE(std::vector<RegionPx>)

namespace {

using Points = std::vector<RegionPx>;

// Looks straight down -z: world (x, y) in -2..2 fills a 200 by 200 view, pixel
// (50x + 100, 100 - 50y); nearer points have larger z.
Mat4 TopDown() {
  Mat4 m;
  m.m[0] = 0.5f;
  m.m[5] = 0.5f;
  // The small factor keeps the cube's heights of -1 to 1 within depths of -0.01 to 0.01, and the 1
  // in the last entry keeps w at 1, so nothing shrinks with distance.
  m.m[10] = 0.01f;
  m.m[15] = 1;
  return m;
}

// Declared here because Cube calls it before its definition.
void Boxed(Mesh& mesh);

// A cube of side 2 about the origin; its faces, as runs of two triangles, in the order
// -x, +x, -y, +y, -z, +z, numbered 10 to 15.
Mesh Cube(std::vector<Pick::FaceRun>& runs) {
  Mesh mesh;
  // Each quad becomes triangles a, b, c and a, c, d with vertices of their own. Opposite faces are
  // wound the same way, so seen from (1, -1, 1) all six have the same winding: only what lies in
  // front can hide a face, not its winding.
  const auto quad = [&mesh, &runs](int face, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    // Must be read before the vertices are added, as three vertices make one triangle: the third
    // quad starts at 12 / 3 * 1 = triangle 4.
    const int first = int(mesh.vertices.size() / 3);
    for (const Vec3& p : {a, b, c, a, c, d}) mesh.vertices.push_back({p, {}});
    runs.push_back({face, first, 2});
  };
  quad(10, {-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1});
  quad(11, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1});
  quad(12, {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1});
  quad(13, {-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1});
  quad(14, {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1});
  quad(15, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1});
  Boxed(mesh);
  return mesh;
}

// The isometric view from (1, -1, 1) that the camera starts with, 400 by 400 pixels.
Mat4 Isometric() {
  Camera camera;
  camera.distance = 10;
  camera.FocusOn({0, 0, 0}, 3);
  return camera.ProjectionMatrix(1) * camera.ViewMatrix();
}

// The mesh's box, which the ray cast tests first.
void Boxed(Mesh& mesh) {
  // Only widens the box it finds, so call it once all vertices are in; one added later would lie
  // outside the box and could be missed by the ray cast.
  for (const Vertex& v : mesh.vertices) {
    mesh.boxMin = {std::min(mesh.boxMin.x, v.position.x), std::min(mesh.boxMin.y, v.position.y),
                   std::min(mesh.boxMin.z, v.position.z)};
    mesh.boxMax = {std::max(mesh.boxMax.x, v.position.x), std::max(mesh.boxMax.y, v.position.y),
                   std::max(mesh.boxMax.z, v.position.z)};
  }
}

ScreenRegion Rect(float x0, float y0, float x1, float y1) {
  return ScreenRegion::Of(RegionShape::Rectangle, {{x0, y0}, {x1, y1}});
}

// For square views only, as one size serves as width and height. A point behind the eye has no
// pixel, so the test program aborts rather than go on with a meaningless one.
RegionPx ScreenOf(const Vec3& p, const Mat4& vp, float size) {
  RegionPx px;
  if (!Pick::ToScreenPx(p, vp, size, size, px.x, px.y)) qFatal("behind the eye");
  return px;
}

}  // namespace

class RegionTest : public QObject {
  Q_OBJECT

 private slots:
  // The limits below which a drag counts as a click: a rectangle needs 2 pixels in at least one
  // direction, a circle a radius of 2, a lasso three points. Paint counts from its first point.
  void drawn_data() {
    QTest::addColumn<RegionShape>("shape");
    QTest::addColumn<Points>("points");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("nothing") << RegionShape::Paint << Points{} << false;
    QTest::newRow("paint click") << RegionShape::Paint << Points{{5, 5}} << true;
    QTest::newRow("rectangle click") << RegionShape::Rectangle << Points{{5, 5}} << false;
    QTest::newRow("rectangle 1 by 1") << RegionShape::Rectangle << Points{{5, 5}, {6, 6}} << false;
    QTest::newRow("rectangle 2 wide") << RegionShape::Rectangle << Points{{5, 5}, {7, 5}} << true;
    // Only the first and last points span a rectangle: (5, 5) to (5, 3) is 0 wide and 2 tall. The
    // middle point would have made it 15 wide.
    QTest::newRow("rectangle 2 tall") << RegionShape::Rectangle << Points{{5, 5}, {20, 0}, {5, 3}} << true;
    QTest::newRow("circle 1.9") << RegionShape::Circle << Points{{5, 5}, {6.9f, 5}} << false;
    QTest::newRow("circle 2") << RegionShape::Circle << Points{{5, 5}, {5, 7}} << true;
    QTest::newRow("lasso of two") << RegionShape::Lasso << Points{{0, 0}, {10, 10}} << false;
    QTest::newRow("lasso of three") << RegionShape::Lasso << Points{{0, 0}, {10, 10}, {0, 10}} << true;
    // A value that matches no known shape must be refused even with enough points.
    QTest::newRow("other shape") << RegionShape(7) << Points{{0, 0}, {10, 10}, {0, 10}} << false;
  }
  void drawn() {
    QFETCH(RegionShape, shape);
    QFETCH(Points, points);
    QFETCH(bool, drawn);
    QCOMPARE(ScreenRegion::Of(shape, points).Drawn(), drawn);
  }

  void contains_data() {
    QTest::addColumn<RegionShape>("shape");
    QTest::addColumn<Points>("points");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<bool>("inside");
    // Spans x 10 to 30 and y 5 to 20, from the first and last points. Were (0, 0) counted, the
    // point (1, 1) would be inside.
    const Points rect{{10, 20}, {0, 0}, {30, 5}};
    QTest::newRow("rectangle inside") << RegionShape::Rectangle << rect << 20.f << 10.f << true;
    QTest::newRow("rectangle border") << RegionShape::Rectangle << rect << 30.f << 5.f << true;
    QTest::newRow("rectangle middle point ignored") << RegionShape::Rectangle << rect << 1.f << 1.f << false;
    QTest::newRow("rectangle outside") << RegionShape::Rectangle << rect << 30.1f << 10.f << false;
    // The first point is the centre and the last lies on the rim: (3, 4) gives a radius of 5. The
    // rim belongs to the circle, while (4, 3.1) has a squared distance of 25.61, over 25.
    const Points circle{{0, 0}, {7, 7}, {3, 4}};
    QTest::newRow("circle at radius") << RegionShape::Circle << circle << 0.f << -5.f << true;
    QTest::newRow("circle beyond") << RegionShape::Circle << circle << 4.f << 3.1f << false;
    const Points vee{{0, 0}, {10, 10}, {20, 0}, {10, 20}};  // arrow head pointing down
    QTest::newRow("lasso inside") << RegionShape::Lasso << vee << 10.f << 15.f << true;
    // The outline dips down to (10, 10) at the middle, so (10, 5) lies within the bounds but
    // outside the shape.
    QTest::newRow("lasso notch") << RegionShape::Lasso << vee << 10.f << 5.f << false;
    QTest::newRow("lasso of two points") << RegionShape::Lasso << Points{{0, 0}, {10, 10}} << 5.f << 5.f << false;
    // No radius is passed, so these rows fix the default brush radius at 16 pixels, edge included.
    QTest::newRow("paint click disc") << RegionShape::Paint << Points{{50, 50}} << 50.f << 66.f << true;
    QTest::newRow("paint click beyond") << RegionShape::Paint << Points{{50, 50}} << 50.f << 66.5f << false;
    QTest::newRow("paint stroke") << RegionShape::Paint << Points{{0, 0}, {100, 0}} << 60.f << -16.f << true;
    // Stroke ends are round: 12 past the end and 12 to the side is 16.97 away, beyond the radius
    // of 16, though a square end would hold it.
    QTest::newRow("paint stroke end") << RegionShape::Paint << Points{{0, 0}, {100, 0}} << 112.f << 12.f << false;
    QTest::newRow("empty") << RegionShape::Rectangle << Points{} << 0.f << 0.f << false;
  }
  void contains() {
    QFETCH(RegionShape, shape);
    QFETCH(Points, points);
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(bool, inside);
    QCOMPARE(ScreenRegion::Of(shape, points).Contains(x, y), inside);
  }

  // Bounds writes left, top, right and bottom, with y growing downwards, and writes zeros for a
  // region without points.
  void boundsAndOutline() {
    float a, b, c, d;
    ScreenRegion::Of(RegionShape::Rectangle, {}).Bounds(a, b, c, d);
    QCOMPARE((std::vector<float>{a, b, c, d}), (std::vector<float>{0, 0, 0, 0}));
    ScreenRegion::Of(RegionShape::Rectangle, {{10, 20}, {50, 50}, {0, 5}}).Bounds(a, b, c, d);
    QCOMPARE((std::vector<float>{a, b, c, d}), (std::vector<float>{0, 5, 10, 20}));
    ScreenRegion::Of(RegionShape::Circle, {{10, 20}, {13, 24}}).Bounds(a, b, c, d);
    QCOMPARE((std::vector<float>{a, b, c, d}), (std::vector<float>{5, 15, 15, 25}));
    ScreenRegion::Of(RegionShape::Lasso, {{10, 20}, {50, 0}, {0, 5}}).Bounds(a, b, c, d);
    QCOMPARE((std::vector<float>{a, b, c, d}), (std::vector<float>{0, 0, 50, 20}));
    // The brush radius widens the bounds on each side: x 10 to 50 becomes 6 to 54 and y 0 to 20
    // becomes -4 to 24.
    ScreenRegion::Of(RegionShape::Paint, {{10, 20}, {50, 0}}, 4).Bounds(a, b, c, d);
    QCOMPARE((std::vector<float>{a, b, c, d}), (std::vector<float>{6, -4, 54, 24}));

    // Turns the points into text, so that a failed comparison prints both lists.
    const auto said = [](const std::vector<RegionPx>& points) {
      QStringList out;
      for (const RegionPx& p : points) out << QStringLiteral("%1,%2").arg(p.x).arg(p.y);
      return out.join(' ');
    };
    QCOMPARE(said(ScreenRegion::Of(RegionShape::Rectangle, {{10, 20}, {0, 0}, {30, 5}}).Outline()),
             QString("10,20 30,20 30,5 10,5"));
    QCOMPARE(said(ScreenRegion::Of(RegionShape::Lasso, {{1, 2}, {3, 4}, {5, 0}}).Outline()), QString("1,2 3,4 5,0"));
    QCOMPARE(said(ScreenRegion::Of(RegionShape::Paint, {{1, 2}}).Outline()), QString("1,2"));
    QVERIFY(ScreenRegion::Of(RegionShape::Circle, {}).Outline().empty());
    const std::vector<RegionPx> circle = ScreenRegion::Of(RegionShape::Circle, {{10, 10}, {10, 20}}).Outline();
    QCOMPARE(circle.size(), size_t(64));
    // Point 0 lies at angle 0, a quarter turn is 16 points and a half turn 32. Only point 0 is
    // compared as text; the other two carry rounding from sine and cosine and get a tolerance
    // below.
    QCOMPARE(said({circle[0], circle[16], circle[32]}).section(' ', 0, 0), QString("20,10"));
    QVERIFY(std::fabs(circle[16].x - 10) < 1e-4f && std::fabs(circle[16].y - 20) < 1e-4f);
    QVERIFY(std::fabs(circle[32].x - 0) < 1e-4f && std::fabs(circle[32].y - 10) < 1e-4f);
  }

  // Each row holds the two ends of one segment, then the two ends of the other, as x, y pairs.
  void segmentsMeet_data() {
    QTest::addColumn<QList<float>>("s");
    QTest::addColumn<bool>("meet");
    QTest::newRow("cross") << QList<float>{0, 0, 4, 4, 0, 4, 4, 0} << true;
    QTest::newRow("collinear overlap") << QList<float>{0, 0, 4, 0, 2, 0, 6, 0} << true;
    // All four points lie on one line, so which side they fall on says nothing; only comparing the
    // spans 0 to 1 and 2 to 3 shows the gap.
    QTest::newRow("collinear apart") << QList<float>{0, 0, 1, 0, 2, 0, 3, 0} << false;
    QTest::newRow("share an end") << QList<float>{0, 0, 2, 0, 2, 0, 2, 5} << true;
    QTest::newRow("end on the other") << QList<float>{0, 0, 4, 0, 2, 0, 2, 3} << true;
    QTest::newRow("parallel half a pixel apart") << QList<float>{0, 0, 4, 0, 0, 0.5f, 4, 0.5f} << false;
    QTest::newRow("short of it") << QList<float>{0, 0, 4, 0, 2, 0.5f, 2, 3} << false;
  }
  // Asked both ways round, since the answer must not depend on which segment comes first.
  void segmentsMeet() {
    QFETCH(QList<float>, s);
    QFETCH(bool, meet);
    QCOMPARE(SegmentsMeet(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]), meet);
    QCOMPARE(SegmentsMeet(s[4], s[5], s[6], s[7], s[0], s[1], s[2], s[3]), meet);
  }

  void touchingSegmentsAndTriangles() {
    const ScreenRegion rect = Rect(10, 10, 20, 20);
    QVERIFY(rect.Touches(0, 15, 30, 15));   // straight through
    QVERIFY(rect.Touches(15, 15, 100, 100));  // one end inside
    QVERIFY(!rect.Touches(0, 0, 30, 5));
    const ScreenRegion circle = ScreenRegion::Of(RegionShape::Circle, {{0, 0}, {5, 0}});
    // The line y = 5 only grazes the circle of radius 5, and that counts as touching, just as its
    // rim counts as inside.
    QVERIFY(circle.Touches(-10, 5, 10, 5));
    QVERIFY(!circle.Touches(-10, 5.1f, 10, 5.1f));
    const ScreenRegion stroke = ScreenRegion::Of(RegionShape::Paint, {{0, 0}, {100, 0}}, 4);
    QVERIFY(stroke.Touches(50, 10, 50, -10));  // crosses the stroke
    QVERIFY(stroke.Touches(104, -10, 104, 10));  // four pixels past its end
    QVERIFY(!stroke.Touches(105, -10, 105, 10));
    const ScreenRegion click = ScreenRegion::Of(RegionShape::Paint, {{0, 0}}, 4);
    QVERIFY(click.Touches(-10, 4, 10, 4));
    QVERIFY(!click.Touches(-10, 4.5f, 10, 4.5f));

    // A triangle round the whole region touches it through the inside point; one beside
    // it does not.
    QVERIFY(rect.TouchesTriangle({-100, -100}, {200, -100}, {15, 200}));
    // The same triangle with its corners in reverse: the winding must not change the answer.
    QVERIFY(rect.TouchesTriangle({15, 200}, {200, -100}, {-100, -100}));
    QVERIFY(!rect.TouchesTriangle({30, 30}, {40, 30}, {30, 40}));
    const ScreenRegion lasso = ScreenRegion::Of(RegionShape::Lasso, {{10, 10}, {20, 10}, {15, 20}});
    RegionPx at;
    QVERIFY(lasso.InsidePoint(at));
    // This fixes the exact point chosen. It does lie inside: at y = 11.5 the lasso runs from x =
    // 10.75 to 19.25.
    QCOMPARE(at.x, 11.5f);
    QCOMPARE(at.y, 11.5f);
    QVERIFY(lasso.TouchesTriangle({-100, -100}, {200, -100}, {15, 200}));
    // Two points enclose no area, so no inside point exists and InsidePoint says so by returning
    // false.
    QVERIFY(!ScreenRegion::Of(RegionShape::Lasso, {{0, 0}, {10, 10}}).InsidePoint(at));
  }

  void facesOfACube() {
    std::vector<Pick::FaceRun> runs;
    const Mesh cube = Cube(runs);
    const Mat4 iso = Isometric();
    const float size = 400;
    const ScreenRegion all = Rect(0, 0, size, size);
    // Only the three faces turned to the eye show; the others are hidden by the cube itself.
    QCOMPARE(RegionPick::Faces(cube, {}, runs, iso, size, size, all, false), (std::vector<int>{11, 12, 15}));
    QCOMPARE(RegionPick::Faces(cube, {}, runs, iso, size, size, all, true), (std::vector<int>{11, 12, 15}));

    // A small box round the middle of the top face: the window rule takes nothing, the
    // crossing rule the top face alone.
    const RegionPx top = ScreenOf({0, 0, 1}, iso, size);
    // Four pixels wide: large enough to count as drawn, yet far smaller than the top face, so no
    // edge of that face runs through it. The face is taken because it encloses the box.
    const ScreenRegion small = Rect(top.x - 2, top.y - 2, top.x + 2, top.y + 2);
    QCOMPARE(RegionPick::Faces(cube, {}, runs, iso, size, size, small, false), std::vector<int>{});
    QCOMPARE(RegionPick::Faces(cube, {}, runs, iso, size, size, small, true), std::vector<int>{15});

    // Moved by its offset, the cube leaves the small box.
    QCOMPARE(RegionPick::Faces(cube, {0, 0, 5}, runs, iso, size, size, small, true), std::vector<int>{});

    // The window rule drops a face with one vertex just outside.
    const RegionPx a = ScreenOf({1, -1, 1}, iso, size);
    const RegionPx b = ScreenOf({-1, 1, 1}, iso, size);
    const RegionPx c = ScreenOf({1, 1, 1}, iso, size);
    const RegionPx d = ScreenOf({-1, -1, 1}, iso, size);
    // The tightest rectangle round the four projected corners. It passes only because the border
    // belongs to a region; the two side faces reach further down the screen and drop out.
    const float left = std::min({a.x, b.x, c.x, d.x}), right = std::max({a.x, b.x, c.x, d.x});
    const float up = std::min({a.y, b.y, c.y, d.y}), down = std::max({a.y, b.y, c.y, d.y});
    QVERIFY(RegionPick::Faces(cube, {}, runs, iso, size, size, Rect(left, up, right, down), false) ==
            std::vector<int>{15});
    // Half a pixel off the left side leaves just the leftmost corner outside, which is enough for
    // the window rule to drop the face.
    QVERIFY(RegionPick::Faces(cube, {}, runs, iso, size, size, Rect(left + 0.5f, up, right, down), false).empty());

    // Runs beyond the mesh or empty are skipped; nothing drawn takes nothing.
    std::vector<Pick::FaceRun> odd{{1, 11, 2}, {2, 0, 0}, {3, 10, 2}};
    // The mesh has triangles 0 to 11. The first run would need 11 and 12, so it is skipped whole
    // although 11 exists; the second is empty; the third is the top face, which shows.
    QCOMPARE(RegionPick::Faces(cube, {}, odd, iso, size, size, all, true), std::vector<int>{3});
    // A rectangle of 1 by 1 pixel is below the 2 pixel limit, so it counts as a click and not as a
    // region.
    QCOMPARE(RegionPick::Faces(cube, {}, runs, iso, size, size, Rect(1, 1, 2, 2), true), std::vector<int>{});
  }

  void partsAndBoxes() {
    std::vector<Pick::FaceRun> runs;
    const Mesh cube = Cube(runs);
    const Mat4 down = TopDown();  // the cube covers pixels 50..150
    QVERIFY(RegionPick::PartIn(cube, {}, down, 200, 200, Rect(49, 49, 151, 151), false, 20000));
    QVERIFY(!RegionPick::PartIn(cube, {}, down, 200, 200, Rect(51, 49, 151, 151), false, 20000));
    // The rectangle overlaps only the last 2 pixels of the cube's corner at (150, 150), which the
    // crossing rule accepts. Starting at 151, in the next check, it misses.
    QVERIFY(RegionPick::PartIn(cube, {}, down, 200, 200, Rect(148, 148, 160, 160), true, 20000));
    QVERIFY(!RegionPick::PartIn(cube, {}, down, 200, 200, Rect(151, 151, 160, 160), true, 20000));
    // A mesh without triangles is never taken here, even by a region over the whole view;
    // otherwise an empty part would count as lying wholly inside.
    QVERIFY(!RegionPick::PartIn(Mesh(), {}, down, 200, 200, Rect(0, 0, 200, 200), true, 20000));

    QVERIFY(RegionPick::BoxIn({-1, -1, -1}, {1, 1, 1}, down, 200, 200, Rect(50, 50, 150, 150), false));
    QVERIFY(!RegionPick::BoxIn({-1, -1, -1}, {1, 1, 1}, down, 200, 200, Rect(50, 50, 149, 150), false));
    // Lies across the box's right side at x = 150, which is what the crossing rule looks for in a
    // box: its edges, not its area.
    QVERIFY(RegionPick::BoxIn({-1, -1, -1}, {1, 1, 1}, down, 200, 200, Rect(140, 90, 160, 95), true));
    // Wholly inside the box's image, touching no edge: the crossing rule does not take it.
    const ScreenRegion inner = Rect(90, 90, 110, 110);
    QVERIFY(!RegionPick::BoxIn({-1, -1, -1}, {1, 1, 1}, down, 200, 200, inner, true));
    QVERIFY(!RegionPick::BoxIn({-1, -1, -1}, {1, 1, 1}, down, 200, 200, inner, false));
    // ... while the part's own triangles, enclosing it, do take it.
    QVERIFY(RegionPick::PartIn(cube, {}, down, 200, 200, inner, true, 20000));

    // Behind the eye: a perspective view from z = 10 looking down.
    Camera camera;
    camera.orthographic = false;
    camera.target = {0, 0, 0};
    camera.distance = 10;
    camera.PutEyeOn({0, 0, 1});
    const Mat4 eye = camera.ProjectionMatrix(1) * camera.ViewMatrix();
    // Far larger than the view, so that only being behind the eye can keep something out.
    const ScreenRegion everything = Rect(-1e6f, -1e6f, 1e6f, 1e6f);
    QVERIFY(RegionPick::BoxIn({-1, -1, -1}, {1, 1, 1}, eye, 200, 200, everything, false));
    // The eye is at z = 10 and the upper corners at z = 20. A corner behind the eye has no pixel
    // and cannot count as inside, so the window rule refuses the box.
    QVERIFY(!RegionPick::BoxIn({-1, -1, -1}, {1, 1, 20}, eye, 200, 200, everything, false));
    QVERIFY(!RegionPick::PartIn(cube, {0, 0, 15}, eye, 200, 200, everything, false, 20000));
  }

  void largeMeshesAreSampled() {
    // 50,000 triangles: the even ones inside the box round the centre, the odd ones
    // far outside it. A budget of 20,000 tests every second triangle, the even ones.
    Mesh mesh;
    for (int t = 0; t < 50000; ++t) {
      // The even triangles land near pixel (100, 100), the odd ones at (175, 25): 50·1.5 + 100 and
      // 100 - 50·1.5.
      const float at = (t % 2) ? 1.5f : 0;
      for (const Vec3& p : {Vec3{at, at, 0}, Vec3{at + 0.01f, at, 0}, Vec3{at, at + 0.01f, 0}})
        mesh.vertices.push_back({p, {}});
    }
    const Mat4 down = TopDown();
    const ScreenRegion centre = Rect(95, 95, 105, 105);
    const ScreenRegion corner = Rect(170, 20, 180, 30);
    // The step is 50,000 / 20,000 = 2 in whole numbers, so the odd triangles are never looked at
    // and the part is taken although half of it lies outside.
    QVERIFY(RegionPick::PartIn(mesh, {}, down, 200, 200, centre, false, 20000));
    QVERIFY(!RegionPick::PartIn(mesh, {}, down, 200, 200, centre, false, 0));
    // The price of sampling under the crossing rule: the odd triangles do lie in this corner but
    // are passed over. With a budget of 50,000 the step is 1 and they are found.
    QVERIFY(!RegionPick::PartIn(mesh, {}, down, 200, 200, corner, true, 20000));
    QVERIFY(RegionPick::PartIn(mesh, {}, down, 200, 200, corner, true, 50000));
    // 50,000 / 30,000 is 1: every triangle is tested.
    QVERIFY(!RegionPick::PartIn(mesh, {}, down, 200, 200, centre, false, 30000));
  }

  void largeMeshesSeeWhatTheFullScanSees() {
    // A heap of 3,000 random triangles in two-triangle faces, some behind the eye, under a
    // perspective view: every face the crossing rule takes over the whole view is one of
    // whose triangles the full scan of the mesh (Pick::MeshTriangle) finds first at its
    // centroid, and no other.
    QRandomGenerator random(4242);
    // A random value from -span up to span. The braces around the calls below fix their order from
    // left to right, so the seed yields the same mesh with each compiler.
    const auto any = [&random](double span) { return float(random.bounded(2 * span) - span); };
    Mesh mesh;
    std::vector<Pick::FaceRun> runs;
    for (int f = 0; f < 1500; ++f) {
      const Vec3 centre{any(14), any(14), any(12)};
      for (int k = 0; k < 6; ++k)
        mesh.vertices.push_back({centre + Vec3{any(0.6), any(0.6), any(0.6)}, {}});
      runs.push_back({f, 2 * f, 2});
    }
    // Needed before Pick::MeshTriangle is used below, as the ray cast tests the box first.
    Boxed(mesh);
    Camera camera;
    camera.orthographic = false;
    camera.distance = 10;
    // The aspect of 1.5 has to match the view of 600 by 400 pixels below.
    const Mat4 vp = camera.ProjectionMatrix(1.5f) * camera.ViewMatrix();
    const float w = 600, h = 400;
    // Shifts the whole mesh. The picking calls take it as an argument, but the reference loop adds
    // it by hand to each vertex it projects.
    const Vec3 at{0.5f, 0, 0};

    std::vector<int> expected;
    for (const Pick::FaceRun& run : runs) {
      bool seen = false;
      for (int t = run.firstTriangle; !seen && t < run.firstTriangle + run.triangleCount; ++t) {
        bool front = true;
        Vec3 centroid;
        for (int k = 0; k < 3; ++k) {
          const Vec3 p = mesh.vertices[size_t(3 * t + k)].position + at;
          float x, y;
          // Once a corner is behind the eye, front stays false and the triangle is passed over.
          // Its face can still be seen through its other triangle.
          front = front && Pick::ToScreenPx(p, vp, w, h, x, y);
          centroid += p * (1.0f / 3);
        }
        float x, y, hitT;
        int hit = -1;
        if (!front || !Pick::ToScreenPx(centroid, vp, w, h, x, y)) continue;
        // The ray through the centroid must hit this face first. A hit on the other triangle of
        // the same run counts too, since faces are picked and not triangles.
        seen = Pick::MeshTriangle(Pick::RayThroughPixel(vp, w, h, x, y), mesh, at, hitT, hit) &&
               hit >= run.firstTriangle && hit < run.firstTriangle + run.triangleCount;
      }
      if (seen) expected.push_back(run.face);
    }
    const std::vector<int> taken = RegionPick::Faces(mesh, at, runs, vp, w, h, Rect(-1e6f, -1e6f, 1e6f, 1e6f), true);
    // Makes sure the comparison means something: most faces must be visible, but some must be
    // hidden or behind the eye.
    QVERIFY(expected.size() > 1000 && expected.size() < 1500);
    // Compares the order as well: faces come back in the order of their runs.
    QCOMPARE(taken, expected);
  }

  void aLongLassoTakesWhatItsOwnTestHolds() {
    // A star of 400 points: a part of one tiny triangle is taken by the window rule
    // exactly when the region holds all three of its corners, on rows between the
    // star's points, through them and above and below it.
    Points star;
    for (int k = 0; k < 400; ++k) {
      const double t = 2 * M_PI * k / 400;
      // The radius swings between 30 and 90 nine times round, so a row can enter and leave the
      // star several times, and the star stays within 10 to 190 of the 200 pixel view.
      const double r = 60 + 30 * std::sin(9 * t);
      star.push_back({float(100 + r * std::cos(t)), float(100 + r * std::sin(t))});
    }
    const ScreenRegion region = ScreenRegion::Of(RegionShape::Lasso, star);
    const Mat4 down = TopDown();
    int taken = 0;
    for (int row = 0; row <= 200; ++row)
      for (int column = 0; column <= 200; column += 3) {
        // Odd rows run exactly through the height of a star point, where counting edge crossings
        // can easily count one twice or not at all. Even rows are whole pixels, and rows 0 and 200
        // lie above and below the star.
        const float x = float(column), y = row % 2 ? star[size_t(row) % star.size()].y : float(row);
        // World points that land on these pixels under the top-down view.
        const auto world = [](float px, float py) { return Vec3{(px - 100) / 50, (100 - py) / 50, 0}; };
        Mesh mesh;
        for (const Vec3& p : {world(x, y), world(x + 0.5f, y), world(x, y + 0.25f)})
          mesh.vertices.push_back({p, {}});
        bool inside = true;
        // Projects the corners back instead of using x and y directly: the way to world units and
        // back can shift a value by a rounding step, and close to the outline that could change
        // the answer.
        for (const Vertex& v : mesh.vertices) {
          float px = 0, py = 0;
          QVERIFY(Pick::ToScreenPx(v.position, down, 200, 200, px, py));
          inside = inside && region.Contains(px, py);
        }
        QCOMPARE(RegionPick::PartIn(mesh, {}, down, 200, 200, region, false, 20000), inside);
        // Adds 1 for each triangle inside. The check after the loops needs more than 1000 of them,
        // so the test cannot pass on outside cases alone.
        taken += inside;
      }
    QVERIFY(taken > 1000);
  }
};

KESK_TEST(RegionTest)
#include "RegionTest.moc"
