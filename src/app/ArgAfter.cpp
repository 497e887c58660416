/*
 * Scans the command line for options and their values. StartupPath tries its options in turn
 * through ArgAfter, which tests words joined by blanks against the disk.
 */
#include "app/ArgAfter.h"

#include <QFileInfo>

namespace {

bool IsFile(const QString& path) {
  const QFileInfo info(path);
  return info.exists() && !info.isDir();
}

}  // namespace

QString ArgAfter(int argc, char** argv, const char* flag) {
  const QString wanted = QString::fromUtf8(flag);
  for (int i = 1; i + 1 < argc; ++i) {
    if (QString::fromUtf8(argv[i]) != wanted) continue;
    const QString value = QString::fromLocal8Bit(argv[i + 1]);
    if (IsFile(value)) return value;
    QString joined = value;
    for (int j = i + 2; j < argc; ++j) {
      // For --open my part.stl the value starts as "my" and becomes "my part.stl", which is
      // returned if that file exists.
      const QString next = QString::fromLocal8Bit(argv[j]);
      if (next.startsWith(QLatin1String("--"))) break;
      joined += QLatin1Char(' ') + next;
      if (IsFile(joined)) return joined;
    }
    // No join named a file, so the first word is returned alone.
    return value;
  }
  return {};
}

QString StartupPath(int argc, char** argv) {
  for (const char* option : {"--openproject", "--project", "--assembly", "--open"}) {
    const QString path = ArgAfter(argc, argv, option);
    if (!path.isEmpty()) return path;
  }
  if (argc == 2 && argv[1][0] != '-') return QString::fromLocal8Bit(argv[1]);
  return {};
}
