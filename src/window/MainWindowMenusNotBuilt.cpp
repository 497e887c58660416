// Targets of menu entries whose own parts of the window have not landed yet. Each
// refuses in the window's one voice, under the entry's label or act name, rather than
// doing nothing or pretending; the part of the window that builds one removes it here.
#include "window/MainWindow.h"

#include <QBoxLayout>
#include <QDockWidget>
#include <QPushButton>
#include <QStackedWidget>

#include "common/HandId.h"

QString MainWindow::NotBuiltSentence(const QString& what) {
  return QStringLiteral("%1 is not built in this window yet").arg(what);
}

void MainWindow::RefuseNotBuilt(const QString& what) {
  SayRefused(what, NotBuiltSentence(what));
}

// Targets of the Surface, Mesh, Assembly and Motion menus.

// Targets of the Render and Media menus.

