#pragma once

#include <QJsonArray>
#include <QString>
#include <QStringList>

// The stand-in's sketch solver: a damped Newton (least-squares) solve over the sketch's
// point coordinates, radii and arc angles, so that the drawing agrees with its
// dimensions and constraints. What freedom is left and which constraints repeat
// others come from the rank of the constraints' Jacobian at the answer.
namespace SketchSolve {

struct Outcome {
  QJsonArray entities;      // the solved entities; as given when the sketch cannot be solved
  int dof = 0;              // the freedom the sketch has left
  QStringList conflicting;  // constraints that cannot hold together with the others
  QStringList redundant;    // constraints the others already hold
  QStringList partiallyRedundant;
};

// names gives each constraint's name in order. False with why for a constraint the
// solver does not know or one that names geometry the sketch does not hold.
bool Solve(const QJsonArray& entities, const QJsonArray& constraints, const QStringList& names, Outcome& outcome,
           QString& why);

}  // namespace SketchSolve
