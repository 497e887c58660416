// The media verbs, as far as the window's media panel asks them:
//
//   media --formats                 the suffixes the media reader takes
//   media <file>                    what the file is: its size, hash, family and format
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
                     {"rangeLu", 6.0}};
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
