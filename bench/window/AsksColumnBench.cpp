// What the asks column costs on a long history and a long stream. Reading a project
// with 1,000 lines of history reads the file, merges it with this run's questions and
// draws every card; parsing each line as JSON alone is the floor (aim: within 20 times).
// Following a streamed answer hands the card the whole answer so far 10,000 times; one
// showing of the final text in a view of its own is the floor (aim: within 50 times).

#include "assist/AnswerText.h"
#include "assist/AsksColumn.h"

#include <benchmark/benchmark.h>
#include "BenchApp.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTemporaryDir>

namespace {

QByteArray AsksBenchHistory() {
  QByteArray text;
  for (int i = 0; i < 1000; ++i)
    text += QJsonDocument(QJsonObject{{"kind", "ask"},
                                      {"at", QStringLiteral("2026-03-01T10:%1:%2.000Z")
                                                 .arg(i / 60 % 60, 2, 10, QLatin1Char('0'))
                                                 .arg(i % 60, 2, 10, QLatin1Char('0'))},
                                      {"question", QStringLiteral("How thick is rib %1?").arg(i)},
                                      {"answer", QStringLiteral("Rib %1 is **3 mm** thick; keep the fillet.").arg(i)},
                                      {"model", "pool/small"},
                                      {"hash", QString::number(i)}})
                .toJson(QJsonDocument::Compact) +
            '\n';
  return text;
}

void AsksColumnReadHistory(benchmark::State& state) {
  BenchApp();
  QTemporaryDir project;
  QDir(project.path()).mkpath(QStringLiteral("assist"));
  QFile file(QDir(project.path()).filePath(QString::fromLatin1(AsksColumn::kAsksFile)));
  if (!file.open(QIODevice::WriteOnly)) return state.SkipWithError("no history file");
  file.write(AsksBenchHistory());
  file.close();
  QLabel info;
  for (auto _ : state) {
    AsksColumn column(nullptr, &info, nullptr);
    column.Read(project.path());
    benchmark::DoNotOptimize(column.Lines().size());
  }
}
BENCHMARK(AsksColumnReadHistory)->Unit(benchmark::kMillisecond);

void AsksColumnParseHistoryLines(benchmark::State& state) {
  const QList<QByteArray> lines = AsksBenchHistory().split('\n');
  for (auto _ : state) {
    qsizetype objects = 0;
    for (const QByteArray& line : lines) objects += QJsonDocument::fromJson(line).isObject();
    benchmark::DoNotOptimize(objects);
  }
}
BENCHMARK(AsksColumnParseHistoryLines)->Unit(benchmark::kMillisecond);

QString AsksBenchStreamed() {
  QString text;
  for (int i = 0; text.size() < 20 * 1024; ++i) {
    text += QStringLiteral("Rib %1 carries 340 N. ").arg(i);
    if (i % 40 == 39) text += QStringLiteral("\n\n```\nwall[%1] = 3.0\n```\n\n").arg(i);
  }
  return text;
}

void AsksColumnFollowStream(benchmark::State& state) {
  BenchApp();
  const QString whole = AsksBenchStreamed();
  QLabel info;
  for (auto _ : state) {
    AsksColumn column(nullptr, &info, nullptr);
    column.resize(420, 600);
    column.Asking(QStringLiteral("Which ribs?"), {}, QStringLiteral("pool/small"), QString(), QString());
    for (int i = 1; i <= 10000; ++i) column.Progress(whole.left(int(qint64(whole.size()) * i / 10000)), QString());
    benchmark::DoNotOptimize(column.Lines().size());
  }
}
BENCHMARK(AsksColumnFollowStream)->Unit(benchmark::kMillisecond)->Iterations(1);

void AsksColumnShowFinalOnce(benchmark::State& state) {
  BenchApp();
  const QString whole = AsksBenchStreamed();
  QLabel info;
  AsksColumn column(nullptr, &info, nullptr);
  column.resize(420, 600);
  column.Asking(QStringLiteral("Which ribs?"), {}, QStringLiteral("pool/small"), QString(), QString());
  for (auto _ : state) {
    column.Progress(whole, QString());
    benchmark::DoNotOptimize(column.Lines().size());
  }
}
BENCHMARK(AsksColumnShowFinalOnce)->Unit(benchmark::kMillisecond);

// The floor of the stream: one showing of the final text in a view of its own, as wide
// as the column. A card that has shown a text already reads only its last paragraph
// again, so the showing above measures less than a first one.
void AsksColumnAnswerFinalOnce(benchmark::State& state) {
  BenchApp();
  const QString whole = AsksBenchStreamed();
  for (auto _ : state) {
    AnswerText view(nullptr);
    view.resize(420, 100);
    view.Answer(whole);
    benchmark::DoNotOptimize(view.height());
  }
}
BENCHMARK(AsksColumnAnswerFinalOnce)->Unit(benchmark::kMillisecond);

}  // namespace

