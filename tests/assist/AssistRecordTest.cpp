/*
 * Checks the reading of the assistant's saved records: the budget, the cost record and the rows of
 * model statistics, and the lookup of the cost record file to use. The budget and cost tests are
 * data tables in which a helper flattens the record that was read into one bar-separated line, so
 * a single compare shows which field went astray. The file lookup builds up a temporary folder
 * tree as it goes, so its checks depend on their order.
 */
#include "KeskTest.h"

#include "assistrecords/AssistRecord.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Text that does not parse gives a null document, whose object and array are empty, so a typo in a
// table row reads as a record without members instead of failing here.
QJsonDocument AssistRecordJson(const QString& text) { return QJsonDocument::fromJson(text.toUtf8()); }

// Flags print as a word or as nothing: "known||6|cap|5|-1|over" is a known budget with no project,
// 6 spent, a cap of 5, -1 remaining, and over the cap.
QString AssistRecordBudget(const AssistBudget& b) {
  return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
      .arg(b.known ? QStringLiteral("known") : QString(), b.project, QString::number(b.spent),
           b.hasCap ? QStringLiteral("cap") : QString(), QString::number(b.cap), QString::number(b.remaining),
           b.overCap ? QStringLiteral("over") : QString());
}

// A missing ratio prints as words, so it cannot be mistaken for a ratio of 0.
QString AssistRecordCost(const AssistCostRecord& c) {
  return QStringList{c.known ? QStringLiteral("known") : QString(),
                     c.fileName,
                     c.hasRatio ? QString::number(c.ratio) : QStringLiteral("no ratio"),
                     QString::number(c.recordedUsdAtPaidRate),
                     QString::number(c.wouldHaveCostAtFrontierForSameCloudTokensUsd),
                     c.measuredAt,
                     c.note,
                     c.scope}
      .join(u'|');
}

// A failed QVERIFY returns from this helper only; the calling test records the failure and runs
// on.
void AssistRecordTouch(const QString& path, const QDateTime& when) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("{}");
  QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
}

}  // namespace

class AssistRecordTest : public QObject {
  Q_OBJECT

 private slots:
  void theBudget_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("read");
    QTest::newRow("project and spent") << R"({"project":"bracket","spent":0.42})" << "known|bracket|0.42||0|0|";
    QTest::newRow("capped and over") << R"({"spent":6,"cap":5,"remaining":-1,"overCap":true})" << "known||6|cap|5|-1|over";
    // Only a cap above 0 counts as one; the number itself is still kept, as the -2 in the next row
    // shows.
    QTest::newRow("cap of 0") << R"({"cap":0,"remaining":3})" << "known||0||0|3|";
    QTest::newRow("cap below 0") << R"({"cap":-2})" << "known||0||-2|0|";
    // Text is not converted to a number or a flag, yet the budget is known because the object has
    // members.
    QTest::newRow("cap as text") << R"({"cap":"5","overCap":"true"})" << "known||0||0|0|";
    QTest::newRow("no members") << "{}" << "||0||0|0|";
  }

  void theBudget() {
    QFETCH(QString, json);
    QFETCH(QString, read);
    QCOMPARE(AssistRecordBudget(ReadBudget(AssistRecordJson(json).object())), read);
  }

  // Without a filled price object nothing is taken over, not even the file name or the date.
  void theCostRecord_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("read");
    QTest::newRow("whole") << R"({"measuredAt":"2025-03-04T10:11:12Z","ratios":{"atNonFreeListPrice":{"ratio":0.6,
        "recordedUsdAtPaidRate":0.012,"wouldHaveCostAtFrontierForSameCloudTokensUsd":0.02,"note":"n","scope":"s"}}})"
                           << "known|r.json|0.6|0.012|0.02|2025-03-04|n|s";
    // A timestamp is cut to its day, while "yesterday" comes through whole.
    QTest::newRow("ratio as text") << R"({"measuredAt":"yesterday","ratios":{"atNonFreeListPrice":{"ratio":"0.6"}}})"
                                   << "known|r.json|no ratio|0|0|yesterday||";
    QTest::newRow("no ratios") << R"({"measuredAt":"2025-03-04T10:11:12Z"})" << "||no ratio|0|0|||";
    QTest::newRow("empty price object") << R"({"measuredAt":"x","ratios":{"atNonFreeListPrice":{}}})"
                                        << "||no ratio|0|0|||";
    QTest::newRow("price an array") << R"({"ratios":{"atNonFreeListPrice":[1]}})" << "||no ratio|0|0|||";
  }

  void theCostRecord() {
    QFETCH(QString, json);
    QFETCH(QString, read);
    QCOMPARE(AssistRecordCost(ReadCostRecord(AssistRecordJson(json).object(), QStringLiteral("r.json"))), read);
  }

  void theNewestCostRecordGoesByName() {
    QTemporaryDir dir;
    // The engine three folders below the folder that holds tools/.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("a/b/c/Engine")));
    // Makes the records folder and, inside it, a folder named like a very late record, which must
    // not be taken for a file.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("a/tools/measure/records/routing-cost-2099-01-01.json")));
    const QString engine = dir.filePath(QStringLiteral("a/b/c/Engine/kesk"));
    const QString records = dir.filePath(QStringLiteral("a/tools/measure/records"));
    QCOMPARE(NewestCostRecordPath(engine), QString());

    // One name has the wrong extension, the other a capital R; neither counts as a record.
    AssistRecordTouch(records + QStringLiteral("/routing-cost-notes.txt"), QDateTime::currentDateTime());
    AssistRecordTouch(records + QStringLiteral("/Routing-cost-2099.json"), QDateTime::currentDateTime());
    QCOMPARE(NewestCostRecordPath(engine), QString());

    // The later name wins though the earlier one is the newer file.
    AssistRecordTouch(records + QStringLiteral("/routing-cost-2025-03-10.json"),
                      QDateTime::currentDateTime().addDays(-30));
    AssistRecordTouch(records + QStringLiteral("/routing-cost-2025-03-04.json"), QDateTime::currentDateTime());
    QCOMPARE(NewestCostRecordPath(engine), records + QStringLiteral("/routing-cost-2025-03-10.json"));

    QCOMPARE(NewestCostRecordPath(QString()), QString());
    QCOMPARE(NewestCostRecordPath(QStringLiteral("/kesk")), QString());
    // Three folders up from a/b lies above the temporary folder, so the tools folder under a is
    // not found.
    QCOMPARE(NewestCostRecordPath(dir.filePath(QStringLiteral("a/b/kesk"))), QString());
  }

  void statisticRows() {
    const QList<AssistStatRow> rows = ReadStatRows(AssistRecordJson(QStringLiteral(R"([3, {}, {"model":"m"},
        {"provider":"p","model":"m","task":"smart","calls":12,"good":10.5,"caught":1,"reliability":0.9,
         "lo":0.81234,"hi":0.95,"ewmaMs":1234.6},
        {"calls":2.5,"ageDays":2.5,"refusals":0},
        {"demoted":true,"refusals":3,"lastRefusal":"declined","calls":3e10},
        {"refusals":null,"ageDays":4,"ewmaMs":"9","demoted":"true"}])"))
                                                   .array());
    // Each array element gives a row, even the bare 3 and the empty object, so positions stay in
    // step with the input.
    QCOMPARE(rows.size(), 7);
    QVERIFY(rows[0].model.isEmpty() && rows[1].model.isEmpty());
    QCOMPARE(rows[2].model, QStringLiteral("m"));
    QCOMPARE(rows[3].calls, 12);
    QCOMPARE(rows[3].good, 10.5);
    // A count of 2.5 is not whole and reads as 0; the age of 2.5 does too, though the row still
    // has an age.
    QCOMPARE(rows[4].calls, 0);
    QVERIFY(rows[4].hasAge);
    QCOMPARE(rows[4].ageDays, 0);
    // 3e10 does not fit a 32-bit int and reads as 0 rather than wrapping.
    QCOMPARE(rows[5].calls, 0);

    // Rows 4 and 6 read as refused although their refusals are 0 and null. Demotion wins over
    // refusals in row 5, but only as a real boolean: the text "true" in row 6 does not demote.
    const QStringList states{rows[0].State(), rows[3].State(), rows[4].State(), rows[5].State(), rows[6].State()};
    QCOMPARE(states, QStringList({"-", "-", "refused", "skipped", "refused"}));
    // Numbers are shortened for display, 0.81234 to 0.812 and 1234.6 to 1235, and parts the row
    // lacks are left out.
    QCOMPARE(rows[3].Reason(), QStringLiteral("reliability 0.9  95% 0.812-0.95  ewmaMs 1235"));
    QCOMPARE(rows[4].Reason(), QStringLiteral("reliability 0  95% 0-0  ageDays 0  refusals 0"));
    QCOMPARE(rows[5].Reason(), QStringLiteral("reliability 0  95% 0-0  refusals 3  lastRefusal declined"));
    QCOMPARE(rows[6].Reason(), QStringLiteral("reliability 0  95% 0-0  ageDays 4  refusals 0"));
  }

  void theTaskClassesAreOneList() {
    QCOMPARE(AssistTaskClasses(), QStringList({"cheap", "fast", "smart", "private", "uncensored", "code"}));
    // Comparing addresses proves that both calls return a reference to the same list, not a fresh
    // copy.
    QCOMPARE(&AssistTaskClasses(), &AssistTaskClasses());
  }
};

KESK_TEST(AssistRecordTest)
#include "AssistRecordTest.moc"
