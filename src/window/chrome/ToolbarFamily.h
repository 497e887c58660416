#pragma once

// The main toolbar of the window: its table of commands and choices kept by command
// id, its building and its place in the menus, the state it shows (the selection
// filter, the snaps, the chosen selection set), the questions that state answers and
// the refresh that brings every command in line with the window; and the command
// search, which lists the menus the toolbar's commands are placed in.
//
// It sees the window through its context only; what its commands do are the window's
// operations it is handed as ToolbarActs.

#include "window/chrome/ToolbarActs.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class CommandPalette;
class MainToolbar;
class QAction;
class QMenu;
class QWidget;
class ToolbarContext;

class ToolbarFamily : public QObject {
  Q_OBJECT

 public:
  explicit ToolbarFamily(ToolbarContext& window);
  ~ToolbarFamily() override;

  // ---- The action table ----
  // Makes a toolbar command: a window action (its shortcut works anywhere in the
  // window) with the hand id "toolbar.<id>", kept in the table under its id.
  QAction* MakeCommand(const QString& id, const QString& text, const QString& shortcut, bool checkable,
                       const std::function<void()>& run);
  // Makes a checkable choice in one of the toolbar's pop-up menus, kept likewise.
  QAction* MakeChoice(QMenu* menu, const QString& id, const QString& text, const std::function<void()>& run);
  // Null for an id never made or whose action is gone.
  QAction* ActionFor(const QString& id) const;
  // Every id held, sorted; an id whose action is gone is listed too.
  QStringList ActionIds() const;
  // Presses a command as a person would; otherwise writes why it cannot.
  bool PressCommand(const QString& id, QString& why);
  // The main toolbar's menu of groups; null while there is no main toolbar.
  QMenu* ToolbarsMenu() const;
  QHash<QString, QPointer<QAction>> toolbarActions;
  MainToolbar* mainToolbar = nullptr;  // built with the toolbar's command table

  // ---- Building, and the commands' own work ----
  // The main toolbar's commands, choices, fields and wiring, built once.
  void BuildMainToolbar();
  // The toolbar's commands put into the menus: twins replaced, groups as submenus.
  void PlaceToolbarCommands();
  // A toolbar press with a reason: refused under title on failure, then a refresh.
  void ToolbarTry(const QString& title, const std::function<bool(QString&)>& run);
  // The tool row's pick filter as the toolbar's selection filter.
  void TookPickFilterWanted(const QString& name);
  // The arrangement applied again when the viewport's part names have changed.
  void CheckArrangedParts();
  bool StartRenderNow(QString& why);
  // What the commands do; handed by the window's context when the family is made.
  ToolbarActs acts;

  // ---- The command search popup, made on first use ----
  void ShowCommandSearch();
  QStringList CommandSearchSaid(const QString& text);
  bool CommandSearchShown() const;
  bool CommandSearchPress(QString& reason);
  QPointer<CommandPalette> commandPalette;

  // ---- The toolbar's state and its queries ----
  // "Select", "Move", "Rotate" or "Scale": the viewport's armed handle, or the Move form.
  QString ToolNow() const;
  QWidget* MoveFormOpen() const;
  // Why an act that needs a selection cannot run; never empty.
  QString WhyNothingSelected() const;
  // Empty when a turn, respectively a scale, can be done.
  QString WhyNoRotate() const;
  QString WhyNoScale() const;
  // A live part session holds a spec and the viewport shows exactly that one part.
  bool LivePartInHand() const;
  // The node address edits of the part in hand work on; "solid" when none is held.
  QString LiveTarget() const;
  QString CoordsNamed() const;
  QString PivotNamed() const;
  // The flag of a snap kind by its exact name; false for any other text.
  bool SnapKindOn(const QString& kind) const;
  // "part:%1", "face:%1" and "node:%1" for what is selected now.
  QStringList SelectionMembers() const;
  QString selectFilter = QStringLiteral("All");  // one of the eight filter names
  bool snapsOn = true;
  bool snapGrid = true;
  bool snapVertex = false;
  bool snapEdgeMidpoint = false;
  bool snapFaceCentre = false;
  bool angleSnapOn = true;
  double angleSnapDeg = 5.0;
  bool scaleSnapOn = true;
  double scaleSnapPercent = 10.0;
  QString chosenSet;  // the current selection set; empty when none

  // ---- The refresh ----
  // Brings every toolbar command in line with the window: can it run and why not, is
  // it checked, the current values shown as text, the filter and region glyphs.
  void NoteMainToolbar();
  // The same refresh posted for the next turn of the event loop.
  void NoteMainToolbarLater();
  // Hides the toolbar groups an open sketch or the workspace has no use for.
  void NoteToolbarContext();

 private:
  ToolbarContext& window;
  // Set while the toolbar is being given the window's state, which it is noted for once.
  bool mainToolbarQuiet = false;
};
