// Targets of menu entries whose own parts of the window have not landed yet. Each
// refuses in the window's one voice, under the entry's label or act name, rather than
// doing nothing or pretending; the part of the window that builds one removes it here.
#include "window/MainWindow.h"

QString MainWindow::NotBuiltSentence(const QString& what) {
  return QStringLiteral("%1 is not built in this window yet").arg(what);
}

void MainWindow::RefuseNotBuilt(const QString& what) {
  SayRefused(what, NotBuiltSentence(what));
}

// Declared with the offers family, which defines it when it lands.
void MainWindow::NewPartDialog() { RefuseNotBuilt(QStringLiteral("New Part from Shape...")); }
void MainWindow::PrintDialog() { RefuseNotBuilt(QStringLiteral("Print...")); }
void MainWindow::ToggleMaximisePanel() { RefuseNotBuilt(QStringLiteral("Maximise Panel")); }
void MainWindow::ToggleFocusMode() { RefuseNotBuilt(QStringLiteral("Focus Mode")); }
void MainWindow::ResetAllLayouts() { RefuseNotBuilt(QStringLiteral("Reset All Layouts")); }
void MainWindow::ShowParameters() { RefuseNotBuilt(QStringLiteral("Change Parameters...")); }
void MainWindow::SheetMetalNewDialog() { RefuseNotBuilt(QStringLiteral("New Sheet Metal Part...")); }

void MainWindow::OpenSample(const QString&) { RefuseNotBuilt(QStringLiteral("Opening a sample")); }
void MainWindow::ConstructDialog(const QString& kind) { RefuseNotBuilt(kind + QStringLiteral("...")); }

bool MainWindow::CloseDocument(int, QString& reason, bool) {
  reason = NotBuiltSentence(QStringLiteral("Closing the document"));
  return false;
}

bool MainWindow::SwitchToDocument(int, QString& reason) {
  reason = NotBuiltSentence(QStringLiteral("Switching document"));
  return false;
}

bool MainWindow::AddAnyBody(QString& why) {
  why = NotBuiltSentence(QStringLiteral("Adding a body"));
  return false;
}

bool MainWindow::ExtrudeFromSketch(bool cut, QString& why) {
  why = NotBuiltSentence(cut ? QStringLiteral("Extruded Cut") : QStringLiteral("Extrude"));
  return false;
}

QString MainWindow::WhyNoExtrudeFromSketch() const {
  return NotBuiltSentence(QStringLiteral("Extrude from a sketch"));
}

bool MainWindow::PlaceBodyFromSketch(const QString&, QString& why) {
  why = NotBuiltSentence(QStringLiteral("Building a revolve from the sketch"));
  return false;
}

bool MainWindow::SetToolHubWanted(bool) {
  // There is no tool hub in this window yet: nothing to show or hide.
  return false;
}
