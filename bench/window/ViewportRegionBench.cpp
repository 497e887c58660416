// Finishing a part region over an assembly of many parts: each part is tested on at
// most 20000 sampled triangles, against a lasso of a few hundred points, so this is
// what a person waits on after letting go of a region drag.
//
// Run under an X server: xvfb-run -a -s "-screen 0 1920x1080x24" kesk_bench_window

#include "viewport/ViewportWidget.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include "BenchApp.h"

namespace {

// parts plates of 100,352 triangles in a row, the later ones sharing the first's mesh,
// seen from above in a 1920 x 1080 view.
std::unique_ptr<ViewportWidget> RegionBenchScene(int count) {
  BenchApp();
  auto view = std::make_unique<ViewportWidget>();
  view->resize(1920, 1080);
  std::vector<ViewportPart> parts;
  for (int i = 0; i < count; ++i) {
    ViewportPart part;
    part.name = QStringLiteral("plate %1").arg(i);
    if (i == 0) part.mesh = GenerateBenchmarkPlane(224, 224, 200);
    part.holder = i == 0 ? -1 : 0;
    part.fromMesh = true;
    part.hasBox = true;
    part.atMm = {float(i % 10) * 220.0f, float(i / 10) * 220.0f, 0};
    parts.push_back(std::move(part));
  }
  parts.front().boxMin = parts.front().mesh.boxMin;
  parts.front().boxMax = parts.front().mesh.boxMax;
  view->TakeParts(std::move(parts));
  view->PutEyeOn({0, 0, 1});
  view->FrameAll();
  return view;
}

// A wobbly lasso of 360 points round the middle of the view.
ScreenRegion RegionBenchLasso() {
  std::vector<RegionPx> points;
  for (int k = 0; k < 360; ++k) {
    const float t = float(k) * 3.14159265f / 180;
    const float r = 380 + 40 * std::sin(7 * t);
    points.push_back({960 + 1.6f * r * std::cos(t), 540 + r * std::sin(t)});
  }
  return ScreenRegion::Of(RegionShape::Lasso, points);
}

void PartsInALasso(benchmark::State& state) {
  const std::unique_ptr<ViewportWidget> view = RegionBenchScene(int(state.range(0)));
  const ScreenRegion lasso = RegionBenchLasso();
  const bool crossing = state.range(1) != 0;
  qsizetype taken = 0;
  for (auto _ : state) {
    const QList<int> parts = view->PartsInRegion(lasso, crossing);
    taken = parts.size();
    benchmark::DoNotOptimize(parts.constData());
  }
  state.counters["parts taken"] = double(taken);
}
// 20 and 60 plates; window rule (0) and crossing rule (1).
BENCHMARK(PartsInALasso)
    ->Args({20, 0})
    ->Args({20, 1})
    ->Args({60, 0})
    ->Args({60, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
