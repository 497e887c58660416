#include "KeskTest.h"

#include "common/Figures.h"
#include "records/RouteRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cmath>

namespace {

// The least record the reader takes.
QJsonObject LeastRoute() {
  return QJsonObject{{"name", "harness"},        {"engine", "e"},
                     {"step", QJsonObject()},    {"paths", QJsonArray()},
                     {"pairs", QJsonArray()},    {"totalLengthMm", 0},
                     {"askedFor", QJsonArray()}, {"mismatches", QJsonArray()}};
}

CadRouteRecord ReadRoute(const QJsonObject& json) {
  CadRouteRecord record;
  QString reason;
  if (!ReadCadRouteRecord(json, record, reason)) qFatal("refused: %s", qPrintable(reason));
  return record;
}

QJsonObject ParsedRoute(const char* json) {
  return QJsonDocument::fromJson(json).object();
}

}  // namespace

class RouteRecordTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Figures::Now() = Figures::Setting(); }

  void RefusesWhatIsMissing_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty")
        << QJsonObject()
        << "the route record is missing name, engine, step, paths, pairs, totalLengthMm, askedFor, "
           "mismatches, which every record cadroute writes carries";
    QJsonObject noStep = LeastRoute();
    noStep.remove("step");
    noStep.remove("mismatches");
    QTest::newRow("step and mismatches")
        << noStep
        << "the route record is missing step, mismatches, which every record cadroute writes carries";
  }
  void RefusesWhatIsMissing() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, reason);
    CadRouteRecord record;
    record.name = QStringLiteral("left over");
    record.read = true;
    QString why = QStringLiteral("untouched");
    QVERIFY(!ReadCadRouteRecord(json, record, why));
    QCOMPARE(why, reason);
    QVERIFY(!record.read);
    QVERIFY(record.name.isEmpty());
  }

  void ReadsAWholeRecord() {
    const QJsonObject json = ParsedRoute(R"({
      "name": "loom", "specSha256": "ab", "engine": "kernel 1", "recordedAt": "2026-01-01",
      "step": {"path": "loom.step", "sha256": "cd", "other": 1}, "stepStampFlattened": true,
      "paths": [
        {"name": "w1", "kind": "wire", "diameterMm": 2, "minBendRadiusMm": 6, "minBendRatio": 3,
         "polylineLengthMm": 100, "routedLengthMm": 98.5, "cornerSavingMm": 1.5,
         "turns": [{"index": 1, "atMm": [10, 0, 0], "turnDeg": 90, "radiusMm": 6, "arcLengthMm": 9.42,
                    "tangentMm": 6, "extra": true}, "not a turn"],
         "arcOffPolylineMm": 0.4, "polylineOffArcMm": 0.2, "kernelLengthMm": 98.49,
         "lengthAgreementMm": 0.01, "solids": 1, "closed": true, "volumeMm3": 309, "sweptVolumeMm3": 309.4,
         "areaMm2": 620, "colour": "red"},
        {"name": 7, "arcOffPolylineMm": 1, "solids": 2.5, "closed": "yes"},
        "a string"],
      "pairs": [{"a": "w1", "b": "w2", "kernelDistanceMm": 5, "atAMm": [1, 2, 3], "atBMm": [1, "2", 3],
                 "sumOfRadiiMm": 2, "gapMm": 3, "overlapMm": 0, "polylineDistanceMm": 5.2,
                 "lowerBoundMm": 4.9, "upperBoundMm": 5.3, "withinBounds": true}],
      "closestPair": {"a": "w1", "b": "w2", "gapMm": 3, "withinBounds": "true"},
      "totalLengthMm": 200, "totalPolylineLengthMm": 203, "minClearanceMm": 3,
      "askedFor": ["two wires", 4, "3 mm apart"], "mismatches": "none", "harness": {}, "Zeta": 1})");
    const CadRouteRecord r = ReadRoute(json);
    QVERIFY(r.read);
    QCOMPARE(r.name, QStringLiteral("loom"));
    QCOMPARE(r.stepPath, QStringLiteral("loom.step"));
    QCOMPARE(r.stepSha256, QStringLiteral("cd"));
    QVERIFY(r.stepStampFlattened);
    QCOMPARE(r.paths.size(), 3);

    const CadRoutePath& w1 = r.paths.at(0);
    QCOMPARE(w1.kind, QStringLiteral("wire"));
    QVERIFY(w1.hasMinBendRatio && w1.hasPolylineLength && w1.hasCornerSaving && w1.hasKernelLength);
    QCOMPARE(w1.routedLengthMm, 98.5);
    QCOMPARE(w1.turns.size(), 2);
    QCOMPARE(w1.turns.at(0).index, 1);
    QVERIFY(w1.turns.at(0).hasAt);
    QCOMPARE(w1.turns.at(0).atMm, (std::array<double, 3>{10, 0, 0}));
    QCOMPARE(w1.turns.at(0).arcLengthMm, 9.42);
    QVERIFY(!w1.turns.at(1).hasAt);
    QVERIFY(w1.hasArcOffPolyline && w1.hasPolylineOffArc);
    QCOMPARE(w1.arcOffPolylineMm, 0.4);
    QVERIFY(w1.hasSolids && w1.hasClosed && w1.closed);
    QCOMPARE(w1.solids, 1);
    QCOMPARE(w1.sweptVolumeMm3, 309.4);

    // Wrong types read as empty, and a fractional count of solids as 0, still flagged.
    const CadRoutePath& odd = r.paths.at(1);
    QVERIFY(odd.name.isEmpty());
    QVERIFY(odd.hasSolids);
    QCOMPARE(odd.solids, 0);
    QVERIFY(!odd.hasClosed);
    QVERIFY(!odd.hasPolylineLength);
    const CadRoutePath& none = r.paths.at(2);
    QVERIFY(none.name.isEmpty() && none.turns.isEmpty() && !none.hasSolids);

    QCOMPARE(r.pairs.size(), 1);
    const CadRoutePair& pair = r.pairs.at(0);
    QVERIFY(pair.hasAtA);
    QCOMPARE(pair.atAMm, (std::array<double, 3>{1, 2, 3}));
    QVERIFY(!pair.hasAtB);
    QCOMPARE(pair.atBMm, (std::array<double, 3>{0, 0, 0}));
    QVERIFY(pair.hasOverlap && pair.hasPolylineDistance && pair.hasLowerBound && pair.hasUpperBound);
    QVERIFY(pair.hasWithinBounds && pair.withinBounds);
    QVERIFY(r.hasClosestPair);
    QCOMPARE(r.closestPair.gapMm, 3.0);
    QVERIFY(!r.closestPair.hasWithinBounds);
    QCOMPARE(r.totalLengthMm, 200.0);
    QVERIFY(r.hasTotalPolylineLength && r.hasMinClearance);
    QCOMPARE(r.askedFor, (QStringList{"two wires", "3 mm apart"}));
    QVERIFY(r.mismatches.isEmpty());

    // Members no row draws are named once each, sorted with case; the offsets and the
    // overlap are read and named too. Members of step, turns and closestPair are not.
    QCOMPARE(r.unshown, (QStringList{"Zeta", "harness"}));
    QCOMPARE(r.pathUnshown, (QStringList{"arcOffPolylineMm", "colour", "polylineOffArcMm"}));
    QCOMPARE(r.pairUnshown, QStringList{"overlapMm"});
  }

  void OptionalMembersOfOtherTypes_data() {
    QTest::addColumn<QJsonValue>("total");
    QTest::addColumn<QJsonValue>("closest");
    QTest::addColumn<QJsonValue>("paths");
    QTest::newRow("null total, null closest pair")
        << QJsonValue(QJsonValue::Null) << QJsonValue(QJsonValue::Null) << QJsonValue(QJsonArray());
    QTest::newRow("text total, list closest pair, paths an object")
        << QJsonValue("200") << QJsonValue(QJsonArray{QJsonObject{{"a", "x"}}})
        << QJsonValue(QJsonObject{{"a", 1}});
  }
  void OptionalMembersOfOtherTypes() {
    QFETCH(QJsonValue, total);
    QFETCH(QJsonValue, closest);
    QFETCH(QJsonValue, paths);
    QJsonObject json = LeastRoute();
    json["totalLengthMm"] = total;
    json["closestPair"] = closest;
    json["paths"] = paths;
    const CadRouteRecord r = ReadRoute(json);
    QCOMPARE(r.totalLengthMm, 0.0);
    QVERIFY(!r.hasClosestPair);
    QVERIFY(r.closestPair.a.isEmpty());
    QVERIFY(r.paths.isEmpty());
    QVERIFY(r.unshown.isEmpty());
  }

  void SmallLengths_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<bool>("known");
    QTest::addColumn<double>("mm");
    QTest::addColumn<QString>("text");
    const int mm = int(Figures::System::Millimetres);
    QTest::newRow("unknown") << mm << false << 5.0 << "-";
    // The window's figures write lengths this small with an exponent.
    QTest::newRow("zero") << mm << true << 0.0 << "< 1e-6 mm";
    QTest::newRow("negative") << mm << true << -3.0 << "< 1e-6 mm";
    QTest::newRow("just below") << mm << true << 0.0000009 << "< 1e-6 mm";
    QTest::newRow("zeros kept") << mm << true << 0.25 << "0.250000 mm";
    QTest::newRow("the least shown") << mm << true << 0.000001 << "1e-6 mm";
    QTest::newRow("not a number takes the figure's own dash") << mm << true << std::nan("") << "- mm";
  }
  void SmallLengths() {
    QFETCH(int, system);
    QFETCH(bool, known);
    QFETCH(double, mm);
    QFETCH(QString, text);
    Figures::Now().system = Figures::System(system);
    QCOMPARE(RouteSmallMm(known, mm), text);
  }

  void SmallLengthsInInches() {
    Figures::Now().system = Figures::System::Inches;
    // The threshold is taken in millimetres and shown in the person's unit.
    QCOMPARE(RouteSmallMm(true, 0),
             QStringLiteral("< %1").arg(FigureAt(0.000001, "mm", 6, Figures::Zeros::Trim)));
    QVERIFY(RouteSmallMm(true, 0).endsWith(QStringLiteral(" in")));
    QCOMPARE(RouteSmallMm(true, 25.4), FigureAt(25.4, "mm", 6, Figures::Zeros::Keep));
  }
};

KESK_TEST(RouteRecordTest)
#include "RouteRecordTest.moc"
