#pragma once

#include <QJsonArray>
#include <QJsonObject>

namespace PartParameters {

// The parameters a part spec declares in its "parameters" object, as a part session
// lists them: {"name", "value", "unit"} sorted by name. A parameter is a number, or an
// object with a number "value" and a text "unit"; anything else is not listed.
QJsonArray Listed(const QJsonObject& spec);

}  // namespace PartParameters
