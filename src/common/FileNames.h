#pragma once

// The one rule for names that become file names (studies, sketches, surfaces, draft
// layouts, rigs, macros, exports), kept in one place so every form refuses the same
// names with the same sentence.

#include <QString>
#include <QStringList>

// True when the name is one path component that cannot lead anywhere but where it is
// meant to go: not empty, not "." or "..", no "/" or "\\", not beginning with "-" or
// "." (an option to the engine, a hidden file). Otherwise false with why filled.
bool FileNameIsSafe(const QString& name, QString& why);

// A part's name as it is shown, which also names the part's files (its spec, STEP, mesh
// and build record): it may hold what a person types (blanks, any script, any length a
// file name takes), and follows the rule above; it must leave room in one file name for
// the longest of those files' endings. Otherwise false with why filled, quoting the name
// whole.
bool PartNameFits(const QString& name, QString& why);

// The one name of a part's spec file, whatever made the part (a shape, a sketch, a
// description, an import): the part's name followed by ".cadspec.json", beside its
// "<name>.step", "<name>.stl" and "<name>.cadbuild.json".
QString PartSpecFileName(const QString& partName);

// The part a spec file is named for: its file name less ".cadspec.json", or less ".json"
// for the plain spec files of earlier projects; empty for any other file.
QString PartOfSpecFile(const QString& fileName);

// The name checked as above and joined to the folder; the joined path must lie inside
// that folder. Fills path on success.
bool FileInFolder(const QString& folder, const QString& name, QString& path, QString& why);

// The first of name, "name 2", "name 3", ... up to "name 999" for which no file of the
// patterns (each with "%1" for the name, such as "%1.sheet.json") is in folder, so that a
// name offered by default never leads to a file someone made before; empty when every one
// is taken.
QString FirstFreeName(const QString& folder, const QString& name, const QStringList& patterns);

// A folder as a person reads it in a sentence of what was written where: cleaned, with
// their home folder as "~".
QString FolderForPerson(const QString& folder);

// A file's size in words, as the render sheet and the chat's attachment chips say it
// (the install, versions and uninstall pages keep forms of their own): "%1 B" below 1000
// bytes, else KB, MB or GB in decimal units (1000, never 1024, so "KB" means what it
// says), with no decimals from 100 up, one from 10 up and two below; never beyond GB.
// Empty for a negative or unreadable count.
QString FileSizeSaid(double bytes);
