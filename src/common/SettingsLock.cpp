#include "common/SettingsLock.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Whether the lock file names another machine, whose processes this one cannot see:
// a folder shared over the network keeps such a lock to its own time.
bool SettingsLockOfAnotherMachine(const QString& lockPath) {
  QLockFile lock(lockPath);
  qint64 pid = 0;
  QString host;
  QString application;
  // An empty or torn file names nobody.
  if (!lock.getLockInfo(&pid, &host, &application)) return false;
  return !host.isEmpty() && host != QSysInfo::machineHostName();
}

}  // namespace

bool ClearDeadSettingsLock(const QString& settingsFile) {
  const QString lockPath = settingsFile + QStringLiteral(".lock");
  const QByteArray native = QFile::encodeName(lockPath);
  const int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  // A holder takes a native lock on the file as it makes it and keeps it for as long
  // as it holds the lock, and the system lets go of it when the holder dies: whoever
  // the file names, a lock whose native lock is free is held by nobody. Holding that
  // lock while the file goes keeps a newcomer from taking the file over meanwhile.
  bool removed = false;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && !SettingsLockOfAnotherMachine(lockPath))
    removed = ::unlink(native.constData()) == 0;
  ::close(fd);
  return removed;
}

int ClearDeadSettingsLocksIn(const QString& folder) {
  int removed = 0;
  const QStringList locks = QDir(folder).entryList({QStringLiteral("*.ini.lock")}, QDir::Files | QDir::Hidden);
  for (const QString& lock : locks) {
    const QString settingsFile = QDir(folder).filePath(lock.left(lock.size() - 5));
    if (ClearDeadSettingsLock(settingsFile)) ++removed;
  }
  return removed;
}
