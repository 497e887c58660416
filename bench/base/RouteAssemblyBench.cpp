// Reading an assembly record of 10,000 parts and 10,000 joints and a route record of
// 1,000 paths, against parsing the same bytes: the strict read should cost less than
// twice the parse it stands on. Every item carries one member no row draws.
#include "records/AssemblyRecord.h"
#include "records/RouteRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

// Takes doubles, so that whole loop counters and fractions such as 0.5 go through the same call.
QJsonArray BenchTriple(double x, double y, double z) {
  return QJsonArray{x, y, z};
}

// Both counts are free, so the size of the record can change without touching its shape; the names
// and ids are numbered from 0 and so stay distinct within each list.
QByteArray AssemblyBenchRecord(int parts, int joints) {
  QJsonArray partItems;
  // Part 0 alone is grounded and not connected, and the even parts are marked as moved by the
  // solver, so both values of these flags occur. Part 3 was asked for at [3, 0, 0] and stands at
  // [3, 0.5, 0].
  for (int i = 0; i < parts; ++i)
    partItems.append(
        QJsonObject{{"name", QStringLiteral("part%1").arg(i)},
                    {"kind", "part"},
                    {"path", QStringLiteral("parts/part%1.step").arg(i)},
                    {"sha256", "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"},
                    {"builtHere", true},
                    {"askedAtMm", BenchTriple(i, 0, 0)},
                    {"askedRotateDeg", BenchTriple(0, 0, 90)},
                    {"atMm", BenchTriple(i, 0.5, 0)},
                    {"turnedDeg", 90},
                    {"movedBySolver", i % 2 == 0},
                    {"grounded", i == 0},
                    {"connected", i > 0},
                    {"solids", 1},
                    {"volumeMm3", 1000.5},
                    {"colour", "grey"}});
  QJsonArray jointItems;
  // Every fifth joint from 0 on is of kind "gears", the others "revolute": of 10,000 joints, 2,000
  // and 8,000. Joint 3 has the id "j3" and names part3 and part4 as its two sides.
  for (int i = 0; i < joints; ++i)
    jointItems.append(
        QJsonObject{{"id", QStringLiteral("j%1").arg(i)},
                    {"name", QStringLiteral("joint %1").arg(i)},
                    {"kind", i % 5 == 0 ? "gears" : "revolute"},
                    {"a", QStringLiteral("part%1").arg(i)},
                    {"b", QStringLiteral("part%1").arg(i + 1)},
                    {"satisfied", true},
                    {"leftFree", "rotation about Z"},
                    {"residual", "0.0001 mm"},
                    {"faces", QJsonObject{{"a", QJsonObject{{"asked", "top"}, {"face", "Face2"}}},
                                          {"b", QJsonObject{{"asked", "face:f1"}, {"face", "Face1"}}}}},
                    {"normalsDeg", 180},
                    {"gapMm", 0.001},
                    {"solverNote", "kept"}});
  // The measured solids follow the number of parts, since each part states one solid; the volume
  // stays at 1e7 whatever the count.
  const QJsonObject record{{"name", "plant"},
                           {"engine", "kesk cad"},
                           {"step", QJsonObject{{"path", "plant.step"}, {"sha256", "aa"}}},
                           {"document", QJsonObject{{"path", "plant.FCStd"}, {"sha256", "bb"}}},
                           {"parts", partItems},
                           {"joints", jointItems},
                           {"measured", QJsonObject{{"solids", parts}, {"volumeMm3", 1e7}}},
                           {"askedFor", QJsonArray{"a plant"}},
                           {"mismatches", QJsonArray()}};
  return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

// Each path adds one item to "paths" and one to "pairs", so 1,000 paths give 1,000 of each and
// 4,000 turns.
QByteArray RouteBenchRecord(int paths) {
  QJsonArray pathItems;
  QJsonArray pairItems;
  for (int i = 0; i < paths; ++i) {
    QJsonArray turns;
    // Turns are numbered from 1 and stand 10 mm apart at 0, 10, 20 and 30, with the path's number
    // as the second coordinate. The lengths fit a 90 degree bend of radius 6: the arc is 6 x pi /
    // 2 = 9.42 and the tangent 6 x tan 45 = 6.
    for (int t = 0; t < 4; ++t)
      turns.append(QJsonObject{{"index", t + 1},
                               {"atMm", BenchTriple(t * 10, i, 0)},
                               {"turnDeg", 90},
                               {"radiusMm", 6},
                               {"arcLengthMm", 9.42},
                               {"tangentMm", 6}});
    // The figures agree with each other, and should be changed together: 100 - 98.5 = 1.5 saved at
    // the corners, 98.5 - 98.49 = 0.01 between the two lengths, and a bend ratio of 6 / 2 = 3.
    pathItems.append(QJsonObject{{"name", QStringLiteral("w%1").arg(i)},
                                 {"kind", "wire"},
                                 {"diameterMm", 2},
                                 {"minBendRadiusMm", 6},
                                 {"minBendRatio", 3},
                                 {"polylineLengthMm", 100},
                                 {"routedLengthMm", 98.5},
                                 {"cornerSavingMm", 1.5},
                                 {"turns", turns},
                                 {"arcOffPolylineMm", 0.4},
                                 {"kernelLengthMm", 98.49},
                                 {"lengthAgreementMm", 0.01},
                                 {"solids", 1},
                                 {"closed", true},
                                 {"volumeMm3", 309},
                                 {"areaMm2", 620}});
    // The two points lie 7 - 2 = 5 mm apart, which is the distance given; less the radii, 1 + 1 =
    // 2, that leaves the gap of 3 and no overlap.
    pairItems.append(QJsonObject{{"a", QStringLiteral("w%1").arg(i)},
                                 {"b", QStringLiteral("w%1").arg(i + 1)},
                                 {"kernelDistanceMm", 5},
                                 {"atAMm", BenchTriple(1, 2, 3)},
                                 {"atBMm", BenchTriple(1, 7, 3)},
                                 {"sumOfRadiiMm", 2},
                                 {"gapMm", 3},
                                 {"overlapMm", 0},
                                 {"withinBounds", true}});
  }
  // The total is the routed length of one path times their number, 98,500 mm for 1,000 paths, so
  // it must follow a change to the 98.5 above.
  const QJsonObject record{
      {"name", "loom"},           {"engine", "kesk cad"},      {"step", QJsonObject{{"path", "loom.step"}}},
      {"paths", pathItems},       {"pairs", pairItems},        {"totalLengthMm", paths * 98.5},
      {"askedFor", QJsonArray()}, {"mismatches", QJsonArray()}};
  return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

// The static is built on the first call and kept until the program ends, so the parse and the read
// work on the very same bytes, and the reference stays valid between calls.
const QByteArray& AssemblyBenchBytes() {
  static const QByteArray bytes = AssemblyBenchRecord(10000, 10000);
  return bytes;
}

// Kept in the same way as the assembly's bytes, and built only once a route benchmark asks for
// them.
const QByteArray& RouteBenchBytes() {
  static const QByteArray bytes = RouteBenchRecord(1000);
  return bytes;
}

void ParseAssemblyRecord(benchmark::State& state) {
  // Called for its effect alone: it builds the bytes before the clock starts. Without it the first
  // pass to need them would also pay for making 20,000 items and writing them out.
  AssemblyBenchBytes();
  for (auto _ : state) benchmark::DoNotOptimize(QJsonDocument::fromJson(AssemblyBenchBytes()).isObject());
}

void ReadAssemblyRecordWhole(benchmark::State& state) {
  AssemblyBenchBytes();
  for (auto _ : state) {
    // Parsed anew in each pass, so the time holds one parse and one read and can be set directly
    // against ParseAssemblyRecord.
    const QJsonDocument document = QJsonDocument::fromJson(AssemblyBenchBytes());
    AssemblyRecord record;
    QString reason;
    if (!ReadAssemblyRecord(document.object(), record, reason)) state.SkipWithError(qPrintable(reason));
    // Using the count of parts read keeps the compiler from treating the record as unused.
    benchmark::DoNotOptimize(record.parts.size());
  }
}

void ParseRouteRecord(benchmark::State& state) {
  // Builds the route's bytes ahead of the timed loop.
  RouteBenchBytes();
  for (auto _ : state) benchmark::DoNotOptimize(QJsonDocument::fromJson(RouteBenchBytes()).isObject());
}

void ReadRouteRecordWhole(benchmark::State& state) {
  RouteBenchBytes();
  for (auto _ : state) {
    const QJsonDocument document = QJsonDocument::fromJson(RouteBenchBytes());
    // Declared inside the loop, so each read fills an empty record rather than one left by the
    // pass before.
    CadRouteRecord record;
    QString reason;
    if (!ReadCadRouteRecord(document.object(), record, reason)) state.SkipWithError(qPrintable(reason));
    benchmark::DoNotOptimize(record.paths.size());
  }
}

}  // namespace

// Registered with each parse just ahead of the read it is the yardstick for, so the pairs stand
// together in the results, in the same unit.
BENCHMARK(ParseAssemblyRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadAssemblyRecordWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseRouteRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadRouteRecordWhole)->Unit(benchmark::kMillisecond);
