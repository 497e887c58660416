#include "window/MainWindow.h"
#include "window/ProjectLifeFamily.h"
#include "window/ResultVideoFamily.h"
#include "window/StudyFamily.h"

#include "common/AfterFirstPaint.h"
#include "common/TabAfterContent.h"

#include "studies/RecordDock.h"
#include "studies/ResultPanel.h"
#include "studies/StudySheet.h"
#include "window/ReachOnShow.h"

#include <QDockWidget>
#include <QFrame>
#include <QPointer>
#include <QScrollArea>

// The narrow summary of the open result beside the viewport, in its own dock on the
// left, hidden until a result is shown; and the window's answers to its buttons.

void MainWindow::BuildResultPanel() {
  if (resultDock) return;
  // The dock stands in its place from the start, for the workspaces, the saved layouts
  // and the Window menu; its panel is made when first reached, when the dock shows, or
  // once the window has drawn.
  auto* dock = new DockReachedBeforeShown(QStringLiteral("Result"), this);
  resultDock = dock;
  resultDock->setObjectName(QStringLiteral("ResultDock"));
  auto* scroll = new QScrollArea(resultDock);
  scroll->setObjectName(QStringLiteral("ResultScroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  resultDock->setWidget(scroll);
  addDockWidget(Qt::LeftDockWidgetArea, resultDock);
  resultDock->hide();
  resultPanel.make = [this, scroll = QPointer<QScrollArea>(scroll)] {
    if (!resultDock || !scroll) return;
    // Made where it is shown: a moved panel is styled again with all it holds.
    auto* panel = new ResultPanel(scroll->viewport());
    resultPanel = panel;
    scroll->setWidget(panel);
    // In the Tab order where it would have stood, made with the dock.
    TabOrderAsMadeAfter(scroll, panel);
    TabAfterContent(scroll);
    resultDock->setMinimumWidth(panel->minimumWidth());
    // A dock already showing shows its panel at once, not on a later turn.
    if (resultDock->isVisible()) panel->show();
    connect(panel, &ResultPanel::NotesWanted, this, [this] {
      if (resultsDock && study().studySheetPage >= 0) resultsDock->ShowPage(study().studySheetPage);
      if (!study().studySheet) return;
      QString reason;
      if (!study().studySheet->ShowNotes(reason)) SayEngine(reason, true);
    });
    connect(panel, &ResultPanel::CloseWanted, this, [this] {
      QString reason;
      if (!projectLife().PutTheResultDown(reason)) SayRefused(QStringLiteral("Closing the result"), reason);
    });
    connect(panel, &ResultPanel::AnimateWanted, this, [this] {
      QString reason;
      if (!resultVideo().PlayResult(reason)) SayRefused(QStringLiteral("Animating the result"), reason);
    });
    connect(panel, &ResultPanel::ExportVideoWanted, this, [this] {
      QString reason;
      if (!resultVideo().ExportResultVideo(reason)) SayRefused(QStringLiteral("Exporting the video"), reason);
    });
  };
  // A dock that shows has its panel in it before it is laid out.
  dock->reach = [this] { resultPanel.Get(); };
  AfterFirstPaint(this, [this] { resultPanel.Get(); });
}
