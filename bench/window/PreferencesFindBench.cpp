// One keystroke in the preferences window's search: FindEverywhere over every page,
// the AI models page drawn with forty source rows, against a bare walk of the same
// labels' texts that only compares them. The aim is under three times the bare walk.

#include "assist/AiModelsPage.h"
#include "settings/PreferencesWindow.h"

#include <QJsonArray>
#include <QLabel>
#include <QStackedWidget>

#include <benchmark/benchmark.h>
#include "BenchAiModels.h"
#include "BenchApp.h"

namespace {

constexpr int kPrefFindSources = 40;

// Two texts in turn, as a person typing and taking back one letter.
const QString& PrefFindNeedle(int i) {
  static const QString needles[] = {QStringLiteral("lab 1"), QStringLiteral("lab ")};
  return needles[i % 2];
}

void PreferencesFindEverywhere(benchmark::State& state) {
  BenchApp();
  qputenv("KESK_KEYSTORE", "memory");
  PreferencesWindow window(nullptr);
  BenchAiModelsDrawn(*window.aiModels, QJsonArray(), kPrefFindSources);
  int i = 0;
  for (auto _ : state) window.FindEverywhere(PrefFindNeedle(++i));
  state.counters["labels"] = double(window.pageStack->findChildren<QLabel*>().size());
}
BENCHMARK(PreferencesFindEverywhere)->Unit(benchmark::kMicrosecond);

void PreferencesFindBareWalk(benchmark::State& state) {
  BenchApp();
  qputenv("KESK_KEYSTORE", "memory");
  PreferencesWindow window(nullptr);
  BenchAiModelsDrawn(*window.aiModels, QJsonArray(), kPrefFindSources);
  int i = 0;
  for (auto _ : state) {
    const QString& needle = PrefFindNeedle(++i);
    int found = 0;
    for (int page = 0; page < window.pageStack->count(); ++page)
      for (const QLabel* label : window.pageStack->widget(page)->findChildren<QLabel*>())
        if (label->text().contains(needle, Qt::CaseInsensitive)) ++found;
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(PreferencesFindBareWalk)->Unit(benchmark::kMicrosecond);

}  // namespace
