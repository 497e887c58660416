// The plan page with a long plan (100 rows, each with two checks and three chosen
// values, one row selected): what a whole redraw costs (every new answer, selection,
// start and end of a run), and what the one-second tick of a running action costs,
// which settles the six doors in place without a redraw. Beside them, a longer plan of
// 300 rows with five checks each, and for reference the same rows and checks filled
// into a QTreeWidget, the plain Qt way of listing them.

#include "goals/GoalPage.h"

#include <QCoreApplication>
#include <QTreeWidget>

#include <benchmark/benchmark.h>
#include "BenchApp.h"

namespace {

GoalShowRead GoalBenchPlan(int rows = 100, int checks = 2) {
  GoalShowRead read;
  read.id = QStringLiteral("bench");
  read.intent = QStringLiteral("a long plan");
  read.chainOk = true;
  read.chainEvents = 200;
  read.proposal = 1;
  read.revision = 1;
  read.hasPlan = true;
  for (int i = 1; i <= rows; ++i) {
    GoalRowRead row;
    row.n = i;
    row.id = QStringLiteral("r%1").arg(i);
    row.does = QStringLiteral("run");
    row.argv = {QStringLiteral("cad"), QStringLiteral("build"), row.id};
    row.state = i <= rows / 2 ? QStringLiteral("done") : QStringLiteral("ready");
    row.plannedState = row.state;
    row.recipeAs = QStringLiteral("part");
    for (int c = 0; c < checks; ++c) {
      GoalCheckPlanned check;
      check.name = QStringLiteral("c%1").arg(c);
      check.field = QStringLiteral("massKg");
      check.test = QStringLiteral("< 2");
      row.checks.append(check);
    }
    for (int v = 0; v < 3; ++v) {
      GoalWhy why;
      why.field = QStringLiteral("f%1").arg(v);
      why.value = QStringLiteral("%1").arg(v * 10);
      why.by = QStringLiteral("person");
      why.why = QStringLiteral("chosen");
      row.why.append(why);
    }
    read.rows.append(row);
  }
  return read;
}

void GoalPageRedrawLongPlan(benchmark::State& state) {
  BenchApp();
  GoalPage page(nullptr);
  page.ShowRead(GoalBenchPlan());
  page.selectedRow = QStringLiteral("r60");
  for (auto _ : state) {
    page.Redraw();
    state.PauseTiming();
    QCoreApplication::processEvents();  // the wiped rows are deleted later
    state.ResumeTiming();
  }
}
BENCHMARK(GoalPageRedrawLongPlan)->Unit(benchmark::kMillisecond);

void GoalPageRedraw300RowsOfFiveChecks(benchmark::State& state) {
  BenchApp();
  GoalPage page(nullptr);
  page.ShowRead(GoalBenchPlan(300, 5));
  page.selectedRow = QStringLiteral("r160");
  for (auto _ : state) {
    page.Redraw();
    state.PauseTiming();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(GoalPageRedraw300RowsOfFiveChecks)->Unit(benchmark::kMillisecond);

// The reference: the same 300 rows, each with its five checks under it, as items of a
// tree with the row's number, state, id and what it does, and each check's word, name
// and wanted value.
void GoalPageReferenceTree300RowsOfFiveChecks(benchmark::State& state) {
  BenchApp();
  const GoalShowRead plan = GoalBenchPlan(300, 5);
  QTreeWidget tree;
  tree.setColumnCount(4);
  for (auto _ : state) {
    for (const GoalRowRead& row : plan.rows) {
      auto* item = new QTreeWidgetItem(&tree, {QString::number(row.n), row.state, row.id, row.does});
      for (const GoalCheckPlanned& check : row.checks)
        new QTreeWidgetItem(item, {QStringLiteral("-"), check.name,
                                   QStringLiteral("%1, wanted %2").arg(check.field, check.test)});
      item->setExpanded(true);
    }
    state.PauseTiming();
    tree.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(GoalPageReferenceTree300RowsOfFiveChecks)->Unit(benchmark::kMillisecond);

void GoalPageDoorsTick(benchmark::State& state) {
  BenchApp();
  GoalPage page(nullptr);
  page.ShowRead(GoalBenchPlan());
  page.running = true;
  page.runningLabel = QStringLiteral("step r51");
  page.runningClock.start();
  for (auto _ : state) page.NoteDoors();
}
BENCHMARK(GoalPageDoorsTick)->Unit(benchmark::kMicrosecond);

}  // namespace
