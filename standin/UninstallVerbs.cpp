// The verbs that take Kesk off a machine: the uninstall plan, the removal it plans and
// the daemon's stop. What Kesk wrote is its data folder's content (KESK_HOME, else .kesk
// in the home folder, as every verb finds it) and the window's settings folder ("Kesk"
// in XDG_CONFIG_HOME, else in ~/.config). The stand-in never plans the root or the home
// folder itself as a data folder; every removed path is checked to lie inside the folder
// it was planned from, and a link is removed as a link, its target left alone.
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

// The data folder, canonical when it exists (a folder not made yet holds nothing to
// plan), or empty when it is the root or the home folder itself, which this run may
// never take.
QString UninstallDataFolder() {
  const QString folder = QFileInfo(Verbs::DataFolder()).absoluteFilePath();
  const QString canonical = QFileInfo(folder).canonicalFilePath();
  const QString at = canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
  if (at == QDir::rootPath() || at == QFileInfo(QDir::homePath()).canonicalFilePath() ||
      at == QDir::cleanPath(QDir::homePath()))
    return QString();
  return at;
}

// The window's settings folder when it exists: its preferences, layout and command
// settings, all under the organisation "Kesk".
QFileInfo UninstallSettingsFolder() {
  const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  const QString root = config.isEmpty() ? QDir::home().filePath(".config") : config;
  const QFileInfo folder(QDir(root).filePath("Kesk"));
  if (folder.isSymLink() || !folder.isDir()) return QFileInfo();
  return folder;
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

// One planned removal and the folder it must lie inside.
struct UninstallItem {
  QFileInfo entry;
  QString within;
  QString what;
};

// What lies directly in the data folder, but what the plan keeps, then the window's
// settings folder.
QList<UninstallItem> UninstallPlanned(const QString& data) {
  QList<UninstallItem> planned;
  const QFileInfoList entries =
      QDir(data).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& entry : entries)
    if (entry.fileName() != kUninstallExports && entry.fileName() != kUninstallPid)
      planned.append({entry, data, UninstallWhat(entry)});
  const QFileInfo settings = UninstallSettingsFolder();
  const QString settingsWithin = QFileInfo(settings.absolutePath()).canonicalFilePath();
  if (settings.exists() && !settingsWithin.isEmpty())
    planned.append({settings, settingsWithin, "the window's preferences, layout and command settings"});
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
  for (const UninstallItem& item : UninstallPlanned(data))
    remove.append(QJsonObject{{"bytes", UninstallBytes(item.entry)},
                              {"path", item.entry.absoluteFilePath()},
                              {"what", item.what}});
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
  for (const UninstallItem& item : UninstallPlanned(data)) {
    QString why;
    const QString path = item.entry.absoluteFilePath();
    if (UninstallDelete(item.within, path, why))
      removed.append(path);
    else
      failed.append(QJsonObject{{"path", path}, {"why", why}});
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
