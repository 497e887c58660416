// The rig edit verb: reads a rig spec, applies what the options ask (the base welded or
// freed, a lift of the base, a drive or a travel limit per joint, a new name) and writes
// the new rig beside the old one, which it leaves as it was. The answer names the file
// written, relative to the folder the verb ran in, and lists what changed.

#include "RigSpec.h"
#include "Verbs.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocale>
#include <QSaveFile>

namespace RigSpec {

// Cuts an assembly down to the members a rig carries: name and path for a part, name, kind, a and
// b for a joint. Anything else on the entries is dropped, and a member that is absent or no string
// becomes an empty string.
QJsonObject OfAssembly(const QString& name, const QJsonArray& parts, const QJsonArray& joints) {
  QJsonArray rigParts;
  for (const QJsonValue& part : parts) {
    const QJsonObject p = part.toObject();
    rigParts.append(QJsonObject{{"name", p.value("name").toString()}, {"path", p.value("path").toString()}});
  }
  QJsonArray rigJoints;
  for (const QJsonValue& joint : joints) {
    const QJsonObject j = joint.toObject();
    rigJoints.append(QJsonObject{{"name", j.value("name").toString()},
                                 {"kind", j.value("kind").toString()},
                                 {"a", j.value("a").toString()},
                                 {"b", j.value("b").toString()}});
  }
  // The first part listed is the base, so the order of parts matters. With no parts the base name
  // is empty and at(0) is not reached.
  const QString base = parts.isEmpty() ? QString() : parts.at(0).toObject().value("name").toString();
  return QJsonObject{{"rig", QJsonObject{{"name", name},
                                         {"base", base},
                                         {"fixedBase", true},
                                         {"parts", rigParts},
                                         {"joints", rigJoints}}},
                     {"seconds", 2},
                     {"seed", 1}};
}

}  // namespace RigSpec

namespace {

// Gives the shortest text that reads back as the same double, so 0.1 stays "0.1". Only the change
// sentences use it; the spec stores the double itself.
QString RigEditNumber(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

// "joint=a,b" read into its three parts; false with a sentence.
bool RigEditPair(const QString& option, const QString& text, QString& joint, double& a, double& b, QString& why) {
  // The first equals sign ends the joint name: "elbow=10,5" gives elbow, 10 and 5. A position of 0
  // (no name) or -1 (no sign) leaves the list empty, which fails below.
  const qsizetype equals = text.indexOf('=');
  const QStringList numbers = equals > 0 ? text.mid(equals + 1).split(',') : QStringList();
  bool aOk = false;
  bool bOk = false;
  if (numbers.size() == 2) {
    a = numbers[0].toDouble(&aOk);
    b = numbers[1].toDouble(&bOk);
  }
  if (!aOk || !bOk) {
    why = QString("%1 takes joint=number,number, not %2").arg(option, text);
    return false;
  }
  joint = text.left(equals);
  return true;
}

int RigEditFail(const QString& why) {
  Verbs::Say(why);
  return 1;
}

// Gathers every edit in memory and writes once at the end, so a refused option leaves no file
// behind even when earlier options were good.
int RigEdit(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 2);
  const QString path = operands.value(0);
  QFile file(path);
  if (path.isEmpty() || path.startsWith('-') || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
    return RigEditFail(QString("%1 is not a file here, so there is no rig to edit").arg(path));
  // Reads at most 4 MiB (4 << 20 bytes). JSON cut short does not parse and yields an empty object,
  // which the next check refuses.
  QJsonObject spec = QJsonDocument::fromJson(file.read(4 << 20)).object();
  if (!spec.value("rig").isObject())
    return RigEditFail(QString("%1 holds no \"rig\" object, so there is nothing to edit").arg(path));
  QJsonObject rig = spec.value("rig").toObject();
  QJsonArray joints = rig.value("joints").toArray();
  // Holds joints by reference, so it sees entries replaced by earlier options. The first of two
  // joints with the same name wins.
  const auto jointAt = [&joints](const QString& name) {
    for (int i = 0; i < joints.size(); ++i)
      if (joints.at(i).toObject().value("name").toString() == name) return i;
    return -1;
  };

  QJsonArray changes;
  QString name;
  for (int i = 1; i < operands.size(); ++i) {
    const QString option = operands[i];
    if (option == "--fixed-base" || option == "--free-base") {
      const bool fixed = option == "--fixed-base";
      // A rig without "fixedBase" counts as welded, so --fixed-base on it adds the member but
      // lists no change.
      if (rig.value("fixedBase").toBool(true) != fixed)
        changes.append(fixed ? QString("base welded to the world") : QString("base free"));
      rig.insert("fixedBase", fixed);
      continue;
    }
    if (i + 1 >= operands.size()) return RigEditFail(QString("%1 wants a value").arg(option));
    const QString value = operands[++i];
    if (option == "--lift") {
      bool ok = false;
      const double lift = value.toDouble(&ok);
      if (!ok) return RigEditFail(QString("--lift takes millimetres, not %1").arg(value));
      if (lift != 0) {
        // Lifts add up: a stored 5 with --lift 3 gives 8, and a second --lift adds to that. A
        // missing "liftMm" counts as 0.
        rig.insert("liftMm", rig.value("liftMm").toDouble() + lift);
        changes.append(QString("base lifted %1 mm").arg(RigEditNumber(lift)));
      }
    } else if (option == "--drive" || option == "--limit") {
      QString joint, why;
      double a = 0;
      double b = 0;
      if (!RigEditPair(option, value, joint, a, b, why)) return RigEditFail(why);
      const int at = jointAt(joint);
      if (at < 0) return RigEditFail(QString("the rig has no joint %1").arg(joint));
      QJsonObject entry = joints.at(at).toObject();
      if (option == "--drive") {
        entry.insert("drive", QJsonObject{{"hold", a}, {"target", b}});
        changes.append(QString("%1 driven, hold %2, target %3").arg(joint, RigEditNumber(a), RigEditNumber(b)));
      } else {
        entry.insert("limit", QJsonObject{{"low", a}, {"high", b}});
        changes.append(QString("%1 limited to %2 .. %3").arg(joint, RigEditNumber(a), RigEditNumber(b)));
      }
      // The entry is a copy, so it has to be put back. A later --limit on the same joint then
      // keeps the drive set here.
      joints.replace(at, entry);
    } else if (option == "--name") {
      name = value;
    } else {
      return RigEditFail(QString("rig edit does not know %1").arg(option));
    }
  }
  // Without a new name the new rig is the old one's name with "-edit".
  if (name.isEmpty()) {
    const QString was = rig.value("name").toString();
    // A rig without a name takes the file name up to its first dot: "arm.rig.json" becomes
    // "arm-edit".
    name = (was.isEmpty() ? QFileInfo(path).fileName().section('.', 0, 0) : was) + QStringLiteral("-edit");
  }
  // Checked after the default is made, so a name taken from the rig must pass too.
  if (name.contains('/') || name.startsWith('-') || name.startsWith('.'))
    return RigEditFail(QString("%1 cannot name a rig file: a name is one plain file name").arg(name));
  // The copies go back from the inside out, joints into rig and rig into spec; otherwise the edits
  // would not reach the output.
  rig.insert("name", name);
  rig.insert("joints", joints);
  spec.insert("rig", rig);

  const QString written = name + QStringLiteral(".rig.json");
  // Both paths are made absolute first, so "./arm.rig.json" with --name arm is refused too,
  // provided the paths then match.
  if (QFileInfo(written).absoluteFilePath() == QFileInfo(path).absoluteFilePath())
    return RigEditFail(QString("%1 would write over the rig it was given").arg(name));
  // The relative name puts the file in the current folder. An earlier file of that name is
  // replaced only when commit succeeds.
  QSaveFile out(written);
  const QByteArray bytes = QJsonDocument(spec).toJson();
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
    return RigEditFail(QString("could not write %1: %2").arg(written, out.errorString()));
  Verbs::Say(QString("wrote %1").arg(written));
  if (Verbs::WantsJson(args))
    Verbs::PrintJson(QJsonObject{{"written", written},
                                 {"editedFrom", QJsonObject{{"path", path}, {"changes", changes}}},
                                 {"engine", Verbs::kEngineName}});
  return 0;
}

const Verbs::Registration rigEdit({"rig", "edit"}, RigEdit);

}  // namespace
