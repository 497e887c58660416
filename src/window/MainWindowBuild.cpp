#include "window/assistant/AssistFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/FirstRunFamily.h"
#include "window/assistant/GuideFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/docks/DocksFamily.h"
#include "window/modelling/BodiesFamily.h"
#include "window/docks/PointFinder.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/assistant/SlmHubFamily.h"
#include "window/part/TimelineFamily.h"
#include "window/assistant/TryStripFamily.h"
#include "common/AfterFirstPaint.h"
#include "common/Figures.h"
#include "common/ModelHand.h"
#include "help/FirstRunPage.h"
#include "project/SpecEditor.h"
#include "window/part/HandChainFamily.h"
#include "window/docks/HomeFamily.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/docks/SpecPageFamily.h"

#include "common/HandId.h"

#include "viewport/ViewportWidget.h"

#include <QPointer>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QTreeWidget* TreeWithHandId(const QObject* window, const char* id) {
  for (QTreeWidget* tree : window->findChildren<QTreeWidget*>()) {
    if (tree->property("handId").toString() == QLatin1String(id)) return tree;
  }
  return nullptr;
}

}  // namespace

QTreeWidget* MainWindow::PropertiesTree() const {
  return details ? details : TreeWithHandId(this, "properties.rows");
}

QTreeWidget* MainWindow::ModelTree() const {
  return outliner ? outliner : TreeWithHandId(this, "outliner.rows");
}

QStringList MainWindow::PropertiesSaid() const {
  QStringList lines;
  const QTreeWidget* tree = PropertiesTree();
  if (!tree) return lines;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = tree->topLevelItem(i);
    lines << QStringLiteral("%1\t%2").arg(row->text(0), row->text(1));
    for (int j = 0; j < row->childCount(); ++j) {
      lines << QStringLiteral("%1\t%2").arg(row->child(j)->text(0), row->child(j)->text(1));
    }
  }
  return lines;
}

void MainWindow::BuildViewport() {
  // 1. The column and the viewport.
  centreColumn = new QWidget(this);
  centreColumn->setMinimumSize(480, 320);
  centreLayout = new QVBoxLayout(centreColumn);
  centreLayout->setContentsMargins(0, 0, 0, 0);
  centreLayout->setSpacing(0);
  viewport = new ViewportWidget(centreColumn);
  HandId(viewport, QStringLiteral("viewport"));
  // 2. The hand may point into the view by what is drawn there, and reads what it shows.
  HandPointerOn(viewport, HandPointer{[view = QPointer<ViewportWidget>(viewport)](const QString& name,
                                                                               const QJsonArray& value, QPointF& point,
                                                                               QString& reason) {
                                        return FindViewportPoint(ViewportWidgetPoints(view), name, value, point, reason);
                                      },
                                      ViewportPointKinds(), [this] { return readouts().ViewportHandState(); }});

  // 3. The stack: Home, then the viewport.
  centreStack = new CentreStack(centreColumn);
  home().BuildStartPage();
  centreStack->addWidget(viewport);

  // 4. The pages below are made inside the stack, where they stay. The SLM hub is made
  // there too, but only when first reached: a stand-in keeps its place in the stack.
  slmHub().WaitInCentreStack();
  // The Assist page waits the same way, in a holder of its own that stays in the stack.
  assistSide().assistLater.page.make = [this] { projectLife().EnsureAssistPage(); };
  connect(centreStack, &QStackedWidget::currentChanged, this, [this](int index) {
    if (index == pages().assistPage.index && !assistSide().assistLater.page.Reached())
      projectLife().EnsureAssistPage();
  });
  AfterFirstPaint(this, [this] { projectLife().EnsureAssistPage(); });

  // The record pages, the SLM hub's place and the assist page's holder.
  pages().BuildRecordPages();
  pages().firstRunPage.index = centreStack->addWidget(firstRun().BuildFirstRunPage(centreStack));
  // The first-run page's rows ask the window and its families for what they start.
  FirstRunPage* firstRunRows = firstRun().firstRun;
  connect(firstRunRows, &FirstRunPage::NewPartWanted, this, &MainWindow::NewEmptyPart);
  connect(firstRunRows, &FirstRunPage::NewSketchWanted, this, [this] {
    if (!home().HomeProjectOpen(QStringLiteral("Starting a sketch"))) return;
    QString why;
    if (!sketch().NewSketch(QStringLiteral("XY"), why)) SayRefused(QStringLiteral("Starting a sketch"), why);
  });
  connect(firstRunRows, &FirstRunPage::DescribeWanted, &projectLife(), &ProjectLifeFamily::DescribeAPart);
  connect(firstRunRows, &FirstRunPage::FirstPartWanted, &guide(), &GuideFamily::FirstPartGuided);
  connect(firstRunRows, &FirstRunPage::OpenProjectWanted, &projectLife(),
          &ProjectLifeFamily::OpenProjectDialog);
  connect(firstRunRows, &FirstRunPage::OpenPartWanted, &projectLife(), &ProjectLifeFamily::OpenPartDialog);
  connect(firstRunRows, &FirstRunPage::SampleWanted, &projectLife(), &ProjectLifeFamily::TakeSampleDialog);

  // 11. The spec page, then the stack into the column.
  specPage().BuildSpecPage(centreStack);
  // The title's mark follows the editor's text as the way out's question does.
  connect(specPage().specEditor, &SpecEditor::UnsavedChanged, this,
          [this] { docs().NoteWindowMark(docs().ProjectUnsavedNow()); });
  // trystrip family: the Try strip above the guide strip.
  tryStrip().BuildTryStrip(centreLayout);
  // guide family: the guide strip above the centre pages.
  guide().BuildGuideStrip(centreLayout);
  centreLayout->addWidget(centreStack, 1);
  timeline().BuildTimeline(centreLayout);
  // documents family: the tab strip below the pages and the timeline.
  docs().BuildDocumentTabs(centreLayout);
  // The pose player joins the column later, once the info line exists.

  // 13. The column becomes the window's middle; the viewport's signals.
  setCentralWidget(centreColumn);
  connect(viewport, &ViewportWidget::FrameDrawn, this, &MainWindow::RefreshStatus);
  connect(viewport, &ViewportWidget::GroundPointMoved, this,
          [this](bool on, Vec3 at) { voice().NoteGroundPoint(on, at.x, at.y); });
  connect(viewport, &ViewportWidget::PartPointMoved, this, [this](bool on, Vec3 at) { voice().NotePartPoint(on, at); });
  viewport->SetPartPointWanted(true);
  connect(viewport, &ViewportWidget::SketchDrewNothing, this,
          [this](const QString& text) { SayEngine(text, true); });
  connect(viewport, &ViewportWidget::SketchShapeDrawn, this,
          [this](const QString& text) { SayEngine(text, false); });
  docks().WireViewport();
  docks().WatchCentreShare();
  bodies().WireModelling();
}

QWidget* MainWindow::AssistPageNow() const {
  if (!centreStack || pages().assistPage.index < 0) return nullptr;
  return centreStack->widget(pages().assistPage.index);
}
