// The assistant's streamed ask and its ask history. A long answer: 100,000 TOKEN lines
// through SlmState::Ask against the stand-in, beside the same question through the bare
// engine link and the very same stream (captured once from the stand-in) piped through
// cat and only split into lines, in the same run; each
// reports the worst gap in the event loop while the lines came, which is what a person
// feels as the window freezing. Then the ask history: AskRecord::ReadAsks over 10,000
// lines against QJsonDocument::fromJson per line, the floor any reader of it stands on.

#include "assistrecords/AskRecord.h"
#include "assist/SlmState.h"
#include "engine/Engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include "BenchApp.h"

#include <algorithm>
#include <functional>

namespace {

constexpr int kSlmBenchTokens = 100000;

// A data folder of the bench's own, with one provider the stand-in answers for.
const QTemporaryDir& SlmBenchHome() {
  static QTemporaryDir* home = [] {
    auto* dir = new QTemporaryDir;
    qputenv("KESK_HOME", dir->path().toUtf8());
    qputenv("KESK_SETTINGS_DIR", dir->filePath(QStringLiteral("settings")).toUtf8());
    qputenv("XDG_CONFIG_HOME", dir->filePath(QStringLiteral("config")).toUtf8());
    QFile file(dir->filePath(QStringLiteral("ai-setup.json")));
    if (file.open(QIODevice::WriteOnly))
      file.write(QJsonDocument(QJsonObject{{"providers", QJsonArray{QJsonObject{
                                                          {"id", "ollama"}, {"models", QJsonArray{"llama3.1:8b"}}}}}})
                     .toJson());
    return dir;
  }();
  return *home;
}

// Runs the event loop until done() holds (at most two minutes), and gives the longest
// time between two turns of a 1 ms timer meanwhile, in milliseconds.
double SlmBenchSpin(const std::function<bool()>& done) {
  QEventLoop loop;
  QTimer tick;
  QElapsedTimer since;
  double worst = 0;
  QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
    worst = std::max(worst, double(since.nsecsElapsed()) / 1e6);
    since.restart();
    if (done()) loop.quit();
  });
  tick.start(1);
  since.start();
  QTimer::singleShot(120000, &loop, &QEventLoop::quit);
  if (!done()) loop.exec();
  return worst;
}

// The stand-in's standard error for one long question, as the ask verb writes it.
QString SlmBenchStreamFile() {
  static const QString path = [] {
    const QString file = SlmBenchHome().filePath(QStringLiteral("stream.txt"));
    QProcess standin;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KESK_STANDIN_ASK_TOKENS"), QString::number(kSlmBenchTokens));
    standin.setProcessEnvironment(environment);
    standin.setWorkingDirectory(SlmBenchHome().path());
    standin.setStandardErrorFile(file);
    standin.start(Engine::Locate(), {QStringLiteral("ask"), QStringLiteral("q"), QStringLiteral("--stream")});
    standin.waitForFinished(120000);
    return file;
  }();
  return path;
}

void SlmAskLongStream(benchmark::State& state) {
  BenchApp();
  SlmBenchHome();
  if (Engine::Locate().isEmpty()) {
    state.SkipWithError("the stand-in is not beside this program");
    return;
  }
  qputenv("KESK_STANDIN_ASK_TOKENS", QByteArray::number(kSlmBenchTokens));
  SlmProvider provider;
  provider.id = QStringLiteral("ollama");
  provider.models = QStringList{QStringLiteral("llama3.1:8b")};
  double worst = 0;
  for (auto _ : state) {
    SlmState slm;
    slm.ShowProviders({provider});
    int changes = 0;
    QObject::connect(&slm, &SlmState::AskChanged, [&changes] { ++changes; });
    slm.Ask(QStringLiteral("q"), SlmAskOptions());
    worst = std::max(worst, SlmBenchSpin([&slm] { return !slm.Asking(); }));
    // The start, RESET, every token, DONE and the end each say so once.
    if (!slm.AskNow().answered || changes != kSlmBenchTokens + 4) state.SkipWithError("the answer did not come whole");
  }
  qunsetenv("KESK_STANDIN_ASK_TOKENS");
  state.counters["worstGapMs"] = worst;
  state.counters["lines"] = kSlmBenchTokens;
}

// The same question through the engine link alone, the lines only counted: what the
// stand-in and the link take, without the state's work on each line.
void SlmAskSameStreamBareLink(benchmark::State& state) {
  BenchApp();
  SlmBenchHome();
  if (Engine::Locate().isEmpty()) {
    state.SkipWithError("the stand-in is not beside this program");
    return;
  }
  qputenv("KESK_STANDIN_ASK_TOKENS", QByteArray::number(kSlmBenchTokens));
  double worst = 0;
  for (auto _ : state) {
    QObject owner;
    qint64 lines = 0;
    bool ended = false;
    Engine::RunStreaming(
        &owner, {QStringLiteral("ask"), QStringLiteral("q"), QStringLiteral("--stream")},
        [&lines](const QString&) { ++lines; }, [&ended](const EngineReply&) { ended = true; }, 900000);
    worst = std::max(worst, SlmBenchSpin([&ended] { return ended; }));
    if (lines != kSlmBenchTokens + 3) state.SkipWithError("the stream did not come whole");
  }
  qunsetenv("KESK_STANDIN_ASK_TOKENS");
  state.counters["worstGapMs"] = worst;
  state.counters["lines"] = kSlmBenchTokens;
}

void SlmAskSameStreamThroughCat(benchmark::State& state) {
  BenchApp();
  SlmBenchHome();
  if (Engine::Locate().isEmpty()) {
    state.SkipWithError("the stand-in is not beside this program");
    return;
  }
  const QString file = SlmBenchStreamFile();
  double worst = 0;
  for (auto _ : state) {
    QProcess cat;
    qint64 lines = 0;
    QObject::connect(&cat, &QProcess::readyReadStandardOutput, [&] {
      while (cat.canReadLine()) {
        benchmark::DoNotOptimize(QString::fromUtf8(cat.readLine()).size());
        ++lines;
      }
    });
    cat.start(QStringLiteral("cat"), {file});
    worst = std::max(worst, SlmBenchSpin([&cat] { return cat.state() == QProcess::NotRunning; }));
    // RESET, THINK, the tokens and DONE.
    if (lines != kSlmBenchTokens + 3) state.SkipWithError("the stream did not come whole");
  }
  state.counters["worstGapMs"] = worst;
  state.counters["lines"] = kSlmBenchTokens;
}

// A history as the engine writes it: ask lines with a pick, a route, checked claims and
// an attachment, and a plan line every tenth.
QString SlmBenchHistory(int lines) {
  QString text;
  for (int i = 0; i < lines; ++i) {
    QJsonObject line;
    if (i % 10 == 9) {
      line = QJsonObject{{"kind", "plan"},   {"at", "2025-01-02T03:04:05.678Z"},
                         {"intent", "a lighter bracket"}, {"goal", QStringLiteral("g%1").arg(i)},
                         {"by", "ollama/llama3.1:8b"},     {"cost", QJsonObject{{"usd", 0}, {"calls", 1}}}};
    } else {
      QJsonArray details;
      for (int c = 0; c < 3; ++c)
        details.append(QJsonObject{{"text", QStringLiteral("the wall is %1 mm").arg(c + 2)},
                                   {"state", c == 2 ? "no evidence" : "supported"},
                                   {"source", "plate.cadbuild.json"}});
      line = QJsonObject{
          {"kind", "ask"},
          {"at", "2025-01-02T03:04:05.678Z"},
          {"question", QStringLiteral("how thick is wall %1 of the bracket").arg(i)},
          {"answer", QStringLiteral("Wall %1 is 4 mm thick at its thinnest, by the build record.").arg(i)},
          {"say", "answered from the build record"},
          {"pick", QJsonObject{{"provider", "ollama"}, {"model", "llama3.1:8b"}, {"rung", "local"},
                               {"cost", QJsonObject{{"usd", 0}, {"calls", 1}, {"spends", false}}}}},
          {"grounds", QJsonArray{"plate.cadbuild.json"}},
          {"attachments", QJsonArray{QJsonObject{{"name", "sketch.png"}, {"kind", "Image"}, {"pages", 1}}}},
          {"checked", QJsonObject{{"claims", 3}, {"supported", 2}, {"details", details}}},
          {"route", QJsonArray{QJsonObject{{"provider", "ollama"}, {"model", "llama3.1:8b"}, {"caught", 0},
                                           {"checked", true}}}},
          {"hash", QStringLiteral("%1").arg(i, 16, 16, QLatin1Char('0'))},
          {"prev", QStringLiteral("%1").arg(i - 1, 16, 16, QLatin1Char('0'))}};
    }
    text += QString::fromUtf8(QJsonDocument(line).toJson(QJsonDocument::Compact)) + QLatin1Char('\n');
  }
  return text;
}

void SlmAskHistoryRead(benchmark::State& state) {
  const QString text = SlmBenchHistory(10000);
  for (auto _ : state) {
    int unreadable = 0;
    const QList<AskExchange> read = AskRecord::ReadAsks(text, unreadable);
    if (read.size() != 10000 || unreadable != 0) state.SkipWithError("the history was not read whole");
    benchmark::DoNotOptimize(read.size());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * text.toUtf8().size());
}

void SlmAskHistoryParseOnly(benchmark::State& state) {
  const QString text = SlmBenchHistory(10000);
  for (auto _ : state) {
    qsizetype objects = 0;
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
      if (line.trimmed().isEmpty()) continue;
      if (QJsonDocument::fromJson(line.toUtf8()).isObject()) ++objects;
    }
    if (objects != 10000) state.SkipWithError("the history was not parsed whole");
    benchmark::DoNotOptimize(objects);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * text.toUtf8().size());
}

}  // namespace

BENCHMARK(SlmAskLongStream)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SlmAskSameStreamBareLink)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SlmAskSameStreamThroughCat)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SlmAskHistoryRead)->Unit(benchmark::kMillisecond);
BENCHMARK(SlmAskHistoryParseOnly)->Unit(benchmark::kMillisecond);
