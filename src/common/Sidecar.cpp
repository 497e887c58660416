#include "common/Sidecar.h"

#include "common/RecordFields.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Sidecar {

namespace {

bool InsideFolder(const QString& path, const QString& folder) {
  if (folder.isEmpty() || path.isEmpty()) return false;
  const QString root = folder.endsWith('/') ? folder : folder + '/';
  return path.startsWith(root);
}

// The path with every existing leading part resolved through its links; empty when
// a link leads nowhere.
QString RealPath(const QString& cleanAbsolute) {
  QString head = cleanAbsolute;
  QString tail;
  while (!head.isEmpty() && head != QLatin1String("/")) {
    const QFileInfo info(head);
    if (info.exists()) return info.canonicalFilePath() + tail;
    if (info.isSymLink()) return QString();
    tail = '/' + info.fileName() + tail;
    head = info.path();
  }
  return tail.isEmpty() ? QStringLiteral("/") : tail;
}

constexpr qint64 kPiece = 1 << 20;

}  // namespace

// Reads a regular file of at most kMaxBytes. The file is opened without blocking and
// checked on the open descriptor, so that a FIFO or a device never stalls the read
// and a file swapped after a check cannot slip through.
bool ReadCapped(const QString& path, qint64 cap, QByteArray& bytes, QString& error, CapFault& fault) {
  fault = CapFault::None;
  cap = std::min(cap, kMaxBytes);
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    fault = CapFault::Unopened;
    error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  struct stat facts {};
  if (::fstat(fd, &facts) != 0) {
    fault = CapFault::Unopened;
    error = QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    return false;
  }
  if (!S_ISREG(facts.st_mode)) {
    fault = CapFault::NotRegular;
    error = QStringLiteral("it is not a regular file");
    ::close(fd);
    return false;
  }
  if (facts.st_size > cap) {
    fault = CapFault::TooLarge;
    error = QStringLiteral("it holds %1 bytes and no more than %2 are read").arg(facts.st_size).arg(cap);
    ::close(fd);
    return false;
  }
  QFile file;
  // Unbuffered: through QFile's buffer a sidecar of ten megabytes takes a hundred
  // times longer to read.
  if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
    fault = CapFault::Unopened;
    error = file.errorString();
    ::close(fd);
    return false;
  }
  // read(n) sets n bytes aside before it reads, so it is asked for what the file holds
  // and one byte more, never for the cap. A file that grows while it is read is read on
  // in pieces, cut at the cap plus one byte and refused.
  bytes = file.read(facts.st_size + 1);
  while (bytes.size() > facts.st_size && bytes.size() <= cap) {
    const QByteArray more = file.read(std::min<qint64>(kPiece, cap + 1 - bytes.size()));
    if (more.isEmpty()) break;
    bytes += more;
  }
  if (bytes.size() > cap) {
    fault = CapFault::TooLarge;
    error = QStringLiteral("it grew past %1 bytes while it was read").arg(cap);
    bytes.clear();
    return false;
  }
  if (file.error() != QFileDevice::NoError) {
    fault = CapFault::Unread;
    error = file.errorString();
    bytes.clear();
    return false;
  }
  return true;
}

bool ReadCapped(const QString& path, QByteArray& bytes, QString& error) {
  CapFault fault = CapFault::None;
  return ReadCapped(path, kMaxBytes, bytes, error, fault);
}

QString Disagree(const QString& what, const QString& holds, const QString& relation, const QString& wanted) {
  return QStringLiteral("%1  %2  %3  %4").arg(what, holds, relation, wanted);
}

bool OpenObject(const QString& path, QJsonObject& object, QString& why) {
  object = QJsonObject();
  const QString name = QFileInfo(path).fileName();
  QByteArray bytes;
  QString error;
  if (!ReadCapped(path, bytes, error)) {
    why = Disagree(name, QStringLiteral("unopened"), QStringLiteral("because"), error);
    return false;
  }
  QJsonParseError parse{};
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
  if (parse.error != QJsonParseError::NoError || !document.isObject()) {
    why = Disagree(name, QStringLiteral("not JSON"), QStringLiteral("because"), parse.errorString());
    return false;
  }
  object = document.object();
  return true;
}

bool KindAndProtocol(const QJsonObject& object, const char* kind, QString& why) {
  const QString wanted = QString::fromLatin1(kind);
  const QString read = RecordFields::Text(object, "kind");
  if (read != wanted) {
    why = Disagree(QStringLiteral("kind"), read.isEmpty() ? QStringLiteral("absent") : read,
                   QStringLiteral("read as"), wanted);
    return false;
  }
  const QJsonValue protocol = object.value(QLatin1String("protocol"));
  if (protocol.isDouble() && protocol.toDouble() == 1.0) return true;
  why = Disagree(QStringLiteral("protocol"),
                 protocol.isDouble() ? Exact(protocol.toDouble()) : QStringLiteral("absent"),
                 QStringLiteral("read as"), QStringLiteral("1"));
  return false;
}

QString Exact(double x) {
  for (int p = 1; p <= 17; ++p) {
    const QString text = QString::number(x, 'g', p);
    if (text.contains('e')) continue;
    if (text.toDouble() == x) return text;
  }
  for (int d = 1; d <= 17; ++d) {
    const QString text = QString::number(x, 'f', d);
    if (text.toDouble() == x) return text;
  }
  return QString::number(x, 'g', 17);
}

bool Inside(const QString& folder, const QString& named, QString& path, QString& why) {
  if (named.isEmpty()) {
    why = QStringLiteral("the record names no file here, so nothing was read");
    return false;
  }
  const QString base = QDir::cleanPath(QDir(folder).absolutePath());
  const QString full = QDir::cleanPath(QDir(base).absoluteFilePath(named));
  bool inside = InsideFolder(full, base);
  if (inside) {
    // Symbolic links are judged by where they lead, for the part of the path that
    // exists now.
    const QString realBase = QFileInfo(base).canonicalFilePath();
    const QString real = RealPath(full);
    if (!realBase.isEmpty()) inside = InsideFolder(real, realBase);
  }
  if (!inside) {
    why = QStringLiteral("%1 lies outside %2, where the record's files are meant to be, so it was not read")
              .arg(named, base);
    return false;
  }
  path = full;
  return true;
}

bool ChangedSince(const QString& folder, const QString& named, const QString& sha256) {
  const QString name = QFileInfo(named).fileName();
  if (name.isEmpty() || sha256.isEmpty()) return false;
  QByteArray bytes;
  QString error;
  if (!ReadCapped(QDir(folder).filePath(name), bytes, error)) return false;
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()) !=
         sha256.toLower();
}

}  // namespace Sidecar
