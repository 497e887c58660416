#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// How the part session takes placement requests: part.set carries its value as text,
// and a test can switch single requests to refusal (see PartPlacing.cpp).
namespace PartPlacing {

// False with why when the request is to be refused: a part.set whose value is not a
// text, or a request that KESK_STANDIN_REFUSE_AT names. Otherwise true; for a part.set,
// value is what to store (a text of three numbers becomes an array of them), and it is
// left undefined for every other request.
bool Admit(const QJsonObject& request, QJsonValue& value, QString& why);

}  // namespace PartPlacing
