/*
 * Reads film strip records strictly, stopping at the first member that fails, and maps between
 * seconds and pixels on the strip's axis. A record reaches ReadStripRecord directly or through
 * ReadStripRecordFile, which adds the folder the pictures are looked up in. Stills and cuts are
 * turned into StripMarks, and StripValuesAt answers from those marks what holds at a moment. Times
 * in the texts share one format with three decimals.
 */
#include "records/StripRecord.h"

#include "common/Figures.h"
#include "common/RecordFields.h"
#include "common/Sidecar.h"
#include "records/VideoRecords.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace {

using RecordFields::Keys;

// A number found in the record, exactly as it reads back, or "absent".
QString StripFound(const QJsonValue& value) {
  return value.isDouble() ? Sidecar::Exact(value.toDouble()) : QStringLiteral("absent");
}

// Trailing zeros are kept, so 2.5 reads "2.500" and times line up in width.
QString StripSeconds(double seconds) {
  return Figures::Places(seconds, 3, Figures::Zeros::Keep);
}

// Adds each prefixed name once. Frames share the prefix "frames[].", so a member that ten frames
// carry is listed a single time.
void StripNoteInside(StripRecord& record, const QStringList& names, const QString& prefix) {
  for (const QString& name : names) {
    const QString named = prefix + name;
    if (!record.notShownInside.contains(named)) record.notShownInside << named;
  }
}

}  // namespace

// Checks run in a fixed order, and the reason describes the first one that fails: kind and
// protocol, seconds, width, frames, then source.
bool ReadStripRecord(const QJsonObject& json, const QString& folder, StripRecord& record, QString& reason) {
  record = StripRecord();
  if (!Sidecar::KindAndProtocol(json, "strip", reason)) return false;

  const QJsonValue seconds = json.value(QLatin1String("seconds"));
  // Infinity and NaN are refused as well as 0 and below, because the length later divides
  // positions on the axis and limits every frame's moment.
  if (!seconds.isDouble() || !std::isfinite(seconds.toDouble()) || seconds.toDouble() <= 0) {
    reason = Sidecar::Disagree(QStringLiteral("seconds"), StripFound(seconds), QStringLiteral("read as"),
                               QStringLiteral("above 0"));
    return false;
  }
  // Stored before the frames are read, as each atS is compared with it.
  record.seconds = seconds.toDouble();

  const QJsonValue width = json.value(QLatin1String("widthPx"));
  int whole = 0;
  // The number must be whole as well as at least 1; a width of 640.5 is refused.
  if (!width.isDouble() || !RecordFields::WholeInt(width.toDouble(), whole) || whole < 1) {
    reason = Sidecar::Disagree(QStringLiteral("widthPx"), StripFound(width), QStringLiteral("least"),
                               QStringLiteral("1"));
    return false;
  }
  record.widthPx = whole;

  // A missing member or one that is not an array also becomes an empty array, so it is reported as
  // 0 frames.
  const QJsonArray frames = json.value(QLatin1String("frames")).toArray();
  if (frames.isEmpty()) {
    reason = Sidecar::Disagree(QStringLiteral("frames"), QStringLiteral("0"), QStringLiteral("least"),
                               QStringLiteral("1"));
    return false;
  }
  static const Keys kFrameDrawn{"atS", "pngPath"};
  for (qsizetype i = 0; i < frames.size(); ++i) {
    // An element that is not an object becomes an empty one and then fails on atS as "absent".
    const QJsonObject element = frames.at(i).toObject();
    const QString name = QStringLiteral("frames[%1]").arg(i);
    const QJsonValue at = element.value(QLatin1String("atS"));
    if (!at.isDouble() || !std::isfinite(at.toDouble()) || at.toDouble() < 0) {
      reason = Sidecar::Disagree(name + QStringLiteral(".atS"), StripFound(at), QStringLiteral("read as"),
                                 QStringLiteral("0 or above"));
      return false;
    }
    // A picture exactly at the end is allowed: with seconds 12, atS 12 passes and 12.001 is
    // refused.
    if (at.toDouble() > record.seconds) {
      reason = Sidecar::Disagree(name + QStringLiteral(".atS"), Sidecar::Exact(at.toDouble()),
                                 QStringLiteral("seconds"), Sidecar::Exact(record.seconds));
      return false;
    }
    StripFrame frame;
    frame.atS = at.toDouble();
    frame.pngPath = RecordFields::Text(element, "pngPath");
    if (frame.pngPath.isEmpty()) {
      reason = Sidecar::Disagree(name + QStringLiteral(".pngPath"), QStringLiteral("absent"),
                                 QStringLiteral("read as"), QStringLiteral("text"));
      return false;
    }
    // Without a folder there is nothing to resolve against, so path stays empty and the disk is
    // not touched.
    if (!folder.isEmpty()) {
      frame.path = QDir(folder).filePath(frame.pngPath);
      // A regular file only: a FIFO or a device named here must never stall the strip.
      const QFileInfo info(frame.path);
      if (!info.exists() || !info.isFile()) {
        reason = Sidecar::Disagree(name + QStringLiteral(".pngPath"), frame.pngPath, QStringLiteral("not on disk"),
                                   frame.path);
        return false;
      }
    }
    frame.notShown = RecordFields::Extra(element, kFrameDrawn);
    // The frame keeps its own bare names, while the record gets the prefixed ones for its summary
    // line.
    StripNoteInside(record, frame.notShown, QStringLiteral("frames[]."));
    record.frames.append(frame);
  }

  const QJsonObject source = json.value(QLatin1String("source")).toObject();
  record.sourceFile = RecordFields::Text(source, "file");
  if (record.sourceFile.isEmpty()) {
    reason = Sidecar::Disagree(QStringLiteral("source.file"), QStringLiteral("absent"), QStringLiteral("read as"),
                               QStringLiteral("text"));
    return false;
  }
  record.sourceEngine = RecordFields::Text(source, "engine");
  if (record.sourceEngine.isEmpty()) {
    reason = Sidecar::Disagree(QStringLiteral("source.engine"), QStringLiteral("absent"),
                               QStringLiteral("read as"), QStringLiteral("text"));
    return false;
  }

  // kind and protocol are listed because they were checked above, though the record does not store
  // them. A name left out here would be reported as not shown.
  static const Keys kStripDrawn{"kind", "protocol", "seconds", "widthPx", "frames", "source"};
  static const Keys kSourceDrawn{"file", "engine"};
  record.notShown = RecordFields::Extra(json, kStripDrawn);
  RecordFields::ExtraAlso(record.notShownInside, source, kSourceDrawn, QStringLiteral("source."));
  record.read = true;
  return true;
}

// The record is cleared before the file is opened, so a file that cannot be read does not leave
// the values of an earlier one. Relative picture paths are resolved against the folder of the
// record file, not the working directory.
bool ReadStripRecordFile(const QString& path, StripRecord& record, QString& reason) {
  record = StripRecord();
  QJsonObject json;
  if (!Sidecar::OpenObject(path, json, reason)) return false;
  return ReadStripRecord(json, QFileInfo(path).absolutePath(), record, reason);
}

// A missing "of", or one that is not an object, acts as an empty object, so every failure ends in
// an empty text.
QString StripNamedBy(const QJsonObject& json) {
  const QJsonValue strip = json.value(QLatin1String("of")).toObject().value(QLatin1String("strip"));
  return strip.isString() ? strip.toString() : QString();
}

// The reason for a failed open is dropped: to the caller, an unreadable file and a record that
// names no strip look the same.
QString StripNamedByFile(const QString& path) {
  QJsonObject json;
  QString why;
  if (!Sidecar::OpenObject(path, json, why)) return QString();
  return StripNamedBy(json);
}

// The first pixel stands for 0 and the last, width - 1, for the full length. With length 10 and
// width 101, a moment of 2.5 gives 0.25 * 100, pixel 25. Moments outside the source are held to
// the two ends.
int StripXAt(double at, double length, int width) {
  // Written as a negated comparison so that a NaN length also returns 0. A width below 2 would
  // leave no distance to spread the seconds over, and in the inverse below it would divide by 0.
  if (width < 2 || !(length > 0)) return 0;
  double fraction = at / length;
  if (!(at > 0)) fraction = 0;
  if (at >= length) fraction = 1;
  return int(std::lround(fraction * double(width - 1)));
}

// The inverse of StripXAt: pixel 25 of 101 on a length of 10 gives 2.5. Since StripXAt rounds to
// whole pixels, a moment sent there and back can shift by up to half a pixel's worth of seconds.
double StripSecondsAtX(int x, double length, int width) {
  if (width < 2 || !(length > 0)) return 0;
  if (x < 0) return 0;
  // Returns the length itself at the last pixel, so no rounding error can creep in at the end.
  if (x >= width - 1) return length;
  return double(x) / double(width - 1) * length;
}

QString StripValueText(const QString& label, double seconds) {
  return QStringLiteral("%1  %2 s").arg(label, StripSeconds(seconds));
}

// Spans are searched before moments, and the first match in list order wins. For a cut from 2 to
// 5, a position of 2 answers with the "asked" span, not "in"; at 1.95 with a tolerance of 0.1 no
// span holds it, so "in  2.000 s" is returned.
QString StripValuesAt(const StripMarks& marks, double at, double tolerance) {
  for (const StripMark& mark : marks.marks) {
    // Both ends belong to the span, and the tolerance does not widen it.
    if (mark.span && mark.atS <= at && mark.endS >= at)
      return QStringLiteral("%1  %2 s to %3 s").arg(mark.label, StripSeconds(mark.atS), StripSeconds(mark.endS));
  }
  for (const StripMark& mark : marks.marks) {
    if (!mark.span && std::fabs(mark.atS - at) <= tolerance) return StripValueText(mark.label, mark.atS);
  }
  return RecordFields::kNone;
}

QString StripRowText(const StripRecord& record, const QString& label) {
  const qsizetype count = record.frames.size();
  QString text = QStringLiteral("%1  %2 %3  %4 s")
                     .arg(label, QString::number(count),
                          count == 1 ? QStringLiteral("frame") : QStringLiteral("frames"),
                          StripSeconds(record.seconds));
  // Joins both lists in a new one, so sorting leaves the record's own order alone.
  QStringList names = record.notShown + record.notShownInside;
  if (!names.isEmpty()) {
    std::sort(names.begin(), names.end());
    text += QStringLiteral("  not shown %1").arg(names.join(QStringLiteral(", ")));
  }
  return text;
}

StripMarks StripMarksOfStill(const VideoStillRecord& record) {
  StripMarks marks;
  marks.marks.append({QStringLiteral("at"), record.atSeconds, false, 0});
  marks.lines << StripValueText(QStringLiteral("at"), record.atSeconds);
  return marks;
}

// Puts the cut on the strip as one span and its two end moments, and writes six readout lines
// beside them. The span runs between fromSeconds and toSeconds, while the "asked" line states
// requestedSeconds, a length.
StripMarks StripMarksOfCut(const VideoCutRecord& record) {
  StripMarks marks;
  marks.marks.append({QStringLiteral("asked"), record.fromSeconds, true, record.toSeconds});
  marks.marks.append({QStringLiteral("in"), record.fromSeconds, false, 0});
  marks.marks.append({QStringLiteral("out"), record.toSeconds, false, 0});
  // Measured length and drift are optional in the record. When one is absent, its line stays with
  // the none text, so the readout has the same six lines for each cut and a missing value is not
  // shown as 0.
  marks.lines << StripValueText(QStringLiteral("in"), record.fromSeconds)
              << StripValueText(QStringLiteral("out"), record.toSeconds)
              << StripValueText(QStringLiteral("asked"), record.requestedSeconds)
              << (record.hasMeasured ? StripValueText(QStringLiteral("measured"), record.measuredSeconds)
                                     : QStringLiteral("measured  %1").arg(RecordFields::kNone))
              << (record.hasOffBy ? StripValueText(QStringLiteral("drift"), record.offBySeconds)
                                  : QStringLiteral("drift  %1").arg(RecordFields::kNone))
              << QStringLiteral("measured from  %1").arg(RecordFields::kNone);
  return marks;
}
