#include "window/PartRevisionRules.h"

#include <QJsonObject>
#include <QSet>
#include <QString>

namespace PartRevisionRules {

int PartsAmongRows(const QJsonArray& listed, int* rows) {
  QSet<QString> parts;
  for (const QJsonValue& row : listed) {
    const QString path = row.toObject().value(QStringLiteral("path")).toString();
    const QString lower = path.toLower();
    if (lower.endsWith(QLatin1String(".step")) || lower.endsWith(QLatin1String(".stp")) ||
        lower.endsWith(QLatin1String(".stl")))
      parts.insert(path.left(path.lastIndexOf(u'.')));
  }
  if (rows) *rows = static_cast<int>(listed.size());
  return static_cast<int>(parts.size());
}

}  // namespace PartRevisionRules
