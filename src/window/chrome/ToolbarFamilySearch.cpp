// The command search: every visible menu entry, found by a few words of its name or
// of the menus it sits under, pressed from a popup over the window.
#include "window/chrome/ToolbarFamily.h"

#include "commands/CommandPalette.h"
#include "window/chrome/ToolbarContext.h"

#include <QAction>
#include <QMainWindow>

void ToolbarFamily::ShowCommandSearch() {
  if (!commandPalette) {
    commandPalette = new CommandPalette(&window.Host());
    connect(commandPalette, &CommandPalette::Refused, this,
            [this](const QString& label, const QString& reason) { window.SayRefused(label, reason); });
  }
  QList<CommandPalette::Row> rows;
  for (const ToolbarActs::MenuEntry& menuRow : acts.menuEntries()) {
    if (!menuRow.action || !menuRow.action->isVisible() || menuRow.repeat) continue;
    if (menuRow.id == QLatin1String("tools.command-search")) continue;
    CommandPalette::Row row;
    row.label = menuRow.label;
    row.label.remove(QStringLiteral("..."));
    row.label.remove(QLatin1Char('&'));
    const qsizetype last = menuRow.path.lastIndexOf(QStringLiteral(" > "));
    row.path = last >= 0 ? menuRow.path.left(last) : QString();
    row.canRun = menuRow.enabled;
    row.reason = menuRow.tip;
    row.action = menuRow.action;
    rows << row;
  }
  commandPalette->Open(rows);
}

QStringList ToolbarFamily::CommandSearchSaid(const QString& text) {
  if (!CommandSearchShown()) ShowCommandSearch();
  commandPalette->Type(text);
  return commandPalette->Said();
}

bool ToolbarFamily::CommandSearchShown() const {
  // Shown with the window: a window not on screen yet still has its popup open.
  return commandPalette && commandPalette->isVisibleTo(&window.Host());
}

bool ToolbarFamily::CommandSearchPress(QString& reason) {
  if (!CommandSearchShown()) {
    reason = QStringLiteral("Command Search is not open.");
    return false;
  }
  return commandPalette->PressCurrent(reason);
}
