#pragma once

// How the window names one feature of the part in hand and a change to one of its
// fields, in the words the Model Tree uses.

#include <QJsonObject>
#include <QString>

// The name of the feature at a dotted address as the tree names it ("Extrude1"), or its
// row name with figures when the tree has no row there; empty when no node is there.
QString FeatureNameAt(const QJsonObject& spec, const QString& address);

// The title of the step that sets one field of the part in hand, in the words the tree
// and the Properties use: the feature's name, the field and the value with its unit
// ("Extrude1 height 15 mm"); a field of the part itself is named after the part.
QString FieldEditTitle(const QJsonObject& spec, const QString& address, const QString& value, const QString& partName);
