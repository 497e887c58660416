// A point inside a faceted body of 10,000 planes, against one pass over the same faces
// (the aim: under 50 ms); and reading a transient thermal record of 10,000 saved times
// against parsing the same bytes (the aim: under twice the parse).
#include "records/BodyInterior.h"
#include "records/ThermalRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>
#include "BenchJson.h"

#include <cmath>

namespace {

// A prism of 9,998 side planes round the z axis and its two ends: every face has one
// facing away from it, as a faceted convex body does, and the sides are listed first.
const QList<BodyFace>& FacetedBody() {
  // Built through ReadBodyFaces on the first call and kept, so the pass and the search go over the
  // same list.
  static const QList<BodyFace> faces = [] {
    QJsonArray listed;
    // With the two ends this makes 10,000 faces. The count must stay even for each side to have
    // its opposite: side i faces away from side i + 4999.
    const int sides = 9998;
    for (int i = 0; i < sides; ++i) {
      const double angle = 2 * M_PI * i / sides;
      // Each centre lies 50 mm out along the face's own outward axis, at z = 10, halfway between
      // the ends at 0 and 20.
      listed.append(QJsonObject{{"kind", "face"},
                                {"solidIndex", 1},
                                {"geometry", "Plane"},
                                {"sizeMm", 2.0},
                                {"centreMm", JsonTriple(50 * std::cos(angle), 50 * std::sin(angle), 10)},
                                {"axis", JsonTriple(std::cos(angle), std::sin(angle), 0)}});
    }
    listed.append(QJsonObject{{"kind", "face"}, {"solidIndex", 1}, {"geometry", "Plane"}, {"sizeMm", 1.0},
                              {"centreMm", JsonTriple(0, 0, 20)}, {"axis", JsonTriple(0, 0, 1)}});
    listed.append(QJsonObject{{"kind", "face"}, {"solidIndex", 1}, {"geometry", "Plane"}, {"sizeMm", 1.0},
                              {"centreMm", JsonTriple(0, 0, 0)}, {"axis", JsonTriple(0, 0, -1)}});
    return ReadBodyFaces(listed);
  }();
  return faces;
}

// The yardstick for the search: one dot product of axis and centre a face, which is the plane's
// distance from the origin. The sides give 50 each, the ends 20 and 0, so the sum is about
// 499,920.
void OnePassOverFaces(benchmark::State& state) {
  const QList<BodyFace>& faces = FacetedBody();
  for (auto _ : state) {
    double sum = 0;
    for (const BodyFace& face : faces)
      sum += face.axis[0] * face.centreMm[0] + face.axis[1] * face.centreMm[1] + face.axis[2] * face.centreMm[2];
    // Without a use of the sum the compiler could drop the whole pass.
    benchmark::DoNotOptimize(sum);
  }
}

void InsidePointsOfAFacetedBody(benchmark::State& state) {
  const QList<BodyFace>& faces = FacetedBody();
  for (auto _ : state) {
    // A search that finds no point ends the run with its reason, so a quick failure is never
    // reported as a time.
    const QList<BodyInside> insides = InsidePoints(faces, 1);
    if (!insides[0].found) {
      state.SkipWithError(qPrintable(insides[0].reason));
      break;
    }
    benchmark::DoNotOptimize(insides[0].insideMm[0]);
  }
}

const QByteArray& TransientBytes() {
  static const QByteArray bytes = [] {
    QJsonArray points;
    // Times run from 0 to 4999.5 s and the peak climbs from 20 to 119.99 C, just under the
    // summary's 120. peakOnPower alternates, so both of its values are read.
    for (int i = 0; i < 10000; ++i)
      points.append(QJsonObject{{"timeS", i * 0.5}, {"peakC", 20 + i * 0.01}, {"meanC", 20 + i * 0.005},
                                {"peakIsHeld", false}, {"peakOnPower", i % 2 == 0}});
    const QJsonObject record{
        {"name", "plate"},
        {"engine", "ccx 2.21"},
        {"of", QJsonObject{{"path", "parts/plate.step"}, {"sha256", "ab"}}},
        {"bodies", QJsonArray{QJsonObject{{"material", QJsonObject{{"name", "Al-6061"}}}, {"conductivityWmK", 167}}}},
        {"mesh", QJsonObject{{"nodes", 1200}, {"elements", 800}, {"sizeMm", 1.5}}},
        {"temperature", QJsonObject{{"peakC", 120}, {"minC", 20}}},
        {"transient", QJsonObject{{"seconds", 5000}, {"stepSeconds", 0.5}, {"initialC", 20}, {"points", points}}}};
    return QJsonDocument(record).toJson(QJsonDocument::Compact);
  }();
  return bytes;
}

// Times the JSON parse alone, the figure ReadTransientThermal is held against.
void ParseTransientThermal(benchmark::State& state) {
  for (auto _ : state) {
    const QJsonDocument document = QJsonDocument::fromJson(TransientBytes());
    benchmark::DoNotOptimize(document.isObject());
  }
  state.SetBytesProcessed(state.iterations() * TransientBytes().size());
}

void ReadTransientThermal(benchmark::State& state) {
  // Parsed once outside the loop, so the timing holds the record's reading and not the JSON's.
  const QJsonObject object = QJsonDocument::fromJson(TransientBytes()).object();
  for (auto _ : state) {
    ThermalRecord record;
    QString why;
    // The 10000 must match the count TransientBytes writes. A read that succeeds but drops points
    // would time less work, and it leaves no reason, hence the message given here.
    if (!ReadCadThermalRecord(object, record, why) || record.transientPoints.size() != 10000) {
      state.SkipWithError(qPrintable(why.isEmpty() ? QStringLiteral("saved times lost") : why));
      break;
    }
    benchmark::DoNotOptimize(record.transientPoints.size());
  }
  state.SetBytesProcessed(state.iterations() * TransientBytes().size());
}

}  // namespace

BENCHMARK(OnePassOverFaces)->Unit(benchmark::kMillisecond);
BENCHMARK(InsidePointsOfAFacetedBody)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseTransientThermal)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadTransientThermal)->Unit(benchmark::kMillisecond);
