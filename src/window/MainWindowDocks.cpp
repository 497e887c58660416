#include "window/HandChainFamily.h"
#include "window/MainWindow.h"
#include "window/OpenNowFamily.h"
#include "window/ProjectFamily.h"
#include "window/ProjectLifeFamily.h"
#include "window/ReadoutsFamily.h"
#include "window/RecordOpenersFamily.h"
#include "window/RunsFamily.h"
#include "window/SelectionFamily.h"
#include "window/SketchFamily.h"
#include "window/StudyFamily.h"
#include "window/ToolRowsFamily.h"

#include "window/SlmHubFamily.h"

#include "assist/MacroRecorder.h"
#include "commands/Feedback.h"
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
#include "window/DockScroll.h"
#include "window/PartRevisionRules.h"
#include "window/PropertyLabels.h"
#include "window/ReachOnShow.h"
#include "window/SelectionModel.h"
#include "window/SidebarTools.h"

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
  tree->visibilityOf = [this](const QString& key) { return VisibilityOf(key); };
  tree->setHidden = [this](const QString& key, bool hidden) { SetHidden(key, hidden); };
  refreshEyes = [tree] { tree->RefreshVisibility(); };
  visibilityKeyOf = [tree](QTreeWidgetItem* item) { return tree->VisibilityKey(item); };
  if (viewport) connect(viewport, &ViewportWidget::VisibilityChanged, tree, &OutlinerPanel::RefreshVisibility);
  WireModelTree(tree);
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
  connect(tree, &OutlinerPanel::NodeChosen, this, &MainWindow::ShowNodeAt);
  connect(tree, &OutlinerPanel::EditNodeWanted, this, [this](const QString& address, const QString& kind) {
    QString reason;
    if (!EditNodeAt(address, kind, reason)) SayEngine(reason, true);
  });

  // Properties, made where they stay as the tree is.
  detailsDock = Dock(this, QStringLiteral("Properties"), QStringLiteral("DetailsDock"));
  auto* detailsBox = new QWidget(detailsDock);
  details = new QTreeWidget(detailsBox);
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
  QAbstractItemModel* rows = details->model();
  connect(rows, &QAbstractItemModel::rowsInserted, this, [this] { ScheduleDetailsHead(); });
  connect(rows, &QAbstractItemModel::rowsRemoved, this, [this] { ScheduleDetailsHead(); });
  connect(rows, &QAbstractItemModel::modelReset, this, [this] { ScheduleDetailsHead(); });
  connect(details, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    if (item && item->data(0, PropertyTechnicalRole).toBool()) technicalOpen = true;
  });
  connect(details, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
    if (item && item->data(0, PropertyTechnicalRole).toBool()) technicalOpen = false;
  });
  ScheduleDetailsHead();
  detailsDock->setMinimumWidth(260);
  detailsDock->setWidget(SidebarTools::Searchable(details, QStringLiteral("Search properties"),
                                                  QStringLiteral("properties.search"), {}, detailsBox));
  addDockWidget(Qt::RightDockWidgetArea, detailsDock);
  connect(details, &QTreeWidget::itemChanged, this, &MainWindow::DetailsItemChanged);
  connect(SelectionModel::For(this), &SelectionModel::selectionChanged, this, &MainWindow::DetailsFollowSelection);

  // Space hides and shows, on the viewport and (once it is placed) on the model tree.
  if (viewport) {
    auto* space = new QShortcut(QKeySequence(Qt::Key_Space), viewport);
    space->setContext(Qt::WidgetWithChildrenShortcut);
    connect(space, &QShortcut::activated, this, &MainWindow::ToggleVisibility);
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
  slmDock = Dock(this, QStringLiteral("SLM"), QStringLiteral("SlmPanelDock"));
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
  QScrollArea* mediaScroll = DockScroll(mediaDock, QStringLiteral("MediaScroll"));
  addDockWidget(Qt::RightDockWidgetArea, mediaDock);
  mediaDock->hide();
  mediaPanel.make = [this, mediaScroll] {
    if (!mediaDock) return;
    auto* panel = new MediaPanel(mediaScroll->viewport());
    mediaPanel = panel;
    panel->setObjectName(QStringLiteral("MediaPanel"));
    PanelInDockScroll(mediaDock, mediaScroll, panel);
    PanelControls::HoldWheelUntilFocused(panel);
    // As every docked panel: no sideways scrolling, in the dock's area or the panel's own.
    panel->setSizePolicy(QSizePolicy(QSizePolicy::Ignored, panel->sizePolicy().verticalPolicy()));
    PartRevisionRules::HoldFromScrollingSideways(panel);
    // Every change of the panel is drawn on the media page (mediapage family); a run that
    // ended, or a start that was refused, brings the page forward.
    connect(panel, &MediaPanel::Changed, this, &MainWindow::ShowMediaShown);
    connect(panel, &MediaPanel::Settled, this, [this] {
      if (mediaPanel && mediaPanel->lastOutcome > MediaPanel::Running) ShowMediaSheet(true);
    });
  };
  mediaDock->installEventFilter(new ReachOnShow(mediaDock, [this] { mediaPanel.Get(); }));
  AfterFirstPaint(this, [this] { mediaPanel.Get(); });
  // The Results dock at the bottom, where the study family puts its results pages.
  if (!resultsDock) {
    resultsDock = new RecordDock(this);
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

bool MainWindow::KeyMatchesPart(const QString& key, const QString& name) {
  if (key == QLatin1String("*")) return true;
  // Compared in place: the eye column asks this for every row against every part.
  if (!name.startsWith(key)) return false;
  return name.size() == key.size() || name.at(key.size()) == QLatin1Char('/');
}

int MainWindow::VisibilityOf(const QString& key) const {
  if (key.isEmpty() || !viewport) return -1;
  int hidden = 0;
  int shown = 0;
  const std::vector<ViewportPart>& parts = viewport->Parts();
  if (!eyeIndex.empty() && key != QLatin1String("*")) {
    // The names that begin with the key stand together in the index.
    auto it = std::lower_bound(eyeIndex.begin(), eyeIndex.end(), key,
                               [](const std::pair<QString, int>& entry, const QString& k) { return entry.first < k; });
    for (; it != eyeIndex.end() && it->first.startsWith(key); ++it) {
      if (!KeyMatchesPart(key, it->first)) continue;
      if (parts[size_t(it->second)].hidden) {
        ++hidden;
      } else {
        ++shown;
      }
    }
  } else {
    for (const ViewportPart& part : parts) {
      if (!KeyMatchesPart(key, part.name)) continue;
      if (part.hidden) {
        ++hidden;
      } else {
        ++shown;
      }
    }
  }
  if (hidden > 0 && shown > 0) return 2;
  if (shown > 0) return 1;
  if (hidden > 0) return 0;
  return -1;
}

void MainWindow::SetHidden(const QString& key, bool hidden) {
  if (key.isEmpty() || !viewport) return;
  // The tree itself asked: the viewport must not announce these changes back to it.
  const bool wasBlocked = viewport->blockSignals(true);
  const int count = static_cast<int>(viewport->Parts().size());
  for (int i = 0; i < count; ++i) {
    if (KeyMatchesPart(key, viewport->Parts()[size_t(i)].name)) viewport->SetPartHidden(i, hidden);
  }
  viewport->blockSignals(wasBlocked);
}

void MainWindow::ToggleVisibility() {
  QTreeWidget* tree = ModelTree();
  QTreeWidgetItem* current = tree ? tree->currentItem() : nullptr;
  // The model tree's row names what it shows by its visibility key.
  const QString key = current && visibilityKeyOf ? visibilityKeyOf(current) : QString();
  const int state = VisibilityOf(key);
  if (!key.isEmpty() && state >= 0) {
    SetHidden(key, state != 0);
    RefreshEyesNow();
    return;
  }
  if (viewport && viewport->SelectedPart() >= 0) {
    const int index = viewport->SelectedPart();
    viewport->SetPartHidden(index, !viewport->PartHidden(index));
  }
}

void MainWindow::ScheduleEyeRefresh() {
  QTreeWidget* tree = ModelTree();
  if (!tree || tree->property("visibilityPending").toBool()) return;
  tree->setProperty("visibilityPending", true);
  QTimer::singleShot(0, tree, [this, tree] {
    tree->setProperty("visibilityPending", false);
    RefreshEyesNow();
  });
}

void MainWindow::RefreshEyesNow() {
  if (!refreshEyes) return;
  eyeIndex.clear();
  if (viewport) {
    const std::vector<ViewportPart>& parts = viewport->Parts();
    eyeIndex.reserve(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) eyeIndex.emplace_back(parts[i].name, int(i));
    std::sort(eyeIndex.begin(), eyeIndex.end());
  }
  refreshEyes();
  eyeIndex.clear();
}

void MainWindow::ScheduleDetailsHead() {
  if (detailsHeadPending || detailsHeadRunning) return;
  detailsHeadPending = true;
  QTimer::singleShot(0, this, [this] {
    detailsHeadPending = false;
    NoteDetailsHead();
  });
}

void MainWindow::DetailsItemChanged(QTreeWidgetItem* item, int column) {
  if (fillingDetails || column != 1 || !item) return;
  if (macroRecorder)
    macroRecorder->Note(QJsonObject{{QStringLiteral("op"), QStringLiteral("type")},
                                    {QStringLiteral("id"), QStringLiteral("properties.rows")},
                                    {QStringLiteral("row"), item->text(0)},
                                    {QStringLiteral("text"), item->text(1)}});
  QString reason;
  if (item->data(1, PropertyRadiusRole).toBool()) {
    if (!SetRoundingRadius(item->text(1), reason)) SayEngine(reason, true);
    return;
  }
  const QString field = item->data(1, PropertyFieldRole).toString();
  if (field.isEmpty()) return;
  if (!SetPartField(field, item->text(1), reason)) handChain().TookHandRefusal(reason);
}

void MainWindow::WireModelTree(QTreeWidget* tree) {
  if (!tree) return;
  outliner = tree;
  connect(tree->model(), &QAbstractItemModel::rowsInserted, this, [this] { ScheduleEyeRefresh(); });
  auto* space = new QShortcut(QKeySequence(Qt::Key_Space), tree);
  space->setContext(Qt::WidgetWithChildrenShortcut);
  connect(space, &QShortcut::activated, this, &MainWindow::ToggleVisibility);
  connect(tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
    if (!current) {
      NoteSubject(QString(), QString());
      return;
    }
    NoteSubject(current->text(0), QStringLiteral("the outliner"));
    // A part or body row chooses that body in the window's selection.
    if (auto* panel = qobject_cast<OutlinerPanel*>(ModelTree())) {
      const QString kind = panel->ChosenRow().kind;
      if (kind == QLatin1String("part") || kind == QLatin1String("body")) {
        SelectionModel::For(this)->Apply(SelectionRef::Body(current->text(0)), SelectionModel::Pick::Replace);
      }
    }
    // The Properties follow on the next turn, once the tree has settled its choice.
    QTimer::singleShot(0, this, [this] { ShowPlacementDetails(); });
  });
}

bool MainWindow::ShowPlacementDetailsFor(const ModelRow& row, const QString& folder) {
  QTreeWidget* tree = PropertiesTree();
  if (!tree || row.facts.isEmpty()) return false;
  const bool subAssembly = row.kind == QLatin1String("assembly");
  const QList<QString> lines = PlacementPropertyRows(row.facts, folder, row.source, row.placedAs, subAssembly);
  fillingDetails = true;
  tree->clear();
  auto* head = new QTreeWidgetItem(
      QStringList{subAssembly ? QStringLiteral("Sub-assembly") : QStringLiteral("Part"), row.name});
  head->setForeground(0, QColor(0xc8, 0xc8, 0xc8));
  head->setFlags(Qt::ItemIsEnabled);
  tree->addTopLevelItem(head);
  for (const QString& line : lines) {
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    const QString name = tab < 0 ? line : line.left(tab);
    const QString value = tab < 0 ? QString() : line.mid(tab + 1);
    auto* item = new QTreeWidgetItem(QStringList{name, value});
    item->setToolTip(0, name);
    item->setToolTip(1, value);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    tree->addTopLevelItem(item);
  }
  fillingDetails = false;
  return true;
}

bool MainWindow::ShowPlacementDetails() {
  auto* panel = qobject_cast<OutlinerPanel*>(ModelTree());
  if (!panel) return false;
  return ShowPlacementDetailsFor(panel->ChosenRow(), panel->recordFolder);
}

void MainWindow::DetailsFollowSelection() {
  // Only a change between a feature and the part is worth refilling the Properties for.
  if (!session || !session->alive) return;
  if (readouts().PropertiesShowFeature() != detailsShowFeature) ShowHandDetails();
}

void MainWindow::TabIntoTreeColumn(QDockWidget* dock) {
  if (!dock) return;
  auto* tree = findChild<QDockWidget*>(QStringLiteral("OutlinerDock"));
  if (tree && tree != dock && tree->isVisible() && dockWidgetArea(tree) == Qt::LeftDockWidgetArea)
    tabifyDockWidget(tree, dock);
  dock->show();
  dock->raise();
  auto* details = findChild<QDockWidget*>(QStringLiteral("DetailsDock"));
  if (details && details->isVisible() && dockWidgetArea(details) == Qt::LeftDockWidgetArea) {
    const int h = height();
    resizeDocks({dock, details}, {h * 4 / 5, h / 5}, Qt::Vertical);
  }
}
