/*
 * Turns the JSON that describes a part into plain records and answers questions about them: node
 * addresses and fields, subshapes, preview face runs, faces by node, measurements and new body
 * nodes. Readers check the form of an answer and return false when it does not hold, some with a
 * reason in words; lookups and wording helpers then work on the filled records. A token of seven
 * colon-separated fields ties the parts together: it is read into a subshape, compared by geometry
 * within tolerances and led back to an index. Apart from constant tables, nothing is kept here
 * between calls.
 */
#include "partfacts/PartSession.h"

#include "common/Figures.h"
#include "common/RecordFields.h"

#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Both the spec's root key and the first segment of an address, so the two must stay the same
// word.
const QString kSolid = QStringLiteral("solid");

// Keys in plain code-unit order, whatever order the object keeps them in.
QStringList SortedKeys(const QJsonObject& object) {
  QStringList keys = object.keys();
  std::sort(keys.begin(), keys.end());
  return keys;
}

// The number as the window shows a field: up to 12 significant digits, no trailing
// zeros (0.30000000000000004 gives 0.3).
QString FieldValueText(double value) { return QString::number(value, 'g', 12); }

}  // namespace

// ---------------------------------------------------------------------------
// Spec tree addresses and node fields

bool IsSolidNode(const QJsonValue& value) {
  // Any non-empty text under "kind" makes a node. The kind need not be a known one, so an
  // unfamiliar operation is still walked into.
  if (!value.isObject()) return false;
  const QJsonValue kind = value.toObject().value(QLatin1String("kind"));
  return kind.isString() && !kind.toString().isEmpty();
}

// Walks one key per segment: "solid.a.of" reads solid, then a, then of. A wrong first segment or
// an absent key gives an empty object, which a caller cannot tell from a node that is itself
// empty.
QJsonObject NodeAt(const QJsonObject& spec, const QString& address) {
  // Empty segments are kept on purpose: solid..a looks up the key "" and finds nothing.
  const QStringList segments = address.split(QLatin1Char('.'), Qt::KeepEmptyParts);
  if (segments.isEmpty() || segments.first() != kSolid) return QJsonObject();
  QJsonObject current = spec.value(kSolid).toObject();
  for (qsizetype i = 1; i < segments.size(); ++i) {
    const auto found = current.constFind(segments.at(i));
    if (found == current.constEnd()) return QJsonObject();
    // A value that is not an object becomes an empty one here, so a further segment is not found
    // in it. Lists are therefore never entered.
    current = found.value().toObject();
  }
  return current;
}

// Child nodes in walking order: a, b and of first, then the others sorted. The searches below
// return their first hit, so this order decides their answer. With nodes under tool, b and a, the
// result is a, b, tool.
QStringList ShapeMembersOf(const QJsonObject& node) {
  static const QStringList first{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("of")};
  QStringList members;
  for (const QString& key : first)
    if (IsSolidNode(node.value(key))) members.append(key);
  for (const QString& key : SortedKeys(node)) {
    // These three were dealt with above; without the skip a node under one of them would be listed
    // twice.
    if (first.contains(key)) continue;
    if (IsSolidNode(node.value(key))) members.append(key);
  }
  return members;
}

// Searches depth first for a node that holds no nodes. If solid holds a, and a holds a box under
// of, the answer is solid.a.of.
QString FirstBodyUnder(const QJsonObject& node, const QString& address) {
  const QStringList members = ShapeMembersOf(node);
  if (!members.isEmpty()) {
    // A node that holds nodes is an operation, never itself the first body.
    for (const QString& key : members) {
      const QString found = FirstBodyUnder(node.value(key).toObject(), address + QLatin1Char('.') + key);
      if (!found.isEmpty()) return found;
    }
    return QString();
  }
  // Members have passed the kind test already, but the node first handed in may not have. Without
  // this check a spec with no solid would answer with the address solid.
  return node.value(QLatin1String("kind")).toString().isEmpty() ? QString() : address;
}

QString FirstBodyAddress(const QJsonObject& spec) {
  return FirstBodyUnder(spec.value(kSolid).toObject(), kSolid);
}

// Matches by content, not identity. When two equal nodes sit in one tree, the address met first is
// returned: a parent before its members, and members in the order of ShapeMembersOf.
QString AddressUnder(const QJsonObject& node, const QJsonObject& target, const QString& address) {
  // Leaving here keeps an empty target from matching an empty root; such a search finds nothing.
  if (node.isEmpty()) return QString();
  if (node == target) return address;
  for (const QString& key : ShapeMembersOf(node)) {
    const QString found = AddressUnder(node.value(key).toObject(), target, address + QLatin1Char('.') + key);
    if (!found.isEmpty()) return found;
  }
  return QString();
}

QString AddressOfNode(const QJsonObject& spec, const QJsonObject& node) {
  return AddressUnder(spec.value(kSolid).toObject(), node, kSolid);
}

// Gives one field for each number the node itself holds, passing over child nodes and text. A
// sizeMm of [10, 20, 5] at solid.a gives sizeMm[0] to sizeMm[2], the second with the address
// solid.a.sizeMm[1]. NodeAt does not understand the bracketed index.
QList<PartField> FieldsOfNode(const QJsonObject& node, const QString& address) {
  static const QString at = QStringLiteral("atMm");
  static const QString turn = QStringLiteral("rotateDeg");
  QStringList keys;
  for (const QString& key : SortedKeys(node))
    if (key != QLatin1String("kind") && key != at && key != turn) keys.append(key);
  // Position and turn come last: they place the node rather than shape it.
  if (node.contains(at)) keys.append(at);
  if (node.contains(turn)) keys.append(turn);

  QList<PartField> fields;
  for (const QString& key : keys) {
    const QJsonValue value = node.value(key);
    if (value.isArray()) {
      const QJsonArray list = value.toArray();
      if (list.isEmpty()) continue;
      const bool allNumbers =
          std::all_of(list.begin(), list.end(), [](const QJsonValue& element) { return element.isDouble(); });
      // A list with anything but numbers in it, such as a list of points, is left out whole rather
      // than shown in part.
      if (!allNumbers) continue;
      for (qsizetype i = 0; i < list.size(); ++i)
        fields.append(PartField{QStringLiteral("%1[%2]").arg(key, QString::number(i)),
                                QStringLiteral("%1.%2[%3]").arg(address, key, QString::number(i)),
                                FieldValueText(list.at(i).toDouble())});
    } else if (value.isDouble()) {
      fields.append(
          PartField{key, QStringLiteral("%1.%2").arg(address, key), FieldValueText(value.toDouble())});
    }
  }
  return fields;
}

// ---------------------------------------------------------------------------
// Subshapes and tokens

namespace {

double ElementNumber(const QJsonArray& array, qsizetype i) { return array.at(i).toDouble(); }

// A whole number field of an answer: anything but a whole 32-bit number reads as 0.
int WholeOf(const QJsonValue& value) {
  int whole = 0;
  return value.isDouble() && RecordFields::WholeInt(value.toDouble(), whole) ? whole : 0;
}

// Only kind and token are required. Any other member that is missing or of the wrong type keeps a
// default, 0 or empty text, and the has flags tell a given value from a default one.
bool ReadSubshape(const QJsonObject& object, PartSubshape& record) {
  const QString kind = object.value(QLatin1String("kind")).toString();
  const QString token = object.value(QLatin1String("token")).toString();
  if (kind.isEmpty() || token.isEmpty()) return false;
  // Clears what the caller's record held, so that no optional member survives from an earlier
  // read. A refusal above leaves the record untouched.
  record = PartSubshape();
  record.kind = kind;
  record.token = token;
  record.solidIndex = WholeOf(object.value(QLatin1String("solidIndex")));
  record.index = WholeOf(object.value(QLatin1String("index")));
  record.geometry = object.value(QLatin1String("geometry")).toString();
  record.sizeMm = object.value(QLatin1String("sizeMm")).toDouble();

  const QJsonValue points = object.value(QLatin1String("curvePointsMm"));
  if (points.isArray()) {
    const QJsonArray list = points.toArray();
    record.curvePointsMm.reserve(list.size());
    for (const QJsonValue& point : list) {
      // A point that is not a triple is passed over, and the element as a whole is still accepted.
      if (!point.isArray()) continue;
      const QJsonArray xyz = point.toArray();
      if (xyz.size() != 3) continue;
      record.curvePointsMm.append(Vec3{static_cast<float>(ElementNumber(xyz, 0)),
                                       static_cast<float>(ElementNumber(xyz, 1)),
                                       static_cast<float>(ElementNumber(xyz, 2))});
    }
  }
  const QJsonValue curveCentre = object.value(QLatin1String("curveCentreMm"));
  if (curveCentre.isArray()) {
    const QJsonArray xyz = curveCentre.toArray();
    if (xyz.size() == 3) {
      // Raised only for a full triple, which keeps a centre at the origin distinct from no centre
      // at all.
      record.hasCurveCentre = true;
      for (int i = 0; i < 3; ++i) record.curveCentreMm[i] = ElementNumber(xyz, i);
    }
  }
  const QJsonValue centre = object.value(QLatin1String("centreMm"));
  if (centre.isArray()) {
    // As many places as the list has, up to three; the others stay 0.
    const QJsonArray xyz = centre.toArray();
    const qsizetype n = std::min<qsizetype>(3, xyz.size());
    for (qsizetype i = 0; i < n; ++i) record.centreMm[i] = ElementNumber(xyz, i);
  }
  const QJsonValue axis = object.value(QLatin1String("axis"));
  if (axis.isArray()) {
    const QJsonArray xyz = axis.toArray();
    if (xyz.size() == 3) {
      // A list of any other length leaves the record without an axis, and SameSubshape treats
      // having one as a property in itself.
      record.hasAxis = true;
      for (int i = 0; i < 3; ++i) record.axis[i] = ElementNumber(xyz, i);
    }
  }
  const QJsonValue radius = object.value(QLatin1String("radiusMm"));
  if (radius.isDouble()) {
    record.hasRadius = true;
    record.radiusMm = radius.toDouble();
  }
  return true;
}

// A token's figure read exactly as QString::toDouble reads it. The common form (digits,
// a point, an exponent, no leading "+") goes straight to from_chars, which gives the
// same double: Qt's locale-aware reading costs more than all the rest of a token, and a
// study panel reads every token of a revised part's listing once for each condition.
bool ReadNumber(QStringView text, double& out) {
  // Room for 63 characters. Longer text, or text with any other character, goes to Qt's reader
  // below. Narrowing to char loses nothing for the characters let through, as they are all ASCII.
  char plain[64];
  const qsizetype length = text.size();
  bool simple = length > 0 && length < qsizetype(sizeof plain);
  for (qsizetype i = 0; simple && i < length; ++i) {
    const char16_t c = text[i].unicode();
    simple = (c >= u'0' && c <= u'9') || c == u'.' || c == u'e' || c == u'E' || c == u'-' || c == u'+';
    plain[i] = char(c);
  }
  if (simple && plain[0] != '+') {
    double value = 0;
    const std::from_chars_result read = std::from_chars(plain, plain + length, value);
    // The whole text must be used up. "1.5-2" stops after 1.5 and falls through, and a figure out
    // of range, such as 1e999, also leaves the verdict to Qt.
    if (read.ec == std::errc() && read.ptr == plain + length) {
      out = value;
      return true;
    }
  }
  bool ok = false;
  const double value = text.toDouble(&ok);
  if (!ok) return false;
  out = value;
  return true;
}

// Wants exactly three numbers between commas. A failure part way leaves the array changed: "1,x,3"
// puts 1 and 0 in the first two places, so the array must not be used after false.
bool ReadThreeIn(QStringView text, double* three) {
  const QList<QStringView> parts = text.split(u',', Qt::KeepEmptyParts);
  if (parts.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    three[i] = 0;
    if (!ReadNumber(parts.at(i), three[i])) return false;
  }
  return true;
}

// The allowance is fixed for figures up to 1 and grows in proportion above that. With 1e-6, a size
// near 5000 may differ by 0.005, and one near 0.5 by 0.000001. NaN on either side compares as
// false.
bool Within(double a, double b, double absolute, double relativeTo) {
  return std::fabs(a - b) <= std::max(absolute, absolute * std::fabs(relativeTo));
}

// The squared least distance from p to the segment s-e, in single precision; a
// segment of no length counts as its first point.
float SquaredDistanceToSegment(const Vec3& p, const Vec3& s, const Vec3& e) {
  const Vec3 d = e - s;
  const float len2 = d.dot(d);
  if (len2 <= 0.0f) {
    const Vec3 off = p - s;
    return off.dot(off);
  }
  // Without the clamp, a point past an end would be measured to the endless line. From (0, 0, 0)
  // to (10, 0, 0), the point (13, 4, 0) gives t = 1.3, held to 1, and so 9 + 16 = 25.
  float t = (p - s).dot(d) / len2;
  t = std::clamp(t, 0.0f, 1.0f);
  const Vec3 off = p - (s + d * t);
  return off.dot(off);
}

// The least distance to any piece of the polyline. The root is taken once, of the
// least square: the same single-precision figure as the least of the roots.
float DistanceToPolyline(const Vec3& p, const QList<Vec3>& points) {
  // Fewer than two points make no piece, and the answer stays infinite, which fails the limits set
  // in KernelEdgeOfSegment.
  float best = std::numeric_limits<float>::infinity();
  for (qsizetype i = 0; i + 1 < points.size(); ++i)
    best = std::min(best, SquaredDistanceToSegment(p, points.at(i), points.at(i + 1)));
  return std::sqrt(best);
}

// The index is the record's own field, not its place in the list, and the kind is needed because a
// face and an edge may share a number. The pointer leads into the caller's list and lasts only
// while that list is alive and unchanged.
const PartSubshape* FirstOfKind(const QList<PartSubshape>& subshapes, QLatin1String kind, int index) {
  for (const PartSubshape& s : subshapes)
    if (s.index == index && s.kind == kind) return &s;
  return nullptr;
}

}  // namespace

// All or nothing: true gives one record per element in the same order, false gives an empty list.
// An empty array succeeds.
bool ReadPartSubshapes(const QJsonArray& listed, QList<PartSubshape>& out) {
  out.clear();
  out.reserve(listed.size());
  for (const QJsonValue& element : listed) {
    PartSubshape record;
    // An element that is not an object reads as an empty one, has no kind and is refused in the
    // same way.
    if (!ReadSubshape(element.toObject(), record)) {
      // One bad element makes the whole list untrustworthy.
      out.clear();
      return false;
    }
    out.append(std::move(record));
  }
  return true;
}

bool ReadThree(const QString& text, double* three) { return ReadThreeIn(text, three); }

// The fields are kind, geometry, size, centre, axis, radius and index, with "-" for no axis or no
// radius. "face:Plane:200:5,10,0:0,0,1:-:3" gives a plane of size 200 centred at (5, 10, 0), with
// the axis (0, 0, 1), no radius and index 3.
bool SubshapeOfToken(const QString& token, PartSubshape& out) {
  const QList<QStringView> parts = QStringView(token).split(u':', Qt::KeepEmptyParts);
  if (parts.size() != 7) return false;
  if (parts.at(0).isEmpty() || parts.at(1).isEmpty()) return false;
  // Filled apart from out, so a token refused part way leaves the caller's record as it was.
  PartSubshape record;
  record.kind = parts.at(0).toString();
  record.geometry = parts.at(1).toString();
  record.token = token;
  if (!ReadNumber(parts.at(2), record.sizeMm)) return false;
  if (!ReadThreeIn(parts.at(3), record.centreMm.data())) return false;
  if (parts.at(4) != u"-") {
    if (!ReadThreeIn(parts.at(4), record.axis.data())) return false;
    record.hasAxis = true;
  }
  if (parts.at(5) != u"-") {
    if (!ReadNumber(parts.at(5), record.radiusMm)) return false;
    record.hasRadius = true;
  }
  bool ok = false;
  const int index = parts.at(6).toInt(&ok, 10);
  if (!ok) return false;
  record.index = index;
  // A token has no place for a solid index or curve points, so those members arrive with their
  // defaults.
  out = record;
  return true;
}

// Returns -1 for anything but a seven-field edge token whose third field is a number. The other
// fields are not checked, so a length from here does not mean that SubshapeOfToken would accept
// the token.
double LengthInEdgeToken(const QString& token) {
  const QStringList parts = token.split(QLatin1Char(':'), Qt::KeepEmptyParts);
  if (parts.size() != 7 || parts.at(0) != QLatin1String("edge")) return -1;
  double length = 0;
  return ReadNumber(parts.at(2), length) ? length : -1;
}

// Empty text says that no face carries the index.
QString TokenOfFace(const QList<PartSubshape>& subshapes, int index) {
  const PartSubshape* face = FaceByIndex(subshapes, index);
  return face ? face->token : QString();
}

const PartSubshape* FaceByIndex(const QList<PartSubshape>& subshapes, int index) {
  return FirstOfKind(subshapes, QLatin1String("face"), index);
}

const PartSubshape* EdgeByIndex(const QList<PartSubshape>& subshapes, int index) {
  return FirstOfKind(subshapes, QLatin1String("edge"), index);
}

// Tokens are compared as text, without the tolerances of SameSubshape, so one that differs by a
// single digit gets the general words at the end.
QString SubshapeNamed(const QList<PartSubshape>& subshapes, const QString& token) {
  for (const PartSubshape& s : subshapes) {
    if (s.token != token) continue;
    return QStringLiteral("%1 %2").arg(s.kind == QLatin1String("vertex") ? QStringLiteral("Vertex")
                                                                         : QStringLiteral("Face"),
                                       QString::number(s.index));
  }
  return QStringLiteral("the picked face");
}

// Compares geometry alone: token, index, solidIndex and curve points play no part, so a face is
// recognised even under another number. Sizes and radii must agree to one part in a million, and
// each coordinate of the centre to 1e-4.
bool SameSubshape(const PartSubshape& a, const PartSubshape& b) {
  if (a.kind != b.kind || a.geometry != b.geometry) return false;
  if (!Within(a.sizeMm, b.sizeMm, 1e-6, b.sizeMm)) return false;
  for (int i = 0; i < 3; ++i)
    if (!(std::fabs(a.centreMm[i] - b.centreMm[i]) <= 1e-4)) return false;
  if (a.hasAxis != b.hasAxis) return false;
  if (a.hasAxis) {
    // The cosine of the angle between the two directions, provided that both axes are unit
    // vectors, as nothing here normalises them: 1 is the same direction, -1 the reverse.
    double d = a.axis[0] * b.axis[0] + a.axis[1] * b.axis[1] + a.axis[2] * b.axis[2];
    // A plane's normal tells its two sides apart; any other axis and its reverse are
    // one and the same line.
    const bool plane = a.kind == QLatin1String("face") && a.geometry == QLatin1String("Plane");
    if (!plane) d = std::fabs(d);
    // 1e-6 off the cosine is about 0.08 degrees. The negated form makes a NaN axis count as
    // different.
    if (!(std::fabs(1 - d) <= 1e-6)) return false;
  }
  if (a.hasRadius != b.hasRadius) return false;
  if (a.hasRadius && !Within(a.radiusMm, b.radiusMm, 1e-6, b.radiusMm)) return false;
  return true;
}

// Rebuilds the ends of a straight edge from centre, direction and length: centre (5, 0, 0), axis
// (1, 0, 0) and size 10 give (0, 0, 0) and (10, 0, 0). The sign of the axis alone decides which
// end is from, so a comparison has to try both ways round. On false, from and to are untouched.
bool KernelEdgeEnds(const PartSubshape& edge, Vec3& from, Vec3& to) {
  if (edge.kind != QLatin1String("edge") || edge.geometry != QLatin1String("Line") || !edge.hasAxis ||
      !(edge.sizeMm > 0))
    return false;
  const Vec3 axis{static_cast<float>(edge.axis[0]), static_cast<float>(edge.axis[1]),
                  static_cast<float>(edge.axis[2])};
  const Vec3 unit = axis.normalized();
  // Turns down a direction that did not come out near unit length, NaN included; both ends would
  // otherwise be meaningless.
  if (!(unit.length() >= 0.5f)) return false;
  const float half = static_cast<float>(edge.sizeMm * 0.5);
  const Vec3 centre{static_cast<float>(edge.centreMm[0]), static_cast<float>(edge.centreMm[1]),
                    static_cast<float>(edge.centreMm[2])};
  from = centre - unit * half;
  to = centre + unit * half;
  return true;
}

// Finds the edge that the segment a-b belongs to. A straight edge is matched end to end, so the
// segment must span all of it; a curve need only hold the segment, which may be one piece of many.
// Returns -1 when nothing fits, and writes distance only along with a positive index.
int KernelEdgeOfSegment(const QList<PartSubshape>& subshapes, const Vec3& a, const Vec3& b, double tolerance,
                        double& distance) {
  // Starting at the tolerance means that the first straight edge must lie within it; later ones
  // must equal or beat the best so far.
  double best = tolerance;
  int result = -1;
  const Vec3 middle = (a + b) * 0.5f;
  for (const PartSubshape& s : subshapes) {
    Vec3 p, q;
    if (KernelEdgeEnds(s, p, q)) {
      // Each pairing of ends is judged by its worse end and the better pairing counts, so a
      // segment drawn in reverse fits just as well.
      const float along = std::max((a - p).length(), (b - q).length());
      const float against = std::max((a - q).length(), (b - p).length());
      const double fit = std::min(along, against);
      // A later edge that fits as well wins.
      if (fit <= best) {
        best = fit;
        result = s.index;
      }
      continue;
    }
    if (s.kind != QLatin1String("edge") || s.curvePointsMm.size() < 2) continue;
    // The fit is the larger of the two ends' distances: one end too far already
    // rules the curve out.
    const float fromA = DistanceToPolyline(a, s.curvePointsMm);
    // NaN fails this form of the test too. Leaving here saves measuring the other end and the
    // middle against the whole curve.
    if (!(double(fromA) <= 0.025)) continue;
    const double fit = std::max(fromA, DistanceToPolyline(b, s.curvePointsMm));
    if (!(fit <= 0.025)) continue;
    // Both ends can lie on a curve while the line between them cuts across it, as a chord does in
    // a circle; the middle gives that away. It has twice the room of the ends, since even a short
    // chord stands off its arc a little.
    if (!(double(DistanceToPolyline(middle, s.curvePointsMm)) <= 0.05)) continue;
    // The first curve that holds the segment is taken even beyond the tolerance.
    if (result <= 0 || fit <= best) {
      // This can raise the bar as well as lower it. With a tolerance of 0.01, a first curve that
      // fits at 0.02 sets best to 0.02, and later edges are held to that figure.
      best = fit;
      result = s.index;
    }
  }
  if (result > 0) distance = best;
  return result;
}

// Both bounds count as inside, and an edge's size is its length. With low above high nothing is
// found.
QList<int> EdgesInBracket(const QList<PartSubshape>& subshapes, double low, double high) {
  QList<int> found;
  for (const PartSubshape& s : subshapes)
    if (s.kind == QLatin1String("edge") && low <= s.sizeMm && s.sizeMm <= high) found.append(s.index);
  std::sort(found.begin(), found.end());
  return found;
}

// ---------------------------------------------------------------------------
// Preview face runs

bool ReadPartFaceRuns(const QJsonArray& rows, int triangles, QList<PartFaceRun>& runs, QString& reason) {
  // The runs must cover the triangles from 0 on, in order and with no gap or overlap, because
  // FaceOfTriangle searches by halves. A run that starts at 0 and holds 12 triangles must be
  // followed by one that starts at 12.
  runs.clear();
  reason.clear();
  // Held wide: counts that add up past what an int holds must not wrap.
  qint64 expected = 0;
  for (const QJsonValue& element : rows) {
    const QJsonArray row = element.toArray();
    if (row.size() != 3) {
      reason = QStringLiteral("a row of the face table is not three numbers (wanted 3; actual %1)")
                   .arg(row.size());
      return false;
    }
    const PartFaceRun run{WholeOf(row.at(0)), WholeOf(row.at(1)), WholeOf(row.at(2))};
    if (run.first != expected) {
      reason = QStringLiteral("face %1 does not start where the face before it ended (wanted %2; actual %3)")
                   .arg(QString::number(run.face), QString::number(expected), QString::number(run.first));
      return false;
    }
    if (run.count < 0) {
      reason = QStringLiteral("face %1 holds a negative number of triangles (actual %2)")
                   .arg(QString::number(run.face), QString::number(run.count));
      return false;
    }
    // A count of 0 is accepted, and the next run then has the same start. FaceOfTriangle steps
    // past the empty run to the one that holds the triangle.
    runs.append(run);
    expected += run.count;
  }
  // The runs must also end exactly at the preview's count, so an empty table is right only for a
  // preview with no triangles.
  if (expected == triangles) return true;
  reason = QStringLiteral("the face table covers %1 of the %2 triangles the preview holds")
               .arg(QString::number(expected), QString::number(triangles));
  runs.clear();
  return false;
}

// Relies on the order that ReadPartFaceRuns checks. With runs over 0 to 11 and 12 to 15, triangle
// 13 falls in the second, and 16 lies past the end and gives -1.
int FaceOfTriangle(const QList<PartFaceRun>& runs, int triangle) {
  if (triangle < 0 || runs.isEmpty()) return -1;
  qsizetype low = 0;
  qsizetype high = runs.size() - 1;
  while (low <= high) {
    const qsizetype middle = low + (high - low) / 2;
    // A run's end is exclusive and is added up in 64 bits below, so a run that reaches the top of
    // int does not overflow.
    const PartFaceRun& run = runs.at(middle);
    if (triangle < run.first) {
      high = middle - 1;
    } else if (qint64(triangle) < qint64(run.first) + run.count) {
      return run.face;
    } else {
      low = middle + 1;
    }
  }
  return -1;
}

// ---------------------------------------------------------------------------
// Faces by node

namespace {

// Returns false as well as writing the reason, so that a reader can refuse in a single return
// statement.
bool RefuseFaces(const char* phrase, QString& reason) {
  reason = QStringLiteral("the faces of each node answered with something that is not %1")
               .arg(QLatin1String(phrase));
  return false;
}

QString Plural(qint64 n, const char* one, const char* many) {
  return QLatin1String(n == 1 ? one : many);
}

}  // namespace

// The geometry comes from the token. A numeric areaMm2 then replaces the token's size, and that is
// the figure SameSubshape will compare.
bool ReadNodeFace(const QJsonObject& face, PartSubshape& out) {
  const QString token = face.value(QLatin1String("token")).toString();
  if (token.isEmpty()) return false;
  if (!SubshapeOfToken(token, out)) return false;
  const QJsonValue area = face.value(QLatin1String("areaMm2"));
  if (area.isDouble()) out.sizeMm = area.toDouble();
  return true;
}

// Strict about structure, lenient about figures: both lists, each address and each token must be
// there, while a missing name, count or area reads as empty or 0. The reason is written only on
// refusal, and out may by then be partly filled, so it is not to be used after false.
bool ReadFacesByNode(const QJsonObject& answer, FacesByNode& out, QString& reason) {
  out = FacesByNode();
  const QJsonValue nodes = answer.value(QLatin1String("nodes"));
  const QJsonValue unattributed = answer.value(QLatin1String("unattributed"));
  if (!nodes.isArray() || !unattributed.isArray())
    return RefuseFaces("a node list and an unattributed list", reason);
  out.name = answer.value(QLatin1String("name")).toString();
  out.specSha256 = answer.value(QLatin1String("specSha256")).toString();
  out.engine = answer.value(QLatin1String("engine")).toString();
  out.solids = WholeOf(answer.value(QLatin1String("solids")));
  out.faces = WholeOf(answer.value(QLatin1String("faces")));
  out.areaMm2 = answer.value(QLatin1String("areaMm2")).toDouble();

  for (const QJsonValue& element : nodes.toArray()) {
    const QJsonObject object = element.toObject();
    NodeFaceList node;
    node.address = object.value(QLatin1String("address")).toString();
    node.kind = object.value(QLatin1String("kind")).toString();
    node.areaMm2 = object.value(QLatin1String("areaMm2")).toDouble();
    const QJsonValue faces = object.value(QLatin1String("faces"));
    if (node.address.isEmpty() || !faces.isArray())
      return RefuseFaces("a node with an address and a face list", reason);
    for (const QJsonValue& face : faces.toArray()) {
      PartSubshape read;
      if (!ReadNodeFace(face.toObject(), read)) return RefuseFaces("a face token ruzezidora mints", reason);
      node.faces.append(std::move(read));
    }
    out.nodes.append(std::move(node));
  }
  for (const QJsonValue& element : unattributed.toArray()) {
    const QJsonObject object = element.toObject();
    PartSubshape read;
    if (!ReadNodeFace(object, read)) return RefuseFaces("a face token ruzezidora mints", reason);
    out.unattributed.append(std::move(read));
    // The two lists grow in step: the text at one place belongs to the face at the same place, so
    // it is added even when empty.
    out.unattributedWhy.append(object.value(QLatin1String("why")).toString());
  }
  return true;
}

// The part's own folder is taken only if it exists now as a directory. An empty path, a vanished
// folder or a plain file gives the fallback, which is not checked.
QString NodeFacesRoot(const QString& partFolder, const QString& fallback) {
  return !partFolder.isEmpty() && QFileInfo(partFolder).isDir() ? partFolder : fallback;
}

QList<int> FacesOfNodeOn(const FacesByNode& answer, const QString& address, const QList<PartSubshape>& partFaces,
                         int& notFound) {
  // Faces are matched by geometry, so the two listings need not number them alike. A node face may
  // match several part faces; they are listed once each, in rising order, while notFound counts
  // the node faces that led to none.
  notFound = 0;
  QList<int> found;
  // Whether each part face is one that no node claims: worked out once per part face,
  // on first need, rather than for every node face that meets it.
  enum : signed char { kUnknown = -1, kClaimed = 0, kUnclaimed = 1 };
  std::vector<signed char> unattributed(static_cast<size_t>(partFaces.size()), kUnknown);
  for (const NodeFaceList& node : answer.nodes) {
    // Carries on after a match, so if the address occurs twice both entries contribute.
    if (node.address != address) continue;
    for (const PartSubshape& face : node.faces) {
      bool any = false;
      for (qsizetype i = 0; i < partFaces.size(); ++i) {
        const PartSubshape& part = partFaces.at(i);
        if (part.kind != QLatin1String("face") || !SameSubshape(part, face)) continue;
        signed char& state = unattributed[static_cast<size_t>(i)];
        if (state == kUnknown) {
          state = kClaimed;
          for (const PartSubshape& loose : answer.unattributed)
            if (SameSubshape(part, loose)) {
              state = kUnclaimed;
              break;
            }
        }
        // This part face also matches one that no node claims, so it is not credited to the node.
        // If it was the only match, the node face is counted in notFound.
        if (state == kUnclaimed) continue;
        any = true;
        // Two node faces can lie within tolerance of the same part face, which must still be
        // listed once.
        if (!found.contains(part.index)) found.append(part.index);
      }
      if (!any) ++notFound;
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

QString NodeFacesSaid(const FacesByNode& answer, const QString& address, const QString& name) {
  // One pass finds the node and adds up the faces of the nodes beneath it, at any depth. The
  // wording then depends on whether the node has faces, only those beneath it have, or none do. An
  // address not in the answer gives empty text.
  const NodeFaceList* node = nullptr;
  qint64 below = 0;
  // The dot belongs to the prefix, so that solid.ab is not taken for a node under solid.a.
  const QString under = address + QLatin1Char('.');
  for (const NodeFaceList& each : answer.nodes) {
    if (each.address == address)
      node = &each;
    else if (each.address.startsWith(under))
      below += each.faces.size();
  }
  if (!node) return QString();
  const qint64 n = node->faces.size();
  if (n > 0) {
    return QStringLiteral("%1: %2 %3, %4")
        .arg(name, QString::number(n), Plural(n, "face", "faces"), FigureArea(node->areaMm2));
  }
  const QString kind = node->kind.toLower();
  if (below == 0)
    return QStringLiteral("%1: the %2 leaves no face on the finished part, and no node under it does either")
        .arg(name, kind);
  return QStringLiteral("%1: the %2 leaves no face on the finished part; the %3 %4 under it belong to the nodes "
                        "below it")
      .arg(name, kind, QString::number(below), Plural(below, "face", "faces"));
}

// ---------------------------------------------------------------------------
// Measurements

bool ReadPartMeasured(const QJsonObject& answer, PartMeasured& out) {
  // Requires what, unit, a numeric value and at least one token; method, basis, nearest points and
  // time may be absent. The record is emptied first and can be partly filled when false is
  // returned.
  out = PartMeasured();
  const QString what = answer.value(QLatin1String("what")).toString();
  const QString unit = answer.value(QLatin1String("unit")).toString();
  if (what.isEmpty() || unit.isEmpty()) return false;
  const QJsonValue value = answer.value(QLatin1String("value"));
  if (!value.isDouble()) return false;
  out.what = what;
  out.value = value.toDouble();
  out.unit = unit;
  out.method = answer.value(QLatin1String("method")).toString();
  out.basis = answer.value(QLatin1String("basis")).toString();

  const QJsonArray subshapes = answer.value(QLatin1String("subshapes")).toArray();
  for (const QJsonValue& element : subshapes) {
    const QString token = element.toObject().value(QLatin1String("token")).toString();
    if (token.isEmpty()) return false;
    // Order matters: MeasuredRows shows the first token as a and the second as b.
    out.tokens.append(token);
  }
  if (out.tokens.isEmpty()) return false;
  // The tokens are what was measured; the full records are a bonus that a subshape
  // without a kind may cost, without refusing the measurement.
  ReadPartSubshapes(subshapes, out.subshapes);

  const QJsonValue nearest = answer.value(QLatin1String("nearestMm"));
  if (nearest.isArray()) {
    const QJsonArray two = nearest.toArray();
    // Both points must be triples before either is stored, so hasNearest never stands for half a
    // pair.
    if (two.size() == 2 && two.at(0).isArray() && two.at(1).isArray() && two.at(0).toArray().size() == 3 &&
        two.at(1).toArray().size() == 3) {
      out.hasNearest = true;
      for (int p = 0; p < 2; ++p) {
        const QJsonArray xyz = two.at(p).toArray();
        for (int i = 0; i < 3; ++i) out.nearestMm[p][i] = xyz.at(i).toDouble();
      }
    }
  }
  const QJsonValue ms = answer.value(QLatin1String("ms"));
  // -1 says that no time was given, as 0 could be a real reading.
  out.ms = ms.isDouble() ? ms.toDouble() : -1;
  return true;
}

QString MeasuredValueText(const PartMeasured& measured) {
  // Each unit to the places a designer reads it in: a micrometre of a length, a
  // hundredth of a square millimetre or of a degree; the person's chosen decimals and
  // unit system win as everywhere.
  const QString& unit = measured.unit;
  const int places = unit == QLatin1String("mm2") || unit == QLatin1String("deg") ? 2
                     : unit == QLatin1String("mm3")                              ? 1
                                                                                 : 3;
  return Figures::InPrint(MeasuredFigure(measured.value, unit, places));
}

QString MeasuredFigure(double value, const QString& unit, int places) {
  // Converted into inches or metres, a figure carries the four significant figures the
  // person chose rather than the millimetre places shifted along (0.3150 in, never
  // 0.31496 in), and never fewer places than the measured unit's own: a zero distance
  // reads 0.000 in as it reads 0.000 mm, and 320 mm reads 12.598 in.
  const Figures::Setting& now = Figures::Now();
  const Figures::Converted converted = Figures::InSystem(value, unit, now.system);
  // A negative decimals means that the person chose none. Only then, and only when the unit has
  // changed, does the rule of significant figures below apply.
  if (now.decimals >= 0 || converted.unit == unit) return FigureAt(value, unit, places, Figures::Zeros::Keep);
  QString number = Figures::Number(converted.value, 4);
  // Counts the places that four significant figures left. 320 mm comes to 12.60 in with two, fewer
  // than the three asked for, so it is printed again as 12.598; 0.3150 has four and stays.
  const qsizetype dot = number.indexOf(QLatin1Char('.'));
  const qsizetype shownPlaces = dot < 0 ? 0 : number.size() - dot - 1;
  // In a number with an exponent, the digits after the point are not decimal places, so it is left
  // as it is.
  if (!number.contains(QLatin1Char('e')) && shownPlaces < places)
    number = Figures::Places(converted.value, places, Figures::Zeros::Keep);
  return Figures::Internal::Joined(number, Figures::InPrint(Figures::DisplayUnit(converted.unit)));
}

// Gives five rows in a fixed order, each a name, a tab and a value. A missing b or basis shows the
// none mark, and value(0) gives empty text rather than reading outside an empty list.
QStringList MeasuredRows(const PartMeasured& measured) {
  const QString none = RecordFields::kNone;
  return QStringList{
      QStringLiteral("what\t%1").arg(measured.what),
      QStringLiteral("a\t%1").arg(measured.tokens.value(0)),
      QStringLiteral("b\t%1").arg(measured.tokens.size() >= 2 ? measured.tokens.at(1) : none),
      QStringLiteral("value\t%1").arg(MeasuredValueText(measured)),
      QStringLiteral("basis\t%1").arg(measured.basis.isEmpty() ? none : measured.basis),
  };
}

// The radius is asked about first, so an edge that has one is measured by radius and not by
// length, and likewise a face by radius and not by area.
QString MeasureWhatForOne(const PartSubshape& picked) {
  if (picked.hasRadius) return QStringLiteral("radius");
  if (picked.kind == QLatin1String("edge")) return QStringLiteral("length");
  return QStringLiteral("area");
}

QString MeasureWhatForPair(bool angle) { return angle ? QStringLiteral("angle") : QStringLiteral("distance"); }

// ---------------------------------------------------------------------------
// Body kinds and members

namespace {

// The one member that is a count. The helpers below single it out to give it whole numbers, no
// unit and a range of its own.
const QString kSidesCount = QStringLiteral("sidesCount");

}  // namespace

// Each of these has a branch in NodeForFootprint. A kind added here without one there would get an
// empty node, from NodeForNumbers too.
QStringList PlaceableKinds() {
  static const QStringList kinds{"box", "cylinder", "cone", "sphere", "wedge", "torus"};
  return kinds;
}

// The placeable kinds plus tube, prism and coil, which NodeForNumbers builds itself. WhyNoSuchKind
// takes its wording from the difference between the two lists.
QStringList NumbersKinds() {
  static const QStringList kinds{"box", "cylinder", "cone", "sphere", "tube", "wedge", "torus", "prism", "coil"};
  return kinds;
}

QStringList SketchKinds() {
  static const QStringList kinds{"revolve", "sweep"};
  return kinds;
}

// None of these is in PlaceableKinds, and the two lists together name the twelve kinds that
// MembersOfKind knows.
QStringList KindsThatNeedMore() {
  static const QStringList kinds{"tube", "prism", "revolve", "loft", "sweep", "coil"};
  return kinds;
}

// The names are the keys used in a body's node, and their order is the order in which
// MembersInWords lists them. Case is ignored, and an unknown kind gives an empty list.
QStringList MembersOfKind(const QString& kind) {
  static const QHash<QString, QStringList> members{
      {"box", {"sizeMm"}},
      {"cylinder", {"radiusMm", "heightMm"}},
      {"cone", {"radius1Mm", "radius2Mm", "heightMm"}},
      {"sphere", {"radiusMm"}},
      {"tube", {"outerRadiusMm", "innerRadiusMm", "heightMm"}},
      {"wedge", {"sizeMm", "topSizeMm"}},
      {"torus", {"radiusMm", "tubeRadiusMm"}},
      {"prism", {"sidesCount", "circumradiusMm", "heightMm"}},
      {"revolve", {"profileMm", "angleDeg"}},
      {"loft", {"sectionsMm"}},
      {"sweep", {"pathMm", "radiusMm"}},
      {"coil", {"pitchMm", "heightMm", "radiusMm", "wireRadiusMm"}},
  };
  return members.value(kind.toLower());
}

QString MemberInWords(const QString& member) {
  static const QHash<QString, QString> words{
      {"sizeMm", "size"},
      {"topSizeMm", "top size"},
      {"radiusMm", "radius"},
      {"radius1Mm", "bottom radius"},
      {"radius2Mm", "top radius"},
      {"heightMm", "height"},
      {"outerRadiusMm", "outer radius"},
      {"innerRadiusMm", "inner radius"},
      {"tubeRadiusMm", "tube radius"},
      {"sidesCount", "number of sides"},
      {"circumradiusMm", "corner radius"},
      {"profileMm", "profile"},
      {"angleDeg", "angle"},
      {"sectionsMm", "sections"},
      {"pathMm", "path"},
      {"pitchMm", "pitch"},
      {"wireRadiusMm", "wire radius"},
  };
  // A member with no words of its own comes back under its own name, so it still shows.
  return words.value(member, member);
}

QStringList MembersInWords(const QString& kind) {
  QStringList words;
  for (const QString& member : MembersOfKind(kind)) words.append(MemberInWords(member));
  return words;
}

bool MemberIsWholeNumber(const QString& member) { return member == kSidesCount; }

// The unit follows from the end of the name: Deg means degrees, and all else but the side count is
// a length. The leading space is part of the suffix.
QString MemberSuffix(const QString& member) {
  if (member == kSidesCount) return QString();
  if (member.endsWith(QLatin1String("Deg"))) return QStringLiteral(" deg");
  return QStringLiteral(" mm");
}

// Only the position goes below zero, as it may lie on either side of the origin. A plain length
// may be 0 here; the least size of a body is a separate matter, settled by WhySizeRefused.
void MemberRange(const QString& member, double& low, double& high) {
  if (member == kSidesCount) {
    low = 3;
    high = 64;
  } else if (member.endsWith(QLatin1String("Deg"))) {
    low = 0.01;
    high = 360;
  } else if (member == QLatin1String("atMm")) {
    low = -100000;
    high = 100000;
  } else {
    low = 0;
    high = 10000;
  }
}

// Begins in lower case because WhyKindNeedsMore and WhyNumbersCannot set it in the middle of their
// own sentences.
QString LoftIsBuiltElsewhere() {
  return QStringLiteral(
      "two closed outlines at their own z, and this window holds one sketch; File > New Part from Shape builds a loft "
      "as a part of its own");
}

// Empty text means accepted, and 0.01 itself passes. The placeholders are numbered, so the least
// size fills the later gap in the sentence although it is given first.
QString WhySizeRefused(double size) {
  static constexpr double kLeast = 0.01;
  // Written so that NaN is refused too.
  if (size >= kLeast) return QString();
  return QStringLiteral("too small to build: %2 mm across, and a body is %1 mm at least; drag farther, or zoom in")
      .arg(Figures::Places(kLeast, 2, Figures::Zeros::Keep), Figures::Places(size, 3, Figures::Zeros::Keep));
}

// Looks for the smallest figure and lets WhySizeRefused judge it: a box of [20, 0.002, 5] is
// refused for its 0.002. The search starts at the least size itself, so a node with nothing
// smaller passes.
QString WhyMembersRefused(const QJsonObject& node) {
  // Positions and turns may be zero or negative, and a cone or wedge may narrow to nothing:
  // NodeForFootprint itself writes a radius2Mm of 0.
  static const QStringList passed{"kind", "atMm", "rotateDeg", "radius1Mm", "radius2Mm", "topSizeMm"};
  double smallest = 0.01;
  for (auto it = node.constBegin(); it != node.constEnd(); ++it) {
    if (passed.contains(it.key())) continue;
    const QJsonValue value = it.value();
    if (value.isDouble()) {
      smallest = std::min(smallest, value.toDouble());
    } else if (value.isArray()) {
      // Lists within a list are not looked into, so the coordinates of nested points cannot cause
      // a refusal.
      for (const QJsonValue& element : value.toArray())
        if (element.isDouble()) smallest = std::min(smallest, element.toDouble());
    }
  }
  return WhySizeRefused(smallest);
}

// Gives empty text for a kind that needs nothing more and for an unknown one. A tube gives its
// outer radius, inner radius and height, in the order of MembersOfKind.
QString WhyKindNeedsMore(const QString& kind) {
  const QString lower = kind.toLower();
  if (!KindsThatNeedMore().contains(lower)) return QString();
  const QString joined = MembersInWords(lower).join(QStringLiteral(", "));
  if (lower == QLatin1String("loft")) return QStringLiteral("needs  %1, %2").arg(joined, LoftIsBuiltElsewhere());
  return QStringLiteral("needs  %1").arg(joined);
}

// Covers the kinds whose shape comes from lists of points, which single number fields cannot hold.
// Any other name gives empty text.
QString WhyNumbersCannot(const QString& kind) {
  static const QHash<QString, QString> lists{
      {"revolve", "a profile, which is a list of corners; Sketch, then Revolve"},
      {"loft", "sections, " + LoftIsBuiltElsewhere()},
      {"sweep", "a path, which is a list of points; Sketch, then Sweep"},
  };
  const auto found = lists.constFind(kind.toLower());
  if (found == lists.constEnd()) return QString();
  return QStringLiteral("drawn, not typed  %1").arg(found.value());
}

// The sentence is put together from the lists above, so it follows them when they change. At
// present typedOnly comes to tube, prism and coil.
QString WhyNoSuchKind(const QString& kind) {
  QStringList typedOnly;
  for (const QString& k : NumbersKinds())
    if (!PlaceableKinds().contains(k)) typedOnly.append(k);
  const QString separator = QStringLiteral(", ");
  // All the texts go into one arg call, so a kind that itself contains "%2" is not taken for a
  // placeholder.
  return QStringLiteral(
             "New Body has no route for the kind \"%1\": a drag places %2; the numbers form adds %3; the open "
             "sketch gives %4; every other kind is written in a spec and built with Build")
      .arg(kind, PlaceableKinds().join(separator), typedOnly.join(separator), SketchKinds().join(separator));
}

// ---------------------------------------------------------------------------
// Body nodes from footprints and numbers

QJsonObject NodeForFootprint(const QString& kind, const Vec3& first, const Vec3& second, float height) {
  // Box and wedge take the two points as opposite corners; the round kinds take the first as
  // centre and the distance to the second as radius. From (10, 20) to (4, 28) with height 5, a box
  // measures 6 by 8 by 5 and sits at (4, 20), while a cylinder has radius 10 and sits at (10, 20).
  // The points' z is not used.
  const QString k = kind.toLower();
  // Worked in double on the single-precision values given: 0.1f is written as
  // 0.10000000149011612, never rounded to a tidier decimal.
  const double ax = first.x, ay = first.y, bx = second.x, by = second.y, h = height;
  const double w = std::fabs(bx - ax);
  const double d = std::fabs(by - ay);
  const double r = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
  // The lower corner on each axis, so the points may be given in either order.
  const double x0 = ax > bx ? bx : ax;
  const double y0 = ay > by ? by : ay;
  QJsonObject node{{"kind", k}};
  if (k == QLatin1String("box")) {
    node.insert("sizeMm", QJsonArray{w, d, h});
    node.insert("atMm", QJsonArray{x0, y0, 0});
  } else if (k == QLatin1String("wedge")) {
    node.insert("sizeMm", QJsonArray{w, d, h});
    node.insert("topSizeMm", QJsonArray{w * 0.5, h});
    node.insert("atMm", QJsonArray{x0, y0, 0});
  } else if (k == QLatin1String("cylinder")) {
    node.insert("radiusMm", r);
    node.insert("heightMm", h);
    node.insert("atMm", QJsonArray{ax, ay, 0});
  } else if (k == QLatin1String("cone")) {
    node.insert("radius1Mm", r);
    node.insert("radius2Mm", 0);
    node.insert("heightMm", h);
    node.insert("atMm", QJsonArray{ax, ay, 0});
  } else if (k == QLatin1String("sphere")) {
    node.insert("radiusMm", r);
    // A ball centred at height r touches z = 0 with its lowest point. The height passed in is not
    // used for this kind.
    node.insert("atMm", QJsonArray{ax, ay, r});
  } else if (k == QLatin1String("torus")) {
    node.insert("radiusMm", r);
    // The height serves both as the tube's radius and as the lift: a height of 2 gives a tube
    // radius of 2 and a z of 2.
    node.insert("tubeRadiusMm", h);
    node.insert("atMm", QJsonArray{ax, ay, h});
  } else {
    return QJsonObject();
  }
  return node;
}

// Scales a starting body from one figure. With 10, a tube gets radii 10 and 5 and height 10; a
// coil gets pitch 5, height 40, radius 10 and wire radius 1.
QJsonObject NodeForNumbers(const QString& kind, double size) {
  const QString k = kind.toLower();
  if (PlaceableKinds().contains(k)) {
    // The square from the origin to (s, s): round bodies reach its far corner, so
    // their radius is s times the square root of two.
    const float s = static_cast<float>(size);
    // This route passes through single precision, so 0.1 is stored as 0.10000000149011612, while
    // the kinds below keep the double as given.
    return NodeForFootprint(k, Vec3{0, 0, 0}, Vec3{s, s, 0}, s);
  }
  QJsonObject node{{"kind", k}, {"atMm", QJsonArray{0, 0, 0}}};
  if (k == QLatin1String("tube")) {
    node.insert("outerRadiusMm", size);
    node.insert("innerRadiusMm", size * 0.5);
    node.insert("heightMm", size);
  } else if (k == QLatin1String("prism")) {
    node.insert("sidesCount", 6);
    node.insert("circumradiusMm", size);
    node.insert("heightMm", size);
  } else if (k == QLatin1String("coil")) {
    node.insert("pitchMm", size * 0.5);
    node.insert("heightMm", size * 4);
    node.insert("radiusMm", size);
    node.insert("wireRadiusMm", size / 10);
  } else {
    // Revolve, loft and sweep end here along with unknown names; the node begun above is dropped,
    // so the caller sees an empty object.
    return QJsonObject();
  }
  return node;
}

// ---------------------------------------------------------------------------
// Moved references

namespace {

const QRegularExpression& MovedReferenceSentence() {
  // Seven fields, as SubshapeOfToken expects, but for faces and edges only. The inner groups do
  // not capture, so in the sentence below capture 1 is the old token and capture 2 the new.
  static const QString token =
      QStringLiteral("(?:face|edge):[A-Za-z]+:[-0-9.e]+:[-0-9.e,]+:[-0-9.e,]*:[^:\\s]*:[0-9]+");
  // No semicolon may stand between the old token and the one that opens the closing phrase, which
  // ties that token to its own replacement.
  static const QRegularExpression sentence(
      QStringLiteral("\\((%1)\\)[^;]*; the nearest (?:face|edge) of that geometry and direction is (%1)").arg(token));
  return sentence;
}

// Returns a copy in which each string equal to from is replaced, at any depth. Longer text that
// merely contains the token is left alone, and so are object keys.
QJsonValue MovedReferenceReplaced(const QJsonValue& value, const QString& from, const QString& to) {
  if (value.isString()) return value.toString() == from ? QJsonValue(to) : value;
  if (value.isArray()) {
    QJsonArray array = value.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) array.replace(i, MovedReferenceReplaced(array.at(i), from, to));
    return array;
  }
  if (value.isObject()) {
    QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) *it = MovedReferenceReplaced(*it, from, to);
    return object;
  }
  return value;
}

}  // namespace

// Returns true only when spec has changed, and otherwise leaves it as it was. A reason in another
// form changes nothing.
bool FollowMovedReference(const QString& reason, QJsonObject& spec) {
  if (spec.isEmpty()) return false;
  const QRegularExpressionMatch match = MovedReferenceSentence().match(reason);
  if (!match.hasMatch()) return false;
  const QJsonObject rewritten = MovedReferenceReplaced(spec, match.captured(1), match.captured(2)).toObject();
  // An equal result means that no string in the spec is the old token, or that both tokens are the
  // same.
  if (rewritten.isEmpty() || rewritten == spec) return false;
  spec = rewritten;
  return true;
}

QString ThreeMmOrNotGiven(const QJsonArray& values) {
  // Fewer than three values give these words, which also keeps the reads below inside the list.
  // Values after the third are not shown.
  if (values.size() <= 2) return QStringLiteral("not given");
  return FigureOfRecordJoined3(values.at(0).toDouble(), values.at(1).toDouble(), values.at(2).toDouble(),
                               QStringLiteral(", "), QStringLiteral("mm"), 3, Figures::Zeros::Keep);
}
