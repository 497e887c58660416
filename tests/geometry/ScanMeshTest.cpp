/*
 * Writes small STL, OBJ and PLY files into a temporary directory, loads them through LoadScanMesh
 * and checks the triangles, normals, bounding box or refusal reason that comes back. The
 * table-driven tests take their rows from the slot with the same name plus _data. Successful loads
 * are compared as a flat list of corners, three to a triangle. Refusals are compared by their
 * exact text and, for the files written here, by what is left in a mesh that held one marker
 * vertex beforehand. Two tests also read stored files from the fixture directory.
 */
#include "KeskTest.h"

#include "MeshTestKit.h"
#include "geometry/Scan.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace MeshTestKit;

namespace {

const QString kFixtures = QStringLiteral(KESK_FIXTURES "/geometry/");

// The corners run counterclockwise seen from +z and there is no face line, so each row appends its
// own. OBJ numbers vertices from 1, which makes "f 1 2 3" the first three.
const QByteArray kQuadObj = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";

QByteArray Le(const QList<float>& floats) {
  QByteArray out;
  for (float f : floats) PutFloat(out, f);
  return out;
}

// The explicit length of 4 matters because small values contain zero bytes: Le32(77) is 4D 00 00
// 00.
QByteArray Le32(uint32_t v) {
  char b[4];
  qToLittleEndian(v, b);
  return QByteArray(b, 4);
}

// Describes three vertices of 12 bytes each, then one face made of a count byte and 4-byte
// indices. The data appended to it has to follow exactly that layout.
const QByteArray kBinaryHeader =
    "ply\nformat binary_little_endian 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
    "property float z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n";

}  // namespace

class ScanMeshTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

  // Keeps the suffix of the name, since the loader picks its reader by it. Rows reuse names such
  // as a.obj, so each write has to replace the earlier content. A failed write ends the whole run,
  // because no later result would mean anything.
  std::string Put(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.filePath(name);
    if (!Write(path, bytes)) qFatal("cannot write %s", qPrintable(path));
    return path.toStdString();
  }

  // A successful load yields a multiple of three vertices, so a count of one afterwards shows that
  // the loader left the mesh alone.
  static Mesh Untouched() {
    Mesh mesh;
    mesh.vertices = {{{9, 9, 9}, {0, 0, 1}}};
    return mesh;
  }

 private slots:
  // The reader is chosen by suffix in any case; a refusal leaves the mesh as it was.
  void choosesTheReaderBySuffix_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // Valid PLY text, also used for the rows with a wrong suffix, so that those can fail only
    // because of the name.
    const QByteArray ply =
        "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
        "element face 1\nproperty list uchar int vertex_index\nend_header\n0 0\n1 0\n0 1\n3 0 1 2\n";
    QTest::newRow("SCAN.PLY") << "SCAN.PLY" << ply << "";
    QTest::newRow("part.Obj") << "part.Obj" << kQuadObj + "f 1 2 3\n"
                              << "";
    QTest::newRow("x.Stl") << "x.Stl" << BinaryStl(Cube(1)) << "";
    // ".st" is just a beginning of ".stl", and the next row has the right letters but no dot.
    // Neither may match.
    QTest::newRow("a.st") << "a.st" << ply << "a scan is read from a .stl, .obj or .ply file";
    QTest::newRow("stl") << "stl" << ply << "a scan is read from a .stl, .obj or .ply file";
    QTest::newRow("stl reasons pass through")
        << "bad.stl" << QByteArray("solid\n") << "ASCII STL produced zero triangles";
  }
  void choosesTheReaderBySuffix() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    Mesh mesh = Untouched();
    // A marker rather than an empty string, so the test can tell that success does not write to
    // the reason.
    std::string why = "unset";
    const bool ok = LoadScanMesh(Put(name, bytes), mesh, why);
    // An empty reason in a row means that the load is expected to succeed.
    QCOMPARE(ok, reason.isEmpty());
    if (ok) {
      QCOMPARE(why, std::string("unset"));
      QVERIFY(mesh.vertices.size() >= 3 && mesh.vertices.size() % 3 == 0);
    } else {
      QCOMPARE(QString::fromStdString(why), reason);
      QCOMPARE(mesh.vertices.size(), size_t(1));
    }
  }

  // The corners column holds zero-based positions in the quad, three per expected triangle, while
  // the face lines count from 1 or backwards from the end.
  void readsObjFaces_data() {
    QTest::addColumn<QByteArray>("faces");
    QTest::addColumn<QList<int>>("corners");
    // Just the number before the first slash names a position; the file has no texture coordinates
    // or normals for the others to refer to.
    QTest::newRow("slashes") << QByteArray("f 1/4/7 2/5/8 3/6/9\n") << QList<int>{0, 1, 2};
    // Negative indices count back from the vertices read so far: with four of them, -4 is the
    // first, -3 the second and -2 the third.
    QTest::newRow("relative") << QByteArray("f -4 -3 -2\n") << QList<int>{0, 1, 2};
    // A polygon is split into a fan around its first corner, so 1 2 3 4 becomes (0, 1, 2) and (0,
    // 2, 3).
    QTest::newRow("quad fans") << QByteArray("f 1 2 3 4\n") << QList<int>{0, 1, 2, 0, 2, 3};
    // A face too short for a triangle is skipped without refusing the file, and the line after it
    // still counts.
    QTest::newRow("two indices give nothing") << QByteArray("f 1 2\nf 2 3 4\n") << QList<int>{1, 2, 3};
    QTest::newRow("other lines ignored")
        << QByteArray("# c\nvn 0 0 1\nvt 0 0\nv\t5 5 5\ng part\nusemtl m\nf 1//1 2//1 3//1\n")
        << QList<int>{0, 1, 2};
    QTest::newRow("crlf") << QByteArray("f 1 2 3\r\n") << QList<int>{0, 1, 2};
  }
  void readsObjFaces() {
    QFETCH(QByteArray, faces);
    QFETCH(QList<int>, corners);
    Mesh mesh;
    std::string why;
    QVERIFY(LoadScanMesh(Put("faces.obj", kQuadObj + faces), mesh, why));
    // Has to list the same points in the same order as kQuadObj, because the corners column
    // indexes into it.
    const std::vector<Vec3> quad = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    std::vector<Vec3> expected;
    for (int c : corners) expected.push_back(quad[size_t(c)]);
    QCOMPARE(Positions(mesh), expected);
  }

  void refusesDamagedFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QString past = "a face names a vertex the file does not have";
    QTest::newRow("obj vertex 0") << "a.obj" << kQuadObj + "f 0 1 2\n"
                                  << "a face names vertex 0, which OBJ does not have";
    // Text without digits is reported as index 0, hence the same reason as the row above.
    QTest::newRow("obj no digits") << "a.obj" << kQuadObj + "f x 1 2\n"
                                   << "a face names vertex 0, which OBJ does not have";
    QTest::newRow("obj short vertex")
        << "a.obj" << QByteArray("v 1 2\n") << "a vertex line does not hold three numbers";
    QTest::newRow("obj index past the end") << "a.obj" << kQuadObj + "f 1 2 5\n" << past;
    // With four vertices, -5 resolves to 4 - 5 = -1, one before the first.
    QTest::newRow("obj relative before the start") << "a.obj" << kQuadObj + "f -5 1 2\n" << past;
    QTest::newRow("obj index beyond long") << "a.obj" << kQuadObj + "f 1 2 99999999999999999999999\n" << past;
    // 4294967297 is 2^32 + 1. Cut down to 32 bits it would become 1, a valid vertex, so the range
    // has to be checked at full width.
    QTest::newRow("obj index beyond int") << "a.obj" << kQuadObj + "f 1 2 4294967297\n" << past;
    QTest::newRow("obj only vertices") << "a.obj" << kQuadObj << "the file holds no triangles";
    // The magic word counts only at the very start; finding it on the second line is not enough.
    QTest::newRow("ply not ply") << "a.ply" << QByteArray("solid\nply\n")
                                 << "the file does not start with ply";
    QTest::newRow("ply big endian")
        << "a.ply" << QByteArray("ply\nformat binary_big_endian 1.0\nend_header\n")
        << "this PLY is binary_big_endian; ascii and binary_little_endian are read";
    // The reason quotes the format name, which is blank here because the header never gave one.
    QTest::newRow("ply no format") << "a.ply" << QByteArray("ply\nend_header\n")
                                   << "this PLY is ; ascii and binary_little_endian are read";
    // The eight bytes that an int64 needs are present, yet the vertex still counts as unreadable:
    // in binary data, a type of unknown width gives no way to tell where the next value starts.
    QTest::newRow("ply binary unknown type")
        << "a.ply"
        << QByteArray(
               "ply\nformat binary_little_endian 1.0\nelement vertex 1\nproperty int64 x\nend_header\n") +
               QByteArray(8, '\0')
        << "the file ends before the vertex it declares";
    QTest::newRow("ply index past the end")
        << "a.ply"
        << QByteArray(
               "ply\nformat ascii 1.0\nelement vertex 6\nproperty float x\nelement face 1\n"
               "property list uchar int vertex_indices\nend_header\n0 1 2 3 4 5\n3 0 1 7\n")
        << past;
    QTest::newRow("ply no records")
        << "a.ply"
        << QByteArray(
               "ply\nformat ascii 1.0\nelement vertex 0\nproperty float x\n"
               "element face 0\nproperty list uchar int vertex_indices\nend_header\n")
        << "the file holds no triangles";
    // Without end_header the header runs to the end of the file. The refusal then comes from the
    // first record that finds no data, here a face list and in the next row a vertex value.
    QTest::newRow("ply header to the end, list")
        << "a.ply"
        << QByteArray("ply\nformat ascii 1.0\nelement face 2\nproperty list uchar int vertex_indices\n")
        << "the file ends inside a list";
    QTest::newRow("ply header to the end, scalar")
        << "a.ply" << QByteArray("ply\nformat ascii 1.0\nelement vertex 2\nproperty float x\n")
        << "the file ends before the vertex it declares";
    QTest::newRow("ply malformed ascii number")
        << "a.ply"
        << QByteArray("ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nend_header\nabc\n")
        << "the file ends before the vertex it declares";
    // The nine floats complete the three vertices. The list then announces three indices but holds
    // two.
    QTest::newRow("ply list item missing")
        << "a.ply" << kBinaryHeader + Le({0, 0, 0, 1, 0, 0, 0, 1, 0}) + '\3' + Le32(0) + Le32(1)
        << "the file ends inside a list";
    // The count is 4294967295 with a single index behind it. Reserving 4 bytes per announced item
    // would ask for about 17 GB, so the count must not be believed before the data is there.
    QTest::newRow("ply list of four billion")
        << "a.ply"
        << QByteArray(
               "ply\nformat binary_little_endian 1.0\nelement face 1\nproperty list uint int vertex_indices\n"
               "end_header\n") +
               Le32(0xffffffffu) + Le32(0)
        << "the file ends inside a list";
    // Converting 1e300 to an integer type is undefined behaviour in C++, so the range has to be
    // judged while the index is still a double.
    QTest::newRow("ply index of a huge double")
        << "a.ply"
        << QByteArray(
               "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nelement face 1\n"
               "property list uchar double vertex_indices\nend_header\n0 0\n1 0\n0 1\n3 0 1 1e300\n")
        << past;
    // A vertex without properties takes up no data, so reading values alone would never hit the
    // end of the file. The count also exceeds a signed 32-bit integer.
    QTest::newRow("ply billions of bare vertices")
        << "a.ply" << QByteArray("ply\nformat ascii 1.0\nelement vertex 3000000000\nend_header\n")
        << "the file ends before the vertex it declares";
  }
  void refusesDamagedFiles() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    Mesh mesh = Untouched();
    std::string why;
    QVERIFY(!LoadScanMesh(Put(name, bytes), mesh, why));
    QCOMPARE(QString::fromStdString(why), reason);
    // A file that reads through but holds no triangles leaves the mesh empty; the other refusals
    // leave the marker vertex in place.
    QCOMPARE(mesh.vertices.size(), size_t(reason == "the file holds no triangles" ? 0 : 1));
  }

  void refusesFixturesThatLie_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("reason");
    QTest::newRow("billions of vertices") << "billions-of-vertices.ply"
                                          << "the file ends before the vertex it declares";
    QTest::newRow("face past the end") << "face-past-the-end.obj"
                                       << "a face names a vertex the file does not have";
    QTest::newRow("missing") << "no-such-file.ply"
                             << "the file could not be opened";
    QTest::newRow("missing obj") << "no-such-file.obj"
                                 << "the file could not be opened";
  }
  void refusesFixturesThatLie() {
    QFETCH(QString, fixture);
    QFETCH(QString, reason);
    Mesh mesh;
    std::string why;
    QVERIFY(!LoadScanMesh((kFixtures + fixture).toStdString(), mesh, why));
    QCOMPARE(QString::fromStdString(why), reason);
  }

  // Faces before vertices, CRLF lines, no z property and a type the table does
  // not know, which ASCII reads as a number all the same.
  void readsAnAsciiPly() {
    Mesh mesh;
    std::string why;
    QVERIFY(LoadScanMesh((kFixtures + "quad-faces-first.ply").toStdString(), mesh, why));
    // The quad fans into two triangles of a 2 by 3 rectangle, and the missing z property reads as
    // 0.
    const std::vector<Vec3> expected = {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 0, 0}, {2, 3, 0}, {0, 3, 0}};
    QCOMPARE(Positions(mesh), expected);
    for (const Vertex& v : mesh.vertices) QCOMPARE(v.normal, (Vec3{0, 0, 1}));
    QCOMPARE(mesh.boxMin, (Vec3{0, 0, 0}));
    QCOMPARE(mesh.boxMax, (Vec3{2, 3, 0}));
  }

  void readsABinaryPly() {
    // Types of every width, an extra element and an extra property read and dropped.
    QByteArray bytes =
        "ply\nformat binary_little_endian 1.0\ncomment c\nelement vertex 3\nproperty double x\nproperty "
        "short y\n"
        "property uchar red\nproperty float z\nelement edge 1\nproperty int a\nelement face 1\n"
        "property list uint8 uint16 vertex_index\nproperty char flag\nend_header\n";
    // One record is 15 bytes: 8 for x, 2 for y, 1 for red and 4 for z. A wrong width for any of
    // them would shift all that follows.
    auto vertex = [](double x, int16_t y, float z) {
      QByteArray v(8, '\0');
      qToLittleEndian(x, v.data());
      char s[2];
      qToLittleEndian(y, s);
      return v + QByteArray(s, 2) + '\7' + Le({z});
    };
    bytes += vertex(0, 0, 1) + vertex(4, 0, 1) + vertex(0, -3, 1) + Le32(77);
    // Count 3, the 16-bit indices 0, 2 and 1, then one flag byte. The length is passed because the
    // literal contains zero bytes.
    bytes += QByteArray("\3\0\0\2\0\1\0\xff", 8);
    Mesh mesh;
    std::string why;
    QVERIFY2(LoadScanMesh(Put("b.ply", bytes), mesh, why), why.c_str());
    // The corners follow the index order 0, 2, 1. As the third vertex lies at y = -3, that order
    // is counterclockwise from above and gives the normal +z.
    const std::vector<Vec3> expected = {{0, 0, 1}, {0, -3, 1}, {4, 0, 1}};
    QCOMPARE(Positions(mesh), expected);
    QCOMPARE(mesh.vertices[0].normal, (Vec3{0, 0, 1}));
  }

  // Shared positions get the area-weighted sum of the faces around them.
  void weldsStlOnPrintedPositions() {
    Mesh source;
    AddTriangle(source, {0, 0, 0}, {2, 0, 0}, {0, 2, 0});                 // area 2, normal +z
    AddTriangle(source, {0, 0, 0}, {0, 2, 0}, {0, 0, 1});                 // area 1, normal +x
    AddTriangle(source, {0, 0, 0}, {0, 0, 0}, {2, 0, 0});                 // degenerate
    AddTriangle(source, {0.00001f, 5, 0}, {0.00004f, 5, 0}, {1, 5, 1});   // both print 0.0000
    AddTriangle(source, {-0.00001f, 7, 0}, {0.00001f, 7, 0}, {1, 7, 1});  // -0.0000 and 0.0000
    Mesh mesh;
    std::string why;
    QVERIFY(LoadScanMesh(Put("w.stl", BinaryStl(source)), mesh, why));
    // Five triangles of three corners: even those without area stay in the mesh.
    QCOMPARE(mesh.vertices.size(), size_t(15));
    // (0, 0, 4) from the larger triangle and (2, 0, 0) from the smaller.
    const Vec3 shared = Vec3{1, 0, 2}.normalized();
    // Corners 0 and 3 are the origin, 2 and 4 are (0, 2, 0): the two points that both sound
    // triangles share.
    for (int i : {0, 2, 3, 4}) QVERIFY(Near(mesh.vertices[size_t(i)].normal, shared));
    QCOMPARE(mesh.vertices[5].normal, (Vec3{1, 0, 0}));
    // The degenerate triangle adds nothing to the corners it shares.
    QCOMPARE(mesh.vertices[1].normal, (Vec3{0, 0, 1}));
    QCOMPARE(mesh.vertices[8].normal, (Vec3{0, 0, 1}));
    // Welded corners take the first corner's exact position; the triangle collapses.
    QCOMPARE(mesh.vertices[10].position, (Vec3{0.00001f, 5, 0}));
    QCOMPARE(mesh.vertices[10].normal, (Vec3{0, 0, 0}));
    // Corner 13 keeps its own position because "-0.0000" and "0.0000" differ as text. The triangle
    // therefore keeps its area, and with it a normal.
    QCOMPARE(mesh.vertices[13].position, (Vec3{0.00001f, 7, 0}));
    QVERIFY(mesh.vertices[13].normal != (Vec3{0, 0, 0}));
  }
};

KESK_TEST(ScanMeshTest)
#include "ScanMeshTest.moc"
