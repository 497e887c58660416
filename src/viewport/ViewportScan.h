#pragma once

// The scan open in the viewport with what the scan workbench built on it.

#include "geometry/Mesh.h"
#include "geometry/ScanIndex.h"
#include "records/ScanModel.h"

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
  // Which loading this is, counted from 1 over the process: an answer asked for one
  // scan is never put into another loaded since.
  int serial = 0;
};

// One vertex of the scan's and the surfaces' buffers: position, normal and colour, nine
// floats back to back (36 bytes; attributes at bytes 0, 12 and 24).
struct ScanVertex {
  float x = 0;
  float y = 0;
  float z = 0;
  float nx = 0;
  float ny = 0;
  float nz = 0;
  float r = 0;
  float g = 0;
  float b = 0;
};
static_assert(sizeof(ScanVertex) == 36, "the scan shader reads nine floats a vertex");

// The scan mesh in every look, and a surface that no look colours.
inline constexpr Vec3 kScanInk{0.80f, 0.77f, 0.70f};
inline constexpr Vec3 kSurfaceInk{0.66f, 0.71f, 0.78f};
