#pragma once

// What the Assembly menu sees of the window: a menu family holds this and nothing of
// MainWindow. TaskMenusAnswers answers it; a test may answer it with a fake of its own.

#include <QString>

class MenuBook;
class QMainWindow;

class AssemblyMenuContext {
 public:
  virtual ~AssemblyMenuContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual MenuBook& menus() = 0;
  // The settings window opened at a section, with find typed in its search.
  virtual void OpenSettingsWindow(const QString& section, const QString& find) = 0;
  virtual void NewJointDialog() = 0;
  virtual void NewJointOfKind(const QString& kind) = 0;
  virtual void AssembleDialog() = 0;
  virtual void AssembleWithRigDialog() = 0;
  virtual bool AssemblyRunning() const = 0;
  virtual void StopAssembling() = 0;
};
