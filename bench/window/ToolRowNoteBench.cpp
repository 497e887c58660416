// The tool row noted from the window's state after every answer, pick and edit: one
// pass with a part of many named subshapes and a live session; and the spec comparison
// the faces of a chosen node make, on a large spec.
#include "engine/EngineSession.h"
#include "window/part/HandChainFamily.h"
#include "window/MainWindow.h"
#include "window/part/SelectionFamily.h"
#include "window/chrome/ToolRowsFamily.h"

#include <QJsonArray>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include "BenchApp.h"

namespace {

void BM_NoteToolRow(benchmark::State& state) {
  BenchApp();
  MainWindow window;
  auto* session = new EngineSession(&window);
  window.session = session;
  window.partInHand.lastAnswer = {{"name", "Bench"}};
  window.partInHand.spec = {{"solid", QJsonObject{{"kind", "union"},
                                                  {"a", QJsonObject{{"kind", "box"}}},
                                                  {"b", QJsonObject{{"kind", "box"}}}}}};
  window.partInHand.nodeAddress = "solid.b";
  for (int i = 1; i <= state.range(0); ++i) {
    PartSubshape shape;
    shape.kind = i % 3 == 0 ? "vertex" : i % 3 == 1 ? "face" : "edge";
    shape.index = i;
    shape.token = QStringLiteral("%1:%2").arg(shape.kind).arg(i);
    window.subshapes.append(shape);
  }
  window.pickedVertex = int(state.range(0)) - 1;
  window.selection().pickedEdge = 2;
  for (auto _ : state) window.toolRows().NoteToolRow();
}
BENCHMARK(BM_NoteToolRow)->Arg(20000)->Unit(benchmark::kMicrosecond);

// A spec of about 1 MB as compact JSON, compared with itself as the kept answer's is.
void BM_NodeFacesSpecCompare(benchmark::State& state) {
  QJsonObject solid{{"kind", "union"}};
  QJsonArray members;
  for (int i = 0; i < 17000; ++i)
    members.append(QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{10.5, 20.25, i * 0.5}}, {"name", QStringLiteral("Body%1").arg(i)}});
  solid.insert("of", members);
  const QJsonObject spec{{"solid", solid}};
  const QByteArray kept = HandChainFamily::SpecBytes(spec);
  state.counters["bytes"] = double(kept.size());
  for (auto _ : state) benchmark::DoNotOptimize(HandChainFamily::SpecBytes(spec) == kept);
}
BENCHMARK(BM_NodeFacesSpecCompare)->Unit(benchmark::kMillisecond);

}  // namespace
