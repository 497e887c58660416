// The chat's model picker, its privacy rule and the project's autonomy mode, with the
// engine reads made on the panel's first show.

#include "assist/AssistChat.h"

#include "assist/AssistCells.h"
#include "assist/LocalModelSetup.h"
#include "common/Explain.h"
#include "common/HandId.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QWidgetAction>

namespace {

// The first sentence of a why text, without its final full stop.
QString PickerFirstSentence(const QString& why) {
  QString first = why;
  const int cut = first.indexOf(QLatin1String(". "));
  // The cut keeps the full stop so that the next line removes it in both cases: "No key. Add one."
  // becomes "No key." and then "No key". A stop without a space after it, as in "3.5", does not
  // cut.
  if (cut >= 0) first = first.left(cut + 1);
  if (first.endsWith(QLatin1Char('.'))) first.chop(1);
  return first;
}

// A reply that ran and exited with 0 still fails here when its JSON is an array or missing, so
// callers may take the object without another check.
bool PickerReplyIsObject(const EngineReply& answer) {
  return answer.ran && answer.exitCode == 0 && answer.json.isObject();
}

}  // namespace

// Without an engine the picker is still filled from what is known already. With one, three reads
// run side by side and may answer in any order. A failed read changes nothing but the pending
// count.
void AssistChat::ReadEngine() {
  if (Engine::Locate().isEmpty()) {
    RebuildRows();
    return;
  }
  if (state && !state->ProvidersHaveBeenRead()) state->ReadProviders();
  // The panel may be gone before an answer comes, so the callbacks go through this pointer, which
  // turns null with it.
  QPointer<AssistChat> self(this);
  auto read = [this, self](const QStringList& words, std::function<void(const QJsonObject&)> use) {
    ++readsPending;
    Engine::RunJsonAsync(
        this, words,
        [self, use](const EngineReply& answer) {
          if (!self) return;
          // Lowered for failed answers too, and before use runs, so whatever use refreshes no
          // longer counts this read as pending.
          --self->readsPending;
          if (PickerReplyIsObject(answer)) use(answer.json.object());
        },
        120000);
  };
  read({QStringLiteral("models"), QStringLiteral("tiers")},
       [self](const QJsonObject& object) {
         // Set before ShowTiers, which rebuilds the rows at once and reads this flag while doing
         // so.
         self->tiersOllamaAnswering = object.value(QLatin1String("ollamaAnswering")).toBool();
         self->ShowTiers(ChatRules::ReadTiers(object));
       });
  read({QStringLiteral("route"), QStringLiteral("plan"), QStringLiteral("list")},
       [self](const QJsonObject&) { self->NoteStatus(); });
  read({QStringLiteral("budget")}, [self](const QJsonObject& object) {
    self->ShowBudget(object.value(QStringLiteral("spent")).toDouble(), object.value(QStringLiteral("cap")).toDouble());
  });
}

void AssistChat::ShowTiers(const QList<ChatRules::TierRow>& rows) {
  tiers = rows;
  RebuildRows();
}

void AssistChat::ShowBudget(double, double) { NoteStatus(); }

void AssistChat::ShowPlan(const QString&, const QString&) { NoteStatus(); }

// Makes the rows from the providers, tiers, privacy and the Ollama state, so it has to run again
// when one of them changes. It then settles the choice and refreshes what depends on it. The
// remembered name is only read here; Choose is what writes it.
void AssistChat::RebuildRows() {
  pickRows = ChatRules::PickRows(state ? state->Providers() : QList<SlmProvider>(), tiers, privacy.LocalOnly(),
                                 LocalModelRecord::OllamaHereFrom(tiersOllamaAnswering, LocalModelSetup::Instance()->inputs));
  // The remembered choice comes back as soon as it may answer again: the panel is made
  // under the strictest privacy, before the dock gives it the project's own, and a
  // fallback made meanwhile must not cost the person the model they picked.
  QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kesk"), QStringLiteral("KeskLayout"));
  const QString remembered = settings.value(QStringLiteral("AssistChat/model")).toString();
  bool stays = false;
  bool comesBack = false;
  for (const ChatRules::PickRow& row : pickRows) {
    if (row.label == chosenModel && row.enabled) stays = true;
    if (!remembered.isEmpty() && row.label == remembered && row.enabled) comesBack = true;
  }
  // With B remembered and A current, an enabled B wins even though A could stay. If B is disabled,
  // an enabled A stays. If neither is enabled, the first row is taken whether or not it can
  // answer.
  if (comesBack)
    chosenModel = remembered;
  else if (!stays)
    chosenModel = pickRows.isEmpty() ? QString() : pickRows.first().label;
  FillPicker();
  NoteChips();
  NoteEmpty();
  NoteControls();
  NoteStatus();
}

// Falls back to the first row when the name matches none. With no rows it gives a blank row marked
// enabled, so an empty label, not enabled, tells that there is no model.
ChatRules::PickRow AssistChat::Chosen() const {
  for (const ChatRules::PickRow& row : pickRows)
    if (row.label == chosenModel) return row;
  if (!pickRows.isEmpty()) return pickRows.first();
  ChatRules::PickRow none;
  none.enabled = true;
  return none;
}

// Looks through the whole Subscription group before Your Keys, in row order, passing over disabled
// rows and the picked one. With a Subscription model picked, another one there still comes first.
// An empty label means none was found.
ChatRules::PickRow AssistChat::Stronger() const {
  const QString picked = Chosen().label;
  for (const char* group : {"Subscription", "Your Keys"})
    for (const ChatRules::PickRow& row : pickRows)
      if (row.group == QLatin1String(group) && row.enabled && row.label != picked) return row;
  ChatRules::PickRow none;
  none.enabled = true;
  return none;
}

// True only when the model was taken. A disabled row says why and leaves the choice alone; an
// unknown key gives false without a word.
bool AssistChat::Choose(const QString& key) {
  for (const ChatRules::PickRow& row : pickRows) {
    if (row.label != key) continue;
    if (!row.enabled) {
      Say(row.why);
      return false;
    }
    chosenModel = key;
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kesk"),
                       QStringLiteral("KeskLayout"));
    settings.setValue(QStringLiteral("AssistChat/model"), key);
    FillPicker();
    NoteChips();
    NoteEmpty();
    NoteControls();
    NoteStatus();
    return true;
  }
  return false;
}

void AssistChat::UseStronger() {
  const ChatRules::PickRow row = Stronger();
  // The question is asked again only once the choice has succeeded, otherwise it would go to the
  // same model.
  if (!row.label.isEmpty() && Choose(row.label)) Retry();
}

void AssistChat::FillPicker() {
  modelMenu->clear();
  bool image = false;
  for (const ChatRules::Attachment& attachment : attachments)
    if (attachment.label == QLatin1String("Image")) image = true;
  int n = 0;
  QString group;
  for (const ChatRules::PickRow& row : pickRows) {
    // Counts models but not headings, so the ids follow pickRows. The test for 1 gives the first
    // row a heading even if its group is empty and equals the starting value. Rows of a group must
    // stand together, or its heading appears twice.
    ++n;
    if (n == 1 || row.group != group) {
      if (!modelMenu->isEmpty()) modelMenu->addSeparator();
      auto* heading = new QWidgetAction(modelMenu);
      auto* label = new QLabel(row.group);
      label->setTextFormat(Qt::PlainText);
      label->setStyleSheet(
          QStringLiteral("background: transparent; color: %1; font-weight: bold; padding: 6px 12px 2px 12px;")
              .arg(QStringLiteral("#8a8f98")));
      label->setProperty("pickerGroup", row.group);
      heading->setDefaultWidget(label);
      // Disabled so that the heading cannot be picked like a model.
      heading->setEnabled(false);
      modelMenu->addAction(heading);
      group = row.group;
    }
    QString text = row.label;
    if (row.enabled) {
      if (row.readsImages)
        text += QStringLiteral("    Reads images");
      else if (image)
        text += QStringLiteral("    Cannot read images");
    } else {
      text += QStringLiteral("    ") + PickerFirstSentence(row.why);
    }
    QAction* entry = modelMenu->addAction(text);
    entry->setCheckable(true);
    entry->setChecked(row.label == chosenModel);
    entry->setEnabled(row.enabled);
    const QString tip = row.enabled ? ChatRules::Tip(row.readsImages ? QStringLiteral("Reads text and images")
                                                                    : QStringLiteral("Reads text; images go as their measured facts"),
                                                    {}, {})
                                   : row.why;
    entry->setToolTip(PlainTip(tip));
    entry->setStatusTip(tip.section(QLatin1Char('\n'), 0, 0));
    HandId(entry, QStringLiteral("assist-chat.model-%1").arg(n));
    const QString key = row.label;
    connect(entry, &QAction::triggered, this, [this, key] { Choose(key); });
  }
  modelMenu->addSeparator();
  QAction* manage = modelMenu->addAction(QStringLiteral("Manage Models..."));
  manage->setToolTip(
      ChatRules::Tip(QStringLiteral("Connects or installs models in %1").arg(AssistCells::ModelsPath()), {},
                     QStringLiteral("kesk models")));
  HandId(manage, QStringLiteral("assist-chat.manage-models"));
  connect(manage, &QAction::triggered, this, &AssistChat::ModelsWanted);
  // Taken from Chosen, so the button names the fallback row when chosenModel matches none.
  const QString label = Chosen().label;
  modelButton->setText(label.isEmpty() ? QStringLiteral("No model") : label);
}

void AssistChat::OpenPicker() {
  // Filled again because the attachments may have changed the image notes, and before measuring,
  // so the height fits these entries. A menu 300 pixels high opens 300 above the button's top
  // edge.
  FillPicker();
  const QSize size = modelMenu->sizeHint();
  modelMenu->popup(modelButton->mapToGlobal(QPoint(0, -size.height())));
}

void AssistChat::SetPrivacy(const ChatRules::Privacy& next) {
  privacy = next;
  RebuildRows();
}

// An unknown label or a missing project changes nothing. With the engine in use, the new mode
// counts only once its answer confirms it; otherwise it is set at once.
void AssistChat::ChangeAutonomy(const QString& label) {
  const QString mode = ChatRules::AutonomyMode(label);
  if (mode.isEmpty() || projectDir.isEmpty()) return;
  if (usesEngine && !Engine::Locate().isEmpty()) {
    ReadAutonomy({QStringLiteral("autonomy"), mode, QStringLiteral("--project"), Slug()}, true);
    return;
  }
  ShowAutonomy(mode, QString());
}

void AssistChat::ReadAutonomy(const QStringList& words, bool sayRefusal) {
  // Each call takes the next number. If call 5 answers after call 6 was made, 5 no longer matches
  // and its answer is dropped, even a refusal.
  const quint64 asked = ++autonomyAsks;
  QPointer<AssistChat> self(this);
  Engine::RunJsonAsync(
      this, words,
      [self, asked, sayRefusal](const EngineReply& answer) {
        // The autonomy of a project opened or chosen since is not overwritten.
        if (!self || asked != self->autonomyAsks) return;
        if (PickerReplyIsObject(answer)) {
          const QJsonObject object = answer.json.object();
          self->ShowAutonomy(object.value(QStringLiteral("mode")).toString(),
                             object.value(QStringLiteral("says")).toString());
          return;
        }
        if (!sayRefusal) return;
        self->Say(answer.sentence());
        // The box may still show the refused pick; showing the old mode again puts it back.
        self->ShowAutonomy(self->autonomy, QString());
        if (ChatRules::AutonomyLabel(self->autonomy).isEmpty()) {
          // No mode was known before: the box goes back to where it started.
          const bool was = self->autonomyBox->blockSignals(true);
          self->autonomyBox->setCurrentText(QStringLiteral("Key gates"));
          self->autonomyBox->blockSignals(was);
        }
      },
      120000);
}

// A mode without a label is still stored, but the box keeps its text.
void AssistChat::ShowAutonomy(const QString& mode, const QString& says) {
  autonomy = mode;
  autonomyNote = says;
  const QString label = ChatRules::AutonomyLabel(mode);
  if (!label.isEmpty()) {
    // Setting the box from code must not pass for a pick by the person. The former state is put
    // back rather than false, so a block set by a caller holds.
    const bool was = autonomyBox->blockSignals(true);
    autonomyBox->setCurrentText(label);
    autonomyBox->blockSignals(was);
  }
  NoteControls();
}

// The path is cleaned first because "/work/bracket/" would otherwise give an empty name instead of
// "bracket".
QString AssistChat::Slug() const { return QFileInfo(QDir::cleanPath(projectDir)).fileName(); }
