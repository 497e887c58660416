#include "media/ViewportVideo.h"

#include "common/Figures.h"
#include "engine/Engine.h"
#include "viewport/ViewportWidget.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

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

ViewportVideo::ViewportVideo(QObject* parent, ViewportWidget* viewport, const ViewportVideoAsk& ask, Done done)
    : QObject(parent), viewport(viewport), ask(ask), done(std::move(done)) {}

ViewportVideo::~ViewportVideo() {
  // A writer deleted mid-run reports nothing: whoever deletes it has stopped listening.
  finished = true;
  running = false;
  if (encoderChild) {
    encoderChild->disconnect(this);
    if (encoderChild->state() != QProcess::NotRunning) {
      encoderChild->kill();
      encoderChild->waitForFinished(2000);
    }
  }
  delete viewport.data();
}

// ---- finding ffmpeg ----

void ViewportVideo::FfmpegOfDoctor(const QJsonObject& doctor, QString& path, QString& reason) {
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
  const int places = std::max(0, 3 - int(std::floor(std::log10(std::fabs(x)))));
  QString text = QString::number(x, 'f', places);
  if (text.startsWith(QLatin1Char('-')) && QStringView(text).mid(1).toDouble() == 0) text.remove(0, 1);
  const bool negative = text.startsWith(QLatin1Char('-'));
  const qsizetype point = text.indexOf(QLatin1Char('.'));
  const qsizetype end = point < 0 ? text.size() : point;
  const qsizetype start = negative ? 1 : 0;
  if (end - start > 4)
    for (qsizetype at = end - 3; at > start; at -= 3) text.insert(at, QLatin1Char(','));
  return Figures::TrimZeros(text);
}

QString ViewportVideo::FpsText(double fps) { return Figures::TrimZeros(QString::number(fps, 'f', 6)); }

double ViewportVideo::PhaseOf(const QString& animation, int frame, int frames, int cycles) {
  if (frames <= 0) return 0;
  if (animation == QLatin1String("grow")) return frames == 1 ? 1.0 : double(frame) / double(frames - 1);
  if (animation == QLatin1String("mode")) {
    const double turns = double(cycles) * double(frame) / double(frames);
    return turns - std::floor(turns);
  }
  return (double(frame) + 0.5) / double(frames);
}

int ViewportVideo::PoseFrameOf(int frame, double fps, double stepSeconds, int trackFrames) {
  if (trackFrames <= 0 || fps <= 0 || stepSeconds <= 0) return 0;
  // std::llround rounds halves away from zero.
  const long long shown = std::llround(double(frame) / fps / stepSeconds);
  return int(std::clamp<long long>(shown, 0, trackFrames - 1));
}

int ViewportVideo::PoseVideoFrames(double fps, double stepSeconds, int trackFrames) {
  if (trackFrames <= 1) return trackFrames == 1 ? 1 : 0;
  if (fps <= 0 || stepSeconds <= 0) return 1;
  // The small allowance keeps a span that is a whole number of frames from losing its
  // last frame to rounding (10 steps of 0.1 s at 30 fps is 30 frames, not 29.999...).
  return int(std::floor(double(trackFrames - 1) * stepSeconds * fps + 1e-9)) + 1;
}

double ViewportVideo::JsHypot3(double x, double y, double z) {
  const double magnitudes[3] = {std::fabs(x), std::fabs(y), std::fabs(z)};
  for (double m : magnitudes)
    if (std::isinf(m)) return m;
  double largest = 0;
  for (double m : magnitudes)
    if (m > largest) largest = m;
  if (largest == 0) return largest;
  double sum = 0;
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

double ViewportVideo::LargestDisplacementOf(const FieldRecord& field, int column) {
  if (column < 0 || column >= field.columns.size()) return -1;
  const FieldColumn& of = field.columns[column];
  const QString names[3] = {QStringLiteral("displacementXMm"), QStringLiteral("displacementYMm"),
                            QStringLiteral("displacementZMm")};
  int found[3] = {-1, -1, -1};
  for (int i = 0; i < field.columns.size(); ++i) {
    const FieldColumn& c = field.columns[i];
    const bool sameCase = c.hasCase == of.hasCase && (!c.hasCase || c.caseName == of.caseName);
    if (!sameCase) continue;
    for (int k = 0; k < 3; ++k)
      if (c.name == names[k]) found[k] = i;
  }
  if (found[0] < 0 || found[1] < 0 || found[2] < 0) return -1;
  const QList<double>& xs = field.columns[found[0]].values;
  const QList<double>& ys = field.columns[found[1]].values;
  const QList<double>& zs = field.columns[found[2]].values;
  const qsizetype n = std::min({xs.size(), ys.size(), zs.size()});
  double largest = 0;
  for (qsizetype i = 0; i < n; ++i) largest = std::max(largest, JsHypot3(xs[i], ys[i], zs[i]));
  return largest;
}

QStringList ViewportVideo::EncoderArgs(const QString& listing, const QSize& size, double fps, QString& encoder,
                                       bool& repeatable) {
  static const QRegularExpression videoEncoder(QStringLiteral("^\\s*V[A-Z.]{5}\\s+(\\S+)"));
  QStringList names;
  for (const QString& line : listing.split(QLatin1Char('\n'))) {
    const QRegularExpressionMatch match = videoEncoder.match(line);
    if (match.hasMatch()) names.append(match.captured(1));
  }
  const double exact = double(size.width()) * 0.2 * double(size.height()) * fps / 1000.0;
  const long long kbits = std::max(200LL, (long long)std::llround(exact));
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
  encoder.clear();
  repeatable = false;
  return {};
}

// ---- the run ----

void ViewportVideo::Start() {
  if (running || finished) return;
  running = true;
  runClock.start();
  if (ask.ffmpeg.isEmpty()) {
    Fail(QStringLiteral("no ffmpeg is named for this machine, so no video was written"));
    return;
  }
  if (QFileInfo::exists(ask.videoPath)) {
    Fail(QStringLiteral("%1 is already there, and a video is never written over").arg(QFileInfo(ask.videoPath).fileName()));
    return;
  }
  ChooseEncoder();
}

void ViewportVideo::Stop() {
  if (!Writing()) return;
  Fail(QStringLiteral("stopped after %1 of %2 frames; nothing was kept").arg(QString::number(written),
                                                                             QString::number(ask.frames)));
}

void ViewportVideo::ChooseEncoder() {
  auto* lister = new QProcess(this);
  connect(lister, &QProcess::errorOccurred, this, [this, lister](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart || finished) return;
    const QString why = lister->errorString();
    lister->deleteLater();
    Fail(QStringLiteral("%1 did not start: %2").arg(ask.ffmpeg, why));
  });
  connect(lister, &QProcess::finished, this, [this, lister](int, QProcess::ExitStatus) {
    const QString listing = QString::fromUtf8(lister->readAllStandardOutput());
    lister->deleteLater();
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
  QStringList args{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                   QStringLiteral("-n"), QStringLiteral("-f"), QStringLiteral("rawvideo"),
                   QStringLiteral("-pix_fmt"), QStringLiteral("rgba"), QStringLiteral("-s"),
                   QStringLiteral("%1x%2").arg(ask.size.width()).arg(ask.size.height()),
                   QStringLiteral("-framerate"), FpsText(ask.fps), QStringLiteral("-i"), QStringLiteral("pipe:0"),
                   QStringLiteral("-an")};
  args << encoderArgs;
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
  connect(child, &QProcess::readyReadStandardError, this,
          [this, child] { ffmpegSaid += QString::fromUtf8(child->readAllStandardError()); });
  connect(child, &QProcess::finished, this, [this, child](int code, QProcess::ExitStatus) {
    ffmpegSaid += QString::fromUtf8(child->readAllStandardError());
    Finish(code);
  });
  connect(child, &QProcess::errorOccurred, this, [this, child](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart && !finished)
      Fail(QStringLiteral("%1 did not start: %2").arg(ask.ffmpeg, child->errorString()));
  });
  encoderStarted = true;
  child->start(ask.ffmpeg, args, QIODevice::ReadWrite);
  if (!child->waitForStarted(10000) || finished) return;

  // The device pixel ratio makes the picture larger than the widget, so the widget is
  // sized in logical pixels until it draws the asked size.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const QImage image = viewport->grabFramebuffer();
    if (image.size() == ask.size || image.isNull() || image.width() <= 0 || image.height() <= 0) break;
    viewport->resize(int(std::lround(double(viewport->width()) * ask.size.width() / image.width())),
                     int(std::lround(double(viewport->height()) * ask.size.height() / image.height())));
  }
  viewport->makeCurrent();
  if (QOpenGLContext* context = QOpenGLContext::currentContext()) {
    const GLubyte* said = context->functions()->glGetString(GL_RENDERER);
    if (said) rendererSaid = QString::fromLatin1(reinterpret_cast<const char*>(said));
  }
  viewport->doneCurrent();
  QTimer::singleShot(0, this, [this] { NextFrame(); });
}

void ViewportVideo::NextFrame() {
  if (!running || finished || !encoderChild) return;
  const qint64 waiting = encoderChild->bytesToWrite();
  if (waiting > qint64(ask.size.width()) * ask.size.height() * 12) {
    encoderChild->waitForBytesWritten(0);
    QTimer::singleShot(2, this, [this] { NextFrame(); });
    return;
  }
  if (written >= ask.frames) {
    if (!tailClock.isValid()) {
      tailClock.start();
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
    const double at = shownFrame * ask.poseStepSeconds;
    entry.insert(QStringLiteral("trackFrame"), shownFrame);
    entry.insert(QStringLiteral("at"), at);
    QJsonArray bodies;
    for (int body = 0; body < viewport->PosedBodies(); ++body) {
      const Vec3 point = viewport->PoseDrawnAt(body);
      bodies.append(QJsonArray{double(point.x), double(point.y), double(point.z)});
    }
    entry.insert(QStringLiteral("bodiesDrawnAtMm"), bodies);
    figures << QStringLiteral("t %1 s").arg(Sig4(at));
  } else {
    DrawFieldFrame(frame, entry, figures);
  }
  entry.insert(QStringLiteral("figures"), ViewportVideoFigures(figures));
  SendFrame(frame, figures);
}

void ViewportVideo::DrawFieldFrame(int frame, QJsonObject& entry, QStringList& figures) {
  const double phase = PhaseOf(ask.animation, frame, ask.frames, ask.cycles);
  viewport->FieldAnimationAt(phase);
  const FieldColumn* shown = viewport->FieldShown();
  double peak = 0;
  if (shown && !shown->values.isEmpty()) peak = *std::max_element(shown->values.begin(), shown->values.end());
  const double scale = viewport->FieldAnimationScale();
  const double largest = ask.largestMm >= 0 ? ask.largestMm : viewport->FieldAnimationLargestMoveMm();
  const double drawn = viewport->FieldDrawnLargestMoveMm();
  entry.insert(QStringLiteral("deformScale"), shown ? viewport->FieldAnimationFactor() : 0.0);
  entry.insert(QStringLiteral("peak"), peak);
  entry.insert(QStringLiteral("drawnMoveMm"), drawn);
  if (ask.animation == QLatin1String("grow")) {
    entry.insert(QStringLiteral("at"), phase);
    entry.insert(QStringLiteral("peakDisplacementMm"), largest * phase);
    if (scale > 0) entry.insert(QStringLiteral("drawnStandsForMm"), drawn / scale);
    figures << QStringLiteral("load %1 %").arg(Sig4(phase * 100))
            << QStringLiteral("largest displacement %1 mm").arg(Sig4(largest * phase))
            << QStringLiteral("deformation x %1 (auto)").arg(Sig4(scale));
  } else if (ask.animation == QLatin1String("mode")) {
    entry.insert(QStringLiteral("at"), std::sin(2 * M_PI * phase));
    const double degrees = std::fmod(double(ask.cycles) * 360.0 * frame / ask.frames, 360.0);
    figures << (ask.frequencyHz >= 0 ? QStringLiteral("mode %1  %2 Hz").arg(QString::number(ask.mode), Sig4(ask.frequencyHz))
                                     : QStringLiteral("mode %1").arg(ask.mode))
            << QStringLiteral("phase %1 deg").arg(Sig4(degrees))
            << QStringLiteral("deformation x %1 (auto) at the peak").arg(Sig4(scale));
  } else {
    const QString caseText = shown ? shown->caseName : QString();
    entry.insert(QStringLiteral("at"), shown ? caseText.chopped(std::min<qsizetype>(2, caseText.size())).toDouble() : 0.0);
    figures << QStringLiteral("t %1").arg(caseText)
            << QStringLiteral("hottest %1 %2").arg(Sig4(peak), shown ? shown->unit : QString());
  }
}

void ViewportVideo::SendFrame(int frame, const QStringList& figures) {
  QImage image = viewport->grabFramebuffer();
  if (image.size() != ask.size) {
    if (frame == 0)
      ask.mismatches.append(QStringLiteral("drawn at %1 x %2 and scaled to %3 x %4")
                                .arg(QString::number(image.width()), QString::number(image.height()),
                                     QString::number(ask.size.width()), QString::number(ask.size.height())));
    image = image.scaled(ask.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  image = image.convertToFormat(QImage::Format_RGBA8888);
  {
    QPainter painter(&image);
    QFont font = painter.font();
    const int pixels = image.height() < 600 ? 14 : image.height() / 40;
    font.setPixelSize(pixels);
    painter.setFont(font);
    painter.setPen(QColor(192, 192, 192));
    const int step = pixels + pixels / 3;
    for (int k = 1; k <= figures.size(); ++k) painter.drawText(QPoint(step, step / 2 + k * step), figures[k - 1]);
  }
  QElapsedTimer pipeClock;
  pipeClock.start();
  const qsizetype rowBytes = qsizetype(ask.size.width()) * 4;
  for (int y = 0; y < image.height() && encoderChild; ++y)
    encoderChild->write(reinterpret_cast<const char*>(image.constScanLine(y)), rowBytes);
  pipeTotalMs += double(pipeClock.nsecsElapsed()) / 1000000.0;
}

void ViewportVideo::Fail(const QString& reason) {
  if (finished) return;
  finished = true;
  running = false;
  if (encoderChild && encoderChild->state() != QProcess::NotRunning) {
    encoderChild->kill();
    encoderChild->waitForFinished(2000);
  }
  // The encoder started only when no file was at videoPath, so whatever is there now is
  // this run's unfinished video, whatever record a past run left at recordPath.
  if (encoderStarted) QFile::remove(ask.videoPath);
  if (done) done(false, reason, QJsonObject());
}

void ViewportVideo::Finish(int exitCode) {
  if (finished) return;
  if (exitCode != 0 || written < ask.frames) {
    const QString said = ffmpegSaid.trimmed();
    Fail(QStringLiteral("ffmpeg stopped with code %1 after %2 of %3 frames: %4")
             .arg(QString::number(exitCode), QString::number(written), QString::number(ask.frames),
                  said.isEmpty() ? QStringLiteral("it said nothing") : said));
    return;
  }
  finished = true;
  running = false;
  const double tailSeconds = tailClock.isValid() ? double(tailClock.nsecsElapsed()) / 1e9 : 0.0;
  const double wallSeconds = double(runClock.nsecsElapsed()) / 1e9;
  const double perFrame = ask.frames < 1 ? 0.0 : drawTotalMs / 1000.0 / ask.frames;
  const double pipePerFrame = ask.frames < 1 ? 0.0 : pipeTotalMs / 1000.0 / ask.frames;
  const QString videoName = QFileInfo(ask.videoPath).fileName();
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
  if (ask.animation != QLatin1String("poses")) {
    record.insert(QStringLiteral("autoScale"), viewport->FieldAnimationScale());
    record.insert(QStringLiteral("largestMm"),
                  ask.largestMm >= 0 ? ask.largestMm : viewport->FieldAnimationLargestMoveMm());
  }
  QSaveFile file(ask.recordPath);
  if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(record).toJson(QJsonDocument::Indented)) < 0 ||
      !file.commit()) {
    if (done) done(false, QStringLiteral("the video was written and its record could not be: %1").arg(file.errorString()), record);
    return;
  }
  const QString summary = QStringLiteral("Video  %1  %2 frames at %3 x %4, %5 s a frame, %6")
                              .arg(videoName, QString::number(ask.frames), QString::number(ask.size.width()),
                                   QString::number(ask.size.height()), Sig4(perFrame), encoder);
  if (done) done(true, summary, record);
}
