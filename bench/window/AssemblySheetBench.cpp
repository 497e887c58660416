// A large assembly (10,000 parts, 10,000 joints) on its sheet: what opening the page
// costs when parts and joints come a hundred at a time, what one "more" click costs,
// and what a hidden sheet costs when it is handed the record and never shown.

#include "records/AssemblyRecord.h"
#include "sheets/AssemblySheet.h"

#include <QCoreApplication>
#include <QPushButton>

#include <benchmark/benchmark.h>
#include "BenchApp.h"

namespace {

// Builds a star: the b side of each joint is part0, the one grounded part. Positions and volumes
// follow the index, so part7 sits at x = 7 mm with a volume of 107 mm3.
AssemblyRecord LargeAssembly() {
  AssemblyRecord record;
  record.name = QStringLiteral("large");
  record.engine = QStringLiteral("kernel");
  record.read = true;
  for (int i = 0; i < 10000; ++i) {
    AssemblyPart part;
    part.name = QStringLiteral("part%1").arg(i);
    part.path = QStringLiteral("parts/part%1.step").arg(i);
    part.sha256 = QStringLiteral("5ha%1").arg(i);
    part.hasAt = true;
    part.atMm = {double(i), 0, 0};
    part.grounded = i == 0;
    part.connected = i != 0;
    part.solids = 1;
    part.volumeMm3 = 100 + i;
    record.parts << part;
    AssemblyJoint joint;
    joint.id = QStringLiteral("j%1").arg(i);
    joint.kind = QStringLiteral("fixed");
    joint.a = part.name;
    joint.b = QStringLiteral("part0");
    joint.satisfied = true;
    joint.residual = QStringLiteral("0");
    joint.leftFree = QStringLiteral("nothing");
    record.joints << joint;
  }
  return record;
}

// Qt carries out deleteLater only when control returns to an event loop, which a benchmark loop
// never does. Sending the deferred deletes by hand, for all receivers, keeps discarded widgets
// from piling up across iterations.
void FlushAssemblyDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void AssemblySheetOpenLarge(benchmark::State& state) {
  BenchApp();
  const AssemblyRecord record = LargeAssembly();
  AssemblySheet sheet(nullptr);
  sheet.resize(1200, 800);
  for (auto _ : state) {
    sheet.Show(record);
    // Reading the sheet's text is timed together with Show; AssemblySheetHeldHidden times Show
    // without it.
    benchmark::DoNotOptimize(sheet.WhatItSays());
    // Clearing away widgets is paused out of the result but still done in each iteration, so that
    // later ones don't carry earlier leftovers.
    state.PauseTiming();
    FlushAssemblyDeletes();
    state.ResumeTiming();
  }
}
BENCHMARK(AssemblySheetOpenLarge)->Unit(benchmark::kMillisecond);

void AssemblySheetMorePartsClick(benchmark::State& state) {
  BenchApp();
  const AssemblyRecord record = LargeAssembly();
  AssemblySheet sheet(nullptr);
  sheet.resize(1200, 800);
  for (auto _ : state) {
    state.PauseTiming();
    // Showing the record again before each click gives every iteration its own setup, outside the
    // timing.
    sheet.Show(record);
    sheet.WhatItSays();
    // The button is looked up by object name in each iteration, because a pointer kept from an
    // earlier one could outlive its widget. The name must match the sheet's, since findChild
    // returns null otherwise.
    auto* more = sheet.findChild<QPushButton*>(QStringLiteral("AssemblyPartsMore"));
    state.ResumeTiming();
    more->click();
    state.PauseTiming();
    FlushAssemblyDeletes();
    state.ResumeTiming();
  }
}
BENCHMARK(AssemblySheetMorePartsClick)->Unit(benchmark::kMillisecond);

void AssemblySheetHeldHidden(benchmark::State& state) {
  BenchApp();
  const AssemblyRecord record = LargeAssembly();
  AssemblySheet sheet(nullptr);
  for (auto _ : state) {
    sheet.Show(record);
    // There is no result to read here, so the clobber makes the compiler treat pending writes to
    // memory as seen.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(AssemblySheetHeldHidden)->Unit(benchmark::kMillisecond);

}  // namespace
