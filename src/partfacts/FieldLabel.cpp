/*
 * Supplies the texts a form shows for a shape kind and its fields: the row's label, the kind's
 * title and short description, and the value a new row starts with. Each answer begins as a lookup
 * in a constant table, keyed by the raw kind and field names. Labels and titles fall back to a
 * text made from the name itself, while descriptions and starting values fall back to an empty
 * string. The tables do not refer to one another, so a new kind or field is entered separately in
 * each table where the fallback will not do. Calls may come in any order, since no table changes
 * once built.
 */
#include "partfacts/FieldLabel.h"

#include <QChar>
#include <QHash>

namespace {

// Holds two sorts of key: a bare field name, which serves every kind, and "kind/field", which
// serves one kind only. The second sort is needed where one name means different things: radius2Mm
// is the top radius of a cone but the far end of a fillet, and depthMm is a ridge depth for a
// thread and plain depth elsewhere. A field needs no entry when the label made from its name
// already reads well. An entry with an empty text would count as no entry, because FieldLabel
// tests the text it gets back.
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
  // The reference stays valid for callers because the table is static, not a local that ends with
  // the call.
  return words;
}

// Both tests go by Unicode category, so an accented capital starts a new word just as a plain one
// does.
bool IsUpper(QChar c) { return c.category() == QChar::Letter_Uppercase; }
bool IsDigit(QChar c) { return c.category() == QChar::Number_DecimalDigit; }

// A label made from the field's own name: camel case split into words, and a
// trailing unit named after a comma.
QString MadeLabel(const QString& field) {
  // The unit comes off before the name is split, or "heightMm" would read "Height mm" without its
  // comma. At most one unit is removed and case counts: "heightMm" leaves "height" with mm, and
  // "angleDeg" leaves "angle" with degrees.
  QString rest = field;
  QString unit;
  if (rest.endsWith(QLatin1String("Mm"))) {
    rest.chop(2);
    unit = QStringLiteral("mm");
  } else if (rest.endsWith(QLatin1String("Deg"))) {
    rest.chop(3);
    unit = QStringLiteral("degrees");
  }
  // A name that was nothing but a unit has no first character to raise, so it must leave before
  // at(0) below. "Mm" gives ", mm", which keeps the label non-empty for a non-empty name; only an
  // empty name gives an empty label.
  if (rest.isEmpty()) return unit.isEmpty() ? QString() : QStringLiteral(", %1").arg(unit);
  QString words;
  // The extra eight leave room for the spaces put in between words; a name with more words than
  // that still works, as the string grows.
  words.reserve(rest.size() + 8);
  words += rest.at(0).toUpper();
  // Starts at the second character: the first is already written, and the look back at i - 1 needs
  // one before it.
  for (qsizetype i = 1; i < rest.size(); ++i) {
    const QChar c = rest.at(i);
    // A capital opens a word each time, but a digit only when it does not follow another digit. So
    // "innerRadius" becomes "Inner radius", and "size12" becomes "Size 12" with its number whole.
    // Capitals in a row are split one by one: "atXY" gives "At x y".
    if (IsUpper(c) || (IsDigit(c) && !IsDigit(rest.at(i - 1)))) words += QLatin1Char(' ');
    words += c.toLower();
  }
  // Both texts are filled in by a single arg call, so a percent sign with a digit inside the name
  // is not taken for a place marker.
  return unit.isEmpty() ? words : QStringLiteral("%1, %2").arg(words, unit);
}

}  // namespace

// Goes from the most particular text to the most general and stops at the first that is not empty.
// For a cone, "radius2Mm" is found under "cone/radius2Mm" as "Radius at the top, mm". For a pad,
// "taperDeg" misses there and is found under its own name as "Taper, degrees". For a coil,
// "pitchMm" misses twice and is made into "Pitch, mm".
QString FieldLabel(const QString& kind, const QString& field) {
  const QHash<QString, QString>& words = Words();
  // With an empty kind the key starts with the slash, as no entry does, so the lookup misses and
  // the field's own entry is tried next.
  const QString both = words.value(kind + QLatin1Char('/') + field);
  if (!both.isEmpty()) return both;
  const QString own = words.value(field);
  if (!own.isEmpty()) return own;
  return MadeLabel(field);
}

// Entries are for kinds whose name would not read well with just its first letter raised: "xor"
// would become "Xor", and "pad" and "fuse" are shown under other words altogether. The title is
// for display only; the other lookups here still take the raw kind, "pad" and not "Extrude".
QString KindTitle(const QString& kind) {
  static const QHash<QString, QString> words{
      {QStringLiteral("xor"), QStringLiteral("XOR")},          {QStringLiteral("shell"), QStringLiteral("Shell")},
      {QStringLiteral("mirror"), QStringLiteral("Mirrored")},  {QStringLiteral("offset"), QStringLiteral("3D Offset")},
      {QStringLiteral("scale"), QStringLiteral("Scaled")},     {QStringLiteral("pattern"), QStringLiteral("Pattern")},
      // The engine's words for these two are FreeCAD's; a designer knows them as these.
      {QStringLiteral("pad"), QStringLiteral("Extrude")},      {QStringLiteral("fuse"), QStringLiteral("Union")},
  };
  const QString title = words.value(kind);
  if (!title.isEmpty()) return title;
  // at(0) must not be called on an empty string, so an empty kind is handed back as it came.
  if (kind.isEmpty()) return kind;
  return kind.at(0).toUpper() + kind.mid(1);
}

// There is no text to make up for an unlisted kind, so the lookup's empty default is the answer,
// and a caller can test for it.
QString KindBlurb(const QString& kind) {
  static const QHash<QString, QString> words{
      {QStringLiteral("box"), QStringLiteral("A rectangular block.")},
      {QStringLiteral("cylinder"), QStringLiteral("A round bar standing on Z.")},
      {QStringLiteral("cone"), QStringLiteral("Either radius may be zero, which is a point; both may not.")},
      {QStringLiteral("sphere"), QStringLiteral("A ball about its centre.")},
      {QStringLiteral("ellipsoid"), QStringLiteral("A sphere stretched along x, y and z by its own three semi-axes.")},
      {QStringLiteral("tube"), QStringLiteral("A cylinder with a bore through it.")},
      {QStringLiteral("wedge"), QStringLiteral("A block whose top is narrower than its base.")},
      {QStringLiteral("torus"), QStringLiteral("A ring: the ring radius, and the tube's.")},
      {QStringLiteral("prism"), QStringLiteral("A regular polygon, padded. The radius is to the corners.")},
      {QStringLiteral("revolve"), QStringLiteral("Corners out from the Z axis and along it, turned about Z.")},
      {QStringLiteral("loft"), QStringLiteral("Closed sections at rising heights, ruled between.")},
      {QStringLiteral("sweep"), QStringLiteral("A round or drawn section carried along a path of points.")},
      {QStringLiteral("coil"), QStringLiteral("A round wire wound about Z.")},
      {QStringLiteral("thread"),
       QStringLiteral("A triangular ridge wound about Z; fuse it onto a core wider than its radius.")},
      {QStringLiteral("pad"),
       QStringLiteral("A closed outline on a plane, raised along its normal; it may grow and taper as it rises.")},
      {QStringLiteral("fuse"), QStringLiteral("Two shapes made one.")},
      {QStringLiteral("cut"), QStringLiteral("The second shape taken out of the first.")},
      {QStringLiteral("common"), QStringLiteral("Where the two overlap.")},
      {QStringLiteral("compound"), QStringLiteral("Two shapes, both kept as two solids.")},
      {QStringLiteral("xor"), QStringLiteral("Where one is and the other is not.")},
      {QStringLiteral("slice"), QStringLiteral("The first in the pieces the second cuts it into.")},
      {QStringLiteral("fillet"),
       QStringLiteral("Rounds edges; two radii run the round from one end of each named edge to the other.")},
      {QStringLiteral("chamfer"), QStringLiteral("Bevels edges.")},
      {QStringLiteral("shell"), QStringLiteral("Shell: faces to remove")},
      {QStringLiteral("mirror"), QStringLiteral("The shape and its reflection in a plane.")},
      {QStringLiteral("draft"), QStringLiteral("Tilts faces about a neutral face, as a mould needs.")},
      {QStringLiteral("groove"), QStringLiteral("A profile turned about Z and cut out.")},
      {QStringLiteral("hole"), QStringLiteral("Hole (ISO 273)")},
      {QStringLiteral("boss"), QStringLiteral("A cylinder standing on a flat face.")},
      {QStringLiteral("dome"), QStringLiteral("A spherical cap on a flat face, no taller than its base radius.")},
      {QStringLiteral("offset"), QStringLiteral("Every face moved out along its normal, or in.")},
      {QStringLiteral("scale"), QStringLiteral("Stretched about the origin by three factors.")},
      {QStringLiteral("pattern"), QStringLiteral("Copies in a line, or turned about an axis.")},
  };
  return words.value(kind);
}

// Starting texts are looked up by kind and field together, with no second try by field alone,
// since a sensible size depends on the shape: sizeMm starts at 80, 40, 8 for a box and at 40, 30,
// 20 for a wedge.
QString FieldStart(KindFormPlace::Mode mode, const QString& kind, const QString& field) {
  Q_UNUSED(mode);  // one starting text serves every setting
  // Commas part the numbers of one point, semicolons part points, and a bar parts the sections of
  // a loft. Values of one kind are chosen to fit together, so change them as a set: the tube's
  // inner radius of 15 stays below its outer 20, the dome's height of 3 stays below its radius of
  // 8, and the coil's pitch of 5 clears a wire 2 mm thick.
  static const QHash<QString, QString> starts{
      {QStringLiteral("box/sizeMm"), QStringLiteral("80, 40, 8")},
      {QStringLiteral("cylinder/radiusMm"), QStringLiteral("10")},
      {QStringLiteral("cylinder/heightMm"), QStringLiteral("40")},
      {QStringLiteral("cone/radius1Mm"), QStringLiteral("20")},
      {QStringLiteral("cone/radius2Mm"), QStringLiteral("8")},
      {QStringLiteral("cone/heightMm"), QStringLiteral("30")},
      {QStringLiteral("sphere/radiusMm"), QStringLiteral("15")},
      {QStringLiteral("ellipsoid/radiiMm"), QStringLiteral("20, 20, 10")},
      {QStringLiteral("tube/outerRadiusMm"), QStringLiteral("20")},
      {QStringLiteral("tube/innerRadiusMm"), QStringLiteral("15")},
      {QStringLiteral("tube/heightMm"), QStringLiteral("40")},
      {QStringLiteral("wedge/sizeMm"), QStringLiteral("40, 30, 20")},
      {QStringLiteral("wedge/topSizeMm"), QStringLiteral("20, 30")},
      {QStringLiteral("torus/radiusMm"), QStringLiteral("30")},
      {QStringLiteral("torus/tubeRadiusMm"), QStringLiteral("5")},
      {QStringLiteral("prism/sidesCount"), QStringLiteral("6")},
      {QStringLiteral("prism/circumradiusMm"), QStringLiteral("20")},
      {QStringLiteral("prism/heightMm"), QStringLiteral("10")},
      {QStringLiteral("revolve/profileMm"), QStringLiteral("10, 0; 20, 0; 20, 30; 10, 30")},
      // A 40 mm square at height 0 and a 20 mm square at height 30 above its middle.
      {QStringLiteral("loft/sectionsMm"),
       QStringLiteral("0, 0, 0; 40, 0, 0; 40, 40, 0; 0, 40, 0 | 10, 10, 30; 30, 10, 30; 30, 30, 30; 10, 30, 30")},
      {QStringLiteral("sweep/pathMm"), QStringLiteral("0, 0, 0; 0, 0, 40; 30, 0, 40")},
      {QStringLiteral("sweep/radiusMm"), QStringLiteral("4")},
      {QStringLiteral("coil/pitchMm"), QStringLiteral("5")},
      {QStringLiteral("coil/heightMm"), QStringLiteral("40")},
      {QStringLiteral("coil/radiusMm"), QStringLiteral("10")},
      {QStringLiteral("coil/wireRadiusMm"), QStringLiteral("1")},
      {QStringLiteral("thread/pitchMm"), QStringLiteral("1")},
      {QStringLiteral("thread/heightMm"), QStringLiteral("6")},
      {QStringLiteral("thread/radiusMm"), QStringLiteral("4")},
      {QStringLiteral("thread/depthMm"), QStringLiteral("0.6")},
      {QStringLiteral("pad/sketch"), QStringLiteral("0, 0; 80, 0; 80, 40; 0, 40")},
      {QStringLiteral("pad/heightMm"), QStringLiteral("8")},
      {QStringLiteral("fillet/radiusMm"), QStringLiteral("2")},
      {QStringLiteral("chamfer/distanceMm"), QStringLiteral("1")},
      {QStringLiteral("shell/thicknessMm"), QStringLiteral("2")},
      {QStringLiteral("mirror/planeNormal"), QStringLiteral("1, 0, 0")},
      {QStringLiteral("draft/angleDeg"), QStringLiteral("3")},
      {QStringLiteral("groove/profileMm"), QStringLiteral("8, 15; 10, 15; 10, 20; 8, 20")},
      {QStringLiteral("hole/depthMm"), QStringLiteral("10")},
      {QStringLiteral("boss/radiusMm"), QStringLiteral("8")},
      {QStringLiteral("boss/heightMm"), QStringLiteral("10")},
      {QStringLiteral("dome/radiusMm"), QStringLiteral("8")},
      {QStringLiteral("dome/heightMm"), QStringLiteral("3")},
      {QStringLiteral("offset/distanceMm"), QStringLiteral("1")},
      {QStringLiteral("scale/factors"), QStringLiteral("1, 1, 1")},
      {QStringLiteral("pattern/count"), QStringLiteral("2")},
      {QStringLiteral("pattern/stepMm"), QStringLiteral("100, 0, 0")},
  };
  // A field without an entry, such as "fillet/edges", gives an empty text, so its row starts
  // blank.
  return starts.value(kind + QLatin1Char('/') + field);
}
