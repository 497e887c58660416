#include "window/chrome/VoiceFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/MainWindow.h"
#include "window/part/NodesFamily.h"
#include "window/docks/PanelsFamily.h"
#include "window/docks/DocksFamily.h"
#include "window/docks/PropertiesRows.h"
#include "window/modelling/MeasureFamily.h"
#include "window/workbenches/AnswersFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/documents/OpenNowFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/documents/RecordOpenersFamily.h"
#include "window/workbenches/RunsFamily.h"
#include "window/part/SelectionFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/chrome/ToolRowsFamily.h"

#include "window/assistant/SlmHubFamily.h"

#include "assist/MacroRecorder.h"
#include "commands/Feedback.h"
#include "common/WheelHold.h"
#include "common/AfterFirstPaint.h"
#include "common/HandId.h"
#include "engine/EngineSession.h"
#include "media/MediaPanel.h"
#include "project/ContentBrowser.h"
#include "project/OutlinerPanel.h"
#include "studies/PanelControls.h"
#include "studies/RecordDock.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/docks/DockScroll.h"
#include "render/WholeRowsScroll.h"
#include "window/part/PartRevisionRules.h"
#include "partfacts/PropertyLabels.h"
#include "window/ReachOnShow.h"
#include "window/part/SelectionModel.h"
#include "window/docks/SidebarTools.h"

#include <QAbstractItemModel>
#include <QColor>

#include <algorithm>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QDockWidget* Dock(MainWindow* window, const QString& title, const QString& name) {
  auto* dock = new QDockWidget(title, window);
  dock->setObjectName(name);
  return dock;
}

}  // namespace

void MainWindow::BuildDocks() {
  // Model Tree: the model tree under its search box, made in the box in its dock, where
  // it stays: under the program's style sheet a move restyles every widget moved.
  outlinerDock = Dock(this, QStringLiteral("Model Tree"), QStringLiteral("OutlinerDock"));
  auto* outlinerBox = new QWidget(outlinerDock);
  auto* tree = new OutlinerPanel(outlinerBox);
  HandId(tree, QStringLiteral("outliner.rows"));
  tree->setAlternatingRowColors(true);
  // Its header and a few rows at least: where a study's panel stands under it, the tree
  // gives that panel the height, and the rest of it scrolls.
  tree->setMinimumHeight(tree->header()->sizeHint().height() + 3 * tree->fontMetrics().height() + 12);
  outlinerDock->setMinimumWidth(260);
  outlinerDock->setWidget(SidebarTools::Searchable(tree, QStringLiteral("Search parts and features"),
                                                   QStringLiteral("outliner.search"),
                                                   [tree](const QString& text) { tree->Filter(text); }, outlinerBox));
  addDockWidget(Qt::RightDockWidgetArea, outlinerDock);
  DocksFamily* family = &docks();
  tree->visibilityOf = [family](const QString& key) { return family->VisibilityOf(key); };
  tree->setHidden = [family](const QString& key, bool hidden) { family->SetHidden(key, hidden); };
  family->refreshEyes = [tree] { tree->RefreshVisibility(); };
  family->visibilityKeyOf = [tree](QTreeWidgetItem* item) { return tree->VisibilityKey(item); };
  if (viewport) connect(viewport, &ViewportWidget::VisibilityChanged, tree, &OutlinerPanel::RefreshVisibility);
  family->WireModelTree(tree);
  connect(tree, &OutlinerPanel::ChoseInViewport, this, [this](const QString& name) {
    if (name.isEmpty()) return;
    QString reason;
    if (!selection().SelectPartNamed(name, reason)) SayEngine(reason, true);
  });
  connect(tree, &OutlinerPanel::OpenRecord, this, [this](const QString& path) {
    QString reason;
    if (!openers().OpenRecordFileByKind(path, reason)) SayEngine(reason, true);
  });
  connect(tree, &OutlinerPanel::ContextMenuWanted, this, [this, tree](const QPoint& at) {
    if (!toolRows().contextMenuFor) return;
    QMenu* menu = toolRows().contextMenuFor(QStringLiteral("tree"), tree);
    if (!menu) return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // A tree's right click is told in the coordinates of its scrolled area, below the
    // header, so the menu opens under the pointer only when mapped from there.
    menu->popup(tree->viewport()->mapToGlobal(at));
  });
  connect(tree, &OutlinerPanel::OpenRefused, this, [this](const QString& reason) { SayEngine(reason, true); });
  connect(tree, &OutlinerPanel::ChosenRowsChanged, this, &MainWindow::RefreshStatus);
  connect(tree, &OutlinerPanel::SketchOnPlaneWanted, this, [this](const QString& plane) {
    QString reason;
    if (!sketch().NewSketch(plane, reason)) SayRefused(QStringLiteral("Create Sketch"), reason);
  });
  connect(tree, &OutlinerPanel::OpenSketchWanted, this, [this](const QString& address, const QString& name) {
    QString reason;
    if (!sketch().OpenSketchRow(address, name, reason)) SayRefused(QStringLiteral("Opening %1").arg(name), reason);
  });
  connect(tree, &OutlinerPanel::NodeChosen, &nodes(), &NodesFamily::ShowNodeAt);
  connect(tree, &OutlinerPanel::DrawingViewChosen, &openers(), &RecordOpenersFamily::ChooseDrawingView);
  connect(tree, &OutlinerPanel::EditNodeWanted, this, [this](const QString& address, const QString& kind) {
    QString reason;
    if (!nodes().EditNodeAt(address, kind, reason)) SayEngine(reason, true);
  });

  // Properties, made where they stay as the tree is.
  detailsDock = Dock(this, QStringLiteral("Properties"), QStringLiteral("DetailsDock"));
  auto* detailsBox = new QWidget(detailsDock);
  details = new PropertiesRows(detailsBox);
  HandId(details, QStringLiteral("properties.rows"));
  details->setColumnCount(2);
  details->setHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
  details->setAlternatingRowColors(true);
  details->header()->setStretchLastSection(true);
  details->header()->setSectionResizeMode(0, QHeaderView::Interactive);
  details->setColumnWidth(0, 128);
  details->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  details->setTextElideMode(Qt::ElideNone);
  details->setWordWrap(true);
  details->setItemDelegate(new SidebarTools::PropertyDelegate(details));
  details->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                           QAbstractItemView::EditKeyPressed);
  details->setMinimumHeight(120);
  // A click folds a heading, so a double click would fold it and unfold it again.
  details->setExpandsOnDoubleClick(false);
  // The material and appearance boxes sit in the rows: a wheel scrolling past them
  // scrolls the rows and chooses nothing.
  WheelOnlyWhenFocused(details);
  QAbstractItemModel* rows = details->model();
  connect(rows, &QAbstractItemModel::rowsInserted, family, [family] { family->ScheduleDetailsHead(); });
  connect(rows, &QAbstractItemModel::rowsRemoved, family, [family] { family->ScheduleDetailsHead(); });
  connect(rows, &QAbstractItemModel::modelReset, family, [family] { family->ScheduleDetailsHead(); });
  connect(details, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    if (item && item->data(0, PropertyTechnicalRole).toBool()) technicalOpen = true;
  });
  connect(details, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
    if (item && item->data(0, PropertyTechnicalRole).toBool()) technicalOpen = false;
  });
  family->ScheduleDetailsHead();
  detailsDock->setMinimumWidth(260);
  detailsDock->setWidget(SidebarTools::Searchable(details, QStringLiteral("Search properties"),
                                                  QStringLiteral("properties.search"), {}, detailsBox));
  addDockWidget(Qt::RightDockWidgetArea, detailsDock);
  connect(details, &QTreeWidget::itemChanged, family, &DocksFamily::DetailsItemChanged);
  connect(details, &QTreeWidget::itemClicked, family, &DocksFamily::DetailsClicked);
  connect(SelectionModel::For(this), &SelectionModel::selectionChanged, family, &DocksFamily::DetailsFollowSelection);

  // Space hides and shows, on the viewport and (once it is placed) on the model tree.
  if (viewport) {
    auto* space = new QShortcut(QKeySequence(Qt::Key_Space), viewport);
    space->setContext(Qt::WidgetWithChildrenShortcut);
    connect(space, &QShortcut::activated, family, &DocksFamily::ToggleVisibility);
  }

  // Content: the browser over the content list.
  contentList = new QListWidget(this);
  HandId(contentList, QStringLiteral("content.flat-list"));
  contentList->setViewMode(QListView::IconMode);
  contentList->setIconSize(QSize(64, 64));
  contentList->setResizeMode(QListView::Adjust);
  // The dock and its browser stand in their places from the start; the browser's folder
  // tree and tiles are made when first reached, as the dock is asked to show (before it
  // is laid out), when a layout is kept, or once the window has drawn.
  auto* reachedDock = new DockReachedBeforeShown(QStringLiteral("Content"), this);
  reachedDock->setObjectName(QStringLiteral("ContentDock"));
  contentDock = reachedDock;
  auto* browser = new ContentBrowser(contentList, contentDock, ContentBrowser::Body::WhenReached);
  browser->recordKinds = project().RecordKindsThisWindowKnows();
  browser->listedByProject = [this] { return project().FilesTheProjectLists(); };
  contentDock->setWidget(browser);
  addDockWidget(Qt::BottomDockWidgetArea, contentDock);
  reachedDock->reach = [held = QPointer<ContentBrowser>(browser)] {
    if (held) held->MakeBody();
  };
  AfterFirstPaint(this, [held = QPointer<ContentBrowser>(browser)] {
    if (held) held->MakeBody();
  });
  connect(browser, &ContentBrowser::BuildRequested, &runs(), &RunsFamily::BuildPart);
  connect(browser, &ContentBrowser::RecordRequested, this, [this](const QString& path) {
    QString reason;
    if (!openers().OpenRecordFileByKind(path, reason)) SayRefused(QStringLiteral("Opening results"), reason);
  });
  connect(browser, &ContentBrowser::OpenRequested, this, [this](const QString& path) {
    QString reason;
    // Blocking only while someone is at the window: an unattended run logs it.
    if (!projectLife().OpenPart(path, reason))
      Feedback::For(this)->Block(this, QStringLiteral("Kesk"), reason, QString(), QString());
  });
  connect(browser, &ContentBrowser::ProjectRequested, this, [this](const QString& path) {
    QString reason;
    if (!projectLife().OpenProjectFile(path, reason))
      SayRefused(QStringLiteral("Opening the project file"), reason);
  });
  connect(browser, &ContentBrowser::EditRequested, this, [this](const QString& path) {
    QString reason;
    if (!openNow().EditSpecFile(path, QStringLiteral("double clicked in the Content browser"), reason)) {
      SayRefused(QStringLiteral("Opening the file in the editor"), reason);
    }
  });

  // SLM: the dock stands in its place from the start; its plan-and-cost sheet is made
  // when first reached, when the dock shows, or once the window has drawn.
  slmDock = Dock(this, QStringLiteral("AI Jobs"), QStringLiteral("SlmPanelDock"));
  addDockWidget(Qt::RightDockWidgetArea, slmDock);
  slmHub().WaitInSlmDock();

  // The study docks stand in their places from the start, for the workspaces, the saved
  // layouts and the Window menu; their panels are made when first reached.
  studyDock = Dock(this, QStringLiteral("Simulation"), QStringLiteral("StudyDock"));
  addDockWidget(Qt::RightDockWidgetArea, studyDock);
  studyDock->hide();

  thermalDock = Dock(this, QStringLiteral("Thermal"), QStringLiteral("ThermalDock"));
  addDockWidget(Qt::RightDockWidgetArea, thermalDock);
  thermalDock->hide();

  // The media dock stands in its place from the start too; its panel is made, with its
  // wiring, when first reached, when the dock shows, or once the window has drawn.
  mediaDock = Dock(this, QStringLiteral("Media"), QStringLiteral("MediaDock"));
  // A dock shorter than the panel, under the Render panel say, ends at a whole row of its
  // form rather than through one.
  QScrollArea* mediaScroll = DockScroll(mediaDock, QStringLiteral("MediaScroll"), true);
  addDockWidget(Qt::RightDockWidgetArea, mediaDock);
  mediaDock->hide();
  family->mediaPanel.make = [this, family, mediaScroll] {
    if (!mediaDock) return;
    auto* panel = new MediaPanel(mediaScroll->viewport());
    family->mediaPanel = panel;
    panel->setObjectName(QStringLiteral("MediaPanel"));
    PanelInDockScroll(mediaDock, mediaScroll, panel);
    if (auto* rows = panel->findChild<QScrollArea*>(QStringLiteral("MediaRows")))
      static_cast<WholeRowsScroll*>(mediaScroll)->SetRowsHolder(rows->widget());
    PanelControls::HoldWheelUntilFocused(panel);
    // As every docked panel: no sideways scrolling, in the dock's area or the panel's own.
    panel->setSizePolicy(QSizePolicy(QSizePolicy::Ignored, panel->sizePolicy().verticalPolicy()));
    PartRevisionRules::HoldFromScrollingSideways(panel);
    // Every change of the panel is drawn on the media page (mediapage family); a run that
    // ended, or a start that was refused, brings the page forward.
    family->LeadFilmsIntoProject(panel);
    connect(panel, &MediaPanel::Changed, family, &DocksFamily::ShowMediaShown);
    connect(panel, &MediaPanel::Settled, family, [this, family] {
      // A run of a project left since does not bring its page up over the next project.
      if (family->mediaPanel && family->mediaPanel->lastOutcome > MediaPanel::Running &&
          !family->MediaRunOfAProjectLeft())
        pages().ShowMediaSheet(true);
      voice().NoteBusy();
      family->MediaSettled();
    });
  };
  mediaDock->installEventFilter(new ReachOnShow(mediaDock, [family] { family->mediaPanel.Get(); }));
  AfterFirstPaint(this, [family] { family->mediaPanel.Get(); });
  // The Results dock at the bottom, where the study family puts its results pages. It
  // stands under the view, between the side columns: opened, it takes its height from
  // the view, and the study panel beside it keeps the rows it is set up with.
  if (!resultsDock) {
    resultsDock = new RecordDock(this);
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
    addDockWidget(Qt::BottomDockWidgetArea, resultsDock);
    resultsDock->hide();
  }
  study().BuildStudySheets();
  // Each study panel studies what is open from the moment it can be seen.
  for (QDockWidget* dock : {studyDock, thermalDock}) {
    connect(dock, &QDockWidget::visibilityChanged, this, [this](bool shown) {
      if (shown) openNow().NoteWhatIsOpen(openPath, openPathWhy);
    });
  }
  // A face picked is the stress panel's pick once it is there; made later, it takes the
  // face lit then.
  if (viewport) connect(viewport, &ViewportWidget::FacePicked, this, [this] {
    if (study().studyPanel.Made()) study().NoteStudyPick();
  });
  study().studyPanel.make = [this] { study().EnsureStudyPanels(); };
  study().thermalPanel.make = [this] { study().EnsureStudyPanels(); };
  // A dock that shows has its panel in it before anyone sees it: at its show, and, in a
  // window not shown yet, as soon as it is marked to show.
  for (QDockWidget* dock : {studyDock, thermalDock})
    dock->installEventFilter(new ReachOnShow(dock, [this] { study().EnsureStudyPanels(); }));
  // Otherwise once the window has drawn, so that a switch to a study finds them ready.
  AfterFirstPaint(this, [this] { study().EnsureStudyPanels(); });
  // No docked panel scrolls sideways: its rows wrap or are cut in the room the dock has.
  for (QDockWidget* dock : findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
    PartRevisionRules::HoldFromScrollingSideways(dock);
}

bool MainWindow::SetRoundingRadius(const QString& text, QString& reason) {
  Q_UNUSED(reason);
  measure().roundingRadiusText = text.trimmed();
  panels().ShowHandInPanels();
  return true;
}
