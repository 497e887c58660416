// Placement requests on the part session.
//
//   KESK_STANDIN_REFUSE_AT  refuses the requests it names: entries separated by ";", each
//                           an op and, after a blank, an address ("part.set solid.atMm",
//                           "part.load"); an entry without an address names every request
//                           of that op, and "#N" in place of the address names the Nth
//                           request of that op only ("part.load #2")

#include "PartPlacing.h"

#include <QHash>
#include <QJsonArray>
#include <QStringList>

#include <cmath>

namespace PartPlacing {

namespace {

bool PlacingSwitchedOff(const QString& op, const QString& address) {
  static QHash<QString, int> seen;
  const int nth = ++seen[op];
  const QStringList entries = qEnvironmentVariable("KESK_STANDIN_REFUSE_AT").split(';', Qt::SkipEmptyParts);
  for (const QString& entry : entries) {
    const QStringList words = entry.trimmed().split(' ', Qt::SkipEmptyParts);
    if (words.isEmpty() || words.first() != op) continue;
    if (words.size() == 1 || words.at(1) == address || words.at(1) == QString("#%1").arg(nth)) return true;
  }
  return false;
}

// "x, y, z" as three numbers; false for any other text.
bool PlacingThree(const QString& text, QJsonArray& out) {
  const QStringList pieces = text.split(',');
  if (pieces.size() != 3) return false;
  QJsonArray three;
  for (const QString& piece : pieces) {
    bool ok = false;
    const double v = piece.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    three.append(v);
  }
  out = three;
  return true;
}

}  // namespace

bool Admit(const QJsonObject& request, QJsonValue& value, QString& why) {
  const QString op = request.value("op").toString();
  const QString address = request.value("address").toString();
  value = QJsonValue(QJsonValue::Undefined);
  if (PlacingSwitchedOff(op, address)) {
    why = address.isEmpty() ? QString("%1 is switched off for this test").arg(op)
                            : QString("%1 of %2 is switched off for this test").arg(op, address);
    return false;
  }
  if (op != "part.set") return true;
  if (!request.value("value").isString()) {
    why = QString("part.set takes its value as text, such as \"1, 2, 3\", not as %1")
              .arg(request.value("value").isArray() ? "an array" : "another kind of value");
    return false;
  }
  const QString text = request.value("value").toString();
  QJsonArray three;
  // A box's sizes are three numbers like a placement.
  const bool placement =
      address.endsWith(".atMm") || address.endsWith(".rotateDeg") || address.endsWith(".sizeMm");
  if (placement && !PlacingThree(text, three)) {
    why = QString("the value \"%1\" of %2 is not three numbers").arg(text, address);
    return false;
  }
  value = placement ? QJsonValue(three) : QJsonValue(text);
  return true;
}

}  // namespace PartPlacing
