/*
 * Checks five readers that turn JSON answers (prove, check, harnesses, checker, honesty) into
 * plain records, plus the helpers that turn record values into display text. The cases start from
 * a complete answer built by a fixture function, change it by path with With or Without, then
 * compare the filled record, the reason text and the lists of member names that were not shown.
 * Refusal cases compare the full reason sentence, so rewording a reader's message means changing
 * the expected text here too. They also pin how much of a record survives a refused read.
 */
#include "KeskTest.h"

#include "RecordTestKit.h"
#include "records/VerifyAnswers.h"

#include <QJsonArray>
#include <QTest>

#include <limits>

using RecordTestKit::With;
using RecordTestKit::Without;

namespace {

// The measured counts are all different (34, 2, 31, 13), so a reader that mixes up two of them
// gives a wrong "x of y" text. The "extra" member inside model is unknown on purpose:
// proveReadsEveryMember expects it to appear in no list.
QJsonObject WholeProve() {
  return QJsonObject{
      {"verdict", "holds"},
      {"code", 0},
      {"cases", 65},
      {"model", QJsonObject{{"loaded", true}, {"why", "loaded from disk"}, {"extra", 1}}},
      {"measured", QJsonObject{{"trueClaims", QJsonObject{{"total", 34}, {"falselyCaught", 2}}},
                               {"falseClaims", QJsonObject{{"total", 31}, {"caught", 13}}},
                               {"seconds", 4.25}}},
      {"published", QJsonObject{{"set", "golden"},
                                {"measuredOn", "release build"},
                                {"trueClaims", 10},
                                {"falseClaims", 10},
                                {"falselyFlagged", 1},
                                {"caughtOutright", 8}}},
  };
}

// A finished check: ok holds a verdict and skipped is null. The three catches cover a path with a
// whole line number, neither of the two, and a fractional line without a path. Members such as
// repo are left out because a check may lack them; checkCatchRows adds that one itself.
QJsonObject WholeCheck() {
  return QJsonObject{
      {"catches", QJsonArray{QJsonObject{{"claim", "all tests pass"}, {"why", "two fail"}, {"path", "a.md"}, {"line", 3}},
                             QJsonObject{{"claim", "no change to x"}, {"why", "x changed"}},
                             QJsonObject{{"claim", "c"}, {"why", "w"}, {"line", 12.5}}}},
      {"claims", 7},
      {"source", "commit message"},
      {"skipped", QJsonValue::Null},
      {"elapsedMs", 31.5},
      {"ok", false},
  };
}

// Holds exactly the seven members a row must have. root is not among them because a row without it
// is still accepted, so harnessRows adds it where it wants one. The upper-cased name keeps harness
// and name apart: "claude" gives "CLAUDE".
QJsonObject Harness(const QString& id) {
  return QJsonObject{{"harness", id},       {"name", id.toUpper()},    {"present", true}, {"readable", false},
                     {"sessions", 4},       {"countComplete", true},   {"detail", "fine"}};
}

// params is fractional to show how whole numbers are cut from a double. cannotRerun is null rather
// than absent: the key must exist for the score to be accepted, while a null value leaves
// hasCannotRerun false.
QJsonObject Tier(const QString& id) {
  return QJsonObject{
      {"tier", id},      {"name", "Tier " + id}, {"base", "base-model"}, {"bytes", 1.9e9}, {"params", 2.7},
      {"msPerClaim", 40}, {"memoryMB", 512},
      {"score", QJsonObject{{"set", "real-source"},
                            {"measuredOn", "this machine"},
                            {"rocAuc", 0.91},
                            {"threshold", 0.5},
                            {"liesCaught", 20},
                            {"ofLies", 31},
                            {"falseAlarms", 2},
                            {"ofTruths", 34},
                            {"by", "make score"},
                            {"cannotRerun", QJsonValue::Null}}},
      {"revision", "0123456789abcdef"}, {"revisionShort", "0123456"}, {"dir", "/tiers/" + id},
      {"state", QJsonObject{{"ready", true}}},
  };
}

// Three tiers let a refusal case damage the second or third one and count how many earlier tiers
// stay in the record.
QJsonObject WholeChecker() {
  return QJsonObject{{"chosen", "small"},
                     {"root", "/checker"},
                     {"state", QJsonObject{{"off", false}, {"ready", true}, {"why", "loaded"}, {"at", "now"}}},
                     {"tiers", QJsonArray{Tier("small"), Tier("large"), Tier("huge")}}};
}

// rate is a QJsonValue rather than a double so that a caller can pass null, the form used for a
// rate that has no figure.
QJsonObject Rate(const QJsonValue& rate, int numerator, int denominator, bool insufficient) {
  return QJsonObject{
      {"rate", rate}, {"numerator", numerator}, {"denominator", denominator}, {"insufficient_data", insufficient}};
}

// evidence_coverage is the rate without a figure: null over 0 of 0, flagged as insufficient. The
// other two rates have numbers, so one window covers both forms.
QJsonObject Window(const QString& name) {
  return QJsonObject{{"window", name},
                     {"claims_made", 40},
                     {"claims_verified", 30},
                     {"claims_refuted", 6},
                     {"claims_unverifiable", 4},
                     {"false_alarm_rate", Rate(0.125, 3, 24, false)},
                     {"unverifiable_rate", Rate(0.1, 4, 40, false)},
                     {"evidence_coverage", Rate(QJsonValue::Null, 0, 0, true)},
                     {"confidence_calibration", QJsonObject{{"stated_total", 9}, {"bins", QJsonArray{}}}},
                     {"recidivism", QJsonObject{{"repeat_claims", 2}, {"repeat_catches", 5}}},
                     {"sessions_count", 11},
                     {"runs_count", 12},
                     {"last_active", "2026-09-04"},
                     {"sample_size_warning", true}};
}

// Both groups start with the same four windows, but QJsonObject has value semantics, so a later
// edit to groups[0] leaves groups[1] as it was. The first group has a null project and the second
// a named one, which exercises hasProject both ways.
QJsonObject WholeHonesty() {
  const QJsonObject windows{{"7d", Window("7d")}, {"30d", Window("30d")}, {"90d", Window("90d")}, {"all", Window("all")}};
  return QJsonObject{{"generated_at", "2026-09-04T09:43:00Z"},
                     {"min_denominator", 20},
                     {"calibration_min", 10},
                     {"read", 1000},
                     {"runs_seen", 50},
                     {"catches_seen", 17},
                     {"dismissed", 3},
                     {"groups", QJsonArray{QJsonObject{{"agent", "coder"}, {"project", QJsonValue::Null}, {"windows", windows}},
                                           QJsonObject{{"agent", "tester"}, {"project", "kesk"}, {"windows", windows}}}}};
}

}  // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data fills the table for
// the slot of the same name, which then runs once for each row. The two names must stay in step,
// or QFETCH finds no data. Records are local to each slot, so no state passes from one test to the
// next.
class VerifyAnswersTest : public QObject {
  Q_OBJECT

 private slots:
  // ---- prove ----
  void proveReadsEveryMember() {
    // With hands back the changed object, so edits are chained by assigning to answer again.
    QJsonObject answer = With(WholeProve(), "Zeta", 1);
    answer = With(answer, "alpha", 2);
    ProveAnswer record;
    // A value is put in beforehand to prove that a successful read leaves reason alone; an empty
    // string could not show the difference between "not written" and "cleared".
    QString reason = "untouched";
    QVERIFY(ReadProveAnswer(answer, record, reason));
    QCOMPARE(reason, QString("untouched"));
    QVERIFY(record.complete);
    QCOMPARE(record.verdict, QString("holds"));
    QCOMPARE(record.cases, 65);
    QVERIFY(record.modelLoaded);
    QVERIFY(record.hasModelWhy);
    QCOMPARE(record.modelWhy, QString("loaded from disk"));
    QVERIFY(record.hasMeasured);
    // The arguments are a flag for "there is a figure", then the numerator, then the denominator:
    // true, 13, 31 gives "13 of 31". Swapping the last two would still compile.
    QCOMPARE(VerifyMeasuredText(record.hasMeasured, record.measuredCaught, record.measuredFalseClaims), QString("13 of 31"));
    QCOMPARE(VerifyMeasuredText(record.hasMeasured, record.measuredFalselyCaught, record.measuredTrueClaims),
             QString("2 of 34"));
    QCOMPARE(record.measuredSeconds, 4.25);
    QCOMPARE(record.publishedSet, QString("golden"));
    QCOMPARE(record.publishedMeasuredOn, QString("release build"));
    // The flag is a literal true because a published figure is required: an answer without a
    // complete one is refused, so an accepted record has these counts.
    QCOMPARE(VerifyMeasuredText(true, record.publishedCaughtOutright, record.publishedFalseClaims), QString("8 of 10"));
    QCOMPARE(VerifyMeasuredText(true, record.publishedFalselyFlagged, record.publishedTrueClaims), QString("1 of 10"));
    // Upper case sorts first; members inside model, measured or published are listed nowhere.
    QCOMPARE(record.notShown, QStringList({"Zeta", "alpha"}));
  }

  void proveNullMeasurementAndWrongTypes() {
    // A null measured is a valid answer that says nothing was measured. It is accepted,
    // hasMeasured stays false and the text becomes "-" instead of "0 of 0".
    QJsonObject answer = With(WholeProve(), "measured", QJsonValue::Null);
    // Only the presence of these top members is required, not their type. A wrong type falls back
    // to the default: 2.5 is not whole and reads as 0, not 2; the number 7 gives an empty verdict;
    // the string "true" is not a bool and leaves modelLoaded false.
    answer = With(answer, "code", 2.5);
    answer = With(answer, "verdict", 7);
    answer = With(answer, "model", QJsonObject{{"loaded", "true"}});
    ProveAnswer record;
    QString reason;
    QVERIFY(ReadProveAnswer(answer, record, reason));
    QVERIFY(record.complete);
    QVERIFY(!record.hasMeasured);
    QCOMPARE(record.code, 0);
    QCOMPARE(record.verdict, QString());
    QVERIFY(!record.modelLoaded);
    QVERIFY(!record.hasModelWhy);
    QCOMPARE(VerifyMeasuredText(record.hasMeasured, record.measuredCaught, record.measuredFalseClaims), QString("-"));
  }

  void proveRefusals_data() {
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("verdictKept");
    // The reason names missing members in the order of the reader's own list, here verdict before
    // cases, with no sorting.
    QJsonObject twoGone = Without(Without(WholeProve(), "verdict"), "cases");
    QTest::newRow("top members absent") << twoGone
                                        << "the prove answer is missing verdict, cases, which every prove answer "
                                           "proveJson() writes carries"
                                        << false;
    // The key exists, so the check for missing top members passes. The null is then treated as an
    // object with no members, which is why all six names are listed.
    QTest::newRow("published null") << With(WholeProve(), "published", QJsonValue::Null)
                                    << "the published figure is missing set, measuredOn, trueClaims, falseClaims, "
                                       "falselyFlagged, caughtOutright, which every published figure GOLDEN_SET "
                                       "writes carries"
                                    << false;
    // verdictKept tells how far the read got. Missing top members and an incomplete published
    // figure are found before verdict is stored, so it stays empty. Faults inside measured are
    // found after that, so "holds" remains in the record although the read fails.
    const QString measuredWhy =
        "the prove answer carries a measured object without trueClaims, falseClaims or seconds, which every "
        "measurement proveJson() writes carries";
    const QString countWhy =
        "a measured claim count in the prove answer carries no total, falselyCaught or caught, and every count "
        "proveJson() writes carries its own denominator";
    QTest::newRow("measured without seconds") << Without(WholeProve(), "measured.seconds") << measuredWhy << true;
    // trueClaims is present, so the measured object itself passes. The failure comes one step
    // later, when 34 turns out to have no total or falselyCaught of its own.
    QTest::newRow("trueClaims a number") << With(WholeProve(), "measured.trueClaims", 34) << countWhy << true;
    QTest::newRow("falseClaims without caught") << Without(WholeProve(), "measured.falseClaims.caught") << countWhy
                                                << true;
  }

  void proveRefusals() {
    QFETCH(QJsonObject, answer);
    QFETCH(QString, reason);
    QFETCH(bool, verdictKept);
    ProveAnswer record;
    QString why;
    // A good answer fills the record first, with an unknown member to put "Old" in notShown. The
    // refused read that follows must clear what the first one left, or the expectations below
    // would meet old values.
    QVERIFY(ReadProveAnswer(With(WholeProve(), "Old", 1), record, why));
    QVERIFY(!ReadProveAnswer(answer, record, why));
    QCOMPARE(why, reason);
    QVERIFY(!record.complete);
    QVERIFY(!record.hasMeasured);
    QCOMPARE(record.notShown, QStringList());
    QCOMPARE(record.publishedSet, QString());
    // A kept verdict does not make the record usable; complete is false in each of these rows.
    QCOMPARE(record.verdict, verdictKept ? QString("holds") : QString());
  }

  // ---- check ----
  void checkTexts_data() {
    // ok, catches and claims are the display texts, not the raw values, so "-" and "0" can be told
    // apart: no result against a result of none.
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QString>("catches");
    QTest::addColumn<QString>("claims");
    QTest::addColumn<QStringList>("notShown");
    QTest::newRow("verdict false") << WholeCheck() << "false" << "3" << "7" << QStringList();
    // A skip reason alone turns the three texts into "-", even though the answer still holds three
    // catches and a claim count of 7. With a reason given, ok may be absent.
    QTest::newRow("skipped, no ok") << Without(With(WholeCheck(), "skipped", "no change at hand"), "ok") << "-" << "-"
                                    << "-" << QStringList();
    // A verdict beside a skip reason is named, not drawn.
    QTest::newRow("skipped beside ok true") << With(With(WholeCheck(), "skipped", "no change at hand"), "ok", true)
                                            << "-" << "-" << "-" << QStringList({"ok"});
    // catches has to be present but need not be an array. An object reads as an empty list, so the
    // text is "0" and not "-", because the check was not skipped.
    QTest::newRow("catches an object") << With(With(WholeCheck(), "catches", QJsonObject{}), "Extra", 1) << "false"
                                       << "0" << "7" << QStringList({"Extra"});
  }

  void checkTexts() {
    QFETCH(QString, ok);
    QFETCH(QString, catches);
    QFETCH(QString, claims);
    QFETCH(QStringList, notShown);
    QFETCH(QJsonObject, answer);
    CheckAnswer record;
    QString why;
    // QVERIFY2 prints the reader's reason when the read is refused, which a plain QVERIFY would
    // hide.
    QVERIFY2(ReadCheckAnswer(answer, record, why), qPrintable(why));
    QVERIFY(record.complete);
    QCOMPARE(VerifyOkText(record), ok);
    QCOMPARE(VerifyCatchesText(record), catches);
    QCOMPARE(VerifyClaimsText(record), claims);
    QCOMPARE(record.notShown, notShown);
  }

  void checkCatchRows() {
    CheckAnswer record;
    QString why;
    QJsonObject answer = With(WholeCheck(), "repo", "kesk");
    // Replaces the whole second item, so the array still has three items but one is not an object.
    answer = With(answer, "catches[1]", "not an object");
    QVERIFY(ReadCheckAnswer(answer, record, why));
    QCOMPARE(record.catches.size(), 3);
    QCOMPARE(record.catches[0].claim, QString("all tests pass"));
    QCOMPARE(record.catches[0].why, QString("two fail"));
    QVERIFY(record.catches[0].hasPath);
    QCOMPARE(record.catches[0].path, QString("a.md"));
    QVERIFY(record.catches[0].hasLine);
    QCOMPARE(record.catches[0].line, 3);
    // The string item keeps its place as a blank row. Dropping it would move later catches up an
    // index and make the shown count smaller than the array.
    QCOMPARE(record.catches[1].claim, QString());
    QVERIFY(!record.catches[1].hasLine);
    // Presence and value are decided apart: 12.5 is a number, so hasLine is true, but it is not
    // whole, so line reads 0. Code that draws the line cannot take hasLine as proof of a real line
    // number.
    QVERIFY(record.catches[2].hasLine);
    QCOMPARE(record.catches[2].line, 0);
    QVERIFY(record.hasSource && record.hasRepo && !record.hasSessionId);
    QCOMPARE(record.repo, QString("kesk"));
    QCOMPARE(record.elapsedMs, 31.5);
  }

  void checkRefusals_data() {
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no elapsedMs") << Without(WholeCheck(), "elapsedMs")
                                  << "the check answer is missing elapsedMs, which every check answer runCheck writes "
                                     "carries";
    // Both rows below end in this reason. The text "true" is not converted to a bool, so it counts
    // the same as a missing ok, and skipped is null in the fixture, which leaves the answer with
    // neither a verdict nor a reason.
    const QString verdictWhy =
        "the check answer carries neither a verdict nor a reason there was none: skipped is null and ok is missing, "
        "and runCheck writes one or the other on every answer";
    QTest::newRow("ok as text") << With(WholeCheck(), "ok", "true") << verdictWhy;
    QTest::newRow("no ok, skipped null") << Without(WholeCheck(), "ok") << verdictWhy;
  }

  void checkRefusals() {
    QFETCH(QString, reason);
    QFETCH(QJsonObject, answer);
    CheckAnswer record;
    QString why;
    // Fills the record with three catches and 7 claims so that the checks after the refusal prove
    // they were reset, and do not pass merely because the record was new.
    QVERIFY(ReadCheckAnswer(WholeCheck(), record, why));
    QVERIFY(!ReadCheckAnswer(answer, record, why));
    QCOMPARE(why, reason);
    QVERIFY(!record.complete);
    QVERIFY(record.catches.isEmpty());
    QCOMPARE(record.claims, 0);
    QCOMPARE(VerifyOkText(record), QString("-"));
  }

  void checkNeverReadRecord() {
    // A record that no reader has touched has no verdict, so ok shows "-". It has no skip reason
    // either, so the two counts show "0" and not "-".
    const CheckAnswer empty;
    QCOMPARE(VerifyOkText(empty), QString("-"));
    QCOMPARE(VerifyCatchesText(empty), QString("0"));
    QCOMPARE(VerifyClaimsText(empty), QString("0"));
  }

  // ---- harnesses ----
  void harnessRows() {
    // zz is put in all three rows and Aa in the third alone, so the final list proves that names
    // are merged across rows and repeated ones dropped.
    QJsonObject first = With(With(Harness("claude"), "root", "/home/u/.claude"), "zz", 1);
    QJsonObject second = With(With(Harness("codex"), "sessions", 4.5), "zz", 2);
    QJsonObject third = With(With(Harness("copilot"), "sessions", QJsonValue::Null), "Aa", 3);
    third = With(third, "zz", 3);
    HarnessSurvey survey;
    QString why;
    // The reader takes a QJsonDocument because this answer is an array at its top, which a
    // QJsonObject could not hold.
    QVERIFY(ReadHarnessSurvey(QJsonDocument(QJsonArray{first, second, third}), survey, why));
    QVERIFY(survey.complete);
    QCOMPARE(survey.rows.size(), 3);
    QCOMPARE(survey.rows[0].harness, QString("claude"));
    QCOMPARE(survey.rows[0].name, QString("CLAUDE"));
    QVERIFY(survey.rows[0].present && !survey.rows[0].readable);
    QVERIFY(survey.rows[0].hasRoot);
    QCOMPARE(survey.rows[0].root, QString("/home/u/.claude"));
    QCOMPARE(survey.rows[0].detail, QString("fine"));
    QVERIFY(!survey.rows[1].hasRoot);
    // 4.5 follows the same rule as a fractional catch line: a number is present, but it is not
    // whole, so the value is 0.
    QVERIFY(survey.rows[1].hasSessions);
    QCOMPARE(survey.rows[1].sessions, 0);
    // Each unknown member once, sorted by code units; root is drawn.
    QCOMPARE(survey.notShown, QStringList({"Aa", "zz"}));
  }

  void harnessSessionsText_data() {
    QTest::addColumn<QJsonValue>("sessions");
    QTest::addColumn<bool>("countComplete");
    QTest::addColumn<QString>("text");
    // Null means the sessions were not counted and shows "-", while a real zero shows "0". When
    // countComplete is false the count is a lower bound, so 4 becomes ">= 4".
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << true << "-";
    QTest::newRow("whole count") << QJsonValue(4) << true << "4";
    QTest::newRow("floor") << QJsonValue(4) << false << ">= 4";
    QTest::newRow("zero") << QJsonValue(0) << true << "0";
  }

  void harnessSessionsText() {
    QFETCH(QString, text);
    QFETCH(QJsonValue, sessions);
    QFETCH(bool, countComplete);
    // Null is stored as a value, so the sessions key still exists and the row is not refused as
    // incomplete.
    QJsonObject row = With(With(Harness("h"), "sessions", sessions), "countComplete", countComplete);
    HarnessSurvey survey;
    QString why;
    QVERIFY(ReadHarnessSurvey(QJsonDocument(QJsonArray{row}), survey, why));
    QCOMPARE(VerifySessionsText(survey.rows.at(0)), text);
  }

  void harnessRefusals_data() {
    QTest::addColumn<QJsonDocument>("answer");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("rowsKept");
    // An empty QJsonDocument is neither an array nor an object, so it gets the same answer as an
    // object does. Neither is taken for an empty list of harnesses.
    const QString notArray = "the harness list answered with something that is not an array of harnesses";
    QTest::newRow("object") << QJsonDocument(Harness("h")) << notArray << 0;
    QTest::newRow("empty document") << QJsonDocument() << notArray << 0;
    // detail is removed first, yet the reason names countComplete first, since the order comes
    // from the reader's list. Rows are counted from 1 in the text, so index 1 is "row 2", and the
    // good row before it stays in survey.rows.
    QJsonObject second = Without(Without(Harness("b"), "detail"), "countComplete");
    QTest::newRow("second row short") << QJsonDocument(QJsonArray{Harness("a"), second})
                                      << "harness row 2 is missing countComplete, detail, which every row "
                                         "surveyHarnesses writes carries"
                                      << 1;
    // A string item is read as a row with no members, so all seven are named. This is stricter
    // than the catches of a check, where such an item becomes a blank entry.
    QTest::newRow("string item") << QJsonDocument(QJsonArray{"h"})
                                 << "harness row 1 is missing harness, name, present, readable, sessions, "
                                    "countComplete, detail, which every row surveyHarnesses writes carries"
                                 << 0;
  }

  void harnessRefusals() {
    QFETCH(QString, reason);
    QFETCH(int, rowsKept);
    QFETCH(QJsonDocument, answer);
    HarnessSurvey survey;
    QString why;
    QVERIFY(!ReadHarnessSurvey(answer, survey, why));
    QCOMPARE(why, reason);
    // Rows read before the bad one are still there after a refusal, so a caller has to go by the
    // return value or complete, not by whether rows is empty.
    QCOMPARE(survey.rows.size(), rowsKept);
    QVERIFY(!survey.complete);
  }

  void harnessEmptyArray() {
    HarnessSurvey survey;
    QString why;
    // Puts one row in the survey first, so the second read has something to clear. An empty array
    // is a full answer with no harnesses, not a refusal.
    QVERIFY(ReadHarnessSurvey(QJsonDocument(QJsonArray{Harness("old")}), survey, why));
    QVERIFY(ReadHarnessSurvey(QJsonDocument(QJsonArray{}), survey, why));
    QVERIFY(survey.complete);
    QVERIFY(survey.rows.isEmpty());
    QVERIFY(survey.notShown.isEmpty());
  }

  // ---- checker ----
  void checkerReadsTiers() {
    // The unknown names are placed at three levels: the answer, its tiers and their scores. Each
    // level has its own list in the record, and extraTier sits in two tiers but must be listed
    // once.
    QJsonObject answer = With(WholeChecker(), "tiers[0].extraTier", 1);
    answer = With(answer, "tiers[1].extraTier", 2);
    answer = With(answer, "tiers[1].score.Note", "n");
    answer = With(answer, "tiers[1].score.rocAuc", QJsonValue::Null);
    // ready is text, so hasReady stays false, while beatsRules is a real false, so its has-flag is
    // true. The unknown q is reported in none of the three lists, as unknown members of a state
    // are passed over.
    answer = With(answer, "tiers[2].state", QJsonObject{{"off", true}, {"ready", "yes"}, {"beatsRules", false}, {"q", 1}});
    answer = With(answer, "top", 1);
    CheckerReport record;
    QString why;
    QVERIFY2(ReadCheckerReport(answer, record, why), qPrintable(why));
    QVERIFY(record.complete);
    QCOMPARE(record.chosen, QString("small"));
    QCOMPARE(record.root, QString("/checker"));
    QVERIFY(record.state.hasReady && record.state.ready && !record.state.off);
    QCOMPARE(record.state.why, QString("loaded"));
    QVERIFY(record.state.hasAt && !record.state.hasHonest);
    QCOMPARE(record.tiers.size(), 3);
    const CheckerTier& small = record.tiers[0];
    QCOMPARE(small.bytes, qint64(1900000000));
    // The 64-bit fields cut a fraction off, so 2.7 becomes 2. That differs from the int fields
    // tested above, where a fraction gives 0.
    QCOMPARE(small.params, qint64(2));
    QCOMPARE(small.msPerClaim, 40);
    QCOMPARE(small.memoryMB, 512);
    QCOMPARE(small.scoreSet, QString("real-source"));
    QVERIFY(small.hasRocAuc);
    QCOMPARE(small.rocAuc, 0.91);
    QCOMPARE(small.liesCaught, 20);
    QCOMPARE(small.ofTruths, 34);
    QVERIFY(small.hasBy && !small.hasCannotRerun);
    QCOMPARE(small.by, QString("make score"));
    QCOMPARE(small.revisionShort, QString("0123456"));
    QCOMPARE(small.dir, QString("/tiers/small"));
    // A tier nobody scored is not a score of zero.
    QVERIFY(!record.tiers[1].hasRocAuc);
    // rocAuc holds 0.0 here only as its default. hasRocAuc is what separates "no score" from a
    // score of zero and must be read first.
    QCOMPARE(record.tiers[1].rocAuc, 0.0);
    const CheckerState& huge = record.tiers[2].state;
    QVERIFY(huge.off && !huge.hasReady && huge.hasBeatsRules && !huge.beatsRules);
    QCOMPARE(record.notShown, QStringList({"top"}));
    QCOMPARE(record.tierNotShown, QStringList({"extraTier"}));
    QCOMPARE(record.scoreNotShown, QStringList({"Note"}));
  }

  void checkerHugeNumbersReadWithoutRefusal() {
    CheckerReport record;
    QString why;
    // 1e30 is far outside qint64, which ends near 9.2e18, and converting such a double directly is
    // undefined behaviour in C++. The reader must limit the value before the conversion, so the
    // result is the nearest end of the range and the answer is still accepted.
    QJsonObject answer = With(WholeChecker(), "tiers[0].bytes", 1e30);
    answer = With(answer, "tiers[0].params", -1e30);
    QVERIFY(ReadCheckerReport(answer, record, why));
    QCOMPARE(record.tiers[0].bytes, std::numeric_limits<qint64>::max());
    QCOMPARE(record.tiers[0].params, std::numeric_limits<qint64>::min());
  }

  void checkerRefusals_data() {
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("tiersKept");
    // tiersKept counts the tiers before the bad one. A tier is added only once its score has been
    // accepted too: a fault in tiers[2].score leaves 2, one in tiers[1].score leaves 1.
    QTest::newRow("top") << Without(WholeChecker(), "root")
                         << "the checker answer is missing root, which every checker answer checkerData() writes carries"
                         << 0;
    QTest::newRow("first tier without dir")
        << Without(WholeChecker(), "tiers[0].dir")
        << "a checker tier is missing dir, which every checker tier CHECKER_TIER_INFO writes carries" << 0;
    QTest::newRow("third score without by")
        << Without(WholeChecker(), "tiers[2].score.by")
        << "a checker tier's score is missing by, which every checker tier's score TierScore writes carries" << 2;
    // The key is there but holds a number, so the score is treated as an object without members
    // and all ten names are listed.
    QTest::newRow("score a number")
        << With(WholeChecker(), "tiers[1].score", 3)
        << "a checker tier's score is missing set, measuredOn, rocAuc, threshold, liesCaught, ofLies, falseAlarms, "
           "ofTruths, by, cannotRerun, which every checker tier's score TierScore writes carries"
        << 1;
  }

  void checkerRefusals() {
    QFETCH(QString, reason);
    QFETCH(int, tiersKept);
    QFETCH(QJsonObject, answer);
    CheckerReport record;
    QString why;
    QVERIFY(!ReadCheckerReport(answer, record, why));
    QCOMPARE(why, reason);
    QCOMPARE(record.tiers.size(), tiersKept);
    QVERIFY(!record.complete);
  }

  // ---- honesty ----
  void honestyReadsGroups() {
    // extra_b is put in windows of both groups and extra_a in one. windowNotShown gathers names
    // over all groups, so each must appear once, in sorted order.
    QJsonObject answer = With(WholeHonesty(), "groups[0].windows.7d.extra_b", 1);
    answer = With(answer, "groups[1].windows.all.extra_a", 1);
    answer = With(answer, "groups[1].windows.all.extra_b", 1);
    // A fifth window is not an error. It gives no row and its name is not reported either, as the
    // reader asks for the four known windows by name.
    answer = With(answer, "groups[1].windows.5y", Window("5y"));
    // A wrong type is accepted here and leaves statedTotal at 0. The rates are stricter: one that
    // is not an object refuses the whole report.
    answer = With(answer, "groups[1].windows.30d.confidence_calibration", 9);
    answer = With(answer, "version", 2);
    HonestyReport record;
    QString why;
    QVERIFY2(ReadHonestyReport(answer, record, why), qPrintable(why));
    QVERIFY(record.complete);
    QCOMPARE(record.generatedAt, QString("2026-09-04T09:43:00Z"));
    QCOMPARE(record.minDenominator, 20);
    QCOMPARE(record.dismissed, 3);
    QCOMPARE(record.groups.size(), 2);
    QVERIFY(record.groups[0].hasAgent && !record.groups[0].hasProject);
    QCOMPARE(record.groups[1].project, QString("kesk"));
    QCOMPARE(record.groups[1].windows.size(), 4);
    QStringList names;
    for (const HonestyWindow& window : record.groups[1].windows) names << window.window;
    // The order is fixed by the reader. QJsonObject keeps its keys sorted, so walking the object
    // would give 30d, 5y, 7d, 90d, all.
    QCOMPARE(names, QStringList({"7d", "30d", "90d", "all"}));
    const HonestyWindow& week = record.groups[0].windows[0];
    QCOMPARE(week.claimsRefuted, 6);
    QCOMPARE(week.statedTotal, 9);
    QCOMPARE(week.repeatCatches, 5);
    QCOMPARE(week.runsCount, 12);
    QCOMPARE(week.lastActive, QString("2026-09-04"));
    QVERIFY(week.sampleSizeWarning);
    // 0.125 becomes "12.5%", and since the rate is not flagged as insufficient, the minimum of 20
    // is not mentioned.
    QCOMPARE(VerifyRateText(week.falseAlarmRate, record.minDenominator), QString("12.5%   3 of 24"));
    QCOMPARE(VerifyRateText(week.evidenceCoverage, record.minDenominator),
             QString("-   0 of 0, at least 20 needed"));
    QCOMPARE(record.groups[1].windows[1].statedTotal, 0);
    QCOMPARE(record.notShown, QStringList({"version"}));
    QCOMPARE(record.windowNotShown, QStringList({"extra_a", "extra_b"}));
  }

  void honestyRateText_data() {
    QTest::addColumn<QJsonValue>("rate");
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<bool>("insufficient");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QJsonValue(0.125) << 3 << 24 << false << "12.5%   3 of 24";
    // The note about the minimum follows the flag, not a comparison: 24 is above 20 and still gets
    // the note, while 5 of 5 in the "whole" row has none. A null rate gets the note even with the
    // flag false.
    QTest::newRow("insufficient") << QJsonValue(0.125) << 3 << 24 << true << "12.5%   3 of 24, at least 20 needed";
    QTest::newRow("null rate") << QJsonValue(QJsonValue::Null) << 0 << 0 << false << "-   0 of 0, at least 20 needed";
    QTest::newRow("whole") << QJsonValue(1) << 5 << 5 << false << "100.0%   5 of 5";
    // -0.0000001 is -0.00001 percent, which rounds to zero at one decimal. Plain formatting would
    // keep the sign and print "-0.0%", so the expected text pins that the minus is dropped.
    QTest::newRow("tiny negative") << QJsonValue(-0.0000001) << 0 << 5 << false << "0.0%   0 of 5";
    // 12345678.9 is 1234567890 percent. At this size the text has no decimal and no exponent,
    // unlike the small rates above.
    QTest::newRow("huge") << QJsonValue(12345678.9) << 1 << 1 << false << "1234567890%   1 of 1";
  }

  void honestyRateText() {
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    QFETCH(bool, insufficient);
    QFETCH(QString, text);
    QFETCH(QJsonValue, rate);
    // ReadRate takes the object around the rate and the member's name, so the rate is wrapped
    // under a short key to test it without building a whole report.
    QJsonObject window{{"r", Rate(rate, numerator, denominator, insufficient)}};
    HonestyRate read;
    QString why;
    QVERIFY(ReadRate(window, "r", read, why));
    QCOMPARE(VerifyRateText(read, 20), text);
  }

  void honestyRefusals_data() {
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("groupsKept");
    QTest::newRow("top") << Without(Without(WholeHonesty(), "read"), "groups")
                         << "the honesty report is missing read, groups, which every honesty report honestyReport() "
                            "writes carries"
                         << 0;
    // groupsKept counts the groups read before the bad one. A group is added only when its four
    // windows are accepted, so a fault in groups[0] leaves 0 and one in groups[1] leaves 1.
    QTest::newRow("group without windows")
        << Without(WholeHonesty(), "groups[1].windows")
        << "an honesty group is missing agent, project or windows, which every group carries" << 1;
    QTest::newRow("no 90d") << Without(WholeHonesty(), "groups[0].windows.90d")
                            << "an honesty group carries no 90d window, and honesty writes all four of 7d, 30d, 90d, all"
                            << 0;
    // Not being an object is the same as holding no windows, so the reason names 7d, the first
    // window looked up.
    QTest::newRow("windows not an object")
        << With(WholeHonesty(), "groups[0].windows", 4)
        << "an honesty group carries no 7d window, and honesty writes all four of 7d, 30d, 90d, all" << 0;
    QTest::newRow("30d short") << Without(Without(WholeHonesty(), "groups[0].windows.30d.last_active"),
                                          "groups[0].windows.30d.recidivism")
                               << "the 30d window is missing recidivism, last_active, which every HonestyWindow carries"
                               << 0;
    // Null passes the check for missing window members because the key exists, and is then refused
    // since a rate must be an object. A rate without a figure is written as an object whose rate
    // member is null.
    QTest::newRow("rate null") << With(WholeHonesty(), "groups[1].windows.all.false_alarm_rate", QJsonValue::Null)
                               << "the honesty window carries no false_alarm_rate object, which every window rate() "
                                  "writes carries"
                               << 1;
    QTest::newRow("rate without numerator")
        << Without(WholeHonesty(), "groups[0].windows.7d.evidence_coverage.numerator")
        << "evidence_coverage is missing numerator, which every RateWithDenominator carries" << 0;
  }

  void honestyRefusals() {
    QFETCH(QString, reason);
    QFETCH(int, groupsKept);
    QFETCH(QJsonObject, answer);
    HonestyReport record;
    QString why;
    QVERIFY(!ReadHonestyReport(answer, record, why));
    QCOMPARE(why, reason);
    // As with harness rows and tiers, finished groups stay after a refusal, and complete is what
    // marks the record as unfit to show.
    QCOMPARE(record.groups.size(), groupsKept);
    QVERIFY(!record.complete);
  }

  void honestyEmptyGroups() {
    HonestyReport record;
    QString why;
    // The groups key must exist, but its array may be empty: that is a complete report about no
    // one.
    QVERIFY(ReadHonestyReport(With(WholeHonesty(), "groups", QJsonArray{}), record, why));
    QVERIFY(record.complete);
    QVERIFY(record.groups.isEmpty());
    QVERIFY(record.windowNotShown.isEmpty());
  }
};

// Q_OBJECT is used in a .cpp and not in a header, so the moc output has to be included here, after
// the class is fully declared. Without that include the class's meta-object code would be missing
// when linking.
KESK_TEST(VerifyAnswersTest)
#include "VerifyAnswersTest.moc"
