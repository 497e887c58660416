// What showing a long answer on an answer card costs: the card shows the Markdown,
// sets its code blocks in the fixed-pitch font and fits its height, which needs a
// layout of the whole document. Parsing the same Markdown into a document alone is the
// floor it is measured against; the card should stay within half as much again.

#include "assist/AnswerText.h"

#include <benchmark/benchmark.h>
#include "BenchApp.h"

#include <QTextDocument>

namespace {

// About 200 KB of Markdown: paragraphs, a table and a code block every tenth one.
QString AnswerBenchMarkdown() {
  QString text;
  for (int i = 0; text.size() < 200 * 1024; ++i) {
    text += QStringLiteral("The wall of rib %1 is 12.3456 mm thick and carries 340 N at 20 °C; the stress is "
                           "%2 MPa, below the limit of 235 MPa. **Keep** the fillet of 2 mm.\n\n")
                .arg(i)
                .arg(100 + i);
    if (i % 10 == 0)
      text += QStringLiteral("| Feature | Size |\n|---|---|\n| Pad%1 | 10 mm |\n\n```\nwall = 12.3456 mm\n```\n\n").arg(i);
  }
  return text;
}

void AnswerTextShowLongAnswer(benchmark::State& state) {
  BenchApp();
  const QString answer = AnswerBenchMarkdown();
  AnswerText view(nullptr);
  view.resize(420, 100);
  for (auto _ : state) {
    view.Answer(answer);
    benchmark::DoNotOptimize(view.height());
  }
}
BENCHMARK(AnswerTextShowLongAnswer)->Unit(benchmark::kMillisecond);

// A view that has shown the same text before reads only its last paragraph again; a
// view of its own each time measures a first showing.
void AnswerTextShowLongAnswerFirst(benchmark::State& state) {
  BenchApp();
  const QString answer = AnswerBenchMarkdown();
  for (auto _ : state) {
    AnswerText view(nullptr);
    view.resize(420, 100);
    view.Answer(answer);
    benchmark::DoNotOptimize(view.height());
  }
}
BENCHMARK(AnswerTextShowLongAnswerFirst)->Unit(benchmark::kMillisecond);

void AnswerTextMarkdownAlone(benchmark::State& state) {
  BenchApp();
  const QString answer = AnswerBenchMarkdown();
  QTextDocument document;
  for (auto _ : state) {
    document.setMarkdown(answer);
    benchmark::DoNotOptimize(document.blockCount());
  }
}
BENCHMARK(AnswerTextMarkdownAlone)->Unit(benchmark::kMillisecond);

// Fitting the height needs the whole document laid out at the view's width: that part
// of the card's cost is the same for any view that shows the answer whole.
void AnswerTextMarkdownLaidOut(benchmark::State& state) {
  BenchApp();
  const QString answer = AnswerBenchMarkdown();
  for (auto _ : state) {
    QTextDocument document;
    document.setMarkdown(answer);
    document.setTextWidth(420);
    benchmark::DoNotOptimize(document.size().height());
  }
}
BENCHMARK(AnswerTextMarkdownLaidOut)->Unit(benchmark::kMillisecond);

// A streamed answer: the card is handed the whole text so far each time it grows, 2,000
// times up to 40 KB with a code block every few paragraphs. The floor is reading each
// of those texts as Markdown alone; the card should stay within half as much again.
// The last call, on the whole 40 KB, is measured on its own too.
QStringList AnswerBenchStream() {
  QString whole;
  for (int i = 0; whole.size() < 40 * 1024; ++i) {
    whole += QStringLiteral("Rib %1 carries 340 N; its wall is 3 mm and the stress %2 MPa.\n\n").arg(i).arg(100 + i);
    if (i % 6 == 0) whole += QStringLiteral("```cpp\nwall[%1] = 3.0;  // mm\n```\n\n").arg(i);
  }
  QStringList steps;
  for (int i = 1; i <= 2000; ++i) steps << whole.left(int(qint64(whole.size()) * i / 2000));
  return steps;
}

void AnswerTextStreamed(benchmark::State& state) {
  BenchApp();
  const QStringList steps = AnswerBenchStream();
  AnswerText view(nullptr);
  view.resize(420, 100);
  for (auto _ : state)
    for (const QString& text : steps) view.Answer(text);
  benchmark::DoNotOptimize(view.height());
}
BENCHMARK(AnswerTextStreamed)->Unit(benchmark::kMillisecond)->Iterations(1);

void AnswerTextStreamedMarkdownAlone(benchmark::State& state) {
  BenchApp();
  const QStringList steps = AnswerBenchStream();
  QTextDocument document;
  for (auto _ : state)
    for (const QString& text : steps) document.setMarkdown(text);
  benchmark::DoNotOptimize(document.blockCount());
}
BENCHMARK(AnswerTextStreamedMarkdownAlone)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same texts read and laid out at the card's width: fitting the height needs that
// layout at every call, whoever shows the answer.
void AnswerTextStreamedLaidOut(benchmark::State& state) {
  BenchApp();
  const QStringList steps = AnswerBenchStream();
  for (auto _ : state)
    for (const QString& text : steps) {
      QTextDocument document;
      document.setMarkdown(text);
      document.setTextWidth(420);
      benchmark::DoNotOptimize(document.size().height());
    }
}
BENCHMARK(AnswerTextStreamedLaidOut)->Unit(benchmark::kMillisecond)->Iterations(1);

void AnswerTextStreamedLastCall(benchmark::State& state) {
  BenchApp();
  const QString last = AnswerBenchStream().last();
  AnswerText view(nullptr);
  view.resize(420, 100);
  for (auto _ : state) view.Answer(last);
  benchmark::DoNotOptimize(view.height());
}
BENCHMARK(AnswerTextStreamedLastCall)->Unit(benchmark::kMillisecond);

}  // namespace
