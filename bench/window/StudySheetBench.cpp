// The stress results sheet showing a record with a harmonic sweep of 64 points, 20
// natural modes and 3 load cases, 100 times over, against making as many plain labels
// in a vertical layout as the sheet shows lines; and the resident memory of this
// process after the first showing, the hundredth and the last, which stays flat once
// the first hundred have warmed the caches, since every row of an earlier showing is
// deleted.

#include "records/StudyConverge.h"
#include "records/StudyRecord.h"
#include "studies/StudySheet.h"

#include <cmath>

#include <benchmark/benchmark.h>
#include "BenchApp.h"
#include "BenchSheets.h"

namespace {

StudyRecord StudySheetBenchRecord() {
  StudyRecord record;
  record.name = QStringLiteral("bracket");
  record.engine = QStringLiteral("kesk stress 0.9");
  record.recordedAt = QStringLiteral("2026-12-17T10:00:00Z");
  record.of.path = QStringLiteral("bracket.step");
  record.solved = true;
  record.hasLoad = true;
  record.load.nodeCount = 25;
  record.load.askedForceN = {0, 0, -100};
  record.displacement.hasAlongLoadMeanMm = true;
  record.displacement.alongLoadMeanMm = 0.012;
  record.displacement.hasPeak = true;
  record.displacement.peakMagnitudeMm = 0.035;
  record.stress.vonMisesMaxMPa = 120.5;
  record.stress.hasFactorOfSafety = true;
  record.stress.factorOfSafety = 1.95;
  record.mesh = {4000, 2000, QStringLiteral("C3D10"), 2.5, 2, 1, false};
  StudyMaterialRow material;
  material.material = {QStringLiteral("Steel-S235"), 210000, 0.3, true, 235};
  material.elements = 2000;
  material.vonMisesMaxMPa = 120.5;
  material.vonMisesMeanMPa = 20.25;
  record.materials << material;
  for (int i = 0; i < 3; ++i) {
    StudyCaseRow row;
    row.name = QStringLiteral("case %1").arg(i + 1);
    row.hasLoad = true;
    row.load.nodeCount = 25;
    row.load.askedForceN = {0, 0, -100.0 * (i + 1)};
    row.stress.vonMisesMaxMPa = 40.0 * (i + 1);
    record.cases << row;
  }
  record.hasEnvelope = true;
  record.envelope = {3, QStringLiteral("case 3"), 80};
  record.hasModal = true;
  record.modal.rigidModes = 2;
  record.modal.rigidBelowHz = 1;
  record.modal.massKg = 0.5;
  record.modal.restraint = QStringLiteral("the fixed base");
  for (int i = 0; i < 20; ++i) record.modal.frequenciesHz << (i < 2 ? 0.001 * (i + 1) : 50.0 * i + 0.25);
  record.hasHarmonic = true;
  record.harmonic.dampingRatio = 0.02;
  record.harmonic.forceN = {0, 0, -10};
  record.harmonic.staticForceN = {0, 0, -100};
  record.harmonic.modesUsed = 20;
  record.harmonic.firstNaturalHz = 100.25;
  for (int i = 0; i < 64; ++i) {
    StudyHarmonicPoint point;
    point.hz = 10.0 + 10 * i;
    point.peakDisplacementMm = 0.01 / (1 + std::abs(point.hz - 100.25) / 20);
    point.peakVonMisesMPa = 300 * point.peakDisplacementMm;
    point.overStaticDisplacement = point.peakDisplacementMm / 0.035;
    point.onePointMagnification = 25 / (1 + std::abs(point.hz - 100.25));
    record.harmonic.points << point;
  }
  return record;
}

void StudySheetShow100(benchmark::State& state) {
  BenchApp();
  const StudyRecord record = StudySheetBenchRecord();
  StudySheet sheet;
  sheet.resize(1000, 700);
  BenchSheetShowHundredTimes(
      state, [&] { sheet.Show(record, StudyConverge(), false, QString(), FieldRecord(), QString()); },
      [&] { return sheet.said.size(); });
}
BENCHMARK(StudySheetShow100)->Unit(benchmark::kMillisecond)->Iterations(3);

void StudySheetPlainLabels100(benchmark::State& state) {
  BenchApp();
  StudySheet sheet;
  sheet.Show(StudySheetBenchRecord(), StudyConverge(), false, QString(), FieldRecord(), QString());
  BenchSheetPlainLabelsHundredTimes(state, sheet.said.size());
}
BENCHMARK(StudySheetPlainLabels100)->Unit(benchmark::kMillisecond);

}  // namespace
