#include "projectfiles/ProjectCarry.h"

#include "common/KeptFile.h"
#include "projectfiles/Project.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>

namespace {

constexpr qint64 kCarryChunk = 1 << 20;

QString CarryClean(const QString& folder) { return QDir::cleanPath(QFileInfo(folder).absoluteFilePath()); }

bool CarryBelow(const QString& path, const QString& folder) {
  return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// The project files of the folder are not the project's own files: the save writes its
// own anew, and an autosave or another project's file belongs to the folder it is in.
bool CarryIsProjectFile(const QString& name) {
  return name.endsWith(QLatin1String(".keskproj.json")) || name.endsWith(QLatin1String(".keskproj.autosave.json"));
}

// Whether two files hold the same bytes, read side by side without holding either whole.
bool CarrySameBytes(const QString& a, const QString& b) {
  if (QFileInfo(a).size() != QFileInfo(b).size()) return false;
  QFile one(a);
  QFile two(b);
  if (!one.open(QIODevice::ReadOnly) || !two.open(QIODevice::ReadOnly)) return false;
  while (!one.atEnd()) {
    const QByteArray left = one.read(kCarryChunk);
    if (left.isEmpty() || left != two.read(left.size())) return false;
  }
  return two.atEnd();
}

bool CarryOne(const QString& from, const QString& to, QString& why) {
  QFile source(from);
  if (!source.open(QIODevice::ReadOnly)) {
    why = QStringLiteral("%1 could not be read to be copied: %2").arg(from, source.errorString());
    return false;
  }
  if (!QDir().mkpath(QFileInfo(to).absolutePath())) {
    why = QStringLiteral("%1 could not be made to copy %2 into").arg(QFileInfo(to).absolutePath(), from);
    return false;
  }
  QSaveFile target(to);
  if (!target.open(QIODevice::WriteOnly)) {
    why = QStringLiteral("%1 could not be opened for writing: %2").arg(to, target.errorString());
    return false;
  }
  while (!source.atEnd()) {
    const QByteArray chunk = source.read(kCarryChunk);
    if (chunk.isEmpty() && !source.atEnd()) {
      why = QStringLiteral("%1 could not be read to the end: %2").arg(from, source.errorString());
      target.cancelWriting();
      return false;
    }
    if (target.write(chunk) != chunk.size()) {
      why = QStringLiteral("%1 could not be written: %2").arg(to, target.errorString());
      target.cancelWriting();
      return false;
    }
  }
  if (!KeptFile::Commit(target)) {
    why = QStringLiteral("%1 was written and could not be committed: %2").arg(to, target.errorString());
    return false;
  }
  return true;
}

}  // namespace

namespace ProjectCarry {

bool Into(Project& project, const QString& fromFolder, const QString& toFolder, QStringList& written,
          QString& why) {
  written.clear();
  const QString from = CarryClean(fromFolder);
  const QString to = CarryClean(toFolder);
  if (from == to) return true;
  // Paths are read against the folder the project file was in, which names them; a
  // project never written keeps them whole.
  const QString base = project.Directory().isEmpty() ? from : project.Directory();
  const auto whole = [&base](const QString& path) {
    return QDir::cleanPath(QFileInfo(path).isRelative() ? QDir(base).absoluteFilePath(path) : path);
  };

  // The project's own files: those its items name, and beside each of them the files
  // named after one of its items (a part's siblings, its studies, records and reports).
  // Only what lies in the project's folder goes, and what lies in the folder chosen
  // already is named there as it is. The folder itself may hold anything else.
  QStringList names;
  QStringList folders;
  QStringList sources;
  const auto take = [&](const QString& path) {
    if (path.isEmpty()) return;
    const QString file = whole(path);
    if (!CarryBelow(file, from) || CarryBelow(file, to)) return;
    const QString folder = QFileInfo(file).absolutePath();
    if (!folders.contains(folder)) folders << folder;
  };
  for (const ProjectItem& item : std::as_const(project.items)) {
    names << item.name;
    for (const QString& path : {item.path, item.spec, item.record, item.solid}) take(path);
    for (const Used& use : item.uses) take(use.path);
  }
  for (const QString& folder : std::as_const(folders)) {
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
      // A link could pull a file from elsewhere into the copy; the project files are
      // written anew by the save, or belong to the folder they are in.
      if (info.isSymLink() || !info.isFile() || CarryIsProjectFile(info.fileName())) continue;
      const QString name = info.fileName();
      const bool own = std::any_of(names.cbegin(), names.cend(), [&name](const QString& item) {
        return !item.isEmpty() && name.startsWith(item);
      });
      if (own) sources << CarryClean(info.filePath());
    }
  }

  // What is in the folder chosen stays as it is: the project is never written over
  // another's files. All is checked before anything is written.
  QStringList fresh;
  for (const QString& source : std::as_const(sources)) {
    const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
    const QFileInfo there(target);
    if (!there.exists() && !there.isSymLink()) {
      fresh << source;
      continue;
    }
    if (there.isSymLink() || !there.isFile() || !CarrySameBytes(source, target)) {
      why = QStringLiteral(
                "%1 already holds another %2, so no file was copied and the project was not saved there; choose "
                "an empty folder, or the project's own")
                .arg(to, QDir(to).relativeFilePath(target));
      return false;
    }
  }
  for (const QString& source : std::as_const(fresh)) {
    const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
    if (!CarryOne(source, target, why)) {
      TakeBack(written);
      written.clear();
      return false;
    }
    written << target;
  }

  // The items name the copies, as whole paths the next write stows.
  const auto moved = [&](QString& path) {
    if (path.isEmpty()) return;
    const QString file = whole(path);
    if (sources.contains(file)) path = QDir(to).filePath(QDir(from).relativeFilePath(file));
  };
  for (ProjectItem& item : project.items) {
    for (QString* path : {&item.path, &item.spec, &item.record, &item.solid}) moved(*path);
    for (Used& use : item.uses) moved(use.path);
  }
  // A study's choices go with the part they are of.
  QJsonObject studies;
  for (auto each = project.studies.constBegin(); each != project.studies.constEnd(); ++each) {
    QString part = each.key();
    moved(part);
    studies.insert(part, each.value());
  }
  project.studies = studies;
  return true;
}

void TakeBack(const QStringList& written) {
  for (const QString& file : written) QFile::remove(file);
}

}  // namespace ProjectCarry
