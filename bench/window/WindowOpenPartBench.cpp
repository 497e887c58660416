// window_open_part: the real window's Open Part on a binary STL of a million (and of a
// thousand) triangles, from the moment the dialog hands back the file to the first frame
// that draws the part, against reading and welding the same file (its edges found as the
// view finds them) in the same run. The first open in a fresh window ("cold") carries
// whatever the window does once; the second ("warm") is the open alone, of another file
// of the same mesh, since Open Part of a file already open only brings its tab forward.
// window_open_part_memory: what the window holds a triangle of the opened million once
// the open has settled, as the first open of a fresh window (bytes_per_triangle, the
// view's first frame buffers and shaders included) and in a window whose view has drawn
// before (mesh_bytes_per_triangle), and what of it the window's own structures hold
// (ours_bytes_per_triangle); and, from outside, what the workbench started with the part
// on its command line holds beyond the workbench started with none
// (outside_bytes_per_triangle), each as the system counts the process's resident memory,
// with nothing given back that the program does not give back itself.
//
// Run under an X server: xvfb-run -a -s "-screen 0 1920x1080x24" kesk_bench_window
//   --benchmark_filter=window_open_part

#include "geometry/Mesh.h"
#include "geometry/SmoothAndEdge.h"
#include "viewport/ViewportWidget.h"
#include "window/menus/MenuBarFamily.h"
#include "window/MainWindow.h"
#include "window/documents/ProjectLifeFamily.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QOpenGLWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

#include "BenchApp.h"
#include "BenchMeshes.h"

namespace {

// A wavy sheet of 2 x n x n triangles, written once a size and name.
QString OpenPartFile(int n, const QString& name = QStringLiteral("sheet")) {
  static QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("%1-%2.stl").arg(name).arg(n));
  if (!QFileInfo::exists(path) &&
      !BenchWriteSheetStl(path, n, [](float x, float y) { return 10 * std::sin(x / 17) * std::cos(y / 23); }))
    std::abort();
  return path;
}

double OpenPartResidentBytes(const QString& process = QStringLiteral("self")) {
  QFile statm(QStringLiteral("/proc/%1/statm").arg(process));
  if (!statm.open(QIODevice::ReadOnly)) return -1;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.size() < 2 ? -1 : fields[1].toDouble() * double(sysconf(_SC_PAGESIZE));
}

// The wait sleeps in the event loop as the program's own loop does: a loop that polled
// would take processor time from the open it is timing, on the two processors it has.
bool OpenPartWait(const std::function<bool()>& done, int ms) {
  bool expired = false;
  QTimer wake;
  wake.setSingleShot(true);
  wake.setTimerType(Qt::PreciseTimer);
  QObject::connect(&wake, &QTimer::timeout, [&expired] { expired = true; });
  wake.start(ms);
  while (!done()) {
    if (expired) return false;
    QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  return true;
}

// A fresh window shown as the program shows it and settled, its Open Part dialog
// answered with path. Its view stays behind the start page until a part is opened, so
// that its first drawing is the open's, as for a person.
std::unique_ptr<MainWindow> OpenPartWindow(const QString& path) {
  auto w = std::make_unique<MainWindow>();
  w->resize(1600, 1000);
  BenchShowAsTheProgram(*w);
  w->bar().menuAsk.open = [path](const QString&, const QString&, const QString&) { return path; };
  // What the start left to do after the first paint is not the open's.
  OpenPartWait([] { return false; }, 1500);
  return w;
}

// Open Part through the menu's own road, timed from the dialog's answer to the first
// frame with the part's triangles in it on screen; a negative time where it never came.
double OpenPartMs(MainWindow& w, qint64 triangles) {
  // A second open starts from an empty view, so that no frame of the part before counts.
  if (w.viewport->TriangleCount() > 0) {
    w.viewport->ClearParts();
    OpenPartWait([] { return false; }, 300);
  }
  QElapsedTimer clock;
  // Counted once the frame that drew the part is on screen: the window's picture put
  // together with it, not only the view's buffer drawn.
  // The time is taken at that frame: the open may go on answering events after it (the
  // project's note of the file waits for the file's hash), with the part already on screen.
  bool partDrawn = false, drawn = false;
  double ms = -1;
  const QMetaObject::Connection frames = QObject::connect(w.viewport, &ViewportWidget::FrameDrawn, [&] {
    if (w.viewport->TriangleCount() == triangles) partDrawn = true;
  });
  const QMetaObject::Connection shown = QObject::connect(w.viewport, &QOpenGLWidget::frameSwapped, [&] {
    if (drawn || !partDrawn) return;
    drawn = true;
    ms = double(clock.nsecsElapsed()) / 1e6;
  });
  const auto answered = w.bar().menuAsk.open;
  w.bar().menuAsk.open = [&](const QString& title, const QString& start, const QString& filter) {
    const QString chosen = answered(title, start, filter);
    clock.start();
    return chosen;
  };
  w.projectLife().OpenPartDialog();
  const bool came = OpenPartWait([&] { return drawn; }, 60000);
  QObject::disconnect(frames);
  QObject::disconnect(shown);
  w.bar().menuAsk.open = answered;
  return came ? ms : -1;
}

// Medians of five: each round a fresh window, opened twice, beside a read and weld.
// The floor and the cold open meet the process's memory alike: each comes straight after
// a read and weld of the same file gave its memory back. Memory given back costs more to
// take again once it has lain free for a couple of seconds where the system hands such
// pages on (a virtual machine to its host). Timed before the window was made, the floor
// met the last round's memory just given back, and the open, seconds later, met it handed
// on: the open's own reading of the file then took some 60 ms longer than the floor's.
void WindowOpenPart(benchmark::State& state) {
  BenchApp();
  const int n = int(state.range(0));
  const qint64 triangles = qint64(2) * n * n;
  const QString path = OpenPartFile(n);
  const QString again = OpenPartFile(n, QStringLiteral("sheet-again"));
  for (auto _ : state) {
    std::vector<double> colds, warms, floors;
    for (int round = 0; round < 5; ++round) {
      std::unique_ptr<MainWindow> w = OpenPartWindow(path);
      BenchReadAndWeldMs(path);
      floors.push_back(BenchReadAndWeldMs(path));
      colds.push_back(OpenPartMs(*w, triangles));
      w->bar().menuAsk.open = [again](const QString&, const QString&, const QString&) { return again; };
      warms.push_back(OpenPartMs(*w, triangles));
      if (colds.back() < 0 || warms.back() < 0) {
        state.SkipWithError(w->viewport && !w->viewport->verdict.canDraw ? "no OpenGL 3.3 core context here"
                                                                         : "the part was never drawn");
        return;
      }
    }
    const double cold = BenchMedian(colds), warm = BenchMedian(warms), floor = BenchMedian(floors);
    state.SetIterationTime(cold / 1000);
    state.counters["cold_ms"] = cold;
    state.counters["warm_ms"] = warm;
    state.counters["floor_ms"] = floor;
    state.counters["cold_ratio"] = cold / std::max(1e-3, floor);
    state.counters["warm_ratio"] = warm / std::max(1e-3, floor);
    state.counters["triangles"] = double(triangles);
  }
}

// The workbench started in a fresh home with arguments, let settle for settleMs once it
// said it was drawn (its part on screen, or with no part its first paint): its resident
// bytes then, or -1 where it never said so.
double OpenPartProgramResidentBytes(const QStringList& arguments, const QString& home, int settleMs) {
  QProcess start;
  BenchStartProgram(start, QCoreApplication::applicationDirPath() + QStringLiteral("/dazovived"), arguments, home);
  const QByteArray drawn = arguments.isEmpty() ? "KESK_TIMING first-window-paint" : "KESK_TIMING part-on-screen";
  QByteArray said;
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 60000 && start.state() != QProcess::NotRunning && !said.contains(drawn)) {
    start.waitForReadyRead(50);
    said += start.readAllStandardError();
  }
  double resident = -1;
  if (said.contains(drawn)) {
    QElapsedTimer settled;
    settled.start();
    while (settled.elapsed() < settleMs && start.state() != QProcess::NotRunning) {
      start.waitForReadyRead(50);
      start.readAllStandardError();
    }
    resident = OpenPartResidentBytes(QString::number(start.processId()));
  }
  start.kill();
  start.waitForFinished(5000);
  return resident;
}

void WindowOpenPartMemory(benchmark::State& state) {
  BenchApp();
  const int n = int(state.range(0));
  const qint64 triangles = qint64(2) * n * n;
  const QString path = OpenPartFile(n);
  // Longer than the window rests before it gives back what a large frame left free, and
  // than its first run's offer of the AI set-up, so that both starts have made it.
  constexpr int kSettleMs = 2500;
  for (auto _ : state) {
    std::unique_ptr<MainWindow> w = OpenPartWindow(path);
    const double before = OpenPartResidentBytes();
    const double ms = OpenPartMs(*w, triangles);
    if (ms < 0) {
      state.SkipWithError("the part was never drawn");
      return;
    }
    // What is left once the open has settled, the drawing's buffers in Mesa's memory
    // included.
    OpenPartWait([] { return false; }, kSettleMs);
    state.SetIterationTime(ms / 1000);
    state.counters["bytes_per_triangle"] = (OpenPartResidentBytes() - before) / double(triangles);
    state.counters["triangles"] = double(triangles);
    w.reset();
    // The same open in a window whose view has already drawn a small part: the view's
    // frame buffers and compiled shaders are the view's, held whatever it shows, so
    // what is left is what the window holds for this mesh.
    const QString small = OpenPartFile(22);
    w = OpenPartWindow(small);
    if (OpenPartMs(*w, qint64(2) * 22 * 22) < 0) {
      state.SkipWithError("the small part was never drawn");
      return;
    }
    w->bar().menuAsk.open = [path](const QString&, const QString&, const QString&) { return path; };
    w->viewport->ClearParts();
    OpenPartWait([] { return false; }, kSettleMs);
    const double shown = OpenPartResidentBytes();
    if (OpenPartMs(*w, triangles) < 0) {
      state.SkipWithError("the part was never drawn");
      return;
    }
    OpenPartWait([] { return false; }, kSettleMs);
    state.counters["mesh_bytes_per_triangle"] = (OpenPartResidentBytes() - shown) / double(triangles);
    // What the window's own structures hold for the mesh, counted by their storage: the
    // rest of mesh_bytes_per_triangle is the driver's: its copy of the drawn buffers and,
    // with llvmpipe, the binned triangles of the frames it keeps, which move that figure
    // by tens of bytes a triangle from one run to the next.
    double ours = 0;
    for (const ViewportPart& part : w->viewport->Parts()) {
      ours += double(part.mesh.vertices.HeldBytes());
      ours += double(part.edges.edges.capacity() * sizeof(MeshEdge) +
                     (part.edges.points.capacity() + part.edges.faceNormals.capacity()) * sizeof(Vec3));
      if (part.weld)
        ours += double((part.weld->shared.capacity() + part.weld->first.capacity()) * sizeof(std::uint32_t));
    }
    state.counters["ours_bytes_per_triangle"] = ours / double(triangles);
    w.reset();
    // From outside: the program as a person starts it, with the part and without.
    QTemporaryDir homes;
    const double bare = OpenPartProgramResidentBytes({}, homes.filePath(QStringLiteral("bare")), kSettleMs);
    const double withPart = OpenPartProgramResidentBytes({path}, homes.filePath(QStringLiteral("part")), kSettleMs);
    if (bare < 0 || withPart < 0) {
      state.SkipWithError("the workbench never said it was drawn");
      return;
    }
    state.counters["outside_bytes_per_triangle"] = (withPart - bare) / double(triangles);
  }
}

}  // namespace

BENCHMARK(WindowOpenPart)->Name("window_open_part")->Arg(707)->Arg(22)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(WindowOpenPartMemory)->Name("window_open_part_memory")->Arg(707)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
