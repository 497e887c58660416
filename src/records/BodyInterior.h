#pragma once

// The bodies of a part as a study names them: the engine's face listing read into
// faces, and for each body a point inside it, found halfway between one of its flat
// faces and the nearest flat face of the same body facing it. A study spec names a body
// only by such a point.

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <array>

// One listed face of a body.
struct BodyFace {
  int solidIndex = 0;  // the body, counted from 1
  bool flat = false;   // a "Plane" with an axis of three numbers
  double sizeMm = 0;
  std::array<double, 3> centreMm{};
  std::array<double, 3> axis{};  // the plane's outward normal; zero when not flat
};

// One body and the point inside it, or why none was found.
struct BodyInside {
  int solid = 0;
  QString name;  // Solid<n>
  bool found = false;
  std::array<double, 3> insideMm{};
  QString reason;
};

// True when the value is an array of exactly three numbers. The numbers are written one
// by one, so a false at a later entry leaves the earlier ones already in out.
bool Triple(const QJsonValue& value, double (&out)[3]);

// The faces of the listing's "listed" array whose kind is "face", whose solidIndex is
// above 0 and whose centreMm holds three numbers, in listing order.
QList<BodyFace> ReadBodyFaces(const QJsonArray& listed);

// One entry per body 1..bodies, in order; empty for no bodies.
QList<BodyInside> InsidePoints(const QList<BodyFace>& faces, int bodies);
