#pragma once

// What the two Open CASCADE files of the stand-in share: the shape a model holds with
// its numbered faces, edges, vertices and solids, and the description of one subshape
// (the building reads it to find a named edge, the measuring lists it).

#include "OcctPart.h"

#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>

struct OcctPart::Model::Held {
  TopoDS_Shape shape;
  TopTools_IndexedMapOfShape solids;
  TopTools_IndexedMapOfShape faces;
  TopTools_IndexedMapOfShape edges;
  TopTools_IndexedMapOfShape vertices;
};

namespace OcctShapes {

std::shared_ptr<const OcctPart::Model::Held> Hold(const TopoDS_Shape& shape);

// One face, edge or vertex as the listing gives it (all but "solidIndex"): kind is
// "face", "edge" or "vertex", index its number within its kind.
QJsonObject Described(const TopoDS_Shape& subshape, const QString& kind, int index);

// A figure as the records give it: twelve significant digits, so that a box's sizes
// read as the sizes asked for and not as the last bits of an integration.
double Figure(double value);

// Keeps the kernel's own messages off standard output, which carries the answers.
void Quiet();

}  // namespace OcctShapes
