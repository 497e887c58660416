// The Assist page pinned in a dock on the right of the window, beside whatever the
// centre shows, and moved between that dock and its holder in the centre.

#include "assist/AssistPage.h"
#include "common/HandId.h"
#include "window/CentreStack.h"
#include "common/KeptFile.h"
#include "common/LayoutStore.h"
#include "window/assistant/AssistFamily.h"
#include "window/ReachOnShow.h"
#include "window/assistant/AssistContext.h"
#include "window/WindowEvents.h"
#include "window/Workspaces.h"

#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QTemporaryDir>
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
  ClosesAsUnpin(AssistFamily* family, QObject* parent) : QObject(parent), family(family) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Close && family && family->assistPinned) family->PinAssist(false);
    return false;
  }

 private:
  QPointer<AssistFamily> family;
};

bool AssistWorkspaceIsCurrent(const Workspaces* workspaces) {
  return workspaces && workspaces->current == QLatin1String("Assist");
}

void SizeAssistDock(QMainWindow* window, QDockWidget* dock) {
  if (!window || !dock) return;
  if (dock->width() < kAssistDockOpenWidth) window->resizeDocks({dock}, {kAssistDockOpenWidth}, Qt::Horizontal);
  window->resizeDocks({dock}, {window->height()}, Qt::Vertical);
}

}  // namespace

AssistFamily::AssistFamily(AssistContext& window) : window(window) {}

AssistFamily::~AssistFamily() = default;

AssistChatDock* AssistFamily::BuildAssistDock() {
  if (!assistLater.page.Available() || assistDock) return nullptr;
  auto* dock = new QDockWidget(QStringLiteral("Assist History"), &window.Host());
  dock->setObjectName(QStringLiteral("AssistDock"));
  HandId(dock, QStringLiteral("assist.panel"));
  dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  auto* inside = new QWidget(dock);
  inside->setObjectName(QStringLiteral("AssistDockInside"));
  auto* insideLayout = new QVBoxLayout(inside);
  insideLayout->setContentsMargins(0, 0, 0, 0);
  dock->setWidget(inside);
  window.Host().addDockWidget(Qt::RightDockWidgetArea, dock);
  dock->hide();
  assistDock = dock;
  dock->installEventFilter(new ClosesAsUnpin(this, dock));
  // A layout that brings the dock back finds the page made.
  dock->installEventFilter(new ReachOnShow(dock, [this] { assistLater.page.Get(); }));

  QAction* toggle = dock->toggleViewAction();
  HandId(toggle, QStringLiteral("window.assist"));
  connect(toggle, &QAction::triggered, this, [this](bool checked) {
    if (!window.TheWorkspaces()) {
      PinAssist(checked);
    } else if (AssistWorkspaceIsCurrent(window.TheWorkspaces()) && !assistWantedInCentre) {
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
    connect(page, &AssistPage::PinWanted, this, &AssistFamily::PinAssist);
    connect(page, &AssistPage::PageWanted, this, [this] {
      assistWantedInCentre = true;
      Workspaces* workspaces = window.TheWorkspaces();
      if (workspaces && !AssistWorkspaceIsCurrent(workspaces)) {
        workspaces->SwitchTo(QStringLiteral("Assist"));
        return;
      }
      ShowAssistPage(true);
    });
  });
  connect(&window.Events(), &WindowEvents::ProjectLoaded, this, [this] {
    if (assistPinned && !window.PageShowing(window.AssistCentrePage())) PlaceAssistPage(true);
  });
  if (LayoutStore().value(kAssistPinnedKey, false).toBool()) PinAssist(true);
  // The Assistant chat dock takes over the asking, and unpins a page pinned before.
  return window.InstallAssistChat();
}

void AssistFamily::PinAssist(bool pinned) {
  if (!assistLater.page.Get() || !assistDock) return;
  assistPinned = pinned;
  LayoutStore().setValue(kAssistPinnedKey, pinned);
  KeptFile::SyncSettings(LayoutStore());
  if (!pinned) {
    PlaceAssistPage(false);
    return;
  }
  if (window.PageShowing(window.AssistCentrePage())) {
    window.Centre()->setCurrentIndex(window.AssistCentrePage().back);
    Workspaces* workspaces = window.TheWorkspaces();
    if (AssistWorkspaceIsCurrent(workspaces)) workspaces->SwitchTo(QStringLiteral("Model"));
  }
  PlaceAssistPage(true);
}

void AssistFamily::PlaceAssistPage(bool docked) {
  // A page not made yet is in its holder and undocked already: only the dock goes.
  AssistPage* page = docked ? assistLater.page.Get() : assistLater.page.Made();
  QWidget* holder = window.AssistPageHolder();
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
  QMainWindow& host = window.Host();
  if (host.dockWidgetArea(assistDock) == Qt::NoDockWidgetArea) host.addDockWidget(Qt::RightDockWidgetArea, assistDock);
  assistDock->show();
  assistDock->raise();
  SizeAssistDock(&host, assistDock);
  // The dock's width settles only once the layout has run; size it again then.
  QPointer<QMainWindow> shown(&host);
  QPointer<QDockWidget> dock(assistDock);
  QTimer::singleShot(0, this, [shown, dock] { SizeAssistDock(shown, dock); });

  const QString projectRoot = window.ProjectRoot();
  if (assistReadAny && assistReadFor == projectRoot && page->Folder() == projectRoot) return;
  assistReadAny = true;
  assistReadFor = projectRoot;
  page->Read(projectRoot);
}

void AssistFamily::ShowAssistPage(bool show) {
  // Taking the page away never makes it.
  AssistPage* page = show ? assistLater.page.Get() : assistLater.page.Made();
  if ((!page && (show || !assistLater.page.Available())) || !window.Centre()) return;
  CentrePage& assistPage = window.AssistCentrePage();
  if (show) {
    window.LeaveSlmHub();
    if (!assistWantedInCentre) {
      PlaceAssistPage(true);
      return;
    }
    if (assistPinned) PlaceAssistPage(false);
    // PlaceAssistPage(false) hid the dock; the page now lives in its holder.
    if (page->parentWidget() != window.AssistPageHolder()) {
      QWidget* holder = window.AssistPageHolder();
      page->setParent(holder);
      holder->layout()->addWidget(page);
      page->show();
      page->SetDocked(false);
    }
    window.ShowPage(assistPage, true, false);
    const QString projectRoot = window.ProjectRoot();
    if (!assistReadAny || assistReadFor != projectRoot) {
      assistReadAny = true;
      assistReadFor = projectRoot;
      page->Read(projectRoot);
    }
    return;
  }
  if (!assistWantedInCentre) {
    if (!assistPinned) PlaceAssistPage(false);
    window.ShowPage(assistPage, false, false);
    return;
  }
  window.ShowPage(assistPage, false, false);
  if (assistPinned) PlaceAssistPage(true);
  assistWantedInCentre = false;
}
