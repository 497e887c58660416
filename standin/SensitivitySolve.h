#pragma once

// The shape sensitivity study worked out for real: the spec's part meshed by gmsh, its
// one load case solved by CalculiX, the objective's change per millimetre of outward
// growth found at every surface node free to move, smoothed over the filter radius, and
// tested by one trial step along it that is solved again on the same deck.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace SensitivitySolve {

// Fills the sensitivity record of the spec (specBytes: the spec file as read, which the
// record's digest is of). False with the reason when the study cannot be meshed or its
// first solve does not stand; a trial step that cannot be solved is a record with
// "solved" false and the reason as its "trialSkipped".
bool Study(const QJsonObject& spec, const QByteArray& specBytes, QJsonObject& record, QString& why);

}  // namespace SensitivitySolve
