// `cad units --as length [--json] -- <text>`: reads a typed length with its unit and
// answers it in metres as {"si": metres, "unit": "m"}. Everything after "--" is the
// text, so a text that begins with "-" is never taken as an option.
//
// Test behaviour (unset by default):
//   KESK_STANDIN_UNITS_LOG  appends each run's arguments, joined by tabs, to this file

#include "Verbs.h"

#include <QFile>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// Metres in one of each unit the stand-in reads.
double UnitsMetresPer(const QString& unit) {
  if (unit == "mm") return 0.001;
  if (unit == "cm") return 0.01;
  if (unit == "m") return 1;
  if (unit == "in" || unit == "\"") return 0.0254;
  if (unit == "ft") return 0.3048;
  return 0;
}

int UnitsVerb(const QStringList& args) {
  const QString log = qEnvironmentVariable("KESK_STANDIN_UNITS_LOG");
  if (!log.isEmpty()) {
    QFile file(log);
    if (file.open(QIODevice::Append)) file.write(args.join('\t').toUtf8() + '\n');
  }
  const qsizetype bar = args.indexOf("--");
  const QStringList options = bar < 0 ? args.mid(2) : args.mid(2, bar - 2);
  if (bar < 0) {
    Verbs::Say("cad units takes its text after \"--\"");
    return 2;
  }
  const qsizetype as = options.indexOf("--as");
  if (as < 0 || as + 1 >= options.size() || options.at(as + 1) != "length") {
    Verbs::Say("cad units reads lengths only: give --as length");
    return 2;
  }
  const QString text = args.mid(bar + 1).join(' ').trimmed();
  static const QRegularExpression pattern(
      QStringLiteral("^([-+]?(?:\\d+(?:\\.\\d*)?|\\.\\d+)(?:[eE][-+]?\\d+)?)\\s*(mm|cm|m|in|ft|\")$"));
  const QRegularExpressionMatch match = pattern.match(text);
  const double per = match.hasMatch() ? UnitsMetresPer(match.captured(2)) : 0;
  if (per == 0) {
    Verbs::Say(QString("\"%1\" is not a length; write a number and a unit such as 2 mm or 1 in").arg(text));
    return 1;
  }
  Verbs::PrintJson(QJsonObject{{"si", match.captured(1).toDouble() * per}, {"unit", "m"}});
  return 0;
}

const Verbs::Registration cadUnits({"cad", "units"}, UnitsVerb);

}  // namespace
