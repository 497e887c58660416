// The main toolbar's action table: its commands and choices by command id, found
// and pressed by id.

#include "window/MainWindow.h"

#include "common/HandId.h"
#include "window/MainToolbar.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <algorithm>

// The action is a child of the window and also added to it, so its shortcut works even when no
// menu or toolbar shows it. An empty run is accepted: the action then triggers and does nothing.
QAction* MainWindow::MakeCommand(const QString& id, const QString& text, const QString& shortcut, bool checkable,
                                 const std::function<void()>& run) {
  auto* action = new QAction(text, this);
  if (!shortcut.isEmpty()) action->setShortcut(QKeySequence::fromString(shortcut, QKeySequence::NativeText));
  action->setCheckable(checkable);
  HandId(action, QStringLiteral("toolbar.%1").arg(id));
  addAction(action);
  connect(action, &QAction::triggered, this, [run] {
    if (run) run();
  });
  // An id holds one action: inserting a second under the same id replaces the entry that ActionFor
  // finds.
  toolbarActions.insert(id, action);
  return action;
}

// Unlike MakeCommand, the menu owns this action, so the pointer kept in the table is good only
// while the menu lives.
QAction* MainWindow::MakeChoice(QMenu* menu, const QString& id, const QString& text, const std::function<void()>& run) {
  QAction* action = menu->addAction(text);
  action->setCheckable(true);
  HandId(action, QStringLiteral("toolbar.%1").arg(id));
  connect(action, &QAction::triggered, this, [run] {
    if (run) run();
  });
  toolbarActions.insert(id, action);
  return action;
}

QAction* MainWindow::ActionFor(const QString& id) const { return toolbarActions.value(id); }

QStringList MainWindow::ActionIds() const {
  QStringList ids = toolbarActions.keys();
  std::sort(ids.begin(), ids.end());
  return ids;
}

bool MainWindow::PressCommand(const QString& id, QString& why) {
  QAction* action = ActionFor(id);
  if (!action) {
    why = QStringLiteral("there is no command called %1 in this window").arg(id);
    return false;
  }
  // Checked before triggering because trigger() on a disabled action does nothing, and the caller
  // would still be told true.
  if (!action->isEnabled()) {
    // The refresh keeps the reason a command is greyed in its status tip.
    why = action->statusTip();
    return false;
  }
  // A checkable action flips its check here, as a click would. True means the command was
  // triggered, not that it succeeded.
  action->trigger();
  return true;
}

QMenu* MainWindow::ToolbarsMenu() const { return mainToolbar ? mainToolbar->menu : nullptr; }
