#pragma once

// Whether picked faces can be given a study role now, and the faces as a study takes
// them: the walk of the face doors over the window's facts, and the checks a support
// kind makes of the first face.

#include "partfacts/PartSession.h"

#include <QList>
#include <QString>

// What the face doors look at; the window fills it.
struct FaceDoorFacts {
  bool engineFound = false;
  bool panel = false;
  QString panelMissing;  // "this window has no Strength panel" or its thermal twin
  bool sessionAlive = false;
  QString sessionEnded;  // the sentence the session ended with; may be empty
  bool exportRunning = false;
  int pickedFace = -1;   // the viewport's last picked face; below 1 when none
  QString faceToken;     // that face's token; empty when the session named none
  bool solveRunning = false;
  QString noFaceReason;  // the tool row's reason for the task when no face is picked
};

// The first reason that holds, in the door's order; empty when the door is open.
QString FaceDoorSaid(const FaceDoorFacts& facts);

// "Temperature", "Convection", "Heat Flow", "Heat Flux" or "Radiation" for a thermal
// role; empty for any other.
QString ThermalRoleTitle(const QString& role);
// What the info line says once faces are taken for a thermal role, in one plain
// sentence: "Face 3 (plane, 583.0 mm²) held at the temperature"; several faces are
// named by their numbers alone. Empty for a role that is none.
QString ThermalTakenSentence(const QString& role, const QList<PartSubshape>& faces);

// "Fixed Support" for "restraint", "Force" for "load", "Pressure" for any other task.
QString StudyTaskLabel(const QString& task);

// "Face %1 (Body %2)" for a face of a numbered solid, else "Face %1".
QString StudyFaceDisplayName(const PartSubshape& face);

// The picked faces the session named with a token, in pick order, each once, checked
// against the support kind by the first: a pin needs a cylinder, a frictionless support
// a plane, and both a face square to X, Y or Z. False with the reason otherwise.
bool StudyFacesForKind(const QList<int>& picked, const QList<PartSubshape>& subshapes, const QString& kind,
                       QList<PartSubshape>& kept, QString& reason);
