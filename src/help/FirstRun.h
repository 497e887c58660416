#pragma once

// Whether the window opens on the first-run page, decided from the layout settings,
// and the one fact that ends the first run: a project has been opened.

#include <QString>

class QSettings;

namespace FirstRun {

// True until a project has been opened once or a workspace has been chosen; always
// true once Force has been called.
bool OpensHere();
bool OpensHereIn(QSettings& settings);
// Remembers that a project has been opened; writes only the first time, and nothing
// once Force has been called.
void Note();
void NoteIn(QSettings& settings);
// Opens the window on the first-run page for the rest of the process.
void Force();
bool Forced();

namespace Internal {
// The folder the shipped sample is found from in place of the program's own; empty puts
// the program's folder back. For checks that lay out a sample of their own.
void SetProgramFolder(const QString& folder);
}  // namespace Internal

}  // namespace FirstRun

// The shipped assembly sample (the gantry) beside the program, and its copy into a
// folder the person chooses, so that it is opened and changed away from the shipped files.
QString FirstRunSampleDir();
bool FirstRunSampleIsThere();
// Copies the sample's plain files into "gantry" under parent; never overwrites or
// removes anything. projectDir is written on success only, reason on refusal only.
bool CopyFirstRunSample(const QString& parent, QString& projectDir, QString& reason);
