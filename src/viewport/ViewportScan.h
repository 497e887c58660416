#pragma once

// The scan open in the viewport with what the scan workbench built on it.

#include "geometry/Mesh.h"
#include "geometry/ScanIndex.h"
#include "scan/ScanModel.h"

#include <QList>
#include <QString>

// One loaded scan. The index points into the mesh, so a document is never copied or
// moved: the viewport owns it through one pointer and replaces it whole.
struct ScanDoc {
  ScanDoc() = default;
  ScanDoc(const ScanDoc&) = delete;
  ScanDoc& operator=(const ScanDoc&) = delete;

  QString path;  // as the caller gave it
  QString name;  // the file name without its folders
  Mesh mesh;
  ScanIndex index;
  QList<ScanCurve> curves;
  QList<ScanSurface> surfaces;
  // The body the surfaces were sewn into, when one is held.
  bool sewn = false;
  QString sewnStepPath;
  QString sewnStepSha256;
  int sewnFaces = 0;
  int sewnShells = 0;
  int sewnSolids = 0;
  int freeEdges = 0;
  bool solid = false;
  double volumeMm3 = -1;  // -1 when the engine gave none
  double areaMm2 = 0;
  int exportedSolids = 0;
  int exportedFaces = 0;
  // The numbers the next new curve and surface take.
  int nextCurve = 1;
  int nextSurface = 1;
};
