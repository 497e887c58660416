#pragma once

// A project saved into another folder takes its own files with it. Every path a
// project names is opened only inside the folder of its project file, so a project
// file written elsewhere that named the files where they were would open with none
// of them: the parts, their siblings, studies, records and reports are copied into
// the new folder first, and the items name the copies.

#include <QString>
#include <QStringList>

class Project;

namespace ProjectCarry {

// More files than this in a project's folder are not one project's own: the folder is
// something else (a home folder, a folder of projects), and nothing is copied from it.
constexpr int kMostFiles = 20000;

// Copies the files below from (links and hidden entries left out, and the project files
// themselves, which the save writes anew) into the same places below to, each written
// whole under a temporary name first; a file already in to with the same bytes is left
// as it is, and a different one there refuses the whole copy before anything is written.
// Then every path of the project's items that named a file below from names its copy
// in to, as a whole path (the project's next write stows it). False with why filled,
// the project as it was and nothing left in to, when the files could not all be copied.
// written gets the files this call made, so that a save that fails after it can take
// them back.
bool Into(Project& project, const QString& from, const QString& to, QStringList& written, QString& why);

// Removes the files Into made (a save that failed after it).
void TakeBack(const QStringList& written);

}  // namespace ProjectCarry
