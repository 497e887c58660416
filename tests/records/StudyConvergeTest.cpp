/*
 * Exercises the reader of a mesh-convergence record and the two functions that work on its result:
 * one words whether the peak converged, the other sets the mismatches a series wrote against the
 * fields a page draws as rows. The JSON comes from one fixture, which the data tables edit member
 * by member before it goes through ReadStudyConverge. The last test skips the JSON and fills a
 * StudyConverge by hand. The unit setting behind Figures::Now() is shared by the tests, so it is
 * put back after each one.
 */
#include "KeskTest.h"

#include "RecordTestKit.h"
#include "common/Figures.h"
#include "records/StudyConverge.h"

#include <QJsonArray>
#include <QTest>

using RecordTestKit::Fixture;
using RecordTestKit::With;
using RecordTestKit::Without;

namespace {

QJsonObject Series() {
  return Fixture(QStringLiteral("study/three-meshes.cadconverge.json"));
}

// For cases where the reading itself must succeed. A refusal ends the run with its reason, since
// going on would compare against a half-filled series.
StudyConverge ReadConverge(const QJsonObject& json) {
  StudyConverge series;
  QString reason;
  if (!ReadStudyConverge(json, series, reason)) qFatal("refused: %s", qPrintable(reason));
  return series;
}

// Sets just the label and the verdict, which is all the comparison against rows is given here;
// values and field stay at their defaults.
StudyConvergeQuantity Quantity(const QString& what, const QString& verdict) {
  StudyConvergeQuantity quantity;
  quantity.what = what;
  quantity.verdict = verdict;
  return quantity;
}

}  // namespace

class StudyConvergeTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this after each test function and each data row, so a row that switches to inches
  // cannot change the figures of the next one.
  void cleanup() { Figures::Now() = Figures::Setting(); }

  void ReadsASeriesOfThreeMeshes() {
    StudyConverge s;
    // Seeded with text so that the comparison below proves a successful read leaves the reason
    // alone.
    QString reason = QStringLiteral("untouched");
    QVERIFY(ReadStudyConverge(Series(), s, reason));
    QCOMPARE(reason, QStringLiteral("untouched"));
    QCOMPARE(s.name, QStringLiteral("bracket"));
    QCOMPARE(s.stressRecord, QStringLiteral("bracket.cadstress.json"));
    QCOMPARE(s.plan.sizesMm, (QList<double>{4, 2.67, 1.78}));
    QCOMPARE(s.plan.budgetSeconds, 900);
    QCOMPARE(s.plan.worstCaseSeconds, 0);  // 2.5 is not a whole number
    QCOMPARE(s.plan.says, QStringList{"three meshes, each 1.5 times finer"});
    QCOMPARE(s.meshes.size(), 3);
    QCOMPARE(s.meshes[0].tookSeconds, 3.5);
    QVERIFY(s.meshes[0].hasPeakAtMm && s.meshes[0].hasPeakToRestraintMm && s.meshes[0].hasPeakToLoadMm);
    QCOMPARE(s.meshes[0].peakToLoadMm, 40.0);
    QCOMPARE(s.meshes[1].tookSeconds, 0.0);
    QVERIFY(!s.meshes[1].hasPeakToRestraintMm);
    QVERIFY(!s.meshes[2].hasPeakAtMm);  // two numbers are not a point
    QCOMPARE(s.quantities.size(), 2);
    // Two values beside three meshes: the lengths of the two lists are not required to agree.
    QCOMPARE(s.quantities[1].values, (QList<double>{0.011, 0.012}));
    QVERIFY(s.quantities[1].says.isEmpty());
    QVERIFY(!s.peak.singular && s.peak.decided);
    QCOMPARE(s.settledWithin, 0.05);
    QCOMPARE(s.mismatches, QStringList{"the mean deflection kept growing"});
  }

  void Refusals_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("words");
    const QJsonObject s = Series();
    QTest::newRow("name") << Without(s, "name") << "name";
    QTest::newRow("plan missing") << Without(s, "plan") << "plan, which is what the study said it would cost";
    // An empty plan object is refused in the same words as a missing one.
    QTest::newRow("plan empty") << With(s, "plan", QJsonObject())
                                << "plan, which is what the study said it would cost";
    QTest::newRow("mesh size") << Without(s, "meshes[1].meshSizeMm") << "element size on one of its meshes";
    QTest::newRow("mesh peak as text")
        << With(s, "meshes[2].vonMisesMaxMPa", "104") << "peak on one of its meshes";
    // A number in place of a mesh ends at the element size, the same refusal as a mesh object that
    // lacks its size.
    QTest::newRow("mesh not an object") << With(s, "meshes[0]", 4) << "element size on one of its meshes";
    QTest::newRow("no mesh") << With(s, "meshes", QJsonArray()) << "mesh that solved";
    QTest::newRow("verdict empty") << With(s, "quantities[1].verdict", "")
                                   << "verdict on one of its quantities";
    QTest::newRow("what missing") << Without(s, "quantities[0].what") << "verdict on one of its quantities";
    QTest::newRow("no quantity") << Without(s, "quantities") << "quantity it judged";
    QTest::newRow("peak") << With(s, "peak", "settled")
                          << "call on the peak, which is the figure people quote";
  }
  void Refusals() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, words);
    StudyConverge series;
    QString reason;
    QVERIFY(!ReadStudyConverge(json, series, reason));
    QCOMPARE(reason, QStringLiteral(
                         "the convergence record carries no %1, so the series on this page would not be one")
                         .arg(words));
  }

  void AnEmptyFieldIsRead() {
    // Unlike an empty verdict, an empty field does not refuse the record; it reads as an empty
    // string.
    QCOMPARE(ReadConverge(With(Series(), "quantities[1].field", "")).quantities[1].field, QString());
  }

  void SaysWhetherThePeakConverged_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("said");
    const QJsonObject s = Series();
    QTest::newRow("settled") << s << 0
                             << "converged: peak 104 MPa on 3 meshes, 3.85 % change from the previous mesh";
    QTest::newRow("growing")
        << With(s, "quantities[0].verdict", "growing") << 0
        << "not converged (growing): finest mesh 1.78 mm gives a peak of 104 MPa, 3.85 % change "
           "from the previous mesh";
    // The same row in inch units: 1.78 mm / 25.4 is 0.07008 in, and 104 MPa times 145.0377 is
    // 15083.92 psi. The percentage is a ratio, so it stays 3.85.
    QTest::newRow("growing in inches") << With(s, "quantities[0].verdict", "growing") << 2
                                       << "not converged (growing): finest mesh 0.07008 in gives a peak of "
                                          "15083.9247 psi, 3.85 % change from the "
                                          "previous mesh";
    // From here on the answer is an empty string: a change needs a previous mesh, a second value
    // and a last value other than 0.
    QTest::newRow("one mesh") << With(s, "meshes", QJsonArray{s["meshes"][0]}) << 0 << "";
    QTest::newRow("one value") << With(s, "quantities[0].values", QJsonArray{104}) << 0 << "";
    QTest::newRow("last value 0") << With(s, "quantities[0].values", QJsonArray{100, 0}) << 0 << "";
    // The peak is found by its field and not by its place: the quantity is still first in the
    // list, yet no sentence comes out.
    QTest::newRow("no peak quantity") << With(s, "quantities[0].field", "stress.vonMisesMeanMPa") << 0 << "";
  }
  void SaysWhetherThePeakConverged() {
    QFETCH(QJsonObject, json);
    QFETCH(int, system);
    QFETCH(QString, said);
    Figures::Now().system = Figures::System(system);
    QCOMPARE(StudyConvergedSaid(ReadConverge(json)), said);
  }

  void MatchesMismatchesAgainstRows() {
    StudyConverge s;
    s.quantities = {Quantity("peak", "settled"), Quantity("mean", "growing"),
                    Quantity("reaction", "oscillating")};
    s.peak.singular = true;
    s.mismatches = {"one", "two", "three"};
    // Both outputs start stale, to show that the call replaces them instead of adding to them.
    QStringList fields{"stale"};
    QString reason = QStringLiteral("stale");
    QCOMPARE(SeriesCaveatsAgainstRows(s, fields, reason), 0);
    // Two verdicts other than settled plus the singular peak make three fields, which equals the
    // three mismatches written, so the rows account for them all.
    QCOMPARE(fields, (QStringList{"mean", "reaction", "the peak"}));
    QVERIFY(reason.isEmpty());

    s.mismatches = {"one", "two"};
    // Fewer mismatches than fields gives 2 and more gives 1. Either way the list of fields comes
    // back empty and the reason carries both counts.
    QCOMPARE(SeriesCaveatsAgainstRows(s, fields, reason), 2);
    QVERIFY(fields.isEmpty());
    QCOMPARE(reason,
             QStringLiteral("3 of the series' fields say there should be a mismatch and it wrote 2, so the "
                            "mapping in StudyRecord is out of date against cadconverge"));

    s.mismatches = {"one", "two", "three", "four"};
    QCOMPARE(SeriesCaveatsAgainstRows(s, fields, reason), 1);
    QVERIFY(fields.isEmpty());
    QCOMPARE(reason,
             QStringLiteral("the series wrote 4 and 3 of them are fields this page draws as rows, so this "
                            "window cannot tell which is which and prints every one"));
  }
};

KESK_TEST(StudyConvergeTest)
#include "StudyConvergeTest.moc"
