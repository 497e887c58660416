#pragma once

// Command lines written for a person to paste into a terminal: each argument quoted so
// that a POSIX shell reads it back as the one argument it was, never as several words,
// a command separator or a substitution.

#include <QString>
#include <QStringList>

// The argument as a shell word: as it is when it holds only characters no shell treats
// specially, else in single quotes (a single quote inside written as '\'').
QString ShellWord(const QString& argument);
// The arguments as shell words joined by single blanks.
QString ShellLine(const QStringList& arguments);
