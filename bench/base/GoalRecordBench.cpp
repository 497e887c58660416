// The goal page reads a goal's folder on every settle of its file watcher and its show
// answer after every action: the log check (a SHA-256 and a canonical text per event)
// and the show reader with its as-written pass, for a long-lived goal. The log check of
// a very long log is set beside SHA-256 of the same bytes in one go, the limit that no
// check of the hashes can pass.
#include "records/GoalRecord.h"

#include <QCryptographicHash>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

// A log of `events` step-ran events, each carrying a few results, chained as the
// engine writes it (compact JSON from Qt is canonical for these plain keys).
QString GoalBenchLog(int events) {
  QString prev(64, u'0');
  QString text;
  for (int i = 0; i < events; ++i) {
    QJsonArray results;
    for (int r = 0; r < 4; ++r)
      results << QJsonObject{{"name", QStringLiteral("check %1").arg(r)}, {"pass", r != 2}, {"value", 12.5 * r + i}};
    const QJsonObject body{{"kind", i % 10 == 9 ? "checked" : "step-ran"},
                           {"row", QStringLiteral("row-%1").arg(i % 40)},
                           {"at", "2026-01-01T10:00:00.000Z"},
                           {"results", results}};
    const QString canonical = QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash((prev + canonical).toUtf8(), QCryptographicHash::Sha256).toHex());
    QJsonObject line = body;
    line.insert("prev", prev);
    line.insert("hash", hash);
    text += QString::fromUtf8(QJsonDocument(line).toJson(QJsonDocument::Compact)) + u'\n';
    prev = hash;
  }
  return text;
}

// Each log is made once for the benchmarks that read it.
const QString& GoalBenchLogOf(int events) {
  static QHash<int, QString> logs;
  auto found = logs.find(events);
  if (found == logs.end()) found = logs.insert(events, GoalBenchLog(events));
  return *found;
}

QString GoalBenchShow(int rows) {
  QJsonArray planned;
  QJsonArray runs;
  for (int i = 0; i < rows; ++i) {
    const QString id = QStringLiteral("row-%1").arg(i);
    planned << QJsonObject{
        {"step", QJsonObject{{"id", id},
                             {"do", "run"},
                             {"recipe", QJsonObject{{"id", "box"}, {"params", QJsonObject{{"w", i}, {"h", 2.5}}}}},
                             {"after", QJsonArray{QStringLiteral("row-%1").arg(i - 1)}},
                             {"why", QJsonArray{QJsonObject{{"field", "w"}, {"value", 0.25 * i}, {"why", "fits"}},
                                                QJsonObject{{"field", "h"}, {"value", 2.5}, {"why", "stiff"}}}},
                             {"checks", QJsonArray{QJsonObject{{"name", "c"}, {"op", "<="}, {"value", 5}, {"tolerance", 0.1}}}}}},
        {"state", "ready"}};
    runs << QJsonObject{{"id", id}, {"state", "done"}, {"said", "ran"}, {"durationMs", 12}};
  }
  const QJsonObject answer{{"id", "shelf"},
                           {"chain", QJsonObject{{"ok", true}, {"events", 100}}},
                           {"proposal", 1},
                           {"revision", 1},
                           {"planned", QJsonObject{{"intent", "hold a shelf"}, {"rows", planned}}},
                           {"rows", runs}};
  return QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Indented));
}

void BM_GoalReadChain(benchmark::State& state) {
  const QString& log = GoalBenchLogOf(int(state.range(0)));
  for (auto _ : state) {
    const GoalChainRead read = GoalRecord::ReadChain(log);
    if (!read.ok || read.events != state.range(0)) state.SkipWithError("the benchmark's log does not verify");
    benchmark::DoNotOptimize(read.events);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * log.toUtf8().size());
}
BENCHMARK(BM_GoalReadChain)->Arg(100)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// SHA-256 of the long log's bytes in one go: the check hashes about as many.
void BM_GoalHashLimit(benchmark::State& state) {
  const QByteArray bytes = GoalBenchLogOf(int(state.range(0))).toUtf8();
  for (auto _ : state) {
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    benchmark::DoNotOptimize(digest.constData());
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_GoalHashLimit)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_GoalReadShowText(benchmark::State& state) {
  const QString printed = GoalBenchShow(int(state.range(0)));
  for (auto _ : state) {
    GoalShowRead read;
    QString reason;
    if (!GoalRecord::ReadShowText(printed, read, reason)) state.SkipWithError("the benchmark's show is refused");
    benchmark::DoNotOptimize(read.rows.size());
  }
}
BENCHMARK(BM_GoalReadShowText)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
