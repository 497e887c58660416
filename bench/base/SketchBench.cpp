// The sketch's hot paths: the snap that runs on every pointer move, the chain the
// part commands sum a sketch up with, and the sketch file read and written whole.
#include "projectfiles/Sketch.h"
#include "projectfiles/SketchFile.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

namespace {

SketchDoc RandomLines(int count) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> place(0, 1000);
  SketchDoc doc;
  for (int i = 0; i < count; ++i) {
    const SketchPointMm a{place(random), place(random)};
    const SketchPointMm b{a.u + place(random) / 20 - 25, a.v + place(random) / 20 - 25};
    doc.AddLine(a, b);
  }
  return doc;
}

// One pointer move over the whole sketch (a frame is 16.7 ms): every step passes over the entities, and
// the crossing step over every pair of lines, so a pointer where nothing lies near
// costs the most.
void BM_SketchSnapAt(benchmark::State& state) {
  const SketchDoc doc = RandomLines(int(state.range(0)));
  SketchSnapWants wants;
  wants.endpoints = wants.midpoints = wants.centres = wants.perpendicular = wants.intersections = wants.tangent =
      wants.onEdge = wants.alignment = true;
  const SketchPointMm previous{-500, -500};
  for (auto _ : state) {
    const SketchSnapHit hit = SketchSnapAt(doc, {-200, -300}, 1, wants, &previous);
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_SketchSnapAt)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The pointer among the lines with a wide reach, where several pass near it and
// their pairs are solved.
void BM_SketchSnapAtCrowded(benchmark::State& state) {
  const SketchDoc doc = RandomLines(int(state.range(0)));
  SketchSnapWants wants;
  wants.intersections = wants.onEdge = true;
  for (auto _ : state) {
    const SketchSnapHit hit = SketchSnapAt(doc, {500, 500}, 20, wants, nullptr);
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_SketchSnapAtCrowded)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The floor for the crossing step: the same pairs in flat arrays, no allocation.
void BM_PairLoopReference(benchmark::State& state) {
  const SketchDoc doc = RandomLines(int(state.range(0)));
  std::vector<double> a;
  for (const SketchEntity& e : doc.entities) a.insert(a.end(), {e.from.u, e.from.v, e.to.u - e.from.u, e.to.v - e.from.v});
  const size_t n = doc.entities.size();
  for (auto _ : state) {
    double best = 1;
    for (size_t i = 0; i < n; ++i) {
      const double* p = &a[4 * i];
      for (size_t j = i + 1; j < n; ++j) {
        const double* q = &a[4 * j];
        const double k = q[3] * p[2] - q[2] * p[3];
        if (std::fabs(k) < 1e-12) continue;
        const double s = (q[3] * (q[0] - p[0]) - q[2] * (q[1] - p[1])) / k;
        const double t = (p[3] * (q[0] - p[0]) - p[2] * (q[1] - p[1])) / k;
        if (s < 0 || s > 1 || t < 0 || t > 1) continue;
        const double d = std::hypot(p[0] + s * p[2] + 200, p[1] + s * p[3] + 300);
        if (d <= best) best = d;
      }
    }
    benchmark::DoNotOptimize(best);
  }
}
BENCHMARK(BM_PairLoopReference)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

// A grid of closed squares, their lines in a scrambled order.
SketchDoc Squares(int lines) {
  SketchDoc doc;
  const int squares = lines / 4;
  const int side = int(std::ceil(std::sqrt(double(squares))));
  std::vector<std::pair<SketchPointMm, SketchPointMm>> all;
  for (int s = 0; s < squares; ++s) {
    const double u = (s % side) * 20.0;
    const double v = (s / side) * 20.0;
    const SketchPointMm c[4] = {{u, v}, {u + 10, v}, {u + 10, v + 10}, {u, v + 10}};
    for (int k = 0; k < 4; ++k) all.push_back({c[k], c[(k + 1) % 4]});
  }
  std::mt19937 random(11);
  std::shuffle(all.begin(), all.end(), random);
  for (const auto& [a, b] : all) doc.AddLine(a, b);
  return doc;
}

void BM_SketchChainOf(benchmark::State& state) {
  const SketchDoc doc = Squares(int(state.range(0)));
  for (auto _ : state) {
    const SketchChain chain = SketchChainOf(doc);
    benchmark::DoNotOptimize(chain);
  }
}
BENCHMARK(BM_SketchChainOf)->Arg(10000)->Unit(benchmark::kMillisecond);

// The reference: welding the same ends through a plain hashed grid, nothing more.
void BM_HashedGridWeldReference(benchmark::State& state) {
  const SketchDoc doc = Squares(int(state.range(0)));
  for (auto _ : state) {
    std::unordered_map<uint64_t, int> cells;
    std::vector<SketchPointMm> corners;
    for (const SketchEntity& e : doc.entities) {
      for (const SketchPointMm& p : {e.from, e.to}) {
        const uint64_t key = uint64_t(int64_t(std::floor(p.u / 0.02))) * 1000003u ^ uint64_t(int64_t(std::floor(p.v / 0.02)));
        const auto [it, added] = cells.try_emplace(key, int(corners.size()));
        if (added) corners.push_back(p);
        benchmark::DoNotOptimize(it);
      }
    }
    benchmark::DoNotOptimize(corners);
  }
}
BENCHMARK(BM_HashedGridWeldReference)->Arg(10000)->Unit(benchmark::kMillisecond);

// A sketch file of about 10 MB as the window writes it.
struct BigFile {
  SketchDoc doc;
  QByteArray text;
  QJsonObject object;
  QJsonObject parsed;  // the same object as the parser gives it
  BigFile() {
    std::mt19937 random(3);
    std::uniform_real_distribution<double> place(-1000, 1000);
    for (int i = 0; i < 12000; ++i) {
      const int line = doc.AddLine({place(random), place(random)}, {place(random), place(random)});
      if (i % 4 == 0) doc.AddArc({place(random), place(random)}, 5, place(random), place(random));
      doc.AddConstraint(SketchConstraint{"Constraint" + std::to_string(2 * i + 1), "Coincident",
                                         {{line, SketchAt::End}, {-1, SketchAt::Whole}}, false, 0, false});
      doc.AddConstraint(SketchConstraint{"Constraint" + std::to_string(2 * i + 2), "Distance",
                                         {{line, SketchAt::Whole}}, true, place(random), false});
    }
    object = SketchToJson(doc, "big", {true, 10});
    text = QJsonDocument(object).toJson(QJsonDocument::Indented);
    parsed = QJsonDocument::fromJson(text).object();
  }
};

const BigFile& Big() {
  static const BigFile big;
  return big;
}

void BM_SketchFromJson(benchmark::State& state) {
  const BigFile& big = Big();
  for (auto _ : state) {
    SketchDoc doc;
    QString name;
    SketchSolid solid;
    QString why;
    const bool read = SketchFromJson(QJsonDocument::fromJson(big.text).object(), doc, name, solid, why);
    benchmark::DoNotOptimize(read);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * big.text.size());
}
BENCHMARK(BM_SketchFromJson)->Unit(benchmark::kMillisecond);

// The reading alone, from an object the parser gave.
void BM_SketchFromJsonObject(benchmark::State& state) {
  const BigFile& big = Big();
  for (auto _ : state) {
    SketchDoc doc;
    QString name;
    SketchSolid solid;
    QString why;
    const bool read = SketchFromJson(big.parsed, doc, name, solid, why);
    benchmark::DoNotOptimize(read);
  }
}
BENCHMARK(BM_SketchFromJsonObject)->Unit(benchmark::kMillisecond);

void BM_QJsonParseReference(benchmark::State& state) {
  const BigFile& big = Big();
  for (auto _ : state) {
    const QJsonObject object = QJsonDocument::fromJson(big.text).object();
    benchmark::DoNotOptimize(object);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * big.text.size());
}
BENCHMARK(BM_QJsonParseReference)->Unit(benchmark::kMillisecond);

void BM_SketchToJson(benchmark::State& state) {
  const BigFile& big = Big();
  for (auto _ : state) {
    const QByteArray text = QJsonDocument(SketchToJson(big.doc, "big", {true, 10})).toJson(QJsonDocument::Indented);
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * big.text.size());
}
BENCHMARK(BM_SketchToJson)->Unit(benchmark::kMillisecond);

// The building of the object alone.
void BM_SketchToJsonObject(benchmark::State& state) {
  const BigFile& big = Big();
  for (auto _ : state) {
    const QJsonObject object = SketchToJson(big.doc, "big", {true, 10});
    benchmark::DoNotOptimize(object);
  }
}
BENCHMARK(BM_SketchToJsonObject)->Unit(benchmark::kMillisecond);

void BM_QJsonWriteReference(benchmark::State& state) {
  const BigFile& big = Big();
  for (auto _ : state) {
    const QByteArray text = QJsonDocument(big.object).toJson(QJsonDocument::Indented);
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * big.text.size());
}
BENCHMARK(BM_QJsonWriteReference)->Unit(benchmark::kMillisecond);

}  // namespace
