#include "assist/ChatRules.h"

#include <QJsonArray>

namespace ChatRules {

QList<TierRow> ReadTiers(const QJsonObject& answer) {
  QList<TierRow> rows;
  for (const QJsonValue& element : answer.value(QLatin1String("rows")).toArray()) {
    const QJsonObject object = element.toObject();
    TierRow row;
    row.tier = object.value(QLatin1String("tier")).toString();
    row.name = object.value(QLatin1String("name")).toString();
    row.model = object.value(QLatin1String("model")).toString();
    row.status = object.value(QLatin1String("status")).toString();
    row.installed = object.value(QLatin1String("installed")).toBool();
    row.verdict = object.value(QLatin1String("fit")).toObject().value(QLatin1String("verdict")).toString();
    row.sizeBytes = object.value(QLatin1String("sizeBytes")).toDouble(0);
    rows.append(row);
  }
  return rows;
}

std::optional<TierRow> SizeToSetUp(const QList<TierRow>& rows) {
  for (const bool ready : {true, false}) {
    for (const TierRow& row : rows) {
      if ((row.status == QLatin1String("ready")) != ready) continue;
      if (row.verdict.startsWith(QLatin1String("fits"))) return row;
    }
  }
  return std::nullopt;
}

}  // namespace ChatRules
