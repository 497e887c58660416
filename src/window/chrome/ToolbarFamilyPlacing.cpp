// The main toolbar's commands put into the menu bar, so that a command both offer is
// one action with one state: a menu's own entry for a toolbar command gives its place
// to the toolbar's action, and the toolbar's other groups become submenus.
#include "window/chrome/ToolbarFamily.h"

#include "window/chrome/ToolbarContext.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

// The menu that holds entry: the top-level menus in bar order, each menu's entries in
// order, submenus depth first.
QMenu* ToolbarPlacingHolder(QMenu* menu, const QAction* entry) {
  for (QAction* action : menu->actions()) {
    if (action == entry) return menu;
    if (action->menu())
      if (QMenu* found = ToolbarPlacingHolder(action->menu(), entry)) return found;
  }
  return nullptr;
}

}  // namespace

void ToolbarFamily::PlaceToolbarCommands() {
  // 1. The twins: the menu's entry and the toolbar's action for one command.
  static const char* const kTwins[][2] = {
      {"render.open-panel", "render.setup"}, {"render.render-now", "render.render"},
      {"tools.measure", "tools.measure"},    {"analysis.strength", "tools.strength"},
      {"analysis.thermal", "tools.thermal"},
  };
  for (const auto& twin : kTwins) {
    const QString menuId = QLatin1String(twin[0]);
    QAction* entry = acts.command(menuId);
    QAction* action = ActionFor(QLatin1String(twin[1]));
    if (!entry || !action || entry == action) continue;
    QMenu* holder = nullptr;
    for (QAction* top : window.Host().menuBar()->actions())
      if (top->menu() && (holder = ToolbarPlacingHolder(top->menu(), entry))) break;
    if (!holder) continue;
    holder->insertAction(entry, action);
    holder->removeAction(entry);
    acts.forgetWhyNot(entry);
    // The hand and recorded macros still reach the command by the menu's old id.
    QStringList aliases = action->property("handAlias").toStringList();
    if (!aliases.contains(menuId)) aliases << menuId;
    action->setProperty("handAlias", aliases);
    entry->deleteLater();
  }

  // 2-4. The groups as submenus.
  const auto submenu = [this](QMenu* top, const QString& title, const QStringList& ids) {
    auto* menu = new QMenu(title, top);
    menu->setToolTipsVisible(true);
    for (const QString& id : ids)
      if (QAction* action = ActionFor(id)) menu->addAction(action);
    return menu;
  };
  if (QMenu* edit = acts.menuNamed(QStringLiteral("Edit"))) {
    QAction* before = nullptr;
    for (QAction* action : edit->actions())
      if (action->text() == QLatin1String("Select None")) before = action;
    const QList<QMenu*> made{
        submenu(edit, QStringLiteral("Select"),
                {QStringLiteral("select.select"), QStringLiteral("select.by-name"),
                 QStringLiteral("select.region"), QStringLiteral("select.crossing")}),
        submenu(edit, QStringLiteral("Transform"),
                {QStringLiteral("transform.move"), QStringLiteral("transform.rotate"),
                 QStringLiteral("transform.scale"), QStringLiteral("transform.type-in"),
                 QStringLiteral("arrange.mirror"), QStringLiteral("arrange.align")}),
        submenu(edit, QStringLiteral("Selection Sets"),
                {QStringLiteral("sets.create"), QStringLiteral("sets.remove")}),
    };
    for (QMenu* menu : made) {
      if (menu->isEmpty()) continue;
      if (before)
        edit->insertMenu(before, menu);
      else
        edit->addMenu(menu);
    }
  }
  if (QMenu* view = acts.menuNamed(QStringLiteral("View"))) {
    QMenu* snaps =
        submenu(view, QStringLiteral("Snaps"),
                {QStringLiteral("snap.on"), QStringLiteral("snap.angle"), QStringLiteral("snap.percent")});
    if (!snaps->isEmpty()) view->addMenu(snaps);
  }
  if (QMenu* tools = acts.menuNamed(QStringLiteral("Tools"))) {
    QMenu* layers = submenu(tools, QStringLiteral("Layers"),
                            {QStringLiteral("layers.manager"), QStringLiteral("layers.add-selection")});
    if (!layers->isEmpty()) tools->addMenu(layers);
  }
  // 5.
  if (QMenu* render = acts.menuNamed(QStringLiteral("Render")))
    if (QAction* last = ActionFor(QStringLiteral("render.last"))) render->addAction(last);
  // 6.
  acts.indexMenuItems();
}
