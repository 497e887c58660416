// The source rows of the AI models page and what their controls do: set or remove a
// source's key in the system key store, add it, test it, and choose which of the
// engine's jobs use it. Each action ends as one outcome line under its row.

#include "assist/AiModelsPage.h"

#include "common/Explain.h"
#include "common/HandId.h"
#include "common/Sentences.h"
#include "engine/Engine.h"
#include "engine/KeyStore.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Applies to each command by itself, so a change of use that needs several commands gives each one
// the full time.
constexpr int kAiSourceVerbMs = 30000;

struct AiUseChoice {
  const char* text;
  const char* data;
};

// The second strings are the values that row.usedFor and SetUsedFor work with, so they must stay
// as they are when the wording changes. Not used comes first because DrawRow falls back to index
// 0.
const AiUseChoice kAiUseChoices[] = {
    {"Not used", "off"}, {"Checking and long runs", "thinking"}, {"Night runs and Ask", "volume"}};

QLabel* AiRowLabel(const QString& text, QWidget* parent, bool grey) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  if (grey) label->setStyleSheet(QStringLiteral("color: %1;").arg(AiModelsPage::Grey()));
  return label;
}

// The first line a command printed; a JSON answer gives the model's reply instead.
QString AiVerbFirstLine(const EngineReply& reply) {
  // An object with an answer of ok gives ok, cut at 80 characters and with line breaks folded into
  // spaces. Plain output of two lines gives the first, and empty output gives an empty string.
  const QJsonDocument document = QJsonDocument::fromJson(reply.out.toUtf8());
  if (document.isObject() && document.object().contains(QLatin1String("answer")))
    return document.object().value(QLatin1String("answer")).toString().simplified().left(80);
  const QString out = reply.out.trimmed();
  const qsizetype end = out.indexOf(u'\n');
  return end < 0 ? out : out.left(end);
}

// True when the engine's routes pin the job site to this source: letting a source go
// unsets only its own sites, never one another source holds.
bool AiRoutedTo(const QString& ref, const QString& site, const QJsonArray& routes) {
  // Narrowing the routes to one site first lets UsedFor, which judges a whole list, answer for
  // that site alone: anything but off means this source holds it.
  QJsonArray ofSite;
  for (const QJsonValue& route : routes)
    if (route.toObject().value(QLatin1String("callsite")).toString() == site) ofSite.append(route);
  return UsedFor(ref, ofSite) != QLatin1String("off");
}

}  // namespace

// Lays out one source as a grid: name and status in row 0, controls in row 1, then the reason Add
// is greyed, the privacy conflict and the last outcome in rows 2 to 4. The handlers capture the
// row by value, because Draw replaces the rows list while these controls may still be handling a
// click.
void AiModelsPage::DrawRow(QWidget* parent, QVBoxLayout* layout, const AiModelRow& row) {
  const QString base = QStringLiteral("ai-models.%1").arg(row.id);
  auto* rowWidget = new QWidget(parent);
  auto* grid = new QGridLayout(rowWidget);
  grid->setContentsMargins(0, 6, 0, 2);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(4);
  grid->setColumnMinimumWidth(0, 170);
  grid->setColumnStretch(1, 1);

  QLabel* name = AiRowLabel(row.name, rowWidget, false);
  name->setStyleSheet(QStringLiteral("font-weight: 600;"));
  grid->addWidget(name, 0, 0, Qt::AlignTop);
  QLabel* status =
      AiRowLabel(row.usage.isEmpty() ? row.status : row.status + QLatin1Char('\n') + row.usage, rowWidget, true);
  status->setToolTip(PlainTip(row.detail));
  HandId(status, base + QStringLiteral(".status"));
  grid->addWidget(status, 0, 1);

  auto* controls = new QWidget(rowWidget);
  auto* line = new QHBoxLayout(controls);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(6);
  // An api source keeps its key button so that the key can be changed or removed. Other sources
  // show it just while the key is missing, so a free row with its key present has none.
  if (!row.keyEnv.isEmpty() && (row.part == QLatin1String("api") || !row.keyPresent)) {
    auto* key = new QPushButton(KeyStore::Has(row.keyEnv) ? QStringLiteral("Change Key...") : QStringLiteral("Set Key..."),
                                controls);
    HandId(key, base + QStringLiteral(".key"));
    key->setToolTip(QStringLiteral("Paste a key; it is kept %1").arg(KeptIn()));
    connect(key, &QPushButton::clicked, this, [this, row] { AskKey(row); });
    line->addWidget(key);
  }
  // One button serves both states: the same arguments add a new source or read the list of an
  // added one again.
  auto* add = new QPushButton(row.added ? QStringLiteral("Update List") : QStringLiteral("Add"), controls);
  HandId(add, base + QStringLiteral(".add"));
  const bool hasAdd = !row.addArgs.isEmpty();
  add->setEnabled(hasAdd);
  // Without arguments the greyed button is shown just for a source that is not added and has
  // nothing to run after a key. When addAfterKey is set the button stays away, because saving the
  // key does the adding.
  add->setVisible(hasAdd || (!row.added && row.addAfterKey.isEmpty()));
  if (hasAdd) {
    add->setToolTip(row.added ? QStringLiteral("Reads its model list again") : QStringLiteral("Adds this source"));
  } else {
    add->setToolTip(PlainTip(row.whyNotAdd));
    if (!row.whyNotAdd.isEmpty()) add->setProperty("handWhy", row.whyNotAdd);
  }
  // RunVerb redraws the page during this click. The handler's copy of the row stays valid through
  // it, because Clear defers the deletion of the button.
  connect(add, &QPushButton::clicked, this,
          [this, row] { RunVerb(row.id, row.addArgs, QStringLiteral("Adding"), true, QString()); });
  line->addWidget(add);

  auto* useLabel = new QLabel(QStringLiteral("Use for"), controls);
  useLabel->setVisible(row.added);
  line->addWidget(useLabel);
  auto* use = new QComboBox(controls);
  HandId(use, base + QStringLiteral(".used-for"));
  for (const AiUseChoice& choice : kAiUseChoices) use->addItem(QLatin1String(choice.text), QLatin1String(choice.data));
  const QString usedFor = row.usedFor.isEmpty() ? QStringLiteral("off") : row.usedFor;
  // A usedFor that matches no choice shows as Not used.
  const int at = use->findData(usedFor, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
  use->setCurrentIndex(at < 0 ? 0 : at);
  use->setToolTip(QStringLiteral(
      "Checking and long runs: the verifier and the marathon. Night runs and Ask: the night shift and Ask."));
  use->setVisible(row.added);
  use->setEnabled(row.added);
  connect(use, &QComboBox::activated, this,
          [this, row, use](int index) { SetUsedFor(row, use->itemData(index).toString()); });
  line->addWidget(use);
  auto* test = new QPushButton(QStringLiteral("Test"), controls);
  HandId(test, base + QStringLiteral(".test"));
  test->setVisible(row.added);
  test->setEnabled(row.added);
  if (row.added)
    test->setToolTip(PlainTip(QStringLiteral("Sends one short prompt to %1%2")
                                  .arg(row.ref, row.cloud ? QStringLiteral(", off this computer") : QString())));
  connect(test, &QPushButton::clicked, this, [this, row] {
    // The JSON form lets AiVerbFirstLine pick out the model's reply. No refresh follows, since a
    // test prompt changes none of the sources the page reads.
    RunVerb(row.id,
            {QStringLiteral("ask"), QStringLiteral("Reply with the single word ok."), QStringLiteral("--model"), row.ref,
             QStringLiteral("--json")},
            QStringLiteral("Testing"), false, QString());
  });
  line->addWidget(test);
  line->addStretch(1);
  grid->addWidget(controls, 1, 1);

  // The row is not on screen yet, so isVisible would be false here whatever was set above;
  // isHidden reports the choice made for this button.
  const bool addShows = !add->isHidden();
  QLabel* why = AiRowLabel(row.addArgs.isEmpty() && addShows ? row.whyNotAdd : QString(), rowWidget, true);
  HandId(why, base + QStringLiteral(".why"));
  why->setVisible(!why->text().isEmpty());
  grid->addWidget(why, 2, 1);

  // Shown when the source is in use, sends prompts away and the level forbids that. For the choice
  // thinking the line begins: Set for checking and long runs, but refused.
  if (row.cloud && row.added && usedFor != QLatin1String("off") && Level() == QLatin1String("local")) {
    QLabel* leaves = AiRowLabel(
        QStringLiteral("Set for %1, but refused while Privacy is This computer only. Pick a local model for it or "
                       "change Privacy.")
            .arg(use->currentText().toLower()),
        rowWidget, true);
    HandId(leaves, base + QStringLiteral(".leaves"));
    grid->addWidget(leaves, 3, 1);
  }

  // The label is new at each draw, so the outcome lives in said under the row's id and survives
  // the rebuild.
  QLabel* outcome = AiRowLabel(said.value(row.id), rowWidget, false);
  HandId(outcome, base + QStringLiteral(".said"));
  outcome->setVisible(!outcome->text().isEmpty());
  grid->addWidget(outcome, 4, 1);
  layout->addWidget(rowWidget);
}

// Opens the dialog and returns at once; what follows happens in the button handlers. A store that
// refuses leaves the dialog open with its reason, and a successful save or removal closes it and
// updates the row.
void AiModelsPage::AskKey(const AiModelRow& row) {
  // The free models come through one OpenRouter key, so the dialog names that service and not the
  // row.
  const QString provider = row.part == QLatin1String("free") ? QStringLiteral("OpenRouter") : row.name;
  const QString base = QStringLiteral("ai-models.%1.key-dialog").arg(row.id);
  auto* dialog = new QDialog(this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(QStringLiteral("%1 API Key").arg(provider));
  HandId(dialog, base);
  auto* layout = new QVBoxLayout(dialog);
  auto* intro = new QLabel(
      QStringLiteral("Paste your %1 API key. It is kept %2 and given only to Kesk's engine.").arg(provider, KeptIn()),
      dialog);
  intro->setWordWrap(true);
  intro->setTextFormat(Qt::PlainText);
  layout->addWidget(intro);
  auto* field = new QLineEdit(dialog);
  // The key is never shown.
  field->setEchoMode(QLineEdit::Password);
  field->setPlaceholderText(QStringLiteral("Paste key"));
  field->setMinimumWidth(360);
  HandId(field, base + QStringLiteral(".field"));
  layout->addWidget(field);
  auto* refused = new QLabel(dialog);
  refused->setWordWrap(true);
  refused->setTextFormat(Qt::PlainText);
  refused->setStyleSheet(QStringLiteral("color: %1;").arg(Grey()));
  HandId(refused, base + QStringLiteral(".refused"));
  refused->hide();
  layout->addWidget(refused);

  auto* box = new QDialogButtonBox(dialog);
  QPushButton* cancel = box->addButton(QDialogButtonBox::Cancel);
  HandId(cancel, base + QStringLiteral(".cancel"));
  QPushButton* save = box->addButton(QStringLiteral("Save"), QDialogButtonBox::AcceptRole);
  HandId(save, base + QStringLiteral(".save"));
  // Remove Key is offered just when the store holds a key under this name.
  if (KeyStore::Has(row.keyEnv)) {
    QPushButton* remove = box->addButton(QStringLiteral("Remove Key"), QDialogButtonBox::DestructiveRole);
    HandId(remove, base + QStringLiteral(".remove"));
    connect(remove, &QPushButton::clicked, dialog, [this, dialog, refused, row] {
      QString reason;
      // On failure the dialog stays open, so the reason can be read and the removal tried again.
      if (!KeyStore::Forget(row.keyEnv, reason)) {
        refused->setText(Sentences::StandingAlone(reason));
        refused->show();
        return;
      }
      dialog->accept();
      said.insert(row.id, QStringLiteral("Key removed."));
      Refresh();
    });
  }
  layout->addWidget(box);

  QString storeWhy;
  // Without a usable key store the reason is shown from the start, and Save stays greyed whatever
  // is typed.
  const bool storeAvailable = KeyStore::Available(storeWhy);
  if (!storeAvailable) {
    refused->setText(storeWhy);
    refused->show();
  }
  const QString saveWhy = storeAvailable ? QStringLiteral("Paste the key first.") : storeWhy;
  // Keeps Save and its stated reason in step with the field. The lambda holds copies because it
  // outlives this method as a slot. With a working store, an empty field greys Save with Paste the
  // key first., and typing abc enables it and removes the reason.
  auto noteSave = [save, storeAvailable, saveWhy](const QString& text) {
    const bool able = storeAvailable && !text.isEmpty();
    save->setEnabled(able);
    save->setProperty("handWhy", able ? QVariant() : QVariant(saveWhy));
  };
  // textChanged has not fired for the empty field yet, so the starting state is set by hand.
  noteSave(QString());
  connect(field, &QLineEdit::textChanged, save, noteSave);
  connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  // Save is handled through its own click, and the box's accepted signal is not connected, so the
  // dialog closes only after the store has taken the key.
  connect(save, &QPushButton::clicked, dialog, [this, dialog, field, refused, row] {
    // The key is copied before the field is emptied. Emptying it also fires textChanged, which
    // greys Save again, so after a refusal the key has to be pasted anew.
    const QString key = field->text().trimmed();
    // The key is kept nowhere in the dialog once Save is pressed.
    field->clear();
    QString reason;
    if (!KeyStore::Save(row.keyEnv, key, reason)) {
      refused->setText(Sentences::StandingAlone(reason));
      refused->show();
      return;
    }
    dialog->accept();
    // A source that is already added, or has no command to follow, just needs a new read.
    // Otherwise the saved key makes adding possible, and RunVerb does it at once and refreshes
    // afterwards.
    if (row.added || row.addAfterKey.isEmpty()) {
      said.insert(row.id, QStringLiteral("Key saved."));
      Refresh();
    } else {
      RunVerb(row.id, row.addAfterKey, QStringLiteral("Key saved. Adding"), true, QStringLiteral("Key saved and added."));
    }
  });
  dialog->setWindowModality(Qt::WindowModal);
  dialog->open();
}

// Runs one engine command for a row and reports it in that row's outcome line: first the doing
// text, then failed, the done text, or the first line of the output. The key is the row's id, the
// same one SetUsedFor uses, so both share one count of turns.
void AiModelsPage::RunVerb(const QString& key, const QStringList& arguments, const QString& doing, bool refresh,
                           const QString& done) {
  said.insert(key, QStringLiteral("%1...").arg(doing));
  // A missing entry starts at 0, so the first command has turn 1. If Test is turn 1 and Add
  // follows as turn 2, the late answer to Test finds 2 and is dropped.
  const int turn = ++verbTurns[key];
  Draw();
  Engine::RunReadableAsync(
      this, arguments,
      [this, key, refresh, done, turn](const EngineReply& reply) {
        if (verbTurns.value(key) != turn) return;
        if (!reply.ran || reply.exitCode != 0)
          said.insert(key, QStringLiteral("failed: %1").arg(reply.sentence().simplified().left(300)));
        else if (!done.isEmpty())
          said.insert(key, done);
        else
          said.insert(key, QStringLiteral("ok: %1").arg(AiVerbFirstLine(reply).left(200)));
        // Refresh draws nothing itself until its answers are in, so the outcome just stored
        // appears with the next Draw.
        if (refresh)
          Refresh();
        else
          Draw();
      },
      kAiSourceVerbMs);
}

// Turns a choice into one command per job site that has to change. Going from thinking to volume
// sets each volume site to this source and unsets the thinking sites it still holds; off wants no
// site, so it only unsets.
void AiModelsPage::SetUsedFor(const AiModelRow& row, const QString& choice) {
  QList<QStringList> commands;
  for (const QString& site : AiSource::kThinkingSites + AiSource::kVolumeSites) {
    const bool wanted = (choice == QLatin1String("thinking") && AiSource::kThinkingSites.contains(site)) ||
                        (choice == QLatin1String("volume") && AiSource::kVolumeSites.contains(site));
    if (wanted)
      commands << QStringList{QStringLiteral("route"), QStringLiteral("set"), site, QStringLiteral("--model"), row.ref};
    else if (AiRoutedTo(row.ref, site, routesReply))
      commands << QStringList{QStringLiteral("route"), QStringLiteral("unset"), site};
  }
  // Choosing Not used for a source that holds no site ends here, with its outcome line and turn
  // untouched.
  if (commands.isEmpty()) return;
  said.insert(row.id, QStringLiteral("Setting what it is used for..."));
  const int turn = ++verbTurns[row.id];
  Draw();
  // Shared by the callbacks of all commands, which run after this method has returned; the last of
  // them to finish frees it.
  struct Pending {
    int left = 0;
    QStringList failures;
  };
  auto pending = std::make_shared<Pending>();
  pending->left = int(commands.size());
  const QString key = row.id;
  for (const QStringList& command : commands) {
    Engine::RunReadableAsync(
        this, command,
        [this, pending, key, turn](const EngineReply& reply) {
          if (!reply.ran || reply.exitCode != 0) pending->failures << reply.sentence();
          // The countdown stands first in the condition, so outdated answers are counted too. With
          // three commands left goes 2, 1, 0, and only the answer that reaches 0 writes the
          // outcome, in whatever order they come.
          if (--pending->left > 0 || verbTurns.value(key) != turn) return;
          said.insert(key, pending->failures.isEmpty()
                               ? QStringLiteral("ok: the engine's jobs are pinned")
                               : QStringLiteral("failed: %1").arg(pending->failures.join(QStringLiteral("; ")).simplified()));
          // Commands that succeeded are not undone when another fails, so the routes are read
          // again and the chooser shows what the engine now holds.
          Refresh();
        },
        kAiSourceVerbMs);
  }
}
