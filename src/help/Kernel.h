#pragma once

// What the engine last said about the CAD kernel that ran, remembered for the
// Engines window. One set per process, kept until it ends; GUI thread only.

#include <QString>

namespace Kernel {

struct Said {
  QString engineSaid;  // the engine's own words naming the kernel, trimmed
  QString fromRecord;  // the record those words were written in; empty for none
  QString byVerb;      // the verb or act that produced them
};

// Remembers what the engine said; nothing changes when said is blank. An empty verb
// is remembered as "a cad verb".
void NoteAnswer(const QString& said, const QString& record, const QString& verb);
Said LastSaid();

}  // namespace Kernel

// A path as it may be shown or shared: relative to the open project, under the source
// tree as "<source tree>/...", under the home folder as its file name alone, "none"
// when empty, else unchanged.
QString PathForEvidence(const QString& path);
