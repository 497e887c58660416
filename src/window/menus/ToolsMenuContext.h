#pragma once

// What the Tools menu sees of the window: a menu family holds this and nothing of
// MainWindow. MenusAnswers answers it; a test may answer it with a fake of its own.

#include <QString>
#include <QStringList>

class MacrosFamily;
class OffersFamily;
class ToolbarFamily;
class MenuBook;
class PartCommandsFamily;
class QAction;
class QMainWindow;
class QMenu;
class ViewportWidget;

class ToolsMenuContext {
 public:
  virtual ~ToolsMenuContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual MenuBook& menus() = 0;
  // An entry that presses a button of the tool row; it returns the entry it made.
  virtual QAction* MenuStrip(QMenu* menu, const QString& label, const QString& id, const QString& buttonId) = 0;
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  // The settings window opened at a section, with find typed in its search.
  virtual void OpenSettingsWindow(const QString& section, const QString& find) = 0;
  // One of the window's operations run by name (as the tool row's handlers run it).
  virtual bool CallService(const QString& name, const QStringList& args, QString& why) = 0;
  // The solid that sections, patterns and drawings work on (empty when none), and why
  // nothing is open when it is empty.
  virtual QString OpenPath() const = 0;
  virtual QString OpenPathWhy() const = 0;
  virtual void NoteWhatIsOpen(const QString& path, const QString& whyNone) = 0;
  virtual void NoteKernelRow() = 0;
  virtual bool ShowConnectionsOfWhatIsOpen(QString& why) = 0;
  virtual void DocumentDialog() = 0;
  virtual void ShowVerifyPage(bool show) = 0;
  virtual void ReviewDialog() = 0;
  virtual PartCommandsFamily& partCommands() = 0;
  virtual ToolbarFamily& toolbar() = 0;
  virtual OffersFamily& offers() = 0;
  virtual MacrosFamily& macros() = 0;
  // The viewport, whose graphics card the Installation window names where the engine names none.
  virtual ViewportWidget* Viewport() const = 0;
};
