#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The rig spec the stand-in writes for an assembly asked for with a rig: the rig's
// name, its base (the first part, welded to the world), its parts and its joints by
// name and kind, and the run's length and seed. The rig edit verb reads and writes
// the same form.
namespace RigSpec {

QJsonObject OfAssembly(const QString& name, const QJsonArray& parts, const QJsonArray& joints);

}  // namespace RigSpec
