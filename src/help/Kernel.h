#pragma once

// Which CAD kernel the engine will use, read from the same inputs the engine reads
// (KESK_FREECAD and its list of known places) without running anything, and what the
// engine and the viewport last said about the kernel that ran and the graphics driver.
// The remembered texts are one set per process, kept until it ends; GUI thread only.

#include <QString>
#include <QStringList>

// A snapshot made by Kernel::Now; later notes leave it as it is.
struct KernelNote {
  bool pointed = false;        // KESK_FREECAD holds something other than blanks
  QString pointedAt;           // KESK_FREECAD trimmed
  bool pointedIsFile = false;  // pointedAt is a regular file
  QStringList places;          // every known place, in order
  QStringList placesHere;      // the known places that are regular files here, in order
  QString engineSaid;
  QString fromRecord;
  QString byVerb;

  // "CAD kernel: ..." naming the kernel by name, which the caller chooses.
  QString Headline(const QString& name) const;
  // What decides the kernel, then what the last kernel that ran said of itself.
  QString Say() const;
};

namespace Kernel {

// Where the engine looks for the kernel program when nothing points it at one, on this
// platform.
extern const QStringList kKnownPlaces;

// Whether the verb or act builds parts, so that its words name the kernel that builds them.
bool BuildsParts(const QString& verb);

// Whether the engine's words name the engine itself ("Kesk engine 0.1.0") rather than a
// kernel: it builds on a kernel of its own then, which its doctor names.
bool NamesTheEngine(const QString& said);

struct Said {
  QString engineSaid;  // the engine's own words naming the kernel, trimmed
  QString fromRecord;  // the record those words were written in; empty for none
  QString byVerb;      // the verb or act that produced them
};

struct Drawing {
  QString said;     // the graphics context the viewport was granted, trimmed
  QString refusal;  // why that context cannot draw; empty when it can
};

// Made afresh at each call: reads KESK_FREECAD, probes it and the known places on
// disk and copies the remembered kernel texts.
KernelNote Now();

// Remembers what the engine said; nothing changes when said is blank, nor when a verb
// that builds no parts speaks after one that does. An empty verb is remembered as "a CAD
// command".
void NoteAnswer(const QString& said, const QString& record, const QString& verb);
Said LastSaid();

// Remembers the viewport's verdict on its context, both texts trimmed, always.
void NoteDrawing(const QString& said, const QString& refusal);
Drawing LastDrawing();

namespace Internal {
// The places probed in place of the known ones; an empty list puts them back. No check
// can make a file at the known places.
void SetPlaces(const QStringList& places);
// The folder the source tree is looked for from in place of the program's own; empty
// puts the program's folder back.
void SetProgramFolder(const QString& folder);
}  // namespace Internal

}  // namespace Kernel

// A path as it may be shown or shared: relative to the open project, under the source
// tree as "<source tree>/...", under the home folder as its file name alone, "none"
// when empty, else unchanged.
QString PathForEvidence(const QString& path);

// The text with every occurrence of the source tree and then of the home folder masked.
QString TextForEvidence(const QString& text);
