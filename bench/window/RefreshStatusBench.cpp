// The status bar's refresh runs after every frame the viewport draws: against a 16.7 ms
// frame it should cost well under 1 % (167 us).

#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QLabel>

#include <benchmark/benchmark.h>

#include <vector>
#include "BenchApp.h"

namespace {

void RefreshStatusPartSummary(benchmark::State& state) {
  BenchApp();
  MainWindow window;
  window.resize(1600, 950);
  window.show();
  window.RefreshStatus();
  for (auto _ : state) window.RefreshStatus();
}
BENCHMARK(RefreshStatusPartSummary)->Unit(benchmark::kMicrosecond);

// A long message kept on the info line: reworded and elided once, then only compared.
void RefreshStatusLongMessage(benchmark::State& state) {
  BenchApp();
  MainWindow window;
  window.resize(1600, 950);
  window.show();
  window.SayEngine(QStringLiteral("The study could not be solved because the part has no supports; add a support "
                                  "on a face and solve again, or open the study settings to change the mesh size"),
                   true);
  window.RefreshStatus();
  for (auto _ : state) window.RefreshStatus();
}
BENCHMARK(RefreshStatusLongMessage)->Unit(benchmark::kMicrosecond);

// The viewport's figures: a summary of 200 parts, their triangles, the frame time and
// the grid step, formatted on every frame.
void RefreshStatusManyParts(benchmark::State& state) {
  BenchApp();
  MainWindow window;
  window.resize(1600, 950);
  window.show();
  std::vector<ViewportPart> parts(200);
  for (size_t i = 0; i < parts.size(); ++i) {
    parts[i].name = QStringLiteral("part %1").arg(i);
    parts[i].mesh.vertices.resize(3000);
  }
  window.viewport->TakeParts(std::move(parts));
  window.RefreshStatus();
  for (auto _ : state) window.RefreshStatus();
}
BENCHMARK(RefreshStatusManyParts)->Unit(benchmark::kMicrosecond);

}  // namespace
