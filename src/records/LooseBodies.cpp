#include "records/LooseBodies.h"

#include "common/RecordFields.h"
#include "partfacts/PartSession.h"
#include "records/BodyInterior.h"

#include <QHash>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

// Faces nearer than this are taken to touch: the mesher joins bodies closer than its own
// tolerance, and a figure rounded in the listing is never the reason two bodies are
// called apart.
constexpr double kTouchMm = 0.05;

double LooseDot(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// How far p lies from the plane through c with the normal n (of any length), along it.
double LooseAcross(const std::array<double, 3>& p, const std::array<double, 3>& c, const std::array<double, 3>& n) {
  const double length = std::sqrt(LooseDot(n, n));
  const std::array<double, 3> apart{p[0] - c[0], p[1] - c[1], p[2] - c[2]};
  return length > 0 ? std::abs(LooseDot(apart, n)) / length : 0;
}

double LooseCos(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  const double lengths = std::sqrt(LooseDot(a, a) * LooseDot(b, b));
  return lengths > 0 ? LooseDot(a, b) / lengths : 0;
}

bool LoosePlane(const LooseFace& face) {
  return face.geometry == QLatin1String("Plane") && face.hasAxis && face.hasCentre;
}

// A flat face and a curved one: a cylinder can lie along a plane parallel to its axis, a
// sphere on one at its radius. Every point of a cylinder's or sphere's face lies within
// twice its radius of the face's centre, whatever part of the surface it is.
bool LooseFlatMeetsCurved(const LooseFace& flat, const LooseFace& curved) {
  if (!curved.hasCentre || !(curved.radiusMm >= 0)) return true;
  const double across = LooseAcross(curved.centreMm, flat.centreMm, flat.axis);
  if (curved.geometry == QLatin1String("Sphere")) return across <= 2 * curved.radiusMm + kTouchMm;
  if (curved.geometry == QLatin1String("Cylinder") && curved.hasAxis)
    return std::abs(LooseCos(curved.axis, flat.axis)) < 1e-3 && across <= 2 * curved.radiusMm + kTouchMm;
  return true;
}

bool LooseFacesMayMeet(const LooseFace& a, const LooseFace& b) {
  const bool flatA = LoosePlane(a), flatB = LoosePlane(b);
  // Two flat faces meet only facing each other in one plane.
  if (flatA && flatB)
    return LooseCos(a.axis, b.axis) < -0.999 && LooseAcross(b.centreMm, a.centreMm, a.axis) <= kTouchMm;
  if (flatA) return LooseFlatMeetsCurved(a, b);
  if (flatB) return LooseFlatMeetsCurved(b, a);
  // Two curved faces (a pin in a bore, a ball in a cup) may meet wherever they are: the
  // listing does not say where they end.
  return true;
}

}  // namespace

LooseListing ReadLooseListing(const QJsonArray& listed) {
  LooseListing listing;
  // Each body's edge points, and the bodies the edges cannot bound.
  QHash<int, std::vector<std::array<double, 3>>> points;
  QSet<int> unbounded;
  for (const QJsonValue& entry : listed) {
    const QJsonObject object = entry.toObject();
    const QString kind = object.value(QLatin1String("kind")).toString();
    const int solid = RecordFields::Int(object, "solidIndex");
    if (solid <= 0) continue;
    double three[3] = {0, 0, 0};
    if (kind == QLatin1String("edge")) {
      std::vector<std::array<double, 3>>& into = points[solid];
      const QJsonArray curve = object.value(QLatin1String("curvePointsMm")).toArray();
      for (const QJsonValue& point : curve)
        if (Triple(point, three)) into.push_back({three[0], three[1], three[2]});
      if (!curve.isEmpty()) continue;
      // A straight edge: its two ends, half its length either way along it from its centre.
      double centre[3] = {0, 0, 0};
      const double length = object.value(QLatin1String("sizeMm")).toDouble(-1);
      const double axisLength = Triple(object.value(QLatin1String("axis")), three)
                                    ? std::sqrt(three[0] * three[0] + three[1] * three[1] + three[2] * three[2])
                                    : 0;
      if (object.value(QLatin1String("geometry")).toString() != QLatin1String("Line") ||
          !Triple(object.value(QLatin1String("centreMm")), centre) || !(length >= 0) || !(axisLength > 0) ||
          !std::isfinite(length)) {
        unbounded.insert(solid);
        continue;
      }
      for (const double side : {-0.5, 0.5})
        into.push_back({centre[0] + side * length * three[0] / axisLength,
                        centre[1] + side * length * three[1] / axisLength,
                        centre[2] + side * length * three[2] / axisLength});
      continue;
    }
    if (kind != QLatin1String("face")) continue;
    LooseFace face;
    face.solid = solid;
    face.token = object.value(QLatin1String("token")).toString();
    face.ref = object.value(QLatin1String("ref")).toString();
    face.geometry = object.value(QLatin1String("geometry")).toString();
    face.hasCentre = Triple(object.value(QLatin1String("centreMm")), three);
    if (face.hasCentre) face.centreMm = {three[0], three[1], three[2]};
    face.hasAxis = Triple(object.value(QLatin1String("axis")), three);
    if (face.hasAxis) face.axis = {three[0], three[1], three[2]};
    const QJsonValue radius = object.value(QLatin1String("radiusMm"));
    if (radius.isDouble() && std::isfinite(radius.toDouble()) && radius.toDouble() >= 0)
      face.radiusMm = radius.toDouble();
    // A sphere, a torus or a free-form face can bulge past its edges.
    if (face.geometry != QLatin1String("Plane") && face.geometry != QLatin1String("Cylinder") &&
        face.geometry != QLatin1String("Cone"))
      unbounded.insert(solid);
    listing.faces.append(face);
  }
  for (auto it = points.cbegin(); it != points.cend(); ++it) {
    if (unbounded.contains(it.key()) || it.value().empty()) continue;
    LooseReach reach;
    reach.solid = it.key();
    reach.lowMm = reach.highMm = it.value().front();
    for (const auto& point : it.value())
      for (size_t i = 0; i < 3; ++i) {
        reach.lowMm[i] = std::min(reach.lowMm[i], point[i]);
        reach.highMm[i] = std::max(reach.highMm[i], point[i]);
      }
    // A curve's points are its chords' ends: the curve bows past them by a little of its
    // size (a circle in 16 chords by under 2 % of its radius).
    double diagonal = 0;
    for (size_t i = 0; i < 3; ++i) diagonal += std::pow(reach.highMm[i] - reach.lowMm[i], 2);
    const double margin = 0.02 * std::sqrt(diagonal) + kTouchMm;
    if (!std::isfinite(margin)) continue;
    for (size_t i = 0; i < 3; ++i) {
      reach.lowMm[i] -= margin;
      reach.highMm[i] += margin;
    }
    listing.reaches.append(reach);
  }
  std::sort(listing.reaches.begin(), listing.reaches.end(),
            [](const LooseReach& a, const LooseReach& b) { return a.solid < b.solid; });
  return listing;
}

int LooseBodyOf(const QList<LooseFace>& faces, const QString& token) {
  if (token.isEmpty()) return 0;
  for (const LooseFace& face : faces)
    if (face.token == token || (!face.ref.isEmpty() && face.ref == token)) return face.solid;
  // Two listings of one part can write a face's figures apart in their last digits.
  PartSubshape asked;
  if (!SubshapeOfToken(token, asked)) return 0;
  for (const LooseFace& face : faces) {
    PartSubshape listed;
    if (SubshapeOfToken(face.token, listed) && SameSubshape(asked, listed)) return face.solid;
  }
  return 0;
}

bool LooseMayTouch(const LooseListing& listing, int a, int b) {
  const auto reachOf = [&listing](int solid) -> const LooseReach* {
    for (const LooseReach& reach : listing.reaches)
      if (reach.solid == solid) return &reach;
    return nullptr;
  };
  const LooseReach* first = reachOf(a);
  const LooseReach* second = reachOf(b);
  if (first && second)
    for (size_t i = 0; i < 3; ++i)
      if (first->highMm[i] < second->lowMm[i] || second->highMm[i] < first->lowMm[i]) return false;
  for (const LooseFace& one : listing.faces) {
    if (one.solid != a) continue;
    for (const LooseFace& other : listing.faces)
      if (other.solid == b && LooseFacesMayMeet(one, other)) return true;
  }
  return false;
}

QList<int> LooseBodies(const LooseListing& listing, int bodies, const QStringList& heldTokens, bool& known) {
  known = false;
  if (bodies < 2 || heldTokens.isEmpty()) return {};
  QSet<int> held;
  for (const QString& token : heldTokens) {
    const int body = LooseBodyOf(listing.faces, token);
    if (body < 1 || body > bodies) return {};
    held.insert(body);
  }
  // A body with no face listed cannot be placed at all.
  for (int body = 1; body <= bodies; ++body)
    if (std::none_of(listing.faces.begin(), listing.faces.end(),
                     [body](const LooseFace& face) { return face.solid == body; }))
      return {};
  known = true;
  std::vector<int> group(size_t(bodies) + 1);
  std::iota(group.begin(), group.end(), 0);
  const auto root = [&group](int n) {
    while (group[size_t(n)] != n) n = group[size_t(n)] = group[size_t(group[size_t(n)])];
    return n;
  };
  for (int a = 1; a <= bodies; ++a)
    for (int b = a + 1; b <= bodies; ++b)
      if (root(a) != root(b) && LooseMayTouch(listing, a, b)) group[size_t(root(b))] = root(a);
  QSet<int> reached;
  for (int body : held) reached.insert(root(body));
  QList<int> loose;
  for (int body = 1; body <= bodies; ++body)
    if (!reached.contains(root(body))) loose.append(body);
  return loose;
}

QString LooseNames(const QList<int>& bodies) {
  QStringList names;
  for (int body : bodies) names.append(QStringLiteral("Solid%1").arg(body));
  if (names.size() < 2) return names.join(QString());
  return QStringLiteral("%1 and %2").arg(names.mid(0, names.size() - 1).join(QStringLiteral(", ")), names.last());
}
