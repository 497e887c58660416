// Reading a mesh run's answer and the surface file it names, which a study panel does
// on the GUI thread when the mesh verb answers: a surface of 50,000 vertices and
// 100,000 triangles (about 5 MB of JSON, as the engine writes it), against reading the
// same bytes into memory.
#include "records/MeshAnswer.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

struct MeshAnswerFiles {
  QTemporaryDir dir;
  QString answer;
  QString surface;
  qint64 bytes = 0;

  MeshAnswerFiles() {
    constexpr int kSide = 250;  // 250 x 200 grid points: 50,000 vertices
    constexpr int kRows = 200;
    QJsonArray vertices;
    for (int j = 0; j < kRows; ++j)
      for (int i = 0; i < kSide; ++i) {
        // Coordinates with every digit a double carries, as the engine prints them.
        vertices.append(0.1234567891234 * i + 1.0 / 3.0);
        vertices.append(0.3141592653589 * j + 2.0 / 7.0);
        vertices.append(std::sin(0.01 * i * j) * 12.345678901234);
      }
    QJsonArray triangles;
    for (int j = 0; j + 1 < kRows; ++j)
      for (int i = 0; i + 1 < kSide; ++i) {
        const int a = j * kSide + i;
        for (int corner : {a, a + 1, a + kSide + 1, a, a + kSide + 1, a + kSide}) triangles.append(corner);
      }
    // Topped up to 100,000 triangles with the first ones again.
    for (int k = 0; triangles.size() < 300000; ++k) triangles.append(triangles.at(k));
    surface = dir.filePath(QStringLiteral("bracket.mesh-surface.json"));
    QFile file(surface);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(surface));
    file.write(QJsonDocument(QJsonObject{{"vertices", vertices}, {"triangles", triangles}}).toJson(QJsonDocument::Compact));
    file.close();
    bytes = QFileInfo(surface).size();
    answer = QString::fromUtf8(
        QJsonDocument(QJsonObject{{"kind", "devarev"},
                                  {"name", "bracket"},
                                  {"field", "bracket.mesh-surface.json"},
                                  {"mesh", QJsonObject{{"nodes", 94012}, {"elements", 61230}, {"elementType", "C3D10"}}},
                                  {"edgeMm", QJsonObject{{"min", 0.41}, {"max", 2.2}}},
                                  {"quality", QJsonObject{{"worst", 0.28}}}})
            .toJson(QJsonDocument::Compact));
  }
};

MeshAnswerFiles& MeshAnswerMade() {
  static MeshAnswerFiles files;
  return files;
}

void BM_ReadMeshAnswer(benchmark::State& state) {
  MeshAnswerFiles& files = MeshAnswerMade();
  for (auto _ : state) {
    MeshAnswer answer;
    QString why;
    if (!ReadMeshAnswer(files.answer, files.dir.path(), 2, answer, why)) state.SkipWithError(qPrintable(why));
    if (answer.field.triangles.size() != 300000 || answer.field.vertices.size() != 150000)
      state.SkipWithError("wrong counts");
    benchmark::DoNotOptimize(answer);
  }
  state.SetBytesProcessed(state.iterations() * files.bytes);
  state.counters["MB"] = double(files.bytes) / 1e6;
}

void BM_ReadMeshSurfaceBytes(benchmark::State& state) {
  MeshAnswerFiles& files = MeshAnswerMade();
  for (auto _ : state) {
    QFile file(files.surface);
    if (!file.open(QIODevice::ReadOnly)) state.SkipWithError("cannot open");
    const QByteArray bytes = file.readAll();
    benchmark::DoNotOptimize(bytes.constData());
  }
  state.SetBytesProcessed(state.iterations() * files.bytes);
}

}  // namespace

BENCHMARK(BM_ReadMeshAnswer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMeshSurfaceBytes)->Unit(benchmark::kMillisecond);
