#pragma once

// What the Render menu sees of the window: a menu family holds this and nothing of
// MainWindow. TaskMenusAnswers answers it; a test may answer it with a fake of its own.

#include <QString>

class RenderFamily;
class ToolbarFamily;
class MenuBook;
class QMainWindow;

class RenderMenuContext {
 public:
  virtual ~RenderMenuContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual MenuBook& menus() = 0;
  virtual void ShowOnInfoLine(const QString& text) = 0;
  // The settings window opened at a section, with find typed in its search.
  virtual void OpenSettingsWindow(const QString& section, const QString& find) = 0;
  virtual RenderFamily& render() = 0;
  virtual ToolbarFamily& toolbar() = 0;
};
