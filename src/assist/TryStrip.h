#pragma once

// The Try strip's words: the line it shows for what the assistant knows of its model
// providers, when the strip may show, and how it reads back to the model's hand. The
// window holds the widgets and the set-up; these decide what they say.

#include <QString>

// What the strip shows: the line (rich text), whether it is the line that points to the
// models settings, whether Ask Assist may be pressed, and why not when it may not.
struct TryStrip {
  QString line;
  bool noLocalModel = false;
  bool askReady = false;
  QString askWhy;
};

namespace TryIt {

// The question Ask Assist puts into the assistant's field.
QString AskText();
// known: the assistant has finished reading which model providers are attached;
// found: one of them is a local model that can answer.
TryStrip StripFor(bool known, bool found);

}  // namespace TryIt

namespace TryStripRules {

// The strip is on screen only while the Try is armed and not dismissed, in front of
// the viewport or in the Assist workspace; the line that points to the models settings
// is only worth showing where the assistant is.
bool Shows(bool armed, bool dismissed, bool viewportInFront, const QString& workspace, bool noLocalModel);
// The rich line as the hand reads it: tags dropped and "&gt;" turned back into ">".
QString LineSaid(const QString& richLine);
// How far the set-up came: the note of why it stopped short, else whether the solve was
// pressed.
QString SetUpSaid(const QString& note, bool solveStarted);

}  // namespace TryStripRules
