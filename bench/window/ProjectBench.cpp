// The project file's costs on the GUI thread: a witness of the largest file that is
// still hashed (64 MiB), against sha256sum of the same file, and a write of a working
// set of twenty items, each with its main file and two used files.
#include "projectfiles/Project.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QString BigFile(QTemporaryDir& dir) {
  const QString path = dir.filePath("big.bin");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return QString();
  QByteArray piece(1 << 20, Qt::Uninitialized);
  QRandomGenerator random(7);
  for (qint64 i = 0; i < Witness::kHashLimit / piece.size(); ++i) {
    random.fillRange(reinterpret_cast<quint32*>(piece.data()), piece.size() / 4);
    file.write(piece);
  }
  return path;
}

void WitnessOf64MiB(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = BigFile(dir);
  for (auto _ : state) {
    const Witness w = Witness::Of(path);
    benchmark::DoNotOptimize(w.sha256);
  }
  state.SetBytesProcessed(state.iterations() * Witness::kHashLimit);
}
BENCHMARK(WitnessOf64MiB)->Unit(benchmark::kMillisecond);

// The same file through the system's own tool, as the yardstick.
void Sha256sumOf64MiB(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = BigFile(dir);
  for (auto _ : state) {
    QProcess sum;
    sum.start(QStringLiteral("sha256sum"), {path});
    sum.waitForFinished(-1);
    benchmark::DoNotOptimize(sum.readAllStandardOutput());
  }
  state.SetBytesProcessed(state.iterations() * Witness::kHashLimit);
}
BENCHMARK(Sha256sumOf64MiB)->Unit(benchmark::kMillisecond);

void WriteTwentyItems(benchmark::State& state) {
  QTemporaryDir dir;
  Project project;
  for (int i = 0; i < 20; ++i) {
    ProjectItem item;
    item.name = QStringLiteral("part%1").arg(i);
    item.kind = QStringLiteral("part");
    item.path = dir.filePath(item.name + ".stl");
    item.spec = item.name + ".cadspec.json";
    item.record = item.name + ".cadbuild.json";
    item.producedBy = QStringLiteral("cad build");
    QFile mesh(item.path);
    if (mesh.open(QIODevice::WriteOnly)) mesh.write(QByteArray(200 * 1024, 'm'));
    for (int u = 0; u < 2; ++u) {
      const QString used = dir.filePath(QStringLiteral("%1-use%2.step").arg(item.name).arg(u));
      QFile file(used);
      if (file.open(QIODevice::WriteOnly)) file.write(QByteArray(20 * 1024, 's'));
      item.uses.append({used, {}});
    }
    project.Add(item);
  }
  const QString file = dir.filePath("bench.keskproj.json");
  QString reason;
  for (auto _ : state) {
    if (!project.Write(file, QStringLiteral("bench"), reason)) state.SkipWithError("the write failed");
  }
}
BENCHMARK(WriteTwentyItems)->Unit(benchmark::kMillisecond);

}  // namespace
