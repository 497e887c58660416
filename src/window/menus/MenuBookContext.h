#pragma once

// What MenuBook sees of the main window, and nothing more. MenusAnswers answers
// it from the window; a test of the family may answer it with a small fake of its own.

#include <QString>

class QMainWindow;

class MenuBookContext {
 public:
  virtual ~MenuBookContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual bool ToolRowReached() const = 0;
  // The Sketch dock's panel has been made (or set): asking it no longer makes it.
  virtual bool SketchPanelReached() const = 0;
};
