// The window's own reading of a posted program, which the Program page does on the GUI
// thread each time it shows a milling run: a 50 MB program of about one and a half
// million G0, G1 and G2 lines at fifteen flat levels, with a few G83 cycles, read
// whole, against splitting the same bytes into lines; then the flat levels and the
// time to the last move of that reading, which the page sums as it scrubs.
#include "records/Gcode.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr size_t kGcodeBenchBytes = 50'000'000;

void GcodeBenchLine(std::string& text, const char* format, double a, double b, double c) {
  char line[96];
  const int n = std::snprintf(line, sizeof line, format, a, b, c);
  text.append(line, size_t(n));
}

const std::string& GcodeBenchProgram() {
  static const std::string text = [] {
    std::string t;
    t.reserve(kGcodeBenchBytes + 4096);
    t += "%\n(bench program: profile passes with peck drilling)\nG21 G90 G17 G94\nM6 T1\nS12000 M3\nG0 Z15\n";
    double x = 0;
    double y = 0;
    double z = 0;
    for (long i = 0; t.size() < kGcodeBenchBytes; ++i) {
      if (i % 100000 == 0) {
        z = -0.5 * double(i / 100000 + 1);
        GcodeBenchLine(t, "G0 Z5.000\nG0 X%.3f Y%.3f\nG1 Z%.3f F200\n", x, y, z);
      }
      if (i % 75000 == 37500) {
        GcodeBenchLine(t, "G99 G83 X%.3f Y%.3f Z-12.000 R2.000 Q1.500 F150\nX%.3f\nG80\n", x, y, x + 10);
        x += 10;
        GcodeBenchLine(t, "G1 Z%.3f F200\n", z, 0, 0);
      }
      const long step = i % 10;
      if (step == 0) {
        y = double((i / 10) % 2000) * 0.05;
        x = 0;
        GcodeBenchLine(t, "G0 X%.3f Y%.3f\n", x, y, 0);
      } else if (step <= 6) {
        x += 1.25;
        GcodeBenchLine(t, "G1 X%.3f Y%.3f Z%.3f F600\n", x, y, z);
      } else {
        // A half circle over to x + 1.5 about the point halfway.
        GcodeBenchLine(t, "G2 X%.3f Y%.3f I0.750 J0 F600\n", x + 1.5, y, 0);
        x += 1.5;
      }
    }
    t += "G0 Z15\nM5\nM30\n%\n";
    return t;
  }();
  return text;
}

const Gcode::Scan& GcodeBenchScan() {
  static const Gcode::Scan scan = [] {
    Gcode::Scan s;
    if (!Gcode::Read(GcodeBenchProgram(), s)) std::fprintf(stderr, "bench program refused: %s\n", s.reason.c_str());
    return s;
  }();
  return scan;
}

void BM_GcodeSplitLines(benchmark::State& state) {
  const std::string& text = GcodeBenchProgram();
  for (auto _ : state) {
    std::vector<std::string_view> lines;
    size_t begin = 0;
    while (begin < text.size()) {
      const void* newline = std::memchr(text.data() + begin, '\n', text.size() - begin);
      const size_t end = newline ? size_t(static_cast<const char*>(newline) - text.data()) : text.size();
      lines.emplace_back(text.data() + begin, end - begin);
      begin = end + 1;
    }
    benchmark::DoNotOptimize(lines.data());
    state.counters["lines"] = double(lines.size());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_GcodeSplitLines)->Unit(benchmark::kMillisecond);

void BM_GcodeRead(benchmark::State& state) {
  const std::string& text = GcodeBenchProgram();
  for (auto _ : state) {
    Gcode::Scan scan;
    if (!Gcode::Read(text, scan)) state.SkipWithError(scan.reason.c_str());
    benchmark::DoNotOptimize(scan.moves.data());
    state.counters["moves"] = double(scan.moves.size());
    state.counters["cycles"] = scan.cycles;
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_GcodeRead)->Unit(benchmark::kMillisecond);

void BM_GcodeLevelsOf(benchmark::State& state) {
  const Gcode::Scan& scan = GcodeBenchScan();
  for (auto _ : state) {
    const std::vector<Gcode::Level> levels = Gcode::LevelsOf(scan);
    benchmark::DoNotOptimize(levels.data());
    state.counters["levels"] = double(levels.size());
  }
}
BENCHMARK(BM_GcodeLevelsOf)->Unit(benchmark::kMillisecond);

void BM_GcodeSecondsThroughTheLastMove(benchmark::State& state) {
  const Gcode::Scan& scan = GcodeBenchScan();
  for (auto _ : state) {
    const double seconds = Gcode::SecondsThrough(scan, int(scan.moves.size()) - 1, 3000);
    benchmark::DoNotOptimize(seconds);
  }
}
BENCHMARK(BM_GcodeSecondsThroughTheLastMove)->Unit(benchmark::kMillisecond);

}  // namespace
