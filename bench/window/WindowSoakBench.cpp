// window_soak: the real window, with the stand-in engine beside it, runs the main road
// again and again (a new part, a rectangle sketched and extruded, the part measured,
// every workspace in turn, the measure sheet opened and shut, every step undone, the
// part closed) and says its resident memory after each round. What grows from round to
// round is what a day of work would pile up; beside it, what the program's own small
// blocks grew by over the same rounds (kept_last_half_pct), with the driver's buffers and
// the allocator's free pages left out.
//
// Run under an X server: xvfb-run -a -s "-screen 0 1920x1080x24" kesk_bench_window
//   --benchmark_filter=window_soak
// It ends by naming the classes whose live objects grew after round 10.

#include "forms/ExtrudeDialog.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/modelling/BodiesFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/part/StepsFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/part/TasksFamily.h"
#include "window/Workspaces.h"

#include <QApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <map>
#include <unistd.h>
#include <utility>
#include <vector>

#include "BenchApp.h"
#include "window/chrome/WorkspacesFamily.h"

namespace {

double SoakResidentMb() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return -1;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  if (fields.size() < 2) return -1;
  return fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What the program holds from the heap now, freed blocks not counted: beside the
// resident figure, it tells a block still held from one the allocator has not given back.
double SoakHeapMb() {
  const struct mallinfo2 heap = mallinfo2();
  return double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
}

// What the program holds in blocks below kLargeBlockBytes, the heap's own: its widgets,
// records and caches. The large blocks beside it are mostly the driver's drawing buffers
// and the window's backing images, present or not at a round's end as the last paint
// left them, which flips the resident figure by a view's buffer (3.6 MB) between rounds.
double SoakSmallBlocksMb() {
  return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

// What of the heap sits in blocks of kLargeBlockBytes and more, each in a mapping of its
// own: mostly the driver's drawing buffers. A step in it with the small blocks steady is
// buffers of an earlier view size still held by the driver, not by the window.
double SoakLargeBlocksMb() {
  return double(mallinfo2().hblkhd) / (1024.0 * 1024.0);
}

bool SoakWaitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

void SoakSettle(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// How many live objects of each class the window's widgets, its children and every
// top-level widget hold now: a class whose count climbs from round to round is a leak.
std::map<QString, int> SoakCensus(const MainWindow& w) {
  QSet<const QObject*> seen;
  std::map<QString, int> census;
  const auto count = [&](const QObject* o) {
    if (!seen.contains(o)) {
      seen.insert(o);
      ++census[QString::fromLatin1(o->metaObject()->className())];
    }
  };
  for (const QObject* o : w.findChildren<QObject*>()) count(o);
  for (const QWidget* top : QApplication::topLevelWidgets()) {
    count(top);
    for (const QObject* o : top->findChildren<QObject*>()) count(o);
  }
  for (const QWidget* o : QApplication::allWidgets()) count(o);
  return census;
}

// The classes that have more live objects now than at the census taken before.
void SoakSayGrowth(const std::map<QString, int>& before, const std::map<QString, int>& after, int rounds) {
  std::vector<std::pair<int, QString>> grown;
  for (const auto& entry : after) {
    const auto was = before.find(entry.first);
    const int more = entry.second - (was == before.end() ? 0 : was->second);
    if (more > 0) grown.emplace_back(more, entry.first);
  }
  std::sort(grown.begin(), grown.end(), std::greater<>());
  for (const auto& g : grown)
    std::fprintf(stderr, "window_soak: %d more %s over %d rounds\n", g.first, qPrintable(g.second), rounds);
}

QJsonArray SoakSize(const MainWindow& w) {
  return w.partInHand.lastAnswer.value("measured").toObject().value("sizeMm").toArray();
}

ExtrudeDialog* SoakExtrudeShown(MainWindow& w) {
  return w.tasks().taskPanel && !w.tasks().taskPanel->isHidden() ? qobject_cast<ExtrudeDialog*>(w.tasks().taskPanel->widget()) : nullptr;
}

// Counts the resizes the view is given, shown or not: each one remakes the view's
// drawing buffers, and the driver may keep the old ones.
struct SoakResizes : QObject {
  int count = 0;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) ++count;
    return QObject::eventFilter(watched, event);
  }
};

// One round of the main road; false with the step that failed.
bool SoakRound(MainWindow& w, QString& why) {
  QTemporaryDir folder;
  w.bodies().extrudePreviewWaitMs = 1;
  w.partSession().OpenEmptySession(folder.path(), QStringLiteral("Soak"));
  if (!SoakWaitFor([&w] { return w.session && w.session->alive; }, 20000)) {
    why = "the part session did not start";
    return false;
  }
  if (!w.sketch().NewSketch(QStringLiteral("XY"), why)) return false;
  const double corners[5][2] = {{0, 0}, {40, 0}, {40, 20}, {0, 20}, {0, 0}};
  for (int i = 0; i < 4; ++i)
    w.viewport->SketchNow().AddLine(SketchPointMm{corners[i][0], corners[i][1]},
                                    SketchPointMm{corners[i + 1][0], corners[i + 1][1]});
  w.viewport->SketchTouched();
  if (!w.sketch().ExtrudeFromSketch(false, why)) return false;
  if (!SoakWaitFor([&w] { return SoakSize(w) == QJsonArray{40, 20, 10}; }, 20000)) {
    why = "the extrusion's preview did not come";
    return false;
  }
  ExtrudeDialog* dialog = SoakExtrudeShown(w);
  if (!dialog) {
    why = "the extrude dialog is not shown";
    return false;
  }
  dialog->ok->click();
  SoakSettle(200);
  w.pages().ShowMeasureSheet(true);
  SoakSettle(100);
  for (const QString& name : w.workspacesSide().workspaces->Names()) {
    w.workspacesSide().workspaces->SwitchTo(name);
    SoakSettle(30);
  }
  w.workspacesSide().workspaces->SwitchTo(QStringLiteral("Model"));
  if (w.pages().MeasureSheetShowing()) w.pages().ShowMeasureSheet(false);
  for (int undo = 0; undo < 20; ++undo) {
    QString refused;
    if (!w.steps().UndoOne(refused)) break;
    SoakSettle(50);
  }
  if (w.docs().CurrentDocument() > 0 && !w.docs().CloseDocument(w.docs().CurrentDocument(), why, true)) return false;
  SoakSettle(200);
  return true;
}

void WindowSoak(benchmark::State& state) {
  BenchApp();
  // KESK_SOAK_ROUNDS shortens or lengthens the run while a leak is being hunted.
  const int asked = qEnvironmentVariableIntValue("KESK_SOAK_ROUNDS");
  const int rounds = asked > 0 ? asked : int(state.range(0));
  QTemporaryDir home;
  qputenv("HOME", home.filePath("home").toUtf8());
  qputenv("KESK_HOME", home.filePath("kesk").toUtf8());
  qputenv("KESK_SETTINGS_DIR", home.filePath("settings").toUtf8());
  qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
  for (auto _ : state) {
    MainWindow w;
    w.resize(1600, 1000);
    BenchShowAsTheProgram(w);
    SoakSettle(500);
    std::vector<double> resident;
    std::vector<double> small;
    // The census is taken after round 10 (or before the last round of a short run), so
    // what the first rounds warm up once is not counted as growth.
    const int censusAfter = std::min(10, rounds - 1);
    std::map<QString, int> census = SoakCensus(w);
    SoakResizes resizes;
    w.viewport->installEventFilter(&resizes);
    for (int round = 0; round < rounds; ++round) {
      QString why;
      if (!SoakRound(w, why)) {
        state.SkipWithError(QStringLiteral("round %1: %2").arg(round + 1).arg(why).toStdString().c_str());
        return;
      }
      resident.push_back(SoakResidentMb());
      small.push_back(SoakSmallBlocksMb());
      // The window's and the view's sizes beside the memory: a view grown larger holds
      // larger drawing buffers, which is no leak.
      std::fprintf(
          stderr,
          "window_soak round %d: %.1f MB resident, %.1f MB in use on the heap (%.1f MB in large blocks), "
          "window %d x %d, view %d x %d, resized %d times\n",
          round + 1, resident.back(), SoakHeapMb(), SoakLargeBlocksMb(), w.width(), w.height(),
          w.viewport->width(), w.viewport->height(), std::exchange(resizes.count, 0));
      if (round + 1 == censusAfter) census = SoakCensus(w);
    }
    SoakSayGrowth(census, SoakCensus(w), rounds - censusAfter);
    const size_t tenth = std::min<size_t>(9, resident.size() - 1);
    const size_t half = resident.size() / 2;
    const double growth = resident.back() - resident[std::max(half, tenth)];
    state.counters["after_round_10_mb"] = resident[tenth];
    state.counters["last_mb"] = resident.back();
    state.counters["growth_last_half_pct"] = 100 * growth / resident[tenth];
    state.counters["per_round_kb"] = 1024 * growth / double(std::max<size_t>(1, resident.size() - 1 - std::max(half, tenth)));
    // What the program itself kept over the same rounds, in its small blocks, as a share
    // of the resident memory after round 10 and a round's worth.
    const double kept = small.back() - small[std::max(half, tenth)];
    state.counters["kept_last_half_pct"] = 100 * kept / resident[tenth];
    state.counters["kept_per_round_kb"] = 1024 * kept / double(std::max<size_t>(1, small.size() - 1 - std::max(half, tenth)));
    // Single rounds swing by tens of megabytes (what a round holds until the next one
    // lets go of it), so the growth over a long day compares the
    // median of ten rounds after the warm-up with the median of the last ten.
    if (resident.size() >= 20) {
      const auto median = [](std::vector<double> ten) {
        std::nth_element(ten.begin(), ten.begin() + 5, ten.end());
        return ten[5];
      };
      const double early = median({resident.begin() + long(tenth), resident.begin() + long(tenth) + 10});
      const double late = median({resident.end() - 10, resident.end()});
      state.counters["median_growth_pct"] = 100 * (late - early) / early;
    }
  }
}

}  // namespace

BENCHMARK(WindowSoak)->Name("window_soak")->Arg(100)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
