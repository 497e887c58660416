#include "window/MainWindow.h"

#include <QLabel>

QString MainWindow::KernelRowSaid() const {
  return kernelRow ? kernelRow->text() : QString();
}

// The Properties tree read back as lines is one readout under two names.
QStringList MainWindow::DetailsSaid() const {
  return PropertiesSaid();
}
