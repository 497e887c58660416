// The engine link reading long output: one session answer line of 10 MB (and of 50 MB,
// where a reader that searches its whole buffer again at every read shows), and a
// streamed run of a million short lines, each against the stand-in engine. Besides the
// time, each reports the peak resident memory of this process while it ran.
//
//   engine_capped_read  the peak resident memory of this process (peakMiB) while a run's
//                       output passes the link's cap of kept output (the one-shot case:
//                       the run is cut off and answered with a sentence) and while one
//                       session line of 50 MB is read and parsed (the session case, the
//                       peak taken as the answer is handed over), each beside what this
//                       process held before (startMiB) and the bytes the engine wrote
//                       (writtenMiB): a reader that holds its output once and a small
//                       buffer peaks near startMiB + writtenMiB, within the cap.
//   engine_start_burst  the longest the event loop stands still while 500 stand-in runs
//                       are started at once and answered, each exactly once (stall_ms;
//                       the time is the same figure); start_us is what one start costs
//                       the calling thread.
#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "engine/EngineSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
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

// An engine that is a script writing bytes of "x" on its standard output: as one run's
// whole output, or as a session whose answer to each request is one line holding them.
bool CappedReadEngine(const QTemporaryDir& folder, bool session, qint64 bytes) {
  QFile script(folder.filePath("kesk"));
  if (!script.open(QIODevice::WriteOnly)) return false;
  const QByteArray many = "head -c " + QByteArray::number(bytes) + " /dev/zero | tr '\\0' x\n";
  if (session)
    script.write(
        "#!/bin/sh\necho '{\"ready\":true}'\nwhile read -r line; do\n"
        "  id=$(printf '%s' \"$line\" | sed -n 's/.*\"id\": *\\([0-9]*\\).*/\\1/p')\n"
        "  printf '{\"id\":%s,\"alive\":true,\"done\":{\"pad\":\"' \"$id\"\n  " +
        many + "  printf '\"}}\\n'\ndone\n");
  else
    script.write("#!/bin/sh\n" + many);
  script.close();
  return script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
}

double ResidentMiB() {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
  }
  return 0;
}

void EngineCappedRead(benchmark::State& state) {
  BenchCoreApp();
  const bool session = state.range(0) == 1;
  // Past the cap by a sixteenth, so that the link must cut the run off.
  const qint64 bytes = session ? 50 * 1000 * 1000 : Engine::CurrentLimits().keptBytes * 17 / 16;
  QTemporaryDir folder;
  if (!CappedReadEngine(folder, session, bytes)) {
    state.SkipWithError("the probe engine could not be written");
    return;
  }
  Engine::Internal::SetProgramFolder(folder.path());
  double peak = 0, start = 0;
  for (auto _ : state) {
    QObject owner;
    bool answered = false, whole = false;
    if (session) {
      EngineSession* link = Engine::OpenSession(&owner, {"probe"});
      Spin([&] { return !link->alive || !link->ready.isEmpty(); });
      if (!link->alive || link->ready.isEmpty()) {
        state.SkipWithError("the probe session did not get ready");
        break;
      }
      start = ResidentMiB();
      ResetPeak();
      link->Ask(QJsonObject{{"op", "pad"}}, [&](const EngineSession::Answer& answer) {
        // What the link held to hand the answer over, before this reader makes more of it.
        peak = PeakMiB();
        answered = true;
        whole = answer.answer.value("pad").toString().size() == bytes;
      });
    } else {
      start = ResidentMiB();
      ResetPeak();
      Engine::RunReadableAsync(
          &owner, {"probe"},
          [&](const EngineReply& reply) {
            answered = true;
            whole = !reply.ran && reply.reason.contains("more than");
          },
          0);
    }
    Spin([&] { return answered; });
    if (!session) peak = PeakMiB();
    if (!whole) state.SkipWithError(session ? "the answer did not come whole" : "the run was not cut off");
  }
  Engine::Internal::SetProgramFolder(QString());
  state.counters["peakMiB"] = peak;
  state.counters["startMiB"] = start;
  state.counters["writtenMiB"] = double(session ? bytes : Engine::CurrentLimits().keptBytes) / (1 << 20);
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
BENCHMARK(EngineCappedRead)
    ->Name("engine_capped_read")
    ->ArgName("session")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(EngineStartBurst)
    ->Name("engine_start_burst")
    ->Arg(500)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
