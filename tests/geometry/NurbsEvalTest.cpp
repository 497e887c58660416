/*
 * Checks curve and surface evaluation, curvatures, tessellation and knot insertion against
 * hand-worked values, finite differences and a second evaluator. The builders at the top supply
 * small shapes, and the test slots pass them to the library. Plain::At works out a SurfacePoint by
 * way of Span and Basis, and SurfaceAt and Tessellate have to match it to the last bit, so the
 * order of its arithmetic is part of the test. Near and Text serve the checks with a tolerance,
 * SameBits the exact ones.
 */
#include "GeometryMetaTypes.h"
#include "KeskTest.h"

#include "geometry/Nurbs.h"

#include <QtTest>

#include <cmath>
#include <cstring>

Q_DECLARE_METATYPE(NurbsCurve)
Q_DECLARE_METATYPE(P3)
Q_DECLARE_METATYPE(std::vector<double>)
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// The cosine of 45 degrees, half the quarter arc's sweep: the weight its middle pole needs for the
// curve to be a true circle.
const double kHalfRoot2 = std::sqrt(2.0) / 2;

// Judges each axis separately. A NaN makes its comparison false, so it can't pass as near.
bool Near(const P3& a, const P3& b, double tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
         std::fabs(a.z - b.z) <= tolerance;
}

// Seventeen significant digits show a difference even in the last bit of a double.
QString Text(const P3& p) {
  return QStringLiteral("(%1, %2, %3)").arg(p.x, 0, 'g', 17).arg(p.y, 0, 'g', 17).arg(p.z, 0, 'g', 17);
}

// Both arguments appear twice in the expansion, so they must have no side effects. A braced value
// such as P3{1, 0, 0} needs its own parentheses, or the preprocessor splits it at the commas.
#define COMPARE_P3(actual, expected, tolerance)     \
  QVERIFY2(Near((actual), (expected), (tolerance)), \
           qPrintable(QStringLiteral("%1 is not %2").arg(Text(actual), Text(expected))))

P3 Minus(const P3& a, const P3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
P3 Scaled(const P3& a, double f) {
  return {a.x * f, a.y * f, a.z * f};
}

NurbsCurve Bezier() {
  NurbsCurve c;
  c.degree = 3;
  // The third pole lifts the curve out of the plane, so z is tested with values of its own.
  c.poles = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}};
  c.knots = {0, 1};
  c.mults = {4, 4};
  return c;
}

// The quarter of the unit circle from +X to +Y.
NurbsCurve QuarterArc() {
  NurbsCurve c;
  c.degree = 2;
  c.poles = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  c.weights = {1, kHalfRoot2, 1};
  c.knots = {0, 1};
  c.mults = {3, 3};
  return c;
}

// The poles run row by row in u with v changing fastest: (u0,v0), (u0,v1), (u1,v0), (u1,v1).
NurbsSurface Bilinear(const std::vector<P3>& poles) {
  NurbsSurface s;
  s.uDegree = s.vDegree = 1;
  s.uCount = s.vCount = 2;
  s.poles = poles;
  s.uKnots = s.vKnots = {0, 1};
  s.uMults = s.vMults = {2, 2};
  return s;
}

// A quarter cylinder about Z: u runs round the arc from +X to +Y, v up the axis.
NurbsSurface QuarterCylinder(double r, double h) {
  NurbsSurface s;
  s.uDegree = 2;
  s.vDegree = 1;
  s.uCount = 3;
  s.vCount = 2;
  // Each arc pole appears at the bottom and then at the top, since v changes fastest, and the
  // weights are paired in the same way.
  s.poles = {{r, 0, 0}, {r, 0, h}, {r, r, 0}, {r, r, h}, {0, r, 0}, {0, r, h}};
  s.weights = {1, 1, kHalfRoot2, kHalfRoot2, 1, 1};
  s.uKnots = s.vKnots = {0, 1};
  s.uMults = {3, 3};
  s.vMults = {2, 2};
  return s;
}

// Rational, with interior u knots and uneven weights, so that every term of the
// derivatives and of knot insertion has something to do.
NurbsSurface Wavy(bool rational) {
  NurbsSurface s;
  s.uDegree = 2;
  s.vDegree = 3;
  s.uCount = 5;
  s.vCount = 4;
  for (int i = 0; i < s.uCount; ++i)
    for (int j = 0; j < s.vCount; ++j)
      s.poles.push_back({i * 10.0 + j, j * 7.0 - i, std::sin(i * 1.3 + j * 0.7) * 5});
  // k * 37 % 11 visits 0 to 10 in scattered order, so the weights lie between 0.5 and 1.5 and the
  // denominator stays positive.
  if (rational)
    for (int k = 0; k < s.uCount * s.vCount; ++k) s.weights.push_back(0.5 + (k * 37 % 11) / 10.0);
  s.uKnots = {0, 0.4, 0.7, 1};
  s.uMults = {3, 1, 1, 3};
  s.vKnots = {0, 1};
  s.vMults = {4, 4};
  return s;
}

// The evaluator at its plainest, one division per knot difference and each
// sum taken term by term over the poles in order: the evaluator's results must
// keep these bits exactly, however it is sped up.
namespace Plain {

// Returns ders[k][j], the k-th derivative at t of the j-th of the p + 1 basis functions that are
// nonzero on the span. It needs n <= p and U[span] < U[span + 1]; otherwise it indexes below zero
// or divides by zero. For p = 1, U = {0, 0, 1, 1}, span 1 and t = 0.25, the values are 0.75 and
// 0.25 and the first derivatives -1 and 1.
std::vector<std::vector<double>> Basis(int span, double t, int p, int n, const std::vector<double>& U) {
  std::vector<std::vector<double>> ndu(p + 1, std::vector<double>(p + 1, 0.0));
  std::vector<double> left(p + 1, 0.0), right(p + 1, 0.0);
  ndu[0][0] = 1.0;
  for (int j = 1; j <= p; ++j) {
    left[j] = t - U[span + 1 - j];
    right[j] = U[span + j] - t;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      // One table serves two purposes: below the diagonal it keeps the knot differences, on and
      // above it the basis values, with column j holding those of degree j. The derivatives need
      // both.
      ndu[j][r] = right[r + 1] + left[j - r];
      const double temp = ndu[r][j - 1] / ndu[j][r];
      ndu[r][j] = saved + right[r + 1] * temp;
      // This is the share that the next function of the same degree takes from the current
      // quotient.
      saved = left[j - r] * temp;
    }
    ndu[j][j] = saved;
  }
  std::vector<std::vector<double>> ders(n + 1, std::vector<double>(p + 1, 0.0));
  for (int j = 0; j <= p; ++j) ders[0][j] = ndu[j][p];
  for (int r = 0; r <= p; ++r) {
    // Two rows are enough, as the coefficients of order k come from those of order k - 1. s1 marks
    // the previous row and s2 the one being filled, and they swap after each order.
    std::vector<std::vector<double>> a(2, std::vector<double>(n + 1, 0.0));
    int s1 = 0, s2 = 1;
    a[0][0] = 1.0;
    for (int k = 1; k <= n; ++k) {
      double d = 0.0;
      const int rk = r - k, pk = p - k;
      if (r >= k) {
        a[s2][0] = a[s1][0] / ndu[pk + 1][rk];
        d = a[s2][0] * ndu[rk][pk];
      }
      // The bounds keep rk + j between 0 and pk, where the lower-degree functions exist. Outside
      // them the table holds other data or none.
      const int j1 = rk >= -1 ? 1 : -rk;
      const int j2 = (r - 1 <= pk) ? k - 1 : p - r;
      for (int j = j1; j <= j2; ++j) {
        a[s2][j] = (a[s1][j] - a[s1][j - 1]) / ndu[pk + 1][rk + j];
        d += a[s2][j] * ndu[rk + j][pk];
      }
      if (r <= pk) {
        a[s2][k] = -a[s1][k - 1] / ndu[pk + 1][r];
        d += a[s2][k] * ndu[r][pk];
      }
      ders[k][r] = d;
      std::swap(s1, s2);
    }
  }
  // The loops above leave out the factor p (p - 1) ..., which is applied here: for degree 3 it is
  // 3 for the first derivative and 6 for the second.
  double factor = p;
  for (int k = 1; k <= n; ++k) {
    for (int j = 0; j <= p; ++j) ders[k][j] *= factor;
    factor *= p - k;
  }
  return ders;
}

// Finds the span with U[i] <= t < U[i + 1], where m is the last pole's index. A parameter at or
// beyond an end gets the end span, which continues that polynomial outwards. With p = 2, m = 4 and
// U = {0, 0, 0, 0.4, 0.7, 1, 1, 1}, t = 0.55 gives 3, and so does t = 0.4.
int Span(double t, int p, int m, const std::vector<double>& U) {
  if (t >= U[m + 1]) return m;
  if (t <= U[p]) return p;
  // The search settles only for a t strictly between U[p] and U[m + 1], which the two returns
  // above ensure. The half-open test also skips the empty spans between repeated knots.
  int low = p, high = m + 1, mid = (low + high) / 2;
  while (t < U[mid] || t >= U[mid + 1]) {
    (t < U[mid] ? high : low) = mid;
    mid = (low + high) / 2;
  }
  return mid;
}

// Sums the weighted poles and the weights separately for each derivative order, then divides the
// weights out by the quotient rule. The surface must already pass NurbsSurfaceProblem, because
// nothing here checks an index.
SurfacePoint At(const NurbsSurface& s, double u, double v) {
  const std::vector<double> U = FlatKnots(s.uKnots, s.uMults), V = FlatKnots(s.vKnots, s.vMults);
  const int p = s.uDegree, q = s.vDegree;
  const int su = Span(u, p, s.uCount - 1, U), sv = Span(v, q, s.vCount - 1, V);
  // Basis can't go past the degree. For degree 1 the second-order entries are therefore never
  // summed and keep their starting values, which W sets to zero and A takes from P3's default.
  const int du = std::min(p, 2), dv = std::min(q, 2);
  const auto Nu = Basis(su, u, p, du, U), Nv = Basis(sv, v, q, dv, V);
  P3 A[3][3];
  double W[3][3] = {};
  for (int k = 0; k <= du; ++k)
    for (int l = 0; l <= dv && k + l <= 2; ++l) {
      P3 a;
      double w = 0.0;
      for (int i = 0; i <= p; ++i)
        for (int j = 0; j <= q; ++j) {
          // The net is stored in rows of vCount poles, and the p + 1 by q + 1 poles that act on
          // this span start at row su - p and column sv - q.
          const size_t at = size_t(su - p + i) * size_t(s.vCount) + size_t(sv - q + j);
          // The weight is multiplied in last. Another grouping of the three factors could round
          // differently and change the bits.
          const double nw = Nu[k][i] * Nv[l][j] * (s.weights.empty() ? 1.0 : s.weights[at]);
          a = {a.x + s.poles[at].x * nw, a.y + s.poles[at].y * nw, a.z + s.poles[at].z * nw};
          w += nw;
        }
      A[k][l] = a;
      W[k][l] = w;
    }
  // One reciprocal is taken and multiplied in. Dividing by W[0][0] each time would round
  // differently.
  const double g = 1.0 / W[0][0];
  auto sum = [](const P3& a, const P3& b, double f) { return P3{a.x - b.x * f, a.y - b.y * f, a.z - b.z * f}; };
  SurfacePoint at;
  at.point = Scaled(A[0][0], g);
  // From here the order matters: the first derivatives need the finished point, and the second
  // ones need the point and the first derivatives. Before scaling, duu is A[2][0] - 2 W[1][0] du -
  // W[2][0] point.
  at.du = Scaled(sum(A[1][0], at.point, W[1][0]), g);
  at.dv = Scaled(sum(A[0][1], at.point, W[0][1]), g);
  at.duu = Scaled(sum(sum(A[2][0], at.du, 2.0 * W[1][0]), at.point, W[2][0]), g);
  at.duv = Scaled(sum(sum(sum(A[1][1], at.point, W[1][1]), at.dv, W[1][0]), at.du, W[0][1]), g);
  at.dvv = Scaled(sum(sum(A[0][2], at.dv, 2.0 * W[0][1]), at.point, W[0][2]), g);
  return at;
}

}  // namespace Plain

// Stricter than ==, since 0.0 and -0.0 count as different.
bool SameBits(const P3& a, const P3& b) {
  return std::memcmp(&a, &b, sizeof(P3)) == 0;
}

// The message reads variables named u and v from the place of use, so both must be in scope there.
#define COMPARE_BITS(actual, expected)                \
  QVERIFY2(SameBits((actual), (expected)),            \
           qPrintable(QStringLiteral("%1 is not %2 at (%3, %4)") \
                          .arg(Text(actual), Text(expected)).arg(u, 0, 'g', 17).arg(v, 0, 'g', 17)))

// A surface of the given degrees with uneven interior knots (one of them
// doubled), poles off any plane, and uneven weights when rational.
NurbsSurface Uneven(int uDegree, int vDegree, bool rational) {
  NurbsSurface s;
  s.uDegree = uDegree;
  s.vDegree = vDegree;
  s.uKnots = {-0.5, 0.1, 0.35, 0.4, 1.25};
  // A doubled knot at degree 1 would tear the surface, so it stays single there. At degree 3 the
  // multiplicities are 4, 1, 2, 1, 4, adding to 12, which matches 8 poles + 3 + 1.
  s.uMults = {uDegree + 1, 1, std::min(2, uDegree), 1, uDegree + 1};
  s.vKnots = {0, 0.3, 0.9, 2};
  s.vMults = {vDegree + 1, 1, 1, vDegree + 1};
  // The multiplicities add to the pole count plus the degree plus one.
  s.uCount = uDegree + 3 + std::min(2, uDegree);
  s.vCount = vDegree + 3;
  for (int i = 0; i < s.uCount; ++i)
    for (int j = 0; j < s.vCount; ++j) {
      s.poles.push_back({i * 3.0 + std::sin(j * 1.7), j * 2.5 - std::cos(i * 0.9), std::sin(i * 1.3 + j * 0.7) * 4});
      // The remainder runs from 0 to 8, so the weights lie between 0.4 and 1.6.
      if (rational) s.weights.push_back(0.4 + ((i * 7 + j * 3) % 9) * 0.15);
    }
  return s;
}

}  // namespace

class NurbsEvalTest : public QObject {
  Q_OBJECT

 private slots:
  void curvePoint_data() {
    QTest::addColumn<NurbsCurve>("curve");
    QTest::addColumn<double>("t");
    QTest::addColumn<P3>("point");
    QTest::newRow("bezier start") << Bezier() << 0.0 << P3{0, 0, 0};
    QTest::newRow("bezier end") << Bezier() << 1.0 << P3{4, 0, 0};
    // (P0 + 3 P1 + 3 P2 + P3) / 8
    QTest::newRow("bezier middle") << Bezier() << 0.5 << P3{2, 1.5, 0.375};
    // Bernstein weights at 1.5: -1/8, 9/8, -27/8, 27/8.
    QTest::newRow("bezier continued past its end") << Bezier() << 1.5 << P3{4.5, -4.5, -3.375};
    // Bernstein weights at -1: 8, -12, 6, -1, so x is -12 + 18 - 4 = 2.
    QTest::newRow("bezier continued before its start") << Bezier() << -1.0 << P3{2, -12, 6};
    QTest::newRow("arc middle") << QuarterArc() << 0.5 << P3{kHalfRoot2, kHalfRoot2, 0};
    // At 0.5 the weights contribute 0.5 and -0.5, so there is nothing to divide by. The expected x
    // is the undivided sum 0.5 * 1 - 0.5 * 3 = -1.
    NurbsCurve cancelling;
    cancelling.degree = 1;
    cancelling.poles = {{1, 0, 0}, {3, 0, 0}};
    cancelling.weights = {1, -1};
    cancelling.knots = {0, 1};
    cancelling.mults = {2, 2};
    QTest::newRow("weights summing to zero give the weighted sum") << cancelling << 0.5 << P3{-1, 0, 0};
  }

  void curvePoint() {
    QFETCH(NurbsCurve, curve);
    QFETCH(double, t);
    QFETCH(P3, point);
    COMPARE_P3(CurvePoint(curve, t), point, 1e-12);
  }

  // This fails if the weights are ignored: the plain quadratic passes through (0.75, 0.75) in the
  // middle, at a radius of about 1.06.
  void arcHasRadiusOne() {
    const NurbsCurve arc = QuarterArc();
    for (int k = 0; k <= 100; ++k) {
      const P3 p = CurvePoint(arc, k / 100.0);
      QVERIFY2(std::fabs(p.Length() - 1) < 1e-14, qPrintable(Text(p)));
      QVERIFY(p.x >= 0 && p.y >= 0 && p.z == 0);
    }
  }

  void bilinearPatch() {
    // The four corners lie in the plane z = 0, so both curvatures vanish although the mixed
    // derivative does not: its x is 4 - 3 - 0 + 0 = 1. The point is the average of the corners,
    // with x = 7 / 4.
    SurfacePoint at = SurfaceAt(Bilinear({{0, 0, 0}, {0, 2, 0}, {3, 0, 0}, {4, 2, 0}}), 0.5, 0.5);
    COMPARE_P3(at.point, (P3{1.75, 1, 0}), 1e-14);
    COMPARE_P3(at.du, (P3{3.5, 0, 0}), 1e-14);
    COMPARE_P3(at.dv, (P3{0.5, 2, 0}), 1e-14);
    COMPARE_P3(at.duv, (P3{1, 0, 0}), 1e-14);
    COMPARE_P3(at.duu, (P3{}), 1e-14);
    COMPARE_P3(at.dvv, (P3{}), 1e-14);
    COMPARE_P3(at.Normal(), (P3{0, 0, 1}), 1e-15);
    // Starting at 1 shows up an output that Curvatures leaves unwritten.
    double gaussian = 1, mean = 1;
    Curvatures(at, gaussian, mean);
    QVERIFY(std::fabs(gaussian) < 1e-14);
    QVERIFY(std::fabs(mean) < 1e-14);

    // Collapsed in v: no normal, and both curvatures exactly 0.
    at = SurfaceAt(Bilinear({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}}), 0.3, 0.6);
    COMPARE_P3(at.Normal(), (P3{}), 0);
    Curvatures(at, gaussian, mean);
    QCOMPARE(gaussian, 0.0);
    QCOMPARE(mean, 0.0);
  }

  void cylinderCurvatures() {
    const double r = 2;
    const SurfaceGrid grid = Tessellate(QuarterCylinder(r, 3), 5, 4);
    QCOMPARE(grid.nu, 5);
    QCOMPARE(grid.nv, 4);
    QCOMPARE(grid.us, (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
    QCOMPARE(grid.vs, (std::vector<double>{0, 1.0 / 3, 2.0 / 3, 1}));
    QCOMPARE(grid.points.size(), size_t(20));
    for (int i = 0; i < grid.nu; ++i) {
      for (int j = 0; j < grid.nv; ++j) {
        // Grid samples are stored like the poles, with v changing fastest.
        const size_t k = i * grid.nv + j;
        const P3& p = grid.points[k];
        QVERIFY2(std::fabs(std::hypot(p.x, p.y) - r) < 1e-13, qPrintable(Text(p)));
        QVERIFY(std::fabs(p.z - 3 * grid.vs[j]) < 1e-13);
        // du x dv points away from the axis here, so the mean curvature is negative.
        COMPARE_P3(grid.normals[k], (P3{p.x / r, p.y / r, 0}), 1e-13);
        QVERIFY2(std::fabs(grid.gaussian[k]) < 1e-13, qPrintable(QString::number(grid.gaussian[k])));
        // The surface is straight along the axis and bends by 1 / r around it, so the product of
        // the two curvatures is 0 and the mean is -1 / (2r) = -0.25.
        QVERIFY2(std::fabs(grid.mean[k] + 1 / (2 * r)) < 1e-13, qPrintable(QString::number(grid.mean[k])));
      }
    }
  }

  // Every derivative against central differences of the one below it.
  void derivativesMatchDifferences() {
    const NurbsSurface s = Wavy(true);
    // The step is a compromise: a larger one adds truncation error, a smaller one magnifies
    // rounding in the difference. The u values sit one in each knot span and well over h from a
    // knot, because duu jumps at the simple knots of a quadratic.
    const double h = 1e-6;
    for (const auto& [u, v] : {std::pair{0.15, 0.3}, std::pair{0.55, 0.8}, std::pair{0.9, 0.5}}) {
      const SurfacePoint at = SurfaceAt(s, u, v);
      const SurfacePoint u0 = SurfaceAt(s, u - h, v), u1 = SurfaceAt(s, u + h, v);
      const SurfacePoint v0 = SurfaceAt(s, u, v - h), v1 = SurfaceAt(s, u, v + h);
      COMPARE_P3(at.du, Scaled(Minus(u1.point, u0.point), 0.5 / h), 1e-6);
      COMPARE_P3(at.dv, Scaled(Minus(v1.point, v0.point), 0.5 / h), 1e-6);
      COMPARE_P3(at.duu, Scaled(Minus(u1.du, u0.du), 0.5 / h), 1e-5);
      COMPARE_P3(at.dvv, Scaled(Minus(v1.dv, v0.dv), 0.5 / h), 1e-5);
      // The mixed derivative is checked both ways, as the change of du along v and as the change
      // of dv along u.
      COMPARE_P3(at.duv, Scaled(Minus(v1.du, v0.du), 0.5 / h), 1e-5);
      COMPARE_P3(at.duv, Scaled(Minus(u1.dv, u0.dv), 0.5 / h), 1e-5);
    }
  }

  // A plane z = 2u - v laid out with linear precision (poles at the Greville
  // points), at degrees and knot counts past the evaluator's stack tables:
  // every point, derivative and grid sample is exact.
  void evaluatesBeyondTheStackTables_data() {
    // The count is that of the u poles. The flat knot vector is longer by degree + 1, so 200 cubic
    // poles have 204 knots.
    QTest::addColumn<int>("degree");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("rational");
    QTest::newRow("degree 17 Bezier") << 17 << 18 << false;
    QTest::newRow("degree 17 Bezier, rational") << 17 << 18 << true;
    QTest::newRow("cubic with 200 knots") << 3 << 200 << false;
    QTest::newRow("degree 20 with 160 knots, rational") << 20 << 160 << true;
  }
  void evaluatesBeyondTheStackTables() {
    QFETCH(int, degree);
    QFETCH(int, count);
    QFETCH(bool, rational);
    NurbsSurface s;
    s.uDegree = degree;
    s.uCount = count;
    s.vDegree = 2;
    s.vCount = 3;
    // Simple interior knots give count - degree spans: 200 cubic poles make 197 spans and 196
    // interior knots, and 4 + 196 + 4 = 204 is the sum required.
    const int spans = count - degree;
    for (int k = 0; k <= spans; ++k) s.uKnots.push_back(double(k) / spans);
    s.uMults.assign(s.uKnots.size(), 1);
    s.uMults.front() = s.uMults.back() = degree + 1;
    s.vKnots = {0, 1};
    s.vMults = {3, 3};
    const std::vector<double> flat = FlatKnots(s.uKnots, s.uMults);
    for (int i = 0; i < count; ++i) {
      // A Greville point is the mean of the degree flat knots that follow index i. Poles placed
      // there make x equal to u exactly. For the quadratic v direction the same rule gives 0, 0.5
      // and 1, hence j / 2.
      double greville = 0;
      for (int k = 1; k <= degree; ++k) greville += flat[size_t(i + k)];
      greville /= degree;
      for (int j = 0; j < 3; ++j) s.poles.push_back({greville, j / 2.0, 2 * greville - j / 2.0});
    }
    // Equal weights cancel out, so the rational case has to produce the same plane as the other.
    if (rational) s.weights.assign(s.poles.size(), 2.5);
    QCOMPARE(QString::fromStdString(NurbsSurfaceProblem(s)), QString());
    // This is du x dv = (1, 0, 2) x (0, 1, -1), scaled to unit length.
    const P3 normal = P3{-2, 1, 1}.Unit();
    for (const auto& [u, v] : {std::pair{0.0, 0.0}, std::pair{0.37, 0.6}, std::pair{0.999, 1.0}}) {
      const SurfacePoint at = SurfaceAt(s, u, v);
      COMPARE_P3(at.point, (P3{u, v, 2 * u - v}), 1e-12);
      // The tolerance widens with the order of the derivative, because the short knot spans
      // magnify rounding at each one.
      COMPARE_P3(at.du, (P3{1, 0, 2}), 1e-9);
      COMPARE_P3(at.dv, (P3{0, 1, -1}), 1e-9);
      COMPARE_P3(at.duv, (P3{}), 1e-7);
      COMPARE_P3(at.dvv, (P3{}), 1e-7);
      COMPARE_P3(at.Normal(), normal, 1e-12);
    }
    const SurfaceGrid grid = Tessellate(s, 7, 5);
    for (int i = 0; i < 7; ++i)
      for (int j = 0; j < 5; ++j) {
        const size_t k = size_t(i) * 5 + size_t(j);
        const double u = grid.us[size_t(i)], v = grid.vs[size_t(j)];
        COMPARE_P3(grid.points[k], (P3{u, v, 2 * u - v}), 1e-12);
        COMPARE_P3(grid.normals[k], normal, 1e-12);
      }
  }

  // Speed-ups reorder no sum: every point and derivative has the plain
  // evaluator's bits, and a grid sample those of the point asked for alone.
  void sameBitsAsThePlainEvaluator_data() {
    QTest::addColumn<NurbsSurface>("surface");
    QTest::newRow("bicubic") << Uneven(3, 3, false);
    QTest::newRow("bicubic, rational") << Uneven(3, 3, true);
    QTest::newRow("degrees 1 and 2, rational") << Uneven(1, 2, true);
    QTest::newRow("degrees 2 and 1") << Uneven(2, 1, false);
    QTest::newRow("bilinear") << Uneven(1, 1, false);
    QTest::newRow("degrees 5 and 4, rational") << Uneven(5, 4, true);
    QTest::newRow("degrees 7 and 3, past the unrolled ones") << Uneven(7, 3, false);
    QTest::newRow("degree 17, past the stack tables, rational") << Uneven(17, 2, true);
  }
  void sameBitsAsThePlainEvaluator() {
    QFETCH(NurbsSurface, surface);
    // Plain::At indexes the poles without checks, so an unsound surface has to stop the test here.
    QCOMPARE(QString::fromStdString(NurbsSurfaceProblem(surface)), QString());
    // Inside, on knots, on both ends, and beyond them.
    for (const double u : {-0.5, -0.61, 0.1, 0.27, 0.35, 0.4, 0.8333, 1.25, 1.4})
      for (const double v : {0.0, 0.3, 0.41, 0.9, 1.77, 2.0, -0.2, 2.3}) {
        // Parameters outside the knots count too: both evaluators must continue the end spans in
        // the same way.
        const SurfacePoint at = SurfaceAt(surface, u, v);
        const SurfacePoint plain = Plain::At(surface, u, v);
        COMPARE_BITS(at.point, plain.point);
        COMPARE_BITS(at.du, plain.du);
        COMPARE_BITS(at.dv, plain.dv);
        COMPARE_BITS(at.duu, plain.duu);
        COMPARE_BITS(at.duv, plain.duv);
        COMPARE_BITS(at.dvv, plain.dvv);
      }
    const SurfaceGrid grid = Tessellate(surface, 9, 7);
    for (int i = 0; i < grid.nu; ++i)
      for (int j = 0; j < grid.nv; ++j) {
        const size_t k = size_t(i) * size_t(grid.nv) + size_t(j);
        // The parameters are read back from the grid, so rounding in the spacing of samples can't
        // cause a mismatch.
        const double u = grid.us[size_t(i)], v = grid.vs[size_t(j)];
        const SurfacePoint at = Plain::At(surface, u, v);
        COMPARE_BITS(grid.points[k], at.point);
        COMPARE_BITS(grid.normals[k], at.Normal());
        double gaussian = 0, mean = 0;
        // Normals and curvatures are derived from the plain derivatives through the library's own
        // functions, so any difference in bits comes from how the grid was evaluated.
        Curvatures(at, gaussian, mean);
        QVERIFY(std::memcmp(&grid.gaussian[k], &gaussian, sizeof gaussian) == 0);
        QVERIFY(std::memcmp(&grid.mean[k], &mean, sizeof mean) == 0);
      }
  }

  void tessellateAtLeastTwoByTwo() {
    // (0.1 - -2) + -2 is not 0.1 in doubles: the last sample must still be the end itself.
    NurbsSurface s = Bilinear({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 2}});
    s.uKnots = {-2, 0.1};
    // Sample counts of 1 and 0 are raised to 2, the least that reaches both ends of a direction.
    const SurfaceGrid grid = Tessellate(s, 1, 0);
    QCOMPARE(grid.nu, 2);
    QCOMPARE(grid.nv, 2);
    QCOMPARE(grid.us, (std::vector<double>{-2, 0.1}));
    QCOMPARE(grid.vs, (std::vector<double>{0, 1}));
    // A clamped bilinear patch passes through its corners, and the grid shares the poles' order,
    // so the samples can be compared index by index.
    for (size_t k = 0; k < 4; ++k) COMPARE_P3(grid.points[k], s.poles[k], 1e-14);
    QCOMPARE(grid.normals.size(), size_t(4));
    QCOMPARE(grid.gaussian.size(), size_t(4));
    QCOMPARE(grid.mean.size(), size_t(4));
  }

  void insertUKnotKeepsShape_data() {
    QTest::addColumn<bool>("rational");
    QTest::addColumn<double>("u");
    QTest::addColumn<std::vector<double>>("knots");
    QTest::addColumn<std::vector<int>>("mults");
    QTest::newRow("first span") << true << 0.2 << std::vector<double>{0, 0.2, 0.4, 0.7, 1}
                                << std::vector<int>{3, 1, 1, 1, 3};
    QTest::newRow("middle span") << true << 0.55 << std::vector<double>{0, 0.4, 0.55, 0.7, 1}
                                 << std::vector<int>{3, 1, 1, 1, 3};
    QTest::newRow("last span, not rational")
        << false << 0.95 << std::vector<double>{0, 0.4, 0.7, 0.95, 1} << std::vector<int>{3, 1, 1, 1, 3};
    // Inserting on an existing knot adds no new entry; it raises that knot's multiplicity from 1
    // to 2.
    QTest::newRow("on a knot") << true << 0.4 << std::vector<double>{0, 0.4, 0.7, 1}
                               << std::vector<int>{3, 2, 1, 3};
    // The nearby value is taken as the knot itself: the list keeps 0.7, and no sliver of a span
    // appears.
    QTest::newRow("within 1e-12 of a knot")
        << true << 0.7 + 5e-13 << std::vector<double>{0, 0.4, 0.7, 1} << std::vector<int>{3, 1, 2, 3};
  }

  void insertUKnotKeepsShape() {
    QFETCH(bool, rational);
    QFETCH(double, u);
    QFETCH(std::vector<double>, knots);
    QFETCH(std::vector<int>, mults);
    const NurbsSurface before = Wavy(rational);
    const NurbsSurface after = InsertUKnot(before, u);
    // One more pole needs one more multiplicity: 3 + 1 + 1 + 1 + 3 = 6 + 2 + 1. The slot checks
    // this before evaluating the result.
    QCOMPARE(QString::fromStdString(NurbsSurfaceProblem(after)), QString());
    QCOMPARE(after.uCount, before.uCount + 1);
    // Six rows of four poles. The weights must grow along with them, or stay empty if the surface
    // had none.
    QCOMPARE(after.poles.size(), size_t(24));
    QCOMPARE(after.weights.size(), rational ? size_t(24) : size_t(0));
    QCOMPARE(after.uKnots, knots);
    QCOMPARE(after.uMults, mults);
    QCOMPARE(after.vKnots, before.vKnots);
    QCOMPARE(after.vMults, before.vMults);
    // The 21 by 21 samples include both ends and the old knots 0.4 and 0.7, at i = 8 and 14. The
    // new poles differ from the old ones, so only the evaluated shape can be compared.
    for (int i = 0; i <= 20; ++i) {
      for (int j = 0; j <= 20; ++j) {
        const SurfacePoint a = SurfaceAt(before, i / 20.0, j / 20.0);
        const SurfacePoint b = SurfaceAt(after, i / 20.0, j / 20.0);
        COMPARE_P3(b.point, a.point, 1e-10);
        COMPARE_P3(b.dv, a.dv, 1e-10);
      }
    }
  }
};

KESK_TEST(NurbsEvalTest)
#include "NurbsEvalTest.moc"
