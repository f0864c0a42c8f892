// The non-inline steps of the submatrix frame: the opening checks and echo,
// the closing count line and arithmetic check, the guarded logarithm and
// the frame's own guards.
#include "generated/equations/frame.h"

#include <cmath>

#include "generated/quoted.h"
#include "host/fpstatus.h"
#include "runctl/errors.h"
#include "runctl/labelled.h"
#include "runctl/messages.h"

namespace novek::eq {

using gen::quoted;

bool submatrix_opening(EquationArgs& A, const SubmatrixInfo& S, std::string& ERRMES) {
  WQAPRW(quoted(" before calculating submatrix for variable ", S.variable),
         quoted(" in equation ", S.equation), ERRMES);
  if (ERRMES.starts_with('E')) {
    PERET(S.routine);
    return false;
  }
  // The routine indexes the per-variable and per-equation tables by its own
  // numbers: they must reach that far.
  const auto v = static_cast<size_t>(S.v);
  const auto e = static_cast<size_t>(S.e);
  if (S.v < 1 || S.e < 1 || A.VARSTA.size() < v || A.COLOFS.size() < v || A.VARSIZ.size() < v ||
      A.ROWOFS.size() < e) {
    internal_error(S.routine, "E-Variable or equation tables too short", ERRMES);
    return false;
  }
  if (A.VARSTA[v - 1] == 'n') return false;
  if (A.DOEQ == 0) return false;
  if (A.ECHO1 != 0) {
    WQTO1("    Submatrix for variable '%t'", S.variable, 0, ERRMES);
    if (ERRMES.starts_with('E')) {
      PERET(S.routine);
      return false;
    }
  }
  return true;
}

void Rows::clear_lrw() {
  const int32_t n = A_.VARSIZ[static_cast<size_t>(S_.v - 1)];
  if (n > mco_) {
    internal_error(S_.routine, "E-Row buffers MCO smaller than the variable", ERRMES_);
    stopped_ = true;
    return;
  }
  for (int32_t k = 0; k < n; ++k) lrw_[k] = 0;
}

bool Rows::log(double arg, double& out) {
  out = 1.0;
  if (stopped_) return false;
  if (!gen::log_allowed(arg)) {
    code_ = gen::kLogOfNonPositive;
    services().arith_error(" ", code_, ERRMES_);
    stopped_ = failed_ = true;
    log_stop_ = true;
    return false;
  }
  out = std::log(static_cast<double>(gen::single(arg)));
  return true;
}

void Rows::nan_seen() {
  // A value that is not a number never enters the matrix; the invalid flag
  // makes the closing arithmetic check fail the step.
  host::FpFlags f;
  f.invalid = true;
  host::raise_fp_flags(f);
}

void Rows::buffer_full() {
  internal_error(S_.routine, "E-Row buffers MCO too small for a row", ERRMES_);
  stopped_ = true;  // the trace line is written
}

void Rows::finish() {
  if (stopped_) {
    if (failed_) PERET(S_.routine);
    return;
  }
  if (code_ != 0) {
    services().arith_error("eq", code_, ERRMES_);
    PERET(S_.routine);
    return;
  }
  if (A_.ECHO1 != 0) {
    if (closure_)
      services().count_closure(lhs_, rhs_, ERRMES_);
    else
      services().count_raw(lhs_, ERRMES_);
    if (ERRMES_.starts_with('E')) {
      PERET(S_.routine);
      return;
    }
  }
  WQAPRW(quoted(" while calculating submatrix for variable ", S_.variable),
         quoted(" in equation ", S_.equation), ERRMES_);
  if (ERRMES_.starts_with('E')) PERET(S_.routine);
}

Services& services() {
  static Services s = linear_system_services();
  return s;
}

}  // namespace novek::eq
