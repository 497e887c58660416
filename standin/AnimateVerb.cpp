// "animate <name>.animatespec.json --json": a result's animation drawn through Blender,
// the stand-in's way. It reads the spec in the folder it runs in and checks that the
// field it names lies there; it draws no frames and encodes no video, so it answers
// {"name", "kind", "frames": [], "video": null, "videoSaid"} with the sentence that
// says so. A spec that is missing, unreadable or names no field is refused on
// standard error with exit code 2. One progress line goes to standard error.

#include "Verbs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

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
  Verbs::Say(QString("animate: %1 read").arg(field));
  Verbs::PrintJson(QJsonObject{{"name", spec.value("name")},
                               {"kind", spec.value("kind")},
                               {"frames", QJsonArray()},
                               {"video", QJsonValue::Null},
                               {"videoSaid", "the stand-in engine draws no frames and encodes no video"}});
  return 0;
}

const Verbs::Registration animate({"animate"}, Animate);

}  // namespace
