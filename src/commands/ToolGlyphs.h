#pragma once

// The pictures of the window's commands: monochrome line art built from vector
// paths in a 20-unit square, painted at whatever size and screen scale a control
// asks for, and cached per icon. No image files are used for them.
//
// Names are the command words as the user sees them ("Pad", "Point on Object",
// "Give Up"), compared exactly; aliases ("Extrude" for "Pad") share a drawing.
// GUI thread only.

#include <QIcon>
#include <QPainterPath>
#include <QString>
#include <QStringList>

namespace ToolGlyphs {

// The icon of a named glyph; a null icon when Has(name) is false.
QIcon Icon(const QString& name, int size);
// An icon that draws the two paths (20-unit frame) at nominal size `size`: the fill
// at half opacity under the stroke, in the ink of each mode and state.
QIcon IconOf(const QPainterPath& stroke, const QPainterPath& fill, int size);
// One transparent size by size pixmap, so that rows of buttons stay aligned.
QIcon Blank(int size);
bool Has(const QString& name);
// Distinct() followed by every alias.
QStringList Named();
// One name per drawing: the older set first, then the current one.
QStringList Distinct();
// The target of an alias; any other name unchanged.
QString CanonicalOf(const QString& name);
QPainterPath PathOf(const QString& name);
QPainterPath FillOf(const QString& name);

}  // namespace ToolGlyphs
