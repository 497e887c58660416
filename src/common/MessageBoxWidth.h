#pragma once

// A message box sizes itself to its one-line text and wraps the lines under it to that
// width: a short question over several long lines reads as a narrow column. Held to
// readable lines, the box is as wide as its longest line, up to a line's comfortable
// length, and wraps only what is longer.

class QMessageBox;

// The box's informative lines given their width; call once its texts are set.
void HoldToReadableLines(QMessageBox& box);
