#pragma once

// A dimension of a drawing sheet moved inside the sheet's SVG: the one edit the sheet
// view makes to the drawing it holds.

#include <QByteArray>
#include <QString>

// Moves the direct line and text children of every group g whose id is groupId by
// (dx, dy) page millimetres: a "length" dimension holds the first end of its first two
// lines, any other kind its first line's, and the further lines move whole; an
// "angle" dimension moves only its texts. A missing attribute reads as 0. Bytes that
// do not parse as XML come back unchanged with moved false.
QByteArray MoveDimensionInSvg(const QByteArray& svg, const QString& groupId, const QString& kind, double dx,
                              double dy, bool& moved);
