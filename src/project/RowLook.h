#pragma once

// How a row of the model tree looks: the drawing of its icon, the text of its Type
// column and the glyph of its status. Pure, apart from one table of status icons
// kept for the life of the program.

#include "project/ModelRows.h"

#include <QIcon>
#include <QPainterPath>
#include <QString>

// The drawing of a glyph key in the 20-unit frame; empty for a key that has none.
// Keys are compared exactly.
QPainterPath RowDrawing(const QString& key);
// topLevel: the row stands at the top of the tree.
QString RowType(const ModelRow& row, bool topLevel);
// Empty for Plain and Muted rows.
QIcon StatusGlyph(ModelInk ink);
