/*
 * Keeps one samples dock on the window's left side, hidden at first, and hides it and forgets the
 * current sample once the project folder differs.
 */
#include <QDir>

#include "help/SampleDock.h"
#include "window/MainWindow.h"

void MainWindow::BuildSampleDock() {
  sampleDock = new SampleDock(this);
  addDockWidget(Qt::LeftDockWidgetArea, sampleDock);
  sampleDock->hide();
}

void MainWindow::LeaveTheLastSample(const QString& newFolder) {
  if (!sampleDock) return;
  if (QDir::cleanPath(currentSampleFolder) == QDir::cleanPath(newFolder)) return;
  sampleDock->hide();
  currentSampleId.clear();
  currentSampleFolder.clear();
}
