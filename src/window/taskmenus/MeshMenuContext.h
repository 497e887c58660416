#pragma once

// What the Mesh menu sees of the window: a menu family holds this and nothing of
// MainWindow. TaskMenusAnswers answers it; a test may answer it with a fake of its own.

#include <QString>

class AnalysisMenuFamily;
class RenderFamily;
class MenuBook;
class QMainWindow;

class MeshMenuContext {
 public:
  virtual ~MeshMenuContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual MenuBook& menus() = 0;
  // The settings window opened at a section, with find typed in its search.
  virtual void OpenSettingsWindow(const QString& section, const QString& find) = 0;
  virtual AnalysisMenuFamily& analysisMenu() = 0;
  virtual RenderFamily& render() = 0;
};
