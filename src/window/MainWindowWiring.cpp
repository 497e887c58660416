// The viewport's buttons and cube placed over it, and the hand's overlay and status.
#include "window/assistant/AssistFamily.h"
#include "window/docks/DocksFamily.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "window/part/SelectionFamily.h"
#include "window/modelling/MeasureFamily.h"
#include "window/modelling/BodiesFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/menus/ViewMenuFamily.h"

#include "assist/AssistPage.h"
#include "assist/HandOverlay.h"
#include "commands/Feedback.h"
#include "commands/ToolRow.h"
#include "common/ModelHand.h"
#include "project/History.h"
#include "viewport/NavCube.h"
#include "viewport/ViewportWidget.h"

void MainWindow::PlaceViewButtons() {
  if (!viewport) return;
  // View buttons not made yet are placed as they are made.
  if (QWidget* buttons = toolRows().toolRow.Made() ? toolRows().toolRow->viewBox.data() : nullptr) {
    if (buttons->parentWidget() == viewport.data()) {
      const QSize hint = buttons->sizeHint();
      buttons->resize(hint);
      buttons->move((viewport->width() - hint.width()) / 2, viewport->height() - hint.height() - 12);
      buttons->raise();
    }
  }
  // The cube is placed even while the tool row has no view buttons.
  if (navCube) {
    navCube->move(viewport->width() - navCube->width() - 16, 16);
    navCube->raise();
    // The field legend starts below the cube, so the two never overlap.
    viewport->SetLegendTop(navCube->y() + navCube->height() + 14, navCube->width() + 16 + 8);
  }
}

QRect MainWindow::NavBarRect() const {
  const QWidget* buttons = toolRows().toolRow ? toolRows().toolRow->viewBox.data() : nullptr;
  return buttons ? buttons->geometry() : QRect();
}

QSize MainWindow::ViewportSize() const {
  return viewport ? viewport->size() : QSize(-1, -1);
}

void MainWindow::BuildHandOverlay() {
  if (!hand || !viewport || handOverlay) return;
  handOverlay = new HandOverlay(this, viewport);
  // Off until the person asks for it in the View menu.
  handOverlay->SetEnabled(viewMenus().assistActionsAction && viewMenus().assistActionsAction->isChecked());
  connect(hand, &ModelHand::Acted, this, [this](const HandAct& act) {
    if (handOverlay) handOverlay->Show(act);
    NoteHandStatus();
    if (!act.ok && !act.refused.isEmpty()) {
      Feedback::For(this)->Note(Feedback::Warning, act.refused, QString());
    }
  });
  connect(hand, &ModelHand::Acting, this, [this](bool acting) {
    if (history) history->by = DocksFamily::ActorWhile(acting, hand->who);
  });
  connect(hand, &ModelHand::PeersChanged, this, [this] { NoteHandStatus(); });
  NoteHandStatus();
}

void MainWindow::NoteHandStatus() {
  // A page made later takes the line when it is made.
  AssistPage* page = assistSide().assistLater.page.Made();
  if (!hand || !page) return;
  page->NoteConnectedModel(DocksFamily::ConnectionLine(hand->peers));
}
