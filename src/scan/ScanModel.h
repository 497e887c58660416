#pragma once

// What the scan workbench keeps of each curve and surface the engine built on a scan:
// plain values, copied member by member.

#include "geometry/Nurbs.h"

#include <QString>
#include <QStringList>

// The fit figures of one engine answer; all zero and empty when the answer had none.
struct ScanFit {
  bool present = false;
  int points = 0;
  double toleranceMm = 0;
  double maxDeviationMm = 0;
  double meanDeviationMm = 0;
  bool met = false;
  QStringList tries;  // one line per attempt, in the answer's order
};

// One curve built on the scan.
struct ScanCurve {
  QString name;    // "Curve %1"
  QString madeBy;  // the title of the command whose answer made it
  NurbsCurve nurbs;
  double lengthMm = 0;
  ScanFit fit;
  QString engine;
  bool ticked = true;       // takes part in the commands on ticked curves
  double kernelGapMm = -1;  // -1 when it could not be measured
};

// One surface fitted, lofted or rebuilt on the scan.
struct ScanSurface {
  QString name;    // "Surface %1"
  QString madeBy;  // the title of the command whose answer made or last rebuilt it
  NurbsSurface nurbs;
  double areaMm2 = 0;
  ScanFit fit;
  QString engine;
  bool ticked = true;       // takes part in Sew
  double kernelGapMm = -1;  // -1 when it could not be measured
  double movedMm = -1;      // how far the engine says the surface moved; -1 when it did not say
};
