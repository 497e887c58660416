#pragma once

// What OffersFamily sees of the main window, and nothing more. AssistantAnswers answers
// it from the window; a test of the family may answer it with a small fake of its own.

#include <QString>

class QMainWindow;

class OffersContext {
 public:
  virtual ~OffersContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual QString ProjectRoot() const = 0;
  // Whether the first-run page is the centre page in front.
  virtual bool FirstRunShowing() const = 0;
  // How many documents are open in tabs, Home not counted.
  virtual int DocumentCount() const = 0;
};
