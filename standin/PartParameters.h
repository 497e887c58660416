#pragma once

#include <QJsonArray>
#include <QJsonObject>

namespace PartParameters {

// The parameters a part spec declares in its "parameters" object, as a part session
// lists them: {"name", "value", "unit"} sorted by name. A parameter is a number, or an
// object with a number "value" and a text "unit"; anything else is not listed.
QJsonArray Listed(const QJsonObject& spec);

// The listed parameters each with the "expression" the part.param request answers
// with: the number, and its unit after a blank when it has one.
QJsonArray Expressed(const QJsonObject& spec);

// A "set" or "remove" of the part session's part.param request applied to the spec's
// "parameters" object. The stand-in evaluates nothing: a set takes a number, or a text
// of a number and a unit ("2 mm"); anything else is refused with a sentence.
bool Apply(QJsonObject& spec, const QJsonObject& request, QString& why);

}  // namespace PartParameters
