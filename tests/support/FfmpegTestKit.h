#pragma once

// A stand-in ffmpeg for the video tests: "-encoders" prints the given listing; any
// other run reads its standard input to the end, writes it (keep) or the two bytes
// "v\n" to its last argument, and ends with the given code.

#include <QFile>
#include <QString>
#include <QTemporaryDir>

inline QString WriteTestFfmpeg(const QTemporaryDir& folder, const QString& listing, int code, bool keep) {
  const QString path = folder.filePath(QStringLiteral("ffmpeg"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return QString();
  file.write(QStringLiteral("#!/bin/sh\n"
                            "if [ \"$2\" = \"-encoders\" ]; then printf '%1\\n'; exit 0; fi\n"
                            "for last; do :; done\n"
                            "%2\n"
                            "exit %3\n")
                 .arg(listing, keep ? QStringLiteral("cat > \"$last\"") : QStringLiteral("cat > /dev/null; echo v > \"$last\""))
                 .arg(code)
                 .toUtf8());
  file.close();
  file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
  return path;
}
