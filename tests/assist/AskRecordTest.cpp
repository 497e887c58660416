/*
 * Reads lines of the ask history and final answers into AskExchange values and checks each field,
 * the sentences made from them and the list of members that were not understood. Both readers fill
 * the same type: FromLine takes one history object, with ReadAsks running over a whole text, and
 * FromAnswer takes a question with the answer to it. Members of the wrong type become defaults,
 * while unknown names are collected in notDrawn. The tests on Who and HeadState fill the fields by
 * hand, since those depend on nothing else.
 */
#include "KeskTest.h"

#include "assistrecords/AskRecord.h"

#include <QJsonDocument>
#include <QTest>
#include <QTimeZone>

namespace {

// Text that does not parse gives an empty object, so a slip in a test's JSON looks like a line
// without members.
QJsonObject AskLineJson(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

AskExchange AskLineRead(const char* text) {
  AskExchange exchange;
  // The exchange starts with a question in it, so a reader that failed to clear the old content
  // would show it.
  exchange.question = QStringLiteral("left over");
  // A refused line leaves a mark in notDrawn instead of stopping the test. Tests that compare that
  // list therefore also prove that the line was accepted.
  if (!AskRecord::FromLine(AskLineJson(text), exchange)) exchange.notDrawn << QStringLiteral("<refused>");
  return exchange;
}

}  // namespace

class AskRecordTest : public QObject {
  Q_OBJECT

 private slots:
  void historyKeepsReadableLinesAndCountsTheRest() {
    // Seven lines give three exchanges and three unreadable ones. The blank line counts as
    // neither; the plain words, the kind "Ask" with a capital and the array are the unreadable
    // ones. The plan ends in a carriage return as well and still reads.
    const QString text = QStringLiteral(
        "{\"kind\":\"ask\",\"at\":\"t1\",\"hash\":\"h1\",\"question\":\"q1\",\"answer\":\"a1\"}\n"
        "   \n"
        "plain words\n"
        "{\"kind\":\"Ask\",\"question\":\"capital\"}\n"
        "[1,2]\n"
        "{\"kind\":\"plan\"}\r\n"
        "{\"kind\":\"acted\",\"question\":\"q3\",\"of\":\"h1\",\"actions\":[{\"n\":1,\"ok\":true},{\"n\":2}]}\n");
    // The count starts at -1, so it has to be set by the reader, not merely added to.
    int unreadable = -1;
    const QList<AskExchange> read = AskRecord::ReadAsks(text, unreadable);
    QCOMPARE(unreadable, 3);
    QCOMPARE(read.size(), 3);
    QCOMPARE(read[0].hash, QStringLiteral("h1"));
    QCOMPARE(read[0].answer, QStringLiteral("a1"));
    QCOMPARE(read[1].kind, AskExchange::Kind::Plan);
    QVERIFY(read[1].question.isEmpty());
    QVERIFY(read[1].notDrawn.isEmpty());
    // An "acted" line becomes an exchange of kind Ask with the acted flag set, and its "of" member
    // holds the hash of the exchange it belongs to, h1 here.
    QVERIFY(read[2].acted);
    QCOMPARE(read[2].kind, AskExchange::Kind::Ask);
    QCOMPARE(read[2].of, QStringLiteral("h1"));
    QCOMPARE(read[2].actions.size(), 2);
    QVERIFY(read[2].actions[0].acted && read[2].actions[0].ok);
    // The second action has no ok member, and a missing one counts as not ok.
    QVERIFY(read[2].actions[1].acted && !read[2].actions[1].ok);
  }

  void anUnknownKindResetsTheExchange() {
    AskExchange exchange;
    exchange.question = QStringLiteral("left over");
    // A refused line still hands over its time and hash, but the question is cleared: neither the
    // old one nor the "q" of the line may remain.
    QVERIFY(!AskRecord::FromLine(AskLineJson(R"({"kind":"note","at":"t","hash":"h","question":"q"})"), exchange));
    QVERIFY(exchange.question.isEmpty());
    QCOMPARE(exchange.at, QStringLiteral("t"));
    QCOMPARE(exchange.hash, QStringLiteral("h"));
  }

  void planByIsSplitAtTheFirstSlash_data() {
    QTest::addColumn<QString>("by");
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("model");
    // The cut is at the first slash, so "local/qwen/7b" gives the provider local and the model
    // qwen/7b, which keeps its own slash. Without a slash the whole text is the model.
    QTest::newRow("provider and model") << "local/qwen/7b" << "local" << "qwen/7b";
    QTest::newRow("model alone") << "qwen" << "" << "qwen";
    QTest::newRow("leading slash") << "/x" << "" << "x";
    QTest::newRow("empty") << "" << "" << "";
  }

  void planByIsSplitAtTheFirstSlash() {
    QFETCH(QString, by);
    QFETCH(QString, provider);
    QFETCH(QString, model);
    AskExchange exchange;
    // A plan carries its request in "intent", which ends up in the same question field as that of
    // an ask.
    QVERIFY(AskRecord::FromLine(QJsonObject{{"kind", "plan"}, {"by", by}, {"intent", "stiffer"}}, exchange));
    QCOMPARE(exchange.provider, provider);
    QCOMPARE(exchange.model, model);
    QCOMPARE(exchange.question, QStringLiteral("stiffer"));
  }

  void askLineReadsItsMembersAndListsTheUnknown() {
    // One line holds nearly every member, mixed with wrong types and unknown names, so reading and
    // reporting are checked together.
    const AskExchange exchange = AskLineRead(R"({
      "kind": "ask", "at": "2024", "hash": "h", "prev": "p", "question": "q", "answer": "a", "say": "s",
      "conversation": "c-1", "promptCut": 3, "modelRuns": [],
      "pick": {"provider": "cloud", "model": "large", "rung": "2", "attached": true, "rule": "cheapest",
               "blocked": "budget", "tier": "x", "cost": {"usd": 0.25, "usdIsFloor": true, "calls": 2,
               "unpricedCalls": 1, "spends": true, "eur": 1}},
      "grounds": ["a.json", 3, "b.json"],
      "attachments": [{"name": "n1", "pages": "3", "zz": 1}, {"name": "n2", "pages": 3, "zz": 2, "yy": 0},
                      {"quoted": [{"start": 1, "end": 4, "text": "abc"}, 7]}, "not an object"],
      "checked": {"claims": 2, "supported": 1, "details": [{"state": "weak", "text": "t"}, {"state": "no evidence"}],
                  "extra": 1},
      "route": [{"provider": "cloud", "model": "large", "why": "w", "caught": "2"}],
      "escalated": true, "toolCalls": "none",
      "promptCutSay": "", "contextWarning": "long context",
      "carried": {"exchanges": [{}], "grounds": [], "omitted": 4},
      "ranOn": {"host": "box"}, "decision": "d",
      "actions": [{"n": 1, "tool": "fillet", "ok": true, "ops": [{"op": "part.node"}]}],
      "surprise": true
    })");
    QCOMPARE(exchange.kind, AskExchange::Kind::Ask);
    QCOMPARE(exchange.provider, QStringLiteral("cloud"));
    QCOMPARE(exchange.model, QStringLiteral("large"));
    QCOMPARE(exchange.rung, QStringLiteral("2"));
    QVERIFY(exchange.attached);
    QCOMPARE(exchange.rule, QStringLiteral("cheapest"));
    QCOMPARE(exchange.blocked, QStringLiteral("budget"));
    QVERIFY(exchange.cost.present && exchange.cost.spends && exchange.cost.usdIsFloor);
    QCOMPARE(exchange.cost.usd, 0.25);
    QCOMPARE(exchange.cost.calls, 2);
    QCOMPARE(exchange.cost.unpricedCalls, 1);
    // The number 3 among the grounds is dropped, unlike the odd entries in attachments and quotes
    // below, which keep their place.
    QCOMPARE(exchange.grounds, QStringList({"a.json", "b.json"}));
    // The text "not an object" still takes a place as an attachment with default values, so the
    // count is 4.
    QCOMPARE(exchange.attachments.size(), 4);
    // A page count of -1 means that none is known. The text "3" is not converted, and a missing
    // member gives the same value.
    QCOMPARE(exchange.attachments[0].pages, -1);
    QCOMPARE(exchange.attachments[1].pages, 3);
    QCOMPARE(exchange.attachments[2].pages, -1);
    // The 7 in the list of quotes is kept as an empty second quote.
    QCOMPARE(exchange.attachments[2].quoted.size(), 2);
    QCOMPARE(exchange.attachments[2].quoted[0].text, QStringLiteral("abc"));
    QCOMPARE(exchange.attachments[2].quoted[0].end, 4);
    QVERIFY(exchange.checked.present);
    QCOMPARE(exchange.checked.details.size(), 2);
    // "weak" is not a known state of a claim and falls back to "not checked", while "no evidence"
    // is kept as it stands.
    QCOMPARE(exchange.checked.details[0].state, QStringLiteral("not checked"));
    QCOMPARE(exchange.checked.details[1].state, QStringLiteral("no evidence"));
    QVERIFY(exchange.routed);
    QCOMPARE(exchange.route.size(), 1);
    // The hop has a "caught" member, and it reads as one that did not answer.
    QVERIFY(!exchange.route[0].answered);
    QVERIFY(exchange.escalated);
    // promptCutSay is empty here, so the note is taken from contextWarning.
    QCOMPARE(exchange.promptNote, QStringLiteral("long context"));
    // The sentence is built from the lengths of the two lists and the omitted number: one exchange
    // is singular, zero sources is plural.
    QCOMPARE(exchange.carriedSay,
             QStringLiteral("Carried 1 earlier exchange and 0 sources. Left out 4 older exchanges."));
    QCOMPARE(exchange.ranOnHost, QStringLiteral("box"));
    QCOMPARE(exchange.ranOnSay, QStringLiteral("Answered on box."));
    QCOMPARE(exchange.decision, QStringLiteral("d"));
    QCOMPARE(exchange.actions.size(), 1);
    // The action says ok, but the line is an ask and not an "acted" one, so nothing has been
    // carried out and both flags stay false.
    QVERIFY(!exchange.actions[0].acted && !exchange.actions[0].ok);
    QCOMPARE(exchange.actions[0].ops.size(), 1);
    // The names are sorted and listed once each, with the group they came from in front; zz occurs
    // in two attachments and appears once. The members of cost are reported under "cost", not
    // under "pick". Names that the reader knows but does not show, such as prev and toolCalls, are
    // left out.
    QCOMPARE(exchange.notDrawn, QStringList({"attachments.yy", "attachments.zz", "checked.extra", "cost.eur",
                                             "pick.tier", "surprise"}));
  }

  void mistypedMembersReadAsDefaults() {
    const AskExchange exchange = AskLineRead(
        R"({"kind":"ask","question":7,"pick":"cloud/large","checked":[],"route":{},"carried":{},"escalated":"yes"})");
    // An empty question shows two things: the number 7 was not turned into text, and the text left
    // over from before was cleared.
    QVERIFY(exchange.question.isEmpty());
    QVERIFY(exchange.model.isEmpty());
    QVERIFY(!exchange.checked.present);
    QVERIFY(!exchange.routed);
    QVERIFY(exchange.carriedSay.isEmpty());
    QVERIFY(!exchange.escalated);
    // A known name with a value of the wrong type is not reported as unknown.
    QVERIFY(exchange.notDrawn.isEmpty());
  }

  void finalAnswerTakesTheRuleOfTheLastHopThatAnswered() {
    const QJsonObject answer = AskLineJson(R"({
      "answer": "4 mm", "model": "p/m", "sources": ["s1"], "escalationBlocked": "limit",
      "verify": {"claims": 1, "supported": 1, "odd": 0}, "limits": {"say": "within $1"},
      "route": [{"provider": "p", "model": "m", "why": "cheapest"}, {"provider": "q", "model": "m", "why": "other"},
                {"provider": "p", "model": "m", "why": "retry"}],
      "kind": "not a history member here"
    })");
    // The model "p/m" is cut into provider and model, and the route is searched for that pair. The
    // first and third hops match, the second has the provider q, and the last match gives the rule
    // "retry".
    const AskExchange exchange = AskRecord::FromAnswer(QStringLiteral("how thick?"), answer);
    QCOMPARE(exchange.question, QStringLiteral("how thick?"));
    QCOMPARE(exchange.provider, QStringLiteral("p"));
    QCOMPARE(exchange.model, QStringLiteral("m"));
    QCOMPARE(exchange.rule, QStringLiteral("retry"));
    QCOMPARE(exchange.grounds, QStringList({"s1"}));
    QCOMPARE(exchange.blocked, QStringLiteral("limit"));
    QCOMPARE(exchange.limitsSay, QStringLiteral("within $1"));
    QVERIFY(exchange.routed);
    QCOMPARE(exchange.route.size(), 3);
    // A final answer has its own set of known names: "kind" is unknown here though a history line
    // needs it, and the claims are reported under "verify" instead of "checked".
    QCOMPARE(exchange.notDrawn, QStringList({"kind", "verify.odd"}));
    QVERIFY(QDateTime::fromString(exchange.at, Qt::ISODateWithMs).isValid());
    QVERIFY(exchange.at.endsWith(QLatin1Char('Z')));

    const AskExchange empty = AskRecord::FromAnswer(QStringLiteral("q"), QJsonObject());
    // An answer without a route still counts as routed, while a history line whose route is not a
    // list does not.
    QVERIFY(empty.routed);
    QVERIFY(empty.rule.isEmpty() && empty.model.isEmpty() && empty.notDrawn.isEmpty());
  }

  void aFinalAnswerIsStampedInUtc() {
    // A clock an hour east of UTC: the stamp is the same moment, written in UTC.
    const QDateTime now(QDate(2024, 5, 6), QTime(7, 8, 9, 10), QTimeZone(3600));
    // The moment is an optional last argument. Fixing it allows an exact comparison, where the
    // test above can check only the form. 07:08:09 at one hour east is 06:08:09 in UTC, and the 10
    // milliseconds are padded to .010.
    QCOMPARE(AskRecord::FromAnswer(QStringLiteral("q"), QJsonObject(), now).at,
             QStringLiteral("2024-05-06T06:08:09.010Z"));
  }

  void whoNamesTheModel_data() {
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("who");
    // Without a model there is no name at all, even when the provider is known. The model "mock"
    // is replaced by a sentence, and its provider is left out.
    QTest::newRow("none") << "cloud" << "" << "";
    QTest::newRow("mock") << "cloud" << "mock" << "A model that is not installed";
    QTest::newRow("model alone") << "" << "large" << "large";
    QTest::newRow("both") << "cloud" << "large" << "cloud/large";
  }

  void whoNamesTheModel() {
    QFETCH(QString, provider);
    QFETCH(QString, model);
    QFETCH(QString, who);
    AskExchange exchange;
    exchange.provider = provider;
    exchange.model = model;
    QCOMPARE(exchange.Who(), who);
  }

  void headStateSaysWhereTheExchangeStands() {
    AskExchange plan;
    plan.kind = AskExchange::Kind::Plan;
    plan.unchecked = QStringLiteral("refused");
    // The kind is looked at first, so a plan reads as proposed even when unchecked says "refused".
    QCOMPARE(plan.HeadState(), QStringLiteral("proposed"));
    AskExchange asking;
    asking.kind = AskExchange::Kind::Asking;
    QCOMPARE(asking.HeadState(), QStringLiteral("Thinking\u2026"));
    // A first piece of answer is what turns the state from thinking to responding.
    asking.answer = QStringLiteral("4");
    QCOMPARE(asking.HeadState(), QStringLiteral("Responding\u2026"));

    AskExchange ask;
    ask.unchecked = QStringLiteral("refused");
    QCOMPARE(ask.HeadState(), QStringLiteral("Model refused"));
    // The word has to match exactly; with a capital letter it is just another reason for not being
    // checked.
    ask.unchecked = QStringLiteral("Refused");
    QCOMPARE(ask.HeadState(), QStringLiteral("Not checked"));
    ask.unchecked.clear();
    QCOMPARE(ask.HeadState(), QStringLiteral("Not checked"));
    ask.checked.present = true;
    ask.checked.claims = 3;
    ask.checked.supported = 3;
    QCOMPARE(ask.HeadState(), QStringLiteral("Source claims supported"));
    ask.checked.weak = 1;
    ask.checked.caught = QStringList{"a", "b", "c"};
    // There are no details yet, so the number comes from the three caught entries.
    QCOMPARE(ask.HeadState(), QStringLiteral("3 claims not found in the records"));
    ask.checked.claims = 2;
    ask.checked.details = {AskClaim{"t1", "supported", {}, {}, {}}, AskClaim{"t2", "no evidence", {}, {}, {}}};
    // With details present the count comes from them and not from caught: "supported" does not
    // count and "no evidence" does, which gives 1 and the singular form.
    QCOMPARE(ask.HeadState(), QStringLiteral("1 claim not found in the records"));
  }

  void withoutModelSayReadsTheDoctorReport() {
    QCOMPARE(AskRecord::WithoutModelSay(AskLineJson(R"({"withoutModel":{"say":"works by hand"}})")),
             QStringLiteral("works by hand"));
    // The sentence is taken from an object with a "say" member; a plain text in its place gives an
    // empty result.
    QVERIFY(AskRecord::WithoutModelSay(AskLineJson(R"({"withoutModel":"works"})")).isEmpty());
  }
};

KESK_TEST(AskRecordTest)
#include "AskRecordTest.moc"
