// The menu bar's two refreshes: NoteCommands at every change of subject asks every
// why-not of the bar (about 300 once all twenty menus are filled), and MenuRows opens
// every menu as though it were shown and lists every entry.

#include "window/MainWindow.h"
#include "window/menus/MenuBook.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <benchmark/benchmark.h>
#include "BenchApp.h"

namespace {

// The window's own menus, topped up to 300 why-nots with entries like the later
// menus' (a cheap reading of the window's state, in submenus of ten).
MainWindow* FullBar() {
  BenchApp();
  auto* w = new MainWindow;
  w->NobodyIsHere();
  QMenu* more = w->menuBar()->addMenu(QStringLiteral("More"));
  QMenu* group = nullptr;
  for (int i = 0; w->menus().whyNots.size() < 300; ++i) {
    if (i % 10 == 0) group = more->addMenu(QStringLiteral("Group %1").arg(i / 10));
    w->menus().MenuAct(group, QStringLiteral("Entry %1...").arg(i), QStringLiteral("more.entry-%1").arg(i), {}, [w, i] {
      return w->projectRoot.isEmpty() && i % 2 ? QStringLiteral("No project open. Use File > Open Project.")
                                               : QString();
    });
  }
  // Refreshed when it opens, as the bar's own menus are.
  QObject::connect(more, &QMenu::aboutToShow, w, [w, more] { w->menus().NoteMenu(more); });
  return w;
}

void NoteCommandsWholeBar(benchmark::State& state) {
  MainWindow* w = FullBar();
  for (auto _ : state) w->menus().NoteCommands();
  state.counters["whyNots"] = double(w->menus().whyNots.size());
  delete w;
}
BENCHMARK(NoteCommandsWholeBar)->Unit(benchmark::kMillisecond);

void MenuRowsWholeBar(benchmark::State& state) {
  MainWindow* w = FullBar();
  qsizetype rows = 0;
  for (auto _ : state) rows = w->menus().MenuRows().size();
  state.counters["rows"] = double(rows);
  delete w;
}
BENCHMARK(MenuRowsWholeBar)->Unit(benchmark::kMillisecond);

}  // namespace
