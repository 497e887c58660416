// Opening a part whose last build still sits beside its spec: the STEP is hashed to see
// whether it is still that build's. A 200 MB STEP, hashed as the window does it (read
// in pieces) against the same file read whole and hashed once, in the same run; the
// peak memory each adds is counted as "peak MB".

#include "window/MainWindow.h"
#include "window/documents/ExportFamily.h"
#include "window/documents/RevisionsFamily.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include "BenchApp.h"

namespace {

constexpr qint64 kRevisionsStepBytes = 200ll * 1024 * 1024;

// One line of /proc/self/status in kB ("VmHWM", "VmRSS"); 0 when it cannot be read.
double RevisionsStatusKb(const char* key) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(key)) return line.mid(qsizetype(qstrlen(key)) + 1).trimmed().split(' ').value(0).toDouble();
  return 0;
}

// Sets the peak resident size back to the resident size now.
void RevisionsResetPeak() {
  QFile refs(QStringLiteral("/proc/self/clear_refs"));
  if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}

// A folder with bracket.cadspec.json, then a 200 MB bracket.step and the build record
// that gives its digest.
struct RevisionsBuilt {
  QTemporaryDir folder;
  QString spec = folder.filePath(QStringLiteral("bracket.cadspec.json"));
  QString step = folder.filePath(QStringLiteral("bracket.step"));
  QJsonObject specObject{{QStringLiteral("name"), QStringLiteral("bracket")},
                         {QStringLiteral("solid"), QJsonObject{{QStringLiteral("kind"), QStringLiteral("box")}}}};

  RevisionsBuilt() {
    QFile specFile(spec);
    if (!specFile.open(QIODevice::WriteOnly)) return;
    specFile.write(QJsonDocument(specObject).toJson());
    specFile.close();
    QFile stepFile(step);
    if (!stepFile.open(QIODevice::WriteOnly)) return;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray piece(1 << 20, '\0');
    for (qint64 written = 0; written < kRevisionsStepBytes; written += piece.size()) {
      for (qsizetype i = 0; i < piece.size(); ++i) piece[i] = char((written / piece.size() + i * 7) & 0x7f);
      stepFile.write(piece);
      hash.addData(piece);
    }
    stepFile.close();
    const QJsonObject record{
        {QStringLiteral("name"), QStringLiteral("bracket")},
        {QStringLiteral("step"), QJsonObject{{QStringLiteral("path"), QStringLiteral("bracket.step")},
                                             {QStringLiteral("sha256"), QString::fromLatin1(hash.result().toHex())}}}};
    QFile recordFile(folder.filePath(QStringLiteral("bracket.cadbuild.json")));
    if (recordFile.open(QIODevice::WriteOnly)) recordFile.write(QJsonDocument(record).toJson());
  }
};

RevisionsBuilt& RevisionsFixture() {
  static RevisionsBuilt built;
  return built;
}

void AdoptBuiltStepOf200MbStep(benchmark::State& state) {
  BenchApp();
  RevisionsBuilt& built = RevisionsFixture();
  MainWindow window;
  window.partInHand.specFile = built.spec;
  window.partInHand.spec = built.specObject;
  double peakMb = 0;
  for (auto _ : state) {
    window.exporter().exportedStep.clear();
    RevisionsResetPeak();
    const double before = RevisionsStatusKb("VmRSS:");
    window.revisions().AdoptBuiltStep();
    peakMb = std::max(peakMb, (RevisionsStatusKb("VmHWM:") - before) / 1024);
    if (window.exporter().exportedStep != built.step) state.SkipWithError("the STEP was not adopted");
  }
  state.counters["peak MB"] = peakMb;
  state.SetBytesProcessed(state.iterations() * kRevisionsStepBytes);
}
BENCHMARK(AdoptBuiltStepOf200MbStep)->Unit(benchmark::kMillisecond)->Iterations(5);

// The reference: the same file read whole, then hashed.
void HashOf200MbStepReadWhole(benchmark::State& state) {
  RevisionsBuilt& built = RevisionsFixture();
  double peakMb = 0;
  for (auto _ : state) {
    RevisionsResetPeak();
    const double before = RevisionsStatusKb("VmRSS:");
    QFile file(built.step);
    if (!file.open(QIODevice::ReadOnly)) state.SkipWithError("the STEP cannot be read");
    const QByteArray whole = file.readAll();
    benchmark::DoNotOptimize(QCryptographicHash::hash(whole, QCryptographicHash::Sha256));
    peakMb = std::max(peakMb, (RevisionsStatusKb("VmHWM:") - before) / 1024);
  }
  state.counters["peak MB"] = peakMb;
  state.SetBytesProcessed(state.iterations() * kRevisionsStepBytes);
}
BENCHMARK(HashOf200MbStepReadWhole)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
