#include "geometry/Nurbs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

P3 operator+(const P3& a, const P3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
P3 operator-(const P3& a, const P3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
P3 operator*(const P3& a, double f) {
  return {a.x * f, a.y * f, a.z * f};
}
double Dot(const P3& a, const P3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
P3 Cross(const P3& a, const P3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Records come from outside: every count is summed and multiplied in 64 bits so
// that no int overflows on the way to a sentence.
std::string KnotProblem(const std::vector<double>& knots, const std::vector<int>& mults, int poles,
                        int degree, const char* what) {
  const std::string w = what;
  if (degree < 1) return w + " has no degree";
  if (knots.size() < 2 || knots.size() != mults.size())
    return w + " does not carry knots and multiplicities of one length";
  const int64_t most = int64_t{degree} + 1;
  const int64_t needed = int64_t{poles} + degree + 1;
  int64_t sum = 0;
  for (size_t j = 0; j < knots.size(); ++j) {
    if (mults[j] < 1 || mults[j] > most) return w + " has a multiplicity out of range";
    sum += mults[j];
    if (j + 1 == knots.size()) {
      if (sum == needed) return {};
      return w + " has " + std::to_string(poles) + " control points of degree " + std::to_string(degree) +
             ", which takes multiplicities adding to " + std::to_string(needed) + ", and these add to " +
             std::to_string(sum);
    }
    // Written so that a NaN knot fails too.
    if (!(knots[j + 1] > knots[j])) return w + " has knots that do not rise";
  }
  return {};
}

// FindSpan, clamped at both ends; m + 1 is the number of poles. The parameter
// itself is not clamped.
int Span(double t, int p, int m, const double* U) {
  if (t >= U[m + 1]) return m;
  if (t <= U[p]) return p;
  int low = p;
  int high = m + 1;
  int mid = (low + high) / 2;
  while (t < U[mid] || t >= U[mid + 1]) {
    if (t < U[mid])
      high = mid;
    else
      low = mid;
    mid = (low + high) / 2;
  }
  return mid;
}

// Evaluation runs per point, often millions of times: its tables live on the
// stack for the degrees fitted surfaces carry, and on the heap only beyond.
constexpr int kStackWidth = 16;  // degree 15
constexpr size_t kStackKnots = 128;

template <size_t K>
class Scratch {
 public:
  explicit Scratch(size_t n) {
    if (n > K) {
      heap_.resize(n);
      data_ = heap_.data();
    }
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  double* data() { return data_; }

 private:
  double stack_[K];
  std::vector<double> heap_;
  double* data_ = stack_;
};

constexpr size_t BasisWork(int p, int n) {
  const size_t w = static_cast<size_t>(p) + 1;
  return w * w + 2 * w + 2 * (static_cast<size_t>(n) + 1);
}
using WorkScratch = Scratch<kStackWidth * kStackWidth + 2 * kStackWidth + 6>;
using DersScratch = Scratch<3 * kStackWidth>;

void FlatKnotsInto(const std::vector<double>& knots, const std::vector<int>& mults, double* out) {
  const size_t n = std::min(knots.size(), mults.size());
  for (size_t i = 0; i < n; ++i)
    for (int k = 0; k < mults[i]; ++k) *out++ = knots[i];
}

size_t FlatCount(const std::vector<double>& knots, const std::vector<int>& mults) {
  size_t n = 0;
  for (size_t i = 0; i < std::min(knots.size(), mults.size()); ++i)
    n += static_cast<size_t>(std::max(mults[i], 0));
  return n;
}

// The basis functions that are not zero on the span and their derivatives up
// to n, as n + 1 rows of degree + 1 in ders. work holds BasisWork(degree, n).
// Every knot difference is divided by, never multiplied by its reciprocal: the
// two round differently, and evaluation gives the same bits it always has.
// Fixed, when above 0, is the degree, known here so that the loops unroll and
// the tables stay in registers; n is then the degree or 2, whichever is less.
template <int Fixed>
void BasisFuns(int span, double t, int degree, int derivatives, const double* U, double* ders, double* work) {
  const int p = Fixed > 0 ? Fixed : degree;
  const int n = Fixed > 0 ? std::min(Fixed, 2) : derivatives;
  // One block for the knot-difference table and the two rows of differences.
  const size_t w = static_cast<size_t>(p) + 1;
  double local[Fixed > 0 ? BasisWork(Fixed, std::min(Fixed, 2)) : 1];
  double* block = Fixed > 0 ? local : work;
  std::fill_n(block, BasisWork(p, n), 0.0);
  auto ndu = [&](int r, int c) -> double& {
    return block[static_cast<size_t>(r) * w + static_cast<size_t>(c)];
  };
  double* left = block + w * w;
  double* right = left + w;
  double* rows[2] = {right + w, right + w + n + 1};
  ndu(0, 0) = 1.0;
  for (int j = 1; j <= p; ++j) {
    left[j] = t - U[span + 1 - j];
    right[j] = U[span + j] - t;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      ndu(j, r) = right[r + 1] + left[j - r];
      const double temp = ndu(r, j - 1) / ndu(j, r);
      ndu(r, j) = saved + right[r + 1] * temp;
      saved = left[j - r] * temp;
    }
    ndu(j, j) = saved;
  }
  auto D = [&](int k, int j) -> double& { return ders[static_cast<size_t>(k) * w + static_cast<size_t>(j)]; };
  for (int j = 0; j <= p; ++j) D(0, j) = ndu(j, p);
  for (int r = 0; r <= p; ++r) {
    int s1 = 0;
    int s2 = 1;
    rows[0][0] = 1.0;
    for (int k = 1; k <= n; ++k) {
      double* a1 = rows[s1];
      double* a2 = rows[s2];
      double d = 0.0;
      const int rk = r - k;
      const int pk = p - k;
      if (r >= k) {
        a2[0] = a1[0] / ndu(pk + 1, rk);
        d = a2[0] * ndu(rk, pk);
      }
      const int j1 = rk >= -1 ? 1 : -rk;
      const int j2 = (r - 1 <= pk) ? k - 1 : p - r;
      for (int j = j1; j <= j2; ++j) {
        a2[j] = (a1[j] - a1[j - 1]) / ndu(pk + 1, rk + j);
        d += a2[j] * ndu(rk + j, pk);
      }
      if (r <= pk) {
        a2[k] = -a1[k - 1] / ndu(pk + 1, r);
        d += a2[k] * ndu(r, pk);
      }
      D(k, r) = d;
      std::swap(s1, s2);
    }
  }
  double factor = p;
  for (int k = 1; k <= n; ++k) {
    for (int j = 0; j <= p; ++j) D(k, j) *= factor;
    factor *= p - k;
  }
}

void DersBasisFuns(int span, double t, int degree, int n, const double* U, double* ders, double* work) {
  if (n == std::min(degree, 2)) {
    switch (degree) {
      case 1: return BasisFuns<1>(span, t, degree, n, U, ders, work);
      case 2: return BasisFuns<2>(span, t, degree, n, U, ders, work);
      case 3: return BasisFuns<3>(span, t, degree, n, U, ders, work);
      case 4: return BasisFuns<4>(span, t, degree, n, U, ders, work);
      case 5: return BasisFuns<5>(span, t, degree, n, U, ders, work);
      default: break;
    }
  }
  BasisFuns<0>(span, t, degree, n, U, ders, work);
}

// Homogeneous sums: A[k][l] the k-th u and l-th v derivative of the weighted
// point, W[k][l] of the weight.
struct Homogeneous {
  P3 A[3][3];
  double W[3][3] = {};
};

// The rational quotient rule up to second derivatives.
SurfacePoint FromHomogeneous(const Homogeneous& h) {
  const auto& A = h.A;
  const auto& W = h.W;
  SurfacePoint at;
  const double g = 1.0 / W[0][0];
  at.point = A[0][0] * g;
  at.du = (A[1][0] - at.point * W[1][0]) * g;
  at.dv = (A[0][1] - at.point * W[0][1]) * g;
  at.duu = (A[2][0] - at.du * (2.0 * W[1][0]) - at.point * W[2][0]) * g;
  at.duv = (A[1][1] - at.point * W[1][1] - at.dv * W[1][0] - at.du * W[0][1]) * g;
  at.dvv = (A[0][2] - at.dv * (2.0 * W[0][1]) - at.point * W[0][2]) * g;
  return at;
}

// Both 0 where the first fundamental form degenerates; n is at.Normal().
void CurvaturesWith(const SurfacePoint& at, const P3& n, double& gaussian, double& mean) {
  const double E = Dot(at.du, at.du);
  const double F = Dot(at.du, at.dv);
  const double G = Dot(at.dv, at.dv);
  const double D = E * G - F * F;
  if (!(D > 0)) {
    gaussian = 0;
    mean = 0;
    return;
  }
  const double L = Dot(at.duu, n);
  const double M = Dot(at.duv, n);
  const double N = Dot(at.dvv, n);
  gaussian = (L * N - M * M) / D;
  mean = (E * N - 2 * F * M + G * L) / (2 * D);
}

// Two doubles worked on together. Every operation is lane by lane with the
// rounding of the scalar one, so it changes speed, never bits.
using Lanes = double __attribute__((vector_size(16)));

// The homogeneous sums of G derivative pairs at once, each pair with its u
// and v basis rows. Each sum adds its terms one at a time, pole row by pole
// row, each term the pole times (u basis times v basis, times the weight), so
// that a point has the same bits however it is asked for; the G sums run side
// by side so that their additions overlap. The weight's sum rides with z as
// 1 x the term, which is the term itself.
template <bool Rational, int G>
void SumPairs(const P3* poles, const double* weights, size_t stride, size_t wu, size_t wv,
              const double* const* U, const double* const* V, double (*out)[4]) {
  Lanes xy[G];
  Lanes zw[G];
  for (int g = 0; g < G; ++g) xy[g] = zw[g] = Lanes{0.0, 0.0};
  for (size_t i = 0; i < wu; ++i) {
    const P3* row = poles + i * stride;
    const double* rowWeights = Rational ? weights + i * stride : nullptr;
    for (size_t j = 0; j < wv; ++j) {
      const Lanes pxy = {row[j].x, row[j].y};
      const Lanes pz1 = {row[j].z, 1.0};
      for (int g = 0; g < G; ++g) {
        double nw = U[g][i] * V[g][j];
        if constexpr (Rational) nw = nw * rowWeights[j];
        const Lanes n = {nw, nw};
        xy[g] = xy[g] + pxy * n;
        zw[g] = zw[g] + pz1 * n;
      }
    }
  }
  for (int g = 0; g < G; ++g) {
    out[g][0] = xy[g][0];
    out[g][1] = xy[g][1];
    out[g][2] = zw[g][0];
    out[g][3] = zw[g][1];
  }
}

// The homogeneous sums of one point from the u and v basis tables (rows of
// p + 1 and q + 1), for every derivative pair up to the second. The rational
// test stays out of the loops.
template <bool Rational>
Homogeneous Sums(const NurbsSurface& s, int su, int sv, int du, int dv, const double* Nu, const double* Nv) {
  const int p = s.uDegree;
  const int q = s.vDegree;
  const size_t wu = static_cast<size_t>(p) + 1;
  const size_t wv = static_cast<size_t>(q) + 1;
  const size_t stride = static_cast<size_t>(s.vCount);
  const size_t first = static_cast<size_t>(su - p) * stride + static_cast<size_t>(sv - q);
  const P3* poles = s.poles.data() + first;
  const double* weights = Rational ? s.weights.data() + first : nullptr;
  const double* U[6];
  const double* V[6];
  int pairK[6];
  int pairL[6];
  int pairs = 0;
  for (int k = 0; k <= du; ++k)
    for (int l = 0; l <= dv && k + l <= 2; ++l) {
      U[pairs] = Nu + static_cast<size_t>(k) * wu;
      V[pairs] = Nv + static_cast<size_t>(l) * wv;
      pairK[pairs] = k;
      pairL[pairs] = l;
      ++pairs;
    }
  // All six pairs (both degrees 2 or more) in one pass; the four or five of a
  // degree 1 direction in a pass of four and one more.
  double sums[6][4];
  int c = 0;
  if (pairs == 6) {
    SumPairs<Rational, 6>(poles, weights, stride, wu, wv, U, V, sums);
    c = 6;
  } else if (pairs >= 4) {
    SumPairs<Rational, 4>(poles, weights, stride, wu, wv, U, V, sums);
    c = 4;
  }
  for (; c < pairs; ++c) SumPairs<Rational, 1>(poles, weights, stride, wu, wv, U + c, V + c, sums + c);
  Homogeneous h;
  for (c = 0; c < pairs; ++c) {
    h.A[pairK[c]][pairL[c]] = {sums[c][0], sums[c][1], sums[c][2]};
    h.W[pairK[c]][pairL[c]] = sums[c][3];
  }
  return h;
}

// The point and its derivatives: the quotient rule applies to polynomial
// surfaces too, whose weight sums are 1 and 0 only up to rounding.
SurfacePoint Contract(const NurbsSurface& s, int su, int sv, int du, int dv, const double* Nu,
                      const double* Nv) {
  if (s.weights.empty()) return FromHomogeneous(Sums<false>(s, su, sv, du, dv, Nu, Nv));
  return FromHomogeneous(Sums<true>(s, su, sv, du, dv, Nu, Nv));
}

}  // namespace

double P3::Length() const {
  return std::sqrt(x * x + y * y + z * z);
}

P3 P3::Unit() const {
  const double l = Length();
  if (l > 0) return {x / l, y / l, z / l};
  return {};
}

std::string NurbsCurveProblem(const NurbsCurve& curve) {
  // Unsigned, so that a degree of -2 or less can never pass as "few enough".
  if (static_cast<uint64_t>(int64_t{curve.degree} + 1) > static_cast<uint64_t>(curve.poles.size()))
    return "the curve has fewer control points than its degree needs";
  if (!curve.weights.empty() && curve.weights.size() != curve.poles.size())
    return "the curve's weights are not one per control point";
  return KnotProblem(curve.knots, curve.mults, static_cast<int>(curve.poles.size()), curve.degree,
                     "the curve");
}

std::string NurbsSurfaceProblem(const NurbsSurface& s) {
  if (s.uDegree >= s.uCount || s.vDegree >= s.vCount)
    return "the surface has fewer control points than its degree needs";
  const int64_t net = int64_t{s.uCount} * s.vCount;
  if (static_cast<int64_t>(s.poles.size()) != net)
    return "the surface's control net is not rows of one length";
  if (!s.weights.empty() && static_cast<int64_t>(s.weights.size()) != net)
    return "the surface's weights are not one per control point";
  std::string problem = KnotProblem(s.uKnots, s.uMults, s.uCount, s.uDegree, "the u direction");
  if (!problem.empty()) return problem;
  return KnotProblem(s.vKnots, s.vMults, s.vCount, s.vDegree, "the v direction");
}

std::vector<double> FlatKnots(const std::vector<double>& knots, const std::vector<int>& mults) {
  std::vector<double> flat(FlatCount(knots, mults));
  FlatKnotsInto(knots, mults, flat.data());
  return flat;
}

void CurveRange(const NurbsCurve& curve, double& first, double& last) {
  first = curve.knots.empty() ? 0.0 : curve.knots.front();
  last = curve.knots.empty() ? 1.0 : curve.knots.back();
}

void SurfaceRange(const NurbsSurface& s, double& uFirst, double& uLast, double& vFirst, double& vLast) {
  uFirst = s.uKnots.empty() ? 0.0 : s.uKnots.front();
  uLast = s.uKnots.empty() ? 1.0 : s.uKnots.back();
  vFirst = s.vKnots.empty() ? 0.0 : s.vKnots.front();
  vLast = s.vKnots.empty() ? 1.0 : s.vKnots.back();
}

P3 SurfacePoint::Normal() const {
  return Cross(du, dv).Unit();
}

P3 CurvePoint(const NurbsCurve& curve, double t) {
  Scratch<kStackKnots> knots(FlatCount(curve.knots, curve.mults));
  double* U = knots.data();
  FlatKnotsInto(curve.knots, curve.mults, U);
  const int p = curve.degree;
  const int m = static_cast<int>(curve.poles.size()) - 1;
  const int s = Span(t, p, m, U);
  WorkScratch work(BasisWork(p, 0));
  DersScratch basis(static_cast<size_t>(p) + 1);
  const double* N = basis.data();
  DersBasisFuns(s, t, p, 0, U, basis.data(), work.data());
  const bool rational = !curve.weights.empty();
  P3 c;
  double w = 0.0;
  for (int j = 0; j <= p; ++j) {
    const int i = s - p + j;
    const double nw = N[j] * (rational ? curve.weights[i] : 1.0);
    c = c + curve.poles[i] * nw;
    w += nw;
  }
  // A weight sum of exactly 0 leaves the homogeneous sum as it is rather than dividing by zero.
  if (w != 0.0) return c * (1.0 / w);
  return c;
}

SurfacePoint SurfaceAt(const NurbsSurface& surface, double u, double v) {
  const int p = surface.uDegree;
  const int q = surface.vDegree;
  Scratch<kStackKnots> uKnots(FlatCount(surface.uKnots, surface.uMults));
  Scratch<kStackKnots> vKnots(FlatCount(surface.vKnots, surface.vMults));
  const double* U = uKnots.data();
  const double* V = vKnots.data();
  FlatKnotsInto(surface.uKnots, surface.uMults, uKnots.data());
  FlatKnotsInto(surface.vKnots, surface.vMults, vKnots.data());
  const int su = Span(u, p, surface.uCount - 1, U);
  const int sv = Span(v, q, surface.vCount - 1, V);
  const int du = std::min(p, 2);
  const int dv = std::min(q, 2);
  WorkScratch work(std::max(BasisWork(p, du), BasisWork(q, dv)));
  DersScratch Nu(3 * (static_cast<size_t>(p) + 1));
  DersScratch Nv(3 * (static_cast<size_t>(q) + 1));
  DersBasisFuns(su, u, p, du, U, Nu.data(), work.data());
  DersBasisFuns(sv, v, q, dv, V, Nv.data(), work.data());
  return Contract(surface, su, sv, du, dv, Nu.data(), Nv.data());
}

void Curvatures(const SurfacePoint& at, double& gaussian, double& mean) {
  CurvaturesWith(at, at.Normal(), gaussian, mean);
}

namespace {

// The basis functions with their derivatives at each of a row of parameters:
// a grid asks for the same few parameters along each direction many times.
struct BasisRow {
  std::vector<int> spans;
  std::vector<double> ders;  // per parameter, 3 rows of degree + 1
};

BasisRow BasisAlong(const std::vector<double>& params, int degree, int count, const std::vector<double>& flat,
                    int derivatives) {
  BasisRow row;
  const size_t w = static_cast<size_t>(degree) + 1;
  row.spans.resize(params.size());
  row.ders.assign(params.size() * 3 * w, 0.0);
  WorkScratch work(BasisWork(degree, derivatives));
  for (size_t i = 0; i < params.size(); ++i) {
    row.spans[i] = Span(params[i], degree, count - 1, flat.data());
    DersBasisFuns(row.spans[i], params[i], degree, derivatives, flat.data(), row.ders.data() + i * 3 * w,
                  work.data());
  }
  return row;
}

}  // namespace

SurfaceGrid Tessellate(const NurbsSurface& surface, int nu, int nv) {
  SurfaceGrid grid;
  grid.nu = std::max(nu, 2);
  grid.nv = std::max(nv, 2);
  double ua = 0, ub = 1, va = 0, vb = 1;
  SurfaceRange(surface, ua, ub, va, vb);
  grid.us.resize(grid.nu);
  grid.vs.resize(grid.nv);
  for (int i = 0; i < grid.nu; ++i) grid.us[i] = (ub - ua) * i / (grid.nu - 1) + ua;
  for (int j = 0; j < grid.nv; ++j) grid.vs[j] = (vb - va) * j / (grid.nv - 1) + va;
  // (b - a) + a need not round back to b; the ends are meant to be exact.
  grid.us.back() = ub;
  grid.vs.back() = vb;

  const size_t count = static_cast<size_t>(grid.nu) * static_cast<size_t>(grid.nv);
  grid.points.resize(count);
  grid.normals.resize(count);
  grid.gaussian.resize(count);
  grid.mean.resize(count);

  const int du = std::min(surface.uDegree, 2);
  const int dv = std::min(surface.vDegree, 2);
  const BasisRow u =
      BasisAlong(grid.us, surface.uDegree, surface.uCount, FlatKnots(surface.uKnots, surface.uMults), du);
  const BasisRow v =
      BasisAlong(grid.vs, surface.vDegree, surface.vCount, FlatKnots(surface.vKnots, surface.vMults), dv);
  // Each sample as SurfaceAt gives it, from the bases worked out once per parameter.
  const size_t wu = static_cast<size_t>(surface.uDegree) + 1;
  const size_t wv = static_cast<size_t>(surface.vDegree) + 1;
  size_t k = 0;
  for (int i = 0; i < grid.nu; ++i) {
    const double* Nu = u.ders.data() + static_cast<size_t>(i) * 3 * wu;
    for (int j = 0; j < grid.nv; ++j, ++k) {
      const double* Nv = v.ders.data() + static_cast<size_t>(j) * 3 * wv;
      const SurfacePoint at = Contract(surface, u.spans[i], v.spans[j], du, dv, Nu, Nv);
      grid.points[k] = at.point;
      grid.normals[k] = at.Normal();
      CurvaturesWith(at, grid.normals[k], grid.gaussian[k], grid.mean[k]);
    }
  }
  return grid;
}

NurbsSurface InsertUKnot(const NurbsSurface& surface, double u) {
  const std::vector<double> U = FlatKnots(surface.uKnots, surface.uMults);
  const int p = surface.uDegree;
  const int m = surface.uCount - 1;
  const int k = Span(u, p, m, U.data());
  const bool rational = !surface.weights.empty();
  const size_t columns = static_cast<size_t>(surface.vCount);

  NurbsSurface out = surface;
  out.uCount = surface.uCount + 1;
  out.poles.assign(static_cast<size_t>(out.uCount) * columns, P3{});
  if (rational) out.weights.assign(out.poles.size(), 0.0);

  struct H {
    P3 p;
    double w;
  };
  auto at = [&](int i, size_t c) { return static_cast<size_t>(i) * columns + c; };
  auto lift = [&](int i, size_t c) {
    const double w = rational ? surface.weights[at(i, c)] : 1.0;
    return H{surface.poles[at(i, c)] * w, w};
  };
  for (size_t c = 0; c < columns; ++c) {
    for (int i = 0; i <= m + 1; ++i) {
      H q;
      if (i <= k - p) {
        q = lift(i, c);
      } else if (i <= k) {
        const double alpha = (u - U[i]) / (U[i + p] - U[i]);
        const H a = lift(i, c);
        const H b = lift(i - 1, c);
        q = {a.p * alpha + b.p * (1.0 - alpha), a.w * alpha + b.w * (1.0 - alpha)};
      } else {
        q = lift(i - 1, c);
      }
      out.poles[at(i, c)] = q.p * (1.0 / q.w);
      if (rational) out.weights[at(i, c)] = q.w;
    }
  }

  bool raised = false;
  for (size_t j = 0; j < out.uKnots.size() && j < out.uMults.size(); ++j) {
    if (std::fabs(out.uKnots[j] - u) <= 1e-12) {
      ++out.uMults[j];
      raised = true;
    }
  }
  if (!raised) {
    const auto place = std::lower_bound(out.uKnots.begin(), out.uKnots.end(), u);
    const auto index = place - out.uKnots.begin();
    out.uKnots.insert(place, u);
    out.uMults.insert(out.uMults.begin() + std::min<std::ptrdiff_t>(index, out.uMults.size()), 1);
  }
  return out;
}
