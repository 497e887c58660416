#pragma once

// A point of the part where a figure lies (a peak, a probed node), written one way in the
// window and in the report alike.

#include "common/Figures.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>

// The point reads as Properties reads a point of the part (its centre of mass, its
// size), so that the window and the report give one place to one precision: "40, 10,
// 0 mm" and "0, 0, 0 mm" alike, "1.575, 0.3937, 0 in", or the fixed places chosen. A
// coordinate a millionth of the point's largest or less is the solver's round-off of a
// zero and reads 0.
inline QString FigurePoint(double x, double y, double z) {
  double point[3] = {x, y, z};
  double scale = 0;
  for (const double value : point)
    if (!Figures::Internal::NotFinite(value)) scale = std::max(scale, std::fabs(value));
  for (double& value : point)
    if (std::fabs(value) <= 1e-6 * scale) value = 0;
  return FigureLengths3(point[0], point[1], point[2], QStringLiteral(", "));
}
