#pragma once

// The figure both study results sheets, stress and thermal, write their numbers with.

#include <QString>

// How every number on the study results sheets is written: the value in the preferred
// unit system, with the preferred decimals or else four significant digits in the shown
// unit (plainly however small), trailing zeros trimmed, and its unit ("C" and "F" with a
// degree sign, areas and volumes in print form: mm², in³).
QString FigureSheet(double value, const QString& unit);

// A result's figure as the summary beside the sheet writes it: Figure's digits, with the
// whole digits past them written as zeros, so that a large figure keeps the setting's
// significant figures (14,500 psi, where Figure writes 14,504 psi) and reads as the
// sheet reads it; with fixed decimals chosen, Figure's.
QString FigureRounded(double value, const QString& unit, int digits);
