#include "window/MainWindow.h"

#include "common/TabAfterContent.h"

#include "studies/RecordDock.h"
#include "studies/ResultPanel.h"
#include "studies/StudySheet.h"

#include <QDockWidget>
#include <QFrame>
#include <QScrollArea>

// The narrow summary of the open result beside the viewport, in its own dock on the
// left, hidden until a result is shown; and the window's answers to its buttons.

void MainWindow::BuildResultPanel() {
  if (resultPanel) return;
  resultDock = new QDockWidget(QStringLiteral("Result"), this);
  resultDock->setObjectName(QStringLiteral("ResultDock"));
  auto* scroll = new QScrollArea(resultDock);
  scroll->setObjectName(QStringLiteral("ResultScroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Made where it is shown: a moved panel is styled again with all it holds.
  resultPanel = new ResultPanel(scroll->viewport());
  scroll->setWidget(resultPanel);
  TabAfterContent(scroll);
  resultDock->setWidget(scroll);
  resultDock->setMinimumWidth(resultPanel->minimumWidth());
  addDockWidget(Qt::LeftDockWidgetArea, resultDock);
  resultDock->hide();

  connect(resultPanel, &ResultPanel::NotesWanted, this, [this] {
    if (resultsDock && studySheetPage >= 0) resultsDock->ShowPage(studySheetPage);
    if (!studySheet) return;
    QString reason;
    if (!studySheet->ShowNotes(reason)) SayEngine(reason, true);
  });
  connect(resultPanel, &ResultPanel::CloseWanted, this, [this] {
    QString reason;
    if (!PutTheResultDown(reason)) SayRefused(QStringLiteral("Closing the result"), reason);
  });
  connect(resultPanel, &ResultPanel::AnimateWanted, this, [this] {
    QString reason;
    if (!PlayResult(reason)) SayRefused(QStringLiteral("Animating the result"), reason);
  });
  connect(resultPanel, &ResultPanel::ExportVideoWanted, this, [this] {
    QString reason;
    if (!ExportResultVideo(reason)) SayRefused(QStringLiteral("Exporting the video"), reason);
  });
}
