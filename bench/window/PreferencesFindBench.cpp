// One keystroke in the preferences window's search: FindEverywhere over every page,
// the AI models page drawn with forty source rows, against a bare walk of the same
// labels' texts that only compares them. The aim is under three times the bare walk.

#include "assist/AiModelsPage.h"
#include "settings/PreferencesWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QStackedWidget>

#include <benchmark/benchmark.h>
#include "BenchApp.h"

namespace {

constexpr int kPrefFindSources = 40;

// The AI models page as it reads once every source has answered.
void PrefFindFill(AiModelsPage& page) {
  QJsonArray endpoints;
  for (int i = 0; i < kPrefFindSources; ++i) {
    endpoints.append(QJsonObject{{"id", QStringLiteral("lab-%1").arg(i)},
                                 {"name", QStringLiteral("Lab %1").arg(i)},
                                 {"endpoint", QStringLiteral("https://lab-%1.example/v1").arg(i)},
                                 {"keyEnv", QStringLiteral("LAB_%1_API_KEY").arg(i)},
                                 {"keyPresent", i % 3 == 0}});
  }
  page.surveyReply = QJsonObject{{"endpoints", endpoints}};
  page.tiersReply = QJsonObject{{"ollamaAnswering", true},
                                {"machine", QJsonObject{{"memoryBytes", 17179869184.0}, {"freeDiskBytes", 1e11}}},
                                {"rows", QJsonArray()}};
  // Every answer is in, so turning to the page reads nothing again.
  page.answered = 6;
  page.Draw();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Two texts in turn, as a person typing and taking back one letter.
const QString& PrefFindNeedle(int i) {
  static const QString needles[] = {QStringLiteral("lab 1"), QStringLiteral("lab ")};
  return needles[i % 2];
}

void PreferencesFindEverywhere(benchmark::State& state) {
  BenchApp();
  qputenv("KESK_KEYSTORE", "memory");
  PreferencesWindow window(nullptr);
  PrefFindFill(*window.aiModels);
  int i = 0;
  for (auto _ : state) window.FindEverywhere(PrefFindNeedle(++i));
  state.counters["labels"] = double(window.pageStack->findChildren<QLabel*>().size());
}
BENCHMARK(PreferencesFindEverywhere)->Unit(benchmark::kMicrosecond);

void PreferencesFindBareWalk(benchmark::State& state) {
  BenchApp();
  qputenv("KESK_KEYSTORE", "memory");
  PreferencesWindow window(nullptr);
  PrefFindFill(*window.aiModels);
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
