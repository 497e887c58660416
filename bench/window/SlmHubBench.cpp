// The assistant hub with a long log of acts: SlmHub::Redraw over 10,000 acts (a tenth
// of them with the note they rest on, a fifth refused), against filling a bare Qt tree
// with the very same rows, notes and greys in the same run, handed to it at once and
// unfolded in one pass: the floor any page that lists the log in a tree stands on.

#include "assist/SlmHub.h"
#include "assist/SlmState.h"

#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QTreeWidget>

#include <benchmark/benchmark.h>
#include "BenchApp.h"

namespace {

constexpr int kHubBenchActs = 10000;

// The state is filled before any view hangs on it: each act entered redraws every view.
SlmState& HubBenchState() {
  static SlmState* state = [] {
    auto* filled = new SlmState;
    for (int i = 0; i < kHubBenchActs; ++i) {
      const int act = filled->Began({QStringLiteral("cad"), QStringLiteral("build"), QStringLiteral("p%1.json").arg(i)},
                                    QStringLiteral("File > Build Part...  (Ctrl+B)"),
                                    i % 2 ? QStringLiteral("you") : QStringLiteral("this window"));
      filled->Finished(act, i % 5 != 0, QStringLiteral("built part p%1, 1 solid").arg(i),
                       i % 10 == 0 ? QStringLiteral("the engine's own sentence") : QString());
    }
    return filled;
  }();
  return *state;
}

void RedrawHubWith10000Acts(benchmark::State& state) {
  BenchApp();
  SlmState& slm = HubBenchState();
  SlmHub hub(&slm, nullptr);
  hub.resize(1280, 900);
  for (auto _ : state) {
    hub.Redraw();
    benchmark::DoNotOptimize(hub.acts->topLevelItemCount());
  }
  state.counters["acts"] = kHubBenchActs;
}
BENCHMARK(RedrawHubWith10000Acts)->Unit(benchmark::kMillisecond);

void FillBareTreeWith10000Acts(benchmark::State& state) {
  BenchApp();
  const QList<SlmAct>& acts = HubBenchState().Acts();
  QTreeWidget tree;
  tree.setHeaderLabels({QStringLiteral("Ran"), QStringLiteral("Asked by"), QStringLiteral("Answer")});
  tree.setRootIsDecorated(false);
  tree.header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  tree.header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  tree.resize(1280, 900);
  const QBrush grey(QColor(0x8a, 0x8f, 0x98));
  for (auto _ : state) {
    tree.clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(acts.size());
    for (const SlmAct& act : acts) {
      auto* row = new QTreeWidgetItem({act.handRoute, act.who, act.said});
      if (!act.ok) row->setForeground(2, grey);
      if (!act.note.isEmpty())
        (new QTreeWidgetItem(row, {QStringLiteral("Based on: %1").arg(act.note)}))->setForeground(0, grey);
      rows << row;
    }
    tree.addTopLevelItems(rows);
    for (QTreeWidgetItem* row : rows)
      if (row->childCount() > 0) row->child(0)->setFirstColumnSpanned(true);
    tree.expandAll();
    benchmark::DoNotOptimize(tree.topLevelItemCount());
  }
  state.counters["acts"] = kHubBenchActs;
}
BENCHMARK(FillBareTreeWith10000Acts)->Unit(benchmark::kMillisecond);

}  // namespace
