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
//                                   from the files' modification times and the breaks; only a
//                                   dry run answers, since the stand-in writes no video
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

#include <algorithm>

namespace {

const QStringList kMediaAudio{".wav", ".mp3", ".flac", ".ogg"};
const QStringList kMediaVideo{".mp4", ".m4v", ".mov"};
const QStringList kMediaImage{".png", ".jpg", ".jpeg"};

QString MediaSuffix(const QFileInfo& file) { return "." + file.suffix().toLower(); }

int MediaRefuse(const QString& sentence) {
  Verbs::Say(sentence);
  return 1;
}

quint32 MediaBigEndian(const QByteArray& bytes, int at) {
  quint32 value = 0;
  for (int i = 0; i < 4; ++i) value = (value << 8) | quint8(bytes[at + i]);
  return value;
}

quint32 MediaLittleEndian(const QByteArray& bytes, qsizetype at, int size) {
  quint32 value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | quint8(bytes[at + i]);
  return value;
}

// The image header of a PNG: width, height, bits per channel and whether it has alpha.
void MediaPngHeader(const QByteArray& head, QJsonObject& answer) {
  if (head.size() < 26 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR") return;
  answer.insert("width", qint64(MediaBigEndian(head, 16)));
  answer.insert("height", qint64(MediaBigEndian(head, 20)));
  answer.insert("bitDepth", int(quint8(head[24])));
  const int colourType = quint8(head[25]);
  answer.insert("alpha", colourType == 4 || colourType == 6);
}

// The format chunk of a WAV file and the length of its data chunk.
void MediaWavHeader(const QByteArray& head, QJsonObject& answer) {
  if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE") return;
  qsizetype at = 12;
  quint32 byteRate = 0;
  while (at + 8 <= head.size()) {
    const QByteArray id = head.mid(at, 4);
    const quint32 size = MediaLittleEndian(head, at + 4, 4);
    if (id == "fmt " && at + 24 <= head.size()) {
      const quint32 format = MediaLittleEndian(head, at + 8, 2);
      const quint32 channels = MediaLittleEndian(head, at + 10, 2);
      const quint32 rate = MediaLittleEndian(head, at + 12, 4);
      byteRate = MediaLittleEndian(head, at + 16, 4);
      const quint32 bits = MediaLittleEndian(head, at + 22, 2);
      answer.insert("channels", int(channels));
      answer.insert("sampleRate", qint64(rate));
      answer.insert("bitDepth", int(bits));
      answer.insert("lossless", true);
      if (format == 1) answer.insert("audioCodec", bits == 8 ? QString("pcm_u8") : QString("pcm_s%1le").arg(bits));
      if (format == 3) answer.insert("audioCodec", QString("pcm_f%1le").arg(bits));
    } else if (id == "data" && byteRate > 0) {
      answer.insert("seconds", double(size) / byteRate);
      return;
    }
    at += 8 + size + (size % 2);
  }
}

int MediaFormats() {
  QJsonArray read;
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
  const QByteArray head = bytes.peek(4096);
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(&bytes);
  QJsonObject answer{{"file", file.fileName()},
                     {"sha256", QString::fromLatin1(hash.result().toHex())},
                     {"bytes", file.size()},
                     {"family", family},
                     {"format", file.suffix().toLower()}};
  if (family == "audio") answer.insert("audio", true);
  if (family == "image") answer.insert("audio", false);
  if (family == "video") answer.insert("notMeasured", QJsonArray{"the stand-in does not look for a sound track"});
  if (suffix == ".png") MediaPngHeader(head, answer);
  if (suffix == ".wav") MediaWavHeader(head, answer);
  Verbs::PrintJson(answer);
  return 0;
}

int MediaRoute(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 1);
  if (operands == QStringList{"--formats"}) return MediaFormats();
  return MediaFacts(operands);
}

int MediaLoudness(const QStringList& args) {
  QStringList operands = Verbs::Operands(args, 2);
  const bool keep = !operands.removeAll("--no-record");
  if (operands.size() != 1) return MediaRefuse("audio loudness takes one file");
  const QFileInfo file(QDir::current().filePath(operands[0]));
  if (!file.isFile()) return MediaRefuse(QString("there is no file %1 in %2").arg(operands[0], QDir::currentPath()));
  if (!kMediaAudio.contains(MediaSuffix(file)) && !kMediaVideo.contains(MediaSuffix(file)))
    return MediaRefuse(QString("%1 has no sound track to measure").arg(file.fileName()));
  Verbs::Say(QString("decoding %1").arg(file.fileName()));
  QJsonObject answer{{"engine", "stand-in loudness"},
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
    answer.insert("record", recordName);
    QFile record(file.absolutePath() + "/" + recordName);
    if (!record.open(QIODevice::WriteOnly)) return MediaRefuse(QString("%1 cannot be written").arg(recordName));
    record.write(QJsonDocument(answer).toJson(QJsonDocument::Compact) + '\n');
  }
  Verbs::Say("measured");
  Verbs::PrintJson(answer);
  return 0;
}

int MediaTimelapse(const QStringList& args) {
  QStringList operands = Verbs::Operands(args, 1);
  const bool dry = operands.removeAll("--dry") > 0;
  const qsizetype outAt = operands.indexOf("--out");
  const qsizetype fpsAt = operands.indexOf("--fps");
  if (operands.size() != 5 || outAt != 1 || fpsAt != 3)
    return MediaRefuse("timelapse takes a directory, --out and a name, --fps and a rate");
  const QString name = operands[2];
  bool rateRead = false;
  const int fps = operands[4].toInt(&rateRead);
  if (!rateRead || fps < 1) return MediaRefuse(QString("%1 is not a frame rate").arg(operands[4]));
  if (name.contains('/') || name.contains('\\')) return MediaRefuse("the film's name is a file name, not a path");
  const QDir dir(QDir::current().filePath(operands[0]));
  if (!dir.exists()) return MediaRefuse(QString("there is no directory %1 in %2").arg(operands[0], QDir::currentPath()));
  if (!dry) return MediaRefuse("the stand-in has no ffmpeg, so no video was written; a dry run works out the span");
  QList<qint64> moments;
  int notImages = 0;
  for (const QFileInfo& entry : dir.entryInfoList(QDir::Files, QDir::Name)) {
    if (kMediaImage.contains(MediaSuffix(entry))) {
      moments.append(entry.lastModified().toMSecsSinceEpoch());
    } else {
      ++notImages;
    }
  }
  if (moments.isEmpty()) return MediaRefuse(QString("%1 holds no .png, .jpg or .jpeg frames").arg(dir.dirName()));
  Verbs::Say(QString("collected %1 frames").arg(moments.size()));
  std::sort(moments.begin(), moments.end());
  QList<qint64> steps;
  for (qsizetype i = 1; i < moments.size(); ++i) steps.append(moments[i] - moments[i - 1]);
  QList<qint64> sorted = steps;
  std::sort(sorted.begin(), sorted.end());
  const qint64 ordinary = sorted.isEmpty() ? 0 : sorted[sorted.size() / 2];
  QJsonArray gaps;
  for (qsizetype i = 0; i < steps.size(); ++i) {
    if (ordinary > 0 && steps[i] > 3 * ordinary)
      gaps.append(QJsonObject{{"afterIndex", int(i)}, {"seconds", steps[i] / 1000.0}});
  }
  Verbs::PrintJson(QJsonObject{{"engine", "stand-in timelapse"},
                               {"output", name},
                               {"frames", int(moments.size())},
                               {"framesNotImages", notImages},
                               {"fps", fps},
                               {"spanSeconds", (moments.last() - moments.first()) / 1000.0},
                               {"playedSeconds", double(moments.size()) / fps},
                               {"gapsKnown", ordinary > 0},
                               {"gaps", gaps},
                               {"momentsFrom", "file-times"}});
  return 0;
}

const Verbs::Registration kMedia({"media"}, MediaRoute);
const Verbs::Registration kAudioLoudness({"audio", "loudness"}, MediaLoudness);
const Verbs::Registration kTimelapse({"timelapse"}, MediaTimelapse);

}  // namespace
