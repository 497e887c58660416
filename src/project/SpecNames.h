#pragma once

// A spec node named in a few words: its noun followed by its telling figures
// ("Extrude h10", "Cylinder r5 h20", "Fillet r2 to r4", "Push/Pull 2 mm (Face3)").
// Used wherever the window names one node: the model tree, the timeline, the
// feature dialogs, the panels and the revision rules. Pure functions.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <array>

QString SolidRowName(const QJsonObject& node);
// The node's figures alone, joined by blanks; empty when it has none.
QString SolidFigures(const QJsonObject& node);
QString SolidNoun(const QString& kind);
// " (Face12, Face3)" for the node's "faces"; empty when it names none.
QString FacesShort(const QJsonObject& node);
QString FaceShort(const QString& token);

// The figure helpers the model rows share. Names show a node's numbers in the spec's
// own units; only Volume and Millimetres convert to the preferred unit system.
QString FigureOf(const QString& key, const QJsonValue& value, const QJsonObject& node);
QString Triple(const QJsonValue& array, const QString& separator);
// Rounded to 4 places (halves away from zero), in the fewest places that read back.
QString Short(double x);
QString Solids(int count);
QString Volume(double mm3);
QString Millimetres(const std::array<double, 3>& xyz, bool present);
