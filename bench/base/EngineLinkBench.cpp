// The engine link reading long output: one session answer line of 10 MB (and of 50 MB,
// where a reader that searches its whole buffer again at every read shows), and a
// streamed run of a million short lines, each against the stand-in engine. Besides the
// time, each reports the peak resident memory of this process while it ran.
#include "engine/Engine.h"
#include "engine/EngineSession.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QJsonObject>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

QCoreApplication& App() {
  static int argc = 1;
  static char name[] = "kesk_bench_base";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = QCoreApplication::instance()
                                     ? static_cast<QCoreApplication*>(QCoreApplication::instance())
                                     : new QCoreApplication(argc, argv);
  return *app;
}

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
  App();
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
  App();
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

BENCHMARK(SessionAnswerLine)->Unit(benchmark::kMillisecond)->Arg(10 * 1000 * 1000)->Iterations(5);
BENCHMARK(SessionAnswerLine)->Unit(benchmark::kMillisecond)->Arg(50 * 1000 * 1000)->Iterations(2);
BENCHMARK(StreamOfAMillionLines)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
