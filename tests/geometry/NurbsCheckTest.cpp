/*
 * Pins down the exact messages of NurbsCurveProblem and NurbsSurfaceProblem, and the results of
 * FlatKnots, CurveRange and SurfaceRange. Each _data method fills a table, and Qt Test runs the
 * slot of the same name once per row; an empty message stands for sound input. Several rows break
 * more than one rule at once, so the expected message also fixes the order in which the checks
 * run.
 */
#include "GeometryMetaTypes.h"
#include "KeskTest.h"

#include "geometry/Nurbs.h"

#include <QtTest>

#include <climits>


namespace {

// Only the sizes matter to the checks, so the poles keep their default coordinates and the weights
// are 1. A weight count of 0 makes the curve non-rational.
NurbsCurve Curve(int degree, int poles, int weights, const QList<double>& knots, const QList<int>& mults) {
  NurbsCurve c;
  c.degree = degree;
  c.poles.resize(poles);
  c.weights.assign(weights, 1.0);
  c.knots.assign(knots.begin(), knots.end());
  c.mults.assign(mults.begin(), mults.end());
  return c;
}

// Degrees 3 and 2 on a 4 x 3 net, clamped in both directions: sound.
NurbsSurface SoundSurface() {
  // Both directions satisfy poles + degree + 1 = sum of multiplicities: 4 + 3 + 1 = 4 + 4 for u
  // and 3 + 2 + 1 = 3 + 3 for v. The rows below start from this surface and spoil it.
  NurbsSurface s;
  s.uDegree = 3;
  s.vDegree = 2;
  s.uCount = 4;
  s.vCount = 3;
  s.poles.resize(12);
  s.uKnots = {0, 1};
  s.uMults = {4, 4};
  s.vKnots = {0, 1};
  s.vMults = {3, 3};
  return s;
}

}  // namespace

// Because the class is declared in a source file, its moc output has to be included at the end, or
// its meta-object would be undefined when linking.
class NurbsCheckTest : public QObject {
  Q_OBJECT

 private slots:
  void curveProblem_data() {
    // The columns must stand in the order in which the rows stream their values, and their names
    // and types must match the QFETCH lines.
    QTest::addColumn<int>("degree");
    QTest::addColumn<int>("poles");
    QTest::addColumn<int>("weights");
    QTest::addColumn<QList<double>>("knots");
    QTest::addColumn<QList<int>>("mults");
    QTest::addColumn<QString>("problem");

    const QList<double> ends{0, 1};
    QTest::newRow("cubic bezier") << 3 << 4 << 0 << ends << QList<int>{4, 4} << "";
    QTest::newRow("rational, one weight each") << 3 << 4 << 4 << ends << QList<int>{4, 4} << "";
    // A simple interior knot adds one pole: 4 + 2 + 1 = 3 + 1 + 3.
    QTest::newRow("interior knot") << 2 << 4 << 0 << QList<double>{0, 0.5, 1} << QList<int>{3, 1, 3} << "";
    QTest::newRow("multiplicities short") << 3 << 4 << 0 << ends << QList<int>{4, 3}
                                          << "the curve has 4 control points of degree 3, which takes "
                                             "multiplicities adding to 8, and these add to 7";
    // The empty knot lists are wrong too, so the pole count has to be judged before them.
    QTest::newRow("too few poles, knots not looked at")
        << 3 << 3 << 0 << QList<double>{} << QList<int>{}
        << "the curve has fewer control points than its degree needs";
    // A negative degree can get either message: -2 with four poles counts as too few poles, while
    // -1 with one pole, further down, has no degree.
    QTest::newRow("degree -2 fails as too few poles")
        << -2 << 4 << 0 << ends << QList<int>{1, 1}
        << "the curve has fewer control points than its degree needs";
    // In 32 bits INT_MAX + 1 would turn negative, and four poles would then look like enough.
    QTest::newRow("huge degree does not wrap") << INT_MAX << 4 << 0 << ends << QList<int>{1, 1}
                                               << "the curve has fewer control points than its degree needs";
    QTest::newRow("degree 0") << 0 << 1 << 0 << ends << QList<int>{1, 1} << "the curve has no degree";
    QTest::newRow("degree -1") << -1 << 1 << 0 << ends << QList<int>{1, 1} << "the curve has no degree";
    // The multiplicities add to 5 = 3 + 1 + 1, as they should, which leaves the weights as the one
    // flaw.
    QTest::newRow("two weights for three poles")
        << 1 << 3 << 2 << QList<double>{0, 0.5, 1} << QList<int>{2, 1, 2}
        << "the curve's weights are not one per control point";
    // The lists are equally long and 4 = 2 + 1 + 1 is the right sum, yet one knot spans no range,
    // so it is refused under the same message as unequal lists.
    QTest::newRow("single knot") << 1 << 2 << 0 << QList<double>{0} << QList<int>{4}
                                 << "the curve does not carry knots and multiplicities of one length";
    QTest::newRow("knots and mults differ")
        << 1 << 2 << 0 << QList<double>{0, 1} << QList<int>{2, 2, 1}
        << "the curve does not carry knots and multiplicities of one length";
    // Taken with the last row, this fixes a walk from knot to knot: a knot's multiplicity is
    // judged first, then the rise to the next knot. Here the step from 0.5 to 0.5 comes up before
    // the 9 does.
    QTest::newRow("repeated knot before a bad multiplicity")
        << 3 << 4 << 0 << QList<double>{0, 0.5, 0.5, 1} << QList<int>{4, 1, 9, 4}
        << "the curve has knots that do not rise";
    QTest::newRow("falling knots") << 1 << 2 << 0 << QList<double>{1, 0} << QList<int>{2, 2}
                                   << "the curve has knots that do not rise";
    // Every ordered comparison with NaN is false, so a check that looks for a fall would miss it;
    // the check has to demand a rise.
    QTest::newRow("NaN knot") << 1 << 2 << 0 << QList<double>{0, qQNaN()} << QList<int>{2, 2}
                              << "the curve has knots that do not rise";
    // The sum 4 + 2 = 3 + 2 + 1 is right, so only the limit of degree + 1 = 3 can refuse this.
    QTest::newRow("multiplicity degree + 2")
        << 2 << 3 << 0 << ends << QList<int>{4, 2} << "the curve has a multiplicity out of range";
    // Here too the sum is right, 3 + 0 + 3 = 6, and the zero itself must be caught.
    QTest::newRow("multiplicity 0") << 2 << 3 << 0 << QList<double>{0, 0.5, 1} << QList<int>{3, 0, 3}
                                    << "the curve has a multiplicity out of range";
    QTest::newRow("multiplicity checked before the rise")
        << 2 << 3 << 0 << QList<double>{0, 0} << QList<int>{-1, 3}
        << "the curve has a multiplicity out of range";
  }

  void curveProblem() {
    QFETCH(int, degree);
    QFETCH(int, poles);
    QFETCH(int, weights);
    QFETCH(QList<double>, knots);
    QFETCH(QList<int>, mults);
    QFETCH(QString, problem);
    QCOMPARE(QString::fromStdString(NurbsCurveProblem(Curve(degree, poles, weights, knots, mults))), problem);
  }

  void surfaceProblem_data() {
    QTest::addColumn<NurbsSurface>("surface");
    QTest::addColumn<QString>("problem");

    QTest::newRow("sound") << SoundSurface() << "";
    // A row stores its own copy of s, so s can be changed for the next one. It is reset in between
    // to keep one row's fault out of another.
    NurbsSurface s = SoundSurface();
    s.vMults = {3, 2};
    QTest::newRow("v multiplicities short") << s
                                            << "the v direction has 3 control points of degree 2, which "
                                               "takes multiplicities adding to 6, and these add to 5";
    s = SoundSurface();
    s.uMults = {4, 4, 1};
    QTest::newRow("u before v") << s
                                << "the u direction does not carry knots and multiplicities of one length";
    s = SoundSurface();
    // Four poles would be needed, and the v multiplicities no longer fit the degree either, so the
    // pole count has to be looked at first.
    s.vDegree = 3;
    QTest::newRow("v degree = v count") << s << "the surface has fewer control points than its degree needs";
    s = SoundSurface();
    s.poles.resize(11);
    QTest::newRow("eleven poles") << s << "the surface's control net is not rows of one length";
    s = SoundSurface();
    s.weights.assign(11, 1.0);
    QTest::newRow("eleven weights") << s << "the surface's weights are not one per control point";
    s = SoundSurface();
    s.weights.assign(12, 0.5);
    QTest::newRow("rational") << s << "";

    // 65536 x 65537 wraps to 65536 in 32 bits; the net must still be refused.
    s = SoundSurface();
    // The knots still suit the smaller surface and do not fit these counts, so the net must be
    // judged before either direction.
    s.uDegree = s.vDegree = 1;
    s.uCount = 65536;
    s.vCount = 65537;
    s.poles.resize(65536);
    QTest::newRow("net count past 32 bits") << s << "the surface's control net is not rows of one length";

    // An empty net with an enormous u direction: the sums need 64 bits.
    s = SoundSurface();
    // The odd v values let the surface reach the u sums: 0 poles are just enough for degree -1,
    // and INT_MAX * 0 matches the empty net. The multiplicity INT_MAX equals degree + 1 and is
    // still in range.
    s.uDegree = INT_MAX - 1;
    s.uCount = INT_MAX;
    s.vDegree = -1;
    s.vCount = 0;
    s.poles.clear();
    s.uMults = {INT_MAX, 1};
    QTest::newRow("u sums past 32 bits") << s
                                         << "the u direction has 2147483647 control points of degree "
                                            "2147483646, which takes multiplicities adding "
                                            "to 4294967294, and these add to 2147483648";
    // Now 2 * INT_MAX = 4294967294 is the sum u needs, so u passes and the fault in v comes to
    // light.
    s.uMults = {INT_MAX, INT_MAX};
    QTest::newRow("then the v direction") << s << "the v direction has no degree";
  }

  void surfaceProblem() {
    QFETCH(NurbsSurface, surface);
    QFETCH(QString, problem);
    QCOMPARE(QString::fromStdString(NurbsSurfaceProblem(surface)), problem);
  }

  // FlatKnots repeats each knot by its multiplicity. It is more lenient than the checks above: a
  // multiplicity of zero or less adds nothing, and the unmatched tail of the longer list is
  // ignored.
  void flatKnots_data() {
    QTest::addColumn<QList<double>>("knots");
    QTest::addColumn<QList<int>>("mults");
    QTest::addColumn<QList<double>>("flat");
    QTest::newRow("clamped") << QList<double>{0, 1, 2} << QList<int>{3, 1, 3}
                             << QList<double>{0, 0, 0, 1, 2, 2, 2};
    QTest::newRow("zero multiplicity")
        << QList<double>{0, 1, 2} << QList<int>{2, 0, 2} << QList<double>{0, 0, 2, 2};
    QTest::newRow("negative multiplicity") << QList<double>{0, 1} << QList<int>{-5, 1} << QList<double>{1};
    QTest::newRow("shorter of the two")
        << QList<double>{0, 1, 2} << QList<int>{1, 2} << QList<double>{0, 1, 1};
    QTest::newRow("empty") << QList<double>{} << QList<int>{} << QList<double>{};
  }

  void flatKnots() {
    QFETCH(QList<double>, knots);
    QFETCH(QList<int>, mults);
    QFETCH(QList<double>, flat);
    const std::vector<double> got = FlatKnots({knots.begin(), knots.end()}, {mults.begin(), mults.end()});
    QCOMPARE(QList<double>(got.begin(), got.end()), flat);
  }

  void ranges() {
    // Starting at -1, which is none of the expected results, shows up an output that was not
    // written.
    double first = -1, last = -1;
    CurveRange(NurbsCurve{}, first, last);
    QCOMPARE(first, 0.0);
    QCOMPARE(last, 1.0);
    // The range is the first and last distinct knot; the interior 0.5 and the multiplicities have
    // no part in it.
    CurveRange(Curve(2, 4, 0, {-2, 0.5, 3}, {3, 1, 3}), first, last);
    QCOMPARE(first, -2.0);
    QCOMPARE(last, 3.0);

    // With knots for v alone, u is expected to fall back to 0 to 1 while v still reads 5 to 9.
    NurbsSurface s;
    s.vKnots = {5, 6, 9};
    double ua = -1, ub = -1, va = -1, vb = -1;
    SurfaceRange(s, ua, ub, va, vb);
    QCOMPARE(QList<double>({ua, ub, va, vb}), QList<double>({0, 1, 5, 9}));
  }
};

KESK_TEST(NurbsCheckTest)
#include "NurbsCheckTest.moc"
