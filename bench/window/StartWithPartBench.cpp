// window_start_part: the workbench started as a person starts it with a part on its
// command line, a binary STL of a million triangles, from the moment the X server maps
// its window to the moment the program says the first frame that draws the part is on
// screen (start_ms, the median of five starts in one home after its first start, both
// taken on this process's clock as they happen), against reading and welding the same file (its edges found as the view finds
// them) in this process, taking turns with the starts (floor_ms). The window's own start
// runs beside the read, as it does for a person. said_ms is the same span as the program
// stamps it, from its window's first expose, which comes late when the program is busy
// just after it asked for the map.
//
// Run under an X server: xvfb-run -a -s "-screen 0 1920x1080x24" kesk_bench_window
//   --benchmark_filter=window_start_part

#include "geometry/Mesh.h"
#include "geometry/SmoothAndEdge.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#if defined(KESK_BENCH_XCB)
#include <poll.h>
#include <xcb/xcb.h>
#endif

#include "BenchApp.h"
#include "BenchMeshes.h"

namespace {

// What a start said of the milestone in milliseconds since its start, or -1.
double StartMilestoneMs(const QByteArray& said, const char* milestone) {
  const QRegularExpression line(QStringLiteral("KESK_TIMING %1 (\\d+) ms").arg(QLatin1String(milestone)));
  const QRegularExpressionMatch match = line.match(QString::fromUtf8(said));
  return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

qint64 StartNowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

#if defined(KESK_BENCH_XCB)
// Watches the X server, on a connection and a thread of its own, for the first top-level
// window of one process to be mapped, and notes the moment the server tells of it.
class StartMapWatch {
 public:
  StartMapWatch() : c_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(c_)) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (xcb_generic_error_t* refused =
            xcb_request_check(c_, xcb_change_window_attributes_checked(c_, root_, XCB_CW_EVENT_MASK, &mask))) {
      std::free(refused);
      return;
    }
    const char name[] = "_NET_WM_PID";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, sizeof name - 1, name), nullptr);
    if (!atom) return;
    pidAtom_ = atom->atom;
    std::free(atom);
    watching_ = std::thread([this] { Watch(); });
  }
  ~StartMapWatch() {
    stop_ = true;
    if (watching_.joinable()) watching_.join();
    xcb_disconnect(c_);
  }
  bool Watching() const { return watching_.joinable(); }
  // From now on, waits for a window of pid's.
  void Expect(qint64 pid) {
    mappedNs_ = -1;
    pid_ = pid;
  }
  // When the server said the window was mapped, on StartNowNs's clock, or -1.
  qint64 MappedNs() const { return mappedNs_; }

 private:
  void Watch() {
    pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
    while (!stop_ && !xcb_connection_has_error(c_)) {
      while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
        const qint64 at = StartNowNs();
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
          const auto* mapped = reinterpret_cast<const xcb_map_notify_event_t*>(event);
          if (!mapped->override_redirect && mappedNs_ < 0 && pid_ > 0 && PidOf(mapped->window) == pid_)
            mappedNs_ = at;
        }
        std::free(event);
      }
      poll(&fd, 1, 20);
    }
  }
  qint64 PidOf(xcb_window_t window) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    qint64 pid = -1;
    if (reply && xcb_get_property_value_length(reply) == 4)
      pid = *static_cast<const uint32_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return pid;
  }

  xcb_connection_t* c_;
  xcb_window_t root_ = 0;
  xcb_atom_t pidAtom_ = 0;
  std::thread watching_;
  std::atomic<bool> stop_{false};
  std::atomic<qint64> pid_{0};
  std::atomic<qint64> mappedNs_{-1};
};
#endif

void WindowStartPart(benchmark::State& state) {
  BenchApp();
#if !defined(KESK_BENCH_XCB)
  state.SkipWithError("built without the X client library that sees the window mapped");
  return;
#else
  StartMapWatch maps;
  if (!maps.Watching()) {
    state.SkipWithError("no X server to watch the window's map on");
    return;
  }
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("sheet.stl"));
  const int n = int(state.range(0));
  if (!BenchWriteSheetStl(path, n,
                          [](float x, float y) { return 10 * std::sin(x / 17) * std::cos(y / 23); })) {
    state.SkipWithError("the part could not be written");
    return;
  }
  const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/dazovived");
  // One home for every start, as a person has: the first start of a fresh install meets
  // cold caches (the driver's compiled shaders, Qt's program binaries), and every start
  // after it finds them warm. That first start is timed apart (first_ms), and start_ms is
  // the median of the five after it, what a person meets every day.
  const QString home = folder.filePath(QStringLiteral("home"));
  // The driver finds its cache through XDG_CACHE_HOME or else the account's own home, not
  // HOME: without this, every start used the cache this machine's other programs warmed,
  // and no first start was cold. Set here, the starts inherit it; this process has made
  // its context already, and later benchmarks get the variable back as it was.
  const QByteArray cacheWas = qgetenv("XDG_CACHE_HOME");
  const bool cacheWasSet = qEnvironmentVariableIsSet("XDG_CACHE_HOME");
  qputenv("XDG_CACHE_HOME", QFile::encodeName(home + QStringLiteral("/.cache")));
  const auto cacheBack = qScopeGuard([&] {
    if (cacheWasSet)
      qputenv("XDG_CACHE_HOME", cacheWas);
    else
      qunsetenv("XDG_CACHE_HOME");
  });
  // One start from map to part; false, with the benchmark skipped, where it did not get there.
  const auto startOnce = [&](double& startMs, double& saidMs) {
    QProcess start;
    BenchStartProgram(start, program, {path}, home);
    maps.Expect(start.processId());
    QByteArray said;
    qint64 shownNs = -1;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000 && start.state() != QProcess::NotRunning) {
      start.waitForReadyRead(50);
      said += start.readAllStandardError();
      if (said.contains("KESK_TIMING part-on-screen")) {
        shownNs = StartNowNs();
        break;
      }
    }
    start.kill();
    start.waitForFinished(5000);
    const double mapped = StartMilestoneMs(said, "window-mapped");
    const double shown = StartMilestoneMs(said, "part-on-screen");
    if (shownNs < 0 || maps.MappedNs() < 0 || mapped < 0 || shown < 0) {
      state.SkipWithError(maps.MappedNs() < 0 ? "the X server never mapped the workbench's window"
                                              : "the workbench never said its part was on screen");
      return false;
    }
    startMs = double(shownNs - maps.MappedNs()) / 1e6;
    saidMs = shown - mapped;
    return true;
  };
  for (auto _ : state) {
    const double firstFloor = BenchReadAndWeldMs(path);
    double first = 0, firstSaid = 0;
    if (!startOnce(first, firstSaid)) return;
    std::vector<double> starts, saids, floors;
    for (int round = 0; round < 5; ++round) {
      floors.push_back(BenchReadAndWeldMs(path));
      double one = 0, oneSaid = 0;
      if (!startOnce(one, oneSaid)) return;
      starts.push_back(one);
      saids.push_back(oneSaid);
    }
    const double start = BenchMedian(starts), floor = BenchMedian(floors);
    state.SetIterationTime(start / 1000);
    state.counters["start_ms"] = start;
    state.counters["said_ms"] = BenchMedian(saids);
    state.counters["floor_ms"] = floor;
    state.counters["ratio"] = start / std::max(1e-3, floor);
    state.counters["first_ms"] = first;
    state.counters["first_ratio"] = first / std::max(1e-3, firstFloor);
    state.counters["triangles"] = double(2) * n * n;
  }
#endif
}

}  // namespace

BENCHMARK(WindowStartPart)
    ->Name("window_start_part")
    ->Arg(707)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
