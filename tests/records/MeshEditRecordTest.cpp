/*
 * Checks the reader of mesh edit records against the bracket fixture: a whole record member by
 * member, then members whose faults are forgiven, then those that refuse the record. The table
 * tests change one member by its path with With, read the result and compare it. Together they
 * draw the line between a fault that leaves a field at zero or empty and one that stops the read
 * with a reason.
 */
#include "KeskTest.h"
#include "RecordTestKit.h"

#include "records/MeshEditRecord.h"

#include <QtTest>

using RecordTestKit::Fixture;
using RecordTestKit::With;
using RecordTestKit::Without;

class MeshEditRecordTest : public QObject {
  Q_OBJECT

 private slots:
  void ReadsEveryMemberOfAWholeRecord() {
    MeshEditFacts facts;
    QString reason;
    QVERIFY2(ReadMeshEditRecord(Fixture("bracket.meshedit.json"), facts, reason), qPrintable(reason));
    QVERIFY(facts.read);
    QCOMPARE(facts.name, QString("bracket"));
    QCOMPARE(facts.engine, QString("Blender 4.2.1"));
    QCOMPARE(facts.specSha256, QString("3b1f00aa"));
    QCOMPARE(facts.recordedAt, QString("2026-12-17T10:11:12Z"));
    QCOMPARE(facts.ofPath, QString("bracket.stl"));
    QCOMPARE(facts.ofSha256, QString("aa11"));
    QCOMPARE(facts.outputPath, QString("bracket.mesh.stl"));
    QCOMPARE(facts.outputBytes, qint64(1234));
    QCOMPARE(facts.before.triangles, 1200);
    QVERIFY(facts.before.hasBox && facts.before.hasVolume && facts.before.hasArea);
    QCOMPARE(facts.before.boxMaxMm, (std::array<double, 3>{20, 20, 20}));
    QCOMPARE(facts.after.areaMm2, 2500.25);
    // A box whose max has two numbers is no box.
    QVERIFY(!facts.readBack.hasBox);
    // Box, volume and area each have their own flag, and a reading may lack some of them without
    // the record being refused.
    QVERIFY(facts.readBack.hasVolume && !facts.readBack.hasArea);
    QCOMPARE(facts.readBackFormat, QString("binary"));
    QCOMPARE(facts.seconds, 4.125);
    // Items that are not strings are skipped, so later entries move up.
    QCOMPARE(facts.askedFor, QStringList({"decimate to half", "smooth a quarter, three times"}));
    QCOMPARE(facts.mismatches, QStringList({"the read-back volume differs by 0.1 mm3"}));

    QCOMPARE(facts.steps.size(), 3);
    QCOMPARE(facts.steps[0].op, QString("decimate"));
    QCOMPARE(facts.steps[1].asked, QString("smooth a quarter, three times"));
    // The second step's text equals the second entry of askedFor. That list has only two entries
    // left, so the third step has no text.
    QCOMPARE(facts.steps[2].asked, QString());
    QVERIFY(!facts.steps[0].toolRead);
    // Only the third step has a tool reading, with a triangle count of its own.
    QVERIFY(facts.steps[2].toolRead);
    QCOMPARE(facts.steps[2].toolPath, QString("tool.stl"));
    QCOMPARE(facts.steps[2].toolReading.triangles, 12);
    QCOMPARE(facts.steps[0].checks[1].figures, QString("2 open edges"));
    // A "holds" of 1 is not true.
    QCOMPARE(facts.ChecksHeld(), 4);
    // The total includes the checks that did not hold, so this record stands at 4 of 6.
    QCOMPARE(facts.ChecksTotal(), 6);
    // A step member shared by two steps is listed once.
    QCOMPARE(facts.notShown, QStringList({"blenderLog", "steps[].note", "steps[].solver"}));
  }

  // Steps are optional. Without them the counts are 0 of 0, and the steps[] names leave the list
  // of members not shown while blenderLog stays.
  void WithoutStepsThereAreNoChecks() {
    MeshEditFacts facts;
    QString reason;
    QVERIFY(ReadMeshEditRecord(Without(Fixture("bracket.meshedit.json"), "steps"), facts, reason));
    QVERIFY(facts.steps.isEmpty());
    QCOMPARE(facts.ChecksHeld(), 0);
    QCOMPARE(facts.ChecksTotal(), 0);
    QCOMPARE(facts.notShown, QStringList({"blenderLog"}));
  }

  void LenientMembers_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonValue>("value");
    // An undefined value takes the member out, since QJsonObject drops a key that is set to it.
    QTest::newRow("bytes absent") << "output.bytes" << QJsonValue(QJsonValue::Undefined);
    // A fractional count is still a number, so the record is read with a count of 0. The same
    // member as text is refused in Refusals.
    QTest::newRow("fractional triangles") << "before.triangles" << QJsonValue(12.5);
    QTest::newRow("empty tool") << "steps[2].tool" << QJsonValue(QJsonObject());
    // The path of the tool is kept even though its reading is not, so toolPath can be set while
    // toolRead is false.
    QTest::newRow("tool reading without count") << "steps[2].tool.reading.triangles" << QJsonValue("12");
  }

  void LenientMembers() {
    QFETCH(QString, path);
    QFETCH(QJsonValue, value);
    MeshEditFacts facts;
    QString reason;
    QVERIFY2(ReadMeshEditRecord(With(Fixture("bracket.meshedit.json"), path, value), facts, reason),
             qPrintable(reason));
    QVERIFY(facts.read);
    // The table holds no expected values; each row finds its check here by its path. A new row
    // needs a line of its own, or only the successful read is tested.
    if (path == "output.bytes") QCOMPARE(facts.outputBytes, qint64(0));
    if (path == "before.triangles") QCOMPARE(facts.before.triangles, 0);
    if (path == "steps[2].tool") QVERIFY(!facts.steps[2].toolRead && facts.steps[2].toolPath.isEmpty());
    if (path == "steps[2].tool.reading.triangles")
      QVERIFY(!facts.steps[2].toolRead && facts.steps[2].toolPath == "tool.stl");
  }

  void Refusals_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("reason");
    const QJsonValue gone(QJsonValue::Undefined);
    const QString noName = "the mesh record names no edit or no engine";
    const QString online =
        "the mesh record's onlineAccess is not false, and every edit this seam writes has it false";
    const QString noFiles = "the mesh record does not name the file it read or the file it wrote";
    const QString noCount = "the mesh record carries no triangle count before or after the edit";
    QTest::newRow("no name") << "name" << gone << noName;
    QTest::newRow("engine not a string") << "engine" << QJsonValue(3) << noName;
    QTest::newRow("online access absent") << "onlineAccess" << gone << online;
    // Only a JSON false passes. The text "false", an absent member and true are all refused with
    // the same reason.
    QTest::newRow("online access as text") << "onlineAccess" << QJsonValue("false") << online;
    QTest::newRow("online access true") << "onlineAccess" << QJsonValue(true) << online;
    // An empty path counts as no path.
    QTest::newRow("no read path") << "of.path" << QJsonValue("") << noFiles;
    QTest::newRow("no output") << "output" << gone << noFiles;
    QTest::newRow("before count as text") << "before.triangles" << QJsonValue("12") << noCount;
    QTest::newRow("no after") << "after" << gone << noCount;
    QTest::newRow("no read back") << "readBack.triangles" << gone
                                  << "the mesh record carries no reading of the file it wrote";
    // Steps are numbered from 1 in the reason, so steps[2] is reported as step 3. An earlier good
    // step does not make up for it.
    QTest::newRow("third step without count") << "steps[2].after" << QJsonValue(QJsonObject())
                                              << "step 3 of the mesh record carries no triangle count";
    // The time must be a number; the text "4" is not converted.
    QTest::newRow("no time") << "seconds" << QJsonValue("4") << "the mesh record carries no time";
  }

  void Refusals() {
    QFETCH(QString, path);
    QFETCH(QJsonValue, value);
    QFETCH(QString, reason);
    MeshEditFacts facts;
    facts.name = "left over";
    QString why;
    QVERIFY(!ReadMeshEditRecord(With(Fixture("bracket.meshedit.json"), path, value), facts, why));
    QCOMPARE(why, reason);
    QVERIFY(!facts.read);
    // Asks only that the old name is gone. After a refusal the name may be empty or come from the
    // record just tried, so callers should go by read.
    QVERIFY(facts.name != "left over");
  }
};

KESK_TEST(MeshEditRecordTest)
#include "MeshEditRecordTest.moc"
