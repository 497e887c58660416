// Reading a rig physics run record that watched 2,000 pairs, rubbed 500, geared 500
// couplings and loaded 200 joints, against parsing the same bytes. Every element
// carries one member no row draws, so the names not read are gathered across all of
// them; the strict read should cost less than the parse it stands on.
#include "records/PhysicsRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>
#include "BenchJson.h"

namespace {

// Builds one rig physics run record in memory as compact JSON and times two steps over it: parsing
// the bytes into a Qt JSON document, and turning the parsed object into a PhysicsRecord. Both
// benchmarks draw on one buffer that is built at first use and then kept. The read benchmark
// parses that buffer once ahead of its loop, so its time holds the strict read alone and can be
// set beside the parse.
QByteArray PhysicsBenchRecord(int pairs, int rubbed, int couplings, int joints) {
  QJsonArray pairItems;
  // Gaps cycle from 0 to 0.049 m. Every seventh pair, from the first on, has a touch time; the
  // others keep the member but as JSON null, which is what a default QJsonValue holds. Pair 57
  // gets a gap of 0.007 m at 0.114 s and a null touch.
  for (int i = 0; i < pairs; ++i)
    pairItems.append(QJsonObject{{"a", QStringLiteral("link%1").arg(i)},
                                 {"b", "frame"},
                                 {"minGapM", 0.001 * (i % 50)},
                                 {"atSeconds", 0.002 * i},
                                 {"touchedAtSeconds", i % 7 == 0 ? QJsonValue(0.5) : QJsonValue()},
                                 {"step", i}});
  QJsonArray rubbedItems;
  for (int i = 0; i < rubbed; ++i)
    rubbedItems.append(QJsonObject{{"a", QStringLiteral("pad%1").arg(i)},
                                   {"b", "rail"},
                                   {"declared", 0.5},
                                   {"measured", 0.48},
                                   {"error", 0.02},
                                   {"slidingSteps", 120 + i},
                                   {"peakNormalN", 20.5},
                                   {"median", true}});
  QJsonArray couplingItems;
  // The joint driven by one coupling is the drive of the next: j0 to j1, then j1 to j2. The ratio
  // error is the distance between the two ratios, 2 - 1.98 = 0.02.
  for (int i = 0; i < couplings; ++i)
    couplingItems.append(QJsonObject{{"drive", QStringLiteral("j%1").arg(i)},
                                     {"driven", QStringLiteral("j%1").arg(i + 1)},
                                     {"ratio", 2},
                                     {"moved", true},
                                     {"measuredRatio", 1.98},
                                     {"ratioError", 0.02},
                                     {"slipDeg", 0.5},
                                     {"peakTorqueNm", 1.5},
                                     {"soft", 0.01}});
  QJsonArray jointItems;
  for (int i = 0; i < joints; ++i)
    jointItems.append(QJsonObject{
        {"joint", QStringLiteral("j%1").arg(i)}, {"forceN", 12.5 + i}, {"torqueNm", 0.75}, {"axis", 2}});
  // The simulated time follows from the steps, 1000 × 2 ms = 2 s, so these three members change
  // together.
  const QJsonObject run{{"engine", "MuJoCo 3.1.6"},
                        {"modelDigest", "sha256:9b1c"},
                        {"timestepMs", 2},
                        {"steps", 1000},
                        {"seed", 7},
                        {"jitterMs", 0},
                        {"gravityMs2", 9.81},
                        {"slopeDeg", 0},
                        {"reproducible", true},
                        {"stateDigest", "e41f"},
                        {"simSeconds", 2},
                        {"fellOver", false},
                        {"touched", QJsonArray{"a/b", "c/d"}},
                        {"joints", jointItems},
                        {"drives", QJsonArray()},
                        {"thrusts", QJsonArray()},
                        {"clearance", QJsonObject{{"measuredToM", 0.05}, {"pairs", pairItems}}},
                        {"friction", rubbedItems},
                        {"couplings", couplingItems},
                        {"trains", QJsonArray()}};
  const QJsonObject record{
      {"name", "gantry"},
      {"engine", "kesk"},
      {"rig", QJsonObject{{"base", "frame"}, {"parts", joints + 1}, {"joints", joints}}},
      {"world",
       QJsonObject{{"air", true}, {"densityKgM3", 1.225}, {"windMs", JsonTriple(0, 0, 0)}, {"run", run}}},
      {"askedFor", QJsonArray()},
      {"mismatches", QJsonArray()}};
  return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

const QByteArray& PhysicsBenchBytes() {
  static const QByteArray bytes = PhysicsBenchRecord(2000, 500, 500, 200);
  return bytes;
}

void ParsePhysicsRecord(benchmark::State& state) {
  for (auto _ : state) {
    // The document lives inside the loop, so freeing its tree is timed along with building it.
    const QJsonDocument document = QJsonDocument::fromJson(PhysicsBenchBytes());
    benchmark::DoNotOptimize(document.isObject());
  }
  state.SetBytesProcessed(state.iterations() * PhysicsBenchBytes().size());
}

void ReadPhysicsRun(benchmark::State& state) {
  // The object shares the parsed data and keeps it alive after the temporary document is gone.
  const QJsonObject object = QJsonDocument::fromJson(PhysicsBenchBytes()).object();
  for (auto _ : state) {
    PhysicsRecord record;
    QString why;
    if (!ReadPhysicsRecord(object, record, why)) {
      // SkipWithError only marks the run as failed; the break is what ends a range-based loop.
      state.SkipWithError(qPrintable(why));
      break;
    }
    benchmark::DoNotOptimize(record.pairs.size());
  }
  state.SetBytesProcessed(state.iterations() * PhysicsBenchBytes().size());
}

BENCHMARK(ParsePhysicsRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadPhysicsRun)->Unit(benchmark::kMillisecond);

}  // namespace
