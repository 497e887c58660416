#pragma once

// What the main toolbar's commands do: each is an operation of the window (its
// selection, its transform tools and snaps, its layers and sets, its render panel and
// its menus), so that the toolbar's table names what a button presses without holding
// the window. The window's context hands the toolbar these once; a toolbar built for a
// test may be given its own.

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class RenderPanel;

struct ToolbarActs {
  using Verdict = std::function<bool(QString& why)>;
  using Named = std::function<bool(const QString& name, QString& why)>;

  // The window's own actions the toolbar shows as its commands; null while not made.
  struct Borrowed {
    QAction* undo = nullptr;
    QAction* redo = nullptr;
    QAction* pattern = nullptr;
    QAction* section = nullptr;
  };
  // One entry of the menu bar as the command search lists it.
  struct MenuEntry {
    QString id;
    QString path;
    QString label;
    QString tip;
    bool enabled = false;
    bool repeat = false;
    QPointer<QAction> action;
  };

  // ---- Selection ----
  Named setSelectFilter;
  // The tool row's pick filter ("Any", "Vertex", "Edge", "Face" or "Body") on the viewport.
  std::function<void(const QString& name)> toolRowPickFilter;
  // The pick mode the number key chooses.
  std::function<QString(int key)> pickModeOfKey;
  std::function<void()> showSelectByName;
  Named setRegionShape;
  std::function<bool()> regionArmed;
  std::function<void(bool on)> armRegion;
  Verdict armRegionSelect;
  std::function<void(bool crossing)> setRegionCrossing;

  // ---- Transform tools and snaps ----
  Named armTool;
  std::function<void()> showTypeIn;
  Named setCoords;
  Named setPivot;
  std::function<bool(const QString& kind, bool on, QString& why)> setSnapKind;
  std::function<void(bool on)> setSnapsOn;
  std::function<void(bool on, double step, bool say)> setAngleSnap;
  std::function<void(bool on, double step, bool say)> setPercentSnap;
  Verdict mirrorSelection;
  std::function<void()> showAlign;

  // ---- Selection sets and layers ----
  std::function<void()> askCreateSelectionSet;
  std::function<void()> rebuildSetsMenu;
  Named removeSelectionSet;
  std::function<void()> rebuildLayersMenu;
  std::function<void()> showLayerManager;
  Named assignSelectionToLayer;
  // The viewport's part names as the arrangement last applied to them, and the
  // arrangement applied again.
  std::function<QStringList()> arrangedParts;
  std::function<void()> applyArrangement;

  // ---- Render ----
  std::function<void()> showRenderPanel;
  std::function<void(bool show)> showRenderSheet;
  // The render panel; null while there is none.
  std::function<RenderPanel*()> renderPanel;

  // ---- Menus ----
  std::function<Borrowed()> borrowed;
  std::function<QMenu*(const QString& title)> menuNamed;
  std::function<QAction*(const QString& text)> menuItem;
  // The menu entry of that command id; null for none.
  std::function<QAction*(const QString& id)> command;
  // An entry taken out of the menus no longer has its reason worked out.
  std::function<void(QAction* entry)> forgetWhyNot;
  std::function<void()> indexMenuItems;
  std::function<QList<MenuEntry>()> menuEntries;
  std::function<void()> showKeyboardShortcuts;
};
