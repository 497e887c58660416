#pragma once

// What SystemInfoFamily sees of the main window, and nothing more. DocksAnswers answers
// it from the window; a test of the family may answer it with a small fake of its own.

#include <QString>

class QMainWindow;
class ViewportWidget;

class SystemInfoContext {
 public:
  virtual ~SystemInfoContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual void ShowOnInfoLine(const QString& text) = 0;
  virtual ViewportWidget* Viewport() const = 0;
  // The save-file question of the menus, which a test may answer; empty when cancelled.
  virtual QString AskSaveFile(const QString& title, const QString& start, const QString& filter) = 0;
};
