// A chatty design run: the stand-in's design start prints 1,000 lines a second for 10 s
// on standard output. Through the chat panel every line starts a design status child
// of its own (besides the 3 s poll and the last read); beside it, in the same run, the
// very same verb through the bare engine link with no status asked on its lines. Each
// says how many engine children it started, how many were alive at once at the most
// (sampled on every turn of the event loop) and the worst gap in the event loop.

#include "assist/AssistChat.h"
#include "engine/Engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include "BenchApp.h"

#include <algorithm>
#include <functional>

namespace {

constexpr const char* kDesignBenchLog = "design-bench-runs.log";

// A data folder of the bench's own, where the stand-in logs every run it makes.
const QTemporaryDir& DesignBenchHome() {
  static QTemporaryDir* home = [] {
    auto* dir = new QTemporaryDir;
    qputenv("KESK_HOME", dir->path().toUtf8());
    qputenv("KESK_SETTINGS_DIR", dir->filePath(QStringLiteral("settings")).toUtf8());
    qputenv("XDG_CONFIG_HOME", dir->filePath(QStringLiteral("config")).toUtf8());
    return dir;
  }();
  return *home;
}

QString DesignBenchLogPath() { return DesignBenchHome().filePath(QString::fromLatin1(kDesignBenchLog)); }

// The runs the stand-in logged whose first two arguments are the given ones.
int DesignBenchRunsOf(const QString& first, const QString& second) {
  QFile file(DesignBenchLogPath());
  if (!file.open(QIODevice::ReadOnly)) return 0;
  int runs = 0;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QJsonArray args = QJsonDocument::fromJson(line).object().value(QStringLiteral("args")).toArray();
    if (args.size() >= 2 && args.at(0).toString() == first && args.at(1).toString() == second) ++runs;
  }
  return runs;
}

struct DesignBenchSpun {
  double worstGapMs = 0;
  int peakAlive = 0;
};

// Runs the event loop until done() holds (at most five minutes), sampling the engine
// children alive on every 1 ms tick.
DesignBenchSpun DesignBenchSpin(const std::function<bool()>& done) {
  DesignBenchSpun spun;
  QEventLoop loop;
  QTimer tick;
  QElapsedTimer since;
  QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
    spun.worstGapMs = std::max(spun.worstGapMs, double(since.nsecsElapsed()) / 1e6);
    since.restart();
    spun.peakAlive = std::max(spun.peakAlive, Engine::VerbsRunning());
    if (done()) loop.quit();
  });
  tick.start(1);
  since.start();
  QTimer::singleShot(300000, &loop, &QEventLoop::quit);
  if (!done()) loop.exec();
  return spun;
}

bool DesignBenchReady(benchmark::State& state) {
  BenchApp();
  DesignBenchHome();
  if (Engine::Locate().isEmpty()) {
    state.SkipWithError("the stand-in is not beside this program");
    return false;
  }
  qputenv("KESK_STANDIN_DESIGN_CHATTY", QByteArray::number(state.range(0)));
  qputenv("KESK_STANDIN_RUN_LOG", kDesignBenchLog);
  QFile::remove(DesignBenchLogPath());
  return true;
}

void DesignBenchDone() {
  qunsetenv("KESK_STANDIN_DESIGN_CHATTY");
  qunsetenv("KESK_STANDIN_RUN_LOG");
}

void AssistChatDesignChattyRun(benchmark::State& state) {
  if (!DesignBenchReady(state)) return;
  DesignBenchSpun worst;
  int started = 0;
  for (auto _ : state) {
    QTemporaryDir project;
    QFile::remove(DesignBenchLogPath());
    AssistChat chat(nullptr, true);
    chat.Read(project.path());
    const DesignBenchSpun spun = DesignBenchSpin([] { return Engine::ChildrenHeld() == 0; });
    QFile::remove(DesignBenchLogPath());
    chat.StartDesign(QStringLiteral("Make a bracket"));
    const DesignBenchSpun run =
        DesignBenchSpin([&chat] { return !chat.designRunning && Engine::ChildrenHeld() == 0; });
    worst.worstGapMs = std::max({worst.worstGapMs, spun.worstGapMs, run.worstGapMs});
    worst.peakAlive = std::max(worst.peakAlive, run.peakAlive);
    started = DesignBenchRunsOf(QStringLiteral("design"), QStringLiteral("start")) +
              DesignBenchRunsOf(QStringLiteral("design"), QStringLiteral("status"));
    if (chat.designStatus.status != QLatin1String("awaiting")) state.SkipWithError("the design did not come to wait");
  }
  DesignBenchDone();
  state.counters["childrenStarted"] = started;
  state.counters["peakAlive"] = worst.peakAlive;
  state.counters["worstGapMs"] = worst.worstGapMs;
}

// The same verb with nothing asked on its lines: the polls turned off.
void AssistChatDesignSameRunNoPolls(benchmark::State& state) {
  if (!DesignBenchReady(state)) return;
  QTemporaryDir project;
  DesignBenchSpun worst;
  int started = 0;
  qint64 lines = 0;
  for (auto _ : state) {
    const QString folder = QDir(project.path()).filePath(QStringLiteral("designs/make-a-bracket"));
    QDir().mkpath(folder);
    QFile::remove(DesignBenchLogPath());
    QObject owner;
    bool ended = false;
    lines = 0;
    Engine::RunStreamingOut(
        &owner,
        {QStringLiteral("design"), QStringLiteral("start"), QStringLiteral("Make a bracket"), QStringLiteral("--project"),
         folder, QStringLiteral("--autonomy"), QStringLiteral("gates"), QStringLiteral("--privacy"),
         QStringLiteral("local")},
        [&lines](const QString&) { ++lines; }, [&ended](const EngineReply&) { ended = true; }, 0);
    const DesignBenchSpun run = DesignBenchSpin([&ended] { return ended && Engine::ChildrenHeld() == 0; });
    worst.worstGapMs = std::max(worst.worstGapMs, run.worstGapMs);
    worst.peakAlive = std::max(worst.peakAlive, run.peakAlive);
    started = DesignBenchRunsOf(QStringLiteral("design"), QStringLiteral("start")) +
              DesignBenchRunsOf(QStringLiteral("design"), QStringLiteral("status"));
    // The chatty lines and the verb's own closing line.
    if (lines != state.range(0) + 1) state.SkipWithError("the lines did not come whole");
  }
  DesignBenchDone();
  state.counters["childrenStarted"] = started;
  state.counters["peakAlive"] = worst.peakAlive;
  state.counters["worstGapMs"] = worst.worstGapMs;
  state.counters["lines"] = double(lines);
}

}  // namespace

BENCHMARK(AssistChatDesignChattyRun)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(AssistChatDesignSameRunNoPolls)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
