#include "window/MainWindow.h"
#include "window/docks/DocksFamily.h"

#include "common/AfterFirstPaint.h"
#include "viewport/ViewportWidget.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QSettings>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <utility>
#include <cstdio>

namespace {

// The window's layout keeps the strip of a tab group it has parted among the strips in
// use until a whole layout is put in place again: it empties the strip but leaves it
// where the group stood, and shows it again each time it has placed the docks, over the
// title or rows of the panel now there. A strip that names fewer than two panels tabs
// nothing: it draws nothing and goes, whether it was shown so or emptied while shown.
// It goes on the next turn: hidden while the window lays its docks out or paints, it
// would change the layout under the window's feet. While a panel is dragged the window
// holds a gap among one panel's tabs, which stays. One the layout parks outside the
// window covers nothing and stays: hiding it asks for a layout, which shows it there
// again, and each round repainted the window, taking the processor from a part's read.
class TabsOfNoGroup final : public QObject {
 public:
  explicit TabsOfNoGroup(QTabBar* tabs) : QObject(tabs) { tabs->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* tabs = qobject_cast<QTabBar*>(watched);
    const QEvent::Type type = event->type();
    if (!tabs || (type != QEvent::ShowToParent && type != QEvent::Paint) || !TabsNothing(tabs) ||
        !StandsInWindow(tabs))
      return QObject::eventFilter(watched, event);
    if (!hidePending) {
      hidePending = true;
      QMetaObject::invokeMethod(
          this,
          [this, tabs] {
            hidePending = false;
            if (TabsNothing(tabs) && StandsInWindow(tabs) && tabs->isVisible()) tabs->hide();
          },
          Qt::QueuedConnection);
    }
    return type == QEvent::Paint;
  }

 private:
  static bool TabsNothing(const QTabBar* tabs) {
    return tabs->count() < 2 && QGuiApplication::mouseButtons() == Qt::NoButton;
  }
  static bool StandsInWindow(const QTabBar* tabs) {
    return tabs->parentWidget() && tabs->geometry().intersects(tabs->parentWidget()->rect());
  }

  bool hidePending = false;
};

}  // namespace

const QString MainWindow::kClosedMaximisedKey = QStringLiteral("Window/maximised");

void MainWindow::FitToScreen() {
  // A window the person closed maximised comes back so; the window system sizes it.
  if (LayoutStore().value(kClosedMaximisedKey, false).toBool()) setWindowState(windowState() | Qt::WindowMaximized);
  installEventFilter(this);
  FitOnce();
  // The window system may place the window only after it is shown: fit once more on
  // the next pass of the event loop. A window manager may frame the window later still,
  // and its title bar then pushes the fitted window's bottom off the screen: the first
  // move that brings a frame fits once more, and no move after that.
  fitWhenFramed = true;
  QTimer::singleShot(0, this, [this] { FitOnce(); });
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  if (!fitWhenFramed || frameGeometry().size() == geometry().size()) return;
  fitWhenFramed = false;
  FitOnce();
}

void MainWindow::FitOnce() {
  if (!screen() || isMaximized() || isFullScreen()) return;
  const QRect available = screen()->availableGeometry();
  const QRect frame = frameGeometry();
  const QRect client = geometry();
  const int extraWidth = frame.width() - client.width();
  const int extraHeight = frame.height() - client.height();
  const QSize least = minimumSizeHint();
  const int width = std::max(std::min(client.width(), available.width() - extraWidth), least.width());
  const int height = std::max(std::min(client.height(), available.height() - extraHeight), least.height());
  if (QSize(width, height) != client.size()) resize(width, height);

  const QRect placed = frameGeometry();
  if (available.contains(placed)) return;
  // When the frame is larger than the area, the lower bound wins: its top-left corner
  // meets the area's.
  const int x = std::max(available.left(), std::min(placed.left(), available.right() - placed.width() + 1));
  const int y = std::max(available.top(), std::min(placed.top(), available.bottom() - placed.height() + 1));
  move(x, y);
}

void MainWindow::paintEvent(QPaintEvent* event) {
  QMainWindow::paintEvent(event);
  if (!qEnvironmentVariableIsSet("KESK_TIMING") || property("firstPaintTimed").toBool()) return;
  setProperty("firstPaintTimed", true);
  QElapsedTimer now;
  now.start();
  const qint64 reference = qApp ? qApp->property("startupReferenceMs").toLongLong() : 0;
  // The event loop's share: laying out, polishing and drawing what the first frame shows.
  if (const qint64 loop = qApp ? qApp->property("startupLoopMs").toLongLong() : 0; loop > 0)
    std::fprintf(stderr, "KESK_TIMING event-loop-to-paint %lld ms\n",
                 static_cast<long long>(now.msecsSinceReference() - loop));
  std::fprintf(stderr, "KESK_TIMING first-window-paint %lld ms\n",
               static_cast<long long>(now.msecsSinceReference() - reference));
  std::fflush(stderr);
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The workspaces start at the first show, with the workspace asked for before.
  if (Workspaces* workspaces = workspacesSide().workspaces; workspaces && !workspaces->started)
    workspaces->Start(workspacesSide().pendingWorkspace);
  // The view behind the start page sets up its drawing once the window is on screen,
  // and draws once as a part's first frame does, so that the first part opened waits
  // for neither, nor shares the processor with them while it is read.
  if (viewport && !viewport->DrawingWasChecked())
    AfterFirstPaint(viewport, [view = viewport] {
      if (view->DrawingWasChecked() || view->isVisible()) return;
      view->ReadyPartDrawingAside();
    });
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (auto* label = findChild<QLabel*>(QStringLiteral("NavigationLabel"))) label->setVisible(width() > 1399);
  auto leftAlone = [this] { return nobodyHere || isMaximized() || isFullScreen() || !screen(); };
  if (leftAlone()) return;
  // The largest size that keeps the frame inside the screen's available area.
  auto wanted = [this] {
    const QRect available = screen()->availableGeometry();
    const QRect frame = frameGeometry();
    const QSize least = minimumSizeHint();
    const int h = std::max(std::min(height(), available.height() - frame.height() + height()), least.height());
    const int w = std::max(std::min(width(), available.width() - frame.width() + width()), least.width());
    return QSize(w, h);
  };
  const QSize first = wanted();
  if (first.height() < height() || first.width() < width()) {
    QTimer::singleShot(0, this, [this, first] { resize(first); });
  }
  // Once the window manager has applied its own change: shrink again if needed, then
  // lift the frame so that its bottom meets the available bottom.
  QTimer::singleShot(0, this, [this, leftAlone, wanted] {
    if (leftAlone()) return;
    const QSize now = wanted();
    if (now.height() < height()) resize(width(), now.height());
    const QRect available = screen()->availableGeometry();
    const QRect frame = frameGeometry();
    if (frame.top() > available.top() && frame.bottom() > available.bottom()) {
      const int top = std::max(available.top(), available.bottom() - frame.height() + 1);
      move(frame.left(), top);
    }
  });
}

QMenu* MainWindow::createPopupMenu() {
  QMenu* menu = QMainWindow::createPopupMenu();
  const QToolBar* workspaceBar = workspacesSide().workspaceBar;
  if (!menu || !workspaceBar) return menu;
  // The workspace bar and the tool row come and go with the workspaces; a person
  // switching them off here would lose them.
  const QString barTitle = workspaceBar->windowTitle();
  auto* row = findChild<QToolBar*>(QStringLiteral("ToolRow"));
  QAction* rowToggle = row ? row->toggleViewAction() : nullptr;
  for (QAction* action : menu->actions()) {
    if (action->text() == barTitle || action == rowToggle) menu->removeAction(action);
  }
  return menu;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // The view buttons are laid over the viewport again when it resizes, with the
  // viewport wiring. The event's type is asked first: a watched widget being destroyed
  // still sends events here, and a guarded pointer must not be read as its class then.
  if (event->type() == QEvent::Resize && viewport && watched == viewport.data()) PlaceViewButtons();
  // A panel laying itself out can raise the window's least size for a moment (the
  // manual stacks its two halves while its dock is narrow): the window grows to it, past
  // the screen, and the shrink after that resize finds the least still high. Once the
  // layout has taken the least back (after this request is handled), a window larger
  // than the screen is fitted again.
  if (event->type() == QEvent::LayoutRequest && watched == this && !nobodyHere)
    QTimer::singleShot(0, this, [this] {
      if (!isVisible() || !screen()) return;
      const QSize room = screen()->availableGeometry().size();
      const QSize frame = frameGeometry().size();
      if (frame.height() > room.height() || frame.width() > room.width()) FitOnce();
    });
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::childEvent(QChildEvent* event) {
  QMainWindow::childEvent(event);
  if (event->added() || event->removed()) ++directChildrenMoves;
  // Only the object is made yet: its widget flag is set, its class is not.
  QObject* child = event->child();
  if (event->added() && child->isWidgetType() && !child->property("keskBorn").isValid())
    child->setProperty("keskBorn", ++childrenBorn);
  if (event->type() != QEvent::ChildPolished) return;
  if (auto* dock = qobject_cast<QDockWidget*>(child)) {
    docks().WatchDockFit(dock);
    return;
  }
  auto* tabs = qobject_cast<QTabBar*>(event->child());
  if (!tabs || tabs->parent() != this) return;
  // The tab bars of tabbed docks: whole names, scrolled when they do not fit.
  tabs->setElideMode(Qt::ElideNone);
  tabs->setUsesScrollButtons(true);
  tabs->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 8px; }"));
  if (!tabs->property("keskTabsOfNoGroupWatched").toBool()) {
    tabs->setProperty("keskTabsOfNoGroupWatched", true);
    new TabsOfNoGroup(tabs);
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  QPointer<MainWindow> window(this);
  if (!projectLife().KeepWorkFirst([window](bool whole) {
        if (!window) return;
        if (!whole) {
          window->SayEngine(
              QStringLiteral("The window stays open: %1 was saved as a solid only, and its history "
                             "is in no file yet")
                  .arg(window->partInHand.name),
              true);
          return;
        }
        QTimer::singleShot(0, window, [window] {
          if (window) window->close();
        });
      })) {
    event->ignore();
    return;
  }
  // A way out that brought a tab behind forward to save it kept what the person left first.
  const bool keptAlready = std::exchange(projectLife().keptAsTheWayOutBegan, false);
  if (Workspaces* workspaces = workspacesSide().workspaces; !nobodyHere && workspaces) {
    // Properties steps aside only while a sketch is open: the layout kept is the one
    // around the sketch, so that the dock is there at the next start.
    if (detailsDock && sketch().PropertiesHiddenForSketch()) detailsDock->show();
    if (!keptAlready) workspaces->Capture();
    workspaces->Store();
  }
  if (!nobodyHere) LayoutStore().setValue(kClosedMaximisedKey, isMaximized());
  if (!nobodyHere && !keptAlready) projectLife().NoteTabsAsLeft();
  projectLife().ForgetOwnAutosave();
  study().KeepStudySetupAtClose();
  QMainWindow::closeEvent(event);
}
