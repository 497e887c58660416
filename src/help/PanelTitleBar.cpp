#include "help/PanelTitleBar.h"

#include "commands/ToolGlyphs.h"
#include "common/HandId.h"
#include "common/LayoutStore.h"
#include "common/ModelHand.h"
#include "help/Manual.h"
#include "help/PanelFold.h"
#include "help/PanelHelp.h"

#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QColor>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QSettings>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace {

const char* const kBarName = "PanelHelpTitle";
const char* const kWatchName = "PanelHelpWatch";
const char* const kPendingName = "PanelTitleWhenShown";
const QColor kChrome(0x2f, 0x2f, 0x2f);
const QColor kChromeHover(0x57, 0x57, 0x57);
const QColor kDim(0x8a, 0x8f, 0x98);
const QColor kBright(0xc0, 0xc0, 0xc0);
// How far into the bar its outer edges resize the panel, as the separator beside it does.
constexpr int kEdgeBand = 4;

QString FoldTip(bool folded, const QString& title) {
  return QStringLiteral("%1 %2").arg(folded ? QStringLiteral("Expand") : QStringLiteral("Collapse"), title);
}

QIcon CloseIcon() {
  QPainterPath cross;
  cross.moveTo(5.5, 5.5);
  cross.lineTo(14.5, 14.5);
  cross.moveTo(14.5, 5.5);
  cross.lineTo(5.5, 14.5);
  return ToolGlyphs::IconOf(cross, QPainterPath(), 12);
}

QString HelpTip(const QString& panel) {
  const Manual::PanelHelp* row = Manual::HelpFor(panel);
  if (!row) return QStringLiteral("Manual");
  return QStringLiteral("Manual: %1, %2")
      .arg(Manual::TitleOf(QString::fromLatin1(row->chapter)), Manual::Plain(QString::fromLatin1(row->heading)));
}

// The last action of the window that resets the current workspace's layout; the Window
// menu builds it, and the panel menu only mirrors it.
QAction* WorkspaceReset(QMainWindow* window) {
  if (!window) return nullptr;
  QAction* found = nullptr;
  for (QAction* action : window->findChildren<QAction*>())
    if (action->property("handId").toString() == QLatin1String("window.reset-workspace")) found = action;
  return found;
}

TitleWhenShown* PendingTitle(const QDockWidget* dock) {
  return dock->findChild<TitleWhenShown*>(QLatin1String(kPendingName), Qt::FindDirectChildrenOnly);
}

void Install(QDockWidget* dock, const std::function<void(const QString&)>& openHelp, QStringList* missed,
             bool now = false) {
  if (!dock || dock->objectName().isEmpty()) return;
  if (QWidget* bar = dock->titleBarWidget()) {
    if (bar->objectName() == QLatin1String(kBarName)) return;
    if (missed && !missed->contains(dock->objectName())) missed->append(dock->objectName());
    return;
  }
  // Setting a bar polishes and lays out its strip of styled controls, and most of the
  // window's panels wait hidden in the workspaces not in use: a hidden panel gets its
  // bar when it is first shown, or first asked for it.
  if (!now && dock->isHidden()) {
    if (!PendingTitle(dock)) new TitleWhenShown(dock, openHelp);
    return;
  }
  auto* title = new DockTitle(dock, openHelp);
  dock->setTitleBarWidget(title);
  if (LayoutStore().value(QStringLiteral("Panels/%1/folded").arg(dock->objectName()), false).toBool()) {
    QPointer<QDockWidget> held(dock);
    QTimer::singleShot(0, dock, [held] {
      if (held) PanelFold::SetFolded(held, true);
    });
  }
}

}  // namespace

QString PanelSlug(const QString& objectName) {
  static const QRegularExpression kJoint(QStringLiteral("([a-z0-9])([A-Z])"));
  QString spaced = objectName;
  spaced.replace(kJoint, QStringLiteral("\\1-\\2"));
  return ModelHand::Slug(spaced);
}

QToolButton* TitleButton(QWidget* parent, const QString& handId, const QString& tooltip) {
  auto* button = new QToolButton(parent);
  HandId(button, handId);
  button->setAutoRaise(true);
  button->setFixedSize(18, 18);
  button->setIconSize(QSize(12, 12));
  button->setToolTip(tooltip);
  button->setStyleSheet(QStringLiteral("QToolButton { border: 0; padding: 0; background: transparent; }"
                                       "QToolButton:hover { background: %1; }")
                            .arg(kChromeHover.name()));
  return button;
}

QIcon FoldIcon(bool folded) {
  QPainterPath chevron;
  if (folded) {
    chevron.moveTo(5, 7.5);
    chevron.lineTo(10, 12.5);
    chevron.lineTo(15, 7.5);
  } else {
    chevron.moveTo(5, 12.5);
    chevron.lineTo(10, 7.5);
    chevron.lineTo(15, 12.5);
  }
  return ToolGlyphs::IconOf(chevron, QPainterPath(), 12);
}

DockTitle* DockTitleOf(QDockWidget* dock) {
  if (!dock) return nullptr;
  QWidget* bar = dock->titleBarWidget();
  if (!bar) {
    if (TitleWhenShown* pending = PendingTitle(dock)) pending->FitNow();
    bar = dock->titleBarWidget();
  }
  if (!bar || bar->objectName() != QLatin1String(kBarName)) return nullptr;
  return qobject_cast<DockTitle*>(bar);
}

void ClosePanel(QDockWidget* dock) {
  if (!dock) return;
  QAction* toggle = dock->toggleViewAction();
  if (toggle && toggle->isChecked()) {
    toggle->trigger();
  } else {
    dock->close();
  }
}

QToolButton* PanelHelpButton(QDockWidget* dock) {
  DockTitle* bar = DockTitleOf(dock);
  return bar ? bar->HelpButton() : nullptr;
}

DockTitle::DockTitle(QDockWidget* served, const std::function<void(const QString&)>& openHelp)
    : QWidget(served), dock(served) {
  const QString name = served->objectName();
  const QString slug = PanelSlug(name);
  setObjectName(QLatin1String(kBarName));
  setAttribute(Qt::WA_StyledBackground, true);
  setStyleSheet(QStringLiteral("#%1 { background: %2; }").arg(QLatin1String(kBarName), kChrome.name()));
  layout = new QHBoxLayout(this);
  layout->setContentsMargins(8, 2, 4, 2);
  layout->setSpacing(4);

  label = new QLabel(served->windowTitle(), this);
  label->setStyleSheet(QStringLiteral("background: transparent;"));
  layout->addWidget(label, 1);

  helpButton = new QToolButton(this);
  HandId(helpButton, QStringLiteral("panel-help.%1").arg(slug));
  helpButton->setText(QStringLiteral("?"));
  helpButton->setObjectName(QStringLiteral("PanelHelpButton"));
  helpButton->setAutoRaise(true);
  helpButton->setFixedSize(18, 18);
  helpButton->setStyleSheet(
      QStringLiteral("QToolButton { border: 0; padding: 0; color: %1; background: transparent; }"
                     "QToolButton:hover { color: %2; background: %3; }")
          .arg(kDim.name(), QColor(Qt::white).name(), kChromeHover.name()));
  helpButton->setToolTip(HelpTip(name));
  layout->addWidget(helpButton);
  helpButton->hide();

  HandId(this, QStringLiteral("panel-title.%1").arg(slug));

  foldButton = TitleButton(this, QStringLiteral("panel-fold.%1").arg(slug), QString());
  layout->addWidget(foldButton);
  if (served->features().testFlag(QDockWidget::DockWidgetClosable)) {
    closeButton = TitleButton(this, QStringLiteral("panel-close.%1").arg(slug),
                              QStringLiteral("Close %1").arg(served->windowTitle()));
    closeButton->setIcon(CloseIcon());
    layout->addWidget(closeButton);
  }
  layout->addStretch();

  // The name as it was at install: the help table is keyed by it.
  connect(helpButton, &QToolButton::clicked, this, [openHelp, name] {
    if (openHelp) openHelp(name);
  });
  connect(foldButton, &QToolButton::clicked, this, [this] {
    if (dock) PanelFold::SetFolded(dock, !PanelFold::Folded(dock));
  });
  if (closeButton) connect(closeButton, &QToolButton::clicked, this, [this] { ClosePanel(dock); });
  connect(served, &QWidget::windowTitleChanged, this, [this](const QString& title) {
    label->setText(title);
    update();
  });
  // The columns are decided again once the main window has settled the change.
  auto resettleSoon = [this] {
    QTimer::singleShot(0, this, [this] {
      if (dock) PanelFold::Resettle(dock);
    });
  };
  connect(served, &QDockWidget::visibilityChanged, this, resettleSoon);
  connect(served, &QDockWidget::dockLocationChanged, this, resettleSoon);
  connect(served, &QDockWidget::topLevelChanged, this, resettleSoon);

  NoteFold(PanelFold::Folded(served));
  // For the cursor over the edges that resize the panel.
  setMouseTracking(true);
}

DockTitle::~DockTitle() = default;

QBoxLayout* DockTitle::Layout() const { return layout; }

void DockTitle::NoteFold(bool folded) {
  foldButton->setIcon(FoldIcon(folded));
  foldButton->setToolTip(FoldTip(folded, dock ? dock->windowTitle() : QString()));
}

QSize DockTitle::sizeHint() const {
  if (lying) return QSize(28, QWIDGETSIZE_MAX / 2);
  return QWidget::sizeHint();
}

QSize DockTitle::minimumSizeHint() const {
  if (lying) return QSize(28, 60);
  return QWidget::minimumSizeHint();
}

QPoint DockTitle::BeyondEdge(const QPoint& pos) const {
  if (!dock || dock->isFloating() || lying) return {-1, -1};
  auto* window = qobject_cast<QMainWindow*>(dock->parentWidget());
  if (!window) return {-1, -1};
  const int separator = std::max(2, window->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, window));
  // The separator's middle, just past the edge the pointer is on.
  QPoint beyond(-1, -1);
  if (pos.y() >= 0 && pos.y() < kEdgeBand) {
    beyond = mapTo(window, QPoint(pos.x(), 0)) - QPoint(0, separator / 2 + 1);
  } else if (pos.x() >= 0 && pos.x() < kEdgeBand) {
    beyond = mapTo(window, QPoint(0, pos.y())) - QPoint(separator / 2 + 1, 0);
  } else if (pos.x() < width() && pos.x() >= width() - kEdgeBand) {
    beyond = mapTo(window, QPoint(width() - 1, pos.y())) + QPoint(separator / 2 + 1, 0);
  }
  // Only a gap between the window's parts can hold a separator.
  if (beyond == QPoint(-1, -1) || !window->rect().contains(beyond) || window->childAt(beyond)) return {-1, -1};
  return beyond;
}

bool DockTitle::HandToWindow(QEvent::Type type, const QPoint& at, const QMouseEvent* event) const {
  auto* window = dock ? qobject_cast<QMainWindow*>(dock->parentWidget()) : nullptr;
  if (!window) return false;
  QMouseEvent handed(type, QPointF(at), QPointF(window->mapToGlobal(at)), event->button(), event->buttons(),
                     event->modifiers(), event->pointingDevice());
  handed.setAccepted(false);
  QCoreApplication::sendEvent(window, &handed);
  return handed.isAccepted();
}

void DockTitle::mousePressEvent(QMouseEvent* event) {
  // The bar stands along the panel's edge, over the few pixels of the separator beside
  // it: a press on that edge resizes the panel, as the separator does, where it would
  // have torn the panel out of its place to float over the view.
  edgeHeld = false;
  if (event->button() == Qt::LeftButton) {
    const QPoint beyond = BeyondEdge(event->position().toPoint());
    if (beyond != QPoint(-1, -1) && HandToWindow(QEvent::MouseButtonPress, beyond, event)) {
      edgeHeld = true;
      edgeOffset = beyond - mapTo(dock->parentWidget(), event->position().toPoint());
      event->accept();
      return;
    }
  }
  // Left to the panel, so that dragging it by its bar works as usual.
  menuShown = false;
  railPressedAt = lying && event->button() == Qt::LeftButton ? event->globalPosition().toPoint() : QPoint(-1, -1);
  event->ignore();
}

void DockTitle::mouseMoveEvent(QMouseEvent* event) {
  if (edgeHeld) {
    auto* window = dock ? qobject_cast<QMainWindow*>(dock->parentWidget()) : nullptr;
    if (window) HandToWindow(QEvent::MouseMove, window->mapFromGlobal(event->globalPosition().toPoint()) + edgeOffset, event);
    event->accept();
    return;
  }
  if (event->buttons() == Qt::NoButton) {
    // The edge says it resizes before it is pressed.
    const QPoint pos = event->position().toPoint();
    if (BeyondEdge(pos) == QPoint(-1, -1)) {
      unsetCursor();
    } else {
      setCursor(pos.y() < kEdgeBand ? Qt::SplitVCursor : Qt::SplitHCursor);
    }
  }
  event->ignore();
}

void DockTitle::mouseReleaseEvent(QMouseEvent* event) {
  if (edgeHeld && event->button() == Qt::LeftButton) {
    edgeHeld = false;
    auto* window = dock ? qobject_cast<QMainWindow*>(dock->parentWidget()) : nullptr;
    if (window) HandToWindow(QEvent::MouseButtonRelease, window->mapFromGlobal(event->globalPosition().toPoint()) + edgeOffset, event);
    event->accept();
    return;
  }
  if (event->button() != Qt::RightButton) {
    // A folded panel's strip is the whole of what shows of it: a click anywhere on it
    // unfolds the panel, as its chevron does, where a press that went on to drag the
    // panel away stays a drag. The panel ends its drag either way.
    const QPoint pressed = std::exchange(railPressedAt, QPoint(-1, -1));
    const bool click = event->button() == Qt::LeftButton && lying && pressed != QPoint(-1, -1) &&
                       (event->globalPosition().toPoint() - pressed).manhattanLength() < QApplication::startDragDistance();
    if (click && dock && PanelFold::Folded(dock))
      QTimer::singleShot(0, this, [this] {
        if (dock && lying && PanelFold::Folded(dock)) PanelFold::SetFolded(dock, false);
      });
    event->ignore();
    return;
  }
  if (!menuShown) {
    OpenMenu(event->globalPosition().toPoint());
    menuShown = true;
  }
  event->accept();
}

void DockTitle::contextMenuEvent(QContextMenuEvent* event) {
  // A right click may bring both this and the release; whichever comes first opens it.
  if (!menuShown) {
    OpenMenu(event->globalPos());
    menuShown = true;
  }
  event->accept();
}

void DockTitle::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (!lying || !dock) return;
  int top = 10;
  if (closeButton) {
    top = closeButton->geometry().bottom() + 1 + 10;
  } else if (foldButton) {
    top = foldButton->geometry().bottom() + 1 + 10;
  }
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setFont(label->font());
  painter.setPen(kBright);
  const QFontMetrics metrics(label->font());
  const QString title = metrics.elidedText(dock->windowTitle(), Qt::ElideRight, height() - top - 4);
  painter.translate((width() - metrics.ascent()) / 2, top);
  painter.rotate(90);
  painter.drawText(0, 0, title);
}

void DockTitle::OpenMenu(const QPoint& globalPos) {
  if (!dock) return;
  QPointer<QDockWidget> held = dock;
  auto* window = qobject_cast<QMainWindow*>(dock->parentWidget());
  const QDockWidget::DockWidgetFeatures features = dock->features();
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose, true);

  const bool folded = PanelFold::Folded(dock);
  QAction* fold = menu->addAction(folded ? QStringLiteral("Expand") : QStringLiteral("Collapse"));
  HandId(fold, folded ? QStringLiteral("panel-menu.expand") : QStringLiteral("panel-menu.collapse"));
  connect(fold, &QAction::triggered, this, [held, folded] {
    if (held) PanelFold::SetFolded(held, !folded);
  });

  QAction* close = menu->addAction(QStringLiteral("Close"));
  HandId(close, QStringLiteral("panel-menu.close"));
  if (features.testFlag(QDockWidget::DockWidgetClosable)) {
    connect(close, &QAction::triggered, this, [held] { ClosePanel(held); });
  } else {
    close->setEnabled(false);
    close->setStatusTip(QStringLiteral("this panel is built without a close"));
  }
  menu->addSeparator();

  const bool onRight = window && window->dockWidgetArea(dock) == Qt::RightDockWidgetArea;
  QAction* move = menu->addAction(onRight ? QStringLiteral("Move to Left Side") : QStringLiteral("Move to Right Side"));
  HandId(move, onRight ? QStringLiteral("panel-menu.move-to-left-side") : QStringLiteral("panel-menu.move-to-right-side"));
  move->setEnabled(window && features.testFlag(QDockWidget::DockWidgetMovable));
  QPointer<QMainWindow> heldWindow(window);
  connect(move, &QAction::triggered, this, [held, heldWindow, onRight] {
    if (!held || !heldWindow) return;
    if (held->isFloating()) held->setFloating(false);
    heldWindow->addDockWidget(onRight ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea, held);
    held->show();
  });

  const bool floating = dock->isFloating();
  QAction* floatAction = menu->addAction(floating ? QStringLiteral("Dock") : QStringLiteral("Float"));
  HandId(floatAction, floating ? QStringLiteral("panel-menu.dock") : QStringLiteral("panel-menu.float"));
  floatAction->setEnabled(features.testFlag(QDockWidget::DockWidgetFloatable));
  connect(floatAction, &QAction::triggered, this, [held, floating] {
    if (held) held->setFloating(!floating);
  });

  QPointer<QAction> reset = WorkspaceReset(window);
  QAction* resetAction = menu->addAction(QStringLiteral("Reset Layout"));
  HandId(resetAction, QStringLiteral("panel-menu.reset-layout"));
  if (reset && reset->isEnabled()) {
    connect(resetAction, &QAction::triggered, this, [reset] {
      if (reset) reset->trigger();
    });
  } else {
    resetAction->setEnabled(false);
    resetAction->setStatusTip(QStringLiteral("the Window menu has no reset for this workspace yet"));
  }
  menu->popup(globalPos);
}

TitleWhenShown::TitleWhenShown(QDockWidget* dock, std::function<void(const QString&)> help)
    : QObject(dock), served(dock), openHelp(std::move(help)) {
  setObjectName(QLatin1String(kPendingName));
  dock->installEventFilter(this);
}

TitleWhenShown::~TitleWhenShown() = default;

bool TitleWhenShown::eventFilter(QObject* watched, QEvent* event) {
  // Sent as the panel is shown, before anything of it is laid out or drawn.
  if (watched == served && event->type() == QEvent::ShowToParent) FitNow();
  return QObject::eventFilter(watched, event);
}

void TitleWhenShown::FitNow() {
  if (fitted) return;
  fitted = true;
  setObjectName(QString());
  served->removeEventFilter(this);
  if (auto* dock = qobject_cast<QDockWidget*>(served)) Install(dock, openHelp, nullptr, true);
  deleteLater();
}

WatchForDocks::WatchForDocks(QObject* parent, std::function<void(const QString&)> help)
    : QObject(parent), openHelp(std::move(help)) {}

WatchForDocks::~WatchForDocks() = default;

bool WatchForDocks::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ChildAdded) {
    // A widget made with the window as parent joins it before it is fully made, so what
    // it is, its name and its title are read on the next turn of the event loop.
    QPointer<QObject> child = static_cast<QChildEvent*>(event)->child();
    if (child && child->isWidgetType()) {
      QTimer::singleShot(0, this, [this, child] {
        if (auto* dock = qobject_cast<QDockWidget*>(child.data())) Install(dock, openHelp, nullptr);
      });
    }
  }
  return QObject::eventFilter(watched, event);
}

void InstallPanelHelp(QMainWindow* mainWindow, std::function<void(const QString&)> openHelp, QStringList* missed) {
  if (!mainWindow) return;
  // A main window holds its panels as its own children: a search of the whole window,
  // thousands of widgets deep, finds no more.
  for (QDockWidget* dock : mainWindow->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
    Install(dock, openHelp, missed);
  if (mainWindow->findChild<QObject*>(QLatin1String(kWatchName), Qt::FindDirectChildrenOnly)) return;
  auto* watch = new WatchForDocks(mainWindow, std::move(openHelp));
  watch->setObjectName(QLatin1String(kWatchName));
  mainWindow->installEventFilter(watch);
}
