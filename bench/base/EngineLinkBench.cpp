// The engine link reading long output: one session answer line of 10 MB (and of 50 MB,
// where a reader that searches its whole buffer again at every read shows), and a
// streamed run of a million short lines, each against the stand-in engine. Besides the
// time, each reports the peak resident memory of this process while it ran.
//
//   engine_start_burst  the longest the event loop stands still while 500 stand-in runs
//                       are started at once and answered, each exactly once (stall_ms;
//                       the time is the same figure); start_us is what one start costs
//                       the calling thread.
#include "engine/Engine.h"
#include "engine/EngineSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonObject>
#include <QTimer>

#include <benchmark/benchmark.h>

#include "BenchCoreApp.h"

#include <algorithm>
#include <vector>

namespace {

// The peak resident memory of this process in MiB since the last ResetPeak.
double PeakMiB() {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (!line.startsWith("VmHWM:")) continue;
    return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
  }
  return 0;
}

void ResetPeak() {
  QFile refs("/proc/self/clear_refs");
  if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}

// Runs the event loop until done() is true, or for at most a minute.
template <typename Done>
void Spin(Done done) {
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  poll.start(1);
  QTimer::singleShot(60000, &loop, &QEventLoop::quit);
  if (!done()) loop.exec();
}

void SessionAnswerLine(benchmark::State& state) {
  BenchCoreApp();
  const qint64 pad = state.range(0);
  QObject owner;
  EngineSession* session = Engine::OpenSession(&owner, {"standin", "big-session", "--pad", QString::number(pad)});
  Spin([&] { return !session->alive || !session->ready.isEmpty(); });
  if (!session->alive || session->ready.isEmpty()) {
    state.SkipWithError("the stand-in session did not get ready");
    return;
  }
  double peak = 0;
  for (auto _ : state) {
    ResetPeak();
    bool answered = false;
    qsizetype padBytes = 0;
    session->Ask(QJsonObject{{"op", "pad"}}, [&](const EngineSession::Answer& answer) {
      answered = true;
      padBytes = answer.answer.value("pad").toString().size();
    });
    Spin([&] { return answered; });
    if (padBytes != pad) state.SkipWithError("the answer did not come whole");
    peak = qMax(peak, PeakMiB());
  }
  state.counters["peakMiB"] = peak;
}

void StreamOfAMillionLines(benchmark::State& state) {
  BenchCoreApp();
  double peak = 0;
  for (auto _ : state) {
    ResetPeak();
    QObject owner;
    qint64 lines = 0;
    bool answered = false;
    bool ran = false;
    Engine::RunStreamingOut(
        &owner, {"standin", "lines", "--count", "1000000"}, [&](const QString&) { ++lines; },
        [&](const EngineReply& reply) {
          answered = true;
          ran = reply.ran && reply.exitCode == 0;
        },
        0);
    Spin([&] { return answered; });
    if (!ran || lines != 1000000) state.SkipWithError("the stream did not come whole");
    peak = qMax(peak, PeakMiB());
  }
  state.counters["peakMiB"] = peak;
}

void EngineStartBurst(benchmark::State& state) {
  BenchCoreApp();
  const int runs = int(state.range(0));
  const QByteArray exitWas = qgetenv("KESK_STANDIN_RUN_EXIT");
  qputenv("KESK_STANDIN_RUN_EXIT", "0");
  double stallMs = 0;
  double startUs = 0;
  for (auto _ : state) {
    QObject owner;
    std::vector<int> answers(size_t(runs), 0);
    bool allRan = true;
    qint64 longest = 0;
    QElapsedTimer sinceTurn;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
      longest = qMax(longest, sinceTurn.nsecsElapsed());
      sinceTurn.restart();
    });
    qint64 startNs = 0;
    QTimer::singleShot(0, &owner, [&] {
      QElapsedTimer starting;
      starting.start();
      for (int run = 0; run < runs; ++run) {
        Engine::RunReadableAsync(
            &owner, {"standin", "x"},
            [&answers, &allRan, run](const EngineReply& reply) {
              ++answers[size_t(run)];
              if (!reply.ran || reply.exitCode != 0) allRan = false;
            },
            120000);
      }
      startNs = starting.nsecsElapsed();
    });
    sinceTurn.start();
    heartbeat.start();
    Spin([&] { return std::all_of(answers.begin(), answers.end(), [](int n) { return n > 0; }); });
    // Late second answers would show here.
    QEventLoop settle;
    QTimer::singleShot(200, &settle, &QEventLoop::quit);
    settle.exec();
    heartbeat.stop();
    if (!std::all_of(answers.begin(), answers.end(), [](int n) { return n == 1; }))
      state.SkipWithError("a run was not answered exactly once");
    else if (!allRan)
      state.SkipWithError("a stand-in run did not run to its end");
    stallMs = double(longest) / 1e6;
    startUs = double(startNs) / 1e3 / runs;
    state.SetIterationTime(stallMs / 1000);
  }
  state.counters["stall_ms"] = stallMs;
  state.counters["start_us"] = startUs;
  if (exitWas.isNull())
    qunsetenv("KESK_STANDIN_RUN_EXIT");
  else
    qputenv("KESK_STANDIN_RUN_EXIT", exitWas);
}

BENCHMARK(SessionAnswerLine)->Unit(benchmark::kMillisecond)->Arg(10 * 1000 * 1000)->Iterations(5);
BENCHMARK(SessionAnswerLine)->Unit(benchmark::kMillisecond)->Arg(50 * 1000 * 1000)->Iterations(2);
BENCHMARK(StreamOfAMillionLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(EngineStartBurst)
    ->Name("engine_start_burst")
    ->Arg(500)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
