#pragma once

// What a set of held directions leaves free of a rigid body's six motions. A node held
// along a direction d at p forbids every motion whose velocity there, t + w x p, has a
// part along d; the motions no held direction forbids are the free ones. Found from the
// supports alone, so that a part they leave free is said before anything is solved,
// whatever its load.

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace RigidMotions {

using Vector = std::array<double, 3>;

// One direction a node may not move along.
struct Held {
  Vector atMm{};
  Vector along{};  // of unit length
};

// The free motions: the directions the body may move along without turning, and the
// directions of the axes it may turn about (each about some line of that direction),
// each set orthonormal. Both empty: the body is held.
struct Free {
  std::vector<Vector> moves;
  std::vector<Vector> turns;
  bool Held() const { return moves.empty() && turns.empty(); }
};

Free FreeOf(const std::vector<Held>& held);

// What is free in words: "move in x and y and to turn about z", "turn about x",
// "move along (0.71, 0.71, 0)"; how many things that names goes into count.
QString Said(const Free& free, int& count);

}  // namespace RigidMotions
