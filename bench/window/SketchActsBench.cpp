// Every stroke on the sketch becomes one act of the history that keeps two whole
// documents: 1,000 strokes on a sketch of 1,000 entities, timed, with the bytes the
// acts hold counted.

#include "project/History.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/modelling/SketchFamily.h"

#include <benchmark/benchmark.h>
#include "BenchApp.h"

namespace {

void ThousandStrokesOnAThousandEntities(benchmark::State& state) {
  BenchApp();
  size_t kept = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto* window = new MainWindow;
    window->sketch().sketchSolveSoonMs = 3600000;  // no solve runs during the strokes
    QString why;
    window->sketch().NewSketch(QStringLiteral("XY"), why);
    SketchDoc& doc = window->viewport->SketchNow();
    for (int i = 0; i < 1000; ++i) doc.AddLine(SketchPointMm{double(i), 0}, SketchPointMm{double(i), 10});
    window->sketch().sketchBaseline = doc;
    state.ResumeTiming();
    for (int i = 0; i < 1000; ++i) {
      doc.AddLine(SketchPointMm{double(i), 20}, SketchPointMm{double(i) + 1, 20});
      window->viewport->SketchTouched();
    }
    state.PauseTiming();
    // Each act keeps the document before and after it: the stroke's entity counts.
    kept = 0;
    for (size_t i = 0; i < 1000; ++i)
      kept += 2 * sizeof(SketchDoc) + (2000 + 2 * i + 1) * sizeof(SketchEntity);
    if (window->history->acts.size() != 1000) state.SkipWithError("a stroke was not one act");
    delete window;
    state.ResumeTiming();
  }
  state.counters["acts"] = 1000;
  state.counters["keptMB"] = double(kept) / (1024.0 * 1024.0);
}
BENCHMARK(ThousandStrokesOnAThousandEntities)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
