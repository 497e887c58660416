#pragma once

// What the Part menu and its Part Design commands sees of the window: a menu family holds this and nothing of
// MainWindow. TaskMenusAnswers answers it; a test may answer it with a fake of its own.

#include <QString>

#include "window/ToolRowService.h"

class AnswersFamily;
class EngineSession;
class FileMenuFamily;
class TasksFamily;
class MenuBook;
class PartCommandsFamily;
class QAction;
class QJsonObject;
class QMainWindow;
class QMenu;
class SketchFamily;
class ToolRow;

class PartMenuContext {
 public:
  virtual ~PartMenuContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual MenuBook& menus() = 0;
  // An entry that presses a button of the tool row; it returns the entry it made.
  virtual QAction* MenuStrip(QMenu* menu, const QString& label, const QString& id, const QString& buttonId) = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  // The tool row, made when first reached.
  virtual ToolRow* TheToolRow() = 0;
  virtual EngineSession* Session() const = 0;
  virtual QString ProjectRoot() const = 0;
  virtual void AskPartAdd(const QJsonObject& node) = 0;
  // The file to open asked of the person the way the menus ask it (title, start folder,
  // filter); empty when cancelled.
  virtual QString AskOpenFileName(const QString& title, const QString& start, const QString& filter) = 0;
  // The solid that sections, patterns and drawings work on (empty when none), and why
  // nothing is open when it is empty.
  virtual QString OpenPath() const = 0;
  virtual QString OpenPathWhy() const = 0;
  virtual void NoteWhatIsOpen(const QString& path, const QString& whyNone) = 0;
  virtual void PatternDialog() = 0;
  virtual void SectionDialog() = 0;
  virtual void StandardPartDialog() = 0;
  virtual void SheetMetalNewDialog() = 0;
  virtual void PreviewAgain() = 0;
  // The tool row's buttons for the same acts as this menu's entries call them by name.
  virtual void AddToolRowService(const QString& name, ToolRowService service) = 0;
  virtual void RestartKernel() = 0;
  virtual bool PlaceBodyFromSketch(const QString& kind, QString& why) = 0;
  virtual bool AddAnyBody(QString& why) = 0;
  // The part session a new body goes to, made when there is none; false with why.
  virtual bool SessionForNewBody(QString& why) = 0;
  virtual void HandmakePart(const QString& path) = 0;
  virtual const QJsonObject& PartSpec() const = 0;
  // The Editing submenu's entries, which the part session's row keeps up to date.
  virtual void KeepEditingEntries(QAction* openForEditing, QAction* preview, QAction* restart) = 0;
  virtual SketchFamily& sketch() = 0;
  virtual PartCommandsFamily& partCommands() = 0;
  virtual TasksFamily& tasks() = 0;
  virtual FileMenuFamily& fileMenus() = 0;
  // Check Geometry imports the file open.
  virtual AnswersFamily& answers() = 0;
};
