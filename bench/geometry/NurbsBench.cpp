#include "geometry/Nurbs.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A rational bicubic patch of 8 x 8 poles with interior knots, the size of a
// typical fitted scan surface.
NurbsSurface Patch() {
  NurbsSurface s;
  s.uDegree = s.vDegree = 3;
  s.uCount = s.vCount = 8;
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) {
      s.poles.push_back({i * 10.0, j * 10.0, std::sin(i * 0.8) * std::cos(j * 0.6) * 12});
      s.weights.push_back(0.8 + ((i * 8 + j) % 5) * 0.1);
    }
  s.uKnots = s.vKnots = {0, 0.2, 0.4, 0.6, 0.8, 1};
  s.uMults = s.vMults = {4, 1, 1, 1, 1, 4};
  return s;
}

void BM_Tessellate(benchmark::State& state) {
  const NurbsSurface surface = Patch();
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    SurfaceGrid grid = Tessellate(surface, n, n);
    benchmark::DoNotOptimize(grid.points.data());
  }
  state.SetItemsProcessed(state.iterations() * n * n);
}

}  // namespace

BENCHMARK(BM_Tessellate)->Arg(256)->Unit(benchmark::kMillisecond);
