#pragma once

// The menu bar's framework: the bar built once in order, the two ways a menu adds a
// command of the tool row or the sketch panel, the sketch panel they act through, the
// task menus a workspace shows, the entries one menu lends another, Undo and Redo named
// afresh, the Window menu made again at each opening, the dialogs the menus ask through,
// and New Part from Shape.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class MenuBarContext;
class QAction;
class QMenu;
class SketchPanel;

class MenuBarFamily : public QObject {
  Q_OBJECT

 public:
  explicit MenuBarFamily(MenuBarContext& window);
  ~MenuBarFamily() override;

  // The menu bar inside the window rather than the desktop's.
  void ShowMenuBarInWindow();
  // The menu bar, built once: the twenty builders in bar order, then the wiring.
  void BuildMenus();

  // The two ways a menu adds a command of the tool row or the sketch panel (the others
  // are the menu book's); each returns the entry it made.
  QAction* MenuStrip(QMenu* menu, const QString& label, const QString& id, const QString& buttonId);
  QAction* MenuPanel(QMenu* menu, const QString& label, const QString& id, const QString& control);
  // A sketch panel placed on the window itself, which a search of the window meets first.
  SketchPanel* DirectSketchPanel();
  // The sketch panel the menus and the tool row act through: one on the window itself
  // first, else the one found deep in the window, held once found.
  SketchPanel* MenusSketchPanel();
  void CloseCamJobForCheck();

  // The task menus the workspace, the page in front and the CAM job show.
  void NoteMenusForWorkspace();
  // The Motion menu's Film... shown last in Media too; the Drawing and CAM entries
  // shown in the File menu above the separator over Open Project....
  void LendFilmToMedia();
  void BorrowIntoFileMenu();

  // Undo and Redo named for what they take back now; the Window menu made again.
  void RefreshEditMenu();
  void RefreshWindowMenu();

  void NewPartDialog();

  // The dialogs the menus ask through, and the desktop's viewer of a file they open; a
  // test puts its own answers here. An empty text (or false) is a cancelled dialog.
  struct MenuAsk {
    std::function<QString(const QString& title, const QString& start, const QString& filter)> open;
    std::function<QString(const QString& title, const QString& start, const QString& filter)> save;
    std::function<bool(const QString& title, const QString& label, const QStringList& items, QString& chosen)> item;
    std::function<bool(const QString& title, const QString& label, QString& typed)> text;
    std::function<bool(const QString& path)> view;  // false: no viewer opened the file
  };
  MenuAsk menuAsk;

  // The Edit, View and Window menus and their rows, kept by the menu builders.
  QAction* undoAction = nullptr;
  QAction* redoAction = nullptr;
  QMenu* viewMenu = nullptr;
  QMenu* windowMenu = nullptr;
  QAction* frameSelectionAction = nullptr;

  // Items are being reopened: what they produce is not remembered again.
  bool reopeningItems = false;

 private:
  MenuBarContext& window;
  QPointer<SketchPanel> directSketch;
  // The count of the window's own children at the last search; none yet at first.
  quint64 directSketchSearched = ~quint64{0};
  QPointer<SketchPanel> heldSketchPanel;
};
