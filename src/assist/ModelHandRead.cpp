// The read op: the lines a person would read in one part of the window.

#include "assist/ModelHand.h"

#include <QWidget>

void ModelHand::TextOf(QWidget*, QJsonArray&, int) {}

QJsonObject ModelHand::Read(const QJsonObject& request) {
  const QString id = request.value(QStringLiteral("id")).toString();
  return Refuse(id, QStringLiteral("no control in this window is named %1 now; {\"op\":\"list\"} says which are").arg(id));
}
