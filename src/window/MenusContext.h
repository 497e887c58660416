#pragma once

// What the Edit, Sketch and Analysis menus see of the window: the menu book they add
// their entries through, the voice, the part in hand and its session, the viewport,
// the tool row and the sketch panel their entries act through, and the windows and
// families their entries open. A menu family holds this and nothing of MainWindow.

#include <QString>
#include <QStringList>

class EngineSession;
class MenuBook;
class PartCommandsFamily;
class QAction;
class QJsonObject;
class QMainWindow;
class QMenu;
class QTreeWidget;
class SketchFamily;
class SketchPanel;
class StudyFamily;
class ToolRow;
class ViewportWidget;
class Workspaces;
struct PartOnSession;

class MenusContext {
 public:
  virtual ~MenusContext() = default;

  // ---- The window whose menu bar the menus stand in, and its book of entries ----
  virtual QMainWindow& Host() = 0;
  virtual MenuBook& menus() = 0;
  // An entry that presses a button of the tool row, and one that clicks a control of
  // the sketch panel; each returns the entry it made.
  virtual QAction* MenuStrip(QMenu* menu, const QString& label, const QString& id, const QString& buttonId) = 0;
  virtual QAction* MenuPanel(QMenu* menu, const QString& label, const QString& id, const QString& control) = 0;
  // The sketch panel the menus act through; null when there is none.
  virtual SketchPanel* MenusSketchPanel() = 0;

  // ---- The voice ----
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual void ShowOnInfoLine(const QString& text) = 0;

  // ---- What the window is made of; each null until built ----
  virtual ViewportWidget* Viewport() const = 0;
  virtual Workspaces* TheWorkspaces() const = 0;
  // The tool row, made when first reached.
  virtual ToolRow* TheToolRow() = 0;
  virtual QTreeWidget* ModelTree() const = 0;

  // ---- The part in hand and the project ----
  virtual EngineSession* Session() const = 0;
  virtual PartOnSession& PartInHand() = 0;
  virtual QString ProjectRoot() const = 0;
  // The part session's vertex picked; -1 when none.
  virtual int PickedVertex() const = 0;
  // The node of the part whose faces the model tree lit; empty when none.
  virtual QString& HeldNode() = 0;
  // The title the edit of the part on its way announces; empty for none.
  virtual QString& HandStepTitle() = 0;
  virtual void AskPartLoad(const QJsonObject& spec) = 0;
  virtual void AskPartAdd(const QJsonObject& node) = 0;

  // ---- Undo and redo ----
  // Edit > Undo and Edit > Redo: user steps, then the part session, then the history.
  virtual bool UndoOne(QString& reason) = 0;
  virtual bool RedoOne(QString& reason) = 0;
  // The Edit menu's Undo and Redo entries, which the window labels and greys.
  virtual void KeepUndoRedo(QAction* undo, QAction* redo) = 0;
  virtual void RefreshEditMenu() = 0;

  // ---- What the entries open ----
  // The file to open asked of the person the way the menus ask it (title, start folder,
  // filter); empty when cancelled.
  virtual QString AskOpenFileName(const QString& title, const QString& start, const QString& filter) = 0;
  virtual void ShowHistoryWindow() = 0;
  virtual void OpenPreferencesWindow() = 0;
  // The settings window opened at a section, with find typed in its search.
  virtual void OpenSettingsWindow(const QString& section, const QString& find) = 0;
  virtual void SensitivityOfPartDialog() = 0;
  virtual void ShowMaterialsSheet(bool show) = 0;
  virtual void ShowResultPanel() = 0;
  // The study report's entries added to menu.
  virtual void BuildStudyReportActions(QMenu* menu) = 0;
  // The dimension box over a sketch dimension: a new one of kind.
  virtual bool OpenDimensionBox(const QString& kind, QString& why) = 0;
  // One of the window's operations run by name (as the tool row's handlers run it).
  virtual bool CallService(const QString& name, const QStringList& args, QString& why) = 0;

  // ---- The families the menus speak to ----
  virtual SketchFamily& sketch() = 0;
  virtual StudyFamily& study() = 0;
  virtual PartCommandsFamily& partCommands() = 0;
};
