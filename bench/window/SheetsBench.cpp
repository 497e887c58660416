// The materials page filtering a large library, and a sheet building and wiping
// its rows. The reference is 100 ms per keystroke for the search.
#include "engine/Engine.h"
#include "sheets/MaterialsSheet.h"
#include "sheets/SheetRows.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>
#include "BenchApp.h"

namespace {

// Times page code against an engine reply made up in memory, so the cards need no engine run. The
// populate benchmark hands the same reply to its page again every round, while the keystroke one
// loads it once, before timing starts, and then only searches. The third leaves the library out
// and builds, then wipes, rows on a plain QWidget. BenchApp comes first in each, because Qt
// widgets need an application object before them.
EngineReply Library(int cards) {
  static const char* families[] = {"Steel", "Aluminium", "Plastic", "Wood", "Copper", "Titanium", "Glass", "Paint"};
  QJsonArray list;
  for (int i = 0; i < cards; ++i) {
    // Every eighth card, the Paint one, has no fields and no models: cards 7 and 15 are bare,
    // while card 8 is Steel with density 1008.
    const bool data = i % 8 != 7;
    QJsonArray fields;
    if (data) {
      fields << QJsonObject{{"key", "Density"}, {"label", "density"}, {"flag", "--density"},
                            {"value", 1000 + i}, {"unit", "kg/m^3"}}
             << QJsonObject{{"key", "YoungsModulus"}, {"label", "youngs modulus"}, {"flag", "--youngs"},
                            {"value", 2000.0 + i * 3}, {"unit", "MPa"}};
    }
    // The index in the name keeps it unique, since the eight families repeat.
    list << QJsonObject{{"name", QStringLiteral("Card-%1_%2").arg(families[i % 8]).arg(i)},
                        {"library", i % 50 == 0 ? "own" : "builtin"},
                        {"family", families[i % 8]},
                        {"models", data ? QJsonArray{"elastic", "thermal"} : QJsonArray{}},
                        {"source", "bench shelf"},
                        {"description", QStringLiteral("card number %1").arg(i)},
                        {"file", QStringLiteral("card%1.FCMat").arg(i)},
                        {"answers", "stress studies"},
                        {"fields", fields}};
  }
  EngineReply reply;
  reply.ran = true;
  reply.exitCode = 0;
  reply.json = QJsonDocument(list);
  return reply;
}

void BM_MaterialsPopulateAndFilter(benchmark::State& state) {
  BenchApp();
  MaterialsSheet page(nullptr);
  const EngineReply reply = Library(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    page.TakeLibrary(reply);  // reads the list, PopulateList, ApplyFilter
    page.Find(QStringLiteral("steel"));
    // The empty text ends each round, so clearing the search is timed as well.
    page.Find(QString());
  }
  Engine::StopAll();
}
BENCHMARK(BM_MaterialsPopulateAndFilter)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_MaterialsSearchKeystroke(benchmark::State& state) {
  BenchApp();
  MaterialsSheet page(nullptr);
  page.TakeLibrary(Library(static_cast<int>(state.range(0))));
  bool flip = false;
  for (auto _ : state) {
    // The text differs from the previous round's each time, as it does while typing. With 10,000
    // cards, 1,111 descriptions contain the shorter text and 111 of those also contain the longer.
    page.Find(flip ? QStringLiteral("card number 12") : QStringLiteral("card number 1"));
    flip = !flip;
  }
  Engine::StopAll();
}
BENCHMARK(BM_MaterialsSearchKeystroke)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SheetRowsBuildAndWipe(benchmark::State& state) {
  BenchApp();
  QWidget page;
  const SheetRows::Page parts = SheetRows::BuildPage(&page, "BenchInfo");
  QStringList said;
  for (auto _ : state) {
    for (int i = 0; i < state.range(0); ++i) {
      QLabel* cell = SheetRows::TwoCellRow(parts.body, parts.rows, said, QStringLiteral("row %1").arg(i),
                                           QStringLiteral("value %1").arg(i), SheetRows::kPlain, false);
      if (i % 4 == 0) SheetRows::MarkReasoned(cell, parts.info, QStringLiteral("BenchRow%1").arg(i), "why");
    }
    SheetRows::ClearRows(parts.rows, parts.info);
    // Emptied each round, so no round starts with text left by the one before.
    said.clear();
    // No event loop runs between rounds, so deletions posted with deleteLater are carried out here
    // and count in the time.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
BENCHMARK(BM_SheetRowsBuildAndWipe)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
