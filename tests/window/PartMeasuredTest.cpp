/*
 * Checks a measurement from the JSON answer to the text shown for it. ReadPartMeasured fills a
 * PartMeasured or refuses the answer, MeasuredValueText writes its value in the units chosen in
 * the shared Figures::Now() setting, and MeasuredRows lays it out as tab-separated rows. The last
 * test covers the step before, choosing what to measure for one picked subshape or for a pair.
 */
#include "KeskTest.h"
#include "UnitsBack.h"

#include "common/Figures.h"
#include "partfacts/PartSession.h"

#include <QJsonDocument>
#include <QTest>

namespace {

QJsonObject AnswerJson(const QString& text) { return QJsonDocument::fromJson(text.toUtf8()).object(); }

}  // namespace

class PartMeasuredTest : public QObject {
  Q_OBJECT

 private slots:
  // A measured figure keeps its places in millimetres and degrees; converted, it carries the
  // four significant figures chosen, not the millimetre places shifted along, and never
  // fewer places than the measured unit's own; fixed decimals win in every system.
  void MeasuredFiguresFollowTheUnits_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    const int mm = int(Figures::System::Millimetres);
    const int in = int(Figures::System::Inches);
    const int m = int(Figures::System::Metres);
    QTest::newRow("length in mm") << mm << -1 << "mm" << 8.0 << "8.000 mm";
    // 8 / 25.4 is 0.31496, which takes four decimals to show four significant figures.
    QTest::newRow("length in in") << in << -1 << "mm" << 8.0 << "0.3150 in";
    // Zero has no significant figures to count, so the three places of a length in millimetres are
    // used.
    QTest::newRow("zero in in") << in << -1 << "mm" << 0.0 << "0.000 in";
    QTest::newRow("long length in in") << in << -1 << "mm" << 40.0 << "1.575 in";
    // 320 / 25.4 is 12.5984. Four significant figures would give 12.60, but a length never drops
    // below three places.
    QTest::newRow("longer length keeps the places") << in << -1 << "mm" << 320.0 << "12.598 in";
    QTest::newRow("zero in m") << m << -1 << "mm" << 0.0 << "0.000 m";
    // An area has two places of its own, so a zero area shows two where a zero length shows three.
    QTest::newRow("zero area in in") << in << -1 << "mm2" << 0.0 << "0.00 in\u00B2";
    QTest::newRow("length in m") << m << -1 << "mm" << 8.0 << "0.008000 m";
    QTest::newRow("area in mm") << mm << -1 << "mm2" << 3200.0 << "3200.00 mm\u00B2";
    // The area factor is 25.4 squared: 3200 / 645.16 is 4.960.
    QTest::newRow("area in in") << in << -1 << "mm2" << 3200.0 << "4.960 in\u00B2";
    // Angles are not converted with the lengths and keep their two places.
    QTest::newRow("angle in in") << in << -1 << "deg" << 1.25 << "1.25\u00B0";
    // Two fixed decimals go below even the three-place floor for lengths.
    QTest::newRow("fixed places in in") << in << 2 << "mm" << 8.0 << "0.31 in";
  }
  void MeasuredFiguresFollowTheUnits() {
    QFETCH(int, system);
    QFETCH(int, decimals);
    QFETCH(QString, unit);
    QFETCH(double, value);
    QFETCH(QString, text);
    const KeskTest::UnitsBack back;
    // MeasuredValueText takes no units as an argument; it reads this shared setting, so both
    // fields have to be in place before the call.
    Figures::Now().system = Figures::System(system);
    Figures::Now().decimals = decimals;
    PartMeasured measured;
    // Stays "length" for the area and angle rows too, so the text is seen to follow the unit and
    // not what was measured.
    measured.what = "length";
    measured.unit = unit;
    measured.value = value;
    QCOMPARE(MeasuredValueText(measured), text);
  }

  void Strictness_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("ok");
    // A good subshape list shared by the rows that test another field, so that the list can't be
    // what refuses them.
    const QString one = R"("subshapes":[{"kind":"edge","token":"edge:Line:12:0,0,0:1,0,0:-:4"}])";
    QTest::newRow("length") << R"({"what":"length","unit":"mm","value":12,)" + one + "}" << true;
    // Zero is a valid measurement and must not be taken for a missing value.
    QTest::newRow("value 0") << R"({"what":"length","unit":"mm","value":0,)" + one + "}" << true;
    QTest::newRow("value as text") << R"({"what":"length","unit":"mm","value":"12",)" + one + "}" << false;
    QTest::newRow("value null") << R"({"what":"length","unit":"mm","value":null,)" + one + "}" << false;
    QTest::newRow("no value") << R"({"what":"length","unit":"mm",)" + one + "}" << false;
    QTest::newRow("empty what") << R"({"what":"","unit":"mm","value":1,)" + one + "}" << false;
    QTest::newRow("no unit") << R"({"what":"length","value":1,)" + one + "}" << false;
    QTest::newRow("no subshapes") << R"({"what":"length","unit":"mm","value":1})" << false;
    QTest::newRow("empty subshapes") << R"({"what":"length","unit":"mm","value":1,"subshapes":[]})" << false;
    // One good token is not enough: a single subshape without a usable token refuses the whole
    // answer.
    QTest::newRow("second token empty")
        << R"({"what":"distance","unit":"mm","value":1,"subshapes":[{"token":"a"},{"token":""}]})" << false;
    QTest::newRow("subshape not an object")
        << R"({"what":"distance","unit":"mm","value":1,"subshapes":[{"token":"a"},"b"]})" << false;
  }
  void Strictness() {
    QFETCH(QString, answer);
    QFETCH(bool, ok);
    PartMeasured out;
    QCOMPARE(ReadPartMeasured(AnswerJson(answer), out), ok);
  }

  void ReadsOneAndGivesRows() {
    PartMeasured out;
    out.basis = "stale";
    QVERIFY(ReadPartMeasured(AnswerJson(R"({"what":"length","unit":"mm","value":12,"ms":3.5,
        "subshapes":[{"kind":"edge","token":"edge:Line:12:0,0,0:1,0,0:-:4","index":4}],"nearestMm":[[0,0,0],[1,2]]})"),
                             out));
    QCOMPARE(out.what, QStringLiteral("length"));
    QCOMPARE(out.value, 12.0);
    QCOMPARE(out.method, QString());
    QCOMPARE(out.basis, QString());
    QCOMPARE(out.tokens, QStringList{"edge:Line:12:0,0,0:1,0,0:-:4"});
    QCOMPARE(out.subshapes.size(), 1);
    QCOMPARE(out.subshapes.at(0).index, 4);
    // The second point has two numbers instead of three, so both points are dropped while the
    // measurement itself stands.
    QVERIFY(!out.hasNearest);
    QCOMPARE(out.ms, 3.5);
    QCOMPARE(MeasuredValueText(out), QStringLiteral("12.000 mm"));
    // A single subshape still gives five rows, with a dash for the absent b and basis. The value
    // expects millimetres without fixed decimals, so this test relies on units left unchanged by
    // the others.
    QCOMPARE(MeasuredRows(out), (QStringList{"what\tlength", "a\tedge:Line:12:0,0,0:1,0,0:-:4", "b\t-",
                                             "value\t12.000 mm", "basis\t-"}));
  }

  void ReadsAPair() {
    PartMeasured out;
    // The second subshape has no kind: the records go, the tokens stay.
    QVERIFY(ReadPartMeasured(AnswerJson(R"({"what":"angle","unit":"deg","value":90,"method":"normals","basis":"faces",
        "ms":"7","subshapes":[{"kind":"face","token":"f1"},{"token":"f2"}],"nearestMm":[[0,0,0],[1,"y",3]]})"),
                             out));
    QCOMPARE(out.tokens, (QStringList{"f1", "f2"}));
    // The records are dropped together, never in part, so an index into subshapes can't point at a
    // different entry than the same index into tokens.
    QCOMPARE(out.subshapes.size(), 0);
    QVERIFY(out.hasNearest);
    QCOMPARE(out.nearestMm[0], (std::array<double, 3>{0, 0, 0}));
    // A coordinate that is not a number reads as 0 and does not cost the point, unlike a missing
    // coordinate.
    QCOMPARE(out.nearestMm[1], (std::array<double, 3>{1, 0, 3}));
    // The time came as text, and -1 stands for a time that was not given as a number.
    QCOMPARE(out.ms, -1.0);
    QCOMPARE(out.method, QStringLiteral("normals"));
    QCOMPARE(MeasuredRows(out), (QStringList{"what\tangle", "a\tf1", "b\tf2", "value\t90.00\u00B0",
                                             "basis\tfaces"}));
    // Reads into the same object, whose hasNearest is true by now. Three points are not a pair, so
    // the flag has to go back to false.
    QVERIFY(ReadPartMeasured(AnswerJson(R"({"what":"d","unit":"mm","value":1,"subshapes":[{"token":"a"}],
        "nearestMm":[[0,0,0],[1,2,3],[4,5,6]]})"), out));
    QVERIFY(!out.hasNearest);
  }

  void WhatToMeasure() {
    PartSubshape edge;
    edge.kind = "edge";
    QCOMPARE(MeasureWhatForOne(edge), QStringLiteral("length"));
    // A radius changes the choice for an edge from its length to its radius.
    edge.hasRadius = true;
    QCOMPARE(MeasureWhatForOne(edge), QStringLiteral("radius"));
    PartSubshape face;
    face.kind = "face";
    QCOMPARE(MeasureWhatForOne(face), QStringLiteral("area"));
    PartSubshape vertex;
    vertex.kind = "vertex";
    // A vertex has no area; this is simply the choice for a kind other than an edge.
    QCOMPARE(MeasureWhatForOne(vertex), QStringLiteral("area"));
    QCOMPARE(MeasureWhatForPair(true), QStringLiteral("angle"));
    QCOMPARE(MeasureWhatForPair(false), QStringLiteral("distance"));
  }
};

KESK_TEST(PartMeasuredTest)
#include "PartMeasuredTest.moc"
