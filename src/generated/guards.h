// Arithmetic pieces every generated routine shares: the rounding of a value
// to the single precision it is stored in, single-precision sums, and the
// two guarded divisions with their counts.
//
// A right-hand side is evaluated in double precision; what is stored (a
// coefficient element, a sum's running total, each operand and the result
// of a guarded division) is rounded to float. A stored NaN raises the
// invalid-operation flag, so that the arithmetic check after the routine's
// loops reports it even when the NaN came in quietly from the data.
#pragma once

#include <cfenv>
#include <cmath>
#include <cstdint>

namespace novek::gen {

// A value rounded to single precision for storing.
inline float store(double v) {
  const float f = static_cast<float>(v);
  if (std::isnan(f)) std::feraiseexcept(FE_INVALID);
  return f;
}

// A single-precision running total: each term is added in double precision
// and the total rounded after every addition.
struct Sum {
  float total = 0.0f;
  void add(double term) { total = static_cast<float>(static_cast<double>(total) + term); }
  operator double() const { return total; }
};

// A denominator (or numerator) that counts as zero in a guarded division:
// 0.0, -0.0 and NaN.
inline bool zero_like(float x) { return x == 0.0f || std::isnan(x); }

// Arithmetic error codes of the guards.
inline constexpr int32_t kIerDivByZero = 2;        // strict guard met a zero denominator
inline constexpr int32_t kIerNonzeroByZero = 4;    // default guard met a nonzero over zero

// The per-call state of a routine's guarded divisions.
struct Guards {
  int32_t IER = 0;    // arithmetic error code, 0 none
  int32_t NZDZ = 0;   // zero divided by zero, default used
  int32_t NNZDZ = 0;  // nonzero divided by zero (never raised: always an error here)
  float ZDDEF = 0.0f; // value for zero divided by zero, read when the routine starts

  // Default guard: zero over zero gives ZDDEF and is counted, a nonzero
  // over zero gives 1.0 and error code 4. The operands arrive rounded.
  float divd(float a, float b) {
    if (!zero_like(b)) return store(static_cast<double>(a) / static_cast<double>(b));
    if (zero_like(a)) {
      ++NZDZ;
      return ZDDEF;
    }
    IER = kIerNonzeroByZero;
    return 1.0f;
  }
  // Strict guard: any zero denominator gives 1.0 and error code 2.
  float dive(float a, float b) {
    if (!zero_like(b)) return store(static_cast<double>(a) / static_cast<double>(b));
    IER = kIerDivByZero;
    return 1.0f;
  }
};

}  // namespace novek::gen
