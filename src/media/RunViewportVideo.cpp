/*
 * Turns a JSON spec into a video of the viewport, without a window on screen, and returns an exit
 * status. The spec is copied into an ask, the viewport is loaded with poses or a field, the camera
 * is set and the outputs are named; then FindFfmpeg and the ViewportVideo writer answer through
 * callbacks that end a local event loop. Status 2 means a spec or input that cannot be used, 3 a
 * viewport that cannot draw, 1 no ffmpeg or a failed video, 0 a video written. Errors go to
 * stderr, the final report to stdout.
 */
#include "media/RunViewportVideo.h"

#include "common/FieldRecord.h"
#include "common/Sidecar.h"
#include "media/ViewportVideo.h"
#include "records/PosesRecord.h"
#include "records/ViewportVideoSpec.h"
#include "viewport/ViewportWidget.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

void VideoRunSay(std::FILE* to, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
  // Flushed at once, so the text is not held back in the buffer when the output is a pipe or a
  // file.
  std::fflush(to);
}

// Processes events in slices of at most 20 ms until the viewport has drawn a frame or
// about ten seconds have passed; hand requests and timers run meanwhile.
bool WaitForFrame(ViewportWidget* viewport) {
  bool drawn = false;
  // Connected before update() asks for a frame, so that the signal cannot be missed.
  const QMetaObject::Connection connection =
      QObject::connect(viewport, &ViewportWidget::FrameDrawn, viewport, [&drawn] { drawn = true; });
  viewport->update();
  QElapsedTimer clock;
  clock.start();
  while (!drawn && clock.elapsed() <= 9999) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // The lambda holds a reference to the local drawn, so the connection must not outlive this call;
  // the viewport goes on drawing after it.
  QObject::disconnect(connection);
  return drawn;
}

// "^-?[0-9.eE+-]+ s$": the case of a time step.
bool VideoRunIsStep(const FieldColumn& column) {
  static const QRegularExpression step(QStringLiteral("^-?[0-9.eE+-]+ s$"));
  return column.hasCase && step.match(column.caseName).hasMatch();
}

// Cuts off the " s" at the end: "0.25 s" gives 0.25. Meant for a column that VideoRunIsStep has
// accepted, which ensures that those two characters are there.
double VideoRunStepSeconds(const FieldColumn& column) { return column.caseName.chopped(2).toDouble(); }

// Gives the index of the column to show first, or -1 when none fits. Modes are found by their
// case, steps by the earliest time, and the remaining kind by column name and case.
int VideoRunColumnOf(const FieldRecord& field, const ViewportVideoSpec& spec) {
  if (spec.kind == QLatin1String("mode")) {
    // The case is compared whole, so "mode 3" does not match "mode 30".
    const QString wanted = QStringLiteral("mode %1").arg(spec.mode);
    for (int i = 0; i < field.columns.size(); ++i)
      if (field.columns[i].name == QLatin1String("displacementMm") && field.columns[i].hasCase &&
          field.columns[i].caseName == wanted)
        return i;
    return -1;
  }
  if (spec.kind == QLatin1String("steps")) {
    int best = -1;
    for (int i = 0; i < field.columns.size(); ++i) {
      const FieldColumn& column = field.columns[i];
      if (column.name != spec.column || !VideoRunIsStep(column)) continue;
      // Columns need not be in order of time: with cases "0.5 s", "0.1 s" and "1 s" the second is
      // chosen. Of two equal times the first stays, because the comparison is strict.
      if (best < 0 || VideoRunStepSeconds(column) < VideoRunStepSeconds(field.columns[best])) best = i;
    }
    return best;
  }
  for (int i = 0; i < field.columns.size(); ++i) {
    const FieldColumn& column = field.columns[i];
    if (column.name != spec.column) continue;
    // A spec that names no case accepts only a column without one, so a column belonging to some
    // case is not picked in silence.
    if (spec.hasCase ? column.hasCase && column.caseName == spec.caseName : !column.hasCase) return i;
  }
  return -1;
}

// The mode's frequency from the study record's "modal" "frequenciesHz"; -1 when the
// record cannot be read or names none.
double VideoRunFrequency(const QString& path, int mode) {
  QByteArray bytes;
  QString error;
  if (!Sidecar::ReadCapped(path, bytes, error)) return -1;
  // A missing member or a text that is not JSON turns into an empty object or array on the way
  // down, so every such failure ends at the range test below.
  const QJsonArray frequencies = QJsonDocument::fromJson(bytes)
                                     .object()
                                     .value(QLatin1String("modal"))
                                     .toObject()
                                     .value(QLatin1String("frequenciesHz"))
                                     .toArray();
  // Modes count from 1 and the array from 0, so mode 2 is read at index 1. The last test turns
  // away an entry that is not a number, such as null.
  if (mode < 1 || mode > frequencies.size() || !frequencies.at(mode - 1).isDouble()) return -1;
  return frequencies.at(mode - 1).toDouble();
}

// A given output names the video, and its record lies beside it: clip.mp4 goes with
// clip.viewportvideo.json. Without one, both names are made from ask.name in the spec's folder, so
// ask.name must be set before this is called.
void VideoRunName(ViewportVideoAsk& ask, const QString& specFolder, const QString& output) {
  if (!output.isEmpty()) {
    const QFileInfo video(output);
    ask.videoPath = video.absoluteFilePath();
    ask.recordPath = video.absoluteDir().filePath(video.completeBaseName() + QStringLiteral(".viewportvideo.json"));
    return;
  }
  const QDir folder(specFolder);
  const QString base = folder.filePath(ask.name + QStringLiteral(".viewport"));
  ask.videoPath = base + QStringLiteral(".mp4");
  // For the name arm, arm.viewport.mp4 is tried first, then arm.viewport-2.mp4, arm.viewport-3.mp4
  // and so on. Only the video's name is tested; the record's name follows from the one found.
  for (int n = 2; QFileInfo::exists(ask.videoPath); ++n)
    ask.videoPath = QStringLiteral("%1-%2%3").arg(base, QString::number(n), QStringLiteral(".mp4"));
  const QFileInfo video(ask.videoPath);
  ask.recordPath = video.absoluteDir().filePath(video.completeBaseName() + QStringLiteral("video.json"));
}

QString VideoRunFrameLine(const QJsonObject& entry) {
  QStringList parts{QStringLiteral("frame %1").arg(entry.value(QLatin1String("index")).toInt())};
  for (const char* key : {"at", "peak", "peakDisplacementMm", "drawnStandsForMm", "drawnMoveMm", "deformScale",
                          "trackFrame", "drawMs"}) {
    const QJsonValue value = entry.value(QLatin1String(key));
    // A key the frame's entry does not have is left out, so a frame's line holds just what was
    // recorded for it.
    if (value.isUndefined()) continue;
    // Seventeen significant digits are enough to read the same double back.
    parts << QStringLiteral("%1 %2").arg(QLatin1String(key), QString::number(value.toDouble(), 'g', 17));
  }
  return QStringLiteral("  ") + parts.join(QStringLiteral("  "));
}

}  // namespace

int RunViewportVideo(const QString& specPath, const QString& output) {
  // 1 - 2. The spec, read whole; a file that is not a JSON object reads as empty.
  const QFileInfo specInfo(specPath);
  QFile specFile(specInfo.absoluteFilePath());
  if (!specFile.open(QIODevice::ReadOnly)) {
    VideoRunSay(stderr, QStringLiteral("%1 could not be opened: %2\n").arg(specPath, specFile.errorString()));
    return 2;
  }
  const QJsonObject specObject = QJsonDocument::fromJson(specFile.readAll()).object();
  specFile.close();
  const ViewportVideoSpec spec = ReadViewportVideoSpec(specObject, specInfo.fileName());
  const QString specFolder = specInfo.absolutePath();

  // 3. The ask and an off-screen viewport, owned by the writer once it is made.
  ViewportVideoAsk ask;
  ask.askedBy = QStringLiteral("dazovived --video");
  // Held by a unique_ptr so that each early return below destroys it.
  auto viewport = std::make_unique<ViewportWidget>();
  // Set before show(), which then gives the widget a visible state and a size without putting a
  // window on the screen.
  viewport->setAttribute(Qt::WA_DontShowOnScreen);

  // 4. The size.
  const QSize size = spec.resolution;
  // Tested before anything is drawn: 1920 x 1080 passes, 1921 x 1080 is refused for its odd width.
  if (size.width() < 16 || size.height() < 16 || size.width() % 2 != 0 || size.height() % 2 != 0) {
    VideoRunSay(stderr, QStringLiteral("the resolution %1 x %2 is not an even width and height of 16 or more, so no "
                                       "video was written\n")
                            .arg(size.width())
                            .arg(size.height()));
    return 2;
  }
  ask.size = size;

  // 5 - 6. The first frame, and whether this machine can draw at all.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double ratio = screen ? screen->devicePixelRatio() : 1.0;
  // Widgets are sized in logical pixels. At a ratio of 1.5, a video of 1920 x 1080 needs a widget
  // of 1280 x 720.
  viewport->resize(int(std::lround(size.width() / ratio)), int(std::lround(size.height() / ratio)));
  viewport->show();
  // The verdict is read after the wait, and a wait that ran out is refused whatever the verdict
  // says.
  if (!WaitForFrame(viewport.get()) || !viewport->verdict.canDraw) {
    VideoRunSay(stderr, QStringLiteral("the viewport could not draw here: %1\n").arg(viewport->verdict.Say()));
    return 3;
  }

  QString why;
  if (spec.kind == QLatin1String("poses")) {
    // 7. A pose track: the spec file is itself the poses record.
    ask.animation = QStringLiteral("poses");
    ask.of = specInfo.absoluteFilePath();
    PosesRecord poses;
    // PlayPoses runs only if the record was read, so why holds the reason of whichever of the two
    // failed.
    if (!ReadPosesRecordFile(ask.of, poses, why) || !viewport->PlayPoses(poses, specFolder, why)) {
      VideoRunSay(stderr, why + QLatin1Char('\n'));
      return 2;
    }
    ask.record = poses.record;
    // The time between two poses: a frameEvery of 5 with steps of 0.002 s gives 0.01 s. A
    // frameEvery below 1 counts as 1.
    ask.poseStepSeconds = std::max(1, poses.frameEvery) * poses.stepSeconds;
    ask.fps = spec.fps;
    ask.frames = ViewportVideo::PoseVideoFrames(ask.fps, ask.poseStepSeconds, viewport->PoseTrackFrames());
    ask.name = spec.name;
    viewport->SelectPart(-1);
    // Written as a negation so that a rate that is not a number is refused along with zero and
    // negative ones.
    if (!(ask.fps > 0)) {
      VideoRunSay(stderr, QStringLiteral("the spec asks for %1 frames at %2 frames a second, so no video was written\n")
                              .arg(QString::number(ask.frames), QString::number(ask.fps)));
      return 2;
    }
  } else {
    // 8. A field animation.
    ask.animation = spec.kind;
    if (spec.kind != QLatin1String("grow") && spec.kind != QLatin1String("mode") &&
        spec.kind != QLatin1String("steps")) {
      VideoRunSay(stderr, QStringLiteral("the animation kind \"%1\" is not one of grow, mode, steps, so no video was "
                                         "written\n")
                              .arg(spec.kind));
      return 2;
    }
    if (spec.deform != QLatin1String("auto")) {
      VideoRunSay(stderr, QStringLiteral("the viewport deforms by its own auto scale; a fixed deformation needs the "
                                         "Cycles renderer. No video was written\n"));
      return 2;
    }
    ask.name = spec.name;
    ask.of = QDir(specFolder).filePath(spec.field);
    FieldRecord field;
    if (!ReadFieldRecordFile(ask.of, field, why)) {
      VideoRunSay(stderr, why + QLatin1Char('\n'));
      return 2;
    }
    ask.record = field.sourceRecord;
    ask.mode = spec.mode;
    ask.fps = spec.fps;
    ask.cycles = spec.cycles;
    const int column = VideoRunColumnOf(field, spec);
    if (column < 0) {
      VideoRunSay(stderr, QStringLiteral("%1 carries no column for this %2, so no video was written\n")
                              .arg(QFileInfo(ask.of).fileName(), spec.kind));
      return 2;
    }
    // Set for grow alone; in the other kinds largestMm keeps its initial value.
    if (spec.kind == QLatin1String("grow")) ask.largestMm = ViewportVideo::LargestDisplacementOf(field, column);
    // The animation is started only on a field that was shown, and both calls report through the
    // same why.
    if (!viewport->ShowField(field, column, why) || !viewport->StartFieldAnimation(why)) {
      VideoRunSay(stderr, why + QLatin1Char('\n'));
      return 2;
    }
    viewport->HoldFieldAnimationClock();
    if (spec.kind == QLatin1String("steps")) {
      // A steps video has one frame per time step of the column, and spec.frames is not used. The
      // test is the one VideoRunColumnOf applied, so the count is at least 1 here.
      ask.frames = int(std::count_if(field.columns.begin(), field.columns.end(), [&spec](const FieldColumn& c) {
        return c.name == spec.column && VideoRunIsStep(c);
      }));
    } else {
      ask.frames = spec.frames;
    }
    // No frame would close ffmpeg's input at once, and no pace would hand it -framerate 0.
    if (ask.frames < 1 || !(ask.fps > 0)) {
      VideoRunSay(stderr, QStringLiteral("the spec asks for %1 frames at %2 frames a second, so no video was written\n")
                              .arg(QString::number(ask.frames), QString::number(ask.fps)));
      return 2;
    }
    // A different scale does not stop the run: the video is made in the scale the viewport draws,
    // and the difference is noted in the ask.
    if (spec.hasScale) {
      const QString drawn = FieldScaleOf(field.columns[column]) == Style::Engineering ? QStringLiteral("engineering")
                                                                                       : QStringLiteral("warm");
      if (spec.scale != drawn)
        ask.mismatches << QStringLiteral("the spec asks for the %1 scale and Preferences > Display draws this field "
                                         "in the %2 one")
                              .arg(spec.scale, drawn);
    }
    // The field names its study record, which is looked up from the spec's folder. A frequency
    // that cannot be found gives -1 and the run goes on.
    if (spec.kind == QLatin1String("mode") && !ask.record.isEmpty())
      ask.frequencyHz = VideoRunFrequency(QDir(specFolder).filePath(ask.record), ask.mode);
  }

  // 9. The camera from (1, -1, 1), everything in view.
  viewport->PutEyeOn(Vec3{1, -1, 1});
  viewport->FrameAll();
  // Lets the new camera take effect in a drawn frame before the writer takes over. The answer is
  // not looked at, so a wait that runs out does not end the run.
  WaitForFrame(viewport.get());

  // 10. The outputs' names.
  VideoRunName(ask, specFolder, output);

  // 11 - 12. ffmpeg, then the video, inside a loop of its own.
  QEventLoop loop;
  // Stays 1 unless the writer reports success, so a missing ffmpeg and a failed video need no
  // assignment of their own.
  int result = 1;
  // From here the viewport is a bare pointer: a return added between this line and the end would
  // have to delete it.
  ViewportWidget* drawing = viewport.release();
  bool handed = false;
  // Either answer may come before the loop runs (an engine that is not there, a video
  // that is already there): the loop is then not entered at all.
  bool over = false;
  // The callbacks hold references to locals of this function, which works because the function
  // does not return before one of them has set over or quit the loop.
  ViewportVideo::FindFfmpeg(&loop, [&](const QString& path, const QString& reason) {
    if (path.isEmpty()) {
      VideoRunSay(stderr, reason + QLatin1Char('\n'));
      over = true;
      loop.quit();
      return;
    }
    ask.ffmpeg = path;
    // Marks the viewport as the writer's, so that the end of the function does not delete it a
    // second time.
    handed = true;
    auto* writer = new ViewportVideo(&loop, drawing, ask, [&](bool ok, const QString& sentence,
                                                              const QJsonObject& record) {
      if (ok) {
        result = 0;
        QString said = sentence + QLatin1Char('\n');
        for (const QJsonValue& entry : record.value(QLatin1String("frames")).toArray())
          said += VideoRunFrameLine(entry.toObject()) + QLatin1Char('\n');
        said += QStringLiteral("record %1\n").arg(ask.recordPath);
        VideoRunSay(stdout, said);
      } else {
        VideoRunSay(stderr, sentence + QLatin1Char('\n'));
      }
      // Both are needed: quit() has no effect on a loop that is not running yet, and over then
      // keeps exec() from being entered and waiting for an answer already given.
      over = true;
      loop.quit();
    });
    writer->Start();
  });
  if (!over) loop.exec();
  // The loop's children (the writer, and with it the viewport) go with it; a viewport
  // never handed over goes here.
  if (!handed) delete drawing;
  return result;
}
