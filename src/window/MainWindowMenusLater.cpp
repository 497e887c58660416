// The menus whose entries come with later parts of the window: each builder adds its
// titled menu to the bar, in its place, so that the bar's order holds; the part of the
// window that fills a menu replaces its builder here.
#include "window/MainWindow.h"

#include <QMenu>
#include <QMenuBar>

void MainWindow::BuildEditMenu() { menuBar()->addMenu(QStringLiteral("&Edit")); }
void MainWindow::BuildSketchMenu() { menuBar()->addMenu(QStringLiteral("&Sketch")); }

void MainWindow::BuildAnalysisMenu() {
  menuBar()->addMenu(QStringLiteral("A&nalysis"));
  menuBar()->addMenu(QStringLiteral("&Results"));
}

