// window_start_part: the workbench started as a person starts it with a part on its
// command line, a binary STL of a million triangles, from the moment its window is on
// screen to the first frame that draws the part there (start_ms, the median of five
// starts), against reading and welding the same file (its edges found as the view finds
// them) in this process, taking turns with the starts (floor_ms). The window's own start
// runs beside the read, as it does for a person.
//
// Run under an X server: xvfb-run -a -s "-screen 0 1920x1080x24" kesk_bench_window
//   --benchmark_filter=window_start_part

#include "geometry/Mesh.h"
#include "geometry/SmoothAndEdge.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "BenchApp.h"
#include "BenchMeshes.h"

namespace {

// What a start said of the milestone in milliseconds since its start, or -1.
double StartMilestoneMs(const QByteArray& said, const char* milestone) {
  const QRegularExpression line(QStringLiteral("KESK_TIMING %1 (\\d+) ms").arg(QLatin1String(milestone)));
  const QRegularExpressionMatch match = line.match(QString::fromUtf8(said));
  return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

void WindowStartPart(benchmark::State& state) {
  BenchApp();
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("sheet.stl"));
  const int n = int(state.range(0));
  if (!BenchWriteSheetStl(path, n,
                          [](float x, float y) { return 10 * std::sin(x / 17) * std::cos(y / 23); })) {
    state.SkipWithError("the part could not be written");
    return;
  }
  const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/dazovived");
  for (auto _ : state) {
    std::vector<double> starts, floors;
    for (int round = 0; round < 5; ++round) {
      floors.push_back(BenchReadAndWeldMs(path));
      const QString home = folder.filePath(QStringLiteral("home%1").arg(round));
      QByteArray said;
      BenchFirstPaintOf(program, {path}, home, QByteArray(), said,
                        [&said] { return said.contains("KESK_TIMING part-on-screen"); });
      const double mapped = StartMilestoneMs(said, "window-mapped");
      const double shown = StartMilestoneMs(said, "part-on-screen");
      if (mapped < 0 || shown < 0) {
        state.SkipWithError("the workbench never said its part was on screen");
        return;
      }
      starts.push_back(shown - mapped);
    }
    const double start = BenchMedian(starts), floor = BenchMedian(floors);
    state.SetIterationTime(start / 1000);
    state.counters["start_ms"] = start;
    state.counters["floor_ms"] = floor;
    state.counters["ratio"] = start / std::max(1e-3, floor);
    state.counters["triangles"] = double(2) * n * n;
  }
}

}  // namespace

BENCHMARK(WindowStartPart)
    ->Name("window_start_part")
    ->Arg(707)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
