#include "KeskTest.h"

#include "SlmTestKit.h"

#include "assist/LocalModelSetup.h"
#include "assist/SlmState.h"

#include <QSignalSpy>
#include <QTest>

#include <optional>

namespace {

int EstimatesAsked(const SlmState& state) {
  int asked = 0;
  // The log keeps finished runs as well, so callers compare two counts and do not expect a total.
  // Entries without words are passed over because first() must not be called on an empty list.
  for (const SlmAct& act : state.Acts())
    if (!act.words.isEmpty() && act.words.first() == QLatin1String("estimate")) ++asked;
  return asked;
}

QString SlmStateHomeFile(const QString& name) { return QDir(qEnvironmentVariable("KESK_HOME")).filePath(name); }

}  // namespace

class SlmStateTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { SlmTestKit::UseTheStandIn(); }

  void turningOnReadsOnceAndOffForgets() {
    SlmState state;
    QSignalSpy power(&state, &SlmState::PowerChanged);
    QSignalSpy estimate(&state, &SlmState::EstimateChanged);
    // A new state is already off, so this changes nothing and no signal goes out.
    state.TurnOn(false);
    QCOMPARE(power.size(), 0);
    QCOMPARE(estimate.size(), 0);
    state.TurnOn(true);
    // Turning on a second time must not start the readings again: the log below holds one models
    // run and one estimate, not two of each.
    state.TurnOn(true);
    QCOMPARE(power.size(), 1);
    QCOMPARE(state.Acts().size(), 2);
    QCOMPARE(state.Acts()[0].words, QStringList({"models"}));
    QCOMPARE(state.Acts()[1].words, QStringList({"estimate"}));
    // Both answers have to be in before the switch goes off, or there would be nothing for it to
    // forget.
    QTRY_VERIFY(state.ProvidersHaveBeenRead() && !state.Estimating());
    state.TurnOn(false);
    QVERIFY(!state.ProvidersHaveBeenRead());
    QVERIFY(!state.Estimate().asked);
    QCOMPARE(power.size(), 2);
  }

  // The estimate depends on the steps alone, and on them just while that limit is switched on.
  // Changing the money, or the count of a limit that is off, leaves the last estimate valid.
  void aChangedStepLimitAsksTheCostAgain_data() {
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("asked");
    QTest::newRow("same limits") << true << "" << 0;
    QTest::newRow("money only") << true << "usd" << 0;
    QTest::newRow("steps switched on") << true << "stepsOn" << 1;
    QTest::newRow("count while steps are off") << true << "steps" << 0;
    QTest::newRow("steps switched on while off") << false << "stepsOn" << 0;
  }

  void aChangedStepLimitAsksTheCostAgain() {
    QFETCH(bool, on);
    QFETCH(QString, change);
    QFETCH(int, asked);
    SlmState state;
    if (on) state.TurnOn(true);
    // Turning on asks for an estimate by itself, so the rows count from here and not from zero.
    const int before = EstimatesAsked(state);
    // Starts from the limits in force so that one field at most differs.
    SlmLimits limits = state.Limits();
    if (change == QLatin1String("usd")) limits.usd = 3;
    if (change == QLatin1String("stepsOn")) limits.stepsOn = true;
    if (change == QLatin1String("steps")) limits.steps = 20;
    QSignalSpy changed(&state, &SlmState::LimitsChanged);
    state.SetLimits(limits);
    // LimitsChanged goes out on every row, even when the limits are equal; whether the estimate
    // runs again is decided separately.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(EstimatesAsked(state) - before, asked);
    if (!on) {
      state.TurnOn(true);
      // The limit set while the assistant was off has been kept and goes into the first estimate,
      // with the default of 8 steps.
      QCOMPARE(state.Acts().constLast().words, QStringList({"estimate", "--steps", "8"}));
    }
  }

  void providersAsTheEngineListsThem_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("said");
    // An entry that is no object still counts as a provider, with nothing in its fields, so two
    // are listed. The model 3 is no string and turns into an empty name, which gives "[m, ]".
    QTest::newRow("a string and a provider")
        << QByteArray(R"(["x", {"id": "a", "needsKey": true, "keyPresent": true, "models": ["m", 3]}])") << 2
        << "" << "2 providers:  [] no key needed; a [m, ] key present";
    QTest::newRow("empty") << QByteArray("[]") << 0 << ""
                           << "the registry is empty: no provider is registered on this machine";
    // The blanks around the answer are trimmed before it is quoted in the sentence.
    QTest::newRow("not a list") << QByteArray(R"(  {"a": 1}  )") << 0
                                << "the engine answered about the registry with something that is not a list: {\"a\": 1}"
                                << "the engine answered about the registry with something that is not a list: {\"a\": 1}";
  }

  void providersAsTheEngineListsThem() {
    QFETCH(QByteArray, answer);
    QFETCH(int, count);
    QFETCH(QString, refusal);
    QFETCH(QString, said);
    KeskTest::Env out("KESK_STANDIN_RUN_STDOUT", answer);
    SlmState state;
    QSignalSpy read(&state, &SlmState::ProvidersRead);
    state.ReadProviders();
    QVERIFY(read.wait());
    // A reading that came back with something other than a list also counts as read, so the state
    // does not go on saying that it is loading.
    QVERIFY(state.ProvidersHaveBeenRead());
    QCOMPARE(state.Providers().size(), count);
    QCOMPARE(state.ProvidersRefusal(), refusal);
    QCOMPARE(state.Acts().constLast().said, said);
    QCOMPARE(state.Acts().constLast().ok, refusal.isEmpty());
  }

  void aLongAnswerThatIsNoListIsCut() {
    // 7 characters before the run of n, 300 of them and 2 after it make 309. The sentence keeps
    // the first 200, which is the opening and 193 times n.
    const QByteArray answer = "{\"n\": \"" + QByteArray(300, 'n') + "\"}";
    KeskTest::Env out("KESK_STANDIN_RUN_STDOUT", answer);
    SlmState state;
    QSignalSpy read(&state, &SlmState::ProvidersRead);
    state.ReadProviders();
    QVERIFY(read.wait());
    QCOMPARE(state.ProvidersRefusal(),
             QStringLiteral("the engine answered about the registry with something that is not a list: ") +
                 QString::fromLatin1(answer.left(200)));
  }

  // The rows follow the order in which reasons are weighed: the switch comes first, then whether
  // the providers were read, then what the reading gave.
  void proposalsStayEmptyAndSayWhy_data() {
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("providers");
    QTest::addColumn<QString>("why");
    QTest::newRow("off, whatever is registered")
        << false << "one"
        << "The AI is turned off, so nothing has been proposed. Turning it on is what lets it propose; it will still not "
           "act without being told to.";
    QTest::newRow("on, not read yet") << true << "reading" << "The available models have not been read yet.";
    QTest::newRow("on, the reading refused") << true << "refused" << "the registry file is locked";
    QTest::newRow("on, a provider")
        << true << "one"
        << "Nothing has been proposed. No verb this window can run produces a proposal yet, so this list stays empty "
           "however many models are registered.";
    QTest::newRow("on, no provider")
        << true << "none"
        << "No AI model is set up. In Tools > AI Models, install Ollama and press Set Up on a model size, or add "
           "an API key.";
  }

  void proposalsStayEmptyAndSayWhy() {
    QFETCH(bool, on);
    QFETCH(QString, providers);
    QFETCH(QString, why);
    const bool refused = providers == QLatin1String("refused");
    std::optional<KeskTest::Env> err;
    std::optional<KeskTest::Env> exit;
    // A refusal needs both parts: an exit code other than 0, and the sentence on the error stream
    // that becomes the reason.
    if (refused) {
      err.emplace("KESK_STANDIN_RUN_STDERR", "the registry file is locked");
      exit.emplace("KESK_STANDIN_RUN_EXIT", "3");
    }
    SlmState state;
    QSignalSpy read(&state, &SlmState::ProvidersRead);
    state.TurnOn(on);
    // The "reading" row must not wait here: its sentence holds while the answer is still under
    // way. The rows with shown providers need no wait either, because ShowProviders settles the
    // list at once.
    if (refused) QVERIFY(read.wait());
    if (providers == QLatin1String("one")) state.ShowProviders({SlmProvider{}});
    if (providers == QLatin1String("none")) state.ShowProviders({});
    QCOMPARE(state.ProposalsWhy(), why);
    QVERIFY(state.Proposals().isEmpty());
  }

  // The state listens to the shared LocalModelSetup from the moment it is built, so the signal
  // alone starts a reading; nothing here calls ReadProviders.
  void aRegisteredLocalModelReadsTheProvidersAgain() {
    SlmTestKit::KeepProviders(QJsonArray{QJsonObject{{"id", "ollama"}, {"models", QJsonArray{"qwen2.5:3b"}}}});
    SlmState state;
    QSignalSpy read(&state, &SlmState::ProvidersRead);
    // While the assistant is off too: the next question must find the model.
    emit LocalModelSetup::Instance()->Registered(QStringLiteral("ollama"));
    QVERIFY(read.wait());
    // The reading must not switch the assistant on as a side effect.
    QVERIFY(!state.Power());
    QVERIFY(state.ProvidersHaveBeenRead());
    QCOMPARE(state.Providers().size(), 1);
    QCOMPARE(state.Providers()[0].models, QStringList({"qwen2.5:3b"}));
    QCOMPARE(state.Acts().constLast().words, QStringList({"models"}));
  }

  // Two readings overlap and the older one answers last. The gate file holds the first back until
  // the second has come in, so the order does not depend on timing.
  void anOlderReadingThatAnswersLastIsNotTaken() {
    const QString gate = QStringLiteral("models-gate");
    // Files left by an earlier run would spoil the order: an old gate would let the first reading
    // through at once, and an old ".held" would end the wait below too early.
    QFile::remove(SlmStateHomeFile(gate));
    QFile::remove(SlmStateHomeFile(gate + ".held"));
    SlmTestKit::KeepProviders(QJsonArray());
    SlmState state;
    QSignalSpy read(&state, &SlmState::ProvidersRead);
    {
      // The first reading finds the registry empty and holds its answer.
      KeskTest::Env hold("KESK_STANDIN_MODELS_HOLD", gate.toUtf8());
      // The hold lasts for this block, so the second reading starts without it and can overtake
      // the first.
      state.ReadProviders();
    }
    // The ".held" file tells that the first reading has already seen the empty registry. Writing
    // the new provider any sooner could let it find the model, and the two answers would no longer
    // differ.
    QTRY_VERIFY(QFile::exists(SlmStateHomeFile(gate + ".held")));
    // A model is registered meanwhile, and the second reading finds it.
    SlmTestKit::KeepProviders(QJsonArray{QJsonObject{{"id", "ollama"}, {"models", QJsonArray{"qwen2.5:3b"}}}});
    state.ReadProviders();
    QTRY_VERIFY(state.Acts()[1].ended);
    // Makes sure the overlap really happened; if the first had ended already, the rest would prove
    // nothing.
    QVERIFY(!state.Acts()[0].ended);
    QCOMPARE(state.Providers().size(), 1);

    // Creating the empty gate file is what lets the first reading finish.
    QFile open(SlmStateHomeFile(gate));
    QVERIFY(open.open(QIODevice::WriteOnly));
    open.close();
    QTRY_VERIFY(state.Acts()[0].ended);
    // Still 1: the late empty list has not replaced the newer one. The single ProvidersRead
    // belongs to the second reading, so the older one is not announced.
    QCOMPARE(state.Providers().size(), 1);
    QCOMPARE(read.size(), 1);
    QString why;
    QVERIFY2(state.CanAsk(why), qPrintable(why));
    const SlmAct& older = state.Acts()[0];
    // The older run did its work and is logged as such, with its own answer; the note explains why
    // that answer was not kept.
    QVERIFY(older.ok);
    QCOMPARE(older.said, QStringLiteral("the registry is empty: no provider is registered on this machine"));
    QCOMPARE(older.note, QStringLiteral("read again before this came back, so the later answer is the one kept"));
  }

  // Four entries go into the log: a question with a cost of 0.25, one that ended without a cost,
  // one still running and a models run. The sum is 0.25 and the count without a cost is 1, because
  // the running question and the models run are left out.
  void spentOverTheLog() {
    SlmState state;
    // Began returns the number that Cost and Finished need to find the entry again.
    const int costed = state.Began({"ask", "q"}, QString(), QStringLiteral("you"));
    state.Cost(costed, true, false, 0.25);
    state.Finished(costed, true, QString(), QString());
    state.Finished(state.Began({"ask", "q"}, QString(), QStringLiteral("you")), false, QString(), QString());
    state.Began({"ask", "still running"}, QString(), QStringLiteral("you"));
    state.Finished(state.Began({"models"}, QString(), QStringLiteral("this window")), true, QString(), QString());
    bool known = false, spends = false, floor = false;
    // Starts at -1 so that the 1 below must come from Spent.
    int without = -1;
    QCOMPARE(state.Spent(known, spends, floor, without), 0.25);
    QVERIFY(known && spends && !floor);
    QCOMPARE(without, 1);
  }

  // The sentences are made here while the rows are built, so the test itself just compares two
  // strings. The objects are filled step by step, and each row shows them as they are at that
  // point.
  void subjectAndLimitSentences_data() {
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("want");
    // Has a kind and a record but no address, and it is the address that decides whether something
    // is selected.
    SlmSubject bare;
    bare.itemKind = QStringLiteral("part");
    bare.record = QStringLiteral("/x/y.json");
    QTest::newRow("nothing selected") << bare.Say() << "nothing selected";
    SlmSubject plain;
    plain.address = QStringLiteral("plate");
    plain.kind = QStringLiteral("the viewport");
    QTest::newRow("plain") << plain.Say() << "plate, selected in the viewport";
    QTest::newRow("no record") << plain.Ground()
                               << "plate has no record beside it, so an answer rests on nothing checkable";
    // The full path is cut to its file name in the sentence.
    plain.record = QStringLiteral("/p/plate.cadbuild.json");
    plain.engine = QStringLiteral("kesk 4");
    QTest::newRow("signed") << plain.Ground() << "plate.cadbuild.json, the record the verb wrote, signed kesk 4";
    SlmLimits limits;
    QTest::newRow("no limits") << limits.Say() << "none set";
    // Minutes and steps keep their defaults of 10 and 8, while 0.5 is written with four decimals
    // as $0.5000.
    limits.moneyOn = limits.timeOn = limits.stepsOn = true;
    limits.usd = 0.5;
    QTest::newRow("all limits") << limits.Say() << "up to $0.5000, 10 min, 8 steps, and the first one reached stops it";
  }

  void subjectAndLimitSentences() {
    QFETCH(QString, said);
    QFETCH(QString, want);
    QCOMPARE(said, want);
  }

  // Follows one count of Changed through the test: 1 after the list, 2 after switching off, still
  // 2 after a list told while off, 3 after switching on again.
  void watchedItemsAreKeptOnlyWhileWatching() {
    SlmState state;
    QCOMPARE(state.WatchedWhy(),
             QStringLiteral("Nothing is open, so there is nothing in this project to keep notes about yet."));
    QSignalSpy changed(&state, &SlmState::Changed);
    const QList<SlmWatch> items{{"plate", "part", "no record beside it", "made by this window"}};
    state.SetWatched(items);
    QCOMPARE(state.Watched(), items);
    QCOMPARE(changed.size(), 1);

    state.Watch(false);
    QVERIFY(state.Watched().isEmpty());
    QCOMPARE(state.WatchedWhy(),
             QStringLiteral("Watching is switched off, so this window is keeping no notes about the project."));
    // This list is dropped and not put aside, which is why the list is still empty once watching
    // is back on.
    state.SetWatched(items);
    QVERIFY(state.Watched().isEmpty());
    QCOMPARE(changed.size(), 2);  // the switch only: a list told while not watching is not announced

    state.Watch(true);
    state.Watch(true);  // an equal value changes nothing
    QCOMPARE(changed.size(), 3);
    QVERIFY(state.Watched().isEmpty());
    // The list is empty as at the start, but the reason given is now a different one.
    QCOMPARE(state.WatchedWhy(), QStringLiteral("This project is open and has nothing in it yet."));
  }
};

KESK_TEST(SlmStateTest)
#include "SlmStateTest.moc"
