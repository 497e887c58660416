/*
 * Reads the record of a viewport video in one strict pass, from the kind through the texts,
 * numbers, source file, video, resolution and frames to the optional figures. Everything goes into
 * a local record that is copied to the caller only after the last check, so a refusal leaves the
 * caller's record as it was. The small helpers each test one type, and the first failure ends the
 * read with a sentence in why.
 */
#include "records/ViewportVideoRecord.h"

#include <QJsonArray>

#include <cmath>

namespace {

bool ViewportVideoText(const QJsonObject& object, const char* key, QString& out, QString& why) {
  const QJsonValue value = object.value(QLatin1String(key));
  if (!value.isString()) {
    why = QStringLiteral("the viewport video record has no text \"%1\"").arg(QLatin1String(key));
    return false;
  }
  out = value.toString();
  return true;
}

bool ViewportVideoNumber(const QJsonObject& object, const char* key, double& out, QString& why) {
  const QJsonValue value = object.value(QLatin1String(key));
  if (!value.isDouble() || !std::isfinite(value.toDouble())) {
    why = QStringLiteral("the viewport video record has no number \"%1\"").arg(QLatin1String(key));
    return false;
  }
  out = value.toDouble();
  return true;
}

// An empty list passes. On a wrong element the texts before it have already been appended to out,
// which does no harm here because the callers then drop the whole local record.
bool ViewportVideoTexts(const QJsonValue& value, QStringList& out) {
  if (!value.isArray()) return false;
  for (const QJsonValue& each : value.toArray()) {
    if (!each.isString()) return false;
    out.append(each.toString());
  }
  return true;
}

// The upper bound keeps the conversion to int in range. With low 1, the value 1280 passes, while
// 0, 12.5 and 2e9 are refused and leave out untouched.
bool ViewportVideoWhole(double value, int low, int& out) {
  if (value != std::floor(value) || value < low || value > 1e9) return false;
  out = int(value);
  return true;
}

}  // namespace

bool ReadViewportVideoRecord(const QJsonObject& object, ViewportVideoRecord& record, QString& why) {
  ViewportVideoRecord made;
  why.clear();
  if (object.value(QStringLiteral("kind")).toString() != QLatin1String("viewport-video")) {
    why = QStringLiteral("this is not a viewport video record");
    return false;
  }
  // The renderer is required to be a text but has no place in the struct, so it is checked and let
  // go; ranOn below is treated the same way.
  QString renderer;
  if (!ViewportVideoText(object, "name", made.name, why) || !ViewportVideoText(object, "renderer", renderer, why) ||
      !ViewportVideoText(object, "rendererSaid", made.rendererSaid, why) ||
      !ViewportVideoText(object, "recordedAt", made.recordedAt, why) ||
      !ViewportVideoText(object, "askedBy", made.askedBy, why) ||
      !ViewportVideoText(object, "animation", made.animation, why) ||
      !ViewportVideoNumber(object, "fps", made.fps, why) ||
      !ViewportVideoNumber(object, "secondsPerFrame", made.secondsPerFrame, why) ||
      !ViewportVideoNumber(object, "pipeSecondsPerFrame", made.pipeSecondsPerFrame, why) ||
      !ViewportVideoNumber(object, "encodeTailSeconds", made.encodeTailSeconds, why) ||
      !ViewportVideoNumber(object, "wallSeconds", made.wallSeconds, why))
    return false;
  QString ranOn;
  if (!ViewportVideoText(object, "ranOn", ranOn, why)) return false;

  const QJsonObject of = object.value(QStringLiteral("of")).toObject();
  const QJsonValue ofRecord = of.value(QStringLiteral("record"));
  // record may be a text or null, but a missing key reads as undefined and is refused. The
  // helpers' own sentences are replaced by the one below, which speaks of the file as a whole.
  if (!ViewportVideoText(of, "path", made.ofPath, why) || !ViewportVideoText(of, "sha256", made.ofSha256, why) ||
      !(ofRecord.isString() || ofRecord.isNull())) {
    why = QStringLiteral("the viewport video record does not say which file it animates");
    return false;
  }
  made.ofRecord = ofRecord.toString();

  const QJsonObject video = object.value(QStringLiteral("video")).toObject();
  if (!ViewportVideoText(video, "path", made.videoPath, why) ||
      !ViewportVideoText(video, "sha256", made.videoSha256, why) ||
      !ViewportVideoText(video, "encoder", made.encoder, why) ||
      !ViewportVideoText(video, "ffmpeg", made.ffmpeg, why) || !video.value(QStringLiteral("repeatable")).isBool()) {
    why = QStringLiteral("the viewport video record does not describe its video");
    return false;
  }
  made.repeatable = video.value(QStringLiteral("repeatable")).toBool();

  const QJsonArray resolution = object.value(QStringLiteral("resolution")).toArray();
  int width = 0;
  int height = 0;
  // An element that is not a number becomes -1 and so fails the lower bound of 1. The size test
  // comes first, so a list of three is refused even if its first two would do.
  if (resolution.size() != 2 || !ViewportVideoWhole(resolution.at(0).toDouble(-1), 1, width) ||
      !ViewportVideoWhole(resolution.at(1).toDouble(-1), 1, height)) {
    why = QStringLiteral("the viewport video record's resolution is not two whole numbers");
    return false;
  }
  made.resolution = QSize(width, height);

  if (!ViewportVideoTexts(object.value(QStringLiteral("mismatches")), made.mismatches)) {
    why = QStringLiteral("the viewport video record's mismatches are not a list of texts");
    return false;
  }

  const QJsonValue frames = object.value(QStringLiteral("frames"));
  if (!frames.isArray()) {
    why = QStringLiteral("the viewport video record has no frames");
    return false;
  }
  for (const QJsonValue& each : frames.toArray()) {
    const QJsonObject entry = each.toObject();
    ViewportVideoFrame frame;
    // The entries must be numbered 0, 1, 2 and so on in list order, since each index has to equal
    // the count of frames already taken. Indexes 0, 1, 3 are refused at the third entry, which the
    // sentence calls frame 2. The helpers' reasons go to unused in favour of that sentence.
    double index = -1;
    QString unused;
    if (!ViewportVideoNumber(entry, "index", index, unused) || !ViewportVideoWhole(index, 0, frame.index) ||
        index != double(made.frames.size()) || !ViewportVideoNumber(entry, "drawMs", frame.drawMs, unused) ||
        !ViewportVideoNumber(entry, "at", frame.at, unused) ||
        !ViewportVideoTexts(entry.value(QStringLiteral("figures")), frame.figures)) {
      why = QStringLiteral("frame %1 of the viewport video record is not a frame entry").arg(made.frames.size());
      return false;
    }
    made.frames.append(frame);
  }

  if (object.contains(QStringLiteral("frequencyHz"))) {
    if (!ViewportVideoNumber(object, "frequencyHz", made.frequencyHz, why)) return false;
    made.hasFrequency = true;
  }
  // The two scale figures belong together: if either key is present, both must be finite numbers,
  // otherwise the record is refused. With neither, hasScale stays false.
  const bool scaled = object.contains(QStringLiteral("autoScale")) || object.contains(QStringLiteral("largestMm"));
  if (scaled) {
    if (!ViewportVideoNumber(object, "autoScale", made.autoScale, why) ||
        !ViewportVideoNumber(object, "largestMm", made.largestMm, why))
      return false;
    made.hasScale = true;
  }
  made.read = true;
  record = made;
  return true;
}
