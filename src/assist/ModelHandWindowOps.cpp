// The ops about the window as a whole: list, close and shot (say is answered by the
// dispatch itself).

#include "assist/ModelHand.h"

QJsonObject ModelHand::List(const QJsonObject&) {
  return QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("count"), 0}, {QStringLiteral("controls"), QJsonArray()},
                     {QStringLiteral("said"), Said()}};
}

QJsonObject ModelHand::Close(const QJsonObject&) { return Refuse(QStringLiteral("close"), QString()); }

QJsonObject ModelHand::Shot(const QJsonObject&) { return Refuse(QStringLiteral("shot"), QString()); }
