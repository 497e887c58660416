#pragma once

// A node of a spec reached by its address, the dotted path of members from the top
// ("solid.of.a"): what the timeline, the feature dialogs and the tree's edits write
// back into a whole spec.

#include <QJsonObject>
#include <QStringList>

// A copy of the object whose member reached through segments[depth..] holds the
// replacement; absent or non-object members on the way become objects.
QJsonObject ReplacedAtPath(const QJsonObject& object, const QStringList& segments, int depth,
                           const QJsonObject& replacement);
