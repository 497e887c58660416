#include "common/SettingsLock.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <ctime>
#include <limits>

namespace {

// Qt makes the lock file first and takes its native lock and writes its holder a
// moment later: a lock younger than this, whose holder cannot be told to be gone, may
// be one being taken now.
constexpr time_t kSettingsLockSettleSeconds = 5;

enum class SettingsLockHolder { Unnamed, Living, Ended, Elsewhere };

// Who the lock file says holds it. A file that names another machine is that machine's,
// whose processes this one cannot see: a folder shared over the network keeps such a
// lock to its own time.
SettingsLockHolder SettingsLockHolderOf(const QString& lockPath) {
  QLockFile lock(lockPath);
  qint64 pid = 0;
  QString host;
  QString application;
  // An empty or torn file names nobody.
  if (!lock.getLockInfo(&pid, &host, &application)) return SettingsLockHolder::Unnamed;
  if (!host.isEmpty() && host != QSysInfo::machineHostName()) return SettingsLockHolder::Elsewhere;
  if (pid <= 0 || pid > qint64(std::numeric_limits<pid_t>::max())) return SettingsLockHolder::Unnamed;
  if (::kill(pid_t(pid), 0) == 0 || errno == EPERM) return SettingsLockHolder::Living;
  return errno == ESRCH ? SettingsLockHolder::Ended : SettingsLockHolder::Unnamed;
}

bool SettingsLockSettled(int fd) {
  struct stat facts {};
  if (::fstat(fd, &facts) != 0) return false;
  time_t age = std::time(nullptr) - facts.st_mtime;
  // A clock set back leaves a file from the future, which is no lock being taken now.
  if (age < 0) age = -age;
  return age >= kSettingsLockSettleSeconds;
}

}  // namespace

bool ClearDeadSettingsLock(const QString& settingsFile) {
  const QString lockPath = settingsFile + QStringLiteral(".lock");
  const QByteArray native = QFile::encodeName(lockPath);
  const int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  // A holder keeps a native lock on the file for as long as it holds it, and the system
  // lets go of that when the holder dies; so a file whose native lock is taken is held.
  // A free native lock alone tells nothing in the moment between the file's making and
  // its holder's native lock: the file goes only when the process it names has ended,
  // or when it has stood long enough that nobody can be taking it now. Holding the
  // native lock while the file goes keeps a newcomer from taking the file over meanwhile.
  bool removed = false;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    const SettingsLockHolder holder = SettingsLockHolderOf(lockPath);
    const bool dead = holder == SettingsLockHolder::Ended ||
                      (holder != SettingsLockHolder::Elsewhere && SettingsLockSettled(fd));
    if (dead) removed = ::unlink(native.constData()) == 0;
  }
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
