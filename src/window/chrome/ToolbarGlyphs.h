#pragma once

// The main toolbar's own line drawings (undo, regions, snaps, sets, layers,
// render), each a path in a 20-unit square; every other name falls back to the
// tool row's glyphs, which also paint the icons. Names compare exactly.

#include <QIcon>
#include <QPainterPath>
#include <QString>
#include <QStringList>

namespace ToolbarGlyphs {

// Every name of the table, sorted case-sensitively.
QStringList Named();
bool Has(const QString& name);
// Built afresh on every call; empty for a name the table lacks.
QPainterPath PathOf(const QString& name);
// Empty for every name but "Window" and "Crossing".
QPainterPath FillOf(const QString& name);
QIcon Icon(const QString& name);

}  // namespace ToolbarGlyphs
