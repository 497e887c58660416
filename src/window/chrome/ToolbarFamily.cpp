// The main toolbar's action table: its commands and choices by command id, found
// and pressed by id.

#include "window/chrome/ToolbarFamily.h"

#include "common/HandId.h"
#include "window/chrome/MainToolbar.h"
#include "window/chrome/ToolbarContext.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>

#include <algorithm>

// Asks the context for its operations once, during construction, so the context must be ready to
// answer by then. The reference kept beside them means the context must outlive the family.
ToolbarFamily::ToolbarFamily(ToolbarContext& window) : acts(window.ActsForToolbar()), window(window) {}

ToolbarFamily::~ToolbarFamily() = default;

// The host window owns the action and the table holds a guarded pointer, so an action deleted with
// the window reads as null here. An empty run is allowed and makes a press do nothing.
QAction* ToolbarFamily::MakeCommand(const QString& id, const QString& text, const QString& shortcut, bool checkable,
                                 const std::function<void()>& run) {
  auto* action = new QAction(text, &window.Host());
  if (!shortcut.isEmpty()) action->setShortcut(QKeySequence::fromString(shortcut, QKeySequence::NativeText));
  action->setCheckable(checkable);
  HandId(action, QStringLiteral("toolbar.%1").arg(id));
  window.Host().addAction(action);
  connect(action, &QAction::triggered, this, [run] {
    if (run) run();
  });
  toolbarActions.insert(id, action);
  return action;
}

QAction* ToolbarFamily::MakeChoice(QMenu* menu, const QString& id, const QString& text, const std::function<void()>& run) {
  QAction* action = menu->addAction(text);
  action->setCheckable(true);
  HandId(action, QStringLiteral("toolbar.%1").arg(id));
  connect(action, &QAction::triggered, this, [run] {
    if (run) run();
  });
  // A second action made under the same id would replace this entry in the table.
  toolbarActions.insert(id, action);
  return action;
}

QAction* ToolbarFamily::ActionFor(const QString& id) const { return toolbarActions.value(id); }

QStringList ToolbarFamily::ActionIds() const {
  QStringList ids = toolbarActions.keys();
  std::sort(ids.begin(), ids.end());
  return ids;
}

bool ToolbarFamily::PressCommand(const QString& id, QString& why) {
  QAction* action = ActionFor(id);
  if (!action) {
    why = QStringLiteral("there is no command called %1 in this window").arg(id);
    return false;
  }
  if (!action->isEnabled()) {
    // The refresh keeps the reason a command is greyed in its status tip.
    why = action->statusTip();
    return false;
  }
  // Triggering flips a checkable action before its handler runs, so handlers read the new state.
  // The true returned here means the command was pressed; a refusal by the operation itself is
  // reported through ToolbarTry.
  action->trigger();
  return true;
}

QMenu* ToolbarFamily::ToolbarsMenu() const { return mainToolbar ? mainToolbar->menu : nullptr; }
