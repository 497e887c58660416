#include "KeskTest.h"

#include "MeshTestKit.h"
#include "geometry/Mesh.h"

#include <QTemporaryDir>
#include <QtTest>

#include <bit>
#include <cmath>
#include <limits>

using namespace MeshTestKit;

namespace {

// One facet in binary form.
QByteArray Facet(const Vec3& n, const Vec3& a, const Vec3& b, const Vec3& c) {
  QByteArray out;
  for (const Vec3& v : {n, a, b, c})
    for (float f : {v.x, v.y, v.z}) PutFloat(out, f);
  return out + QByteArray(2, '\0');
}

QByteArray BinaryOf(const QList<QByteArray>& facets) {
  QByteArray out(80, 'h');
  char b[4];
  qToLittleEndian(uint32_t(facets.size()), b);
  out.append(b, 4);
  for (const QByteArray& f : facets) out += f;
  return out;
}

// A binary STL whose head promises `count` facets and that holds `whole` of them, then
// `more` bytes of the next.
QByteArray CutShort(uint32_t count, int whole, int more) {
  const QByteArray facet = Facet({0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  QByteArray out(80, 'h');
  char b[4];
  qToLittleEndian(count, b);
  out.append(b, 4);
  out.reserve(84 + (whole + 1) * facet.size());
  for (int k = 0; k < whole; ++k) out += facet;
  return out + facet.left(more);
}

const char* const kOneFacet =
    "solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\n";

}  // namespace

class MeshStlTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

  QString Put(const QByteArray& bytes) {
    static int n = 0;
    const QString path = dir_.filePath(QString("f%1.stl").arg(++n));
    if (!Write(path, bytes)) qFatal("cannot write %s", qPrintable(path));
    return path;
  }

 private slots:
  void readsBothFormatsInFileOrder_data() {
    QTest::addColumn<bool>("binary");
    QTest::newRow("binary") << true;
    QTest::newRow("ascii") << false;
  }
  void readsBothFormatsInFileOrder() {
    QFETCH(bool, binary);
    const Mesh cube = Box({-1, 2, 3}, {4, 5.5f, 7});
    const QString path = Put(binary ? BinaryStl(cube) : AsciiStl(cube));
    Mesh mesh;
    std::string reason = "kept";
    QVERIFY(LoadMeshFromSTL(path.toStdString(), mesh, reason));
    QCOMPARE(reason, std::string("kept"));
    QCOMPARE(mesh.vertices.size(), size_t(36));
    for (size_t i = 0; i < 36; ++i) {
      QCOMPARE(mesh.vertices[i].position, cube.vertices[i].position);
      QCOMPARE(mesh.vertices[i].normal, cube.vertices[i - i % 3].normal);
    }
    QCOMPARE(mesh.boxMin, (Vec3{-1, 2, 3}));
    QCOMPARE(mesh.boxMax, (Vec3{4, 5.5f, 7}));

    // A second read appends and widens the box.
    const QString far = Put(BinaryStl(Box({10, 10, 10}, {11, 11, 11})));
    QVERIFY(LoadMeshFromSTL(far.toStdString(), mesh, reason));
    QCOMPARE(mesh.vertices.size(), size_t(72));
    QCOMPARE(mesh.boxMin, (Vec3{-1, 2, 3}));
    QCOMPARE(mesh.boxMax, (Vec3{11, 11, 11}));
  }

  // The file's size decides binary or ASCII; a file shorter than its count that holds a
  // zero byte, which no text does, is a binary STL cut short. A corner that is not a
  // point is refused in both forms, naming where it stands.
  void refusesDamagedFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("vertices");
    const QByteArray good = BinaryStl(Cube(1));
    QTest::newRow("binary one byte long") << good + '\0' << "ASCII STL produced zero triangles" << 0;
    // The facet named is the one the file cuts, counted from 1; the whole ones before it
    // are kept.
    QTest::newRow("binary one byte short") << good.chopped(1) << "binary STL truncated at facet 12 of 12" << 33;
    QTest::newRow("binary truncated mid-facet")
        << good.left(84 + 50 * 5 + 17) << "binary STL truncated at facet 6 of 12" << 15;
    QTest::newRow("cut inside the first facet") << CutShort(12, 0, 20) << "binary STL truncated at facet 1 of 12" << 0;
    QTest::newRow("three whole of 5000, the fourth cut")
        << CutShort(5000, 3, 30) << "binary STL truncated at facet 4 of 5000" << 9;
    QTest::newRow("three whole of 5000, nothing after them")
        << CutShort(5000, 3, 0) << "binary STL truncated at facet 4 of 5000" << 9;
    QTest::newRow("cut in the second chunk")
        << CutShort(5000, 2055, 49) << "binary STL truncated at facet 2056 of 5000" << 3 * 2055;
    QTest::newRow("cut where two threads read")
        << CutShort(70000, 66000, 1) << "binary STL truncated at facet 66001 of 70000" << 3 * 66000;
    QTest::newRow("count of zero") << BinaryOf({}) << "STL parsed but contained no triangles" << 0;
    QByteArray huge = good.left(84);
    huge[80] = huge[81] = huge[82] = huge[83] = char(0xff);
    QTest::newRow("count of four billion, all text") << huge << "ASCII STL produced zero triangles" << 0;
    QByteArray hugeBinary = huge;
    hugeBinary[79] = '\0';
    // Read as binary, the count does not size the vertices: the file's length does.
    QTest::newRow("count of four billion, a zero in the header")
        << hugeBinary << "binary STL truncated at facet 1 of 4294967295" << 0;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Vec3 up{0, 0, 1};
    const QByteArray sound = Facet(up, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    QTest::newRow("binary NaN corner")
        << BinaryOf({sound, Facet(up, {nan, 0, 0}, {1, 1, 0}, {0, 1, 0}), sound})
        << "binary STL facet 2 of 3 has corner 1 at (nan, 0, 0), which is not a point" << 3;
    QTest::newRow("binary NaN in a corner's last number alone")
        << BinaryOf({sound, Facet(up, {0, 0, 0}, {1, 0, 0}, {0, 1, nan})})
        << "binary STL facet 2 of 2 has corner 3 at (0, 1, nan), which is not a point" << 3;
    QTest::newRow("binary far in a corner's last number alone")
        << BinaryOf({Facet(up, {0, 0, -3e12f}, {1, 0, 0}, {0, 1, 0})})
        << "the file does not read as a mesh: binary STL facet 1 of 1 has a corner more than 1e+12 units out"
        << 0;
    QTest::newRow("binary infinite corner") << BinaryOf({Facet(up, {0, 0, 0}, {1, 0, 0}, {0, -inf, 2})})
                                            << "binary STL facet 1 of 1 has corner 3 at (0, -inf, 2), which is "
                                               "not a point"
                                            << 0;
    // Random bytes with a right facet count: finite floats, but no mesh. Their corners lie
    // far beyond any part, and their stored normals are neither zero nor of unit length.
    const QByteArray garbage = Facet({-2.5e24f, 7.1e23f, 9e24f}, {1.5e25f, -3e24f, 4e22f}, {8e24f, 2e19f, -1e25f},
                                     {3e21f, 6e24f, 2.2e25f});
    QTest::newRow("binary of random floats")
        << BinaryOf({garbage, garbage})
        << "the file does not read as a mesh: binary STL facet 1 of 2 has a corner more than 1e+12 units out"
        << 0;
    QTest::newRow("binary far corner after sound facets")
        << BinaryOf({sound, Facet(up, {0, 0, 0}, {1, 0, 0}, {0, 2e12f, 0})})
        << "the file does not read as a mesh: binary STL facet 2 of 2 has a corner more than 1e+12 units out"
        << 3;
    QTest::newRow("binary normals mostly neither zero nor unit")
        << BinaryOf({sound, Facet({0.3f, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}),
                     Facet({40, 2, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0})})
        << "the file does not read as a mesh: 2 of 3 binary STL facets store a normal neither zero nor of unit "
           "length"
        << 9;
    QTest::newRow("ASCII nan corner")
        << QByteArray(kOneFacet) + "facet normal 0 0 1\nvertex 0 0 0\nvertex NaN 1 0\n"
        << "ASCII STL vertex on line 11 is at (nan, 1, 0), which is not a point" << 3;
    QTest::newRow("ASCII infinite corner") << QByteArray("facet normal 0 0 1\nvertex 0 -infinity 0\n")
                                           << "ASCII STL vertex on line 2 is at (0, -inf, 0), which is not a point"
                                           << 0;
    QTest::newRow("four vertices")
        << QByteArray(kOneFacet) +
               "facet normal 0 0 1\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nvertex 1 1 0\n"
               "endfacet\nfacet normal 0 0 1\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendfacet\n"
        << "ASCII STL facet did not have exactly 3 vertices" << 3;
    QTest::newRow("endfacet before any vertex")
        << QByteArray("solid s\nendfacet\n") << "ASCII STL facet did not have exactly 3 vertices" << 0;
    QTest::newRow("keywords in capitals")
        << QByteArray(kOneFacet).toUpper() << "ASCII STL produced zero triangles" << 0;
    QTest::newRow("empty") << QByteArray() << "the STL file is empty: it holds no bytes, so no triangles" << 0;
  }
  void refusesDamagedFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QFETCH(int, vertices);
    Mesh mesh;
    std::string why;
    QVERIFY(!LoadMeshFromSTL(Put(bytes).toStdString(), mesh, why));
    QCOMPARE(QString::fromStdString(why), reason);
    QCOMPARE(int(mesh.vertices.size()), vertices);
  }

  // Each of a facet's nine corner numbers, alone out of reach, refuses the facet, in a file
  // long enough to be read four facets at a time as in one facet at a time, and the facets
  // before it are kept.
  void refusesAnyCornerNumberOutOfReach_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("facets");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int facets : {3, 13})
      for (int number = 0; number < 9; ++number) {
        QTest::addRow("NaN as number %d of %d facets", number + 1, facets) << number << nan << facets;
        QTest::addRow("far as number %d of %d facets", number + 1, facets) << number << -4e12f << facets;
      }
  }
  void refusesAnyCornerNumberOutOfReach() {
    QFETCH(int, number);
    QFETCH(float, value);
    QFETCH(int, facets);
    const int refused = facets - 2;
    QList<QByteArray> list;
    for (int i = 0; i < facets; ++i) {
      Vec3 corners[3] = {{float(i), 0, 0}, {float(i) + 1, 0, 0}, {float(i), 1, 0}};
      if (i == refused) (&corners[number / 3].x)[number % 3] = value;
      list << Facet({0, 0, 1}, corners[0], corners[1], corners[2]);
    }
    Mesh mesh;
    std::string why;
    QVERIFY(!LoadMeshFromSTL(Put(BinaryOf(list)).toStdString(), mesh, why));
    // A corner that is not a point is named; one that is only far out is not.
    const QString corner = std::isfinite(value) ? QStringLiteral("a corner more than")
                                                : QStringLiteral("corner %1 at").arg(number / 3 + 1);
    QVERIFY2(QString::fromStdString(why).contains(QStringLiteral("facet %1 of %2 has ").arg(refused + 1).arg(facets) + corner),
             why.c_str());
    QCOMPARE(int(mesh.vertices.size()), 3 * refused);
    QCOMPARE(mesh.boxMax, (Vec3{float(refused), 1, 0}));
  }

  // Only a file whose size agrees with its head says how many facets it holds.
  void countsTheFacetsOfABinaryFileFromItsHead() {
    const QByteArray cube = BinaryStl(Box({0, 0, 0}, {1, 1, 1}));
    QCOMPARE(BinaryStlFacets(Put(cube).toStdString()), uint64_t(12));
    QCOMPARE(BinaryStlFacets(Put(cube.left(cube.size() - 1)).toStdString()), uint64_t(0));
    QCOMPARE(BinaryStlFacets(Put(cube + 'x').toStdString()), uint64_t(0));
    QCOMPARE(BinaryStlFacets(Put(kOneFacet).toStdString()), uint64_t(0));
    QCOMPARE(BinaryStlFacets(Put(cube.left(60)).toStdString()), uint64_t(0));
    QCOMPARE(BinaryStlFacets(dir_.filePath("none.stl").toStdString()), uint64_t(0));
    QCOMPARE(BinaryStlFacets(dir_.path().toStdString()), uint64_t(0));
  }

  void refusesAMissingFile() {
    Mesh mesh;
    std::string why;
    const std::string path = dir_.filePath("none.stl").toStdString();
    QVERIFY(!LoadMeshFromSTL(path, mesh, why));
    QCOMPARE(why, "could not open " + path);
  }

  void readsShortFilesAndLooseAsciiAsAscii() {
    // 83 bytes or less is ASCII whatever it holds.
    const QByteArray small =
        QByteArray("facet normal 0 0 1\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendfacet\n");
    QVERIFY(small.size() <= 83);
    Mesh mesh;
    std::string why;
    QVERIFY(LoadMeshFromSTL(Put(small).toStdString(), mesh, why));
    QCOMPARE(mesh.vertices.size(), size_t(3));

    // Carriage returns, tabs, exponents, a leading plus, any word after facet,
    // unreadable coordinates as 0 and no final line feed.
    const QByteArray loose =
        "solid x\r\n\tfacet whatever 0 0 0\r\n vertex 1e1 +2.5 abc\r\n\tvertex -1E-1 0 0\r\nvertex 0 3 0\r\n"
        "endfacet";
    Mesh loosely;
    QVERIFY(LoadMeshFromSTL(Put(loose).toStdString(), loosely, why));
    QCOMPARE(loosely.vertices.size(), size_t(3));
    QCOMPARE(loosely.vertices[0].position, (Vec3{10, 2.5f, 0}));
    QCOMPARE(loosely.vertices[1].position, (Vec3{-0.1f, 0, 0}));
    // No stored normal: the winding's.
    const Vec3 n =
        (Vec3{-0.1f, 0, 0} - Vec3{10, 2.5f, 0}).cross(Vec3{0, 3, 0} - Vec3{10, 2.5f, 0}).normalized();
    QCOMPARE(loosely.vertices[2].normal, n);
  }

  // Only decimal numbers are read: other words count as 0, and a normal written as
  // "nan" or "inf" is taken from the winding.
  void readsOnlyDecimalNumbers() {
    const QByteArray text =
        "facet normal nan 0 inf\nvertex abc - x1\nvertex 1 0 -.5\nvertex 0 1 +-\nendfacet\n";
    Mesh mesh;
    std::string why;
    QVERIFY(LoadMeshFromSTL(Put(text).toStdString(), mesh, why));
    QCOMPARE(Positions(mesh), (std::vector<Vec3>{{0, 0, 0}, {1, 0, -0.5f}, {0, 1, 0}}));
    QCOMPARE(mesh.vertices[0].normal, (Vec3{0.5f, 0, 1}.normalized()));
    QCOMPARE(mesh.boxMin, (Vec3{0, 0, -0.5f}));
    QCOMPARE(mesh.boxMax, (Vec3{1, 1, 0}));
  }

  // Every spelling reads as the nearest float, whether the short path or
  // the general one reads it, mid-line and before a CRLF ending.
  void readsNumbersToTheNearestFloat_data() {
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<float>("value");
    QTest::newRow("printf %e") << QByteArray("1.000000e+02") << 100.0f;
    QTest::newRow("negative, small") << QByteArray("-1.234567e-03") << -1.234567e-03f;
    QTest::newRow("one tenth") << QByteArray("0.1") << 0.1f;
    QTest::newRow("2^24") << QByteArray("16777216") << 16777216.0f;
    QTest::newRow("2^24 + 1 rounds to even") << QByteArray("16777217") << 16777216.0f;
    QTest::newRow("eight digits") << QByteArray("0.33333334") << 0.33333334f;
    QTest::newRow("twelve digits") << QByteArray("123456789012") << 123456789012.0f;
    QTest::newRow("power 10") << QByteArray("9.999999e+10") << 9.999999e+10f;
    QTest::newRow("power -12") << QByteArray("1.2345678e-5") << 1.2345678e-5f;
    QTest::newRow("largest") << QByteArray("3.4028235e38") << 3.4028235e38f;
    QTest::newRow("subnormal") << QByteArray("1e-45") << 1e-45f;
    QTest::newRow("capital E") << QByteArray("2.5E-1") << 0.25f;
    QTest::newRow("point before exponent") << QByteArray("1.e5") << 1e5f;
    QTest::newRow("four exponent digits") << QByteArray("1e+0010") << 1e10f;
    QTest::newRow("five exponent digits") << QByteArray("1e+00010") << 1e10f;
    QTest::newRow("plus sign") << QByteArray("+7") << 7.0f;
    QTest::newRow("trailing letters") << QByteArray("1.5x") << 1.5f;
    QTest::newRow("exponent without digits") << QByteArray("1e") << 1.0f;
  }
  void readsNumbersToTheNearestFloat() {
    QFETCH(QByteArray, word);
    QFETCH(float, value);
    const QByteArray text =
        "facet normal 0 0 1\nvertex " + word + " 0 " + word + "\r\nvertex 1 0 0\nvertex 0 1 0\nendfacet\n";
    Mesh mesh;
    std::string why;
    QVERIFY(LoadMeshFromSTL(Put(text).toStdString(), mesh, why));
    // Bit for bit: QCOMPARE on floats would forgive the last bits.
    QCOMPARE(std::bit_cast<uint32_t>(mesh.vertices[0].position.x), std::bit_cast<uint32_t>(value));
    QCOMPARE(std::bit_cast<uint32_t>(mesh.vertices[0].position.z), std::bit_cast<uint32_t>(value));
  }

  void readsNegativeZero() {
    Mesh mesh;
    std::string why;
    const QByteArray text =
        "facet normal 0 0 1\nvertex -0.000000e+00 0 0\nvertex 1 0 0\nvertex 0 1 0\nendfacet\n";
    QVERIFY(LoadMeshFromSTL(Put(text).toStdString(), mesh, why));
    QVERIFY(std::signbit(mesh.vertices[0].position.x));
  }

  void keepsStoredNormalsAndDerivesMissingOnes() {
    const Vec3 a{0, 0, 0}, b{2, 0, 0}, c{0, 2, 0};
    const QString path = Put(BinaryOf({Facet({0, 0, 0}, a, b, c), Facet({0, 0, 2}, a, b, c),
                                       Facet({0, 0, 0}, a, a, b), Facet({1e-7f, 0, 0}, a, c, b)}));
    Mesh mesh;
    std::string why;
    QVERIFY(LoadMeshFromSTL(path.toStdString(), mesh, why));
    QCOMPARE(mesh.vertices.size(), size_t(12));
    QCOMPARE(mesh.vertices[0].normal, (Vec3{0, 0, 1}));   // from the winding
    QCOMPARE(mesh.vertices[3].normal, (Vec3{0, 0, 2}));   // kept, not rescaled
    QCOMPARE(mesh.vertices[6].normal, (Vec3{0, 0, 0}));   // degenerate stays zero
    QCOMPARE(mesh.vertices[9].normal, (Vec3{0, 0, -1}));  // below 1e-6 counts as missing
  }

  // A stored normal counts as missing exactly when its length is below 1e-6, at the
  // floats on either side of the bound as well; the last is below 1e-12 squared, but its
  // length rounds up to the bound.
  void keepsStoredNormalsFromTheirLengthAtTheBound_data() {
    QTest::addColumn<Vec3>("stored");
    QTest::addColumn<bool>("kept");
    QTest::newRow("the bound") << Vec3{1e-6f, 0, 0} << true;
    QTest::newRow("just below") << Vec3{std::nextafter(1e-6f, 0.0f), 0, 0} << false;
    QTest::newRow("just above") << Vec3{std::nextafter(1e-6f, 1.0f), 0, 0} << true;
    QTest::newRow("square short of the bound's") << Vec3{-0x1.0942ap-20f, 0x1.49529ep-23f, 0} << true;
  }
  void keepsStoredNormalsFromTheirLengthAtTheBound() {
    QFETCH(Vec3, stored);
    QFETCH(bool, kept);
    QCOMPARE(stored.length() >= 1e-6f, kept);
    // Two sound facets beside it, so that its normal does not make most of the file odd.
    const QByteArray sound = Facet({0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    Mesh mesh;
    std::string why;
    QVERIFY(LoadMeshFromSTL(
        Put(BinaryOf({Facet(stored, {0, 0, 0}, {2, 0, 0}, {0, 2, 0}), sound, sound})).toStdString(), mesh,
        why));
    QCOMPARE(mesh.vertices[0].normal, kept ? stored : (Vec3{0, 0, 1}));
  }

  // A facet refused after the first read chunk keeps the facets before it, and the box
  // spans those alone. A large file is read by two threads at once, a chunk at a time; a
  // facet refused late keeps every facet before it, whichever thread read them, and of
  // two refused facets the first is named.
  void keepsTheFacetsBeforeARefusedOne_data() {
    QTest::addColumn<int>("facets");
    QTest::addColumn<int>("refused");
    QTest::addColumn<int>("alsoRefused");
    QTest::addColumn<float>("corner");
    QTest::addColumn<QString>("reason");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("far, in the second chunk")
        << 2200 << 2100 << -1 << 5e12f
        << "the file does not read as a mesh: binary STL facet 2101 of 2200 has a corner more than 1e+12 units out";
    QTest::newRow("not a point, first of a chunk")
        << 2200 << 2048 << -1 << nan << "binary STL facet 2049 of 2200 has corner 2 at (nan, 0, 0), which is not a point";
    QTest::newRow("in the second half")
        << 70000 << 50000 << -1 << nan << "binary STL facet 50001 of 70000 has corner 2 at (nan, 0, 0), which is not a point";
    QTest::newRow("first of the second half")
        << 70000 << 35000 << -1 << nan << "binary STL facet 35001 of 70000 has corner 2 at (nan, 0, 0), which is not a point";
    QTest::newRow("in both halves")
        << 70000 << 20000 << 60000 << nan
        << "binary STL facet 20001 of 70000 has corner 2 at (nan, 0, 0), which is not a point";
  }
  void keepsTheFacetsBeforeARefusedOne() {
    QFETCH(int, facets);
    QFETCH(int, refused);
    QFETCH(int, alsoRefused);
    QFETCH(float, corner);
    QFETCH(QString, reason);
    QList<QByteArray> list;
    for (int i = 0; i < facets; ++i) {
      const float x = float(i);
      list << (i == refused || i == alsoRefused ? Facet({0, 0, 1}, {0, 0, 0}, {corner, 0, 0}, {0, 1, 0})
                                                : Facet({0, 0, 1}, {x, 0, -x}, {x + 1, 0, 0}, {x, 1, 0}));
    }
    Mesh mesh;
    std::string why;
    QVERIFY(!LoadMeshFromSTL(Put(BinaryOf(list)).toStdString(), mesh, why));
    QCOMPARE(QString::fromStdString(why), reason);
    QCOMPARE(int(mesh.vertices.size()), 3 * refused);
    QCOMPARE(mesh.vertices[3 * refused - 3].position, (Vec3{float(refused - 1), 0, float(1 - refused)}));
    QCOMPARE(mesh.boxMin, (Vec3{0, 0, float(1 - refused)}));
    QCOMPARE(mesh.boxMax, (Vec3{float(refused), 1, 0}));
  }

  // The stored normals that no writer stores are counted over every chunk of a large file.
  void countsOddNormalsOverTheWholeFile() {
    const int count = 70000;
    QList<QByteArray> facets;
    for (int i = 0; i < count; ++i) {
      const float x = float(i);
      const bool odd = i < 5000 || i >= count / 2;
      facets << Facet(odd ? Vec3{0, 0, 3} : Vec3{0, 0, 1}, {x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0});
    }
    Mesh mesh;
    std::string why;
    QVERIFY(!LoadMeshFromSTL(Put(BinaryOf(facets)).toStdString(), mesh, why));
    QCOMPARE(QString::fromStdString(why),
             QString("the file does not read as a mesh: 40000 of 70000 binary STL facets store a normal neither "
                     "zero nor of unit length"));
  }

  // The box takes every number of every corner: each corner in turn holds a facet's
  // lows on every axis, and another facet's highs.
  // The two facets alone, and among others as a file read four facets at a time is.
  void boxesEveryCornerOnEveryAxis_data() {
    QTest::addColumn<int>("corner");
    QTest::addColumn<int>("before");
    for (int before : {0, 5}) {
      QTest::addRow("first, after %d", before) << 0 << before;
      QTest::addRow("second, after %d", before) << 1 << before;
      QTest::addRow("third, after %d", before) << 2 << before;
    }
  }
  void boxesEveryCornerOnEveryAxis() {
    QFETCH(int, corner);
    QFETCH(int, before);
    const Vec3 lows{-3, -4.5f, -6}, highs{7, 8.5f, 9};
    Vec3 first[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    Vec3 second[3] = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
    first[corner] = lows;
    second[corner] = highs;
    const Vec3 up{0, 0, 1};
    QList<QByteArray> facets(before, Facet(up, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
    facets << Facet(up, first[0], first[1], first[2]) << Facet(up, second[0], second[1], second[2]);
    Mesh mesh;
    std::string why;
    QVERIFY(LoadMeshFromSTL(Put(BinaryOf(facets)).toStdString(), mesh, why));
    QCOMPARE(mesh.boxMin, lows);
    QCOMPARE(mesh.boxMax, highs);
  }

  // More facets than one read chunk holds, and enough to be read by two threads.
  void readsAcrossChunks() {
    const int count = 65536 + 1000;
    QList<QByteArray> facets;
    for (int i = 0; i < count; ++i) {
      const float x = float(i);
      facets << Facet({0, 0, 1}, {x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0});
    }
    Mesh mesh;
    std::string why;
    QVERIFY(LoadMeshFromSTL(Put(BinaryOf(facets)).toStdString(), mesh, why));
    QCOMPARE(mesh.vertices.size(), size_t(3 * count));
    QCOMPARE(mesh.vertices[3 * 65536].position, (Vec3{65536, 0, 0}));
    QCOMPARE(mesh.boxMax, (Vec3{float(count), 1, 0}));
  }

  void generatesTheBenchmarkPlane() {
    const Mesh plane = GenerateBenchmarkPlane(2, 1, 10);
    QCOMPARE(plane.vertices.size(), size_t(12));
    QCOMPARE(plane.boxMin, (Vec3{-5, 0, -5}));
    QCOMPARE(plane.boxMax, (Vec3{5, 0, 5}));
    const std::vector<Vec3> expected = {{-5, 0, -5}, {0, 0, -5}, {0, 0, 5},  {-5, 0, -5},
                                        {0, 0, 5},   {-5, 0, 5}, {0, 0, -5}, {5, 0, -5},
                                        {5, 0, 5},   {0, 0, -5}, {5, 0, 5},  {0, 0, 5}};
    QCOMPARE(Positions(plane), expected);
    for (const Vertex& v : plane.vertices) QCOMPARE(v.normal, (Vec3{0, 1, 0}));

    const Mesh none = GenerateBenchmarkPlane(0, 3, 10);
    QVERIFY(none.vertices.empty());
    QCOMPARE(none.boxMin, (Vec3{1e30f, 1e30f, 1e30f}));
  }
};

KESK_TEST(MeshStlTest)
#include "MeshStlTest.moc"
