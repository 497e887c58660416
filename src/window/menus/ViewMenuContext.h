#pragma once

// What the View menu sees of the window: a menu family holds this and nothing of
// MainWindow. MenusAnswers answers it; a test may answer it with a fake of its own.

#include <QString>

class HandOverlay;
class MoveFamily;
class ToolHubFamily;
class MenuBook;
class QAction;
class QMainWindow;
class QMenu;
class ToolRow;
class ViewportWidget;

class ViewMenuContext {
 public:
  virtual ~ViewMenuContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual MenuBook& menus() = 0;
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual ViewportWidget* Viewport() const = 0;
  // The tool row, made when first reached.
  virtual ToolRow* TheToolRow() = 0;
  // The View menu and its Frame Selection entry, which the window keeps up to date.
  virtual void KeepViewMenu(QMenu* menu) = 0;
  virtual void KeepFrameSelection(QAction* entry) = 0;
  // The navigation's entries named afresh, and what the viewport can draw noted.
  virtual void NoteNavigation() = 0;
  virtual void NoteWhatCanBeDrawn() = 0;
  virtual bool UsePickFilter(const QString& name, QString& reason) = 0;
  // Shows text on the info line and keeps it there for a while.
  virtual void HoldOnInfoLine(const QString& text) = 0;
  // The assistant's actions drawn over the viewport; null until built.
  virtual HandOverlay* TheHandOverlay() const = 0;
  virtual MoveFamily& placing() = 0;
  virtual ToolHubFamily& toolHub() = 0;
};
