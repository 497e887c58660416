// The stress panel's notes after each keystroke: what can be run and what a solve
// costs, each reading the whole form into a study plan, on a box part the stand-in
// measured with every choice made, so that the readiness goes through to the plan's own
// check; against one look-up of a row by its object name on the same panel, the
// yardstick of walking the panel's widget tree once.
#include "studies/StudyPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "BenchApp.h"

namespace {

// The panel with its subject measured and its material, support and load chosen; false
// where no engine answered within 20 s.
bool StudyBenchPanel(StudyPanel& panel, const QTemporaryDir& folder) {
  const QString part = folder.filePath(QStringLiteral("plate.step"));
  QFile file(part);
  if (!file.open(QIODevice::WriteOnly) || file.write("ISO-10303-21; a box of 120 x 80 x 20 mm\n") <= 0) return false;
  file.close();
  panel.SetSubject(part, QString());
  QElapsedTimer waited;
  waited.start();
  while (!panel.Measured() && waited.elapsed() < 20000) QApplication::processEvents(QEventLoop::AllEvents, 50);
  if (!panel.Measured()) return false;
  for (const char* row : {"StudyMaterialChoice", "StudyRestraintFace", "StudyLoadFace"}) panel.NoteChosenBy(row);
  return true;
}

void StudyNotesPerKeystroke(benchmark::State& state) {
  BenchApp();
  QTemporaryDir folder;
  StudyPanel panel;
  if (!StudyBenchPanel(panel, folder)) {
    state.SkipWithError("the engine did not measure the part");
    return;
  }
  for (auto _ : state) {
    panel.NoteWhatCanBeRun();
    panel.NoteTheCost();
  }
  benchmark::DoNotOptimize(panel.CannotWhy());
}
BENCHMARK(StudyNotesPerKeystroke)->Unit(benchmark::kMicrosecond);

void StudyRowFoundByName(benchmark::State& state) {
  BenchApp();
  QTemporaryDir folder;
  StudyPanel panel;
  if (!StudyBenchPanel(panel, folder)) {
    state.SkipWithError("the engine did not measure the part");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(panel.findChild<QWidget*>(QStringLiteral("StudyCostWrites")));
}
BENCHMARK(StudyRowFoundByName)->Unit(benchmark::kMicrosecond);

}  // namespace
