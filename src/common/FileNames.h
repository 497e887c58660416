#pragma once

// The one rule for names that become file names (studies, sketches, surfaces, draft
// layouts, rigs, macros, exports), kept in one place so every form refuses the same
// names with the same sentence.

#include <QString>

// True when the name is one path component that cannot lead anywhere but where it is
// meant to go: not empty, not "." or "..", no "/" or "\\", not beginning with "-" or
// "." (an option to the engine, a hidden file). Otherwise false with why filled.
bool FileNameIsSafe(const QString& name, QString& why);

// The name checked as above and joined to the folder; the joined path must lie inside
// that folder. Fills path on success.
bool FileInFolder(const QString& folder, const QString& name, QString& path, QString& why);
