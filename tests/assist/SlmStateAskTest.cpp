#include "KeskTest.h"

#include "SlmTestKit.h"

#include "assistrecords/AskRecord.h"
#include "assist/ChatRules.h"
#include "assist/SlmState.h"

#include <QTemporaryDir>

#include <QSignalSpy>
#include <QTest>

#include <optional>

namespace {

// A state that may ask: the stand-in beside it, one provider registered with it and
// read by the state.
void AskReady(SlmState& state) {
  SlmTestKit::KeepProviders(QJsonArray{QJsonObject{{"id", "ollama"}, {"models", QJsonArray{"llama3.1:8b"}}}});
  SlmProvider provider;
  provider.id = QStringLiteral("ollama");
  provider.models = QStringList{QStringLiteral("llama3.1:8b")};
  state.ShowProviders({provider});
}

// The wait from the interrupt to the kill, shortened for one test.
struct SlmAskShortKill {
  // The current waits are copied before anything changes, and just interruptKillMs differs in what
  // is set, so the other waits keep their values.
  explicit SlmAskShortKill(int ms) : designed(Engine::CurrentWaits()) {
    Engine::Waits shortened = designed;
    shortened.interruptKillMs = ms;
    Engine::SetWaits(shortened);
  }
  // Putting the waits back in the destructor covers a failing test too, since QVERIFY and QCOMPARE
  // leave the test function early.
  ~SlmAskShortKill() { Engine::SetWaits(designed); }
  // Held by value, so the SetWaits call in the constructor cannot alter what the destructor puts
  // back.
  const Engine::Waits designed;
};

const char* const kStandinAnswer = "The stand-in engine has no model to ask, so this is not an answer to: %1";

}  // namespace

class SlmStateAskTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before each test function and again before each data row. Tests set the two
  // variables with qputenv and do not unset them, so without this a "broken" stream or a 300 ms
  // token would carry over into the next test.
  void init() {
    SlmTestKit::UseTheStandIn();
    qunsetenv("KESK_STANDIN_ASK_STREAM");
    qunsetenv("KESK_STANDIN_ASK_TOKEN_MS");
  }

  // Each row copies the options when they are streamed in, so one object can be changed further
  // for the next row without touching the rows before it. The expected lists also fix the order of
  // the words.
  void wordsFollowTheOptions_data() {
    QTest::addColumn<SlmAskOptions>("options");
    QTest::addColumn<bool>("limited");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("nothing") << SlmAskOptions() << false << QStringList{"ask", "q", "--stream"};
    SlmAskOptions all;
    all.sources = QStringList{"a.json", "b.json"};
    all.attachments = QStringList{"-x.png"};  // a file name that reads as an option is made a path
    all.model = QStringLiteral("ollama");
    all.keepPrivate = true;
    all.part = QStringLiteral("bracket");
    QTest::newRow("every list, no folder") << all << false
                                           << QStringList{"ask",      "q",      "--stream", "--source", "a.json",
                                                          "--source", "b.json", "--attach", "./-x.png", "--model",
                                                          "ollama",   "--private", "--part", "bracket"};
    // A folder with nothing said about a conversation continues the last one, hence "--continue"
    // after "--dir".
    SlmAskOptions folder;
    folder.dir = QStringLiteral("/p");
    QTest::newRow("folder continues") << folder << false
                                      << QStringList{"ask", "q", "--stream", "--dir", "/p", "--continue"};
    // The same folder with newConversation set loses "--continue" and gets no other word in its
    // place.
    folder.newConversation = true;
    QTest::newRow("folder, new conversation") << folder << false << QStringList{"ask", "q", "--stream", "--dir", "/p"};
    // newConversation is still true here, so this row shows that a named conversation outranks it:
    // "--conversation c-42" appears although a new one was asked for.
    folder.conversation = QStringLiteral("c-42");
    QTest::newRow("named conversation wins")
        << folder << false << QStringList{"ask", "q", "--stream", "--dir", "/p", "--conversation", "c-42"};
    // A conversation is looked for inside a folder, so without dir the id is left out and the
    // words are those of a plain question.
    SlmAskOptions loose;
    loose.conversation = QStringLiteral("c-42");
    QTest::newRow("conversation without folder") << loose << false << QStringList{"ask", "q", "--stream"};
    // The values are the defaults of SlmLimits, as the test switches limits on without setting
    // amounts. Money is written with four decimals, so 1 becomes "1.0000".
    QTest::newRow("limits") << SlmAskOptions() << true
                            << QStringList{"ask", "q", "--stream", "--spend", "1.0000", "--minutes", "10"};
  }

  void wordsFollowTheOptions() {
    QFETCH(SlmAskOptions, options);
    QFETCH(bool, limited);
    QFETCH(QStringList, words);
    SlmState state;
    SlmLimits limits;
    limits.moneyOn = limited;
    limits.timeOn = limited;
    // Switched on together with the other two, yet the expected words hold no step limit: a
    // question carries money and minutes, while steps matter to the estimate.
    limits.stepsOn = limited;
    state.SetLimits(limits);
    QStringList made;
    QString why;
    // AskWords builds the list without starting the engine or needing a provider, which is why
    // AskReady is not called here.
    QVERIFY(state.AskWords(QStringLiteral("q"), options, made, why));
    QCOMPARE(made, words);
  }

  void streamedLinesGrowTheAnswer_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("emitted");
    // The payload after TOKEN is a JSON string, so the blank at the end of "the wall " survives
    // and the pieces join without one being added. The last column counts AskChanged signals.
    QTest::newRow("tokens keep their blanks")
        << QStringList{R"(TOKEN "the wall ")", R"(TOKEN "is 4 mm")"} << "the wall is 4 mm" << "" << 2;
    // The unreadable token leaves "a" as it was but still announces a change, so two lines give
    // two signals.
    QTest::newRow("a token that is no JSON adds nothing")
        << QStringList{R"(TOKEN "a")", R"(TOKEN not json)"} << "a" << "" << 2;
    QTest::newRow("two values read as the first") << QStringList{R"(TOKEN "x", "y")"} << "x" << "" << 1;
    // RESET throws away "old" before "new" arrives. The three lines give one signal each.
    QTest::newRow("reset drops the text and sets the model")
        << QStringList{R"(TOKEN "old")", R"(RESET {"model": "p/m"})", R"(TOKEN "new")"} << "new" << "p/m" << 3;
    // The second payload is a string and not an object, so no model can be read from it and "p/m"
    // gives way to an empty name instead of staying.
    QTest::newRow("reset that is no object empties the model")
        << QStringList{R"(RESET {"model": "p/m"})", R"(RESET "p/m")"} << "" << "" << 2;
    // The keyword has to stand at the start of the line in capitals: neither the lower-case token
    // nor the one after a blank adds its "x". The four lines together give one signal.
    QTest::newRow("think and other lines say nothing")
        << QStringList{R"(THINK "hm")", R"(token "x")", R"( TOKEN "x")", "TOKEN"} << "" << "" << 1;
  }

  // The lines go straight into AskLine with no question running, so the result depends on the
  // parsing alone. The spy has to exist before the first line or the count would come out short.
  void streamedLinesGrowTheAnswer() {
    QFETCH(QStringList, lines);
    QFETCH(QString, text);
    QFETCH(QString, model);
    QFETCH(int, emitted);
    SlmState state;
    QSignalSpy changed(&state, &SlmState::AskChanged);
    for (const QString& line : lines) state.AskLine(line);
    QCOMPARE(state.AskNow().text, text);
    QCOMPARE(state.AskNow().model, model);
    QCOMPARE(changed.size(), emitted);
  }

  // Ask returns while the engine is still working, so the checks right after it see the running
  // state. QTRY_VERIFY then runs the event loop, through which the answer arrives.
  void aQuestionRunsToItsAnswer() {
    SlmState state;
    AskReady(state);
    QString why;
    QVERIFY2(state.CanAsk(why), qPrintable(why));
    QSignalSpy changed(&state, &SlmState::AskChanged);
    state.Ask(QStringLiteral("how thick is it"), QStringList{QStringLiteral("wall.json")});
    QVERIFY(state.Asking());
    QVERIFY(state.AskNow().running);
    // One state takes one question at a time; CanAsk gives the reason through its argument, and
    // the test reuses the same string for it.
    QVERIFY(!state.CanAsk(why));
    QCOMPARE(why, QStringLiteral("Previous question still running."));
    QTRY_VERIFY(!state.Asking());
    // A reference into the state and not a copy, so it is taken after the run has ended and no
    // further question is asked while it is in use.
    const SlmAsk& ask = state.AskNow();
    QVERIFY(ask.answered && !ask.running && !ask.refused && !ask.unshaped);
    QCOMPARE(ask.question, QStringLiteral("how thick is it"));
    QCOMPARE(ask.text, QString::fromLatin1(kStandinAnswer).arg(QStringLiteral("how thick is it")));
    QCOMPARE(ask.model, QStringLiteral("ollama/llama3.1:8b"));
    QCOMPARE(ask.sources, 1);
    QCOMPARE(ask.route.size(), 1);
    QCOMPARE(ask.answerObject.value("say").toString(), QStringLiteral("the stand-in engine answered without a model"));
    QVERIFY(changed.size() > 2);
    const SlmAct& act = state.Acts().last();
    // The list given as the second argument of Ask becomes one "--source" for each entry, and the
    // log keeps the words as they were handed to the engine.
    QCOMPARE(act.words, QStringList({"ask", "how thick is it", "--stream", "--source", "wall.json"}));
    QVERIFY(act.ended && act.ok);
    QCOMPARE(act.model, QStringLiteral("ollama/llama3.1:8b"));
    // A known cost that spends nothing differs from an unknown cost: costKnown is true here
    // because the answer said that it cost no money.
    QVERIFY(act.costKnown && !act.spends);
    QCOMPARE(act.note, QStringLiteral("route ollama/llama3.1:8b Not checked  unchecked the stand-in engine checks no "
                                      "claims  sources 1  cost no money"));
  }

  void aQuestionInAProjectIsKeptWhereTheChatReadsIt() {
    QTemporaryDir project;
    SlmState state;
    AskReady(state);
    SlmAskOptions options;
    options.dir = project.path();
    // The number 42 becomes the id "c-42", which is also the name of the conversation file read
    // below.
    options.conversation = ChatRules::NewConversationId(42);
    // The wait inside the loop is needed, because the second question would be refused while the
    // first still runs. Both go into the same named conversation.
    for (const QString& question : {QStringLiteral("first"), QStringLiteral("second")}) {
      state.Ask(question, options);
      QTRY_VERIFY(!state.Asking());
      QVERIFY2(state.AskNow().answered, qPrintable(state.AskNow().refusal));
    }
    QFile history(QDir(project.path()).filePath(QStringLiteral("assist/asks.jsonl")));
    QVERIFY(history.open(QIODevice::ReadOnly));
    // Starts at a value ReadAsks would not give, so the 0 below shows that it was really written.
    int unreadable = -1;
    const QList<AskExchange> exchanges = AskRecord::ReadAsks(QString::fromUtf8(history.readAll()), unreadable);
    QCOMPARE(unreadable, 0);
    QCOMPARE(exchanges.size(), 2);
    QCOMPARE(exchanges[1].question, QStringLiteral("second"));
    QCOMPARE(exchanges[1].Who(), QStringLiteral("ollama/llama3.1:8b"));
    QVERIFY(exchanges[1].notDrawn.isEmpty());
    QFile file(QDir(project.path()).filePath(QStringLiteral(".kesk/conversations/c-42.json")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const ChatRules::Conversation read = ChatRules::ReadConversationFile(QJsonDocument::fromJson(file.readAll()).object());
    QCOMPARE(read.id, QStringLiteral("c-42"));
    // The title comes from the first question and stays when the second one is added to the
    // conversation.
    QCOMPARE(read.title, QStringLiteral("first"));
    // Group joins the two records: the exchanges come from the log, the conversation from its own
    // file, and their hashes tie them together in the order asked.
    const QList<ChatRules::Conversation> listed = ChatRules::Group(exchanges, {read});
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed[0].hashes, QStringList({exchanges[0].hash, exchanges[1].hash}));
    // Without this the comparison above would also hold for two empty or two equal hashes.
    QVERIFY(!exchanges[0].hash.isEmpty() && exchanges[0].hash != exchanges[1].hash);
  }

  void aRecordedAnswerIsShownAsTheAnswer() {
    SlmState state;
    // Leaves text from a stream behind, so the test shows that the recorded answer replaces it and
    // is not added to it. The spy comes afterwards, so this line's signal is not counted.
    state.AskLine(QStringLiteral(R"(TOKEN "partial")"));
    QSignalSpy changed(&state, &SlmState::AskChanged);
    const QJsonObject recorded = SlmTestKit::Json(R"({"answer": "4 mm", "model": "p/m"})");
    state.ShowRecordedAsk(recorded);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(state.AskNow().text, QStringLiteral("4 mm"));
    QCOMPARE(state.AskNow().answerObject, recorded);
    QVERIFY(state.AskNow().answered && !state.Asking());
  }

  // Two kinds of failure are told apart. A refusal carries the engine's own sentence, while an
  // engine that exits 0 without a final object counts as unshaped and gets a sentence from the
  // window.
  void aQuestionThatFailsSaysWhy_data() {
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("said");
    const QString engines = "the engine refused and this is its own sentence, unchanged";
    QTest::newRow("engine refuses") << "fail" << true << "the stand-in was told to refuse the question" << engines
                                    << "the stand-in was told to refuse the question";
    // The log says the engine's line, not every token streamed before it.
    QTest::newRow("engine fails after tokens") << "broken" << true << "the model went away mid-answer" << engines
                                               << "the model went away mid-answer";
    QTest::newRow("no final answer") << "nodone" << false
                                     << "Ask answered with something that is not the object it documents"
                                     << "Ask answered with something that is not the object it documents"
                                     << "the engine exited 0 and said nothing";
  }

  void aQuestionThatFailsSaysWhy() {
    QFETCH(QString, behaviour);
    QFETCH(bool, refused);
    QFETCH(QString, refusal);
    QFETCH(QString, note);
    QFETCH(QString, said);
    qputenv("KESK_STANDIN_ASK_STREAM", behaviour.toUtf8());
    SlmState state;
    AskReady(state);
    state.Ask(QStringLiteral("q"), SlmAskOptions());
    QTRY_VERIFY(!state.Asking());
    const SlmAsk& ask = state.AskNow();
    QVERIFY(ask.asked && !ask.answered && !ask.running);
    QCOMPARE(ask.refused, refused);
    // Exactly one of the two flags is set on each row, so refused false means unshaped true.
    QCOMPARE(ask.unshaped, !refused);
    QCOMPARE(ask.refusal, refusal);
    // Tokens that came before the failure are dropped, as the "broken" row shows. A question the
    // user stops keeps them instead.
    QVERIFY(ask.text.isEmpty() && ask.model.isEmpty() && ask.route.isEmpty());
    QCOMPARE(ask.question, QStringLiteral("q"));
    QVERIFY(state.Acts().last().ended && !state.Acts().last().ok);
    QCOMPARE(state.Acts().last().note, note);
    QCOMPARE(state.Acts().last().said, said);
  }

  void aStoppedQuestionKeepsWhatItStreamed_data() {
    QTest::addColumn<QByteArray>("sigint");
    QTest::newRow("the engine ends on the interrupt") << QByteArray();
    // The window then kills it, after a wait shortened here.
    QTest::newRow("the engine does not hear the interrupt") << QByteArray("ignore");
  }

  // Covers both ways a stop can end: the engine obeys the interrupt, or it ignores it and is
  // killed after the wait. The state has to look the same in both cases.
  void aStoppedQuestionKeepsWhatItStreamed() {
    QFETCH(QByteArray, sigint);
    // Slows the stream to 300 ms a token, so that the stop lands while the answer is unfinished.
    qputenv("KESK_STANDIN_ASK_TOKEN_MS", "300");
    std::optional<KeskTest::Env> deaf;
    if (!sigint.isEmpty()) deaf.emplace("KESK_STANDIN_RUN_SIGINT", sigint);
    // Declared before the state and so destroyed after it: the short wait of 200 ms holds for as
    // long as the state exists.
    const SlmAskShortKill shortKill(200);
    SlmState state;
    AskReady(state);
    state.StopAsk();  // nothing runs yet: nothing happens
    QVERIFY(!state.AskNow().asked);
    state.Ask(QStringLiteral("q"), SlmAskOptions());
    // The stop has to come after the first token, or there would be no streamed text to keep.
    QTRY_VERIFY(!state.AskNow().text.isEmpty());
    const QString before = state.AskNow().text;
    state.StopAsk();
    QTRY_VERIFY(!state.Asking());
    const SlmAsk& ask = state.AskNow();
    QVERIFY(ask.refused && !ask.unshaped && !ask.running && !ask.answered);
    QCOMPARE(ask.refusal, QStringLiteral("The question was stopped. The unfinished answer is unverified."));
    const QString whole = QString::fromLatin1(kStandinAnswer).arg(QStringLiteral("q"));
    // More tokens may arrive between the copy and the end, so the text is not compared for
    // equality. It has to begin with what was seen before the stop, be a beginning of the whole
    // answer, and be shorter than it.
    QVERIFY2(ask.text.startsWith(before) && whole.startsWith(ask.text) && ask.text != whole, qPrintable(ask.text));
    QVERIFY(state.Acts().last().ended && !state.Acts().last().ok);
  }

  // No provider has been shown to this state, so CanAsk refuses. The attempt gets an entry in the
  // log, but neither AskNow() nor a signal tells of it.
  void aRefusedStartIsLoggedAndChangesNothing() {
    SlmState state;
    QSignalSpy changed(&state, &SlmState::AskChanged);
    QSignalSpy power(&state, &SlmState::PowerChanged);
    state.Ask(QStringLiteral("q"), SlmAskOptions());
    QVERIFY(!state.Asking());
    QVERIFY(!state.AskNow().asked);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(power.size(), 0);
    const SlmAct& act = state.Acts().last();
    // The refused entry holds just the verb and the question: no "--stream" or other option is
    // listed, as nothing was handed to the engine.
    QCOMPARE(act.words, QStringList({"ask", "q"}));
    QVERIFY(act.ended && !act.ok);
    QCOMPARE(act.said, QStringLiteral("Loading providers..."));
    QCOMPARE(act.note, QStringLiteral("this window's own state, not a model's"));
  }

  // The part and the question are both checked, since either one would reach the engine as a word
  // of its own.
  void aWordThatReadsAsAnOptionIsNotAsked_data() {
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("part");
    QTest::newRow("a part") << "q" << "--private";
    QTest::newRow("a question") << "-x" << "";
    // A question is no file name: it is not made "./-2.5 mm thick?" either.
    QTest::newRow("a question that looks like a path") << "-2.5 mm thick? see a/b" << "";
  }

  void aWordThatReadsAsAnOptionIsNotAsked() {
    QFETCH(QString, question);
    QFETCH(QString, part);
    SlmState state;
    AskReady(state);
    SlmAskOptions options;
    options.part = part;
    QSignalSpy changed(&state, &SlmState::AskChanged);
    state.Ask(question, options);
    QVERIFY(!state.Asking());
    QVERIFY(!state.AskNow().asked);
    QCOMPARE(changed.size(), 0);
    const SlmAct& act = state.Acts().last();
    QCOMPARE(act.words, QStringList({"ask", question}));
    QVERIFY(act.ended && !act.ok);
    // The sentence names the word at fault: "--private" on the row with a part, otherwise the
    // question itself.
    QCOMPARE(act.said, QStringLiteral("%1 was not handed to the engine: it begins with \"-\", so the engine would "
                                      "read it as an option")
                           .arg(part.isEmpty() ? question : part));
    QCOMPARE(act.note, QStringLiteral("this window's own state, not a model's"));
  }

  // Feeds ReadAsk an object with well-formed and ill-formed fields side by side. A value of the
  // wrong kind falls back to its default and does not spoil the rest of the answer.
  void readAskReadsTheFinalObject() {
    const SlmAsk ask = SlmState::ReadAsk(SlmTestKit::Json(R"({
      "answer": "4 mm", "model": "p/m", "escalated": true, "escalationBlocked": "limit", "sources": [1, 2, 3],
      "verify": {"claims": 3, "supported": 2, "weak": 2.5, "caught": ["x", 4]},
      "route": [{"provider": "p", "model": "m", "caught": 2, "checked": true}, {"caught": "2", "why": "refused: no"},
                {"caught": 1.5}],
      "cost": {"spends": true, "usd": 0.125, "usdIsFloor": true, "calls": 3}
    })"));
    QVERIFY(ask.asked && ask.answered && !ask.running);
    QCOMPARE(ask.text, QStringLiteral("4 mm"));
    QVERIFY(ask.escalated);
    // The sources are counted, not kept: the array [1, 2, 3] gives 3.
    QCOMPARE(ask.sources, 3);
    QCOMPARE(ask.claims, 3);
    // 2.5 is no whole number, so weak reads as 0 and is not rounded. In the caught list the number
    // 4 is left out and "x" stays.
    QCOMPARE(ask.weak, 0);
    QCOMPARE(ask.caught, QStringList({"x"}));
    QCOMPARE(ask.route.size(), 3);
    QCOMPARE(ask.route[0].State(), QStringLiteral("caught 2"));
    // The caught value is the string "2" and is not taken as a count; the why that begins with
    // "refused" decides the state.
    QCOMPARE(ask.route[1].State(), QStringLiteral("refused"));
    // A step without a why counts as answered, and its caught of 1.5 becomes 0.
    QVERIFY(ask.route[2].answered);
    QCOMPARE(ask.route[2].caught, 0);
    QVERIFY(ask.costKnown && ask.spends && ask.usdIsFloor);
    QCOMPARE(ask.usd, 0.125);
    QCOMPARE(ask.calls, 3);
    // An empty cost object is not a cost of zero: the cost stays unknown.
    QVERIFY(!SlmState::ReadAsk(SlmTestKit::Json(R"({"cost": {}})")).costKnown);
  }

  void asTypedQuotesWhatAShellWouldSplit() {
    // A word with a blank or a quote in it is put in quotes, and a quote inside it gets a
    // backslash: a"b becomes "a\"b". A plain word such as ask stays bare.
    QCOMPARE(SlmState::AsTyped({"ask", "what is this", "a\"b", ""}),
             QStringLiteral("kesk ask \"what is this\" \"a\\\"b\" "));
  }
};

KESK_TEST(SlmStateAskTest)
#include "SlmStateAskTest.moc"
