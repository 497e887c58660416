/*
 * Decides whether a wanted joint between two parts can be written, gives one sentence when it
 * cannot, and builds the JSON spec when it can. A constant table of joint kinds answers how a kind
 * is placed, whether it carries motion and what it leaves free. The check goes from names to
 * files, kind, faces, points and figures, and stops at the first reason. The builder runs that
 * same check first, so its later steps lean on rules already held. Between calls only the lists
 * and patterns built on first use are kept.
 */
#include "records/JointRules.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>

namespace {

// A new kind is offered as soon as it has a row here, but its figures are not covered by the row:
// distance, angle, pitch and radii are tied to kind names in both the check and the builder, so
// those need a branch each.
struct KindRow {
  const char* kind;
  bool byFaces;
  bool motion;
  const char* free;
};

// The order of the rows is the order in which JointKinds lists them. The texts are read as
// Latin-1, so they must stay within it.
const KindRow kKindRows[] = {
    {"fixed", false, false, "No motion."},
    {"revolute", false, false, "Rotates about the joint axis (Z)."},
    {"cylindrical", false, false, "Rotates about and slides along the joint axis (Z)."},
    {"slider", false, false, "Slides along the joint axis (Z)."},
    {"ball", false, false, "Rotates freely about the joint point."},
    {"distance", true, false,
     "Slides in the plane of the first face and rotates about its normal; the second face "
     "stays parallel at the distance."},
    {"parallel", true, false,
     "Moves freely and rotates about the first face's normal; the faces stay parallel."},
    {"perpendicular", true, false, "Moves freely; the face normals stay perpendicular."},
    {"angle", true, false, "Moves freely; the angle between the face normals stays fixed."},
    {"rack-pinion", false, true, "Pinion rotates about its axis (Z); the rack travels by the pitch."},
    {"screw", false, true, "Rotates about the joint axis (Z) and advances by the pitch."},
    {"gears", false, true, "Each gear rotates about its own axis (Z), coupled by the radii."},
    {"belt", false, true, "Each pulley rotates about its own axis (Z), coupled by the radii."},
};

// The match is exact and case-sensitive. The pointer leads into the constant table, so callers may
// keep it but must test it for null first.
const KindRow* RowOf(const QString& kind) {
  for (const KindRow& row : kKindRows)
    if (kind == QLatin1String(row.kind)) return &row;
  return nullptr;
}

constexpr double kMaxMm = 100000;
constexpr double kMaxPitchMm = 10000;
constexpr double kMaxTolMm3 = 1000000;

// One to 32 characters: "arm_2" matches, "_arm" does not because of its first character.
const QRegularExpression& NameRule() {
  static const QRegularExpression rule(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_-]{0,31}$"));
  return rule;
}

// At most 200 characters. The first may be neither a slash, which keeps out absolute paths, nor a
// hyphen.
const QRegularExpression& PathRule() {
  static const QRegularExpression rule(QStringLiteral("^[A-Za-z0-9._][A-Za-z0-9._/-]{0,199}$"));
  return rule;
}

// "Face1" and "Face12" match, "Face0" and "Face01" do not; "face:" needs at least one character
// after it and no white space.
const QRegularExpression& NamesAFace() {
  static const QRegularExpression rule(QStringLiteral("^(face:\\S+|Face[1-9][0-9]*)$"));
  return rule;
}

// Numbers in the sentences: ten significant digits, exponent only when very small or large.
QString Num(double value) { return QString::number(value, 'g', 10); }

bool WithinMm(double value) { return std::isfinite(value) && std::fabs(value) <= kMaxMm; }

// A placement is a file this project holds: a ".." segment would step out of it even
// though every character is one the pattern admits.
bool PathTaken(const QString& file) {
  if (!PathRule().match(file).hasMatch()) return false;
  // Whole segments are compared, so "a/../b" is refused while "a..b/c" passes.
  for (const QString& segment : file.split(QLatin1Char('/')))
    if (segment == QLatin1String("..")) return false;
  return true;
}

QJsonArray Triple(const std::array<double, 3>& v) { return QJsonArray{v[0], v[1], v[2]}; }

// Makes a joint name that fits the name rule out of two part names: "bolt" and "plate" give
// "bolt-plate". Two names of 32 characters join to 65, and the cut to 32 leaves just the first
// one. Empty when no letter or digit is left.
QString JointNameOf(const QString& nameA, const QString& nameB) {
  QString joined = QStringLiteral("%1-%2").arg(nameA, nameB);
  for (QChar& c : joined) {
    const char16_t u = c.unicode();
    // Spelled out in ASCII because isLetterOrNumber would also keep accented letters, which the
    // name rule does not take.
    const bool keep = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                      u == '_' || u == '-';
    if (!keep) c = QLatin1Char('-');
  }
  // Leading hyphens and underscores go before the cut, so they use up none of the 32 characters.
  qsizetype start = 0;
  while (start < joined.size() && !(joined.at(start).isLetterOrNumber())) ++start;
  return joined.mid(start).left(32);
}

}  // namespace

const QStringList& JointKinds() {
  static const QStringList kinds = [] {
    QStringList list;
    for (const KindRow& row : kKindRows) list << QLatin1String(row.kind);
    return list;
  }();
  return kinds;
}

const QStringList& JointFaceRoles() {
  static const QStringList roles{QStringLiteral("top"), QStringLiteral("bottom"), QStringLiteral("+x"),
                                 QStringLiteral("-x"),  QStringLiteral("+y"),     QStringLiteral("-y"),
                                 QStringLiteral("+z"),  QStringLiteral("-z")};
  return roles;
}

// An unknown kind gives false here, the same answer as a known kind placed by points, so false
// does not prove the kind exists.
bool JointPlacedByFaces(const QString& kind) {
  const KindRow* row = RowOf(kind);
  return row && row->byFaces;
}

// The figure checks below go by kind name and do not read this flag, so the table and those
// branches have to be kept in step.
bool JointCarriesMotion(const QString& kind) {
  const KindRow* row = RowOf(kind);
  return row && row->motion;
}

QString WhatJointLeavesFree(const QString& kind) {
  const KindRow* row = RowOf(kind);
  return row ? QString::fromLatin1(row->free) : QString();
}

// Returns the first reason found, or an empty string when the joint can be written; JointSpecJson
// takes emptiness as its go-ahead. User text is cut short before it goes into a sentence, so a
// long entry cannot swamp the message.
QString WhyJointCannotBeWritten(const JointWanted& w) {
  const QString nameTaken = QStringLiteral(
      "a letter or a digit first, then up to 31 more of letters, digits, underscore and hyphen");
  if (!NameRule().match(w.name).hasMatch())
    return QStringLiteral("\"%1\" is not a name this format takes: %2").arg(w.name.left(40), nameTaken);

  const QString first = QStringLiteral("the first part");
  const QString second = QStringLiteral("the second part");
  // The members are references to the two locals above and to w, so the table must not outlive
  // this call.
  const struct {
    const QString& who;
    const QString& name;
    const QString& file;
  } parts[] = {{first, w.nameA, w.fileA}, {second, w.nameB, w.fileB}};

  // Both names are checked before either file, so a bad second name is reported ahead of a missing
  // first file.
  for (const auto& part : parts)
    if (!NameRule().match(part.name).hasMatch())
      return QStringLiteral("%1 is called \"%2\", which is not a name this format takes: %3")
          .arg(part.who, part.name.left(40), nameTaken);

  for (const auto& part : parts) {
    if (part.file.isEmpty())
      return QStringLiteral("%1 names no file, and a placement is a file this project holds")
          .arg(part.who);
    if (!PathTaken(part.file))
      return QStringLiteral(
                 "%1 is \"%2\", and this format takes a plain relative path of letters, digits, "
                 "dot, underscore, slash and hyphen")
          .arg(part.who, part.file.left(60));
  }

  // The joint points at its two ends by part name, so equal names could not be told apart. The
  // same file under two different names is accepted.
  if (w.nameA == w.nameB)
    return QStringLiteral("Both parts are \"%1\": choose two different parts").arg(w.nameA.left(40));

  // Has to come before the checks by kind: an unknown kind would match none of their branches and
  // pass.
  if (!RowOf(w.kind))
    return QStringLiteral("\"%1\" is not a joint this window offers").arg(w.kind.left(40));

  if (JointPlacedByFaces(w.kind)) {
    const struct {
      const char* which;
      const QString& face;
    } faces[] = {{"first", w.faceA}, {"second", w.faceB}};
    for (const auto& f : faces) {
      const QString which = QString::fromLatin1(f.which);
      const QString trimmed = f.face.trimmed();
      if (trimmed.isEmpty())
        return QStringLiteral(
                   "%1 %2 joint is measured between two faces, and no %3 face is picked: pick one "
                   "of the part's faces or one of its sides")
            .arg(w.kind == QLatin1String("angle") ? QStringLiteral("an") : QStringLiteral("a"),
                 w.kind, which);
      // Side names are taken in exactly the listed spelling; "Top" falls through to the face
      // pattern and is refused there.
      if (JointFaceRoles().contains(trimmed)) continue;
      if (!NamesAFace().match(trimmed).hasMatch())
        return QStringLiteral(
                   "the %1 face is \"%2\", which is neither a face of the part nor one of its sides")
            .arg(which, f.face.left(60));
    }
    if (w.kind == QLatin1String("distance") && !WithinMm(w.distanceMm))
      return QStringLiteral("the distance is %1 mm, and this format takes -%2 to %2 mm")
          .arg(Num(w.distanceMm), Num(kMaxMm));
    // Put as a negated range so that NaN, which fails every comparison, is refused too. The pitch,
    // radius and overlap checks are written the same way.
    if (w.kind == QLatin1String("angle") && !(w.angleDeg > 0 && w.angleDeg < 180))
      return QStringLiteral(
                 "the angle is %1 degrees, and an angle joint takes above 0 and below 180: at 0 or "
                 "180 the two faces are held parallel, which is a parallel joint")
          .arg(Num(w.angleDeg));
  }

  const struct {
    bool given;
    const char* label;
    const std::array<double, 3>& v;
  } triples[] = {{w.hasAt, "where the joint is", w.atMm},
                 {w.hasAnchorA, "the first part's anchor", w.anchorAMm},
                 {w.hasAnchorB, "the second part's anchor", w.anchorBMm}};
  for (const auto& t : triples) {
    // A point not given is skipped, since its array then holds no answer from the user.
    if (!t.given) continue;
    // The limits themselves pass: 100000 on an axis is taken, 100000.5 is not, and one bad axis
    // refuses the whole point.
    if (WithinMm(t.v[0]) && WithinMm(t.v[1]) && WithinMm(t.v[2])) continue;
    return QStringLiteral(
               "%1 is %2, %3, %4 mm. This format takes -%5 to %5 mm on each axis, so nothing was "
               "written")
        .arg(QString::fromLatin1(t.label), Num(t.v[0]), Num(t.v[1]), Num(t.v[2]), Num(kMaxMm));
  }

  if (w.kind == QLatin1String("gears") || w.kind == QLatin1String("belt")) {
    if (!(w.radiusMm > 0 && w.radius2Mm > 0))
      return QStringLiteral(
                 "a %1 joint is two wheels. FreeCAD holds their ratio as two radii measured off "
                 "parts, so both must be above zero")
          .arg(w.kind);
  } else if (w.kind == QLatin1String("screw") || w.kind == QLatin1String("rack-pinion")) {
    if (!(w.pitchMm > 0 && w.pitchMm <= kMaxPitchMm))
      return QStringLiteral("a %1 joint travels by a pitch, and %2 mm is not a pitch between 0 and %3 mm")
          .arg(w.kind, Num(w.pitchMm), Num(kMaxPitchMm));
  }

  if (w.interference && !(w.tolMm3 >= 0 && w.tolMm3 <= kMaxTolMm3))
    return QStringLiteral(
               "the overlap allowed is %1 mm³, and this format takes 0 to %2 mm³: a cubic metre of "
               "declared overlap is not a fit anybody is declaring")
        .arg(Num(w.tolMm3), Num(kMaxTolMm3));

  return QString();
}

// The caller gets an empty object for a joint that fails the check, and asks
// WhyJointCannotBeWritten for the reason.
QJsonObject JointSpecJson(const JointWanted& w) {
  if (!WhyJointCannotBeWritten(w).isEmpty()) return QJsonObject();

  const auto part = [](const QString& name, const QString& file, bool ground) {
    QJsonObject o{{QStringLiteral("name"), name}};
    // The file's ending picks the key: "arm.JSON" goes under "spec", "arm.stp" and whatever else
    // under "step".
    const bool spec = file.endsWith(QLatin1String(".json"), Qt::CaseInsensitive);
    o.insert(spec ? QStringLiteral("spec") : QStringLiteral("step"), file);
    if (ground) o.insert(QStringLiteral("ground"), true);
    return o;
  };

  QJsonObject joint;
  const QString jointName = JointNameOf(w.nameA, w.nameB);
  if (!jointName.isEmpty()) joint.insert(QStringLiteral("name"), jointName);
  joint.insert(QStringLiteral("kind"), w.kind);
  joint.insert(QStringLiteral("a"), w.nameA);
  joint.insert(QStringLiteral("b"), w.nameB);
  // Faces and points exclude each other in the spec: for a kind placed by faces, a point or anchor
  // that was given is left out.
  if (JointPlacedByFaces(w.kind)) {
    // Trimmed again because the check judged the trimmed text; written raw, the spec could carry
    // spaces the check never saw.
    joint.insert(QStringLiteral("faceA"), w.faceA.trimmed());
    joint.insert(QStringLiteral("faceB"), w.faceB.trimmed());
    if (w.kind == QLatin1String("distance")) joint.insert(QStringLiteral("distanceMm"), w.distanceMm);
    if (w.kind == QLatin1String("angle")) joint.insert(QStringLiteral("angleDeg"), w.angleDeg);
  } else {
    if (w.hasAt) joint.insert(QStringLiteral("atMm"), Triple(w.atMm));
    if (w.hasAnchorA) joint.insert(QStringLiteral("anchorAMm"), Triple(w.anchorAMm));
    if (w.hasAnchorB) joint.insert(QStringLiteral("anchorBMm"), Triple(w.anchorBMm));
  }
  if (w.kind == QLatin1String("gears") || w.kind == QLatin1String("belt")) {
    joint.insert(QStringLiteral("radiusMm"), w.radiusMm);
    joint.insert(QStringLiteral("radius2Mm"), w.radius2Mm);
  }
  if (w.kind == QLatin1String("screw") || w.kind == QLatin1String("rack-pinion"))
    joint.insert(QStringLiteral("pitchMm"), w.pitchMm);

  // The ground flag is passed once as it is and once negated, so exactly one of the two parts is
  // grounded.
  QJsonObject spec{{QStringLiteral("name"), w.name},
                   {QStringLiteral("parts"),
                    QJsonArray{part(w.nameA, w.fileA, w.groundFirst), part(w.nameB, w.fileB, !w.groundFirst)}},
                   {QStringLiteral("joints"), QJsonArray{joint}}};
  // With interference off the key is absent altogether, which differs from an allowed overlap of
  // 0.
  if (w.interference)
    spec.insert(QStringLiteral("interference"), QJsonObject{{QStringLiteral("tolMm3"), w.tolMm3}});
  return spec;
}
