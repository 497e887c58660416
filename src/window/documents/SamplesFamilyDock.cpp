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

// The manual reads with its contents beside its chapter at its own width, and widens the
// column it stands in toward it wherever the view stays as wide as the columns beside it
// then and the tool row over the view keeps its labels; a column at a panel's least
// width leaves a chapter a few words a line. Where either would not hold, it reads in
// the column at the width the column has, its halves one above the other. column: the
// width of the column it stands in, 0 when it stands alone.
int ManualWidthBeside(const QMainWindow& host, int column) {
  const QWidget* centre = host.centralWidget();
  if (!centre) return column > 0 ? column : kColumnFallbackWidth;
  const int separator = host.style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, &host);
  const int widened = std::max(0, kManualWidth - column);
  const int view = centre->width() - widened;
  const int left = std::max(0, centre->geometry().left() - separator) + widened;
  const int right = std::max(0, host.width() - centre->geometry().right() - 1 - separator);
  const int floor = column > 0 ? column : kColumnFallbackWidth;
  if (view < left + right) return floor;
  // The tool row over the view keeps every label: the column widens only by what the row
  // has to spare beyond them, so the manual's room comes out of the view and not out of
  // the row's words (on a laptop's 1366 the Simulation row's labels went).
  const auto* row = host.findChild<const ToolRow*>(QStringLiteral("ToolRow"));
  if (!row || !row->isVisible() || row->LabelledWidth() <= 0) return kManualWidth;
  const int spare = row->width() - row->LabelledWidth();
  return std::max(floor, std::min(kManualWidth, std::max(column, 0) + spare));
}

// Whether the manual shares its column with another panel, stacked over or under it.
bool ManualSharesItsColumn(const QMainWindow& host, const QDockWidget* manual) {
  for (QDockWidget* dock : host.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
    if (dock == manual || !dock->isVisible() || dock->isFloating()) continue;
    if (host.dockWidgetArea(dock) != Qt::LeftDockWidgetArea) continue;
    if (dock->x() < manual->x() + manual->width() && manual->x() < dock->x() + dock->width()) return true;
  }
  return false;
}

// The room the manual takes from the view now as a column of its own, 0 where it is
// closed or shares a column. Its key shows it where it stood before the family hears of
// it, and the window lays it out there at once, out of the view and the panels' column.
int ManualRoomBeside(const QMainWindow& host, QDockWidget* manual) {
  if (!manual->isVisible() || manual->isFloating() || !host.tabifiedDockWidgets(manual).isEmpty()) return 0;
  if (ManualSharesItsColumn(host, manual)) return 0;
  return manual->width() + host.style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, &host);
}

// The manual opens as a column of its own beside the panels' column where the view
// keeps two fifths of the window beside both, and no less than the manual's own width
// (the window a 1920 screen opens with, or wider): the panels then keep their width and
// their height, where stacked over them it left each a few lines. On a laptop's screen
// a column more would leave the part a strip, so it shares the panels' column. The view
// is measured as it is without the manual.
constexpr int kManualBesideViewFifths = 2;
bool ManualFitsBesideColumn(const QMainWindow& host, QDockWidget* manual) {
  const QWidget* centre = host.centralWidget();
  if (!centre) return false;
  const int view = centre->width() + ManualRoomBeside(host, manual) - kManualWidth;
  return view >= kManualWidth && 5 * view >= kManualBesideViewFifths * host.width();
}

// The manual taken out of the place it had and put in a column of its own right of the
// panels' column, beside all of it.
void ManualBesideColumn(QMainWindow& host, QDockWidget* column, int columnWidth, QDockWidget* manual) {
  // Closed, the manual gives its room to the column beside it: the column's own width is
  // kept to be given back then.
  if (columnWidth != kManualWidth) ReadingStore().setValue(kColumnBeforeManual, columnWidth);
  host.removeDockWidget(manual);
  host.addDockWidget(Qt::LeftDockWidgetArea, manual, Qt::Horizontal);
  manual->show();
  // The new column's width comes out of the view, not out of the panels' column. A dock
  // just placed has no width of its own until the window has laid it out, and a width
  // asked before then is lost: it is asked again once it has one.
  const auto widths = [&host, column = QPointer<QDockWidget>(column), manual = QPointer<QDockWidget>(manual),
                       columnWidth] {
    if (column && manual && manual->isVisible()) host.resizeDocks({column, manual}, {columnWidth, kManualWidth}, Qt::Horizontal);
  };
  widths();
  QTimer::singleShot(0, manual, widths);
}

// Whether the manual stands in a column of its own: it is in no tab, and the window has
// the room, where it is always put beside.
bool ManualStandsBeside(const QMainWindow& host, QDockWidget* manual) {
  return ManualFitsBesideColumn(host, manual) && host.tabifiedDockWidgets(manual).isEmpty();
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
  if (Workspaces* workspaces = window.TheWorkspaces())
    connect(workspaces, &Workspaces::AboutToKeep, this, [this] {
      if (sampleDock) sampleDock->MakeBody();
      if (manualDock) manualDock->MakeBody();
    });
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
  if (!checked) {
    GiveBackManualColumn();
    return;
  }
  if (QDockWidget* column = LeftColumnDock(true);
      column && ManualFitsBesideColumn(window.Host(), manualDock) &&
      !window.Host().tabifiedDockWidgets(manualDock).contains(sampleDock)) {
    // Shown where it stood beside, it has squeezed the column already: the column's own
    // width is the one kept when the manual last opened beside it.
    int columnWidth = column->width();
    if (ManualRoomBeside(window.Host(), manualDock) > 0) {
      const int kept = ReadingStore().value(kColumnBeforeManual, 0).toInt();
      if (kept > 0 && kept != kManualWidth) columnWidth = kept;
    }
    ManualBesideColumn(window.Host(), column, columnWidth, manualDock);
  } else {
    ManualTabbedInTheColumn(window.Host(), manualDock);
    manualDock->raise();
  }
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
  // The key shows the dock at whatever width the column had, often too narrow to read
  // a chapter; it gets the manual's own width like every other way of opening it, where
  // the window has room for it.
  const QDockWidget* column = LeftColumnDock(true);
  const int width = ManualStandsBeside(window.Host(), manualDock)
                        ? kManualWidth
                        : ManualWidthBeside(window.Host(), column ? column->width() : 0);
  SizeManual(width);
}

void SamplesFamily::SizeManual(int width) {
  // A manual in a column of its own is as tall as the column already.
  const auto size = [this, width] {
    if (!manualDock || !manualDock->isVisible() || manualDock->isFloating()) return;
    window.Host().resizeDocks({manualDock}, {width}, Qt::Horizontal);
    if (ManualSharesItsColumn(window.Host(), manualDock))
      window.Host().resizeDocks({manualDock}, {3 * window.Host().height() / 5}, Qt::Vertical);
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
  int columnWidth = manualDock->isHidden() ? 0 : manualDock->width();
  if (manualDock->isHidden()) {
    QDockWidget* column = LeftColumnDock(true);
    if (column) columnWidth = column->width();
    if (column && column->width() != kManualWidth) {
      QSettings store = ReadingStore();
      store.setValue(kColumnBeforeManual, column->width());
    }
  }
  int width = ManualWidthBeside(window.Host(), columnWidth);
  QDockWidget* column = LeftColumnDock(true);
  if (sampleDock && sampleDock->isVisible() && manualDock->isHidden()) {
    window.Host().tabifyDockWidget(sampleDock, manualDock);
  } else if (manualDock->isHidden() && column && ManualFitsBesideColumn(window.Host(), manualDock)) {
    ManualBesideColumn(window.Host(), column, column->width(), manualDock);
    width = kManualWidth;
  } else if (manualDock->isHidden()) {
    ManualTabbedInTheColumn(window.Host(), manualDock);
  }
  if (ManualStandsBeside(window.Host(), manualDock)) width = kManualWidth;
  manualDock->show();
  manualDock->raise();
  SizeManual(width);
  return manualDock->Open(file, heading, why);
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
    if (manualDock->isHidden() == wanted) manualDock->setVisible(wanted);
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
      sampleDock->hide();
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
    sampleDock->show();
    if (window.Host().tabifiedDockWidgets(sampleDock).isEmpty()) sampleDock->raise();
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
