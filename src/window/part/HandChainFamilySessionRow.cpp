// The geometry row of the status bar and the four actions that follow the part
// session's state: none, starting, ready, or ended. Any of them may not be built yet;
// then its step is skipped.

#include "window/part/HandChainFamily.h"
#include "window/chrome/VoiceFamily.h"

#include "common/Figures.h"
#include "engine/Engine.h"
#include "engine/EngineSession.h"
#include "partfacts/PropertyLabels.h"
#include "window/part/HandChainContext.h"
#include "window/PartOnSession.h"

#include <QAction>
#include <QColor>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QStatusBar>

namespace {

// The state is worked out afresh on each NoteKernelRow call from the session pointer, its alive
// flag and its ready value, and is not stored. None means there is no session object at all; Ended
// means the object is still there but no longer alive, so its reason can still be read. Starting
// and Ready together count as live for the actions.
enum class KernelRowState { None, Starting, Ready, Ended };

// The keep-alive the part session is opened with, in seconds, as the tooltip says it.
constexpr int kKernelRowKeepAliveSeconds = 100;

// An empty reason clears both tips left by an earlier state; Qt then shows the action's own text
// as its tooltip.
void KernelRowReason(QAction* action, const QString& reason) {
  action->setStatusTip(reason);
  action->setToolTip(reason);
}

}  // namespace

void HandChainFamily::NoteKernelRow() {
  EngineSession* part = window.Session();
  const PartOnSession& partInHand = window.PartInHand();
  KernelRowState state = KernelRowState::None;
  if (part) {
    // alive is tested before ready, so a session that ended after it became ready, with ready
    // still filled, counts as Ended and not as Ready.
    if (!part->alive)
      state = KernelRowState::Ended;
    else
      state = part->ready.isEmpty() ? KernelRowState::Starting : KernelRowState::Ready;
  }
  const QString ended = part ? part->reason : QString();

  if (QLabel* kernelRow = window.KernelRow()) {
    // All three start empty and are written to the label in every state. So None blanks the row,
    // and leaving Ended drops the grey colour and the old reason.
    QString text, tip, style;
    switch (state) {
      case KernelRowState::None:
        break;
      case KernelRowState::Starting:
        text = QStringLiteral("Geometry  starting");
        break;
      case KernelRowState::Ready:
        text = QStringLiteral("Geometry  pid %1  ready %2")
                   .arg(QString::number(part->KernelPid()), SpanSaid(part->StartedMs()));
        // The three values go in through one arg call, so a percent sign in the engine's name is
        // not taken for a placeholder. The count sent is the one at this call and stays put until
        // the next.
        tip = QStringLiteral("%1\nKept running: heartbeat every %2 s while idle, %3 sent")
                  .arg(part->EngineNamed(), QString::number(kKernelRowKeepAliveSeconds),
                       QString::number(part->keepAlivesSent));
        break;
      case KernelRowState::Ended:
        text = QStringLiteral("Geometry  stopped");
        tip = ended;
        // name() gives #8a8f98, so the style reads "color: #8a8f98;".
        style = QStringLiteral("color: %1;").arg(QColor(0x8a, 0x8f, 0x98).name());
        break;
    }
    kernelRow->setText(text);
    kernelRow->setToolTip(tip);
    kernelRow->setStyleSheet(style);
    // Lays the bar out at once, so the label gets room for its new text without waiting for the
    // event loop.
    if (QStatusBar* bar = window.Host().statusBar(); bar && bar->layout()) bar->layout()->activate();
  }
  window.NoteMachineItem();

  const bool exportBusy = window.ExportBusy();
  const bool live = state == KernelRowState::Starting || state == KernelRowState::Ready;
  if (previewAction) {
    // A session still starting is enough when an answer is already held; an ended one disables the
    // preview even if its last answer remains.
    const bool can = live && !partInHand.lastAnswer.isEmpty();
    QString reason;
    if (!can) {
      reason = QStringLiteral("No part open.");
      // simplified() folds line breaks and runs of spaces into single spaces, to fit a one-line
      // status tip. A reason of blanks alone leaves the general sentence.
      if (state == KernelRowState::Ended && !ended.simplified().isEmpty()) reason = ended.simplified();
    }
    previewAction->setEnabled(can);
    previewAction->setText(can ? QStringLiteral("Preview %1").arg(partInHand.name)
                               : QStringLiteral("Preview"));
    KernelRowReason(previewAction, reason);
  }

  if (exportStepAction) {
    if (live && !exportBusy && !partInHand.spec.isEmpty()) {
      exportStepAction->setEnabled(true);
      exportStepAction->setText(QStringLiteral("Export STEP of %1").arg(partInHand.name));
      exportStepAction->setToolTip(QStringLiteral("Export %1 as STEP and STL.").arg(partInHand.name));
      exportStepAction->setStatusTip(QString());
    } else {
      // The default stands for None and Ended. A running export is named first; once that is ruled
      // out, a live session can only have got here through an empty spec.
      QString reason = QStringLiteral("no part is open for editing in this window");
      if (exportBusy)
        reason = QStringLiteral("an export of this part is running");
      else if (live)
        reason = QStringLiteral("the session has not handed back a spec yet");
      exportStepAction->setEnabled(false);
      exportStepAction->setText(QStringLiteral("Export STEP"));
      KernelRowReason(exportStepAction, reason);
    }
  }

  if (restartAction) {
    // The reason is also the condition: it stays empty only for an ended session whose part has a
    // spec file, and only then is the action enabled.
    QString reason;
    switch (state) {
      case KernelRowState::Starting:
      case KernelRowState::Ready:
        reason = QStringLiteral("this window's geometry service is still running");
        break;
      case KernelRowState::None:
        reason = QStringLiteral("the geometry service has not been started in this window");
        break;
      case KernelRowState::Ended:
        if (partInHand.specFile.isEmpty())
          reason = QStringLiteral(
              "the part in this window was never saved to a file, so there is no file to reopen");
        break;
    }
    restartAction->setText(QStringLiteral("Restart Geometry Service"));
    restartAction->setEnabled(reason.isEmpty());
    KernelRowReason(restartAction, reason);
  }

  if (openForEditingAction) {
    // Opening depends on the engine being found, not on the session's state, and the lookup is
    // repeated on each call.
    const bool found = !Engine::Locate().isEmpty();
    openForEditingAction->setEnabled(found);
    openForEditingAction->setText(QStringLiteral("Open..."));
    KernelRowReason(openForEditingAction,
                    found ? QString() : QStringLiteral("Kesk command line not found. Reinstall Kesk."));
  }

  window.NoteEngineRow();
  // The tool row's buttons follow the session's state as well.
  window.NoteToolRow();
}
