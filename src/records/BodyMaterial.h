#pragma once

// One body of a part of several bodies, as a study plan carries it: the study spec
// names a body only by a point inside it and the material card it was given.

#include <QString>

#include <array>

struct BodyMaterial {
  QString name;  // Solid<n>, for people; never written into a spec
  std::array<double, 3> insideMm{};
  bool hasInside = false;
  QString card;
};
