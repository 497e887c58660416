#pragma once

#include "geometry/CornerWeld.h"
#include "geometry/Mesh.h"
#include "geometry/MeshPieces.h"
#include "geometry/Silhouette.h"
#include "viewport/HandModelling.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

// A part's mesh, edges and box as first read, kept from the first time a hand turn or
// scale is baked into the mesh, so that every later bake starts again from it.
struct PartAsRead {
  Mesh mesh;
  MeshEdges edges;
  Vec3 boxMin;
  Vec3 boxMax;
};

// One drawn part. Value semantics: copies are deep except asRead, which is shared.
// A point p of mesh stands in the world at turn * p + atMm when turned, else at p + atMm.
struct ViewportPart {
  QString name;
  QString path;
  Mesh mesh;  // in the part's own frame; empty when drawn as a box or when sharing a holder's
  Vec3 atMm;
  float turnedDeg = 0;  // what a record said about the turn; noted in why, never applied
  bool fromMesh = false;
  bool hasBox = false;
  bool hidden = false;
  // In world axes relative to atMm: turn applied, atMm not.
  Vec3 boxMin;
  Vec3 boxMax;
  MeshEdges edges;
  QString why;  // why it is drawn as a box or not at all; notes on what was not applied
  // Corners, three a triangle, in the index buffer the parts are drawn from.
  int firstVertex = 0;
  int vertexCount = 0;
  int firstEdge = 0;  // in edges of two points each
  int edgeCount = 0;
  SilhouetteRuns silhouette;
  Vec3 rotateDeg;
  std::shared_ptr<PartAsRead> asRead;
  // The scale under way while a scale handle is dragged; back to identity when the drag
  // ends or is cancelled.
  Mat3 scale;
  bool layerHidden = false;
  bool layerLocked = false;
  bool layerTinted = false;
  Vec3 layerColour;
  bool painted = false;
  Vec3 paintColour;
  Mat3 turn;  // applied when drawing and transforming, never baked by a reader
  bool turned = false;
  int holder = -1;  // the earlier part whose mesh and edges this one draws; -1: its own
  // The shared vertices a flat mesh is to be drawn with, checked against it at the
  // upload, which then makes the mesh compact with it and lets it go: a compact mesh's
  // numbers are its weld.
  std::shared_ptr<const CornerWeld> weld;
  // The boxes of the mesh's pieces, found the first time the part is outlined as selected
  // and found again once its edges change.
  mutable std::vector<PieceBox> pieceBoxes;
  mutable std::uint64_t piecesStamp = 0;
  mutable bool piecesFound = false;
};

// The boxes a selected part is outlined with, relative to its atMm and turned as it is
// drawn: one a piece of its mesh, so that a part of solids apart from each other shows a
// box round each and none over the room between them; the part's own box where its mesh
// is one piece, is another part's, or is being scaled by a hand.
std::vector<PieceBox> SelectionBoxesOf(const ViewportPart& part);

// The feature-edge lines of parts, two points of three floats an edge, and each part's
// turning-edge runs and span of lines (first, count; a part sharing a holder's mesh
// takes the holder's span when the lines are uploaded). Reads only the parts' edges and
// holders, so that it may run beside work on their meshes.
struct PartEdgeLines {
  std::vector<float> points;
  std::vector<SilhouetteRuns> silhouettes;
  std::vector<std::array<int, 2>> spans;
};
PartEdgeLines EdgeLinesOf(const std::vector<ViewportPart>& parts);
