// The chat dock's place in the window: made and wired once, shown, pinned, floated and
// put back where it was; its settings live in the layout file, read and written
// through a fresh settings object each time.

#include "assist/AssistChatDock.h"

#include "assist/AssistChat.h"
#include "assist/AssistChatInput.h"
#include "assist/AssistPage.h"
#include "common/AfterFirstPaint.h"
#include "common/HandId.h"
#include "common/Preferences.h"
#include "common/TabAfterContent.h"
#include "project/History.h"

#include <QAction>
#include <QCloseEvent>
#include <QColor>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QSettings>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace {

constexpr int kChatMinWidth = 360;
constexpr int kChatOpenWidth = 440;
constexpr int kSaveDelayMs = 300;

const QString kVisibleKey = QStringLiteral("AssistChat/visible");
const QString kPinnedKey = QStringLiteral("AssistChat/pinned");
const QString kFloatingKey = QStringLiteral("AssistChat/floating");
const QString kGeometryKey = QStringLiteral("AssistChat/geometry");
const QString kWidthKey = QStringLiteral("AssistChat/width");
const QString kAreaKey = QStringLiteral("AssistChat/area");

// The layout file, opened afresh for each read or write so that nothing cached in
// another settings object is written over it.
std::unique_ptr<QSettings> ChatDockLayout() {
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kesk"),
                                     QStringLiteral("KeskLayout"));
}

QString ChatDockButtonStyle() {
  return QStringLiteral(
             "QToolButton { color: %1; border: 1px solid %2; border-radius: 3px; padding: 2px 10px;  margin: 2px 6px; }"
             "QToolButton:hover { color: %3; border-color: %4; }"
             "QToolButton:checked { background: %5; color: %3; border-color: %5; }")
      .arg(QColor(0xc8, 0xc8, 0xc8).name(), QColor(0x38, 0x38, 0x38).name(), QColor(0xff, 0xff, 0xff).name(),
           QColor(0x0e, 0x86, 0xff).name(), QColor(0x2a, 0x3a, 0x4f).name());
}

// Runs a function once, on the turn after the watched window first shows, then goes.
class ChatDockShowWatch : public QObject {
 public:
  ChatDockShowWatch(QObject* watched, QObject* parent, std::function<void()> then)
      : QObject(parent), watched(watched), then(std::move(then)) {}
  bool eventFilter(QObject* object, QEvent* event) override {
    if (object == watched && event->type() == QEvent::Show) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, parent(), then);
      deleteLater();
    }
    return false;
  }

 private:
  QPointer<QObject> watched;
  std::function<void()> then;
};

}  // namespace

AssistChatDock::AssistChatDock(std::unique_ptr<AssistChatWindow> owner)
    : QDockWidget(QStringLiteral("Assistant Chat"), &owner->Host()), window(std::move(owner)) {
  setObjectName(QStringLiteral("AssistChatDock"));
  HandId(this, QStringLiteral("assistant.panel"));
  setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  chat.make = [this] { MakeChat(); };
  saveTimer = new QTimer(this);
  saveTimer->setSingleShot(true);
  saveTimer->setInterval(kSaveDelayMs);
  connect(saveTimer, &QTimer::timeout, this, &AssistChatDock::Save);
}

AssistChatDock::~AssistChatDock() {
  // A run's callbacks may still be held by the Assist page's work; they find no run.
  run.reset();
  pendingDone = nullptr;
}

AssistChatDock* AssistChatDock::Install(std::unique_ptr<AssistChatWindow> answer) {
  if (!answer) return nullptr;
  AssistChatWindow* window = answer.get();
  QMainWindow& host = window->Host();
  auto* dock = new AssistChatDock(std::move(answer));
  host.addDockWidget(Qt::RightDockWidgetArea, dock);
  dock->hide();

  // The page may be made later than the dock: it is wired whenever it is.
  QPointer<AssistChatDock> held(dock);
  window->WirePage([held](AssistPage* page) {
    if (!held) return;
    connect(page, &AssistPage::StepsLanded, held, &AssistChatDock::TakeLanded);
    page->SetAskElsewhere([held] {
      if (held) held->FocusInput();
    });
    // The question being written in the panel is the page's draft: the project keeps it
    // and gives it back.
    page->KeepDraftElsewhere([held] { return held && held->chat.Made() ? held->chat->Draft() : QString(); },
                             [held](const QString& text) {
                               if (held && (held->chat.Made() || !text.isEmpty())) held->chat.Get()->SetDraft(text);
                             });
  });
  window->UnpinPage();

  connect(window, &AssistChatWindow::ProjectLoaded, dock, [dock] {
    if (!dock->isHidden()) dock->NoteProject();
  });
  // Where questions may go is set in the AI preferences: a change there reaches the
  // chat's picker at once (a hidden panel takes it when it is shown).
  connect(Preferences::The(), &Preferences::Changed, dock, [dock](const QString& group) {
    if (group == QLatin1String("ai") && !dock->isHidden()) dock->NoteProject();
  });
  connect(dock, &QDockWidget::visibilityChanged, dock, &AssistChatDock::GuardVisibility);
  connect(window, &AssistChatWindow::WorkspaceChanged, dock, &AssistChatDock::FollowWorkspace);
  // A layout kept holds the chat's least and greatest size even while it is hidden.
  connect(window, &AssistChatWindow::LayoutAboutToKeep, dock, [dock] { dock->chat.Get(); });
  connect(dock, &QDockWidget::topLevelChanged, dock, [dock](bool floating) {
    // A chat not made yet takes the dock's place when it is.
    if (dock->chat.Made()) dock->chat->SetFloating(floating);
    dock->KeepOnTop();
    dock->RestartSaveTimer();
  });
  connect(dock, &QDockWidget::dockLocationChanged, dock, &AssistChatDock::RestartSaveTimer);

  auto* toggle = new QAction(QStringLiteral("Assistant"), &host);
  toggle->setCheckable(true);
  toggle->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+A")));
  toggle->setShortcutContext(Qt::ApplicationShortcut);
  toggle->setToolTip(ChatRules::Tip(QStringLiteral("Shows or hides the Assistant panel"), QStringLiteral("Ctrl+Shift+A"),
                                    QStringLiteral("kesk ask")));
  HandId(toggle, QStringLiteral("assistant.toggle"));
  host.addAction(toggle);
  dock->toggleAction = toggle;
  connect(dock, &QDockWidget::visibilityChanged, toggle, [dock, toggle] { toggle->setChecked(!dock->isHidden()); });
  connect(toggle, &QAction::triggered, dock, &AssistChatDock::Toggle);
  connect(dock->toggleViewAction(), &QAction::triggered, dock, &AssistChatDock::Toggle);

  QTimer::singleShot(0, dock, [dock, toggle] {
    if (!dock->window) return;
    if (QMenu* view = dock->window->ViewMenu()) {
      view->addSeparator();
      view->addAction(toggle);
    }
  });

  auto* button = new QToolButton(host.menuBar());
  button->setObjectName(QStringLiteral("AssistantButton"));
  button->setDefaultAction(toggle);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setAutoRaise(true);
  button->setStyleSheet(ChatDockButtonStyle());
  HandId(button, QStringLiteral("menu-bar.assistant"));
  host.menuBar()->setCornerWidget(button, Qt::TopRightCorner);
  button->show();
  dock->menuButton = button;

  auto* focus = new QAction(QStringLiteral("Focus Assistant Input"), &host);
  focus->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
  focus->setShortcutContext(Qt::ApplicationShortcut);
  focus->setToolTip(ChatRules::Tip(QStringLiteral("Puts the cursor in the Assistant input"), QStringLiteral("Ctrl+L"), QString()));
  HandId(focus, QStringLiteral("assistant.focus-input"));
  host.addAction(focus);
  dock->focusAction = focus;
  connect(focus, &QAction::triggered, dock, &AssistChatDock::FocusInput);

  if (History* history = window->UndoHistory()) {
    dock->notedHistory = int(history->acts.size());
    connect(history, &History::Changed, dock, &AssistChatDock::NoteHistory);
  }
  // The hand is built later in the window's construction; it is looked for once the
  // event loop runs.
  QTimer::singleShot(0, dock, [dock] { dock->NoteHandActs(); });

  dock->Restore();
  // A chat nobody has reached by the first frame is made then, so that opening the
  // panel finds it ready.
  AfterFirstPaint(&host, [held] {
    if (held) held->chat.Get();
  });
  return dock;
}

void AssistChatDock::MakeChat() {
  auto* made = new AssistChat(window ? window->Slm() : nullptr, true, this);
  chat = made;
  // Never narrower than its rows of controls need, or their texts are cut off.
  made->setMinimumWidth(std::max(kChatMinWidth, made->minimumSizeHint().width()));
  setWidget(made);
  // In the Tab order where it would have stood, made with the dock.
  TabOrderAsMadeAfter(this, made);
  // Where the dock is, pinned or floating, as the chat's own buttons say it.
  made->SetPinned(pinned);
  made->SetFloating(isFloating());
  connect(made, &AssistChat::PinToggled, this, &AssistChatDock::Pin);
  connect(made, &AssistChat::FloatToggled, this, &AssistChatDock::Float);
  connect(made, &AssistChat::SelectFeatureWanted, this, [this](const QString& name) {
    if (!SelectFeature(name))
      chat->Say(QStringLiteral("%1 is not in the model tree. Open the part to select it.").arg(name));
  });
  connect(made, &AssistChat::ModelsWanted, this, [this] {
    if (AssistPage* page = Page()) emit page->ModelsWanted();
  });
  connect(made, &AssistChat::ApplyWanted, this, &AssistChatDock::ApplyChatSteps);
  connect(made->input, &QPlainTextEdit::textChanged, this, [this] {
    if (AssistPage* page = Page()) page->DraftEditedElsewhere();
  });
  connect(made, &AssistChat::BuildWanted, this, &AssistChatDock::Build);
  // The part in hand as the Assist page writes it, and the document in front.
  QPointer<AssistChatDock> self(this);
  made->SetPartSource([self] { return self && self->window ? self->window->PartFile() : QString(); },
                      [self] { return self && self->window ? self->window->FrontDocumentPath() : QString(); });
  // A dock already showing shows its chat at once, not on a later turn.
  if (isVisible()) made->show();
}

void AssistChatDock::setVisible(bool shown) {
  if (shown) chat.Get();
  QDockWidget::setVisible(shown);
}

QWidget* AssistChatDock::widget() const { return chat.Get(); }

void AssistChatDock::FocusInput() {
  visible = true;
  if (isHidden()) show();
  raise();
  if (isFloating()) activateWindow();
  chat->FocusInput();
}

void AssistChatDock::Pin(bool on) {
  if (on) {
    pinned = true;
    chat->SetPinned(true);
    if (isHidden()) show();
  } else {
    // Unpinning an open panel leaves it open as an ordinary wanted panel.
    if (!isHidden()) visible = true;
    pinned = false;
    chat->SetPinned(false);
  }
  KeepOnTop();
  Save();
}

void AssistChatDock::KeepOnTop() {
  if (!isFloating()) return;
  const bool onTop = windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  if (onTop == pinned) return;
  // Changing a window's flags hides it; a shown panel is shown again.
  const bool wasVisible = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, pinned);
  if (wasVisible) show();
}

void AssistChatDock::Float(bool on) {
  if (on == isFloating()) return;
  setFloating(on);
  if (on && window) {
    const QRect frame = window->Host().geometry();
    const int width = std::max(this->width(), kChatOpenWidth);
    const int height = std::min(frame.height() - 160, 760);
    resize(width, height);
    move(frame.right() - this->width() - 160, frame.top() + 110);
  }
  chat->SetFloating(on);
  KeepOnTop();
  Save();
}

void AssistChatDock::Save() {
  if (restoring) return;
  auto settings = ChatDockLayout();
  settings->setValue(kVisibleKey, visible);
  settings->setValue(kPinnedKey, pinned);
  settings->setValue(kFloatingKey, isFloating());
  if (isFloating())
    settings->setValue(kGeometryKey, saveGeometry());
  else if (!isHidden())
    settings->setValue(kWidthKey, width());
  if (window) settings->setValue(kAreaKey, int(window->Host().dockWidgetArea(this)));
}

void AssistChatDock::Restore() {
  restoring = true;
  auto settings = ChatDockLayout();
  pinned = settings->value(kPinnedKey, false).toBool();
  if (chat.Made()) chat->SetPinned(pinned);
  if (window && settings->value(kAreaKey, 2).toInt() == 1) window->Host().addDockWidget(Qt::LeftDockWidgetArea, this);
  bool show = false;
  if (qEnvironmentVariableIsSet("KESK_ASSISTANT_STARTS_CLOSED")) {
    pinned = false;
    visible = false;
    if (chat.Made()) chat->SetPinned(false);
  } else {
    if (chat.Made()) chat->SetPinned(pinned);
    visible = settings->value(kVisibleKey, false).toBool();
    show = visible || pinned;
    if (settings->value(kFloatingKey, false).toBool()) {
      setFloating(true);
      restoreGeometry(settings->value(kGeometryKey).toByteArray());
      if (chat.Made()) chat->SetFloating(true);
      KeepOnTop();
    }
  }
  const int width = settings->value(kWidthKey, kChatOpenWidth).toInt();
  if (show) {
    this->show();
    ResizeOnceShown(width);
  }
  restoring = false;
}

void AssistChatDock::ResizeOnceShown(int width) {
  QPointer<AssistChatDock> self(this);
  const auto resize = [self, width] {
    if (!self || !self->window || self->isFloating()) return;
    self->window->Host().resizeDocks({self.data()}, {std::max(width, kChatMinWidth)}, Qt::Horizontal);
  };
  if (!window || window->Host().isVisible()) {
    QTimer::singleShot(0, this, resize);
    return;
  }
  // The window is laid out only when it first shows: a width given before then is lost.
  QMainWindow& host = window->Host();
  host.installEventFilter(new ChatDockShowWatch(&host, this, resize));
}

void AssistChatDock::RestartSaveTimer() { saveTimer->start(); }

void AssistChatDock::Toggle(bool checked) {
  if (checked) {
    const bool opening = isHidden();
    visible = true;
    FocusInput();
    // Opened from its button, the panel takes its kept width as it does at start-up; the
    // dock area would otherwise give it its minimum, which clips the chat's buttons.
    if (opening) ResizeOnceShown(ChatDockLayout()->value(kWidthKey, kChatOpenWidth).toInt());
  } else {
    if (pinned) Pin(false);
    visible = false;
    inAssistWorkspace = false;
    hide();
  }
  Save();
}

void AssistChatDock::GuardVisibility(bool shown) {
  if (restoring) return;
  QPointer<AssistChatDock> self(this);
  if (shown && Wanted()) {
    NoteProject();
  } else if (shown) {
    QTimer::singleShot(0, this, [self] {
      if (self && !self->Wanted() && !self->isHidden()) self->hide();
    });
  } else if (Wanted() && isHidden()) {
    QTimer::singleShot(0, this, [self] {
      if (self && self->Wanted() && self->isHidden()) self->show();
    });
  }
  RestartSaveTimer();
}

void AssistChatDock::FollowWorkspace() {
  inAssistWorkspace = window && window->InAssistWorkspace();
  if (Wanted())
    show();
  else if (!isHidden())
    hide();
}

void AssistChatDock::moveEvent(QMoveEvent* event) {
  QDockWidget::moveEvent(event);
  if (isFloating()) RestartSaveTimer();
}

void AssistChatDock::resizeEvent(QResizeEvent* event) {
  QDockWidget::resizeEvent(event);
  RestartSaveTimer();
}

void AssistChatDock::closeEvent(QCloseEvent* event) {
  visible = false;
  inAssistWorkspace = false;
  if (pinned) {
    pinned = false;
    chat->SetPinned(false);
  }
  QDockWidget::closeEvent(event);
  Save();
}
