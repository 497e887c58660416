// The viewport's hot paths: one whole frame (waited for) while orbiting a part of a
// million triangles and a thousand parts that share one mesh, under the OpenGL the
// machine gives (Mesa's software renderer under Xvfb); and mesh files read on worker
// threads against one thread and against reading the same bytes.
//
// Run under an X server: xvfb-run -a -s "-screen 0 1920x1080x24" kesk_bench_window

#include "geometry/Mesh.h"
#include "geometry/SmoothAndEdge.h"
#include "viewport/MeshReading.h"
#include "viewport/ViewportWidget.h"

#include <QApplication>
#include <QFile>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include "BenchApp.h"
#include "BenchMeshes.h"

namespace {

// Takes over the parts, draws one frame untimed, then turns the camera a little before each timed
// frame. The time comes from DrawOneFrameMs and not from the library's clock, so whatever calls
// this must be registered with UseManualTime.
void Orbit(benchmark::State& state, std::vector<ViewportPart>&& parts) {
  BenchApp();
  ViewportWidget view;
  if (!BenchViewShown(view, state)) return;
  // The parts are moved into the view first and the triangles counted there, since the vector
  // passed in is no longer usable after the move.
  const qint64 triangles = [&] {
    view.TakeParts(std::move(parts));
    return view.TriangleCount();
  }();
  view.DrawOneFrameMs();  // the upload
  for (auto _ : state) {
    view.CameraNow().Orbit(6, 1);
    // The library expects seconds and the view gives milliseconds: a frame of 16 ms is recorded as
    // 0.016.
    state.SetIterationTime(view.DrawOneFrameMs() / 1000);
  }
  state.counters["triangles"] = double(triangles);
}

void DrawOneFrameMillionTriangles(benchmark::State& state) {
  std::vector<ViewportPart> parts;
  // 708 x 708 cells of two triangles each come to 1,002,528 triangles.
  parts.push_back(BenchPartOf(GenerateBenchmarkPlane(708, 708, 400), QStringLiteral("plane")));
  Orbit(state, std::move(parts));
}

void DrawOneFrameThousandSharers(benchmark::State& state) {
  std::vector<ViewportPart> parts;
  parts.push_back(BenchPartOf(GenerateBenchmarkPlane(10, 10, 20), QStringLiteral("plane")));
  for (int i = 1; i < 1000; ++i) {
    ViewportPart sharer;
    sharer.name = "copy";
    sharer.fromMesh = true;
    sharer.hasBox = true;
    // The holder is an index into the same vector: part 0, the plane pushed first, has the mesh
    // that the 999 copies share. It has to stay first, or this index must change with it.
    sharer.holder = 0;
    sharer.boxMin = parts[0].boxMin;
    sharer.boxMax = parts[0].boxMax;
    // Places the copies on a grid of 32 columns, 30 mm apart. Copy 33 lands at (30, 30, 0) and
    // copy 999 at (210, 930, 0); the integer division in i / 32 gives the row.
    sharer.atMm = {float(i % 32) * 30, float(i / 32) * 30, 0};
    parts.push_back(sharer);
  }
  Orbit(state, std::move(parts));
}

// 200 binary STL files of 100,000 triangles each, written once.
struct Files {
  QTemporaryDir dir;
  std::vector<QString> paths;
  Files() {
    const Mesh mesh = GenerateBenchmarkPlane(250, 200, 100);
    // A binary STL starts with an 80-byte header and a 4-byte triangle count. Spaces keep the
    // header from beginning with "solid", the word that opens a text STL.
    QByteArray bytes(80, ' ');
    const quint32 count = quint32(mesh.vertices.size() / 3);
    bytes.append(reinterpret_cast<const char*>(&count), 4);
    for (size_t t = 0; t < mesh.vertices.size(); t += 3) {
      // Twelve floats, the facet normal and three corners, take 48 bytes, and the two attribute
      // bytes appended after them make the 50 of an STL triangle. With 100,000 triangles a file is
      // 84 + 5,000,000 = 5,000,084 bytes.
      const float facet[12] = {0, 1, 0,
                               mesh.vertices[t].position.x, mesh.vertices[t].position.y, mesh.vertices[t].position.z,
                               mesh.vertices[t + 1].position.x, mesh.vertices[t + 1].position.y,
                               mesh.vertices[t + 1].position.z, mesh.vertices[t + 2].position.x,
                               mesh.vertices[t + 2].position.y, mesh.vertices[t + 2].position.z};
      bytes.append(reinterpret_cast<const char*>(facet), sizeof facet);
      bytes.append(2, '\0');
    }
    for (int i = 0; i < 200; ++i) {
      paths.push_back(dir.filePath(QString("part%1.stl").arg(i)));
      QFile file(paths.back());
      // Stops the whole process on a failed or short write, so no benchmark runs on incomplete
      // files.
      if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
    }
  }
};

// The files are written on the first call and shared by the three reading benchmarks, which call
// this before their loops so that the writing is not timed. The directory goes when the process
// ends.
Files& TheFiles() {
  static Files files;
  return files;
}

void ReadMeshFilesOnWorkers(benchmark::State& state) {
  BenchApp();
  Files& files = TheFiles();
  for (auto _ : state) {
    // A new vector for each pass, so no pass starts with the meshes of the one before. Releasing
    // them is part of the measured time.
    std::vector<ReadMesh> results;
    benchmark::DoNotOptimize(ReadMeshFiles(nullptr, files.paths, results));
  }
  state.counters["files"] = double(files.paths.size());
}

void ReadMeshFilesOnOneThread(benchmark::State& state) {
  Files& files = TheFiles();
  for (auto _ : state) {
    for (const QString& path : files.paths) {
      // Each file gets a fresh mesh, loaded and then smoothed on this thread before the next one
      // is opened.
      Mesh mesh;
      std::string why;
      LoadMeshFromSTL(QFile::encodeName(path).toStdString(), mesh, why);
      benchmark::DoNotOptimize(SmoothAndEdge(mesh, 25, 1e-4f));
    }
  }
}

void ReadTheSameBytes(benchmark::State& state) {
  Files& files = TheFiles();
  // One buffer of 1 MiB, allocated before the loop so that the passes measure reading alone.
  std::vector<char> buffer(size_t(1) << 20);
  for (auto _ : state) {
    size_t total = 0;
    for (const QString& path : files.paths) {
      // The last read of a file comes up short and fails the stream, so the loop also accepts a
      // failed read that delivered bytes. A file of 5,000,084 bytes gives four full buffers and a
      // tail of 805,780; the next read delivers nothing and ends it.
      std::ifstream in(QFile::encodeName(path).toStdString(), std::ios::binary);
      while (in.read(buffer.data(), std::streamsize(buffer.size())) || in.gcount() > 0) total += size_t(in.gcount());
    }
    benchmark::DoNotOptimize(total);
  }
}

}  // namespace

BENCHMARK(DrawOneFrameMillionTriangles)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(DrawOneFrameThousandSharers)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
// Wall-clock time is needed here because the main thread's processor time leaves out the work done
// on other threads. The two benchmarks below use it as well, so the three can be compared.
BENCHMARK(ReadMeshFilesOnWorkers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(ReadMeshFilesOnOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(ReadTheSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
