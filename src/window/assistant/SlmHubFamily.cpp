// The main window's side of the assistant hub and the SLM dock.
#include "window/assistant/SlmHubFamily.h"

#include "assist/SlmHub.h"
#include "assist/SlmPlanSheet.h"
#include "assist/SlmState.h"
#include "common/AfterFirstPaint.h"
#include "window/CentreStack.h"
#include "window/ReachOnShow.h"
#include "window/assistant/SlmHubContext.h"

#include <QAbstractButton>
#include <QDockWidget>
#include <QMainWindow>
#include <QPointer>
#include <QSignalBlocker>
#include <QStackedWidget>

#include <algorithm>

SlmHubFamily::SlmHubFamily(SlmHubContext& window) : window(window) {}

void SlmHubFamily::WaitInCentreStack() {
  slmHub.make = [this] { EnsureSlmPages(); };
  if (CentreStack* stack = window.Centre())
    connect(stack, &QStackedWidget::currentChanged, this, [this](int index) {
      if (index == window.SlmHubPageIndex() && !slmHub.Reached()) EnsureSlmPages();
    });
}

void SlmHubFamily::WaitInSlmDock() {
  slmPlanSheet.make = [this] { EnsureSlmPages(); };
  const QPointer<SlmHubFamily> self(this);
  if (QDockWidget* dock = window.SlmDock())
    dock->installEventFilter(new ReachOnShow(dock, [self] {
      if (self) self->EnsureSlmPages();
    }));
  AfterFirstPaint(&window.Host(), [self] {
    if (self) self->EnsureSlmPages();
  });
}

// Both read everything they show from the assistant state when made and follow it from
// then on, so made late they show what they would have shown had they been there all
// along.
void SlmHubFamily::EnsureSlmPages() {
  CentreStack* centreStack = window.Centre();
  const int hubIndex = window.SlmHubPageIndex();
  if (centreStack && hubIndex >= 0 && !slmHub.Reached()) {
    // The hub takes the stand-in's place in the stack, the stack's pages keeping their
    // numbers, and is in front if the stand-in was.
    QWidget* standIn = centreStack->widget(hubIndex);
    const bool inFront = standIn && centreStack->currentWidget() == standIn;
    auto* hub = new SlmHub(window.Slm(), centreStack);
    slmHub = hub;
    centreStack->insertWidget(hubIndex, hub);
    if (inFront) centreStack->setCurrentWidget(hub);
    if (standIn) {
      centreStack->removeWidget(standIn);
      delete standIn;
    }
  }
  QDockWidget* slmDock = window.SlmDock();
  if (slmDock && !slmPlanSheet.Reached()) {
    auto* sheet = new SlmPlanSheet(window.Slm(), slmDock);
    slmPlanSheet = sheet;
    slmDock->setWidget(sheet);
    // A dock already showing shows its sheet at once, not on a later turn.
    if (slmDock->isVisible()) sheet->show();
    connect(sheet, &SlmPlanSheet::PinOutAsked, this, &SlmHubFamily::PinOutSlmPanel);
  }
}

void SlmHubFamily::ShowSlmHub(bool show) {
  if (show) EnsureSlmPages();
  window.ShowSlmHubPage(show);
  if (slmToggle && slmToggle->isChecked() != show) {
    const QSignalBlocker quiet(slmToggle);
    slmToggle->setChecked(show);
  }
}

bool SlmHubFamily::SlmHubShowing() const { return window.SlmHubPageShowing(); }

void SlmHubFamily::LeaveSlmHub() {
  if (slmToggle && slmToggle->isChecked()) {
    const QSignalBlocker quiet(slmToggle);
    slmToggle->setChecked(false);
  }
}

void SlmHubFamily::ShowSlmHubEstimate() {
  if (slmHub) slmHub->ShowEstimate();
}

void SlmHubFamily::TurnSlmOn(bool on) {
  if (SlmState* slm = window.Slm()) slm->TurnOn(on);
}

void SlmHubFamily::PinOutSlmPanel() {
  QMainWindow& host = window.Host();
  auto* dock = host.findChild<QDockWidget*>(QStringLiteral("SlmPanelDock"));
  if (!dock) return;
  dock->setFloating(true);
  dock->resize(640, 680);
  dock->move(host.mapToGlobal(QPoint(std::max(0, host.width() / 2 - 320), 110)));
  dock->show();
  dock->raise();
}
