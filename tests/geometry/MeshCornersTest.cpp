#include "KeskTest.h"

#include "MeshTestKit.h"
#include "geometry/CornerWeld.h"
#include "geometry/Pick.h"
#include "geometry/Section.h"
#include "geometry/SmoothAndEdge.h"

#include <QtTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace MeshTestKit;

namespace {

// The same mesh held compact with its own weld.
Mesh CompactOf(Mesh mesh) {
  const CornerWeld weld = WeldCorners(mesh.vertices);
  mesh.vertices.Compact(weld.shared, weld.first);
  return mesh;
}

// Equal as numbers, or bit for bit where a number is not one: a corner of a compact set
// may be read as the zero its weld took for a negative zero, never as anything else.
bool SameBits(const Vertex& a, const Vertex& b) {
  const float* x = &a.position.x;
  const float* y = &b.position.x;
  static_assert(sizeof(Vertex) == 6 * sizeof(float));
  for (int i = 0; i < 6; ++i)
    if (!(x[i] == y[i]) && std::memcmp(x + i, y + i, sizeof(float)) != 0) return false;
  return true;
}

// Smooth regions share, creases split, and corners equal only as numbers (a negative
// zero beside a zero) share while corners that are not numbers must come back as they were.
Mesh MeshNamed(const QByteArray& name) {
  if (name == "smoothed sphere") {
    Mesh mesh = Sphere(12, 16, 5);
    SmoothAndEdge(mesh, 25, 1e-4f);
    return mesh;
  }
  if (name == "creased box") {
    Mesh mesh = Box({-1, -2, -3}, {4, 5, 6});
    SmoothAndEdge(mesh, 25, 1e-4f);
    return mesh;
  }
  Mesh mesh;
  AddTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  AddTriangle(mesh, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
  AddTriangle(mesh, {0, 0, 0}, {0, 1, 0}, {-1, 0, 0});
  AddTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});  // the first again, which shares
  FlatCorners& corners = mesh.vertices.Flat();
  corners[6].position.x = -0.0f;  // the same point as corner 0, but for its sign
  corners[7].normal.z = std::nanf("");
  corners[4].normal.z = std::nanf("");
  return mesh;
}

}  // namespace

class MeshCornersTest : public QObject {
  Q_OBJECT

 private slots:
  // A compact mesh reads as the flat one, corner for corner, through
  // every way of reading, and the readers built on them answer alike.
  void compactReadsAsFlat_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("smoothed sphere") << QByteArray("smoothed sphere");
    QTest::newRow("creased box") << QByteArray("creased box");
    QTest::newRow("signed zero and not a number") << QByteArray("odd");
  }
  void compactReadsAsFlat() {
    QFETCH(QByteArray, name);
    const Mesh flat = MeshNamed(name);
    const Mesh compact = CompactOf(flat);
    QVERIFY(!flat.vertices.IsCompact());
    QVERIFY(compact.vertices.IsCompact());
    QCOMPARE(compact.vertices.size(), flat.vertices.size());
    QCOMPARE(compact.vertices.empty(), false);
    QVERIFY(compact.vertices.Held().size() < flat.vertices.size());
    // Made compact, the flat corners' memory is given back, not kept empty.
    QCOMPARE(compact.vertices.HeldBytes(), compact.vertices.Held().size() * sizeof(Vertex) +
                                               compact.vertices.size() * sizeof(std::uint32_t));
    size_t c = 0;
    for (const Vertex& v : compact.vertices) {
      QVERIFY2(SameBits(v, flat.vertices[c]), qPrintable(QString::number(c)));
      QVERIFY(SameBits(compact.vertices[c], flat.vertices.at(c)));
      QVERIFY(SameBits(compact.vertices.at(c), flat.vertices[c]));
      QVERIFY(SameBits(compact.vertices.Triangle(c / 3)[c % 3], flat.vertices[c]));
      ++c;
    }
    QCOMPARE(c, flat.vertices.size());
    QCOMPARE(size_t(compact.vertices.end() - compact.vertices.begin()), flat.vertices.size());
    QVERIFY(SameBits(compact.vertices.back(), flat.vertices.back()));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, compact.vertices.at(flat.vertices.size()));
    // The weld of a compact mesh is the weld of the flat one, number for number.
    const CornerWeld ofFlat = WeldCorners(flat.vertices), ofCompact = WeldCorners(compact.vertices);
    QCOMPARE(ofCompact.shared, ofFlat.shared);
    QCOMPARE(ofCompact.first, ofFlat.first);
    QCOMPARE(WeldStillHolds(ofFlat, compact.vertices), WeldStillHolds(ofFlat, flat.vertices));
    // Picks and sections: rays through every triangle's middle, from two sides, and cuts
    // across the middle.
    for (size_t t = 0; t < flat.vertices.size() / 3; ++t) {
      const std::array<Vertex, 3> v = flat.vertices.Triangle(t);
      const Vec3 middle = (v[0].position + v[1].position + v[2].position) * (1.0f / 3);
      for (const Vec3& from : {Vec3{7, 9, 11}, Vec3{-8, -3, 10}}) {
        const Ray ray{from, (middle - from).normalized()};
        float flatT = 0, compactT = 0;
        int flatTriangle = -1, compactTriangle = -1;
        const bool flatHit = Pick::MeshTriangle(ray, flat, {}, flatT, flatTriangle);
        QCOMPARE(Pick::MeshTriangle(ray, compact, {}, compactT, compactTriangle), flatHit);
        QCOMPARE(compactTriangle, flatTriangle);
        QCOMPARE(compactT, flatT);
      }
    }
    const Vec3 middle = (flat.boxMin + flat.boxMax) * 0.5f;
    for (const Vec3& normal : {Vec3{0, 0, 1}, Vec3{1, 2, 3}}) {
      const auto flatCut = SectionMesh(flat, middle, normal),
                 compactCut = SectionMesh(compact, middle, normal);
      QCOMPARE(compactCut.size(), flatCut.size());
      for (size_t k = 0; k < flatCut.size(); ++k) QVERIFY(compactCut[k] == flatCut[k]);
    }
  }

  // Every edit makes the set flat first and means what it meant on the flat set;
  // clearing or assigning replaces it, and rewriting the held vertices keeps it compact.
  void anEditExpandsAndKeepsItsMeaning_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("staysCompact");
    QTest::newRow("push_back") << "push_back" << false;
    QTest::newRow("resize smaller") << "resize smaller" << false;
    QTest::newRow("resize larger") << "resize larger" << false;
    QTest::newRow("reserve") << "reserve" << false;
    QTest::newRow("a corner written through Flat") << "flat write" << false;
    QTest::newRow("smoothing pass") << "smooth" << false;
    QTest::newRow("clear") << "clear" << false;
    QTest::newRow("assigned a list") << "assign" << false;
    QTest::newRow("held vertices turned") << "turn" << true;
    QTest::newRow("shaped like another and written") << "shape" << true;
  }
  void anEditExpandsAndKeepsItsMeaning() {
    QFETCH(QString, edit);
    QFETCH(bool, staysCompact);
    const Mesh sphere = MeshNamed("smoothed sphere");
    const Vertex extra{{1, 2, 3}, {0, 0, 1}};
    auto turned = [](Vertex v) {
      return Vertex{{-v.position.y, v.position.x, v.position.z}, {-v.normal.y, v.normal.x, v.normal.z}};
    };
    const std::map<QString, std::function<void(Mesh&)>> edits{
        {"push_back", [&](Mesh& m) { m.vertices.push_back(extra); }},
        {"resize smaller", [](Mesh& m) { m.vertices.resize(m.vertices.size() - 7); }},
        {"resize larger", [](Mesh& m) { m.vertices.resize(m.vertices.size() + 5); }},
        {"reserve", [](Mesh& m) { m.vertices.reserve(m.vertices.size() * 2); }},
        {"flat write", [](Mesh& m) { m.vertices.Flat()[10].position.x += 1; }},
        {"smooth", [](Mesh& m) { SmoothAndEdge(m, 5, 1e-4f); }},
        {"clear", [](Mesh& m) { m.vertices.clear(); }},
        {"assign",
         [&](Mesh& m) {
           m.vertices = {extra, extra, extra};
         }},
        {"turn",
         [&](Mesh& m) {
           for (Vertex& v : m.vertices.Held()) v = turned(v);
         }},
        {"shape",
         [&](Mesh& m) {
           const Mesh rest = m;
           m.vertices.clear();
           m.vertices.ShapeLike(rest.vertices);
           const std::span<const Vertex> from = rest.vertices.Held();
           for (size_t i = 0; i < from.size(); ++i) m.vertices.Held()[i] = turned(from[i]);
         }},
    };
    Mesh flat = sphere;
    Mesh compact = CompactOf(sphere);
    edits.at(edit)(flat);
    edits.at(edit)(compact);
    QCOMPARE(compact.vertices.IsCompact(), staysCompact);
    QCOMPARE(compact.vertices.size(), flat.vertices.size());
    QVERIFY(compact.vertices == flat.vertices);
    if (edit == "turn") QVERIFY(SameBits(compact.vertices[0], turned(sphere.vertices[0])));
    if (edit == "flat write") QCOMPARE(compact.vertices[10].position.x, sphere.vertices[10].position.x + 1);
  }

  // A set made compact reads corner for corner as it did flat, whether its weld numbers
  // its vertices in the order their first corners come (moved down in the set's own
  // memory, the pages past them given back) or in any other; a set shaped like it and
  // written through Held() reads alike, and an edit after it keeps its meaning.
  void compactWithAnyNumbering_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("backwards");
    QTest::newRow("in order, a few corners") << QByteArray("odd") << false;
    QTest::newRow("in order, many pages of corners") << QByteArray("large sphere") << false;
    QTest::newRow("numbered backwards") << QByteArray("large sphere") << true;
  }
  void compactWithAnyNumbering() {
    QFETCH(QByteArray, name);
    QFETCH(bool, backwards);
    Mesh flat;
    if (name == "large sphere") {
      flat = Sphere(200, 220, 5);
      SmoothAndEdge(flat, 25, 1e-4f);
    } else {
      flat = MeshNamed(name);
    }
    CornerWeld weld = WeldCorners(flat.vertices);
    if (backwards) {
      const std::uint32_t last = std::uint32_t(weld.first.size()) - 1;
      for (std::uint32_t& u : weld.shared) u = last - u;
      std::reverse(weld.first.begin(), weld.first.end());
    }
    Mesh compact = flat;
    const Vertex* flatMemory = std::as_const(compact.vertices).Held().data();
    compact.vertices.Compact(weld.shared, weld.first);
    QVERIFY(compact.vertices.IsCompact());
    // Numbered in order, the held vertices stay in the memory the flat corners were written
    // in; numbered otherwise, they cannot be moved down in place.
    QCOMPARE(std::as_const(compact.vertices).Held().data() == flatMemory, !backwards);
    QCOMPARE(compact.vertices.Held().size(), weld.first.size());
    QCOMPARE(compact.vertices.size(), flat.vertices.size());
    for (size_t c = 0; c < flat.vertices.size(); ++c)
      QVERIFY2(SameBits(compact.vertices[c], flat.vertices[c]), qPrintable(QString::number(c)));
    Mesh shaped;
    shaped.vertices.ShapeLike(compact.vertices);
    std::copy(compact.vertices.Held().begin(), compact.vertices.Held().end(), shaped.vertices.Held().begin());
    for (size_t c = 0; c < flat.vertices.size(); ++c) QVERIFY(SameBits(shaped.vertices[c], flat.vertices[c]));
    compact.vertices.Flat()[1].position.x += 1;
    QVERIFY(!compact.vertices.IsCompact());
    QCOMPARE(compact.vertices[1].position.x, flat.vertices[1].position.x + 1);
    QVERIFY(SameBits(compact.vertices[2], flat.vertices[2]));
  }

  // The drawing's weld made group by group numbers the corners as the weld of the whole set
  // does, in the room it is given where that holds the numbers and in memory of its own
  // where it does not; the room past the numbers is not counted as held.
  void groupWeldNumbersInTheRoomGiven_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("room");  // in numbers, beyond the corners
    QTest::newRow("a sphere, room to spare") << QByteArray("large sphere") << 100000;
    QTest::newRow("a sphere, room just enough") << QByteArray("large sphere") << 0;
    QTest::newRow("a sphere, room too small") << QByteArray("large sphere") << -1;
    QTest::newRow("a creased box, no room") << QByteArray("creased box") << -2;
  }
  void groupWeldNumbersInTheRoomGiven() {
    QFETCH(QByteArray, name);
    QFETCH(int, room);
    Mesh mesh;
    if (name == "large sphere") {
      mesh = Sphere(200, 220, 5);
      SmoothAndEdge(mesh, 25, 1e-4f);
    } else {
      mesh = MeshNamed(name);
    }
    const size_t corners = mesh.vertices.size();
    // Corners grouped by position, each group in rising order.
    std::map<std::array<float, 3>, std::vector<std::int32_t>> byPosition;
    for (size_t c = 0; c < corners; ++c) {
      const Vec3 p = mesh.vertices[c].position;
      byPosition[{p.x, p.y, p.z}].push_back(std::int32_t(c));
    }
    std::vector<std::int32_t> start{0}, byGroup;
    for (const auto& [position, group] : byPosition) {
      byGroup.insert(byGroup.end(), group.begin(), group.end());
      start.push_back(std::int32_t(byGroup.size()));
    }
    std::vector<std::uint32_t> given;
    if (room > -2) given.reserve(size_t(std::int64_t(corners) + room));
    const std::uint32_t* roomMemory = given.data();
    GroupWeld drawing(corners, std::move(given));
    for (size_t g = 0; g + 1 < start.size(); ++g)
      drawing.Take(std::as_const(mesh.vertices).Held().data(), byGroup.data() + start[g],
                   size_t(start[g + 1] - start[g]));
    CornerWeld weld = drawing.Numbered();
    const CornerWeld whole = WeldCornersInGroups(mesh.vertices, start, byGroup);
    QCOMPARE(weld.shared, whole.shared);
    QCOMPARE(weld.first, whole.first);
    QCOMPARE(weld.shared, WeldCorners(mesh.vertices).shared);
    QCOMPARE(weld.shared.data() == roomMemory, room >= 0);
    Mesh compact = mesh;
    compact.vertices.Compact(std::move(weld.shared), weld.first);
    QCOMPARE(compact.vertices.HeldBytes(), weld.first.size() * sizeof(Vertex) + corners * sizeof(std::uint32_t));
  }

  // Room a set opens itself reads as zeroed corners, even where the memory under it held
  // corners before (a set cut down and grown again in its own capacity).
  void roomASetOpensIsZeroed() {
    const Vertex zero{};
    const Mesh sphere = MeshNamed("smoothed sphere");
    Mesh grown = sphere;
    const size_t n = grown.vertices.size();
    grown.vertices.resize(n - 30);
    grown.vertices.resize(n);
    for (size_t c = n - 30; c < n; ++c) QCOMPARE(grown.vertices[c], zero);
    QCOMPARE(grown.vertices[n - 31], sphere.vertices[n - 31]);

    Mesh shaped = sphere;
    const size_t held = shaped.vertices.Flat().capacity();
    shaped.vertices.resize(0);
    shaped.vertices.ShapeLike(sphere.vertices);
    QCOMPARE(shaped.vertices.Flat().capacity(), held);
    for (size_t c = 0; c < n; ++c) QCOMPARE(shaped.vertices[c], zero);
  }

  // Copies of a compact set share its numbers and stand apart in their vertices; a set
  // moved from is empty and flat and takes new corners.
  void copiesShareNumbersAndAMovedSetIsEmpty() {
    const Mesh compact = CompactOf(MeshNamed("smoothed sphere"));
    Mesh copy = compact;
    QCOMPARE(copy.vertices.Numbers().data(), compact.vertices.Numbers().data());
    QVERIFY(copy.vertices.Held().data() != compact.vertices.Held().data());
    copy.vertices.Held()[0].position.x += 5;
    QVERIFY(!(copy.vertices == compact.vertices));
    QVERIFY(compact.vertices == MeshNamed("smoothed sphere").vertices);
    Mesh moved = std::move(copy);
    QVERIFY(moved.vertices.IsCompact());
    QVERIFY(copy.vertices.empty());  // NOLINT: the moved-from state is what is tested
    QVERIFY(!copy.vertices.IsCompact());
    copy.vertices.push_back({{1, 1, 1}, {}});
    QCOMPARE(copy.vertices.size(), size_t(1));
    // A weld that does not fit the corners leaves the set as it was.
    Mesh flat = MeshNamed("creased box");
    flat.vertices.Compact({0, 1, 2}, {0, 1, 2});
    QVERIFY(!flat.vertices.IsCompact());
    QVERIFY(flat.vertices == MeshNamed("creased box").vertices);
  }
};

KESK_TEST(MeshCornersTest)
#include "MeshCornersTest.moc"
