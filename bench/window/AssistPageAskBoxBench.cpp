// One keystroke in the Assist page's question field: the ask box is brought up to date
// (six sources on, so four chips and "2 more" are made afresh), against the same
// keystroke into a bare line edit. The aim is under 0.2 ms a keystroke.

#include "assist/AssistPage.h"
#include "assist/SlmState.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>

#include <benchmark/benchmark.h>
#include "BenchApp.h"

namespace {

constexpr int kAskBoxKeystrokes = 10000;

QString AskBoxTyped(int i) {
  // A question that grows by a letter and starts again every 60 letters.
  return QStringLiteral("how thick is the wall of the bracket near the bolt holes and why").left(1 + i % 60);
}

}  // namespace

void AssistPageAskBoxKeystroke(benchmark::State& state) {
  BenchApp();
  SlmState slm;
  SlmProvider provider;
  provider.id = QStringLiteral("ollama");
  provider.kind = QStringLiteral("ollama");
  provider.models = {QStringLiteral("llama3.1:8b")};
  slm.ShowProviders({provider});
  AssistPage page(&slm, nullptr);
  for (int n = 1; n <= 6; ++n)
    page.AddGround(QStringLiteral("region %1").arg(n), {QStringLiteral("r%1.json").arg(n)}, QString());
  int i = 0;
  for (auto _ : state) {
    page.question->setText(AskBoxTyped(++i));
    // The chips the box let go are deleted when control is back in the event loop.
    if (i % 100 == 0) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(AssistPageAskBoxKeystroke)->Iterations(kAskBoxKeystrokes)->Unit(benchmark::kMicrosecond);

void AssistPageBareFieldKeystroke(benchmark::State& state) {
  BenchApp();
  QLineEdit field;
  int i = 0;
  for (auto _ : state) field.setText(AskBoxTyped(++i));
}
BENCHMARK(AssistPageBareFieldKeystroke)->Iterations(kAskBoxKeystrokes)->Unit(benchmark::kMicrosecond);
