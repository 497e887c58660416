#include "AssistChatTestKit.h"

#include "assist/AssistChatInput.h"
#include "assist/AssistChatMessage.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

using namespace AssistChatTestKit;

namespace {

// The stand-in answers through the providers it keeps; the state is given the same.
void KeepProvidersForTheStandIn() {
  Write(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("ai-setup.json")),
        R"({"providers":[{"id":"ollama","models":["llama3.1:8b"]},{"id":"openai","models":["gpt-x"]}]})");
}

// Of the three actions just the first can be built: the second carries a refusal and the third has
// no operations. Tests that use this answer therefore expect one proposed step.
QJsonObject AnswerWithSteps() {
  return SlmTestKit::Json(R"({"answer": "Thin the wall.", "model": "ollama/llama3.1:8b",
    "actions": [{"n": 1, "tool": "part", "step": "Wall 2 mm", "ops": [{"op": "pad"}]},
                {"n": 2, "tool": "part", "step": "Refused step", "refused": "no", "ops": [{"op": "x"}]},
                {"n": 3, "tool": "part", "step": "Empty step", "ops": []}]})");
}

}  // namespace

class AssistChatSendTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    NoEngine();
    SlmTestKit::UseTheStandIn();
    KeepProvidersForTheStandIn();
    // The streaming delay is cleared before each test, so a value left in the environment cannot
    // slow down the tests that want a quick answer.
    qunsetenv("KESK_STANDIN_ASK_TOKEN_MS");
  }

  void aChangeGoesWithItsChipsAndThePartInHand() {
    QTemporaryDir project;
    const QString file = project.filePath(QStringLiteral("notes.txt"));
    Write(file, "abc");
    SlmState state;
    state.ShowProviders({LocalProvider(), KeyProvider()});
    AssistChat chat(&state, true);
    chat.Read(project.path());
    // The part comes from a function, so the chat can ask for it when a message is sent. The path
    // need not exist for this test, as just its passing on is checked.
    chat.SetPartSource([] { return QStringLiteral("/parts/in-hand.json"); }, nullptr);
    QVERIFY(chat.Choose(kLocalLabel));
    QString reason;
    QVERIFY(chat.Attach(file, reason));
    chat.SetDraft(QStringLiteral("  Make the wall 2 mm thinner  "));
    // A new conversation's id is "c-" followed by the time in milliseconds. Taking the time before
    // the click gives a lower bound for that number.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    chat.sendButton->click();

    // Everything from here to the wait is set within the click itself, before any answer can have
    // been handled.
    QCOMPARE(chat.intent, 2);
    QCOMPARE(chat.lastQuestion, QStringLiteral("Make the wall 2 mm thinner"));
    QCOMPARE(chat.lastOptions.attachments, QStringList{file});
    QCOMPARE(chat.lastOptions.part, QStringLiteral("/parts/in-hand.json"));
    // The engine is given the provider's id, while the menu works with the longer label.
    QCOMPARE(chat.lastOptions.model, QStringLiteral("ollama"));
    QVERIFY(chat.lastOptions.keepPrivate);
    QCOMPARE(chat.lastOptions.dir, project.path());
    QVERIFY(chat.conversationId.startsWith(QLatin1String("c-")));
    QVERIFY(chat.conversationId.mid(2).toLongLong() >= before);
    QCOMPARE(chat.lastOptions.conversation, chat.conversationId);
    // A chip is made of the file's name without its ending, its kind and its size, so "notes.txt"
    // with the bytes "abc" gives "notes  Text  3 B". The labels are kept for the sent message
    // while the list of attachments is emptied for the next one.
    QCOMPARE(chat.lastAttachments, QStringList{QStringLiteral("notes  Text  3 B")});
    QVERIFY(chat.attachments.isEmpty());
    QCOMPARE(chat.Draft(), QString());
    // The question and its still empty reply are both there at once. Until the answer is complete
    // Stop takes the place of Send and the reply cannot be copied.
    QCOMPARE(chat.messages.size(), 2);
    QCOMPARE(chat.messages.at(0)->chips->text(), QStringLiteral("notes  Text  3 B"));
    QVERIFY(chat.stopButton->isVisibleTo(&chat));
    QVERIFY(!chat.messages.at(1)->copy->isEnabled());

    QTRY_VERIFY(!chat.askedHere);
    ChatMessage* reply = chat.messages.at(1);
    // One exchange stands for two bubbles, so shown has 1 entry where messages has 2.
    QCOMPARE(chat.shown.size(), 1);
    QVERIFY(!chat.shown.at(0).hash.isEmpty());  // tied to the line the engine wrote
    // The new conversation is appended to the list and becomes the open one, so its index is the
    // last.
    QCOMPARE(chat.openConversation, chat.conversations.size() - 1);
    // A change with no buildable steps says so and keeps the answer's text.
    QCOMPARE(reply->refused->text(), ChatRules::NoBuildableSteps());
    QVERIFY(reply->text->isVisibleTo(reply));
    // Under "local" no stronger row can answer, so none is offered.
    QVERIFY(!reply->decideRow->isVisibleTo(reply));
    QVERIFY(reply->retry->isVisibleTo(reply));
    QVERIFY(chat.messages.at(0)->edit->isVisibleTo(chat.messages.at(0)));
    QVERIFY(reply->copy->isEnabled());
    QVERIFY(chat.elapsedMs >= 0);
    // Parts of the status line are set apart by four spaces. Just the first is compared, because
    // the rest can change from run to run.
    QCOMPARE(chat.StatusSaid().section(QStringLiteral("    "), 0, 0), QStringLiteral("Model: ") + kLocalLabel);
    QVERIFY(chat.sendButton->isVisibleTo(&chat));
  }

  void aQuestionSendsNoPartAndOffersNoDecision() {
    QTemporaryDir project;
    SlmState state;
    state.ShowProviders({LocalProvider()});
    AssistChat chat(&state, true);
    chat.Read(project.path());
    chat.SetPartSource([] { return QStringLiteral("/parts/in-hand.json"); }, nullptr);
    chat.SetDraft(QStringLiteral("What is the mass?"));
    chat.Send();
    // The part source is set here as well, but a plain question does not hand the part over. This
    // is the difference from the change in the test before.
    QCOMPARE(chat.intent, 0);
    QCOMPARE(chat.lastOptions.part, QString());
    QCOMPARE(chat.lastOptions.model, QString());  // the Auto row names none
    QTRY_VERIFY(!chat.askedHere);
    ChatMessage* reply = chat.messages.at(1);
    QVERIFY(!reply->refused->isVisibleTo(reply));
    QVERIFY(!reply->decideRow->isVisibleTo(reply));
    QCOMPARE(reply->copyText, chat.shown.at(0).answer);
  }

  void withoutAProjectNoFolderOrConversationGoes() {
    SlmState state;
    state.ShowProviders({LocalProvider()});
    AssistChat chat(&state, true);
    chat.SetDraft(QStringLiteral("Why?"));
    chat.Send();
    QCOMPARE(chat.lastOptions.dir, QString());
    // A conversation is stored with a project, so without one no id is made, and the question
    // still gets its answer.
    QCOMPARE(chat.lastOptions.conversation, QString());
    QCOMPARE(chat.conversationId, QString());
    QTRY_VERIFY(!chat.askedHere);
  }

  void aRefusedSendSaysWhyOnlyWhenSomethingWasTyped() {
    SlmState state;
    state.ShowProviders({LocalProvider()});
    AssistChat chat(&state, true);
    // An empty field is passed over in silence. With something typed the reason is told instead.
    emit chat.input->SendWanted();
    QCOMPARE(chat.Said(), QString());
    QVERIFY(chat.messages.isEmpty());
    chat.SetDraft(QStringLiteral("Why?"));
    chat.designBuilding = true;
    chat.Send();
    QCOMPARE(chat.Said(), QStringLiteral("A design is being worked on. Stop it or wait."));
    // The refused text stays in the field, so it can be sent again once the design is done.
    QCOMPARE(chat.Draft(), QStringLiteral("Why?"));
    QVERIFY(chat.messages.isEmpty());
  }

  void optionLikeWordsAreNotAsked() {
    SlmState state;
    state.ShowProviders({LocalProvider()});
    AssistChat chat(&state, true);
    // The engine takes its input as arguments, and a leading "-" would make the question an
    // option. This is caught before any bubble is added, so the conversation stays empty.
    chat.SetDraft(QStringLiteral("--help me"));
    chat.Send();
    QCOMPARE(chat.Said(), QStringLiteral("--help me was not handed to the engine: it begins with \"-\", so the engine "
                                         "would read it as an option"));
    QVERIFY(chat.messages.isEmpty());
    QVERIFY(!state.Asking());

    // A part the state will not hand over ends the reply at once instead of leaving it
    // thinking.
    chat.SetPartSource([] { return QStringLiteral("-part"); }, nullptr);
    // The question itself is fine and counts as a change, so the bubbles are added before the part
    // is turned down. The refusal therefore has to be written into the waiting reply, and the
    // timer and the Stop button have to be put back.
    chat.SetDraft(QStringLiteral("Make the wall thinner"));
    chat.Send();
    QVERIFY(!chat.askedHere);
    QCOMPARE(chat.messages.size(), 2);
    ChatMessage* reply = chat.messages.at(1);
    QVERIFY2(reply->refused->text().contains(QLatin1String("-part was not handed to the engine")),
             qPrintable(reply->refused->text()));
    QVERIFY(reply->copy->isEnabled());
    QVERIFY(!chat.statusTimer->isActive());
    QVERIFY(chat.sendButton->isVisibleTo(&chat));
  }

  void aDesignRequestStartsTheDesignAndAsksNothing() {
    QTemporaryDir project;
    SlmState state;
    state.ShowProviders({LocalProvider()});
    AssistChat chat(&state, true);
    chat.Read(project.path());
    chat.SetDraft(QStringLiteral("Please design a bracket for a 20 mm shaft"));
    chat.Send();
    QCOMPARE(chat.intent, 1);
    // A design request takes another way than a question: the state is not asked and no reply is
    // awaited, but a design folder is set and the text is kept as the brief.
    QVERIFY(!state.Asking());
    QVERIFY(!chat.askedHere);
    QVERIFY(!chat.designDir.isEmpty());
    QCOMPARE(chat.designBrief, QStringLiteral("Please design a bracket for a 20 mm shaft"));
    // Wait for the design run to end, so that it is not still working when the project folder is
    // removed at the end of the test.
    QTRY_VERIFY(!chat.designRunning);
  }

  // Stopped half way, the reply keeps what was streamed under the stop sentence, as the
  // hand reads it, as Copy takes it and as a redraw of the conversation shows it again.
  void aStoppedAnswerKeepsTheTextStreamedSoFar() {
    // With 300 ms for each token there is time to stop after the first words and before the last.
    KeskTest::Env slow("KESK_STANDIN_ASK_TOKEN_MS", "300");
    SlmState state;
    state.ShowProviders({LocalProvider()});
    AssistChat chat(&state, true);
    chat.SetDraft(QStringLiteral("Explain the part"));
    chat.Send();
    // Stopping is useful here only once some text has arrived, so the test waits for the first
    // words in the bubble. The reply pointer is checked first because it may be null.
    QTRY_VERIFY(chat.reply && chat.reply->text->Shown().startsWith(QLatin1String("The stand-in ")));
    emit chat.input->StopWanted();
    QTRY_VERIFY(!chat.askedHere);

    const QString stopped = QStringLiteral("The question was stopped. The unfinished answer is unverified.");
    const QString kept = state.AskNow().text;
    const QString whole =
        QStringLiteral("The stand-in engine has no model to ask, so this is not an answer to: Explain the part");
    // The kept text must be a real beginning of the full answer: shorter than it, and the same up
    // to where it breaks off.
    QVERIFY2(kept.size() < whole.size() && whole.startsWith(kept), qPrintable(kept));
    QCOMPARE(chat.shown.size(), 1);
    // The exchange counts as refused but holds both the stop sentence and the partial answer. A
    // redraw builds the bubbles from this record, so text missing here would be lost from the
    // screen.
    QCOMPARE(chat.shown.at(0).kind, AskExchange::Kind::Refused);
    QCOMPARE(chat.shown.at(0).refusal, stopped);
    QCOMPARE(chat.shown.at(0).answer, kept);

    for (const bool redrawn : {false, true}) {
      if (redrawn) chat.Redraw();
      // The bubble is fetched again in each round, as a redraw can replace the one held before.
      ChatMessage* reply = chat.messages.at(1);
      const QStringList says = reply->Says();
      // Says() folds white space, so the expected text is folded too. The clipboard is compared
      // with the text as it arrived.
      QVERIFY2(says.contains(QStringLiteral("message 2\treply\t") + kept.simplified()), qPrintable(says.join('|')));
      QVERIFY2(says.contains(QStringLiteral("message 2\trefused\t") + stopped), qPrintable(says.join('|')));
      QVERIFY(reply->copy->isEnabled());
      reply->copy->click();
      QCOMPARE(QApplication::clipboard()->text(), kept + QStringLiteral("\n\n") + stopped);
      QVERIFY(reply->retry->isVisibleTo(reply));
    }
  }

  // A question still out when the chat is read for another project is that project's:
  // its answer, its time and its steps do not come up in the conversation read now, and
  // the engine keeps the exchange with the project it was asked in.
  void anAnswerOfAProjectLeftComesUpInNoOther() {
    // The delay keeps the answer on its way while the chat moves on to the second project.
    KeskTest::Env slow("KESK_STANDIN_ASK_TOKEN_MS", "100");
    QTemporaryDir first;
    QTemporaryDir second;
    SlmState state;
    state.ShowProviders({LocalProvider()});
    AssistChat chat(&state, true);
    chat.Read(first.path());
    chat.SetDraft(QStringLiteral("Explain the part"));
    chat.Send();
    QVERIFY(chat.askedHere);
    chat.Read(second.path());
    // The slowed answer has to stream to its end, which can take longer than the usual five
    // seconds of QTRY_VERIFY.
    QTRY_VERIFY_WITH_TIMEOUT(!chat.askedHere, 60000);
    // Make sure that an answer did arrive. Without this the empty conversation below would prove
    // nothing.
    QVERIFY(state.AskNow().answered || !state.AskNow().answerObject.isEmpty());
    QCOMPARE(chat.shown.size(), 0);
    QCOMPARE(chat.messages.size(), 0);
    QVERIFY(chat.proposed.isEmpty());
    // The value -1 stands for no time measured, so the time of the other project's answer was not
    // taken over.
    QCOMPARE(chat.elapsedMs, qint64(-1));
    QVERIFY(QFileInfo::exists(QDir(first.path()).filePath("assist/asks.jsonl")));
    QVERIFY(!QFileInfo::exists(QDir(second.path()).filePath("assist/asks.jsonl")));
  }

  // An engine that refuses before any text leaves nothing to keep: the sentence alone.
  void aRefusedAnswerShowsTheSentenceAlone() {
    KeskTest::Env fail("KESK_STANDIN_ASK_STREAM", "fail");
    SlmState state;
    state.ShowProviders({LocalProvider()});
    AssistChat chat(&state, true);
    chat.SetDraft(QStringLiteral("Explain the part"));
    chat.Send();
    QTRY_VERIFY(!chat.askedHere);
    ChatMessage* reply = chat.messages.at(1);
    // The engine's reason stands alone on the reply, as a sentence.
    QCOMPARE(reply->refused->text(), QStringLiteral("The stand-in was told to refuse the question"));
    QVERIFY(!reply->text->isVisibleTo(reply));
    // With no text in the record there is nothing to show above the sentence, and Copy gives the
    // sentence alone.
    QCOMPARE(chat.shown.at(0).answer, QString());
    reply->copy->click();
    QCOMPARE(QApplication::clipboard()->text(), reply->refused->text());
  }

  // Retry asks the last question again; its answer is tied to the newest line the engine
  // wrote for that question, and to the older line when no new one was written.
  void aRetriedAnswerTakesTheNewestLineOfItsQuestion() {
    QTemporaryDir project;
    // The log and the conversation hold the same question and answer, so the test starts with one
    // old line, "h-old", that a retry could be tied to by mistake.
    Write(project.filePath(QStringLiteral("assist/asks.jsonl")),
          AskLine("How thick is the wall?", "About 5 mm.", "h-old", "2026-01-02T09:00:00.000Z"));
    WriteConversation(project.path(), QStringLiteral("c-1"), {{"How thick is the wall?", "About 5 mm."}},
                      QStringLiteral("2026-01-02T09:00:00.000Z"));
    SlmState state;
    state.ShowProviders({LocalProvider()});
    AssistChat chat(&state, true);
    chat.Read(project.path());
    QCOMPARE(chat.conversationId, QStringLiteral("c-1"));
    QCOMPARE(chat.messages.size(), 2);
    // Retry goes on in the same conversation and adds a new exchange, so shown grows from 1 to 2
    // and the first answer is kept.
    chat.messages.at(1)->retry->click();
    QCOMPARE(chat.lastQuestion, QStringLiteral("How thick is the wall?"));
    QCOMPARE(chat.lastOptions.conversation, QStringLiteral("c-1"));
    QTRY_VERIFY(!chat.askedHere);
    QCOMPARE(chat.shown.size(), 2);
    // The engine appends to its log, so the last entry is the line of this retry.
    const QString newest = chat.asks.last().hash;
    QVERIFY(!newest.isEmpty() && newest != QLatin1String("h-old"));
    QCOMPARE(chat.shown.last().hash, newest);

    // An answer of the same question with no line of its own takes the newest one kept.
    chat.AddUser(chat.lastQuestion, {});
    chat.reply = chat.AddReply();
    chat.askedHere = true;
    state.ShowRecordedAsk(SlmTestKit::Json(R"({"answer": "Thinned again.", "model": "ollama/llama3.1:8b"})"));
    QCOMPARE(chat.shown.size(), 3);
    QCOMPARE(chat.shown.last().hash, newest);
  }

  void proposedStepsWaitForApplyAllUnlessSolo_data() {
    QTest::addColumn<QString>("autonomy");
    QTest::newRow("key gates") << "checkin";
    QTest::newRow("solo") << "solo";
  }
  void proposedStepsWaitForApplyAllUnlessSolo() {
    QFETCH(QString, autonomy);
    SlmState state;
    state.ShowProviders({LocalProvider()});
    AssistChat chat(&state, false);
    chat.autonomy = autonomy;
    // The steps belong to a change, so the intent is set along with the rest that Send would have
    // filled in.
    chat.intent = 2;
    chat.lastQuestion = QStringLiteral("Thin the wall");
    chat.AddUser(chat.lastQuestion, {});
    chat.reply = chat.AddReply();
    chat.askedHere = true;
    // Attached before the answer is fed, because under "solo" the steps go out without a click.
    QSignalSpy apply(&chat, &AssistChat::ApplyWanted);
    state.ShowRecordedAsk(AnswerWithSteps());
    // The step is still held at this point in both modes. Under "solo" it is applied afterwards
    // from the event loop, which is why that branch waits for the signal.
    QCOMPARE(chat.proposed.size(), 1);
    ChatMessage* reply = chat.messages.at(1);
    if (autonomy == QLatin1String("solo")) {
      QVERIFY(!reply->applyAll->isVisibleTo(reply));
      QTRY_COMPARE(apply.count(), 1);
    } else {
      QVERIFY(reply->applyAll->isVisibleTo(reply));
      reply->applyAll->click();
      QCOMPARE(apply.count(), 1);
      // Once applied there is nothing left to decide, so the whole row goes away and the steps
      // cannot be sent twice from it.
      QVERIFY(!reply->decideRow->isVisibleTo(reply));
    }
    QCOMPARE(apply.at(0).at(0).toString(), QStringLiteral("Thin the wall"));
    // This answer has no line in a history, so the ask is named by a "live:chat-" id. The next
    // test shows the other case, where the hash is used.
    QVERIFY(apply.at(0).at(1).toString().startsWith(QLatin1String("live:chat-")));
    const QList<AskAction> steps = apply.at(0).at(2).value<QList<AskAction>>();
    QCOMPARE(steps.size(), 1);
    QCOMPARE(steps.at(0).step, QStringLiteral("Wall 2 mm"));
    QVERIFY(chat.proposed.isEmpty());
  }

  void applyAllNamesTheAskByItsHistoryHash() {
    AssistChat chat(nullptr, false);
    AskExchange stored;
    stored.question = QStringLiteral("Thin it");
    stored.hash = QStringLiteral("abc123");
    // One stored exchange with a hash and one blank step are all that ApplyProposed needs here, so
    // no question is asked.
    chat.shown = {stored};
    chat.proposed = {AskAction()};
    QSignalSpy apply(&chat, &AssistChat::ApplyWanted);
    chat.ApplyProposed();
    QCOMPARE(apply.count(), 1);
    QCOMPARE(apply.at(0).at(1).toString(), QStringLiteral("abc123"));
    // The first call emptied the proposed steps. A second one must not emit again, or the same
    // change would be made twice.
    chat.ApplyProposed();  // nothing left
    QCOMPARE(apply.count(), 1);
  }

  void noStepsOffersTheStrongerRow() {
    SlmState state;
    state.ShowProviders({LocalProvider(), KeyProvider()});
    AssistChat chat(&state, false);
    ChatRules::Privacy any;
    // The mode "any" lets the key provider answer. Under "local" no stronger row could be offered,
    // and the last check would have nothing to find.
    any.mode = QStringLiteral("any");
    chat.SetPrivacy(any);
    QVERIFY(chat.Choose(kLocalLabel));
    chat.intent = 2;
    chat.lastQuestion = QStringLiteral("Thin the wall");
    chat.AddUser(chat.lastQuestion, {});
    chat.reply = chat.AddReply();
    chat.askedHere = true;
    // The answer holds a script and no actions, so there is nothing to build from it, although the
    // question was a change.
    state.ShowRecordedAsk(SlmTestKit::Json(R"({"answer": "```python\nimport bpy\n```", "model": "ollama/llama3.1:8b"})"));
    ChatMessage* reply = chat.messages.at(1);
    QCOMPARE(reply->refused->text(), ChatRules::NoBuildableSteps());
    // Code for another program is hidden behind the sentence.
    QVERIFY(!reply->text->isVisibleTo(reply));
    // The button names the model it would switch to, and here that is the key provider, as the
    // local one is already picked.
    QCOMPARE(reply->stronger->text(), QStringLiteral("Use ") + kKeyLabel);
    QVERIFY(reply->stronger->isVisibleTo(reply));
  }
};

KESK_TEST(AssistChatSendTest)
#include "AssistChatSendTest.moc"
