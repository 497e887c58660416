// The answer text rules over a long streamed answer: the answer view runs them on the
// whole text at every redraw (at most every 60 ms while tokens come), so one pass must
// stay well inside that.

#include "assist/ChatRules.h"

#include <benchmark/benchmark.h>

namespace {

// About 64 KB of Markdown: sentences with decimals and units, inline code, and a
// fenced block every twentieth paragraph.
QString ChatBenchAnswer() {
  QString text;
  for (int i = 0; i < 400; ++i) {
    text += QStringLiteral("The wall of rib %1 is 3.14159 mm thick and carries 12.3456 kN at 0.0123456 MPa; "
                           "see `x = 2.71828` and version 1.2.3.\n")
                .arg(i);
    if (i % 20 == 0) text += QStringLiteral("```python\nimport math\nr = 12.3456 mm\n```\n");
  }
  return text;
}

void ChatRulesRoundAndKeepUnits(benchmark::State& state) {
  const QString answer = ChatBenchAnswer();
  for (auto _ : state) {
    const QString shown = ChatRules::KeepUnitsTogether(ChatRules::RoundMarkdown(answer));
    benchmark::DoNotOptimize(shown.size());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * answer.size() * 2);
}
BENCHMARK(ChatRulesRoundAndKeepUnits)->Unit(benchmark::kMillisecond);

void ChatRulesMarks(benchmark::State& state) {
  const QString answer = ChatBenchAnswer();
  QList<AskClaim> claims;
  for (int i = 0; i < 50; ++i)
    claims << AskClaim{QStringLiteral("rib %1 is 3.142 mm and carries 12.35 kN").arg(i),
                       i % 7 ? QStringLiteral("supported") : QStringLiteral("no evidence"), {}, {}, {}};
  for (auto _ : state) benchmark::DoNotOptimize(ChatRules::MarksFor(answer, claims).size());
}
BENCHMARK(ChatRulesMarks)->Unit(benchmark::kMillisecond);

}  // namespace
