// The models page's actions: add a provider of a kind, remove one from its card, pin a
// job to a provider and model or let it go, and ask the engine which model it would
// choose for a job. One busy flag covers them all; the controls say why they refuse.

#include "assistrecords/AskRecord.h"
#include "common/Sentences.h"
#include "assist/ModelsPage.h"
#include "assist/RouteExplainTable.h"
#include "engine/Engine.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kModelsVerbMs = 30000;
constexpr int kModelsExplainMs = 120000;

const char* const kModelsNoEngine = "Kesk command line not found. Reinstall Kesk.";
const char* const kModelsBusy = "A model operation is running.";
const char* const kModelsNoSlash = "Enter a provider and model separated by a slash.";

// An empty reason enables the button and clears its tooltip; any other greys it and becomes the
// tooltip. The reason is also kept in handWhy, which ModelHand reads when it refuses a greyed
// button; setting an invalid QVariant removes that property.
void ModelsNote(QPushButton* button, const QString& why) {
  if (!button) return;
  button->setEnabled(why.isEmpty());
  button->setToolTip(why);
  button->setProperty("handWhy", why.isEmpty() ? QVariant() : QVariant(why));
}

// A disabled button refuses with its tooltip, which is its reason.
bool ModelsRefused(const QPushButton* button, const char* missing, QString& why) {
  // The caller's text stands in when the button doesn't exist, since there is no tooltip to take a
  // reason from.
  if (!button) {
    why = QLatin1String(missing);
    return true;
  }
  if (!button->isEnabled()) {
    why = button->toolTip();
    return true;
  }
  return false;
}

// "done\nmore" gives "done"; text without a line feed comes back whole.
QString ModelsFirstLine(const QString& text) {
  const qsizetype feed = text.indexOf(u'\n');
  return feed < 0 ? text : text.left(feed);
}

}  // namespace

// Has to be called after each change of busy or of the model text, as the buttons don't follow
// these by themselves. A missing engine is named ahead of a running operation. Assign has one more
// condition, looked at when the common reason is empty: "ollama" greys it, "ollama/" does not.
void ModelsPage::NoteControls() {
  const bool found = !Engine::Locate().isEmpty();
  const QString common = !found ? QLatin1String(kModelsNoEngine) : busy ? QLatin1String(kModelsBusy) : QString();
  ModelsNote(addButton, common);
  QString assign = common;
  // As typed: a slash anywhere, even at either end, lets the text through.
  if (assign.isEmpty() && modelEdit && !modelEdit->text().contains(u'/')) assign = QLatin1String(kModelsNoSlash);
  ModelsNote(assignButton, assign);
  ModelsNote(unassignButton, common);
  ModelsNote(explainButton, common);
}

// A started action has already written its own progress text, so the line is touched for a refusal
// alone.
void ModelsPage::Pressed(bool started, const QString& why) {
  if (!started) resultLabel->setText(Sentences::StandingAlone(why));
}

// True means that the command was started, not that it worked; the outcome comes later, in
// RunSentence's callback.
bool ModelsPage::PressAdd(QString& why) {
  if (ModelsRefused(addButton, "no Add button", why)) return false;
  const QString kind = kindBox->currentText();
  RunSentence({QStringLiteral("models"), QStringLiteral("add"), kind}, QStringLiteral("Adding %1 provider").arg(kind));
  return true;
}

// This one is given an id rather than a button whose tooltip holds the reason, so it checks busy
// and the engine itself.
bool ModelsPage::PressRemove(const QString& id, QString& why) {
  if (busy) {
    why = QLatin1String(kModelsBusy);
    return false;
  }
  if (Engine::Locate().isEmpty()) {
    why = QLatin1String(kModelsNoEngine);
    return false;
  }
  RunSentence({QStringLiteral("models"), QStringLiteral("remove"), id}, QStringLiteral("Removing %1").arg(id));
  return true;
}

bool ModelsPage::PressPin(QString& why) {
  if (ModelsRefused(assignButton, "no Pin button", why)) return false;
  const QString job = jobBox->currentText();
  // The slash was checked in the untrimmed text; trimming takes off outer white space alone, so
  // the slash is still there: " ollama/m " is sent as "ollama/m".
  const QString model = modelEdit->text().trimmed();
  RunSentence({QStringLiteral("route"), QStringLiteral("set"), job, QStringLiteral("--model"), model},
              QStringLiteral("Assigning %1 to %2").arg(job, model));
  return true;
}

bool ModelsPage::PressUnpin(QString& why) {
  if (ModelsRefused(unassignButton, "no Unpin button", why)) return false;
  const QString job = jobBox->currentText();
  // The job alone is sent; whatever stands in the model field plays no part.
  RunSentence({QStringLiteral("route"), QStringLiteral("unset"), job}, QStringLiteral("Unassigning %1").arg(job));
  return true;
}

// Doesn't look at busy itself: the Press functions do that before calling it. The flag is set
// before NoteControls, so the buttons are greyed until the answer arrives.
void ModelsPage::RunSentence(const QStringList& arguments, const QString& title) {
  busy = true;
  resultText = QStringLiteral("%1...").arg(title);
  resultLabel->setText(resultText);
  NoteControls();
  Engine::RunReadableAsync(
      this, arguments,
      [this](const EngineReply& reply) {
        // Cleared before NoteControls runs below, which would otherwise leave the buttons greyed.
        busy = false;
        // A command that ran shows the first line of its sentence, also when it failed; one that
        // didn't run shows the reason.
        resultText = reply.ran ? ModelsFirstLine(reply.sentence()) : reply.reason;
        resultLabel->setText(resultText);
        NoteControls();
        // Whatever the outcome, the engine may hold something new now.
        AskEverything();
      },
      kModelsVerbMs);
}

// Shares the busy flag with the verbs but doesn't read the page's four answers again, and it
// reports in explainLine rather than in the result line.
bool ModelsPage::PressExplain(QString& why) {
  if (ModelsRefused(explainButton, "no Explain button", why)) return false;
  busy = true;
  NoteControls();
  // Copied into the callback, so that a failure names the job that was asked about even if the box
  // has been changed since.
  const QString job = jobBox->currentText();
  explainLine->setText(QStringLiteral("Finding the model for %1...").arg(job));
  Engine::RunJsonAsync(
      this, {QStringLiteral("route"), QStringLiteral("explain"), job},
      [this, job](const EngineReply& reply) {
        busy = false;
        explainError.clear();
        // All three are needed: the command ran, it exited with 0 and its output is a JSON object.
        // Anything else goes to the failure branch, which empties and hides the table so that an
        // earlier job's candidates don't stay under the new message; lastExplain keeps its earlier
        // value.
        if (reply.ran && reply.exitCode == 0 && reply.json.isObject()) {
          lastExplain = reply.json.object();
          DrawExplain(lastExplain);
        } else {
          explainError = reply.ran ? ModelsFirstLine(reply.sentence()) : reply.reason;
          explainLine->setText(QStringLiteral("Model for %1 unavailable: %2").arg(job, explainError));
          explainTable->Show({}, explainError);
          explainTable->hide();
        }
        NoteControls();
      },
      kModelsExplainMs);
  return true;
}

void ModelsPage::DrawExplain(const QJsonObject& explanation) {
  const QJsonObject pick = explanation.value(QLatin1String("pick")).toObject();
  const QJsonValue refusedValue = pick.value(QLatin1String("refused"));
  // A refusal that is null or absent is no string and adds nothing to the line.
  const QString refused =
      refusedValue.isString() ? QStringLiteral("  refused: %1").arg(refusedValue.toString()) : QString();
  const QJsonValue provider = pick.value(QLatin1String("provider"));
  // A provider that is missing, not a string or empty means nothing was picked, and the reason is
  // shown instead. Otherwise provider "ollama", model "m" and source "pin" give "ollama/m by pin".
  const QString chosen = provider.isString() && !provider.toString().isEmpty()
                             ? QStringLiteral("%1/%2 by %3")
                                   .arg(provider.toString(), pick.value(QLatin1String("model")).toString(),
                                        pick.value(QLatin1String("source")).toString())
                             : QStringLiteral("nothing: %1").arg(pick.value(QLatin1String("why")).toString());
  // The five texts go in through one arg() call, so a "%1" inside a value isn't taken for a
  // placeholder, as it could be with chained calls.
  explainLine->setText(QStringLiteral("%1 (%2, task %3): %4%5")
                           .arg(pick.value(QLatin1String("callsite")).toString(),
                                pick.value(QLatin1String("what")).toString(),
                                pick.value(QLatin1String("task")).toString(), chosen, refused));
  AskRecord::Explained explained;
  QString unread;
  // Whatever the reader makes of the whole answer, its candidates are shown.
  AskRecord::ReadExplain(explanation, explained, unread);
  explainTable->Show(explained.candidates, pick.value(QLatin1String("why")).toString());
  explainTable->show();
}
