#pragma once

#include <QObject>

struct Subject;

// The window's own signals, which its context passes on. A family connects to them
// here; a family's test raises them on an object of its own.
class WindowEvents : public QObject {
  Q_OBJECT

 signals:
  // A parameter of the part in hand changed its value.
  void ParametersChanged();
  // A project was opened, made or closed.
  void ProjectLoaded();
  // What the Properties panel and the status bar describe changed.
  void SubjectChanged(const Subject& subject);
};
