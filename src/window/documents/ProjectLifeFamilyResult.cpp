// Putting the shown study result down: the result panel's Close, the tool row's "no
// result" and the leaving of a project all end here. And the wiring of the project's
// life made with the window.

#include "window/documents/ProjectLifeFamily.h"

#include "assist/AssistPage.h"
#include "studies/ResultPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/assistant/AssistFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeContext.h"
#include "window/workbenches/StudyFamily.h"

bool ProjectLifeFamily::PutTheResultDown(QString& reason, bool asked) {
  const bool fieldDrawn = window.Viewport() && window.Viewport()->FieldShown();
  const bool sheetShowing = window.StudySheetShowing() || window.ThermalSheetShowing();
  // A study in a tab of its own goes with its tab.
  const int front = window.docs().CurrentDocument();
  if (front > 0 && front <= window.docs().documents.size() &&
      window.docs().documents.at(front - 1).kind == QLatin1String("study"))
    return asked ? window.docs().CloseAsAsked(front, reason) : window.docs().CloseDocument(front, reason, false);
  if (!fieldDrawn && !sheetShowing) {
    reason = QStringLiteral("No result shown.");
    return false;
  }
  if (window.Viewport()) window.Viewport()->HideField();
  window.study().ForgetTheResult(QStringLiteral("Result closed"));
  window.NoteToolRow();
  return true;
}

void ProjectLifeFamily::WireProjectLife() {
  window.AddToolRowService(QStringLiteral("PutTheResultDown"),
                           [this](const QStringList&, QString& why) { return PutTheResultDown(why, true); });
  // The result panel's Close is wired with the panel itself.
  // A question being written is the project's work: the working set holds it at once,
  // so the window counts it as unsaved and asks before dropping it.
  window.assistSide().assistLater.Wire([this](AssistPage* assist) {
    connect(assist, &AssistPage::StateEdited, this, [this, assist] {
      window.project().workingSet.assist = assist->SaveState();
      assistEditedSinceKept = true;
      window.project().MarkChanged();
    });
  });
}
