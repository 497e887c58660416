/*
 * Writes small binary STL and JSON files for the tests, and builds a box mesh by writing one and
 * loading it again. Corners travel as a flat list, three per triangle, which WriteStl passes on,
 * so an empty list gives a file without facets.
 */
#include "ViewportFixtures.h"

#include "StlFile.h"

#include <QDataStream>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace ViewportFixtures {

std::vector<Vec3> BoxTriangles(const Vec3& a, const Vec3& b) {
  const Vec3 c[8] = {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z},
                     {a.x, a.y, b.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}};
  // The order is bottom, top, front, right, back, left, two triangles each. SixFaces in
  // ViewportInputTest.cpp counts on it: face f + 1 starts at triangle 2f, so the top is face 2 and
  // the right side face 4.
  static const int kFaces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  std::vector<Vec3> out;
  for (const auto& f : kFaces) {
    out.insert(out.end(), {c[f[0]], c[f[1]], c[f[2]]});
    out.insert(out.end(), {c[f[0]], c[f[2]], c[f[3]]});
  }
  return out;
}

bool WriteStl(const QString& path, const std::vector<Vec3>& corners) {
  return KeskTest::WriteBinaryStl(path, corners);
}

std::vector<Vec3> PlaneCorners(int n, float shift) {
  const Mesh mesh = GenerateBenchmarkPlane(n, n, 100);
  std::vector<Vec3> corners;
  corners.reserve(mesh.vertices.size());
  for (const Vertex& v : mesh.vertices) corners.push_back(v.position + Vec3{shift, 0, 0});
  return corners;
}

bool WriteEmptyStl(const QString& path) {
  return WriteStl(path, {});
}

bool WriteJson(const QString& path, const QJsonObject& object) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(QJsonDocument(object).toJson()) > 0;
}

Mesh BoxMesh(const Vec3& min, const Vec3& max) {
  QTemporaryDir dir;
  const QString path = dir.filePath("box.stl");
  WriteStl(path, BoxTriangles(min, max));
  Mesh mesh;
  std::string why;
  LoadMeshFromSTL(QFile::encodeName(path).toStdString(), mesh, why);
  return mesh;
}

}  // namespace ViewportFixtures
