/*
 * Checks the functions of Pick, which turn pixels into rays, project points to pixels and test
 * rays and rectangles against triangles, boxes and meshes. Apart from two plain checks, a test is
 * a pair: a _data slot lists rows, and the slot of the same name runs once per row, fetching the
 * columns by name and type, so both sides must agree. Expected numbers are worked out by hand from
 * two cameras, Front with simple axes and Start with the default angles. Where a function returns
 * through reference arguments, these are preset to -7, so a miss also shows that they were left
 * untouched.
 */
#include "KeskTest.h"
#include "GeometryMetaTypes.h"

#include "MeshTestKit.h"
#include "geometry/Pick.h"

#include <QtTest>

#include <climits>
#include <cmath>

// addColumn and QFETCH go through Qt's metatypes, so these declarations must come before Mat4 or
// Ray is first used as a column type.
Q_DECLARE_METATYPE(Mat4)
Q_DECLARE_METATYPE(Ray)

namespace {

// Looking from (0, 500, 0) at the origin: screen right is -X, screen up +Z.
// Orthographic over 1000 x 1000 pixels, one pixel is one mm: px = 500 - x, py = 500 - z.
Mat4 Front(bool orthographic, float aspect = 1) {
  // With aspect 2 the orthographic view is 2000 mm wide and still 1000 mm high, so on 200 x 100
  // pixels one pixel is 10 mm.
  Camera c;
  c.yaw = 0;
  c.pitch = 0;
  c.orthographic = orthographic;
  return c.ProjectionMatrix(aspect) * c.ViewMatrix();
}

// Leaves yaw and pitch at the camera's defaults. The rows that use it expect a view along (-1, 1,
// -1) from 500 mm away, so changing those defaults breaks them.
Mat4 Start(bool orthographic, float aspect) {
  Camera c;
  c.orthographic = orthographic;
  return c.ProjectionMatrix(aspect) * c.ViewMatrix();
}

// Appends three vertices, so triangle n holds vertices 3n to 3n + 2. The box is grown by hand
// along with them: a mesh whose box does not cover its vertices could be passed over by a test
// that looks at the box first.
void AddBareTriangle(Mesh& mesh, const Vec3& a, const Vec3& b, const Vec3& c) {
  for (const Vec3& p : {a, b, c}) {
    mesh.vertices.push_back({p, {}});
    mesh.boxMin = {std::min(mesh.boxMin.x, p.x), std::min(mesh.boxMin.y, p.y), std::min(mesh.boxMin.z, p.z)};
    mesh.boxMax = {std::max(mesh.boxMax.x, p.x), std::max(mesh.boxMax.y, p.y), std::max(mesh.boxMax.z, p.z)};
  }
}

// A square facing the front camera: x and z from -h to h around (cx, cz), at depth y.
void AddSquare(Mesh& mesh, float cx, float cz, float h, float y) {
  // The halves share a diagonal and turn the same way round. A square thus takes two consecutive
  // triangles, and the fourth square added to a mesh holds triangles 6 and 7.
  AddBareTriangle(mesh, {cx - h, y, cz - h}, {cx + h, y, cz - h}, {cx + h, y, cz + h});
  AddBareTriangle(mesh, {cx - h, y, cz - h}, {cx + h, y, cz + h}, {cx - h, y, cz + h});
}

}  // namespace

class PickTest : public QObject {
  Q_OBJECT

 private slots:
  void rayThroughPixel_data() {
    QTest::addColumn<Mat4>("viewProjection");
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("height");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<Vec3>("origin");
    QTest::addColumn<Vec3>("direction");

    // r3 is the component of a unit vector with three equal parts. r6 scales (2, 1, 1) to unit
    // length, as 4 + 1 + 1 = 6.
    const float r3 = 1 / std::sqrt(3.0f), r6 = 1 / std::sqrt(6.0f);
    const float iso = 500 * r3;
    // Orthographic rays start at the near end of the depth range, 1000 mm behind the eye.
    QTest::newRow("start view, middle, orthographic")
        << Start(true, 4.0f / 3) << 800.0f << 600.0f << 400.0f << 300.0f
        << Vec3{1500 * r3, -1500 * r3, 1500 * r3} << Vec3{-r3, r3, -r3};
    // A perspective ray starts 0.5 mm in front of the eye, not at it: 499.5 mm from the target
    // along the diagonal.
    QTest::newRow("start view, middle, perspective")
        << Start(false, 4.0f / 3) << 800.0f << 600.0f << 400.0f << 300.0f
        << Vec3{iso - 0.5f * r3, 0.5f * r3 - iso, iso - 0.5f * r3} << Vec3{-r3, r3, -r3};
    // Pixel (0, 0) is the very corner: no half-pixel offset.
    QTest::newRow("top-left corner, perspective") << Front(false, 2) << 200.0f << 100.0f << 0.0f << 0.0f
                                                  << Vec3{1, 499.5f, 0.5f} << Vec3{2 * r6, -r6, r6};
    // Width and height themselves are valid coordinates for the far corner. Half the view is 2
    // wide and 1 high per unit of depth, so 0.5 mm from the eye the corner lies 1 mm sideways and
    // 0.5 mm down.
    QTest::newRow("bottom-right corner, perspective")
        << Front(false, 2) << 200.0f << 100.0f << 200.0f << 100.0f << Vec3{-1, 499.5f, -0.5f}
        << Vec3{-2 * r6, -r6, -r6};
    // At 10 mm a pixel, 50 pixels right of the middle is x = -500 and 25 above it is z = 250. The
    // start is y = 500 + 1000.
    QTest::newRow("off-centre, orthographic")
        << Front(true, 2) << 200.0f << 100.0f << 150.0f << 25.0f << Vec3{-500, 1500, 250} << Vec3{0, -1, 0};
    // Sizes that cannot be divided by sensibly give a zero ray instead of infinities.
    QTest::newRow("no width") << Front(true) << 0.0f << 100.0f << 0.0f << 0.0f << Vec3{} << Vec3{};
    QTest::newRow("under a pixel high") << Front(true) << 100.0f << 0.5f << 0.0f << 0.0f << Vec3{} << Vec3{};
    // A matrix without an inverse also ends in the zero ray, which Pick::Triangle reports as a
    // miss (row "zero ray" below).
    QTest::newRow("singular matrix") << Mat4{} << 100.0f << 100.0f << 50.0f << 50.0f << Vec3{} << Vec3{};
  }

  void rayThroughPixel() {
    QFETCH(Mat4, viewProjection);
    QFETCH(float, width);
    QFETCH(float, height);
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(Vec3, origin);
    QFETCH(Vec3, direction);
    const Ray ray = Pick::RayThroughPixel(viewProjection, width, height, x, y);
    // The origin gets the looser tolerance because its coordinates run up to 1500, where
    // neighbouring floats are already about 1e-4 apart.
    COMPARE_VEC(ray.origin, origin, 2e-3);
    COMPARE_VEC(ray.direction, direction, 1e-5);
  }

  void toScreenPx_data() {
    QTest::addColumn<Mat4>("viewProjection");
    QTest::addColumn<Vec3>("point");
    QTest::addColumn<bool>("projects");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::newRow("target in the middle") << Front(false, 2) << Vec3{} << true << 100.0f << 50.0f;
    // At depth 500 with a 90 degree view, 10 mm is a hundredth of the half width (1000 mm).
    QTest::newRow("perspective") << Front(false, 2) << Vec3{-10, 0, 5} << true << 101.0f << 49.5f;
    QTest::newRow("orthographic") << Front(true, 2) << Vec3{-500, 0, 250} << true << 150.0f << 25.0f;
    // At the eye the depth to divide by is zero, so there is no pixel to report.
    QTest::newRow("eye, perspective") << Front(false, 2) << Vec3{0, 500, 0} << false << -7.0f << -7.0f;
    QTest::newRow("behind the eye, perspective")
        << Front(false, 2) << Vec3{0, 600, 0} << false << -7.0f << -7.0f;
    // Without a perspective division a point behind the eye still has a pixel. This one is even
    // 500 mm beyond the start of the depth range at y = 1500, so that range does not limit the
    // projection.
    QTest::newRow("behind the eye, orthographic")
        << Front(true, 2) << Vec3{0, 2000, 0} << true << 100.0f << 50.0f;
  }

  void toScreenPx() {
    QFETCH(Mat4, viewProjection);
    QFETCH(Vec3, point);
    QFETCH(bool, projects);
    QFETCH(float, x);
    QFETCH(float, y);
    float gotX = -7, gotY = -7;
    QCOMPARE(Pick::ToScreenPx(point, viewProjection, 200, 100, gotX, gotY), projects);
    QVERIFY2(std::fabs(gotX - x) < 1e-3 && std::fabs(gotY - y) < 1e-3,
             qPrintable(QStringLiteral("(%1, %2)").arg(gotX).arg(gotY)));
  }

  void pixelAndRayAgree() {
    // The ray through the pixel of a point passes through that point.
    for (bool orthographic : {true, false}) {
      const Mat4 m = Start(orthographic, 1.5f);
      for (const Vec3& p : {Vec3{10, 20, 30}, Vec3{-40, 5, 0}, Vec3{0, 0, -25}}) {
        float x = 0, y = 0;
        QVERIFY(Pick::ToScreenPx(p, m, 900, 600, x, y));
        const Ray ray = Pick::RayThroughPixel(m, 900, 600, x, y);
        const Vec3 d = p - ray.origin;
        // Takes away the part of d along the ray and keeps the sideways miss. This holds only for
        // a direction of unit length.
        const Vec3 off = d - ray.direction * d.dot(ray.direction);
        QVERIFY2(off.length() < 1e-2, qPrintable(MeshTestKit::Text(off)));
        // The line also runs backwards through the origin; the point has to lie ahead of it.
        QVERIFY(d.dot(ray.direction) > 0);
      }
    }
  }

  void triangle_data() {
    QTest::addColumn<Ray>("ray");
    QTest::addColumn<bool>("hit");
    QTest::addColumn<float>("t");
    const Vec3 down{0, 0, -1}, up{0, 0, 1};
    QTest::newRow("front") << Ray{{0.5f, 0.5f, 5}, down} << true << 5.0f;
    QTest::newRow("from behind") << Ray{{0.5f, 0.5f, -3}, up} << true << 3.0f;
    QTest::newRow("through a corner") << Ray{{2, 0, 4}, down} << true << 4.0f;
    // The long edge is x + y = 2, and points on it count as inside. The row "outside" has x + y =
    // 3.
    QTest::newRow("on the long edge") << Ray{{1, 1, 1}, down} << true << 1.0f;
    // A distance of exactly 0 is a hit here, whereas ScanIndex::Ray reports none for a ray that
    // starts on a triangle.
    QTest::newRow("starting on it") << Ray{{0.5f, 0.5f, 0}, up} << true << 0.0f;
    QTest::newRow("outside") << Ray{{1.5f, 1.5f, 1}, down} << false << -7.0f;
    QTest::newRow("parallel") << Ray{{0.5f, 0.5f, 0}, {1, 0, 0}} << false << -7.0f;
    QTest::newRow("behind the origin") << Ray{{0.5f, 0.5f, -1}, down} << false << -7.0f;
    QTest::newRow("zero ray") << Ray{} << false << -7.0f;
  }

  void triangle() {
    QFETCH(Ray, ray);
    QFETCH(bool, hit);
    QFETCH(float, t);
    float got = -7;
    QCOMPARE(Pick::Triangle(ray, {0, 0, 0}, {2, 0, 0}, {0, 2, 0}, got), hit);
    QCOMPARE(got, t);
  }

  void box_data() {
    QTest::addColumn<Ray>("ray");
    QTest::addColumn<bool>("hit");
    QTest::addColumn<float>("t");
    const float r3 = 1 / std::sqrt(3.0f);
    QTest::newRow("from outside") << Ray{{-3, 1, 1}, {1, 0, 0}} << true << 3.0f;
    QTest::newRow("diagonal") << Ray{{-1, -1, -1}, {r3, r3, r3}} << true << std::sqrt(3.0f);
    // From inside, the distance is 0, neither the negative entry nor the exit 1 mm ahead.
    QTest::newRow("from inside") << Ray{{1, 1, 1}, {0, -1, 0}} << true << 0.0f;
    QTest::newRow("past it") << Ray{{-3, 5, 1}, {1, 0, 0}} << false << -7.0f;
    QTest::newRow("behind the origin") << Ray{{5, 1, 1}, {1, 0, 0}} << false << -7.0f;
    // Parallel to the x slabs exactly on the lower one: the other axes decide.
    QTest::newRow("parallel on the slab") << Ray{{0, 1, -3}, {0, 0, 1}} << true << 3.0f;
    // With a zero x direction no distance can bring the ray into the slab, so the origin alone
    // decides, without any tolerance.
    QTest::newRow("parallel outside the slab") << Ray{{-0.001f, 1, -3}, {0, 0, 1}} << false << -7.0f;
  }

  void box() {
    QFETCH(Ray, ray);
    QFETCH(bool, hit);
    QFETCH(float, t);
    float got = -7;
    QCOMPARE(Pick::Box(ray, {0, 0, 0}, {2, 2, 2}, got), hit);
    QVERIFY2(std::fabs(got - t) < 1e-6, qPrintable(QString::number(got)));
  }

  void meshTriangle_data() {
    QTest::addColumn<Vec3>("offset");
    QTest::addColumn<Ray>("ray");
    QTest::addColumn<bool>("hit");
    QTest::addColumn<float>("t");
    QTest::addColumn<int>("triangle");
    const Vec3 down{0, 0, -1};
    // Triangle 0 at z 0, triangles 1 and 2 the same at z 5: the nearer, then the lower index.
    QTest::newRow("nearest, lower of equals") << Vec3{} << Ray{{0.5f, 0.5f, 10}, down} << true << 5.0f << 1;
    // At (1.5, 0.2) the sum 1.7 is within triangle 0, which reaches to 2, but outside the small
    // ones, which reach to 1.
    QTest::newRow("only the far one") << Vec3{} << Ray{{1.5f, 0.2f, 10}, down} << true << 10.0f << 0;
    // The offset puts the small triangles at z = 5 - 2 = 3, which is 7 below the start.
    QTest::newRow("moved by the offset")
        << Vec3{100, 0, -2} << Ray{{100.5f, 0.5f, 10}, down} << true << 7.0f << 1;
    QTest::newRow("offset moves it away")
        << Vec3{100, 0, 0} << Ray{{0.5f, 0.5f, 10}, down} << false << -7.0f << -7;
    QTest::newRow("misses the box") << Vec3{} << Ray{{0.5f, 0.5f, 10}, {1, 0, 0}} << false << -7.0f << -7;
  }

  void meshTriangle() {
    QFETCH(Vec3, offset);
    QFETCH(Ray, ray);
    QFETCH(bool, hit);
    QFETCH(float, t);
    QFETCH(int, triangle);
    Mesh mesh;
    AddBareTriangle(mesh, {0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    AddBareTriangle(mesh, {0, 0, 5}, {1, 0, 5}, {0, 1, 5});
    AddBareTriangle(mesh, {0, 0, 5}, {1, 0, 5}, {0, 1, 5});
    float gotT = -7;
    int gotTriangle = -7;
    QCOMPARE(Pick::MeshTriangle(ray, mesh, offset, gotT, gotTriangle), hit);
    QCOMPARE(gotT, t);
    QCOMPARE(gotTriangle, triangle);
    // MeshHit must agree with MeshTriangle on the same ray, so the distance is preset again to
    // show what this call writes.
    gotT = -7;
    QCOMPARE(Pick::MeshHit(ray, mesh, offset, gotT), hit);
    QCOMPARE(gotT, t);
  }

  void meshTooSmall() {
    Mesh mesh;
    AddBareTriangle(mesh, {0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    // Two vertices make no triangle, yet the box still covers the old one and the ray runs through
    // it. Rejecting by the box alone would not be enough.
    mesh.vertices.resize(2);
    float t = -7;
    QVERIFY(!Pick::MeshHit({{0.1f, 0.1f, 1}, {0, 0, -1}}, mesh, {}, t));
    QCOMPARE(t, -7.0f);
  }

  void distanceToSegment_data() {
    // Six numbers in the order px, py, ax, ay, bx, by.
    QTest::addColumn<QList<float>>("pab");
    QTest::addColumn<float>("distance");
    QTest::newRow("a = b") << QList<float>{3, 4, 0, 0, 0, 0} << 5.0f;
    // So short a segment counts as the point a. Measured to b the distance would be about 4.9997,
    // well outside the 1e-5 allowed.
    QTest::newRow("under a thousandth long") << QList<float>{3, 4, 0, 0, 0.0005f, 0} << 5.0f;
    QTest::newRow("beyond b") << QList<float>{13, 4, 0, 0, 10, 0} << 5.0f;
    QTest::newRow("before a") << QList<float>{-3, -4, 0, 0, 10, 0} << 5.0f;
    QTest::newRow("beside the middle") << QList<float>{5, 7, 0, 0, 10, 0} << 7.0f;
    QTest::newRow("slanted") << QList<float>{0, 2, 0, 0, 2, 2} << std::sqrt(2.0f);
  }

  void distanceToSegment() {
    QFETCH(QList<float>, pab);
    QFETCH(float, distance);
    QVERIFY(std::fabs(Pick::DistanceToSegmentPx(pab[0], pab[1], pab[2], pab[3], pab[4], pab[5]) - distance) <
            1e-5);
  }

  void facesInsideRect_data() {
    QTest::addColumn<Vec3>("offset");
    QTest::addColumn<QList<float>>("rect");
    QTest::addColumn<QList<int>>("faces");
    // Faces come back in the order of the runs, not by depth or number. Face 4 is missing because
    // it is hidden.
    QTest::newRow("all that are seen") << Vec3{} << QList<float>{400, 400, 600, 600} << QList<int>{7, 3, 9};
    QTest::newRow("corners given backwards")
        << Vec3{} << QList<float>{600, 600, 400, 400} << QList<int>{7, 3, 9};
    QTest::newRow("one face") << Vec3{} << QList<float>{455, 494, 471, 506} << QList<int>{9};
    // The right side at 469 cuts off the edge of face 9 at 470, and a face has to lie wholly
    // inside.
    QTest::newRow("a vertex a pixel outside") << Vec3{} << QList<float>{455, 494, 469, 506} << QList<int>{};
    // Face 4 lies wholly inside but behind faces 3 and 7.
    QTest::newRow("hidden face") << Vec3{} << QList<float>{497, 497, 503, 503} << QList<int>{3};
    // Moving by +100 in x shifts pixels 100 to the left: face 7 now covers 390..410 and face 9
    // 360..370.
    QTest::newRow("moved by the offset")
        << Vec3{100, 0, 0} << QList<float>{300, 400, 420, 600} << QList<int>{7, 3, 9};
    // Face 3 now covers 398..402 and so sticks out of the left side by only two pixels, which is
    // enough to drop it.
    QTest::newRow("offset moves them out")
        << Vec3{100, 0, 0} << QList<float>{400, 400, 600, 600} << QList<int>{};
  }

  void facesInsideRect() {
    QFETCH(Vec3, offset);
    QFETCH(QList<float>, rect);
    QFETCH(QList<int>, faces);
    Mesh mesh;
    AddSquare(mesh, 0, 0, 10, 0);  // face 7
    AddSquare(mesh, 0, 0, 2, 20);  // face 3, in front of 7
    AddSquare(mesh, 0, 0, 1, -5);  // face 4, behind 7
    AddSquare(mesh, 35, 0, 5, 0);  // face 9, beside 7: pixels 460..470, 495..505
    // A run is face number, first triangle, triangle count; the mesh has triangles 0 to 7. Run 50
    // would reach triangle 8, 51 is empty, 52 starts below zero, and in 53 first plus count
    // overflows an int, so a bounds check cannot simply add the two.
    const std::vector<Pick::FaceRun> runs{
        {7, 0, 2},
        {3, 2, 2},
        {4, 4, 2},
        {9, 6, 2},
        // Runs that do not fit the mesh are passed over, never read.
        {50, 7, 2},
        {51, 0, 0},
        {52, -2, 4},
        {53, INT_MAX, INT_MAX},
    };
    const std::vector<int> got = Pick::FacesInsideRect(mesh, offset, runs, Front(true), 1000, 1000, rect[0],
                                                       rect[1], rect[2], rect[3]);
    QCOMPARE(QList<int>(got.begin(), got.end()), faces);
  }
};

KESK_TEST(PickTest)
#include "PickTest.moc"
