// The Properties head pass over a large panel, beside a plain insert of the same rows
// into a tree: rows after a heading are taken out of the top level and put under it,
// and technical rows are moved into their group.

#include "window/MainWindow.h"
#include "window/workbenches/AnswersFamily.h"

#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include "BenchApp.h"

namespace {

// n rows: a heading every hundred rows and a technical row every tenth.
QList<QTreeWidgetItem*> DetailsBenchRows(int n) {
  QList<QTreeWidgetItem*> rows;
  rows.reserve(n);
  for (int i = 0; i < n; ++i) {
    QString label = QStringLiteral("row %1").arg(i);
    if (i % 100 == 0) label = QStringLiteral("Part");
    else if (i % 10 == 0) label = QStringLiteral("engine");
    rows << new QTreeWidgetItem(QStringList{label, QStringLiteral("value %1").arg(i)});
  }
  return rows;
}

void HeadPassOnRows(benchmark::State& state) {
  BenchApp();
  MainWindow window;
  window.NobodyIsHere();
  const int n = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    window.details->clear();
    window.details->addTopLevelItems(DetailsBenchRows(n));
    state.ResumeTiming();
    window.answers().NoteDetailsHead();
  }
  state.SetComplexityN(n);
}
BENCHMARK(HeadPassOnRows)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void PlainInsertOfRows(benchmark::State& state) {
  BenchApp();
  QTreeWidget tree;
  const int n = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    tree.clear();
    const QList<QTreeWidgetItem*> rows = DetailsBenchRows(n);
    state.ResumeTiming();
    tree.addTopLevelItems(rows);
  }
}
BENCHMARK(PlainInsertOfRows)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
