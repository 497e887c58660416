// The CAM workspace's Program page on a long program: showing a posted program of
// 500,000 moves (a fifth of them arcs) with its toolpath handed to the viewport, against
// loading the same record and program alone; and one step of the scrubber on it, which
// a drag repeats at every pointer move.

#include "cam/CamWorkspace.h"
#include "project/SpecText.h"
#include "viewport/ViewportWidget.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include "BenchApp.h"

namespace {

constexpr int kCamBenchMoves = 500'000;

QByteArray CamBenchProgram() {
  QByteArray text = "%\n(bench pocket)\nG21 G90 G17\nM6 T1\nS12000 M3\nG0 X0 Y0 Z5\nG1 Z-1 F200\n";
  text.reserve(kCamBenchMoves * 28);
  char line[96];
  double x = 0;
  double y = 0;
  // Four cuts along and a half circle up into the next row, over and over; the G0
  // and the plunge above make the two moves that round the count.
  for (int i = 0; i + 2 < kCamBenchMoves; ++i) {
    int n = 0;
    if (i % 5 < 4) {
      x += (i / 5) % 2 == 0 ? 2.5 : -2.5;
      n = std::snprintf(line, sizeof line, "G1 X%.4f Y%.4f F600\n", x, y);
    } else {
      const bool right = (i / 5) % 2 == 0;
      n = std::snprintf(line, sizeof line, "%s X%.4f Y%.4f I0 J1.5 F600\n", right ? "G3" : "G2", x, y + 3);
      y += 3;
    }
    text.append(line, n);
  }
  text += "M5\nM30\n%\n";
  return text;
}

// The record and program written once into a folder of the benchmark's own, the record
// agreeing with the program.
struct CamBenchPair {
  QTemporaryDir dir;
  QString record;
  CamBenchPair() {
    const QByteArray text = CamBenchProgram();
    Gcode::Scan scan;
    if (!Gcode::Read(std::string(text.constData(), size_t(text.size())), scan))
      std::fprintf(stderr, "bench program refused: %s\n", scan.reason.c_str());
    const QJsonObject record{
        {"name", "bench-pocket"},
        {"engine", "bench"},
        {"operation", "pocket"},
        {"of", QJsonObject{{"path", "bench.step"}}},
        {"gcode", QJsonObject{{"path", "bench.nc"},
                              {"sha256", QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex())},
                              {"lines", qint64(text.count('\n'))},
                              {"post", "linuxcnc"}}},
        {"tool", QJsonObject{{"diameterMm", 6}, {"radiusMm", 3}}},
        {"stockMm", QJsonArray{-1, -1, -2, 400, 400, 10}},
        {"partMm", QJsonArray{0, 0, -2, 399, 399, 10}},
        {"depths", QJsonObject{{"startMm", 0}, {"deepestCutMm", -1}, {"passes", 1}, {"levelsMm", QJsonArray{-1}}}},
        {"lengths", QJsonObject{{"cutMm", scan.cutMm}, {"rapidMm", scan.rapidMm}, {"arcMm", scan.arcMm}}},
        {"time", QJsonObject{{"rapidMmPerMin", 3000}, {"cutSeconds", scan.cutSeconds}, {"totalSeconds", scan.cutSeconds},
                             {"toolChanges", scan.toolChanges}}},
        {"spindle", QJsonObject{{"rpm", 12000}}},
        {"clearance", QJsonObject{{"wantedMm", 0}, {"minMm", 0}, {"maxMm", 0}}},
        {"moves", QJsonObject{{"total", qint64(scan.moves.size())},
                              {"rapid", scan.rapidMoves},
                              {"cut", scan.cutMoves},
                              {"arc", scan.arcMoves},
                              {"cycles", scan.cycles}}},
        {"relations", QJsonArray()},
        {"askedFor", QJsonArray()},
        {"mismatches", QJsonArray()}};
    QFile nc(QDir(dir.path()).filePath("bench.nc"));
    if (nc.open(QIODevice::WriteOnly)) nc.write(text);
    this->record = QDir(dir.path()).filePath("bench.cadcam.json");
    QFile json(this->record);
    if (json.open(QIODevice::WriteOnly)) json.write(QJsonDocument(record).toJson());
  }
};

const CamBenchPair& CamBenchFiles() {
  static const CamBenchPair pair;
  return pair;
}

void BM_CamLoadProgram(benchmark::State& state) {
  BenchApp();
  const QString record = CamBenchFiles().record;
  for (auto _ : state) {
    Cam::Program program;
    if (!Cam::LoadProgram(record, program)) state.SkipWithError(qPrintable(program.reason));
    benchmark::DoNotOptimize(program.scan.moves.data());
    state.counters["moves"] = double(program.scan.moves.size());
    state.counters["arcs"] = program.scan.arcMoves;
  }
}
BENCHMARK(BM_CamLoadProgram)->Unit(benchmark::kMillisecond);

void BM_CamShowProgram(benchmark::State& state) {
  BenchApp();
  const QString record = CamBenchFiles().record;
  ViewportWidget view;
  CamWorkspace w;
  w.viewport = &view;
  w.resize(480, 900);
  w.show();
  for (auto _ : state) {
    if (!w.ShowProgram(record)) state.SkipWithError(qPrintable(w.StatusSaid()));
  }
  state.counters["pieces"] = double(view.ToolpathVertices().size() / 2);
  state.counters["lines"] = double(w.gcodeView->blockCount());
}
BENCHMARK(BM_CamShowProgram)->Unit(benchmark::kMillisecond);

void BM_CamScrubStep(benchmark::State& state) {
  BenchApp();
  const QString record = CamBenchFiles().record;
  ViewportWidget view;
  CamWorkspace w;
  w.viewport = &view;
  w.resize(480, 900);
  w.show();
  if (!w.ShowProgram(record)) {
    state.SkipWithError(qPrintable(w.StatusSaid()));
    return;
  }
  int move = kCamBenchMoves / 2;
  for (auto _ : state) {
    // A drag over the middle of the program, one move a step.
    if (++move > kCamBenchMoves / 2 + 1000) move = kCamBenchMoves / 2;
    w.ScrubTo(move);
  }
}
BENCHMARK(BM_CamScrubStep)->Unit(benchmark::kMillisecond);

}  // namespace
