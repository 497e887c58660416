// The part's listed edges read for the Drawing Sheet dialog, against parsing the same
// answer's bytes: reading the edges should cost less than the parse that precedes it.
#include "drawings/SheetEdges.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

QByteArray SheetEdgesListing(int edges) {
  QJsonArray listed;
  for (int i = 0; i < edges; ++i) {
    QJsonObject edge{{"kind", "edge"},
                     {"token", QStringLiteral("edge:b%1").arg(i + 1)},
                     {"ref", QStringLiteral("Edge%1").arg(i + 1)},
                     {"geometry", i % 5 == 0 ? "Circle" : "Line"},
                     {"sizeMm", 10.0 + i * 0.001},
                     {"centreMm", QJsonArray{i * 0.5, i * 0.25, 3.0}}};
    if (i % 5 == 0) edge.insert("radiusMm", 4.0);
    listed.append(edge);
  }
  return QJsonDocument(QJsonObject{{"of", "part.step"}, {"listed", listed}}).toJson(QJsonDocument::Compact);
}

void BM_SheetEdgesFrom(benchmark::State& state) {
  const QJsonObject answer = QJsonDocument::fromJson(SheetEdgesListing(int(state.range(0)))).object();
  for (auto _ : state) benchmark::DoNotOptimize(SheetEdgesFrom(answer));
}
BENCHMARK(BM_SheetEdgesFrom)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_SheetEdgesParse(benchmark::State& state) {
  const QByteArray bytes = SheetEdgesListing(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes));
}
BENCHMARK(BM_SheetEdgesParse)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
