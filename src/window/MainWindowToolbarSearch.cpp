// The command search: every visible menu entry, found by a few words of its name or
// of the menus it sits under, pressed from a popup over the window.
#include "window/MainWindow.h"

#include "commands/CommandPalette.h"

#include <QAction>

void MainWindow::ShowCommandSearch() {
  if (!commandPalette) {
    commandPalette = new CommandPalette(this);
    connect(commandPalette, &CommandPalette::Refused, this,
            [this](const QString& label, const QString& reason) { SayRefused(label, reason); });
  }
  QList<CommandPalette::Row> rows;
  for (const MenuRow& menuRow : MenuRows()) {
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

QStringList MainWindow::CommandSearchSaid(const QString& text) {
  if (!CommandSearchShown()) ShowCommandSearch();
  commandPalette->Type(text);
  return commandPalette->Said();
}

bool MainWindow::CommandSearchShown() const {
  // Shown with the window: a window not on screen yet still has its popup open.
  return commandPalette && commandPalette->isVisibleTo(this);
}

bool MainWindow::CommandSearchPress(QString& reason) {
  if (!CommandSearchShown()) {
    reason = QStringLiteral("Command Search is not open.");
    return false;
  }
  return commandPalette->PressCurrent(reason);
}
