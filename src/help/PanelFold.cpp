/*
 * Folds panels by clamping sizes: a fold caps the height of a panel and its content, and a column
 * that lies down trades that cap for a fixed width. SetFolded stands the group up, marks and
 * clamps it, then calls Resettle, which rereads the marks through Settle and turns the bars
 * through Stand. The bar's own signals also lead to Resettle, so a panel that is moved, shown or
 * floated has its column decided again. The marks live as dynamic properties on the dock and must
 * be set before Resettle runs.
 */
#include "help/PanelFold.h"

#include "common/LayoutStore.h"
#include "help/PanelTitleBar.h"

#include <QAction>
#include <QBoxLayout>
#include <QDockWidget>
#include <QLabel>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QSettings>
#include <QTimer>
#include <QToolButton>
#include <QVariant>

namespace {

const char* const kFolded = "panelFolded";
const char* const kUnfoldedWidth = "panelUnfoldedWidth";
const char* const kLyingMinWidth = "panelLyingMinWidth";
// Matches the width DockTitle::sizeHint gives while lying.
constexpr int kLyingWidth = 28;
constexpr int kUnlimited = QWIDGETSIZE_MAX;

QMainWindow* WindowOf(QDockWidget* dock) { return dock ? qobject_cast<QMainWindow*>(dock->parentWidget()) : nullptr; }

bool OnSide(Qt::DockWidgetArea area) { return area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea; }

// Call it with the bar standing: a lying bar's height hint is QWIDGETSIZE_MAX / 2. A panel with no
// title bar widget gets 26.
int FoldedHeight(QDockWidget* dock) {
  QWidget* bar = dock->titleBarWidget();
  return bar ? bar->sizeHint().height() + 2 : 26;
}

// Lays the panel's bar down as a vertical strip, or stands it up again.
void Stand(QDockWidget* dock, bool lie) {
  DockTitle* bar = DockTitleOf(dock);
  // Repeated calls must stop here: lying down twice would save the strip's 28 as the panel's own
  // minimum width.
  if (!bar || bar->Lying() == lie) return;
  if (lie) {
    dock->setProperty(kLyingMinWidth, dock->minimumWidth());
    dock->setFeatures(dock->features() | QDockWidget::DockWidgetVerticalTitleBar);
    bar->SetLying(true);
    bar->Layout()->setDirection(QBoxLayout::TopToBottom);
    bar->Layout()->setContentsMargins(5, 4, 5, 4);
    bar->Label()->hide();
    bar->updateGeometry();
    bar->update();
    if (QWidget* content = dock->widget()) {
      // The content is now hidden by zero width instead of zero height, so the strip can run the
      // height of the column.
      content->setMaximumHeight(kUnlimited);
      content->setMaximumWidth(0);
    }
    dock->setMaximumHeight(kUnlimited);
    dock->setMinimumWidth(kLyingWidth);
    dock->setMaximumWidth(kLyingWidth);
    return;
  }
  dock->setFeatures(dock->features() & ~QDockWidget::DockWidgetVerticalTitleBar);
  bar->SetLying(false);
  bar->Layout()->setDirection(QBoxLayout::LeftToRight);
  bar->Layout()->setContentsMargins(8, 2, 4, 2);
  bar->Label()->show();
  bar->updateGeometry();
  bar->update();
  const bool folded = PanelFold::Folded(dock);
  dock->setMinimumWidth(dock->property(kLyingMinWidth).toInt());
  dock->setMaximumWidth(kUnlimited);
  if (QWidget* content = dock->widget()) {
    content->setMaximumWidth(kUnlimited);
    content->setMaximumHeight(folded ? 0 : kUnlimited);
  }
  // Read after SetLying(false), so the hint is the standing bar's height.
  dock->setMaximumHeight(folded ? bar->sizeHint().height() + 2 : kUnlimited);
}

// Follows whether the panel itself is open, so it holds even while the main window is not on
// screen, when isVisible() is false.
bool Shown(QDockWidget* dock) { return dock->toggleViewAction() && dock->toggleViewAction()->isChecked(); }

// Decides whether one side column lies down: only when every shown panel in it is
// folded, wears our bar (or already lies by its own), and shares its place with no tab.
void Settle(QMainWindow* window, Qt::DockWidgetArea area) {
  QList<QDockWidget*> column;
  bool mayLie = true;
  for (QDockWidget* dock : window->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
    if (dock->isFloating() || !Shown(dock) || window->dockWidgetArea(dock) != area) continue;
    if (DockTitleOf(dock)) {
      column.append(dock);
      if (!PanelFold::Folded(dock)) mayLie = false;
    } else if (!dock->features().testFlag(QDockWidget::DockWidgetVerticalTitleBar)) {
      mayLie = false;
    }
  }
  // Even a folded tab keeps the column standing.
  for (QDockWidget* dock : column)
    for (QDockWidget* tab : window->tabifiedDockWidgets(dock))
      if (Shown(tab)) mayLie = false;
  if (column.isEmpty()) mayLie = false;
  for (QDockWidget* dock : column) Stand(dock, mayLie);
}

}  // namespace

namespace PanelFold {

bool Folded(const QDockWidget* dock) { return dock && dock->property(kFolded).toBool(); }

void Resettle(QDockWidget* dock) {
  QMainWindow* window = WindowOf(dock);
  if (!window) return;
  // Settle skips these panels, so one dragged out of a lying column would otherwise stay a strip.
  for (QDockWidget* each : window->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
    if (each->isFloating() || !OnSide(window->dockWidgetArea(each))) Stand(each, false);
  Settle(window, Qt::LeftDockWidgetArea);
  Settle(window, Qt::RightDockWidgetArea);
}

void SetFolded(QDockWidget* dock, bool fold) {
  if (!dock) return;
  QMainWindow* window = WindowOf(dock);
  QList<QDockWidget*> group{dock};
  // A tab hidden behind it belongs to another workspace, which brings it back as it was
  // left: folded with this one, it would come back a rail.
  if (window)
    for (QDockWidget* tab : window->tabifiedDockWidgets(dock))
      if (Shown(tab) && !group.contains(tab)) group.append(tab);

  // With several candidates the last one found wins; it takes the width in place of the folding
  // panel.
  QDockWidget* neighbour = nullptr;
  bool alone = false;
  if (window && !dock->isFloating()) {
    const Qt::DockWidgetArea area = window->dockWidgetArea(dock);
    for (QDockWidget* other : window->findChildren<QDockWidget*>()) {
      if (group.contains(other) || !other->isVisible() || other->isFloating()) continue;
      if (window->dockWidgetArea(other) == area) neighbour = other;
    }
    alone = neighbour == nullptr;
  }

  DockTitle* bar = DockTitleOf(dock);
  // Saved only on the step from unfolded to folded. A panel 320 wide stores 320, and folding it
  // again cannot replace that with a narrower width.
  if (fold && !Folded(dock) && !(bar && bar->Lying())) dock->setProperty(kUnfoldedWidth, dock->width());

  // Must come before the clamping below, which measures standing bars.
  for (QDockWidget* each : group) Stand(each, false);
  for (QDockWidget* each : group) {
    each->setProperty(kFolded, fold);
    if (QWidget* content = each->widget()) content->setMaximumHeight(fold ? 0 : kUnlimited);
    each->setMaximumHeight(fold ? FoldedHeight(each) : kUnlimited);
    if (DockTitle* title = DockTitleOf(each); title && title->FoldButton()) title->NoteFold(fold);
    // Read back when a bar is first fitted to the panel, which then folds it again.
    LayoutStore().setValue(QStringLiteral("Panels/%1/folded").arg(each->objectName()), fold);
  }

  Resettle(dock);
  // A strip's width is already fixed by Stand.
  if (bar && bar->Lying()) return;
  if (!window || dock->isFloating()) return;

  int width = dock->property(kUnfoldedWidth).toInt();
  if (fold && alone) {
    QWidget* title = dock->titleBarWidget();
    width = title ? title->sizeHint().width() : 160;
  }
  // Zero when no width was ever saved, as when unfolding a panel that was never folded; the layout
  // is then left alone.
  if (width <= 0) return;
  QPointer<QDockWidget> sized(neighbour ? neighbour : dock);
  window->resizeDocks({sized.data()}, {width}, Qt::Horizontal);
  // The window lays its docks out again after this call; the width is given once more
  // after that so that it holds.
  QPointer<QMainWindow> heldWindow(window);
  QTimer::singleShot(0, window, [sized, heldWindow, width] {
    if (sized && heldWindow && !sized->isFloating()) heldWindow->resizeDocks({sized.data()}, {width}, Qt::Horizontal);
  });
}

}  // namespace PanelFold
