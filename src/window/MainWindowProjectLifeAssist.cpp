// The assist page as the project's life reaches it, and Describe a Part: a new part
// with an example description waiting in the assist page's question field.

#include "window/AssistFamily.h"
#include "window/MainWindow.h"
#include "window/GuideFamily.h"

#include "assist/AssistPage.h"

QWidget* MainWindow::AssistPageNow() const {
  if (!centreStack || assistPage.index < 0) return nullptr;
  return centreStack->widget(assistPage.index);
}

AssistPage* MainWindow::TheAssistPage() const {
  return assistSide().assistLater.page;
}

void MainWindow::EnsureAssistPage() {
  if (assistSide().assistLater.page.Reached()) return;
  // Made in its holder in the centre stack, where it stays unless it is pinned.
  QWidget* holder = AssistPageNow();
  if (!holder || !holder->layout()) {
    assistSide().assistLater.Made(nullptr);
    return;
  }
  auto* page = new AssistPage(slm, holder);
  holder->layout()->addWidget(page);
  // A holder already showing shows its page at once, not on a later turn.
  if (holder->isVisible()) page->show();
  assistSide().assistLater.Made(page);
  NoteHandStatus();
}

void MainWindow::DescribeAPart() {
  const QString what = QStringLiteral("Describe a Part");
  if (!HomeProjectOpen(what)) return;
  if (partInHand.name.isEmpty()) OpenEmptySession(projectRoot, NextPartName());
  SetWorkspace(QStringLiteral("Model"));
  guide().guideWanted = true;  // guide family: the guide strip follows the part
  AssistPage* assist = TheAssistPage();
  if (!assist) {
    SayRefused(what, QStringLiteral("Assist is not in this build."));
    guide().NoteGuide();  // guide family
    return;
  }
  // The example only fills the field: nothing is asked until the person sends it.
  ShowPage(assistPage, true, true);
  assist->Prefill(QStringLiteral("Build a new part: an L-shaped bracket with legs 60 mm and 40 mm long, 20 mm wide, "
                                 "8 mm thick, and an M6 hole in each leg"));
  guide().NoteGuide();  // guide family
}
