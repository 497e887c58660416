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

// Copies the project's own files from the folder from into the same places below to,
// each written whole under a temporary name first: the files its items name and, beside
// each of them, the files named after one of its items (a part's siblings, studies,
// records, reports); links, project files and what lies in to already are left out. A
// file already in to with the same bytes is left as it is, and a different one there
// refuses the whole copy before anything is written. Then every path of the items that
// named a file copied names its copy, as a whole path (the project's next write stows
// it). False with why filled, the project as it was and nothing left in to, when the
// files could not all be copied. written gets the files this call made, so that a save
// that fails after it can take them back.
bool Into(Project& project, const QString& from, const QString& to, QStringList& written, QString& why);

// Removes the files Into made (a save that failed after it).
void TakeBack(const QStringList& written);

}  // namespace ProjectCarry
