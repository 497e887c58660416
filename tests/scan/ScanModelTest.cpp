/*
 * Exercises the ScanModel functions on small shapes whose answers can be worked out by hand.
 * Curves and surfaces go to JSON and back, and damaged JSON must be refused with one particular
 * sentence. Sampled points are then compared with a line and a square, and a tessellated square is
 * measured against a flat scan. Thinning, fit figures, colours and polylines are checked by their
 * exact results. QtTest runs each method ending in _data before the test of the same name, so the
 * column names and types there must match the QFETCH lines.
 */
#include "GeometryMetaTypes.h"
#include "KeskTest.h"

#include "geometry/Scan.h"
#include "geometry/ScanIndex.h"
#include "records/ScanModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cmath>

namespace {

// Text that does not parse gives an empty object, not an error, so a typo in a literal looks like
// an answer with nothing in it.
QJsonObject ModelTestJson(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

// A straight line from (0, 0, 0) to (10, 0, 0) over 0..1.
NurbsCurve ModelTestLine() {
  NurbsCurve line;
  line.degree = 1;
  line.poles = {{0, 0, 0}, {10, 0, 0}};
  line.knots = {0, 1};
  // The multiplicities must add up to poles + degree + 1, here 2 + 2 = 2 + 1 + 1. An end knot
  // repeated degree + 1 times makes the line start and end on its poles.
  line.mults = {2, 2};
  return line;
}

// A square of side 10 at height z over 0..1 both ways: (u, v) sits at (10 u, 10 v, z).
NurbsSurface ModelTestSquare(double z) {
  NurbsSurface square;
  square.uDegree = 1;
  square.vDegree = 1;
  square.uCount = 2;
  square.vCount = 2;
  // Poles are stored row by row along u with v running fastest, so pole (u, v) is at u * vCount +
  // v: index 1 is (0, 10, z), one step along v.
  square.poles = {{0, 0, z}, {0, 10, z}, {10, 0, z}, {10, 10, z}};
  square.uKnots = square.vKnots = {0, 1};
  square.uMults = square.vMults = {2, 2};
  return square;
}

// A flat scan of two triangles over -5..15 at height 0, facing +z.
Mesh ModelTestFlatScan() {
  Mesh mesh;
  // Both triangles run counterclockwise seen from above, which turns their normals to +z. The
  // signs expected of the deviations depend on this order.
  ScanDetail::FromIndexed({{-5, -5, 0}, {15, -5, 0}, {15, 15, 0}, {-5, 15, 0}}, {0, 1, 2, 0, 2, 3}, mesh);
  return mesh;
}

bool ModelTestSameColour(const Vec3& a, const Vec3& b) {
  return std::fabs(a.x - b.x) < 1e-6f && std::fabs(a.y - b.y) < 1e-6f && std::fabs(a.z - b.z) < 1e-6f;
}

QByteArray ModelTestColourText(const Vec3& c) {
  return QByteArray::number(c.x) + ", " + QByteArray::number(c.y) + ", " + QByteArray::number(c.z);
}

}  // namespace

// The scan workbench's curves and surfaces across the engine's JSON, the measures of
// how far they lie from the engine's samples and from the scan, and the colour ramps.
class ScanModelTest : public QObject {
  Q_OBJECT

 private slots:
  void soundCurvesAndSurfacesReadBackAsWritten_data() {
    QTest::addColumn<bool>("weighted");
    QTest::newRow("without weights") << false;
    QTest::newRow("with weights") << true;
  }

  void soundCurvesAndSurfacesReadBackAsWritten() {
    QFETCH(bool, weighted);
    NurbsCurve curve;
    curve.degree = 2;
    curve.poles = {{1, 0, 0.5}, {1, 1, -2}, {0, 1, 3.25}, {-1, 2, 0}};
    curve.knots = {0, 0.4, 1};
    // The inner knot at 0.4 counts once, so the sum is 3 + 1 + 3 = 7, which is 4 poles + degree 2
    // + 1.
    curve.mults = {3, 1, 3};
    if (weighted) curve.weights = {1, 0.7071067811865476, 1, 2};
    const QJsonObject curveJson = ScanModel::CurveToJson(curve);
    QCOMPARE(curveJson.contains("weights"), weighted);
    QCOMPARE(curveJson.value("poles").toArray().at(2).toArray(), (QJsonArray{0, 1, 3.25}));
    NurbsCurve curveBack;
    // Leftovers are put in on purpose: the read must replace the degree, and in the row without
    // weights it must also clear the old weight, or the curve would come back rational.
    curveBack.degree = 9;
    curveBack.weights = {5};
    QCOMPARE(ScanModel::CurveFromJson(curveJson, curveBack), QString());
    QCOMPARE(curveBack.degree, curve.degree);
    QCOMPARE(curveBack.knots, curve.knots);
    QCOMPARE(curveBack.mults, curve.mults);
    QCOMPARE(curveBack.weights, curve.weights);
    // The sizes are compared first because the loop below indexes both lists by the written
    // curve's count.
    QCOMPARE(curveBack.poles.size(), curve.poles.size());
    for (size_t i = 0; i < curve.poles.size(); ++i) {
      QCOMPARE(curveBack.poles[i].x, curve.poles[i].x);
      QCOMPARE(curveBack.poles[i].y, curve.poles[i].y);
      QCOMPARE(curveBack.poles[i].z, curve.poles[i].z);
    }

    // Three rows along u of two points along v.
    NurbsSurface surface;
    surface.uDegree = 2;
    surface.vDegree = 1;
    surface.uCount = 3;
    surface.vCount = 2;
    // u is the outer loop to keep v fastest. The last pole, u = 2 and v = 1, is (20, 7.5, 0.5),
    // and the JSON must hold it at row 2, place 1.
    for (int u = 0; u < 3; ++u)
      for (int v = 0; v < 2; ++v) surface.poles.push_back({10.0 * u, 7.5 * v, 0.25 * u * v});
    surface.uKnots = {0, 1};
    surface.uMults = {3, 3};
    surface.vKnots = {-1, 2};
    surface.vMults = {2, 2};
    // The flat list 1 to 6 is cut into rows of vCount in the JSON, giving [1, 2], [3, 4], [5, 6].
    // Six different values would reveal a swap of u and v.
    if (weighted) surface.weights = {1, 2, 3, 4, 5, 6};
    const QJsonObject surfaceJson = ScanModel::SurfaceToJson(surface);
    const QJsonArray rows = surfaceJson.value("poles").toArray();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(2).toArray().size(), 2);
    QCOMPARE(rows.at(2).toArray().at(1).toArray(), (QJsonArray{20, 7.5, 0.5}));
    QCOMPARE(surfaceJson.contains("weights"), weighted);
    if (weighted)
      QCOMPARE(surfaceJson.value("weights").toArray(), (QJsonArray{QJsonArray{1, 2}, QJsonArray{3, 4}, QJsonArray{5, 6}}));
    NurbsSurface surfaceBack;
    QCOMPARE(ScanModel::SurfaceFromJson(surfaceJson, surfaceBack), QString());
    QCOMPARE(surfaceBack.uDegree, 2);
    QCOMPARE(surfaceBack.vDegree, 1);
    QCOMPARE(surfaceBack.uCount, 3);
    QCOMPARE(surfaceBack.vCount, 2);
    QCOMPARE(surfaceBack.uKnots, surface.uKnots);
    QCOMPARE(surfaceBack.vKnots, surface.vKnots);
    QCOMPARE(surfaceBack.uMults, surface.uMults);
    QCOMPARE(surfaceBack.vMults, surface.vMults);
    QCOMPARE(surfaceBack.weights, surface.weights);
    for (size_t i = 0; i < surface.poles.size(); ++i) {
      QCOMPARE(surfaceBack.poles[i].x, surface.poles[i].x);
      QCOMPARE(surfaceBack.poles[i].y, surface.poles[i].y);
      QCOMPARE(surfaceBack.poles[i].z, surface.poles[i].z);
    }
  }

  // An empty sentence means the read is accepted. Several rows have more than one fault, so the
  // table also fixes the order in which faults are found, and polesRead shows how far the read got
  // before it stopped.
  void readsRefuseWithTheFirstFault_data() {
    QTest::addColumn<bool>("isSurface");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<int>("polesRead");  // what a refused read leaves in out
    const QString point = QStringLiteral("a control point of the curve is not three numbers");
    const QString knots = QStringLiteral("the curve's knots are not numbers");
    const QByteArray line = R"("poles": [[0, 0, 0], [10, 0, 0]], "knots": [0, 1])";
    // The first point is kept, the second stops the read and the third is never reached, which
    // leaves one pole.
    QTest::newRow("curve point of two numbers")
        << false << QByteArray(R"({"degree": 1, "poles": [[0, 0, 0], [0, 0], [1, 2, 3]]})") << point << 1;
    QTest::newRow("curve point of strings")
        << false << QByteArray(R"({"degree": 1, "poles": [["1", "2", "3"]]})") << point << 0;
    QTest::newRow("curve point of four numbers")
        << false << QByteArray(R"({"degree": 1, "poles": [[1, 2, 3, 4]]})") << point << 0;
    QTest::newRow("curve knot a string")
        << false << QByteArray(R"({"degree": 1, "poles": [[0, 0, 0]], "knots": [0, "1"], "mults": [2, 2]})")
        << knots << 1;
    QTest::newRow("curve multiplicity a string")
        << false << "{\"degree\": 1, " + line + ", \"mults\": [2, \"2\"]}" << knots << 2;
    // 2.5 is a number and so passes the check for numbers, but QJsonValue::toInt gives 0 for a
    // fraction. The refusal therefore comes from the range check, with a different sentence than
    // for a string.
    QTest::newRow("curve multiplicity a fraction reads 0")
        << false << "{\"degree\": 1, " + line + ", \"mults\": [2.5, 2]}"
        << QStringLiteral("the curve has a multiplicity out of range") << 2;
    // 4294967298 is 2 to the power 32, plus 2. Cut down to 32 bits it would become 2 and pass as a
    // sound multiplicity; read as 0 it is refused.
    QTest::newRow("curve multiplicity beyond an int reads 0")
        << false << "{\"degree\": 1, " + line + ", \"mults\": [2, 4294967298]}"
        << QStringLiteral("the curve has a multiplicity out of range") << 2;
    QTest::newRow("curve degree as text reads 0")
        << false << "{\"degree\": \"1\", " + line + ", \"mults\": [2, 2]}"
        << QStringLiteral("the curve has no degree") << 2;
    QTest::newRow("curve weight a string")
        << false << "{\"degree\": 1, " + line + ", \"mults\": [2, 2], \"weights\": [1, \"x\"]}"
        << QStringLiteral("the curve's weights are not numbers") << 2;
    QTest::newRow("curve weights too few")
        << false << "{\"degree\": 1, " + line + ", \"mults\": [2, 2], \"weights\": [1]}"
        << QStringLiteral("the curve's weights are not one per control point") << 2;
    // Degree 2 needs three points and there are two. The multiplicities do not add up either, 4
    // instead of 5, but the point count is reported first.
    QTest::newRow("curve with too few points")
        << false << "{\"degree\": 2, " + line + ", \"mults\": [2, 2]}"
        << QStringLiteral("the curve has fewer control points than its degree needs") << 2;
    QTest::newRow("sound curve") << false << "{\"degree\": 1, " + line + ", \"mults\": [2, 2]}" << QString() << 2;

    const QByteArray knotsUv = R"("uKnots": [0, 1], "vKnots": [0, 1], "uMults": [2, 2], "vMults": [2, 2])";
    // The first row sets the length. The second is refused before its point is added, so only the
    // two poles of the first row remain.
    QTest::newRow("surface second row short")
        << true << QByteArray(R"({"uDegree": 1, "vDegree": 1, "poles": [[[0, 0, 0], [0, 1, 0]], [[1, 0, 0]]]})")
        << QStringLiteral("the surface's rows of control points differ in length") << 2;
    QTest::newRow("surface point of two numbers")
        << true << QByteArray(R"({"poles": [[[0, 0, 0], [0, 1]]]})")
        << QStringLiteral("a control point of the surface is not three numbers") << 1;
    // One pole is also too few for degree 1, but the knots are read before the counts are judged,
    // so their sentence wins.
    QTest::newRow("surface v multiplicity a string")
        << true
        << QByteArray(R"({"uDegree": 1, "vDegree": 1, "poles": [[[0, 0, 0]]], "uKnots": [0, 1],)"
                      R"( "vKnots": [0, 1], "uMults": [2, 2], "vMults": [2, "2"]})")
        << QStringLiteral("the surface's knots are not numbers") << 1;
    QTest::newRow("surface u knot null")
        << true << QByteArray(R"({"poles": [[[0, 0, 0]]], "uKnots": [null]})")
        << QStringLiteral("the surface's knots are not numbers") << 1;
    QTest::newRow("surface without poles")
        << true << "{\"uDegree\": 1, \"vDegree\": 1, " + knotsUv + "}"
        << QStringLiteral("the surface has fewer control points than its degree needs") << 0;
    const QByteArray square = R"("uDegree": 1, "vDegree": 1, "poles": [[[0, 0, 0], [0, 1, 0]], [[1, 0, 0], [1, 1, 0]]])";
    // Surface weights differ from curve weights here: a string is taken as 0 and the surface is
    // accepted, while the same string in a curve is refused. The test below checks the weights of
    // this row by its name.
    QTest::newRow("surface weight a string reads 0")
        << true << "{" + square + ", " + knotsUv + R"(, "weights": [[1, "x"], [1, 1]]})" << QString() << 4;
    QTest::newRow("surface weights a row short")
        << true << "{" + square + ", " + knotsUv + R"(, "weights": [[1, 1], [1]]})"
        << QStringLiteral("the surface's weights are not one per control point") << 4;
    QTest::newRow("surface knots that do not rise")
        << true << "{" + square + R"(, "uKnots": [1, 0], "vKnots": [0, 1], "uMults": [2, 2], "vMults": [2, 2]})"
        << QStringLiteral("the u direction has knots that do not rise") << 4;
  }

  void readsRefuseWithTheFirstFault() {
    QFETCH(bool, isSurface);
    QFETCH(QByteArray, json);
    QFETCH(QString, sentence);
    QFETCH(int, polesRead);
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    // Guards the table itself: a row with broken JSON would turn into an empty object and be
    // refused for a reason it was not written for.
    QVERIFY2(!object.isEmpty(), json.constData());
    if (isSurface) {
      NurbsSurface out;
      // The output starts with one stray pole, so a count of 0 proves that the read cleared it,
      // and a count of 1 or more that it did not add to it.
      out.poles = {{9, 9, 9}};
      QCOMPARE(ScanModel::SurfaceFromJson(object, out), sentence);
      QCOMPARE(int(out.poles.size()), polesRead);
      // The row is found by its tag. If the tag is renamed in the table, this must change with it,
      // or the weights are no longer compared.
      if (QTest::currentDataTag() == QByteArray("surface weight a string reads 0"))
        QCOMPARE(out.weights, (std::vector<double>{1, 0, 1, 1}));
    } else {
      NurbsCurve out;
      out.poles = {{9, 9, 9}};
      QCOMPARE(ScanModel::CurveFromJson(object, out), sentence);
      QCOMPARE(int(out.poles.size()), polesRead);
    }
  }

  void fitFiguresReadWhatTheAnswerHas() {
    // An answer without figures is told apart from a fit of zero by the present flag alone, since
    // the numbers are 0 either way.
    const ScanFit none = ScanModel::FitFromJson(QJsonObject());
    QVERIFY(!none.present);
    QVERIFY(none.tries.isEmpty());
    // One known key is enough to make the fit present; the figures left out stay 0.
    const ScanFit metOnly = ScanModel::FitFromJson(ModelTestJson(R"({"met": true})"));
    QVERIFY(metOnly.present);
    QVERIFY(metOnly.met);
    QCOMPARE(metOnly.points, 0);
    QCOMPARE(metOnly.toleranceMm, 0.0);
    QCOMPARE(metOnly.maxDeviationMm, 0.0);
    const ScanFit full = ScanModel::FitFromJson(ModelTestJson(
        R"({"points": 812, "toleranceMm": 0.05, "maxDeviationMm": 0.031, "meanDeviationMm": 0.004,)"
        R"( "met": false, "tries": [{"poles": [8, 6], "maxDeviationMm": 0.0123},)"
        R"( {"poles": [12.5], "maxDeviationMm": 2}, "not a try"]})"));
    QVERIFY(full.present);
    QCOMPARE(full.points, 812);
    QCOMPARE(full.toleranceMm, 0.05);
    QCOMPARE(full.maxDeviationMm, 0.031);
    QCOMPARE(full.meanDeviationMm, 0.004);
    QVERIFY(!full.met);
    // Lengths are written with four significant digits, so 0.0123 gives 0.01230 and 2 gives 2.000,
    // while zero is plain 0. A pole count that is a fraction or absent reads 0, and an entry that
    // is no object still gets its line, so the list stays as long as the array.
    QCOMPARE(full.tries, (QStringList{"8x6 0.01230 mm", "0x0 2.000 mm", "0x0 0 mm"}));
  }

  void thinningKeepsEvenlySpreadPoints_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("kept");
    QTest::addColumn<QList<int>>("someIndices");  // the first kept indices
    QTest::newRow("at the limit") << 4000 << 4000 << 4000 << QList<int>{0, 1, 2};
    // A limit of zero or less means no thinning, not an empty result.
    QTest::newRow("no limit") << 4000 << 0 << 4000 << QList<int>{0, 1};
    QTest::newRow("negative limit") << 12 << -3 << 12 << QList<int>{0, 1};
    QTest::newRow("one over") << 4001 << 4000 << 4000 << QList<int>{0, 1, 2};
    // The kept indices follow k * count / limit rounded down: with 10 / 4 = 2.5 the steps 0, 2.5,
    // 5 and 7.5 give 0, 2, 5 and 7.
    QTest::newRow("ten to four") << 10 << 4 << 4 << QList<int>{0, 2, 5, 7};
    QTest::newRow("three to one") << 3 << 1 << 1 << QList<int>{0};
  }

  void thinningKeepsEvenlySpreadPoints() {
    QFETCH(int, count);
    QFETCH(int, limit);
    QFETCH(int, kept);
    QFETCH(QList<int>, someIndices);
    QList<Vec3> points;
    // Each point carries its index in x, so the survivors can be named after thinning. Floats hold
    // whole numbers of this size exactly.
    for (int i = 0; i < count; ++i) points.append({float(i), 0.5f, -1});
    const QList<Vec3> thinned = ScanModel::Thin(points, limit);
    QCOMPARE(thinned.size(), kept);
    for (int k = 0; k < someIndices.size(); ++k) QCOMPARE(thinned.at(k).x, float(someIndices.at(k)));
    const bool lastKept = thinned.last().x == float(count - 1);
    // The spread starts at the first point and stops short of the last, so the last point survives
    // only when nothing is dropped. Ten to four ends at index 7, not 9.
    QCOMPARE(lastKept, kept == count);
    const QJsonArray json = ScanModel::PointsJson(thinned.mid(0, 2));
    QCOMPARE(json.size(), std::min(2, kept));
    QCOMPARE(json.at(0).toArray(), (QJsonArray{0, 0.5, -1}));
  }

  // Three kinds of result are told apart: a distance in mm, 1e30 when a sample holds no point, and
  // -1 when the lists cannot be paired. A caller has to look for the negative value before it
  // compares the gap with a tolerance.
  void theCurveKernelGapComparesEverySample_data() {
    QTest::addColumn<QByteArray>("samples");
    QTest::addColumn<double>("gap");
    // Only the first entry of each sample is compared; the "x" after the second point changes
    // nothing.
    QTest::newRow("on the curve") << QByteArray(R"({"u": [0, 0.25, 1], "pointsMm": [[[0, 0, 0]], [[2.5, 0, 0], "x"], [[10, 0, 0]]]})") << 0.0;
    // At u = 0.5 the line is at (5, 0, 0) and the sample at (5, 0, 3), so the gap is 3. The ends
    // match exactly, which shows that the largest distance is returned and not a mean.
    QTest::newRow("3 mm above the middle")
        << QByteArray(R"({"u": [0, 0.5, 1], "pointsMm": [[[0, 0, 0]], [[5, 0, 3]], [[10, 0, 0]]]})") << 3.0;
    QTest::newRow("a null sample") << QByteArray(R"({"u": [0, 0.5], "pointsMm": [[[0, 0, 0]], [null]]})") << 1e30;
    QTest::newRow("a sample that is no list")
        << QByteArray(R"({"u": [0, 0.5], "pointsMm": [[[0, 0, 0]], 7]})") << 1e30;
    QTest::newRow("one point fewer than u")
        << QByteArray(R"({"u": [0, 0.5, 1], "pointsMm": [[[0, 0, 0]], [[5, 0, 0]]]})") << -1.0;
    // Empty lists agree in length, yet no comparison took place, so the result must not be a gap
    // of 0.
    QTest::newRow("no u") << QByteArray(R"({"u": [], "pointsMm": []})") << -1.0;
    QTest::newRow("no samples") << QByteArray("{}") << -1.0;
  }

  void theCurveKernelGapComparesEverySample() {
    QFETCH(QByteArray, samples);
    QFETCH(double, gap);
    // QCOMPARE on doubles is relative, which leaves no slack around 0. The parameters are quarters
    // and halves so that the expected zeros come out exact.
    QCOMPARE(ScanModel::CurveKernelGapMm(ModelTestLine(), QJsonDocument::fromJson(samples).object()), gap);
  }

  void theSurfaceKernelGapComparesEveryRow_data() {
    QTest::addColumn<QByteArray>("samples");
    QTest::addColumn<double>("gap");
    // Samples are nested by u, then by v: the second entry of the first row is u = 0, v = 0.5,
    // which is (0, 5, 1) on the square.
    QTest::newRow("on the surface")
        << QByteArray(R"({"u": [0, 1], "v": [0, 0.5], "pointsMm": [[[0, 0, 1], [0, 5, 1]], [[10, 0, 1], [10, 5, 1]]]})")
        << 0.0;
    QTest::newRow("4 mm off at the last corner")
        << QByteArray(R"({"u": [0, 1], "v": [0, 1], "pointsMm": [[[0, 0, 1], [0, 10, 1]], [[10, 0, 1], [10, 10, 5]]]})")
        << 4.0;
    QTest::newRow("a null sample")
        << QByteArray(R"({"u": [0, 1], "v": [0], "pointsMm": [[[0, 0, 1]], [null]]})") << 1e30;
    // The first row already gave a gap of 0, but a short row found later still turns the whole
    // result into -1.
    QTest::newRow("the last row short after rows that matched")
        << QByteArray(R"({"u": [0, 1], "v": [0, 1], "pointsMm": [[[0, 0, 1], [0, 10, 1]], [[10, 0, 1]]]})")
        << -1.0;
    QTest::newRow("a row fewer than u")
        << QByteArray(R"({"u": [0, 1], "v": [0], "pointsMm": [[[0, 0, 1]]]})") << -1.0;
    // The single empty row matches the single u, so only a check on v itself can refuse this one.
    QTest::newRow("no v") << QByteArray(R"({"u": [0], "v": [], "pointsMm": [[]]})") << -1.0;
  }

  void theSurfaceKernelGapComparesEveryRow() {
    QFETCH(QByteArray, samples);
    QFETCH(double, gap);
    QCOMPARE(ScanModel::SurfaceKernelGapMm(ModelTestSquare(1), QJsonDocument::fromJson(samples).object()), gap);
  }

  void deviationMeasuresSignedDistancesToTheScan_data() {
    QTest::addColumn<double>("height");
    QTest::newRow("above the side the scan faces") << 2.0;
    QTest::newRow("below it") << -1.5;
  }

  void deviationMeasuresSignedDistancesToTheScan() {
    QFETCH(double, height);
    const Mesh scan = ModelTestFlatScan();
    ScanIndex index;
    index.Build(scan);
    // Five by four points make the 20 distances expected below. The square covers 0..10 and the
    // scan -5..15, so the nearest scan point is straight above or below each grid point, never on
    // a border, and the distance is the height itself.
    const SurfaceGrid grid = Tessellate(ModelTestSquare(height), 5, 4);
    const ScanDeviation deviation = ScanModel::Deviation(index, grid);
    QVERIFY(deviation.ok);
    QCOMPARE(deviation.count, 20);
    QCOMPARE(deviation.distancesMm.size(), 20);
    for (double d : deviation.distancesMm) QVERIFY2(std::fabs(d - height) < 1e-5, qPrintable(QString::number(d)));
    QVERIFY(std::fabs(deviation.minMm - height) < 1e-5);
    QVERIFY(std::fabs(deviation.maxMm - height) < 1e-5);
    // The mean is taken over absolute values: at height -1.5 the minimum and maximum are both -1.5
    // but the mean is 1.5.
    QVERIFY(std::fabs(deviation.meanAbsMm - std::fabs(height)) < 1e-5);
    // Nothing to measure against, or nothing measured.
    const ScanDeviation noGrid = ScanModel::Deviation(index, SurfaceGrid());
    QVERIFY(!noGrid.ok);
    QCOMPARE(noGrid.count, 0);
    QVERIFY(noGrid.distancesMm.isEmpty());
    Mesh empty;
    ScanIndex emptyIndex;
    emptyIndex.Build(empty);
    const ScanDeviation noScan = ScanModel::Deviation(emptyIndex, grid);
    QVERIFY(!noScan.ok);
    // With nothing measured the minimum stays 0, so no starting value of a search for the smallest
    // distance leaks out.
    QCOMPARE(noScan.minMm, 0.0);
  }

  void theColourRampsGiveTheirStops_data() {
    QTest::addColumn<bool>("curvature");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("low");   // the range for a deviation
    QTest::addColumn<double>("high");  // unused for a deviation
    QTest::addColumn<Vec3>("colour");
    const Vec3 blue{0.13f, 0.39f, 0.95f}, green{0.20f, 0.78f, 0.30f}, red{0.93f, 0.22f, 0.17f};
    QTest::newRow("deviation beyond the range") << false << 0.2 << 0.1 << 0.0 << red;
    QTest::newRow("deviation at the range") << false << 0.1 << 0.1 << 0.0 << red;
    // Halfway from green to blue, channel by channel: (0.20 + 0.13) / 2 = 0.165, (0.78 + 0.39) / 2
    // = 0.585 and (0.30 + 0.95) / 2 = 0.625.
    QTest::newRow("deviation half below") << false << -0.05 << 0.1 << 0.0 << Vec3{0.165f, 0.585f, 0.625f};
    QTest::newRow("deviation half above") << false << 0.05 << 0.1 << 0.0 << Vec3{0.565f, 0.5f, 0.235f};
    QTest::newRow("deviation at minus the range") << false << -0.1 << 0.1 << 0.0 << blue;
    QTest::newRow("deviation far below") << false << -7.0 << 0.1 << 0.0 << blue;
    QTest::newRow("deviation on the scan") << false << 0.0 << 0.1 << 0.0 << green;
    // A range of 0 gives the middle colour whatever the value, so the value is never divided by
    // the range.
    QTest::newRow("deviation without a range") << false << 5.0 << 0.0 << 0.0 << green;
    // The curvature ramp has its own blue and green, slightly different from those above; only the
    // red is the same.
    const Vec3 cblue{0.13f, 0.30f, 0.95f}, cgreen{0.20f, 0.80f, 0.30f}, cred{0.93f, 0.22f, 0.17f};
    QTest::newRow("curvature without a range") << true << 3.0 << 0.0 << 0.0 << cgreen;
    // A low end above the high end is treated like an empty range and gives green.
    QTest::newRow("curvature range upside down") << true << 0.5 << 1.0 << 0.0 << cgreen;
    QTest::newRow("curvature at the low end") << true << 0.0 << 0.0 << 1.0 << cblue;
    QTest::newRow("curvature below") << true << -1.0 << 0.0 << 1.0 << cblue;
    QTest::newRow("curvature a quarter up") << true << 0.25 << 0.0 << 1.0 << Vec3{0.10f, 0.80f, 0.90f};
    // 2.5 of 0..4 is 0.625 of the way, midway between green at 0.5 and yellow at 0.75. The range
    // is not 0..1 here, so the value has to be scaled first.
    QTest::newRow("curvature between green and yellow") << true << 2.5 << 0.0 << 4.0 << Vec3{0.575f, 0.825f, 0.225f};
    QTest::newRow("curvature at the high end") << true << 1.0 << 0.0 << 1.0 << cred;
    QTest::newRow("curvature above") << true << 9.0 << 0.0 << 1.0 << cred;
  }

  void theColourRampsGiveTheirStops() {
    QFETCH(bool, curvature);
    QFETCH(double, value);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(Vec3, colour);
    const Vec3 got =
        curvature ? ScanModel::CurvatureColour(value, low, high) : ScanModel::DeviationColour(value, low);
    QVERIFY2(ModelTestSameColour(got, colour), ModelTestColourText(got).constData());
  }

  void aPolylineFollowsTheCurveEndToEnd() {
    // A quarter circle of radius 1 as a rational quadratic: only rational evaluation keeps
    // every point on the circle.
    NurbsCurve arc;
    arc.degree = 2;
    arc.poles = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // The middle weight is the cosine of 45 degrees. With equal weights the midpoint would be
    // (0.75, 0.75), about 1.06 from the centre; with this weight it is (0.7071, 0.7071), at
    // distance 1.
    arc.weights = {1, std::sqrt(0.5), 1};
    arc.knots = {0, 1};
    arc.mults = {3, 3};
    const QList<Vec3> points = ScanModel::CurvePolyline(arc, 160);
    // The number passed counts segments, so 160 of them have 161 ends.
    QCOMPARE(points.size(), 161);
    QCOMPARE(points.first(), (Vec3{1, 0, 0}));
    QVERIFY((points.last() - Vec3{0, 1, 0}).length() < 1e-6f);
    for (const Vec3& p : points) QVERIFY(std::fabs(p.length() - 1) < 1e-6f);
    const QList<Vec3> line = ScanModel::CurvePolyline(ModelTestLine(), 4);
    QCOMPARE(line, (QList<Vec3>{{0, 0, 0}, {2.5f, 0, 0}, {5, 0, 0}, {7.5f, 0, 0}, {10, 0, 0}}));
    // A negative segment count gives an empty list.
    QVERIFY(ScanModel::CurvePolyline(ModelTestLine(), -1).isEmpty());
    NurbsCurve tooFew = ModelTestLine();
    // Degree 3 needs four poles and the line has two, so there is nothing to evaluate and the
    // polyline must be empty.
    tooFew.degree = 3;
    QVERIFY(ScanModel::CurvePolyline(tooFew, 10).isEmpty());
  }
};

KESK_TEST(ScanModelTest)

#include "ScanModelTest.moc"
