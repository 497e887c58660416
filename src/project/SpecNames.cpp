/*
 * Turns a JSON spec node into the short name a row shows. SolidRowName writes the three face edits
 * itself and builds other names as SolidNoun followed by SolidFigures. SolidFigures puts the
 * node's keys in order, asks FigureOf for the words of each and cuts the result to about four
 * words. An empty string from FigureOf or its helpers means "show nothing", and SolidFigures drops
 * such figures before joining. The functions keep no state between calls beyond constant tables.
 */
#include "project/SpecNames.h"

#include "common/Figures.h"
#include "common/RecordFields.h"
#include "partfacts/FaceWords.h"
#include "partfacts/FieldLabel.h"
#include "partfacts/PartSession.h"

#include <QSet>
#include <QStringList>

#include <cmath>

namespace {

// Which figures come first in a name.
const QStringList& FigureOrder() {
  // The order decides what survives, because SolidFigures cuts from the tail. A key that is absent
  // here can still show, but only after these. Neighbours are also meant to read together: thread
  // "M6", fit "tap" and depthMm 12 give "M6 tap x 12".
  static const QStringList order{
      "thread",        "fit",          "sizeMm",      "radiiMm",        "factors",       "sidesCount",
      "radiusMm",      "radius1Mm",    "radius2Mm",   "circumradiusMm", "outerRadiusMm", "innerRadiusMm",
      "tubeRadiusMm",  "wireRadiusMm", "pitchMm",     "heightMm",       "depthMm",       "thicknessMm",
      "distanceMm",    "growMm",       "taperDeg",    "count",          "stepMm",        "stepDeg",
      "axis",          "angleDeg",     "planeNormal", "topSizeMm",      "join",          "counterboreMm",
      "countersinkMm", "profileMm",    "pathMm",      "sectionsMm"};
  return order;
}

QString Prefixed(const QString& prefix, const QJsonValue& value) {
  // A value that is not a number gives an empty figure, so a prefix never stands alone in a name.
  if (!value.isDouble()) return QString();
  return prefix + Short(value.toDouble());
}

QString NumberOnly(const QString& pattern, const QJsonValue& value) {
  if (!value.isDouble()) return QString();
  return pattern.arg(Short(value.toDouble()));
}

// Euclidean length of an array of any size: [3, 4, 0] gives 5. Entries that are not numbers count
// as 0, and a value that is not an array gives 0.
double LengthOf(const QJsonValue& value) {
  double sum = 0;
  for (const QJsonValue& v : value.toArray()) {
    const double d = v.toDouble(0);
    sum += d * d;
  }
  return std::sqrt(sum);
}

// Names a coordinate axis by its letter and any other direction by its components. The sign is
// dropped, so [0, 0, -1] and [0, 0, 1] both read "about z".
QString AxisFigure(const QJsonValue& value) {
  const QJsonArray a = value.toArray();
  if (value.isArray() && a.size() == 3) {
    const double m[3] = {std::fabs(a.at(0).toDouble(0)), std::fabs(a.at(1).toDouble(0)),
                         std::fabs(a.at(2).toDouble(0))};
    static const char* const letters[3] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
      // One component must be about 1 or larger and the other two practically zero. [0, 0, 2]
      // therefore still reads "about z", while [0, 0.6, 0.8] falls through to "about 0,0.6,0.8".
      if (m[i] > 0.999999 && m[(i + 1) % 3] < 1e-9 && m[(i + 2) % 3] < 1e-9) {
        return QStringLiteral("about %1").arg(QLatin1String(letters[i]));
      }
    }
  }
  return QStringLiteral("about %1").arg(Triple(value, QStringLiteral(",")));
}

// Counts runs between blanks, so the separators inside a figure count too: "10 x 20 x 5" is five
// words.
int Words(const QString& text) {
  return int(text.split(u' ', Qt::SkipEmptyParts).size());
}

}  // namespace

QString Short(double x) {
  return Figures::Shortest(std::round(x * 10000) / 10000);
}

// Joins an array of any length, not just three entries. An entry that is not a number is written
// as 0, which keeps the others in their places.
QString Triple(const QJsonValue& array, const QString& separator) {
  if (!array.isArray()) return QString();
  QStringList parts;
  for (const QJsonValue& v : array.toArray()) parts << Short(v.toDouble(0));
  return parts.join(separator);
}

QString Solids(int count) {
  return QStringLiteral("%1 solid%2")
      .arg(QString::number(count), count == 1 ? QString() : QStringLiteral("s"));
}

QString Volume(double mm3) {
  return FigureOfRecord(mm3, QStringLiteral("mm3"), 6, Figures::Zeros::Trim);
}

QString Millimetres(const std::array<double, 3>& xyz, bool present) {
  // When present is false the coordinates are not looked at, so the caller may pass any values.
  if (!present) return RecordFields::kNone;
  return FigureJoined3(xyz[0], xyz[1], xyz[2], QStringLiteral(", "), QStringLiteral("mm"), 2,
                       Figures::Zeros::Keep);
}

// Gives the words for one key of a node. The node itself is needed because radius2Mm depends on
// its neighbours and the fallback label depends on the kind. The tests run from special keys to
// the general fallback, so a new special key must be handled before the label is looked up.
QString FigureOf(const QString& key, const QJsonValue& value, const QJsonObject& node) {
  static const QSet<QString> none{"kind",  "atMm",        "rotateDeg", "sketch",    "face", "edges",
                                  "faces", "neutralFace", "openFaces", "direction", "keep", "planeAtMm"};
  // These keys are silenced before anything else; otherwise the fallback at the end would label
  // their strings, numbers and arrays and use up the word limit.
  if (none.contains(key)) return QString();
  if (key == "sizeMm" || key == "radiiMm" || key == "factors") return Triple(value, QStringLiteral(" x "));
  if (key == "topSizeMm") return QStringLiteral("top %1").arg(Triple(value, QStringLiteral(" x ")));
  if (key == "radiusMm" || key == "radius1Mm" || key == "circumradiusMm" || key == "outerRadiusMm") {
    return Prefixed(QStringLiteral("r"), value);
  }
  if (key == "radius2Mm") {
    // Beside radius1Mm the second radius is an equal partner, as in "r5 r3". Without it the value
    // is the end of a range: radiusMm 2 and radius2Mm 4 give "r2 to r4".
    return Prefixed(node.contains(QLatin1String("radius1Mm")) ? QStringLiteral("r") : QStringLiteral("to r"),
                    value);
  }
  if (key == "innerRadiusMm" || key == "tubeRadiusMm" || key == "wireRadiusMm")
    return Prefixed(QStringLiteral("r"), value);
  if (key == "heightMm") return Prefixed(QStringLiteral("h"), value);
  if (key == "thicknessMm") return Prefixed(QStringLiteral("t"), value);
  if (key == "pitchMm") return Prefixed(QStringLiteral("p"), value);
  if (key == "depthMm") return Prefixed(QStringLiteral("x "), value);
  if (key == "distanceMm") return NumberOnly(QStringLiteral("%1"), value);
  if (key == "growMm") return Prefixed(QStringLiteral("grow "), value);
  if (key == "taperDeg") return NumberOnly(QStringLiteral("taper %1\u00B0"), value);
  if (key == "angleDeg" || key == "stepDeg") return NumberOnly(QStringLiteral("%1\u00B0"), value);
  if (key == "count") return NumberOnly(QStringLiteral("%1 x"), value);
  // The step is a vector and only its length is shown: [0, 10, 0] reads "10 mm".
  if (key == "stepMm") return QStringLiteral("%1 mm").arg(Short(LengthOf(value)));
  if (key == "axis" || key == "planeNormal") return AxisFigure(value);
  if (key == "aboutMm" || key == "offsetMm" || key == "minEdgeMm" || key == "maxEdgeMm") return QString();
  if (key == "offsetFrom") {
    return value.isString() && value.toString() == QLatin1String("centroid") ? QStringLiteral("from centroid")
                                                                             : QString();
  }
  if (key == "sidesCount") return NumberOnly(QStringLiteral("%1 sides"), value);
  if (key == "thread" || key == "join") return value.isString() ? value.toString() : QString();
  // Only "tap" is worth a word; any other fit leaves the name unchanged.
  if (key == "fit")
    return value.isString() && value.toString() == QLatin1String("tap") ? QStringLiteral("tap") : QString();
  // Point lists are given by their size, since the coordinates would overrun the name.
  if (key == "profileMm" || key == "pathMm") return QStringLiteral("%1 pts").arg(value.toArray().size());
  if (key == "sectionsMm") return QStringLiteral("%1 sections").arg(value.toArray().size());
  if (key == "counterboreMm") return QStringLiteral("counterbored");
  if (key == "countersinkMm") return QStringLiteral("countersunk");
  // Keys without a rule of their own get the label for this kind plus the value. Booleans, nulls
  // and objects match none of the tests below and stay out of the name.
  const QString label = FieldLabel(RecordFields::Text(node, "kind"), key);
  if (value.isDouble()) return QStringLiteral("%1 %2").arg(label, Short(value.toDouble()));
  if (value.isString()) return QStringLiteral("%1 %2").arg(label, value.toString());
  if (value.isArray()) return QStringLiteral("%1 %2").arg(label, Triple(value, QStringLiteral(",")));
  return QString();
}

// Collects figures in two passes, first the ranked keys and then whatever else the node holds, and
// trims the list to whole figures.
QString SolidFigures(const QJsonObject& node) {
  QSet<QString> taken;
  QStringList kept;
  for (const QString& key : FigureOrder()) {
    if (!node.contains(key)) continue;
    // Marked even when the figure turns out empty, so the second pass does not ask for the same
    // key again.
    taken.insert(key);
    const QString figure = FigureOf(key, node.value(key), node);
    if (!figure.isEmpty()) kept << figure;
  }
  // QJsonObject keeps its keys sorted by code unit.
  for (auto it = node.begin(); it != node.end(); ++it) {
    // Nested solids are skipped, so a name describes the node itself and not its inputs.
    if (IsSolidNode(it.value()) || taken.contains(it.key())) continue;
    taken.insert(it.key());
    const QString figure = FigureOf(it.key(), it.value(), node);
    if (!figure.isEmpty()) kept << figure;
  }
  const QString joined = kept.join(u' ');
  // A single figure is never cut, however long: a lone "10 x 20 x 5" stays whole at five words.
  if (Words(joined) <= 4 || kept.size() <= 1) return joined;
  QStringList shortened;
  int sum = 0;
  for (const QString& figure : kept) {
    const int words = Words(figure);
    // Stops at the first figure that would pass four words, without trying shorter ones behind it.
    // "6 x", "10 mm" and "about z" become "6 x 10 mm". The first figure is always taken, so the
    // result cannot be empty here.
    if (sum + words > 4 && !shortened.isEmpty()) break;
    shortened << figure;
    sum += words;
  }
  return shortened.join(u' ');
}

// Three kinds have a fixed noun, matched in any case. Others only get a capital first letter, so
// "cylinder" becomes "Cylinder".
QString SolidNoun(const QString& kind) {
  if (kind.isEmpty()) return QString();
  if (kind.compare(QLatin1String("xor"), Qt::CaseInsensitive) == 0) return QStringLiteral("XOR");
  if (kind.compare(QLatin1String("pad"), Qt::CaseInsensitive) == 0) return QStringLiteral("Extrude");
  if (kind.compare(QLatin1String("pocket"), Qt::CaseInsensitive) == 0) return QStringLiteral("Extruded Cut");
  return kind.left(1).toUpper() + kind.mid(1);
}

QString FaceShort(const QString& token) {
  // Only the part after the last colon is kept; a token without a colon is used whole. "face:12"
  // gives "Face 12".
  const qsizetype colon = token.lastIndexOf(u':');
  const QString tail = colon < 0 ? token : token.mid(colon + 1);
  if (token.startsWith(QLatin1String("face:"))) return QStringLiteral("Face ") + tail;
  // The engine's own "Face3" reads as the window names a face elsewhere, "Face 3".
  return FaceRefWords(tail);
}

// The leading blank belongs to the result, so callers append it directly and a node without faces
// leaves no trailing blank.
QString FacesShort(const QJsonObject& node) {
  const QJsonArray faces = node.value(QLatin1String("faces")).toArray();
  if (faces.isEmpty()) return QString();
  QStringList shorts;
  for (const QJsonValue& face : faces) shorts << FaceShort(face.isString() ? face.toString() : QString());
  return QStringLiteral(" (%1)").arg(shorts.join(QStringLiteral(", ")));
}

QString SolidRowName(const QJsonObject& node) {
  const QString kind = RecordFields::Text(node, "kind");
  if (kind == QLatin1String("offsetface")) {
    return QStringLiteral("Push/Pull %1 mm%2")
        .arg(Short(RecordFields::Num(node, "distanceMm")), FacesShort(node));
  }
  if (kind == QLatin1String("deleteface")) return QStringLiteral("Delete Face%1").arg(FacesShort(node));
  if (kind == QLatin1String("moveface")) {
    // The mere presence of turnDeg makes the move a turn, and moveMm is then not mentioned.
    if (node.contains(QLatin1String("turnDeg"))) {
      return QStringLiteral("Move Face %1\u00B0%2")
          .arg(Short(RecordFields::Num(node, "turnDeg")), FacesShort(node));
    }
    // The distance is the length of the move vector: [3, 4, 0] reads "5 mm", without its
    // direction.
    return QStringLiteral("Move Face %1 mm%2")
        .arg(Short(LengthOf(node.value(QLatin1String("moveMm")))), FacesShort(node));
  }
  const QString noun = SolidNoun(kind);
  const QString figures = SolidFigures(node);
  return figures.isEmpty() ? noun : noun + u' ' + figures;
}
