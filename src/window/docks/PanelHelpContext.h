#pragma once

// What help for the hovered command and the panel modes ask of the window.

class QMainWindow;
class QShortcut;
class QString;
class QWidget;
class ToolRow;
class ViewportWidget;

class PanelHelpContext {
 public:
  virtual ~PanelHelpContext() = default;

  // The window whose docks, bars and centre the panel modes hide and show.
  virtual QMainWindow& Host() = 0;
  virtual void ShowOnInfoLine(const QString& text) = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual ViewportWidget* Viewport() const = 0;
  virtual ToolRow* TheToolRow() = 0;
  // Whether a sketch is open for editing.
  virtual bool SketchOpen() const = 0;
  // Opens the manual at a chapter's heading; false with why when it cannot.
  virtual bool ShowManualAt(const QString& chapter, const QString& heading, QString& why) = 0;
  // The open move form; null when none.
  virtual QWidget* MoveForm() const = 0;
  // The move, rotate and scale tools' switch: "Select" puts them down.
  virtual bool ArmPlacingTool(const QString& tool, QString& why) = 0;
  // The window-wide Escape key; null before the Help menu made it.
  virtual QShortcut* EscapeKey() const = 0;
  virtual bool MeasureOn() const = 0;
  virtual void ArmMeasure(bool on) = 0;
  // Ends the measure tool, or a finished measurement still drawn and listed; false when
  // there is neither.
  virtual bool EndMeasurement() = 0;
  virtual bool RegionArmed() const = 0;
  virtual void ArmRegion(bool on) = 0;
};
