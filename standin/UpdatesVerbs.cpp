// The release list and checked downloads. Everything is written only inside the data
// folder (KESK_HOME): the kept list as releases.json and downloads in downloads/;
// nothing goes to the network, and nothing is installed.
//
//   updates                 the kept release list, {"versions": []} when there is none
//   updates --check         writes the stand-in's fixed list as the kept one and answers it
//   updates --get VERSION   saves that version's file for linux and checks its sha256
//                           against the kept list; prints its object whatever the exit code
//
//   KESK_STANDIN_UPDATES_CORRUPT  set: the saved bytes are not those the list signed
//   KESK_STANDIN_HOLD             the plain read holds the list it read (Verbs::HoldAnswer)

#include "Verbs.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

const QString kUpdatesList = "releases.json";

// The bytes the stand-in serves as a version's linux file: a fixed line repeated, so
// that each version has a size of its own.
QByteArray UpdatesBytes(const QString& version, int repeats) {
  return QByteArray("stand-in build of Kesk " + version.toUtf8() + "\n").repeated(repeats);
}

struct UpdatesVersion {
  QString version;
  bool current;
  QString date;
  QString notes;
  int repeats;  // 0: no file for linux
};

QList<UpdatesVersion> UpdatesFixed() {
  return {{"0.2.0", false, "2027-03-01", "A newer stand-in, listed so a newer version can be fetched.", 45000},
          {Verbs::StandinVersion(), true, "2026-12-01", "The stand-in that answers here.", 9000},
          {"0.0.9", false, "2026-09-15", "An older stand-in.", 60},
          {"0.0.5", false, "2026-06-01", "An old stand-in made only for another platform.", 0}};
}

int UpdatesRepeats(const QString& version) {
  for (const UpdatesVersion& fixed : UpdatesFixed())
    if (fixed.version == version) return fixed.repeats;
  return 0;
}

QString UpdatesFileName(const QString& version) { return QString("kesk-%1-linux-x86_64.AppImage").arg(version); }

QJsonObject UpdatesFixedList() {
  QJsonArray versions;
  for (const UpdatesVersion& fixed : UpdatesFixed()) {
    QJsonArray files;
    files.append(QJsonObject{{"platform", "macos"}, {"file", QString("kesk-%1.dmg").arg(fixed.version)},
                             {"sha256", QString(64, '0')}, {"size", 1000}});
    if (fixed.repeats > 0) {
      const QByteArray bytes = UpdatesBytes(fixed.version, fixed.repeats);
      files.append(QJsonObject{{"platform", "linux"},
                               {"file", UpdatesFileName(fixed.version)},
                               {"sha256", QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())},
                               {"size", double(bytes.size())}});
    }
    versions.append(QJsonObject{{"version", fixed.version},
                                {"current", fixed.current},
                                {"date", fixed.date},
                                {"notes", fixed.notes},
                                {"files", files}});
  }
  return QJsonObject{{"versions", versions}};
}

QJsonObject UpdatesKept() {
  QFile file(QDir(Verbs::DataFolder()).filePath(kUpdatesList));
  if (!file.open(QIODevice::ReadOnly)) return QJsonObject{{"versions", QJsonArray()}};
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
  return document.isObject() ? document.object() : QJsonObject{{"versions", QJsonArray()}};
}

int UpdatesRefused(const QString& why) {
  Verbs::PrintJson(QJsonObject{{"ok", false}, {"why", why}});
  return 1;
}

int UpdatesGet(const QString& version) {
  QJsonObject file;
  bool listed = false;
  for (const QJsonValue& value : UpdatesKept().value("versions").toArray()) {
    const QJsonObject entry = value.toObject();
    if (entry.value("version").toString() != version) continue;
    listed = true;
    for (const QJsonValue& candidate : entry.value("files").toArray())
      if (candidate.toObject().value("platform").toString() == "linux") file = candidate.toObject();
  }
  if (!listed) return UpdatesRefused(QString("Kesk %1 is not in the signed release list on this machine").arg(version));
  const int repeats = UpdatesRepeats(version);
  if (file.isEmpty() || repeats == 0)
    return UpdatesRefused(QString("Kesk %1 has no file for linux in the signed release list").arg(version));
  QByteArray bytes = UpdatesBytes(version, repeats);
  if (!qEnvironmentVariableIsEmpty("KESK_STANDIN_UPDATES_CORRUPT")) bytes[0] = char(bytes[0] ^ 0x20);
  const QString folder = QDir(Verbs::DataFolder()).filePath("downloads");
  const QString path = QDir(folder).filePath(UpdatesFileName(version));
  const QString digest = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
  const QString signedDigest = file.value("sha256").toString();
  if (digest != signedDigest)
    return UpdatesRefused(QString("the file of Kesk %1 came with sha256 %2, and the signed release list says %3; it "
                                  "was not kept")
                              .arg(version, digest, signedDigest));
  QSaveFile saved(path);
  if (!Verbs::OpenPrivate(saved) || saved.write(bytes) != bytes.size() ||
      !saved.commit())
    return UpdatesRefused(QString("the stand-in engine could not write %1").arg(path));
  Verbs::PrintJson(QJsonObject{
      {"ok", true},
      {"said", QJsonArray{QString("fetched %1 bytes of Kesk %2 from the stand-in's own list").arg(bytes.size()).arg(version)}},
      {"version", version},
      {"path", path},
      {"sha256", digest},
      {"install", "To use it, run the saved file yourself; the Kesk running here is left as it is."}});
  return 0;
}

int Updates(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 1);
  if (operands.isEmpty()) {
    const QJsonObject kept = UpdatesKept();
    Verbs::HoldAnswer("updates");
    Verbs::PrintJson(kept);
    return 0;
  }
  if (operands == QStringList{"--check"}) {
    const QJsonObject list = UpdatesFixedList();
    QSaveFile file(QDir(Verbs::DataFolder()).filePath(kUpdatesList));
    if (!Verbs::OpenPrivate(file) ||
        file.write(QJsonDocument(list).toJson(QJsonDocument::Compact)) < 0 || !file.commit()) {
      Verbs::Say(QString("the stand-in engine could not write %1").arg(file.fileName()));
      return 1;
    }
    Verbs::PrintJson(list);
    return 0;
  }
  if (operands.size() == 2 && operands[0] == "--get") return UpdatesGet(operands[1]);
  Verbs::Say("updates takes nothing, --check, or --get and a version");
  return 2;
}

const Verbs::Registration updates({"updates"}, Updates);

}  // namespace
