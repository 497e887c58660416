#include "common/FiguresTyped.h"

#include <QRegularExpression>

#include <cmath>
#include <vector>

namespace {

// One unit of a kind: a figure x in it is (x + shift) * times / per in the kind's base unit
// (temperatures alone have a shift). The factors are written as the display's own
// conversions write them, so that a figure typed with the unit shown comes back as the
// same value a bare number gives.
struct TypedUnit {
  const char* key;
  double times;
  double shift = 0;
  double per = 1;
};

struct TypedKind {
  const char* noun;
  const char* offered;
  std::vector<TypedUnit> units;
};

constexpr double kTypedInch = 25.4;
constexpr double kTypedPound = 0.45359237;
constexpr double kTypedPoundForce = 4.4482216152605;
constexpr double kTypedPascalsInPsi = 6894.757293168361;
constexpr double kTypedBtuConductivity = Figures::kWattsAMetreKelvinInBtu;
constexpr double kTypedBtuFlux = Figures::kWattsASquareMetreInBtu;

// Every kind a figure box takes, each unit written as TypedKey leaves it: no spaces, dots
// or parentheses, powers as plain digits, no degree sign.
const std::vector<TypedKind>& TypedKinds() {
  static const std::vector<TypedKind> kinds{
      {"an angle", "\u00B0, rad", {{"deg", 1}, {"rad", 57.29577951308232}}},
      {"a length", "mm, cm, m, in, ft",
       {{"mm", 1}, {"cm", 10}, {"m", 1000}, {"um", 0.001}, {"in", kTypedInch},
        {"\"", kTypedInch}, {"inch", kTypedInch}, {"ft", 304.8}, {"thou", 0.0254}}},
      {"an area", "mm\u00B2, cm\u00B2, m\u00B2, in\u00B2",
       {{"mm2", 1}, {"cm2", 100}, {"m2", 1000000}, {"in2", 645.16}, {"ft2", 92903.04}}},
      {"a volume", "mm\u00B3, cm\u00B3, m\u00B3, in\u00B3",
       {{"mm3", 1}, {"cm3", 1000}, {"m3", 1000000000}, {"in3", 16387.064}}},
      {"a mass", "kg, g, lb",
       {{"kg", 1}, {"g", 0.001}, {"t", 1000}, {"lb", kTypedPound}}},
      {"a force", "N, kN, lbf",
       {{"N", 1}, {"kN", 1000}, {"MN", 1000000}, {"lbf", kTypedPoundForce},
        {"kip", kTypedPoundForce * 1000}}},
      {"a moment", "N mm, N m, lbf in",
       {{"Nmm", 1}, {"Nm", 1000}, {"kNm", 1000000}, {"lbfin", 112.9848290276167},
        {"lbfft", 1355.8179483314004}}},
      {"a stress or pressure", "MPa, kPa, Pa, GPa, psi, ksi, bar",
       {{"MPa", 1}, {"N/mm2", 1}, {"kPa", 0.001}, {"Pa", 0.000001}, {"GPa", 1000},
        {"bar", 0.1}, {"psi", kTypedPascalsInPsi, 0, 1000000}, {"ksi", kTypedPascalsInPsi, 0, 1000}}},
      {"a stress gradient", "MPa/mm, psi/in", {{"MPa/mm", 1}, {"psi/in", kTypedPascalsInPsi, 0, 1000000 * kTypedInch}}},
      {"a temperature", "\u00B0C, \u00B0F, K",
       {{"C", 1}, {"F", 5, -32, 9}, {"K", 1, -273.15}}},
      {"a heat flux", "W/m\u00B2, W/mm\u00B2, BTU/(hr\u00B7ft\u00B2)",
       {{"W/m2", 1}, {"kW/m2", 1000}, {"W/cm2", 10000}, {"W/mm2", 1000000},
        {"W/in2", 1, 0, 0.00064516}, {"BTU/hrft2", kTypedBtuFlux}, {"BTU/hr/ft2", kTypedBtuFlux},
        {"BTU/hft2", kTypedBtuFlux}, {"BTU/h/ft2", kTypedBtuFlux}}},
      {"a film coefficient", "W/m\u00B2/K, BTU/(hr\u00B7ft\u00B2\u00B7\u00B0F)",
       {{"W/m2/K", 1}, {"W/m2K", 1}, {"W/m2/C", 1}, {"W/m2C", 1}, {"W/mm2/K", 1000000},
        {"W/mm2K", 1000000}, {"W/in2/F", 1.8, 0, 0.00064516}, {"W/in2F", 1.8, 0, 0.00064516},
        {"BTU/hrft2F", kTypedBtuFlux * 1.8}, {"BTU/hr/ft2/F", kTypedBtuFlux * 1.8},
        {"BTU/hft2F", kTypedBtuFlux * 1.8}, {"BTU/h/ft2/F", kTypedBtuFlux * 1.8}}},
      {"a conductivity", "W/m/K, BTU/(hr\u00B7ft\u00B7\u00B0F)",
       {{"W/m/K", 1}, {"W/mK", 1}, {"W/m/C", 1}, {"W/mm/K", 1000}, {"W/mmK", 1000},
        {"BTU/hrftF", kTypedBtuConductivity}, {"BTU/hr/ft/F", kTypedBtuConductivity},
        {"BTU/hftF", kTypedBtuConductivity}, {"BTU/h/ft/F", kTypedBtuConductivity},
        {"W/in/F", 1.8, 0, 0.0254}, {"W/inF", 1.8, 0, 0.0254}}},
      {"a density", "kg/m\u00B3, g/cm\u00B3, lb/in\u00B3",
       {{"kg/m3", 1}, {"g/cm3", 1000}, {"t/m3", 1000},
        {"lb/in3", kTypedPound, 0, 0.0254 * 0.0254 * 0.0254}, {"lb/ft3", kTypedPound, 0, 0.3048 * 0.3048 * 0.3048}}},
      {"a specific heat", "J/kg/K, kJ/kg/K, BTU/lb/\u00B0F",
       {{"J/kg/K", 1}, {"J/kgK", 1}, {"J/kg/C", 1}, {"kJ/kg/K", 1000}, {"kJ/kgK", 1000},
        {"J/g/K", 1000}, {"BTU/lb/F", 4186.8}, {"BTU/lbF", 4186.8}, {"Btu/lb/F", 4186.8},
        {"J/lb/F", 1.8, 0, kTypedPound}, {"J/lbF", 1.8, 0, kTypedPound}}},
      {"an expansion coefficient", "1/K, 1/\u00B0C, 1/\u00B0F",
       {{"1/K", 1}, {"/K", 1}, {"1/C", 1}, {"/C", 1}, {"1/F", 1.8}, {"/F", 1.8}}},
      {"a speed", "mm/min, mm/s, in/min, m/min",
       {{"mm/min", 1}, {"mm/s", 60}, {"m/min", 1000}, {"m/s", 60000}, {"in/min", kTypedInch},
        {"in/s", kTypedInch * 60}, {"ft/min", 304.8}, {"ipm", kTypedInch}}},
      {"a power", "W, kW", {{"W", 1}, {"mW", 0.001}, {"kW", 1000}, {"MW", 1000000}}},
      {"a time", "s, min, h", {{"s", 1}, {"ms", 0.001}, {"min", 60}, {"h", 3600}}},
      {"a frequency", "Hz, kHz", {{"Hz", 1}, {"kHz", 1000}, {"MHz", 1000000}}},
      {"a mass moment of inertia", "kg mm\u00B2, kg m\u00B2, lb in\u00B2",
       {{"kgmm2", 1}, {"kgm2", 1000000}, {"lbin2", 292.6396534292}}},
  };
  return kinds;
}

// A unit as the tables write it: spaces, middle dots, stars, carets and parentheses
// dropped, superscript powers as digits, the degree sign dropped before a temperature's
// letter and read as "deg" alone, "deg C" as "C", the micro sign as "u".
QString TypedKey(const QString& unit) {
  QString key;
  key.reserve(unit.size());
  for (const QChar c : unit) {
    if (c.isSpace() || c == u'\u00B7' || c == u'\u22C5' || c == u'*' || c == u'^' || c == u'(' || c == u')' ||
        c == u'\u00B0' || c == u'\u00BA')
      continue;
    if (c == u'\u00B2') {
      key += u'2';
    } else if (c == u'\u00B3') {
      key += u'3';
    } else if (c == u'\u00B5' || c == u'\u03BC') {
      key += u'u';
    } else {
      key += c;
    }
  }
  if (key.isEmpty() && (unit.contains(u'\u00B0') || unit.contains(u'\u00BA'))) return QStringLiteral("deg");
  if (key.compare(QLatin1String("degC"), Qt::CaseInsensitive) == 0) return QStringLiteral("C");
  if (key.compare(QLatin1String("degF"), Qt::CaseInsensitive) == 0) return QStringLiteral("F");
  return key;
}

struct TypedFound {
  const TypedKind* kind = nullptr;
  const TypedUnit* unit = nullptr;
};

// The unit of that key: spelt exactly, or failing that the one unit spelt so in any case
// ("kn", "MPA"); several of one spelling in other cases ("MN" and "mN") find none.
TypedFound TypedLookUp(const QString& key) {
  TypedFound exact, loose;
  int looseCount = 0;
  for (const TypedKind& kind : TypedKinds()) {
    for (const TypedUnit& unit : kind.units) {
      const QLatin1String spelt(unit.key);
      if (key == spelt) exact = {&kind, &unit};
      if (key.compare(spelt, Qt::CaseInsensitive) == 0) {
        loose = {&kind, &unit};
        ++looseCount;
      }
    }
  }
  if (exact.unit) return exact;
  return looseCount == 1 ? loose : TypedFound{};
}

QString TypedShort(const QString& text) {
  return text.size() > 24 ? text.left(24) : text;
}

}  // namespace

namespace Figures {

bool SplitTyped(const QString& text, TypedFigure& typed) {
  // A sign, digits with a point or a point with digits, an exponent; what follows is the unit.
  static const QRegularExpression form(
      QStringLiteral("^\\s*([+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+)(?:[eE][+-]?\\d+)?)(.*)$"),
      QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch match = form.match(text);
  if (!match.hasMatch()) return false;
  typed.number = match.captured(1);
  typed.unit = match.captured(2).trimmed();
  // "2e" or "3.5e-" is a number on its way, not a number with the unit "e".
  static const QRegularExpression exponentOnItsWay(QStringLiteral("^[eE][+-]?$"));
  return !exponentOnItsWay.match(typed.unit).hasMatch();
}

bool ReadTyped(const QString& text, const QString& unit, System system, double& value, QString& why) {
  const QString shown = text.trimmed();
  TypedFigure typed;
  bool ok = SplitTyped(shown, typed);
  const double number = ok ? typed.number.toDouble(&ok) : 0;
  if (!ok || !std::isfinite(number)) {
    why = QStringLiteral("\"%1\" is not a number").arg(TypedShort(shown));
    return false;
  }
  if (typed.unit.isEmpty()) {
    value = unit.isEmpty() ? number : FromSystem(number, unit, system);
    return true;
  }
  const TypedFound wanted = TypedLookUp(TypedKey(unit == kKeptMetres() ? QStringLiteral("m") : unit));
  const TypedFound given = TypedLookUp(TypedKey(typed.unit));
  if (!wanted.unit) {
    // A box of no unit, or of one no table holds, takes its figure as a bare number.
    if (!unit.isEmpty() && TypedKey(typed.unit) == TypedKey(unit)) {
      value = number;
      return true;
    }
    why = QStringLiteral("\"%1\" is in %2, and this box takes %3")
              .arg(TypedShort(shown), typed.unit, unit.isEmpty() ? QStringLiteral("a plain number") : unit);
    return false;
  }
  const QString takes = QStringLiteral("%1 (%2)").arg(QString::fromLatin1(wanted.kind->noun),
                                                      QString::fromUtf8(wanted.kind->offered));
  if (!given.unit) {
    why = QStringLiteral("\"%1\": %2 is not a unit this box reads, and it takes %3")
              .arg(TypedShort(shown), typed.unit, takes);
    return false;
  }
  if (given.kind != wanted.kind) {
    why = QStringLiteral("\"%1\" is %2, and this box takes %3")
              .arg(TypedShort(shown), QString::fromLatin1(given.kind->noun), takes);
    return false;
  }
  const TypedUnit& from = *given.unit;
  const TypedUnit& to = *wanted.unit;
  if (&from == &to) {
    value = number;
  } else {
    const double base = (number + from.shift) * from.times / from.per;
    value = base * to.per / to.times - to.shift;
  }
  if (!std::isfinite(value)) {
    why = QStringLiteral("\"%1\" is beyond any figure this box holds").arg(TypedShort(shown));
    return false;
  }
  return true;
}

}  // namespace Figures
