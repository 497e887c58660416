#include "projectfiles/FilesAsSaved.h"

#include "common/KeptFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString FilesAsSavedKey(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

bool FilesAsSavedFacts(const QString& path, struct stat& facts) {
  return ::stat(QFile::encodeName(path).constData(), &facts) == 0;
}

qint64 FilesAsSavedModifiedNs(const struct stat& facts) {
  return qint64(facts.st_mtim.tv_sec) * 1000000000 + facts.st_mtim.tv_nsec;
}

QString FilesAsSavedSystemSaid(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The window that made the folder is this user's: a pid the system says is not there,
// or one taken again by a process of another user, is a window that has ended. A pid
// taken again by another process of this user keeps the folder until that one ends too,
// which costs only the disk.
bool FilesAsSavedEnded(qint64 pid) {
  if (pid <= 0 || pid > qint64(std::numeric_limits<pid_t>::max())) return false;
  if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) return true;
  struct stat process {};
  const QByteArray proc = "/proc/" + QByteArray::number(pid);
  return ::stat(proc.constData(), &process) == 0 && process.st_uid != ::getuid();
}

}  // namespace

FilesAsSaved::FilesAsSaved() = default;

FilesAsSaved::~FilesAsSaved() = default;

QString FilesAsSaved::CopyFolder() {
  if (!folder) {
    const QString name = QStringLiteral("kesk-as-saved-%1-XXXXXX").arg(qint64(::getpid()));
    folder = std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath(name));
    if (!folder->isValid()) {
      folder.reset();
      return {};
    }
  }
  return folder->path();
}

void FilesAsSaved::Keep(const QStringList& paths) {
  for (const QString& path : paths) {
    if (path.isEmpty()) continue;
    const QString key = FilesAsSavedKey(path);
    if (kept.contains(key)) continue;
    Entry entry;
    struct stat facts {};
    if (!FilesAsSavedFacts(key, facts)) {
      if (errno == ENOENT) {
        entry.how = Kept::NotThere;
        kept.insert(key, entry);
      }
      continue;
    }
    entry.device = facts.st_dev;
    entry.inode = facts.st_ino;
    entry.size = facts.st_size;
    entry.modifiedNs = FilesAsSavedModifiedNs(facts);
    const QString inFolder = entry.size > kBytesUpTo ? CopyFolder() : QString();
    if (!inFolder.isEmpty()) {
      const QString copy = QDir(inFolder).filePath(QString::number(++copies) + u'-' + QFileInfo(key).fileName());
      entry.linked = ::link(QFile::encodeName(key).constData(), QFile::encodeName(copy).constData()) == 0;
      if (entry.linked || QFile::copy(key, copy)) {
        entry.how = Kept::File;
        entry.copy = copy;
        kept.insert(key, entry);
        continue;
      }
      // Held as bytes rather than not at all, where the temporary folder takes no copy.
      QFile::remove(copy);
    }
    QFile file(key);
    if (!file.open(QIODevice::ReadOnly)) continue;
    entry.how = Kept::Bytes;
    entry.bytes = file.readAll();
    kept.insert(key, entry);
  }
}

void FilesAsSaved::Forget(const QStringList& paths) {
  for (const QString& path : paths) {
    const auto it = kept.constFind(FilesAsSavedKey(path));
    if (it == kept.cend()) continue;
    if (!it->copy.isEmpty()) QFile::remove(it->copy);
    kept.erase(it);
  }
}

void FilesAsSaved::Clear() {
  kept.clear();
  folder.reset();
}

int FilesAsSaved::RemoveLeftovers(const QString& tempFolder) {
  if (tempFolder.isEmpty()) return 0;
  // QTemporaryDir draws six letters or digits for the last six X of the name.
  static const QRegularExpression ours(QStringLiteral("^kesk-as-saved-([0-9]{1,10})-[A-Za-z0-9]{6}$"));
  int removed = 0;
  const QFileInfoList entries =
      QDir(tempFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
  for (const QFileInfo& entry : entries) {
    const QRegularExpressionMatch match = ours.match(entry.fileName());
    if (!match.hasMatch() || entry.ownerId() != ::getuid()) continue;
    if (!FilesAsSavedEnded(match.captured(1).toLongLong())) continue;
    if (QDir(entry.absoluteFilePath()).removeRecursively()) ++removed;
  }
  return removed;
}

FilesAsSaved::Kept FilesAsSaved::HowKept(const QString& path) const {
  return kept.value(FilesAsSavedKey(path)).how;
}

bool FilesAsSaved::Holds(const QString& path) const {
  const auto it = kept.constFind(FilesAsSavedKey(path));
  if (it == kept.cend()) return true;
  if (it->how == Kept::NotThere) return !QFileInfo::exists(it.key());
  if (it->how != Kept::Bytes) return true;
  QFile now(it.key());
  if (!now.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = now.read(kBytesUpTo + 1);
  if (bytes == it->bytes) return true;
  // Written again from the same values, a spec may come out in another layout.
  const QJsonDocument was = QJsonDocument::fromJson(it->bytes);
  const QJsonDocument is = QJsonDocument::fromJson(bytes);
  return was.isObject() && is.isObject() && was.object() == is.object();
}

QString FilesAsSaved::PutBack() {
  QString failed;
  for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
    const QString why = PutBackFile(it.key(), it.value());
    if (!why.isEmpty() && failed.isEmpty())
      failed = QStringLiteral("%1 could not be put back as it was last saved: %2")
                   .arg(QFileInfo(it.key()).fileName(), why);
  }
  Clear();
  return failed;
}

QString FilesAsSaved::PutBack(const QStringList& paths) {
  QString failed;
  for (const QString& path : paths) {
    const auto it = kept.constFind(FilesAsSavedKey(path));
    if (it == kept.cend()) continue;
    const QString why = PutBackFile(it.key(), it.value());
    if (!why.isEmpty() && failed.isEmpty())
      failed = QStringLiteral("%1 could not be put back as it was last saved: %2")
                   .arg(QFileInfo(it.key()).fileName(), why);
    if (!it->copy.isEmpty()) QFile::remove(it->copy);
    kept.erase(it);
  }
  return failed;
}

QString FilesAsSaved::PutBackFile(const QString& path, const Entry& entry) const {
  if (entry.how == Kept::NotThere) {
    if (QFileInfo::exists(path) && !QFile::remove(path)) return QStringLiteral("it could not be removed");
    return {};
  }
  if (entry.how == Kept::Bytes) {
    // Put back with the time it was saved with too: a result beside a part is told from a
    // solve since the last save by being no newer than the project file.
    const auto savedTime = [&path, &entry] {
      const struct timespec times[2] = {{0, UTIME_OMIT},
                                        {time_t(entry.modifiedNs / 1000000000), long(entry.modifiedNs % 1000000000)}};
      ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
    };
    QFile now(path);
    // A file that holds what was saved is not written again.
    if (now.open(QIODevice::ReadOnly) && now.readAll() == entry.bytes) {
      savedTime();
      return {};
    }
    now.close();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(entry.bytes) != entry.bytes.size() || !KeptFile::Commit(file))
      return file.errorString();
    savedTime();
    return {};
  }
  struct stat now {};
  if (entry.linked && FilesAsSavedFacts(path, now) && now.st_dev == entry.device && now.st_ino == entry.inode) {
    // Still the very file that was kept: no write replaced it.
    if (now.st_size == entry.size && FilesAsSavedModifiedNs(now) == entry.modifiedNs) return {};
    return QStringLiteral("it was written over where it stood, and the kept file with it");
  }
  struct stat copy {};
  struct stat into {};
  if (FilesAsSavedFacts(entry.copy, copy) && FilesAsSavedFacts(QFileInfo(path).absolutePath(), into) &&
      copy.st_dev == into.st_dev) {
    // On one file system the kept file takes the name back whole, in one step.
    if (std::rename(QFile::encodeName(entry.copy).constData(), QFile::encodeName(path).constData()) != 0)
      return FilesAsSavedSystemSaid(errno);
    KeptFile::SyncFolderOf(path);
    return {};
  }
  QFile from(entry.copy);
  if (!from.open(QIODevice::ReadOnly)) return from.errorString();
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  // Through a buffer of a fixed size: the file is not read whole.
  QByteArray buffer(qsizetype(kBytesUpTo), Qt::Uninitialized);
  for (;;) {
    const qint64 read = from.read(buffer.data(), buffer.size());
    if (read < 0) return from.errorString();
    if (read == 0) break;
    if (file.write(buffer.constData(), read) != read) return file.errorString();
  }
  if (!KeptFile::Commit(file)) return file.errorString();
  return {};
}
