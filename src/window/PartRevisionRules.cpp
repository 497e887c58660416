/*
 * Reduces JSON rows to a count of parts and to a sentence about moved face names. Both functions
 * keep nothing between calls, and a row of the wrong shape reads as empty texts, so it is passed
 * over without an error.
 */
#include "window/PartRevisionRules.h"

#include <QJsonObject>
#include <QSet>
#include <QStringList>
#include <QString>

namespace PartRevisionRules {

int PartsAmongRows(const QJsonArray& listed, int* rows) {
  QSet<QString> parts;
  for (const QJsonValue& row : listed) {
    const QString path = row.toObject().value(QStringLiteral("path")).toString();
    // Only the suffix test ignores case; the set keeps the path as written, so Gear.STEP and
    // Gear.stl are one part, but Gear.STEP and gear.stl are two.
    const QString lower = path.toLower();
    if (lower.endsWith(QLatin1String(".step")) || lower.endsWith(QLatin1String(".stp")) ||
        lower.endsWith(QLatin1String(".stl")))
      parts.insert(path.left(path.lastIndexOf(u'.')));
  }
  if (rows) *rows = static_cast<int>(listed.size());
  return static_cast<int>(parts.size());
}

}  // namespace PartRevisionRules

namespace PartRevisionRules {

QString RolesMovedSaid(const QJsonArray& rows) {
  QStringList moved;
  for (const QJsonValue& row : rows) {
    const QString from = row.toObject().value(QLatin1String("from")).toString();
    const QString to = row.toObject().value(QLatin1String("to")).toString();
    if (!from.isEmpty() && !to.isEmpty()) moved.append(QStringLiteral("%1 to %2").arg(from, to));
  }
  if (moved.isEmpty()) return QString();
  // All three texts go into one arg call, so a face name that itself contains %1 is left as it is.
  return QStringLiteral("%1 face name%2 moved under the new node: %3")
      .arg(QString::number(moved.size()), moved.size() == 1 ? QString() : QStringLiteral("s"),
           moved.join(QStringLiteral("; ")));
}

}  // namespace PartRevisionRules
