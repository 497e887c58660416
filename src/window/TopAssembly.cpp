/*
 * Picks the assembly record that stands at the top of a folder in two passes: the first reads each
 * record and collects the sub-assemblies it names, the second chooses among the files nobody
 * named.
 */
#include "window/TopAssembly.h"

#include "common/Sidecar.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace {

constexpr qint64 kAssemblyRecordCap = 64ll * 1024 * 1024;

// The sub-assembly records an assembly record names, as cleaned absolute paths.
QSet<QString> TopAssemblySubsNamedBy(const QJsonObject& record, const QDir& folder) {
  QSet<QString> named;
  for (const char* list : {"parts", "subassemblies"}) {
    for (const QJsonValue& value : record.value(QLatin1String(list)).toArray()) {
      const QString path = value.toObject().value(QLatin1String("path")).toString();
      if (path.endsWith(QLatin1String(".cadasm.json")))
        named.insert(QDir::cleanPath(folder.absoluteFilePath(path)));
    }
  }
  return named;
}

}  // namespace

QJsonObject AssemblyRecordOnDisk(const QString& path) {
  QByteArray bytes;
  QString error;
  Sidecar::CapFault fault = Sidecar::CapFault::None;
  if (!Sidecar::ReadCapped(path, kAssemblyRecordCap, bytes, error, fault)) return {};
  const QJsonDocument document = QJsonDocument::fromJson(bytes);
  return document.isObject() ? document.object() : QJsonObject();
}

QString TopAssemblyRecordIn(const QString& folder) {
  const QDir dir(folder);
  const QFileInfoList files =
      dir.entryInfoList({QStringLiteral("*.cadasm.json")}, QDir::Files | QDir::CaseSensitive, QDir::Name);
  QSet<QString> named;
  for (const QFileInfo& file : files)
    named.unite(TopAssemblySubsNamedBy(AssemblyRecordOnDisk(file.filePath()), dir));
  // For a folder called rig this is rig.cadasm.json.
  const QString own = dir.dirName() + QStringLiteral(".cadasm.json");
  QString largest;
  // Starting below zero lets an empty file be chosen when it is the only candidate. With equal
  // sizes the first by name stays, as the comparison is strict.
  qint64 largestBytes = -1;
  for (const QFileInfo& file : files) {
    const QString path = QDir::cleanPath(file.absoluteFilePath());
    // This test comes before the one for the folder's own name, so a record named by another loses
    // even when it is called after the folder.
    if (named.contains(path)) continue;
    if (file.fileName() == own) return path;
    if (file.size() > largestBytes) {
      largestBytes = file.size();
      largest = path;
    }
  }
  return largest;
}
