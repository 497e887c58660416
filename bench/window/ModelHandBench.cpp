// The model's hand over a large window: "list" and "press" over 5,000 named controls and
// 200 menu entries, with the catalogue kept and after a change that makes it stale, beside
// a bare walk of the window's objects reading their ids; and the cost of the hand's
// application-wide event filter on a storm of events sent to a widget.

#include "common/HandId.h"
#include "common/ModelHand.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>

#include <memory>

#include <benchmark/benchmark.h>
#include "BenchApp.h"

namespace {

// A window of 5,000 named buttons and ten menus of twenty entries each, half of them
// unnamed (the catalogue names those by their menu path); each menu fills itself before
// it opens the way the window's menus do, without changing its entries.
struct HandBenchWindow {
  QApplication& app = BenchApp();
  QMainWindow main;
  std::unique_ptr<ModelHand> hand;
  int clicks = 0;

  HandBenchWindow() {
    auto* page = new QWidget(&main);
    auto* grid = new QGridLayout(page);
    for (int i = 0; i < 5000; ++i) {
      auto* button = new QPushButton(QStringLiteral("Control %1").arg(i), page);
      HandId(button, QStringLiteral("bench.control-%1").arg(i));
      grid->addWidget(button, i / 50, i % 50);
      QObject::connect(button, &QPushButton::clicked, &main, [this] { ++clicks; });
    }
    main.setCentralWidget(page);
    for (int m = 0; m < 10; ++m) {
      QMenu* menu = main.menuBar()->addMenu(QStringLiteral("Menu %1").arg(m));
      for (int e = 0; e < 20; ++e) {
        QAction* entry = menu->addAction(QStringLiteral("Entry %1...").arg(e));
        if (e % 2 == 0) HandId(entry, QStringLiteral("bench.menu-%1.entry-%2").arg(m).arg(e));
      }
      QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
        for (QAction* entry : menu->actions()) entry->setEnabled(true);
      });
    }
    main.resize(1600, 950);
    main.show();
    QApplication::processEvents();
    hand = std::make_unique<ModelHand>(&main, [] { return QJsonObject{{QStringLiteral("line"), QString()}}; });
  }

  // A change of one control's id, as the window makes when a panel is rebuilt: the next
  // lookup builds the catalogue again.
  void Change(benchmark::State& state, int turn) {
    state.PauseTiming();
    HandId(main.centralWidget()->findChild<QPushButton*>(),
           QStringLiteral("bench.control-0%1").arg(turn % 2 ? QStringLiteral("-moved") : QString()));
    state.ResumeTiming();
  }
};

void HandListWarm(benchmark::State& state) {
  HandBenchWindow w;
  qsizetype count = 0;
  for (auto _ : state) count = w.hand->Answer({{QStringLiteral("op"), QStringLiteral("list")}})
                                   .value(QStringLiteral("count"))
                                   .toInteger();
  state.counters["controls"] = double(count);
}
BENCHMARK(HandListWarm)->Unit(benchmark::kMillisecond);

void HandListAfterAChange(benchmark::State& state) {
  HandBenchWindow w;
  int turn = 0;
  for (auto _ : state) {
    w.Change(state, ++turn);
    benchmark::DoNotOptimize(w.hand->Answer({{QStringLiteral("op"), QStringLiteral("list")}}));
  }
}
BENCHMARK(HandListAfterAChange)->Unit(benchmark::kMillisecond);

// The catalogue alone, as every lookup takes it: the menus prepared, then the cached list,
// or a new one after a change.
void HandCatalogueWarm(benchmark::State& state) {
  HandBenchWindow w;
  qsizetype count = 0;
  for (auto _ : state) {
    w.hand->OpenMenus();
    count = w.hand->Controls().size();
  }
  state.counters["controls"] = double(count);
}
BENCHMARK(HandCatalogueWarm)->Unit(benchmark::kMillisecond);

void HandCatalogueAfterAChange(benchmark::State& state) {
  HandBenchWindow w;
  int turn = 0;
  for (auto _ : state) {
    w.Change(state, ++turn);
    w.hand->OpenMenus();
    benchmark::DoNotOptimize(w.hand->Controls().size());
  }
}
BENCHMARK(HandCatalogueAfterAChange)->Unit(benchmark::kMillisecond);

const QJsonObject kHandBenchPress{{QStringLiteral("op"), QStringLiteral("press")},
                                  {QStringLiteral("id"), QStringLiteral("bench.control-4999")}};

void HandPressWarm(benchmark::State& state) {
  HandBenchWindow w;
  for (auto _ : state) benchmark::DoNotOptimize(w.hand->Answer(kHandBenchPress));
  if (w.clicks == 0) state.SkipWithError("the press reached no button");
}
BENCHMARK(HandPressWarm)->Unit(benchmark::kMillisecond);

void HandPressAfterAChange(benchmark::State& state) {
  HandBenchWindow w;
  int turn = 0;
  for (auto _ : state) {
    w.Change(state, ++turn);
    benchmark::DoNotOptimize(w.hand->Answer(kHandBenchPress));
  }
  if (w.clicks == 0) state.SkipWithError("the press reached no button");
}
BENCHMARK(HandPressAfterAChange)->Unit(benchmark::kMillisecond);

// The floor under the catalogue: every object of the window once, its id read.
void HandBareWalk(benchmark::State& state) {
  HandBenchWindow w;
  qsizetype named = 0;
  for (auto _ : state) {
    named = 0;
    for (QObject* object : w.main.findChildren<QObject*>())
      if (!ModelHand::IdOf(object).isEmpty()) ++named;
  }
  state.counters["named"] = double(named);
}
BENCHMARK(HandBareWalk)->Unit(benchmark::kMillisecond);

// 10,000 events sent to one widget, with or without a hand's filter on the application:
// an event nothing handles (the filter's whole cost shows), and a mouse move over a button
// in a window, which the button passes on to its window as it does for a person's pointer.
void HandEventStorm(benchmark::State& state) {
  BenchApp();
  QWidget window;
  auto* button = new QPushButton(QStringLiteral("Poke"), &window);
  window.resize(200, 100);
  window.show();
  QApplication::processEvents();
  std::unique_ptr<ModelHand> hand;
  if (state.range(0)) hand = std::make_unique<ModelHand>(&window);
  const bool moves = state.range(1) != 0;
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) {
      if (moves) {
        QMouseEvent event(QEvent::MouseMove, QPointF(10, 10), button->mapToGlobal(QPointF(10, 10)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &event);
      } else {
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(button, &event);
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * 10000);
  state.SetLabel(std::string(moves ? "mouse moves, " : "plain events, ") +
                 (state.range(0) ? "with the hand's filter" : "without it"));
}
BENCHMARK(HandEventStorm)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
