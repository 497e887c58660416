#include "common/KeptFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace KeptFile {

namespace {

// The file's identity and last change, to tell whether a write replaced it.
bool KeptFileFacts(const QString& file, struct stat& facts) {
  return ::stat(QFile::encodeName(file).constData(), &facts) == 0;
}

}  // namespace

bool Commit(QSaveFile& file) {
  if (!file.commit()) return false;
  SyncFolderOf(file.fileName());
  return true;
}

bool SyncFolderOf(const QString& file) {
  const QString folder = QFileInfo(file).absolutePath();
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

void SyncSettings(QSettings& settings) {
  const QString file = settings.fileName();
  struct stat before {};
  const bool was = KeptFileFacts(file, before);
  settings.sync();
  struct stat after {};
  if (!KeptFileFacts(file, after)) return;
  // QSettings writes only what changed, through a save file: a new file (or a new
  // identity of the old one) is a rename in the folder.
  if (!was || before.st_ino != after.st_ino || before.st_dev != after.st_dev) SyncFolderOf(file);
}

QDateTime ThisStart() {
  static const QDateTime start = QDateTime::currentDateTimeUtc();
  return start;
}

int RemoveLeftovers(const QString& folder, const QStringList& endings, const QDateTime& before) {
  if (folder.isEmpty() || endings.isEmpty()) return 0;
  // QSaveFile's temporary: the file's own name, a dot and six letters or digits drawn at
  // random. Six small letters alone are taken for a word of the person's ("backup"),
  // which a draw makes only once in two hundred times.
  static const QRegularExpression temporary(QStringLiteral("^(.+)\\.(?![a-z]{6}$)[A-Za-z0-9]{6}$"));
  const QDir dir(folder);
  int removed = 0;
  const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
  for (const QFileInfo& entry : entries) {
    const QRegularExpressionMatch match = temporary.match(entry.fileName());
    if (!match.hasMatch()) continue;
    const QString kept = match.captured(1);
    bool own = false;
    for (const QString& ending : endings)
      own = own || (ending.startsWith(QLatin1Char('.')) ? kept.endsWith(ending) && kept.size() > ending.size()
                                                        : kept == ending);
    if (!own || entry.lastModified() >= before || entry.ownerId() != ::getuid()) continue;
    if (QFile::remove(entry.absoluteFilePath())) ++removed;
  }
  return removed;
}

}  // namespace KeptFile
