// `cad units [--as length] [--] TEXT --json`: reads a typed length with its unit and
// answers it in metres as {"si": metres}. The stand-in knows mm, cm, m, um, in (also
// written "), ft; a bare number is millimetres. Anything else is refused in words.
#include "Verbs.h"

#include <QJsonObject>
#include <QRegularExpression>

namespace {

int Units(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 2);
  QString text;
  QString as = QStringLiteral("length");
  bool ended = false;
  for (int i = 0; i < operands.size(); ++i) {
    const QString& word = operands[i];
    if (!ended && word == QLatin1String("--")) {
      ended = true;
    } else if (!ended && word == QLatin1String("--as") && i + 1 < operands.size()) {
      as = operands[++i];
    } else if (text.isEmpty() && (ended || !word.startsWith(QLatin1Char('-')))) {
      text = word;
    } else {
      Verbs::Say(QStringLiteral("cad units does not know %1").arg(word));
      return 2;
    }
  }
  if (as != QLatin1String("length")) {
    Verbs::Say(QStringLiteral("cad units reads only lengths, not %1").arg(as));
    return 2;
  }
  static const QRegularExpression form(
      QStringLiteral("^\\s*([-+]?(?:\\d+(?:\\.\\d*)?|\\.\\d+)(?:[eE][-+]?\\d+)?)\\s*(mm|cm|m|um|in|\"|ft)?\\s*$"));
  const QRegularExpressionMatch m = form.match(text);
  if (!m.hasMatch()) {
    Verbs::Say(QStringLiteral("cad units cannot read \"%1\" as a length").arg(text));
    return 1;
  }
  const QString unit = m.captured(2);
  const double perUnit = unit == QLatin1String("cm")   ? 0.01
                         : unit == QLatin1String("m")  ? 1
                         : unit == QLatin1String("um") ? 1e-6
                         : unit == QLatin1String("in") || unit == QLatin1String("\"") ? 0.0254
                         : unit == QLatin1String("ft")                                 ? 0.3048
                                                                                       : 0.001;
  Verbs::PrintJson(QJsonObject{{QStringLiteral("si"), m.captured(1).toDouble() * perUnit}});
  return 0;
}

const Verbs::Registration unitsVerb({QStringLiteral("cad"), QStringLiteral("units")}, Units);

}  // namespace
