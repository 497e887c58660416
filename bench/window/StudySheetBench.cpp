// The stress results sheet showing a record with a harmonic sweep of 64 points, 20
// natural modes and 3 load cases, 100 times over, against making as many plain labels
// in a vertical layout as the sheet shows lines; and the resident memory of this
// process after the first showing, the hundredth and the last, which stays flat once
// the first hundred have warmed the caches, since every row of an earlier showing is
// deleted.

#include "records/StudyConverge.h"
#include "records/StudyRecord.h"
#include "studies/StudySheet.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

#include <benchmark/benchmark.h>
#include "BenchApp.h"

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

// What the event loop does between two showings: every posted event, then the rows the
// earlier showing took out. Deferred deletes alone would leave the other posted events
// piling up, which the window's loop never does.
void StudySheetBenchFlush() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The resident memory of this process now, in MiB.
double StudySheetBenchResidentMiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
  return 0;
}

void StudySheetShow100(benchmark::State& state) {
  BenchApp();
  const StudyRecord record = StudySheetBenchRecord();
  StudySheet sheet;
  sheet.resize(1000, 700);
  double afterFirst = 0;
  double afterHundredth = 0;
  int calls = 0;
  for (auto _ : state) {
    for (int call = 0; call < 100; ++call) {
      sheet.Show(record, StudyConverge(), false, QString(), FieldRecord(), QString());
      StudySheetBenchFlush();
      if (++calls == 1) afterFirst = StudySheetBenchResidentMiB();
    }
    if (calls == 100) afterHundredth = StudySheetBenchResidentMiB();
  }
  state.counters["lines"] = double(sheet.said.size());
  state.counters["rss_after_1_MiB"] = afterFirst;
  state.counters["rss_after_100_MiB"] = afterHundredth;
  state.counters["rss_after_last_MiB"] = StudySheetBenchResidentMiB();
  state.counters["calls"] = calls;
}
BENCHMARK(StudySheetShow100)->Unit(benchmark::kMillisecond)->Iterations(3);

// As many plain labels in a vertical layout as the sheet shows lines, made and deleted
// 100 times: the floor any page of that many rows stands on.
void StudySheetPlainLabels100(benchmark::State& state) {
  BenchApp();
  StudySheet sheet;
  sheet.Show(StudySheetBenchRecord(), StudyConverge(), false, QString(), FieldRecord(), QString());
  const qsizetype lines = sheet.said.size();
  QWidget page;
  page.resize(1000, 700);
  auto* layout = new QVBoxLayout(&page);
  for (auto _ : state) {
    for (int call = 0; call < 100; ++call) {
      for (qsizetype i = 0; i < lines; ++i)
        layout->addWidget(new QLabel(QStringLiteral("line %1").arg(i), &page));
      while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
      }
    }
  }
  state.counters["lines"] = double(lines);
}
BENCHMARK(StudySheetPlainLabels100)->Unit(benchmark::kMillisecond);

}  // namespace
