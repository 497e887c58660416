#pragma once

// What DimensionBoxFamily sees of the main window, and nothing more. ModellingAnswers
// answers it from the window; a test of the family may answer it with a small fake of
// its own.

#include <QString>

#include <functional>

class MacroRecorder;
class SketchFamily;
class ViewportWidget;

class DimensionBoxContext {
 public:
  virtual ~DimensionBoxContext() = default;

  // Null once the viewport is gone; the box lives on it.
  virtual ViewportWidget* Viewport() const = 0;
  // The sketch in the viewport and its panel, whose controls the box presses.
  virtual SketchFamily& sketch() = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  // The window's macro recorder, which notes the box's take; null when none.
  virtual MacroRecorder* Recorder() const = 0;
  // A length written with another unit, read by the engine into millimetres.
  virtual void LengthFromText(const QString& text,
                              std::function<void(bool ok, double mm, const QString& sentence)> then) = 0;
};
