#pragma once

// What the Surface menu sees of the window: a menu family holds this and nothing of
// MainWindow. TaskMenusAnswers answers it; a test may answer it with a fake of its own.

#include <QString>

class ScanFamily;
class MenuBook;
class QJsonObject;
class QMainWindow;

class SurfaceMenuContext {
 public:
  virtual ~SurfaceMenuContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual MenuBook& menus() = 0;
  virtual QString WhereNewThingsGo() const = 0;
  virtual void MakeSurface(const QString& folder, const QJsonObject& spec) = 0;
  virtual ScanFamily& scan() = 0;
};
