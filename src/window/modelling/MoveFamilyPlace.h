#pragma once

// What the placement tools of the main window share: the texts of a position or a turn
// for the engine and for people, and the record of where a running move started.

#include "geometry/Mesh.h"
#include "viewport/HandModelling.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace PlaceTexts {

// An array of exactly three elements as three numbers (a non-number reads 0); anything
// else gives 0, 0, 0.
Vec3 TripleOf(const QJsonValue& value);
// The same in double precision, as the spec holds it.
std::array<double, 3> TripleOfExact(const QJsonValue& value);
// "x, y, z" for the engine. A float from the viewport is written in the shortest text
// that reads back as the same float; a double with 12 significant digits. Exponent form
// below 1e-4 and from 1e12 on.
QString Triple(const Vec3& v);
QString Triple(const std::array<double, 3>& v);
// The double nearest the shortest decimal that reads back as f.
double FromFloat(float f);
// One number of a Triple.
QString TripleNumber(double v);
// "x, y, z mm" and "x, y, z deg", one decimal each, for people.
QString Mm(const Vec3& v);
QString Deg(const Vec3& v);
// The shortest text that reads back as the same number (5, 7.5, 12.5).
QString Shortest(double v);
// Three numbers read from a Triple text; false when the text is not three numbers.
bool ReadTriple(const QString& text, std::array<double, 3>& out);

}  // namespace PlaceTexts

// Where a running move started: one per window, shared with the work in flight.
struct MoveStart {
  bool inHand = false;
  QList<int> parts;
  QStringList names;
  QList<Placing::Pose> starts;
  QList<Vec3> pivots;
  QList<Mat3> frames;
  Placing::Pose handPose;
  Vec3 handPivot;
  Mat3 handFrame;
  bool fromPicked = false;
  bool toPicked = false;
  Vec3 from;
  Vec3 to;
  QString fromSnap;
  QString toSnap;
  int mode = 2;
  bool busy = false;
};
