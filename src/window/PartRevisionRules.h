#pragma once

// Small rules about the parts of a project, over plain values.

#include <QJsonArray>
#include <QString>

namespace PartRevisionRules {

// The distinct parts among listed rows: each row whose "path" names a STEP or STL file
// counts by its path without the suffix, so gear.step and gear.stl are one part. rows,
// when given, receives the number of rows, whatever their paths.
int PartsAmongRows(const QJsonArray& listed, int* rows = nullptr);

// One sentence on the face names that moved under a new node, from the rows whose
// "from" and "to" are both texts that are not empty; empty when no row is such.
QString RolesMovedSaid(const QJsonArray& rows);

}  // namespace PartRevisionRules
