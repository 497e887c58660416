// The command search opens over the whole menu bar: every menu refreshed, every entry
// made into a row and the list filled (aim: under 30 ms). The toolbar's check at each
// drawn frame compares the viewport's part names with those last arranged, so it must
// stay cheap with 5,000 parts on screen.

#include "window/MainWindow.h"
#include "window/chrome/ToolbarFamily.h"

#include "viewport/ViewportWidget.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include "BenchApp.h"

#include <vector>

namespace {

void ShowCommandSearchWholeBar(benchmark::State& state) {
  BenchApp();
  auto* w = new MainWindow;
  w->NobodyIsHere();
  qsizetype rows = 0;
  for (auto _ : state) {
    w->toolbar().ShowCommandSearch();
    rows = w->toolbar().CommandSearchSaid(QString()).size();
  }
  state.counters["rows"] = double(rows);
  delete w;
}
BENCHMARK(ShowCommandSearchWholeBar)->Unit(benchmark::kMillisecond);

void FrameDrawnCheckFiveThousandParts(benchmark::State& state) {
  BenchApp();
  auto* w = new MainWindow;
  std::vector<ViewportPart> parts;
  for (int i = 0; i < 5000; ++i) {
    ViewportPart part;
    part.name = QStringLiteral("part-%1").arg(i);
    parts.push_back(std::move(part));
  }
  w->viewport->TakeParts(std::move(parts));
  w->toolbar().CheckArrangedParts();
  for (auto _ : state) w->toolbar().CheckArrangedParts();
  delete w;
}
BENCHMARK(FrameDrawnCheckFiveThousandParts)->Unit(benchmark::kMicrosecond);

}  // namespace
