#pragma once

// Style-sheet texts of the coloured labels and barred rows that many pages draw.

#include <QColor>
#include <QString>

namespace Style {

// A label in the given colour; only the colour's RGB part is written.
QString Ink(const QColor& colour, bool bold);

// A row in light grey text with a bar of the given colour at its left edge.
QString Barred(const QColor& bar);

}  // namespace Style
