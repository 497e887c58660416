#pragma once

// Small rules about the parts of a project, over plain values.

#include <QJsonArray>

namespace PartRevisionRules {

// The distinct parts among listed rows: each row whose "path" names a STEP or STL file
// counts by its path without the suffix, so gear.step and gear.stl are one part. rows,
// when given, receives the number of rows, whatever their paths.
int PartsAmongRows(const QJsonArray& listed, int* rows = nullptr);

}  // namespace PartRevisionRules
