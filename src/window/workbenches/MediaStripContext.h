#pragma once

// What MediaStripFamily sees of the main window, and nothing more. WorkbenchesAnswers answers
// it from the window; a test of the family may answer it with a small fake of its own.

class CentreStack;
class QLabel;
class QVBoxLayout;
class QWidget;

class MediaStripContext {
 public:
  virtual ~MediaStripContext() = default;

  virtual CentreStack* Centre() const = 0;
  // The info line under the centre column, where the toolbar explains its buttons.
  virtual QLabel* InfoLine() const = 0;
  // The centre column's layout, where strips stand under the viewport.
  virtual QVBoxLayout* CentreLayout() const = 0;
  // The centre column, its layout (the page stack and what goes under it) and the pose
  // player in it; each null until built.
  virtual QWidget* CentreColumn() const = 0;
  virtual QWidget* PosePlayerWidget() const = 0;
  // A media page is in front.
  virtual bool OnAMediaPage() const = 0;
};
