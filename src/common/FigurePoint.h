#pragma once

// A point of the part where a figure lies (a peak, a probed node), written one way in the
// window and in the report alike.

#include "common/Figures.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>

// The point's largest coordinate to the setting's four significant digits, and the other
// two at the same places, or the fixed places chosen, as every other figure of the window
// reads; the unit once at the end. One form for the three: "0, 10.00, 10.00 mm" read as
// two kinds of figure, "0.00, 10.00, 10.00 mm" reads as one point. A coordinate a
// millionth of the point's largest or less is the solver's round-off of a zero and reads 0.
inline QString FigurePoint(double x, double y, double z) {
  const Figures::Setting& now = Figures::Now();
  const QString mm = QStringLiteral("mm");
  const double shown[3] = {Figures::InSystem(x, mm, now.system).value, Figures::InSystem(y, mm, now.system).value,
                           Figures::InSystem(z, mm, now.system).value};
  double scale = 0;
  for (const double value : shown)
    if (!Figures::Internal::NotFinite(value)) scale = std::max(scale, std::fabs(value));
  int places = now.decimals;
  if (places < 0) places = scale > 0 ? std::clamp(3 - Figures::Internal::MagnitudeExponent(scale), 0, 9) : 0;
  QStringList texts;
  for (double value : shown) {
    if (std::fabs(value) <= 1e-6 * scale) value = 0;
    texts << Figures::Places(value, places, Figures::Zeros::Keep);
  }
  return Figures::Internal::Joined(texts.join(QStringLiteral(", ")),
                                   Figures::InPrint(Figures::DisplayUnit(Figures::InSystem(0, mm, now.system).unit)));
}
