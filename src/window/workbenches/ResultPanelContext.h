#pragma once

// What ResultPanelFamily sees of the main window, and nothing more. WorkbenchesAnswers
// answers it from the window; a test of the family may answer it with a small fake of
// its own.

#include <QString>

class QMainWindow;
class RecordDock;
class StudyFamily;

class ResultPanelContext {
 public:
  virtual ~ResultPanelContext() = default;

  // The window that holds the dock.
  virtual QMainWindow& Host() = 0;
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  // The Results dock, whose stress page the panel's Notes bring forward, and the study
  // family that holds that page.
  virtual RecordDock* ResultsDock() const = 0;
  virtual StudyFamily& study() = 0;
  // The panel's Close, Animate and Export Video: each false with reason when refused.
  virtual bool PutTheResultDown(QString& reason) = 0;
  virtual bool PlayResult(QString& reason) = 0;
  virtual bool ExportResultVideo(QString& reason) = 0;
};
