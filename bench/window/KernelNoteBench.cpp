// The kernel note and path evidence are made whenever an Engines window opens or a
// message is made shareable: each against the bare QFileInfo probes it stands on (six
// for the note: the pointed kernel and five places; five for the evidence: the folders
// looked at for the source tree), measured in the same run. Aim: under twice the probes.

#include "help/Kernel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include "BenchApp.h"

namespace {

// A program folder four levels below a folder without "packages/cli", so the search
// looks at all five folders, and a kernel pointed at a file that is there.
struct KernelBenchPlace {
  QTemporaryDir dir;
  QString program = dir.filePath(QStringLiteral("a/b/c/d"));
  QString pointed = dir.filePath(QStringLiteral("freecadcmd"));
  KernelBenchPlace() {
    QDir().mkpath(program);
    QFile file(pointed);
    file.open(QIODevice::WriteOnly);
    qputenv("KESK_FREECAD", QFile::encodeName(pointed));
    Kernel::Internal::SetProgramFolder(program);
  }
  ~KernelBenchPlace() {
    qunsetenv("KESK_FREECAD");
    Kernel::Internal::SetProgramFolder(QString());
  }
};

void BM_KernelNow(benchmark::State& state) {
  BenchApp();
  KernelBenchPlace place;
  for (auto _ : state) benchmark::DoNotOptimize(Kernel::Now());
}
BENCHMARK(BM_KernelNow);

void BM_KernelNowBareProbes(benchmark::State& state) {
  BenchApp();
  KernelBenchPlace place;
  QStringList paths{place.pointed};
  paths << Kernel::kKnownPlaces;
  for (auto _ : state) {
    int files = 0;
    for (const QString& path : paths) {
      const QFileInfo info(path);
      files += info.exists() && info.isFile();
    }
    benchmark::DoNotOptimize(files);
  }
}
BENCHMARK(BM_KernelNowBareProbes);

void BM_PathForEvidence(benchmark::State& state) {
  BenchApp();
  KernelBenchPlace place;
  const QString path = QStringLiteral("/srv/parts/bracket.cadpart.json");
  for (auto _ : state) benchmark::DoNotOptimize(PathForEvidence(path));
}
BENCHMARK(BM_PathForEvidence);

void BM_PathForEvidenceBareProbes(benchmark::State& state) {
  BenchApp();
  KernelBenchPlace place;
  for (auto _ : state) {
    QDir at(place.program);
    int found = 0;
    for (int looked = 0; looked < 5; ++looked) {
      found += QFileInfo::exists(at.filePath(QStringLiteral("packages/cli")));
      if (!at.cdUp()) break;
    }
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_PathForEvidenceBareProbes);

}  // namespace
