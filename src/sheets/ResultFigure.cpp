#include "sheets/ResultFigure.h"

#include "common/Figures.h"

#include <algorithm>
#include <cmath>

QString FigureSheet(double value, const QString& unit) {
  const Figures::Setting& now = Figures::Now();
  const Figures::Converted c = Figures::InSystem(value, unit, now.system);
  const QString shownUnit = Figures::InPrint(Figures::DisplayUnit(c.unit));
  if (now.decimals >= 0)
    return Figures::Internal::Joined(Figures::Places(c.value, now.decimals, Figures::Zeros::Trim), shownUnit);
  // Four significant digits in whatever unit the figure is shown in: a conversion carries
  // no more precision than the record had (30,460,000 psi, 7.704 in³, never 30457925 psi
  // or 7.70420246 in³). A figure too small for four places to hold reads in its exponent
  // form, its four digits less the zeros that end them (9.371e-5 in, 2e-6 W), where a row
  // of zeros before them would be read by counting.
  const double a = std::fabs(c.value);
  if (Figures::Internal::NotFinite(c.value) || a == 0)
    return Figures::Internal::Joined(Figures::TrimZeros(Figures::Internal::RecordNumber(c.value)), shownUnit);
  if (a < 0.0001) return Figures::Internal::Joined(Figures::TrimZeros(Figures::Exponent(c.value, 4)), shownUnit);
  const int e = Figures::Internal::MagnitudeExponent(c.value);
  const double step = e > 3 ? Figures::Internal::PowerOfTen(e - 3) : 1;
  const double rounded = e > 3 ? std::round(c.value / step) * step : c.value;
  // Grouped in threes from five whole digits, as every other figure of the window is
  // written: the Result Summary's 14,500 psi beside this sheet's, not 14500 psi.
  return Figures::Internal::Joined(
      Figures::Grouped(Figures::Places(rounded, std::max(3 - e, 0), Figures::Zeros::Trim)), shownUnit);
}

QString FigureRounded(double value, const QString& unit, int digits) {
  const Figures::Setting& now = Figures::Now();
  if (now.decimals >= 0) return Figure(value, unit, digits);
  const Figures::Converted c = Figures::InSystem(value, unit, now.system);
  return Figures::Internal::Joined(Figures::Significant(c.value, digits),
                                   Figures::InPrint(Figures::DisplayUnit(c.unit)));
}
