#pragma once

// The scale a drawing sheet is offered at: the largest standard scale at which the
// views asked, set out as the engine sets them (each view's box in its place about the
// front view, the room of a row of dimensions and the name between and round them),
// fit inside the sheet's frame above its title block. Plain functions over plain values.

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <array>

// The part's size along x, y and z from the edges of the engine's listing ("cad faces
// --of"): the ends of its straight edges and the points along its curved ones. False
// when the listing holds no edge to measure.
bool SheetPartSizeFrom(const QJsonObject& answer, std::array<double, 3>& sizeMm);

// The largest of the standard scales (50:1 down to 1:1000) at which the views fit the
// sheet ("A4" .. "A0"), the most rows of dimensions asked beside one view widening the
// room between them; 0 when no standard scale fits, or the sheet or a view is not one
// there is.
double LargestSheetScale(const std::array<double, 3>& sizeMm, const QString& sheet, const QStringList& views,
                         bool thirdAngle, int mostRowsOnOneView);
