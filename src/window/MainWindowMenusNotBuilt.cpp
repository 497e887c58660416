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
bool MainWindow::PressScan(const QString&, QString& why) {
  why = NotBuiltSentence(QStringLiteral("The scan workbench"));
  return false;
}

// Targets of the Render and Media menus.

// Targets of the Drawing and CAM menus.
void MainWindow::OpenCamJob() { RefuseNotBuilt(QStringLiteral("Open CAM Job")); }
void MainWindow::ProfileToolpathDialog() { RefuseNotBuilt(QStringLiteral("Profile Toolpath...")); }
