#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The drawing sheet "cad sheet" draws: the part the spec names ("of", a part spec or a
// STEP file beside the spec) built on Open CASCADE and seen along each view the spec
// asks, its hidden lines removed, laid out in first or third angle at the largest
// standard scale that fits the sheet (or the scale the spec names, when the sheet holds
// it), with the centre marks and dimensions the spec asks for, the part's overall sizes
// once, each view's name, all inside the frame and off the title block, and written as an SVG page
// with its frame and a title block that shows the projection method's symbol.
namespace DrawSheet {

// Draws the sheet of spec (read from the file at specPath, whose bytes are specBytes)
// as "<name>-sheet.svg" in the current folder and fills record with what was drawn.
// False with the engine's sentence when the spec or its part cannot be drawn, or when
// what it asks would not stay on the page; nothing is written then.
bool Draw(const QString& specPath, const QByteArray& specBytes, const QJsonObject& spec, const QString& name,
          QJsonObject& record, QString& why);

}  // namespace DrawSheet
