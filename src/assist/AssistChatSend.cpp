// The road of one question through the chat: the checks that may refuse it, the ask
// of the shared assistant state, the reply that grows while the engine streams, the
// drawing of the final answer with its steps, and stopping.

#include "assist/AssistChat.h"

#include "assistrecords/AskRecord.h"
#include "assist/AssistChatInput.h"
#include "assist/AssistChatMessage.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// Send starts a question, AskChanged follows it while it streams, and FinishWith ends it, whether
// it was answered, refused or not started. The shared state carries the ask, while askedHere says
// the running question belongs to this chat and askedIn holds the project it was asked in. Send
// must set both, and add the reply message, before it calls Ask, because AskChanged and FinishWith
// rely on them. FinishWith leaves buildable steps in proposed, which ApplyProposed hands on once
// through ApplyWanted.
void AssistChat::Send() {
  const QString text = input->toPlainText().trimmed();
  // Refreshed first, so that the button state and sendWhy tested next match the current text and
  // engine state. Blank text returns without a message.
  NoteControls();
  if (!sendButton->isEnabled()) {
    if (!text.isEmpty()) Say(sendWhy);
    return;
  }
  if (state) {
    QString why;
    if (!state->CanAsk(why)) {
      Say(why);
      return;
    }
  }
  const QString partPath = partSource ? partSource() : QString();
  intent = ChatRules::IntentOf(text, !partPath.isEmpty());
  // A return here or earlier leaves the typed text and the attachments in place, because they are
  // cleared further down, once the options have been built.
  if (!WordsGo(text)) return;
  if (intent == 1) {
    StartDesign(text);
    return;
  }

  SlmAskOptions options;
  QStringList chipTexts;
  // Files and sources accumulate, but there is one part slot: with two attachments of kind 2, the
  // later path replaces the earlier one.
  for (const ChatRules::Attachment& attachment : attachments) {
    if (attachment.kind == 0)
      options.attachments << attachment.path;
    else if (attachment.kind == 1)
      options.sources << attachment.path;
    else if (attachment.kind == 2)
      options.part = attachment.path;
    chipTexts << ChatRules::ChipSaid(attachment);
  }
  // An attached part wins over the open one, which fills in for intent 2 alone.
  if (intent == 2 && options.part.isEmpty()) options.part = partPath;
  const ChatRules::PickRow picked = Chosen();
  options.model = picked.askWith;
  options.keepPrivate = privacy.LocalOnly();
  if (!projectDir.isEmpty()) {
    options.dir = projectDir;
    // The id is made with the first question and then reused, so follow-up questions go to the
    // engine under the same conversation.
    if (conversationId.isEmpty())
      conversationId = ChatRules::NewConversationId(QDateTime::currentMSecsSinceEpoch());
    options.conversation = conversationId;
  }

  Say(QString());
  // FinishWith receives just the ask, so the question is kept here for the exchange it records and
  // for matching the stored one.
  lastQuestion = text;
  lastAttachments = chipTexts;
  lastOptions = options;

  input->clear();
  attachments.clear();
  NoteChips();
  FillPicker();
  emptyPanel->hide();
  for (ChatMessage* message : messages) {
    message->retry->hide();
    message->edit->hide();
  }
  AddUser(text, chipTexts);
  reply = AddReply();
  reply->SetWho(picked.label);
  reply->SetText(QStringLiteral("*Thinking*"), {});
  reply->SetBusy(true);

  notes.clear();
  answeredModel.clear();
  askedHere = true;
  askedIn = projectDir;
  clock.start();
  elapsedMs = -1;
  statusTimer->start();
  if (state) {
    // The count taken before Ask shows whether this call logged an act. If it goes from 4 to 5,
    // the last act holds the reason; if it stays at 4, the last act is an older one and the
    // refusal stays empty.
    const qsizetype logged = state->Acts().size();
    state->Ask(text, options);
    // FinishWith clears askedHere, so a question that already ended during Ask is not finished a
    // second time.
    if (!state->Asking() && askedHere) {
      // The state did not start the question (a file name it would not hand over, say):
      // the reply ends at once with the state's reason, not left thinking for ever.
      SlmAsk unasked;
      unasked.refused = true;
      if (state->Acts().size() > logged) unasked.refusal = state->Acts().last().said;
      FinishWith(unasked);
      return;
    }
  }
  NoteControls();
  NoteStatus();
  ScrollToEnd();
}

ChatMessage* AssistChat::AddUser(const QString& question, const QStringList& chipTexts) {
  auto* message = new ChatMessage(ChatMessage::User, static_cast<int>(messages.size()) + 1, column);
  // Inserting at count() - 1 puts the message before the layout's last item, which therefore stays
  // at the bottom. With 3 items, the message goes in at index 2.
  columnLayout->insertWidget(columnLayout->count() - 1, message);
  messages.append(message);
  message->SetText(question, {});
  message->SetChips(chipTexts.join(QStringLiteral("    ")));
  connect(message->edit, &QPushButton::clicked, this, &AssistChat::EditLast);
  return message;
}

ChatMessage* AssistChat::AddReply() {
  auto* message = new ChatMessage(ChatMessage::Reply, static_cast<int>(messages.size()) + 1, column);
  columnLayout->insertWidget(columnLayout->count() - 1, message);
  messages.append(message);
  return message;
}

// Changes of a question this chat did not ask are ignored. The end is passed on even after a
// project switch, because FinishWith must still stop the timers and drop the reply; streamed text
// of another project goes no further than the askedIn check.
void AssistChat::AskChanged() {
  if (!askedHere || !state) return;
  const SlmAsk& ask = state->AskNow();
  if (!ask.running) {
    Finished();
    return;
  }
  if (askedIn != projectDir) return;
  if (!ask.model.isEmpty()) answeredModel = ask.model;
  if (reply && !ask.text.isEmpty()) {
    QString who = ChatRules::AnsweredBy(answeredModel, pickRows);
    if (who.isEmpty()) who = Chosen().label;
    reply->SetWho(who);
    // Starting a running QTimer restarts its interval, so a fast stream would keep pushing the
    // timeout back.
    if (!replyTimer->isActive()) replyTimer->start();
  }
}

void AssistChat::Finished() { FinishWith(state ? state->AskNow() : SlmAsk()); }

void AssistChat::FinishWith(const SlmAsk& ask) {
  // Cleared before anything else, so later changes of the shared state are ignored by AskChanged
  // and the NoteControls call below no longer counts this question as busy.
  askedHere = false;
  statusTimer->stop();
  replyTimer->stop();
  if (askedIn != projectDir) {
    // Its answer and steps are of the project it was asked in, not of the one read now:
    // neither its text, its time nor its steps come up here.
    elapsedMs = -1;
    reply = nullptr;
    proposed.clear();
    NoteControls();
    NoteStatus();
    return;
  }
  elapsedMs = clock.isValid() ? clock.elapsed() : -1;

  AskExchange exchange;
  // An empty answer object counts as a refusal even when neither flag is set, since there would be
  // nothing to build an exchange from.
  const bool refused = ask.refused || ask.unshaped || ask.answerObject.isEmpty();
  if (refused) {
    exchange.kind = AskExchange::Kind::Refused;
    exchange.question = lastQuestion;
    exchange.refusal = ask.refusal;
    // A stopped question keeps what was streamed before the stop, unverified: the reply
    // goes on showing it under the sentence, and a redraw of the exchange shows it again.
    exchange.answer = ask.text;
  } else {
    exchange = AskRecord::FromAnswer(lastQuestion, ask.answerObject);
    answeredModel = ask.model;
  }
  exchange.at = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
  // The hash comes from the stored conversation, reloaded to include this answer. It is taken only
  // if the last stored question equals this one, so an older exchange's hash is not borrowed;
  // otherwise it stays empty and ApplyProposed makes a live key.
  if (!refused && !projectDir.isEmpty()) {
    LoadConversations();
    if (openConversation >= 0 && openConversation < conversations.size()) {
      const QList<AskExchange> stored = ChatRules::ExchangesOf(conversations[openConversation], asks);
      if (!stored.isEmpty() && stored.last().question == lastQuestion) exchange.hash = stored.last().hash;
    }
  }
  shown.append(exchange);

  proposed.clear();
  if (reply) {
    reply->SetBusy(false);
    QList<ChatRules::StepRow> rows;
    if (refused) {
      if (!exchange.answer.isEmpty()) reply->SetText(exchange.answer, {});
      reply->SetRefused(exchange.refusal, !exchange.answer.isEmpty());
    } else {
      QString who = ChatRules::AnsweredBy(exchange.Who(), pickRows);
      if (who.isEmpty()) who = Chosen().label;
      reply->SetWho(who);
      reply->SetText(exchange.say.isEmpty() ? exchange.answer : exchange.say,
                     ChatRules::MarksFor(exchange.answer, exchange.checked.details), exchange.answer);
      rows = ChatRules::StepsOf(exchange, pickRows);
    }
    // A note holds a word, a text and a feature, separated by tabs. QStringList::value gives an
    // empty string for a missing field, so a note with two fields yields a row without a feature.
    for (const QString& note : notes) {
      const QStringList parts = note.split(QLatin1Char('\t'));
      ChatRules::StepRow row;
      row.word = parts.value(0);
      row.text = parts.value(1);
      row.feature = parts.value(2);
      rows.append(row);
    }
    reply->SetSteps(rows, Selects());
    if (!refused) {
      for (const AskAction& action : exchange.actions)
        if (action.refused.isEmpty() && !action.ops.isEmpty()) proposed.append(action);
      if (intent != 0) {
        if (!proposed.isEmpty()) {
          const bool solo = autonomy == QLatin1String("solo");
          reply->SetDecide(false, !solo, QString());
          connect(reply->applyAll, &QPushButton::clicked, this, &AssistChat::ApplyProposed, Qt::UniqueConnection);
          // The zero timer runs ApplyProposed from the event loop, after this method has finished
          // with the reply and the controls. If Apply all was pressed first, proposed is already
          // empty and the call does nothing.
          if (solo) QTimer::singleShot(0, this, &AssistChat::ApplyProposed);
        } else {
          reply->SetRefused(ChatRules::NoBuildableSteps(), ChatRules::ForeignCode(exchange.answer).isEmpty());
          reply->SetDecide(false, false, Stronger().label);
          connect(reply->stronger, &QPushButton::clicked, this, &AssistChat::UseStronger, Qt::UniqueConnection);
        }
      }
    }
    reply->SetLast(true);
    connect(reply->retry, &QPushButton::clicked, this, &AssistChat::Retry, Qt::UniqueConnection);
  } else if (!refused) {
    for (const AskAction& action : exchange.actions)
      if (action.refused.isEmpty() && !action.ops.isEmpty()) proposed.append(action);
  }
  for (ChatMessage* message : messages) {
    if (message->role != ChatMessage::User) continue;
    message->retry->hide();
    message->edit->hide();
  }
  // Searched from the end, because the reply normally sits after its question; the newest user
  // message alone is marked as last.
  for (int i = static_cast<int>(messages.size()) - 1; i >= 0; --i) {
    if (messages[i]->role == ChatMessage::User) {
      messages[i]->SetLast(true);
      break;
    }
  }
  reply = nullptr;

  if (usesEngine && !Engine::Locate().isEmpty() && !Chosen().local) {
    // The budget answer arrives later, when the chat may be gone; the QPointer is null by then and
    // the answer is dropped.
    QPointer<AssistChat> self(this);
    Engine::RunJsonAsync(
        this, {QStringLiteral("budget")},
        [self](const EngineReply& answer) {
          if (!self || !answer.ran || answer.exitCode != 0 || !answer.json.isObject()) return;
          const QJsonObject object = answer.json.object();
          self->ShowBudget(object.value(QStringLiteral("spent")).toDouble(), object.value(QStringLiteral("cap")).toDouble());
        },
        120000);
  }
  Search(historySearch->text());
  NoteControls();
  NoteStatus();
  ScrollToEnd();
}

// The steps are copied and proposed is emptied before the signal goes out, so a second click, or a
// handler that calls back in, finds nothing to apply. Without a stored hash the key is made from
// the clock: at 5000 ms it is live:chat-5000.
void AssistChat::ApplyProposed() {
  if (proposed.isEmpty() || shown.isEmpty()) return;
  const AskExchange& last = shown.last();
  const QString key = !last.hash.isEmpty()
                          ? last.hash
                          : QStringLiteral("live:chat-%1").arg(QDateTime::currentMSecsSinceEpoch());
  for (ChatMessage* message : messages) message->SetDecide(false, false, QString());
  const QList<AskAction> steps = proposed;
  proposed.clear();
  emit ApplyWanted(last.question, key, steps);
}

// A live design run is interrupted first and the method ends there. A question is stopped only if
// this chat asked it, because the state is shared.
void AssistChat::Stop() {
  if (designRunning && designRun.Alive()) {
    designRun.Interrupt();
    return;
  }
  if (state && state->Asking() && askedHere) state->StopAsk();
}

// Settled means no read is pending and the providers are known, unless there is no state or the
// engine was not asked, when there is nothing to wait for.
bool AssistChat::EngineSettled() const {
  return readsPending == 0 && (!state || state->ProvidersHaveBeenRead() || !engineAsked);
}
