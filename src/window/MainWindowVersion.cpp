// The window's own version, from the build: the one number of this program that does not
// come from the engine.
#include "window/MainWindow.h"

#ifndef KESK_VERSION
#error "the build names the version (KESK_VERSION)"
#endif

QString MainWindow::OwnVersion() { return QStringLiteral(KESK_VERSION); }
