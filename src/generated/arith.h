// The guarded operations of the submatrix routines: a division whose
// divisor (only) is rounded to single precision before its test, the real
// power and the logarithm. None raises a floating-point exception for its
// forbidden cases: each substitutes a value and records an arithmetic error
// code (reported through KMIER). The zero test and the division codes are
// those of guards.h, which the formula routines use.
//
// Intermediate results are carried in double; a value is rounded to single
// precision whenever it is stored or compared with 0.0, and a value that is
// not a number then compares like 0.0 (neither greater nor less).
#pragma once

#include <cmath>
#include <cstdint>

#include "generated/guards.h"

namespace novek::gen {

// Arithmetic error codes of the guarded operations.
inline constexpr int32_t kDivisionByZero = kIerDivByZero;
inline constexpr int32_t kZeroToPowerZero = 11;
inline constexpr int32_t kZeroToNegativePower = 12;
inline constexpr int32_t kNegativeToPowerZero = 13;
inline constexpr int32_t kNegativeToFractionalPower = 14;
inline constexpr int32_t kLogOfNonPositive = 32;

// x rounded to single precision.
inline float single(double x) { return static_cast<float>(x); }

// A single-precision value compared with 0.0: a NaN counts as equal.
inline bool equals_zero(float x) { return zero_like(x); }
inline bool above_zero(float x) { return x > 0.0f; }
inline bool below_zero(float x) { return x < 0.0f; }

// num / den with the divisor rounded to single precision first; a divisor
// equal to 0.0 gives 1.0 and sets CODE to 2.
inline double guarded_divide(double num, double den, int32_t& CODE) {
  const float d = single(den);
  if (equals_zero(d)) {
    CODE = kDivisionByZero;
    return 1.0;
  }
  return num / static_cast<double>(d);
}

// base raised to the real power ex, both rounded to single precision first,
// and the result rounded to single precision. Forbidden cases give 1.0 and
// set CODE: 0^0 (11), 0^negative (12), negative^0 (13), negative to a power
// that is not a whole number (14).
inline float guarded_power(double base, double ex, int32_t& CODE) {
  const float b = single(base);
  const float e = single(ex);
  if (above_zero(b)) return single(std::pow(static_cast<double>(b), static_cast<double>(e)));
  if (equals_zero(b)) {
    if (above_zero(e)) return 0.0f;
    CODE = equals_zero(e) ? kZeroToPowerZero : kZeroToNegativePower;
    return 1.0f;
  }
  if (equals_zero(e)) {
    CODE = kNegativeToPowerZero;
    return 1.0f;
  }
  if (e == std::trunc(e)) return single(std::pow(static_cast<double>(b), static_cast<double>(e)));
  CODE = kNegativeToFractionalPower;
  return 1.0f;
}

// Whether the natural logarithm of arg (rounded to single precision) is
// allowed: the argument must be above 0.0. A forbidden argument is code 32.
inline bool log_allowed(double arg) { return above_zero(single(arg)); }

}  // namespace novek::gen
