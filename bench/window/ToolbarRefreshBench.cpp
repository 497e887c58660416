// The main toolbar's refresh with every command it notes made under the toolbar's ids
// and placed on the toolbar, over two parts with one selected; beside it the same
// number of bare QAction::setEnabled calls.
#include "viewport/ViewportWidget.h"
#include "window/chrome/MainToolbar.h"
#include "window/MainWindow.h"
#include "window/chrome/ToolbarFamily.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSurfaceFormat>

#include <benchmark/benchmark.h>

#include <vector>
#include "BenchApp.h"

namespace {

// The toolbar's ids: the commands on the bar, the choices in one menu.
int MakeToolbarRefreshCommands(MainWindow& w) {
  // The toolbar has to be in place before the loop, which begins its groups and adds its commands
  // through this pointer.
  w.toolbar().mainToolbar = new MainToolbar(nullptr, &w);
  const QStringList groups{"edit", "selection", "transform", "snaps", "sets", "arrange", "layers", "tools", "render"};
  const QStringList commands{
      "select.filter",    "select.select",    "select.by-name",      "select.region",   "select.crossing",
      "transform.move",   "transform.rotate", "transform.scale",     "transform.type-in", "transform.coords",
      "transform.pivot",  "snap.on",          "snap.grid",           "snap.vertex",     "snap.midpoint",
      "snap.face-centre", "snap.angle",       "snap.percent",        "sets.create",     "sets.choose",
      "sets.remove",      "arrange.mirror",   "arrange.align",       "layers.current",  "layers.add-selection",
      "tools.measure",    "tools.strength",   "tools.thermal",       "render.setup",    "render.last",
      "edit.undo",        "edit.redo",        "arrange.pattern",     "tools.section",   "tools.materials"};
  // Counts what is really made, 35 commands and then 19 choices, so that the benchmark reports 54
  // actions.
  int made = 0;
  for (const QString& id : commands) {
    // The group is the part of the id before the first dot. Two prefixes differ from their group's
    // key: select.by-name goes to selection and snap.grid to snaps, while tools.measure keeps
    // tools.
    const QString group = id.section('.', 0, 0);
    const QString key = group == QLatin1String("select") ? QStringLiteral("selection")
                        : group == QLatin1String("snap") ? QStringLiteral("snaps")
                                                         : group;
    // A group is begun at its first command. Later ids such as arrange.pattern and tools.section
    // return to groups met earlier, and the test on GroupKeys skips a key the toolbar already
    // lists.
    if (groups.contains(key) && !w.toolbar().mainToolbar->GroupKeys().contains(key)) w.toolbar().mainToolbar->BeginGroup(key, key);
    // The handler is empty, since the benchmark refreshes the actions and does not trigger them.
    QAction* action = w.toolbar().MakeCommand(id, id, QString(), true, [] {});
    w.toolbar().mainToolbar->AddCommand(action, QStringLiteral("Filter"), id, false, false);
    ++made;
  }
  // The window is the menu's parent and deletes it. The menu is never opened here; it gives the
  // choices a place to live.
  auto* menu = new QMenu(&w);
  const QStringList choices{"select.filter.all",      "select.filter.geometry", "select.filter.faces",
                            "select.filter.edges",    "select.filter.vertices", "select.filter.sketches",
                            "select.filter.parts",    "select.filter.results",  "select.region.rectangle",
                            "select.region.circle",   "select.region.lasso",    "select.region.paint",
                            "transform.coords.world", "transform.coords.local", "transform.coords.view",
                            "transform.coords.pick",  "transform.pivot.center", "transform.pivot.origin",
                            "transform.pivot.pick"};
  for (const QString& id : choices) {
    // The label is the part after the last dot, so transform.pivot.center reads center.
    w.toolbar().MakeChoice(menu, id, id.section('.', -1), [] {});
    ++made;
  }
  return made;
}

void NoteMainToolbarEveryCommand(benchmark::State& state) {
  BenchApp();
  MainWindow w;
  const int made = MakeToolbarRefreshCommands(w);
  std::vector<ViewportPart> parts(2);
  parts[0].name = QStringLiteral("base");
  parts[1].name = QStringLiteral("lid");
  w.viewport->TakeParts(std::move(parts));
  // The index refers to the parts just handed over, so the selection has to follow TakeParts.
  w.viewport->SelectPart(0);
  // Nothing in this loop alters the parts or the selection, so this times a refresh from an
  // unchanged window state.
  for (auto _ : state) w.toolbar().NoteMainToolbar();
  state.counters["actions"] = made;
}
BENCHMARK(NoteMainToolbarEveryCommand)->Unit(benchmark::kMicrosecond);

void BareSetEnabledForTheToolbar(benchmark::State& state) {
  BenchApp();
  // Parent of all the actions below, which are deleted with it when the function returns.
  QObject owner;
  std::vector<QAction*> actions;
  // 54 is the count MakeToolbarRefreshCommands returns. It is written out here, so adding an id to
  // either list there means raising it too, or the two benchmarks stop comparing like with like.
  for (int i = 0; i < 54; ++i) actions.push_back(new QAction(QStringLiteral("Command %1").arg(i), &owner));
  // An action starts enabled and setEnabled returns early when the value is unchanged. Starting
  // with false and flipping after every pass makes each call a real change.
  bool on = false;
  for (auto _ : state) {
    for (QAction* action : actions) action->setEnabled(on);
    on = !on;
  }
}
BENCHMARK(BareSetEnabledForTheToolbar)->Unit(benchmark::kMicrosecond);

}  // namespace
