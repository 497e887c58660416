/*
 * Decides whether the window starts on the first-run page and copies the sample project for a
 * person to work on. The decision rests on two saved settings and on a flag that lives only as
 * long as the process. OpensHere and Note consult that flag, then open the same user settings and
 * pass them to OpensHereIn and NoteIn, which work on whatever settings they are given. The copy
 * finds its source through a program folder that can be replaced, and it leaves calling Note to
 * others.
 */
#include "help/FirstRun.h"
#include "common/KeptFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>

namespace {

bool firstRunForced = false;

const QString kFirstRunOpenedKey = QStringLiteral("FirstRun/projectOpened");

// Returned by reference so that SetProgramFolder can assign through it; while it is empty, the
// application's own folder is used.
QString& FirstRunProgramFolder() {
  static QString folder;
  return folder;
}

}  // namespace

namespace FirstRun {

bool OpensHere() {
  if (firstRunForced) return true;
  QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kesk"), QStringLiteral("KeskLayout"));
  return OpensHereIn(settings);
}

bool OpensHereIn(QSettings& settings) {
  if (settings.value(kFirstRunOpenedKey, false).toBool()) return false;
  // The key's presence alone decides, whatever value it holds.
  return !settings.contains(QStringLiteral("Workspaces/current"));
}

void Note() {
  if (firstRunForced) return;
  QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kesk"), QStringLiteral("KeskLayout"));
  NoteIn(settings);
}

void NoteIn(QSettings& settings) {
  if (settings.value(kFirstRunOpenedKey, false).toBool()) return;
  settings.setValue(kFirstRunOpenedKey, true);
  KeptFile::SyncSettings(settings);
}

void Force() { firstRunForced = true; }

bool Forced() { return firstRunForced; }

namespace Internal {
void SetProgramFolder(const QString& folder) { FirstRunProgramFolder() = folder; }
}  // namespace Internal

}  // namespace FirstRun

QString FirstRunSampleDir() {
  const QString program =
      FirstRunProgramFolder().isEmpty() ? QCoreApplication::applicationDirPath() : FirstRunProgramFolder();
  // The ".." stays in the path: a program in /opt/app/bin gives /opt/app/bin/../Content/Assembly.
  // Messages shown to a person clean it first.
  return QDir(program).filePath(QStringLiteral("../Content/Assembly"));
}

bool FirstRunSampleIsThere() { return QFileInfo::exists(QDir(FirstRunSampleDir()).filePath(QStringLiteral("gantry.keskproj.json"))); }

// Source, parent and target are checked before anything is created, so a refusal up to that point
// leaves the disk as it was.
bool CopyFirstRunSample(const QString& parent, QString& projectDir, QString& reason) {
  const QString source = FirstRunSampleDir();
  if (!FirstRunSampleIsThere()) {
    reason = QStringLiteral("the sample was not found beside this window, at %1, so nothing was copied")
                 .arg(QDir::cleanPath(source));
    return false;
  }
  if (!QFileInfo(parent).isDir()) {
    reason = QStringLiteral("%1 is not a directory that exists, so nothing was copied").arg(parent);
    return false;
  }
  const QString target = QDir::cleanPath(QDir(parent).filePath(QStringLiteral("gantry")));
  // exists follows links and is false for one whose target is gone, so isSymLink is asked too.
  if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
    reason = QStringLiteral("%1 already exists, so nothing was copied; choose another directory or move that one aside")
                 .arg(target);
    return false;
  }
  if (!QDir().mkpath(target)) {
    reason = QStringLiteral("%1 could not be created, so nothing was copied").arg(target);
    return false;
  }
  // Files only: subfolders of the sample are not copied.
  const QStringList names = QDir(source).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
  int copied = 0;
  for (const QString& name : names) {
    if (name.startsWith(QLatin1Char('.'))) continue;
    // QFile::copy fails instead of overwriting, and the first failure ends the copy with
    // projectDir untouched.
    if (!QFile::copy(QDir(source).filePath(name), QDir(target).filePath(name))) {
      reason = QStringLiteral("%1 could not be copied into %2, so the sample is incomplete and was not opened")
                   .arg(name, target);
      return false;
    }
    ++copied;
  }
  if (copied == 0) {
    reason = QStringLiteral("%1 holds no file to copy, so nothing was opened").arg(QDir::cleanPath(source));
    return false;
  }
  projectDir = target;
  return true;
}
