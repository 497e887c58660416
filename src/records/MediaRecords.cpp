/*
 * Reads JSON answers about media into structs: the facts of one file, its loudness, a timelapse
 * and the list of formats, which MediaOpenFilter turns into a file dialog's filter. The helpers in
 * the unnamed namespace pair a value with a flag, so that a missing member is not taken for 0,
 * false or silence. Each record reader clears its output, checks what it cannot do without, fills
 * the fields, lists members outside its known set and sets read last. ReadMediaFilm runs
 * ReadMediaFacts on the record nested in it.
 */
#include "records/MediaRecords.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QSet>

#include <cmath>

namespace {

// Asks for presence, not type: a member written as null passes, so "bytes": null is not absent and
// later reads as 0.
QStringList MediaAbsent(const QJsonObject& answer, const QStringList& names) {
  QStringList absent;
  for (const QString& name : names) {
    if (!answer.contains(name)) absent << name;
  }
  return absent;
}

// Looks at the top level only. The names come out sorted, as QJsonObject keeps its keys, not in
// the order they were written.
QStringList MediaUnshown(const QJsonObject& answer, const QSet<QString>& known) {
  QStringList unshown;
  for (auto it = answer.begin(); it != answer.end(); ++it) {
    if (!known.contains(it.key())) unshown << it.key();
  }
  return unshown;
}

// Known when the member exists: a number is the level, null is silence; a value of
// another type leaves it unknown.
MediaLevel MediaLevelOf(const QJsonObject& answer, const QString& name) {
  MediaLevel level;
  if (!answer.contains(name)) return level;
  const QJsonValue value = answer.value(name);
  // Silence is minus infinity in decibels, which JSON has no number for, hence null. value stays
  // at its default then, so silent must be tested before value is used.
  if (value.isNull()) {
    level.known = true;
    level.silent = true;
  } else if (value.isDouble()) {
    level.known = true;
    level.value = value.toDouble();
  }
  return level;
}

MediaCount MediaCountOf(const QJsonObject& answer, const QString& name) {
  MediaCount count;
  const QJsonValue value = answer.value(name);
  if (!value.isDouble()) return count;
  // Given by any number; only a whole one within 32 bits is kept, so that a huge one is
  // never cast out of range.
  const double number = value.toDouble();
  count.known = true;
  // 1920 is kept as 1920, while 23.5 and 3000000000 become 0 with known still true; a known 0 may
  // therefore be a number that could not be kept.
  const bool whole = std::floor(number) == number && number >= -2147483648.0 && number <= 2147483647.0;
  count.value = whole ? qint64(number) : 0;
  return count;
}

MediaYesNo MediaYesNoOf(const QJsonObject& answer, const QString& name) {
  MediaYesNo flag;
  const QJsonValue value = answer.value(name);
  // Only a JSON true or false counts; 1 or "true" leaves known false, and value is then false
  // without meaning no.
  flag.known = value.isBool();
  flag.value = value.toBool();
  return flag;
}

MediaNumber MediaNumberOf(const QJsonObject& answer, const QString& name) {
  MediaNumber number;
  const QJsonValue value = answer.value(name);
  // Unlike MediaCountOf this keeps fractions, and unlike MediaLevelOf it takes null as unknown,
  // not as silence.
  number.known = value.isDouble();
  number.value = value.toDouble();
  return number;
}

MediaChannels MediaChannelsOf(const QJsonObject& answer, const QString& name) {
  MediaChannels channels;
  const QJsonValue value = answer.value(name);
  if (!value.isArray()) return channels;
  channels.known = true;
  for (const QJsonValue& entry : value.toArray()) {
    // Both lists grow together, so one index serves both: [-3.2, null] gives silent {false, true}
    // and values {-3.2, 0.0}. That 0.0 only fills the place and would read as a loud level, so
    // silent has to be tested first. An empty array is known, with no channels.
    const bool silent = !entry.isDouble();
    channels.silent.append(silent);
    channels.values.append(silent ? 0.0 : entry.toDouble());
  }
  return channels;
}

// Elements that are not strings are dropped, so positions may differ from the array's; a value
// that is no array gives an empty list.
QStringList MediaTexts(const QJsonValue& value) {
  QStringList texts;
  for (const QJsonValue& item : value.toArray()) {
    if (item.isString()) texts << item.toString();
  }
  return texts;
}

}  // namespace

// A refusal leaves facts at its defaults with why filled in; on success why is not touched, so the
// result decides, not the text.
bool ReadMediaFacts(const QJsonObject& answer, MediaFacts& facts, QString& why) {
  facts = MediaFacts();
  const QStringList absent = MediaAbsent(answer, {"file", "sha256", "bytes", "family", "format"});
  if (!absent.isEmpty()) {
    why = QStringLiteral("the media record is missing %1, which every reader in media writes")
              .arg(absent.join(QStringLiteral(", ")));
    return false;
  }
  // A member that is absent or not a string gives an empty string, so for the texts below that do
  // not have to be present, empty stands for not given.
  facts.file = answer.value(QStringLiteral("file")).toString();
  facts.sha256 = answer.value(QStringLiteral("sha256")).toString();
  facts.family = answer.value(QStringLiteral("family")).toString();
  facts.format = answer.value(QStringLiteral("format")).toString();
  facts.colourProfile = answer.value(QStringLiteral("colourProfile")).toString();
  facts.videoCodec = answer.value(QStringLiteral("videoCodec")).toString();
  facts.audioCodec = answer.value(QStringLiteral("audioCodec")).toString();
  facts.loudnessBy = answer.value(QStringLiteral("loudnessBy")).toString();
  facts.boundingBox = answer.value(QStringLiteral("boundingBox")).toString();
  facts.units = answer.value(QStringLiteral("units")).toString();
  // Truncated toward zero; a number beyond 64 bits is no size at all.
  const double bytes = answer.value(QStringLiteral("bytes")).toDouble();
  // Casting a double outside the range of qint64 is undefined, and the limits lie just inside its
  // end at about 9.22e18: 1234.9 gives 1234 and 1e19 gives 0.
  facts.bytes = bytes > -9.2e18 && bytes < 9.2e18 ? qint64(std::trunc(bytes)) : 0;
  const MediaCount width = MediaCountOf(answer, QStringLiteral("width"));
  const MediaCount height = MediaCountOf(answer, QStringLiteral("height"));
  // A size needs both sides: width 1920 with height null still stores 1920, but sizeKnown is false
  // and the pair must not be used.
  facts.sizeKnown = width.known && height.known;
  facts.width = width.value;
  facts.height = height.value;
  const MediaCount displayedWidth = MediaCountOf(answer, QStringLiteral("displayedWidth"));
  const MediaCount displayedHeight = MediaCountOf(answer, QStringLiteral("displayedHeight"));
  facts.displayedSizeKnown = displayedWidth.known && displayedHeight.known;
  facts.displayedWidth = displayedWidth.value;
  facts.displayedHeight = displayedHeight.value;
  facts.bitDepth = MediaCountOf(answer, QStringLiteral("bitDepth"));
  facts.frames = MediaCountOf(answer, QStringLiteral("frames"));
  facts.sampleRate = MediaCountOf(answer, QStringLiteral("sampleRate"));
  facts.channels = MediaCountOf(answer, QStringLiteral("channels"));
  facts.triangles = MediaCountOf(answer, QStringLiteral("triangles"));
  facts.vertices = MediaCountOf(answer, QStringLiteral("vertices"));
  facts.alpha = MediaYesNoOf(answer, QStringLiteral("alpha"));
  facts.lossless = MediaYesNoOf(answer, QStringLiteral("lossless"));
  facts.watertight = MediaYesNoOf(answer, QStringLiteral("watertight"));
  facts.manifold = MediaYesNoOf(answer, QStringLiteral("manifold"));
  facts.seconds = MediaNumberOf(answer, QStringLiteral("seconds"));
  facts.secondsEstimated = answer.value(QStringLiteral("secondsEstimated")).toBool(false);
  facts.frameRate = MediaNumberOf(answer, QStringLiteral("frameRate"));
  facts.integratedLufs = MediaLevelOf(answer, QStringLiteral("integratedLufs"));
  facts.truePeakDbfs = MediaLevelOf(answer, QStringLiteral("truePeakDbfs"));
  const QJsonValue audio = answer.value(QStringLiteral("audio"));
  // Tells a given false from an absent member, as audio is false in both cases.
  facts.audioKnown = audio.isBool();
  facts.audio = audio.toBool();
  facts.notMeasured = MediaTexts(answer.value(QStringLiteral("notMeasured")));
  // The members the facts rows of the media page draw.
  static const QSet<QString> kFactsKnown{
      "file",       "sha256",    "bytes",          "family",          "format",     "colourProfile", "videoCodec",
      "audioCodec", "loudnessBy", "boundingBox",   "units",           "width",      "height",        "displayedWidth",
      "displayedHeight", "bitDepth", "frames",     "sampleRate",      "channels",   "triangles",     "vertices",
      "alpha",      "audio",     "lossless",       "watertight",      "manifold",   "seconds",       "secondsEstimated",
      "frameRate",  "integratedLufs", "truePeakDbfs", "notMeasured"};
  // The set has to follow the reads above: a member read but not named there would be reported as
  // unshown, and one named but not read would go unreported.
  facts.unshown = MediaUnshown(answer, kFactsKnown);
  facts.read = true;
  return true;
}

bool ReadMediaLoudness(const QJsonObject& answer, MediaLoudness& loudness, QString& why) {
  loudness = MediaLoudness();
  // Either member is enough, and null counts as carried: {"integratedLufs": null} is accepted and
  // read as silence.
  if (!answer.contains(QStringLiteral("integratedLufs")) && !answer.contains(QStringLiteral("truePeakDbfs"))) {
    why = QStringLiteral("the loudness record carries neither an integrated level nor a true peak, so nothing was read");
    return false;
  }
  loudness.engine = answer.value(QStringLiteral("engine")).toString();
  loudness.integratedLufs = MediaLevelOf(answer, QStringLiteral("integratedLufs"));
  loudness.truePeakDbfs = MediaLevelOf(answer, QStringLiteral("truePeakDbfs"));
  loudness.rangeLu = MediaLevelOf(answer, QStringLiteral("rangeLu"));
  loudness.peakDbfs = MediaChannelsOf(answer, QStringLiteral("peakDbfs"));
  loudness.truePeakDbtp = MediaChannelsOf(answer, QStringLiteral("truePeakDbtp"));
  loudness.silenceThresholdDb = MediaNumberOf(answer, QStringLiteral("silenceThresholdDb"));
  loudness.silenceMinSeconds = MediaNumberOf(answer, QStringLiteral("silenceMinSeconds"));
  loudness.filtersMissing = MediaTexts(answer.value(QStringLiteral("filtersMissing")));
  loudness.record = answer.value(QStringLiteral("record")).toString();
  loudness.recordSaid = answer.value(QStringLiteral("recordSaid")).toString();
  // video: an element that is not an object reads as a silence with neither end given.
  const QJsonValue silences = answer.value(QStringLiteral("silences"));
  // An empty array sets the flag and adds no span, which says something else than a record with no
  // list at all.
  loudness.silencesGiven = silences.isArray();
  for (const QJsonValue& item : silences.toArray()) {
    const QJsonObject span = item.toObject();
    MediaSilence silence;
    // A start of 0 is a real moment, so the flag and not the number tells whether one was given;
    // the same holds for the end.
    silence.startGiven = span.value(QStringLiteral("startS")).isDouble();
    silence.startS = span.value(QStringLiteral("startS")).toDouble();
    silence.endGiven = span.value(QStringLiteral("endS")).isDouble();
    silence.endS = span.value(QStringLiteral("endS")).toDouble();
    loudness.silences.append(silence);
  }
  const QJsonValue momentary = answer.value(QStringLiteral("momentaryMaxLufs"));
  // Null here means not given, where for the levels read through MediaLevelOf it means silence.
  loudness.momentaryMaxGiven = momentary.isDouble();
  loudness.momentaryMaxLufs = momentary.toDouble();
  loudness.argv = MediaTexts(answer.value(QStringLiteral("argv")));
  static const QSet<QString> kLoudnessKnown{
      "engine",   "integratedLufs", "truePeakDbfs", "rangeLu",  "peakDbfs",      "truePeakDbtp",
      "silenceThresholdDb", "silenceMinSeconds", "filtersMissing", "record", "recordSaid", "argv",
      "file",     "inputSha256",    "silences",     "momentaryMaxLufs"};
  // file and inputSha256 are in the set although no field takes them, which keeps them out of
  // unshown.
  loudness.unshown = MediaUnshown(answer, kLoudnessKnown);
  loudness.read = true;
  return true;
}

bool ReadMediaFilm(const QJsonObject& answer, MediaFilm& film, QString& why) {
  film = MediaFilm();
  // gapsKnown only has to be present; false is a valid answer and does not refuse the record.
  const QStringList absent = MediaAbsent(answer, {"frames", "fps", "spanSeconds", "playedSeconds", "gapsKnown"});
  if (!absent.isEmpty()) {
    why = QStringLiteral("the timelapse record is missing %1. Span, played duration and gaps are what this record is for")
              .arg(absent.join(QStringLiteral(", ")));
    return false;
  }
  film.output = answer.value(QStringLiteral("output")).toString();
  film.outputSha256 = answer.value(QStringLiteral("outputSha256")).toString();
  film.engine = answer.value(QStringLiteral("engine")).toString();
  film.record = answer.value(QStringLiteral("record")).toString();
  film.momentsFrom = answer.value(QStringLiteral("momentsFrom")).toString();
  // toInt gives 0 for whatever is not a whole number in int range, so "240" written as text reads
  // as 0.
  film.frames = answer.value(QStringLiteral("frames")).toInt();
  // With frames at 240 and no number under framesRead, framesRead becomes 240 as well.
  film.framesRead = answer.value(QStringLiteral("framesRead")).isDouble()
                        ? answer.value(QStringLiteral("framesRead")).toInt()
                        : film.frames;
  film.framesNotImages = answer.value(QStringLiteral("framesNotImages")).toInt(0);
  film.fps = answer.value(QStringLiteral("fps")).toDouble();
  film.spanSeconds = answer.value(QStringLiteral("spanSeconds")).toDouble();
  film.playedSeconds = answer.value(QStringLiteral("playedSeconds")).toDouble();
  // The gaps are read whatever this says, so an empty list means no gaps only when gapsKnown is
  // true.
  film.gapsKnown = answer.value(QStringLiteral("gapsKnown")).toBool();
  for (const QJsonValue& item : answer.value(QStringLiteral("gaps")).toArray()) {
    const QJsonObject gap = item.toObject();
    film.gaps.append({gap.value(QStringLiteral("afterIndex")).toInt(), gap.value(QStringLiteral("seconds")).toDouble()});
  }
  if (answer.value(QStringLiteral("measured")).isObject()) {
    QString measuredWhy;
    // A nested record that is refused does not refuse the film: its reason is dropped,
    // measuredRead is false, and the film's own figures still stand.
    film.measuredRead = ReadMediaFacts(answer.value(QStringLiteral("measured")).toObject(), film.measured, measuredWhy);
  }
  static const QSet<QString> kFilmKnown{"output",     "outputSha256", "engine",        "record",          "momentsFrom",
                                        "frames",     "framesRead",   "framesNotImages", "fps",           "spanSeconds",
                                        "playedSeconds", "gapsKnown", "gaps",          "measured",        "argv",
                                        "inputSha256", "recordedAt"};
  // argv, inputSha256 and recordedAt are named in the set without being stored, so they do not
  // turn up as unshown.
  film.unshown = MediaUnshown(answer, kFilmKnown);
  // Both must be empty: a film that names a record but has no output digest is not dry.
  film.dry = film.outputSha256.isEmpty() && film.record.isEmpty();
  film.read = true;
  return true;
}

bool ReadMediaFormats(const QJsonObject& answer, MediaFormats& formats, QString& why) {
  // Set before any check, so that a refused answer can be told from one that never came. The other
  // fields are emptied so that no list from an earlier answer outlives a refusal.
  formats.answered = true;
  formats.listed = false;
  formats.read.clear();
  formats.refused.clear();
  if (!answer.value(QStringLiteral("read")).isArray()) {
    why = QStringLiteral("the formats answer carries no \"read\" array, so this window has no list of what the readers take");
    return false;
  }
  const QStringList read = MediaTexts(answer.value(QStringLiteral("read")));
  // MediaTexts has dropped what is not a string, so an array of numbers ends here too.
  if (read.isEmpty()) {
    why = QStringLiteral("the formats answer carried an empty \"read\" array, which is not a list of formats");
    return false;
  }
  formats.read = read;
  for (const QJsonValue& item : answer.value(QStringLiteral("refused")).toArray()) {
    const QJsonObject pair = item.toObject();
    const QString extension = pair.value(QStringLiteral("extension")).toString();
    // Without an extension there is nothing to match a file against; a missing "is" does not drop
    // the pair but leaves its second text empty.
    if (extension.isEmpty()) continue;
    formats.refused.append({extension, pair.value(QStringLiteral("is")).toString()});
  }
  // Set last, so listed being true means read holds at least one suffix.
  formats.listed = true;
  return true;
}

QString MediaOpenFilter(const MediaFormats& formats) {
  // Without a list the dialog still opens and shows every file.
  if (!formats.listed || formats.read.isEmpty()) return QStringLiteral("All Files (*)");
  QStringList patterns;
  // The suffixes need their own dot: ".png" and ".wav" give "Media (*.png *.wav);;All Files (*)",
  // while "png" would give "*png". Qt parts patterns by spaces and filters by two semicolons.
  for (const QString& suffix : formats.read) patterns << QStringLiteral("*%1").arg(suffix);
  return QStringLiteral("Media (%1);;All Files (*)").arg(patterns.join(QLatin1Char(' ')));
}
