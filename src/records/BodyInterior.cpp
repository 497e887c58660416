/*
 * Turns a JSON face listing into typed faces, then looks for one interior point per body.
 * ReadBodyFaces keeps the faces that can be placed and marks as flat those with a usable axis.
 * InsidePoints takes that list, starts from a body's flat faces alone and goes against the normal
 * to the nearest plane that faces the other way. Each body asked for gets an entry, with a point
 * or a reason.
 */
#include "records/BodyInterior.h"

#include "common/RecordFields.h"

#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

double BodyDot(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

}  // namespace

bool Triple(const QJsonValue& value, double (&out)[3]) {
  if (!value.isArray()) return false;
  const QJsonArray array = value.toArray();
  if (array.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (!array.at(i).isDouble()) return false;
    out[i] = array.at(i).toDouble();
  }
  return true;
}

QList<BodyFace> ReadBodyFaces(const QJsonArray& listed) {
  QList<BodyFace> faces;
  for (const QJsonValue& entry : listed) {
    // An entry that is not an object becomes an empty one here, so the kind test drops it.
    const QJsonObject object = entry.toObject();
    if (object.value(QLatin1String("kind")).toString() != QLatin1String("face")) continue;
    BodyFace face;
    // A solid number that is not whole or does not fit an int names no body.
    face.solidIndex = RecordFields::Int(object, "solidIndex");
    if (face.solidIndex <= 0) continue;
    face.sizeMm = object.value(QLatin1String("sizeMm")).toDouble();
    double centre[3] = {0, 0, 0};
    if (!Triple(object.value(QLatin1String("centreMm")), centre)) continue;
    face.centreMm = {centre[0], centre[1], centre[2]};
    // Triple may fill part of axis before it fails, so it writes to a local and the face keeps its
    // zero axis.
    double axis[3] = {0, 0, 0};
    if (object.value(QLatin1String("geometry")).toString() == QLatin1String("Plane") &&
        Triple(object.value(QLatin1String("axis")), axis)) {
      face.flat = true;
      face.axis = {axis[0], axis[1], axis[2]};
    }
    faces.append(face);
  }
  return faces;
}

QList<BodyInside> InsidePoints(const QList<BodyFace>& faces, int bodies) {
  QList<BodyInside> insides;
  for (int n = 1; n <= bodies; ++n) {
    BodyInside inside;
    inside.solid = n;
    inside.name = QStringLiteral("Solid%1").arg(n);
    int count = 0;
    QList<BodyFace> flat;
    for (const BodyFace& face : faces) {
      if (face.solidIndex != n) continue;
      ++count;
      if (face.flat) flat.append(face);
    }
    // Larger faces are tried first. Equal sizes keep their listing order, so one listing gives the
    // same point on each run.
    std::stable_sort(flat.begin(), flat.end(),
                     [](const BodyFace& a, const BodyFace& b) { return a.sizeMm > b.sizeMm; });
    for (qsizetype o = 0; o < flat.size() && !inside.found; ++o) {
      const BodyFace& from = flat[o];
      // Into the body: against the face's outward normal.
      const std::array<double, 3> into{-from.axis[0], -from.axis[1], -from.axis[2]};
      double nearest = 0;
      bool any = false;
      for (qsizetype v = 0; v < flat.size(); ++v) {
        if (v == o) continue;
        const BodyFace& other = flat[v];
        const double den = BodyDot(into, other.axis);
        // Only a plane whose normal points along the direction of travel can be where the line
        // leaves the body; side walls give about 0. The negated test skips a NaN as well.
        if (!(den > 1e-9)) continue;
        const std::array<double, 3> apart{other.centreMm[0] - from.centreMm[0], other.centreMm[1] - from.centreMm[1],
                                          other.centreMm[2] - from.centreMm[2]};
        const double t = BodyDot(apart, other.axis) / den;
        // Far-off or overflowing figures give no distance to halve.
        if (!(t > 1e-6) || !std::isfinite(t)) continue;
        if (!any || t < nearest) nearest = t;
        any = true;
      }
      if (!any) continue;
      std::array<double, 3> point{};
      // With a top face at z = 10 and a bottom one at z = 0, into is -z, nearest is 10 and the
      // point lands at z = 5. The distance counts in lengths of into, so an axis that is not of
      // unit length gives the same point.
      for (size_t i = 0; i < 3; ++i) point[i] = from.centreMm[i] + into[i] * nearest * 0.5;
      // A point out of the range of numbers names no place in the body.
      if (!std::isfinite(point[0]) || !std::isfinite(point[1]) || !std::isfinite(point[2])) continue;
      inside.found = true;
      inside.insideMm = point;
    }
    if (!inside.found) {
      // No faces is tested first, since such a body has no flat ones either. The middle text also
      // covers a single flat face.
      inside.reason = count == 0      ? QStringLiteral("%1 has no faces in the listing").arg(inside.name)
                      : !flat.isEmpty() ? QStringLiteral("%1 has no two flat faces facing apart").arg(inside.name)
                                        : QStringLiteral("%1 has no flat face to find a point inside it from").arg(inside.name);
    }
    insides.append(inside);
  }
  return insides;
}
