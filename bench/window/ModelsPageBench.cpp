// The models page's draw with 40 providers of 25 models each and 5,000 price entries,
// against the very same cards drawn without a price list: the price of each model is
// found through an index made once per draw, so the prices must cost less than the
// cards themselves (aim: the whole draw under twice the one without prices).

#include "assist/ModelsPage.h"

#include <QCoreApplication>
#include <QEvent>

#include <benchmark/benchmark.h>
#include "BenchApp.h"

namespace {

constexpr int kModelsBenchProviders = 40;
constexpr int kModelsBenchModels = 25;
constexpr int kModelsBenchPrices = 5000;

void ModelsBenchFill(ModelsPage& page, bool priced) {
  // The page's own first reads are made stale: their answers change nothing.
  ++page.round;
  page.remaining = 0;
  for (int p = 0; p < kModelsBenchProviders; ++p) {
    ModelsPage::Provider provider;
    provider.id = QStringLiteral("lab-%1").arg(p);
    provider.name = QStringLiteral("Lab %1").arg(p);
    provider.kind = QStringLiteral("openai-compat");
    provider.endpoint = QStringLiteral("https://lab-%1.example/v1").arg(p);
    provider.keyEnv = QStringLiteral("LAB_%1_KEY").arg(p);
    provider.needsKey = true;
    provider.keyPresent = p % 2 == 0;
    provider.tags = QStringList{QStringLiteral("cloud")};
    for (int m = 0; m < kModelsBenchModels; ++m) provider.models << QStringLiteral("model-%1").arg(m);
    page.providers << provider;
  }
  for (int j = 0; j < 4; ++j) {
    ModelsPage::Pin pin;
    pin.callsite = QStringLiteral("job-%1").arg(j);
    pin.task = QStringLiteral("smart");
    pin.provider = QStringLiteral("lab-%1").arg(j);
    pin.model = QStringLiteral("model-1");
    pin.source = QStringLiteral("pin");
    page.pins << pin;
  }
  if (!priced) return;
  page.catalogPresent = true;
  for (int i = 0; i < kModelsBenchPrices; ++i) {
    // Every model priced, and most of them twice: the later entry is the one shown.
    ModelsPage::Price price;
    price.provider = QStringLiteral("lab-%1").arg(i % kModelsBenchProviders);
    price.model = QStringLiteral("model-%1").arg((i / kModelsBenchProviders) % kModelsBenchModels);
    price.inPer1M = 0.25 + i % 7;
    price.outPer1M = 1.5 + i % 11;
    page.prices << price;
  }
}

void ModelsBenchDraw(benchmark::State& state, bool priced) {
  BenchApp();
  qputenv("KESK_KEYSTORE", "memory");
  ModelsPage page(nullptr);
  ModelsBenchFill(page, priced);
  for (auto _ : state) {
    page.Draw();
    // The wiped cards go when control is back in the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

void ModelsPageDrawPriced(benchmark::State& state) { ModelsBenchDraw(state, true); }
void ModelsPageDrawUnpriced(benchmark::State& state) { ModelsBenchDraw(state, false); }
BENCHMARK(ModelsPageDrawPriced)->Unit(benchmark::kMillisecond);
BENCHMARK(ModelsPageDrawUnpriced)->Unit(benchmark::kMillisecond);

}  // namespace
