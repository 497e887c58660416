#include "FaceTokens.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <optional>
#include <vector>

namespace {

// A token's fields as numbers; an axis of "-" is none.
struct FaceFigures {
  QString geometry;
  double size = 0;
  std::vector<double> centre;
  std::optional<std::vector<double>> axis;
  int index = 0;
};

bool FaceTokensNumbers(const QString& field, qsizetype count, std::vector<double>& out) {
  const QStringList parts = field.split(QLatin1Char(','));
  if (parts.size() != count) return false;
  out.clear();
  for (const QString& part : parts) {
    bool ok = false;
    out.push_back(part.toDouble(&ok));
    if (!ok || !std::isfinite(out.back())) return false;
  }
  return true;
}

// The figures of a face token, or false when it breaks the token's form.
bool FaceTokensRead(const QString& token, FaceFigures& figures) {
  const QStringList fields = token.split(QLatin1Char(':'));
  if (fields.size() != 7 || fields[0] != QLatin1String("face") || fields[1].isEmpty()) return false;
  figures.geometry = fields[1];
  std::vector<double> size;
  if (!FaceTokensNumbers(fields[2], 1, size) || !FaceTokensNumbers(fields[3], 3, figures.centre)) return false;
  figures.size = size.front();
  if (fields[4] != QLatin1String("-")) {
    std::vector<double> axis;
    if (!FaceTokensNumbers(fields[4], 3, axis)) return false;
    figures.axis = axis;
  }
  std::vector<double> radius;
  if (fields[5] != QLatin1String("-") && !FaceTokensNumbers(fields[5], 1, radius)) return false;
  bool whole = false;
  figures.index = fields[6].toInt(&whole);
  return whole;
}

// Equal as the part's own figures are, to within what writing and reading them back
// moves them: a ten-thousandth of a figure above 1, a ten-thousandth of a unit below.
bool FaceTokensClose(const std::vector<double>& asked, const std::vector<double>& listed) {
  if (asked.size() != listed.size()) return false;
  for (size_t i = 0; i < asked.size(); ++i) {
    const double c = listed[i];
    if (std::abs(asked[i] - c) > (std::abs(c) > 1 ? 1e-4 * std::abs(c) : 1e-4)) return false;
  }
  return true;
}

bool FaceTokensAgree(const FaceFigures& asked, const FaceFigures& listed) {
  if (asked.geometry != listed.geometry) return false;
  if (!FaceTokensClose({asked.size}, {listed.size}) || !FaceTokensClose(asked.centre, listed.centre)) return false;
  if (asked.axis.has_value() != listed.axis.has_value()) return false;
  return !asked.axis || FaceTokensClose(*asked.axis, *listed.axis);
}

}  // namespace

namespace FaceTokens {

QJsonObject FaceNamed(const QString& name, const QJsonArray& listed) {
  QList<QJsonObject> faces;
  for (const QJsonValue& value : listed)
    if (value.toObject().value(QLatin1String("kind")).toString() == QLatin1String("face")) faces.append(value.toObject());
  static const QRegularExpression numbered(QStringLiteral("^Face([1-9][0-9]*)$"));
  const QRegularExpressionMatch match = numbered.match(name);
  if (match.hasMatch()) {
    for (const QJsonObject& face : faces)
      if (face.value(QLatin1String("index")).toInt() == match.captured(1).toInt()) return face;
    return {};
  }
  FaceFigures asked;
  if (!FaceTokensRead(name, asked)) return {};
  for (const QJsonObject& face : faces)
    if (face.value(QLatin1String("token")).toString() == name) return face;
  // The face of the token's number, when its figures are the token's; else the one face
  // of the part with those figures, the same face numbered anew.
  QList<QJsonObject> agreeing;
  for (const QJsonObject& face : faces) {
    FaceFigures figures;
    if (!FaceTokensRead(face.value(QLatin1String("token")).toString(), figures) || !FaceTokensAgree(asked, figures))
      continue;
    if (figures.index == asked.index) return face;
    agreeing.append(face);
  }
  return agreeing.size() == 1 ? agreeing.first() : QJsonObject();
}

}  // namespace FaceTokens
