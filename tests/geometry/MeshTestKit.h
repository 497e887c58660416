/*
 * Builds closed test meshes as loose triangles, three consecutive vertices to a triangle and no
 * index list, and turns them into STL bytes that can be written to disk. The box and sphere
 * builders both go through AddTriangle, which gives them flat normals and keeps the bounding box
 * up to date. The two STL writers rely on that layout and step through the vertices in threes. The
 * rest compares and prints vectors for the tests.
 */
#pragma once

// Small meshes and file writers shared by the geometry tests.

#include "geometry/Mesh.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <QtTest>

#include <cstring>
#include <vector>

// Readable failures for QCOMPARE on positions and normals.
namespace QTest {
// QCOMPARE frees the returned text with delete[], so it has to be a qstrdup copy and not a pointer
// into the temporary QByteArray. Nine significant digits tell any two different floats apart.
template <>
inline char* toString(const Vec3& v) {
  return qstrdup(QByteArray("(" + QByteArray::number(v.x, 'g', 9) + ", " + QByteArray::number(v.y, 'g', 9) +
                            ", " + QByteArray::number(v.z, 'g', 9) + ")")
                     .constData());
}
}  // namespace QTest

namespace MeshTestKit {

// The normal follows the right-hand rule, so it points to the side from which a, b, c run
// counter-clockwise. The bounding box only ever grows from the values the mesh already holds.
inline void AddTriangle(Mesh& mesh, const Vec3& a, const Vec3& b, const Vec3& c) {
  const Vec3 n = (b - a).cross(c - a).normalized();
  for (const Vec3& p : {a, b, c}) {
    mesh.vertices.push_back({p, n});
    mesh.boxMin = {std::min(mesh.boxMin.x, p.x), std::min(mesh.boxMin.y, p.y), std::min(mesh.boxMin.z, p.z)};
    mesh.boxMax = {std::max(mesh.boxMax.x, p.x), std::max(mesh.boxMax.y, p.y), std::max(mesh.boxMax.z, p.z)};
  }
}

// A closed box from lo to hi, twelve triangles wound counter-clockwise seen from outside.
inline Mesh Box(const Vec3& lo, const Vec3& hi) {
  Mesh mesh;
  // Bits 0, 1 and 2 of the index pick hi over lo in x, y and z: corner 5 is (hi.x, lo.y, hi.z).
  auto corner = [&](int i) { return Vec3{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}; };
  // The faces are z low, z high, y low, y high, x low, x high. Reordering a row's corners can turn
  // its normal inwards.
  const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                           {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& q : quads) {
    AddTriangle(mesh, corner(q[0]), corner(q[1]), corner(q[2]));
    AddTriangle(mesh, corner(q[0]), corner(q[2]), corner(q[3]));
  }
  return mesh;
}

inline Mesh Cube(float side) {
  return Box({0, 0, 0}, {side, side, side});
}

// A closed UV sphere, counter-clockwise seen from outside.
inline Mesh Sphere(int rings, int segments, float radius) {
  Mesh mesh;
  auto at = [&](int ring, int segment) {
    const float theta = 3.14159265f * float(ring) / float(rings);
    // The modulo gives the last column the same angle as column 0, so the seam's vertices match
    // exactly and the sphere closes.
    const float phi = 2 * 3.14159265f * float(segment % segments) / float(segments);
    // The poles are returned directly because the sine of a rounded pi is not quite 0, which would
    // give every segment its own pole.
    if (ring == 0) return Vec3{0, 0, radius};
    if (ring == rings) return Vec3{0, 0, -radius};
    return Vec3{radius * std::sin(theta) * std::cos(phi), radius * std::sin(theta) * std::sin(phi),
                radius * std::cos(theta)};
  };
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const Vec3 a = at(r, s), b = at(r + 1, s), c = at(r + 1, s + 1), d = at(r, s + 1);
      // At the first ring a and d are the same pole, and at the last b and c are, so the triangle
      // that would collapse is left out. With 4 rings and 8 segments that makes 2 * 8 * 3 = 48
      // triangles.
      if (r != 0) AddTriangle(mesh, a, b, d);
      if (r != rings - 1) AddTriangle(mesh, d, b, c);
    }
  }
  return mesh;
}

inline void PutFloat(QByteArray& out, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  char b[4];
  // The byte order is fixed here whatever the host's: 1.0f becomes 00 00 80 3F.
  qToLittleEndian(bits, b);
  out.append(b, 4);
}

// A binary STL of the mesh's triangles with their first corner's normal; the
// header starts with "solid" to show that the word plays no part.
inline QByteArray BinaryStl(const Mesh& mesh) {
  QByteArray out("solid binary file that says solid");
  // The header must be exactly 80 bytes, since the count follows at byte 80 and the triangles at
  // byte 84.
  out.resize(80, ' ');
  const uint32_t count = uint32_t(mesh.vertices.size() / 3);
  char b[4];
  qToLittleEndian(count, b);
  out.append(b, 4);
  for (size_t t = 0; t < count; ++t) {
    const Vec3& n = mesh.vertices[3 * t].normal;
    for (float f : {n.x, n.y, n.z}) PutFloat(out, f);
    for (int k = 0; k < 3; ++k) {
      const Vec3& p = mesh.vertices[3 * t + size_t(k)].position;
      for (float f : {p.x, p.y, p.z}) PutFloat(out, f);
    }
    // The two attribute bytes bring a triangle to 50 bytes, so a box of twelve takes 84 + 600 =
    // 684.
    out.append(2, '\0');
  }
  return out;
}

inline QByteArray AsciiStl(const Mesh& mesh) {
  QByteArray out("solid part\n");
  // Adding 2 on the left avoids the wrap that size() - 2 would have on an empty mesh.
  for (size_t t = 0; t + 2 < mesh.vertices.size(); t += 3) {
    const Vec3& n = mesh.vertices[t].normal;
    out += QByteArray("  facet normal %1 %2 %3\n    outer loop\n")
               .replace("%1", QByteArray::number(n.x, 'g', 9))
               .replace("%2", QByteArray::number(n.y, 'g', 9))
               .replace("%3", QByteArray::number(n.z, 'g', 9));
    for (int k = 0; k < 3; ++k) {
      const Vec3& p = mesh.vertices[t + size_t(k)].position;
      out += "      vertex " + QByteArray::number(p.x, 'g', 9) + ' ' + QByteArray::number(p.y, 'g', 9) + ' ' +
             QByteArray::number(p.z, 'g', 9) + '\n';
    }
    out += "    endloop\n  endfacet\n";
  }
  return out + "endsolid part\n";
}

// An existing file is replaced. False means the file did not open or took fewer bytes than given.
inline bool Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Measures the straight distance between the points, where COMPARE_VEC below judges each
// coordinate separately.
inline bool Near(const Vec3& a, const Vec3& b, float eps = 1e-6f) {
  return (a - b).length() <= eps;
}

inline QString Text(const Vec3& v) {
  return QStringLiteral("(%1, %2, %3)").arg(v.x).arg(v.y).arg(v.z);
}

inline std::vector<Vec3> Positions(const Mesh& mesh) {
  std::vector<Vec3> out;
  for (const Vertex& v : mesh.vertices) out.push_back(v.position);
  return out;
}

}  // namespace MeshTestKit

// Each coordinate within tolerance; a failure names both vectors.
#define COMPARE_VEC(actual, expected, tolerance)                                                            \
  do {                                                                                                      \
    const Vec3 a_ = (actual), e_ = (expected);                                                              \
    QVERIFY2(std::fabs(a_.x - e_.x) <= (tolerance) && std::fabs(a_.y - e_.y) <= (tolerance) &&              \
                 std::fabs(a_.z - e_.z) <= (tolerance),                                                     \
             qPrintable(QStringLiteral("%1 is not %2").arg(MeshTestKit::Text(a_), MeshTestKit::Text(e_)))); \
  } while (false)
