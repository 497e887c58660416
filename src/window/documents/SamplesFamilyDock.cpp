// The two reading panels, the Sample dock and the Manual dock: building them with their
// keys, opening the manual at a place, the left column's width before the manual took
// it, the panels the person wants put back after each layout, and a project that is a
// sample's copy recognised when it is loaded.
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QDir>
#include <QPointer>
#include <QSettings>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

#include "common/AfterFirstPaint.h"
#include "help/FirstRunPage.h"
#include "help/Manual.h"
#include "commands/ToolRow.h"
#include "help/ManualDock.h"
#include "help/PanelHelp.h"
#include "help/SampleDock.h"
#include "common/Samples.h"
#include "assist/TryStrip.h"
#include "window/documents/SamplesFamily.h"
#include "window/documents/SamplesContext.h"
#include "window/Workspaces.h"
#include "window/docks/DockScroll.h"

namespace {

constexpr int kManualWidth = 560;
constexpr int kColumnFallbackWidth = 300;
const QString kManualDockName = QStringLiteral("ManualDock");
const QString kSampleDockName = QStringLiteral("SampleDock");
const QString kColumnBeforeManual = QStringLiteral("ReadingPanels/columnBeforeManual");
const QString kOpeningTheManual = QStringLiteral("Opening the manual");

QSettings ReadingStore() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kesk"), QStringLiteral("KeskLayout"));
}

QString ReadingKey(const QString& name) { return QStringLiteral("ReadingPanels/%1/shown").arg(name); }

// Whether the manual shares its column with another panel, stacked over or under it.
bool ManualSharesItsColumn(const QMainWindow& host, const QDockWidget* manual) {
  for (QDockWidget* dock : host.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
    if (dock == manual || !dock->isVisible() || dock->isFloating()) continue;
    if (host.dockWidgetArea(dock) != Qt::LeftDockWidgetArea) continue;
    if (dock->x() < manual->x() + manual->width() && manual->x() < dock->x() + dock->width()) return true;
  }
  return false;
}

// Where the manual reads in the panels' column, stacked over or under a study panel it
// leaves both a few lines high: it takes a tab beside the column's tallest dock
// instead, with that dock's height, and the panel keeps its rows whole in its own tab.
// A manual already in a tab stays where it is.
void ManualTabbedInTheColumn(QMainWindow& host, QDockWidget* manual) {
  QDockWidget* tallest = nullptr;
  for (QDockWidget* dock : host.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
    if (dock == manual || dock->isFloating() || host.dockWidgetArea(dock) != Qt::LeftDockWidgetArea) continue;
    if (host.tabifiedDockWidgets(dock).contains(manual)) return;
    if (dock->isVisible() && (!tallest || dock->height() > tallest->height())) tallest = dock;
  }
  if (tallest) host.tabifyDockWidget(tallest, manual);
}

}  // namespace

void SamplesFamily::BuildSampleDocks() {
  // The reading docks stand in their places from the start; what they hold is made when
  // they first show or are given something to hold, when a layout is kept (a hidden
  // dock's contents are kept in it too), or once the window has drawn.
  QMainWindow& host = window.Host();
  sampleDock = new SampleDock(&host, SampleDock::Body::WhenReached);
  host.addDockWidget(Qt::LeftDockWidgetArea, sampleDock);
  sampleDock->hide();
  connect(sampleDock, &SampleDock::Pressed, this, &SamplesFamily::SampleStep);

  manualDock = new ManualDock(&host, ManualDock::Body::WhenReached);
  host.addDockWidget(Qt::LeftDockWidgetArea, manualDock);
  manualDock->hide();
  // In front or not, as its tab is chosen, as it opens or closes, as a layout is put back.
  // A tab behind another stays visible, off the screen: only this signal tells.
  connect(manualDock, &QDockWidget::visibilityChanged, this, [this](bool shown) {
    manualInFront = shown;
    FollowManualInFront();
  });
  connect(manualDock, &QDockWidget::topLevelChanged, this, [this] { FollowManualInFront(); });
  if (Workspaces* workspaces = window.TheWorkspaces()) {
    connect(workspaces, &Workspaces::AboutToKeep, this, [this] {
      if (sampleDock) sampleDock->MakeBody();
      if (manualDock) manualDock->MakeBody();
    });
    // A layout put back sets the columns' widths of its own: the width the column had
    // before the manual is no longer the one to give back.
    // Nor does it widen again for a manual it left in front: the person left the column at
    // the width it has, and a start measured the room beside it before the panels and the
    // row over the view were back (the CAM job's), widened it, and left the row's tools
    // behind its ».
    connect(workspaces, &Workspaces::Applied, this, [this] {
      columnWidenedFor.clear();
      if (manualDock) manualDock->setProperty(kManualWidenedFrom, QVariant());
      widthAsLaidOut = true;
      FollowManualInFront();
    });
  }
  AfterFirstPaint(&host, [dock = QPointer<SampleDock>(sampleDock)] {
    if (dock) dock->MakeBody();
  });
  AfterFirstPaint(&host, [dock = QPointer<ManualDock>(manualDock)] {
    if (dock) dock->MakeBody();
  });

  const QList<std::pair<QDockWidget*, QKeySequence>> keys = {{manualDock, QKeySequence(Qt::Key_F1)},
                                                             {sampleDock, QKeySequence(Qt::SHIFT | Qt::Key_F1)}};
  for (const auto& [dock, key] : keys) {
    QAction* toggle = dock->toggleViewAction();
    toggle->setShortcut(key);
    toggle->setShortcutContext(Qt::WindowShortcut);
    host.addAction(toggle);
    const QString name = dock->objectName();
    connect(toggle, &QAction::triggered, this, [this, name](bool checked) { ToggleReadingPanel(name, checked); });
  }

  if (FirstRunPage* firstRun = window.TheFirstRunPage()) {
    connect(firstRun, &FirstRunPage::SampleOpenWanted, this, [this](const QString& id) {
      if (id == TryIt::SampleId())
        emit TryWanted();
      else
        OpenSample(id);
    });
    connect(firstRun, &FirstRunPage::TenMinutesWanted, this, &SamplesFamily::SampleStep);
  }

  InstallPanelHelp(
      &host,
      [family = QPointer<SamplesFamily>(this)](const QString& panel) {
        if (family) family->OpenPanelHelp(panel);
      },
      nullptr);
}

void SamplesFamily::LeaveTheLastSample(const QString& newFolder) {
  if (!sampleDock) return;
  if (QDir::cleanPath(currentSampleFolder) == QDir::cleanPath(newFolder)) return;
  sampleDock->hide();
  // A project is most often left over Home, its tabs closed or Home in front as the
  // person chose the next one, and Home gives back the docks it put away as the next
  // project's tab comes forward: the sample's dock is none of that project's.
  window.HomeLetsGoOf(sampleDock);
  currentSampleId.clear();
  currentSampleFolder.clear();
}

void SamplesFamily::OpenPanelHelp(const QString& panel) {
  const Manual::PanelHelp* row = Manual::HelpFor(panel);
  if (!row) {
    window.SayRefused(kOpeningTheManual,
               QStringLiteral("%1 has no section of the manual named for it, so nothing was opened").arg(panel));
    return;
  }
  QString why;
  if (!ShowManualAt(QString::fromLatin1(row->chapter), QString::fromUtf8(row->heading), why))
    window.SayRefused(kOpeningTheManual, why);
}

void SamplesFamily::NoteReadingPanelWanted(const QString& name, bool wanted) {
  QSettings store = ReadingStore();
  store.setValue(ReadingKey(name), wanted);
}

void SamplesFamily::ToggleReadingPanel(const QString& name, bool checked) {
  const bool manual = name == kManualDockName;
  if (manual && window.HelpForHoveredCommand()) return;
  NoteReadingPanelWanted(name, checked);
  if (!manual || !manualDock) return;
  widthAsLaidOut = false;
  if (!checked) {
    // Closed, it gives its column the width it had: widened here, or kept widened by the
    // layout of an earlier start.
    if (columnWidenedFor) {
      NarrowAfterReading();
    } else {
      QDockWidget* column = LeftColumnDock(false);
      if (column && column->width() == kManualWidth) GiveBackManualColumn();
    }
    return;
  }
  PlaceManualInTheColumn();
  manualDock->raise();
  for (QWidget* at = QApplication::focusWidget(); at; at = at->parentWidget()) {
    auto* dock = qobject_cast<QDockWidget*>(at);
    if (!dock) continue;
    if (dock != manualDock) {
      if (auto* help = dock->findChild<QToolButton*>(QStringLiteral("PanelHelpButton"))) {
        help->click();
        return;
      }
    }
    break;
  }
  if (manualDock->shownChapter.isEmpty()) {
    QString why;
    if (!ShowManualAt(QStringLiteral("README.md"), QString(), why)) window.SayRefused(kOpeningTheManual, why);
    return;
  }
  SizeManual();
}

void SamplesFamily::SizeManual() {
  // A reading pane: its tab group takes most of the column's height, the panels under
  // or over it keeping the rest. Its width is the column's.
  const auto size = [this] {
    if (!manualDock || !manualDock->isVisible() || manualDock->isFloating()) return;
    QMainWindow& host = window.Host();
    if (!ManualSharesItsColumn(host, manualDock)) return;
    int column = 0;
    QList<QDockWidget*> others;
    for (QDockWidget* dock : host.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
      if (dock->isVisible() && !dock->isFloating() && host.dockWidgetArea(dock) == host.dockWidgetArea(manualDock) &&
          !dock->visibleRegion().isEmpty() && dock->x() == manualDock->x()) {
        column += dock->height();
        if (dock != manualDock) others << dock;
      }
    if (column <= 0) column = host.height();
    // Three fifths of the window high, or two thirds of a taller column; the window
    // clamps it to what the other panels can give down to their least. The model tree
    // beside it keeps room for the part's first rows (DockTreeRoom): on a laptop's column
    // the manual left it its header over Part1 and Origin, the part's features unseen.
    int wanted = std::max(2 * column / 3, 3 * host.height() / 5);
    int kept = 0;
    for (const QDockWidget* dock : std::as_const(others)) {
      const int least = std::max(dock->minimumSizeHint().height(), dock->minimumHeight());
      kept += dock->objectName() == QLatin1String("OutlinerDock") ? std::max(least, DockTreeRoom(dock)) : least;
    }
    if (!others.isEmpty()) wanted = std::min(wanted, std::max(column / 2, column - kept));
    if (manualDock->height() >= wanted) return;
    // Asked of the manual alone, the window hands it only part of the room at each ask;
    // the panels beside it are given what is left, shared as they stand.
    QList<QDockWidget*> docks{manualDock};
    QList<int> sizes{wanted};
    int rest = 0;
    for (QDockWidget* dock : others) rest += dock->height();
    const int left = std::max(0, column - wanted);
    for (QDockWidget* dock : others) {
      docks << dock;
      sizes << (rest > 0 ? left * dock->height() / rest : left / int(others.size()));
    }
    host.resizeDocks(docks, sizes, Qt::Vertical);
  };
  size();
  // A dock just shown, or just moved into a tab, has no place in its column until the
  // window has laid it out, and a size asked before then is lost: it is asked again
  // once it has one.
  QTimer::singleShot(0, manualDock, size);
}

QDockWidget* SamplesFamily::LeftColumnDock(bool overSample) const {
  const QMainWindow& host = window.Host();
  for (QDockWidget* dock : host.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
    if (dock == manualDock || (overSample && dock == sampleDock)) continue;
    if (dock->isVisible() && !dock->isFloating() && host.dockWidgetArea(dock) == Qt::LeftDockWidgetArea) return dock;
  }
  return nullptr;
}

bool SamplesFamily::ShowManualAt(const QString& file, const QString& heading, QString& why) {
  if (!manualDock) return false;
  NoteReadingPanelWanted(kManualDockName, true);
  widthAsLaidOut = false;
  PlaceManualInTheColumn();
  manualDock->show();
  manualDock->raise();
  SizeManual();
  FollowManualInFront();
  return manualDock->Open(file, heading, why);
}

void SamplesFamily::FollowManualInFront() {
  if (!manualDock || followPending) return;
  followPending = true;
  QTimer::singleShot(0, this, [this] {
    followPending = false;
    if (!manualDock) return;
    QMainWindow& host = window.Host();
    const bool inFront = manualInFront && manualDock->isVisible() && !manualDock->isFloating() &&
                         host.dockWidgetArea(manualDock) == Qt::LeftDockWidgetArea;
    if (inFront) {
      if (!widthAsLaidOut) WidenForReading();
      return;
    }
    // Put away with Home in front, or while a layout is put back, the manual comes back
    // as it was left; another of its tabs chosen, it widens once chosen again.
    const Workspaces* workspaces = window.TheWorkspaces();
    if (!window.OnHomePage() && (!workspaces || !workspaces->applying)) widthAsLaidOut = false;
    NarrowAfterReading();
  });
}

// In the panels' column at its width (some 250 pixels on a laptop) the manual read five
// words a line, its title broken over two. It reads at its own width while it is in
// front. In a window as wide as it is built for, the view keeps at least as much width
// as the columns beside it together, and the tool row over it the room its labels need:
// on Part beside the CAM job the widened column left Import, Study and Construct behind
// the row's ». In a narrower window no width the row could spare is one to read in (a
// laptop's manual was a box of 290 by 190): the manual takes its own width there, as
// long as the view keeps a third of the window, and gives the room back as it closes.
void SamplesFamily::WidenForReading() {
  if (!manualDock || columnWidenedFor) return;
  QMainWindow& host = window.Host();
  const QWidget* centre = host.centralWidget();
  const int column = manualDock->width();
  if (!centre || column <= 0 || column >= kManualWidth) return;
  // The separator beside each column.
  constexpr int kSeparator = 6;
  constexpr int kBuiltWidth = 1600;
  constexpr int kViewThirds = 3;
  const QRect view(centre->mapTo(&host, QPoint(0, 0)), centre->size());
  const bool roomy = host.width() >= kBuiltWidth;
  int wider = kManualWidth - column;
  if (roomy) {
    const int left = std::max(0, view.left() - kSeparator);
    const int right = std::max(0, host.width() - view.right() - 1 - kSeparator);
    wider = std::min(wider, (view.width() - left - right) / 2);
    // A row that has lost words already has none to keep.
    const auto* row = host.findChild<const ToolRow*>(QStringLiteral("ToolRow"));
    if (row && row->isVisible() && row->LeastLabelledWidth() > 0 && row->LeastLabelledWidth() <= row->width())
      wider = std::min(wider, row->width() - row->LeastLabelledWidth());
  } else {
    wider = std::min(wider, view.width() - host.width() / kViewThirds);
  }
  if (wider <= 0) return;
  // The column gives back to the dock it shares with the manual, else its first.
  QDockWidget* shared = nullptr;
  // A tab behind the manual is hidden by its tab group, not closed: its action says.
  for (QDockWidget* tab : host.tabifiedDockWidgets(manualDock))
    if (tab->toggleViewAction()->isChecked() && !tab->isFloating() && !shared) shared = tab;
  if (!shared) shared = LeftColumnDock(false);
  if (!shared) return;
  columnBeforeReading = column;
  columnWidenedFor = shared;
  manualDock->setProperty(kManualWidenedFrom, column);
  // Kept for a start that opens with the manual in front of a column its layout kept wide.
  ReadingStore().setValue(kColumnBeforeManual, column);
  host.resizeDocks({manualDock}, {column + wider}, Qt::Horizontal);
}

void SamplesFamily::NarrowAfterReading() {
  if (!columnWidenedFor) return;
  QDockWidget* column = columnWidenedFor;
  columnWidenedFor.clear();
  if (manualDock) manualDock->setProperty(kManualWidenedFrom, QVariant());
  QMainWindow& host = window.Host();
  // The manual gone from the column, its width goes to a dock that stays in it.
  if (!column->toggleViewAction()->isChecked() || column->isFloating()) column = LeftColumnDock(false);
  if (!column || column == manualDock) return;
  const int width = columnBeforeReading;
  host.resizeDocks({column}, {width}, Qt::Horizontal);
  // Asked while the window lays the closed manual's tab group out again, the width is
  // lost: it is asked again once it has, unless the manual is back in front by then.
  QTimer::singleShot(0, this, [this, guarded = QPointer<QDockWidget>(column), width] {
    if (!guarded || !guarded->isVisible() || guarded->isFloating() || columnWidenedFor) return;
    if (manualDock && manualInFront && manualDock->isVisible() && !manualDock->isFloating()) return;
    window.Host().resizeDocks({guarded.data()}, {width}, Qt::Horizontal);
  });
}

void SamplesFamily::PlaceManualInTheColumn() {
  QMainWindow& host = window.Host();
  if (!manualDock || manualDock->isFloating()) return;
  // The manual reads in a tab of the panels' column, which widens for it while it is in
  // front (FollowManualInFront): stood in a column of its own, it took that width from
  // the view for good, and the kept layout took the wider column into every start after.
  if (!host.tabifiedDockWidgets(manualDock).isEmpty()) return;
  if (sampleDock && sampleDock->isVisible()) {
    host.tabifyDockWidget(sampleDock, manualDock);
    return;
  }
  ManualTabbedInTheColumn(host, manualDock);
}

void SamplesFamily::GiveBackManualColumn() {
  if (!manualDock) return;
  int width = ReadingStore().value(kColumnBeforeManual, 0).toInt();
  if (width <= 0 || width == kManualWidth) width = kColumnFallbackWidth;
  const auto giveBack = [this, width] {
    if (QDockWidget* column = LeftColumnDock(false)) window.Host().resizeDocks({column}, {width}, Qt::Horizontal);
  };
  giveBack();
  // The room the manual leaves is handed out once the window lays itself out again, if
  // the manual is still closed then: opened again in between, it stands in that column
  // once more, and a width given back to the column would be forced on the manual.
  QTimer::singleShot(0, this, [this, giveBack] {
    if (manualDock && manualDock->isHidden()) giveBack();
  });
}

void SamplesFamily::KeepReadingPanels() {
  if (manualDock) {
    const bool wanted = ReadingStore().value(ReadingKey(kManualDockName), false).toBool();
    // Home shows no panels: a manual wanted while Home is in front, a project reopened
    // from its recent list say, waits with the panels Home put away for a tab to come
    // forward. Shown here it stood over the Home page, the only panel there.
    if (wanted && manualDock->isHidden() && window.OnHomePage())
      window.HoldAsideWithHome(manualDock);
    else if (manualDock->isHidden() == wanted)
      manualDock->setVisible(wanted);
    if (!wanted) {
      const auto giveBackWhenWidened = [this] {
        QDockWidget* column = LeftColumnDock(false);
        if (column && column->width() == kManualWidth) GiveBackManualColumn();
      };
      giveBackWhenWidened();
      QTimer::singleShot(0, this, [this, giveBackWhenWidened] {
        if (manualDock && manualDock->isHidden()) giveBackWhenWidened();
      });
    }
  }
  if (sampleDock) {
    const bool wanted = ReadingStore().value(ReadingKey(kSampleDockName), true).toBool();
    if (!wanted && !sampleDock->isHidden()) sampleDock->hide();
  }
}

void SamplesFamily::NoteSampleDockAfterLayout() {
  if (!sampleDock) return;
  if (!currentSampleId.isEmpty()) {
    if (!Samples::Find(currentSampleId)) {
      sampleDock->hide();
      KeepReadingPanels();
      return;
    }
    NoteSampleState();
  } else {
    const QString projectRoot = window.ProjectRoot();
    if (projectRoot.isEmpty()) {
      // A layout laid over Home with no project open yet, at a start before the project
      // left open is reopened, is followed on the same turn by Home putting its docks away:
      // left to Home, the dock is measured with its column and held in front of its tab
      // group, and comes back as it was left with the sample's tab. Put away here first, it
      // lost its place in front and its length before Home saw it.
      if (!window.OnHomePage()) sampleDock->hide();
      KeepReadingPanels();
      return;
    }
    const QString folder = QDir::cleanPath(projectRoot);
    const QString parent = Samples::CopyParent();
    const Sample* match = nullptr;
    for (const Sample& sample : Samples::Catalog()) {
      if (QDir::cleanPath(Samples::CopyDir(sample, parent)) == folder) {
        match = &sample;
        break;
      }
    }
    if (!match) {
      sampleDock->hide();
      // Nor does Home bring it back over this project's tab.
      window.HomeLetsGoOf(sampleDock);
      KeepReadingPanels();
      return;
    }
    currentSampleId = match->id;
    currentSampleFolder = projectRoot;
    sampleSaid = QStringLiteral("Reopened %1").arg(QDir(folder).dirName());
    sampleWarned = false;
    NoteSampleState();
    // In a tab group it stands where the layout kept it: a tab the person put behind
    // another stays behind it when the sample is reopened at the next start.
    // Held by Home, it comes back with the sample's tab, in front as it was left.
    if (!window.HeldAsideByHome(sampleDock)) {
      sampleDock->show();
      if (window.Host().tabifiedDockWidgets(sampleDock).isEmpty()) sampleDock->raise();
    }
  }
  KeepReadingPanels();

  const Sample* sample = Samples::Find(currentSampleId);
  const bool study = sample && sample->step.endsWith(QStringLiteral("study"));
  if (!study) return;
  const QString workspace = window.CurrentWorkspace();
  if (workspace == QLatin1String("Strength") || workspace == QLatin1String("Thermal")) {
    if (sampleDockSetAside) {
      sampleDockSetAside = false;
      sampleDock->show();
    }
  } else if (!sampleDock->isHidden()) {
    sampleDockSetAside = true;
    sampleDock->hide();
  }
}
