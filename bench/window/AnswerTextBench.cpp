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

}  // namespace
