#pragma once

// What the Media menu sees of the window: a menu family holds this and nothing of
// MainWindow. TaskMenusAnswers answers it; a test may answer it with a fake of its own.

#include <QString>

class MediaPanel;
class MenuBook;
class QMainWindow;
class Workspaces;

class MediaMenuContext {
 public:
  virtual ~MediaMenuContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual MenuBook& menus() = 0;
  // A sentence on the info line and in Messages.
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual Workspaces* TheWorkspaces() const = 0;
  virtual QString ProjectRoot() const = 0;
  // The settings window opened at a section, with find typed in its search.
  virtual void OpenSettingsWindow(const QString& section, const QString& find) = 0;
  // The media panel, made when first reached; and only when already made.
  virtual MediaPanel* TheMediaPanel() = 0;
  virtual MediaPanel* MediaPanelMade() const = 0;
};
