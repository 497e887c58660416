#pragma once

// What the Sketch menu sees of the window: a menu family holds this and nothing of
// MainWindow. TaskMenusAnswers answers it; a test may answer it with a fake of its own.

#include <QString>

class EngineSession;
class MenuBook;
class PartCommandsFamily;
class QAction;
class QMainWindow;
class QMenu;
class SketchFamily;
class SketchPanel;
class ToolRow;
class ViewportWidget;

class SketchMenuContext {
 public:
  virtual ~SketchMenuContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual MenuBook& menus() = 0;
  virtual QAction* MenuPanel(QMenu* menu, const QString& label, const QString& id, const QString& control) = 0;
  // The sketch panel the menus act through; null when there is none.
  virtual SketchPanel* MenusSketchPanel() = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual ViewportWidget* Viewport() const = 0;
  // The tool row, made when first reached.
  virtual ToolRow* TheToolRow() = 0;
  virtual EngineSession* Session() const = 0;
  virtual QString ProjectRoot() const = 0;
  // The part session's vertex picked; -1 when none.
  virtual int PickedVertex() const = 0;
  // The file to open asked of the person the way the menus ask it (title, start folder,
  // filter); empty when cancelled.
  virtual QString AskOpenFileName(const QString& title, const QString& start, const QString& filter) = 0;
  // The dimension box over a sketch dimension: a new one of kind.
  virtual bool OpenDimensionBox(const QString& kind, QString& why) = 0;
  virtual SketchFamily& sketch() = 0;
  // Opens a sketch file on its own part's tab, as the Content browser opens it.
  virtual bool OpenSketchOnItsPart(const QString& path, QString& why) = 0;
  virtual PartCommandsFamily& partCommands() = 0;
};
