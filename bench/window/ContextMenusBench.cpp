// The viewport's context list is made on every right click: with a large part in hand
// and many parts in the view it must stay close to the cost of the modelling entries
// alone, so that the menu opens at once.
#include "engine/EngineSession.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/modelling/BodiesFamily.h"
#include "window/part/SelectionFamily.h"

#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <vector>

#include "BenchApp.h"

namespace {

// A window with a live part of subshapeCount faces, edges and vertices in hand and
// partCount parts in the view, every other one hidden and the first two selected.
void ContextBenchWindow(MainWindow& window, int subshapeCount, int partCount) {
  window.session = new EngineSession(&window);
  window.partInHand.lastAnswer = {{"name", "Bench"}};
  window.partInHand.spec = {{"solid", QJsonObject{{"kind", "union"},
                                                  {"a", QJsonObject{{"kind", "box"}}},
                                                  {"b", QJsonObject{{"kind", "box"}}}}}};
  window.partInHand.nodeAddress = "solid.b";
  for (int i = 1; i <= subshapeCount; ++i) {
    PartSubshape shape;
    shape.kind = i % 3 == 0 ? "vertex" : i % 3 == 1 ? "face" : "edge";
    shape.index = i;
    shape.token = QStringLiteral("%1:%2").arg(shape.kind).arg(i);
    window.subshapes.append(shape);
    window.partInHand.subshapes.append(shape);
  }
  std::vector<ViewportPart> parts(static_cast<size_t>(partCount));
  for (int i = 0; i < partCount; ++i) parts[static_cast<size_t>(i)].name = QStringLiteral("Part%1").arg(i);
  window.viewport->TakeParts(std::move(parts));
  for (int i = 1; i < partCount; i += 2) window.viewport->SetPartHidden(i, true);
  window.viewport->SelectPart(0);
  window.viewport->SetAlsoSelected({2});
  window.selection().pickedEdge = 2;
}

void BM_ViewportContextEntries(benchmark::State& state) {
  BenchApp();
  MainWindow window;
  ContextBenchWindow(window, 20000, 200);
  for (auto _ : state) benchmark::DoNotOptimize(window.bodies().ContextEntriesFor(QStringLiteral("viewport")));
}
BENCHMARK(BM_ViewportContextEntries)->Unit(benchmark::kMicrosecond);

// The yardstick: the modelling entries alone on the same window.
void BM_ModelContextEntriesAlone(benchmark::State& state) {
  BenchApp();
  MainWindow window;
  ContextBenchWindow(window, 20000, 200);
  for (auto _ : state) {
    QList<ContextEntry> entries;
    window.bodies().ModelContextEntries(entries);
    benchmark::DoNotOptimize(entries);
  }
}
BENCHMARK(BM_ModelContextEntriesAlone)->Unit(benchmark::kMicrosecond);

}  // namespace
