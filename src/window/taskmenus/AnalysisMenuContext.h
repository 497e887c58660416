#pragma once

// What the Analysis and Results menus sees of the window: a menu family holds this and nothing of
// MainWindow. TaskMenusAnswers answers it; a test may answer it with a fake of its own.

#include <QString>
#include <QStringList>

class MenuBook;
class QAction;
class QMainWindow;
class QMenu;
class StudyFamily;
class Workspaces;

class AnalysisMenuContext {
 public:
  virtual ~AnalysisMenuContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual MenuBook& menus() = 0;
  // An entry that presses a button of the tool row; it returns the entry it made.
  virtual QAction* MenuStrip(QMenu* menu, const QString& label, const QString& id, const QString& buttonId) = 0;
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual Workspaces* TheWorkspaces() const = 0;
  // The settings window opened at a section, with find typed in its search.
  virtual void OpenSettingsWindow(const QString& section, const QString& find) = 0;
  virtual void SensitivityOfPartDialog() = 0;
  virtual void ShowMaterialsSheet(bool show) = 0;
  virtual void ShowResultPanel() = 0;
  // The study report's entries added to menu.
  virtual void BuildStudyReportActions(QMenu* menu) = 0;
  // One of the window's operations run by name (as the tool row's handlers run it).
  virtual bool CallService(const QString& name, const QStringList& args, QString& why) = 0;
  virtual StudyFamily& study() = 0;
};
