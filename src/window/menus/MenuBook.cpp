// The menu bar's book of commands: the adding methods and their why-not table, the
// refreshes that grey, explain and hide entries, the label index, the row walk and the
// lookups by id.
#include "window/menus/MenuBook.h"

#include "common/AfterFirstPaint.h"
#include "common/HandId.h"
#include "window/chrome/CommandRegistry.h"
#include "window/MainWindowMenusKit.h"
#include "window/WindowBuilding.h"
#include "window/menus/MenuBookContext.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

// A why-not reason that begins so takes its entry out of the menu while it holds.
bool HidesEntry(const QString& reason) {
  return reason.startsWith(QLatin1String("Not available"));
}

void ApplyWhyNot(QAction* action, const QString& reason) {
  action->setEnabled(reason.isEmpty());
  action->setStatusTip(reason);
  action->setToolTip(reason);
}

// Emits the menu's about-to-show, then that of each submenu, depth first.
void OpenAsIfShown(QMenu* menu) {
  if (!menu) return;
  emit menu->aboutToShow();
  QList<QPointer<QMenu>> submenus;
  for (QAction* action : menu->actions())
    if (action->menu()) submenus << action->menu();
  for (const QPointer<QMenu>& submenu : submenus) OpenAsIfShown(submenu);
}

void IndexMenu(QMenu* menu, QHash<QString, QPointer<QAction>>& index) {
  menu->setToolTipsVisible(true);
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    if (action->menu()) {
      IndexMenu(action->menu(), index);
      continue;
    }
    if (!index.contains(action->text())) index.insert(action->text(), action);
  }
}

QAction* CommandIn(const QMenu* menu, const QString& id) {
  for (QAction* action : menu->actions()) {
    if (action->menu()) {
      if (QAction* found = CommandIn(action->menu(), id)) return found;
      continue;
    }
    if (action->property("handId").toString() == id) return action;
  }
  return nullptr;
}

void IdsIn(const QMenu* menu, QStringList& ids) {
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    if (action->menu()) {
      IdsIn(action->menu(), ids);
      continue;
    }
    const QString id = action->property("handId").toString();
    if (!id.isEmpty() && !ids.contains(id)) ids << id;
  }
}

struct RowWalk {
  const QSet<QAction*>* borrowed;
  QSet<QAction*> seen;
  QList<MenuBook::MenuRow> rows;

  void Walk(const QMenu* menu, const QString& top, const QString& path) {
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      if (action->menu()) {
        Walk(action->menu(), top, path + QStringLiteral(" > ") + MenusKit::Plain(action->menu()->title()));
        continue;
      }
      MenuBook::MenuRow row;
      row.top = top;
      row.path = path + QStringLiteral(" > ") + action->text();
      row.label = action->text();
      row.id = action->property("handId").toString();
      row.enabled = action->isEnabled();
      row.tip = action->statusTip();
      row.gap = action->property("keskMenuGap").toBool();
      row.action = action;
      if (borrowed->contains(action) && top == QLatin1String("File")) {
        row.repeat = true;
      } else {
        row.repeat = seen.contains(action);
        seen.insert(action);
      }
      rows << row;
    }
  }
};

}  // namespace

MenuBook::MenuBook(MenuBookContext& window) : window(window) {}

MenuBook::~MenuBook() = default;

// ---- The adding methods ----

QAction* MenuBook::MenuAct(QMenu* menu, const QString& label, const QString& id, const std::function<void()>& run,
                             const WhyNotFn& whyNot) {
  QAction* action = menu->addAction(label);
  HandId(action, id);
  connect(action, &QAction::triggered, this, [run] {
    if (run) run();
  });
  if (whyNot) {
    whyNots.insert(action, whyNot);
    // An entry whose menu goes before the window leaves the table with it.
    connect(action, &QObject::destroyed, this, [this, action] { whyNots.remove(action); });
  }
  return action;
}

QAction* MenuBook::MenuTry(QMenu* menu, const QString& label, const QString& id, const QString& act,
                             const TryFn& run, const WhyNotFn& whyNot) {
  auto wrapped = [this, act, run] {
    QString reason;
    if (!run(reason) && !reason.isEmpty()) window.SayRefused(act, reason);
  };
  return MenuAct(menu, label, id, wrapped, whyNot);
}

QAction* MenuBook::MenuGap(QMenu* menu, const QString& label, const QString& id, const QString& reason) {
  // Parented to the menu but never added to it: only a search by hand id meets it.
  auto* action = new QAction(label, menu);
  action->setVisible(false);
  HandId(action, id);
  action->setProperty("keskMenuGap", true);
  action->setEnabled(false);
  action->setStatusTip(reason);
  action->setToolTip(reason);
  return action;
}

// ---- The refreshes ----

bool MenuBook::NoteMenu(QMenu* menu) {
  if (!menu) return false;
  CommandRegistry::For(&window.Host())->Refresh();
  const QList<QAction*> entries = menu->actions();
  for (QAction* action : entries) {
    if (action->menu()) {
      NoteMenu(action->menu());
      continue;
    }
    const auto found = whyNots.constFind(action);
    if (found == whyNots.constEnd()) continue;
    const QString reason = (*found)();
    ApplyWhyNot(action, reason);
    action->setVisible(!HidesEntry(reason));
  }
  return HideEmptyMenus(menu);
}

void MenuBook::NoteCommands() {
  // While the window is being built its commands are noted once, when the menus, the
  // tool row and the toolbar all hold them: every noting asks each command why not.
  if (!commandsNoted) return;
  // While the window is built, and while a part named at the start holds back the steps
  // that wait for the window's first frame until the part is drawn, an entry that reads
  // the Sketch dock's panel waits for the panel (made by one of those steps, it notes the
  // commands then): asking it would make it while the window starts, or between the
  // part's read and its frame. An entry that reads the tool row (a command that drives a
  // tool of the row does) waits for the row the same way, however late.
  const bool panelLater = !window.SketchPanelReached() &&
                          (WindowBuilding::Now(&window.Host()) || AfterFirstPaintHeld(&window.Host()));
  const bool rowLater = !window.ToolRowReached();
  CommandRegistry::For(&window.Host())->Refresh([rowLater](const UserCommand& command) {
    return rowLater && !command.tool.isEmpty();
  });
  for (auto it = whyNots.constBegin(); it != whyNots.constEnd(); ++it) {
    if (panelLater && it.key()->property(MenusKit::kReadsSketchPanel).toBool()) continue;
    if (rowLater && it.key()->property(MenusKit::kReadsToolRow).toBool()) continue;
    ApplyWhyNot(it.key(), it.value()());
  }
}

void MenuBook::NoteToolRowReaders() {
  if (!commandsNoted) return;
  CommandRegistry::For(&window.Host())->Refresh([](const UserCommand& command) { return command.tool.isEmpty(); });
  for (auto it = whyNots.constBegin(); it != whyNots.constEnd(); ++it)
    if (it.key()->property(MenusKit::kReadsToolRow).toBool()) ApplyWhyNot(it.key(), it.value()());
}

bool MenuBook::HideEmptyMenus(QMenu* menu) {
  if (!menu) return false;
  bool shows = false;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    if (QMenu* submenu = action->menu()) {
      if (submenu->property("keskKeptAway").toBool()) {
        action->setVisible(false);
        continue;
      }
      const bool inner = HideEmptyMenus(submenu);
      action->setVisible(inner);
      shows = shows || inner;
      continue;
    }
    shows = shows || action->isVisible();
  }
  return shows;
}

// ---- The index, the rows and the lookups ----

QList<MenuBook::MenuRow> MenuBook::MenuRows() {
  RowWalk walk{&borrowedEntries, {}, {}};
  const QList<QAction*> tops = window.Host().menuBar()->actions();
  for (QAction* top : tops) {
    QMenu* menu = top->menu();
    if (!menu) continue;
    OpenAsIfShown(menu);
    const QString title = MenusKit::Plain(menu->title());
    walk.Walk(menu, title, title);
  }
  return walk.rows;
}

void MenuBook::IndexMenuItems() {
  menuIndex.clear();
  menuIndexBuilt = true;
  for (QAction* top : window.Host().menuBar()->actions())
    if (top->menu()) IndexMenu(top->menu(), menuIndex);
}

QAction* MenuBook::MenuItem(const QString& text) const {
  if (!menuIndexBuilt) return nullptr;
  return menuIndex.value(text).data();
}

QAction* MenuBook::Command(const QString& id) const {
  const QMenuBar* bar = qobject_cast<const QMenuBar*>(window.Host().menuWidget());
  for (QAction* top : bar ? bar->actions() : QList<QAction*>()) {
    if (!top->menu()) continue;
    if (QAction* found = CommandIn(top->menu(), id)) return found;
  }
  // A command no menu holds yet (a tool of the bar or a row) is still the registry's.
  return CommandRegistry::For(&window.Host())->Action(id);
}

QStringList MenuBook::CommandIds() const {
  QStringList ids;
  const QMenuBar* bar = qobject_cast<const QMenuBar*>(window.Host().menuWidget());
  if (!bar) return ids;
  for (QAction* top : bar->actions())
    if (top->menu()) IdsIn(top->menu(), ids);
  return ids;
}

QStringList MenuBook::MenuItemPaths(const QString& id) {
  QStringList paths;
  for (const MenuRow& row : MenuRows())
    if (row.id == id) paths << row.path;
  return paths;
}

QStringList MenuBook::MenuBarShown() const {
  QStringList shown;
  const QMenuBar* bar = qobject_cast<const QMenuBar*>(window.Host().menuWidget());
  if (!bar) return shown;
  for (QAction* top : bar->actions())
    if (top->menu() && top->isVisible()) shown << MenusKit::Plain(top->text());
  return shown;
}

