/*
 * Turns an animation shown in an off-screen viewport into a video by drawing it frame by frame and
 * feeding raw pixels to an ffmpeg child process. Start leads through ChooseEncoder and
 * StartEncoder to NextFrame, which reschedules itself through the event loop until the asked
 * frames are handed over. ffmpeg's exit then brings Finish, which writes the JSON record, while an
 * earlier trouble goes to Fail, which removes the partial video. Both set finished, the flag that
 * makes late signals and timers harmless. Pixels cross to a writer thread through
 * ViewportVideoPipe, and the bytes waiting there hold the drawing back.
 */
#include "media/ViewportVideo.h"

#include "common/Figures.h"
#include "common/KeptFile.h"
#include "engine/Engine.h"
#include "viewport/ViewportWidget.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

// ffmpeg's standard input as a pipe of the writer's own, fed by a thread: the frames
// flow into ffmpeg while the next one is drawn, instead of a pipe's worth at each turn
// of the event loop.
class ViewportVideoPipe {
 public:
  ~ViewportVideoPipe() { Stop(); }

  // On failure both descriptors stay -1 and no thread exists, so Stop still works and the caller
  // can fall back to QProcess's own channel. Close-on-exec keeps both ends from leaking into
  // ffmpeg by inheritance. The thread starts last because Run uses writeEnd straight away.
  bool Open() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return false;
    readEnd = ends[0];
    writeEnd = ends[1];
    // A larger pipe lets ffmpeg read on while the writer waits for its turn; refused
    // sizes leave the default.
    ::fcntl(writeEnd, F_SETPIPE_SZ, 1 << 20);
    worker = std::thread([this] { Run(); });
    return true;
  }
  int ReadEnd() const { return readEnd; }
  // Once the child holds its copy, ffmpeg's end of the pipe is the only one.
  void CloseReadEnd() {
    // As long as this process held a read end, a write after ffmpeg's death would fill the pipe
    // and block instead of failing. Setting -1 makes a second call, from Stop, do nothing.
    if (readEnd >= 0) ::close(readEnd);
    readEnd = -1;
  }
  // Frames offered after a failed write, after End or during Stop are dropped without a report; a
  // lost reader shows up instead through ffmpeg's exit, which reaches Finish.
  void Push(QByteArray frame) {
    const std::lock_guard<std::mutex> hold(lock);
    if (broken || ending || stopping) return;
    waiting += frame.size();
    queue.push_back(std::move(frame));
    wake.notify_one();
  }
  // ffmpeg's input ends once every queued frame is written.
  void End() {
    const std::lock_guard<std::mutex> hold(lock);
    ending = true;
    wake.notify_one();
  }
  // Counts bytes, not frames, and includes the frame being written, because Run subtracts a frame
  // only once its write is over.
  qint64 Waiting() const {
    const std::lock_guard<std::mutex> hold(lock);
    return waiting;
  }
  double WriteMs() const {
    const std::lock_guard<std::mutex> hold(lock);
    return writeMs;
  }
  // Drops what is queued and ends the thread. The reader is gone or killed first, so a
  // write under way fails rather than waits.
  void Stop() {
    {
      // The lock is held only in this inner block: Run needs it to notice stopping, so joining
      // with the lock held would deadlock.
      const std::lock_guard<std::mutex> hold(lock);
      stopping = true;
      wake.notify_one();
    }
    CloseReadEnd();
    if (worker.joinable()) worker.join();
    // After the join nobody else touches writeEnd. It is already -1 if Run reached the end of the
    // queue or a failed write and closed it itself.
    if (writeEnd >= 0) ::close(writeEnd);
    writeEnd = -1;
  }

 private:
  void Run() {
    // A reader that went away fails the write with EPIPE instead of ending the program.
    sigset_t pipeSignal;
    // The mask belongs to this thread alone, and SIGPIPE from a write is delivered to the thread
    // that wrote, so the rest of the program keeps its own handling.
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    for (;;) {
      QByteArray frame;
      {
        std::unique_lock<std::mutex> hold(lock);
        wake.wait(hold, [this] { return stopping || ending || !queue.empty(); });
        // Stopping leaves at once with frames still queued. Ending leaves only when the queue is
        // empty, so with two frames queued at End both are written first.
        if (stopping || queue.empty()) break;
        // The frame stays at the front of the queue during its write and the lock is let go, so
        // Push and Waiting never wait for a slow ffmpeg. The copy shares its bytes with the queued
        // one.
        frame = queue.front();
      }
      QElapsedTimer clock;
      clock.start();
      const char* data = frame.constData();
      qsizetype left = frame.size();
      bool failed = false;
      while (left > 0) {
        // A pipe may take only part of a frame, so the loop moves on by what was accepted. An
        // interrupted call wrote nothing and is simply tried again.
        const ssize_t wrote = ::write(writeEnd, data, size_t(left));
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
          failed = true;
          break;
        }
        data += wrote;
        left -= wrote;
      }
      const std::lock_guard<std::mutex> hold(lock);
      writeMs += double(clock.nsecsElapsed()) / 1000000.0;
      if (!queue.empty()) queue.pop_front();
      waiting -= frame.size();
      // Clearing the count matters as much as clearing the queue: NextFrame waits while too many
      // bytes are pending, and bytes that can no longer leave would keep it waiting forever.
      if (failed) {
        broken = true;
        queue.clear();
        waiting = 0;
        break;
      }
    }
    // Closing the write end here is what gives ffmpeg its end of input after End. When stopping,
    // the descriptor is left to Stop, which closes it after the join.
    const std::lock_guard<std::mutex> hold(lock);
    if (!stopping && writeEnd >= 0) {
      ::close(writeEnd);
      writeEnd = -1;
    }
  }

  // Guards the queue, the two totals and the three flags, which the event loop's thread and the
  // worker both use.
  mutable std::mutex lock;
  std::condition_variable wake;
  std::deque<QByteArray> queue;
  // Bytes pushed and not yet fully written; goes back to 0 when a write fails.
  qint64 waiting = 0;
  double writeMs = 0;
  bool ending = false;
  bool stopping = false;
  bool broken = false;
  // For both descriptors -1 means not open or already closed.
  int readEnd = -1;
  int writeEnd = -1;
  std::thread worker;
};

namespace {

// Reads the file through the hash rather than into memory, which matters for long videos. An
// unreadable file gives an empty string, and the record is still written with it.
QString ViewportVideoSha256Of(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&file)) return QString();
  return QString::fromLatin1(hash.result().toHex());
}

QJsonArray ViewportVideoFigures(const QStringList& lines) {
  QJsonArray array;
  for (const QString& line : lines) array.append(line);
  return array;
}

}  // namespace

// The writer takes over the viewport, which its destructor deletes. Nothing runs until Start is
// called.
ViewportVideo::ViewportVideo(QObject* parent, ViewportWidget* viewport, const ViewportVideoAsk& ask, Done done)
    : QObject(parent), viewport(viewport), ask(ask), done(std::move(done)) {}

ViewportVideo::~ViewportVideo() {
  // A writer deleted mid-run reports nothing: whoever deletes it has stopped listening.
  finished = true;
  running = false;
  if (encoderChild) {
    // Disconnected before the kill, because waitForFinished would otherwise deliver the finished
    // signal to a writer that is being destroyed.
    encoderChild->disconnect(this);
    if (encoderChild->state() != QProcess::NotRunning) {
      encoderChild->kill();
      encoderChild->waitForFinished(2000);
    }
  }
  // Comes after the kill: the pipe's thread may be blocked in a write, and only a dead reader lets
  // the join return. The read-back objects go next, since deleting them needs the context of the
  // viewport deleted last.
  pipe.reset();
  ReleaseReadBack();
  delete viewport.data();
}

// ---- finding ffmpeg ----

void ViewportVideo::FfmpegOfDoctor(const QJsonObject& doctor, QString& path, QString& reason) {
  // Exactly one of path and reason is filled on return. The first engine row named ffmpeg with a
  // non-empty string path wins; a row whose path is null or empty is passed over.
  path.clear();
  reason.clear();
  for (const QJsonValue& engine : doctor.value(QStringLiteral("machine")).toObject().value(QStringLiteral("engines")).toArray()) {
    const QJsonObject row = engine.toObject();
    const QJsonValue named = row.value(QStringLiteral("path"));
    if (row.value(QStringLiteral("name")).toString() == QLatin1String("ffmpeg") && named.isString() &&
        !named.toString().isEmpty()) {
      path = named.toString();
      return;
    }
  }
  for (const QJsonValue& check : doctor.value(QStringLiteral("checks")).toArray()) {
    const QJsonObject row = check.toObject();
    const QString message = row.value(QStringLiteral("message")).toString();
    if (message.contains(QLatin1String("ffmpeg"))) {
      // Trimming removes the space left at the end when the check carries no fix.
      reason = QStringLiteral("%1 %2").arg(message, row.value(QStringLiteral("fix")).toString()).trimmed();
      return;
    }
  }
  reason = QStringLiteral("the engine's doctor names no ffmpeg on this machine, so no video can be encoded");
}

void ViewportVideo::FindFfmpeg(QObject* owner, std::function<void(const QString&, const QString&)> found) {
  Engine::RunJsonAsync(
      owner, {QStringLiteral("doctor"), QStringLiteral("--json")},
      [found](const EngineReply& reply) {
        QJsonDocument document = reply.json;
        // If the reply holds no parsed object, its raw output is parsed instead before the doctor
        // is taken as not answering.
        if (!document.isObject()) document = QJsonDocument::fromJson(reply.out.toUtf8());
        if (!reply.ran || !document.isObject()) {
          found(QString(),
                QStringLiteral("the engine's doctor did not answer, so no ffmpeg is known: %1").arg(reply.sentence()));
          return;
        }
        QString path;
        QString reason;
        FfmpegOfDoctor(document.object(), path, reason);
        found(path, reason);
      },
      120000);
}

// ---- numbers ----

QString ViewportVideo::Sig4(double x) {
  if (!std::isfinite(x)) return QStringLiteral("-");
  if (x == 0) return QStringLiteral("0");
  if (std::fabs(x) < 0.0001) return Figures::TrimZeros(Figures::Exponent(x, 4));
  // Decimals needed for four significant digits: 0.01234 has exponent -2 and gets 5 places, 12.34
  // has exponent 1 and gets 2. From 1000 up the count stays at 0, so whole digits are never
  // rounded away.
  const int places = std::max(0, 3 - int(std::floor(std::log10(std::fabs(x)))));
  QString text = QString::number(x, 'f', places);
  if (text.startsWith(QLatin1Char('-')) && QStringView(text).mid(1).toDouble() == 0) text.remove(0, 1);
  const bool negative = text.startsWith(QLatin1Char('-'));
  const qsizetype point = text.indexOf(QLatin1Char('.'));
  const qsizetype end = point < 0 ? text.size() : point;
  const qsizetype start = negative ? 1 : 0;
  // Commas go in from the right, and only when the whole part has more than four digits: 1234
  // stays as it is, 1234567 becomes 1,234,567. Stopping above start keeps a comma from following
  // the minus sign, so -123456 gives -123,456.
  if (end - start > 4)
    for (qsizetype at = end - 3; at > start; at -= 3) text.insert(at, QLatin1Char(','));
  return Figures::TrimZeros(text);
}

QString ViewportVideo::FpsText(double fps) { return Figures::TrimZeros(QString::number(fps, 'f', 6)); }

// Growth includes both ends, so 5 frames give 0, 0.25, 0.5, 0.75 and 1, and a single frame shows
// the full load. A mode stops one frame short of the full turn so the film loops without a doubled
// picture: 2 cycles over 8 frames put frame 5 at 1.25 turns, phase 0.25. Other animations take the
// middle of each frame's share: 4 frames give 0.125, 0.375, 0.625 and 0.875.
double ViewportVideo::PhaseOf(const QString& animation, int frame, int frames, int cycles) {
  if (frames <= 0) return 0;
  if (animation == QLatin1String("grow")) return frames == 1 ? 1.0 : double(frame) / double(frames - 1);
  if (animation == QLatin1String("mode")) {
    const double turns = double(cycles) * double(frame) / double(frames);
    return turns - std::floor(turns);
  }
  return (double(frame) + 0.5) / double(frames);
}

// Picks the track frame nearest in time to the video frame. At 30 fps with 0.1 s steps, frame 4
// lies at 1.33 steps and shows track frame 1, frame 5 at 1.67 shows 2. Times past the end of the
// track hold its last frame, and unusable input gives 0.
int ViewportVideo::PoseFrameOf(int frame, double fps, double stepSeconds, int trackFrames) {
  if (trackFrames <= 0 || fps <= 0 || stepSeconds <= 0) return 0;
  // std::llround rounds halves away from zero.
  const long long shown = std::llround(double(frame) / fps / stepSeconds);
  return int(std::clamp<long long>(shown, 0, trackFrames - 1));
}

// A track of n frames spans n - 1 steps, and the video shows both ends, hence the added one: 11
// track frames of 0.1 s at 30 fps make 31 video frames. Without a usable rate or step a track
// still gets one picture, an empty track none.
int ViewportVideo::PoseVideoFrames(double fps, double stepSeconds, int trackFrames) {
  if (trackFrames <= 1) return trackFrames == 1 ? 1 : 0;
  if (fps <= 0 || stepSeconds <= 0) return 1;
  // The small allowance keeps a span that is a whole number of frames from losing its
  // last frame to rounding (10 steps of 0.1 s at 30 fps is 30 frames, not 29.999...).
  return int(std::floor(double(trackFrames - 1) * stepSeconds * fps + 1e-9)) + 1;
}

// Dividing by the largest magnitude before squaring keeps huge values from overflowing and tiny
// ones from vanishing: 3e200, 4e200 and 0 become 0.75, 1 and 0, whose root 1.25 gives 5e200. An
// infinite part wins even beside a NaN, and the early return at zero avoids dividing by it.
double ViewportVideo::JsHypot3(double x, double y, double z) {
  const double magnitudes[3] = {std::fabs(x), std::fabs(y), std::fabs(z)};
  for (double m : magnitudes)
    if (std::isinf(m)) return m;
  double largest = 0;
  for (double m : magnitudes)
    if (m > largest) largest = m;
  if (largest == 0) return largest;
  double sum = 0;
  // Carries the rounding error of each addition into the next term, so small parts are not lost
  // beside the largest one.
  double carry = 0;
  for (double m : magnitudes) {
    const double part = m / largest;
    const double term = part * part - carry;
    const double next = sum + term;
    carry = (next - sum) - term;
    sum = next;
  }
  return largest * std::sqrt(sum);
}

// The longest displacement vector in the load case of the given column, or -1 when the index is
// out of range or one of the three components is missing. No real length is negative, so callers
// can tell the two apart.
double ViewportVideo::LargestDisplacementOf(const FieldRecord& field, int column) {
  if (column < 0 || column >= field.columns.size()) return -1;
  const FieldColumn& of = field.columns[column];
  const QString names[3] = {QStringLiteral("displacementXMm"), QStringLiteral("displacementYMm"),
                            QStringLiteral("displacementZMm")};
  int found[3] = {-1, -1, -1};
  for (int i = 0; i < field.columns.size(); ++i) {
    const FieldColumn& c = field.columns[i];
    // Two columns without a case belong together; a column with a case never matches one without.
    const bool sameCase = c.hasCase == of.hasCase && (!c.hasCase || c.caseName == of.caseName);
    if (!sameCase) continue;
    for (int k = 0; k < 3; ++k)
      if (c.name == names[k]) found[k] = i;
  }
  if (found[0] < 0 || found[1] < 0 || found[2] < 0) return -1;
  const QList<double>& xs = field.columns[found[0]].values;
  const QList<double>& ys = field.columns[found[1]].values;
  const QList<double>& zs = field.columns[found[2]].values;
  // Columns of unequal length are read only as far as the shortest. A NaN length loses the
  // comparison in std::max and leaves the largest so far unchanged.
  const qsizetype n = std::min({xs.size(), ys.size(), zs.size()});
  double largest = 0;
  for (qsizetype i = 0; i < n; ++i) largest = std::max(largest, JsHypot3(xs[i], ys[i], zs[i]));
  return largest;
}

QStringList ViewportVideo::EncoderArgs(const QString& listing, const QSize& size, double fps, QString& encoder,
                                       bool& repeatable) {
  // Matches the rows of ffmpeg's encoder listing whose flags start with V for video and captures
  // the name after the six flag characters. The legend row above the list also matches but yields
  // only an equals sign, which is no encoder looked for below.
  static const QRegularExpression videoEncoder(QStringLiteral("^\\s*V[A-Z.]{5}\\s+(\\S+)"));
  QStringList names;
  for (const QString& line : listing.split(QLatin1Char('\n'))) {
    const QRegularExpressionMatch match = videoEncoder.match(line);
    if (match.hasMatch()) names.append(match.captured(1));
  }
  // A bitrate of 0.2 bits per pixel for the encoders driven by rate: 1280 x 720 at 30 fps gives
  // 5529.6, rounded to 5530 kbit/s. Small or slow videos get at least 200.
  const double exact = double(size.width()) * 0.2 * double(size.height()) * fps / 1000.0;
  const long long kbits = std::max(200LL, (long long)std::llround(exact));
  // The list order is the order of preference, whatever order ffmpeg lists them in. Only libx264
  // is driven by constant quality and marked repeatable; the other three get the bitrate.
  for (const QString& each : {QStringLiteral("libx264"), QStringLiteral("h264_videotoolbox"),
                              QStringLiteral("libopenh264"), QStringLiteral("h264_mf")}) {
    if (!names.contains(each)) continue;
    encoder = each;
    if (each == QLatin1String("libx264")) {
      repeatable = true;
      return {QStringLiteral("-c:v"), each, QStringLiteral("-preset"), QStringLiteral("medium"),
              QStringLiteral("-crf"), QStringLiteral("18")};
    }
    repeatable = false;
    return {QStringLiteral("-c:v"), each, QStringLiteral("-b:v"), QStringLiteral("%1k").arg(kbits)};
  }
  if (names.contains(QStringLiteral("mpeg4"))) {
    encoder = QStringLiteral("mpeg4");
    repeatable = true;
    return {QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-q:v"), QStringLiteral("2")};
  }
  // An empty list tells ChooseEncoder that no usable encoder exists.
  encoder.clear();
  repeatable = false;
  return {};
}

// ---- the run ----

void ViewportVideo::Start() {
  // A writer runs once: a second Start, during a run or after it, does nothing.
  if (running || finished) return;
  running = true;
  runClock.start();
  if (ask.ffmpeg.isEmpty()) {
    Fail(QStringLiteral("no ffmpeg is named for this machine, so no video was written"));
    return;
  }
  // encoderStarted is still false here, so Fail leaves the existing file where it is.
  if (QFileInfo::exists(ask.videoPath)) {
    Fail(QStringLiteral("%1 is already there, and a video is never written over").arg(QFileInfo(ask.videoPath).fileName()));
    return;
  }
  ChooseEncoder();
}

// Goes through Fail, so ffmpeg is killed, the partial video removed and done called with false
// before this returns.
void ViewportVideo::Stop() {
  if (!Writing()) return;
  Fail(QStringLiteral("stopped after %1 of %2 frames; nothing was kept").arg(QString::number(written),
                                                                             QString::number(ask.frames)));
}

void ViewportVideo::ChooseEncoder() {
  auto* lister = new QProcess(this);
  // QProcess emits no finished signal when a program cannot start, so this case needs its own
  // handler. Other errors are left to the finished handler, so the lister is deleted once.
  connect(lister, &QProcess::errorOccurred, this, [this, lister](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart || finished) return;
    const QString why = lister->errorString();
    lister->deleteLater();
    Fail(QStringLiteral("%1 did not start: %2").arg(ask.ffmpeg, why));
  });
  connect(lister, &QProcess::finished, this, [this, lister](int, QProcess::ExitStatus) {
    const QString listing = QString::fromUtf8(lister->readAllStandardOutput());
    lister->deleteLater();
    // The run may have been stopped while ffmpeg was listing; going on would start an encoder for
    // a run already reported as over.
    if (finished) return;
    bool fixed = false;
    QString chosen;
    const QStringList args = EncoderArgs(listing, ask.size, ask.fps, chosen, fixed);
    encoder = chosen;
    repeatable = fixed;
    if (args.isEmpty()) {
      Fail(QStringLiteral("%1 lists neither an H.264 encoder nor mpeg4, so no video was written").arg(ask.ffmpeg));
      return;
    }
    if (chosen == QLatin1String("mpeg4"))
      ask.mismatches.append(QStringLiteral("this ffmpeg lists no H.264 encoder, so the picture is MPEG-4 Part 2"));
    StartEncoder(args);
  });
  lister->start(ask.ffmpeg, {QStringLiteral("-hide_banner"), QStringLiteral("-encoders")});
}

void ViewportVideo::StartEncoder(const QStringList& encoderArgs) {
  // Raw video has no header, so pixel format, size and frame rate must stand before the input they
  // describe. Each frame must then be exactly width x height x 4 bytes, or all later frames shift.
  QStringList args{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                   QStringLiteral("-n"), QStringLiteral("-f"), QStringLiteral("rawvideo"),
                   QStringLiteral("-pix_fmt"), QStringLiteral("rgba"), QStringLiteral("-s"),
                   QStringLiteral("%1x%2").arg(ask.size.width()).arg(ask.size.height()),
                   QStringLiteral("-framerate"), FpsText(ask.fps), QStringLiteral("-i"), QStringLiteral("pipe:0"),
                   QStringLiteral("-an")};
  args << encoderArgs;
  // yuv420p is the format common players accept, and faststart moves the MP4 index to the front
  // once encoding ends, so playback can begin before the whole file is read.
  args << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p") << QStringLiteral("-movflags")
       << QStringLiteral("+faststart") << ask.videoPath;
  // A file that appeared since Start's check is someone else's: ffmpeg's "-n" would
  // refuse it, and this run must not then remove it as its own partial video.
  if (QFileInfo::exists(ask.videoPath)) {
    Fail(QStringLiteral("%1 is already there, and a video is never written over").arg(QFileInfo(ask.videoPath).fileName()));
    return;
  }
  auto* child = new QProcess(this);
  encoderChild = child;
  pipe = std::make_unique<ViewportVideoPipe>();
  if (pipe->Open()) {
    // The child reads the writer's pipe in place of the channel QProcess made; its own
    // end is not inherited by ffmpeg, so closing it ends ffmpeg's input.
    const int readEnd = pipe->ReadEnd();
    // Runs in the child between fork and exec, after QProcess has set up its own channels, so it
    // must do no more than calls allowed there. The duplicate on standard input lacks the
    // close-on-exec flag and survives exec, while the pipe's original ends close.
    child->setChildProcessModifier([readEnd] { ::dup2(readEnd, STDIN_FILENO); });
  } else {
    // With no pipe, frames go through QProcess's own channel; FramesWaiting, NextFrame and
    // SendFrame each test pipe to tell which way is in use.
    pipe.reset();
  }
  connect(child, &QProcess::readyReadStandardError, this,
          [this, child] { ffmpegSaid += QString::fromUtf8(child->readAllStandardError()); });
  connect(child, &QProcess::finished, this, [this, child](int code, QProcess::ExitStatus) {
    // Takes the last of the error output before Finish, which quotes it when ffmpeg failed.
    ffmpegSaid += QString::fromUtf8(child->readAllStandardError());
    Finish(code);
  });
  connect(child, &QProcess::errorOccurred, this, [this, child](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart && !finished)
      Fail(QStringLiteral("%1 did not start: %2").arg(ask.ffmpeg, child->errorString()));
  });
  // Set before the start, so that any failure from here on removes the file at videoPath.
  encoderStarted = true;
  child->start(ask.ffmpeg, args, QIODevice::ReadWrite);
  const bool started = child->waitForStarted(10000);
  // Only after the child has started, since it copies this descriptor. The pipe may be gone by
  // now: a failed start runs Fail inside the wait, and Fail resets it.
  if (pipe) pipe->CloseReadEnd();
  if (!started || finished) return;

  // The device pixel ratio makes the picture larger than the widget, so the widget is
  // sized in logical pixels until it draws the asked size.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const QImage image = viewport->grabFramebuffer();
    if (image.size() == ask.size || image.isNull() || image.width() <= 0 || image.height() <= 0) break;
    viewport->resize(int(std::lround(double(viewport->width()) * ask.size.width() / image.width())),
                     int(std::lround(double(viewport->height()) * ask.size.height() / image.height())));
  }
  rendererSaid = viewport->Renderer();
  // Every frame is drawn once, by the writer: a repaint the animation asks of the
  // widget would draw a picture nobody reads.
  viewport->setUpdatesEnabled(false);
  // The writer's view stands still between frames, so its sky and ground are drawn once.
  viewport->KeepStillBackdrop(true);
  // Each frame is its own turn of the event loop, so Stop and ffmpeg's signals are handled between
  // frames.
  QTimer::singleShot(0, this, [this] { NextFrame(); });
}

// The amount is in bytes, for the pipe as for the fallback channel.
qint64 ViewportVideo::FramesWaiting() const {
  if (pipe) return pipe->Waiting();
  return encoderChild ? encoderChild->bytesToWrite() : 0;
}

void ViewportVideo::NextFrame() {
  // A timer set before the run ended can still fire, and this check lets it pass without effect.
  if (!running || finished || !encoderChild) return;
  // Twelve bytes per pixel are three RGBA frames, about 11 MB at 1280 x 720. Above that, drawing
  // pauses and looks again after 2 ms, so a slow encoder cannot make memory grow with the video's
  // length.
  if (FramesWaiting() > qint64(ask.size.width()) * ask.size.height() * 12) {
    if (!pipe) encoderChild->waitForBytesWritten(0);
    QTimer::singleShot(2, this, [this] { NextFrame(); });
    return;
  }
  if (written >= ask.frames) {
    // Input is ended once, and the clock then measures how long ffmpeg takes to finish. No further
    // frame is scheduled; the child's finished signal carries the run on to Finish. Without a
    // pipe, closing the write channel is what ends the input.
    if (!tailClock.isValid()) {
      tailClock.start();
      if (pipe) pipe->End();
      encoderChild->closeWriteChannel();
    }
    return;
  }
  QElapsedTimer frameClock;
  frameClock.start();
  QJsonObject entry;
  DrawFrame(written, entry);
  if (finished) return;
  const double ms = double(frameClock.nsecsElapsed()) / 1000000.0;
  entry.insert(QStringLiteral("drawMs"), ms);
  drawTotalMs += ms;
  frameEntries.append(entry);
  // Counts frames handed over, not frames encoded. A listener to Progress may call Stop; the timer
  // set after it then finds running false.
  ++written;
  emit Progress(written, ask.frames);
  QTimer::singleShot(0, this, [this] { NextFrame(); });
}

void ViewportVideo::DrawFrame(int frame, QJsonObject& entry) {
  entry.insert(QStringLiteral("index"), frame);
  QStringList figures;
  if (ask.animation == QLatin1String("poses")) {
    const int shownFrame = PoseFrameOf(frame, ask.fps, ask.poseStepSeconds, viewport->PoseTrackFrames());
    viewport->ShowPoseFrame(shownFrame);
    // The time of the pose shown, not of the video frame: at 30 fps with 0.1 s steps, frame 4 is
    // recorded at 0.1 s, not 0.133 s. Neighbouring video frames can therefore carry the same time.
    const double at = shownFrame * ask.poseStepSeconds;
    entry.insert(QStringLiteral("trackFrame"), shownFrame);
    entry.insert(QStringLiteral("at"), at);
    QJsonArray bodies;
    // Read after ShowPoseFrame so that the positions belong to the frame just posed.
    for (int body = 0; body < viewport->PosedBodies(); ++body) {
      const Vec3 point = viewport->PoseDrawnAt(body);
      bodies.append(QJsonArray{double(point.x), double(point.y), double(point.z)});
    }
    entry.insert(QStringLiteral("bodiesDrawnAtMm"), bodies);
    figures << QStringLiteral("t %1 s").arg(Sig4(at));
  } else {
    DrawFieldFrame(frame, entry, figures);
  }
  // A film of a result the set-up has moved on from says so on every frame, as the panel does.
  if (ask.outOfDate) figures << QStringLiteral("Out of date - Solve again");
  // The record keeps the same lines that SendFrame paints into the picture.
  entry.insert(QStringLiteral("figures"), ViewportVideoFigures(figures));
  SendFrame(frame, figures);
}

void ViewportVideo::DrawFieldFrame(int frame, QJsonObject& entry, QStringList& figures) {
  const double phase = PhaseOf(ask.animation, frame, ask.frames, ask.cycles);
  // The phase is set before anything is read from the viewport, so the figures belong to this
  // frame.
  viewport->FieldAnimationAt(phase);
  const FieldColumn* shown = viewport->FieldShown();
  double peak = 0;
  // The largest signed value, not the largest magnitude; it stays 0 when no column is shown or the
  // column is empty.
  if (shown && !shown->values.isEmpty()) peak = *std::max_element(shown->values.begin(), shown->values.end());
  const double scale = viewport->FieldAnimationScale();
  // A negative largestMm means none was given, and the viewport's own figure stands in.
  const double largest = ask.largestMm >= 0 ? ask.largestMm : viewport->FieldAnimationLargestMoveMm();
  const double drawn = viewport->FieldDrawnLargestMoveMm();
  entry.insert(QStringLiteral("deformScale"), shown ? viewport->FieldAnimationFactor() : 0.0);
  entry.insert(QStringLiteral("peak"), peak);
  entry.insert(QStringLiteral("drawnMoveMm"), drawn);
  if (ask.animation == QLatin1String("grow")) {
    // Displacement is taken as proportional to load: at phase 0.25 a largest displacement of 0.8
    // mm is reported as 0.2 mm. The drawn move divided by the scale gives the real length it
    // stands for, so 5 mm drawn at scale 100 is 0.05 mm; a scale of 0 leaves that entry out.
    entry.insert(QStringLiteral("at"), phase);
    entry.insert(QStringLiteral("peakDisplacementMm"), largest * phase);
    if (scale > 0) entry.insert(QStringLiteral("drawnStandsForMm"), drawn / scale);
    figures << QStringLiteral("load %1 %").arg(Sig4(phase * 100))
            << QStringLiteral("largest displacement %1").arg(FigurePlain(largest * phase, QStringLiteral("mm"), 4))
            << QStringLiteral("deformation x %1 (auto)").arg(Sig4(scale));
  } else if (ask.animation == QLatin1String("mode")) {
    // The signed share of the swing: 1 at phase 0.25, back near 0 at 0.5 and -1 at 0.75.
    entry.insert(QStringLiteral("at"), std::sin(2 * M_PI * phase));
    // Wrapped to one turn to agree with the phase: 2 cycles over 8 frames put frame 5 at 450,
    // shown as 90 degrees.
    const double degrees = std::fmod(double(ask.cycles) * 360.0 * frame / ask.frames, 360.0);
    figures << (ask.frequencyHz >= 0 ? QStringLiteral("mode %1  %2 Hz").arg(QString::number(ask.mode), Sig4(ask.frequencyHz))
                                     : QStringLiteral("mode %1").arg(ask.mode))
            << QStringLiteral("phase %1 deg").arg(Sig4(degrees))
            << QStringLiteral("deformation x %1 (auto) at the peak").arg(Sig4(scale));
  } else {
    const QString caseText = shown ? shown->caseName : QString();
    // The last two characters are cut off before reading the number, so a case named "10 s" gives
    // 10. Text that is no number gives 0, and the minimum keeps the cut within names shorter than
    // two.
    entry.insert(QStringLiteral("at"), shown ? caseText.chopped(std::min<qsizetype>(2, caseText.size())).toDouble() : 0.0);
    figures << QStringLiteral("t %1").arg(caseText)
            << QStringLiteral("hottest %1 %2").arg(Sig4(peak), shown ? shown->unit : QString());
  }
}

void ViewportVideo::SendFrame(int frame, const QStringList& figures) {
  // The direct read-back leaves its picture in frameImage. When it declines, the widget's own grab
  // is used, and only that path may need scaling, since the read-back insists on the exact size.
  if (!ReadFrameBack()) {
    QImage image = viewport->grabFramebuffer();
    if (image.size() != ask.size) {
      // Noted on the first frame only, so the record names the mismatch once rather than per
      // frame.
      if (frame == 0)
        ask.mismatches.append(QStringLiteral("drawn at %1 x %2 and scaled to %3 x %4")
                                  .arg(QString::number(image.width()), QString::number(image.height()),
                                       QString::number(ask.size.width()), QString::number(ask.size.height())));
      image = image.scaled(ask.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    frameImage = image.convertToFormat(QImage::Format_RGBA8888);
  }
  {
    QPainter painter(&frameImage);
    QFont font = painter.font();
    const int pixels = frameImage.height() < 600 ? 14 : frameImage.height() / 40;
    font.setPixelSize(pixels);
    painter.setFont(font);
    painter.setPen(QColor(192, 192, 192));
    const int step = pixels + pixels / 3;
    for (int k = 1; k <= figures.size(); ++k) painter.drawText(QPoint(step, step / 2 + k * step), figures[k - 1]);
  }
  // An RGBA row has no padding, so the rows top to bottom are the image's bytes.
  const QByteArray rows(reinterpret_cast<const char*>(frameImage.constBits()),
                        qsizetype(ask.size.width()) * 4 * ask.size.height());
  // The rows are a deep copy, so the next frame can be drawn into frameImage while the thread
  // still writes this one.
  if (pipe) {
    pipe->Push(rows);
    return;
  }
  QElapsedTimer pipeClock;
  pipeClock.start();
  if (encoderChild) encoderChild->write(rows);
  pipeTotalMs += double(pipeClock.nsecsElapsed()) / 1000000.0;
}

// True means frameImage holds the finished picture, upright and opaque. False means the caller
// must grab instead, and is no failure of the run.
bool ViewportVideo::ReadFrameBack() {
  ViewportWidget* view = viewport.data();
  QOpenGLContext* context = view ? view->context() : nullptr;
  // A grab of a frame with alpha keeps it premultiplied; such frames take the grab.
  if (!context || view->format().hasAlpha()) return false;
  const QSize pixels = view->size() * view->devicePixelRatio();
  if (pixels != ask.size) return false;
  view->makeCurrent();
  QOpenGLExtraFunctions* f = context->extraFunctions();
  f->glViewport(0, 0, pixels.width(), pixels.height());
  if (view->DrawOneFrameMs() < 0) {
    view->doneCurrent();
    return false;
  }
  // Made current again so the calls below do not depend on the state the drawing left. A
  // QOpenGLWidget draws into a framebuffer of its own, so its number is asked for rather than
  // taken as 0.
  view->makeCurrent();
  const GLuint own = view->defaultFramebufferObject();
  f->glBindFramebuffer(GL_FRAMEBUFFER, own);
  GLint samples = 0;
  // glReadPixels cannot read a multisampled framebuffer, so one with samples is first resolved
  // into a single-sample copy, kept from frame to frame while the size stays the same.
  f->glGetIntegerv(GL_SAMPLES, &samples);
  GLuint from = own;
  if (samples > 0) {
    // Resolved as the widget's own grab resolves it: one copy of the colour, nearest.
    if (resolveFramebuffer == 0 || resolveSize != pixels) {
      ReleaseReadBack();
      // ReleaseReadBack lets go of the context when it had something to delete, and the calls that
      // follow need it.
      view->makeCurrent();
      f->glGenRenderbuffers(1, &resolveColour);
      f->glBindRenderbuffer(GL_RENDERBUFFER, resolveColour);
      f->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, pixels.width(), pixels.height());
      f->glBindRenderbuffer(GL_RENDERBUFFER, 0);
      f->glGenFramebuffers(1, &resolveFramebuffer);
      f->glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer);
      f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColour);
      const bool complete = f->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
      f->glBindFramebuffer(GL_FRAMEBUFFER, own);
      resolveSize = pixels;
      // Releasing resets the handles to 0, so a half-made framebuffer is not taken for a usable
      // one at the next frame.
      if (!complete) {
        ReleaseReadBack();
        return false;
      }
    }
    f->glBindFramebuffer(GL_READ_FRAMEBUFFER, own);
    f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer);
    f->glBlitFramebuffer(0, 0, pixels.width(), pixels.height(), 0, 0, pixels.width(), pixels.height(),
                         GL_COLOR_BUFFER_BIT, GL_NEAREST);
    from = resolveFramebuffer;
  }
  if (frameImage.size() != pixels || frameImage.format() != QImage::Format_RGBA8888)
    frameImage = QImage(pixels, QImage::Format_RGBA8888);
  f->glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  // Four-byte pixels always fill whole 4-byte units, so this alignment adds no padding and matches
  // the image's row length.
  f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
  f->glReadPixels(0, 0, pixels.width(), pixels.height(), GL_RGBA, GL_UNSIGNED_BYTE, frameImage.bits());
  f->glBindFramebuffer(GL_FRAMEBUFFER, own);
  view->doneCurrent();
  // The frame's first row is its bottom, turned over here in place, and a frame without
  // alpha is grabbed opaque: both in one pass over whole pixels.
  const quint32 opaque = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? 0xff000000u : 0x000000ffu;
  // In memory a pixel is red, green, blue, alpha; read as one little-endian number, alpha is its
  // top byte, which the mask above sets.
  const qsizetype rowBytes = frameImage.bytesPerLine();
  uchar* bits = frameImage.bits();
  const int w = pixels.width();
  const int h = pixels.height();
  // Rows are swapped in pairs from the outside in. Rounding up takes in the middle row of an odd
  // height, which is paired with itself: with 5 rows, row 2 stays in place but still gets its
  // alpha set.
  for (int y = 0; y < (h + 1) / 2; ++y) {
    auto* up = reinterpret_cast<quint32*>(bits + qsizetype(y) * rowBytes);
    auto* down = reinterpret_cast<quint32*>(bits + qsizetype(h - 1 - y) * rowBytes);
    for (int x = 0; x < w; ++x) {
      const quint32 was = up[x];
      up[x] = down[x] | opaque;
      down[x] = was | opaque;
    }
  }
  return true;
}

void ViewportVideo::ReleaseReadBack() {
  // Leaving early keeps a run that never resolved samples from touching the context at all. If the
  // viewport or its context is gone, the handles are only forgotten.
  if (resolveFramebuffer == 0 && resolveColour == 0) return;
  ViewportWidget* view = viewport.data();
  if (view && view->context()) {
    view->makeCurrent();
    QOpenGLFunctions* f = view->context()->functions();
    if (resolveFramebuffer != 0) f->glDeleteFramebuffers(1, &resolveFramebuffer);
    if (resolveColour != 0) f->glDeleteRenderbuffers(1, &resolveColour);
    view->doneCurrent();
  }
  resolveFramebuffer = 0;
  resolveColour = 0;
  resolveSize = QSize();
}

void ViewportVideo::Fail(const QString& reason) {
  if (finished) return;
  // Set before the kill: waiting for the child delivers its finished signal, and Finish must then
  // return without reporting a second outcome.
  finished = true;
  running = false;
  if (encoderChild && encoderChild->state() != QProcess::NotRunning) {
    encoderChild->kill();
    encoderChild->waitForFinished(2000);
  }
  // The reader is dead by now, so a write blocked in the pipe's thread fails and the join inside
  // can return.
  pipe.reset();
  if (viewport) viewport->KeepStillBackdrop(false);
  // The encoder started only when no file was at videoPath, so whatever is there now is
  // this run's unfinished video, whatever record a past run left at recordPath.
  if (encoderStarted) QFile::remove(ask.videoPath);
  // Called last, when the child, the thread and the partial file are dealt with, and with an empty
  // record.
  if (done) done(false, reason, QJsonObject());
}

void ViewportVideo::Finish(int exitCode) {
  if (finished) return;
  // An exit code of 0 is not enough: ffmpeg that ended before all frames were handed over leaves a
  // short video, which counts as a failure.
  if (exitCode != 0 || written < ask.frames) {
    const QString said = ffmpegSaid.trimmed();
    Fail(QStringLiteral("ffmpeg stopped with code %1 after %2 of %3 frames: %4")
             .arg(QString::number(exitCode), QString::number(written), QString::number(ask.frames),
                  said.isEmpty() ? QStringLiteral("it said nothing") : said));
    return;
  }
  finished = true;
  running = false;
  if (viewport) viewport->KeepStillBackdrop(false);
  // ffmpeg has read its input to the end, so the writer's thread is done with it.
  if (pipe) {
    // Read before the reset destroys it. With a pipe, SendFrame adds nothing to this total, so the
    // thread's own time replaces it.
    pipeTotalMs = pipe->WriteMs();
    pipe.reset();
  }
  const double tailSeconds = tailClock.isValid() ? double(tailClock.nsecsElapsed()) / 1e9 : 0.0;
  const double wallSeconds = double(runClock.nsecsElapsed()) / 1e9;
  // An ask for no frames would otherwise divide by zero.
  const double perFrame = ask.frames < 1 ? 0.0 : drawTotalMs / 1000.0 / ask.frames;
  const double pipePerFrame = ask.frames < 1 ? 0.0 : pipeTotalMs / 1000.0 / ask.frames;
  const QString videoName = QFileInfo(ask.videoPath).fileName();
  // Both hashes are taken here, after ffmpeg has exited, so the video's covers the final bytes,
  // including the index moved to the front. The source and the video are named without their
  // folders.
  QJsonObject record{
      {QStringLiteral("kind"), QStringLiteral("viewport-video")},
      {QStringLiteral("name"), ask.name},
      {QStringLiteral("renderer"), QStringLiteral("viewport")},
      {QStringLiteral("rendererSaid"), rendererSaid.isEmpty() ? QStringLiteral("OpenGL 3.3 core") : rendererSaid},
      {QStringLiteral("recordedAt"), QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"))},
      {QStringLiteral("askedBy"), ask.askedBy},
      {QStringLiteral("animation"), ask.animation},
      {QStringLiteral("of"), QJsonObject{{QStringLiteral("path"), QFileInfo(ask.of).fileName()},
                                         {QStringLiteral("sha256"), ViewportVideoSha256Of(ask.of)},
                                         {QStringLiteral("record"), ask.record.isEmpty() ? QJsonValue(QJsonValue::Null)
                                                                                         : QJsonValue(ask.record)}}},
      {QStringLiteral("frames"), frameEntries},
      {QStringLiteral("fps"), ask.fps},
      {QStringLiteral("resolution"), QJsonArray{ask.size.width(), ask.size.height()}},
      {QStringLiteral("ranOn"), QStringLiteral("this machine, drawn by this window's viewport off screen")},
      {QStringLiteral("secondsPerFrame"), perFrame},
      {QStringLiteral("pipeSecondsPerFrame"), pipePerFrame},
      {QStringLiteral("encodeTailSeconds"), tailSeconds},
      {QStringLiteral("wallSeconds"), wallSeconds},
      {QStringLiteral("video"), QJsonObject{{QStringLiteral("path"), videoName},
                                            {QStringLiteral("sha256"), ViewportVideoSha256Of(ask.videoPath)},
                                            {QStringLiteral("encoder"), encoder},
                                            {QStringLiteral("repeatable"), repeatable},
                                            {QStringLiteral("ffmpeg"), ask.ffmpeg}}},
      {QStringLiteral("mismatches"), QJsonArray::fromStringList(ask.mismatches)},
  };
  if (ask.animation == QLatin1String("mode") && ask.frequencyHz >= 0)
    record.insert(QStringLiteral("frequencyHz"), ask.frequencyHz);
  // Poses have no deformation, so scale and largest move are recorded only for the field
  // animations.
  if (ask.animation != QLatin1String("poses")) {
    record.insert(QStringLiteral("autoScale"), viewport->FieldAnimationScale());
    record.insert(QStringLiteral("largestMm"),
                  ask.largestMm >= 0 ? ask.largestMm : viewport->FieldAnimationLargestMoveMm());
  }
  // QSaveFile writes to a temporary file, so a failure midway leaves an earlier record at that
  // path as it was.
  QSaveFile file(ask.recordPath);
  if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(record).toJson(QJsonDocument::Indented)) < 0 ||
      !KeptFile::Commit(file)) {
    // Unlike Fail, this keeps the video, which is complete, and hands over the record that could
    // not be stored.
    if (done) done(false, QStringLiteral("the video was written and its record could not be: %1").arg(file.errorString()), record);
    return;
  }
  // The film as a person plays it: its kind, length, frames and picture size. How long
  // this window took to draw a frame and which encoder wrote it stay in the record.
  const QString kind = QFileInfo(ask.videoPath).suffix().toUpper();
  // The length is frames over rate, so 90 frames at 30 fps read as 3 s. A file name without a
  // suffix leaves out the kind and its comma.
  const QString summary =
      QStringLiteral("Video  %1  %2%3 s, %4 frames at %5 x %6")
          .arg(videoName, kind.isEmpty() ? QString() : kind + QStringLiteral(", "),
               Sig4(ask.fps > 0 ? ask.frames / ask.fps : 0.0), QString::number(ask.frames),
               QString::number(ask.size.width()), QString::number(ask.size.height()));
  if (done) done(true, summary, record);
}
