// Reading a pose track of 20,000 frames of 8 bodies (1.12 million numbers) and a sweep
// of 10,000 runs, each against parsing the same bytes: the strict readers walk what
// the parse built once more and check every number, so each should stay under twice
// the parse it stands on.
#include "records/PosesRecord.h"
#include "records/SweepRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

// Makes two large records as compact JSON, a pose track and a rig sweep, and times a parse and a
// strict read of each. Each record is built once, at the first call of its accessor, and every
// later call returns the same bytes. The parse benchmarks start from those bytes in each
// iteration, while the read benchmarks parse once before the loop and time only the walk over the
// finished object. Both members of a pair report throughput over the same byte count, so their
// rates compare directly.
QByteArray PosesBenchTrack(int frames, int bodies) {
  QJsonArray bodyItems;
  // Odd bodies name an STL file and even ones a box with its sizes, so the reader meets both forms
  // of source: link0 is a box, link1 is parts/link1.stl.
  for (int b = 0; b < bodies; ++b)
    bodyItems.append(QJsonObject{{"name", QStringLiteral("link%1").arg(b)},
                                 {"source", b % 2 ? QStringLiteral("parts/link%1.stl").arg(b)
                                                  : QStringLiteral("box 10 20 5")}});
  QJsonArray track;
  // The track is one flat list, frame by frame and body by body within a frame, with seven numbers
  // for each body. With 8 bodies, body 2 of frame 3 starts at (3 × 8 + 2) × 7 = 182 and reads 3.5,
  // 20, 0.03, 1, 0, 0, 0. A change to the order or the number of appends changes this layout for
  // the whole track.
  for (int f = 0; f < frames; ++f) {
    for (int b = 0; b < bodies; ++b) {
      const double x = 0.5 * f + b;
      track.append(x);
      track.append(b * 10.0);
      track.append(0.01 * f);
      track.append(1);
      track.append(0);
      track.append(0);
      track.append(0);
    }
  }
  // The frame count and the body list must agree with the track's length, frames × bodies × 7. The
  // source's steps are the frames times frameEvery, so 20,000 frames stand for 200,000 steps.
  const QJsonObject record{{"kind", "poses"},
                           {"protocol", 1},
                           {"unitsMm", true},
                           {"stepSeconds", 0.002},
                           {"frames", frames},
                           {"bodies", bodyItems},
                           {"track", track},
                           {"source", QJsonObject{{"record", "arm.physics.json"},
                                                  {"engine", "kesk 1"},
                                                  {"frameEvery", 10},
                                                  {"steps", frames * 10}}}};
  return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

const QByteArray& PosesBenchBytes() {
  // A function-local static is built on the first call only, and the reference handed out stays
  // valid until the program ends.
  static const QByteArray bytes = PosesBenchTrack(20000, 8);
  return bytes;
}

QByteArray SweepBenchRecord(int runs) {
  QJsonArray rows;
  QJsonArray values;
  for (int i = 0; i < runs; ++i) {
    // The value is worked out once and goes into both the question's list and the run's row, so
    // the two hold the identical double at the same position. Run 3 has the value 0.1 × 3 and the
    // seed 1003, counted up from the question's baseSeed of 1000.
    const double value = 0.1 * i;
    values.append(value);
    rows.append(QJsonObject{{"index", i},
                            {"value", value},
                            {"seed", 1000 + i},
                            {"fellOver", i % 9 == 0},
                            {"maxTiltDeg", 1.5 + 0.001 * i},
                            {"finalTiltDeg", 0.5},
                            {"peakContactN", 48.5},
                            {"dropM", i % 5 == 0 ? -0.02 : 0.013},
                            {"peakSpeedMs", 0.31},
                            {"peakTorqueNm", 2.25 + 0.0001 * i},
                            {"peakTorqueJoint", QStringLiteral("j%1").arg(i % 4)},
                            {"reproducible", true},
                            {"stateDigest", QStringLiteral("e41f%1").arg(i)},
                            {"record", QStringLiteral("runs/run-%1.physics.json").arg(i)},
                            {"recordSha256", "9b1c77e2"},
                            {"host", "local"}});
  }
  // One spread object serves both the tilt and the torque summary.
  const QJsonObject spread{{"mean", 1.5}, {"sd", 0.25}, {"min", 1}, {"max", 2}};
  // The missed run takes the first index after the completed ones. With 10,000 runs its index is
  // 10,000, and the summary's asked count is 10,001: the completed runs plus this one.
  const QJsonObject world{{"air", "held"},
                          {"densityKgM3", 1.225},
                          {"viscosityPaS", 1.81e-5},
                          {"runs", rows},
                          {"missed", QJsonArray{QJsonObject{{"index", runs}, {"why", "timed out"}}}},
                          {"summary", QJsonObject{{"asked", runs + 1},
                                                  {"completed", runs},
                                                  {"uprightCount", runs - runs / 9},
                                                  {"uprightFraction", 0.89},
                                                  {"uprightLoFraction", 0.88},
                                                  {"uprightHiFraction", 0.9},
                                                  {"maxTiltDeg", spread},
                                                  {"torqueNm", spread},
                                                  {"notReproducible", 0}}}};
  // The end of the range uses the same formula as the last row, 0.1 × 9,999 for 10,000 runs, so it
  // equals the last entry of the values list. The rig's four joints cover the names j0 to j3 that
  // the rows cycle through.
  const QJsonObject record{
      {"name", "hopper"},
      {"engine", "kesk"},
      {"rig", QJsonObject{{"base", "frame"}, {"parts", 5}, {"joints", 4}, {"thrusters", 0}}},
      {"question", QJsonObject{{"parameter", "slopeDeg"},
                               {"unit", "deg"},
                               {"fromValue", 0},
                               {"toValue", 0.1 * (runs - 1)},
                               {"baseSeed", 1000},
                               {"values", values}}},
      {"held", QJsonObject{{"gravityMs2", 9.81}, {"timestepMs", 2}, {"steps", 1000}}},
      {"world", world},
      {"askedFor", QJsonArray{"sweep slopeDeg"}},
      {"mismatches", QJsonArray()}};
  return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

const QByteArray& SweepBenchBytes() {
  static const QByteArray bytes = SweepBenchRecord(10000);
  return bytes;
}

void ParsePosesTrack(benchmark::State& state) {
  for (auto _ : state) {
    const QJsonDocument document = QJsonDocument::fromJson(PosesBenchBytes());
    benchmark::DoNotOptimize(document.isObject());
  }
  state.SetBytesProcessed(state.iterations() * PosesBenchBytes().size());
}

void ReadPosesTrack(benchmark::State& state) {
  const QJsonObject object = QJsonDocument::fromJson(PosesBenchBytes()).object();
  for (auto _ : state) {
    // A fresh record in each iteration keeps one read from reusing storage filled by the one
    // before, so allocating the track is part of the time measured.
    PosesRecord record;
    QString why;
    if (!ReadPosesRecord(object, record, why)) {
      state.SkipWithError(qPrintable(why));
      break;
    }
    benchmark::DoNotOptimize(record.track.size());
  }
  state.SetBytesProcessed(state.iterations() * PosesBenchBytes().size());
}

void ParseRigSweepRecord(benchmark::State& state) {
  for (auto _ : state) {
    const QJsonDocument document = QJsonDocument::fromJson(SweepBenchBytes());
    benchmark::DoNotOptimize(document.isObject());
  }
  state.SetBytesProcessed(state.iterations() * SweepBenchBytes().size());
}

void ReadRigSweepRuns(benchmark::State& state) {
  // Parsed outside the loop, or the parse would be counted in the read and the comparison with
  // ParseRigSweepRecord would be lost.
  const QJsonObject object = QJsonDocument::fromJson(SweepBenchBytes()).object();
  for (auto _ : state) {
    SweepRecord record;
    QString why;
    if (!ReadSweepRecord(object, record, why)) {
      // The reader's reason becomes the benchmark's error text, so a record that no longer fits
      // the reader shows up as a failed run instead of a fast time.
      state.SkipWithError(qPrintable(why));
      break;
    }
    benchmark::DoNotOptimize(record.runs.size());
  }
  state.SetBytesProcessed(state.iterations() * SweepBenchBytes().size());
}

// Each parse is registered just ahead of the read that stands on it, in the same unit, so the two
// times appear side by side in the report.
BENCHMARK(ParsePosesTrack)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadPosesTrack)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseRigSweepRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadRigSweepRuns)->Unit(benchmark::kMillisecond);

}  // namespace
