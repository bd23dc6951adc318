#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Integer steps of the rules that odd balance data could push past the int range. Overflow of a
// signed int is undefined, and the battle must not crash on data, so these saturate instead.
namespace rule_math {

inline int Saturate(std::int64_t v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

inline int Add(int a, int b) { return Saturate(std::int64_t{a} + b); }
inline int Sub(int a, int b) { return Saturate(std::int64_t{a} - b); }

// A float cut towards zero to an int; not-a-number gives 0.
inline int Truncate(float v) {
  if (std::isnan(v)) return 0;
  const double whole = std::trunc(static_cast<double>(v));
  if (whole >= 2147483647.0) return std::numeric_limits<int>::max();
  if (whole <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(whole);
}

}  // namespace rule_math
