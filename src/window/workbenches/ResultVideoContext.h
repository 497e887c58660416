#pragma once

// What ResultVideoFamily sees of the main window, and nothing more. WorkbenchesAnswers answers
// it from the window; a test of the family may answer it with a small fake of its own.

#include "window/documents/RunTie.h"

#include <QString>

struct FieldRecord;
class QMainWindow;
class ResultPanel;
class StudyFamily;
class ViewportWidget;

class ResultVideoContext {
 public:
  virtual ~ResultVideoContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual ViewportWidget* Viewport() const = 0;
  virtual FieldRecord& ShownField() = 0;
  virtual int& ShownFieldColumn() = 0;
  virtual ResultPanel* TheResultPanel() = 0;
  // The study family, whose field sidecar the result's video is drawn from.
  virtual StudyFamily& study() = 0;
  // The project an export begins in, whether it is open still, and the line of an
  // export whose project was left, said in Messages alone.
  virtual RunTie TieARun() = 0;
  virtual bool StillTied(const RunTie& tie) = 0;
  virtual void SayOfTheProjectLeft(const RunTie& tie, const QString& line, bool warning) = 0;
};
