#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// A tool the stand-in drives (Blender), run as a child to its end. The child has a
// process group of its own, so that a signal meant for the stand-in's group does not
// reach it half-way through writing a file, and it is killed when the stand-in dies,
// whatever ends the stand-in: a tool never outlives the run that asked for it.
namespace ToolChild {

struct Ran {
  bool started = false;   // the program could be started
  bool crashed = false;   // it ended by a signal
  int exitCode = -1;      // its exit code when it ended by itself
  QByteArray said;        // what it wrote on standard output and standard error, merged
  QString why;            // why it did not start
};

// Runs program with args in folder, its standard input empty, and waits for its end;
// onLine, when given, hears each line it writes as it comes, without its line end.
Ran Run(const QString& program, const QStringList& args, const QString& folder,
        const std::function<void(const QByteArray&)>& onLine = {});

}  // namespace ToolChild
