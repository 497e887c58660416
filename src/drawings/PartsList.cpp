/*
 * Turns the rows of a bill of materials into the numbered rows of a sheet's parts list, taking the
 * level-one rows alone. A field of the wrong JSON type does not fail the call: another field
 * stands in for it, a count becomes 0, and a material is left out.
 */
#include "drawings/PartsList.h"

#include <QJsonValue>

#include <cmath>
#include <limits>

namespace {

// A JSON number that is a whole number within an int, else the fallback.
int PartsListWhole(const QJsonValue& value, int fallback) {
  if (!value.isDouble()) return fallback;
  const double number = value.toDouble();
  // The range is tested on the double, since converting one that an int cannot hold is undefined.
  // Both 2.5 and 1e10 give the fallback.
  if (!std::isfinite(number) || number != std::floor(number) || number < std::numeric_limits<int>::min() ||
      number > std::numeric_limits<int>::max())
    return fallback;
  return int(number);
}

}  // namespace

QJsonArray PartsListFromBom(const QJsonObject& bom) {
  QJsonArray list;
  int item = 0;
  for (const QJsonValue& value : bom.value(QLatin1String("rows")).toArray()) {
    const QJsonObject row = value.toObject();
    // A row without a whole level is no level-one row.
    if (PartsListWhole(row.value(QLatin1String("level")), -1) != 1) continue;
    // Counted after the filter, so the numbers have no holes: levels 1, 2, 1 give items 1 and 2.
    ++item;
    const QJsonValue named = row.value(QLatin1String("item"));
    const QString itemText = named.isString() ? named.toString() : QString();
    const QJsonValue designation = row.value(QLatin1String("designation"));
    // On a missing or empty array at(0) gives an undefined value, which is no string, so the
    // description falls back to the item's text.
    const QJsonValue placedAs = row.value(QLatin1String("placedAs")).toArray().at(0);
    QJsonObject listed{
        {QStringLiteral("item"), item},
        {QStringLiteral("number"), designation.isString() ? designation.toString() : itemText},
        {QStringLiteral("description"), placedAs.isString() ? placedAs.toString() : itemText},
        {QStringLiteral("qty"), PartsListWhole(row.value(QLatin1String("count")), 0)},
    };
    const QJsonValue material = row.value(QLatin1String("material"));
    if (material.isString()) listed.insert(QStringLiteral("material"), material.toString());
    list.append(listed);
  }
  return list;
}
