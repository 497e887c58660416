#pragma once

#include <QJsonObject>
#include <QString>

// Push and pull of a face on the part session: "part.sketch" opens a sketch on a face
// (its plane lies at z 10 with the X and Y axes), pads or pockets the sketch's entities
// by a depth, and closes it.
namespace PartPush {

// Answers one "part.sketch" request. open is the sketch open now (empty when none);
// edited is set when the spec changed, so that the session records an edit. False with
// why when the request is refused; the spec is then as it was.
bool Sketch(QJsonObject& spec, QString& open, const QJsonObject& request, QJsonObject& done, bool& edited,
            QString& why);

}  // namespace PartPush
