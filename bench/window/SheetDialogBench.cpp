// The Drawing Sheet dialog built for a part of many listed edges, against filling two
// combo boxes with the same edge texts: the dialog's own work should stay within twice
// what its two edge lists cost.
#include "forms/SpecActionsKit.h"

#include <QComboBox>
#include <QDialog>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <memory>
#include "BenchApp.h"

namespace {

QList<SheetEdge> SheetDialogBenchEdges(int count) {
  QList<SheetEdge> edges;
  edges.reserve(count);
  for (int i = 0; i < count; ++i) {
    SheetEdge edge;
    edge.token = QStringLiteral("edge:b%1").arg(i + 1);
    edge.ref = QStringLiteral("Edge%1").arg(i + 1);
    edge.geometry = i % 5 == 0 ? QStringLiteral("Circle") : QStringLiteral("Line");
    edge.sizeMm = 10 + i * 0.001;
    edge.hasRadius = i % 5 == 0;
    edge.radiusMm = 4;
    edge.centreMm = {i * 0.5, i * 0.25, 3};
    edges.append(edge);
  }
  return edges;
}

void BM_SheetDialogBuild(benchmark::State& state) {
  BenchApp();
  const QList<SheetEdge> edges = SheetDialogBenchEdges(int(state.range(0)));
  for (auto _ : state) {
    const SheetDialog record = BuildSheetDialog(nullptr, QStringLiteral("/p/bracket.step"), edges, QString());
    delete record.dialog;
  }
}
BENCHMARK(BM_SheetDialogBuild)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_SheetDialogTwoLists(benchmark::State& state) {
  BenchApp();
  QStringList texts;
  QStringList tokens;
  for (const SheetEdge& edge : SheetDialogBenchEdges(int(state.range(0)))) {
    texts << SheetEdgeSaid(edge);
    tokens << edge.token;
  }
  for (auto _ : state) {
    QComboBox first;
    QComboBox second;
    for (qsizetype i = 0; i < texts.size(); ++i) {
      first.addItem(texts.at(i), tokens.at(i));
      second.addItem(texts.at(i), tokens.at(i));
    }
    benchmark::DoNotOptimize(second.count());
  }
}
BENCHMARK(BM_SheetDialogTwoLists)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
