// The Assist page pinned in a dock on the right of the window, beside whatever the
// centre shows, and moved between that dock and its holder in the centre.

#include "assist/AssistChatDock.h"
#include "assist/AssistPage.h"
#include "common/HandId.h"
#include "window/AssistChatWindowAnswer.h"
#include "window/MainWindow.h"

#include "window/SlmHubFamily.h"
#include "window/ReachOnShow.h"
#include "window/Workspaces.h"

#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QEvent>
#include <QLayout>
#include <QSettings>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kAssistPinnedKey = QStringLiteral("AssistPanel/pinned");
constexpr int kAssistDockMinWidth = 400;
constexpr int kAssistDockOpenWidth = 440;

// Closing the dock with its close button while the page is pinned unpins it, so the
// page goes back to its holder rather than vanishing with the dock.
class ClosesAsUnpin : public QObject {
 public:
  ClosesAsUnpin(MainWindow* window, QObject* parent) : QObject(parent), window(window) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Close && window && window->assistPinned) window->PinAssist(false);
    return false;
  }

 private:
  QPointer<MainWindow> window;
};

bool AssistWorkspaceIsCurrent(const Workspaces* workspaces) {
  return workspaces && workspaces->current == QLatin1String("Assist");
}

void SizeAssistDock(MainWindow* window, QDockWidget* dock) {
  if (!window || !dock) return;
  if (dock->width() < kAssistDockOpenWidth) window->resizeDocks({dock}, {kAssistDockOpenWidth}, Qt::Horizontal);
  window->resizeDocks({dock}, {window->height()}, Qt::Vertical);
}

}  // namespace

AssistChatDock* MainWindow::BuildAssistDock() {
  if (!assistLater.page.Available() || assistDock) return nullptr;
  auto* dock = new QDockWidget(QStringLiteral("Assist"), this);
  dock->setObjectName(QStringLiteral("AssistDock"));
  HandId(dock, QStringLiteral("assist.panel"));
  dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  auto* inside = new QWidget(dock);
  inside->setObjectName(QStringLiteral("AssistDockInside"));
  auto* insideLayout = new QVBoxLayout(inside);
  insideLayout->setContentsMargins(0, 0, 0, 0);
  dock->setWidget(inside);
  addDockWidget(Qt::RightDockWidgetArea, dock);
  dock->hide();
  assistDock = dock;
  dock->installEventFilter(new ClosesAsUnpin(this, dock));
  // A layout that brings the dock back finds the page made.
  dock->installEventFilter(new ReachOnShow(dock, [this] { EnsureAssistPage(); }));

  QAction* toggle = dock->toggleViewAction();
  HandId(toggle, QStringLiteral("window.assist"));
  connect(toggle, &QAction::triggered, this, [this](bool checked) {
    if (!workspaces) {
      PinAssist(checked);
    } else if (AssistWorkspaceIsCurrent(workspaces) && !assistWantedInCentre) {
      // In the Assist workspace the dock shows the page without pinning it.
      if (checked)
        PlaceAssistPage(true);
      else if (assistPinned)
        PinAssist(false);
    } else {
      PinAssist(checked);
    }
  });
  assistLater.Wire([this](AssistPage* page) {
    connect(page, &AssistPage::PinWanted, this, &MainWindow::PinAssist);
    connect(page, &AssistPage::PageWanted, this, [this] {
      assistWantedInCentre = true;
      if (workspaces && !AssistWorkspaceIsCurrent(workspaces)) {
        workspaces->SwitchTo(QStringLiteral("Assist"));
        return;
      }
      ShowAssistPage(true);
    });
  });
  connect(this, &MainWindow::ProjectLoaded, this, [this] {
    if (assistPinned && !AssistShowing()) PlaceAssistPage(true);
  });
  if (LayoutStore().value(kAssistPinnedKey, false).toBool()) PinAssist(true);
  // The Assistant chat dock takes over the asking, and unpins a page pinned before.
  return AssistChatDock::Install(std::make_unique<AssistChatWindowAnswer>(*this));
}

void MainWindow::PinAssist(bool pinned) {
  if (!TheAssistPage() || !assistDock) return;
  assistPinned = pinned;
  LayoutStore().setValue(kAssistPinnedKey, pinned);
  LayoutStore().sync();
  if (!pinned) {
    PlaceAssistPage(false);
    return;
  }
  if (AssistShowing()) {
    centreStack->setCurrentIndex(assistPage.back);
    if (AssistWorkspaceIsCurrent(workspaces)) workspaces->SwitchTo(QStringLiteral("Model"));
  }
  PlaceAssistPage(true);
}

void MainWindow::PlaceAssistPage(bool docked) {
  // A page not made yet is in its holder and undocked already: only the dock goes.
  AssistPage* page = docked ? TheAssistPage() : assistLater.page.Made();
  QWidget* holder = AssistPageNow();
  if (!assistDock || !holder || (!page && (docked || !assistLater.page.Available()))) return;
  if (!page) {
    assistDock->widget()->setMinimumWidth(0);
    assistDock->hide();
    return;
  }
  QWidget* target = docked ? assistDock->widget() : holder;
  if (page->parentWidget() != target) {
    page->setParent(target);
    target->layout()->addWidget(page);
    page->show();
  }
  page->SetDocked(docked);
  if (!docked) {
    assistDock->widget()->setMinimumWidth(0);
    assistDock->hide();
    return;
  }
  assistDock->widget()->setMinimumWidth(kAssistDockMinWidth);
  if (assistDock->isFloating()) assistDock->setFloating(false);
  if (dockWidgetArea(assistDock) == Qt::NoDockWidgetArea) addDockWidget(Qt::RightDockWidgetArea, assistDock);
  assistDock->show();
  assistDock->raise();
  SizeAssistDock(this, assistDock);
  // The dock's width settles only once the layout has run; size it again then.
  QPointer<MainWindow> window(this);
  QPointer<QDockWidget> dock(assistDock);
  QTimer::singleShot(0, this, [window, dock] { SizeAssistDock(window, dock); });

  if (assistReadAny && assistReadFor == projectRoot && page->Folder() == projectRoot) return;
  assistReadAny = true;
  assistReadFor = projectRoot;
  page->Read(projectRoot);
}

void MainWindow::ShowAssistPage(bool show) {
  // Taking the page away never makes it.
  AssistPage* page = show ? TheAssistPage() : assistLater.page.Made();
  if ((!page && (show || !assistLater.page.Available())) || !centreStack) return;
  if (show) {
    slmHub().LeaveSlmHub();
    if (!assistWantedInCentre) {
      PlaceAssistPage(true);
      return;
    }
    if (assistPinned) PlaceAssistPage(false);
    // PlaceAssistPage(false) hid the dock; the page now lives in its holder.
    if (page->parentWidget() != AssistPageNow()) {
      QWidget* holder = AssistPageNow();
      page->setParent(holder);
      holder->layout()->addWidget(page);
      page->show();
      page->SetDocked(false);
    }
    ShowPage(assistPage, true, false);
    if (!assistReadAny || assistReadFor != projectRoot) {
      assistReadAny = true;
      assistReadFor = projectRoot;
      page->Read(projectRoot);
    }
    return;
  }
  if (!assistWantedInCentre) {
    if (!assistPinned) PlaceAssistPage(false);
    ShowPage(assistPage, false, false);
    return;
  }
  ShowPage(assistPage, false, false);
  if (assistPinned) PlaceAssistPage(true);
  assistWantedInCentre = false;
}
