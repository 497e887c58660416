// The factor-of-safety column made from a von Mises column of 1,000,000 nodal values, as
// a shown stress result adds it to its field: aim under 10 ms.
#include "studies/StudyResultFigures.h"

#include <benchmark/benchmark.h>

namespace {

void FactorOfSafetyOfAMillionValues(benchmark::State& state) {
  QList<double> stress;
  stress.reserve(1000000);
  for (int i = 0; i < 1000000; ++i) stress.append(double(i % 1000) * 0.5 - 10);
  for (auto _ : state) {
    FieldColumn column = FactorOfSafetyColumn(stress, 250);
    benchmark::DoNotOptimize(column.values.constData());
  }
}

}  // namespace

BENCHMARK(FactorOfSafetyOfAMillionValues)->Unit(benchmark::kMillisecond);
