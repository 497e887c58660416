#include "AssistChatTestKit.h"

#include "assist/AssistChatInput.h"
#include "assist/AssistChatMessage.h"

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
    chat.SetPartSource([] { return QStringLiteral("/parts/in-hand.json"); }, nullptr);
    QVERIFY(chat.Choose(kLocalLabel));
    QString reason;
    QVERIFY(chat.Attach(file, reason));
    chat.SetDraft(QStringLiteral("  Make the wall 2 mm thinner  "));
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    chat.sendButton->click();

    QCOMPARE(chat.intent, 2);
    QCOMPARE(chat.lastQuestion, QStringLiteral("Make the wall 2 mm thinner"));
    QCOMPARE(chat.lastOptions.attachments, QStringList{file});
    QCOMPARE(chat.lastOptions.part, QStringLiteral("/parts/in-hand.json"));
    QCOMPARE(chat.lastOptions.model, QStringLiteral("ollama"));
    QVERIFY(chat.lastOptions.keepPrivate);
    QCOMPARE(chat.lastOptions.dir, project.path());
    QVERIFY(chat.conversationId.startsWith(QLatin1String("c-")));
    QVERIFY(chat.conversationId.mid(2).toLongLong() >= before);
    QCOMPARE(chat.lastOptions.conversation, chat.conversationId);
    QCOMPARE(chat.lastAttachments, QStringList{QStringLiteral("notes  Text  3 B")});
    QVERIFY(chat.attachments.isEmpty());
    QCOMPARE(chat.Draft(), QString());
    QCOMPARE(chat.messages.size(), 2);
    QCOMPARE(chat.messages.at(0)->chips->text(), QStringLiteral("notes  Text  3 B"));
    QVERIFY(chat.stopButton->isVisibleTo(&chat));
    QVERIFY(!chat.messages.at(1)->copy->isEnabled());

    QTRY_VERIFY(!chat.askedHere);
    ChatMessage* reply = chat.messages.at(1);
    QCOMPARE(chat.shown.size(), 1);
    QVERIFY(!chat.shown.at(0).hash.isEmpty());  // tied to the line the engine wrote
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
    QCOMPARE(chat.lastOptions.conversation, QString());
    QCOMPARE(chat.conversationId, QString());
    QTRY_VERIFY(!chat.askedHere);
  }

  void aRefusedSendSaysWhyOnlyWhenSomethingWasTyped() {
    SlmState state;
    state.ShowProviders({LocalProvider()});
    AssistChat chat(&state, true);
    emit chat.input->SendWanted();
    QCOMPARE(chat.Said(), QString());
    QVERIFY(chat.messages.isEmpty());
    chat.SetDraft(QStringLiteral("Why?"));
    chat.designBuilding = true;
    chat.Send();
    QCOMPARE(chat.Said(), QStringLiteral("A design is being worked on. Stop it or wait."));
    QCOMPARE(chat.Draft(), QStringLiteral("Why?"));
    QVERIFY(chat.messages.isEmpty());
  }

  void optionLikeWordsAreNotAsked() {
    SlmState state;
    state.ShowProviders({LocalProvider()});
    AssistChat chat(&state, true);
    chat.SetDraft(QStringLiteral("--help me"));
    chat.Send();
    QCOMPARE(chat.Said(), QStringLiteral("--help me was not handed to the engine: it begins with \"-\", so the engine "
                                         "would read it as an option"));
    QVERIFY(chat.messages.isEmpty());
    QVERIFY(!state.Asking());

    // A part the state will not hand over ends the reply at once instead of leaving it
    // thinking.
    chat.SetPartSource([] { return QStringLiteral("-part"); }, nullptr);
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
    QVERIFY(!state.Asking());
    QVERIFY(!chat.askedHere);
    QVERIFY(!chat.designDir.isEmpty());
    QCOMPARE(chat.designBrief, QStringLiteral("Please design a bracket for a 20 mm shaft"));
    QTRY_VERIFY(!chat.designRunning);
  }

  void stopEndsTheAnswerWithARefusal() {
    KeskTest::Env slow("KESK_STANDIN_ASK_TOKEN_MS", "400");
    SlmState state;
    state.ShowProviders({LocalProvider()});
    AssistChat chat(&state, true);
    chat.SetDraft(QStringLiteral("Explain the part"));
    chat.Send();
    QTRY_VERIFY(chat.reply && chat.reply->who->isVisibleTo(chat.reply));
    emit chat.input->StopWanted();
    QTRY_VERIFY(!chat.askedHere);
    QCOMPARE(chat.shown.size(), 1);
    QCOMPARE(chat.shown.at(0).kind, AskExchange::Kind::Refused);
    ChatMessage* reply = chat.messages.at(1);
    QVERIFY2(reply->refused->text().contains(QLatin1String("stopped")), qPrintable(reply->refused->text()));
    QVERIFY(!reply->text->isVisibleTo(reply));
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
    chat.intent = 2;
    chat.lastQuestion = QStringLiteral("Thin the wall");
    chat.AddUser(chat.lastQuestion, {});
    chat.reply = chat.AddReply();
    chat.askedHere = true;
    QSignalSpy apply(&chat, &AssistChat::ApplyWanted);
    state.ShowRecordedAsk(AnswerWithSteps());
    QCOMPARE(chat.proposed.size(), 1);
    ChatMessage* reply = chat.messages.at(1);
    if (autonomy == QLatin1String("solo")) {
      QVERIFY(!reply->applyAll->isVisibleTo(reply));
      QTRY_COMPARE(apply.count(), 1);
    } else {
      QVERIFY(reply->applyAll->isVisibleTo(reply));
      reply->applyAll->click();
      QCOMPARE(apply.count(), 1);
      QVERIFY(!reply->decideRow->isVisibleTo(reply));
    }
    QCOMPARE(apply.at(0).at(0).toString(), QStringLiteral("Thin the wall"));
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
    chat.shown = {stored};
    chat.proposed = {AskAction()};
    QSignalSpy apply(&chat, &AssistChat::ApplyWanted);
    chat.ApplyProposed();
    QCOMPARE(apply.count(), 1);
    QCOMPARE(apply.at(0).at(1).toString(), QStringLiteral("abc123"));
    chat.ApplyProposed();  // nothing left
    QCOMPARE(apply.count(), 1);
  }

  void noStepsOffersTheStrongerRow() {
    SlmState state;
    state.ShowProviders({LocalProvider(), KeyProvider()});
    AssistChat chat(&state, false);
    ChatRules::Privacy any;
    any.mode = QStringLiteral("any");
    chat.SetPrivacy(any);
    QVERIFY(chat.Choose(kLocalLabel));
    chat.intent = 2;
    chat.lastQuestion = QStringLiteral("Thin the wall");
    chat.AddUser(chat.lastQuestion, {});
    chat.reply = chat.AddReply();
    chat.askedHere = true;
    state.ShowRecordedAsk(SlmTestKit::Json(R"({"answer": "```python\nimport bpy\n```", "model": "ollama/llama3.1:8b"})"));
    ChatMessage* reply = chat.messages.at(1);
    QCOMPARE(reply->refused->text(), ChatRules::NoBuildableSteps());
    // Code for another program is hidden behind the sentence.
    QVERIFY(!reply->text->isVisibleTo(reply));
    QCOMPARE(reply->stronger->text(), QStringLiteral("Use ") + kKeyLabel);
    QVERIFY(reply->stronger->isVisibleTo(reply));
  }
};

KESK_TEST(AssistChatSendTest)
#include "AssistChatSendTest.moc"
