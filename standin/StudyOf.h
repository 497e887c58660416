#pragma once

// The "of" block of a study record: the part it was solved on, and the checksum of that
// file as it was read, so that a window can tell a result of the part as it is now from
// one of an earlier build of it.

#include <QCryptographicHash>
#include <QFile>
#include <QJsonObject>
#include <QString>

inline QJsonObject StudyOfBlock(const QString& of) {
  QJsonObject block{{"path", of}};
  QFile part(of);
  if (!of.isEmpty() && part.open(QIODevice::ReadOnly))
    block.insert("sha256", QString::fromLatin1(QCryptographicHash::hash(part.readAll(), QCryptographicHash::Sha256).toHex()));
  return block;
}
