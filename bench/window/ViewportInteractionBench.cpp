// The interaction paths that run on every pointer move or frame: the point snap search
// over parts of a million feature edges (one mouse move of an arrow drag; aim under
// 4 ms), baking a hand turn into a part of a million triangles, and whole frames with a
// solver mesh net of a million triangles shown (the net is uploaded once, not per frame).
//
// Run under an X server: xvfb-run -a -s "-screen 0 1920x1080x24" kesk_bench_window

#include "common/FieldRecord.h"
#include "geometry/Mesh.h"
#include "viewport/ViewportWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSurfaceFormat>

#include <benchmark/benchmark.h>

#include <cmath>
#include "BenchApp.h"

namespace {

// A part whose edges are a 1000 x 1000 grid of drawn feature lines over 200 mm.
ViewportPart InteractionEdgePart(int side) {
  ViewportPart part;
  part.name = "edges";
  part.hasBox = true;
  part.boxMax = {200, 200, 0};
  const float step = 200.0f / float(side);
  part.edges.edges.reserve(size_t(side) * size_t(side));
  for (int j = 0; j < side; ++j)
    for (int i = 0; i < side; ++i) {
      part.edges.Add({float(i) * step, float(j) * step, 0}, {float(i + 1) * step, float(j) * step, 0}, {0, 0, 1},
                     {0, 0, 1})
          .sharp = true;
    }
  return part;
}

void BM_PointSnapNear(benchmark::State& state) {
  BenchApp();
  ViewportWidget view;
  view.resize(1280, 800);
  std::vector<ViewportPart> parts;
  parts.push_back(InteractionEdgePart(1000));
  view.TakeParts(std::move(parts));
  view.FrameAll();
  view.PutEyeOn({0, 0, 1});
  view.SetPointSnaps(true, true, true);
  int k = 0;
  for (auto _ : state) {
    Vec3 at;
    QString kind;
    benchmark::DoNotOptimize(view.PointSnapNear(float(300 + k % 400), float(200 + k % 300), -1, at, kind));
    ++k;
  }
  state.counters["edges"] = double(view.Parts()[0].edges.edges.size());
}
BENCHMARK(BM_PointSnapNear)->Unit(benchmark::kMillisecond);

void BM_BakeTurn(benchmark::State& state) {
  BenchApp();
  ViewportWidget view;
  std::vector<ViewportPart> parts(1);
  parts[0].name = "plane";
  parts[0].mesh = GenerateBenchmarkPlane(708, 708, 400);
  parts[0].fromMesh = true;
  parts[0].hasBox = true;
  parts[0].boxMin = parts[0].mesh.boxMin;
  parts[0].boxMax = parts[0].mesh.boxMax;
  view.TakeParts(std::move(parts));
  int k = 0;
  for (auto _ : state) {
    view.SetTurn(0, {0, 0, float(k % 36) * 10});
    ++k;
  }
  state.counters["triangles"] = double(view.Parts()[0].mesh.vertices.size() / 3);
}
BENCHMARK(BM_BakeTurn)->Unit(benchmark::kMillisecond);

// A solver mesh of 2 x n x n triangles over a 200 mm square.
FieldRecord InteractionSolverMesh(int n) {
  FieldRecord record;
  const float step = 200.0f / float(n);
  record.vertices.reserve(3 * (n + 1) * (n + 1));
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) record.vertices << float(i) * step << float(j) * step << 1.0f;
  record.triangles.reserve(6 * n * n);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const qint32 a = j * (n + 1) + i, b = a + 1, c = a + n + 2, d = a + n + 1;
      record.triangles << a << b << c << a << c << d;
    }
  return record;
}

void BM_FrameWithSolverMesh(benchmark::State& state) {
  BenchApp();
  ViewportWidget view;
  if (!BenchViewShown(view, state)) return;
  std::vector<ViewportPart> parts(1);
  parts[0].name = "plate";
  parts[0].mesh = GenerateBenchmarkPlane(10, 10, 200);
  parts[0].fromMesh = true;
  parts[0].hasBox = true;
  parts[0].boxMin = parts[0].mesh.boxMin;
  parts[0].boxMax = parts[0].mesh.boxMax;
  view.TakeParts(std::move(parts));
  view.ShowSolverMesh(InteractionSolverMesh(708));
  view.DrawOneFrameMs();  // the upload
  for (auto _ : state) {
    view.CameraNow().Orbit(6, 1);
    state.SetIterationTime(view.DrawOneFrameMs() / 1000);
  }
  state.counters["triangles"] = double(view.SolverMeshTriangles());
  state.counters["segments"] = double(view.SolverMeshLines().size() / 2);
}
BENCHMARK(BM_FrameWithSolverMesh)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
