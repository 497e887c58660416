#pragma once

// Small helpers shared by the record reader tests: fixtures by name, and a copy of a
// record with one member changed or removed, named by a path such as "units.takenAs"
// or "fields[1].min".

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QString>

namespace RecordTestKit {

inline QJsonDocument FixtureDocument(const QString& name) {
  QFile file(QStringLiteral(KESK_FIXTURES "/records/") + name);
  if (!file.open(QIODevice::ReadOnly)) qFatal("fixture %s is missing", qPrintable(name));
  return QJsonDocument::fromJson(file.readAll());
}

inline QJsonObject Fixture(const QString& name) {
  return FixtureDocument(name).object();
}

// value undefined (QJsonValue::Undefined) removes the member.
inline QJsonValue Changed(const QJsonValue& at, QStringList steps, const QJsonValue& value) {
  const QString step = steps.takeFirst();
  static const QRegularExpression item(QStringLiteral("^(\\w+)\\[(\\d+)\\]$"));
  const QRegularExpressionMatch m = item.match(step);
  QJsonObject object = at.toObject();
  if (m.hasMatch()) {
    QJsonArray array = object.value(m.captured(1)).toArray();
    const int i = m.captured(2).toInt();
    if (steps.isEmpty())
      array[i] = value;
    else
      array[i] = Changed(array.at(i), steps, value);
    object[m.captured(1)] = array;
    return object;
  }
  if (steps.isEmpty()) {
    if (value.isUndefined())
      object.remove(step);
    else
      object[step] = value;
  } else {
    object[step] = Changed(object.value(step), steps, value);
  }
  return object;
}

inline QJsonObject With(const QJsonObject& object, const QString& path, const QJsonValue& value) {
  return Changed(object, path.split('.'), value).toObject();
}

inline QJsonObject Without(const QJsonObject& object, const QString& path) {
  return With(object, path, QJsonValue(QJsonValue::Undefined));
}

}  // namespace RecordTestKit
