// Putting the shown study result down: the result panel's Close, the tool row's "no
// result" and the leaving of a project all end here. And the wiring of the project's
// life made with the window.

#include "window/AssistFamily.h"
#include "window/MainWindow.h"
#include "window/ToolRowsFamily.h"
#include "window/DocumentsFamily.h"
#include "window/ProjectFamily.h"
#include "window/StudyFamily.h"

#include "assist/AssistPage.h"
#include "studies/ResultPanel.h"
#include "viewport/ViewportWidget.h"

bool MainWindow::PutTheResultDown(QString& reason) {
  const bool fieldDrawn = viewport && viewport->FieldShown();
  const bool sheetShowing = StudySheetShowing() || ThermalSheetShowing();
  // A study in a tab of its own goes with its tab.
  const int front = docs().CurrentDocument();
  if (front > 0 && front <= docs().documents.size() && docs().documents.at(front - 1).kind == QLatin1String("study"))
    return docs().CloseDocument(front, reason, false);
  if (!fieldDrawn && !sheetShowing) {
    reason = QStringLiteral("No result shown.");
    return false;
  }
  if (viewport) viewport->HideField();
  study().ForgetTheResult(QStringLiteral("Result closed"));
  toolRows().NoteToolRow();
  return true;
}

void MainWindow::WireProjectLife() {
  toolRows().toolRowServices.insert(QStringLiteral("PutTheResultDown"),
                         [this](const QStringList&, QString& why) { return PutTheResultDown(why); });
  // The result panel's Close is wired with the panel itself.
  // A question being written is the project's work: the working set holds it at once,
  // so the window counts it as unsaved and asks before dropping it.
  assistSide().assistLater.Wire([this](AssistPage* assist) {
    connect(assist, &AssistPage::StateEdited, this, [this, assist] {
      project().workingSet.assist = assist->SaveState();
      project().MarkChanged();
    });
  });
}
