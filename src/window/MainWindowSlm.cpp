// The main window's side of the assistant hub and the SLM dock.
#include "window/MainWindow.h"

#include "assist/SlmHub.h"
#include "assist/SlmPlanSheet.h"
#include "assist/SlmState.h"

#include <QDockWidget>
#include <QStackedWidget>

// Both read everything they show from the assistant state when made and follow it from
// then on, so made late they show what they would have shown had they been there all
// along.
void MainWindow::EnsureSlmPages() {
  if (centreStack && slmHubPage.index >= 0 && !slmHub.Reached()) {
    // The hub takes the stand-in's place in the stack, the stack's pages keeping their
    // numbers, and is in front if the stand-in was.
    QWidget* standIn = centreStack->widget(slmHubPage.index);
    const bool inFront = standIn && centreStack->currentWidget() == standIn;
    auto* hub = new SlmHub(slm, centreStack);
    slmHub = hub;
    centreStack->insertWidget(slmHubPage.index, hub);
    if (inFront) centreStack->setCurrentWidget(hub);
    if (standIn) {
      centreStack->removeWidget(standIn);
      delete standIn;
    }
  }
  if (slmDock && !slmPlanSheet.Reached()) {
    auto* sheet = new SlmPlanSheet(slm, slmDock);
    slmPlanSheet = sheet;
    slmDock->setWidget(sheet);
    // A dock already showing shows its sheet at once, not on a later turn.
    if (slmDock->isVisible()) sheet->show();
    connect(sheet, &SlmPlanSheet::PinOutAsked, this, &MainWindow::PinOutSlmPanel);
  }
}

void MainWindow::ShowSlmHubEstimate() {
  if (slmHub) slmHub->ShowEstimate();
}

void MainWindow::TurnSlmOn(bool on) {
  if (slm) slm->TurnOn(on);
}
