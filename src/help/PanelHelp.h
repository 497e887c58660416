#pragma once

// The window's own title bar on every dock panel, with its fold, close and help buttons.

#include <QString>
#include <QStringList>

#include <functional>

class QMainWindow;

// Fits the bar to every dock of mainWindow and, through a watcher, to docks made later.
// openHelp is called with a panel's object name when its help button is pressed; missed,
// when given, receives the names of docks that already wore a bar of their own.
void InstallPanelHelp(QMainWindow* mainWindow, std::function<void(const QString&)> openHelp, QStringList* missed);
