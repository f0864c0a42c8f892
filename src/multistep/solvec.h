// The solution vectors of a multi-step simulation and what travels with
// them.
//
// A solution vector holds one single-precision value per component of the
// Solution variables (status "c" or "b"), variable after variable in model
// order, each variable's components in increasing order: TBCOL values of a
// capacity MBNCOL, the per-variable counts BVCNCP adding up to TBCOL. The
// cumulative solutions MSTSOL are MBNCOL x (MMSBT + 1) x 3: column 1 the
// total, 1 + k subtotal k, one plane per pass; LSTSOL is MBNCOL x
// (MMSBT + 1).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "modules/alloc.h"

namespace novek {

// The tables that name one component of a Solution variable in messages
// (the naming tables of the arithmetic-problem report): per Solution
// variable its name, number of arguments and (all variables in one list)
// argument sets; per set its type letter, size and element names.
struct NamingTables {
  int32_t NVC = 0;
  std::vector<std::string> VCNAME;
  std::vector<int32_t> VCNARG, VCARGS;
  std::string STTP;
  std::vector<int32_t> STSIZE;
  std::vector<std::string> STEL;
};

// Element (i, k, p) of an MBNCOL x NCOL x planes array, all 1-based.
inline float& at3(Store<float>& A, int64_t MBNCOL, int64_t NCOL, int64_t i, int64_t k, int64_t p) {
  return A.v[static_cast<size_t>((i - 1) + MBNCOL * ((k - 1) + NCOL * (p - 1)))];
}
inline float at3(const Store<float>& A, int64_t MBNCOL, int64_t NCOL, int64_t i, int64_t k, int64_t p) {
  return A.v[static_cast<size_t>((i - 1) + MBNCOL * ((k - 1) + NCOL * (p - 1)))];
}

// True when the store holds at least n elements.
inline bool holds(const Store<float>& A, int64_t n) { return A.extent() >= n; }

// The method is one of the leapfrog methods (midpoint or Gragg).
inline bool leapfrog(std::string_view METHOD) {
  while (!METHOD.empty() && METHOD.back() == ' ') METHOD.remove_suffix(1);
  return METHOD == "midpt" || METHOD == "gragg";
}
inline bool is_method(std::string_view METHOD, std::string_view word) {
  while (!METHOD.empty() && METHOD.back() == ' ') METHOD.remove_suffix(1);
  return METHOD == word;
}

// True when overflow, division by zero or an invalid operation is flagged:
// the cheap test before the reports, which only act on these.
bool fp_problem_pending();

// Clears every floating-point flag, as the report of a problem does. The
// loops that read the flags once per variable clear them before they work
// on a variable again component by component to name the components that
// raised one.
void clear_fp_flags();

// Reports and clears floating-point problems met while working on
// component j of Solution variable v (j counted within the variable);
// PROBLEM becomes 1 when there were any.
void component_problem(const NamingTables& NT, int32_t v, int64_t j, const std::string& MESS1,
                       const std::string& MESS2, int32_t& PROBLEM, std::string& ERRMES);

}  // namespace novek
