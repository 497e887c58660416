#include "window/workbenches/ResultPanelFamily.h"
#include "window/docks/DockScroll.h"
#include "window/workbenches/ResultPanelContext.h"
#include "window/workbenches/StudyFamily.h"

#include "common/AfterFirstPaint.h"
#include "common/TabAfterContent.h"
#include "common/WheelHold.h"
#include "render/WholeRowsScroll.h"

#include "studies/RecordDock.h"
#include "studies/ResultPanel.h"
#include "studies/StudySheet.h"
#include "window/ReachOnShow.h"

#include <QDockWidget>
#include <QFrame>
#include <QMainWindow>
#include <QPointer>
#include <QScrollArea>

// The narrow summary of the open result beside the viewport, in its own dock on the
// left, hidden until a result is shown; and the window's answers to its buttons.

ResultPanelFamily::ResultPanelFamily(ResultPanelContext& window) : window(window) {}

void ResultPanelFamily::BuildResultPanel() {
  if (resultDock) return;
  QMainWindow& host = window.Host();
  // The dock stands in its place from the start, for the workspaces, the saved layouts
  // and the Window menu; its panel is made when first reached, when the dock shows, or
  // once the window has drawn.
  // Named for what it holds: "Result" beside the Results dock of the long pages was a
  // letter apart in the Window menu and on the tabs.
  auto* dock = new DockReachedBeforeShown(QStringLiteral("Result Summary"), &host);
  resultDock = dock;
  resultDock->setObjectName(QStringLiteral("ResultDock"));
  // Its view ends under a whole line: in a column too short for all the summary the
  // notes link stood cut at the dock's foot.
  auto* scroll = new WholeRowsScroll(resultDock);
  WheelOnlyWhenFocused(scroll);
  scroll->setObjectName(QStringLiteral("ResultScroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  resultDock->setWidget(scroll);
  host.addDockWidget(Qt::LeftDockWidgetArea, resultDock);
  resultDock->hide();
  resultPanel.make = [this, scroll = QPointer<WholeRowsScroll>(scroll)] {
    if (!resultDock || !scroll) return;
    // Made where it is shown: a moved panel is styled again with all it holds.
    auto* panel = new ResultPanel(scroll->viewport());
    resultPanel = panel;
    // Its least width beside the scroll bar, as every scrolling panel takes: the panel's
    // own least width alone left the scroll bar standing over the ends of its lines.
    PanelInDockScroll(resultDock, scroll, panel);
    // The figures scrolled up to in a short dock keep the word that they are out of date.
    panel->HoldMarkOver(scroll);
    // In the Tab order where it would have stood, made with the dock.
    TabOrderAsMadeAfter(scroll, panel);
    TabAfterContent(scroll);
    // A dock already showing shows its panel at once, not on a later turn.
    if (resultDock->isVisible()) panel->show();
    connect(panel, &ResultPanel::NotesWanted, this, [this] {
      StudyFamily& study = window.study();
      if (RecordDock* results = window.ResultsDock(); results && study.studySheetPage >= 0)
        results->ShowPage(study.studySheetPage);
      if (!study.studySheet) return;
      QString reason;
      if (!study.studySheet->ShowNotes(reason)) window.SayEngine(reason, true);
    });
    connect(panel, &ResultPanel::CloseWanted, this, [this] {
      QString reason;
      if (!window.PutTheResultDown(reason)) window.SayRefused(QStringLiteral("Closing the result"), reason);
    });
    connect(panel, &ResultPanel::AnimateWanted, this, [this] {
      QString reason;
      if (!window.PlayResult(reason)) window.SayRefused(QStringLiteral("Animating the result"), reason);
    });
    connect(panel, &ResultPanel::ExportVideoWanted, this, [this] {
      QString reason;
      if (!window.ExportResultVideo(reason)) window.SayRefused(QStringLiteral("Exporting the video"), reason);
    });
  };
  // A dock that shows has its panel in it before it is laid out; neither reach outlives
  // the family.
  dock->reach = [self = QPointer<ResultPanelFamily>(this)] {
    if (self) self->resultPanel.Get();
  };
  AfterFirstPaint(&host, [self = QPointer<ResultPanelFamily>(this)] {
    if (self) self->resultPanel.Get();
  });
}
