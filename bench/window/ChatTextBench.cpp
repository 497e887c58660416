// What one redraw of a streamed chat answer costs: the reply view shows the whole
// answer so far at most every 60 ms, so a redraw of a long answer must stay well below
// that. A long answer with a table, a code block, units and checked numbers. A whole
// stream shows every prefix in turn, so it grows with the square of the answer's length
// whatever the view does; parsing each prefix's Markdown alone, in the same run, is the
// floor it is measured against.

#include "assist/AssistChatText.h"

#include <benchmark/benchmark.h>
#include "BenchApp.h"

#include <QTextDocument>

namespace {

QString LongChatAnswer(int paragraphs) {
  QString text;
  for (int i = 0; i < paragraphs; ++i) {
    text += QStringLiteral("The wall of rib %1 is 12.3456 mm thick and carries 340 N at 20 °C; the stress is "
                           "%2 MPa, below the limit of 235 MPa. **Keep** the fillet of 2 mm.\n\n")
                .arg(i)
                .arg(100 + i);
    if (i % 10 == 0)
      text += QStringLiteral("| Feature | Size |\n|---|---|\n| Pad%1 | 10.00001 mm |\n| Hole%1 | 6.5 mm |\n\n"
                             "```\nwall = 12.3456 mm\n```\n\n")
                  .arg(i);
  }
  return text;
}

QList<ChatRules::NumberMark> ChatBenchMarks() {
  QList<ChatRules::NumberMark> marks;
  for (const char* number : {"12.3456 mm", "340 N", "235 MPa", "2 mm"}) {
    ChatRules::NumberMark mark;
    mark.text = QLatin1String(number);
    mark.confirmed = true;
    marks << mark;
  }
  return marks;
}

void ChatTextShowLongAnswer(benchmark::State& state) {
  BenchApp();
  const QString answer = LongChatAnswer(int(state.range(0)));
  const QList<ChatRules::NumberMark> marks = ChatBenchMarks();
  ChatText view;
  view.resize(420, 100);
  for (auto _ : state) {
    view.Show(answer, marks);
    benchmark::DoNotOptimize(view.MarksPlaced());
  }
}
BENCHMARK(ChatTextShowLongAnswer)->Arg(10)->Arg(60)->Unit(benchmark::kMillisecond);

void ChatTextShowStreamedSoFar(benchmark::State& state) {
  BenchApp();
  const QString answer = LongChatAnswer(int(state.range(0)));
  ChatText view;
  view.resize(420, 100);
  for (auto _ : state) {
    view.Show(answer, {});
    benchmark::ClobberMemory();
  }
}
BENCHMARK(ChatTextShowStreamedSoFar)->Arg(60)->Unit(benchmark::kMillisecond);

// The answer as the chat panel has it after each chunk: one paragraph more each time.
QStringList ChatBenchPrefixes(int chunks) {
  QStringList prefixes;
  for (int i = 1; i <= chunks; ++i) prefixes << LongChatAnswer(i);
  return prefixes;
}

// A whole streamed answer: the view shows every prefix, marks and all.
void ChatTextStreamWhole(benchmark::State& state) {
  BenchApp();
  const QStringList prefixes = ChatBenchPrefixes(int(state.range(0)));
  const QList<ChatRules::NumberMark> marks = ChatBenchMarks();
  ChatText view;
  view.resize(420, 100);
  for (auto _ : state) {
    for (const QString& prefix : prefixes) view.Show(prefix, marks);
    benchmark::DoNotOptimize(view.MarksPlaced());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(ChatTextStreamWhole)->RangeMultiplier(2)->Range(8, 64)->Unit(benchmark::kMillisecond)->Complexity();

// The same prefixes through QTextDocument::setMarkdown alone: no rounding, units, code
// bands, marks or layout.
void ChatTextStreamMarkdownOnly(benchmark::State& state) {
  BenchApp();
  const QStringList prefixes = ChatBenchPrefixes(int(state.range(0)));
  QTextDocument document;
  for (auto _ : state) {
    for (const QString& prefix : prefixes) document.setMarkdown(prefix, QTextDocument::MarkdownDialectGitHub);
    benchmark::DoNotOptimize(document.blockCount());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(ChatTextStreamMarkdownOnly)->RangeMultiplier(2)->Range(8, 64)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
