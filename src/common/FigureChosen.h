#pragma once

// Lengths the window reads back to a person in the figures they would type: a sketch's
// dimension, and a round millimetre figure the window picked for itself (a mesh size, the
// grid's step, a stock margin) or a shipped sample was drawn to.

#include "common/Figures.h"

namespace Figures::Internal {

// The figure a person would have typed in the unit shown: the fewest places, up to six
// significant digits, that read back as the value to a part in a thousand million (1.5 in,
// 0.125 in, 0.004 m); empty when none does, as for a length converted from a round
// millimetre figure (40 mm is 1.5748031 in).
inline QString TypedInUnit(double value) {
  if (NotFinite(value)) return QString();
  if (value == 0) return QStringLiteral("0");
  const int e = MagnitudeExponent(value);
  for (int places = 0; places + e + 1 <= 6; ++places) {
    if (places + e + 1 < 1) continue;
    const QString text = Fixed(value, places);
    if (std::fabs(text.toDouble() - value) <= 1e-9 * std::fabs(value)) return DropMinusOfZero(text);
  }
  return QString();
}

// A length of at most two significant millimetre digits (4 mm, 10 mm, 0.01 mm): a figure
// the window picks for itself, never one a measurement gives.
inline bool RoundInMillimetres(double mm) {
  if (NotFinite(mm) || mm == 0) return false;
  const double scale = PowerOfTen(MagnitudeExponent(mm) - 1);
  const double steps = mm / scale;
  return std::fabs(steps - std::round(steps)) <= 1e-9 * std::fabs(steps);
}

}  // namespace Figures::Internal

// A length a person set and reads back (a sketch's dimension): three places in
// millimetres, trailing zeros trimmed; converted, the figure as it would be typed in that
// unit when it reads back as the value (1.5 in), else the four significant figures every
// converted length reads to (1.575 in, 0.3346 in, never 1.5748 in nor 0.33465 in); or the
// fixed places chosen.
inline QString FigureLengthSet(double mm) {
  const Figures::Setting& now = Figures::Now();
  const Figures::Converted c = Figures::InSystem(mm, QStringLiteral("mm"), now.system);
  if (now.decimals >= 0 || c.unit == QLatin1String("mm")) return FigureAt(mm, QStringLiteral("mm"), 3, Figures::Zeros::Trim);
  const QString typed = Figures::Internal::TypedInUnit(c.value);
  if (typed.isEmpty()) return FigureLength(mm);
  return Figures::Internal::Joined(typed, Figures::InPrint(Figures::DisplayUnit(c.unit)));
}

// A converted length beside the round millimetre figure it stands for, "0.03937 in (1 mm)":
// a size the window picked (a mesh step, a grid, a margin, a tolerance) or a shipped
// metric part's size was set in millimetres, and its inch figure alone only looks
// measured. The one rule of such lines: the shown figure, then the millimetres in
// brackets; shown alone where the length is no round millimetre figure, where the system
// shows millimetres, or where the person fixed the places.
inline QString FigureWithRoundMillimetres(const QString& shown, double mm) {
  const Figures::Setting& now = Figures::Now();
  if (now.decimals >= 0 || !Figures::Internal::RoundInMillimetres(mm)) return shown;
  if (Figures::InSystem(mm, QStringLiteral("mm"), now.system).unit == QLatin1String("mm")) return shown;
  return QStringLiteral("%1 (%2 mm)").arg(shown, Figures::Shortest(mm));
}

// A length the window chose for itself as a round millimetre figure (a mesh size left as
// it came, the grid's step, a stock margin, a shipped sample's size), or one a person
// typed: as it would be typed in the unit shown when it reads back as the value (4 mm,
// 0.15 in, 0.004 m); a round millimetre figure converted reads to the four figures every
// converted length reads to, with the millimetres it is beside it (0.1575 in (4 mm),
// 5.906 in (150 mm)): rounded to two figures it said 2 in for 50 mm and 0.039 in for the
// margin whose box beside it read 0.03937 in. Any other length as FigureLength writes it
// (0.1050 in); or the fixed places chosen.
inline QString FigureLengthChosen(double mm) {
  const Figures::Setting& now = Figures::Now();
  if (now.decimals >= 0) return FigureLength(mm);
  const Figures::Converted c = Figures::InSystem(mm, QStringLiteral("mm"), now.system);
  const QString unit = Figures::InPrint(Figures::DisplayUnit(c.unit));
  const QString typed = Figures::Internal::TypedInUnit(c.value);
  if (!typed.isEmpty()) return Figures::Internal::Joined(typed, unit);
  return FigureWithRoundMillimetres(FigureLength(mm), mm);
}
