// The workbench's first paint when the keyring never answers, against its first paint
// with nothing to read from it, each the median of five starts in the same run.
//
//   first_paint_keystore_silent  a key is listed and secret-tool, first on the search
//                                path, accepts the lookup and never answers; the floor
//                                (first_paint_ms) is the same start with no key listed.
//                                Each start must have asked the keyring, or the figure
//                                is not of a silent keyring and the benchmark says so.
//
// Run under an X server: xvfb-run -a -s "-screen 0 1920x1080x24" kesk_bench_window
//   --benchmark_filter=first_paint_keystore_silent

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "BenchApp.h"

namespace {

// The median first paint of five starts in a fresh home under base, with the search
// path given; -1 when no start said its first paint. The keyring is asked once the window
// has drawn, so a start with a key listed is let run until it has asked (asked, the file
// each lookup is marked in).
double SilentKeysMedianFirstPaintMs(const QString& base, const QByteArray& path, bool listKey, const QString& asked) {
  std::vector<double> times;
  for (int i = 0; i < 5; ++i) {
    const QString home = base + QStringLiteral("/home%1%2").arg(listKey ? "-keys" : "").arg(i);
    QDir().mkpath(home + "/settings/Kesk");
    if (listKey) {
      QSettings names(home + "/settings/Kesk/DazoVived.ini", QSettings::IniFormat);
      names.setValue("apiKeys/names", QStringList{"OPENAI_API_KEY"});
      names.sync();
    }
    QByteArray err;
    const qint64 before = QFileInfo(asked).size();
    const auto hasAsked = [&] { return !listKey || QFileInfo(asked).size() > before; };
    const double ms =
        BenchFirstPaintOf(QCoreApplication::applicationDirPath() + "/dazovived", {}, home, path, err, hasAsked);
    if (ms >= 0) times.push_back(ms);
  }
  if (times.empty()) return -1;
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void FirstPaintKeyStoreSilent(benchmark::State& state) {
  BenchApp();
  QTemporaryDir base;
  const QString tools = base.filePath("tools");
  QDir().mkpath(tools);
  const QString tool = tools + "/secret-tool";
  {
    QFile script(tool);
    if (!script.open(QIODevice::WriteOnly)) {
      state.SkipWithError("no silent secret-tool could be written");
      return;
    }
    // Marks each lookup, then holds the connection open without a word, as a Secret
    // Service that accepts and never replies leaves secret-tool.
    script.write("#!/bin/sh\necho \"$1\" >> \"$0.asked\"\nexec sleep 30\n");
  }
  QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QByteArray path = QFile::encodeName(tools) + ':' + qgetenv("PATH");
  for (auto _ : state) {
    const double silent = SilentKeysMedianFirstPaintMs(base.path(), path, true, tool + ".asked");
    if (silent < 0) {
      state.SkipWithError("the workbench said no first paint with a silent keyring");
      return;
    }
    QFile asked(tool + ".asked");
    const qsizetype lookups = asked.open(QIODevice::ReadOnly) ? asked.readAll().count("lookup") : 0;
    if (lookups == 0) {
      state.SkipWithError("the workbench never asked the keyring");
      return;
    }
    const double floor = SilentKeysMedianFirstPaintMs(base.path(), path, false, tool + ".asked");
    if (floor < 0) {
      state.SkipWithError("the workbench said no first paint with no key listed");
      return;
    }
    state.SetIterationTime(silent / 1000);
    state.counters["silent_ms"] = silent;
    state.counters["first_paint_ms"] = floor;
    state.counters["ratio"] = silent / std::max(1e-3, floor);
    state.counters["keyring_asked"] = double(lookups);
  }
}

}  // namespace

BENCHMARK(FirstPaintKeyStoreSilent)
    ->Name("first_paint_keystore_silent")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
