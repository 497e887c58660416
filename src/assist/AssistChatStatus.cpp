// The chat explains itself: which controls can be used and why not, what the empty
// conversation says about the connected models, the status line, and the panel's lines
// for the model's hand.

#include "assist/AssistChat.h"
#include "common/Figures.h"

#include "assist/AssistCells.h"
#include "assist/AssistChatInput.h"
#include "assist/AssistChatMessage.h"
#include "assist/LocalModelSetup.h"
#include "common/Explain.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// What Ollama is here, as the AI models page shows it, so that the chat names only
// the controls that page has.
LocalModelRecord::OllamaHere ChatOllamaHere(const AssistChat& chat) {
  return LocalModelRecord::OllamaHereFrom(chat.tiersOllamaAnswering, LocalModelSetup::Instance()->inputs);
}

// The state is shared, so a running question makes this chat busy only when it was asked here.
bool ChatBusy(const AssistChat& chat) {
  return (chat.state && chat.state->Asking() && chat.askedHere) || chat.designRunning;
}

bool ChatEngineMissing(const AssistChat& chat) { return chat.usesEngine && Engine::Locate().isEmpty(); }

}  // namespace

// Recomputes the controls from the current state and keeps none of their earlier settings, so it
// can be called after any change. The first reason that applies wins, and an empty reason is what
// enables Send.
void AssistChat::NoteControls() {
  const bool busy = ChatBusy(*this);
  stopButton->setVisible(busy);
  sendButton->setVisible(!busy);

  QString reason;
  if (ChatEngineMissing(*this)) {
    reason = QStringLiteral("The Kesk command line is missing. Reinstall Kesk.");
  } else if (designRunning || designBuilding) {
    reason = QStringLiteral("A design is being worked on. Stop it or wait.");
  } else if (state && state->Asking()) {
    reason = QStringLiteral("An answer is still arriving. Stop it or wait.");
  } else if (state && !state->ProvidersHaveBeenRead()) {
    reason = QStringLiteral("Reading the connected models.");
  } else if (pickRows.size() > 1 && (!state || !state->Providers().isEmpty())) {
    const ChatRules::PickRow chosen = Chosen();
    if (!chosen.enabled)
      reason = chosen.why;
    else if (input->toPlainText().trimmed().isEmpty())
      reason = QStringLiteral("Type a question to send.");
  } else {
    reason = ChatRules::NoModelSaid(tiers, AssistCells::ModelsPath(), ChatOllamaHere(*this));
  }
  // Send reads this text to tell the user why a question was not accepted, so it must be set
  // together with the button state.
  sendWhy = reason;
  sendButton->setEnabled(reason.isEmpty());
  sendButton->setToolTip(reason.isEmpty() ? ChatRules::Tip(QStringLiteral("Sends the question; Shift+Enter starts a new line"),
                                                           QStringLiteral("Enter"), QStringLiteral("kesk ask"))
                                          : PlainTip(reason));

  attachButton->setEnabled(!busy);
  const QString part = partSource ? partSource() : QString();
  const QString document = documentSource ? documentSource() : QString();
  // Either an open part or an open study is enough to enable the button.
  const bool partKnown = !part.isEmpty() || !document.isEmpty();
  addPartButton->setEnabled(!busy && partKnown);
  addPartButton->setToolTip(partKnown ? ChatRules::Tip(QStringLiteral("Attaches the open part or study"), {},
                                                       QStringLiteral("kesk ask --part"))
                                      : QStringLiteral("No part is open. Open a part or a study first."));

  privacyLabel->setText(privacy.Said());
  privacyLabel->setToolTip(
      QStringLiteral("Where this project's questions may go, set in %1").arg(AssistCells::ModelsPath()));

  autonomyBox->setEnabled(!projectDir.isEmpty());
  // A missing project comes before autonomyNote, because the box is greyed in that case and the
  // tooltip has to say why.
  if (projectDir.isEmpty())
    autonomyBox->setToolTip(QStringLiteral("No project is open. Open a project to set its autonomy."));
  else if (!autonomyNote.isEmpty())
    autonomyBox->setToolTip(PlainTip(autonomyNote));
  else
    autonomyBox->setToolTip(ChatRules::Tip(QStringLiteral("How often the assistant stops for your decision"), {},
                                           QStringLiteral("kesk autonomy")));

  newButton->setEnabled(!busy);
  newButton->setToolTip(busy ? QStringLiteral("An answer is still arriving. Stop it or wait.")
                             : ChatRules::Tip(QStringLiteral("Starts a new conversation"), {},
                                              QStringLiteral("kesk ask --conversation")));
}

void AssistChat::NoteEmpty() {
  // An empty shown list is not enough: FinishWith adds the exchange at the end, so during the
  // first question the reply pointer is what keeps the panel hidden.
  emptyPanel->setVisible(shown.isEmpty() && !reply && !designMessage);
  emptyLine->setText(EmptySaid());
  // True only once the providers have been read and none was found. While they are still being
  // read, the connect button stays hidden and the examples stay visible; without a state it is the
  // reverse.
  const bool readNone = state && state->ProvidersHaveBeenRead() && state->Providers().isEmpty();
  connectButton->setVisible(!state || readNone);
  for (QPushButton* example : exampleButtons) example->setVisible(!readNone && state);
}

// Goes from the most basic obstacle to the chosen model: missing engine, providers still being
// read, then a sentence for the kind of model picked. Without a state, or with no providers, it
// ends at the advice on connecting one.
QString AssistChat::EmptySaid() const {
  if (ChatEngineMissing(*this))
    return QStringLiteral("The Kesk command line is missing. Reinstall Kesk to use the assistant.");
  if (state && !state->ProvidersHaveBeenRead()) return QStringLiteral("Reading the connected models.");
  if (state && !state->Providers().isEmpty()) {
    const ChatRules::PickRow chosen = Chosen();
    if (chosen.group == QLatin1String("Auto")) {
      int usable = 0;
      // Auto is itself a row, so its group is left out, as are disabled rows. With Auto, two
      // enabled models and one disabled, the count is 2.
      for (const ChatRules::PickRow& row : pickRows)
        if (row.enabled && row.group != QLatin1String("Auto")) ++usable;
      return (privacy.LocalOnly() ? QStringLiteral("Auto picks the best of %1 on this machine.")
                                  : QStringLiteral("Auto picks the best of %1 for each question."))
          .arg(privacy.LocalOnly() ? Count(usable, QStringLiteral("model"), QString())
                                   : Count(usable, QStringLiteral("connected model"), QString()));
    }
    if (chosen.where == QLatin1String("This machine"))
      return QStringLiteral("%1 answers on this machine. Nothing leaves it.").arg(chosen.label);
    // The name is the part of the label before its first comma.
    if (chosen.where == QLatin1String("Your subscription"))
      return QStringLiteral("%1 answers through your subscription.").arg(chosen.label.section(QLatin1Char(','), 0, 0));
    if (chosen.where == QLatin1String("Free models"))
      return QStringLiteral("Free models on OpenRouter answer, at no charge.");
    // Looks for the whole phrase, so an earlier comma in the name survives. "Model A, your key" is
    // cut at 7 and gives "Model A"; a label without the phrase gives -1 and is used whole.
    const int cut = chosen.label.indexOf(QLatin1String(", your key"));
    return QStringLiteral("%1 answers, billed to your key.").arg(cut < 0 ? chosen.label : chosen.label.left(cut));
  }
  return ChatRules::NoModelSaid(tiers, AssistCells::ModelsPath(), ChatOllamaHere(*this)) + QLatin1Char('\n') +
         QStringLiteral("The same page also connects your own server, a subscription tool or an API key.");
}

QString AssistChat::StatusSaid() const {
  // Send clears answeredModel, so until the engine names a model the line falls back to the picked
  // row, and to "none" if that has no label.
  QString model = ChatRules::AnsweredBy(answeredModel, pickRows);
  if (model.isEmpty()) model = Chosen().label;
  if (model.isEmpty()) model = QStringLiteral("none");
  const QString modelPart = QStringLiteral("Model: %1").arg(model);
  qint64 ms = elapsedMs;
  // The window's build of a design is part of its work: its time runs on until the
  // build ends.
  if ((askedHere || designRunning || designBuilding) && clock.isValid()) ms = clock.elapsed();
  // Negative means no time is known, so the model stands alone; 0 is a real time and is shown.
  if (ms < 0) return modelPart;
  return modelPart + QStringLiteral("    ") + QStringLiteral("Time: %1").arg(ChatRules::ElapsedSaid(ms));
}

void AssistChat::NoteStatus() { statusLabel->setText(StatusSaid()); }

// Reports the panel as tab-separated lines, read from the widgets themselves rather than worked
// out again. The lines are therefore as fresh as the last NoteControls, NoteEmpty and NoteStatus
// calls.
QStringList AssistChat::WhatItSays() const {
  QStringList lines;
  lines << QStringLiteral("header\tAutonomy\t%1\t%2")
               .arg(autonomyBox->currentText(),
                    autonomyBox->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("greyed"));
  lines << QStringLiteral("header\tbuttons\tNew  History  Float  Pin\tpin %1\tfloat %2")
               .arg(pinButton->isChecked() ? QStringLiteral("on") : QStringLiteral("off"),
                    floatButton->isChecked() ? QStringLiteral("on") : QStringLiteral("off"));
  const bool historyCurrent = pages->currentWidget() == historyPage;
  if (historyCurrent) {
    lines << QStringLiteral("history\tsearch\t%1").arg(historySearch->text());
    // isVisibleTo(this) asks whether the widget would show if the chat did, so the report stays
    // the same while the chat itself is hidden. isVisible() would be false for everything then.
    if (historyNote->isVisibleTo(this)) lines << QStringLiteral("history\tempty\t%1").arg(historyNote->text());
    for (const QString& row : HistoryRows()) lines << QStringLiteral("history\trow\t%1").arg(row);
  } else if (emptyPanel->isVisibleTo(this)) {
    lines << QStringLiteral("empty\tline\t%1").arg(emptyLine->text());
    for (const QPushButton* example : exampleButtons) lines << QStringLiteral("empty\texample\t%1").arg(example->text());
  }
  // Messages, attachments and the input lines are listed on the history page too; the branch above
  // chooses only between the history and empty lines.
  for (const ChatMessage* message : messages) lines << message->Says();
  for (const ChatRules::Attachment& attachment : attachments)
    lines << QStringLiteral("chip\t%1").arg(ChatRules::ChipSaid(attachment));
  if (imageNote->isVisibleTo(this)) lines << QStringLiteral("input\timage note\t%1").arg(imageNote->text());
  lines << QStringLiteral("input\tfield\t%1").arg(input->toPlainText());
  lines << QStringLiteral("input\tmodel\t%1").arg(modelButton->text());
  lines << QStringLiteral("input\tprivacy\t%1").arg(privacyLabel->text());
  // NoteControls shows either Send or Stop, so one line covers both, and it carries the tooltip
  // because that holds the reason for a greyed Send.
  const bool sendShown = sendButton->isVisibleTo(this);
  const QPushButton* button = sendShown ? sendButton : stopButton;
  QString tip = button->toolTip();
  // A line break in the tooltip would split the entry in two for a reader that takes one line per
  // control. "Sends" and "Enter" on two lines become "Sends  |  Enter".
  tip.replace(QLatin1Char('\n'), QStringLiteral("  |  "));
  lines << QStringLiteral("input\t%1\t%2\t%3")
               .arg(sendShown ? QStringLiteral("Send") : QStringLiteral("Stop"),
                    button->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("greyed"), tip);
  if (saidLabel->isVisibleTo(this)) lines << QStringLiteral("said\t%1").arg(saidLabel->text());
  lines << QStringLiteral("status\t%1").arg(statusLabel->text());
  return lines;
}
