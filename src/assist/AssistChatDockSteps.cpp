// The chat dock as a switchboard: the chat's wishes turned into window operations, the
// window's news passed to the chat, and every step the chat wants done handed to the
// Assist page, whose answer is matched to its request by the key.

#include "assist/AssistChatDock.h"

#include "assist/AssistChat.h"
#include "assist/AssistChatMessage.h"
#include "assist/AssistPage.h"
#include "common/Preferences.h"
#include "common/Sidecar.h"
#include "engine/Engine.h"
#include "forms/TimelineStrip.h"
#include "common/ModelHand.h"
#include "project/History.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace {

// Design specs and studies are a few kilobytes; far larger is not one of them.
constexpr qint64 kDesignFileCap = 16ll * 1024 * 1024;

}  // namespace

AssistPage* AssistChatDock::Page() const { return window ? window->Page() : nullptr; }

bool AssistChatDock::SelectFeature(const QString& name) {
  QTreeWidget* tree = window ? window->ModelTree() : nullptr;
  if (!tree || name.isEmpty()) return false;
  for (QTreeWidgetItemIterator it(tree, QTreeWidgetItemIterator::All); *it; ++it) {
    QTreeWidgetItem* item = *it;
    if (!item->data(0, Qt::DisplayRole).toString().contains(name, Qt::CaseInsensitive)) continue;
    tree->setCurrentItem(item);
    tree->scrollToItem(item, QAbstractItemView::EnsureVisible);
    return true;
  }
  return false;
}

QString AssistChatDock::ProjectFolder() const {
  const QString open = window ? window->ProjectRoot() : QString();
  if (!open.isEmpty()) return open;
  const QString root = Engine::ProjectRoot();
  if (!root.isEmpty() && QFileInfo(root).isDir()) return QFileInfo(root).absoluteFilePath();
  // The folder the page was read for, asked without making a page nobody has reached.
  return window ? window->PageFolder() : QString();
}

void AssistChatDock::NoteProject() {
  const QString folder = ProjectFolder();
  ChatRules::Privacy privacy;
  privacy.mode = Preferences::The()->AiPrivacy(folder);
  privacy.confidential = !folder.isEmpty() && Preferences::The()->AiProjectConfidential(folder);
  chat->SetPrivacy(privacy);
  if (folder == lastProjectFolder && chat->projectDir == folder) return;
  lastProjectFolder = folder;
  chat->Read(folder);
}

void AssistChatDock::NoteHistory() {
  const History* history = window ? window->UndoHistory() : nullptr;
  if (!history) return;
  const int count = int(history->acts.size());
  // Acts of others while the chat is out of sight are skipped for good.
  for (int i = notedHistory; i < count; ++i) {
    const History::Act& act = history->acts.at(i);
    // A chat not made yet is out of sight: only the model's acts reach it.
    if (act.by == QLatin1String("model") || (chat.Made() && chat.Made()->isVisible()))
      chat->NoteTimeline(act.title);
  }
  notedHistory = count;
}

void AssistChatDock::NoteHandActs() {
  ModelHand* hand = window ? window->Hand() : nullptr;
  if (!hand) return;
  connect(hand, &ModelHand::Came, this, [this](const HandAct& act) {
    if (act.ok) chat->NoteHandAct(act.label, act.line);
  });
}

QString AssistChatDock::NewApplyKey() {
  // Two applications within one millisecond would share a key, and the first one's
  // answer would then be taken for the second's: the number only ever goes up.
  lastKeyMs = std::max(QDateTime::currentMSecsSinceEpoch(), lastKeyMs + 1);
  return QStringLiteral("live:design-%1").arg(lastKeyMs);
}

void AssistChatDock::Apply(const QString& question, const QList<AskAction>& actions, Done done) {
  AssistPage* page = Page();
  if (!page) {
    if (done) done(false, QStringLiteral("this build has no Assist page to apply steps through"));
    return;
  }
  pendingKey = NewApplyKey();
  pendingDone = std::move(done);
  emit page->ApplyWanted(question, pendingKey, actions);
}

void AssistChatDock::ApplyChatSteps(const QString& question, const QString& key, const QList<AskAction>& actions) {
  AssistPage* page = Page();
  if (!page) {
    chat->Say(QStringLiteral("Steps cannot be applied in this build. It has no Assist page."));
    return;
  }
  // There is one slot for the answer the dock waits for. A design build whose own
  // steps are still out would never hear of them again, so it ends here and says why.
  if (run && pendingDone) {
    pendingDone = nullptr;
    pendingKey.clear();
    BuildEnd(false, QStringLiteral("The build stopped: an answer's steps were applied while it waited for its own."));
  }
  // The answer whose steps these are: a step the window refused is said under it, as
  // well as on the status line, so that it never reads as applied.
  QPointer<ChatMessage> asker;
  for (auto at = chat->messages.crbegin(); at != chat->messages.crend() && !asker; ++at)
    if (*at && (*at)->role == ChatMessage::Reply) asker = *at;
  pendingKey = key;
  QPointer<AssistChatDock> self(this);
  pendingDone = [self, asker](bool ok, const QString& text) {
    if (!self) return;
    self->NoteNewTimeline();
    if (ok) return;
    self->chat->Say(text);
    if (asker) asker->SetRefused(text, true);
  };
  emit page->ApplyWanted(question, key, actions);
}

void AssistChatDock::TakeLanded(const QString& key, bool ok, const QString& text) {
  if (key != pendingKey || !pendingDone) return;
  Done done = std::move(pendingDone);
  pendingDone = nullptr;
  pendingKey.clear();
  done(ok, text);
}

void AssistChatDock::NoteNewTimeline() {
  const TimelineStrip* strip = window ? window->Timeline() : nullptr;
  if (!strip) return;
  const int count = strip->StepCount();
  // A timeline rebuilt shorter is told again from its first step.
  if (notedTimeline > count) notedTimeline = 0;
  for (int i = notedTimeline; i < count; ++i) {
    const TimelineStep& step = strip->Step(i);
    const QString words = step.note.isEmpty() ? step.label : QStringLiteral("%1  %2").arg(step.label, step.note);
    chat->NoteBuilt(QStringLiteral("Timeline"), words, step.label);
    if (run) run->landed.append(step.label);
  }
  notedTimeline = count;
}

AskAction AssistChatDock::ActionOf(int n, const QString& step, const QJsonObject& op) {
  AskAction action;
  action.n = n;
  action.tool = QStringLiteral("design");
  action.step = step;
  action.ops = QJsonArray{op};
  return action;
}

QJsonObject AssistChatDock::ReadJsonFile(const QString& path) {
  // The engine's design flow names these files: a FIFO, a device or a huge file named
  // there must not hang the window, so only a small regular file is read.
  QByteArray bytes;
  QString error;
  Sidecar::CapFault fault = Sidecar::CapFault::None;
  if (!Sidecar::ReadCapped(path, kDesignFileCap, bytes, error, fault)) return QJsonObject();
  return QJsonDocument::fromJson(bytes).object();
}
