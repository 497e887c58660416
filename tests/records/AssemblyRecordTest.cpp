/*
 * Checks how ReadAssemblyRecord turns a cadasm JSON record into an AssemblyRecord, and how the
 * text functions put its parts, joints and reach into words. Tests edit the rig fixture or add
 * members to the smallest accepted record, and mostly read it through Read, which aborts the run
 * on a refusal. Refusals call the reader directly to see the reason. The texts depend on one
 * global unit setting, so that is reset before each test.
 */
#include "KeskTest.h"

#include "common/Figures.h"
#include "records/AssemblyRecord.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

QJsonObject Rig() {
  QFile file(QStringLiteral(KESK_FIXTURES "/project/rig.cadasm.json"));
  // qFatal ends the whole run, since an empty object in place of the fixture would make later
  // failures misleading.
  if (!file.open(QIODevice::ReadOnly)) qFatal("fixture rig.cadasm.json is missing");
  return QJsonDocument::fromJson(file.readAll()).object();
}

// The least record the reader takes.
QJsonObject Least() {
  // The nine keys are the ones the reader insists on. The inner objects and lists may be empty, so
  // a test adds just the member it is about.
  return QJsonObject{{"name", "a"},
                     {"engine", "e"},
                     {"step", QJsonObject()},
                     {"document", QJsonObject()},
                     {"parts", QJsonArray()},
                     {"joints", QJsonArray()},
                     {"measured", QJsonObject()},
                     {"askedFor", QJsonArray()},
                     {"mismatches", QJsonArray()}};
}

AssemblyRecord Read(const QJsonObject& json) {
  AssemblyRecord record;
  QString reason;
  if (!ReadAssemblyRecord(json, record, reason)) qFatal("refused: %s", qPrintable(reason));
  return record;
}

// Reads one joint through the whole reader, so the joint texts are tested on what the reader makes
// of the JSON and not on a hand-filled struct.
AssemblyJoint Joint(const char* json) {
  QJsonObject record = Least();
  record["joints"] = QJsonArray{QJsonDocument::fromJson(json).object()};
  return Read(record).joints.at(0);
}

}  // namespace

class AssemblyRecordTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls init before each test function and each data row, so a unit setting left by one
  // row cannot reach the next.
  void init() { Figures::Now() = Figures::Setting(); }

  void Refuses_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty")
        << QJsonObject()
        << "the assembly record is missing name, engine, step, document, parts, joints, measured, "
           "askedFor, mismatches, which every record cadasm writes carries";
    // The key is present here, so the missing-member check passes and the type check has to refuse
    // it.
    QJsonObject joints = Least();
    joints["joints"] = QJsonObject();
    QTest::newRow("joints object")
        << joints
        << "the assembly record's parts or joints is not a list. Reading placements from it "
           "would invent an assembly";
    QJsonObject measured = Least();
    // Null counts as present too; the refusal comes from measured not being an object.
    measured["measured"] = QJsonValue::Null;
    QTest::newRow("measured null")
        << measured
        << "the assembly record carries no measured object, which is where every figure the "
           "kernel took off the exported assembly is";
  }
  void Refuses() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, reason);
    // Starting from a filled record shows that a refusal also clears it: the rig's name and parts
    // must be gone afterwards.
    AssemblyRecord record = Read(Rig());
    QString why;
    QVERIFY(!ReadAssemblyRecord(json, record, why));
    QCOMPARE(why, reason);
    QVERIFY(!record.read);
    QVERIFY(record.parts.isEmpty() && record.name.isEmpty());
  }

  void ReadsTheRecord() {
    QJsonObject json = Rig();
    // The 2 is not a string and is dropped, leaving "one" and "three" in their order.
    json["askedFor"] = QJsonArray{"one", 2, "three"};
    QJsonArray parts = json["parts"].toArray();
    QJsonObject base = parts.at(0).toObject();
    base["colour"] = "red";
    // Two numbers are no rotation, so hasAskedRotate stays false while the asked position is still
    // read.
    base["askedRotateDeg"] = QJsonArray{1, 2};
    parts[0] = base;
    QJsonObject arm = parts.at(1).toObject();
    // Both parts now carry a colour member, yet partUnshown lists the name once.
    arm["colour"] = "blue";
    arm["solids"] = 2.5;
    parts[1] = arm;
    // An entry that is not an object still takes a place in the list, as a part with an empty
    // name, so the count becomes 4.
    parts.append(7);
    json["parts"] = parts;
    AssemblyRecord r;
    // Success must leave the reason as the caller had it.
    QString reason = QStringLiteral("untouched");
    QVERIFY(ReadAssemblyRecord(json, r, reason));
    QCOMPARE(reason, QStringLiteral("untouched"));
    QVERIFY(r.read);
    QCOMPARE(r.name, QStringLiteral("rig"));
    QCOMPARE(r.stepPath, QStringLiteral("rig.step"));
    QCOMPARE(r.documentSha256, QStringLiteral("d0c"));
    QCOMPARE(r.parts.size(), 4);
    QCOMPARE(r.parts.at(3).name, QString());
    QCOMPARE(r.partUnshown, QStringList{"colour"});
    QCOMPARE(r.unshown, QStringList{"tree"});
    QCOMPARE(r.askedFor, (QStringList{"one", "three"}));
    QVERIFY(r.parts.at(0).hasAskedAt);
    QVERIFY(!r.parts.at(0).hasAskedRotate);
    QCOMPARE(r.parts.at(1).solids, 0);
    // The total is the record's own and no sum over parts: base 1, arm 0 after the edit above and
    // hand 2 would give 3.
    QCOMPARE(r.solids, 4);
    QVERIFY(r.closed);
    QVERIFY(!r.hasReach);
    QCOMPARE(r.joints.size(), 3);
    QCOMPARE(r.joints.at(1).residual, QStringLiteral("0.2 mm"));
  }

  void ReadsReach() {
    QJsonObject json = Least();
    json["reach"] = QJsonArray{
        QJsonObject{{"part", "base"},
                    {"fastener", "M6"},
                    {"drivenBy", "hex key"},
                    {"axis", QJsonArray{0, 0, -1}},
                    {"fromMm", QJsonArray{1, 2, 3}},
                    {"envelope", QJsonObject{{"acrossFlatsMm", 5},
                                             {"clearanceFactor", 1.2},
                                             {"radiusMm", 6},
                                             {"lengthMm", 40},
                                             {"shape", "c"}}},
                    {"clear", false},
                    {"blockedBy", QJsonArray{QJsonObject{{"part", "arm"}, {"overlapMm3", 12.5}, {"x", 1}}}},
                    {"why", "w"}},
        QJsonObject{{"clear", true}, {"blockedBy", QJsonArray()}}};
    const AssemblyRecord r = Read(json);
    QVERIFY(r.hasReach);
    // Members that the texts do not show are collected by level: one list for reach entries, one
    // for their envelopes and one for the blockers.
    QCOMPARE(r.reachUnshown, QStringList{"why"});
    QCOMPARE(r.envelopeUnshown, QStringList{"shape"});
    QCOMPARE(r.blockerUnshown, QStringList{"x"});
    QCOMPARE(
        AssemblyReachValueText(r.reach.at(0)),
        QStringLiteral(
            "clear no   arm over 12.5 mm³   envelope 6 mm radius, 40 mm long   radius is 5 mm across flats "
            "times 1.2, from hex key   standing at 1, 2, 3 mm along 0, 0, -1"));
    // An entry without blockers says N/A, and without a position or axis it writes bare dashes
    // with no unit.
    QCOMPARE(AssemblyBlockedText(r.reach.at(1)), QStringLiteral("N/A"));
    QVERIFY(AssemblyReachValueText(r.reach.at(1)).startsWith("clear yes   N/A   "));
    QVERIFY(AssemblyReachValueText(r.reach.at(1)).endsWith("standing at - along -"));
  }

  // The expected state follows the joints and not the part's flags: 2 when no joint names the
  // part, 0 when only belts or gears do, 1 when another kind does. So the "connected" row has
  // state 2 though its text says it is held.
  void SaysHowPartsAreHeld_data() {
    QTest::addColumn<QString>("joints");
    QTest::addColumn<QString>("part");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("held");
    QTest::newRow("grounded") << R"([{"a": "p", "kind": "revolute"}])"
                              << R"({"name": "p", "grounded": true})" << 1 << "grounded";
    QTest::newRow("connected") << "[]"
                               << R"({"name": "p", "connected": true})" << 2 << "held by a joint";
    QTest::newRow("belt met") << R"([{"a": "q", "b": "p", "kind": "belt", "satisfied": true}])"
                              << R"({"name": "p"})" << 0 << "coupled by a belt joint";
    // A joint without satisfied counts as not met. The gears joint was met, but the text speaks of
    // the unmet belt.
    QTest::newRow("belt unmet")
        << R"([{"a": "p", "kind": "belt"}, {"a": "p", "kind": "gears", "satisfied": true}])"
        << R"({"name": "p"})" << 0 << "coupled by a belt joint that was not met";
    // Gears alone would give 0; the revolute joint, which names p at its b end, raises the state
    // to 1.
    QTest::newRow("revolute and gears")
        << R"([{"a": "p", "kind": "gears"}, {"b": "p", "kind": "revolute"}])"
        << R"({"name": "p"})" << 1 << "joined, and no chain of joints reaches it from a grounded part";
    // Part names are matched by case, so a joint on "P" does not touch "p".
    QTest::newRow("no joint") << R"([{"a": "P", "kind": "revolute"}])"
                              << R"({"name": "p"})" << 2 << "not reached by any joint";
  }
  void SaysHowPartsAreHeld() {
    QFETCH(QString, joints);
    QFETCH(QString, part);
    QFETCH(int, state);
    QFETCH(QString, held);
    QJsonObject json = Least();
    json["joints"] = QJsonDocument::fromJson(joints.toUtf8()).array();
    json["parts"] = QJsonArray{QJsonDocument::fromJson(part.toUtf8()).object()};
    const AssemblyRecord r = Read(json);
    QCOMPARE(AssemblyReachStateOf(r, "p"), state);
    QCOMPARE(AssemblyHeldText(r, r.parts.at(0)), held);
  }

  // A part's figures converted out of millimetres read at four significant figures, never
  // at the record's six places shifted along.
  void PartTextsInOtherSystems_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("text");
    QTest::newRow("mm") << int(Figures::System::Millimetres)
                        << "parts/arm.step   1 solid   800 mm³   at 0, 0, 10 mm   held by a joint, moved by the solver";
    // 800 mm³ divided by 25.4 cubed, 16387.064, is 0.04882 in³, and 10 mm is 0.3937 in.
    QTest::newRow("in") << int(Figures::System::Inches)
                        << "parts/arm.step   1 solid   0.04882 in³   at 0, 0, 0.3937 in   held by a joint, moved by the "
                           "solver";
  }
  void PartTextsInOtherSystems() {
    QFETCH(int, system);
    QFETCH(QString, text);
    Figures::Now() = Figures::Setting{Figures::System(system), -1};
    const AssemblyRecord r = Read(Rig());
    const QString said = AssemblyPartValueText(r, r.parts.at(1));
    // Reset before the comparison, because a failing QCOMPARE returns from the function at once.
    Figures::Now() = Figures::Setting();
    QCOMPARE(said, text);
  }

  void WritesPartTexts() {
    const AssemblyRecord r = Read(Rig());
    QCOMPARE(AssemblyPartValueText(r, r.parts.at(0)),
             QStringLiteral("parts/base.step (built here)   1 solid   1200 mm³   at 0, 0, 0 mm   grounded"));
    QCOMPARE(
        AssemblyPartValueText(r, r.parts.at(1)),
        QStringLiteral(
            "parts/arm.step   1 solid   800 mm³   at 0, 0, 10 mm   held by a joint, moved by the solver"));
    QCOMPARE(AssemblyPartValueText(r, r.parts.at(2)),
             QStringLiteral("hand.cadasm.json (a sub-assembly, assembled here)   2 solids   3000 mm³   at 0, "
                            "0, 40 mm   held by a joint"));
    QCOMPARE(AssemblyPartAskedText(r.parts.at(0)),
             QStringLiteral("asked at 0, 0, 0 mm, - deg   turned 0 deg   sha256 b45e"));
    // A missing position is a bare dash without mm, so "-, 0, 0, 90 deg" is no position followed
    // by a rotation of 0, 0, 90. A missing rotation, as on the line before, keeps its deg.
    QCOMPARE(AssemblyPartAskedText(r.parts.at(1)),
             QStringLiteral("asked at -, 0, 0, 90 deg   turned 0 deg   sha256 a63"));
    QCOMPARE(AssemblyJointValueText(r.joints.at(1)),
             QStringLiteral("arm to hand   NOT met   0.2 mm   leaves free nothing"));
  }

  void WritesJointFaces() {
    // What was asked for is written only when it is a name of its own: "top" is kept with the
    // built face in brackets, while "face:7" gives way to Face 3. The absent distanceMm shows as a
    // dash.
    QCOMPARE(
        AssemblyJointFacesText(
            Joint(R"({"a": "arm", "b": "base", "gapMm": 0.5, "normalsDeg": 180, "angleDeg": 90,
        "faces": {"a": {"asked": "face:7", "face": "Face3"}, "b": {"asked": "top", "face": "Face1"}}})")),
        QStringLiteral(
            "arm Face 3 to base top (Face 1)   normals 180 deg apart   gap 0.5 mm, - asked   90 deg asked"));
    // normalsDeg is a string here and is not read as a number, so its clause disappears, as the
    // absent angle's does. The missing asked name leaves two spaces before the bracket.
    QCOMPARE(AssemblyJointFacesText(
                 Joint(R"({"a": "arm", "b": "base", "gapMm": 0.5, "distanceMm": 1, "normalsDeg": "180",
        "faces": {"a": {"asked": "Face3", "face": "Face3"}, "b": {"face": "Face1"}}})")),
             QStringLiteral("arm Face 3 to base  (Face 1)   gap 0.5 mm, 1 mm asked"));
    // Without named faces there is no line at all, whatever figures the joint has.
    QCOMPARE(AssemblyJointFacesText(Joint(R"({"gapMm": 1, "normalsDeg": 2, "angleDeg": 3, "faces": {}})")),
             QString());
    QCOMPARE(AssemblyJointFacesText(Joint(R"({"gapMm": 1})")), QString());
  }

  void QualifiesTheDocumentDigest() {
    AssemblyRecord r = Read(Least());
    // The least record does not say its document is byte stable, which reads as false and brings
    // the one qualification. Setting the flag empties the list.
    QCOMPARE(AssemblyQualifications(r).size(), 1);
    QVERIFY(AssemblyQualifications(r).at(0).startsWith(
        "the document's digest\tnot byte stable\tdocumentByteStable\na FreeCAD"));
    r.documentByteStable = true;
    QVERIFY(AssemblyQualifications(r).isEmpty());
    QVERIFY(AssemblyEnvelopeIsNot().startsWith("a reach envelope is the declared cylinder"));
  }
};

KESK_TEST(AssemblyRecordTest)
#include "AssemblyRecordTest.moc"
