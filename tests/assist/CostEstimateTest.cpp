#include "KeskTest.h"
#include "SlmTestKit.h"

#include "assist/SlmState.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using SlmTestKit::Json;

class CostEstimateTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt calls this before each test function and again before each data row.
  void init() { SlmTestKit::UseTheStandIn(); }

  // Walks one full answer through the reader, so a member that lands in the wrong field shows up
  // here.
  void aPricedAnswerIsReadWhole() {
    SlmState state;
    const SlmEstimate e = state.ReadEstimateForCheck(SlmTestKit::PaidAnswer());
    QVERIFY(e.asked && e.answered && e.priced && !e.noMoney && e.dated);
    // The stops of the route are joined by semicolons and the reason comes last. One call is said
    // in the singular, and a local model says where it runs.
    QCOMPARE(e.routeLine, QStringLiteral("route: cloudy/big, 2 calls a cycle; ollama/small, 1 call a cycle, "
                                         "which runs on this machine, because the question names a drawing"));
    QCOMPARE(e.pricesLine, QStringLiteral("priced the seed list of June"));
    // Comparing the figures as one list checks their order too. Amounts have four decimals and no
    // currency sign, and the empty seventh entry is the measured cost, which this answer does not
    // have.
    const QStringList figures{e.cycleLow, e.cycleLowIs,  e.cycleCeiling, e.cycleCeilingIs, e.perThousand,
                              e.perThousandIs, e.measured, e.wholeLow,    e.wholeCeiling,   e.wholeIs};
    QCOMPARE(figures, QStringList({"0.0100", "sources as they are", "0.0500", "every source at the clip", "0.0150",
                                   "per thousand written", "", "0.1200", "0.6000", "over the 12 cycles you named"}));
    QCOMPARE(e.cyclesNamed, 12);
    // Nothing measured: the last "nothing-recorded" item says why.
    QCOMPARE(e.measuredIs, QStringLiteral("no ask was recorded here"));
    // The sentence that explains the missing measurement is also kept in this list, so it appears
    // in both places.
    QCOMPARE(e.cannotKnow, QStringList({"no ask was recorded here", "how long the answers will be"}));

    // The cheapest route of all comes first. Since it costs no money, a second row gives the
    // cheapest one that still does.
    QCOMPARE(e.cheaper.size(), 2);
    QCOMPARE(e.cheaper[0].label, QStringLiteral("Cheaper option"));
    QCOMPARE(e.cheaper[0].route, QStringLiteral("ollama/small"));
    QCOMPARE(e.cheaper[0].saves, QStringLiteral("0.0100"));
    QCOMPARE(e.cheaper[0].quality, QStringLiteral("not measured here"));
    // The detail is the route, a colon and the reasons, joined by two blanks. The saving has its
    // own field and is not repeated here.
    QCOMPARE(e.cheaper[0].detail, QStringLiteral("ollama/small: costs no money  all of it  never compared here  "
                                                 "this machine"));
    QVERIFY(e.cheaper[0].local && !e.cheaper[0].measurable);
    QCOMPARE(e.cheaper[1].label, QStringLiteral("cheapest that still costs money"));
    QCOMPARE(e.cheaper[1].detail, QStringLiteral("cloudy/mini: most  fails two checks in ten  the seed list of June"));
    QCOMPARE(e.cheaper[1].quality, QStringLiteral("worse here"));
    // The two rows differ in both flags: the first runs locally and has no comparison, the second
    // is remote and has one.
    QVERIFY(!e.cheaper[1].local && e.cheaper[1].measurable);
  }

  // Pins the whole text, blank lines and indents included, so a change to any heading or gap has
  // to be made here as well. Readable is static and needs no SlmState. Amounts carry the dollar
  // sign here, unlike the fields of the estimate, and the closing note has no line break after it.
  void theReadableText() {
    QCOMPARE(SlmState::Readable(SlmTestKit::PaidAnswer()),
             QStringLiteral("one cycle costs between $0.0100 and $0.0500\n"
                            "\n"
                            "WHAT IT WOULD CALL\n"
                            "  cloudy/big   2 calls a cycle - the seed list of June\n"
                            "  ollama/small   1 call a cycle - this machine\n"
                            "\n"
                            "  1,234 input tokens a cycle now, 200,000 once every source hits the clip. Up to 4,096 "
                            "written tokens a call, and up to 2 attempts at every call.\n"
                            "\n"
                            "WHAT ONE CYCLE CAN COST\n"
                            "  $0.0100  sources as they are\n"
                            "  $0.0500  every source at the clip\n"
                            "  $0.0150  per thousand written\n"
                            "  nothing measured yet\n"
                            "\n"
                            "THE WHOLE JOB, OVER THE CYCLE COUNT YOU NAMED\n"
                            "  $0.1200  12 cycles low\n"
                            "  $0.6000  12 cycles high\n"
                            "  over the 12 cycles you named\n"
                            "\n"
                            "CHEAPER ROUTE: ollama/small\n"
                            "  costs no money\n"
                            "  $0.0100  all of it\n"
                            "  never compared here\n"
                            "\n"
                            "CHEAPEST THAT STILL COSTS MONEY: cloudy/mini\n"
                            "  $0.0080  most\n"
                            "  fails two checks in ten\n"
                            "\n"
                            "WHAT THIS CANNOT KNOW\n"
                            "  - no ask was recorded here\n"
                            "  - how long the answers will be\n"
                            "\n"
                            "Prices change."));
    // With nothing but a sentence in the answer, no heading is written for the absent sections.
    QCOMPARE(SlmState::Readable(Json(R"({"say": "only this"})")), QStringLiteral("only this\n"));
  }

  // When the route costs nothing, words take the place of amounts: the low figure says so, the
  // ceiling is empty because there is no range, and the input tokens become the number worth
  // showing.
  void aLocalRouteCostsNoMoney() {
    SlmState state;
    const SlmEstimate e = state.ReadEstimateForCheck(SlmTestKit::LocalAnswer());
    QVERIFY(e.noMoney && !e.dated);
    QCOMPARE(e.cycleLow, QStringLiteral("no money"));
    QCOMPARE(e.cycleLowIs, QStringLiteral("every model on the route runs here"));
    QCOMPARE(e.inputTokens, QStringLiteral("12,345"));
    // The engine's one sentence about the cycle explains the token count and also fills measuredIs
    // below.
    QCOMPARE(e.inputTokensIs, QStringLiteral("one cycle on ollama/small costs no money"));
    QCOMPARE(e.cycleCeiling, QString());
    // The price source is not dated here, so the line also names the command that fetches a dated
    // list.
    QCOMPARE(e.pricesLine, QStringLiteral("priced this machine. kesk models prices --refresh fetches a dated one."));
    QCOMPARE(e.measuredIs, QStringLiteral("one cycle on ollama/small costs no money"));
    // Finding nothing cheaper still gives one row, with "none" as its route and the engine's
    // explanation as its detail, so the list is not empty.
    QCOMPARE(e.cheaper.size(), 1);
    QCOMPARE(e.cheaper[0].route, QStringLiteral("none"));
    QCOMPARE(e.cheaper[0].detail, QStringLiteral("the engine looked at 3 other priced models registered here and none "
                                                 "of them costs less on this cycle."));
  }

  // The fraction is cut off toward zero, not rounded: 0.99 gives 0 and -1234.9 gives -1,234. The
  // last row, 1e19, is above the largest signed 64-bit integer of about 9.2e18, so the count
  // cannot go through such an integer on its way to text.
  void tokenCountsAreWholeAndGroupedInUsEnglish_data() {
    QTest::addColumn<double>("tokens");
    QTest::addColumn<QString>("count");
    QTest::newRow("just below one") << 0.99 << "0";
    // Cutting -0.5 leaves a negative zero in a double, which must not be shown with its sign.
    QTest::newRow("just above minus one") << -0.5 << "0";
    QTest::newRow("a million and a half") << 1500000.5 << "1,500,000";
    QTest::newRow("below minus one") << -1234.9 << "-1,234";
    // Past the 64-bit range: still every digit, still grouped.
    QTest::newRow("past the integers") << 1e19 << "10,000,000,000,000,000,000";
  }

  void tokenCountsAreWholeAndGroupedInUsEnglish() {
    QFETCH(double, tokens);
    QFETCH(QString, count);
    // The program runs in the C locale, which groups nothing.
    const QLocale before;
    // With this default in place, the commas can come only from a locale that the reader names
    // itself.
    QLocale::setDefault(QLocale::c());
    SlmState state;
    const SlmEstimate e = state.ReadEstimateForCheck(
        QJsonObject{{"priced", true}, {"noMoney", QJsonObject{{"say", "free"}, {"inputTokensPerCycle", tokens}}}});
    // Put back before the comparison, because a failing QCOMPARE returns from the function at once
    // and would leave the C locale set for the tests that follow.
    QLocale::setDefault(before);
    QCOMPARE(e.inputTokens, count);
  }

  // Each row leaves out members of the answer, and the lines must then fall back to a full
  // sentence or to an empty figure.
  void linesOfThinAnswers_data() {
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QString>("routeLine");
    QTest::addColumn<QString>("pricesLine");
    QTest::addColumn<QString>("wholeLow");
    QTest::addColumn<QString>("wholeCeiling");
    const QString noRoute =
        "the engine named no route, so what was priced is on the AI Jobs page in the middle of the window.";
    const QString noList = "the engine did not say which price list these stand on.";
    QTest::newRow("no route") << Json(R"({"priced": true})") << noRoute << noList << "" << "";
    // The route has neither a reason nor a basis, so the "because" part is dropped and the list
    // counts as unnamed.
    QTest::newRow("a route without a basis")
        << Json(R"({"priced": true, "route": [{"provider": "p", "model": "m", "callsPerCycle": 3}]})")
        << "route: p/m, 3 calls a cycle" << noList << "" << "";
    // The name of the list comes from the basis of the route, while the prices member says that it
    // is dated, which leaves out the hint about fetching one. A missing call count reads as 0.
    QTest::newRow("a dated list") << Json(R"({"priced": true, "prices": {"dated": true},
        "route": [{"provider": "p", "model": "m", "basis": {"is": "list B"}}]})")
                                  << "route: p/m, 0 calls a cycle" << "priced list B" << "" << "";
    // A whole-job figure the engine left out is missing, not $0.
    QTest::newRow("a whole job without its ceiling")
        << Json(R"({"priced": true, "whole": {"low": {"usd": 0.5}}})") << noRoute << noList << "0.5000" << "";
  }

  void linesOfThinAnswers() {
    QFETCH(QJsonObject, answer);
    QFETCH(QString, routeLine);
    QFETCH(QString, pricesLine);
    QFETCH(QString, wholeLow);
    QFETCH(QString, wholeCeiling);
    SlmState state;
    const SlmEstimate e = state.ReadEstimateForCheck(answer);
    QCOMPARE(e.routeLine, routeLine);
    QCOMPARE(e.pricesLine, pricesLine);
    QCOMPARE(e.wholeLow, wholeLow);
    QCOMPARE(e.wholeCeiling, wholeCeiling);
  }

  // Four known verdicts have fixed wordings; whatever else arrives points the reader to the
  // engine's words.
  void theQualityWord_data() {
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("quality");
    QTest::newRow("unknown") << "unknown" << "not measured here";
    QTest::newRow("same") << "same" << "no measurable difference";
    QTest::newRow("better") << "better" << "better here";
    QTest::newRow("worse") << "worse" << "worse here";
    // The match is case sensitive, so a capital letter is enough to make the verdict unknown.
    QTest::newRow("another case") << "Better" << "the engine's own words, on this row";
    QTest::newRow("none") << "" << "the engine's own words, on this row";
  }

  void theQualityWord() {
    QFETCH(QString, verdict);
    QFETCH(QString, quality);
    QJsonObject cheaper{{"provider", "a"}, {"model", "b"}};
    // An empty verdict in the table means that the quality member is absent altogether, not that
    // it holds an empty word.
    if (!verdict.isEmpty()) cheaper["quality"] = QJsonObject{{"verdict", verdict}};
    SlmState state;
    const SlmEstimate e = state.ReadEstimateForCheck(QJsonObject{{"priced", true}, {"cheaper", cheaper}});
    QCOMPARE(e.cheaper.size(), 1);
    QCOMPARE(e.cheaper[0].quality, quality);
    // With no reasons at all, the detail is the route and a colon.
    QCOMPARE(e.cheaper[0].detail, QStringLiteral("a/b: "));
  }

  // The refusal member comes first, and the "say" sentence serves as the refusal when there is
  // none. The readable text is built from "say" in both cases, so the second row gives "r" for one
  // and "s" for the other.
  void unpricedAndUnreadableAnswers_data() {
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("readable");
    const QString unreadable =
        "the engine answered about cost with something this window could not read as an object. The whole answer "
        "is on the AI Jobs page in the middle of the window, unchanged.";
    QTest::newRow("say alone") << Json(R"({"priced": false, "say": "no route"})") << "no route" << "no route\n";
    QTest::newRow("a refusal") << Json(R"({"say": "s", "refusal": "r"})") << "r" << "s\n";
    // An object without members counts as unreadable. The same sentence then fills both fields,
    // with no line break added.
    QTest::newRow("no members") << QJsonObject() << unreadable << unreadable;
  }

  void unpricedAndUnreadableAnswers() {
    QFETCH(QJsonObject, answer);
    QFETCH(QString, refusal);
    QFETCH(QString, readable);
    SlmState state;
    const SlmEstimate e = state.ReadEstimateForCheck(answer);
    QVERIFY(!e.priced);
    QCOMPARE(e.refusal, refusal);
    QCOMPARE(e.readable, readable);
    QVERIFY(e.cheaper.isEmpty());
  }

  void theQuestionCarriesTheStepLimit_data() {
    QTest::addColumn<bool>("stepsOn");
    QTest::addColumn<QStringList>("command");
    // The test switches the limit on without setting a number, so 8 is the default of SlmLimits;
    // changing that default means changing this row.
    QTest::newRow("steps set") << true << QStringList({"estimate", "--steps", "8"});
    QTest::newRow("steps off") << false << QStringList({"estimate"});
  }

  void theQuestionCarriesTheStepLimit() {
    QFETCH(bool, stepsOn);
    QFETCH(QStringList, command);
    const QByteArray log = "estimate-runs.jsonl";
    // The check below reads the first line of the log, so a line left by an earlier row would be
    // taken for this run.
    QFile::remove(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QString::fromLatin1(log)));
    KeskTest::Env logging("KESK_STANDIN_RUN_LOG", log);
    SlmState state;
    SlmLimits limits;
    limits.stepsOn = stepsOn;
    state.SetLimits(limits);
    // Created after SetLimits, so that the count covers just the question.
    QSignalSpy changed(&state, &SlmState::EstimateChanged);
    state.AskWhatACycleCosts();
    // The figures are cleared as soon as the question starts.
    QCOMPARE(changed.size(), 1);
    // The run is still going, yet the command is already known, and the sentence speaks of the
    // model being off because nothing turned it on.
    QVERIFY(state.Estimating());
    QCOMPARE(state.Estimate().command, command);
    QCOMPARE(state.EstimateWhy(), QStringLiteral("Local model off. No prices."));
    // The wait runs the event loop, which the answer needs in order to arrive. Its arrival is the
    // second change.
    QTRY_VERIFY(!state.Estimating());
    QCOMPARE(changed.size(), 2);

    QFile file(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QString::fromLatin1(log)));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The engine gets --json as an extra argument. The command kept for showing, in the estimate
    // and in the act, leaves it out.
    const QJsonArray args = QJsonDocument::fromJson(file.readLine()).object().value("args").toArray();
    QCOMPARE(QVariant(args.toVariantList()).toStringList(), command + QStringList{"--json"});
    // No provider is kept, so the stand-in does not price; the act says why.
    const SlmAct& act = state.Acts().constLast();
    QCOMPARE(act.words, command);
    // A refusal to price is still a run that ended well: the act is ok, and the refusal is what it
    // said.
    QVERIFY(act.ended && act.ok);
    QCOMPARE(act.said, state.Estimate().refusal);
    // The note is kept in the window's words.
    QCOMPARE(act.note, QStringLiteral("Cost Estimate, which reads the files on disk and this machine's price list "
                                      "and calls no model"));
  }

  void onlyTheLatestQuestionFillsTheEstimate() {
    SlmTestKit::KeepProviders(QJsonArray{QJsonObject{{"id", "cloudy"}, {"kind", "api"}, {"models", QJsonArray{"big"}}},
                                         QJsonObject{{"id", "ollama"}, {"kind", "ollama"}, {"models", QJsonArray{"small"}}}});
    SlmState state;
    // The first question goes out without a step limit, and the second follows with no event loop
    // in between, so the first answer cannot have been handled yet.
    state.AskWhatACycleCosts();
    SlmLimits limits;
    limits.stepsOn = true;
    limits.steps = 5;
    state.SetLimits(limits);
    state.AskWhatACycleCosts();
    QCOMPARE(state.EstimateAsks(), 2);
    // Waits for both acts and not just for Estimating to end, because the overtaken run may finish
    // after the one that counts.
    QTRY_VERIFY(state.Acts().size() == 2 && state.Acts()[0].ended && state.Acts()[1].ended);
    QVERIFY(!state.Estimating());
    const SlmEstimate& e = state.Estimate();
    QVERIFY(e.answered && e.priced);
    // The 5 comes from the --steps of the second question. The first named no count, so this tells
    // which answer filled the estimate.
    QCOMPARE(e.cyclesNamed, 5);
    QCOMPARE(e.cheaper.size(), 1);
    QCOMPARE(e.cheaper[0].route, QStringLiteral("ollama/small"));
    // The overtaken act stays in the list, and its note says why its answer is not shown.
    QCOMPARE(state.Acts()[0].note,
             QStringLiteral("asked again before this came back, so the panel shows the later answer"));
    QCOMPARE(state.Acts()[1].words, QStringList({"estimate", "--steps", "5"}));
  }

  void aFailedRunKeepsTheEnginesSentence() {
    KeskTest::Env err("KESK_STANDIN_RUN_STDERR", "the price list is unreadable");
    KeskTest::Env exit("KESK_STANDIN_RUN_EXIT", "3");
    SlmState state;
    state.AskWhatACycleCosts();
    QTRY_VERIFY(!state.Estimating());
    const SlmEstimate& e = state.Estimate();
    // A failed run leaves the estimate asked but not answered, which sets it apart from an answer
    // that refuses to price.
    QVERIFY(e.asked && !e.answered);
    QCOMPARE(e.engineSaid, QStringLiteral("the price list is unreadable"));
    // The error sentence also fills the readable text, so a view that shows just that text is not
    // left blank.
    QCOMPARE(e.readable, e.engineSaid);
    const SlmAct& act = state.Acts().constLast();
    QVERIFY(act.ended && !act.ok);
    QCOMPARE(act.note, QStringLiteral("the engine's own sentence, unchanged"));
  }

  void theStateSentence() {
    SlmTestKit::KeepProviders(QJsonArray{QJsonObject{{"id", "cloudy"}, {"kind", "api"}, {"models", QJsonArray{"big"}}}});
    SlmState state;
    // Turning the model on asks the question by itself; the test makes no call to
    // AskWhatACycleCosts.
    state.TurnOn(true);
    QCOMPARE(state.EstimateWhy(), QStringLiteral("Estimating cost..."));
    QTRY_VERIFY(!state.Estimating());
    // Once the answer is in, the sentence is the route line and the prices line with two blanks
    // between them.
    QCOMPARE(state.EstimateWhy(),
             QStringLiteral("route: cloudy/big, 2 calls a cycle, because it is the first provider registered here  "
                            "priced the stand-in engine's built-in seed list. kesk models prices --refresh fetches a "
                            "dated one."));
    // Turning off clears the estimate, so prices from before are not shown while the model is off.
    state.TurnOn(false);
    QVERIFY(!state.Estimate().asked);
    QCOMPARE(state.EstimateWhy(), QStringLiteral("Local model off. No prices."));
  }
};

KESK_TEST(CostEstimateTest)
#include "CostEstimateTest.moc"
