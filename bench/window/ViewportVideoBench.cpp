// The viewport video and the hand film: a video of 48 frames at 1280 x 720 written by
// the viewport against ffmpeg encoding the same 48 raw RGBA frames piped from memory with
// the same arguments alone; one hand film frame on the GUI thread against the window's
// picture alone; and PNGs saved on the global pool against one thread.
//
// Run under an X server with ffmpeg on the PATH:
//   xvfb-run -a -s "-screen 0 1920x1080x24" kesk_bench_window --benchmark_filter='Video|HandFilm'

#include "common/FieldRecord.h"
#include "media/HandFilm.h"
#include "media/ViewportVideo.h"
#include "viewport/ViewportWidget.h"
#include "window/assistant/HandFilmWindow.h"
#include "window/MainWindow.h"
#include "window/chrome/ReadoutsFamily.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <memory>

#include "BenchApp.h"

namespace {

// Both video benchmarks use this frame count and size, so their fps counters cover the same work;
// at 24 frames a second, 48 frames make 2 s of video.
constexpr int kVideoBenchFrames = 48;
const QSize kVideoBenchSize(1280, 720);

// A 60 by 80 rectangle of two triangles that share the diagonal from vertex 0 to vertex 2. Each
// column holds four values, one per vertex in vertex order, so a vertex added here needs a value
// in each column too.
FieldRecord VideoBenchField() {
  FieldRecord field;
  field.vertices = {0, 0, 0, 60, 0, 0, 60, 80, 0, 0, 80, 0};
  field.triangles = {0, 1, 2, 0, 2, 3};
  const QList<QPair<QString, QList<double>>> columns{{"vonMisesMPa", {12, 180, 175, 10}},
                                                     {"displacementXMm", {0, 0.02, 0.021, 0}},
                                                     {"displacementYMm", {0, 0.004, -0.004, 0}},
                                                     {"displacementZMm", {0, 0, 0, 0}}};
  for (const auto& column : columns) {
    FieldColumn c;
    c.name = column.first;
    // The unit follows from the column name's ending: displacementXMm ends with Mm and gets mm,
    // vonMisesMPa does not and gets MPa.
    c.unit = column.first.endsWith("Mm") ? "mm" : "MPa";
    c.values = column.second;
    c.min = *std::min_element(c.values.begin(), c.values.end());
    c.max = *std::max_element(c.values.begin(), c.values.end());
    field.columns << c;
  }
  field.read = true;
  return field;
}

// SkipWithError only marks the run and does not leave the benchmark function, so callers must
// return themselves on an empty path.
QString VideoBenchFfmpeg(benchmark::State& state) {
  const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
  if (ffmpeg.isEmpty()) state.SkipWithError("ffmpeg is not on the PATH");
  return ffmpeg;
}

// The viewport's whole run: drawing, reading back, painting the figures and the pipe,
// with ffmpeg encoding beside it.
void ViewportVideoWrites48Frames(benchmark::State& state) {
  BenchApp();
  const QString ffmpeg = VideoBenchFfmpeg(state);
  if (ffmpeg.isEmpty()) return;
  double drawSeconds = 0;
  double pipeSeconds = 0;
  double tailSeconds = 0;
  double draws = 0;
  for (auto _ : state) {
    // Building the viewport and its field stays off the clock; only Start and the event loop below
    // are meant to count.
    state.PauseTiming();
    QTemporaryDir folder;
    auto* viewport = new ViewportWidget();
    viewport->setAttribute(Qt::WA_DontShowOnScreen);
    viewport->resize(kVideoBenchSize);
    QString why;
    viewport->ShowField(VideoBenchField(), 0, why);
    viewport->show();
    if (!viewport->StartFieldAnimation(why)) {
      delete viewport;
      state.SkipWithError(why.toUtf8().constData());
      return;
    }
    viewport->HoldFieldAnimationClock();
    int drawn = 0;
    // Counts the scene draws from here on. The viewport is also the connection's context object,
    // so the connection ends with it.
    QObject::connect(viewport, &ViewportWidget::FrameDrawn, viewport, [&drawn] { ++drawn; });
    ViewportVideoAsk ask;
    ask.animation = "grow";
    ask.frames = kVideoBenchFrames;
    ask.size = kVideoBenchSize;
    ask.videoPath = folder.filePath("bench.viewport.mp4");
    ask.recordPath = folder.filePath("bench.viewportvideo.json");
    ask.ffmpeg = ffmpeg;
    // The loop, ok and record are declared before the writer because its callback holds references
    // to them: locals are destroyed in reverse order, so the writer goes first.
    QEventLoop loop;
    bool ok = false;
    QJsonObject record;
    ViewportVideo writer(nullptr, viewport, ask, [&](bool done, const QString&, const QJsonObject& written) {
      ok = done;
      record = written;
      loop.quit();
    });
    state.ResumeTiming();
    writer.Start();
    // Blocks until the callback calls quit, so the timed stretch runs from Start to the writer's
    // report of success or failure.
    loop.exec();
    state.PauseTiming();
    if (!ok) {
      state.SkipWithError("the video was not written");
      return;
    }
    drawSeconds += record.value("secondsPerFrame").toDouble();
    pipeSeconds += record.value("pipeSecondsPerFrame").toDouble();
    tailSeconds += record.value("encodeTailSeconds").toDouble();
    // Draws per video frame in this run: 96 draws for 48 frames would add 2.
    draws += double(drawn) / kVideoBenchFrames;
    state.ResumeTiming();
  }
  const double runs = double(state.iterations());
  // kIsRate divides the total by the measured time: 3 runs give 144 frames, which over 6 s would
  // read as 24 fps.
  state.counters["fps"] = benchmark::Counter(double(kVideoBenchFrames) * runs, benchmark::Counter::kIsRate);
  state.counters["frameMs"] = drawSeconds / runs * 1000;
  state.counters["pipeMs"] = pipeSeconds / runs * 1000;
  state.counters["tailS"] = tailSeconds / runs;
  // Scene draws per video frame: one is the least a frame needs.
  state.counters["draws"] = draws / runs;
}

// ffmpeg alone: the same arguments, the same number of RGBA frames, written from memory.
void FfmpegEncodes48PipedFrames(benchmark::State& state) {
  BenchApp();
  const QString ffmpeg = VideoBenchFfmpeg(state);
  if (ffmpeg.isEmpty()) return;
  // The encoder list is read once, before the timed loop. EncoderArgs picks from its text and
  // fills in encoder, which becomes the label.
  QProcess lister;
  lister.start(ffmpeg, {"-hide_banner", "-encoders"});
  lister.waitForFinished(30000);
  QString encoder;
  bool repeatable = false;
  const QStringList encoderArgs = ViewportVideo::EncoderArgs(QString::fromUtf8(lister.readAllStandardOutput()),
                                                             kVideoBenchSize, 24, encoder, repeatable);
  QImage frame(kVideoBenchSize, QImage::Format_RGBA8888);
  frame.fill(QColor(40, 44, 52));
  // One raw frame: 1280 x 4 = 5120 bytes a row, already a multiple of four and so without padding,
  // times 720 rows is 3,686,400 bytes, just what ffmpeg reads per rgba frame.
  const QByteArray bytes(reinterpret_cast<const char*>(frame.constBits()), frame.sizeInBytes());
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir folder;
    // Raw video has no header, so format, size and rate must stand before -i to describe the
    // input. With -n ffmpeg refuses to overwrite, hence a new folder for each iteration.
    QStringList args{"-hide_banner", "-loglevel", "error", "-n", "-f", "rawvideo", "-pix_fmt", "rgba", "-s",
                     QStringLiteral("%1x%2").arg(kVideoBenchSize.width()).arg(kVideoBenchSize.height()),
                     "-framerate", "24", "-i", "pipe:0", "-an"};
    args << encoderArgs << "-pix_fmt" << "yuv420p" << "-movflags" << "+faststart" << folder.filePath("alone.mp4");
    state.ResumeTiming();
    QProcess child;
    child.start(ffmpeg, args);
    child.waitForStarted(10000);
    for (int i = 0; i < kVideoBenchFrames; ++i) {
      // write only queues the bytes in QProcess. The wait below holds the queue to three frames,
      // about 11 MB, instead of letting all 48, about 177 MB, pile up in memory.
      child.write(bytes);
      while (child.bytesToWrite() > 3 * bytes.size()) child.waitForBytesWritten(100);
    }
    // ffmpeg takes the end of its input as the end of the video; without this the unlimited wait
    // below would never return.
    child.closeWriteChannel();
    child.waitForFinished(-1);
  }
  state.counters["fps"] =
      benchmark::Counter(double(kVideoBenchFrames) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(encoder.toStdString());
}

// One shown main window for the hand film benchmarks.
MainWindow& HandFilmBenchWindow() {
  BenchApp();
  // Built on the first call and shared by the hand film benchmarks. The two seconds of event
  // handling let the window's start-up work run before anything is timed.
  static MainWindow* window = [] {
    auto* made = new MainWindow();
    made->resize(1280, 800);
    made->show();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 50);
    return made;
  }();
  return *window;
}

void HandFilmFrameOnTheGuiThread(benchmark::State& state) {
  MainWindow& window = HandFilmBenchWindow();
  QTemporaryDir folder;
  // Declared after the folder, so the film is destroyed before the folder it writes to is removed.
  HandFilm film(HandFilmWindowOf(&window));
  QString why;
  film.Start(folder.path(), why);
  for (auto _ : state) film.Frame(33);
  film.Stop();
}

void HandFilmWindowPictureAlone(benchmark::State& state) {
  MainWindow& window = HandFilmBenchWindow();
  for (auto _ : state) benchmark::DoNotOptimize(window.readouts().AsDrawn());
}

// The PNGs of 32 pictures of the window: on the global pool as the film saves them, or
// one after another on one thread.
void HandFilmPngs(benchmark::State& state) {
  const bool pooled = state.range(0) == 1;
  // Taken once, outside the loop, so that only saving is timed. Each pooled task captures its own
  // QImage, which shares the pixels and keeps them alive.
  const QImage picture = HandFilmBenchWindow().readouts().AsDrawn();
  QTemporaryDir folder;
  for (auto _ : state) {
    for (int i = 0; i < 32; ++i) {
      // The 32 names differ within a round, so no two pooled tasks write the same file; later
      // rounds overwrite them.
      const QString path = folder.filePath(QStringLiteral("f%1.png").arg(i));
      if (pooled)
        QThreadPool::globalInstance()->start([picture, path] { picture.save(path, "PNG", 85); });
      else
        picture.save(path, "PNG", 85);
    }
    // start only queues a task, so the wait belongs inside the timed loop; otherwise the pooled
    // case would measure the queueing alone.
    if (pooled) QThreadPool::globalInstance()->waitForDone();
  }
  state.counters["pngs"] = benchmark::Counter(32.0 * double(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(pooled ? "global pool" : "one thread");
}

}  // namespace

// Real time is needed because the encoding runs in a child process, whose work the benchmark's own
// CPU time leaves out.
BENCHMARK(ViewportVideoWrites48Frames)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(FfmpegEncodes48PipedFrames)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(HandFilmFrameOnTheGuiThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(HandFilmWindowPictureAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
// Argument 0 saves on one thread, 1 on the pool.
BENCHMARK(HandFilmPngs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
