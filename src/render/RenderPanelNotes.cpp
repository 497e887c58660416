// What the render panel states about the request it would send now: its five facts,
// the offer of My Server, which buttons act and the line under the Render button.
#include "render/RenderPanel.h"

#include "common/Explain.h"
#include "common/MaterialsRecord.h"
#include "render/BlenderDoor.h"
#include "render/BlenderState.h"
#include "sheets/SheetRows.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>

#include <cmath>

namespace {

// Opens with a semicolon because it is joined to the end of a lens reason that is already a full
// clause.
const QString kRenderNoteHeld = QStringLiteral("; held to the 10 to 300 mm the engine takes");

}  // namespace

// Redraws the facts, the button states and the line under Render from the panel's present state.
// It starts nothing and emits nothing, so it can be called after each change: a choice, a settle,
// the arrival of the card families.
void RenderPanel::Note() {
  // Both pointers start as null. The code below, and CanRender for a local render, use blender
  // without testing it again, so this check has to stay first.
  if (!renderButton || !blender) return;
  // Subject.
  const QString subjectName = QFileInfo(shown.subject).fileName();
  if (!subjectName.isEmpty())
    BlenderDoor::Say(subjectFact, info, QStringLiteral("%1 (%2)").arg(subjectName, Kind(shown.subject)),
                     BlenderDoor::kLight,
                     QStringLiteral("in %1; the verb runs there and writes beside it").arg(shown.folder));
  else
    BlenderDoor::Say(subjectFact, info, QStringLiteral("none"), BlenderDoor::kDim,
                     QStringLiteral("nothing is open in front and nothing was chosen"));

  // Lens.
  RenderAsk ask;
  QString composeWhy;
  // Without a subject ComposeAsk is not called and composeWhy stays empty, which is why the last
  // lens branch has words of its own for that case.
  const bool composed = !shown.subject.isEmpty() && ComposeAsk(ask, composeWhy);
  const bool currentView = viewBox->currentIndex() == 0;
  if (composed && currentView) {
    const RenderCamera& camera = ask.camera;
    QString reason;
    if (camera.fromOrtho) {
      // The distance is measured on the composed camera, after any standing back to take in the
      // whole part, so it is the one the render gets. Offsets of 300, 400 and 0 mm give 500 mm.
      const double dx = camera.eyeMm[0] - camera.lookAtMm[0];
      const double dy = camera.eyeMm[1] - camera.lookAtMm[1];
      const double dz = camera.eyeMm[2] - camera.lookAtMm[2];
      reason = QStringLiteral(
                   "the viewport is orthographic; Cycles gets the same direction and framing at the pivot, through a "
                   "50 mm lens from %1 mm away. The render has perspective; the viewport does not")
                   .arg(SheetRows::Trimmed(std::sqrt(dx * dx + dy * dy + dz * dz), 1));
    } else {
      // The request carries no field of view, so the viewport is asked again. A composed Current
      // View already implies that viewNow is set; the 0 only guards the call.
      const double fov = viewNow ? viewNow().fovDeg : 0;
      reason = QStringLiteral(
                   "the viewport's %1 degree vertical field of view on a %2 x %3 image, with the render script's 36 mm "
                   "sensor")
                   .arg(SheetRows::Trimmed(fov, 1), QString::number(ask.width), QString::number(ask.height));
    }
    if (camera.lensHeld) reason += kRenderNoteHeld;
    BlenderDoor::Say(
        lensFact, info,
        QStringLiteral("%1 mm%2").arg(SheetRows::Trimmed(camera.lensMm, 2),
                                      camera.fromOrtho ? QStringLiteral(", in perspective; the viewport is orthographic") : QString()),
        camera.lensHeld ? BlenderDoor::kDim : BlenderDoor::kLight, reason);
  } else if (!currentView) {
    // Reached for a named view even with no subject, since this lens depends on neither the
    // subject nor the viewport.
    BlenderDoor::Say(
        lensFact, info, QStringLiteral("%1 mm").arg(SheetRows::Trimmed(50, 3)), BlenderDoor::kLight,
        QStringLiteral("a named view takes the engine's 50 mm lens and is fitted to the model's box by the "
                       "render script"));
  } else {
    // Only Current View gets here, either with no subject or with a viewport that ComposeAsk
    // refused; composeWhy then holds the refusal.
    BlenderDoor::Say(lensFact, info, QStringLiteral("-"), BlenderDoor::kDim,
                     shown.subject.isEmpty() ? QStringLiteral("no subject yet") : composeWhy);
  }

  // Card.
  if (lookBox->currentIndex() != 0) {
    // Tested ahead of the subject and its cards because a chosen look overrides them: ComposeAsk
    // then sends a single "*" entry and ignores cardOfPart.
    BlenderDoor::Say(cardFact, info, lookBox->currentText().toLower(), BlenderDoor::kLight,
                     QStringLiteral("every part in one of the engine's three looks, whatever its card"));
  } else if (shown.subject.isEmpty()) {
    BlenderDoor::Say(cardFact, info, QStringLiteral("-"), BlenderDoor::kDim, QStringLiteral("no subject yet"));
  } else if (!cardsNote.isEmpty()) {
    // An assembly record that could not be opened also leaves cardOfPart empty, so this must come
    // before the empty test, or the panel would claim that no material was chosen.
    BlenderDoor::Say(cardFact, info, QStringLiteral("not read"), BlenderDoor::kDim, cardsNote);
  } else if (cardOfPart.isEmpty()) {
    const QString subjectName = QFileInfo(shown.subject).fileName();
    BlenderDoor::Say(
        cardFact, info, QStringLiteral("no material chosen"), BlenderDoor::kDim,
        Kind(shown.subject) == QLatin1String("assembly")
            ? QStringLiteral("no part of %1 has a material chosen, so the engine draws every part in its own "
                             "default look, plastic")
                  .arg(subjectName)
            : QStringLiteral("%1 has no material chosen, so the engine draws it in its own default look, plastic")
                  .arg(subjectName));
  } else {
    QStringList texts;
    QStringList reasons;
    // The map runs in key order, so parts are listed by name. A part "Lid" whose card has the look
    // "metal" reads "Lid: <card>, metal"; the key "*" stands for a single part file and gets no
    // prefix.
    for (auto it = cardOfPart.cbegin(); it != cardOfPart.cend(); ++it) {
      // The card is named as the material chooser names it, not by its id.
      const QString card = MaterialCardShown(it.value());
      // Empty both for a card that is not on the shelf and for every card until the engine's list
      // arrives. That is why familiesRead is tested before an empty family is explained.
      const QString family = familyOfCard.value(it.value());
      const QString look = RenderLookForFamily(family);
      const QString prefix = it.key() == QLatin1String("*") ? QString() : it.key() + QStringLiteral(": ");
      texts << prefix + (look.isEmpty() ? card : QStringLiteral("%1, %2").arg(card, look));
      if (!familiesRead)
        reasons << QStringLiteral("%1: the engine has not said which family this card is in%2")
                       .arg(card, familiesUnreadWhy.isEmpty() ? QString() : QStringLiteral(": ") + familiesUnreadWhy);
      else if (family.isEmpty())
        reasons << QStringLiteral("%1 is not a card on this machine's shelf").arg(card);
      else if (!look.isEmpty())
        reasons << QStringLiteral("%1 is in %2, drawn %3").arg(card, family, look);
      else
        reasons << QStringLiteral(
                       "%1 is in %2, which has no look among metal, plastic and rubber, so the engine's default, "
                       "plastic, is drawn")
                       .arg(card, family);
    }
    BlenderDoor::Say(cardFact, info, texts.join(QStringLiteral("; ")), BlenderDoor::kLight,
                     reasons.join(QStringLiteral("; ")));
  }

  // The offer of My Server.
  if (auto* model = qobject_cast<QStandardItemModel*>(whereBox->model()))
    if (QStandardItem* item = model->item(1)) item->setEnabled(blender->ServerNamed());

  // Server.
  if (!blender->configProblem.isEmpty()) {
    // A configuration problem is told first, so that it does not read as a plain "none".
    BlenderDoor::Say(serverFact, info, QStringLiteral("not read"), BlenderDoor::kDim, blender->configProblem);
  } else if (blender->ServerNamed()) {
    BlenderDoor::Say(
        serverFact, info, blender->host.value, BlenderDoor::kLight,
        QStringLiteral("render.host, from %1%2")
            .arg(blender->host.source,
                 blender->blender.set ? QStringLiteral("; Blender there at %1").arg(blender->blender.value)
                                      : QStringLiteral("; Blender there is the one on its PATH")));
  } else {
    BlenderDoor::Say(
        serverFact, info, QStringLiteral("none"), BlenderDoor::kDim,
        QStringLiteral("no render server is named, so every render runs on this machine; Render > "
                       "Render Server Settings names one"));
  }

  // Blender here.
  if (!blender->blenderRow)
    BlenderDoor::Say(blenderFact, info, QStringLiteral("Unknown"), BlenderDoor::kDim, blender->MissingHere());
  else if (!blender->found)
    BlenderDoor::Say(blenderFact, info, QStringLiteral("not installed"), BlenderDoor::kDim,
                     blender->MissingHere());
  else
    BlenderDoor::Say(blenderFact, info,
                     blender->version.isEmpty() ? QStringLiteral("found") : blender->version,
                     BlenderDoor::kLight, QStringLiteral("Found at %1").arg(blender->path));

  // Whether a render can start.
  QString why;
  QString title;
  // StartRender asks CanRender too, so the button and the press follow the same rules. On a
  // refusal the title goes under the button and the longer why goes to the explanation.
  const bool can = CanRender(why, title);
  renderButton->setEnabled(can);
  if (can) {
    cannotLine->clear();
    cannotLine->hide();
    // CanRender has already refused a server choice with no server named, so the host is a named
    // one here.
    const QString where =
        OnServer() ? QStringLiteral("on %1").arg(blender->host.value) : QStringLiteral("on this machine");
    Explain::For(renderButton->parentWidget(), info,
                 QStringLiteral("Renders the picture %1.render.png %2")
                     .arg(nameBox->text().trimmed(), where));
  } else {
    cannotLine->setText(title);
    cannotLine->show();
    Explain::For(renderButton->parentWidget(), info, why);
  }
  // The subject stays fixed while a render runs; the row says so.
  chooseButton->setEnabled(!running.Alive());
  // Choose refuses a new subject under the same condition and with the same sentence.
  Explain::For(chooseButton->parentWidget(), info, running.Alive() ? kRenderOneAtATime : kRenderChooseReason);
  // At a start, Settle calls Note before running is assigned; StartRender calls it again
  // afterwards so that this button sees the new run.
  stopButton->setEnabled(Stoppable());
  refreshButton->setEnabled(blender->pending == 0);
}

void RenderPanel::AskBlenderOnce() {
  if (blenderAsked) return;
  // Set even when askBlender is empty, so the window must supply askBlender before the first
  // showing; after that only CheckAgain asks.
  blenderAsked = true;
  if (askBlender) askBlender();
}

void RenderPanel::CheckAgain() {
  // Marks the question as asked, so a later first showing of the dock does not repeat it.
  blenderAsked = true;
  if (askBlender) askBlender();
  // A family list that was read is kept for the panel's life; only one not yet read is asked for
  // again.
  if (familiesRead) return;
  // AskCards returns at once while this flag is set. If the subject has no cards now, the cleared
  // flag lets ReadCardsOfSubject ask when one with cards is taken.
  cardsAsked = false;
  if (!cardOfPart.isEmpty()) AskCards();
}
