// The thermal panel's refreshes after every keystroke on its full form: the cost block
// (with the rows out of use) and what can be run (with the steps tree and the stage),
// against one findChild by object name over the same form.

#include "studies/ThermalPanel.h"

#include <benchmark/benchmark.h>
#include "BenchApp.h"

namespace {

void ThermalNoteTheCost(benchmark::State& state) {
  BenchApp();
  ThermalPanel panel;
  for (auto _ : state) {
    panel.NoteTheCost();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(ThermalNoteTheCost)->Unit(benchmark::kMicrosecond);

void ThermalNoteWhatCanBeRun(benchmark::State& state) {
  BenchApp();
  ThermalPanel panel;
  for (auto _ : state) {
    panel.NoteWhatCanBeRun();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(ThermalNoteWhatCanBeRun)->Unit(benchmark::kMicrosecond);

// One lookup of a row by its object name, of which each refresh makes a few dozen.
void ThermalFindChildByName(benchmark::State& state) {
  BenchApp();
  ThermalPanel panel;
  for (auto _ : state) benchmark::DoNotOptimize(panel.findChild<QWidget*>(QStringLiteral("ThermalLoadPressure")));
}
BENCHMARK(ThermalFindChildByName)->Unit(benchmark::kMicrosecond);

}  // namespace
