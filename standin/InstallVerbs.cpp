// The installation verbs: the self check, the configuration overrides, the vault's state
// at rest, the support bundle and the copy of the person's data. Each looks at the data
// folder (KESK_HOME) for real, and writes nothing outside it but the file or folder it
// is given. None of them reads or prints what the vault key holds.

#include "Verbs.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <QStorageInfo>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QThread>

#include <cmath>

#include <unistd.h>

namespace {

const QString kInstallVaultKey = "vault.key";
constexpr double kInstallGiB = 1073741824.0;

QString InstallRuntime() { return QString("Qt %1").arg(qVersion()); }

double InstallTenths(double value) { return std::round(value * 10.0) / 10.0; }

// A value in kB from /proc/meminfo (MemTotal, MemAvailable); 0 when it is not there.
double InstallMemInfoKb(const QByteArray& name) {
  QFile file("/proc/meminfo");
  if (!file.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (!line.startsWith(name + ':')) continue;
    return line.mid(name.size() + 1).trimmed().split(' ').value(0).toDouble();
  }
  return 0;
}

QString InstallCpuName() {
  QFile file("/proc/cpuinfo");
  if (file.open(QIODevice::ReadOnly)) {
    for (const QByteArray& line : file.readAll().split('\n')) {
      if (!line.startsWith("model name")) continue;
      const qsizetype colon = line.indexOf(':');
      if (colon >= 0) return QString::fromUtf8(line.mid(colon + 1).trimmed());
    }
  }
  return QSysInfo::currentCpuArchitecture();
}

// The overrides kept in the data folder's overrides.json; an empty list when there is
// none or it is not a list.
QJsonArray InstallOverrides() {
  QFile file(QDir(Verbs::DataFolder()).filePath("overrides.json"));
  if (!file.open(QIODevice::ReadOnly)) return QJsonArray();
  return QJsonDocument::fromJson(file.readAll()).array();
}

int InstallEntriesIn(const QString& folder) {
  return static_cast<int>(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size());
}

QJsonObject InstallCheck(const QString& id, const QString& state, const QString& detail, const QElapsedTimer& took) {
  return QJsonObject{{"id", id}, {"state", state}, {"detail", detail}, {"ms", static_cast<int>(took.elapsed())}};
}

int SelfCheck(const QStringList&) {
  const QString folder = Verbs::DataFolder();
  const QFileInfo info(folder);
  const double freeGb = static_cast<double>(Verbs::DataFolderFreeBytes()) / kInstallGiB;

  QJsonArray checks;
  QElapsedTimer took;
  took.start();
  if (info.isDir())
    checks.append(InstallCheck("data-folder", "ok", QString("the data folder %1 is there").arg(folder), took));
  else if (info.exists())
    checks.append(InstallCheck("data-folder", "fail", QString("%1 is there but is not a folder").arg(folder), took));
  else
    // A fresh install has none until something is first kept: that is no fault, and a
    // warning here read as one beside a health check that found nothing.
    checks.append(InstallCheck("data-folder", "ok",
                               QString("the data folder %1 is not there yet; it is made when something is first "
                                       "kept")
                                   .arg(folder),
                               took));
  took.restart();
  if (info.isDir()) {
    QTemporaryFile probe(QDir(folder).filePath("selfcheck-XXXXXX"));
    const bool wrote = probe.open() && probe.write("probe") == 5 && probe.flush();
    checks.append(InstallCheck("data-folder-writable", wrote ? "ok" : "fail",
                               wrote ? QString("a file could be written in %1").arg(folder)
                                     : QString("no file could be written in %1").arg(folder),
                               took));
  } else if (!info.exists()) {
    // Whether it can be made is whether its nearest folder that is there takes a file.
    QString above = QFileInfo(folder).absoluteFilePath();
    while (!QFileInfo(above).isDir() && above != QDir::rootPath()) above = QFileInfo(above).absolutePath();
    QTemporaryFile probe(QDir(above).filePath("kesk-selfcheck-XXXXXX"));
    const bool wrote = probe.open() && probe.write("probe") == 5 && probe.flush();
    checks.append(InstallCheck("data-folder-writable", wrote ? "ok" : "fail",
                               wrote ? QString("the data folder can be made: a file could be written in %1").arg(above)
                                     : QString("the data folder cannot be made: no file could be written in %1")
                                           .arg(above),
                               took));
  } else {
    checks.append(InstallCheck("data-folder-writable", "fail",
                               QString("nothing can be written in %1, which is not a folder").arg(folder), took));
  }
  took.restart();
  const QString state = freeGb >= 1.0 ? "ok" : freeGb >= 0.1 ? "warn" : "fail";
  checks.append(InstallCheck("disk-free", state,
                             QString("%1 GB free on the volume that holds the data folder")
                                 .arg(QString::number(InstallTenths(freeGb), 'f', 1)),
                             took));

  QJsonObject summary{{"ok", 0}, {"warn", 0}, {"fail", 0}, {"skip", 0}};
  for (const QJsonValue& check : checks) {
    const QString outcome = check.toObject().value("state").toString();
    summary[outcome] = summary.value(outcome).toInt() + 1;
  }
  // Everything the data folder holds, at every depth: its top holds folders, and a count
  // of its top alone said 0 files of a folder full of them.
  int files = 0;
  int folders = 0;
  QDirIterator walk(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
  while (walk.hasNext()) {
    walk.next();
    const QFileInfo entry = walk.fileInfo();
    if (entry.isDir() && !entry.isSymLink())
      ++folders;
    else
      ++files;
  }
  const QJsonObject data{
      {"files", files}, {"folders", folders}, {"overrides", static_cast<int>(InstallOverrides().size())}};
  const QJsonObject machine{{"platform", QSysInfo::kernelType()},
                            {"arch", QSysInfo::currentCpuArchitecture()},
                            {"release", QSysInfo::kernelVersion()},
                            {"cpu", InstallCpuName()},
                            {"runtime", InstallRuntime()},
                            {"cores", QThread::idealThreadCount()},
                            {"machineCores", Verbs::MachineCores()},
                            {"ramGb", InstallTenths(InstallMemInfoKb("MemTotal") / 1048576.0)},
                            {"freeRamGb", InstallTenths(InstallMemInfoKb("MemAvailable") / 1048576.0)},
                            {"diskFreeGb", InstallTenths(freeGb)}};
  Verbs::PrintJson(QJsonObject{{"generated", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
                               {"kesk", Verbs::StandinVersion()},
                               {"build", QString("stand-in %1").arg(QSysInfo::buildAbi())},
                               {"machine", machine},
                               {"data", data},
                               {"checks", checks},
                               {"summary", summary}});
  return 0;  // a self check that finds faults has still answered
}

int ConfigOverrides(const QStringList&) {
  QFile file(QDir(Verbs::DataFolder()).filePath("overrides.json"));
  if (!file.open(QIODevice::ReadOnly)) {
    Verbs::PrintJson(QJsonArray());
    return 0;
  }
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
  if (document.isNull()) {
    Verbs::Say(QString("the overrides file %1 is not JSON: %2").arg(file.fileName(), error.errorString()));
    return 1;
  }
  // What the file holds goes out as it is, so that a reader meets a file gone wrong.
  if (document.isArray())
    Verbs::PrintJson(document.array());
  else
    Verbs::PrintJson(document.object());
  return 0;
}

int VaultStatus(const QStringList&) {
  const QFileInfo key(QDir(Verbs::DataFolder()).filePath(kInstallVaultKey));
  // The stand-in keeps nothing encrypted and makes no key of its own: it names a key file
  // only where one is in the data folder, with its place and size, never what it holds.
  // A path to a file that is not there would send a person looking for nothing.
  QJsonObject status{{"encrypted", false}, {"unlocked", true}, {"algorithm", "none"}, {"kdf", "none"}};
  if (key.isFile()) {
    status.insert("keyFile", key.absoluteFilePath());
    const QDateTime born = key.birthTime().isValid() ? key.birthTime() : key.lastModified();
    status.insert("created", born.toUTC().toString(Qt::ISODate));
    status.insert("keyFileBytes", static_cast<double>(key.size()));
  }
  Verbs::PrintJson(status);
  return 0;
}

// The event log's lines and the first line that is not a JSON object, 0 when all are.
void InstallEventLog(const QString& path, int& lines, int& brokenAt) {
  lines = 0;
  brokenAt = 0;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return;
  while (!file.atEnd()) {
    const QByteArray line = file.readLine().trimmed();
    ++lines;
    if (brokenAt == 0 && !QJsonDocument::fromJson(line).isObject()) brokenAt = lines;
  }
}

int Diagnostics(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 1);
  if (operands.size() != 2 || operands[0] != "--out") {
    Verbs::Say("diagnostics takes --out and the file to write the support bundle into");
    return 2;
  }
  const QFileInfo out(operands[1]);
  if (!out.absoluteDir().exists()) {
    Verbs::Say(QString("there is no folder %1 to write the support bundle into").arg(out.absolutePath()));
    return 1;
  }
  const QDir data(Verbs::DataFolder());
  QSet<QString> projects;
  QSet<QString> sessions;
  for (const QJsonValue& value : InstallOverrides()) {
    const QJsonObject entry = value.toObject();
    if (entry.value("scope") == "project") projects.insert(entry.value("target").toString());
    if (entry.value("scope") == "session") sessions.insert(entry.value("target").toString());
  }
  const QString events = data.filePath("events.jsonl");
  int lines = 0;
  int brokenAt = 0;
  InstallEventLog(events, lines, brokenAt);
  QJsonObject record{{"intact", brokenAt == 0}, {"lines", lines}};
  if (brokenAt > 0) record.insert("brokenAt", brokenAt);
  const QJsonObject counts{{"vaultEntries", InstallEntriesIn(data.filePath("vault"))},
                           {"checkpoints", InstallEntriesIn(data.filePath("checkpoints"))},
                           {"projectScopes", static_cast<int>(projects.size())},
                           {"sessionScopes", static_cast<int>(sessions.size())},
                           {"eventLogBytes", static_cast<double>(QFileInfo(events).size())}};
  const QJsonObject checks{
      {"record", record},
      {"canReadAgents", QJsonObject{{"worst", "ok"}, {"checked", 0}, {"blind", 0}}},
      {"matching", QJsonObject{{"ready", false},
                               {"how", "words are matched as they are spelt: the stand-in has no meaning-matching "
                                       "model"},
                               {"name", "none"}}}};
  const QJsonObject bundle{{"kesk", Verbs::StandinVersion()},
                           {"platform", QSysInfo::kernelType()},
                           {"arch", QSysInfo::currentCpuArchitecture()},
                           {"runtime", InstallRuntime()},
                           {"counts", counts},
                           {"checks", checks},
                           {"redactionNote", "This bundle holds counts and checks only: no keys, no vault entries "
                                             "and no project content."}};
  QSaveFile file(out.absoluteFilePath());
  if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(bundle).toJson()) < 0 || !file.commit()) {
    Verbs::Say(QString("the support bundle could not be written to %1: %2")
                   .arg(out.absoluteFilePath(), file.errorString()));
    return 1;
  }
  Verbs::Print(QString("wrote the support bundle to %1").arg(out.absoluteFilePath()));
  return 0;
}

int Takeout(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 1);
  if (operands.size() != 1) {
    Verbs::Say("takeout takes the one folder to copy the data into");
    return 2;
  }
  const QFileInfo dest(operands[0]);
  if (!dest.isDir()) {
    Verbs::Say(QString("there is no folder %1 to copy the data into").arg(dest.absoluteFilePath()));
    return 1;
  }
  const QDir into(dest.absoluteFilePath());
  QJsonArray copied;
  QJsonArray skipped;
  const QDir data(Verbs::DataFolder());
  const QFileInfoList entries = data.entryInfoList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& entry : entries) {
    // The key stays on this machine; so does whatever is not a plain file here.
    if (entry.fileName() == kInstallVaultKey || entry.isSymLink() || !entry.isFile()) {
      skipped.append(entry.fileName());
      continue;
    }
    QFile from(entry.absoluteFilePath());
    QSaveFile to(into.filePath(entry.fileName()));
    if (!from.open(QIODevice::ReadOnly) || !to.open(QIODevice::WriteOnly) || to.write(from.readAll()) < 0 ||
        !to.commit()) {
      Verbs::Say(QString("%1 could not be copied into %2").arg(entry.absoluteFilePath(), into.absolutePath()));
      return 1;
    }
    copied.append(QJsonObject{{"what", entry.fileName()},
                              {"from", entry.absoluteFilePath()},
                              {"bytes", static_cast<double>(entry.size())}});
  }
  Verbs::PrintJson(QJsonObject{{"dest", into.absolutePath()}, {"copied", copied}, {"skipped", skipped}});
  return 0;
}

const Verbs::Registration selfcheck({"selfcheck"}, SelfCheck);
const Verbs::Registration configOverrides({"config", "overrides"}, ConfigOverrides);
const Verbs::Registration vaultStatus({"vault", "status"}, VaultStatus);
const Verbs::Registration diagnostics({"diagnostics"}, Diagnostics);
const Verbs::Registration takeout({"takeout"}, Takeout);

}  // namespace

namespace Verbs {

double MachineMemoryBytes() { return InstallMemInfoKb("MemTotal") * 1024.0; }

QString MachineCpuName() { return InstallCpuName(); }

int MachineCores() {
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int>(online) : QThread::idealThreadCount();
}

qint64 DataFolderFreeBytes() {
  // The data folder may not be made yet: the volume that would hold it is the one of
  // its nearest folder that is there.
  QString folder = QFileInfo(DataFolder()).absoluteFilePath();
  while (!QFileInfo(folder).isDir() && folder != QDir::rootPath()) folder = QFileInfo(folder).absolutePath();
  const QStorageInfo volume(folder);
  return volume.isValid() ? volume.bytesAvailable() : 0;
}

}  // namespace Verbs
