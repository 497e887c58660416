#pragma once

// What the window expects next of a person making a first part: one short sentence and
// the states of the three steps Part, Study and Report, worked out from a plain record
// of what the window shows, so that the rules need no window.

#include <QString>
#include <QStringList>

#include <array>

struct NextStepFacts {
  QString page;                // "home", "viewport" or empty
  QString workspace;           // the current workspace's name
  QString partName;            // the part in hand; empty when none
  bool partSessionOpen = false;
  bool partEmpty = false;      // the part in hand has no solid yet
  bool solidOnTrial = false;   // its only solid is an open form's preview, not made yet
  bool sketching = false;
  QString sketchTool;          // "Line", "3-Point Arc", ...; empty for the select tool
  int sketchToolClicks = 0;    // clicks the sketch tool takes: 3, 2 or 0
  bool strokeUnderWay = false; // a stroke's first point is down
  QString keptSketch;          // a finished sketch that waits to be extruded; empty when none
  bool placing = false;        // a click that places something is awaited
  QString taskTitle;           // the visible Tasks panel's title
  QStringList studySteps;      // "n  name  state  detail" lines of the stress study
  bool studyReportReady = false;
  bool reportWritten = false;
};

namespace NextStep {

enum class StepState { ToDo = 0, Now = 1, Done = 2 };

// The sentence; empty when there is none.
QString Line(const NextStepFacts& facts);
// The guide strip's line: the sentence when there is one, else what the step that is
// now asks for, in the names of the controls that do it.
QString GuideLine(const NextStepFacts& facts);
// The same line with the steps as the tour reads them (StepsReached).
QString GuideLine(const NextStepFacts& facts, const std::array<StepState, 3>& steps);
// Part, Study and Report, in that order.
std::array<StepState, 3> StepsOf(const NextStepFacts& facts);
// The steps as far as the tour has come for the part: a study solved or a report written
// once stays done, though another workspace's study of the same part is not solved yet;
// the steps after it follow from it as they do from the facts.
std::array<StepState, 3> StepsReached(const std::array<StepState, 3>& now, const std::array<bool, 3>& doneBefore);
// "to do", "now", "done".
QString StateWord(StepState state);
// The guide's name of a sketch tool by its number in the sketch's tool list; empty for
// the select tool and any number outside the drawing tools.
QString SketchToolSaid(int tool);

}  // namespace NextStep
