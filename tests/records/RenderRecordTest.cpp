/*
 * Checks that a render record is either read whole into RenderFacts or refused with one sentence
 * that names the first thing wrong. Each case starts from RenderTestKit::GoodRecord() and changes
 * as little as it can, so a refusal can be traced to that change. Acceptance shows in the return
 * value and in facts.read. Members that no row draws do not refuse a record but are collected in
 * facts.notShown.
 */
#include "KeskTest.h"
#include "RenderTestKit.h"

#include "records/RenderRecord.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace {

// An undefined value stands for removal, which lets one table column express both a wrong member
// and a missing one.
void RenderRecordPut(QJsonObject& object, const QString& key, const QJsonValue& value) {
  if (value.isUndefined())
    object.remove(key);
  else
    object.insert(key, value);
}

// The good record with one member replaced (a path "a.b" reaches into an object), or
// removed when the value is undefined.
QJsonObject RenderRecordWith(const QString& path, const QJsonValue& value) {
  // Qt's JSON classes hand out values, not references into the record. Each level is therefore
  // taken out, changed and inserted again from the inside out; without the last insert the change
  // would be lost.
  QJsonObject record = RenderTestKit::GoodRecord();
  const QStringList keys = path.split('.');
  if (keys.size() == 1) {
    RenderRecordPut(record, keys[0], value);
    return record;
  }
  // "parts" is an array, so the path carries no index and means the first part: "parts.atMm"
  // changes parts[0].atMm, and a third key reaches one object deeper.
  if (keys[0] == "parts") {
    QJsonArray parts = record.value("parts").toArray();
    QJsonObject part = parts.at(0).toObject();
    if (keys.size() == 2) {
      RenderRecordPut(part, keys[1], value);
    } else {
      QJsonObject inner = part.value(keys[1]).toObject();
      RenderRecordPut(inner, keys[2], value);
      part.insert(keys[1], inner);
    }
    parts[0] = part;
    record.insert("parts", parts);
    return record;
  }
  // Outside "parts" a path goes two keys deep at most; a third key would be ignored.
  QJsonObject inner = record.value(keys[0]).toObject();
  RenderRecordPut(inner, keys[1], value);
  record.insert(keys[0], inner);
  return record;
}

}  // namespace

class RenderRecordTest : public QObject {
  Q_OBJECT

 private slots:
  void AGoodRecordReadsEveryField() {
    RenderFacts facts;
    QString why;
    QVERIFY(ReadRenderRecord(RenderTestKit::GoodRecord(), facts, why));
    // On success the sentence stays empty, so a caller may show it without asking for the result
    // first.
    QVERIFY(why.isEmpty());
    QVERIFY(facts.read);
    QCOMPARE(facts.name, QString("bracket"));
    QCOMPARE(facts.engine, QString("Blender 4.2.1"));
    QVERIFY(facts.tessellatedWithGiven);
    QVERIFY(facts.ofGiven);
    QCOMPARE(facts.ofPath, QString("bracket.step"));
    QCOMPARE(facts.parts.size(), 1);
    QCOMPARE(facts.parts[0].atMm, (std::array<double, 3>{1, 2, 3}));
    QCOMPARE(facts.parts[0].angleDeg, 90.0);
    QCOMPARE(facts.parts[0].materialKind, QString("metal"));
    QVERIFY(facts.parts[0].roughnessGiven);
    QCOMPARE(facts.width, 64);
    QCOMPARE(facts.bytes, qint64(2048));
    // The optional members have a flag that tells "not given" from a real value: there is no view
    // here, while threads is given and is 8.
    QVERIFY(!facts.viewGiven);
    QCOMPARE(facts.lensMm, 35.0);
    QCOMPARE(facts.deviceUsed, QStringList{"AMD Ryzen"});
    QVERIFY(facts.threadsGiven);
    QCOMPARE(facts.threads, 8);
    QCOMPARE(facts.ranOnSaid, QString("this machine"));
    QVERIFY(!facts.ranOnFromGiven);
    QCOMPARE(facts.renderSeconds, 1.25);
    QCOMPARE(facts.askedFor, QStringList{"64 samples"});
    // host and blender inside ranOn are drawn by no row but are never listed.
    QCOMPARE(facts.notShown, QStringList());
  }

  void Refusals_data() {
    QTest::addColumn<QString>("member");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("why");
    // An undefined QJsonValue makes RenderRecordPut remove the member.
    const QJsonValue gone(QJsonValue::Undefined);
    // A name of the wrong type and a missing engine end in the same sentence, so the reader does
    // not say which of the two was at fault.
    const QString noName = "the render record names no render or no engine";
    QTest::newRow("name a number") << "name" << QJsonValue(7) << noName;
    QTest::newRow("no engine") << "engine" << gone << noName;
    // Only a JSON false passes. A missing member, true and the text "false" are all refused, so
    // silence is not taken as "off".
    QTest::newRow("adaptive sampling missing")
        << "adaptiveSampling" << gone
        << "the render record's adaptiveSampling is not false, and every render this seam writes has it false";
    QTest::newRow("online access true")
        << "onlineAccess" << QJsonValue(true)
        << "the render record's onlineAccess is not false, and every render this seam writes has it false";
    QTest::newRow("online access a text")
        << "onlineAccess" << QJsonValue("false")
        << "the render record's onlineAccess is not false, and every render this seam writes has it false";
    // Three numbers are needed for a placement, and the sentence names the part, here "bracket",
    // so that it can be found in a record of many.
    QTest::newRow("part placed by two numbers")
        << "parts.atMm" << QJsonValue(QJsonArray{1, 2}) << "part bracket of the render record has no placement";
    QTest::newRow("part without rotate") << "parts.rotate" << gone
                                         << "part bracket of the render record has no rotation axis";
    // A width of 0 is refused like a missing image, so an accepted record has a width that is not
    // zero.
    QTest::newRow("image of width 0") << "image.width" << QJsonValue(0)
                                      << "the render record names no image, or an image with no size";
    QTest::newRow("no camera target")
        << "camera.lookAtMm" << gone << "the render record does not say where the camera stood and what it looked at";
    QTest::newRow("no cycles device") << "device.cycles" << gone << "the render record does not say what Cycles ran on";
    QTest::newRow("no ranOn") << "ranOn" << gone << "the render record does not say where it ran";
    // The text "1.2" is not converted to a number; it counts as no render time.
    QTest::newRow("render time a text") << "renderSeconds" << QJsonValue("1.2")
                                        << "the render record carries no render time or no wall time";
    QTest::newRow("no wall time") << "wallSeconds" << gone << "the render record carries no render time or no wall time";
  }
  void Refusals() {
    QFETCH(QString, member);
    QFETCH(QJsonValue, value);
    QFETCH(QString, why);
    RenderFacts facts;
    // Set beforehand to show that a refusal clears it, so facts used for an earlier record cannot
    // pass for a fresh read.
    facts.read = true;
    QString said;
    QVERIFY(!ReadRenderRecord(RenderRecordWith(member, value), facts, said));
    QCOMPARE(said, why);
    QVERIFY(!facts.read);
  }

  // With both members wrong the sentence must name the first one tested. Swapping the two checks
  // in the reader would change what the user is told.
  void AdaptiveSamplingIsTestedBeforeOnlineAccess() {
    QJsonObject record = RenderTestKit::GoodRecord();
    record.insert("adaptiveSampling", true);
    record.insert("onlineAccess", true);
    RenderFacts facts;
    QString why;
    QVERIFY(!ReadRenderRecord(record, facts, why));
    QVERIFY2(why.contains("adaptiveSampling"), qPrintable(why));
  }

  void OptionalMembersReadAsAbsent() {
    QJsonObject record = RenderRecordWith("device.threads", QJsonValue(QJsonValue::Undefined));
    record.remove("tessellatedWith");
    QJsonArray parts = record.value("parts").toArray();
    QJsonObject part = parts[0].toObject();
    // Replaces the whole rotation by an axis without an angle. That is accepted and reads as 0
    // degrees, whereas a part with no rotate at all is refused.
    part.insert("rotate", QJsonObject{{"axis", QJsonArray{1, 0, 0}}});
    parts[0] = part;
    record.insert("parts", parts);
    RenderFacts facts;
    QString why;
    QVERIFY2(ReadRenderRecord(record, facts, why), qPrintable(why));
    QVERIFY(!facts.threadsGiven);
    QVERIFY(!facts.tessellatedWithGiven);
    QCOMPARE(facts.parts[0].angleDeg, 0.0);
    QCOMPARE(facts.parts[0].axis, (std::array<double, 3>{1, 0, 0}));
  }

  void MembersNoRowDrawsAreListedTopLevelFirst() {
    QJsonObject record = RenderRecordWith("image.format", "png");
    // "notes" goes in before "alpha" and is listed after it, so the top-level names come out
    // sorted. The nested ones follow object by object, with ranOn ahead of camera, so the list as
    // a whole is not in alphabetical order.
    record.insert("notes", "by hand");
    record.insert("alpha", 1);
    QJsonObject ranOn = record.value("ranOn").toObject();
    ranOn.insert("port", 22);
    record.insert("ranOn", ranOn);
    QJsonObject camera = record.value("camera").toObject();
    camera.insert("sensorMm", 36);
    record.insert("camera", camera);
    RenderFacts facts;
    QString why;
    QVERIFY(ReadRenderRecord(record, facts, why));
    QCOMPARE(facts.notShown, (QStringList{"alpha", "notes", "image.format", "ranOn.port", "camera.sensorMm"}));
  }
};

KESK_TEST(RenderRecordTest)
#include "RenderRecordTest.moc"
