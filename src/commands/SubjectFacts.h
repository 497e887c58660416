#pragma once

// The facts of what the window shows now, gathered in one plain record, and the
// subject the tool row and the assistant follow, worked out from them.

#include "commands/Subject.h"

#include <QString>

struct SubjectFacts {
  QString workspace;
  bool sketchOpen = false;
  int sketchEntitiesPicked = 0;
  QString sketchName;
  bool stressRunning = false;
  bool thermalRunning = false;
  bool resultShown = false;
  QString resultKind;  // "Strength" or "Thermal" while a result is shown
  QString resultText;
  bool pickedSinceResult = false;
  int partsInView = 0;
  QString partName;
  QString specNode;
  int pickedEdge = -1;
  QString edgeToken;
  int pickedFace = -1;
  QString faceToken;
  QString furtherText;
  bool scanOpen = false;
  QString scanName;
};

// The subject of those facts: an open sketch first, then a scan, a running study, a
// result looked at (until something is picked on it), a picked face or edge, a study
// workspace over a part, a part, nothing. Its space is the workspace, "Model" for the
// Assist workspace.
Subject ResolveSubject(const SubjectFacts& facts);
