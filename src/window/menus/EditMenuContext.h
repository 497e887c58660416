#pragma once

// What the Edit menu sees of the window: a menu family holds this and nothing of
// MainWindow. MenusAnswers answers it; a test may answer it with a fake of its own.

#include <QString>

class EngineSession;
class MenuBook;
class QAction;
class QJsonObject;
class QMainWindow;
class QTreeWidget;
class SketchPanel;
class ViewportWidget;
struct PartOnSession;

class EditMenuContext {
 public:
  virtual ~EditMenuContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual MenuBook& menus() = 0;
  // The sketch panel the menus act through; null when there is none.
  virtual SketchPanel* MenusSketchPanel() = 0;
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual void ShowOnInfoLine(const QString& text) = 0;
  virtual ViewportWidget* Viewport() const = 0;
  virtual QTreeWidget* ModelTree() const = 0;
  virtual EngineSession* Session() const = 0;
  virtual PartOnSession& PartInHand() = 0;
  // The node of the part whose faces the model tree lit; empty when none.
  virtual QString& HeldNode() = 0;
  // What the status bar names as selected (faces, edges, items, a part); empty when
  // nothing is. Select None is offered whenever it names something.
  virtual QString SelectionNamed() const = 0;
  // Lets go of the picked edges, lit and listed, and says the status anew.
  virtual void ForgetPickedEdges() = 0;
  // The title the edit of the part on its way announces; empty for none.
  virtual QString& HandStepTitle() = 0;
  virtual void AskPartLoad(const QJsonObject& spec) = 0;
  virtual void AskPartAdd(const QJsonObject& node) = 0;
  // Edit > Undo and Edit > Redo: user steps, then the part session, then the history.
  virtual bool UndoOne(QString& reason) = 0;
  virtual bool RedoOne(QString& reason) = 0;
  // The Edit menu's Undo and Redo entries, which the window labels and greys.
  virtual void KeepUndoRedo(QAction* undo, QAction* redo) = 0;
  virtual void RefreshEditMenu() = 0;
  virtual void ShowHistoryWindow() = 0;
  virtual void OpenPreferencesWindow() = 0;
  // The settings window opened at a section, with find typed in its search.
  virtual void OpenSettingsWindow(const QString& section, const QString& find) = 0;
};
