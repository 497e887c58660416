#include "projectfiles/ProjectCarry.h"

#include "common/KeptFile.h"
#include "projectfiles/Project.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
  if (!QFileInfo(from).isDir()) {
    why = QStringLiteral("%1 is not a folder that exists, so the project's files could not be copied from it")
              .arg(from);
    return false;
  }

  // What is copied, and where to, all found before anything is written. A folder saved
  // into one of its own folders is not walked into the copy.
  QStringList sources;
  QStringList folders{from};
  while (!folders.isEmpty()) {
    QDirIterator each(folders.takeFirst(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    while (each.hasNext()) {
      const QString path = each.next();
      const QFileInfo info = each.fileInfo();
      // Hidden entries are the engine's and the system's, and a link could pull a file or
      // a tree from elsewhere into the copy.
      if (info.isSymLink() || info.fileName().startsWith(QLatin1Char('.'))) continue;
      if (info.isDir()) {
        if (!CarryBelow(CarryClean(path), to)) folders << path;
        continue;
      }
      if (!info.isFile() || CarryIsProjectFile(info.fileName())) continue;
      sources << CarryClean(path);
      if (sources.size() > kMostFiles) {
        why = QStringLiteral(
                  "%1 holds more than %2 files, more than one project's own, so none was copied and the project "
                  "was not saved in %3; save it in its own folder")
                  .arg(from, QString::number(kMostFiles), to);
        return false;
      }
    }
  }
  QStringList fresh;
  for (const QString& source : std::as_const(sources)) {
    const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
    const QFileInfo there(target);
    if (!there.exists() && !there.isSymLink()) {
      fresh << source;
      continue;
    }
    // What is in the folder chosen stays as it is: the project is never written over
    // another's files.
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

  // The items name the copies. Paths are read against the folder the project file was
  // in, which names them; a project never written keeps them whole.
  const QString base = project.Directory().isEmpty() ? from : project.Directory();
  const auto moved = [&from, &to, &base](QString& path) {
    if (path.isEmpty()) return;
    const QString whole =
        QDir::cleanPath(QFileInfo(path).isRelative() ? QDir(base).absoluteFilePath(path) : path);
    if (CarryBelow(whole, from) && whole != from) path = to + whole.mid(from.size());
  };
  for (ProjectItem& item : project.items) {
    for (QString* path : {&item.path, &item.spec, &item.record, &item.solid}) moved(*path);
    for (Used& use : item.uses) moved(use.path);
  }
  return true;
}

void TakeBack(const QStringList& written) {
  for (const QString& file : written) QFile::remove(file);
}

}  // namespace ProjectCarry
