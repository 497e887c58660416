#pragma once

// The assistant's hub in the centre stack and the plan-and-cost sheet of the SLM dock,
// each made when first reached, and the navigation bar's SLM toggle that shows the hub.

#include "common/LazyPanel.h"

#include <QObject>

class QAbstractButton;
class SlmHub;
class SlmPlanSheet;
class SlmHubContext;

class SlmHubFamily : public QObject {
 public:
  explicit SlmHubFamily(SlmHubContext& window);

  // The hub's stand-in page waits in the centre stack, and the sheet's dock stands in
  // its place: each makes both pages when first reached.
  void WaitInCentreStack();
  void WaitInSlmDock();
  // Both pages made, when the stack and the dock are there to hold them.
  void EnsureSlmPages();

  void ShowSlmHub(bool show);
  bool SlmHubShowing() const;
  // The toggle set off without showing anything else: another page takes the front.
  void LeaveSlmHub();
  void ShowSlmHubEstimate();
  void TurnSlmOn(bool on);
  // The SLM dock floated over the window at a size that shows the whole sheet.
  void PinOutSlmPanel();

  LazyPanel<SlmHub> slmHub;
  LazyPanel<SlmPlanSheet> slmPlanSheet;
  QAbstractButton* slmToggle = nullptr;  // the navigation bar's SLM hub toggle, when built

 private:
  SlmHubContext& window;
};
