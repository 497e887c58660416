#include "PartParameters.h"

namespace PartParameters {

QJsonArray Listed(const QJsonObject& spec) {
  QJsonArray listed;
  const QJsonObject declared = spec.value("parameters").toObject();
  for (auto it = declared.begin(); it != declared.end(); ++it) {
    double value = 0;
    QString unit;
    if (it.value().isDouble()) {
      value = it.value().toDouble();
    } else if (it.value().isObject() && it.value().toObject().value("value").isDouble()) {
      value = it.value().toObject().value("value").toDouble();
      unit = it.value().toObject().value("unit").toString();
    } else {
      continue;
    }
    listed.append(QJsonObject{{"name", it.key()}, {"value", value}, {"unit", unit}});
  }
  return listed;
}

}  // namespace PartParameters
