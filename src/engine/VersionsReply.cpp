/*
 * Reads the engine's two update replies into texts ready to draw. FromReply rules out a failed run
 * and an answer that is no object, then hands the object to FromObject, which builds one row per
 * listed version. GetSaid takes the download's reply by another path, parsing the raw output
 * itself. Failures come back as sentences in the result, so a caller has one thing to show either
 * way.
 */
#include "engine/VersionsReply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QStringList>

#include <cmath>

namespace VersionsReply {

// Steps of 1024, unlike UninstallPlan's decimal Size. 300 bytes round to 0 and are lifted to "1
// KB"; 1572864 bytes give "1.5 MB".
QString SizeText(double bytes) {
  if (bytes < 1048576.0)
    return QStringLiteral("%1 KB").arg(QString::number(std::max(1.0, std::round(bytes / 1024.0)), 'f', 0));
  return QStringLiteral("%1 MB").arg(QString::number(bytes / 1048576.0, 'f', 1));
}

VersionsList FromObject(const QJsonObject& object) {
  VersionsList list;
  // Set even when no version is listed: an empty list is still an answer, and differs from a reply
  // that could not be read.
  list.read = true;
  const QJsonArray versions = object.value(QStringLiteral("versions")).toArray();
  if (versions.isEmpty()) {
    list.status = QStringLiteral("No versions listed yet");
    list.statusTip = QStringLiteral("Check for Versions fetches the list of released versions.");
  } else {
    list.status = QStringLiteral("Any version, older or newer");
    list.statusTip = QStringLiteral("A download is saved and checked; nothing installs by itself.");
  }
  for (const QJsonValue& value : versions) {
    const QJsonObject entry = value.toObject();
    VersionRow row;
    row.name = entry.value(QStringLiteral("version")).toString();
    row.current = entry.value(QStringLiteral("current")).toBool();
    // The mark goes into the shown text only; name must stay bare because it is passed on as an
    // operand.
    row.versionText = row.current ? row.name + QStringLiteral("  (current)") : row.name;
    row.date = entry.value(QStringLiteral("date")).toString();
    row.change = entry.value(QStringLiteral("notes")).toString();
    QJsonObject file;
    for (const QJsonValue& candidate : entry.value(QStringLiteral("files")).toArray()) {
      const QJsonObject one = candidate.toObject();
      // The loop runs on after a match, so if several files name this platform the last one fills
      // the row.
      if (one.value(QStringLiteral("platform")).toString() == QLatin1String(kPlatform)) {
        file = one;
        row.hasFile = true;
      }
    }
    if (row.hasFile) {
      row.fileText = file.value(QStringLiteral("file")).toString();
      row.fileTip = QStringLiteral("Checksum %1").arg(file.value(QStringLiteral("sha256")).toString());
      const QJsonValue size = file.value(QStringLiteral("size"));
      row.sizeText = size.isDouble() ? SizeText(size.toDouble()) : QStringLiteral("size not listed");
    } else {
      row.fileText = QStringLiteral("no file for this machine");
    }
    list.rows << row;
  }
  return list;
}

VersionsList FromReply(const EngineReply& reply) {
  // Both early returns leave read false, which marks the rows as not to be used.
  if (!reply.ran || reply.exitCode != 0) {
    VersionsList list;
    list.status = QStringLiteral("Not read: %1").arg(reply.sentence());
    return list;
  }
  if (!reply.json.isObject()) {
    VersionsList list;
    list.status =
        QStringLiteral("Not read: %1").arg(EngineReply::NotShaped(QStringLiteral("updates"), QStringLiteral("an object")));
    return list;
  }
  return FromObject(reply.json.object());
}

}  // namespace VersionsReply

QString GetSaid(const EngineReply& reply) {
  // The download prints its object whatever its exit code, so it is read here rather
  // than by the engine link, which parses only a child that exited 0.
  const QJsonDocument document = QJsonDocument::fromJson(reply.out.toUtf8());
  if (!document.isObject()) return reply.sentence();
  const QJsonObject object = document.object();
  // A missing or non-boolean "ok" reads as false and leads to the reason below.
  if (object.value(QStringLiteral("ok")).toBool()) {
    QStringList lines;
    for (const QJsonValue& said : object.value(QStringLiteral("said")).toArray()) lines << said.toString();
    // The engine's own lines come first, then these three. Version and path go into one arg call,
    // so a "%2" within the version is not filled in by the path.
    lines << QStringLiteral("Kesk %1 saved to %2")
                 .arg(object.value(QStringLiteral("version")).toString(), object.value(QStringLiteral("path")).toString())
          << QStringLiteral("sha256 %1, matching the signed release list.")
                 .arg(object.value(QStringLiteral("sha256")).toString())
          << QStringLiteral("Nothing was installed. %1").arg(object.value(QStringLiteral("install")).toString());
    return lines.join(u'\n');
  }
  const QJsonValue why = object.value(QStringLiteral("why"));
  // A "why" that is a string is returned as it stands, even when empty; any other type falls back
  // to the reply's sentence.
  if (why.isString()) return why.toString();
  return reply.sentence();
}
