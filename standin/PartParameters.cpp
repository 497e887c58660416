/*
 * Reads and edits the "parameters" object of a part spec. Listed alone decides which entries
 * count, and Expressed builds on it, so both answers hold the same entries in the same order.
 * Apply changes a copy and puts it back into the spec only once the request is accepted, so a
 * refused request leaves the spec as it was.
 */
#include "PartParameters.h"

#include <QLocale>
#include <QRegularExpression>

namespace PartParameters {

QJsonArray Listed(const QJsonObject& spec) {
  QJsonArray listed;
  const QJsonObject declared = spec.value("parameters").toObject();
  // QJsonObject keeps its keys sorted, so this walk gives the order by name without a sort.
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

QJsonArray Expressed(const QJsonObject& spec) {
  QJsonArray expressed;
  for (const QJsonValue& entry : Listed(spec)) {
    QJsonObject parameter = entry.toObject();
    // The shortest text that reads back as the same double: 0.1 stays "0.1", and 2 with the unit
    // mm becomes "2 mm".
    const QString number = QString::number(parameter.value("value").toDouble(), 'g', QLocale::FloatingPointShortest);
    const QString unit = parameter.value("unit").toString();
    parameter.insert("expression", unit.isEmpty() ? number : number + " " + unit);
    expressed.append(parameter);
  }
  return expressed;
}

bool Apply(QJsonObject& spec, const QJsonObject& request, QString& why) {
  const QString how = request.value("how").toString();
  const QString name = request.value("name").toString();
  QJsonObject declared = spec.value("parameters").toObject();
  if (name.isEmpty()) {
    why = "a parameter needs a name";
    return false;
  }
  if (how == "remove") {
    if (!declared.contains(name)) {
      why = QString("the part has no parameter %1").arg(name);
      return false;
    }
    declared.remove(name);
  } else if (how == "set") {
    const QJsonValue value = request.value("value");
    static const QRegularExpression withUnit("^(-?[0-9.]+(?:e-?[0-9]+)?) ([a-z]+)$");
    const QRegularExpressionMatch match = withUnit.match(value.toString());
    bool ok = false;
    const double number = match.hasMatch() ? QLocale::c().toDouble(match.captured(1), &ok) : 0;
    if (value.isDouble()) {
      declared.insert(name, value);
    } else if (ok) {
      declared.insert(name, QJsonObject{{"value", number}, {"unit", match.captured(2)}});
    } else {
      why = QString("the stand-in cannot evaluate %1").arg(value.toVariant().toString());
      return false;
    }
  } else {
    why = QString("part.param does not know \"%1\"").arg(how);
    return false;
  }
  spec.insert("parameters", declared);
  return true;
}

}  // namespace PartParameters
