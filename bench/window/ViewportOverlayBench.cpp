// The overlays' hot paths: the deformation of a 500,000-triangle study field (an
// animation frame has the 66 ms tick), the toolpath's vertices for a million moves
// rebuilt as every frame rebuilds them (against one upload of as many bytes), and the
// load symbols spread over a 100,000-triangle face on each repaint (against a 16 ms
// frame).

#include "common/FieldRecord.h"
#include "geometry/SmoothAndEdge.h"
#include "viewport/ViewportWidget.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstring>
#include "BenchApp.h"

namespace {

FieldColumn Column(const QString& name, const QString& unit, QList<double> values) {
  FieldColumn c;
  c.name = name;
  c.unit = unit;
  c.min = *std::min_element(values.begin(), values.end());
  c.max = *std::max_element(values.begin(), values.end());
  c.values = std::move(values);
  return c;
}

// A grid of n by n cells, two triangles each, with a stress column and a bend upward.
FieldRecord Plate(int n) {
  FieldRecord r;
  const int side = n + 1;
  r.vertices.reserve(qsizetype(side) * side * 3);
  QList<double> stress, dx, dy, dz;
  for (int j = 0; j < side; ++j)
    for (int i = 0; i < side; ++i) {
      r.vertices << float(i) << float(j) << 0.0f;
      stress << double(i + j);
      dx << 0.0;
      dy << 0.0;
      dz << 0.001 * i * i;
    }
  r.triangles.reserve(qsizetype(n) * n * 6);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const int a = j * side + i;
      r.triangles << a << a + 1 << a + side + 1 << a << a + side + 1 << a + side;
    }
  r.columns << Column("vonMisesMPa", "MPa", stress) << Column("displacementXMm", "mm", dx)
            << Column("displacementYMm", "mm", dy) << Column("displacementZMm", "mm", dz);
  r.read = true;
  return r;
}

void ApplyDeformation(benchmark::State& state) {
  BenchApp();
  ViewportWidget view;
  QString why;
  view.ShowField(Plate(500), 0, why);  // 500,000 triangles
  for (auto _ : state) {
    view.ApplyDeformation();
    benchmark::DoNotOptimize(view.drawn.vertices.Held().data());
  }
  state.counters["triangles"] = double(view.drawn.vertices.size() / 3);
}
BENCHMARK(ApplyDeformation)->Unit(benchmark::kMillisecond);

// The part of it that smooths the moved mesh and finds its edges.
void SmoothAndEdgeOfTheDrawnField(benchmark::State& state) {
  BenchApp();
  ViewportWidget view;
  QString why;
  view.ShowField(Plate(500), 0, why);
  for (auto _ : state) {
    state.PauseTiming();
    Mesh mesh = view.drawn;
    state.ResumeTiming();
    benchmark::DoNotOptimize(SmoothAndEdge(mesh, 25.0f, 1e-4f).edges.data());
  }
}
BENCHMARK(SmoothAndEdgeOfTheDrawnField)->Unit(benchmark::kMillisecond);

std::vector<ViewportWidget::ToolpathPiece> Moves(int count) {
  std::vector<ViewportWidget::ToolpathPiece> pieces;
  pieces.reserve(size_t(count));
  for (int m = 0; m < count; ++m)
    pieces.push_back({{float(m % 1000), float(m / 1000), 0}, {float(m % 1000 + 1), float(m / 1000), 0}, m % 7 == 0, m});
  return pieces;
}

void ToolpathVerticesEachFrame(benchmark::State& state) {
  BenchApp();
  ViewportWidget view;
  view.SetToolpath(Moves(1000000), 3);
  view.SetToolpathTool(500000, {0, 0, 0});
  for (auto _ : state) {
    const std::vector<GridVertex> vertices = view.ToolpathVertices();
    benchmark::DoNotOptimize(vertices.data());
  }
}
BENCHMARK(ToolpathVerticesEachFrame)->Unit(benchmark::kMillisecond);

// The reference: copying as many line vertices once, as one upload would.
void ToolpathOneUploadReference(benchmark::State& state) {
  const std::vector<GridVertex> source(2000098);
  std::vector<GridVertex> target(source.size());
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), source.size() * sizeof(GridVertex));
    benchmark::DoNotOptimize(target.data());
  }
}
BENCHMARK(ToolpathOneUploadReference)->Unit(benchmark::kMillisecond);

void DrawStudyLoadsOnALargeFace(benchmark::State& state) {
  BenchApp();
  ViewportWidget view;
  view.resize(1280, 800);
  // One face of 100,000 triangles: a 250 by 200 grid of cells.
  Mesh mesh;
  for (int j = 0; j < 200; ++j)
    for (int i = 0; i < 250; ++i) {
      const Vec3 a{float(i), float(j), 0}, b{float(i + 1), float(j), 0}, c{float(i + 1), float(j + 1), 0},
          d{float(i), float(j + 1), 0};
      for (const Vec3& p : {a, b, c, a, c, d}) mesh.vertices.push_back({p, {0, 0, 1}});
    }
  mesh.boxMin = {0, 0, 0};
  mesh.boxMax = {250, 200, 0};
  ViewportPart part;
  part.name = "plate";
  part.mesh = std::move(mesh);
  part.fromMesh = true;
  part.hasBox = true;
  part.boxMin = {0, 0, 0};
  part.boxMax = {250, 200, 0};
  std::vector<ViewportPart> parts;
  parts.push_back(std::move(part));
  view.TakeParts(std::move(parts));
  view.TakeFaceRuns({{1, 0, 100000}});
  view.PutEyeOn({0, 0, 1});
  StudyGlyph pressure;
  pressure.kind = 2;
  pressure.face = 1;
  pressure.centreMm[0] = 125;
  pressure.centreMm[1] = 100;
  pressure.label = "2 MPa";
  view.SetStudyGlyphs({pressure});
  QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&image);
    view.DrawStudyLoads(painter);
  }
}
BENCHMARK(DrawStudyLoadsOnALargeFace)->Unit(benchmark::kMillisecond);

}  // namespace
