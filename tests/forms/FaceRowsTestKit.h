#pragma once

// A part for the face, hole and reference row tests: a 30 by 40 flat face at z = 0
// with its four straight edges, a second small flat face and a cylinder, all centred
// inside that rectangle (so the centres span 30 by 40 by 0 mm).

#include "partfacts/KindFormPlace.h"
#include "partfacts/PartSession.h"

#include <QList>
#include <QString>

namespace FaceRowsTestKit {

inline PartSubshape Shape(const QString& kind, int index, const QString& geometry, const QString& token,
                          double size, std::array<double, 3> centre, bool hasAxis = false,
                          std::array<double, 3> axis = {0, 0, 0}) {
  PartSubshape shape;
  shape.kind = kind;
  shape.index = index;
  shape.geometry = geometry;
  shape.token = token;
  shape.sizeMm = size;
  shape.centreMm = centre;
  shape.hasAxis = hasAxis;
  shape.axis = axis;
  return shape;
}

inline QList<PartSubshape> Plate() {
  return {
      Shape("face", 1, "Plane", "f1", 1200, {15, 20, 0}, true, {0, 0, 1}),
      Shape("face", 2, "Plane", "f2", 500, {15, 20, 0}, true, {0, 0, -1}),
      Shape("face", 3, "Cylinder", "f3", 94.2477796, {15, 20, 0}),
      Shape("edge", 1, "Line", "e1", 30, {15, 0, 0}, true, {1, 0, 0}),
      Shape("edge", 2, "Line", "e2", 40, {30, 20, 0}, true, {0, 1, 0}),
      Shape("edge", 3, "Line", "e3", 30, {15, 40, 0}, true, {-1, 0, 0}),
      Shape("edge", 4, "Line", "e4", 40, {0, 20, 0}, true, {0, -1, 0}),
  };
}

inline KindFormPlace PlatePlace(KindFormPlace::Mode mode) {
  KindFormPlace place;
  place.mode = mode;
  place.subshapes = Plate();
  return place;
}

}  // namespace FaceRowsTestKit
