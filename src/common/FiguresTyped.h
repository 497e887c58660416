#pragma once

// The one reader of a figure a person types into a box: a number, or a number with a
// unit of the box's kind ("500 N", "2 kN", "112 lbf", "68 °F").
// A bare number is in the unit the box shows in the preferred system; a typed unit is
// converted to the engine's millimetre-based unit the box keeps; a unit of another kind,
// or none known, is refused with one sentence.

#include "common/Figures.h"

#include <QString>

namespace Figures {

struct TypedFigure {
  QString number;  // the number as typed, trimmed
  QString unit;    // the unit as typed, trimmed; empty for a bare number
};

// Splits a typed text into its leading number and what follows it; false when the text
// does not begin with a number.
bool SplitTyped(const QString& text, TypedFigure& typed);

// The value, in the engine's unit `unit`, of what a person typed into a box that keeps
// that unit and shows it in `system`. A box without a unit takes bare numbers only.
bool ReadTyped(const QString& text, const QString& unit, System system, double& value, QString& why);

}  // namespace Figures
