/*
 * The text is tried as a plain number, then as a sum, then as a number with another length unit,
 * and last through lengthReader, and value is set only once one of these gives a finite figure.
 */
#include "viewport/TypedField.h"

#include "common/Arithmetic.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include <cfloat>
#include <cmath>

bool ReadTypedField(const QLineEdit* field, const QLabel* label,
                    const std::function<bool(const QString&, double&)>& lengthReader, double& value) {
  value = 0;
  if (!field) return false;
  static const QRegularExpression unitWord(QStringLiteral("\\s*(mm|deg)$"));
  static const QRegularExpression unitAfter(QStringLiteral("^\\s*(-?[0-9]*\\.?[0-9]+)\\s*(cm|m|in|\"|ft)\\s*$"));

  const QString trimmed = field->text().trimmed();
  QString bare = trimmed;
  // Matched before the unit is removed, because a typed unit overrides the label's: under a label
  // ending in ", in", "12" becomes 304.8 but "12 mm" stays 12.
  const QRegularExpressionMatch said = unitWord.match(bare);
  bare.remove(unitWord);

  bool got = false;
  double read = bare.toDouble(&got);
  if (!got && !bare.trimmed().isEmpty()) got = Arithmetic::Detail::ReadAll(bare, read);
  const bool angle = label && label->text().contains(QLatin1String("angle"), Qt::CaseInsensitive);
  // A length with no unit of its own is in the unit the label names.
  if (got && !angle && !said.hasMatch() && label) {
    if (label->text().endsWith(QLatin1String(", in")))
      read *= 25.4;
    else if (label->text().endsWith(QLatin1String(", m")))
      read *= 1000;
  }
  if (!got && !angle) {
    const QRegularExpressionMatch match = unitAfter.match(trimmed);
    if (match.hasMatch()) {
      const QString unit = match.captured(2);
      const double factor = unit == QLatin1String("cm")   ? 10
                            : unit == QLatin1String("m")  ? 1000
                            : unit == QLatin1String("ft") ? 304.8
                                                          : 25.4;
      read = match.captured(1).toDouble(&got) * factor;
    } else {
      static const QRegularExpression letter(QStringLiteral("[A-Za-z\"]"));
      // The reader gets the whole trimmed text, and only if a letter or an inch mark is left in
      // it.
      if (bare.contains(letter) && lengthReader) got = lengthReader(trimmed, read);
    }
  }
  // The negated comparison turns away NaN as well as infinity; value then stays at 0.
  if (!got || bare.isEmpty() || !(std::fabs(read) <= DBL_MAX)) return false;
  value = read;
  return true;
}
