// The strength study of a design as steps for the Simulation panel, and the faces of
// the part named and found again by their subshape tokens.

#include "assist/ChatRules.h"

#include <cmath>

namespace ChatRules {
namespace {

// Turns a design's strength study into an ordered list of panel operations, and matches face
// tokens that may differ slightly in their numbers. StudyOps reads restraints and load through
// StudyFacesOf, and gives either the full list or an empty one with the reason filled in. Tokens
// are colon-separated fields, some holding comma-separated numbers. SameFace compares them field
// by field through the StudySame helpers, and FacePlace words the fifth field as a direction. The
// functions share no state.
QJsonArray StudyFacesOf(const QJsonObject& item) {
  const QJsonArray faces = item.value(QLatin1String("faces")).toArray();
  if (!faces.isEmpty()) return faces;
  const QJsonValue face = item.value(QLatin1String("face"));
  return face.isString() ? QJsonArray{face} : QJsonArray();
}

QList<double> StudyNumbers(const QString& field) {
  // A part that does not parse becomes 0 rather than being dropped, so the count still matches the
  // commas.
  QList<double> numbers;
  for (const QString& part : field.split(QLatin1Char(','))) numbers << part.toDouble();
  return numbers;
}

bool StudySameNumbers(const QString& listed, const QString& wanted) {
  const QList<double> c = StudyNumbers(listed);
  const QList<double> t = StudyNumbers(wanted);
  if (c.size() != t.size()) return false;
  for (qsizetype i = 0; i < c.size(); ++i) {
    // The tolerance is relative above 1 and absolute below it: a listed 250 allows 0.025, a listed
    // 0.5 allows 0.0001. It is taken from the listed value, not the wanted one.
    const double tolerance = std::fabs(c[i]) > 1 ? 1e-4 * std::fabs(c[i]) : 1e-4;
    // Written as a negated "within tolerance" so that a NaN on either side counts as different.
    if (!(std::fabs(c[i] - t[i]) <= tolerance)) return false;
  }
  return true;
}

// Reads fields 0 to 4 by index, so both lists must hold at least five; SameFace checks for seven
// before calling. The first two fields must match exactly, the others only within tolerance.
bool StudySameFields(const QStringList& listed, const QStringList& wanted) {
  if (listed[0] != wanted[0] || listed[1] != wanted[1]) return false;
  if (!StudySameNumbers(listed[2], wanted[2]) || !StudySameNumbers(listed[3], wanted[3])) return false;
  const bool listedAxis = listed[4] != QLatin1String("-");
  const bool wantedAxis = wanted[4] != QLatin1String("-");
  // A "-" means the field has no numbers. One token with them and one without never match; when
  // both lack them, the earlier fields have decided.
  if (listedAxis != wantedAxis) return false;
  return !listedAxis || StudySameNumbers(listed[4], wanted[4]);
}

}  // namespace

// On failure the result is empty and reason says why; on success reason is left untouched, so
// callers should test the array and not the text.
QJsonArray StudyOps(const QJsonObject& study, QString& reason) {
  QJsonArray restraints = study.value(QLatin1String("restraints")).toArray();
  // A study may give one restraint object in place of a list; it is wrapped so that the loop below
  // handles both forms.
  if (restraints.isEmpty() && study.value(QLatin1String("restraint")).isObject())
    restraints.append(study.value(QLatin1String("restraint")));
  if (restraints.isEmpty()) {
    reason = QStringLiteral(
        "the design's study names no restraint face, so the Simulation panel has nothing to hold the part by");
    return QJsonArray();
  }
  QJsonArray ops;
  for (const QJsonValue& restraint : restraints) {
    const QJsonArray faces = StudyFacesOf(restraint.toObject());
    // One restraint without a face rejects the whole study, even if operations for earlier ones
    // are already in the list, so a part is never returned half held.
    if (faces.isEmpty()) {
      reason = QStringLiteral(
          "a restraint of the design's study is a plane, not a face, and the Simulation panel holds a part by a face");
      return QJsonArray();
    }
    // Each face becomes a condition of its own: a restraint with three faces adds three
    // operations.
    for (const QJsonValue& face : faces)
      ops.append(QJsonObject{{QStringLiteral("op"), QStringLiteral("study.condition")},
                             {QStringLiteral("study"), QStringLiteral("strength")},
                             {QStringLiteral("condition"), QStringLiteral("Fixed Support")},
                             {QStringLiteral("faces"), QJsonArray{face}}});
  }
  const QJsonObject load = study.value(QLatin1String("load")).toObject();
  const QJsonArray loadFaces = StudyFacesOf(load);
  const QJsonValue force = load.value(QLatin1String("forceN"));
  if (loadFaces.size() != 1 || !force.isArray()) {
    reason = QStringLiteral(
        "the design's study does not load one face with a force, and the Simulation panel takes one face per load");
    return QJsonArray();
  }
  ops.append(QJsonObject{{QStringLiteral("op"), QStringLiteral("study.condition")},
                         {QStringLiteral("study"), QStringLiteral("strength")},
                         {QStringLiteral("condition"), QStringLiteral("Force")},
                         {QStringLiteral("faces"), loadFaces},
                         {QStringLiteral("forceN"), force}});
  // The export comes after the conditions and ahead of the run; keep study.run last.
  ops.append(QJsonObject{{QStringLiteral("op"), QStringLiteral("part.export")}});
  // Only values of the expected type are copied. With neither present the run still goes out, with
  // an empty spec.
  QJsonObject spec;
  if (study.value(QLatin1String("material")).isObject())
    spec.insert(QStringLiteral("material"), study.value(QLatin1String("material")));
  if (study.value(QLatin1String("meshSizeMm")).isDouble())
    spec.insert(QStringLiteral("meshSizeMm"), study.value(QLatin1String("meshSizeMm")));
  ops.append(QJsonObject{{QStringLiteral("op"), QStringLiteral("study.run")},
                         {QStringLiteral("study"), QStringLiteral("strength")},
                         {QStringLiteral("spec"), spec}});
  return ops;
}

QString FacePlace(const QString& token) {
  const QStringList fields = token.split(QLatin1Char(':'));
  if (fields.size() < 5 || fields[4] == QLatin1String("-")) return QString();
  const QStringList parts = fields[4].split(QLatin1Char(','));
  if (parts.size() != 3) return QString();
  const double axis[3] = {parts[0].toDouble(), parts[1].toDouble(), parts[2].toDouble()};
  // Picks the component with the largest size. The comparisons are strict, so a tie goes to the
  // earlier axis: "0,0,-1" gives "the -Z face", and "1,1,0" gives "the +X face".
  int index = std::fabs(axis[1]) > std::fabs(axis[0]) ? 1 : 0;
  if (std::fabs(axis[2]) > std::fabs(axis[index])) index = 2;
  static const char* const letters[] = {"X", "Y", "Z"};
  return QStringLiteral("the %1%2 face")
      .arg(axis[index] < 0 ? QStringLiteral("-") : QStringLiteral("+"), QString::fromLatin1(letters[index]));
}

QString SameFace(const QString& token, const QStringList& tokens) {
  // An exact token wins at once, before any tolerance is applied.
  if (tokens.contains(token)) return token;
  const QStringList wanted = token.split(QLatin1Char(':'));
  if (wanted.size() < 7) return QString();
  QString found;
  int matches = 0;
  for (const QString& listed : tokens) {
    const QStringList fields = listed.split(QLatin1Char(':'));
    if (fields.size() < 7 || !StudySameFields(fields, wanted)) continue;
    found = listed;
    ++matches;
  }
  // Two near matches are as good as none: the caller gets an empty string rather than an arbitrary
  // face.
  return matches == 1 ? found : QString();
}

}  // namespace ChatRules
