#include "records/RecordsOnDisk.h"

#include "common/Sidecar.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

QJsonObject RecordOnDisk(const QString& path) {
  // A path from an engine reply or a record may name a FIFO, a device or a huge file.
  QByteArray bytes;
  QString why;
  if (!Sidecar::ReadCapped(path, bytes, why)) return {};
  const QJsonDocument document = QJsonDocument::fromJson(bytes);
  return document.isObject() ? document.object() : QJsonObject();
}

QString TopAssemblyRecordIn(const QString& folder) {
  const QDir dir(folder);
  // The name filter ignores case; names sort with case; hidden files are not listed.
  const QFileInfoList records = dir.entryInfoList({QStringLiteral("*.cadasm.json")}, QDir::Files, QDir::Name);
  if (records.isEmpty()) return QString();

  const auto stemOf = [](const QString& fileName) { return fileName.section(u'.', 0, 0); };
  QSet<QString> used;
  for (const QFileInfo& file : std::as_const(records)) {
    for (const QJsonValue& part : RecordOnDisk(file.filePath()).value(QLatin1String("parts")).toArray()) {
      const QJsonObject o = part.toObject();
      if (o.value(QLatin1String("kind")).toString() != QLatin1String("assembly")) continue;
      used.insert(stemOf(QFileInfo(o.value(QLatin1String("path")).toString()).fileName()));
    }
  }
  const QString folderName = QFileInfo(dir.absolutePath()).fileName();
  QString candidate;
  qint64 largest = -1;
  for (const QFileInfo& file : std::as_const(records)) {
    const QString stem = stemOf(file.fileName());
    if (used.contains(stem)) continue;
    if (stem == folderName) return file.filePath();
    if (file.size() > largest) {
      largest = file.size();
      candidate = file.filePath();
    }
  }
  return candidate;
}
