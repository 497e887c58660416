/*
 * Checks how a measurement record is read, refused, qualified and put into text. Most tests start
 * from the bracket fixture, change one or more members and pass it through ReadMeasure, which ends
 * the run if the record is refused; Refuses calls the reader directly to see the reason. The
 * resulting record then feeds MeasureQualifications or MeasureValueText. The latter also depends
 * on the global Figures setting, which init puts back to its default before each test.
 */
#include "KeskTest.h"
#include "RecordTestKit.h"

#include "common/Figures.h"
#include "records/MeasureRecord.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <limits>

using RecordTestKit::With;
using RecordTestKit::Without;

namespace {

QJsonObject MeasureBracket() {
  return RecordTestKit::Fixture(QStringLiteral("bracket.ruzezidora.json"));
}

// For records that must be readable. QVERIFY cannot be used here, since on failure it returns
// without a value, so a refusal stops the whole program with its reason. Tests that expect a
// refusal have to call ReadRuzEzidoraRecord themselves.
RuzEzidoraRecord ReadMeasure(const QJsonObject& json) {
  RuzEzidoraRecord record;
  QString reason;
  if (!ReadRuzEzidoraRecord(json, record, reason)) qFatal("refused: %s", qPrintable(reason));
  return record;
}

// The placeholder takes all missing members at once, joined by commas, so one refusal tells the
// whole list.
const QString kMeasureMissing = QStringLiteral("the measurement record is missing %1, which every record ruzezidora writes carries");
const QString kNoValue = QStringLiteral(
    "the measurement record's value is not a number, and a measurement whose figure cannot be read is not a "
    "measurement");
const QString kNoSubshape = QStringLiteral(
    "the measurement record names no subshape, and a figure with nothing named behind it cannot say what was "
    "measured");

}  // namespace

class MeasureRecordTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before each test function and each data row. ValueText changes the shared
  // setting, and without the reset its last units and decimals would carry over.
  void init() { Figures::Now() = Figures::Setting(); }

  void ReadsTheFixture() {
    const RuzEzidoraRecord r = ReadMeasure(MeasureBracket());
    QVERIFY(r.read);
    QCOMPARE(r.name, QStringLiteral("bracket-hole-gap"));
    QCOMPARE(r.what, QStringLiteral("distance"));
    QCOMPARE(r.ofPath, QStringLiteral("parts/bracket.step"));
    QCOMPARE(r.ofSha256, QStringLiteral("ab12"));
    QCOMPARE(r.value, 12.5);
    QCOMPARE(r.method, QStringLiteral("exact"));
    QCOMPARE(r.subshapes.size(), 2);
    const RuzEzidoraSubshape& hole = r.subshapes.at(1);
    QCOMPARE(hole.ref, QStringLiteral("Face7"));
    QCOMPARE(hole.index, 7);
    QCOMPARE(hole.geometry, QStringLiteral("cylinder"));
    QCOMPARE(hole.sizeMm, 120.5);
    QVERIFY(hole.hasCentre && hole.hasAxis && hole.hasRadius);
    QCOMPARE(hole.centreMm, (std::array<double, 3>{10, 0, 5}));
    QCOMPARE(hole.radiusMm, 4.0);
    QCOMPARE(hole.axisIs, QStringLiteral("axis"));
    QCOMPARE(hole.token, QStringLiteral("face:c4"));
    // The flags belong to each subshape: the hole has a radius while its neighbour in the same
    // record has none.
    QVERIFY(!r.subshapes.at(0).hasRadius);
    QVERIFY(r.hasNearest);
    QCOMPARE(r.nearestB, (std::array<double, 3>{12.5, 0, 5}));
    // The fixture holds this member as null, which reads as no figure and is not a reason to
    // refuse.
    QVERIFY(!r.hasAlongNormal);
    QCOMPARE(r.cautions, QStringList{"the faces do not overlap across the gap"});
    QVERIFY(r.unshown.isEmpty());
    QVERIFY(r.subshapeUnshown.isEmpty());
  }

  void Refuses_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("reason");
    // An empty object shows the full set of required members and the order they are reported in.
    // Members such as relocated, nearestMm and alongNormalMm are not among them and may be absent.
    QTest::newRow("empty") << QJsonObject()
                           << kMeasureMissing.arg("name, what, engine, of, value, unit, subshapes, askedFor, mismatches, cautions");
    // The names come in the reader's own order: cautions is taken out first here, yet of is
    // reported first.
    QTest::newRow("of and cautions") << Without(Without(MeasureBracket(), "cautions"), "of") << kMeasureMissing.arg("of, cautions");
    // The checks run in a fixed order: missing members, then the value, then the subshapes. Only
    // the first failure is reported, so the null value goes unmentioned.
    QTest::newRow("missing wins over a bad value")
        << With(Without(MeasureBracket(), "unit"), "value", QJsonValue()) << kMeasureMissing.arg("unit");
    QTest::newRow("value null") << With(MeasureBracket(), "value", QJsonValue()) << kNoValue;
    QTest::newRow("value text") << With(MeasureBracket(), "value", "12") << kNoValue;
    QTest::newRow("value before subshapes")
        << With(With(MeasureBracket(), "value", "12"), "subshapes", QJsonArray()) << kNoValue;
    QTest::newRow("subshapes empty") << With(MeasureBracket(), "subshapes", QJsonArray()) << kNoSubshape;
    // An object is no list of subshapes, even with a ref inside, and gets the same reason as an
    // empty array.
    QTest::newRow("subshapes object") << With(MeasureBracket(), "subshapes", QJsonObject{{"ref", "Face1"}}) << kNoSubshape;
  }

  void Refuses() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, reason);
    RuzEzidoraRecord record = ReadMeasure(MeasureBracket());  // a full record first: a refusal leaves nothing of it
    QString why = QStringLiteral("untouched");
    QVERIFY(!ReadRuzEzidoraRecord(json, record, why));
    QCOMPARE(why, reason);
    QVERIFY(!record.read);
    QVERIFY(record.name.isEmpty());
    QVERIFY(record.subshapes.isEmpty());
    QCOMPARE(record.value, 0.0);
  }

  // Apart from value and subshapes, a required member only has to be present. One of the wrong
  // type falls back to its empty or zero state and the rest of the record is still read.
  void ReadsWrongTypesLeniently() {
    QJsonObject json = With(MeasureBracket(), "relocated", "true");
    // A fractional index is not rounded or cut to 2; it becomes 0.
    json = With(json, "subshapes[0].index", 2.5);
    // A point needs three numbers. With two, the flag stays false and no partial coordinates are
    // kept.
    json = With(json, "subshapes[0].centreMm", QJsonArray{1, 2});
    json = With(json, "subshapes[0].radiusMm", "4");
    // Text in place of the object satisfies the check for presence, but gives no path.
    json = With(json, "of", "bracket.step");
    json = With(json, "askedFor", QJsonArray{"one", 2, "three"});
    json = With(json, "mismatches", "none");
    // An entry that is not an object keeps its place as an empty subshape, so the count stays 2
    // and the positions of the others do not shift.
    json = With(json, "subshapes[1]", 7);
    const RuzEzidoraRecord r = ReadMeasure(json);
    QVERIFY(!r.relocated);
    QCOMPARE(r.subshapes.at(0).index, 0);
    QVERIFY(!r.subshapes.at(0).hasCentre);
    QCOMPARE(r.subshapes.at(0).centreMm, (std::array<double, 3>{0, 0, 0}));
    QVERIFY(!r.subshapes.at(0).hasRadius);
    QVERIFY(r.ofPath.isEmpty());
    QCOMPARE(r.askedFor, (QStringList{"one", "three"}));
    QVERIFY(r.mismatches.isEmpty());
    QCOMPARE(r.subshapes.size(), 2);
    QVERIFY(r.subshapes.at(1).ref.isEmpty());
  }

  // The pair is taken whole or not at all: exactly two points of exactly three numbers. A third
  // point is not ignored, it voids the pair.
  void Nearest_data() {
    QTest::addColumn<QJsonValue>("nearest");
    QTest::addColumn<bool>("has");
    QTest::newRow("two points") << QJsonValue(QJsonArray{QJsonArray{0, 0, 0}, QJsonArray{1, 2, 3}}) << true;
    QTest::newRow("three points")
        << QJsonValue(QJsonArray{QJsonArray{0, 0, 0}, QJsonArray{1, 2, 3}, QJsonArray{1, 2, 3}}) << false;
    QTest::newRow("a short point") << QJsonValue(QJsonArray{QJsonArray{0, 0, 0}, QJsonArray{1, 2}}) << false;
    QTest::newRow("a text inside") << QJsonValue(QJsonArray{QJsonArray{0, "0", 0}, QJsonArray{1, 2, 3}}) << false;
    QTest::newRow("null") << QJsonValue() << false;
  }

  void Nearest() {
    QFETCH(QJsonValue, nearest);
    QFETCH(bool, has);
    // Going through ReadMeasure also shows that a malformed pair does not refuse the record, since
    // a refusal would end the run.
    QCOMPARE(ReadMeasure(With(MeasureBracket(), "nearestMm", nearest)).hasNearest, has);
  }

  // Unknown members are reported in two sorted lists, one for the record and one for its
  // subshapes. A capital sorts before small letters, so Alpha precedes zeta and Edge precedes
  // note, and note is listed once although both subshapes carry it.
  void NamesMembersNotDrawn() {
    QJsonObject json = With(MeasureBracket(), "zeta", 1);
    json = With(json, "Alpha", 1);
    json = With(json, "of.units", "mm");  // "of" members beyond path and digest are not named
    json = With(json, "subshapes[0].note", "a");
    json = With(json, "subshapes[1].note", "b");
    json = With(json, "subshapes[1].Edge", 1);
    const RuzEzidoraRecord r = ReadMeasure(json);
    QCOMPARE(r.unshown, (QStringList{"Alpha", "zeta"}));
    QCOMPARE(r.subshapeUnshown, (QStringList{"Edge", "note"}));
  }

  // Each qualification is one string: three cells parted by tabs, a line break, then the
  // explanation. The expected order is digest, token, feature, distance.
  void Qualifications_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QStringList>("lines");
    const QString digest = QStringLiteral(
        "digest\tas recorded\tpart sha256\nthe digest is the one the run recorded, so it may be of a shape that has "
        "since changed; this page opened the record and no other file");
    const QString token = QStringLiteral(
        "token\tgeometry and place\tname it again with\nthe token names a feature by its geometry and its place, so "
        "moving the part invalidates it");
    const QString feature = QStringLiteral(
        "feature\tfound by scanning\trelocated\nit was found by scanning rather than at the index it was taken at");
    const QString distance = QStringLiteral(
        "distance\tshortest\tperpendicular\nit is the shortest distance between the two, which is their separation "
        "only where they overlap across it; the perpendicular figure is a field written as null");
    QTest::newRow("distance with null normal") << MeasureBracket() << QStringList{digest, token, distance};
    QTest::newRow("normal absent") << Without(MeasureBracket(), "alongNormalMm") << QStringList{digest, token, distance};
    // A perpendicular figure of 0 is still a figure, so the distance caution goes. What counts is
    // whether it is there, not whether it is nonzero.
    QTest::newRow("normal of 0") << With(MeasureBracket(), "alongNormalMm", 0) << QStringList{digest, token};
    // The normal is still null here, but the distance caution belongs to distances alone;
    // relocated adds the feature line instead.
    QTest::newRow("relocated angle") << With(With(MeasureBracket(), "relocated", true), "what", "angle")
                                     << QStringList{digest, token, feature};
    // The kind is matched by exact case, so this spelling does not bring up the distance caution.
    QTest::newRow("Distance spelled otherwise") << With(MeasureBracket(), "what", "Distance") << QStringList{digest, token};
  }

  void Qualifications() {
    QFETCH(QJsonObject, json);
    QFETCH(QStringList, lines);
    QCOMPARE(MeasureQualifications(ReadMeasure(json)), lines);
  }

  void ValueText_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("text");
    // The unit system travels through the table as an int and is cast back in ValueText. In the
    // decimals column, -1 marks the rows that set no preference.
    const int mm = int(Figures::System::Millimetres), m = int(Figures::System::Metres),
              in = int(Figures::System::Inches);
    QTest::newRow("mm") << mm << -1 << 12.5 << "mm" << "12.5 mm";
    QTest::newRow("tiny in exponent form") << mm << -1 << 1e-6 << "mm" << "1e-6 mm";
    // A value this close to zero prints as 0 and loses its sign, while 1e-6 in the row above still
    // keeps its own figure.
    QTest::newRow("minus zero") << mm << -1 << -0.0000001 << "mm" << "0 mm";
    QTest::newRow("not finite") << mm << -1 << std::numeric_limits<double>::infinity() << "mm" << "- mm";
    // Areas scale by the square of the length factor: 2500 / 1000 / 1000 = 0.0025.
    QTest::newRow("area in m") << m << -1 << 2500.0 << "mm2" << "0.0025 m2";
    QTest::newRow("inches") << in << -1 << 25.4 << "mm" << "1 in";
    // Preferred decimals are an upper limit, not padding: two places still give 12.5 and not
    // 12.50.
    QTest::newRow("preferred decimals") << mm << 2 << 12.5 << "mm" << "12.5 mm";
    // Rounding comes after conversion: 12.5 mm is 0.0125 m, which at three places is 0.013.
    QTest::newRow("preferred decimals in m") << m << 3 << 12.5 << "mm" << "0.013 m";
    QTest::newRow("degrees") << mm << -1 << 90.0 << "\u00B0" << "90\u00B0";
    QTest::newRow("no unit") << mm << -1 << 3.0 << "" << "3";
    // The inch system changes temperatures too: 100 * 9 / 5 + 32 = 212.
    QTest::newRow("Celsius in inches") << in << -1 << 100.0 << "C" << "212 \u00B0F";
  }

  void ValueText() {
    QFETCH(int, system);
    QFETCH(int, decimals);
    QFETCH(double, value);
    QFETCH(QString, unit);
    QFETCH(QString, text);
    // MeasureValueText is given only the record, so the units and decimals have to be in the
    // global setting before the call.
    Figures::Now() = Figures::Setting{Figures::System(system), decimals};
    RuzEzidoraRecord r;
    r.value = value;
    r.unit = unit;
    QCOMPARE(MeasureValueText(r), text);
  }
};

KESK_TEST(MeasureRecordTest)
#include "MeasureRecordTest.moc"
