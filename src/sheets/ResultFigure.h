#pragma once

// The figure both study results sheets, stress and thermal, write their numbers with.

#include <QString>

// How every number on the study results sheets is written: the value in the preferred
// unit system, with the preferred decimals or else four significant digits in the shown
// unit (plainly however small), trailing zeros trimmed, and its unit ("C" and "F" with a
// degree sign, areas and volumes in print form: mm², in³).
QString FigureSheet(double value, const QString& unit);
