#pragma once

// What the Motion menu sees of the window: a menu family holds this and nothing of
// MainWindow. TaskMenusAnswers answers it; a test may answer it with a fake of its own.

#include <QString>
#include <QStringList>

class MenuBook;
class QMainWindow;
class StudyFamily;

class MotionMenuContext {
 public:
  virtual ~MotionMenuContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual MenuBook& menus() = 0;
  // The settings window opened at a section, with find typed in its search.
  virtual void OpenSettingsWindow(const QString& section, const QString& find) = 0;
  virtual void RunRigDialog() = 0;
  virtual void EditRigDialog() = 0;
  virtual StudyFamily& study() = 0;
  // A sentence on the info line and in Messages; the folder a new file goes in.
  virtual void SayEngine(const QString& text, bool warning) = 0;
  // An act refused, with its reason, in the window's one voice.
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual QString WhereNewThingsGo() const = 0;
  // The specs of the rigs run in this window that are still on disk, wherever they lie.
  virtual QStringList RigsRun() const = 0;
};
