// The menus whose entries come with later parts of the window: each builder adds its
// titled menu to the bar, in its place, so that the bar's order holds; the part of the
// window that fills a menu replaces its builder here.
#include "window/MainWindow.h"

#include <QMenu>
#include <QMenuBar>

void MainWindow::BuildEditMenu() { menuBar()->addMenu(QStringLiteral("&Edit")); }
void MainWindow::BuildSketchMenu() { menuBar()->addMenu(QStringLiteral("&Sketch")); }
void MainWindow::BuildSurfaceMenu() { menuBar()->addMenu(QStringLiteral("Sur&face")); }
void MainWindow::BuildMeshMenu() { menuBar()->addMenu(QStringLiteral("&Mesh")); }
void MainWindow::BuildMeasureMenu() { menuBar()->addMenu(QStringLiteral("&Measure")); }
void MainWindow::BuildAssemblyMenu() { menuBar()->addMenu(QStringLiteral("&Assembly")); }
void MainWindow::BuildMotionMenu() { menuBar()->addMenu(QStringLiteral("M&otion")); }

void MainWindow::BuildAnalysisMenu() {
  menuBar()->addMenu(QStringLiteral("A&nalysis"));
  menuBar()->addMenu(QStringLiteral("&Results"));
}

void MainWindow::BuildDrawingMenu() { menuBar()->addMenu(QStringLiteral("&Drawing")); }
void MainWindow::BuildCamMenu() { menuBar()->addMenu(QStringLiteral("&CAM")); }
void MainWindow::BuildRenderMenuItems() { menuBar()->addMenu(QStringLiteral("&Render")); }
void MainWindow::BuildMediaMenu() { menuBar()->addMenu(QStringLiteral("M&edia")); }
void MainWindow::BuildToolsMenu() { menuBar()->addMenu(QStringLiteral("&Tools")); }
void MainWindow::BuildAiMenu() { menuBar()->addMenu(QStringLiteral("A&I")); }
void MainWindow::BuildHelpMenu() { menuBar()->addMenu(QStringLiteral("&Help")); }
