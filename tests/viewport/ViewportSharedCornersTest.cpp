#include "KeskTest.h"
#include "ViewportFixtures.h"

#include "geometry/CornerWeld.h"
#include "geometry/SmoothAndEdge.h"
#include "viewport/ViewportWidget.h"
#include "partfacts/PartSession.h"

#include <QImage>
#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QTest>

#include <cmath>
#include <cstring>
#include <set>

using namespace ViewportFixtures;

namespace {

// A sphere's upper half closed by a flat disc: smooth over the dome, one crease all
// round where the disc meets it.
Mesh DomeOnDisc(int slices, int stacks, float radius) {
  Mesh mesh;
  auto at = [&](int i, int j) {
    const float theta = 1.5707963f * float(j) / float(stacks);
    const float phi = 6.2831853f * float(i % slices) / float(slices);
    return Vec3{radius * std::sin(theta) * std::cos(phi), radius * std::sin(theta) * std::sin(phi),
                radius * std::cos(theta)};
  };
  auto triangle = [&](const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 n = (b - a).cross(c - a).normalized();
    for (const Vec3& p : {a, b, c}) {
      mesh.vertices.push_back({p, n});
      GrowBox(mesh.boxMin, mesh.boxMax, p);
    }
  };
  for (int j = 0; j < stacks; ++j)
    for (int i = 0; i < slices; ++i) {
      const Vec3 a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
      if (j > 0) triangle(a, b, d);
      triangle(d, b, c);
    }
  for (int i = 0; i < slices; ++i) triangle(Vec3{}, at(i + 1, stacks), at(i, stacks));
  return mesh;
}

// The square sheet's grid of 2 x 2 cells: open all round its rim.
Mesh OpenSheet() {
  return GenerateBenchmarkPlane(2, 2, 40);
}

struct SharedCase {
  Mesh mesh;
  int shared = -1;  // -1: not counted by hand
};

SharedCase CaseNamed(const QByteArray& name) {
  SharedCase c;
  if (name == "cube") {
    c.mesh = BoxMesh({-10, -10, -10}, {10, 10, 10});
    c.shared = 24;  // each corner of the box once for each of its three sides
  } else if (name == "dome on a disc") {
    c.mesh = DomeOnDisc(24, 8, 20);
  } else {
    c.mesh = OpenSheet();
    c.shared = 9;
  }
  SmoothAndEdge(c.mesh, 25, 1e-4f);
  return c;
}

ViewportPart SharedPartOf(const Mesh& mesh) {
  ViewportPart part;
  part.name = "shape";
  Mesh copy = mesh;
  part.edges = SmoothAndEdge(copy, 25, 1e-4f);
  part.mesh = copy;
  part.fromMesh = true;
  part.hasBox = true;
  part.boxMin = copy.boxMin;
  part.boxMax = copy.boxMax;
  return part;
}

// The weld of three corners a triangle, each its own vertex: the form the view drew
// before it shared any.
std::shared_ptr<const CornerWeld> UnsharedWeld(size_t corners) {
  auto weld = std::make_shared<CornerWeld>();
  for (size_t c = 0; c < corners; ++c) {
    weld->shared.push_back(std::uint32_t(c));
    weld->first.push_back(std::uint32_t(c));
  }
  return weld;
}

// The share of pixels that differ by more than within in any channel.
double DifferingShare(const QImage& a, const QImage& b, int within) {
  if (a.size() != b.size()) return 1;
  qint64 differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
      if (std::abs(p.red() - q.red()) > within || std::abs(p.green() - q.green()) > within ||
          std::abs(p.blue() - q.blue()) > within)
        ++differing;
    }
  return double(differing) / double(a.width() * a.height());
}

void SharedCases() {
  QTest::addColumn<QByteArray>("name");
  QTest::newRow("cube") << QByteArray("cube");
  QTest::newRow("dome on a disc") << QByteArray("dome on a disc");
  QTest::newRow("open sheet") << QByteArray("open sheet");
}

}  // namespace

// Meshes drawn as shared vertices and an index per corner.
class ViewportSharedCornersTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setSamples(0);
    QSurfaceFormat::setDefaultFormat(format);
  }

  // Every corner is drawn as a vertex equal to it, and no two shared vertices
  // are equal: creases split, smooth regions and flat sides share.
  void sharesWhatIsEqualAndSplitsWhatIsNot_data() { SharedCases(); }
  void sharesWhatIsEqualAndSplitsWhatIsNot() {
    QFETCH(QByteArray, name);
    const SharedCase c = CaseNamed(name);
    const CornerWeld weld = WeldCorners(c.mesh.vertices);
    QCOMPARE(weld.shared.size(), c.mesh.vertices.size());
    QVERIFY(WeldStillHolds(weld, c.mesh.vertices));
    std::set<std::vector<float>> distinct;
    for (const std::uint32_t first : weld.first) {
      const Vertex& v = c.mesh.vertices[first];
      distinct.insert({v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z});
    }
    QCOMPARE(distinct.size(), weld.first.size());
    if (c.shared >= 0) QCOMPARE(int(weld.first.size()), c.shared);
    QVERIFY(weld.first.size() < c.mesh.vertices.size());
    if (name == "dome on a disc") {
      // The rim's corners stand once on the dome's side and once on the disc's.
      int rimOnDisc = 0;
      for (const std::uint32_t first : weld.first) {
        const Vertex& v = c.mesh.vertices[first];
        if (std::abs(v.position.z) < 1e-4f && std::abs(v.normal.normalized().z) > 0.99f) ++rimOnDisc;
      }
      QCOMPARE(rimOnDisc, 24 + 1);  // the rim and the disc's centre
    }
  }

  // The smoothing pass's own weld is the one the drawing would make of the smoothed
  // mesh, number for number, where corners lie nearer than the weld step without being
  // equal, where a zero meets a negative zero, where a corner is not a number, and about
  // points with more corners than a short search takes.
  void theSmoothingPassWeldsAsTheDrawingDoes_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("cube") << QByteArray("cube");
    QTest::newRow("many faces about two points") << QByteArray("fans");
    QTest::newRow("a stray corner past the last triangle") << QByteArray("stray");
    QTest::newRow("near, signed zero and not a number") << QByteArray("odd");
  }
  void theSmoothingPassWeldsAsTheDrawingDoes() {
    QFETCH(QByteArray, name);
    Mesh mesh;
    if (name == "cube") {
      mesh = BoxMesh({-10, -10, -10}, {10, 10, 10});
    } else if (name == "fans") {
      mesh = DomeOnDisc(48, 6, 20);
    } else if (name == "stray") {
      mesh = BoxMesh({-10, -10, -10}, {10, 10, 10});
      mesh.vertices.push_back(mesh.vertices[0]);
    } else {
      mesh = OpenSheet();
      for (Vertex& v : mesh.vertices.Flat()) {
        if (v.position.x == 0) v.position.x = -0.0f;
      }
      mesh.vertices.Flat()[4].position.y += 3e-5f;
      mesh.vertices.Flat()[10].position.z = std::nanf("");
    }
    Mesh smoothed = mesh;
    CornerWeld drawn;
    SmoothAndEdge(smoothed, 25, 1e-4f, &drawn);
    const CornerWeld expected = WeldCorners(smoothed.vertices);
    QVERIFY(expected.first.size() < smoothed.vertices.size());
    QCOMPARE(drawn.shared, expected.shared);
    QCOMPARE(drawn.first, expected.first);
    // The normals are those smoothed without the weld asked for.
    SmoothAndEdge(mesh, 25, 1e-4f);
    QCOMPARE(std::memcmp(mesh.vertices.Held().data(), smoothed.vertices.Held().data(),
                         mesh.vertices.size() * sizeof(Vertex)),
             0);
  }

  void aWeldHoldsThroughAWholeTurnButNotAnEditedCorner() {
    Mesh mesh = CaseNamed("dome on a disc").mesh;
    const CornerWeld weld = WeldCorners(mesh.vertices);
    for (Vertex& v : mesh.vertices.Flat()) {
      v.position = {v.position.y * 2 + 5, -v.position.x, v.position.z};
      v.normal = {v.normal.y, -v.normal.x, v.normal.z};
    }
    QVERIFY(WeldStillHolds(weld, mesh.vertices));
    mesh.vertices.Flat()[7].position.x += 1;
    QVERIFY(!WeldStillHolds(weld, mesh.vertices));
    mesh.vertices.resize(mesh.vertices.size() - 3);
    QVERIFY(!WeldStillHolds(weld, mesh.vertices));
  }

  // The shared form draws the pixels the unshared one drew, the lit face included, and a
  // part whose corners changed under a kept weld is drawn from its new corners.
  void drawsTheSamePixelsAsThreeCornersATriangle_data() { SharedCases(); }
  void drawsTheSamePixelsAsThreeCornersATriangle() {
    QFETCH(QByteArray, name);
    const SharedCase c = CaseNamed(name);
    ViewportWidget view;
    view.resize(320, 240);
    QSignalSpy checked(&view, &ViewportWidget::DrawingChecked);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_COMPARE(checked.count(), 1);
    QVERIFY2(view.verdict.canDraw, qPrintable(view.verdict.Say()));
    view.showGrid = false;
    const int triangles = int(c.mesh.vertices.size() / 3);
    const QList<PartFaceRun> runs{{1, 0, triangles / 2}, {2, triangles / 2, triangles - triangles / 2}};
    const Mesh& drawn = c.mesh;
    auto frame = [&view, &drawn, &runs](std::shared_ptr<const CornerWeld> weld) {
      std::vector<ViewportPart> parts;
      parts.push_back(SharedPartOf(drawn));
      parts.back().weld = std::move(weld);
      view.TakeParts(std::move(parts));
      view.TakeFaceRuns(runs);
      view.LightFace(2);
      view.PutEyeOn({1, -2, 1.5f});
      return view.grabFramebuffer();
    };
    const QImage unshared = frame(UnsharedWeld(c.mesh.vertices.size()));
    const QImage shared = frame(nullptr);
    // Kept compact once drawn: the weld's numbers are the mesh's own.
    QVERIFY(view.Parts().front().mesh.vertices.IsCompact());
    QVERIFY(view.Parts().front().mesh.vertices.Held().size() < c.mesh.vertices.size());
    QVERIFY(view.Parts().front().mesh.vertices == c.mesh.vertices);
    QVERIFY2(DifferingShare(unshared, shared, 2) < 0.001, qPrintable(QString::number(DifferingShare(unshared, shared, 2))));
    // A kept weld that no longer fits its corners is made again, not drawn stale.
    std::shared_ptr<const CornerWeld> stale = std::make_shared<CornerWeld>(WeldCorners(c.mesh.vertices));
    const QImage before = frame(stale);
    Mesh moved = c.mesh;
    for (size_t k = 0; k < moved.vertices.size(); k += 2) moved.vertices.Flat()[k].position.z += 3;
    std::vector<ViewportPart> parts;
    parts.push_back(SharedPartOf(c.mesh));
    parts.back().mesh = moved;
    parts.back().weld = stale;
    view.TakeParts(std::move(parts));
    view.TakeFaceRuns(runs);
    view.LightFace(2);
    view.PutEyeOn({1, -2, 1.5f});
    const QImage edited = view.grabFramebuffer();
    QVERIFY(view.Parts().front().weld != stale);
    std::vector<ViewportPart> plain;
    plain.push_back(SharedPartOf(c.mesh));
    plain.back().mesh = moved;
    plain.back().weld = UnsharedWeld(moved.vertices.size());
    view.TakeParts(std::move(plain));
    view.TakeFaceRuns(runs);
    view.LightFace(2);
    view.PutEyeOn({1, -2, 1.5f});
    QVERIFY(DifferingShare(edited, view.grabFramebuffer(), 2) < 0.001);
    QVERIFY(DifferingShare(before, edited, 2) > 0.001);
  }

  // A large part's corners are gathered on a second thread while its kept weld is
  // checked: a weld that no longer fits, for corners moved since or for a mesh of another
  // size, is made again and the part drawn from its new corners, as one never welded is.
  void aLargePartsStaleWeldIsMadeAgain_data() {
    QTest::addColumn<bool>("otherSize");
    QTest::newRow("corners moved") << false;
    QTest::newRow("a mesh of another size") << true;
  }
  void aLargePartsStaleWeldIsMadeAgain() {
    QFETCH(bool, otherSize);
    Mesh mesh = DomeOnDisc(240, 150, 20);
    SmoothAndEdge(mesh, 25, 1e-4f);
    QVERIFY(mesh.vertices.size() >= 200000);
    Mesh moved = mesh;
    for (size_t k = 0; k < moved.vertices.size(); k += 2) moved.vertices.Flat()[k].position.z += 3;
    if (otherSize) moved.vertices.resize(moved.vertices.size() - 3 * 5000);
    ViewportWidget view;
    view.resize(320, 240);
    QSignalSpy checked(&view, &ViewportWidget::DrawingChecked);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_COMPARE(checked.count(), 1);
    QVERIFY2(view.verdict.canDraw, qPrintable(view.verdict.Say()));
    view.showGrid = false;
    auto frame = [&view, &mesh, &moved](std::shared_ptr<const CornerWeld> weld) {
      std::vector<ViewportPart> parts;
      parts.push_back(SharedPartOf(mesh));
      parts.back().mesh = moved;
      parts.back().weld = std::move(weld);
      view.TakeParts(std::move(parts));
      view.PutEyeOn({1, -2, 1.5f});
      return view.grabFramebuffer();
    };
    const QImage fresh = frame(nullptr);
    const auto stale = std::make_shared<const CornerWeld>(WeldCorners(mesh.vertices));
    const QImage drawn = frame(stale);
    QVERIFY(view.Parts().front().weld != stale);
    // Kept compact from its new corners, not from the stale weld's.
    QVERIFY(view.Parts().front().mesh.vertices.IsCompact());
    QVERIFY(view.Parts().front().mesh.vertices == moved.vertices);
    QCOMPARE(view.TriangleCount(), qint64(moved.vertices.size() / 3));
    QVERIFY2(DifferingShare(fresh, drawn, 2) < 0.001, qPrintable(QString::number(DifferingShare(fresh, drawn, 2))));
  }

  // A part is held compact once drawn and stays so through picks and a turn, and every
  // pick answers as it did on the flat mesh before the first frame: the triangle, the
  // surface point, and after a turn the same as a flat part given the same turn.
  void aDrawnPartStaysCompactAndPicksAsFlat() {
    Mesh mesh = DomeOnDisc(72, 40, 20);
    SmoothAndEdge(mesh, 25, 1e-4f);
    QVERIFY(mesh.vertices.size() >= 3 * 4096);  // large enough to be picked through a tree
    auto shown = [](ViewportWidget& view) {
      view.resize(320, 240);
      QSignalSpy checked(&view, &ViewportWidget::DrawingChecked);
      view.show();
      return QTest::qWaitForWindowExposed(&view) && (!checked.isEmpty() || checked.wait(5000)) &&
             view.verdict.canDraw;
    };
    ViewportWidget view;
    QVERIFY(shown(view));
    view.showGrid = false;
    std::vector<ViewportPart> parts;
    parts.push_back(SharedPartOf(mesh));
    view.TakeParts(std::move(parts));
    view.PutEyeOn({1, -2, 1.5f});
    view.FrameAll();
    struct Answer {
      int triangle = -1;
      bool onSurface = false;
      Vec3 point;
    };
    auto answers = [](const ViewportWidget& v) {
      std::vector<Answer> all;
      for (int y = 3; y < 240; y += 5)
        for (int x = 3; x < 320; x += 5) {
          Answer a;
          a.triangle = v.TriangleUnderPixel(float(x), float(y));
          a.onSurface = v.SurfacePointUnderPixel(float(x), float(y), a.point);
          all.push_back(a);
        }
      return all;
    };
    auto same = [](const std::vector<Answer>& a, const std::vector<Answer>& b) {
      if (a.size() != b.size()) return false;
      for (size_t i = 0; i < a.size(); ++i)
        if (a[i].triangle != b[i].triangle || a[i].onSurface != b[i].onSurface || !(a[i].point == b[i].point))
          return false;
      return true;
    };
    QVERIFY(!view.Parts().front().mesh.vertices.IsCompact());
    const std::vector<Answer> flat = answers(view);
    int hits = 0;
    for (const Answer& a : flat) hits += a.triangle >= 0 ? 1 : 0;
    QVERIFY2(hits > 100, qPrintable(QString::number(hits)));
    QVERIFY(hits < int(flat.size()));
    view.grabFramebuffer();
    view.FrameAll();
    QVERIFY(view.Parts().front().mesh.vertices.IsCompact());
    QVERIFY(view.Parts().front().mesh.vertices == mesh.vertices);
    QVERIFY(same(answers(view), flat));
    QVERIFY(view.Parts().front().mesh.vertices.IsCompact());

    ViewportWidget plain;
    QVERIFY(shown(plain));
    std::vector<ViewportPart> plainParts;
    plainParts.push_back(SharedPartOf(mesh));
    plain.TakeParts(std::move(plainParts));
    plain.PutEyeOn({1, -2, 1.5f});
    plain.FrameAll();
    view.SetTurn(0, {0, 30, 90});
    plain.SetTurn(0, {0, 30, 90});
    QVERIFY(!plain.Parts().front().mesh.vertices.IsCompact());
    view.grabFramebuffer();
    QVERIFY(view.Parts().front().mesh.vertices.IsCompact());
    QVERIFY(view.Parts().front().mesh.vertices == plain.Parts().front().mesh.vertices);
    QVERIFY(same(answers(view), answers(plain)));
    QVERIFY(!same(answers(view), flat));
  }
};

KESK_GL_TEST(ViewportSharedCornersTest)

#include "ViewportSharedCornersTest.moc"
