#include "window/MainWindow.h"

#include "commands/Feedback.h"

void MainWindow::NobodyIsHere() {
  // An unattended run neither fits the window to a screen nor waits on a message box:
  // blocking messages go to the log instead.
  nobodyHere = true;
  Feedback::For(this)->nobodyHere = true;
}
