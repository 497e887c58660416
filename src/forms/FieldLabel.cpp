/*
 * Turns a field name into the label of its form row. FieldLabel asks the table in Words twice,
 * first under "kind/field" and then under the bare field name, and falls back on MadeLabel when
 * both come back empty. An entry that needs different wording for one kind therefore goes in under
 * the combined key, and the other kinds keep the shared entry or the made label.
 */
#include "forms/FieldLabel.h"

#include <QChar>
#include <QHash>

namespace {

// Keys with a slash apply to one kind only. "pattern/count" gives "Copies" for a pattern, while
// "count" has no entry of its own, so another kind gets the made label "Count". An entry with an
// empty label would count as missing, because the lookup tells a hit from a miss by the text being
// empty.
const QHash<QString, QString>& Words() {
  // Built once on first use and kept for the life of the program.
  static const QHash<QString, QString> words{
      {QStringLiteral("sizeMm"), QStringLiteral("Size, mm")},
      {QStringLiteral("tangentChain"), QStringLiteral("Tangent edge chain")},
      {QStringLiteral("toleranceMm"), QStringLiteral("Additional tolerance, mm")},
      {QStringLiteral("atMm"), QStringLiteral("Position, mm")},
      {QStringLiteral("rotateDeg"), QStringLiteral("Rotation, degrees")},
      {QStringLiteral("cone/radius1Mm"), QStringLiteral("Radius at the bottom, mm")},
      {QStringLiteral("cone/radius2Mm"), QStringLiteral("Radius at the top, mm")},
      {QStringLiteral("fillet/radius2Mm"), QStringLiteral("Radius at the far end, mm")},
      {QStringLiteral("minEdgeMm"), QStringLiteral("Shortest edge taken, mm")},
      {QStringLiteral("maxEdgeMm"), QStringLiteral("Longest edge taken, mm")},
      {QStringLiteral("offsetMm"), QStringLiteral("Offset on the face, mm")},
      {QStringLiteral("offsetFrom"), QStringLiteral("Offset from")},
      {QStringLiteral("face"), QStringLiteral("Placement face")},
      {QStringLiteral("neutralFace"), QStringLiteral("Neutral face")},
      {QStringLiteral("openFaces"), QStringLiteral("Open faces")},
      {QStringLiteral("draft/faces"), QStringLiteral("Faces to tilt")},
      {QStringLiteral("edges"), QStringLiteral("Edges")},
      {QStringLiteral("of"), QStringLiteral("Body")},
      {QStringLiteral("a"), QStringLiteral("First shape")},
      {QStringLiteral("b"), QStringLiteral("Second shape")},
      {QStringLiteral("counterboreMm"), QStringLiteral("Counterbore, mm")},
      {QStringLiteral("countersinkMm"), QStringLiteral("Countersink")},
      {QStringLiteral("sketch"), QStringLiteral("Sketch")},
      {QStringLiteral("growMm"), QStringLiteral("Grow the outline, mm")},
      {QStringLiteral("taperDeg"), QStringLiteral("Taper, degrees")},
      {QStringLiteral("direction"), QStringLiteral("Direction")},
      {QStringLiteral("planeNormal"), QStringLiteral("Plane normal")},
      {QStringLiteral("planeAtMm"), QStringLiteral("Plane through, mm")},
      {QStringLiteral("keep"), QStringLiteral("Keep")},
      {QStringLiteral("factors"), QStringLiteral("Factors x, y, z")},
      {QStringLiteral("pattern/stepMm"), QStringLiteral("Step, mm")},
      {QStringLiteral("axis"), QStringLiteral("Axis")},
      {QStringLiteral("aboutMm"), QStringLiteral("About, mm")},
      {QStringLiteral("stepDeg"), QStringLiteral("Turn between copies, degrees")},
      {QStringLiteral("pattern/count"), QStringLiteral("Copies")},
      {QStringLiteral("join"), QStringLiteral("Corners")},
      {QStringLiteral("distanceMm"), QStringLiteral("Distance, mm")},
      {QStringLiteral("thicknessMm"), QStringLiteral("Wall, mm")},
      {QStringLiteral("depthMm"), QStringLiteral("Depth, mm")},
      {QStringLiteral("sidesCount"), QStringLiteral("Sides")},
      {QStringLiteral("circumradiusMm"), QStringLiteral("Circumradius, mm")},
      {QStringLiteral("profileMm"), QStringLiteral("Profile corners, mm")},
      {QStringLiteral("pathMm"), QStringLiteral("Path points, mm")},
      {QStringLiteral("sectionsMm"), QStringLiteral("Sections, mm")},
      {QStringLiteral("radiiMm"), QStringLiteral("Semi-axes, mm")},
      {QStringLiteral("topSizeMm"), QStringLiteral("Top size, mm")},
      {QStringLiteral("thread/radiusMm"), QStringLiteral("Core radius, mm")},
      {QStringLiteral("thread/depthMm"), QStringLiteral("Ridge depth, mm")},
      {QStringLiteral("thread/angleDeg"), QStringLiteral("Flank angle, degrees")},
      {QStringLiteral("hole/thread"), QStringLiteral("Size")},
      {QStringLiteral("hole/fit"), QStringLiteral("Fit")},
  };
  return words;
}

bool IsUpper(QChar c) { return c.category() == QChar::Letter_Uppercase; }
bool IsDigit(QChar c) { return c.category() == QChar::Number_DecimalDigit; }

// A label made from the field's own name: camel case split into words, and a
// trailing unit named after a comma.
QString MadeLabel(const QString& field) {
  // At most one unit is cut off, and the endings are matched case and all. "radius1Mm" leaves
  // "radius1" with the unit "mm" and ends up as "Radius 1, mm".
  QString rest = field;
  QString unit;
  if (rest.endsWith(QLatin1String("Mm"))) {
    rest.chop(2);
    unit = QStringLiteral("mm");
  } else if (rest.endsWith(QLatin1String("Deg"))) {
    rest.chop(3);
    unit = QStringLiteral("degrees");
  }
  // A name that was nothing but a unit still gets a label: "Mm" gives ", mm". Returning here also
  // keeps at(0) below from reading an empty string.
  if (rest.isEmpty()) return unit.isEmpty() ? QString() : QStringLiteral(", %1").arg(unit);
  QString words;
  words.reserve(rest.size() + 8);
  words += rest.at(0).toUpper();
  // Starts at the second letter, since the first is already written as a capital. That avoids a
  // leading space and keeps the look back at i - 1 in range.
  for (qsizetype i = 1; i < rest.size(); ++i) {
    const QChar c = rest.at(i);
    // A capital opens a new word each time, but a digit does so only at the start of a run:
    // "slot12Deg" becomes "Slot 12, degrees", not "Slot 1 2". Two capitals in a row are split as
    // well, so "xYZ" gives "X y z".
    if (IsUpper(c) || (IsDigit(c) && !IsDigit(rest.at(i - 1)))) words += QLatin1Char(' ');
    words += c.toLower();
  }
  return unit.isEmpty() ? words : QStringLiteral("%1, %2").arg(words, unit);
}

}  // namespace

QString FieldLabel(const QString& kind, const QString& field) {
  const QHash<QString, QString>& words = Words();
  // value() returns an empty string for a missing key, so no separate contains() is needed. With
  // an empty kind the key begins with a slash, which matches no entry, and the search moves on to
  // the field alone.
  const QString both = words.value(kind + QLatin1Char('/') + field);
  if (!both.isEmpty()) return both;
  const QString own = words.value(field);
  if (!own.isEmpty()) return own;
  return MadeLabel(field);
}
