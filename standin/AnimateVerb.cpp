// "animate <name>.animatespec.json --json": a result's animation drawn through Blender,
// the stand-in's way. It reads the spec in the folder it runs in and checks that the
// field it names lies there; it draws 12 frames of the spec's resolution (its own grey
// ramp, as the render verb draws) into <name>.frames/ beside the spec and, when it finds
// ffmpeg as its doctor does, encodes them into <name>.mp4. It answers {"name", "kind",
// "frames": [the frame paths], "video": {"path"} or null, "videoSaid"}. A spec that is
// missing, unreadable or names no field, a name that is no file name, and a frames
// folder or video that exists already (it overwrites nothing) are refused on standard
// error with exit code 2. One progress line goes to standard error.

#include "Verbs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

constexpr int kAnimateFrames = 12;
constexpr int kAnimateLargestSide = 4096;

int AnimateRefuse(const QString& sentence) {
  Verbs::Say(sentence);
  return 2;
}

int Animate(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 1);
  if (operands.size() != 1) return AnimateRefuse("animate takes one animation spec");
  QFile file(QDir::current().filePath(operands[0]));
  if (!file.open(QIODevice::ReadOnly)) return AnimateRefuse(QString("animate cannot read %1").arg(operands[0]));
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject())
    return AnimateRefuse(QString("%1 is not an animation spec").arg(operands[0]));
  const QJsonObject spec = document.object();
  const QString field = spec.value("field").toString();
  if (field.isEmpty() || field.contains('/') || !QFileInfo(QDir::current().filePath(field)).isFile())
    return AnimateRefuse(QString("%1 names no field file beside it").arg(operands[0]));
  const QString name = spec.value("name").toString();
  if (name.isEmpty() || name == "." || name == ".." || name.contains('/') || name.contains('\\'))
    return AnimateRefuse(QString("%1 names no video a file name can hold").arg(operands[0]));
  const QJsonArray resolution = spec.value("resolution").toArray();
  const int width = resolution.size() == 2 ? resolution[0].toInt() : 1280;
  const int height = resolution.size() == 2 ? resolution[1].toInt() : 720;
  // The encoder's 4:2:0 pictures need even sides.
  if (width < 2 || height < 2 || width > kAnimateLargestSide || height > kAnimateLargestSide || width % 2 ||
      height % 2)
    return AnimateRefuse(QString("%1 x %2 is not a resolution animate draws: even sides of 2 to %3 pixels")
                             .arg(width)
                             .arg(height)
                             .arg(kAnimateLargestSide));
  const QString framesName = name + ".frames";
  const QString videoName = name + ".mp4";
  for (const QString& taken : {framesName, videoName})
    if (QFileInfo::exists(QDir::current().filePath(taken)))
      return AnimateRefuse(QString("%1 exists already, and animate overwrites nothing").arg(taken));
  Verbs::Say(QString("animate: %1 read, drawing %2 frames at %3 x %4 px").arg(field).arg(kAnimateFrames).arg(width).arg(height));
  if (!QDir::current().mkdir(framesName)) return AnimateRefuse(QString("animate could not make %1").arg(framesName));
  const QByteArray png = Verbs::GreyRampPng(width, height, false);
  QJsonArray frames;
  for (int i = 1; i <= kAnimateFrames; ++i) {
    const QString frame = QString("%1/frame_%2.png").arg(framesName).arg(i, 4, 10, QChar('0'));
    QSaveFile out(QDir::current().filePath(frame));
    if (!out.open(QIODevice::WriteOnly) || out.write(png) != png.size() || !out.commit())
      return AnimateRefuse(QString("animate could not write %1").arg(frame));
    frames.append(frame);
  }
  QJsonValue video = QJsonValue::Null;
  QString videoSaid;
  const QString ffmpeg = StandinFfmpeg();
  if (ffmpeg.isEmpty()) {
    videoSaid = "ffmpeg not found, so the frames were drawn and no video was encoded";
  } else {
    QString said;
    const int code = Verbs::RunFfmpeg(ffmpeg,
                                      {"-hide_banner", "-loglevel", "error", "-n", "-framerate", "24", "-i",
                                       "./" + framesName + "/frame_%04d.png", "-an", "-pix_fmt", "yuv420p",
                                       // A name that begins with "-" stays a file to ffmpeg.
                                       "./" + videoName},
                                      said);
    if (code == 0) {
      video = QJsonObject{{"path", videoName}};
      videoSaid = QString("%1 frames encoded by ffmpeg at 24 frames a second").arg(kAnimateFrames);
    } else {
      // A video half written is no video; the name was free before the run.
      QFile::remove(QDir::current().filePath(videoName));
      videoSaid = said.isEmpty() ? QString("ffmpeg exited %1 and wrote no video").arg(code)
                                 : QString("ffmpeg wrote no video: %1").arg(said);
    }
  }
  Verbs::PrintJson(QJsonObject{{"name", spec.value("name")},
                               {"kind", spec.value("kind")},
                               {"frames", frames},
                               {"video", video},
                               {"videoSaid", videoSaid}});
  return 0;
}

const Verbs::Registration animate({"animate"}, Animate);

}  // namespace
