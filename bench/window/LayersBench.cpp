// Layers applied to many parts: every part's layer looked up and its hidden, locked and
// tinted state handed to the viewport. Beside it, the Select by Name list refilled for
// a part in hand with many faces, as each typed letter does.
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/part/LayersFamily.h"

#include <QDialog>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <vector>
#include "BenchApp.h"

namespace {

void BM_ApplyArrangement(benchmark::State& state) {
  BenchApp();
  const int partCount = int(state.range(0));
  const int layerCount = int(state.range(1));
  MainWindow window;
  std::vector<ViewportPart> parts(static_cast<size_t>(partCount));
  for (int i = 0; i < partCount; ++i) parts[size_t(i)].name = QStringLiteral("parts/part-%1.step").arg(i);
  window.viewport->TakeParts(std::move(parts));
  QString why;
  for (int layer = 1; layer <= layerCount; ++layer) {
    const QString name = QStringLiteral("Layer %1").arg(layer);
    window.arrangement.AddLayer(name, LayersFamily::NextLayerColour(layer), why);
    QStringList onLayer;
    // Every layer takes its share; the rest stay on layer 0.
    for (int i = layer - 1; i < partCount; i += layerCount + 1)
      onLayer << QStringLiteral("parts/part-%1.step").arg(i);
    window.arrangement.Assign(onLayer, name, why);
    window.arrangement.SetLocked(name, layer % 3 == 0, why);
  }
  for (auto _ : state) {
    window.layers().ApplyArrangement();
    benchmark::DoNotOptimize(window.layers().arrangedParts.size());
  }
  state.SetItemsProcessed(state.iterations() * partCount);
}
BENCHMARK(BM_ApplyArrangement)->Args({5000, 100})->Unit(benchmark::kMillisecond);

void BM_SelectByNameRefill(benchmark::State& state) {
  BenchApp();
  const int faceCount = int(state.range(0));
  MainWindow window;
  for (int i = 1; i <= faceCount; ++i) {
    PartSubshape face;
    face.kind = QStringLiteral("face");
    face.index = i;
    face.geometry = i % 2 ? QStringLiteral("Plane") : QStringLiteral("Cylinder");
    face.sizeMm = 10.0 + i;
    face.token = QStringLiteral("face:%1:%2:0,0,0:0,0,1:-:%3")
                     .arg(face.geometry, QString::number(face.sizeMm), QString::number(i));
    window.partInHand.subshapes.append(face);
  }
  window.layers().ShowSelectByName();
  auto* search = window.layers().selectByNameWindow->findChild<QLineEdit*>();
  bool plane = false;
  for (auto _ : state) {
    plane = !plane;
    search->setText(plane ? QStringLiteral("plane") : QStringLiteral("cyl"));
  }
  state.SetItemsProcessed(state.iterations() * faceCount);
}
BENCHMARK(BM_SelectByNameRefill)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
