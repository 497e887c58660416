// Every window test and every start of the program builds the whole window first: its
// cost is paid hundreds of times by the test suites, and once by a person waiting.

#include "window/MainWindow.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include "BenchApp.h"

namespace {

void BuildAndCloseTheWindow(benchmark::State& state) {
  BenchApp();
  for (auto _ : state) {
    auto* window = new MainWindow;
    benchmark::DoNotOptimize(window);
    delete window;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
BENCHMARK(BuildAndCloseTheWindow)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
