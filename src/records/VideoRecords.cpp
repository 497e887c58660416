/*
 * Turns the JSON records of a still and a cut into structs, and those structs into the text a
 * sheet shows. Both readers take the same path: empty the caller's record, let ReadTheFrame check
 * the members common to both kinds, check the numbers that kind cannot do without, then fill a
 * local struct and copy it out as the last step. A refusal therefore leaves an empty record and
 * one sentence in why. The qualification and text functions work from a filled struct alone and
 * rely on its has flags to tell a null from a zero.
 */
#include "records/VideoRecords.h"

#include "common/Figures.h"
#include "common/RecordFields.h"

#include <QJsonArray>
#include <QJsonValue>

namespace {

using RecordFields::Keys;

// The list is handed to RecordFields::Extra to work out the unshown members, so it has to keep
// step with the rows of the sheet: a member given a row later must be added here too. Output is
// named as a whole, and its own members are judged by the list below.
const Keys& StillTopDrawnKeys() {
  static const Keys keys{"name", "engine", "recordedAt", "of", "argv", "atSeconds", "output", "askedFor", "mismatches"};
  return keys;
}

const Keys& StillOutputDrawnKeys() {
  static const Keys keys{"path", "sha256", "bytes", "format", "width", "height"};
  return keys;
}

const Keys& CutTopDrawnKeys() {
  static const Keys keys{"name",          "engine",     "recordedAt",      "of",          "argv",
                         "fromSeconds",   "toSeconds",  "requestedSeconds", "measuredSeconds",
                         "offBySeconds",  "output",     "askedFor",        "mismatches"};
  return keys;
}

// A cut's output is drawn with a length where a still's has a format and two sides, so a width
// found in here belongs among the undrawn members.
const Keys& CutOutputDrawnKeys() {
  static const Keys keys{"path", "sha256", "bytes", "seconds"};
  return keys;
}

// The checks every record of the video kernel passes, whatever its kind: the members it
// always writes, then an output file named with its digest.
bool ReadTheFrame(const QJsonObject& json, const QString& kind, const QStringList& own, QString& why) {
  QStringList required{"name", "engine", "of", "argv", "output", "askedFor", "mismatches"};
  required += own;
  // Only the presence of a key counts, so a member written as null passes. The absent keys are all
  // gathered before refusing: a still without engine and atSeconds is refused once, with "engine,
  // atSeconds" in the sentence.
  QStringList missing;
  for (const QString& key : required)
    if (!json.contains(key)) missing << key;
  if (!missing.isEmpty()) {
    why = QStringLiteral("the %1 record is missing %2, which every record videokernel writes carries")
              .arg(kind, missing.join(QStringLiteral(", ")));
    return false;
  }
  // toObject gives an empty object when output is null or of another type, so that case fails the
  // path test below and needs no test of its own.
  const QJsonObject output = json.value(QLatin1String("output")).toObject();
  const QJsonValue path = output.value(QLatin1String("path"));
  const QJsonValue sha = output.value(QLatin1String("sha256"));
  if (!path.isString() || path.toString().isEmpty() || !sha.isString() || sha.toString().isEmpty()) {
    why = QStringLiteral("the %1 record names no output file with a sha256, so what was made cannot be shown")
              .arg(kind);
    return false;
  }
  return true;
}

// A number or null: present only for a number.
bool VideoMaybeSeconds(const QJsonObject& object, const char* name, double& out) {
  // An absent member, a null and a text all count as not present. out then keeps the value it came
  // with, so a caller has to look at the returned flag before the number.
  const QJsonValue value = object.value(QLatin1String(name));
  if (!value.isDouble()) return false;
  out = value.toDouble();
  return true;
}

// A side in pixels: present for any number; the value only when it is a whole 32-bit one.
bool VideoMaybeSide(const QJsonObject& object, const char* name, int& out) {
  return RecordFields::MaybeInt(object, name, out);
}

// All four places are filled by one arg call, so a "%1" standing inside why would stay as text.
// The first three parts must hold no tab or newline, because those characters separate the parts.
QString VideoLine(const char* topic, const char* answer, const char* fields, const QString& why) {
  return QStringLiteral("%1\t%2\t%3\n%4").arg(QLatin1String(topic), QLatin1String(answer), QLatin1String(fields), why);
}

const QString kVideoDigestWhy = QStringLiteral(
    "the digest is the one the run recorded, so it may be of a video that has since changed; this page opened the "
    "record and no other file");
const QString kVideoCommandWhy = QStringLiteral(
    "absolute paths were replaced by file names before recording, so it will not run again as written");

}  // namespace

bool ReadVideoStillRecord(const QJsonObject& json, VideoStillRecord& record, QString& why) {
  record = VideoStillRecord();
  if (!ReadTheFrame(json, QStringLiteral("still"), {QStringLiteral("atSeconds")}, why)) return false;
  // ReadTheFrame proved only that the key is there. An atSeconds of null gets this far and is
  // turned away here, before it could be read as the moment 0.
  if (!json.value(QLatin1String("atSeconds")).isDouble()) {
    why = QStringLiteral("the still record's atSeconds is not a number, so the frame's moment is unknown");
    return false;
  }
  VideoStillRecord r;
  r.name = RecordFields::Text(json, "name");
  r.engine = RecordFields::Text(json, "engine");
  r.recordedAt = RecordFields::Text(json, "recordedAt");
  const QJsonObject of = json.value(QLatin1String("of")).toObject();
  r.ofPath = RecordFields::Text(of, "path");
  r.ofSha256 = RecordFields::Text(of, "sha256");
  r.argv = RecordFields::Sentences(json, "argv");
  r.atSeconds = RecordFields::Num(json, "atSeconds");
  const QJsonObject output = json.value(QLatin1String("output")).toObject();
  r.outputPath = RecordFields::Text(output, "path");
  r.outputSha256 = RecordFields::Text(output, "sha256");
  r.outputFormat = RecordFields::Text(output, "format");
  r.outputBytes = RecordFields::Num(output, "bytes");
  // A picture without usable sides is still a readable record: its flags stay false and
  // VideoStillQualifications explains the dash.
  r.hasWidth = VideoMaybeSide(output, "width", r.width);
  r.hasHeight = VideoMaybeSide(output, "height", r.height);
  r.unshownOutput = RecordFields::Extra(output, StillOutputDrawnKeys());
  r.unshown = RecordFields::Extra(json, StillTopDrawnKeys());
  r.askedFor = RecordFields::Sentences(json, "askedFor");
  r.mismatches = RecordFields::Sentences(json, "mismatches");
  record = r;
  return true;
}

bool ReadVideoCutRecord(const QJsonObject& json, VideoCutRecord& record, QString& why) {
  record = VideoCutRecord();
  if (!ReadTheFrame(json, QStringLiteral("cut"),
                    {QStringLiteral("fromSeconds"), QStringLiteral("toSeconds"), QStringLiteral("requestedSeconds"),
                     QStringLiteral("measuredSeconds"), QStringLiteral("offBySeconds")},
                    why))
    return false;
  // measuredSeconds and offBySeconds are left out on purpose of this loop's stricter rule: their
  // keys must be present, but a null is accepted and leaves hasMeasured or hasOffBy false.
  for (const char* key : {"fromSeconds", "toSeconds", "requestedSeconds"}) {
    if (!json.value(QLatin1String(key)).isDouble()) {
      why = QStringLiteral("the cut record's %1 is not a number, so the ask cannot be compared with the result")
                .arg(QLatin1String(key));
      return false;
    }
  }
  VideoCutRecord r;
  r.name = RecordFields::Text(json, "name");
  r.engine = RecordFields::Text(json, "engine");
  r.recordedAt = RecordFields::Text(json, "recordedAt");
  const QJsonObject of = json.value(QLatin1String("of")).toObject();
  r.ofPath = RecordFields::Text(of, "path");
  r.ofSha256 = RecordFields::Text(of, "sha256");
  r.argv = RecordFields::Sentences(json, "argv");
  r.fromSeconds = RecordFields::Num(json, "fromSeconds");
  r.toSeconds = RecordFields::Num(json, "toSeconds");
  r.requestedSeconds = RecordFields::Num(json, "requestedSeconds");
  r.hasMeasured = VideoMaybeSeconds(json, "measuredSeconds", r.measuredSeconds);
  r.hasOffBy = VideoMaybeSeconds(json, "offBySeconds", r.offBySeconds);
  const QJsonObject output = json.value(QLatin1String("output")).toObject();
  r.outputPath = RecordFields::Text(output, "path");
  r.outputSha256 = RecordFields::Text(output, "sha256");
  r.outputBytes = RecordFields::Num(output, "bytes");
  // This length sits inside output and is in no required list, so a cut without it is read with
  // hasOutputSeconds false.
  r.hasOutputSeconds = VideoMaybeSeconds(output, "seconds", r.outputSeconds);
  r.unshownOutput = RecordFields::Extra(output, CutOutputDrawnKeys());
  r.unshown = RecordFields::Extra(json, CutTopDrawnKeys());
  r.askedFor = RecordFields::Sentences(json, "askedFor");
  r.mismatches = RecordFields::Sentences(json, "mismatches");
  record = r;
  return true;
}

// Each line names the rows of its sheet it qualifies by their labels there; the record's
// own member names are the reader's business.
QStringList VideoStillQualifications(const VideoStillRecord& record) {
  QStringList lines;
  lines << VideoLine("digest", "as recorded", "video sha256", kVideoDigestWhy);
  lines << VideoLine("moment", "asked for", "moment",
                     QStringLiteral("nothing in this record is a timestamp read back off the frame that landed"));
  lines << VideoLine("picture", "measured off PNG", "width, height",
                     QStringLiteral("the still was decoded to a PNG and measured. The size below is from that file, "
                                    "not the video"));
  // One unsized side is enough. VideoPixelSizeText makes the same test, so this explanation
  // appears exactly when the size is a dash; the two conditions should change together.
  if (!record.hasWidth || !record.hasHeight)
    lines << VideoLine("size", "null", "width, height",
                       QStringLiteral("the byte reader did not size this picture, so the dash is a field the seam "
                                      "wrote as null"));
  if (record.mismatches.isEmpty())
    lines << VideoLine("check", "no ask recorded", "mismatches",
                       QStringLiteral("the still seam records no mismatch on any run, so an empty list is not an ask "
                                      "that was met"));
  if (!record.argv.isEmpty()) lines << VideoLine("command", "paths replaced", "command", kVideoCommandWhy);
  return lines;
}

QStringList VideoCutQualifications(const VideoCutRecord& record) {
  QStringList lines;
  lines << VideoLine("digest", "as recorded", "video sha256", kVideoDigestWhy);
  // With no measured length the sheet has nothing read off the clip to qualify, so the line is
  // left out.
  if (record.hasMeasured)
    lines << VideoLine("length", "read off the clip", "measured length",
                       QStringLiteral("it is what the byte reader made of the clip that landed, and not the length "
                                      "that was asked for"));
  if (!record.argv.isEmpty()) lines << VideoLine("command", "paths replaced", "command", kVideoCommandWhy);
  return lines;
}

// The flag is tested before the number, so a null length shows as a dash and not as the struct's
// default of 0.
QString VideoSecondsText(bool present, double seconds) {
  if (!present) return RecordFields::kNone;
  return QStringLiteral("%1 s").arg(Figures::Places(seconds, 6, Figures::Zeros::Trim));
}

// Sides of 640 and 360 give "640 x 360 px". A single known side is not shown alone.
QString VideoPixelSizeText(const VideoStillRecord& record) {
  if (!record.hasWidth || !record.hasHeight) return RecordFields::kNone;
  return QStringLiteral("%1 x %2 px").arg(QString::number(record.width), QString::number(record.height));
}
