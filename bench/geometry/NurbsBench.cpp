#include "geometry/Nurbs.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// A bicubic patch of 8 x 8 poles with interior knots, the size of a typical
// fitted scan surface; rational unless told otherwise.
NurbsSurface Patch(bool rational = true) {
  NurbsSurface s;
  s.uDegree = s.vDegree = 3;
  s.uCount = s.vCount = 8;
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) {
      s.poles.push_back({i * 10.0, j * 10.0, std::sin(i * 0.8) * std::cos(j * 0.6) * 12});
      if (rational) s.weights.push_back(0.8 + ((i * 8 + j) % 5) * 0.1);
    }
  s.uKnots = s.vKnots = {0, 0.2, 0.4, 0.6, 0.8, 1};
  s.uMults = s.vMults = {4, 1, 1, 1, 1, 4};
  return s;
}

// A point with first and second derivatives at 64 x 64 scattered parameters.
void SurfacePoints(benchmark::State& state, bool rational) {
  const NurbsSurface surface = Patch(rational);
  std::vector<std::pair<double, double>> at;
  for (int i = 0; i < 64; ++i)
    for (int j = 0; j < 64; ++j) at.push_back({std::fmod(i * 0.618034, 1.0), std::fmod(j * 0.414214, 1.0)});
  for (auto _ : state) {
    double sum = 0;
    for (const auto& [u, v] : at) {
      const SurfacePoint p = SurfaceAt(surface, u, v);
      sum += p.point.z + p.duu.z + p.duv.z + p.dvv.z;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(at.size()));
}

void BM_SurfaceAt(benchmark::State& state) {
  SurfacePoints(state, false);
}
BENCHMARK(BM_SurfaceAt)->Unit(benchmark::kMicrosecond);

void BM_SurfaceAtRational(benchmark::State& state) {
  SurfacePoints(state, true);
}
BENCHMARK(BM_SurfaceAtRational)->Unit(benchmark::kMicrosecond);

void Tessellation(benchmark::State& state, bool rational) {
  const NurbsSurface surface = Patch(rational);
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    SurfaceGrid grid = Tessellate(surface, n, n);
    benchmark::DoNotOptimize(grid.points.data());
  }
  state.SetItemsProcessed(state.iterations() * n * n);
}

void BM_Tessellate(benchmark::State& state) {
  Tessellation(state, true);
}

void BM_TessellateNonRational(benchmark::State& state) {
  Tessellation(state, false);
}

}  // namespace

BENCHMARK(BM_Tessellate)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TessellateNonRational)->Arg(256)->Unit(benchmark::kMillisecond);
