#pragma once

// The viewport video made without a window, for "dazovived --video <spec> [<output>]":
// reads the video spec, animates the field or pose track it names in an off-screen
// viewport, writes the video and its record, prints the outcome and returns the
// process's exit code: 0 written, 1 no video or no record, 2 the spec or what it names
// is unusable, 3 the viewport cannot draw here. Needs the application object.

#include <QString>

int RunViewportVideo(const QString& spec, const QString& output);
