// The docks kept inside the screen: a panel opened into a column that has no height
// left for it joins the tabs of the tallest panel of that column, and the manual
// stacked in the column a panel opens into goes behind that panel as a tab.
#include "window/docks/DocksFamily.h"

#include "window/docks/DocksContext.h"
#include "window/Workspaces.h"

#include <QAction>
#include <QEvent>
#include <QLayout>
#include <QDockWidget>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

constexpr int kDockFitTitleRoom = 40;
// Set on a panel opened beside the work, as against one a workspace laid out: the tool
// row takes no width from its column (ToolRowsFamily).
const char* const kOpenedBeside = "panelOpenedBeside";

// Docked in a side column and shown (in front or behind a tab).
bool DockFitSideShown(const QMainWindow* window, const QDockWidget* dock) {
  if (!dock || dock->isFloating() || !dock->toggleViewAction()->isChecked()) return false;
  const Qt::DockWidgetArea area = window->dockWidgetArea(const_cast<QDockWidget*>(dock));
  return area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
}

// The shown docks that share a tab group with dock, dock itself among them.
QList<QDockWidget*> DockFitGroup(const QMainWindow* window, QDockWidget* dock) {
  QList<QDockWidget*> group{dock};
  for (QDockWidget* other : window->tabifiedDockWidgets(dock))
    if (DockFitSideShown(window, other)) group << other;
  return group;
}

// A tab group is as tall as its tallest page.
int DockFitGroupHeight(const QList<QDockWidget*>& group) {
  int most = 0;
  for (const QDockWidget* dock : group) most = std::max(most, dock->minimumSizeHint().height());
  return most;
}

// A dock the window or a person shows from hidden, as against one that shows with the
// window or comes to the front of its tabs: only the first is a panel opened.
class DockOpenWatch final : public QObject {
 public:
  DockOpenWatch(QDockWidget* dock, std::function<void(QDockWidget*)> opened) : QObject(dock), opened(std::move(opened)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dock = qobject_cast<QDockWidget*>(watched);
    if (dock && event->type() == QEvent::ShowToParent) opened(dock);
    if (dock && event->type() == QEvent::HideToParent) dock->setProperty(kOpenedBeside, false);
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(QDockWidget*)> opened;
};

// The height a side area's panels need stacked: each group of tabs as tall as its
// tallest page, one group over the next.
int DockFitAreaNeed(const QMainWindow* window, const QList<QDockWidget*>& panels, Qt::DockWidgetArea area) {
  int need = 0;
  QList<QDockWidget*> counted;
  for (QDockWidget* dock : panels) {
    if (counted.contains(dock) || !DockFitSideShown(window, dock) ||
        window->dockWidgetArea(dock) != area)
      continue;
    const QList<QDockWidget*> group = DockFitGroup(window, dock);
    counted << group;
    need += DockFitGroupHeight(group);
  }
  return need;
}

}  // namespace

void DocksFamily::ManualGivesWayTo(QDockWidget* opened) {
  QMainWindow& main = window.Host();
  auto* manual = main.findChild<QDockWidget*>(QStringLiteral("ManualDock"), Qt::FindDirectChildrenOnly);
  if (!manual || !opened || opened == manual || opened->parentWidget() != &main) return;
  if (!opened->isVisible() || opened->isFloating() || !manual->isVisible() || manual->isFloating()) return;
  const Qt::DockWidgetArea area = main.dockWidgetArea(opened);
  if ((area != Qt::LeftDockWidgetArea && area != Qt::RightDockWidgetArea) || main.dockWidgetArea(manual) != area)
    return;
  if (main.tabifiedDockWidgets(opened).contains(manual)) return;
  // Where both stand once the window has placed the panel: a manual in a column of its
  // own, or in a tab behind another, stands off the opened panel's span.
  main.layout()->activate();
  const bool stacked = opened->x() < manual->x() + manual->width() && manual->x() < opened->x() + opened->width() &&
                       !manual->visibleRegion().isEmpty();
  if (!stacked) return;
  // A panel the column has the height for keeps the manual beside it; one whose rows
  // are cut below their least (a scrolled panel's rows, not the scroll area's) is short.
  QWidget* rows = opened->widget();
  if (auto* scroll = qobject_cast<QScrollArea*>(rows); scroll && scroll->widget()) rows = scroll->widget();
  if (!rows || !opened->widget() || opened->widget()->height() >= rows->minimumSizeHint().height()) return;
  main.tabifyDockWidget(opened, manual);
  opened->raise();
}

void DocksFamily::WatchDockFit(QDockWidget* dock) {
  if (!dock || dock->property("keskFitWatched").toBool()) return;
  dock->setProperty("keskFitWatched", true);
  WatchSetUpReadable(dock);
  // The manual makes way for a panel opened once the window has laid the panel out,
  // unless a workspace is putting its own layout in place.
  dock->installEventFilter(new DockOpenWatch(dock, [this](QDockWidget* opened) {
    if (const Workspaces* workspaces = window.TheWorkspaces(); workspaces && workspaces->applying) return;
    opened->setProperty(kOpenedBeside, true);
    QTimer::singleShot(0, this, [this, opened = QPointer<QDockWidget>(opened)] {
      if (opened) ManualGivesWayTo(opened);
    });
  }));
  connect(dock, &QDockWidget::visibilityChanged, this,
          [this, guarded = QPointer<QDockWidget>(dock)](bool visible) {
            if (!visible || !guarded) return;
            dockFitShown.removeAll(guarded);
            dockFitShown.append(guarded);
            if (DockFitSideShown(&window.Host(), guarded)) shareLatest = guarded;
            // At once, before the window takes the new least size from its layout, unless a
            // workspace is being laid out: that one is fitted when it is done. A tab shown
            // in its group is shown from inside the main window's own layout pass, which
            // goes on over the group's items after this returns: moving a dock there would
            // pull those items from under it, so such a one waits for the turn below.
            const Workspaces* workspaces = window.TheWorkspaces();
            if ((!workspaces || !workspaces->applying) && DockFitGroup(&window.Host(), guarded).size() <= 1)
              KeepDocksOnScreen();
            if (dockFitPending) return;
            dockFitPending = true;
            QTimer::singleShot(0, this, [this] {
              dockFitPending = false;
              KeepDocksOnScreen();
            });
          });
}

void DocksFamily::KeepDocksOnScreen() {
  QMainWindow& main = window.Host();
  if (!main.isVisible() || main.isMinimized() || !main.screen()) return;
  // Until a window manager has framed the window its title bar is not counted in the
  // frame: room is kept for one all the same.
  const int frame = std::max(main.frameGeometry().height() - main.geometry().height(), kDockFitTitleRoom);
  const int room = main.screen()->availableGeometry().height() - frame;
  bool moved = false;
  for (int step = 0; step < 32 && main.minimumSizeHint().height() > room; ++step) {
    // The dock to move: the latest shown first, then the shortest that stands alone.
    QList<QDockWidget*> movers;
    for (auto at = dockFitShown.crbegin(); at != dockFitShown.crend(); ++at)
      if (*at) movers << at->data();
    QList<QDockWidget*> alone;
    for (QDockWidget* dock : window.Panels())
      if (!movers.contains(dock)) alone << dock;
    std::stable_sort(alone.begin(), alone.end(), [](const QDockWidget* a, const QDockWidget* b) {
      return a->minimumSizeHint().height() < b->minimumSizeHint().height();
    });
    movers << alone;
    // Only the column that needs the height makes the window tall: a panel of the other
    // side put behind a tab gives back nothing.
    const QList<QDockWidget*> panels = window.Panels();
    const int leftNeed = DockFitAreaNeed(&main, panels, Qt::LeftDockWidgetArea);
    const int rightNeed = DockFitAreaNeed(&main, panels, Qt::RightDockWidgetArea);
    const Qt::DockWidgetArea tall = leftNeed >= rightNeed ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea;
    QDockWidget* mover = nullptr;
    QDockWidget* host = nullptr;
    for (QDockWidget* candidate : std::as_const(movers)) {
      // One that is already a tab takes no height of its own.
      if (!DockFitSideShown(&main, candidate) || DockFitGroup(&main, candidate).size() > 1) continue;
      if (main.dockWidgetArea(candidate) != tall) continue;
      int tallest = -1;
      for (QDockWidget* other : window.Panels()) {
        if (other == candidate || !DockFitSideShown(&main, other) ||
            main.dockWidgetArea(other) != main.dockWidgetArea(candidate))
          continue;
        const int height = DockFitGroupHeight(DockFitGroup(&main, other));
        if (height > tallest) {
          tallest = height;
          host = other;
        }
      }
      if (host) {
        mover = candidate;
        break;
      }
    }
    if (!mover) break;
    main.tabifyDockWidget(host, mover);
    moved = true;
  }
  // The panel the person opened last is the one in front.
  if (moved && !dockFitShown.isEmpty() && dockFitShown.last()) dockFitShown.last()->raise();
  dockFitShown.clear();
  if (moved) window.FitWindowOnce();
}
