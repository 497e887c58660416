#pragma once

#include <QString>

// The value that follows flag on the command line, or an empty text. Only the first
// occurrence counts, and a flag that is the last argument has no value. A value
// that names no file may have been split on blanks by the shell: it is joined with
// the arguments after it (up to one that begins with "--") while a join names an
// existing file.
QString ArgAfter(int argc, char** argv, const char* flag);

// The path that start-up opens: --openproject, --project, --assembly, --open in that
// order, else a single bare argument that does not begin with "-"; empty when none.
QString StartupPath(int argc, char** argv);
