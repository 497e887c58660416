#pragma once

// What the Help menu sees of the window: a menu family holds this and nothing of
// MainWindow. MenusAnswers answers it; a test may answer it with a fake of its own.

#include <QString>

class ModelHand;
class SamplesFamily;
class MenuBook;
class QMainWindow;

class HelpMenuContext {
 public:
  virtual ~HelpMenuContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual MenuBook& menus() = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual ModelHand* Hand() const = 0;
  virtual SamplesFamily& samples() = 0;
};
