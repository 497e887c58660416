// Reading a large field sidecar: what a study of a fine mesh hands the window when it
// settles, read on the GUI thread.
#include "common/FieldRecord.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>

namespace {

// A grid of side × side vertices with two triangles per cell and three columns.
struct Sidecar {
  // Owns the folder on disk and removes it when destroyed, so the Sidecar must outlive every read
  // of path.
  QTemporaryDir dir;
  QString path;
  qint64 bytes = 0;

  explicit Sidecar(int side) {
    const int count = side * side;
    QJsonArray vertices;
    // Three numbers per vertex in one flat list, row by row. With side 317, vertex 320 is column 3
    // of row 1, at 1.5, 0.5, 1.25.
    for (int i = 0; i < count; ++i) vertices << double(i % side) * 0.5 << double(i / side) * 0.5 << 1.25;
    QJsonArray triangles;
    for (int y = 0; y + 1 < side; ++y)
      for (int x = 0; x + 1 < side; ++x) {
        const int a = y * side + x;
        // Both triangles turn the same way and share the cell's diagonal. For side 317 the first
        // cell gives 0, 1, 317 and 1, 318, 317.
        triangles << a << a + 1 << a + side << a + 1 << a + side + 1 << a + side;
      }
    QJsonArray fields;
    for (const char* name : {"displacementMm", "vonMisesMPa", "factorOfSafety"}) {
      QJsonArray values;
      double lo = 0;
      double hi = 0;
      for (int i = 0; i < count; ++i) {
        // Scatters the values and shifts each column by its name's first letter; the seventh parts
        // make long decimals to parse. The int product fits for sides up to 520.
        const double v = double((i * 7919 + name[0]) % 100003) / 7;
        values << v;
        // The first value seeds both bounds, so the initial zero cannot pass for a minimum.
        lo = i == 0 ? v : std::min(lo, v);
        hi = i == 0 ? v : std::max(hi, v);
      }
      fields << QJsonObject{
          {"name", name}, {"min", lo}, {"max", hi}, {"mean", (lo + hi) / 2}, {"values", values}};
    }
    const QJsonObject object{{"kind", "field"},      {"protocol", 1},          {"unitsMm", true},
                             {"vertices", vertices}, {"triangles", triangles}, {"fields", fields}};
    path = dir.filePath("large.stress.field.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    bytes = file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
  }
};

void ReadLargeFieldSidecar(benchmark::State& state) {
  // The library may call this function several times while settling the iteration count, so each
  // size is built once and kept.
  static std::map<int, std::unique_ptr<Sidecar>> made;
  std::unique_ptr<Sidecar>& sidecar = made[int(state.range(0))];
  if (!sidecar) sidecar = std::make_unique<Sidecar>(int(state.range(0)));
  for (auto _ : state) {
    FieldRecord record;
    QString why;
    if (!ReadFieldRecordFile(sidecar->path, record, why)) {
      state.SkipWithError(qPrintable(why));
      break;
    }
    benchmark::DoNotOptimize(record.columns.size());
  }
  state.SetBytesProcessed(state.iterations() * sidecar->bytes);
  state.counters["vertices"] = double(state.range(0) * state.range(0));
}

// Gives 100,489 vertices and 199,712 triangles.
BENCHMARK(ReadLargeFieldSidecar)->Arg(317)->Unit(benchmark::kMillisecond);

}  // namespace
