// The main window's side of the assistant hub and the SLM dock.
#include "window/MainWindow.h"

#include "assist/SlmHub.h"
#include "assist/SlmState.h"

void MainWindow::ShowSlmHubEstimate() {
  if (slmHub) slmHub->ShowEstimate();
}

void MainWindow::TurnSlmOn(bool on) {
  if (slm) slm->TurnOn(on);
}
