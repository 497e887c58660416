#pragma once

// Every figure shown to a person goes through these functions. Values inside the
// program stay in the engine's millimetre-based units; conversion to the person's
// unit system happens only here, at display time. All texts are in the C locale.

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string>

namespace Figures {

enum class System { Millimetres = 0, Metres = 1, Inches = 2 };

enum class Zeros { Keep = 0, Trim = 1 };

struct Setting {
  System system = System::Millimetres;
  int decimals = -1;  // -1: significant digits chosen per call; 0..6: fixed places
};

// Written only by Preferences::ApplyUnits; read afresh by every formatting call.
inline Setting& Now() {
  static Setting setting;
  return setting;
}

struct Converted {
  double value = 0;
  QString unit;
  int extraPlaces = 0;
};

namespace Internal {

inline bool NotFinite(double v) {
  return !(std::fabs(v) <= DBL_MAX);
}

inline bool ReadsBackAsZero(const QString& text) {
  return text.toDouble() == 0;
}

inline QString Fixed(double v, int places) {
  return QString::number(v, 'f', places);
}

// The double nearest to 10^e, read from its decimal text: std::pow(10, e) misses it
// for a few exponents (23 among them).
inline double PowerOfTen(int e) {
  static const std::array<double, 632> powers = [] {
    std::array<double, 632> table{};
    for (int k = -323; k <= 308; ++k) {
      const std::string text = "1e" + std::to_string(k);
      std::from_chars(text.data(), text.data() + text.size(), table[k + 323]);
    }
    return table;
  }();
  if (e < -323) return 0;
  if (e > 308) return HUGE_VAL;
  return powers[e + 323];
}

// floor(log10(|v|)) may land one off next to an exact power of ten, so the
// estimate is checked against the power itself.
inline int MagnitudeExponent(double v) {
  const double a = std::fabs(v);
  int e = static_cast<int>(std::floor(std::log10(a)));
  if (a < PowerOfTen(e)) {
    --e;
  } else if (a >= PowerOfTen(e + 1)) {
    ++e;
  }
  return e;
}

inline QString DropMinusOfZero(const QString& text) {
  if (text.startsWith(u'-') && ReadsBackAsZero(text.mid(1))) return text.mid(1);
  return text;
}

inline QString Joined(const QString& number, const QString& unit) {
  if (unit.isEmpty()) return number;
  if (unit == QStringLiteral("\u00B0")) return number + unit;
  return number + u' ' + unit;
}

}  // namespace Internal

// The unit of a length the engine gives in metres and the record sheets keep in metres
// in both metric systems (how far a rig travelled, an altitude): the "m" row would turn
// it into millimetres in the millimetre system.
inline const QString& kKeptMetres() {
  static const QString unit = QStringLiteral("m kept");
  return unit;
}

// One BTU (international table, 1055.05585262 J) an hour a foot a degree Fahrenheit in
// watts a metre a kelvin: about 1.7307, so 1 W/m/K is about 0.5778 of it.
inline constexpr double kWattsAMetreKelvinInBtu = 1055.05585262 * 1.8 / (3600 * 0.3048);

// One BTU an hour through a square foot in watts a square metre, about 3.1546: the unit a
// heat flux is written in beside a conductivity in BTU an hour a foot a degree Fahrenheit.
// A film coefficient is the same a degree Fahrenheit.
inline constexpr double kWattsASquareMetreInBtu = 1055.05585262 / (3600 * 0.3048 * 0.3048);

inline Converted InSystem(double value, const QString& unit, System system) {
  if (unit == kKeptMetres()) {
    return system == System::Inches ? Converted{value / 0.0254, QStringLiteral("in"), 0}
                                    : Converted{value, QStringLiteral("m"), 0};
  }
  if (system == System::Millimetres) {
    if (unit == QLatin1String("m")) return {value * 1000, QStringLiteral("mm"), 0};
    return {value, unit, 0};
  }
  const bool metres = system == System::Metres;
  if (unit == QLatin1String("mm")) {
    return metres ? Converted{value / 1000, QStringLiteral("m"), 3}
                  : Converted{value / 25.4, QStringLiteral("in"), 2};
  }
  if (unit == QLatin1String("mm2")) {
    return metres ? Converted{value / 1000000, QStringLiteral("m2"), 6}
                  : Converted{value / 645.16, QStringLiteral("in2"), 3};
  }
  if (unit == QLatin1String("mm3")) {
    return metres ? Converted{value / 1000000000, QStringLiteral("m3"), 9}
                  : Converted{value / 16387.064, QStringLiteral("in3"), 5};
  }
  if (unit == QLatin1String("m")) {
    return metres ? Converted{value, unit, 0} : Converted{value / 0.0254, QStringLiteral("in"), 0};
  }
  if (unit == QLatin1String("kg mm2")) {
    return metres ? Converted{value / 1000000, QStringLiteral("kg m2"), 6}
                  : Converted{value / 292.6396534292, QStringLiteral("lb in2"), 0};
  }
  if (unit == QLatin1String("kg")) {
    return metres ? Converted{value, unit, 0} : Converted{value / 0.45359237, QStringLiteral("lb"), 0};
  }
  if (unit == QLatin1String("N")) {
    return metres ? Converted{value, unit, 0} : Converted{value / 4.4482216152605, QStringLiteral("lbf"), 0};
  }
  if (unit == QLatin1String("mm/min")) {
    return metres ? Converted{value / 1000, QStringLiteral("m/min"), 3}
                  : Converted{value / 25.4, QStringLiteral("in/min"), 2};
  }
  if (unit == QLatin1String("mm/s")) {
    return metres ? Converted{value / 1000, QStringLiteral("m/s"), 3}
                  : Converted{value / 25.4, QStringLiteral("in/s"), 2};
  }
  if (unit == QLatin1String("N mm")) {
    return metres ? Converted{value / 1000, QStringLiteral("N m"), 3}
                  : Converted{value / 112.9848290276167, QStringLiteral("lbf in"), 0};
  }
  if (unit == QLatin1String("MPa/mm")) {
    return metres ? Converted{value, unit, 0}
                  : Converted{value * 1000000 / 6894.757293168361 * 25.4, QStringLiteral("psi/in"), 0};
  }
  if (unit == QLatin1String("MPa")) {
    return metres ? Converted{value, unit, 0}
                  : Converted{value * 1000000 / 6894.757293168361, QStringLiteral("psi"), 0};
  }
  if (unit == QLatin1String("C")) {
    return metres ? Converted{value, unit, 0} : Converted{value * 9 / 5 + 32, QStringLiteral("F"), 0};
  }
  // The units of forces and of heat, already metre-based, stay as they are in metres;
  // in inches a temperature step of one kelvin is 1.8 degrees Fahrenheit. A specific heat
  // reads in BTU a pound a degree Fahrenheit (the international table BTU, 4186.8 J/kg/K
  // exactly), as the density beside it reads in pounds, and a conductivity in BTU an hour
  // a foot a degree Fahrenheit, the unit the handbooks of that system write it in (a watt
  // per inch per degree Fahrenheit is a unit no designer reads). A heat flux and a film
  // coefficient read in the same BTU an hour, over a square foot: watts over square inches
  // beside them mixed two systems in one line.
  if (metres) return {value, unit, 0};
  if (unit == QLatin1String("kN")) return {value * 1000 / 4.4482216152605, QStringLiteral("lbf"), 0};
  if (unit == QLatin1String("MN")) return {value * 1000000 / 4.4482216152605, QStringLiteral("lbf"), 0};
  if (unit == QLatin1String("W/m2"))
    return {value / kWattsASquareMetreInBtu, QStringLiteral("BTU/(hr\u00B7ft\u00B2)"), 0};
  if (unit == QLatin1String("W/m2/K"))
    return {value / (kWattsASquareMetreInBtu * 1.8), QStringLiteral("BTU/(hr\u00B7ft\u00B2\u00B7\u00B0F)"), 0};
  if (unit == QLatin1String("kg/m3"))
    return {value * 0.0254 * 0.0254 * 0.0254 / 0.45359237, QStringLiteral("lb/in3"), 0};
  if (unit == QLatin1String("J/kg/K")) return {value / 4186.8, QStringLiteral("BTU/lb/\u00B0F"), 0};
  if (unit == QLatin1String("W/m/K"))
    return {value / kWattsAMetreKelvinInBtu, QStringLiteral("BTU/(hr\u00B7ft\u00B7\u00B0F)"), 0};
  if (unit == QLatin1String("1/K")) return {value / 1.8, QStringLiteral("1/\u00B0F"), 0};
  // The record sheets of rigs write speeds, accelerations, torques and viscosities in
  // metres, newton-metres and pascal seconds in both metric systems.
  if (unit == QLatin1String("m/s")) return {value / 0.0254, QStringLiteral("in/s"), 0};
  if (unit == QLatin1String("m/s2")) return {value / 0.0254, QStringLiteral("in/s2"), 0};
  if (unit == QLatin1String("Nm")) return {value / 0.1129848290276167, QStringLiteral("lbf in"), 0};
  if (unit == QLatin1String("Pa s")) return {value / 6894.757293168361, QStringLiteral("lbf s/in2"), 0};
  // A cutting edge's surface speed is kept in metres a minute in both metric systems;
  // a machinist working in inches reads it in feet a minute.
  if (unit == QLatin1String("m/min")) return {value / 0.3048, QStringLiteral("ft/min"), 0};
  return {value, unit, 0};
}

// The way back from a figure as a person reads it in the system to the value in its
// millimetre-based unit: the exact inverse of each row of InSystem, so that 1 in gives
// 25.4 mm and 212 F gives 100 C. A unit InSystem leaves as it is comes back unchanged.
inline double FromSystem(double shown, const QString& unit, System system) {
  if (unit == kKeptMetres()) return system == System::Inches ? shown * 0.0254 : shown;
  if (system == System::Millimetres) return unit == QLatin1String("m") ? shown / 1000 : shown;
  const bool metres = system == System::Metres;
  if (unit == QLatin1String("mm")) return metres ? shown * 1000 : shown * 25.4;
  if (unit == QLatin1String("mm2")) return metres ? shown * 1000000 : shown * 645.16;
  if (unit == QLatin1String("mm3")) return metres ? shown * 1000000000 : shown * 16387.064;
  if (unit == QLatin1String("m")) return metres ? shown : shown * 0.0254;
  if (unit == QLatin1String("kg mm2")) return metres ? shown * 1000000 : shown * 292.6396534292;
  if (unit == QLatin1String("kg")) return metres ? shown : shown * 0.45359237;
  if (unit == QLatin1String("N")) return metres ? shown : shown * 4.4482216152605;
  if (unit == QLatin1String("mm/min") || unit == QLatin1String("mm/s"))
    return metres ? shown * 1000 : shown * 25.4;
  if (unit == QLatin1String("N mm")) return metres ? shown * 1000 : shown * 112.9848290276167;
  if (unit == QLatin1String("MPa/mm")) return metres ? shown : shown / 25.4 * 6894.757293168361 / 1000000;
  if (unit == QLatin1String("MPa")) return metres ? shown : shown * 6894.757293168361 / 1000000;
  if (unit == QLatin1String("C")) return metres ? shown : (shown - 32) * 5 / 9;
  if (metres) return shown;
  if (unit == QLatin1String("kN")) return shown * 4.4482216152605 / 1000;
  if (unit == QLatin1String("MN")) return shown * 4.4482216152605 / 1000000;
  if (unit == QLatin1String("W/m2")) return shown * kWattsASquareMetreInBtu;
  if (unit == QLatin1String("W/m2/K")) return shown * kWattsASquareMetreInBtu * 1.8;
  if (unit == QLatin1String("kg/m3")) return shown * 0.45359237 / (0.0254 * 0.0254 * 0.0254);
  if (unit == QLatin1String("J/kg/K")) return shown * 4186.8;
  if (unit == QLatin1String("W/m/K")) return shown * kWattsAMetreKelvinInBtu;
  if (unit == QLatin1String("1/K")) return shown * 1.8;
  if (unit == QLatin1String("m/s") || unit == QLatin1String("m/s2")) return shown * 0.0254;
  if (unit == QLatin1String("Nm")) return shown * 0.1129848290276167;
  if (unit == QLatin1String("Pa s")) return shown * 6894.757293168361;
  if (unit == QLatin1String("m/min")) return shown * 0.3048;
  return shown;
}

inline QString Exponent(double value, int digits) {
  if (digits < 1) digits = 1;
  const QString text = QString::number(value, 'e', digits - 1);
  const qsizetype at = text.indexOf(u'e');
  if (at < 0) return text;
  const QString mantissa = text.left(at);
  QString exponent = text.mid(at + 1);
  const bool negative = exponent.startsWith(u'-');
  if (negative || exponent.startsWith(u'+')) exponent.remove(0, 1);
  while (exponent.size() > 1 && exponent.startsWith(u'0')) exponent.remove(0, 1);
  return mantissa + u'e' + (negative ? QStringLiteral("-") : QString()) + exponent;
}

// The exponent form a script writes: that many digits after the point (none for a
// negative count) and the exponent with its sign and no leading zeros, as in 1.235e+5,
// 1.23e-4 and 1.000e+0; "-" when not finite.
inline QString JsExponential(double value, int digits) {
  if (Internal::NotFinite(value)) return QStringLiteral("-");
  QString text = QString::number(value, 'e', digits < 0 ? 0 : digits);
  const qsizetype at = text.indexOf(u'e');
  if (at < 0) return text;
  qsizetype first = at + 1;
  if (first < text.size() && (text.at(first) == u'+' || text.at(first) == u'-')) ++first;
  while (text.size() - first > 1 && text.at(first) == u'0') text.remove(first, 1);
  return text;
}

inline QString TrimZeros(QString text) {
  QString tail;
  const qsizetype at = text.indexOf(u'e');
  if (at >= 0) {
    tail = text.mid(at);
    text.truncate(at);
  }
  while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.'))) text.chop(1);
  return text + tail;
}

inline QString Places(double value, int places, Zeros zeros) {
  if (Internal::NotFinite(value)) return QStringLiteral("-");
  int p = places < 0 ? 0 : places;
  if (value != 0) {
    const int e = Internal::MagnitudeExponent(value);
    if (std::fabs(value) < 0.0001 && !Internal::ReadsBackAsZero(Internal::Fixed(value, p))) {
      int shown = p + e + 1;
      if (shown < 1) shown = 1;
      if (shown > 9) shown = 9;
      const QString text = Exponent(value, shown);
      return zeros == Zeros::Trim ? TrimZeros(text) : text;
    }
    if (p + e + 1 > 9) p = 8 - e < 0 ? 0 : 8 - e;
  }
  const QString text = Internal::DropMinusOfZero(Internal::Fixed(value, p));
  return zeros == Zeros::Trim ? TrimZeros(text) : text;
}

inline QString Grouped(const QString& text) {
  const qsizetype start = text.startsWith(u'-') ? 1 : 0;
  qsizetype end = text.indexOf(u'.');
  if (end < 0) end = text.size();
  if (end - start <= 4) return text;
  QString grouped = text;
  for (qsizetype at = end - 3; at > start; at -= 3) grouped.insert(at, u',');
  return grouped;
}

inline QString Number(double value, int digits) {
  if (Internal::NotFinite(value)) return QStringLiteral("-");
  if (value == 0) return QStringLiteral("0");
  if (std::fabs(value) < 0.0001) return Exponent(value, digits);
  const int places = digits - 1 - Internal::MagnitudeExponent(value);
  return Grouped(Internal::DropMinusOfZero(Internal::Fixed(value, places < 0 ? 0 : places)));
}

// A figure to that many significant digits with the integer digits past them written as
// zeros: a value converted into another system carries no more precision than it had,
// so 210000 MPa reads 30,460,000 psi, never 30,457,925 psi.
inline QString Significant(double value, int digits) {
  if (Internal::NotFinite(value) || value == 0 || std::fabs(value) < 0.0001) return Number(value, digits);
  const int drop = Internal::MagnitudeExponent(value) + 1 - (digits < 1 ? 1 : digits);
  if (drop <= 0) return Number(value, digits);
  const double scale = Internal::PowerOfTen(drop);
  return Number(std::round(value / scale) * scale, digits);
}

inline QString Shortest(double value) {
  int p = 0;
  while (p < 17 && Internal::Fixed(value, p).toDouble() != value) ++p;
  return Places(value, p, Zeros::Trim);
}

inline QString DisplayUnit(const QString& unit) {
  if (unit == QLatin1String("C")) return QStringLiteral("\u00B0C");
  if (unit == QLatin1String("F")) return QStringLiteral("\u00B0F");
  return unit;
}

inline QString InPrint(QString text) {
  static const QRegularExpression squared(QStringLiteral("\\b(mm|in|m)2\\b"));
  static const QRegularExpression cubed(QStringLiteral("\\b(mm|in|m)3\\b"));
  static const QRegularExpression degrees(QStringLiteral("(\\d) ?deg\\b"));
  text.replace(squared, QStringLiteral("\\1\u00B2"));
  text.replace(cubed, QStringLiteral("\\1\u00B3"));
  text.replace(degrees, QStringLiteral("\\1\u00B0"));
  return text;
}

// The word of a millimetre-based unit as the preferred system shows it beside a figure,
// in print form: "lbf" for "N" in inches, "kg/m³" for "kg/m3", "°C" for "C".
inline QString UnitWord(const QString& unit) {
  return InPrint(DisplayUnit(InSystem(0, unit, Now().system).unit));
}

}  // namespace Figures

inline QString Figure(double value, const QString& unit, int digits) {
  const Figures::Setting& now = Figures::Now();
  const Figures::Converted c = Figures::InSystem(value, unit, now.system);
  const QString number = now.decimals < 0 ? Figures::Number(c.value, digits)
                                          : Figures::Places(c.value, now.decimals, Figures::Zeros::Keep);
  return Figures::Internal::Joined(number, Figures::InPrint(Figures::DisplayUnit(c.unit)));
}

inline QString FigureAt(double value, const QString& unit, int places, Figures::Zeros zeros) {
  const Figures::Setting& now = Figures::Now();
  const Figures::Converted c = Figures::InSystem(value, unit, now.system);
  const int p = now.decimals >= 0 ? now.decimals : places + c.extraPlaces;
  return Figures::Internal::Joined(Figures::Places(c.value, p, zeros),
                                   Figures::InPrint(Figures::DisplayUnit(c.unit)));
}

// A value as a person typed it, in the preferred unit system: the shortest text that
// reads back as the value while the system leaves it as it is, four significant digits
// (trailing zeros trimmed) once it is converted; with fixed decimals chosen, those places,
// as every other figure. The unit in print form.
inline QString FigureTyped(double value, const QString& unit) {
  const Figures::Setting& now = Figures::Now();
  const Figures::Converted c = Figures::InSystem(value, unit, now.system);
  const QString number = now.decimals >= 0 ? Figures::Places(c.value, now.decimals, Figures::Zeros::Keep)
                         : c.unit == unit && c.value == value ? Figures::Shortest(value)
                                                              : Figures::TrimZeros(Figures::Significant(c.value, 4));
  return Figures::Internal::Joined(number, Figures::InPrint(Figures::DisplayUnit(c.unit)));
}

// A figure the window writes into a sentence or a label (a load in the steps, on its
// glyph, on the result's set-up line): the four significant digits of the setting with
// trailing zeros dropped ("500 N", "112.4 lbf"), or the fixed places chosen; the unit in
// print form. Not for what a person typed: that is FigureTyped.
inline QString FigureSignificant(double value, const QString& unit) {
  const Figures::Setting& now = Figures::Now();
  const Figures::Converted c = Figures::InSystem(value, unit, now.system);
  const QString number = now.decimals >= 0 ? Figures::Places(c.value, now.decimals, Figures::Zeros::Keep)
                                           : Figures::TrimZeros(Figures::Number(c.value, 4));
  return Figures::Internal::Joined(number, Figures::InPrint(Figures::DisplayUnit(c.unit)));
}

// A sentence written once and read later (a step's title, made when the edit was), its
// figures said again in the system chosen now: "Second boundary temperature 100 °C"
// reads "…212 °F" under inches, "Extrude1 height 0.3937 in" reads "…10 mm" in millimetres.
// The units of temperature, length, force, stress and the heat loads (a flux, a film
// coefficient) are read back; a grouped figure ("18,400 mm") and a unit already the
// system's are left as written.
inline QString FigureLength(double mm);

inline QString FiguresSaidNow(const QString& text) {
  struct Written {
    const char* shown;
    const char* unit;
    Figures::System by;
  };
  static const Written kWritten[] = {{"\u00B0C", "C", Figures::System::Millimetres}, {"\u00B0F", "C", Figures::System::Inches},
                                     {"mm", "mm", Figures::System::Millimetres},     {"in", "mm", Figures::System::Inches},
                                     {"N", "N", Figures::System::Millimetres},       {"lbf", "N", Figures::System::Inches},
                                     {"MPa", "MPa", Figures::System::Millimetres},   {"psi", "MPa", Figures::System::Inches},
                                     {"W/m\u00B2/K", "W/m2/K", Figures::System::Millimetres},
                                     {"BTU/(hr\u00B7ft\u00B2\u00B7\u00B0F)", "W/m2/K", Figures::System::Inches},
                                     {"W/m\u00B2", "W/m2", Figures::System::Millimetres},
                                     {"BTU/(hr\u00B7ft\u00B2)", "W/m2", Figures::System::Inches}};
  static const QRegularExpression figure(
      QStringLiteral("(?<![\\d,.])(-?\\d+(?:\\.\\d+)?) (W/m\u00B2/K|BTU/\\(hr\u00B7ft\u00B2\u00B7\u00B0F\\)|W/m\u00B2|"
                     "BTU/\\(hr\u00B7ft\u00B2\\)|\u00B0C|\u00B0F|mm|in|N|lbf|MPa|psi)"
                     "(?![\\w\u00B2\u00B3/])"));
  const Figures::System now = Figures::Now().system;
  QString out;
  qsizetype last = 0;
  for (auto it = figure.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    const QString shown = match.captured(2);
    for (const Written& written : kWritten) {
      if (shown != QString::fromUtf8(written.shown)) continue;
      const QString unit = QString::fromLatin1(written.unit);
      // The system now says this unit as it was written: nothing to say again.
      if (Figures::InPrint(Figures::DisplayUnit(Figures::InSystem(0, unit, now).unit)) == shown) break;
      const double value = Figures::FromSystem(match.captured(1).toDouble(), unit, written.by);
      out += text.mid(last, match.capturedStart() - last);
      out += unit == QLatin1String("mm") ? FigureLength(value) : FigureSignificant(value, unit);
      last = match.capturedEnd();
      break;
    }
  }
  return out + text.mid(last);
}

// A figure to that many significant digits written plainly at any size: a small peak a
// designer reads beside others in a line (the displacement of a stiff part, 0.00002218 in)
// reads as a figure, never in exponent form; or the fixed places chosen.
inline QString FigurePlain(double value, const QString& unit, int digits) {
  const Figures::Setting& now = Figures::Now();
  const Figures::Converted c = Figures::InSystem(value, unit, now.system);
  const double a = std::fabs(c.value);
  if (now.decimals >= 0 || Figures::Internal::NotFinite(c.value) || a == 0 || a >= 0.0001)
    return Figure(value, unit, digits);
  const int places = std::min(17, (digits < 1 ? 1 : digits) - 1 - Figures::Internal::MagnitudeExponent(c.value));
  return Figures::Internal::Joined(Figures::Internal::Fixed(c.value, places),
                                   Figures::InPrint(Figures::DisplayUnit(c.unit)));
}

// A figure in the preferred unit system written by a record's own number form (its
// significant digits, say) in place of the fixed places of FigureAt; the unit word in print
// form after it.
template <typename NumberForm>
inline QString FigureWith(double value, const QString& unit, NumberForm number) {
  const Figures::Converted c = Figures::InSystem(value, unit, Figures::Now().system);
  return Figures::Internal::Joined(number(c.value), Figures::InPrint(Figures::DisplayUnit(c.unit)));
}

namespace Figures::Internal {

inline QString JoinedFigures(std::initializer_list<double> values, const QString& separator,
                             const QString& unit, int places, Zeros zeros) {
  const Setting& now = Now();
  const Converted shape = InSystem(0, unit, now.system);
  const int p = now.decimals >= 0 ? now.decimals : places + shape.extraPlaces;
  QString text;
  bool first = true;
  for (double value : values) {
    if (!first) text += separator;
    first = false;
    text += Places(InSystem(value, unit, now.system).value, p, zeros);
  }
  return Joined(text, InPrint(DisplayUnit(shape.unit)));
}

}  // namespace Figures::Internal

inline QString FigureJoined2(double a, double b, const QString& separator, const QString& unit, int places,
                             Figures::Zeros zeros) {
  return Figures::Internal::JoinedFigures({a, b}, separator, unit, places, zeros);
}

inline QString FigureJoined3(double a, double b, double c, const QString& separator, const QString& unit,
                             int places, Figures::Zeros zeros) {
  return Figures::Internal::JoinedFigures({a, b, c}, separator, unit, places, zeros);
}

// A figure of a record page: the record's own places, in its own unit, while the system
// leaves the unit as it is; converted into another system, four significant figures as
// a measured length reads (0.3150 in, never 0.31496063 in), a trailing zero the rounding
// made kept (3.150 in, never 3.15 in), trimmed only off a figure that is the value
// exactly; or the fixed places chosen.
namespace Figures::Internal {

// Four significant digits as plain places however small the figure: a part of a few
// cubic millimetres reads 0.0000008 m³ on its record page, never 8e-7 m³.
inline QString RecordNumber(double value) {
  const double a = std::fabs(value);
  if (NotFinite(value) || a == 0 || a >= 0.0001) return Number(value, 4);
  return DropMinusOfZero(Fixed(value, std::min(17, 3 - MagnitudeExponent(value))));
}

// The trailing zeros of a converted figure's four significant ones dropped only when the
// figure is the value to a part in a million: 25.4 mm reads 1 in and 50 mm 0.05 m, but
// 80 mm, rounded to 3.150 in, keeps the zero the rounding made, a figure the setting asked
// for. The millionth, not the last bit, so that two values a record stores apart by a
// rounding of its own still print alike.
inline QString ExactZerosTrimmed(const QString& number, double value) {
  const QString trimmed = TrimZeros(number);
  if (trimmed == number) return number;
  bool read = false;
  const double shown = QString(trimmed).remove(u',').toDouble(&read);
  return read && std::fabs(shown - value) <= 1e-6 * std::fabs(value) ? trimmed : number;
}

}  // namespace Figures::Internal

inline QString FigureOfRecord(double value, const QString& unit, int places, Figures::Zeros zeros) {
  const Figures::Setting& now = Figures::Now();
  const Figures::Converted c = Figures::InSystem(value, unit, now.system);
  if (now.decimals >= 0 || c.unit == unit) return FigureAt(value, unit, places, zeros);
  const QString number = Figures::Internal::RecordNumber(c.value);
  return Figures::Internal::Joined(
      zeros == Figures::Zeros::Trim ? Figures::Internal::ExactZerosTrimmed(number, c.value) : number,
      Figures::InPrint(Figures::DisplayUnit(c.unit)));
}

// Two or three figures of a record page read as FigureOfRecord reads one, the unit once
// at the end.
inline QString FigureOfRecordJoined(std::initializer_list<double> values, const QString& separator,
                                    const QString& unit, int places, Figures::Zeros zeros) {
  const Figures::Setting& now = Figures::Now();
  const Figures::Converted shape = Figures::InSystem(0, unit, now.system);
  if (now.decimals >= 0 || shape.unit == unit)
    return Figures::Internal::JoinedFigures(values, separator, unit, places, zeros);
  // The figures of one point or size share its scale: a coordinate a millionth of the
  // largest or less is the round-off of a zero (a node at 6.181, 7e-17, 0 in) and reads 0.
  double scale = 0;
  for (double value : values) {
    const double a = std::fabs(Figures::InSystem(value, unit, now.system).value);
    if (!Figures::Internal::NotFinite(a)) scale = std::max(scale, a);
  }
  QStringList texts;
  for (double value : values) {
    double converted = Figures::InSystem(value, unit, now.system).value;
    if (std::fabs(converted) <= 1e-6 * scale) converted = 0;
    const QString number = Figures::Internal::RecordNumber(converted);
    texts << (zeros == Figures::Zeros::Trim ? Figures::Internal::ExactZerosTrimmed(number, converted) : number);
  }
  return Figures::Internal::Joined(texts.join(separator), Figures::InPrint(Figures::DisplayUnit(shape.unit)));
}

inline QString FigureOfRecordJoined2(double a, double b, const QString& separator, const QString& unit, int places,
                                     Figures::Zeros zeros) {
  return FigureOfRecordJoined({a, b}, separator, unit, places, zeros);
}

inline QString FigureOfRecordJoined3(double a, double b, double c, const QString& separator, const QString& unit,
                                     int places, Figures::Zeros zeros) {
  return FigureOfRecordJoined({a, b, c}, separator, unit, places, zeros);
}

// Three lengths in millimetres as a person reads a part's size or a point of it, in
// Properties and in the study panels alike: two places in millimetres; converted, the
// four significant figures every other converted figure of the part reads to (3.150,
// 1.575, 0.7874 in, never 3.1496, 1.5748, 0.7874 in nor 3.15 in; 1 in for 25.4 mm); or
// the fixed places chosen; trailing zeros trimmed as FigureOfRecord trims them, the unit
// once at the end.
inline QString FigureLengths3(double x, double y, double z, const QString& separator) {
  return FigureOfRecordJoined3(x, y, z, separator, QStringLiteral("mm"), 2, Figures::Zeros::Trim);
}

// One length in millimetres read as those three are (a side's place, a mesh size), so
// that a panel writes every length of the part one way.
inline QString FigureLength(double mm) {
  return FigureOfRecord(mm, QStringLiteral("mm"), 2, Figures::Zeros::Trim);
}

// The most places a length of FigureLength takes in the system now preferred when no
// decimals are fixed, for a box or a column beside its figures: four in inches, five in
// metres.
inline int FigureLengthPlaces() {
  return 2 + Figures::InSystem(0, QStringLiteral("mm"), Figures::Now().system).extraPlaces;
}

// An area in square millimetres, in the panels and on the status bar alike: the four
// significant figures Properties reads an area to, grouped as it groups them (18,400 mm²,
// 6306 mm², 9.774 in²), or the fixed places chosen, so that one face or feature reads the
// same on the line as beside it.
inline QString FigureArea(double mm2) { return Figure(mm2, QStringLiteral("mm2"), 4); }

// A count a person reads, with no noun after it ("17,281" in "17,281 nodes, 10,218
// elements"): grouped as Count groups it, so that a mesh line, a sheet row and a tree row
// write one count alike.
namespace Figures {
inline QString Whole(long long n) { return Grouped(QString::number(n)); }
}  // namespace Figures

inline QString Count(long long n, const QString& one, const QString& many) {
  const QString noun = n == 1 ? one : (many.isEmpty() ? one + u's' : many);
  return Figures::Whole(n) + u' ' + noun;
}
