// The window's workspaces, their bar and the navigation bar; the workspaces by name; the
// workspace label.

#include "window/chrome/WorkspacesFamily.h"
#include "window/workbenches/RenderFamily.h"
#include "window/docks/PagesFamily.h"

#include "window/assistant/AssistFamily.h"
#include "window/CentreStack.h"
#include "window/documents/ExportFamily.h"
#include "window/PartOnSession.h"
#include "window/documents/SamplesFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/assistant/SlmHubFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/part/TimelineFamily.h"
#include "window/chrome/ToolbarFamily.h"
#include "window/assistant/TryStripFamily.h"
#include "window/WindowEvents.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesContext.h"

#include "commands/ToolRow.h"
#include "common/Explain.h"
#include "common/FieldRecord.h"
#include "common/HandId.h"
#include "common/RecordFields.h"
#include "project/ContentBrowser.h"
#include "common/Navigation.h"
#include "viewport/ViewportWidget.h"

#include <QColor>
#include <QComboBox>
#include <QDockWidget>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QSizePolicy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

WorkspacesFamily::WorkspacesFamily(WorkspacesContext& window) : window(window) {}

WorkspacesFamily::~WorkspacesFamily() = default;

void WorkspacesFamily::BuildWorkspaces() {
  QMainWindow& host = window.Host();
  // Only the docks made so far: those built later are never placed by a workspace.
  const QList<QDockWidget*> docks = host.findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly);
  workspaces = new Workspaces(&host, docks, &host);
  // A workspace left while Home is in front keeps the layout it had: Home's hiding of
  // its panels, kept, would open it next time without them, its study panel never shown
  // and so never given the part.
  workspaces->layoutAside = [this] { return window.pages().OnHomePage(); };
  workspaces->toolIdle = [this](const QDockWidget& dock) {
    const SketchFamily& sketch = window.sketch();
    return &dock == sketch.sketchDock && !sketch.SketchOpen();
  };
  // The first to hear of a new workspace: the Try strip, then the timeline strip.
  connect(workspaces, &Workspaces::Changed, this, [this] {
    window.tryStrip().NoteTryStrip();
    window.timeline().NoteTimeline();
  });
  workspaceBar = MakeWorkspaceBar(&host, workspaces);
  host.addToolBar(Qt::TopToolBarArea, workspaceBar);
  // A layout kept holds the hidden Content dock's browser too: it is made first.
  connect(workspaces, &Workspaces::AboutToKeep, this, [this] {
    QListWidget* contentList = window.ContentList();
    if (auto* browser = contentList ? ContentBrowser::For(contentList) : nullptr) browser->MakeBody();
  });
}

namespace {

// A layout that parts a group of tabbed panels leaves the group's strip of tabs shown
// where the group stood, over the title of the panel now there, with one tab or none
// on it: a strip that names fewer than two panels tabs nothing, and goes.
void HideTabsOfGroupsUndone(QMainWindow& host) {
  for (QTabBar* tabs : host.findChildren<QTabBar*>(Qt::FindDirectChildrenOnly))
    if (tabs->count() < 2 && !tabs->isHidden()) tabs->hide();
}

}  // namespace

void WorkspacesFamily::WireWorkspaces() {
  if (!workspaces) return;
  // W1: the bar and the tool row follow every applied workspace. An open sketch keeps
  // its dock: a layout that put it away would otherwise be read as the person closing
  // it, and the sketch would be asked to finish.
  connect(workspaces, &Workspaces::Applied, this, [this](int) {
    if (workspaceBar) workspaceBar->setVisible(true);
    SketchFamily& sketch = window.sketch();
    if (sketch.SketchOpen() && sketch.sketchDock) {
      sketch.sketchDock->show();
      sketch.sketchDock->raise();
    }
    window.NoteToolRow();
    NoteWorkspaceApplied();
  });
  // W2.
  connect(workspaces, &Workspaces::Changed, this, &WorkspacesFamily::NoteWorkspaceChanged);
  // W3: a workspace entered leaves measuring and picks anything again.
  connect(workspaces, &Workspaces::Applied, this, [this](int) {
    ViewportWidget* viewport = window.Viewport();
    if (viewport && viewport->measureArmed) {
      QString why;
      window.CallService(QStringLiteral("ArmMeasure"), {QStringLiteral("false")}, why);
      viewport->SetPickFilter(ViewportWidget::PickFilter::Any);
      if (ToolRow* row = window.ToolRowMade()) row->NoteFilter(QString());
    }
  });
  // W4.
  connect(workspaces, &Workspaces::Refused, this, &WorkspacesFamily::NoteWorkspaceRefused);
  // W5: the Assist workspace brings the Assist page; any other takes it away, with the
  // SLM hub. The SLM button's place in the navigation bar stays invisible.
  connect(workspaces, &Workspaces::Applied, this, [this](int) {
    if (slmTabPlace) slmTabPlace->setVisible(false);
    if (CurrentWorkspace() == QLatin1String("Assist")) {
      window.assistSide().ShowAssistPage(true);
      return;
    }
    if (const QAbstractButton* toggle = window.slmHub().slmToggle; toggle && toggle->isChecked())
      window.slmHub().ShowSlmHub(false);
    window.assistSide().ShowAssistPage(false);
  });
  // W6: each study's result to its own workspace, the open sample recognised and the
  // wanted reading panels put back, then a study workspace gets the part in hand as a
  // file.
  connect(workspaces, &Workspaces::Applied, this, [this](int) {
    HideTabsOfGroupsUndone(window.Host());
    QTimer::singleShot(0, this, [this] { HideTabsOfGroupsUndone(window.Host()); });
    window.study().KeepEachStudyToItsWorkspace();
    window.study().ResultsDockFollowsWorkspace();
    window.samples().NoteSampleDockAfterLayout();
    window.exporter().ExportForStudyWhenNeeded();
  });
  // W9: the Render workspace, laid out from its shipped shape, opens on its Render panel
  // in front of the tree's tabs, the Media panel under it: it showed the Media panel's
  // loudness and film rows alone, the picture's own panel a menu away. A layout the
  // person kept there, the Render panel closed or not, is given back as it was left.
  // Opened once the workspace's own steps of the next turn have split the column, or
  // its Media panel takes back the room the Render panel is given.
  connect(workspaces, &Workspaces::Applied, this, [this](int) {
    if (!workspaces->laidFromRecipe || CurrentWorkspace() != QLatin1String("Media")) return;
    QTimer::singleShot(0, this, [this] {
      if (CurrentWorkspace() != QLatin1String("Media") || window.pages().OnHomePage()) return;
      if (QDockWidget* dock = window.render().renderDock; dock && dock->isHidden()) window.render().ShowRenderPanel();
    });
  });
  // P1: the sample, for every loaded project too. P2: a project loaded in the Assist
  // workspace shows its Assist page.
  connect(&window.Events(), &WindowEvents::ProjectLoaded, &window.samples(),
          &SamplesFamily::NoteSampleDockAfterLayout);
  connect(&window.Events(), &WindowEvents::ProjectLoaded, this, [this] {
    if (CurrentWorkspace() == QLatin1String("Assist")) window.assistSide().ShowAssistPage(true);
  });
}

void WorkspacesFamily::WireHomeChromeAndStudyView() {
  // C1 and W7: the chrome fitted again to the page in front. The workspace just
  // applied now says which docks belong on screen, so what Home hid before it no
  // longer counts: kept, it would bring back on leaving Home docks the workspace had
  // put away.
  if (CentreStack* centre = window.Centre())
    connect(centre, &QStackedWidget::currentChanged, this, [this](int) {
      // Home is about to put the panels away: the layout they stand in now is the one the
      // workspace keeps, should it be left, or the window closed, with Home in front.
      if (workspaces && window.pages().OnHomePage()) workspaces->KeepBeforeAside();
      window.NoteHomeChrome();
      NoteDocumentOnBar();
    });
  if (!workspaces) return;
  connect(workspaces, &Workspaces::Applied, this, [this](int) {
    window.ForgetWhatHomeHid();
    window.NoteHomeChrome();
  });
  // W8.
  connect(workspaces, &Workspaces::Applied, this, [this](int) { NoteStudyView(); });
}

void WorkspacesFamily::NoteDocumentOnBar() {
  CentreStack* centre = window.Centre();
  if (!centre) return;
  const int at = centre->currentIndex();
  const bool drawing = at >= 0 && (at == window.pages().drawingSheetPage.index || at == window.pages().cadDraftPage.index);
  const bool scan = !drawing && centre->currentWidget() == window.Viewport() &&
                    window.DocumentInFrontKind() == QLatin1String("scan");
  MarkDocumentOnWorkspaceBar(workspaceBar, drawing ? QStringLiteral("Drawing") : scan ? QStringLiteral("Scan") : QString());
}

int WorkspacesFamily::FieldPutAwayColumn() const {
  ViewportWidget* viewport = window.Viewport();
  const bool putAway = viewport && !viewport->FieldShown() && parkedFieldColumn >= 0 && window.ShownField().read &&
                       !window.study().shownStudyKind.isEmpty();
  return putAway ? parkedFieldColumn : -1;
}

void WorkspacesFamily::PutAwayWhatThePartItselfHides() {
  const QString name = CurrentWorkspace();
  ViewportWidget* viewport = window.Viewport();
  // The solver mesh and a result field go, the field's column kept to be drawn again
  // when the result's workspace comes back.
  if (!viewport || !Workspaces::ShowsThePartItself(name)) return;
  if (!viewport->SolverMeshLines().empty()) viewport->HideSolverMesh();
  if (viewport->column >= 0) {
    parkedFieldColumn = viewport->column;
    viewport->HideField();
  }
}

void WorkspacesFamily::NoteStudyView() {
  const QString name = CurrentWorkspace();
  StudyFamily& study = window.study();
  window.toolbar().NoteToolbarContext();
  study.NoteStudyMarks();
  ViewportWidget* viewport = window.Viewport();
  if (viewport && Workspaces::ShowsThePartItself(name)) {
    PutAwayWhatThePartItselfHides();
  } else if (viewport && !name.isEmpty() && name == study.shownStudyKind && parkedFieldColumn >= 0 &&
             window.ShownField().read &&
             !viewport->FieldShown()) {
    // A part changed since the field was read is not painted with the old answer.
    const QJsonObject& spec = window.PartInHand().spec;
    const QByteArray inHand = study.FieldStampOf(spec, name);
    const bool moved = !inHand.isEmpty() && !study.fieldSpecStamp.isEmpty() && inHand != study.fieldSpecStamp;
    if (!moved) {
      QString why;
      study.PickFieldColumn(parkedFieldColumn, why);
    } else {
      // Kept to be drawn again should the change be taken back.
      study.fieldOffForShape = parkedFieldColumn;
    }
    parkedFieldColumn = -1;
  }
  ShowTheWorkspacesOwnPage();
  QDockWidget* studyDock = window.StudyDock(false);
  QDockWidget* thermalDock = window.StudyDock(true);
  if (name == QLatin1String("Strength") && studyDock && studyDock->isVisible()) studyDock->raise();
  if (name == QLatin1String("Thermal") && thermalDock && thermalDock->isVisible()) thermalDock->raise();
}

void WorkspacesFamily::ShowTheWorkspacesOwnPage() {
  // A workspace shows its own page: a render or a media page in the middle belongs to
  // Media, a drawing sheet or the milling record a part's tab was left on to Model, and
  // so on, so another workspace brings the view back rather than the other's record.
  // Before the workspaces start none has been applied, and the middle is nobody's yet.
  if (!workspaces || !workspaces->started) return;
  const QString name = CurrentWorkspace();
  PagesFamily& pages = window.pages();
  const QStringList owners =
      window.render().RenderSheetShowing() ? QStringList{QStringLiteral("Media")} : pages.WorkspacesOfThePageInFront();
  if (!name.isEmpty() && !owners.isEmpty() && !owners.contains(name)) pages.ShowViewportPage();
}

void WorkspacesFamily::SetWorkspace(const QString& name) {
  if (name.isEmpty()) return;
  if (workspaces && workspaces->started) {
    workspaces->SwitchTo(name);
  } else {
    pendingWorkspace = name;
  }
}

void WorkspacesFamily::VisitWorkspace(const QString& name) {
  if (!workspaces) return;
  const QString back = workspaces->current;
  workspaces->SwitchTo(name);
  workspaces->SwitchTo(back);
}

QString WorkspacesFamily::CurrentWorkspace() const { return workspaces ? workspaces->current : QString(); }

bool WorkspacesFamily::KeepWorkspace(const QString& name, QString& reason) {
  if (!workspaces) {
    reason = QStringLiteral("this window has no workspaces");
    return false;
  }
  return workspaces->SaveAs(name, reason);
}

// ---- The navigation bar ----

namespace {

QString PresetTip(const NavPreset& preset) {
  QString tip = QStringLiteral("%1\n\n%2").arg(Describe(preset, QString()), preset.source);
  if (!preset.note.isEmpty()) tip += QStringLiteral("\n\n") + preset.note;
  return tip;
}

}  // namespace

void WorkspacesFamily::BuildNavBar() {
  QMainWindow& host = window.Host();
  navBar = new QToolBar(QStringLiteral("Navigation"), &host);
  navBar->setObjectName(QStringLiteral("NavigationBar"));
  navBar->setMovable(false);
  navBar->setFloatable(false);
  navBar->setStyleSheet(QStringLiteral("QToolBar { background: %1; border: 0; spacing: 6px; padding: 2px 8px; }"
                                       "QLabel { background: transparent; color: %2; }")
                            .arg(QColor(0x1a, 0x1a, 0x1a).name(), QColor(0x8a, 0x8f, 0x98).name()));

  // Each widget is made without a parent and put on the bar at once: the bar takes a
  // widget out of its window before it places it, which walks the whole window's focus
  // chain, already long by now.
  auto* stretch = new QWidget;
  stretch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  stretch->setStyleSheet(QStringLiteral("background: transparent;"));
  navBar->addWidget(stretch);

  auto* slm = new QToolButton;
  slm->setObjectName(QStringLiteral("SlmTab"));
  slm->setText(QStringLiteral("AI Jobs"));
  slm->setCheckable(true);
  slm->setToolTip(QStringLiteral("Set up and monitor AI jobs. No model runs until it is turned on."));
  slm->setStyleSheet(QStringLiteral("QToolButton { color: %1; background: transparent; border: 0; padding: 2px 8px; }"
                                    "QToolButton:checked { color: %2; }")
                         .arg(QColor(0xc8, 0xc8, 0xc8).name(), QColor(0xff, 0xff, 0xff).name()));
  HandId(slm, QStringLiteral("workspace-row.slm"));
  slmTabPlace = navBar->addWidget(slm);
  slmTabPlace->setVisible(false);
  window.slmHub().slmToggle = slm;
  connect(slm, &QToolButton::toggled, &window.slmHub(), &SlmHubFamily::ShowSlmHub);

  auto* label = new QLabel(QStringLiteral("Mouse Navigation"));
  label->setObjectName(QStringLiteral("NavigationLabel"));
  navBar->addWidget(label);

  navPreset = new QComboBox;
  navPreset->setObjectName(QStringLiteral("NavigationPreset"));
  HandId(navPreset, QStringLiteral("navigation.preset"));
  navPreset->setMinimumWidth(190);
  const QString inUse = Navigation::The()->Current();
  for (const NavPreset& preset : Navigation::Presets()) {
    navPreset->addItem(preset.label, preset.id);
    navPreset->setItemData(navPreset->count() - 1, PresetTip(preset), Qt::ToolTipRole);
    if (preset.id == inUse) navPreset->setCurrentIndex(navPreset->count() - 1);
  }
  navPreset->setToolTip(navPreset->currentData(Qt::ToolTipRole).toString());
  // Connected only now: filling the box chose no preset.
  navBar->addWidget(navPreset);
  connect(navPreset, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index < 0) return;
    QString why;
    if (!Navigation::The()->Use(navPreset->itemData(index).toString(), why)) {
      window.SayRefused(QStringLiteral("Camera navigation could not be changed"), why);
    }
  });
  // The box, the View menu's Frame Selection and their tips follow every change of the
  // preset, from this box or from anywhere else.
  connect(Navigation::The(), &Navigation::Changed, this, [this] { window.NoteNavigation(); });
  host.addToolBar(Qt::TopToolBarArea, navBar);
}

void WorkspacesFamily::ResetAllLayouts() {
  int reset = 0;
  QStringList failures;
  for (const QString& name : workspaces ? workspaces->Names() : QStringList()) {
    if (!workspaces->IsBuiltIn(name)) continue;
    QString reason;
    if (workspaces->ResetToBuiltIn(name, reason))
      ++reset;
    else
      failures << QStringLiteral("%1: %2").arg(name, reason);
  }
  if (!failures.isEmpty()) {
    window.SayRefused(QStringLiteral("Resetting layouts"), failures.join(QLatin1Char('\n')));
    return;
  }
  window.ShowOnInfoLine(QStringLiteral("%1 layouts reset").arg(reset));
}

// ---- The workspace label ----

void WorkspacesFamily::RefreshWorkspaceLabel() {
  QLabel* label = window.WorkspaceLabel();
  if (!label) return;
  // Until the workspaces are built the name is missing.
  const QString name = CurrentWorkspace();
  label->setText(QStringLiteral("Workspace  %1").arg(name.isEmpty() ? RecordFields::kNone : name));
  label->setStyleSheet(QStringLiteral("font-size: 11px; color: %1;").arg(QColor(0xc0, 0xc0, 0xc0).name()));
  label->setToolTip(QString());
}

void WorkspacesFamily::NoteWorkspaceApplied() {
  workspaceRefused = false;
  RefreshWorkspaceLabel();
}

void WorkspacesFamily::NoteWorkspaceChanged() {
  if (!workspaceRefused) RefreshWorkspaceLabel();
}

void WorkspacesFamily::NoteWorkspaceRefused(const QString& reason) {
  QLabel* label = window.WorkspaceLabel();
  if (!label) return;
  workspaceRefused = true;
  const QString name = CurrentWorkspace();
  label->setText(QStringLiteral("Workspace  %1  refused").arg(name.isEmpty() ? RecordFields::kNone : name));
  label->setStyleSheet(QStringLiteral("font-size: 11px; color: %1;").arg(QColor(0x8a, 0x8f, 0x98).name()));
  label->setToolTip(PlainTip(reason));
  window.SayEngine(reason, true);
}
