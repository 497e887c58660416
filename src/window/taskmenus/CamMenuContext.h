#pragma once

// What the CAM menu sees of the window: a menu family holds this and nothing of
// MainWindow. TaskMenusAnswers answers it; a test may answer it with a fake of its own.

#include <QString>

class CamFamily;
class MenuBook;
class QJsonObject;
class QMainWindow;

class CamMenuContext {
 public:
  virtual ~CamMenuContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual MenuBook& menus() = 0;
  virtual QString ProjectRoot() const = 0;
  // The save-file question of the menus, which a test may answer; empty when cancelled.
  virtual QString AskSaveFile(const QString& title, const QString& start, const QString& filter) = 0;
  // The solid that sections, patterns and drawings work on (empty when none), and why
  // nothing is open when it is empty.
  virtual QString OpenPath() const = 0;
  virtual void MillProfile(const QString& part, const QJsonObject& spec) = 0;
  virtual CamFamily& cam() = 0;
};
