#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Blender as the render and mesh verbs drive it: in the background, from the factory
// settings, on a Python script the stand-in writes into a scratch folder beside the job
// file the script reads. What it cannot do is said in Blender's own words.
namespace BlenderRun {

// The Blender to drive: the program KESK_BLENDER names when it is set, else blender on
// the PATH. Empty, with a sentence that names what is missing and what to do for doing
// (such as "the render"), when there is none. KESK_STANDIN_BLENDER "missing" makes it
// none, as the doctor then says.
QString Program(const QString& doing, QString& why);

// How many processors this engine may use: those its affinity allows, no more than the
// CPU quota of its control group gives (a machine of 15 may hand the engine 2). Blender
// left to itself counts every processor the machine has and starts a thread on each.
int Processors();

// The command line: the same one a person runs by hand in the scratch folder, Blender
// held to threads threads (Cycles and its own task pool alike).
QStringList Arguments(const QString& script, const QString& job, int threads);

// Runs Blender in folder on script and job, on Processors() threads. True when it ended
// by itself with 0; else false with Blender's own reason in why, after who ("Blender
// could not render plate"). onLine, when given, hears each line Blender prints as it
// comes.
bool Run(const QString& program, const QString& folder, const QString& script, const QString& job,
         const QString& who, QString& why, const std::function<void(const QByteArray&)>& onLine = {});

// The reason a Blender run printed: what the script refused with, the last line of a
// Python traceback, Blender's first error line, or its last line; empty when it said
// nothing.
QString ReasonIn(const QByteArray& said);

// "Blender 3.4.1 (through the Kesk stand-in engine)", from the version the script read.
QString EngineName(const QString& version);

// The scripts (BlenderScripts.cpp).
QByteArray RenderScript();
QByteArray MeshScript();

}  // namespace BlenderRun
