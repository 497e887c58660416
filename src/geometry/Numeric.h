#pragma once

// Checked conversions from floating point to integers. Coordinates come from
// outside files, so NaN, infinities and huge values must never reach a plain
// cast, whose result is undefined there.

#include <cmath>
#include <cstdint>
#include <limits>

namespace Numeric {

// Truncates toward zero and clamps to [lo, hi]; NaN gives nan.
inline int64_t TruncClamp(double v, int64_t lo, int64_t hi, int64_t nan) {
  if (std::isnan(v)) return nan;
  if (v <= static_cast<double>(lo)) return lo;
  if (v >= static_cast<double>(hi)) return hi;
  return static_cast<int64_t>(v);
}

// Rounds to the nearest integer, halves away from zero, saturating at the
// int64 range; NaN maps to the lowest value so that it keys like -infinity.
inline int64_t RoundSaturate(double v) {
  constexpr double kLimit = 9.2233720368547748e18;  // 2^63
  if (std::isnan(v)) return std::numeric_limits<int64_t>::min();
  const double r = std::round(v);
  if (r >= kLimit) return std::numeric_limits<int64_t>::max();
  if (r < -kLimit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(r);
}

}  // namespace Numeric
