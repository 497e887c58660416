// The media verbs, as far as the window's media panel asks them:
//
//   media --formats                 the suffixes the media reader takes
//   media <file>                    what the file is: its size, hash, family and format, and
//                                   what a PNG or WAV header states (size, bit depth, alpha;
//                                   codec, rate, channels, duration), read for real
//   audio loudness <file> [--no-record]
//                                   a loudness reading; writes <file>.loudness.json unless
//                                   --no-record. The stand-in decodes nothing: its levels
//                                   are fixed, and its engine names it the stand-in
//   timelapse <dir> --out <name> --fps <n> [--dry]
//                                   the frames of a directory (.png, .jpg, .jpeg), their span
//                                   from the files' modification times and the breaks; without
//                                   --dry the frames, in the order of their times, are
//                                   assembled by ffmpeg into <name> in the folder it runs in
//                                   (.mp4, .mov or .mkv, never over a file that exists), with
//                                   its record <name>.timelapse.json beside it
//
// Progress goes to standard error a line at a time; the answer is one JSON object.
#include "Verbs.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// Entries are lower case with the dot, the form MediaSuffix returns, so a plain contains() is
// enough. The three reader lists share no suffix, which lets MediaFacts settle on one family.
const QStringList kMediaAudio{".wav", ".mp3", ".flac", ".ogg"};
const QStringList kMediaVideo{".mp4", ".m4v", ".mov"};
const QStringList kMediaImage{".png", ".jpg", ".jpeg"};
// What timelapse may write differs from what the reader takes: .mkv can be written but is not in
// kMediaVideo, and .m4v is the other way round.
const QStringList kMediaFilmEndings{".mp4", ".mov", ".mkv"};

// Takes what follows the last dot, so "a.b.PNG" gives ".png". A name without a suffix gives ".",
// which is in none of the lists and is therefore refused.
QString MediaSuffix(const QFileInfo& file) { return "." + file.suffix().toLower(); }

// Says the reason and returns 1, so a handler can refuse in one return statement.
int MediaRefuse(const QString& sentence) {
  Verbs::Say(sentence);
  return 1;
}

// Reads four bytes from at without checking the length, so the caller must have done so. The bytes
// 00 00 07 80 give 1920. The cast to quint8 keeps a byte of 0x80 or more from being sign-extended
// over the bits already gathered.
quint32 MediaBigEndian(const QByteArray& bytes, int at) {
  quint32 value = 0;
  for (int i = 0; i < 4; ++i) value = (value << 8) | quint8(bytes[at + i]);
  return value;
}

// Starts at the last byte because that one weighs most: 44 AC 00 00 gives 44100. The caller
// vouches that at + size lies within bytes, and size may be at most 4.
quint32 MediaLittleEndian(const QByteArray& bytes, qsizetype at, int size) {
  quint32 value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | quint8(bytes[at + i]);
  return value;
}

// The image header of a PNG: width, height, bits per channel and whether it has alpha.
void MediaPngHeader(const QByteArray& head, QJsonObject& answer) {
  // The last byte read below is at index 25, hence 26. The signature fills 8 bytes and the chunk
  // length 4, so the chunk name stands at 12 and its body at 16. On a mismatch the answer is left
  // as it was, and MediaAssemble relies on this when it asks whether width is there.
  if (head.size() < 26 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR") return;
  answer.insert("width", qint64(MediaBigEndian(head, 16)));
  answer.insert("height", qint64(MediaBigEndian(head, 20)));
  answer.insert("bitDepth", int(quint8(head[24])));
  const int colourType = quint8(head[25]);
  // Colour types 4 (grey with alpha) and 6 (RGB with alpha) are the ones whose pixels carry an
  // alpha channel.
  answer.insert("alpha", colourType == 4 || colourType == 6);
}

// The format chunk of a WAV file and the length of its data chunk.
void MediaWavHeader(const QByteArray& head, QJsonObject& answer) {
  // "RIFF", a four-byte length and "WAVE" take the first 12 bytes; the chunks follow from there.
  if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE") return;
  qsizetype at = 12;
  quint32 byteRate = 0;
  // The walk needs a whole chunk header, id and size, within head. MediaFacts passes at most the
  // first 4096 bytes, so a file whose data chunk starts later gets no seconds.
  while (at + 8 <= head.size()) {
    const QByteArray id = head.mid(at, 4);
    const quint32 size = MediaLittleEndian(head, at + 4, 4);
    // The 24 bytes are the 8 of the chunk header and the 16 of the format fields every fmt chunk
    // has.
    if (id == "fmt " && at + 24 <= head.size()) {
      const quint32 format = MediaLittleEndian(head, at + 8, 2);
      const quint32 channels = MediaLittleEndian(head, at + 10, 2);
      const quint32 rate = MediaLittleEndian(head, at + 12, 4);
      // Kept outside the loop because the data chunk, met later, needs it for the duration.
      byteRate = MediaLittleEndian(head, at + 16, 4);
      const quint32 bits = MediaLittleEndian(head, at + 22, 2);
      answer.insert("channels", int(channels));
      answer.insert("sampleRate", qint64(rate));
      answer.insert("bitDepth", int(bits));
      answer.insert("lossless", true);
      // Eight-bit PCM is unsigned and wider PCM signed, so 8 bits give pcm_u8 and 16 give
      // pcm_s16le. Format 1 is integer PCM and 3 is floating point; another format number leaves
      // audioCodec out.
      if (format == 1) answer.insert("audioCodec", bits == 8 ? QString("pcm_u8") : QString("pcm_s%1le").arg(bits));
      if (format == 3) answer.insert("audioCodec", QString("pcm_f%1le").arg(bits));
    } else if (id == "data" && byteRate > 0) {
      // The size is the one the chunk header states, so the samples need not be in head. At 44100
      // Hz, 16 bits and stereo the byte rate is 176400, and 352800 bytes make 2 seconds. The test
      // for byteRate above 0 keeps out a division by zero when no format chunk came first.
      answer.insert("seconds", double(size) / byteRate);
      return;
    }
    // RIFF pads a chunk of odd length with one byte: a size of 5 moves on by 8 + 5 + 1 = 14.
    // Without the padding the next id would be read one byte early.
    at += 8 + size + (size % 2);
  }
}

// Feeds the file to the hash from the device, so a long film need not fit in memory. An empty
// string means that the file could not be opened.
QString MediaShaOf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(&file);
  return QString::fromLatin1(hash.result().toHex());
}

int MediaFormats() {
  QJsonArray read;
  // Goes through pointers so that the lists are not copied into the initializer list; the suffixes
  // come out as audio, video, then image.
  for (const QStringList* list : {&kMediaAudio, &kMediaVideo, &kMediaImage}) {
    for (const QString& suffix : *list) read.append(suffix);
  }
  Verbs::PrintJson(QJsonObject{
      {"read", read},
      {"refused", QJsonArray{QJsonObject{{"extension", ".avi"}, {"is", "a container the reader does not open"}}}}});
  return 0;
}

int MediaFacts(const QStringList& operands) {
  if (operands.size() != 1) return MediaRefuse("media takes one file");
  // QDir::filePath returns an absolute operand unchanged, so both relative and absolute paths
  // work.
  const QFileInfo file(QDir::current().filePath(operands[0]));
  if (!file.isFile()) return MediaRefuse(QString("there is no file %1 in %2").arg(operands[0], QDir::currentPath()));
  const QString suffix = MediaSuffix(file);
  QString family;
  if (kMediaAudio.contains(suffix)) family = "audio";
  if (kMediaVideo.contains(suffix)) family = "video";
  if (kMediaImage.contains(suffix)) family = "image";
  if (family.isEmpty()) return MediaRefuse(QString("the media reader does not read %1 files").arg(suffix));
  QFile bytes(file.absoluteFilePath());
  if (!bytes.open(QIODevice::ReadOnly)) return MediaRefuse(QString("%1 cannot be read").arg(file.fileName()));
  // peek leaves the read position at the start. With read(4096) the hash below would miss the
  // first 4096 bytes of the file.
  const QByteArray head = bytes.peek(4096);
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(&bytes);
  QJsonObject answer{{"file", file.fileName()},
                     {"sha256", QString::fromLatin1(hash.result().toHex())},
                     {"bytes", file.size()},
                     {"family", family},
                     {"format", file.suffix().toLower()}};
  // Whether there is sound follows from the family for audio and images. For a video it is not
  // known, so the answer says so instead of carrying an audio member.
  if (family == "audio") answer.insert("audio", true);
  if (family == "image") answer.insert("audio", false);
  if (family == "video") answer.insert("notMeasured", QJsonArray{"the stand-in does not look for a sound track"});
  // The suffix picks the header reader, and the reader then checks the signature: a JPEG named
  // .png gets the general facts but no width or height.
  if (suffix == ".png") MediaPngHeader(head, answer);
  if (suffix == ".wav") MediaWavHeader(head, answer);
  Verbs::PrintJson(answer);
  return 0;
}

int MediaRoute(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 1);
  // --formats counts when it is the sole operand. With a file beside it there are two operands,
  // and MediaFacts refuses them.
  if (operands == QStringList{"--formats"}) return MediaFormats();
  return MediaFacts(operands);
}

int MediaLoudness(const QStringList& args) {
  QStringList operands = Verbs::Operands(args, 2);
  // removeAll returns how many it took out, so keep is true when the flag was absent. It also
  // clears the flag away, so that the count below sees the file alone.
  const bool keep = !operands.removeAll("--no-record");
  if (operands.size() != 1) return MediaRefuse("audio loudness takes one file");
  const QFileInfo file(QDir::current().filePath(operands[0]));
  if (!file.isFile()) return MediaRefuse(QString("there is no file %1 in %2").arg(operands[0], QDir::currentPath()));
  if (!kMediaAudio.contains(MediaSuffix(file)) && !kMediaVideo.contains(MediaSuffix(file)))
    return MediaRefuse(QString("%1 has no sound track to measure").arg(file.fileName()));
  Verbs::Say(QString("decoding %1").arg(file.fileName()));
  // Some figures depend on each other and should be changed together: truePeakDbfs is the higher
  // of the two truePeakDbtp values, and the silence threshold and length repeat the -50dB and 0.5
  // in argv.
  QJsonObject answer{{"engine", Verbs::kEngineName},
                     {"file", file.fileName()},
                     {"integratedLufs", -23.0},
                     {"truePeakDbfs", -1.5},
                     {"rangeLu", 6.0},
                     {"peakDbfs", QJsonArray{-3.0, -3.5}},
                     {"truePeakDbtp", QJsonArray{-1.5, -2.0}},
                     {"silenceThresholdDb", -50},
                     {"silenceMinSeconds", 0.5},
                     {"filtersMissing", QJsonArray{}},
                     {"argv", QJsonArray{"ffmpeg", "-nostats", "-i", file.fileName(), "-filter_complex",
                                         "ebur128=peak=true,astats,silencedetect=n=-50dB:d=0.5", "-f", "null", "-"}}};
  if (keep) {
    const QString recordName = file.fileName() + ".loudness.json";
    // Inserted before the file is written, so that the record and the printed answer are the same
    // object. With --no-record the member is absent.
    answer.insert("record", recordName);
    // The record lies beside the measured file, not in the current folder: song.wav gets
    // song.wav.loudness.json. Opening for writing empties an earlier one.
    QFile record(file.absolutePath() + "/" + recordName);
    if (!record.open(QIODevice::WriteOnly)) return MediaRefuse(QString("%1 cannot be written").arg(recordName));
    record.write(QJsonDocument(answer).toJson(QJsonDocument::Compact) + '\n');
  }
  Verbs::Say("measured");
  Verbs::PrintJson(answer);
  return 0;
}

// Assembles the frames, in the order given, into the film at output with ffmpeg, writes
// the record beside it and answers the dry run's members with what was written.
int MediaAssemble(const QString& ffmpeg, const QList<QPair<qint64, QFileInfo>>& frames, const QFileInfo& output,
                  int fps, QJsonObject answer) {
  // The list must not be empty; MediaTimelapse refuses before it could be. Frames ending in .jpg
  // and .jpeg may be mixed, since the loop below asks only whether each is a PNG, and the links
  // for both end in .jpg.
  const QString suffix = MediaSuffix(frames.first().second) == ".png" ? QString(".png") : QString(".jpg");
  for (const auto& frame : frames)
    if ((MediaSuffix(frame.second) == ".png") != (suffix == ".png"))
      return MediaRefuse("the frames mix PNG and JPEG pictures, and one film is assembled from one kind");
  // ffmpeg reads a numbered sequence: links to the frames in their order, in a private
  // folder of the run's own folder that goes with the run.
  QTemporaryDir sequence(QDir::current().filePath(".timelapse-XXXXXX"));
  if (!sequence.isValid()) return MediaRefuse("timelapse could not make a private folder for the frame sequence");
  for (qsizetype i = 0; i < frames.size(); ++i) {
    // Frame 12 of a PNG run becomes 000012.png, which is what the %06d pattern below looks for.
    // The numbers start at 0 and have no holes, as ffmpeg stops at the first missing one.
    const QString link = sequence.filePath(QString("%1%2").arg(i, 6, 10, QChar('0')).arg(suffix));
    // The target is absolute because a relative one would be resolved from the private folder the
    // link lies in.
    if (!QFile::link(frames[i].second.absoluteFilePath(), link))
      return MediaRefuse(QString("timelapse could not lay out %1 for ffmpeg").arg(frames[i].second.fileName()));
  }
  // -n makes ffmpeg itself decline to overwrite, in case the name was taken after the earlier
  // check. The scale filter rounds odd sides down, 1921 to 1920, because yuv420p with libx264
  // needs even ones. The first entry is there for the record; the run takes the program's path and
  // the rest.
  const QStringList argv{"ffmpeg", "-hide_banner", "-loglevel", "error", "-n", "-framerate", QString::number(fps),
                         "-i", sequence.filePath("%06d" + suffix), "-an", "-vf", "scale=trunc(iw/2)*2:trunc(ih/2)*2",
                         "-c:v", "libx264", "-pix_fmt", "yuv420p", output.absoluteFilePath()};
  Verbs::Say(QString("assembling %1 with ffmpeg").arg(output.fileName()));
  QString said;
  const int code = Verbs::RunFfmpeg(ffmpeg, argv.mid(1), said);
  if (code != 0) {
    // A film half written is no film; the name was free before the run.
    QFile::remove(output.absoluteFilePath());
    return MediaRefuse(said.isEmpty() ? QString("ffmpeg exited %1 and wrote no film").arg(code)
                                      : QString("ffmpeg wrote no film: %1").arg(said));
  }
  // A fresh QFileInfo, because output was asked about before the film existed and may hold that
  // answer in its cache.
  const QFileInfo written(output.absoluteFilePath());
  const QString sha = MediaShaOf(written.absoluteFilePath());
  // Frames, rate and seconds come from what was handed to ffmpeg, not from the film: 48 frames at
  // 24 give 2 seconds.
  QJsonObject measured{{"file", written.fileName()},
                       {"sha256", sha},
                       {"bytes", written.size()},
                       {"family", "video"},
                       {"format", written.suffix().toLower()},
                       {"videoCodec", "h264"},
                       {"frames", int(frames.size())},
                       {"frameRate", fps},
                       {"seconds", double(frames.size()) / fps}};
  if (suffix == ".png") {
    QFile first(frames.first().second.absoluteFilePath());
    if (first.open(QIODevice::ReadOnly)) {
      // A separate object, so that the frame's bitDepth and alpha do not end up among the film's
      // facts.
      QJsonObject header;
      MediaPngHeader(first.read(64), header);
      // The film's sides are the first frame's, made even for the encoder.
      if (header.contains("width") && header.contains("height")) {
        // Integer division drops the odd pixel, 1081 / 2 * 2 = 1080, in step with the scale filter
        // above.
        measured.insert("width", header.value("width").toInteger() / 2 * 2);
        measured.insert("height", header.value("height").toInteger() / 2 * 2);
      }
    }
  }
  const QString recordPath = written.absoluteFilePath() + ".timelapse.json";
  // insert replaces a key that is there, so output and engine take over from the dry run's values
  // and the rest are added.
  answer.insert("output", written.fileName());
  answer.insert("outputSha256", sha);
  answer.insert("record", recordPath);
  answer.insert("engine", QString("ffmpeg, run by the Kesk stand-in engine"));
  answer.insert("measured", measured);
  QJsonArray shownArgv;
  for (const QString& each : argv) shownArgv.append(each);
  answer.insert("argv", shownArgv);
  // QSaveFile puts the record in place at commit, so a failed write leaves no partial one. The
  // film stays even then, and the refusal says so.
  QSaveFile record(recordPath);
  const QByteArray bytes = QJsonDocument(answer).toJson(QJsonDocument::Indented);
  if (!record.open(QIODevice::WriteOnly) || record.write(bytes) != bytes.size() || !record.commit())
    return MediaRefuse(QString("%1 was written but its record %2 could not be").arg(written.fileName(),
                                                                                    QFileInfo(recordPath).fileName()));
  Verbs::Say("assembled");
  Verbs::PrintJson(answer);
  return 0;
}

int MediaTimelapse(const QStringList& args) {
  QStringList operands = Verbs::Operands(args, 1);
  const bool dry = operands.removeAll("--dry") > 0;
  const qsizetype outAt = operands.indexOf("--out");
  const qsizetype fpsAt = operands.indexOf("--fps");
  // With --dry taken out from wherever it stood, the order is fixed: directory, --out, name,
  // --fps, rate. That puts the flags at 1 and 3.
  if (operands.size() != 5 || outAt != 1 || fpsAt != 3)
    return MediaRefuse("timelapse takes a directory, --out and a name, --fps and a rate");
  const QString name = operands[2];
  bool rateRead = false;
  const int fps = operands[4].toInt(&rateRead);
  // toInt takes whole numbers, so 23.976 is refused. A rate of at least 1 also protects the
  // divisions by fps.
  if (!rateRead || fps < 1) return MediaRefuse(QString("%1 is not a frame rate").arg(operands[4]));
  if (name.contains('/') || name.contains('\\')) return MediaRefuse("the film's name is a file name, not a path");
  const QDir dir(QDir::current().filePath(operands[0]));
  if (!dir.exists()) return MediaRefuse(QString("there is no directory %1 in %2").arg(operands[0], QDir::currentPath()));
  // Looked up for a real run only. Its absence is reported after the checks of the name, so a bad
  // name is told first.
  const QString ffmpeg = dry ? QString() : StandinFfmpeg();
  // The film is written in the folder the run was started in, wherever the frames are.
  const QFileInfo output(QDir::current().filePath(name));
  if (!dry) {
    if (!kMediaFilmEndings.contains(MediaSuffix(output)))
      return MediaRefuse(QString("timelapse writes %1 films and nothing else, not %2")
                             .arg(kMediaFilmEndings.join(", "), name));
    // exists() follows a symbolic link and is false for one whose target is gone, so the link
    // itself is asked about too.
    if (output.exists() || output.isSymLink())
      return MediaRefuse(QString("%1 exists already, and timelapse overwrites nothing").arg(name));
    if (ffmpeg.isEmpty()) return MediaRefuse("ffmpeg not found, so no film was written; --dry works without it");
  }
  QList<QPair<qint64, QFileInfo>> taken;
  int notImages = 0;
  // Lists this one directory without descending. The order by name matters later, when frames
  // share a time.
  for (const QFileInfo& entry : dir.entryInfoList(QDir::Files, QDir::Name)) {
    if (kMediaImage.contains(MediaSuffix(entry))) {
      taken.append({entry.lastModified().toMSecsSinceEpoch(), entry});
    } else {
      ++notImages;
    }
  }
  if (taken.isEmpty()) return MediaRefuse(QString("%1 holds no .png, .jpg or .jpeg frames").arg(dir.dirName()));
  Verbs::Say(QString("collected %1 %2").arg(taken.size()).arg(taken.size() == 1 ? "frame" : "frames"));
  // The frames are laid in the order of their times, a name breaking a tie.
  std::stable_sort(taken.begin(), taken.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  QList<qint64> moments;
  for (const auto& frame : taken) moments.append(frame.first);
  QList<qint64> steps;
  // steps[i] is the time between frame i and frame i + 1, and is never negative after the sort.
  // One frame gives no steps.
  for (qsizetype i = 1; i < moments.size(); ++i) steps.append(moments[i] - moments[i - 1]);
  QList<qint64> sorted = steps;
  std::sort(sorted.begin(), sorted.end());
  // The middle step, or the upper of the two middle ones, stands for the usual pace: 1, 1, 1 and 9
  // seconds give 1. It is found in a copy because the gaps need steps in frame order.
  const qint64 ordinary = sorted.isEmpty() ? 0 : sorted[sorted.size() / 2];
  QJsonArray gaps;
  for (qsizetype i = 0; i < steps.size(); ++i) {
    // With a usual step of 1 second a gap must exceed 3, so the 9-second step above is reported
    // with afterIndex 3. A usual step of 0, from a single frame or many equal times, gives no
    // measure: gaps stays empty and gapsKnown is false.
    if (ordinary > 0 && steps[i] > 3 * ordinary)
      gaps.append(QJsonObject{{"afterIndex", int(i)}, {"seconds", steps[i] / 1000.0}});
  }
  QJsonObject answer{{"engine", Verbs::kEngineName},
                     {"output", name},
                     {"frames", int(moments.size())},
                     {"framesNotImages", notImages},
                     {"fps", fps},
                     {"spanSeconds", (moments.last() - moments.first()) / 1000.0},
                     {"playedSeconds", double(moments.size()) / fps},
                     {"gapsKnown", ordinary > 0},
                     {"gaps", gaps},
                     {"momentsFrom", "file-times"}};
  if (dry) {
    Verbs::PrintJson(answer);
    return 0;
  }
  return MediaAssemble(ffmpeg, taken, output, fps, answer);
}

// These objects tie the verb's words to its handler when they are constructed during static
// initialisation; nothing else here calls the three handlers.
const Verbs::Registration kMedia({"media"}, MediaRoute);
const Verbs::Registration kAudioLoudness({"audio", "loudness"}, MediaLoudness);
const Verbs::Registration kTimelapse({"timelapse"}, MediaTimelapse);

}  // namespace

// Runs ffmpeg to its end and returns its exit code, or -1 when it did not start or did not end
// normally. said receives its trimmed error output, or a sentence of our own where there is none
// to show for a -1.
int Verbs::RunFfmpeg(const QString& ffmpeg, const QStringList& args, QString& said) {
  QProcess child;
  child.setProcessChannelMode(QProcess::SeparateChannels);
  // ffmpeg listens for keys on standard input; the null device keeps it from taking the input of
  // this run.
  child.setStandardInputFile(QProcess::nullDevice());
  child.setStandardOutputFile(QProcess::nullDevice());
  Verbs::EndWithThisRun(child);
  child.start(ffmpeg, args);
  if (!child.waitForStarted()) {
    said = QString("%1 did not start: %2").arg(ffmpeg, child.errorString());
    return -1;
  }
  // -1 waits without limit. The default of 30 seconds would give up on a long film.
  child.waitForFinished(-1);
  said = QString::fromUtf8(child.readAllStandardError()).trimmed();
  // The exit code means nothing after a crash, so this is tested before exitCode() is used.
  if (child.exitStatus() != QProcess::NormalExit) {
    if (said.isEmpty()) said = QString("%1 stopped before it finished").arg(ffmpeg);
    return -1;
  }
  return child.exitCode();
}
