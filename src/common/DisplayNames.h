#pragma once

#include <QString>

// The names the window shows for record and part files: the project's own from its
// "display-names.json", else one made readable from the file name.
namespace DisplayNames {

// The project folder whose names file is used; nothing is read until the next Of.
void SetFolder(const QString& folder);

// The display name of a file path or a plain name. Never fails.
QString Of(const QString& path);

// The project's own name for a file path or a plain name, else the name as its owner
// spelled it, less its record suffix: "tetra-ascii.stl" stays "tetra-ascii". Never fails.
QString Own(const QString& path);

// A name made readable from a stem: load_case-2 becomes "Load case 2".
QString Pretty(const QString& stem);

}  // namespace DisplayNames
