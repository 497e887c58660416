/*
 * Drives one AssistChat at a time, with no dock or main window around it, and checks what it says,
 * which controls it enables and what it signals. Provider rows reach the panel through the
 * SlmState passed to it, while the second constructor argument decides whether the panel asks the
 * engine when it is first shown. Many tests put the panel into a state by writing its fields
 * directly. Widgets do not follow such a write until NoteControls or NoteStatus is called, whereas
 * StatusSaid works out its text from the fields when asked.
 */
#include "AssistChatTestKit.h"

#include "assist/AssistChatInput.h"
#include "assist/AssistChatMessage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QScrollArea>
#include <QStackedWidget>

using namespace AssistChatTestKit;

// Wherever a test has an SlmState, it is declared before the chat that gets its pointer, so the
// chat is destroyed first. Keep that order in new tests.
class AssistChatTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before each test and again for each data row, so an engine brought in by
  // one test does not carry over to the next. A test that needs one has to call UseTheStandIn or
  // SetProgramFolder itself, before it makes the chat.
  void init() { NoEngine(); }

  // The setters mirror a state decided elsewhere, so they must stay silent; a signal from them
  // could send the owner round in a loop. Only a press by the person is reported.
  void pinAndFloatMirrorWithoutSignalsButPressesSignal() {
    AssistChat chat(nullptr, false);
    QSignalSpy pinned(&chat, &AssistChat::PinToggled);
    QSignalSpy floating(&chat, &AssistChat::FloatToggled);
    chat.SetPinned(true);
    chat.SetFloating(true);
    QVERIFY(chat.pinButton->isChecked());
    QVERIFY(chat.floatButton->isChecked());
    QCOMPARE(pinned.count(), 0);
    QCOMPARE(floating.count(), 0);
    // Guards against a setter that silences the button while changing it and leaves it silenced,
    // which would lose every later press.
    QVERIFY(!chat.pinButton->signalsBlocked());
    chat.pinButton->click();
    QCOMPARE(pinned.count(), 1);
    // SetPinned(true) left the button checked, so the click unchecks it and the signal carries
    // false.
    QCOMPARE(pinned.at(0).at(0).toBool(), false);
  }

  void anExampleGoesToTheInputAndFocusLeavesHistory() {
    AssistChat chat(nullptr, false);
    chat.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chat));
    chat.historyButton->click();
    QCOMPARE(chat.pages->currentWidget(), chat.historyPage);
    // Pressed while history is the current page, so the press has to fill the input and also bring
    // the conversation back.
    chat.exampleButtons.at(2)->click();
    QCOMPARE(chat.Draft(), QStringLiteral("Make the wall 2 mm thinner and show what changes"));
    // The cast gives both sides of QCOMPARE the same pointer type, which its template needs.
    QCOMPARE(chat.pages->currentWidget(), static_cast<QWidget*>(chat.conversationScroll));
    QVERIFY(!chat.historyButton->isChecked());
    // The cursor ends up behind the inserted text, so the person can go on typing from there.
    QCOMPARE(chat.input->textCursor().position(), chat.Draft().size());
    // Hand ids count from 1 while the list counts from 0: index 2 is example.3.
    QCOMPARE(KeskTest::HandIdOf(chat.exampleButtons.at(2)), QStringLiteral("assist-chat.example.3"));
  }

  void saySetsAndHidesTheSaidLine() {
    AssistChat chat(nullptr, false);
    chat.Say(QStringLiteral("Steps cannot be applied."));
    // The chat is never shown here, so isVisible would be false either way; isVisibleTo asks
    // whether the label would show if the chat did.
    QVERIFY(chat.saidLabel->isVisibleTo(&chat));
    QCOMPARE(chat.saidLabel->text(), QStringLiteral("Steps cannot be applied."));
    chat.Say(QString());
    QVERIFY(!chat.saidLabel->isVisibleTo(&chat));
    QCOMPARE(chat.Said(), QString());
  }

  void theEngineIsReadOnceOnTheFirstShow() {
    SlmTestKit::UseTheStandIn();
    AssistChat chat(nullptr, true);
    QVERIFY(!chat.engineAsked);
    chat.show();
    QVERIFY(chat.engineAsked);
    // Three reads start together on the first show. The count is compared again after hiding and
    // showing, before the test waits for the reads, so a second round would be noticed.
    QCOMPARE(chat.readsPending, 3u);
    chat.hide();
    chat.show();
    QCOMPARE(chat.readsPending, 3u);
    QTRY_COMPARE(chat.readsPending, 0u);
    QVERIFY(chat.EngineSettled());

    // Made with false, the panel never asks the engine, even when shown.
    AssistChat without(nullptr, false);
    without.show();
    QVERIFY(!without.engineAsked);
    QCOMPARE(without.readsPending, 0u);
  }

  void theChosenModelIsReadFromTheLayoutSettings() {
    {
      // The inner scope destroys the settings object, which writes the value out, before the chat
      // is made and looks for it.
      QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kesk"),
                         QStringLiteral("KeskLayout"));
      settings.setValue(QStringLiteral("AssistChat/model"), kKeyLabel);
    }
    SlmState state;
    state.ShowProviders({LocalProvider(), KeyProvider()});
    AssistChat chat(&state, false);
    // Made under "local", the key row cannot answer yet; the project's privacy brings it back.
    QCOMPARE(chat.chosenModel, QStringLiteral("Auto (this machine only)"));
    ChatRules::Privacy any;
    any.mode = QStringLiteral("any");
    chat.SetPrivacy(any);
    QCOMPARE(chat.chosenModel, kKeyLabel);
    QCOMPARE(chat.modelButton->text(), kKeyLabel);
  }

  // Send's reason, first that applies.
  void sendSaysWhyItCannotBeUsed() {
    {
      AssistChat chat(nullptr, true);  // no command line anywhere
      // A running design would give Send a reason of its own, so the text below proves that the
      // missing command line is put first.
      chat.designRunning = true;
      chat.NoteControls();
      QCOMPARE(chat.sendButton->toolTip(), QStringLiteral("The Kesk command line is missing. Reinstall Kesk."));
      QCOMPARE(chat.EmptySaid(), QStringLiteral("The Kesk command line is missing. Reinstall Kesk to use the assistant."));
    }
    // This chat is made with false, so the missing command line is not held against it and the
    // later reasons can be reached one by one.
    SlmState state;
    AssistChat chat(&state, false);
    QVERIFY(!chat.sendButton->isEnabled());
    QCOMPARE(chat.sendButton->toolTip(), QStringLiteral("Reading the connected models."));
    QCOMPARE(chat.EmptySaid(), QStringLiteral("Reading the connected models."));
    // The chat follows the state by itself: no NoteControls call is needed after ShowProviders,
    // unlike after the field writes below.
    state.ShowProviders({LocalProvider()});
    QCOMPARE(chat.sendButton->toolTip(), QStringLiteral("Type a question to send."));
    // A draft of nothing but spaces and line breaks counts as empty.
    chat.SetDraft(QStringLiteral("  \n \n"));
    QVERIFY(!chat.sendButton->isEnabled());
    chat.SetDraft(QStringLiteral("What is the mass?"));
    QVERIFY(chat.sendButton->isEnabled());
    QCOMPARE(chat.sendButton->toolTip(),
             QStringLiteral("Sends the question; Shift+Enter starts a new line\nEnter    kesk ask"));
    // Building alone only withholds Send: Stop stays hidden and New stays enabled. It is
    // designRunning, set further down, that swaps Send for Stop and greys New and Attach.
    chat.designBuilding = true;
    chat.NoteControls();
    QCOMPARE(chat.sendButton->toolTip(), QStringLiteral("A design is being worked on. Stop it or wait."));
    QVERIFY(chat.sendButton->isVisibleTo(&chat));
    QVERIFY(!chat.stopButton->isVisibleTo(&chat));
    QVERIFY(chat.newButton->isEnabled());
    chat.designRunning = true;
    chat.NoteControls();
    QVERIFY(!chat.sendButton->isVisibleTo(&chat));
    QVERIFY(chat.stopButton->isVisibleTo(&chat));
    QVERIFY(!chat.newButton->isEnabled());
    QCOMPARE(chat.newButton->toolTip(), QStringLiteral("An answer is still arriving. Stop it or wait."));
    QVERIFY(!chat.attachButton->isEnabled());
  }

  void withoutModelsTheEmptyPanelSaysHowToSetOneUp() {
    SlmState state;
    // An empty list is still an answer, so the panel stops saying that it is reading the models
    // and explains the setup instead.
    state.ShowProviders({});
    AssistChat chat(&state, false);
    QVERIFY(chat.EmptySaid().startsWith(QLatin1String("No AI model is set up. In Tools > AI Models: ")));
    // Only the start and the end are compared here; the steps between them depend on what the
    // engine reports and have a test of their own.
    QVERIFY(chat.EmptySaid().endsWith(
        QLatin1String("\nThe same page also connects your own server, a subscription tool or an API key.")));
    QVERIFY(chat.sendButton->toolTip().startsWith(QLatin1String("No AI model is set up. In Tools > AI Models: ")));
    QVERIFY(chat.connectButton->isVisibleTo(&chat));
    for (QPushButton* example : chat.exampleButtons) QVERIFY(!example->isVisibleTo(&chat));
  }

  // The first steps name only what Tools > AI Models shows: Install Ollama is there
  // only while Ollama is missing.
  void theFirstStepsNameTheControlsThatAreThere_data() {
    QTest::addColumn<QByteArray>("ollama");
    QTest::addColumn<QString>("steps");
    QTest::newRow("Ollama answers") << QByteArray() << "Press Set Up Small (about 1.8 GB download).";
    QTest::newRow("Ollama missing") << QByteArray("absent")
                                    << "1. Install Ollama, a free program that runs AI models on this computer "
                                       "(Install Ollama opens its download page). 2. Press Set Up Small (about 1.8 GB "
                                       "download).";
  }
  void theFirstStepsNameTheControlsThatAreThere() {
    QFETCH(QByteArray, ollama);
    QFETCH(QString, steps);
    KeskTest::Env here("KESK_STANDIN_OLLAMA", ollama);
    // Undoes the init for this test, since the steps are worded from what the engine reads.
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    SlmState state;
    state.ShowProviders({});
    AssistChat chat(&state, true);
    chat.show();
    // Waits for the reads to finish and the tiers to be filled, because the wording before that is
    // not the final one.
    QTRY_VERIFY(chat.engineAsked && chat.readsPending == 0 && !chat.tiers.isEmpty());
    const QString said = QStringLiteral("No AI model is set up. In Tools > AI Models: ") + steps;
    // EmptySaid has a second line about other ways to connect; section keeps the first line only,
    // which is also the whole tooltip of Send.
    QCOMPARE(chat.EmptySaid().section(QLatin1Char('\n'), 0, 0), said);
    QCOMPARE(chat.sendButton->toolTip(), said);
  }

  void theEmptyLineNamesWhoAnswers_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("confidential");
    QTest::addColumn<QString>("choose");
    QTest::addColumn<QString>("line");
    // Three providers are connected in every row, and the number in the text is how many the
    // privacy lets through: confidential work under cloud-ok leaves 1, the local one, while "any"
    // leaves all 3.
    QTest::newRow("auto, confidential cloud") << "cloud-ok" << true << "" << "Auto picks the best of 1 model on this machine.";
    QTest::newRow("auto, any") << "any" << false << "" << "Auto picks the best of 3 connected models for each question.";
    QTest::newRow("local row") << "any" << false << kLocalLabel
                               << "Local model Llama3.1, 8B answers on this machine. Nothing leaves it.";
    QTest::newRow("subscription") << "any" << false << kSubscriptionLabel << "Claude answers through your subscription.";
    QTest::newRow("own key") << "any" << false << kKeyLabel << "OpenAI answers, billed to your key.";
  }
  void theEmptyLineNamesWhoAnswers() {
    QFETCH(QString, mode);
    QFETCH(bool, confidential);
    QFETCH(QString, choose);
    QFETCH(QString, line);
    SlmState state;
    state.ShowProviders({LocalProvider(), SubscriptionProvider(), KeyProvider()});
    AssistChat chat(&state, false);
    ChatRules::Privacy privacy;
    privacy.mode = mode;
    privacy.confidential = confidential;
    chat.SetPrivacy(privacy);
    // An empty name leaves the choice on Auto. Privacy is set first because the key row cannot
    // answer under the default, local only.
    if (!choose.isEmpty()) QVERIFY(chat.Choose(choose));
    QCOMPARE(chat.EmptySaid(), line);
    QCOMPARE(chat.emptyLine->text(), line);
  }

  void theStatusLineNamesTheModelAndTheTime_data() {
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("line");
    // An elapsedMs of -1 means that no time has been taken yet, so the time part is left out; 0
    // would be a real time.
    QTest::newRow("none yet") << qint64(-1) << "Model: none";
    QTest::newRow("seconds") << qint64(4200) << "Model: none    Time: 4.2 s";
    // From a minute up, whole seconds are shown with two digits and the rest is dropped: 61500 ms
    // is 61.5 s, so 1 min 01 s and not 02.
    QTest::newRow("minutes") << qint64(61500) << "Model: none    Time: 1 min 01 s";
  }
  void theStatusLineNamesTheModelAndTheTime() {
    QFETCH(qint64, ms);
    QFETCH(QString, line);
    AssistChat chat(nullptr, false);
    // Without rows there is no chosen label to show, so the line falls back to "none".
    chat.pickRows.clear();
    chat.elapsedMs = ms;
    chat.NoteStatus();
    QCOMPARE(chat.statusLabel->text(), line);
  }

  void theStatusLineTakesTheChosenRowBeforeAnswers() {
    SlmState state;
    state.ShowProviders({LocalProvider()});
    AssistChat chat(&state, false);
    QVERIFY(chat.Choose(kLocalLabel));
    QCOMPARE(chat.StatusSaid(), QStringLiteral("Model: ") + kLocalLabel);
    // The engine names the model by its own id, and the line turns that into the label of the
    // matching row, so the text stays the same.
    chat.answeredModel = QStringLiteral("ollama/llama3.1:8b");
    QCOMPARE(chat.StatusSaid(), QStringLiteral("Model: ") + kLocalLabel);
  }

  void theAutonomyBoxNeedsAProject() {
    AssistChat chat(nullptr, false);
    QVERIFY(!chat.autonomyBox->isEnabled());
    QCOMPARE(chat.autonomyBox->toolTip(), QStringLiteral("No project is open. Open a project to set its autonomy."));
    QTemporaryDir project;
    // An empty folder is enough to count as an open project.
    chat.Read(project.path());
    QVERIFY(chat.autonomyBox->isEnabled());
    // The stored mode and the label differ: "solo" is shown as Auto. The second argument becomes
    // the tooltip.
    chat.ShowAutonomy(QStringLiteral("solo"), QStringLiteral("Set by the team."));
    QCOMPARE(chat.autonomyBox->currentText(), QStringLiteral("Auto"));
    QCOMPARE(chat.autonomyBox->toolTip(), QStringLiteral("Set by the team."));
  }

  void aFreshPanelSaysItsHeaderAndEmptyPanel() {
    SlmState state;
    AssistChat chat(&state, false);
    const QStringList says = chat.WhatItSays();
    // Each entry is a tab-separated row of place, item and value. Both halves of the list are
    // compared exactly, so a new, missing or reordered row fails here.
    QCOMPARE(says.mid(0, 6),
             (QStringList{QStringLiteral("header\tAutonomy\tKey gates\tgreyed"),
                          QStringLiteral("header\tbuttons\tNew  History  Float  Pin\tpin off\tfloat off"),
                          QStringLiteral("empty\tline\tReading the connected models."),
                          QStringLiteral("empty\texample\tSummarize the open part: material, mass and main dimensions"),
                          QStringLiteral("empty\texample\tFind the weakest feature and propose a fix"),
                          QStringLiteral("empty\texample\tMake the wall 2 mm thinner and show what changes")}));
    QCOMPARE(says.mid(6), (QStringList{QStringLiteral("input\tfield\t"), QStringLiteral("input\tmodel\tAuto (this machine only)"),
                                       QStringLiteral("input\tprivacy\tLocal only"),
                                       QStringLiteral("input\tSend\tgreyed\tReading the connected models."),
                                       QStringLiteral("status\tModel: Auto (this machine only)")}));
  }

  void theHandTextFollowsHistoryBubblesChipsAndTips() {
    SlmState state;
    state.ShowProviders({LocalProvider()});
    AssistChat chat(&state, false);
    chat.SetDraft(QStringLiteral("Why?"));
    chat.AddUser(QStringLiteral("Why?"), {});
    // Hidden by hand because AddUser is called directly here; the rows are expected to leave out a
    // panel that is hidden.
    chat.emptyPanel->hide();
    chat.Say(QStringLiteral("Noted."));
    QStringList says = chat.WhatItSays();
    QVERIFY(says.contains(QStringLiteral("message 1\tyou\tWhy?")));
    // The tooltip's line break is written as a bar between spaces, so that one row stays one line.
    QVERIFY(says.contains(QStringLiteral("input\tSend\tenabled\tSends the question; Shift+Enter starts a new line  |  Enter    kesk ask")));
    QVERIFY(says.contains(QStringLiteral("said\tNoted.")));
    // Has to come before ShowHistory, whose own "history, empty" row would match this search too.
    QVERIFY(!says.join(QLatin1Char('\n')).contains(QLatin1String("empty\t")));
    chat.ShowHistory(true);
    says = chat.WhatItSays();
    QVERIFY(says.contains(QStringLiteral("history\tsearch\t")));
    QVERIFY(says.contains(QStringLiteral("history\tempty\tNo project is open. Conversations are saved with the project.")));
  }

  // A question asked from another surface holds Send but is not this panel's work.
  void aQuestionFromElsewhereHoldsSendOnly() {
    SlmTestKit::UseTheStandIn();
    KeskTest::Env slow("KESK_STANDIN_ASK_TOKEN_MS", "300");
    Write(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("ai-setup.json")),
          R"({"providers":[{"id":"ollama","models":["llama3.1:8b"]}]})");
    SlmState state;
    state.ShowProviders({LocalProvider()});
    AssistChat chat(&state, true);
    // With a draft and a model in place Send would be usable, so the question asked from elsewhere
    // is the only thing left to hold it.
    chat.SetDraft(QStringLiteral("Why?"));
    state.Ask(QStringLiteral("Explain the part"), SlmAskOptions());
    QVERIFY(state.Asking());
    QVERIFY(chat.sendButton->isVisibleTo(&chat));
    QVERIFY(!chat.sendButton->isEnabled());
    QCOMPARE(chat.sendButton->toolTip(), QStringLiteral("An answer is still arriving. Stop it or wait."));
    QVERIFY(!chat.stopButton->isVisibleTo(&chat));
    QVERIFY(chat.newButton->isEnabled());
    // The panel's own clock did not start for this question, so no time is shown.
    QVERIFY(!chat.StatusSaid().contains(QLatin1String("Time:")));
    state.StopAsk();
    // Stopping takes effect through the event loop, so both the end of the question and the return
    // of Send are waited for.
    QTRY_VERIFY(!state.Asking());
    QTRY_VERIFY(chat.sendButton->isEnabled());
  }

  // The last answer's model and time stay with the project they were asked in.
  void anotherProjectStartsWithoutTheLastTime() {
    QTemporaryDir first;
    QTemporaryDir second;
    SlmState state;
    state.ShowProviders({LocalProvider(), KeyProvider()});
    AssistChat chat(&state, false);
    ChatRules::Privacy any;
    any.mode = QStringLiteral("any");
    chat.SetPrivacy(any);
    QVERIFY(chat.Choose(kLocalLabel));
    chat.Read(first.path());
    // The answering model differs on purpose from the chosen local row, so the line shows which of
    // the two it was taken from.
    chat.answeredModel = QStringLiteral("openai/gpt-x");
    chat.elapsedMs = 4200;
    chat.NoteStatus();
    QCOMPARE(chat.statusLabel->text(), QStringLiteral("Model: %1    Time: 4.2 s").arg(kKeyLabel));
    // Reading the same project again is not a change and keeps the last answer's model and time.
    chat.Read(first.path());
    QCOMPARE(chat.statusLabel->text(), QStringLiteral("Model: %1    Time: 4.2 s").arg(kKeyLabel));
    chat.Read(second.path());
    QCOMPARE(chat.statusLabel->text(), QStringLiteral("Model: ") + kLocalLabel);
    // The time was cleared by the second project, so it is set again to show that closing the
    // project, an empty path, clears it as well.
    chat.elapsedMs = 4200;
    chat.Read(QString());
    QCOMPARE(chat.statusLabel->text(), QStringLiteral("Model: ") + kLocalLabel);
  }

  // The time of a design runs on while the window builds its part.
  void aDesignBuildKeepsItsTimeRunning() {
    AssistChat chat(nullptr, false);
    chat.pickRows.clear();
    // While designBuilding is set the time comes from this running clock, although elapsedMs has
    // not been set; BuildFinished then stores the final time there.
    chat.clock.start();
    chat.designBuilding = true;
    QVERIFY(chat.StatusSaid().startsWith(QLatin1String("Model: none    Time: ")));
    chat.BuildFinished(true, QString(), QString());
    QVERIFY(chat.elapsedMs >= 0);
    // The real duration varies from run to run, so the expected text is made from the stored time.
    QCOMPARE(chat.StatusSaid(), QStringLiteral("Model: none    Time: %1").arg(ChatRules::ElapsedSaid(chat.elapsedMs)));
  }
};

// The class has Q_OBJECT in a source file, so its generated meta-object code is included below,
// after the class is complete.
KESK_TEST(AssistChatTest)
#include "AssistChatTest.moc"
