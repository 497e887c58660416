// One line of a model download on the AI models page: PullMoved finds the size's bar
// and text and sets them, against a full Draw of the same page (six sizes, forty source
// rows), which a page that redrew per line would pay for every line. The aim is a
// fiftieth of the draw or less.

#include "assist/AiModelsPage.h"
#include "assist/LocalModelSetup.h"

#include <QCoreApplication>
#include <QEvent>
#include <QJsonArray>
#include <QJsonObject>

#include <benchmark/benchmark.h>
#include "BenchAiModels.h"
#include "BenchApp.h"

namespace {

constexpr int kAiBenchSizes = 6;
constexpr int kAiBenchSources = 40;

QJsonArray AiBenchSizeRows() {
  QJsonArray tierRows;
  for (int i = 0; i < kAiBenchSizes; ++i) {
    tierRows.append(QJsonObject{{"tier", QStringLiteral("size-%1").arg(i)},
                                {"name", QStringLiteral("Size %1").arg(i)},
                                {"model", QStringLiteral("model-%1:7b").arg(i)},
                                {"standIn", i % 2 == 0},
                                {"sizeBytes", 4.7e9},
                                {"memoryBytes", 8e9},
                                {"source", "ollama"},
                                {"fit", QJsonObject{{"verdict", i < 4 ? "fits" : "does not fit"}, {"why", "memory"}}},
                                {"installed", i == 0}});
  }
  return tierRows;
}

LocalModelRecord::Event AiBenchProgress(int i) {
  LocalModelRecord::Event event;
  event.event = QStringLiteral("progress");
  event.tier = QStringLiteral("size-1");
  event.model = QStringLiteral("model-1:7b");
  event.doneBytes = 1e6 * (i % 4000);
  event.totalBytes = 4.7e9;
  event.bytesPerSecond = 25e6;
  event.secondsLeft = 188 - (i % 4000) / 25;
  return event;
}

// The page drawn with the second size downloading.
void AiBenchDownloading(AiModelsPage& page) {
  LocalModelSetup* setup = LocalModelSetup::Instance();
  setup->inputs.pulling = true;
  setup->inputs.pullTier = QStringLiteral("size-1");
  setup->inputs.pullModel = QStringLiteral("model-1:7b");
  setup->inputs.hasProgress = true;
  setup->inputs.progress = AiBenchProgress(0);
  BenchAiModelsDrawn(page, AiBenchSizeRows(), kAiBenchSources);
}

void AiModelsPagePullMoved(benchmark::State& state) {
  BenchApp();
  qputenv("KESK_KEYSTORE", "memory");
  AiModelsPage page(nullptr);
  AiBenchDownloading(page);
  int i = 0;
  for (auto _ : state) {
    LocalModelSetup::Instance()->inputs.progress = AiBenchProgress(++i);
    page.PullMoved();
  }
}
BENCHMARK(AiModelsPagePullMoved);

void AiModelsPageDraw(benchmark::State& state) {
  BenchApp();
  qputenv("KESK_KEYSTORE", "memory");
  AiModelsPage page(nullptr);
  AiBenchDownloading(page);
  for (auto _ : state) {
    page.Draw();
    // The emptied sections' widgets go when control is back in the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
BENCHMARK(AiModelsPageDraw)->Unit(benchmark::kMillisecond);

}  // namespace
