/*
 * Times evaluating scattered surface points and tessellating a whole grid, each on a rational and
 * a non-rational patch, so that the two kinds can be compared. Two shared bodies take the rational
 * flag, and thin wrappers give them the one-argument signature that BENCHMARK registers. The patch
 * and the parameters are built before the timed loops, so their cost stays out of the results.
 */
#include "geometry/Nurbs.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <utility>
#include <vector>

#include "GeometryBenchInputs.h"

namespace {

// A point with first and second derivatives at 64 x 64 scattered parameters.
void SurfacePoints(benchmark::State& state, bool rational) {
  const NurbsSurface surface = BenchNurbsPatch(rational);
  const std::vector<std::pair<double, double>> at = BenchScatteredParameters();
  for (auto _ : state) {
    double sum = 0;
    for (const auto& [u, v] : at) {
      const SurfacePoint p = SurfaceAt(surface, u, v);
      // The sum depends on every evaluation, so handing it to DoNotOptimize keeps the compiler
      // from dropping them.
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
  const NurbsSurface surface = BenchNurbsPatch(rational);
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    SurfaceGrid grid = Tessellate(surface, n, n);
    benchmark::DoNotOptimize(grid.points.data());
  }
  // The product starts from the 64-bit iteration count; a registered size of 256 adds 65,536 items
  // per iteration.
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
