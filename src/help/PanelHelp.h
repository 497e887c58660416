#pragma once

// The window's own title bars on its dock panels: a dark strip with the title, a fold
// button, a close button for panels that close, a hidden help button that opens the
// panel's section of the manual, and the panel menu on a right click.

#include <QString>
#include <QStringList>

#include <functional>

class QDockWidget;
class QMainWindow;
class QToolButton;

// Fits a title bar to every dock panel among the main window's descendants and, through
// a watcher that is made once, to every dock panel added later; a panel hidden then
// gets its bar when it is first shown, or first asked for it. openHelp receives the
// object name of the panel whose help button was pressed. missed (may be null) receives,
// once each, the object names of panels that already wore a title bar of their own.
void InstallPanelHelp(QMainWindow* mainWindow, std::function<void(const QString&)> openHelp,
                      QStringList* missed = nullptr);

// The panel's hidden help button, for the model's hand and for checks; null for a null
// panel or one that wears no bar of ours.
QToolButton* PanelHelpButton(QDockWidget* dock);
