// The sweep sheet showing a sweep of 10,000 runs, against adding 10,000 plain rows of a
// name and a value to a bare layout: the sheet builds each run's texts, colours and
// reason on top of the same widgets, and should stay under twice the bare rows.

#include "records/SweepRecord.h"
#include "sheets/SweepSheet.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>
#include "BenchApp.h"

namespace {

constexpr int kSweepBenchRuns = 10000;

SweepRecord SweepSheetBenchRecord() {
  SweepRecord record;
  record.name = QStringLiteral("hopper");
  record.engine = QStringLiteral("kesk");
  record.rigBase = QStringLiteral("frame");
  record.rigParts = 5;
  record.rigJoints = 4;
  record.parameter = QStringLiteral("slopeDeg");
  record.unit = QStringLiteral("deg");
  record.toValue = 0.1 * (kSweepBenchRuns - 1);
  record.air = SweepRecord::kAirHeld;
  record.hasDensity = true;
  record.densityKgM3 = 1.225;
  for (int i = 0; i < kSweepBenchRuns; ++i) {
    SweepRunRow row;
    row.index = i;
    row.value = 0.1 * i;
    record.values << row.value;
    row.seed = 1000 + i;
    row.fellOver = i % 9 == 0;
    row.worstTiltDeg = 1.5 + 0.001 * i;
    row.hasDrop = true;
    row.dropM = i % 5 == 0 ? -0.02 : 0.013;
    row.hasPeakSpeed = true;
    row.peakSpeedMs = 0.31;
    row.peakTorqueNm = 2.25;
    row.peakTorqueJoint = QStringLiteral("j%1").arg(i % 4);
    row.reproducible = true;
    row.stateDigest = QStringLiteral("e41f%1").arg(i);
    row.hasRecord = true;
    row.record = QStringLiteral("runs/run-%1.physics.json").arg(i);
    row.recordDigest = QStringLiteral("9b1c77e2");
    record.runs << row;
  }
  record.asked = record.completed = kSweepBenchRuns;
  record.uprightCount = kSweepBenchRuns - kSweepBenchRuns / 9;
  record.uprightFraction = 0.89;
  return record;
}

// Posted events and the rows an earlier showing took out, as the window's loop runs them.
void SweepSheetBenchFlush() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ShowSweepOf10000Runs(benchmark::State& state) {
  BenchApp();
  const SweepRecord record = SweepSheetBenchRecord();
  SweepSheet sheet(nullptr);
  sheet.resize(1000, 700);
  for (auto _ : state) {
    sheet.Show(record);
    state.PauseTiming();
    sheet.Clear();
    SweepSheetBenchFlush();
    state.ResumeTiming();
  }
}

void AddBare10000Rows(benchmark::State& state) {
  BenchApp();
  for (auto _ : state) {
    auto* page = new QWidget;
    page->resize(1000, 700);
    auto* layout = new QVBoxLayout(page);
    for (int i = 0; i < kSweepBenchRuns; ++i) {
      auto* line = new QWidget(page);
      auto* rowLayout = new QHBoxLayout(line);
      rowLayout->addWidget(new QLabel(QStringLiteral("run %1").arg(i + 1), line));
      rowLayout->addWidget(new QLabel(QStringLiteral("slope %1, stayed up").arg(0.1 * i), line));
      layout->addWidget(line);
    }
    state.PauseTiming();
    delete page;
    SweepSheetBenchFlush();
    state.ResumeTiming();
  }
}

// The same showing into a sheet already on screen, until the rows are laid out and
// painted: rows added to a page on screen are shown there, and showing them one by one
// would lay out every row before each again.
void ShowSweepOf10000RunsOnScreen(benchmark::State& state) {
  BenchApp();
  const SweepRecord record = SweepSheetBenchRecord();
  SweepSheet sheet(nullptr);
  sheet.resize(1000, 700);
  sheet.show();
  QCoreApplication::processEvents();
  for (auto _ : state) {
    sheet.Show(record);
    QCoreApplication::processEvents();
    sheet.repaint();
    state.PauseTiming();
    sheet.Clear();
    SweepSheetBenchFlush();
    state.ResumeTiming();
  }
}

// Taking the ten thousand rows of a showing away again, until the last of them is
// deleted, as the next showing or a closed sweep does.
void ClearSweepOf10000Runs(benchmark::State& state) {
  BenchApp();
  const SweepRecord record = SweepSheetBenchRecord();
  SweepSheet sheet(nullptr);
  sheet.resize(1000, 700);
  for (auto _ : state) {
    state.PauseTiming();
    sheet.Show(record);
    SweepSheetBenchFlush();
    state.ResumeTiming();
    sheet.Clear();
    SweepSheetBenchFlush();
  }
}

}  // namespace

BENCHMARK(ShowSweepOf10000Runs)->Unit(benchmark::kMillisecond);
BENCHMARK(AddBare10000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(ShowSweepOf10000RunsOnScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(ClearSweepOf10000Runs)->Unit(benchmark::kMillisecond);
