// The frame of every formula routine S00001 to S00321 and the pieces its
// loops are written with.
//
// A routine is its description (routine name, the coefficient name its
// messages carry, whether it divides) and its loops, a lambda that the frame
// runs between the arithmetic checks:
//
//   1. the check before (WQAPRW), which reports problems left by earlier
//      code against this formula, made also for a skipped statement;
//   2. nothing more when the statement flag is "n";
//   3. the loops, with the guarded divisions counting in Guards;
//   4. in a routine that divides, the zero-divide report (KLEDZ) when the
//      error code is 0 and the echo is on;
//   5. the check after (WQAPRW) when the error code is 0, else the report
//      of the code (KMIER, kind "fm");
//   6. the trace line with the routine's name on every error return.
//
// The loops read the set sizes SSZ and the subset maps where the model
// tables keep them; a loop's bound is read when the loop starts. The values
// they read are taken in double precision (In), sums are single-precision
// running totals (sum), and every stored value goes through gen::store.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "generated/guards.h"
#include "generated/range.h"
#include "modules/stores.h"
#include "storage/model.h"

namespace novek {

// What the driver hands to a formula routine besides its statement flag.
struct FormulaArgs {
  const int32_t& ECHO1;   // echo flag of the step: gates the zero-divide report
  const float& ZDDEF;     // value stored for zero divided by zero
  const float& NZDDEF;    // nonzero-divided-by-zero default (reported only)
};

// A formula routine: its arguments, its statement flag, ERRMES.
using FormulaFn = void (*)(const FormulaArgs& F, char FLAG, std::string& ERRMES);

namespace fm {

enum class Division : uint8_t { none, divides };

struct Desc {
  const char* routine;  // "S00041"
  const char* name;     // the written coefficient as the model spells it
  Division division;    // a routine that divides takes the zero-divide arguments
};

// The loop range 1 .. SSZ(k) of set k.
using Elements = gen::IndexRange;

inline int32_t SSZ(int32_t k) { return RXINC5.SSZ(k); }
inline Elements set(int32_t k) { return {SSZ(k)}; }

// Subset map K: m(x) is the position in the bigger set of element x of the
// subset's own set, SSMP(SSMPST(K) + x - 1).
struct Map {
  const int32_t* first;
  int32_t operator()(int32_t x) const { return first[x - 1]; }
};
// A map whose place lies outside the store (refused before any formula
// runs by the layout check) points at the store's start.
inline Map map(int32_t K) {
  const int64_t at = RXINC5.SSMPST(K);
  return {RXINC6.SSMP.data() + (at >= 1 && at <= RXINC6.SSMP.extent() ? at - 1 : 0)};
}

// A coefficient array read in double precision, first index fastest.
struct In {
  const float* p;
  int64_t e0, e1, e2;
  explicit In(const RealArray& c) : p(c.data()), e0(c.ext[0]), e1(c.ext[1]), e2(c.ext[2]) {}
  double operator()(int64_t i) const { return p[i - 1]; }
  double operator()(int64_t i, int64_t j) const { return p[(i - 1) + e0 * (j - 1)]; }
  double operator()(int64_t i, int64_t j, int64_t k) const {
    return p[(i - 1) + e0 * ((j - 1) + e1 * (k - 1))];
  }
  double operator()(int64_t i, int64_t j, int64_t k, int64_t l) const {
    return p[(i - 1) + e0 * ((j - 1) + e1 * ((k - 1) + e2 * (l - 1)))];
  }
};

// An integer value where it meets real arithmetic: converted to a 32-bit
// real first.
inline double real(int32_t v) { return static_cast<float>(v); }
// 1 - v in 32-bit integer arithmetic (wrapping as the hardware does).
inline int32_t one_minus(int32_t v) { return static_cast<int32_t>(1u - static_cast<uint32_t>(v)); }

// SUM over set k: the terms for s = 1 .. SSZ(k) added in order to a
// single-precision total that starts at 0.0. sum2 adds each term as two
// additions in double precision (total + x + y) before the rounding.
template <class Term>
inline float sum(int32_t k, Term&& term) {
  gen::Sum s;
  const int32_t n = SSZ(k);
  for (int32_t i = 1; i <= n; ++i) s.add(term(i));
  return s.total;
}

// sumv adds each of the parts of a term to the total one after the other in
// double precision (total + x + y + ...) before the rounding.
template <class Terms>
inline float sumv(int32_t k, Terms&& terms) {
  gen::Sum s;
  const int32_t n = SSZ(k);
  for (int32_t i = 1; i <= n; ++i) {
    double v = s.total;
    for (double x : terms(i)) v += x;
    s.total = static_cast<float>(v);
  }
  return s.total;
}

template <class Terms>
inline float sum2(int32_t k, Terms&& terms) {
  gen::Sum s;
  const int32_t n = SSZ(k);
  for (int32_t i = 1; i <= n; ++i) {
    const auto [x, y] = terms(i);
    s.total = static_cast<float>(static_cast<double>(s.total) + x + y);
  }
  return s.total;
}

// The frame's steps before and after the loops (frame.cpp).
bool before(const Desc& d, std::string& ERRMES);
void after(const Desc& d, const FormulaArgs& F, const gen::Guards& g, std::string& ERRMES);

// Runs one formula routine: Loops is called with the routine's Guards.
template <class Loops>
inline void run(const Desc& d, const FormulaArgs& F, char FLAG, std::string& ERRMES, Loops&& loops) {
  if (!before(d, ERRMES)) return;
  if (FLAG == 'n') return;
  gen::Guards g;
  g.ZDDEF = F.ZDDEF;
  loops(g);
  after(d, F, g, ERRMES);
}


// An assertion routine (S00180 to S00183): the check before, nothing more
// for the flag "n" or when the run does not test assertions (mode "n"),
// the loops, which report every failing element, the end of a failed
// assertion (a warning or the error "E-Assertion does not hold", by the
// run's assertion mode), the check after, and the trace line on an error.
struct AssertionDesc {
  const char* routine;  // "S00180"
  const char* name;     // the assertion's 32-character name
};

struct Assertion {
  const AssertionDesc& d;
  std::string& ERRMES;
  int32_t HOLDS = 1;
  // Reports the failing element with the given indices of the quantifier
  // sets; false when the report failed (the loops then stop).
  bool report(std::initializer_list<int32_t> index, std::initializer_list<int32_t> sets);
};

bool assertion_before(const AssertionDesc& d, char FLAG, std::string& ERRMES);
void assertion_after(Assertion& t);

template <class Loops>
inline void assertion(const AssertionDesc& d, char FLAG, std::string& ERRMES, Loops&& loops) {
  if (!assertion_before(d, FLAG, ERRMES)) return;
  Assertion t{d, ERRMES};
  loops(t);
  assertion_after(t);
}

}  // namespace fm
}  // namespace novek
