// The tool row read for a subject given as text against drawing it for that subject:
// a reader asks SaidFor of every subject the row serves, where following a subject
// costs one ShowFor; on the row the window builds, every waiting part of it made.
#include "commands/ToolRow.h"
#include "window/MainWindow.h"
#include "window/chrome/ToolRowsFamily.h"

#include <benchmark/benchmark.h>

#include <memory>

#include "BenchApp.h"

namespace {

struct ToolRowReadoutsRow {
  ToolRowReadoutsRow() {
    BenchApp();
    window = std::make_unique<MainWindow>();
    texts = window->toolRows().toolRow->SubjectsWithARow();
    for (const QString& text : texts) {
      Subject subject;
      ToolRow::ParseSubject(text, subject);
      subjects << subject;
    }
  }
  std::unique_ptr<MainWindow> window;
  QStringList texts;
  QList<Subject> subjects;
};

ToolRowReadoutsRow& ToolRowReadoutsShared() {
  static ToolRowReadoutsRow row;
  return row;
}

void BM_ToolRowSaidForEverySubject(benchmark::State& state) {
  ToolRowReadoutsRow& row = ToolRowReadoutsShared();
  qsizetype lines = 0;
  for (auto _ : state) {
    for (const QString& text : row.texts) lines += row.window->toolRows().toolRow->SaidFor(text).size();
  }
  benchmark::DoNotOptimize(lines);
  state.counters["subjects"] = double(row.texts.size());
}
BENCHMARK(BM_ToolRowSaidForEverySubject)->Unit(benchmark::kMicrosecond);

void BM_ToolRowShowForEverySubject(benchmark::State& state) {
  ToolRowReadoutsRow& row = ToolRowReadoutsShared();
  for (auto _ : state) {
    for (const Subject& subject : row.subjects) row.window->toolRows().toolRow->ShowFor(subject);
  }
  state.counters["subjects"] = double(row.subjects.size());
}
BENCHMARK(BM_ToolRowShowForEverySubject)->Unit(benchmark::kMicrosecond);

}  // namespace
