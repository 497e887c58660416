/*
 * Tests how GoalRecord turns engine answers in JSON into read structs, and how it picks the next
 * row of a show. ReadCheck, ReadStep and ReadPrepared return whether the answer had an acceptable
 * shape and give a reason when it had not. CheckFromEvent fills the same struct as ReadCheck from
 * an event, but takes fewer fields and does its own counting. Unknown keys in check and step
 * answers are collected in extra and do not cause a refusal. NextToRun and NextCheckedRow walk the
 * rows in order and answer with an index or -1.
 */
#include "KeskTest.h"

#include "GoalRecordTestKit.h"
#include "records/GoalRecord.h"

#include <QtTest>

using GoalRecordTestKit::Json;

namespace {

// A row of a show, by the fields the run rules look at.
GoalRowRead GoalCheckTestRow(const QString& id, const QString& state, const QString& fanOut = QString(),
                             const QStringList& after = {}, const QString& startedAt = QString()) {
  // Checks and does keep their defaults here; a test that depends on them sets them on the row
  // afterwards.
  GoalRowRead row;
  row.id = id;
  row.state = state;
  row.fanOutGroup = fanOut;
  row.after = after;
  row.startedAt = startedAt;
  return row;
}

}  // namespace

class GoalCheckRecordTest : public QObject {
  Q_OBJECT

 private slots:
  void CheckNeedsRowsAndRankings_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("accepted");
    // Both arrays must be present but may be empty, and counts that are not given read as 0.
    QTest::newRow("empty arrays, no counts") << R"({"rows": [], "rankings": []})" << true;
    QTest::newRow("no rankings") << R"({"rows": []})" << false;
    QTest::newRow("rows an object") << R"({"rows": {}, "rankings": []})" << false;
  }
  void CheckNeedsRowsAndRankings() {
    QFETCH(QString, json);
    QFETCH(bool, accepted);
    GoalCheckRead read;
    // Old data goes in first, so the checks below show that it is cleared on acceptance and on
    // refusal alike.
    read.failed = 9;
    read.results.append({QStringLiteral("old"), {}});
    QString reason;
    QCOMPARE(GoalRecord::ReadCheck(Json(json), read, reason), accepted);
    QCOMPARE(reason, accepted ? QString() : QStringLiteral("The engine returned no plan steps or rankings."));
    QCOMPARE(read.failed, 0);
    QCOMPARE(read.unanswered, 0);
    QVERIFY(read.results.isEmpty() && read.extra.isEmpty());
  }

  void CheckReadsResultsRankingsAndGivenCounts() {
    const QString answer = R"({
      "failed": 5, "unanswered": 0, "took": 1,
      "rows": [
        {"row": "r1", "results": [
          {"name": "a", "pass": true, "value": 12.5, "shows": "12.5 mm", "from": ["x.json", 3], "said": "fits", "unit": "mm"},
          {"name": "b", "pass": false, "value": "12"},
          {"name": "c", "pass": "true"},
          {"name": "d", "pass": null},
          {"name": "e"}]},
        {"row": "r1", "results": [{"name": "second"}], "odd": 1}],
      "rankings": [
        {"row": "pick", "orders": "lightest", "picked": "", "by": 1, "order": [
          {"candidate": "steel", "change": "c", "standing": "first", "value": 3, "said": "s", "note": 1,
           "results": [{"name": "a", "pass": true}]},
          {"candidate": "oak"}]}]
    })";
    GoalCheckRead read;
    QString reason;
    QVERIFY(GoalRecord::ReadCheck(Json(answer), read, reason));
    // The counts are the engine's, not counted from the results.
    QCOMPARE(read.failed, 5);
    // The first entry alone holds one false and three results without an answer, yet the given 5
    // and 0 stand.
    QCOMPARE(read.unanswered, 0);
    // Two entries for the same row stay apart, and ResultsFor returns the first of them, the one
    // with five results.
    QCOMPARE(read.results.size(), 2);
    const QList<GoalCheckResult>* r1 = read.ResultsFor("r1");
    QVERIFY(r1);
    QCOMPARE(r1->size(), 5);
    QCOMPARE(r1->at(0).pass, 1);
    QVERIFY(r1->at(0).hasValue);
    QCOMPARE(r1->at(0).value, 12.5);
    QCOMPARE(r1->at(0).shows, QStringLiteral("12.5 mm"));
    // The number 3 in the list is dropped, not turned into an empty text.
    QCOMPARE(r1->at(0).from, QStringList({"x.json"}));
    QCOMPARE(r1->at(0).said, QStringLiteral("fits"));
    // The text "12" is not converted: a value has to be a JSON number.
    QVERIFY(!r1->at(1).hasValue);
    // Pass has three states. Real true and false give the first two words; the text "true", a null
    // and a missing key all count as not answered.
    const QStringList words{"held", "FAILED", "not answered", "not answered", "not answered"};
    for (int i = 0; i < 5; ++i) QCOMPARE(r1->at(i).PassWord(), words.at(i));
    QVERIFY(!read.ResultsFor("R1"));

    const GoalRanking* ranking = read.RankingFor("pick");
    QVERIFY(ranking);
    QCOMPARE(ranking->orders, QStringLiteral("lightest"));
    QCOMPARE(ranking->order.size(), 2);
    QCOMPARE(ranking->order.at(0).standing, QStringLiteral("first"));
    QCOMPARE(ranking->order.at(0).value, 3.0);
    QCOMPARE(ranking->order.at(0).results.at(0).PassWord(), QStringLiteral("held"));
    QVERIFY(!ranking->order.at(1).hasValue);
    // r1 has results but no ranking, so the two lookups do not share their rows.
    QVERIFY(!read.RankingFor("r1"));
    // Unknown keys carry the name of the part they were found in, top-level ones stand bare, and
    // the list is in alphabetical order.
    QCOMPARE(read.extra, QStringList({"order.note", "rankings.by", "result.unit", "rows.odd", "took"}));
  }

  void CheckFromEventCountsAndGroupsNeighbours() {
    const GoalCheckRead read = GoalRecord::CheckFromEvent(Json(R"({"kind": "checked", "results": [
        {"row": "a", "name": "1", "pass": false, "from": ["f"], "value": 2, "said": "s"},
        {"row": "a", "name": "2", "pass": "yes"},
        {"row": "b", "name": "3", "pass": true},
        {"row": "a", "name": "4"}],
      "rankings": [{"row": "p", "picked": "oak", "orders": "o", "order": [{"candidate": "oak", "standing": "1", "value": 2, "change": "c"}]}]})"));
    // An event brings no counts, so they come from the results: one false makes 1 failed, while
    // the text "yes" and the missing pass make 2 unanswered.
    QCOMPARE(read.failed, 1);
    QCOMPARE(read.unanswered, 2);
    // Only neighbouring results of one row are joined: a, a, b, a becomes three groups, and
    // ResultsFor("a") returns the first, with two results.
    QCOMPARE(read.results.size(), 3);
    QCOMPARE(read.results.at(0).first, QStringLiteral("a"));
    QCOMPARE(read.results.at(0).second.size(), 2);
    QCOMPARE(read.results.at(2).first, QStringLiteral("a"));
    QCOMPARE(read.ResultsFor("a")->at(0).name, QStringLiteral("1"));
    QCOMPARE(read.ResultsFor("a")->at(0).said, QStringLiteral("s"));
    // The event does carry from and value for this result, but they are not taken over; the same
    // goes for orders and change in the ranking below, while a candidate's value is kept.
    QVERIFY(read.ResultsFor("a")->at(0).from.isEmpty() && !read.ResultsFor("a")->at(0).hasValue);
    QCOMPARE(read.rankings.at(0).picked, QStringLiteral("oak"));
    QVERIFY(read.rankings.at(0).orders.isEmpty());
    QCOMPARE(read.rankings.at(0).order.at(0).value, 2.0);
    QVERIFY(read.rankings.at(0).order.at(0).change.isEmpty());
    // Fields that are passed over in an event are not reported as extra either.
    QVERIFY(read.extra.isEmpty());
  }

  void StepReadsWhatRan_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("stopped");
    QTest::addColumn<QStringList>("extra");
    QTest::newRow("nothing ran, with a reason") << R"({"ran": [], "stopped": "a check failed"})" << true << ""
                                                << "a check failed" << QStringList();
    // The 3 is not an object but still takes a place as an empty entry. Three empty texts joined
    // by spaces leave the two spaces after the bar.
    QTest::newRow("two rows") << R"({"ran": [{"row": "r1", "state": "done", "said": "ok", "exit": 0}, 3], "cost": 1})"
                              << true << "r1 done ok|  " << "" << QStringList({"cost", "ran.exit"});
    // Without a ran array the answer is refused, and its stopped text is not kept.
    QTest::newRow("ran missing") << R"({"stopped": "x"})" << false << "" << "" << QStringList();
    QTest::newRow("ran an object") << R"({"ran": {"row": "r1"}})" << false << "" << "" << QStringList();
  }
  void StepReadsWhatRan() {
    QFETCH(QString, json);
    QFETCH(bool, accepted);
    QFETCH(QString, rows);
    QFETCH(QString, stopped);
    QFETCH(QStringList, extra);
    GoalStepRead read;
    // Left over from an earlier read; it must be gone even when the new answer is refused.
    read.stopped = QStringLiteral("earlier");
    QString reason;
    QCOMPARE(GoalRecord::ReadStep(Json(json), read, reason), accepted);
    QCOMPARE(reason, accepted ? QString() : QStringLiteral("The engine did not identify the steps it ran."));
    QStringList ran;
    for (const GoalStepRead::Ran& row : read.ran) ran << QStringList({row.row, row.state, row.said}).join(u' ');
    QCOMPARE(ran.join(u'|'), rows);
    QCOMPARE(read.stopped, stopped);
    QCOMPARE(read.extra, extra);
  }

  void PreparedTakesThreeForms_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QStringList>("argv");
    QTest::addColumn<QString>("stopped");
    QTest::addColumn<bool>("ranInstead");
    // With a row and argv present, the stopped text is ignored. The number 4 in argv becomes an
    // empty text, so the arguments after it keep their positions.
    QTest::newRow("instructions") << R"({"row": "r2", "n": 2, "revision": 1, "argv": ["cad", 4, "build"],
                                        "cwd": "/p", "env": {"B": "2", "A": 1}, "preparedAt": "2026-01-01T10:00:00.000Z",
                                        "stopped": "ignored"})"
                                  << "" << "r2" << QStringList({"cad", "", "build"}) << "" << false;
    // The argv key selects the instructions form, which then needs a row and at least one
    // argument. What could be read stays in the struct despite the refusal, here the row.
    QTest::newRow("empty argv") << R"({"row": "r2", "argv": []})" << "The engine returned incomplete step instructions."
                                << "r2" << QStringList() << "" << false;
    QTest::newRow("no row") << R"({"argv": ["x"]})" << "The engine returned incomplete step instructions." << ""
                            << QStringList({"x"}) << "" << false;
    QTest::newRow("argv of another type") << R"({"row": "r", "argv": "x"})"
                                          << "The engine returned incomplete step instructions." << "r" << QStringList()
                                          << "" << false;
    QTest::newRow("recorded instead") << R"({"ran": [{"row": "r3", "said": "refused"}, {"row": "r4"}], "stopped": "the engine ran it"})"
                                      << "" << "" << QStringList() << "the engine ran it" << true;
    // A ran array selects this form even when empty, leaving no row to report.
    QTest::newRow("recorded, empty ran") << R"({"ran": []})" << "" << "" << QStringList() << "" << true;
    QTest::newRow("stopped") << R"({"stopped": "every row is done"})" << "" << "" << QStringList()
                             << "every row is done" << false;
    // The key being there is enough to accept the answer; a value that is not a text gives an
    // empty reason for stopping.
    QTest::newRow("stopped of another type") << R"({"stopped": 3})" << "" << "" << QStringList() << "" << false;
    QTest::newRow("empty object") << "{}" << "The engine returned unreadable step instructions." << "" << QStringList()
                                  << "" << false;
    // Without argv this is not the instructions form, so the row is not taken over and the reason
    // differs from the one for incomplete instructions.
    QTest::newRow("none of the three") << R"({"row": "r"})" << "The engine returned no step or reason for stopping."
                                       << "" << QStringList() << "" << false;
  }
  void PreparedTakesThreeForms() {
    QFETCH(QString, json);
    QFETCH(QString, reason);
    QFETCH(QString, row);
    QFETCH(QStringList, argv);
    QFETCH(QString, stopped);
    QFETCH(bool, ranInstead);
    GoalPreparedRead read;
    read.ranSaid = QStringLiteral("earlier");
    QString why;
    QCOMPARE(GoalRecord::ReadPrepared(Json(json), read, why), reason.isEmpty());
    QCOMPARE(why, reason);
    QCOMPARE(read.row, row);
    QCOMPARE(read.argv, argv);
    QCOMPARE(read.stopped, stopped);
    QCOMPARE(read.ranInstead, ranInstead);
    // These fields are given in the first data row alone; in the others the revision must read -1,
    // also after a refusal.
    if (QByteArray(QTest::currentDataTag()) == "instructions") {
      QCOMPARE(read.n, 2);
      QCOMPARE(read.revision, 1);
      QCOMPARE(read.cwd, QStringLiteral("/p"));
      QCOMPARE(read.env, (QMap<QString, QString>{{"A", ""}, {"B", "2"}}));
      QCOMPARE(read.preparedAt, QStringLiteral("2026-01-01T10:00:00.000Z"));
    } else {
      QCOMPARE(read.revision, -1);
    }
    // Of the data rows with ranInstead set, only "recorded instead" has a stopped text, so this
    // condition singles it out. It lists r3 and r4, and the first entry is the one reported.
    QCOMPARE(read.ranRow, QString(ranInstead && !stopped.isEmpty() ? "r3" : ""));
    QCOMPARE(read.ranSaid, QString(ranInstead && !stopped.isEmpty() ? "refused" : ""));
  }

  // The expected number is an index into the rows, with -1 when there is nothing to run.
  void NextToRunSkipsDoneAndBlockedFanOutRows_data() {
    QTest::addColumn<int>("revision");
    QTest::addColumn<QList<GoalRowRead>>("rows");
    QTest::addColumn<int>("next");
    const QList<GoalRowRead> ready{GoalCheckTestRow("r1", "ready")};
    // Revision -1 stands for no approved plan, so even a ready row is not offered; 0 is already a
    // valid revision.
    QTest::newRow("nothing approved") << -1 << ready << -1;
    QTest::newRow("revision 0 counts") << 0 << ready << 0;
    // The failed r2 belongs to no fan-out group, so it is picked again ahead of the ready r3.
    QTest::newRow("failed outside a fan-out runs again")
        << 1 << QList<GoalRowRead>{GoalCheckTestRow("r1", "done"), GoalCheckTestRow("r2", "failed"), GoalCheckTestRow("r3", "ready")}
        << 1;
    // c1 failed inside group g and is blocked, and c2 is blocked because it follows c1 in that
    // group. r4 follows c2 but has no group, so it is offered at index 2.
    QTest::newRow("a failed candidate blocks what follows it")
        << 1
        << QList<GoalRowRead>{GoalCheckTestRow("c1", "failed", "g"), GoalCheckTestRow("c2", "ready", "g", {"c1"}),
                              GoalCheckTestRow("r4", "ready", QString(), {"c2"})}
        << 2;
    // An empty startedAt means the refusal came before any work, so the candidate may be tried;
    // with a start time, as in the next case, it is blocked.
    QTest::newRow("refused before it started is not blocked")
        << 1 << QList<GoalRowRead>{GoalCheckTestRow("done", "done"), GoalCheckTestRow("c1", "refused", "g")} << 1;
    QTest::newRow("refused after it started is blocked")
        << 1 << QList<GoalRowRead>{GoalCheckTestRow("c1", "refused", "g", {}, "2026-01-01T10:00:00Z")} << -1;
    // Rows are judged in one forward pass: c2 comes before the failed c1 in the list, so it is
    // offered although it names c1 in after.
    QTest::newRow("blocking reaches only rows listed later")
        << 1 << QList<GoalRowRead>{GoalCheckTestRow("c2", "ready", "g", {"c1"}), GoalCheckTestRow("c1", "failed", "g")}
        << 0;
    // "Done" is not "done", so the row still counts as unfinished.
    QTest::newRow("states compare exactly") << 1 << QList<GoalRowRead>{GoalCheckTestRow("r1", "Done")} << 0;
    QTest::newRow("all done") << 1 << QList<GoalRowRead>{GoalCheckTestRow("r1", "done")} << -1;
  }
  void NextToRunSkipsDoneAndBlockedFanOutRows() {
    QFETCH(int, revision);
    QFETCH(QList<GoalRowRead>, rows);
    QFETCH(int, next);
    GoalShowRead show;
    show.revision = revision;
    show.rows = rows;
    QCOMPARE(GoalRecord::NextToRun(show), next);
  }

  void NextCheckedRowFindsACheckOrAPick() {
    GoalShowRead show;
    for (const char* id : {"r0", "r1", "r2", "r3"}) show.rows << GoalCheckTestRow(id, "ready");
    // A default-made check is enough, because the search asks whether a row has checks and not
    // what they say.
    show.rows[1].checks << GoalCheckPlanned();
    show.rows[3].does = QStringLiteral("pick");
    QCOMPARE(GoalRecord::NextCheckedRow(show, 0), 1);
    // The search includes the starting row itself.
    QCOMPARE(GoalRecord::NextCheckedRow(show, 1), 1);
    QCOMPARE(GoalRecord::NextCheckedRow(show, 2), 3);
    // Four rows end at index 3, so 4 is past the end. A start of -1 also gives -1, so a NextToRun
    // result can be passed in without testing it first.
    QCOMPARE(GoalRecord::NextCheckedRow(show, 4), -1);
    QCOMPARE(GoalRecord::NextCheckedRow(show, -1), -1);
    // The word is matched with its case, so r3 no longer counts and nothing is left from row 2 on.
    show.rows[3].does = QStringLiteral("Pick");
    QCOMPARE(GoalRecord::NextCheckedRow(show, 2), -1);
  }
};

KESK_TEST(GoalCheckRecordTest)
#include "GoalCheckRecordTest.moc"
