// The thermal results sheet showing a record of 200 transient points, 20 bodies with
// four material tables each and 50 films, 100 times over, against making as many plain
// labels in a vertical layout as the sheet shows lines; and the resident memory of this
// process after the first showing, the hundredth and the last, which stays flat since
// every row of an earlier showing is deleted.

#include "records/ThermalRecord.h"
#include "sheets/ThermalSheet.h"

#include <benchmark/benchmark.h>
#include "BenchApp.h"
#include "BenchSheets.h"

namespace {

// Five points from 20 to 220 C in steps of 50, the value falling by 5 % of the scale at each. A
// scale of 276 runs from 276 at 20 C down to 220.8 at 220 C.
ThermalTable ThermalSheetBenchTable(double scale) {
  ThermalTable table;
  table.present = true;
  table.source = QStringLiteral("typed");
  for (int i = 0; i < 5; ++i) table.points << ThermalTablePoint{20.0 + 50 * i, scale * (1 - 0.05 * i)};
  return table;
}

// Builds the record by hand, with no solver run, and keeps its figures in step with each other:
// totals match the sums of their parts, so a change to a loop count or a per-body figure needs the
// totals changed as well.
ThermalRecord ThermalSheetBenchRecord() {
  ThermalRecord record;
  record.name = QStringLiteral("fin");
  record.engine = QStringLiteral("kesk thermal 0.9");
  record.recordedAt = QStringLiteral("2026-12-17T11:00:00Z");
  record.ofPath = QStringLiteral("parts/fin.step");
  record.solved = true;
  record.meshNodes = 120000;
  // Both mesh totals follow from the 20 bodies below: 20 x 6000 nodes and 20 x 3500 elements.
  record.meshElements = 70000;
  record.elementType = QStringLiteral("DC3D10");
  record.sizeMm = 1.5;
  record.order = 2;
  record.meshBodies = 20;
  record.fragmented = true;
  // These values are matched by position, so a member added or moved in the type shifts their
  // meaning without a word from the code here.
  record.temperature = {95.5, 20, true, 51.25, false, true, false, false, false};
  record.hasPower = true;
  record.powerNodeCount = 40;
  record.askedW = 10;
  // 40 nodes at 0.25 W each make up the 10 W asked for.
  record.perNodeW = 0.25;
  record.balanceOffW = 0.00012;
  record.hasTransient = true;
  record.seconds = 200;
  record.stepSeconds = 1;
  record.initialC = 20;
  // One point per second from 1 to 200, matching the length and step set above. The rising values
  // end at 79.7 and 59.8, and the last flag alternates so that both of its states are shown.
  for (int i = 0; i < 200; ++i)
    record.transientPoints << ThermalTransientPoint{double(i + 1), 20.0 + 0.3 * i, true, 20.0 + 0.2 * i, false,
                                                    i % 2 == 0};
  for (int i = 0; i < 20; ++i) {
    ThermalBody body;
    body.named = true;
    body.materialName = QStringLiteral("Al-6061 %1").arg(i + 1);
    body.conductivityWmK = 167;
    body.hasConductivityByC = true;
    // Conductivity falls by 3 at each step, from 167 at 20 C to 155 at 220 C.
    for (int k = 0; k < 5; ++k) body.conductivityByC << ThermalConductivityPoint{20.0 + 50 * k, 167.0 - 3 * k};
    body.youngsModulusByC = ThermalSheetBenchTable(69000);
    body.expansionByC = ThermalSheetBenchTable(2.3e-5);
    body.yieldByC = ThermalSheetBenchTable(276);
    body.hasDensity = true;
    body.densityKgM3 = 2700;
    body.hasSpecificHeat = true;
    body.specificHeatJkgK = 896;
    body.elements = 3500;
    body.nodes = 6000;
    body.volumeMm3 = 1000 + i;
    body.minC = 20;
    body.maxC = 80 + i;
    record.bodies << body;
    // Bodies are numbered from one here, as in their material names, so i = 1 joins bodies 1 and
    // 2. The first body has no predecessor, which leaves 19 interfaces for 20 bodies.
    if (i > 0) record.interfaces << ThermalInterface{i, i + 1, 44};
  }
  ThermalHold hold;
  hold.temperatureC = 20;
  hold.nodeCount = 1234;
  hold.heatOutW = -10;
  record.holds << hold;
  for (int i = 0; i < 50; ++i) {
    ThermalFilm film;
    film.faces = 2;
    film.areaMm2 = 300 + i;
    film.hasHeatInW = i % 3 != 0;
    film.heatInW = -0.2;
    // Every third film, starting with the first, has no heat of its own and names two sharers
    // instead: 17 of the 50. Both forms of the row are therefore in the measurement.
    if (!film.hasHeatInW) film.sharedWith = {QStringLiteral("flux 1"), QStringLiteral("radiation 1")};
    film.filmWm2K = 25;
    film.ambientC = 22.5;
    record.films << film;
  }
  record.hasStress = true;
  record.hasFactorOfSafety = true;
  // The factor 1.25 agrees with the last two values, 61.5 / 49.2.
  record.factorOfSafetyAtTemperature = {1.25, true, {5, 1, 2}, 95.5, 61.5, 49.2};
  record.notDrawn = {QStringLiteral("ranOn"), QStringLiteral("askedFor")};
  record.isRead = true;
  return record;
}

void ThermalSheetShow100(benchmark::State& state) {
  BenchApp();
  const ThermalRecord record = ThermalSheetBenchRecord();
  ThermalSheet sheet;
  sheet.resize(1000, 700);
  // The first function is the work to repeat and the second gives the number of lines shown, one
  // more than the line breaks in the text. Both capture by reference, so the sheet and the record
  // must outlive this call.
  BenchSheetShowHundredTimes(
      state, [&] { sheet.Show(record, FieldRecord(), QString()); },
      [&] { return sheet.WhatItSays().count(u'\n') + 1; });
}
BENCHMARK(ThermalSheetShow100)->Unit(benchmark::kMillisecond)->Iterations(3);

void ThermalSheetPlainLabels100(benchmark::State& state) {
  BenchApp();
  ThermalSheet sheet;
  // Shown once, before the state is handed on, to learn how many labels make a fair comparison.
  // This showing is not timed.
  sheet.Show(ThermalSheetBenchRecord(), FieldRecord(), QString());
  BenchSheetPlainLabelsHundredTimes(state, sheet.WhatItSays().count(u'\n') + 1);
}
BENCHMARK(ThermalSheetPlainLabels100)->Unit(benchmark::kMillisecond);

}  // namespace
