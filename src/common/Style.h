#pragma once

// Style-sheet texts: the program's own sheet, and the coloured labels and barred rows
// that many pages draw.

#include <QColor>
#include <QString>

namespace Style {

// A label in the given colour; only the colour's RGB part is written.
QString Ink(const QColor& colour, bool bold);

// A row in light grey text with a bar of the given colour at its left edge.
QString Barred(const QColor& bar);

// The one style sheet of the whole program: dark grounds, light grey text and one blue
// accent. Installed on the application before any window exists.
QString Sheet();

}  // namespace Style
