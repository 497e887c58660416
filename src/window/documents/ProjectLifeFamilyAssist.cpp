// The assist page as the project's life reaches it, and Describe a Part: a new part
// with an example description waiting in the assist page's question field.

#include "window/documents/ProjectLifeFamily.h"

#include "assist/AssistPage.h"
#include "window/assistant/AssistFamily.h"
#include "window/CentreStack.h"
#include "window/assistant/GuideFamily.h"
#include "window/PartOnSession.h"
#include "window/documents/ProjectLifeContext.h"

AssistPage* ProjectLifeFamily::TheAssistPage() const {
  return window.assistSide().assistLater.page;
}

void ProjectLifeFamily::EnsureAssistPage() {
  if (window.assistSide().assistLater.page.Reached()) return;
  // Made in its holder in the centre stack, where it stays unless it is pinned.
  QWidget* holder = window.AssistPageHolder();
  if (!holder || !holder->layout()) {
    window.assistSide().assistLater.Made(nullptr);
    return;
  }
  auto* page = new AssistPage(window.Slm(), holder);
  holder->layout()->addWidget(page);
  // A holder already showing shows its page at once, not on a later turn.
  if (holder->isVisible()) page->show();
  window.assistSide().assistLater.Made(page);
  window.NoteHandStatus();
}

void ProjectLifeFamily::DescribeAPart() {
  const QString what = QStringLiteral("Describe a Part");
  if (!window.HomeProjectOpen(what)) return;
  if (window.PartInHand().name.isEmpty())
    window.OpenEmptySession(window.ProjectRoot(), window.NextPartName());
  window.SetWorkspace(QStringLiteral("Model"));
  window.guide().guideWanted = true;  // guide family: the guide strip follows the part
  AssistPage* assist = TheAssistPage();
  if (!assist) {
    window.SayRefused(what, QStringLiteral("Assist is not in this build."));
    window.guide().NoteGuide();  // guide family
    return;
  }
  // The example only fills the field: nothing is asked until the person sends it.
  window.ShowPage(window.AssistCentrePage(), true, true);
  assist->Prefill(
      QStringLiteral("Build a new part: an L-shaped bracket with legs 60 mm and 40 mm long, 20 mm wide, "
                     "8 mm thick, and an M6 hole in each leg"));
  window.guide().NoteGuide();  // guide family
}
