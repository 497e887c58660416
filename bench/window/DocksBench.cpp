// The eye column asks the visibility of every model tree row after each burst of
// changes; AsDrawn is the picture the model's hand takes of the window.

#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/docks/DocksFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/chrome/ReadoutsFamily.h"

#include <QApplication>
#include <QImage>
#include <QSurfaceFormat>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <vector>
#include "BenchApp.h"

namespace {

// 2,000 parts in 200 assemblies of ten ("Asm12/Part3"), every seventh hidden; the
// rows are the 200 assemblies and 1,800 of the parts.
std::vector<ViewportPart> Parts() {
  std::vector<ViewportPart> parts(2000);
  for (size_t i = 0; i < parts.size(); ++i) {
    parts[i].name = QStringLiteral("Asm%1/Part%2").arg(i / 10).arg(i % 10);
    parts[i].hidden = i % 7 == 0;
  }
  return parts;
}

QStringList Rows() {
  QStringList keys;
  for (int a = 0; a < 200; ++a) keys << QStringLiteral("Asm%1").arg(a);
  for (int i = 0; i < 1800; ++i) keys << QStringLiteral("Asm%1/Part%2").arg(i / 10).arg(i % 10);
  return keys;
}

void VisibilityOfEveryRow(benchmark::State& state) {
  BenchApp();
  MainWindow window;
  window.viewport->TakeParts(Parts());
  const QStringList keys = Rows();
  for (auto _ : state) {
    int sum = 0;
    for (const QString& key : keys) sum += window.docks().VisibilityOf(key);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(VisibilityOfEveryRow)->Unit(benchmark::kMillisecond);

// The same rows asked by the eye column's refresh, which indexes the names first.
void VisibilityInAnEyeRefresh(benchmark::State& state) {
  BenchApp();
  MainWindow window;
  window.viewport->TakeParts(Parts());
  const QStringList keys = Rows();
  int sum = 0;
  window.docks().refreshEyes = [&window, &keys, &sum] {
    for (const QString& key : keys) sum += window.docks().VisibilityOf(key);
  };
  for (auto _ : state) {
    window.docks().RefreshEyesNow();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(VisibilityInAnEyeRefresh)->Unit(benchmark::kMillisecond);

// The reference: the names sorted once in a map, each key answered from the run of
// names equal to it or under it.
void VisibilityByPrefixMap(benchmark::State& state) {
  const std::vector<ViewportPart> parts = Parts();
  const QStringList keys = Rows();
  for (auto _ : state) {
    std::map<QString, bool> byName;
    for (const ViewportPart& part : parts) byName.emplace(part.name, part.hidden);
    int sum = 0;
    for (const QString& key : keys) {
      int hidden = 0;
      int shown = 0;
      const QString under = key + QLatin1Char('/');
      for (auto it = byName.lower_bound(key); it != byName.end(); ++it) {
        // "/" sorts before every letter and digit: the key and its children are one run.
        if (it->first != key && !it->first.startsWith(under)) break;
        (it->second ? hidden : shown) += 1;
      }
      sum += hidden && shown ? 2 : shown ? 1 : hidden ? 0 : -1;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(VisibilityByPrefixMap)->Unit(benchmark::kMillisecond);

void AsDrawnWholeWindow(benchmark::State& state) {
  BenchApp();
  MainWindow window;
  window.NobodyIsHere();
  window.resize(1600, 950);
  window.pages().ShowViewportPage();
  window.show();
  QApplication::processEvents();
  for (auto _ : state) benchmark::DoNotOptimize(window.readouts().AsDrawn());
}
BENCHMARK(AsDrawnWholeWindow)->Unit(benchmark::kMillisecond);

void GrabAlone(benchmark::State& state) {
  BenchApp();
  MainWindow window;
  window.NobodyIsHere();
  window.resize(1600, 950);
  window.pages().ShowViewportPage();
  window.show();
  QApplication::processEvents();
  for (auto _ : state) benchmark::DoNotOptimize(window.grab());
}
BENCHMARK(GrabAlone)->Unit(benchmark::kMillisecond);

}  // namespace
