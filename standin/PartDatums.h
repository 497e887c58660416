#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace PartDatums {

// A part.sketch "open" request on a datum plane ({"plane": {"datum": name}}): the
// canvas stands on the plane's frame as the part's datum list holds it. False with a
// sentence when the part has no datum plane of that name.
bool SketchOn(const QJsonArray& datums, const QJsonObject& request, QJsonObject& done, QString& why);

}  // namespace PartDatums
