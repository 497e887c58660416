// The verbs that take Kesk off a machine: the uninstall plan, the removal it plans and
// the daemon's stop. The stand-in removes only inside a data folder that KESK_HOME names
// (never the root or the home folder itself), so that no run reaches the data of the
// person running it; every removed path is checked to lie inside that folder, and a link
// is removed as a link, its target left alone.
//
//   KESK_STANDIN_OLLAMA_OTHER  a tag: the plan lists that model as one Kesk did not pull
//   KESK_STANDIN_DAEMON_STUCK  set: "daemon stop" fails with a sentence and exit 1

#include "Verbs.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace {

const QString kUninstallPid = "daemon.pid";
const QString kUninstallExports = "exports";

// The canonical data folder, or empty when this run may remove nothing.
QString UninstallDataFolder() {
  const QString home = qEnvironmentVariable("KESK_HOME");
  if (home.isEmpty()) return QString();
  const QString canonical = QFileInfo(home).canonicalFilePath();
  if (canonical.isEmpty() || canonical == QDir::rootPath() || canonical == QFileInfo(QDir::homePath()).canonicalFilePath())
    return QString();
  return canonical;
}

// Bytes under a path, links counted as nothing and never followed.
double UninstallBytes(const QFileInfo& entry) {
  if (entry.isSymLink()) return 0;
  if (!entry.isDir()) return double(entry.size());
  double bytes = 0;
  QDirIterator it(entry.absoluteFilePath(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    const QFileInfo found = it.fileInfo();
    if (!found.isSymLink() && found.isFile()) bytes += double(found.size());
  }
  return bytes;
}

QString UninstallWhat(const QFileInfo& entry) {
  if (entry.isSymLink()) return "a link";
  return entry.isDir() ? "a folder of Kesk's" : "a file of Kesk's";
}

// What lies directly in the data folder, but what the plan keeps.
QFileInfoList UninstallPlanned(const QString& data) {
  QFileInfoList planned;
  const QFileInfoList entries =
      QDir(data).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& entry : entries)
    if (entry.fileName() != kUninstallExports && entry.fileName() != kUninstallPid) planned << entry;
  return planned;
}

// The path with its folder resolved and its last part left as it is, so that a link is
// judged by where it lies and not by where it points.
bool UninstallInside(const QString& data, const QString& path) {
  const QFileInfo info(path);
  const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
  if (folder.isEmpty()) return false;
  const QString resolved = QDir(folder).filePath(info.fileName());
  return resolved.startsWith(data + '/') && info.fileName() != ".." && info.fileName() != ".";
}

// Removes a path without following any link below it; the first failure's sentence in why.
bool UninstallDelete(const QString& data, const QString& path, QString& why) {
  if (!UninstallInside(data, path)) {
    why = "it is not inside the data folder";
    return false;
  }
  const QFileInfo info(path);
  if (info.isDir() && !info.isSymLink()) {
    const QFileInfoList inside = QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                          QDir::NoDotAndDotDot);
    for (const QFileInfo& child : inside)
      if (!UninstallDelete(data, child.absoluteFilePath(), why)) return false;
    if (!QDir().rmdir(path)) {
      why = QString("the folder %1 could not be removed").arg(path);
      return false;
    }
    return true;
  }
  if (!QFile::remove(path)) {
    why = QString("%1 could not be removed").arg(path);
    return false;
  }
  return true;
}

bool UninstallRefused(const QString& data) {
  if (!data.isEmpty()) return false;
  Verbs::PrintJson(QJsonObject{{"refused", "the stand-in removes only a data folder named by KESK_HOME"}});
  return true;
}

int UninstallPlan(const QString& data) {
  QJsonArray remove;
  for (const QFileInfo& entry : UninstallPlanned(data))
    remove.append(QJsonObject{
        {"bytes", UninstallBytes(entry)}, {"path", entry.absoluteFilePath()}, {"what", UninstallWhat(entry)}});
  QJsonArray keep;
  const QFileInfo exports(QDir(data).filePath(kUninstallExports));
  if (exports.exists() || exports.isSymLink())
    keep.append(QJsonObject{{"bytes", UninstallBytes(exports)},
                            {"path", exports.absoluteFilePath()},
                            {"what", "what you exported"},
                            {"owner", "user"}});
  const QFileInfo pid(QDir(data).filePath(kUninstallPid));
  if (pid.exists())
    keep.append(QJsonObject{{"bytes", UninstallBytes(pid)},
                            {"path", pid.absoluteFilePath()},
                            {"what", "the daemon's process id"},
                            {"held", "the daemon holds it"}});
  QJsonArray models = Verbs::SetUpLocalModels();
  const QString other = qEnvironmentVariable("KESK_STANDIN_OLLAMA_OTHER");
  if (!other.isEmpty()) models.append(QJsonObject{{"kesk", false}, {"tag", other}, {"why", "pulled by you"}});
  Verbs::PrintJson(QJsonObject{{"remove", remove},
                               {"keep", keep},
                               {"models", models},
                               {"notes", QJsonArray{"The program itself stays until the system removes it."}},
                               {"home", data}});
  return 0;
}

int UninstallNow(const QString& data, bool models) {
  if (QFileInfo::exists(QDir(data).filePath(kUninstallPid))) {
    Verbs::PrintJson(QJsonObject{{"refused", "the daemon is running; stop it with kesk daemon stop"}});
    return 0;
  }
  const QJsonArray modelsRemoved = models ? Verbs::ForgetLocalModels() : QJsonArray();
  QJsonArray removed;
  QJsonArray failed;
  for (const QFileInfo& entry : UninstallPlanned(data)) {
    QString why;
    if (UninstallDelete(data, entry.absoluteFilePath(), why))
      removed.append(entry.absoluteFilePath());
    else
      failed.append(QJsonObject{{"path", entry.absoluteFilePath()}, {"why", why}});
  }
  Verbs::PrintJson(QJsonObject{{"removed", removed}, {"failed", failed}, {"modelsRemoved", modelsRemoved}});
  return 0;
}

int Uninstall(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 1);
  const bool yes = operands.contains("--yes");
  const bool models = operands.contains("--models");
  for (const QString& operand : operands) {
    if (operand != "--yes" && operand != "--models") {
      Verbs::Say(QString("uninstall does not know %1").arg(operand));
      return 2;
    }
  }
  if (models && !yes) {
    Verbs::Say("uninstall takes --models only with --yes");
    return 2;
  }
  const QString data = UninstallDataFolder();
  if (UninstallRefused(data)) return 0;
  return yes ? UninstallNow(data, models) : UninstallPlan(data);
}

int DaemonStop(const QStringList&) {
  if (!qEnvironmentVariable("KESK_STANDIN_DAEMON_STUCK").isEmpty()) {
    Verbs::Say("the daemon did not answer the stop and still runs");
    return 1;
  }
  // The daemon's file is taken only from a data folder this run may touch.
  const QString data = UninstallDataFolder();
  if (!data.isEmpty()) QFile::remove(QDir(data).filePath(kUninstallPid));
  Verbs::Print("the daemon is stopped");
  return 0;
}

const Verbs::Registration uninstall({"uninstall"}, Uninstall);
const Verbs::Registration daemonStop({"daemon", "stop"}, DaemonStop);

}  // namespace
