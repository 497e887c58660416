#pragma once

// The facts of what the window shows now, gathered in one plain record, and the
// subject the tool row and the assistant follow, worked out from them.

#include "commands/Subject.h"

#include <QString>

struct SubjectFacts {
  QString workspace;  // the active workspace's name; empty without workspaces
  bool sketchOpen = false;
  qint32 sketchPicked = 0;  // sketch entities picked, counted only while a sketch is open
  QString sketchName;
  bool strengthRunning = false;  // the stress study's engine run is alive
  bool thermalRunning = false;
  bool resultShown = false;
  QString resultStudy;  // "Strength" or "Thermal": the study of the result on show
  QString resultDetail;
  // A result is on show and the pick moved since its field was read.
  bool pickedSinceResult = false;
  qint32 partCount = 0;
  QString partName;
  QString bodyAddress;  // the body in hand on the part session; empty when none
  qint32 edge = -1;     // the picked edge's index; -1 when none
  QString edgeToken;
  qint32 face = -1;  // the picked face's index; -1 when none
  QString faceToken;
  QString planStep;
  bool scanShown = false;
  QString scanName;
};

// The subject of those facts, by the first rule that holds: an open sketch, a plan step,
// a solving study, a result in front, a fresh pick on a result, the study, assembly and
// media workspaces, a picked edge, a picked face, a scan, a body in hand, a part,
// nothing. Only an edge or face index above 0 counts as picked, and an edge wins over a
// face. Reads nothing but the facts.
Subject ResolveSubject(const SubjectFacts& facts);
