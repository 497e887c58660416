#include "RigidMotions.h"

#include <algorithm>
#include <cmath>

namespace RigidMotions {
namespace {

template <size_t N>
using RigidSquare = std::array<std::array<double, N>, N>;

// The eigenvalues and eigenvectors (columns of vectors) of a small symmetric matrix by
// Jacobi's rotations, which stay exact to round-off on the near-zero values that say
// what is free.
template <size_t N>
void RigidEigen(RigidSquare<N> a, std::array<double, N>& values, RigidSquare<N>& vectors) {
  for (size_t i = 0; i < N; ++i)
    for (size_t j = 0; j < N; ++j) vectors[i][j] = i == j ? 1 : 0;
  for (int sweep = 0; sweep < 100; ++sweep) {
    double off = 0, whole = 0;
    for (size_t i = 0; i < N; ++i)
      for (size_t j = 0; j < N; ++j) (i == j ? whole : off) += a[i][j] * a[i][j];
    if (off <= 1e-30 * (whole + off) || off == 0) break;
    for (size_t p = 0; p < N; ++p)
      for (size_t q = p + 1; q < N; ++q) {
        if (a[p][q] == 0) continue;
        const double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
        const double t = (theta >= 0 ? 1 : -1) / (std::abs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1 / std::sqrt(t * t + 1), s = t * c;
        for (size_t k = 0; k < N; ++k) {
          const double kp = a[k][p], kq = a[k][q];
          a[k][p] = c * kp - s * kq;
          a[k][q] = s * kp + c * kq;
        }
        for (size_t k = 0; k < N; ++k) {
          const double pk = a[p][k], qk = a[q][k];
          a[p][k] = c * pk - s * qk;
          a[q][k] = s * pk + c * qk;
        }
        for (size_t k = 0; k < N; ++k) {
          const double kp = vectors[k][p], kq = vectors[k][q];
          vectors[k][p] = c * kp - s * kq;
          vectors[k][q] = s * kp + c * kq;
        }
      }
  }
  for (size_t i = 0; i < N; ++i) values[i] = a[i][i];
}

double RigidDot(const Vector& a, const Vector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Adds v to an orthonormal set when it is not already in its span.
bool RigidAddTo(std::vector<Vector>& basis, Vector v) {
  for (const Vector& b : basis) {
    const double along = RigidDot(v, b);
    for (int i = 0; i < 3; ++i) v[size_t(i)] -= along * b[size_t(i)];
  }
  const double length = std::sqrt(RigidDot(v, v));
  if (length < 1e-6) return false;
  for (double& c : v) c /= length;
  basis.push_back(v);
  return true;
}

// The same span, with the coordinate axes it holds as its first members, so that what
// lies along x, y or z is said by the axis's name.
std::vector<Vector> RigidAxesFirst(const std::vector<Vector>& basis) {
  std::vector<Vector> tidy;
  for (int axis = 0; axis < 3; ++axis) {
    double inside = 0;
    for (const Vector& b : basis) inside += b[size_t(axis)] * b[size_t(axis)];
    if (inside > 1 - 1e-6) tidy.push_back(Vector{axis == 0 ? 1.0 : 0.0, axis == 1 ? 1.0 : 0.0, axis == 2 ? 1.0 : 0.0});
  }
  for (const Vector& b : basis)
    if (tidy.size() < basis.size()) RigidAddTo(tidy, b);
  return tidy;
}

QString RigidNamed(const Vector& v) {
  for (int axis = 0; axis < 3; ++axis)
    if (std::abs(v[size_t(axis)]) > 1 - 1e-9) return QString(QLatin1Char(char('x' + axis)));
  const auto figure = [](double c) { return QString::number(std::abs(c) < 5e-3 ? 0.0 : c, 'f', 2); };
  return QStringLiteral("(%1, %2, %3)").arg(figure(v[0]), figure(v[1]), figure(v[2]));
}

QString RigidJoined(const QStringList& items) {
  if (items.size() < 2) return items.join(QString());
  return QStringLiteral("%1 and %2").arg(items.mid(0, items.size() - 1).join(QStringLiteral(", ")), items.last());
}

// "in x and y", "along (0.71, 0.71, 0)", "in x and along (...)": axes by name, others
// by their direction.
QString RigidWays(const std::vector<Vector>& directions, const QString& onAxes, const QString& otherwise) {
  QStringList axes, others;
  for (const Vector& v : directions) {
    const QString named = RigidNamed(v);
    (named.size() == 1 ? axes : others) << named;
  }
  QStringList parts;
  if (!axes.isEmpty()) parts << onAxes + QLatin1Char(' ') + RigidJoined(axes);
  if (!others.isEmpty()) parts << otherwise + QLatin1Char(' ') + RigidJoined(others);
  return parts.join(QStringLiteral(" and "));
}

}  // namespace

Free FreeOf(const std::vector<Held>& held) {
  Free free;
  if (held.empty()) {
    free.moves = {Vector{1, 0, 0}, Vector{0, 1, 0}, Vector{0, 0, 1}};
    free.turns = free.moves;
    return free;
  }
  // About the held nodes' middle and in their own scale, so that the turns weigh as
  // much as the moves whatever the part's size and place.
  Vector centre{};
  for (const Held& h : held)
    for (int i = 0; i < 3; ++i) centre[size_t(i)] += h.atMm[size_t(i)] / double(held.size());
  double reach = 0;
  for (const Held& h : held) {
    const Vector d{h.atMm[0] - centre[0], h.atMm[1] - centre[1], h.atMm[2] - centre[2]};
    reach = std::max(reach, std::sqrt(RigidDot(d, d)));
  }
  if (!(reach > 0)) reach = 1;
  RigidSquare<6> m{};
  for (const Held& h : held) {
    const Vector p{(h.atMm[0] - centre[0]) / reach, (h.atMm[1] - centre[1]) / reach, (h.atMm[2] - centre[2]) / reach};
    const Vector& d = h.along;
    const std::array<double, 6> row{d[0], d[1], d[2], p[1] * d[2] - p[2] * d[1], p[2] * d[0] - p[0] * d[2],
                                    p[0] * d[1] - p[1] * d[0]};
    for (size_t i = 0; i < 6; ++i)
      for (size_t j = 0; j < 6; ++j) m[i][j] += row[i] * row[j] / double(held.size());
  }
  // A held direction weighs about 1/6 or more; what no direction holds weighs round-off.
  constexpr double kFreeBelow = 1e-10;
  std::array<double, 6> values{};
  RigidSquare<6> vectors{};
  RigidEigen<6>(m, values, vectors);
  std::vector<Vector> turns;
  for (size_t k = 0; k < 6; ++k)
    if (values[k] < kFreeBelow) RigidAddTo(turns, Vector{vectors[3][k], vectors[4][k], vectors[5][k]});
  RigidSquare<3> moveBlock{};
  for (size_t i = 0; i < 3; ++i)
    for (size_t j = 0; j < 3; ++j) moveBlock[i][j] = m[i][j];
  std::array<double, 3> moveValues{};
  RigidSquare<3> moveVectors{};
  RigidEigen<3>(moveBlock, moveValues, moveVectors);
  std::vector<Vector> moves;
  for (size_t k = 0; k < 3; ++k)
    if (moveValues[k] < kFreeBelow) RigidAddTo(moves, Vector{moveVectors[0][k], moveVectors[1][k], moveVectors[2][k]});
  free.moves = RigidAxesFirst(moves);
  free.turns = RigidAxesFirst(turns);
  return free;
}

QString Said(const Free& free, int& count) {
  count = int(free.moves.size() + free.turns.size());
  QStringList parts;
  if (!free.moves.empty()) parts << RigidWays(free.moves, QStringLiteral("move in"), QStringLiteral("move along"));
  if (!free.turns.empty())
    parts << RigidWays(free.turns, QStringLiteral("turn about"), QStringLiteral("turn about an axis along"));
  return parts.join(QStringLiteral(" and to "));
}

}  // namespace RigidMotions
