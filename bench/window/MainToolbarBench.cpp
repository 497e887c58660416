// The main toolbar mirroring its actions: a refresh of the window greys or frees every
// toolbar command, and each change reaches its button through Sync. Beside it, the
// same number of bare QAction::setEnabled calls, and a refresh of as many registered
// commands in the window's command registry.
#include "window/chrome/CommandRegistry.h"
#include "window/chrome/MainToolbar.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>
#include "BenchApp.h"

namespace {

// Picked by i % 8 as the commands are made, so sixty commands cycle through the eight names:
// command 59 takes index 3, "Rotate".
const char* const kGlyphs[] = {"Undo", "Redo", "Filter", "Rotate", "Scale", "Snap", "Layers", "Render"};

// The bar, its groups and its actions are built once, before timing. The loop then touches nothing
// but the actions, so whatever the bar does in answer to their change signals is what gets
// measured on top of the bare calls.
void BM_MainToolbarMirror(benchmark::State& state) {
  BenchApp();
  QMainWindow window;
  QLabel info;
  auto* bar = new MainToolbar(&info, &window);
  std::vector<QAction*> actions;
  for (int i = 0; i < state.range(0); ++i) {
    // A group has to be open before its first command is added. With 60 commands one opens at i =
    // 0, 8, up to 56, and the last holds only commands 56 to 59.
    if (i % 8 == 0) bar->BeginGroup(QStringLiteral("group%1").arg(i / 8), QStringLiteral("Group %1").arg(i / 8));
    auto* action = new QAction(QStringLiteral("Command %1...").arg(i), &window);
    action->setStatusTip(QStringLiteral("nothing is open in the viewport, so there is nothing to act on"));
    bar->AddCommand(action, QString::fromLatin1(kGlyphs[i % 8]), QStringLiteral("bench.command-%1").arg(i), false,
                    false);
    actions.push_back(action);
  }
  // A new QAction is enabled, so the first pass, with false, is already a change.
  // QAction::setEnabled returns without a signal when the state stays the same, so without the
  // flip after each pass later turns would measure nothing.
  bool on = false;
  for (auto _ : state) {
    for (QAction* action : actions) action->setEnabled(on);
    on = !on;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MainToolbarMirror)->Arg(60)->Unit(benchmark::kMicrosecond);

void BM_BareSetEnabled(benchmark::State& state) {
  BenchApp();
  QObject owner;
  std::vector<QAction*> actions;
  for (int i = 0; i < state.range(0); ++i) actions.push_back(new QAction(QStringLiteral("Command %1").arg(i), &owner));
  bool on = false;
  for (auto _ : state) {
    for (QAction* action : actions) action->setEnabled(on);
    on = !on;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareSetEnabled)->Arg(60)->Unit(benchmark::kMicrosecond);

void BM_CommandRegistryRefresh(benchmark::State& state) {
  BenchApp();
  CommandRegistry registry;
  // Each whyNot captures this flag by reference, so one flip changes the answer of every
  // registered command.
  bool blocked = false;
  for (int i = 0; i < state.range(0); ++i) {
    UserCommand command;
    command.id = QStringLiteral("bench.command-%1").arg(i);
    command.label = QStringLiteral("Command %1").arg(i);
    command.tip = QStringLiteral("Does command %1").arg(i);
    command.run = [] {};
    command.whyNot = [&blocked] { return blocked ? QStringLiteral("Open a part first.") : QString(); };
    registry.Register(command);
    registry.Action(command.id);
  }
  for (auto _ : state) {
    // Flipped before the refresh, so no two refreshes in a row find the same answers: the first
    // turn gets the reason, the second an empty string.
    blocked = !blocked;
    registry.Refresh();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CommandRegistryRefresh)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace
