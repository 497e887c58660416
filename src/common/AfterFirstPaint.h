#pragma once

#include <functional>

class QWidget;

// Runs step once the window that holds widget has drawn its first frame, so that what a
// person waits for at the start (the window) is not slowed by what it does not show yet
// (engine questions, their children competing for the processor). It runs on the next
// turn of the event loop instead when that window has drawn already, or when it is not
// shown by then (a window built and never shown, as tests do); and at the latest after
// two seconds. Steps run one a turn, in the order they came. A step whose widget has
// gone meanwhile is dropped.
void AfterFirstPaint(QWidget* widget, std::function<void()> step);

// While holder holds, the steps that still wait for the first frame of holder's window
// wait on, and go on once it lets go or is gone: what a person waits for after the first
// frame (a large part being read, until its own frame is on screen) then gets the
// processor before them. Nothing is held where no step waits.
void HoldAfterFirstPaint(QWidget* holder, bool hold);

// True while a holder holds the steps that still wait for the first frame of widget's
// window: what a person waits for at the start is under way, and what can be made later
// waits too.
bool AfterFirstPaintHeld(QWidget* widget);

// True once every step that waited for the first frame of widget's window has run (or
// none ever waited): for what must know that the start's later work is over.
bool AfterFirstPaintSettled(QWidget* widget);
