#include "sheets/ResultFigure.h"

#include "common/Figures.h"

#include <algorithm>

QString FigureSheet(double value, const QString& unit) {
  const Figures::Setting& now = Figures::Now();
  const Figures::Converted c = Figures::InSystem(value, unit, now.system);
  int places = 0;
  if (now.decimals >= 0) {
    places = now.decimals;
  } else {
    // Four significant digits, then what the shown unit needs.
    int automatic = 3;
    if (c.value != 0 && !Figures::Internal::NotFinite(c.value))
      automatic = 3 - Figures::Internal::MagnitudeExponent(c.value);
    places = std::max(automatic, 0) + c.extraPlaces;
  }
  return Figures::Internal::Joined(Figures::Places(c.value, places, Figures::Zeros::Trim),
                                   Figures::InPrint(Figures::DisplayUnit(c.unit)));
}
