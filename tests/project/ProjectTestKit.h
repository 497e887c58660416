#pragma once

// Small file helpers shared by the project tests.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace ProjectTestKit {

inline void Put(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  file.write(bytes);
}

// A new modification time without waiting for the clock.
inline void Touch(const QString& path, int seconds) {
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite)) qFatal("cannot touch %s", qPrintable(path));
  file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(seconds), QFileDevice::FileModificationTime);
}

}  // namespace ProjectTestKit
