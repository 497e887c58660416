#pragma once

// The stress and thermal studies solved for real: the spec's part meshed by gmsh, the
// deck solved by CalculiX, and the record and its field sidecar written from what ccx
// computed (the field beside the spec, in the working folder).

#include <QJsonObject>
#include <QString>

namespace StudySolve {

// Fills the stress record of the spec. False with the reason when the study cannot be
// meshed or solved; a study whose supports or loads find no nodes, or whose supports
// leave the part free to move, is a record with "solved" false and the mismatch said.
// ownEntry: the convergence series' entry of the record's own mesh when it solved (what
// SeriesMesh gives at the spec's size), else empty.
bool Stress(const QJsonObject& spec, QJsonObject& record, QJsonObject& ownEntry, QString& why);

// One mesh of a convergence series: the spec's first load case solved at sizeMm, the
// series entry of that mesh and its peak von Mises stress. False with the reason.
bool SeriesMesh(const QJsonObject& spec, double sizeMm, QJsonObject& entry, double& peak, QString& why);

// Fills the thermal record of the spec, the same way.
bool Thermal(const QJsonObject& spec, QJsonObject& record, QString& why);

}  // namespace StudySolve
