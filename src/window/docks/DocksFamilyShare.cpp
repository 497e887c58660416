// The view keeps its share of the window on a screen narrower than the window is built
// for: the model is what a person works on, and on a laptop's screen a panel opened
// beside it (the Assistant, the CAM job, the manual) or below it (Content) must not leave
// it a strip. The view stays at least as wide as the side columns together (half the
// window, less the separators) and two fifths of the window high: the side columns give
// up width, the column of the panel opened last first, and the docks below the view
// height, each down to its least; two columns that still do not fit become one, as tabs.
#include "window/docks/DocksFamily.h"

#include "help/ManualDock.h"
#include "viewport/ViewportWidget.h"
#include "window/docks/DocksContext.h"
#include "window/Workspaces.h"

#include <QDockWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMap>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace {

// The view is at least as wide as the side columns together, about half the window,
// and at least two fifths of the window high.
constexpr int kShareHighOf = 5;
constexpr int kShareHighParts = 2;
// The width the window is built at.
constexpr int kShareBuiltWidth = 1600;

// A resize or a show of the centre or the view asks for the share to be kept.
class DockShareWatch final : public QObject {
 public:
  DockShareWatch(QObject* parent, DocksFamily* family) : QObject(parent), family(family) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) && family) family->KeepCentreShareSoon();
    return QObject::eventFilter(watched, event);
  }

 private:
  QPointer<DocksFamily> family;
};

int DockShareLeast(const QDockWidget* dock, Qt::Orientation across) {
  const QSize least = dock->minimumSizeHint().expandedTo(dock->minimumSize());
  return across == Qt::Horizontal ? least.width() : least.height();
}

// Takes up to want pixels off the docks shown in area, across its length (width for a
// side column, height below or above the view), each line of docks down to the least
// of the docks in it; the pixels taken.
int DockShareNarrow(QMainWindow& main, Qt::DockWidgetArea area, int want, Qt::Orientation across) {
  // Docks side by side in the area stand at their own offset; docks one above the other
  // (or tabs) share one line and its size.
  struct Line {
    QDockWidget* dock = nullptr;
    int size = 0;
    int least = 0;
  };
  QMap<int, Line> lines;
  for (QDockWidget* dock : main.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
    if (dock->isFloating() || main.dockWidgetArea(dock) != area) continue;
    // A tab behind the one in front holds its line as wide as it needs.
    const bool shown = dock->isVisible();
    if (!shown && !dock->toggleViewAction()->isChecked()) continue;
    if (!shown && main.tabifiedDockWidgets(dock).isEmpty()) continue;
    const QRect at = dock->geometry();
    const int offset = across == Qt::Horizontal ? at.left() : at.top();
    Line& line = lines[shown ? offset : -1];
    line.least = std::max(line.least, DockShareLeast(dock, across));
    if (!shown) continue;
    line.dock = dock;
    line.size = across == Qt::Horizontal ? at.width() : at.height();
  }
  // The least of tabs behind is the least of the line they are in; which line that is,
  // the tab bar does not say, so it counts for every line.
  const int behind = lines.take(-1).least;
  QList<QDockWidget*> docks;
  QList<int> sizes;
  int taken = 0;
  for (Line& line : lines) {
    if (!line.dock || taken >= want) continue;
    const int slack = line.size - std::max(line.least, behind);
    if (slack <= 0) continue;
    const int take = std::min(slack, want - taken);
    docks << line.dock;
    sizes << line.size - take;
    taken += take;
  }
  if (!docks.isEmpty()) main.resizeDocks(docks, sizes, across);
  return taken;
}

// The front panel of the left column, the tallest when several stand one above the other.
QDockWidget* DockShareHost(QMainWindow& main) {
  QDockWidget* host = nullptr;
  for (QDockWidget* dock : main.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
    if (dock->isVisible() && !dock->isFloating() && main.dockWidgetArea(dock) == Qt::LeftDockWidgetArea &&
        (!host || dock->height() > host->height()))
      host = dock;
  return host;
}

void DockShareJoinColumns(QMainWindow& main, QDockWidget* latest) {
  QDockWidget* host = DockShareHost(main);
  if (!host) return;
  QList<QDockWidget*> guests;
  for (QDockWidget* dock : main.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
    if (dock->isVisible() && !dock->isFloating() && main.dockWidgetArea(dock) == Qt::RightDockWidgetArea) guests << dock;
  if (guests.isEmpty()) return;
  for (QDockWidget* guest : std::as_const(guests)) main.tabifyDockWidget(host, guest);
  if (latest && latest->toggleViewAction()->isChecked() && !latest->isFloating()) latest->raise();
}

}  // namespace

void DocksFamily::WatchCentreShare() {
  QMainWindow& main = window.Host();
  if (QWidget* centre = main.centralWidget()) centre->installEventFilter(new DockShareWatch(centre, this));
  if (ViewportWidget* view = window.Viewport()) view->installEventFilter(new DockShareWatch(view, this));
}

void DocksFamily::KeepCentreShareSoon() {
  if (centreSharePending) return;
  centreSharePending = true;
  QTimer::singleShot(0, this, [this] {
    centreSharePending = false;
    KeepCentreShare();
  });
}

int DocksFamily::RightColumnWithinShare() const {
  QMainWindow& main = window.Host();
  QWidget* centre = main.centralWidget();
  if (!centre || !main.screen() || main.screen()->availableGeometry().width() >= kShareBuiltWidth) return -1;
  const int separator = main.style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, &main);
  // The view at least as wide as both columns: half of what the separators leave, less
  // the left column as it stands.
  const int leftSide = std::max(0, centre->geometry().left() - separator);
  return std::max(0, (main.width() - 2 * separator) / 2 - leftSide);
}

void DocksFamily::KeepCentreShare() {
  QMainWindow& main = window.Host();
  QWidget* centre = main.centralWidget();
  if (!centre || !main.isVisible() || main.isMinimized()) return;
  // A person dragging a separator gives the panels the room they want.
  if (QGuiApplication::mouseButtons() != Qt::NoButton) return;
  // Where the screen holds the window at the width it is built for, the columns stay as
  // the person and the workspaces placed them.
  if (!main.screen() || main.screen()->availableGeometry().width() >= kShareBuiltWidth) return;
  // A workspace being laid out is kept once it is done: the centre resizes then.
  if (const Workspaces* workspaces = window.TheWorkspaces(); workspaces && workspaces->applying) return;
  // Each pixel a column gives up goes to the centre: half the difference is enough.
  // The columns are measured by where the centre stands, less the separators beside it.
  const int separator = main.style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, &main);
  const QRect middle = centre->geometry();
  const int leftSide = std::max(0, middle.left() - separator);
  const int rightSide = std::max(0, main.width() - middle.right() - 1 - separator);
  const int sides = leftSide + rightSide;
  int wide = (sides - centre->width() + 1) / 2;
  // The manual opened to be read keeps the width it widened its column to while it is in
  // front: the view has its share back as the manual closes or goes behind another tab.
  const auto* manual = main.findChild<QDockWidget*>(QStringLiteral("ManualDock"), Qt::FindDirectChildrenOnly);
  const bool reading = manual && manual->property(kManualWidenedFrom).isValid() && manual->isVisible() &&
                       !manual->isFloating() && !manual->visibleRegion().isEmpty();
  if (wide > 0 && !reading) {
    QList<Qt::DockWidgetArea> sides{Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea};
    if (shareLatest && main.dockWidgetArea(shareLatest) == Qt::RightDockWidgetArea) std::swap(sides[0], sides[1]);
    for (const Qt::DockWidgetArea side : sides) wide -= DockShareNarrow(main, side, wide, Qt::Horizontal);
    // Two columns that cannot both stand beside the view at their least become one: the
    // right column's panels join the left one's tabs, and the panel opened last is in front.
    if (wide > 0) DockShareJoinColumns(main, shareLatest);
  }
  // The height is the view's own: the tool row and the tabs above and below it are the
  // centre's too. A page other than the view (Home, a record) needs no such share.
  ViewportWidget* view = window.Viewport();
  if (!view || !view->isVisible()) return;
  int high = kShareHighParts * main.height() / kShareHighOf - view->height();
  if (high <= 0) return;
  QList<Qt::DockWidgetArea> ends{Qt::BottomDockWidgetArea, Qt::TopDockWidgetArea};
  for (const Qt::DockWidgetArea end : ends) high -= DockShareNarrow(main, end, high, Qt::Vertical);
}
