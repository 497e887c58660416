// Reading a render record of 10,000 parts from its bytes, against the yardstick of
// parsing the same bytes alone: the reader should cost less than the parse again.

#include "records/RenderRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

// Sizes "parts" and, multiplied by 1200, the record's own "triangles": 1200 x 10,000 = 12,000,000.
// That product is worked out in int, so a count above 1,789,569 would overflow it.
constexpr int kRenderBenchParts = 10000;

// Builds the record through Qt's JSON types, so the bytes are well formed. Each benchmark calls it
// once before its loop, which keeps the building out of the measured time.
QByteArray RenderBenchRecordBytes() {
  QJsonArray parts;
  for (int i = 0; i < kRenderBenchParts; ++i) {
    const QString name = QStringLiteral("part-%1").arg(i);
    // Only the name, the two paths and the first coordinate change with i: part 7 is "part-7" with
    // "part-7.step", "part-7.stl" and a place of [7, 2, 3].
    parts.append(QJsonObject{{"name", name},
                             {"path", name + ".step"},
                             {"sha256", "cc33"},
                             {"mesh", name + ".stl"},
                             {"triangles", 1200},
                             {"atMm", QJsonArray{i, 2, 3}},
                             {"rotate", QJsonObject{{"axis", QJsonArray{0, 0, 1}}, {"angleDeg", 90}}},
                             {"material", QJsonObject{{"kind", "metal"}, {"colour", "#aabbcc"}, {"roughness", 0.3}}}});
  }
  const QJsonObject record{
      {"name", "bracket"},
      {"specSha256", "aa11"},
      {"engine", "Blender 4.2.1"},
      {"recordedAt", "2026-12-18T09:00:00Z"},
      {"tessellatedWith", "FreeCAD 1.0"},
      {"of", QJsonObject{{"path", "rig.cadasm.json"}, {"sha256", "bb22"}}},
      {"parts", parts},
      {"image", QJsonObject{{"path", "rig.render.png"}, {"sha256", "dd44"}, {"width", 64}, {"height", 32},
                            {"bytes", 2048}}},
      {"camera", QJsonObject{{"atMm", QJsonArray{100, -100, 80}}, {"lookAtMm", QJsonArray{0, 0, 0}}, {"lensMm", 35}}},
      {"lighting", "studio"},
      {"background", "#ffffff"},
      {"samples", 64},
      {"seed", 0},
      {"denoise", false},
      {"viewTransform", "Standard"},
      {"device", QJsonObject{{"asked", "cpu"}, {"cycles", "CPU"}, {"used", QJsonArray{"AMD Ryzen"}}, {"threads", 8}}},
      {"triangles", 1200 * kRenderBenchParts},
      {"ranOn", QJsonObject{{"where", "local"}, {"said", "this machine"}, {"host", "h"}, {"blender", "b"}}},
      {"renderSeconds", 1.25},
      {"wallSeconds", 3.5},
      {"sameImageWhen", "same spec, Blender and CPU"},
      {"askedFor", QJsonArray{"64 samples"}},
      {"mismatches", QJsonArray{}},
      {"adaptiveSampling", false},
      {"onlineAccess", false}};
  return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

// Times the parse and the read together, so the reader's own cost is this figure less that of
// RenderRecordParseOnly.
void RenderRecordRead(benchmark::State& state) {
  const QByteArray bytes = RenderBenchRecordBytes();
  for (auto _ : state) {
    // Fresh in each pass, so no read starts from facts an earlier pass filled; making and
    // destroying them counts in the time.
    RenderFacts facts;
    QString why;
    // A refused record ends the benchmark with the reader's reason, so a quick refusal is not
    // reported as a quick read.
    if (!ReadRenderRecord(QJsonDocument::fromJson(bytes).object(), facts, why)) {
      state.SkipWithError(why.toStdString().c_str());
      return;
    }
    benchmark::DoNotOptimize(facts.parts.size());
  }
}
BENCHMARK(RenderRecordRead)->Unit(benchmark::kMillisecond);

// Parses bytes built by the same function, and takes the top object out as RenderRecordRead does,
// so the two differ by the reader's work.
void RenderRecordParseOnly(benchmark::State& state) {
  const QByteArray bytes = RenderBenchRecordBytes();
  for (auto _ : state) {
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    benchmark::DoNotOptimize(document.object().size());
  }
}
BENCHMARK(RenderRecordParseOnly)->Unit(benchmark::kMillisecond);

}  // namespace
