// Reading a stress record with a long harmonic sweep, against parsing its bytes: the
// strict read should cost less than twice the parse it stands on.
#include "records/StudyRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>
#include "BenchJson.h"

namespace {

// Builds the JSON text of one stress record whose harmonic sweep has the given number of points.
// The other sections hold an entry or two each, so with a long sweep nearly all the bytes are
// sweep points.
QByteArray SweepRecord(int points) {
  QJsonArray sweep;
  for (int i = 0; i < points; ++i) {
    // Half a hertz apart from 10 Hz: 2000 points end at 10 + 1999 * 0.5 = 1009.5 Hz.
    const double hz = 10 + i * 0.5;
    sweep.append(QJsonObject{{"hz", hz},
                             {"peakDisplacementMm", 0.01 + i * 1e-5},
                             {"peakAtMm", JsonTriple(40, 0, 5)},
                             {"peakVonMisesMPa", 20 + i * 0.01},
                             {"vonMisesAtMm", JsonTriple(0, 0, 1)},
                             {"overStaticDisplacement", 1.1},
                             {"overStaticVonMises", 1.2},
                             {"onePointMagnification", 1.3}});
  }
  // The figures agree where they depend on each other: 10 N of shaking against 100 N static makes
  // sameLoadAsStatic false, a damping ratio of 0.02 gives 1 / (2 * 0.02) = 25, and 150 Hz is the
  // sweep's point 280.
  const QJsonObject harmonic{{"dampingRatio", 0.02},
                             {"forceN", JsonTriple(0, 0, -10)},
                             {"staticForceN", JsonTriple(0, 0, -100)},
                             {"sameLoadAsStatic", false},
                             {"modesUsed", 6},
                             {"firstNaturalHz", 150.5},
                             {"resonantMagnification", 25},
                             {"staticPeakDisplacementMm", 0.035},
                             {"staticPeakVonMisesMPa", 120.5},
                             {"points", sweep},
                             {"peakAtHz", 150},
                             {"peakDisplacementMm", 0.08},
                             {"peakVonMisesAtHz", 150},
                             {"peakVonMisesMPa", 300}};
  const QJsonObject material{{"youngsModulusMPa", 210000}, {"poissonsRatio", 0.3}};
  const QJsonObject record{
      {"name", "bracket"},
      {"engine", "kesk stress 0.9"},
      {"of", QJsonObject{{"path", "bracket.step"}}},
      {"materials",
       QJsonArray{QJsonObject{{"material", material}, {"vonMisesMaxMPa", 120.5}, {"vonMisesMeanMPa", 20}}}},
      {"mesh", QJsonObject{{"sizeMm", 2.5}, {"nodes", 4000}}},
      {"load", QJsonObject{{"askedForceN", JsonTriple(0, 0, -100)}, {"nodeCount", 25}}},
      {"solved", true},
      {"displacement", QJsonObject{{"alongLoadMeanMm", 0.012}}},
      {"stress", QJsonObject{{"vonMisesMaxMPa", 120.5}}},
      {"cases",
       QJsonArray{QJsonObject{{"name", "load"}, {"stress", QJsonObject{{"vonMisesMaxMPa", 120.5}}}}}},
      {"harmonic", harmonic}};
  return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

// Made on the first call and kept, so both benchmarks work from the same bytes and their rates
// divide by the same size.
const QByteArray& Bytes() {
  static const QByteArray bytes = SweepRecord(2000);
  return bytes;
}

void ParseSweepRecord(benchmark::State& state) {
  for (auto _ : state) {
    const QJsonDocument document = QJsonDocument::fromJson(Bytes());
    benchmark::DoNotOptimize(document.isObject());
  }
  state.SetBytesProcessed(state.iterations() * Bytes().size());
}

// The parse is done once ahead of the loop, so only the strict read is timed. The rate still
// counts the JSON's bytes, which lets it stand beside ParseSweepRecord's.
void ReadSweepRecord(benchmark::State& state) {
  const QJsonObject object = QJsonDocument::fromJson(Bytes()).object();
  for (auto _ : state) {
    // A new record each pass, so no pass starts with the points of the one before.
    StudyRecord record;
    QString why;
    // SkipWithError only marks the run as failed; the break is what leaves the loop.
    if (!ReadStudyRecord(object, record, why)) {
      state.SkipWithError(qPrintable(why));
      break;
    }
    benchmark::DoNotOptimize(record.harmonic.points.size());
  }
  state.SetBytesProcessed(state.iterations() * Bytes().size());
}

BENCHMARK(ParseSweepRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadSweepRecord)->Unit(benchmark::kMillisecond);

}  // namespace
