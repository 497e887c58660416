#pragma once

// The meshes the viewport benchmarks hand the view, made as the view's own readers
// would leave them.

#include "geometry/Mesh.h"
#include "geometry/SmoothAndEdge.h"
#include "viewport/ViewportPart.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QDataStream>
#include <QFile>
#include <QString>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

// A part of the given name drawn from mesh, its edges found with the crease angle and
// weld step the view opens a mesh with.
inline ViewportPart BenchPartOf(Mesh mesh, const QString& name) {
  ViewportPart part;
  part.name = name;
  part.edges = SmoothAndEdge(mesh, 25, 1e-4f);
  part.boxMin = mesh.boxMin;
  part.boxMax = mesh.boxMax;
  part.mesh = std::move(mesh);
  part.fromMesh = true;
  part.hasBox = true;
  return part;
}

// A square sheet of side 200 mm with n x n cells, two triangles each, standing
// height(x, y) above the plane, as a binary STL at path; false where it could not be
// written.
template <typename Height>
bool BenchWriteSheetStl(const QString& path, int n, Height&& height) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QDataStream out(&file);
  out.setByteOrder(QDataStream::LittleEndian);
  out.setFloatingPointPrecision(QDataStream::SinglePrecision);
  const QByteArray header(80, ' ');
  out.writeRawData(header.constData(), 80);
  out << quint32(2 * n * n);
  const float step = 200.0f / float(n);
  auto at = [&](int i, int j) {
    const float x = float(i) * step, y = float(j) * step;
    return Vec3{x, y, float(height(x, y))};
  };
  auto tri = [&](const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 nrm = (b - a).cross(c - a).normalized();
    out << nrm.x << nrm.y << nrm.z << a.x << a.y << a.z << b.x << b.y << b.z << c.x << c.y << c.z << quint16(0);
  };
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      tri(at(i, j), at(i + 1, j), at(i + 1, j + 1));
      tri(at(i, j), at(i + 1, j + 1), at(i, j + 1));
    }
  return out.status() == QDataStream::Ok;
}

// The floor of opening a mesh in the window: reading the file and welding its corners
// with the view's crease angle and step, in milliseconds.
inline double BenchReadAndWeldMs(const QString& path) {
  QElapsedTimer clock;
  clock.start();
  Mesh mesh;
  std::string why;
  LoadMeshFromSTL(QFile::encodeName(path).toStdString(), mesh, why);
  // The edges found beside the smoothing, on a second thread, as the view finds those
  // of a large part it reads aside: the floor does the view's own work no slower.
  benchmark::DoNotOptimize(SmoothAndEdge(mesh, 25, 1e-4f, nullptr, true));
  return double(clock.nsecsElapsed()) / 1e6;
}

inline double BenchMedian(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}
