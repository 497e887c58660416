// A study panel in front keeps its set-up readable: all that does not scroll, its Solve
// bar among it, and eight lines of its rows (DockReadableHeight). On a laptop's screen
// the Sample panel, opened at half the window's height, and the Result Summary, opened
// after a solve, stand in the same column, and the strip the info line takes after a
// solve came out of the set-up until it showed two rows. The docks stacked with the
// panel give it that room down to their least, the summary scrolling what it cannot
// show; where they have not so much, two of them share one place as tabs.
#include "window/docks/DocksFamily.h"

#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"
#include "window/docks/DockScroll.h"
#include "window/docks/DocksContext.h"
#include "window/workbenches/StudyFamily.h"
#include "window/Workspaces.h"

#include <QDockWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QTimer>

#include <algorithm>

namespace {

// The panels whose set-up rows scroll under a Solve bar.
bool DockHasSetUp(const QObject* dock) {
  return dock->objectName() == QLatin1String("StudyDock") || dock->objectName() == QLatin1String("ThermalDock");
}

// While its solve runs the set-up is not worked in, and its panel stands taller for a
// while with the run's stage over Solve: the rows are kept once the solve has settled.
// A panel not yet measured (a restart filling its set-up) stands at a passing height.
bool DockSetUpSolving(DocksContext& window, const QDockWidget* dock) {
  if (dock->objectName() == QLatin1String("StudyDock")) {
    const StudyPanel* panel = window.study().studyPanel.Made();
    return panel && (panel->SolveRunning() || !panel->Measured());
  }
  const ThermalPanel* panel = window.study().thermalPanel.Made();
  return panel && (panel->SolveRunning() || !panel->Measured());
}

// A tab group is as short as its tallest page allows; the model tree in front keeps
// room for its first rows (DockTreeRoom), as its workspace lays the column out.
int DockReadableLeast(const QMainWindow& main, QDockWidget* dock) {
  int least = std::max(dock->minimumSizeHint().height(), dock->minimumHeight());
  if (dock->objectName() == QLatin1String("OutlinerDock")) least = std::max(least, DockTreeRoom(dock));
  for (const QDockWidget* page : main.tabifiedDockWidgets(dock))
    if (page->toggleViewAction()->isChecked())
      least = std::max({least, page->minimumSizeHint().height(), page->minimumHeight()});
  return least;
}

// A laid out, resized or shown set-up panel has its rows kept on the next turn, once the
// column has placed every dock.
class SetUpWatch final : public QObject {
 public:
  SetUpWatch(QDockWidget* dock, DocksFamily* family) : QObject(dock), family(family) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    // Told of by its address alone: the dock may be part way through its destruction.
    if (family && type == QEvent::Resize && QGuiApplication::mouseButtons() != Qt::NoButton &&
        !family->setUpSplitByHand.contains(watched))
      family->setUpSplitByHand << watched;
    if (family && type == QEvent::Show) family->setUpSplitByHand.removeAll(watched);
    if (family && (type == QEvent::LayoutRequest || type == QEvent::Resize || type == QEvent::Show))
      family->KeepSetUpReadableSoon();
    return QObject::eventFilter(watched, event);
  }

 private:
  QPointer<DocksFamily> family;
};

}  // namespace

void DocksFamily::WatchSetUpReadable(QDockWidget* dock) {
  if (!dock || !DockHasSetUp(dock)) return;
  dock->installEventFilter(new SetUpWatch(dock, this));
}

void DocksFamily::KeepSetUpReadableSoon() {
  if (setUpReadablePending) return;
  setUpReadablePending = true;
  QTimer::singleShot(0, this, [this] {
    setUpReadablePending = false;
    KeepSetUpReadable();
  });
}

void DocksFamily::KeepSetUpReadable() {
  QMainWindow& main = window.Host();
  if (!main.isVisible() || main.isMinimized()) return;
  // A person dragging a separator gives the panels the room they want.
  if (QGuiApplication::mouseButtons() != Qt::NoButton) return;
  // A workspace being laid out is kept once it is done: its docks resize then.
  if (const Workspaces* workspaces = window.TheWorkspaces(); workspaces && workspaces->applying) return;
  const QList<QDockWidget*> docks = main.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly);
  for (QDockWidget* dock : docks) {
    // A panel behind another's tab is not read, and keeps the height it stood at when it
    // was last in front: lifting its group by that stale height took the room from the
    // docks the person left in front (the Sample tab over the study's panel, say).
    if (!DockHasSetUp(dock) || !dock->isVisible() || dock->isFloating() || DockSetUpSolving(window, dock) ||
        setUpSplitByHand.contains(dock) || dock->visibleRegion().isEmpty())
      continue;
    const Qt::DockWidgetArea area = main.dockWidgetArea(dock);
    if (area != Qt::LeftDockWidgetArea && area != Qt::RightDockWidgetArea) continue;
    const int missing = DockReadableHeight(dock) - dock->height();
    if (missing <= 0) continue;
    // The docks in front above and below it in its column, each standing for its group
    // (DockReadableLeast counts the tabs behind it).
    QList<QDockWidget*> column;
    int spare = 0;
    for (QDockWidget* other : docks) {
      if (other == dock || !other->isVisible() || other->isFloating() || main.dockWidgetArea(other) != area ||
          other->x() != dock->x() || other->visibleRegion().isEmpty())
        continue;
      column << other;
      spare += std::max(0, other->height() - DockReadableLeast(main, other));
    }
    if (column.isEmpty()) continue;
    if (spare >= missing) {
      // The most spare first: the summary, which scrolls, before a panel at its least.
      std::stable_sort(column.begin(), column.end(), [&main](QDockWidget* a, QDockWidget* b) {
        return a->height() - DockReadableLeast(main, a) > b->height() - DockReadableLeast(main, b);
      });
      // Asked by their places, the tabs' rows included: a page in front asked its own
      // height comes out that row short, and the model tree's column was once handed back
      // and forth between this and the workspace's lift of its panel, on every turn.
      QList<int> heights{DockPlaceHeight(main, dock) + missing};
      int left = missing;
      for (QDockWidget* other : std::as_const(column)) {
        const int given = std::clamp(other->height() - DockReadableLeast(main, other), 0, left);
        left -= given;
        heights << DockPlaceHeight(main, other) - given;
      }
      column.prepend(dock);
      main.resizeDocks(column, heights, Qt::Vertical);
      continue;
    }
    // Too short a column for all of them at their least: the one that needs least of it,
    // standing alone, goes behind the tabs of the next, and the one shown last stays in
    // front. The set-up's own panel keeps its place.
    QList<QDockWidget*> alone;
    for (QDockWidget* other : std::as_const(column))
      if (main.tabifiedDockWidgets(other).isEmpty()) alone << other;
    if (alone.isEmpty() || column.size() < 2) continue;
    const auto leastFirst = [&main](QDockWidget* a, QDockWidget* b) {
      return DockReadableLeast(main, a) < DockReadableLeast(main, b);
    };
    QDockWidget* mover = *std::min_element(alone.begin(), alone.end(), leastFirst);
    column.removeAll(mover);
    QDockWidget* host = *std::min_element(column.begin(), column.end(), leastFirst);
    main.tabifyDockWidget(host, mover);
    (shareLatest == mover ? mover : host)->raise();
    // The column is laid out again on the next turn: what it gives then is kept then.
    KeepSetUpReadableSoon();
  }
}
